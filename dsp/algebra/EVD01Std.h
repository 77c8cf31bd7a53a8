// CEVD01Stdqv: real symmetric eigenproblems on row-pointer matrices. eigen for any order
// (Householder tridiagonalisation with accumulation, then QL with implicit shifts), eig33 for
// 3 x 3 matrices (sorted, largest first), geig22 for the generalised 2 x 2 problem A x = l B x.
#pragma once

#include <cstdint>

class CEVD01Stdqv {
 public:
  CEVD01Stdqv() = default;
  CEVD01Stdqv(const CEVD01Stdqv& other);
  CEVD01Stdqv& operator=(const CEVD01Stdqv& other);
  ~CEVD01Stdqv();

  // a (n x n, symmetric: its lower triangle is read) is overwritten by the eigenvectors
  // (column k belongs to d[k]); d gets the n eigenvalues, unsorted. 1 on success; 0 for
  // n < 1, null arrays, a value that is not finite, no work memory, or an eigenvalue that
  // needed more than 500 iterations.
  int eigen(double** a, double* d, int64_t n);
  // a (3 x 3, symmetric) overwritten by unit eigenvectors as columns, d in descending order.
  // 0 for a value that is not finite or more than 32 iterations for an eigenvalue.
  int eig33(double** a, double* d);
  // A, B (2 x 2, symmetric, B non-singular) read only; X row k the unit eigenvector of
  // lambda[k] with a non-negative second component (first component positive when the second
  // is 0); lambda[0] the larger. 0 when B is singular to working precision or a value is
  // not finite; a discriminant that rounding makes negative counts as 0.
  int geig22(double* const* A, double* const* B, double** X, double* lambda);

 private:
  double* m_e = nullptr;
  int64_t m_nCapacity = 0;
};
