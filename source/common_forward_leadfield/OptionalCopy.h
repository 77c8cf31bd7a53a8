// The optional parts a lead-field or inverse holder owns (an SVD, an inverse, a decomposition,
// a grid): copied from another holder's, or freed.
#pragma once

#include <cstddef>
#include <new>

namespace fwdlf {

// A copy of src into dst (made when absent) or dst freed when src is absent; false when the
// copy could not be made.
template <class T>
bool copyOptional(T*& dst, const T* src) {
  if (src == nullptr) {
    delete dst;
    dst = nullptr;
    return true;
  }
  if (dst == nullptr) {
    dst = new (std::nothrow) T;
    if (dst == nullptr) return false;
  }
  *dst = *src;
  return true;
}

// dst (count records, array new) freed, then a new array of srcCount records each assigned from
// src's; none (count 0) when src has none or memory runs out, which gives false.
template <class T, class N>
bool copyArray(T*& dst, N& count, const T* src, N srcCount) {
  delete[] dst;
  dst = nullptr;
  count = 0;
  if (src == nullptr || srcCount <= 0) return true;
  dst = new (std::nothrow) T[static_cast<size_t>(srcCount)];
  if (dst == nullptr) return false;
  for (N i = 0; i < srcCount; ++i) dst[i] = src[i];
  count = srcCount;
  return true;
}

// p freed and null; 1.
template <class T>
int freeOptional(T*& p) {
  delete p;
  p = nullptr;
  return 1;
}

}  // namespace fwdlf
