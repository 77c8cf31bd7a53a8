// Archive bytes written out by hand for the spectrum record tests, and archive helpers.
#pragma once

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

namespace spectrumtest {

// Little-endian integers and doubles, MFC Unicode strings, as the records hold them.
struct Bytes {
  std::vector<BYTE> b;
  Bytes& raw(const void* p, size_t n) {
    const BYTE* c = static_cast<const BYTE*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& i64(int64_t v) { return raw(&v, 8); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& f64s(std::initializer_list<double> vs) {
    for (double v : vs) f64(v);
    return *this;
  }
  Bytes& str(const char* ascii) {
    const size_t n = std::strlen(ascii);
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, static_cast<BYTE>(n)});
    for (size_t i = 0; i < n; ++i) b.insert(b.end(), {static_cast<BYTE>(ascii[i]), 0});
    return *this;
  }
  Bytes& append(const Bytes& other) {
    b.insert(b.end(), other.b.begin(), other.b.end());
    return *this;
  }
};

// Runs a reader over bytes.
inline int loadWith(const std::vector<BYTE>& bytes, const std::function<int(CArchive&)>& read) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return read(ar);
}

// Runs a writer and returns the bytes written.
inline std::vector<BYTE> storeWith(const std::function<int(CArchive&)>& write, int* result = nullptr) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    const int r = write(ar);
    if (result) *result = r;
    ar.Close();
  }
  return f.GetData();
}

}  // namespace spectrumtest
