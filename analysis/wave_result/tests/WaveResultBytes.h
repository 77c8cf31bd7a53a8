// Archive byte fixtures written value by value, and store/load runners, for the tests of the
// wave-analysis result records and containers.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wrbytes {

using Bytes = testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;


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
