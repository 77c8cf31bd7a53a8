// The streaming WAV writer over a buffered file.
#include "stimulus/sound/sound_data_read_write/SndWaveWriteStream.h"

#include "afx/File.h"

#include <cstring>

namespace {

// The buffer is written out when it holds exactly this many bytes, so a longer Write reaches the
// file in several pieces.
constexpr size_t kBufferSize = 64 * 1024;

void put16(std::vector<BYTE>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8 & 0xFF);
}
void put32(std::vector<BYTE>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putId(std::vector<BYTE>& b, const char* id) { b.insert(b.end(), id, id + 4); }

}  // namespace

CSndWaveWriteStreamqv::CSndWaveWriteStreamqv() = default;

// Destruction closes with a count of 0, so the owner must call Close first to get a real "fact"
// count into the file.
CSndWaveWriteStreamqv::~CSndWaveWriteStreamqv() { Close(0); }

int CSndWaveWriteStreamqv::Open(CString path, WAVEFORMATEX* format) {
  Close(0);
  if (!format) return kOpenFailed;
  // The file stays local until its header is written, so an error up to there leaves m_file null
  // and the later calls see no file.
  auto file = std::make_unique<CFile>();
  try {
    if (!file->Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) return kOpenFailed;
    std::vector<BYTE> head;
    putId(head, "RIFF");
    // The RIFF size is not known yet; Close writes it over this 0.
    put32(head, 0);
    putId(head, "WAVE");
    // PCM takes the 16 bytes up to the bits per sample; any other format its whole record and
    // the extra bytes that follow it.
    const bool pcm = format->wFormatTag == WAVE_FORMAT_PCM;
    putId(head, "fmt ");
    put32(head, pcm ? 16u : 18u + format->cbSize);
    put16(head, format->wFormatTag);
    put16(head, format->nChannels);
    put32(head, format->nSamplesPerSec);
    put32(head, format->nAvgBytesPerSec);
    put16(head, format->nBlockAlign);
    put16(head, format->wBitsPerSample);
    if (!pcm) {
      put16(head, format->cbSize);
      const BYTE* extra = reinterpret_cast<const BYTE*>(format + 1);
      head.insert(head.end(), extra, extra + format->cbSize);
    }
    putId(head, "fact");
    put32(head, 4);
    // The header starts at file offset 0, so its length here is the offset of the value: for PCM
    // 12 + 24 + 8 = 44.
    m_factValue = head.size();
    put32(head, 0xFFFFFFFFu);
    file->Write(head.data(), head.size());
  } catch (...) {
    try {
      file->Abort();
    } catch (...) {
    }
    return kOpenFailed;
  }
  m_file = std::move(file);
  m_riffStart = 0;
  if (Reset() != 0) {
    m_file->Abort();
    m_file.reset();
    return kOpenFailed;
  }
  return 0;
}

// Begins the "data" chunk at the current file position, with 0 as its size until Close. After a
// PCM header of 48 bytes m_dataStart becomes 56.
int CSndWaveWriteStreamqv::Reset() {
  if (!m_file) return kOpenFailed;
  try {
    std::vector<BYTE> head;
    putId(head, "data");
    put32(head, 0);
    m_file->Write(head.data(), head.size());
    m_dataStart = m_file->GetPosition();
  } catch (...) {
    return kOpenFailed;
  }
  m_dataBytes = 0;
  m_buffer.clear();
  m_buffer.reserve(kBufferSize);
  return 0;
}

bool CSndWaveWriteStreamqv::flush() {
  if (m_buffer.empty()) return true;
  try {
    m_file->Write(m_buffer.data(), m_buffer.size());
  } catch (...) {
    return false;
  }
  m_buffer.clear();
  return true;
}

int CSndWaveWriteStreamqv::Write(unsigned count, BYTE* bytes, unsigned* written) {
  if (written) *written = 0;
  if (!m_file || (!bytes && count)) return 0;
  // The RIFF sizes are 32 bits: the data chunk cannot grow past them.
  if (m_dataStart + m_dataBytes + count + 1 > 0xFFFFFFFFull) return 0;
  unsigned done = 0;
  while (done < count) {
    // The free space bounds n, so the buffer cannot pass kBufferSize. From an empty buffer, 69999
    // bytes give one full flush of 65536 and leave 4463 for Close to write.
    const size_t n = std::min<size_t>(count - done, kBufferSize - m_buffer.size());
    m_buffer.insert(m_buffer.end(), bytes + done, bytes + done + n);
    done += static_cast<unsigned>(n);
    if (m_buffer.size() == kBufferSize && !flush()) {
      if (written) *written = done;
      m_dataBytes += done;
      return 0;
    }
  }
  m_dataBytes += count;
  if (written) *written = count;
  return 1;
}

int CSndWaveWriteStreamqv::Close(DWORD count) {
  if (!m_file) return 0;
  bool ok = flush();
  try {
    const uint32_t data = static_cast<uint32_t>(m_dataBytes);
    // RIFF chunks start at even offsets. The pad byte counts in the RIFF size but not in the data
    // size.
    if (data & 1) {
      const BYTE zero = 0;
      m_file->Write(&zero, 1);
    }
    // The RIFF size leaves out its own 8-byte header: 56 + 69999 + 1 - 8 = 70048.
    const uint32_t riff = static_cast<uint32_t>(m_dataStart + data + (data & 1) - 8);
    auto patch = [&](uint64_t at, uint32_t v) {
      BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
      m_file->Seek(static_cast<LONGLONG>(at), CFile::begin);
      m_file->Write(b, 4);
    };
    patch(m_riffStart + 4, riff);
    // The size field is the four bytes just before the first data byte.
    patch(m_dataStart - 4, data);
    patch(m_factValue, count);
    m_file->Close();
  } catch (...) {
    ok = false;
    try {
      m_file->Abort();
    } catch (...) {
    }
  }
  // Dropped on failure too, so a second Close finds no file and returns 0.
  m_file.reset();
  return ok ? 1 : 0;
}
