// 3D helpers of the MEG maths.
#include "outside/matrix/Vector03Meg.h"

#include <algorithm>
#include <cmath>

// Does vector and rotation arithmetic in two sets, one on point structs with 4 x 4 matrices and
// one on plain arrays with 3 x 3 matrices. A transform starts from SIdentMatrix, collects turns
// through SRotate and is applied by STransform. SRotate multiplies from the left, so the turn
// added last acts last on the point. The two sets turn opposite ways about axis 2, so angles can't
// be carried from one to the other unchanged.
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
  // The pairs are (y, z), (z, x) and (x, y). The (z, x) order sets the sense about axis 2: a
  // quarter turn from the identity takes +z to +x.
  const int j = axis == 1 ? 2 : axis == 2 ? 0 : 1;
  const double c = std::cos(radians), s = std::sin(radians);
  // Column 3 is included, so a translation already in m is rotated too.
  for (int col = 0; col < 4; ++col) {
    // Both old values are saved because the first assignment overwrites one that the second still
    // needs.
    const double a = m[i][col], b = m[j][col];
    m[i][col] = c * a - s * b;
    m[j][col] = s * a + c * b;
  }
  return 1;
}

// The bottom row of m is not used and there is no division by w, so m must be an affine transform.
void CVector03Meg::STransform(const CPoint3Du& p, const MATRIX4X4d& m, CPoint3Du& out) {
  const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
  const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
  const double z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
  out.x = x;
  out.y = y;
  out.z = z;
}

void CVector03Meg::SubtractVect3(const double* a, const double* b, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

double CVector03Meg::SDotProd3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void CVector03Meg::ScaleVect3(const double* a, double f, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = f * a[k];
}

void CVector03Meg::Scale_Vect(double* v, double f) { ScaleVect3(v, f, v); }

double CVector03Meg::Unit_Vect(double* v) {
  const double length = std::hypot(v[0], v[1], v[2]);
  if (length > 0.0) {
    for (int k = 0; k < 3; ++k) v[k] /= length;
  }
  return length;
}

// The operands are reversed: A = (1, 0, 0) and B = (0, 1, 0) give C = (0, 0, -1).
void CVector03Meg::SCross_ProdBxA3(const double* A, const double* B, double* C) {
  const double x = B[1] * A[2] - B[2] * A[1];
  const double y = B[2] * A[0] - B[0] * A[2];
  const double z = B[0] * A[1] - B[1] * A[0];
  C[0] = x;
  C[1] = y;
  C[2] = z;
}

void CVector03Meg::Cart_to_Pol(const double* v, double* out) {
  const double x = v[0], y = v[1], z = v[2];
  const double r = std::hypot(x, y, z);
  out[0] = r;
  out[1] = r > 0.0 ? std::acos(std::clamp(z / r, -1.0, 1.0)) : 0.0;
  out[2] = std::atan2(y, x);
}

void CVector03Meg::Cart2Sph(const double* v, double* out) {
  const double x = v[0], y = v[1], z = v[2];
  const double r = std::hypot(x, y, z);
  out[0] = std::atan2(y, x);
  // The elevation is measured from the xy plane, so it and Cart_to_Pol's polar angle add up to pi
  // / 2. For (0, 3, 4) it is atan2(4, 3), about 0.927, against 0.6435 there.
  out[1] = std::atan2(z, std::hypot(x, y));
  out[2] = r;
}

void CVector03Meg::SIdentMatrix(double M[3][3]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) M[r][c] = r == c ? 1.0 : 0.0;
  }
}

int CVector03Meg::SRotate(double M[3][3], int axis, double radians) {
  if (axis < 1 || axis > 3) return 0;
  // Axis 2 pairs (x, z) here, not (z, x). Turning (1, 0, 0) by its polar angle pi / 2 gives x = 0
  // and z = 1, which is +z.
  const int i = axis == 1 ? 1 : 0;
  const int j = axis == 3 ? 1 : 2;
  const double c = std::cos(radians), s = std::sin(radians);
  for (int col = 0; col < 3; ++col) {
    const double a = M[i][col], b = M[j][col];
    M[i][col] = c * a - s * b;
    M[j][col] = s * a + c * b;
  }
  return 1;
}

void CVector03Meg::STransform(const double* v, const double M[3][3], double* out) {
  const double x = v[0], y = v[1], z = v[2];
  for (int r = 0; r < 3; ++r) out[r] = M[r][0] * x + M[r][1] * y + M[r][2] * z;
}
