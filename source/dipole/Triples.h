// Three values into and out of a three-slot array, as the dipole classes' accessors take and
// give positions, orientations, sizes and spacings.
#pragma once

namespace dipole_detail {

template <class T, class U>
int putTriple(T* v, U a, U b, U c) {
  v[0] = a;
  v[1] = b;
  v[2] = c;
  return 1;
}

template <class T, class U>
int takeTriple(const T* v, U& a, U& b, U& c) {
  a = static_cast<U>(v[0]);
  b = static_cast<U>(v[1]);
  c = static_cast<U>(v[2]);
  return 1;
}

}  // namespace dipole_detail
