// 4 x 4 homogeneous matrices held as four row pointers into one block of sixteen doubles: one
// matrix per elementary operation (C3DMatrix), degree and radian rotations (C3DMatrixqv), and
// an operation matrix that keeps a translation and a rotation given as spheres and rebuilds
// its matrices only when they change (C3DOperationMatrixqv). Points are column vectors; the
// translation stands in column 3.
#pragma once

#include "core/geometry/Sphere.h"

class C3DMatrix {
 public:
  C3DMatrix();
  C3DMatrix(const C3DMatrix& other);
  C3DMatrix& operator=(const C3DMatrix& other);
  ~C3DMatrix();

  // Degrees to radians by 0.017453293 after taking 360 off while the angle exceeds 360
  // (negative angles stay); an infinite or not-a-number angle gives not-a-number.
  static double _0sDegree2radians(double degrees);
  static double _0sRadians2Degree(double radians);

  // out[r] += row r of the translation matrix times (p0, p1, p2, 1), r = 0..3.
  int doTrans(double* p, double* out);
  int set3DMatrixTranslation(double tx, double ty, double tz);
  static int identity3DMtx(double m[][4]);

  double** m_rotateX = nullptr;
  double** m_rotateY = nullptr;
  double** m_rotateZ = nullptr;
  double* m_translation = nullptr;  // x, y, z and a fourth value nobody reads
  double** m_translate = nullptr;
  double** m_rotate = nullptr;  // X rotation times Y rotation times Z rotation
  double** m_scale = nullptr;

 protected:
  // rows x cols doubles in one block behind a row table, zeroed when asked; null after the
  // message "Allocae momory error!" when memory runs out.
  double** newMatrix3D(int rows, int cols, int zero);
  int freeMatrix3D(double** m);
  int set3DMatrixScaling(double sx, double sy, double sz);
  int set3DVectorTranslation(double x, double y, double z);
  // Rows of the upper 3 x 3 orthonormal within 0.01 and the determinant within 0.01 of 1.
  int isRotationMatrix(double** m);
  // Of the leading n x n part, by expansion along row 0.
  double determinant(double** m, int n);
  int indentity3DMatrix(double** m);
  // A new array of four doubles (array delete): rows 0 to 2 of m applied to (p0, p1, p2, 1),
  // then 1.
  double* multiply3DMatrixVertex(double** m, double* p);
  int set3DMatrixRotateX(double a);
  int set3DMatrixRotateY(double a);
  int set3DMatrixRotateZ(double a);
  // c = a b, then row 3 of c = (0, 0, 0, 1); c may be a or b.
  int multiply3DMatrices(double** a, double** b, double** c);
  // In place by Gauss-Jordan elimination with partial pivoting; 0, with m unchanged, when m is
  // singular to working precision or not finite.
  int Inverse3DMatrices(double** m);
  int scale3DMatrix(double** m, double f);
  int multiply3DScalar(double** m, double f) { return scale3DMatrix(m, f); }
  int transpose3DMatrix(double** m);

 private:
  void copyFrom(const C3DMatrix& other);
};

class C3DMatrixqv : public C3DMatrix {
 public:
  // Builds the three axis rotations and their product; angles in degrees (reduced as in
  // _0sDegree2radians) or in radians.
  int setRotateDegree(double ax, double ay, double az);
  int setRotateRadian(double ax, double ay, double az);
  // out = the combined rotation times (p0, p1, p2, 1), four rows.
  int doRotate(double* p, double* out);

 protected:
  // out = the combined rotation times the three angles in radians with 1 appended.
  int getRotateDegree(double* angles, double* out);
};

class C3DOperationMatrix : public C3DMatrixqv {};

class C3DOperationMatrixqv : public C3DOperationMatrix {
 public:
  C3DOperationMatrixqv() = default;
  C3DOperationMatrixqv(const C3DOperationMatrixqv& other);
  C3DOperationMatrixqv& operator=(const C3DOperationMatrixqv& other);

  // Each sphere may be null; only its centre is used: the translation, and the three rotation
  // angles in degrees.
  int initTransRotateX(CSphereqv* t, CSphereqv* r);
  // Rebuilds a matrix only when its sphere's centre moved by more than 1e-16; 0 when both are
  // null.
  int checkTransRotatX(CSphereqv* t, CSphereqv* r);
  // Translates (x, y, z) when t is given, then rotates the result when r is given; 0 when
  // both are null.
  int doTransRotatX(double x, double y, double z, CSphereqv* t, CSphereqv* r, double& ox, double& oy, double& oz);

  CSphereqv m_transSphere;
  CSphereqv m_rotateSphere;
};
