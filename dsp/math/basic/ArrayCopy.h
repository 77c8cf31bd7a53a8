// Copies of plain arrays held by raw pointers, as the filter and matrix records keep them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

namespace arraycopy {

// A new array (array delete) holding the first n values of p; nullptr for no array, no values
// or no memory.
template <class T>
T* duplicate(const T* p, long long n) {
  if (!p || n <= 0) return nullptr;
  T* q = new (std::nothrow) T[static_cast<std::size_t>(n)];
  if (q) std::copy(p, p + n, q);
  return q;
}

}  // namespace arraycopy
