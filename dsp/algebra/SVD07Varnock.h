// CSVD07Varnock: the singular value decomposition procedure of Golub and Reinsch (Householder
// bidiagonalisation without scaling, accumulation of both transformations, QR diagonalisation
// with plain square roots), with an iteration limit and integer results.
//
// tol, the smallest squared column or row norm treated as non-zero, is the published choice
// DBL_MIN / eps (about 1e-292): an absolute tolerance such as 1e-20 would treat every column
// of data in SI units (fields of 1e-13 T, covariances of 1e-26 T^2) as zero.
#pragma once

#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>

class CDataSvdqv;

class CSVD07Varnock {
 public:
  enum { kDone = 0, kNotConverged = 101, kNoMemory = -1, kRefused = -2 };

  CSVD07Varnock();
  // A kept, U (m x n) and V (n x n) out; 1 for a complete decomposition, else 0.
  int svdAUSV(double* const* A, double** U, double* S, double** V, int64_t m, int64_t n);
  // A replaced by U; 1 or 0.
  int svdUSV(double** A, double* S, double** V, int64_t m, int64_t n);
  int svd(CDataSvdqv* data);
  // The procedure with its parameter list: a (m x n) kept, q the n singular values in the
  // order they converged, u (m x n), v (n x n). kDone, kNotConverged (a value needed more than
  // 100 iterations), kNoMemory, or kRefused for m < n, sizes below 1, null arrays or values
  // that are not finite.
  int svd(int64_t m, int64_t n, int64_t withu, int64_t withv, double eps, double tol, double* const* a, double* q,
          double** u, double** v);

  double m_eps;  // relative machine precision, 2^-52
  double m_tol;  // DBL_MIN / m_eps

 private:
  CMMatrix2Dqv m_work;
  CMMatrix1Dqv m_e;
};
