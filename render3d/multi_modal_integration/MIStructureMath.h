// Small vector helpers shared by the co-registration structure layers.
#pragma once

#include "core/geometry/Point3Du.h"
#include "outside/matrix/Vector03Meg.h"

#include <cmath>
#include <utility>

namespace mistructure {

inline CPoint3Du cross(const CPoint3Du& a, const CPoint3Du& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// R^T (p - t) for a rigid transform m with rotation R and translation t (column 3).
inline CPoint3Du inverseRigid(const CPoint3Du& p, const MATRIX4X4d& m) {
  const double d[3] = {p.x - m[0][3], p.y - m[1][3], p.z - m[2][3]};
  double out[3];
  for (int c = 0; c < 3; ++c) out[c] = m[0][c] * d[0] + m[1][c] * d[1] + m[2][c] * d[2];
  return {out[0], out[1], out[2]};
}

// Solves the n x n system m x = b (m and b overwritten) by elimination with partial pivoting;
// false when it is singular.
inline bool solveLinear(double m[6][6], double b[6], int n) {
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[piv][c])) piv = r;
    if (!(std::fabs(m[piv][c]) > 0.0)) return false;
    std::swap(m[piv], m[c]);
    std::swap(b[piv], b[c]);
    for (int r = c + 1; r < n; ++r) {
      const double f = m[r][c] / m[c][c];
      for (int k = c; k < n; ++k) m[r][k] -= f * m[c][k];
      b[r] -= f * b[c];
    }
  }
  for (int c = n - 1; c >= 0; --c) {
    for (int k = c + 1; k < n; ++k) b[c] -= m[c][k] * b[k];
    b[c] /= m[c][c];
  }
  return true;
}

}  // namespace mistructure
