// 3D helpers of the MEG maths: points (CPoint3Du of doubles, CPoint3Di of 32-bit integers),
// 4 x 4 homogeneous matrices (MATRIX4X4d) and CVector03Meg's operations on them.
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
};
