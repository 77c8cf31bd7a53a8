// CArchive: MFC's binary archive over a CFile, byte-compatible with files written on Windows
// (little-endian values, bool as one byte, CString in MFC's string form).
#pragma once

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/String.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <vector>

static_assert(std::endian::native == std::endian::little, "archives are written in host order");

class CDocument;

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  CArchive(CFile* file, UINT mode, int bufferSize = 64 * 1024, void* buffer = nullptr);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  // Flushes a storing archive that was not closed; errors are swallowed here, so callers
  // that must know call Close() themselves.
  ~CArchive();

  BOOL IsLoading() const { return m_loading; }
  BOOL IsStoring() const { return !m_loading; }
  CFile* GetFile() const { return m_file; }
  void Flush();
  void Close();  // flushes and detaches from the file (the file stays open)
  void Abort();  // detaches without flushing

  // Bulk transfer. Read returns the bytes read, fewer at the end of the data.
  size_t Read(void* buffer, size_t count);
  void Write(const void* buffer, size_t count);
  // Reads exactly count bytes or throws CArchiveException(endOfFile).
  void ReadExact(void* buffer, size_t count);

  // Bytes still to be read (loading), when the file knows its length.
  ULONGLONG GetRemaining() const;
  // True when count elements of elementSize bytes can still be in the stored data; readers
  // check counts from the file with this before they allocate.
  bool CanHold(ULONGLONG count, size_t elementSize) const;
  // Throws CArchiveException(endOfFile) when count is negative or the stored data cannot hold
  // count elements of elementSize bytes.
  void RequireHold(LONGLONG count, size_t elementSize) const;

  // MFC's compact count (WORD, or 0xFFFF then DWORD, or 0xFFFFFFFF then QWORD).
  void WriteCount(ULONGLONG count);
  ULONGLONG ReadCount();

  CArchive& operator<<(bool v) { BYTE b = v ? 1 : 0; return put(b); }
  CArchive& operator<<(char v) { return put(v); }
  CArchive& operator<<(signed char v) { return put(v); }
  CArchive& operator<<(unsigned char v) { return put(v); }
  CArchive& operator<<(short v) { return put(v); }
  CArchive& operator<<(unsigned short v) { return put(v); }
  CArchive& operator<<(char16_t v) { return put(v); }
  CArchive& operator<<(int v) { return put(v); }
  CArchive& operator<<(unsigned int v) { return put(v); }
  CArchive& operator<<(long v) { return put(v); }  // 8 bytes, like int64_t on this platform
  CArchive& operator<<(unsigned long v) { return put(v); }
  CArchive& operator<<(long long v) { return put(v); }
  CArchive& operator<<(unsigned long long v) { return put(v); }
  CArchive& operator<<(float v) { return put(v); }
  CArchive& operator<<(double v) { return put(v); }
  CArchive& operator<<(const CString& s);
  CArchive& operator<<(const CStringA& s);
  CArchive& operator<<(const char* s) { return *this << CString(s); }
  CArchive& operator<<(const char16_t* s) { return *this << CString(s); }

  CArchive& operator>>(bool& v) { BYTE b = 0; get(b); v = b != 0; return *this; }
  CArchive& operator>>(char& v) { return get(v); }
  CArchive& operator>>(signed char& v) { return get(v); }
  CArchive& operator>>(unsigned char& v) { return get(v); }
  CArchive& operator>>(short& v) { return get(v); }
  CArchive& operator>>(unsigned short& v) { return get(v); }
  CArchive& operator>>(char16_t& v) { return get(v); }
  CArchive& operator>>(int& v) { return get(v); }
  CArchive& operator>>(unsigned int& v) { return get(v); }
  CArchive& operator>>(long& v) { return get(v); }
  CArchive& operator>>(unsigned long& v) { return get(v); }
  CArchive& operator>>(long long& v) { return get(v); }
  CArchive& operator>>(unsigned long long& v) { return get(v); }
  CArchive& operator>>(float& v) { return get(v); }
  CArchive& operator>>(double& v) { return get(v); }
  CArchive& operator>>(CString& s);
  CArchive& operator>>(CStringA& s);

  // Arrays of plain values in one transfer.
  template <class T>
  void WriteArray(const T* values, size_t count) { Write(values, count * sizeof(T)); }
  template <class T>
  void ReadArray(T* values, size_t count) { ReadExact(values, count * sizeof(T)); }

  CDocument* m_pDocument = nullptr;
  CString m_strFileName;

 private:
  template <class T>
  CArchive& put(const T& v) {
    if (m_loading) throwReadOnly();
    if (m_end - m_cur >= static_cast<ptrdiff_t>(sizeof(T))) {
      std::memcpy(m_cur, &v, sizeof(T));
      m_cur += sizeof(T);
    } else {
      Write(&v, sizeof(T));
    }
    return *this;
  }
  template <class T>
  CArchive& get(T& v) {
    if (!m_loading) throwWriteOnly();
    if (m_end - m_cur >= static_cast<ptrdiff_t>(sizeof(T))) {
      std::memcpy(&v, m_cur, sizeof(T));
      m_cur += sizeof(T);
    } else {
      T tmp;  // a value cut off by the end of the data leaves the target untouched
      ReadExact(&tmp, sizeof(T));
      v = tmp;
    }
    return *this;
  }
  [[noreturn]] void throwReadOnly() const;
  [[noreturn]] void throwWriteOnly() const;
  [[noreturn]] void throwEndOfFile() const;
  void writeStringLength(ULONGLONG length, bool unicode);
  ULONGLONG readStringLength(bool& unicode);
  void flushBuffer();
  size_t fillBuffer();
  // Reads from the file, keeping count of what the file still holds after them.
  size_t readFile(void* buffer, size_t count);
  // Ends the gathering of this archive's writes in the file (see CFile); with report an error
  // of sending them is thrown, otherwise it is dropped.
  void stopGathering(bool report);

  CFile* m_file;
  bool m_loading;
  bool m_noFlushOnDelete;
  bool m_gathering = false;
  // Loading: the bytes of the file past what the archive has taken from it, once asked for, so
  // that the many checks of counts against the data do not ask the file each time.
  mutable bool m_knowFileLeft = false;
  mutable ULONGLONG m_fileLeft = 0;
  std::vector<BYTE> m_buffer;
  BYTE* m_cur = nullptr;  // next byte to read or write
  BYTE* m_end = nullptr;  // end of valid data (load) or of the buffer (store)
};

// One field in the archive's direction: written when it stores, read when it loads. The many
// record layouts that list their fields once for both directions go through this.
template <class T>
void exchange(CArchive& ar, T& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

// Several fields of one type, in order.
template <class T>
void exchange(CArchive& ar, std::initializer_list<T*> values) {
  for (T* v : values) exchange(ar, *v);
}
