// A new array that gives null instead of throwing.
#pragma once

#include "afx/Types.h"

#include <cstddef>
#include <cstdint>
#include <new>

// new T[n], or null when it cannot be had, also for counts (none or negative included) that no
// array can hold.
template <class T>
T* newArrayOrNull(INT64 n) {
  if (n <= 0 || static_cast<unsigned long long>(n) > static_cast<unsigned long long>(PTRDIFF_MAX) / sizeof(T))
    return nullptr;
  return new (std::nothrow) T[static_cast<size_t>(n)];
}
