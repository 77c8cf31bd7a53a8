// Hand-built archive byte fixtures for the electric sensor tests, and helpers that store or
// load through a CArchive on memory.
#pragma once

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/String.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace electric_test {

// Little-endian values and MFC Unicode strings, appended in the order called.
struct Bytes {
  std::vector<BYTE> b;

  Bytes& raw(const void* p, size_t n) {
    const auto* c = static_cast<const BYTE*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& i64(int64_t v) { return raw(&v, 8); }
  Bytes& f64(double v) { return raw(&v, 8); }
  // FF FE FF, a one-byte length (these fixtures stay short), UTF-16LE code units.
  Bytes& str(const std::u16string& s) {
    b.push_back(0xFF);
    b.push_back(0xFE);
    b.push_back(0xFF);
    b.push_back(static_cast<BYTE>(s.size()));
    for (char16_t c : s) {
      b.push_back(static_cast<BYTE>(c & 0xFF));
      b.push_back(static_cast<BYTE>(c >> 8));
    }
    return *this;
  }
  Bytes& append(const Bytes& other) { return raw(other.b.data(), other.b.size()); }
};

inline std::vector<BYTE> storeWith(const std::function<void(CArchive&)>& write) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    write(ar);
    ar.Close();
  }
  return f.Detach();
}

// Loads from bytes; `remaining` receives the bytes left unread after the call.
inline int loadWith(const std::vector<BYTE>& bytes, const std::function<int(CArchive&)>& read,
                    ULONGLONG* remaining = nullptr) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  int result = read(ar);
  if (remaining) *remaining = ar.GetRemaining();
  return result;
}

}  // namespace electric_test
