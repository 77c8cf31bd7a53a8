// Builds archive byte fixtures by hand, value by value, and runs serialize operations on
// them, for the record tests of this library.
#pragma once

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace handbytes {

class Bytes {
 public:
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& u32(uint32_t v) { return raw(&v, 4); }
  Bytes& i64(int64_t v) { return raw(&v, 8); }
  Bytes& u16(uint16_t v) { return raw(&v, 2); }
  Bytes& f64(double v) { return raw(&v, 8); }
  // MFC's Unicode string form: FF FE FF, a one-byte length (texts here are short), UTF-16LE.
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
  Bytes& append(const Bytes& o) {
    b.insert(b.end(), o.b.begin(), o.b.end());
    return *this;
  }
  std::vector<BYTE> b;

 private:
  Bytes& raw(const void* p, size_t n) {
    const auto* c = static_cast<const BYTE*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
};

// The bytes that obj.*fn writes to a storing archive.
template <class T, class F>
std::vector<BYTE> store(T& obj, F fn, int* result = nullptr) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    int r = (obj.*fn)(ar);
    if (result) *result = r;
    ar.Close();
  }
  return f.Detach();
}

// Loads obj from bytes; `left` receives the bytes that were not read.
template <class T, class F>
int load(T& obj, F fn, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  int r = (obj.*fn)(ar);
  if (left) *left = ar.GetRemaining();
  return r;
}

}  // namespace handbytes
