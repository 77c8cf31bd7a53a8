// Archive byte fixtures written value by value, and store/load runners, for the tests of the
// wave-analysis result records and containers.
#pragma once

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wrbytes {

class Bytes {
 public:
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& i64(int64_t v) { return raw(&v, 8); }
  Bytes& f64(double v) { return raw(&v, 8); }
  // MFC's Unicode string form: FF FE FF, a one-byte length (texts here are short), UTF-16LE.
  Bytes& str(const std::u16string& s) {
    b.insert(b.end(), {0xFF, 0xFE, 0xFF, static_cast<BYTE>(s.size())});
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
  // The first n bytes only.
  Bytes cut(size_t n) const {
    Bytes r;
    r.b.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
    return r;
  }
  std::vector<BYTE> b;

 private:
  Bytes& raw(const void* p, size_t n) {
    const auto* c = static_cast<const BYTE*>(p);
    b.insert(b.end(), c, c + n);
    return *this;
  }
};

// The common record header: name, factor, index1, index2, count1, count2, value1, value2, flag.
inline Bytes header(const std::u16string& name, double factor, int i1, int i2, int64_t c1, int64_t c2, double v1,
                    double v2, int flag) {
  return Bytes().str(name).f64(factor).i32(i1).i32(i2).i64(c1).i64(c2).f64(v1).f64(v2).i32(flag);
}

// The bytes obj.serialize writes; result receives its return value.
template <class T>
std::vector<BYTE> store(T& obj, int* result = nullptr) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    int r = obj.serialize(ar);
    if (result) *result = r;
    ar.Close();
  }
  return f.Detach();
}

// Loads obj from bytes; left receives the bytes that were not read.
template <class T>
int load(T& obj, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  int r = obj.serialize(ar);
  if (left) *left = ar.GetRemaining();
  return r;
}

}  // namespace wrbytes
