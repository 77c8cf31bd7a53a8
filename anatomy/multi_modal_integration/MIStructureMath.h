// Small vector helpers shared by the co-registration structure layers.
#pragma once

#include "core/geometry/Point3Du.h"
#include "outside/matrix/Vector03Meg.h"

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

}  // namespace mistructure
