// Three-vector steps the forward formulas share: each takes plain double[3] arrays, so the
// formulas keep their own order of operations and their results stay the same to the bit.
#pragma once

#include <cmath>

namespace vec3 {

inline double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double norm(const double* a) { return std::sqrt(dot(a, a)); }
// c = a x b; c may be a or b.
inline void cross(const double* a, const double* b, double* c) {
  const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
  c[0] = x, c[1] = y, c[2] = z;
}
inline void zero3(double* v) { v[0] = v[1] = v[2] = 0.0; }
inline void set3(double* v, double x, double y, double z) { v[0] = x, v[1] = y, v[2] = z; }
// out = a - b.
inline void minus(const double* a, const double* b, double* out) {
  out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}

}  // namespace vec3
