// Archive byte fixtures built by hand, value by value, and helpers that store or load through a
// CArchive on memory. Record tests compare our readers and writers with these bytes, so the
// byte layout itself is checked, not only the symmetry of reader and writer.
#pragma once

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/String.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace testsupport {

// Little-endian values and MFC strings, appended in the order called.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::vector<BYTE> bytes) : b(std::move(bytes)) {}

  Bytes& raw(const void* p, size_t n) {
    const auto* c = static_cast<const BYTE*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
  Bytes& u8(uint8_t v) { return raw(&v, 1); }
  Bytes& i8(uint8_t v) { return raw(&v, 1); }
  Bytes& boolean(bool v) { return u8(v ? 1 : 0); }
  Bytes& u16(uint16_t v) { return raw(&v, 2); }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& u32(uint32_t v) { return raw(&v, 4); }
  Bytes& i64(int64_t v) { return raw(&v, 8); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& f64s(std::initializer_list<double> values) {
    for (double v : values) f64(v);
    return *this;
  }
  // MFC's Unicode string form: FF FE FF, the length in its byte/word/dword form, UTF-16LE.
  Bytes& str(std::u16string_view s) {
    u8(0xFF).u16(0xFFFE);
    const size_t n = s.size();
    if (n < 0xFF) {
      u8(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
      u8(0xFF).u16(static_cast<uint16_t>(n));
    } else {
      u8(0xFF).u16(0xFFFF).u32(static_cast<uint32_t>(n));
    }
    for (char16_t c : s) u16(c);
    return *this;
  }
  Bytes& str(const char* utf8) { return str(CString(utf8).toUtf16()); }
  Bytes& str(const std::string& utf8) { return str(utf8.c_str()); }
  Bytes& str(const char16_t* s) { return str(std::u16string_view(s)); }
  Bytes& str(const std::u16string& s) { return str(std::u16string_view(s)); }
  // The single-byte form older writers used: a one-byte length, then the bytes.
  Bytes& str8(std::string_view bytes) {
    u8(static_cast<uint8_t>(bytes.size()));
    return raw(bytes.data(), bytes.size());
  }
  Bytes& append(const Bytes& other) { return raw(other.b.data(), other.b.size()); }
  Bytes& append(const std::vector<BYTE>& more) { return raw(more.data(), more.size()); }
  // The first n bytes (all of them when n is larger), for truncated-stream cases.
  Bytes cut(size_t n) const { return Bytes(std::vector<BYTE>(b.begin(), b.begin() + std::min(n, b.size()))); }

  std::vector<BYTE> b;
};

// The bytes that write puts into a storing archive; when write returns an int, it goes to
// *result (when given).
template <class F>
std::vector<BYTE> storeWith(F&& write, int* result = nullptr) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    if constexpr (std::is_void_v<std::invoke_result_t<F&, CArchive&>>) {
      write(ar);
    } else {
      const int r = static_cast<int>(write(ar));
      if (result) *result = r;
    }
    ar.Close();
  }
  return f.Detach();
}

// Bytes that reached the file when `write` returned on a storing archive, and all it wrote (after
// the archive's close): equal when the write flushed its archive.
struct FlushedStore {
  int result = 0;
  ULONGLONG onFileAtReturn = 0;
  ULONGLONG written = 0;
};
template <class F>
FlushedStore storeFlushed(F&& write) {
  CMemFile f;
  FlushedStore out;
  CArchive ar(&f, CArchive::store);
  out.result = static_cast<int>(write(ar));
  out.onFileAtReturn = f.GetLength();
  ar.Close();
  out.written = f.GetLength();
  return out;
}

// Runs read on a loading archive over bytes; *remaining receives the bytes left unread.
template <class F>
int loadWith(const std::vector<BYTE>& bytes, F&& read, ULONGLONG* remaining = nullptr) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  const int result = static_cast<int>(read(ar));
  if (remaining) *remaining = ar.GetRemaining();
  return result;
}

}  // namespace testsupport
