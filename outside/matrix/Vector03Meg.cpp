// 3D helpers of the MEG maths.
#include "outside/matrix/Vector03Meg.h"

#include <cmath>

double CVector03Meg::Unit_Vect(CPoint3Du& v) {
  const double length = std::hypot(v.x, v.y, v.z);
  if (length > 0.0) {
    v.x /= length;
    v.y /= length;
    v.z /= length;
  }
  return length;
}

double CVector03Meg::SDot_Prod(const CPoint3Du& a, const CPoint3Du& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double CVector03Meg::Get_Distance(const CPoint3Du& a, const CPoint3Du& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

void CVector03Meg::Subtract_Vect(const CPoint3Du& a, const CPoint3Du& b, CPoint3Du& out) {
  out.x = a.x - b.x;
  out.y = a.y - b.y;
  out.z = a.z - b.z;
}

void CVector03Meg::SIdentMatrix(MATRIX4X4d& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
}

int CVector03Meg::SRotate(MATRIX4X4d& m, int axis, double radians) {
  if (axis < 1 || axis > 3) return 0;
  // The two coordinates that the rotation mixes, in right-handed order.
  const int i = axis == 1 ? 1 : axis == 2 ? 2 : 0;
  const int j = axis == 1 ? 2 : axis == 2 ? 0 : 1;
  const double c = std::cos(radians), s = std::sin(radians);
  for (int col = 0; col < 4; ++col) {
    const double a = m[i][col], b = m[j][col];
    m[i][col] = c * a - s * b;
    m[j][col] = s * a + c * b;
  }
  return 1;
}

void CVector03Meg::STransform(const CPoint3Du& p, const MATRIX4X4d& m, CPoint3Du& out) {
  const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
  const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
  const double z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
  out.x = x;
  out.y = y;
  out.z = z;
}
