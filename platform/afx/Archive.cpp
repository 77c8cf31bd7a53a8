// CArchive buffering and MFC's string form.
#include "afx/Archive.h"

#include <algorithm>
#include <limits>

// Moves bytes between a CFile and one buffer, where m_cur and m_end bound what can still be taken
// when loading or filled when storing. Loading refills through readFile, which also keeps the
// cached count behind GetRemaining and CanHold current. Storing empties the buffer through
// flushBuffer, and Close or Abort ends the file's gathering and drops the file pointer. Counts and
// string lengths are written in widening forms, so each reader must test the escape values in the
// order its writer emits them.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_file(file), m_loading((mode & load) != 0), m_noFlushOnDelete((mode & bNoFlushOnDelete) != 0) {
  // Loading from a file, a small buffer costs a system call every few kilobytes, so the size
  // asked for is only a lower bound there. Storing needs no more: the file gathers the writes.
  const bool fromDisk = m_loading && file && !dynamic_cast<CMemFile*>(file);
  // Loading from a disk file with bufferSize 4096 still gets 65536 bytes; storing with 100 gets
  // 4096.
  m_buffer.resize(static_cast<size_t>(std::max(bufferSize, fromDisk ? 64 * 1024 : 4096)));
  if (file) m_strFileName = file->GetFilePath();
  if (m_loading) {
    // An empty window makes the first read fill the buffer.
    m_cur = m_end = m_buffer.data();
  } else {
    m_cur = m_buffer.data();
    m_end = m_buffer.data() + m_buffer.size();
    if (file) {
      file->beginGathering();
      m_gathering = true;
    }
  }
}

CArchive::~CArchive() {
  if (m_file && !m_loading && !m_noFlushOnDelete) {
    try {
      flushBuffer();
    } catch (...) {
    }
  }
  stopGathering(false);
}

void CArchive::stopGathering(bool report) {
  if (!m_gathering || !m_file) return;
  // Cleared before the call, so an endGathering that throws is not repeated by the destructor.
  m_gathering = false;
  if (report) {
    m_file->endGathering();
    return;
  }
  try {
    m_file->endGathering();
  } catch (...) {
  }
}

void CArchive::throwReadOnly() const { throw CArchiveException(CArchiveException::readOnly, m_strFileName); }
void CArchive::throwWriteOnly() const { throw CArchiveException(CArchiveException::writeOnly, m_strFileName); }
void CArchive::throwEndOfFile() const { throw CArchiveException(CArchiveException::endOfFile, m_strFileName); }

void CArchive::flushBuffer() {
  if (!m_file || m_loading) return;
  size_t n = static_cast<size_t>(m_cur - m_buffer.data());
  if (n) {
    // The cursor goes back before the write, so if Write throws, a later flush does not send the
    // same bytes again.
    m_cur = m_buffer.data();
    m_file->Write(m_buffer.data(), n);
  }
}

void CArchive::Flush() {
  if (!m_loading) flushBuffer();
  // The caller may move or change the file after a flush, so the next check must ask for its
  // length again.
  m_knowFileLeft = false;
}

void CArchive::Close() {
  if (!m_loading) {
    try {
      flushBuffer();
    } catch (...) {
      // The flush error is the one to report, so an error from ending the gathering is dropped
      // here.
      stopGathering(false);
      throw;
    }
    stopGathering(true);
  }
  m_knowFileLeft = false;
  if (m_loading && m_file && m_end > m_cur) {
    // Give back what was read ahead, so the file position is where the archive stopped.
    try {
      // With 65536 bytes buffered and 100 taken, this seeks back 65436.
      m_file->Seek(-(m_end - m_cur), CFile::current);
    } catch (...) {
    }
  }
  m_cur = m_end = m_buffer.data();
  m_file = nullptr;
}

void CArchive::Abort() {
  stopGathering(false);
  m_knowFileLeft = false;
  m_file = nullptr;
  m_cur = m_end = m_buffer.data();
}

size_t CArchive::readFile(void* buffer, size_t count) {
  if (!m_file) return 0;
  const size_t n = m_file->Read(buffer, count);
  if (m_knowFileLeft) {
    if (n <= m_fileLeft)
      m_fileLeft -= n;
    else
      m_knowFileLeft = false;  // the file has grown: ask it again
  }
  return n;
}

size_t CArchive::fillBuffer() {
  size_t n = readFile(m_buffer.data(), m_buffer.size());
  m_cur = m_buffer.data();
  m_end = m_buffer.data() + n;
  return n;
}

size_t CArchive::Read(void* buffer, size_t count) {
  if (!m_loading) throwWriteOnly();
  BYTE* out = static_cast<BYTE*>(buffer);
  size_t done = 0;
  size_t have = static_cast<size_t>(m_end - m_cur);
  if (have) {
    size_t n = std::min(have, count);
    std::memcpy(out, m_cur, n);
    m_cur += n;
    done = n;
  }
  while (done < count) {
    size_t left = count - done;
    // The buffer is used up at this point, so bypassing it keeps the bytes in order. With 10 bytes
    // buffered and 100000 asked for, 10 are copied and 99990 are read directly, in a single call
    // whose short result is final.
    if (left >= m_buffer.size()) {
      // Large transfers go straight to the caller's memory.
      size_t n = readFile(out + done, left);
      done += n;
      break;
    }
    if (fillBuffer() == 0) break;
    size_t n = std::min(static_cast<size_t>(m_end - m_cur), left);
    std::memcpy(out + done, m_cur, n);
    m_cur += n;
    done += n;
  }
  return done;
}

void CArchive::ReadExact(void* buffer, size_t count) {
  if (Read(buffer, count) != count) throwEndOfFile();
}

void CArchive::Write(const void* buffer, size_t count) {
  if (m_loading) throwReadOnly();
  const BYTE* in = static_cast<const BYTE*>(buffer);
  size_t room = static_cast<size_t>(m_end - m_cur);
  if (count <= room) {
    std::memcpy(m_cur, in, count);
    m_cur += count;
    return;
  }
  // Earlier bytes must reach the file before these, whether these go straight out or into the
  // emptied buffer.
  flushBuffer();
  if (count >= m_buffer.size()) {
    if (m_file) m_file->Write(in, count);
    return;
  }
  std::memcpy(m_cur, in, count);
  m_cur += count;
}

ULONGLONG CArchive::GetRemaining() const {
  if (!m_loading || !m_file) return 0;
  ULONGLONG buffered = static_cast<ULONGLONG>(m_end - m_cur);
  if (!m_knowFileLeft) {
    try {
      ULONGLONG len = m_file->GetLength();
      ULONGLONG pos = m_file->GetPosition();
      // A position past the end counts as nothing left instead of wrapping to a huge unsigned
      // number.
      m_fileLeft = len > pos ? len - pos : 0;
      m_knowFileLeft = true;
    } catch (...) {
      // An unknown length must not make valid counts fail, so the limit becomes the largest value
      // and nothing is cached.
      return std::numeric_limits<ULONGLONG>::max();
    }
  }
  return buffered + m_fileLeft;
}

bool CArchive::CanHold(ULONGLONG count, size_t elementSize) const {
  if (elementSize == 0) return true;
  // Dividing avoids the overflow that count * elementSize could cause. With 10 bytes left and
  // 4-byte elements the limit is 2, so a count of 3 does not fit.
  if (count <= GetRemaining() / elementSize) return true;
  if (!m_knowFileLeft) return false;
  // The file may have grown since it was asked: ask it once more before refusing.
  m_knowFileLeft = false;
  return count <= GetRemaining() / elementSize;
}

void CArchive::RequireHold(LONGLONG count, size_t elementSize) const {
  // The sign is tested first because -1 would turn into a huge unsigned count in the cast.
  if (count < 0 || !CanHold(static_cast<ULONGLONG>(count), elementSize)) throwEndOfFile();
}

void CArchive::WriteCount(ULONGLONG count) {
  // 0xFFFF is the escape, so it cannot stand for itself: 65534 takes one WORD, while 65535 is
  // written as 0xFFFF followed by a DWORD.
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else if (count < 0xFFFFFFFFull) {
    *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(count);
  } else {
    *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0xFFFFFFFF) << static_cast<ULONGLONG>(count);
  }
}

ULONGLONG CArchive::ReadCount() {
  WORD w = 0;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD d = 0;
  *this >> d;
  if (d != 0xFFFFFFFF) return d;
  ULONGLONG q = 0;
  *this >> q;
  return q;
}

// Length prefix of MFC's string form; a Unicode string is marked by FF FE FF first.
void CArchive::writeStringLength(ULONGLONG length, bool unicode) {
  if (unicode) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
  }
  // A length of 300 becomes FF 2C 01. 0xFFFE is the Unicode mark in the WORD place, so a length of
  // 65534 already needs the DWORD form.
  if (length < 255) {
    *this << static_cast<BYTE>(length);
  } else if (length < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
  } else if (length < 0xFFFFFFFFull) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0xFFFFFFFF)
          << static_cast<ULONGLONG>(length);
  }
}

ULONGLONG CArchive::readStringLength(bool& unicode) {
  unicode = false;
  // The first round may consume the Unicode mark, and the second then reads the length. The
  // Unicode string "Hi" starts FF FE FF 02, which gives unicode true and length 2.
  for (int marker = 0; marker < 2; ++marker) {
    BYTE b = 0;
    *this >> b;
    if (b < 0xFF) return b;
    WORD w = 0;
    *this >> w;
    if (w == 0xFFFE) {
      if (unicode) throw CArchiveException(CArchiveException::badSchema, m_strFileName);
      unicode = true;
      continue;
    }
    if (w < 0xFFFF) return w;
    DWORD d = 0;
    *this >> d;
    if (d < 0xFFFFFFFF) return d;
    ULONGLONG q = 0;
    *this >> q;
    return q;
  }
  throw CArchiveException(CArchiveException::badSchema, m_strFileName);
}

CArchive& CArchive::operator<<(const CString& s) {
  writeStringLength(static_cast<ULONGLONG>(s.GetLength()), true);
  // The stored length counts UTF-16 units, so the byte count is twice that.
  Write(s.GetString(), static_cast<size_t>(s.GetLength()) * sizeof(char16_t));
  return *this;
}

CArchive& CArchive::operator<<(const CStringA& s) {
  writeStringLength(static_cast<ULONGLONG>(s.GetLength()), false);
  Write(s.GetString(), static_cast<size_t>(s.GetLength()));
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  bool unicode = false;
  ULONGLONG n = readStringLength(unicode);
  size_t unit = unicode ? 2 : 1;
  // Checked before allocating, so a damaged length ends in an exception instead of a huge
  // allocation when the file's length is known.
  if (!CanHold(n, unit)) throwEndOfFile();
  if (unicode) {
    std::u16string t(static_cast<size_t>(n), u'\0');
    ReadExact(t.data(), static_cast<size_t>(n) * 2);
    // Assigned only after the whole text was read, so a cut-off string leaves s as it was.
    s = CString(t);
  } else {
    std::string t(static_cast<size_t>(n), '\0');
    ReadExact(t.data(), static_cast<size_t>(n));
    // Text without the Unicode mark is taken as code page 1252.
    s = CString(afx::cp1252ToUtf16(t));
  }
  return *this;
}

CArchive& CArchive::operator>>(CStringA& s) {
  bool unicode = false;
  ULONGLONG n = readStringLength(unicode);
  size_t unit = unicode ? 2 : 1;
  if (!CanHold(n, unit)) throwEndOfFile();
  if (unicode) {
    std::u16string t(static_cast<size_t>(n), u'\0');
    ReadExact(t.data(), static_cast<size_t>(n) * 2);
    s = CStringA(t);
  } else {
    std::string t(static_cast<size_t>(n), '\0');
    ReadExact(t.data(), static_cast<size_t>(n));
    s = CStringA(t.c_str(), static_cast<int>(t.size()));
  }
  return *this;
}
