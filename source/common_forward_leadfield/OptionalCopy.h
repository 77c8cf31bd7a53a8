// The optional parts a lead-field or inverse holder owns (an SVD, an inverse, a decomposition,
// a grid): copied from another holder's, or freed.
#pragma once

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

// p freed and null; 1.
template <class T>
int freeOptional(T*& p) {
  delete p;
  p = nullptr;
  return 1;
}

}  // namespace fwdlf
