// CSVD01Array: the singular value decomposition of the JAMA package (Householder
// bidiagonalisation, then implicitly shifted QR on the bidiagonal) on row-pointer matrices,
// with an iteration limit, norm, condition, rank and a transposed pseudo-inverse.
//
// Singular values come out non-negative and in descending order. Matrices with fewer rows
// than columns and matrices holding a value that is not finite are refused.
#pragma once

#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>

class CDataSvdqv;

class CSVD01Array {
 public:
  // Results of svdAUSV.
  enum { kFailed = 0, kDone = 1, kNotConverged = 101 };

  CSVD01Array() = default;
  CSVD01Array(const CSVD01Array& other) = default;
  CSVD01Array& operator=(const CSVD01Array& other) = default;
  ~CSVD01Array() = default;

  // A (m x n, destroyed: it is the work space), U (m x n), S (n), V (n x n). kDone, or
  // kNotConverged when a singular value needed more than 100 passes (U, S, V then hold no
  // decomposition), or kFailed for m < n, sizes below 1, null arrays, values that are not
  // finite or a failed allocation.
  int svdAUSV(double** A, double** U, double* S, double** V, int64_t m, int64_t n);
  // U is written into A's storage (through a work copy of A); the result of svdAUSV.
  int svdUSV(double** A, double* S, double** V, int64_t m, int64_t n);
  // Decomposes A into the members; 1 or 0 (not converged counts as failure).
  int svdM(const CMMatrix2Dqv* A);
  // svdUSV on the record's U, S, V; 1 only for a complete decomposition.
  int svd(CDataSvdqv* data);
  // Sizes the members for A and copies A into the work copy.
  int checkInit(const CMMatrix2Dqv* A);

  void getU(CMMatrix2Dqv& M) const;
  // P[i][j] = U[i][j] with NaN replaced by 0.
  int copyU(double** P, int64_t rows, int64_t cols) const;
  void getV(CMMatrix2Dqv& M) const { M = m_V; }
  int copyV(double** P, int64_t k) const;
  void getS1DVct(CMMatrix1Dqv& s) const { s = m_S; }
  int copySingleValue(double* s, int64_t k) const;
  void getS2DMtx(CMMatrix2Dqv& M) const;
  double norm2() const;
  // S[0] / S[last]; 0 when S is empty or its last value is 0.
  double cond() const;
  // Singular values above max(m, n) S[0] 2^-52 (numpy's matrix_rank).
  int64_t rank() const;
  // P (m x n, allocated when null) = the transpose of the pseudo-inverse of A (A is
  // destroyed); singular values at or below max(m, n) S[0] 2^-52 contribute nothing. 1 or 0.
  int psuedoInvsT(double** A, double**& P, int64_t m, int64_t n);
  int cleanData();

  int64_t m_m = 0;
  int64_t m_n = 0;

 private:
  CMMatrix2Dqv m_A;  // work copy
  CMMatrix2Dqv m_U;
  CMMatrix2Dqv m_V;
  CMMatrix1Dqv m_S;
  CMMatrix1Dqv m_e;
  CMMatrix1Dqv m_work;
};
