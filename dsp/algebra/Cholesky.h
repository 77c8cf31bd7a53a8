// Cholesky factorisations A = L L^T of symmetric positive (semi-)definite matrices:
// CCholeskyD01 (Applied Statistics AS 6 on a packed lower triangle, with nullity and fault
// codes), CCholeskyD02 (an upper factor that tolerates semi-definite matrices), CCholeskyD03
// (the JAMA factorisation with solves) and its owner CFaceCholeskyqv, CCholeskyD04 and
// CCholeskyD3x3 (the inverse of the factor in place), CCholeskyD05 (a placeholder).
//
// Every decision on definiteness is relative to the matrix's own scale, so covariances in SI
// units (1e-26 T^2) factor like any other; values that are not finite are refused.
#pragma once

#include <cstdint>

class CMMatrix2Dqv;

class CCholeskyD01 {
 public:
  // AS 6 CHOLESKY on the packed lower triangle a (nn values, n(n+1)/2 needed); u the packed
  // factor. ifault 0 success, 1 n <= 0, 2 not positive semi-definite (or not finite), 3 nn
  // too short. 1 on success, 0 on a fault.
  int cholesky(const double* a, int64_t n, int64_t nn, double* u, int64_t& nullty, int64_t& ifault);

 protected:
  // AS 6 SUBCHL: the submatrix of the rows and columns listed in b (1-based) with its
  // determinant.
  int subchl(const double* a, const int64_t* b, int64_t n, double* u, int64_t& nullty, int64_t& ifault, int64_t ndim,
             double& det);
  static double r8_abs(double x);
  static double r8_max(double a, double b);
};

class CCholeskyD02 {
 public:
  // R (upper, on and above the diagonal) with A = R^T R; a pivot whose remainder is at or
  // below 1e-9 of its diagonal entry gives a zero row and counts in nullity. A matrix with a
  // value that is not finite gives zero rows and nullity n.
  void cholesky(double* const* A, double** R, int n, int& nullity);
};

class CCholeskyD03 {
 public:
  CCholeskyD03() = default;
  CCholeskyD03(const CCholeskyD03& other);
  CCholeskyD03& operator=(const CCholeskyD03& other);
  ~CCholeskyD03();

  int cleanData();
  int checkInit(int64_t n);
  CMMatrix2Dqv* getL() const;
  // Factors A (n x n) into the held L; returns the SPD flag (1 symmetric within rounding and
  // positive definite), 0 also for n <= 0 or no memory.
  int cholesky(double* const* A, int64_t n);
  // The JAMA factorisation into L; stores and returns the SPD flag. A is symmetric when
  // |A[j][k] - A[k][j]| <= 8 n eps max|A|; a reduced diagonal at or below n eps times its
  // diagonal entry is not positive. L is still computed (from the lower triangle, sqrt(max(d,0))).
  int choleskyA(double* const* A, double** L, int64_t n);
  // A X = B with the held factor; 0 without a factor, with the flag 0 or rows != n.
  int cholesky2DSolve(double* const* B, double** X, int64_t rows, int64_t cols);
  int cholesky2DSolveA(double* const* L, double* const* B, double** X, int64_t rows, int64_t cols);
  // The same solve (a second entry for callers of the older name).
  int cholesky2DSolveO(double* const* B, double** X, int64_t rows, int64_t cols);
  // A x = b; 0 when n differs from the held order, without a factor or with the flag 0.
  int cholesky1DSolve(const double* b, double* x, int64_t n);

  double** m_L = nullptr;
  int64_t m_n = 0;
  int m_nSPD = 0;
};

class CFaceCholeskyqv {
 public:
  CFaceCholeskyqv() = default;
  CFaceCholeskyqv(const CFaceCholeskyqv& other);
  CFaceCholeskyqv& operator=(const CFaceCholeskyqv& other);
  ~CFaceCholeskyqv();
  int cleanData();

  CCholeskyD03* m_pCholesky = nullptr;  // owned
};

class CCholeskyD04 {
 public:
  // A (n x n) becomes L^-1 (lower triangular) with A = L L^T, read from the upper triangle
  // and the diagonal; 1 (also for n <= 0), or 0 with A unchanged when A is not positive
  // definite (a reduced diagonal at or below n eps times its entry) or not finite.
  int invSPDMtxCholesky(double** A, int64_t n);
};

class CCholeskyD3x3 {
 public:
  // The same for a 3 x 3 matrix.
  int cholinv3x(CMMatrix2Dqv* M);
  int cholinv3(double** A, int flag = 0);
};

class CCholeskyD05 {
 public:
  bool cholesky(double**, int64_t, int) { return false; }
};
