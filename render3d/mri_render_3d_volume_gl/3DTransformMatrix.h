// C3DTransformMatrix: 4 x 4 homogeneous transforms in double precision (identity, translation,
// scaling, rotation about one axis, product, inverse by Gaussian elimination, matrix-vector
// product), results cleaned of values within 1e-5 of zero.
#pragma once

// Row by row: element (i, j) at 4 i + j, translation in column 3.
typedef double XFormMatrixHP[16];

struct VctXYZW {
  double x, y, z, w;
};

class C3DTransformMatrix {
 public:
  virtual ~C3DTransformMatrix() = default;

  int XformInit(XFormMatrixHP m);
  // Elements strictly within (-1e-5, 1e-5) become 0.
  int XformRoundToZero(XFormMatrixHP m);
  int XformTrans(XFormMatrixHP m, double tx, double ty, double tz);
  int XformScale(XFormMatrixHP m, double sx, double sy, double sz);
  // Writes only the four elements of a counter-clockwise turn about 'x', 'y' or 'z' (the caller
  // starts from the identity); another axis writes nothing.
  int XformRotate(XFormMatrixHP m, char axis, double degrees);
  // result = a b; result may be a or b.
  int XformMultiply(XFormMatrixHP result, const XFormMatrixHP a, const XFormMatrixHP b);
  int XformCopy(XFormMatrixHP destination, const XFormMatrixHP source);
  // 0 for a singular source, the result untouched.
  int XformInvert(XFormMatrixHP result, const XFormMatrixHP source);
  // Solves the n x (n + 1) augmented matrix in place, the first non-zero entry of a column as
  // its pivot; 0 when singular or n < 1 (x is zeroed first).
  int GaussElim(double* augmented, double* x, long n);
  int XformPrint(const XFormMatrixHP) { return 1; }
  // Divides x, y, z by their length when it exceeds 0.0001; w stays.
  int VectorNormalize(VctXYZW& v);
  int VectorRoundToZero(VctXYZW& v);
  int VectorMultiply(VctXYZW& result, const XFormMatrixHP m, const VctXYZW& v);
};
