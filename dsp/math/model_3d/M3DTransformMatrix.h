// Stateless toolkit over two plain records, a 4 x 4 transform (row-major, translation in column
// 3) and a homogeneous vector: identity, translation, scaling, rotation about a named axis,
// product, copy, inverse, and vector normalising and transforming.
#pragma once

struct XFormMatrixHP {
  double m[4][4] = {};
};

struct VctXYZW {
  double x = 0, y = 0, z = 0, w = 0;
};

class CM3DTransformMatrix {
 public:
  int XformInit(XFormMatrixHP* m);
  // Elements strictly between -1e-5 and 1e-5 become 0.
  int XformRoundToZero(XFormMatrixHP* m);
  int XformTrans(XFormMatrixHP* m, double x, double y, double z);  // column 3 only
  int XformScale(XFormMatrixHP* m, double x, double y, double z);  // the diagonal only
  // Writes only the four elements of 'x', 'y' or 'z' (pi taken as 3.1415926535); any other
  // character changes nothing.
  int XformRotate(XFormMatrixHP* m, char axis, double degrees);
  // out = a b exactly (out may be a or b); small entries are kept, so translations of a few
  // micrometres in metres survive.
  int XformMultiply(XFormMatrixHP* out, XFormMatrixHP* a, XFormMatrixHP* b);
  int XformCopy(XFormMatrixHP* dst, XFormMatrixHP* src);
  // out = the inverse of m (out may be m); 0 with out unchanged when m is singular.
  int XformInvert(XFormMatrixHP* out, XFormMatrixHP* m);
  // Solves the n x (n + 1) augmented system a (row-major) into x by elimination with partial
  // pivoting; 0 when it is singular to working precision or not finite.
  int GaussElim(double* a, double* x, long n);
  int XformPrint(XFormMatrixHP* m);
  // x, y, z divided by their length when it exceeds 1e-4; w stays.
  int VectorNormalize(VctXYZW* v);
  int VectorRoundToZero(VctXYZW* v);
  // out = m v over all four rows, exactly; out must not be v.
  int VectorMultiply(VctXYZW* out, XFormMatrixHP* m, VctXYZW* v);
};
