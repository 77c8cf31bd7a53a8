// Closed-form rigid fit of two small point sets by unit quaternions (Besl and McKay), with a
// cyclic Jacobi eigen-solver and the matrix utilities it uses.
#pragma once

class CICP {
 public:
  // Point sets are 3 x kCols matrices, row-major: rows x, y, z; one column per point.
  static constexpr int kCols = 6;

  CICP() = default;
  CICP(const CICP&) = default;
  CICP& operator=(const CICP&) { return *this; }  // no data to copy
  ~CICP() = default;

  // Fits Q ~ R*P + T over the first nPts columns of P and Q (pairing column j with column j)
  // and writes R and T. Returns 1, or 0 without touching R and T for a null argument or an
  // nPts outside 1..kCols.
  int ICPCommon(double R[3][3], double* T, double* P, double* Q, int nPts = kCols);
  int CICP_A(int) { return 1; }

 protected:
  int ICP(double R[3][3], double* T, double* P, double* Q, int nPts = kCols);
  // Eigenvalues (unsorted) and eigenvectors (as columns of V) of the symmetric n x n matrix A,
  // which is overwritten.
  static void Jacobi_Cyclic_Method(double* eigenvalues, double* eigenvectors, double* A, int n);

  static void Add_Matrices(double* C, const double* A, const double* B, int rows, int cols);
  static void Add_Vectors(double* w, const double* u, const double* v, int n);
  static void Subtract_Vectors(double* w, const double* u, const double* v, int n);
  static void Subtract_Matrices_3x3(double* C, const double* A, const double* B);
  static void Copy_Matrix(double* dst, const double* src, int rows, int cols);
  static void Copy_Vector(double* dst, const double* src, int n);
  static void Divide_3d_Vector_by_Scalar(double* v, double x);
  static void Divide_3x3_Matrix_by_Scalar(double* A, double x);
  static void Multiply_Matrix_by_Scalar(double* A, double x, int rows, int cols);
  // u = A*v; u and v must be different arrays.
  static void Multiply_Matrix_by_Vector(double* u, const double* A, int rows, int cols, const double* v);
  // Outer product: C[i][j] = u[i]*v[j].
  static void Multiply_Vector_by_Vector(double* C, int rows, int cols, const double* u, const double* v);
  static void Get_Column(double* v, const double* A, int col, int rows, int cols);
  static void Set_Column(double* A, const double* v, int col, int rows, int cols);
  static void Identity_Matrix_3x3(double A[3][3]);
  static double Trace_of_Matrix(const double* A, int n);
  static void Transpose_Square_Matrix(double* A, int n);
  static double Vector_L2_Norm_Square(const double* v, int n);
  static void Zero_Matrix(double* A, int rows, int cols);
  static void Zero_Vector(double* v, int n);
};

class CICPSfr : public CICP {
 public:
  CICPSfr() = default;
  CICPSfr(const CICPSfr&) = default;
  CICPSfr& operator=(const CICPSfr&) { return *this; }
  ~CICPSfr() = default;
};
