// 3D helpers of the MEG maths: points (CPoint3Du of doubles, CPoint3Di of 32-bit integers),
// 4 x 4 homogeneous matrices (MATRIX4X4d) and CVector03Meg's operations on them, and the same
// operations on three-element arrays and 3 x 3 matrices.
#pragma once

#include "core/geometry/Point3Du.h"

#include <cstdint>

struct CPoint3Di {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
};

// Sixteen doubles, row-major, element [r][c]; points are column vectors and the translation
// stands in column 3.
struct MATRIX4X4d {
  double m[4][4] = {};
  double* operator[](int r) { return m[r]; }
  const double* operator[](int r) const { return m[r]; }
};

class CVector03Meg {
 public:
  // Makes v unit length and returns its old length; a zero vector stays zero (length 0).
  static double Unit_Vect(CPoint3Du& v);
  static double SDot_Prod(const CPoint3Du& a, const CPoint3Du& b);
  static double Get_Distance(const CPoint3Du& a, const CPoint3Du& b);
  static void Subtract_Vect(const CPoint3Du& a, const CPoint3Du& b, CPoint3Du& out);  // out = a - b
  static void SIdentMatrix(MATRIX4X4d& m);
  // m = R m with R the right-handed rotation by radians about x (axis 1), y (2) or z (3); any
  // other axis leaves m unchanged and returns 0.
  static int SRotate(MATRIX4X4d& m, int axis, double radians);
  // out = m p, p taken as (x, y, z, 1).
  static void STransform(const CPoint3Du& p, const MATRIX4X4d& m, CPoint3Du& out);

  // Three-element arrays; every output may be one of the inputs.
  static void SubtractVect3(const double* a, const double* b, double* out);  // out = a - b
  static double SDotProd3(const double* a, const double* b);
  static void ScaleVect3(const double* a, double f, double* out);  // out = f a
  static void Scale_Vect(double* v, double f);                      // v *= f
  // Makes v unit length and returns its old length; a zero vector stays zero.
  static double Unit_Vect(double* v);
  static void SCross_ProdBxA3(const double* A, const double* B, double* C);  // C = B x A
  // (length, polar angle from +z, azimuth atan2(y, x)); a zero vector gives (0, 0, 0).
  static void Cart_to_Pol(const double* v, double* out);
  // (azimuth atan2(y, x), elevation above the xy plane, length), as Matlab's cart2sph.
  static void Cart2Sph(const double* v, double* out);
  static void SIdentMatrix(double M[3][3]);
  // M = R M, R turning the pair of coordinates that the axis leaves in their natural order
  // ((y, z) for axis 1, (x, z) for axis 2, (x, y) for axis 3) by the angle:
  // first' = c first - s second, second' = s first + c second. About axes 1 and 3 that is the
  // right-handed rotation, about axis 2 its inverse (unlike the 4 x 4 form), so that turning
  // by -azimuth about axis 3 and then by the polar angle about axis 2 brings a point onto +z.
  // Any other axis leaves M unchanged and returns 0.
  static int SRotate(double M[3][3], int axis, double radians);
  static void STransform(const double* v, const double M[3][3], double* out);  // out = M v
};
