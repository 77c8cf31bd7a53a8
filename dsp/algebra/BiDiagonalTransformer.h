// CBiDiagonalTransformer: Householder reduction of an m x n matrix to bidiagonal form
// A = U B V^T (upper bidiagonal for m >= n, lower for m < n), the first stage of a
// Golub-Kahan SVD, with U, B and V built on first request from the stored reflectors.
#pragma once

#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBiDiagonalTransformer {
 public:
  CBiDiagonalTransformer() = default;
  // A copy owns its own diagonals and cached matrices; it refers to the same caller's matrix.
  CBiDiagonalTransformer(const CBiDiagonalTransformer& other);
  CBiDiagonalTransformer& operator=(const CBiDiagonalTransformer& other);
  ~CBiDiagonalTransformer() = default;

  // Transforms A in place (A keeps the reflectors); 1, or 0 for an empty matrix (A is then
  // unchanged). Values that are not finite carry through into the factors.
  int transformM(CMMatrix2Dqv* A);
  void transformToUpperBiDiagonal();
  void transformToLowerBiDiagonal();
  // The matrices belong to the transformer and stay valid until the next transformM.
  CMMatrix2Dqv* getU();  // m x m
  CMMatrix2Dqv* getB();  // m x n
  CMMatrix2Dqv* getV();  // n x n
  double** getHouseholderVectorsRef() const { return m_householder; }
  double* getMainDiagonalRef() { return m_main.data(); }
  double* getSecondaryDiagonalRef() { return m_secondary.data(); }
  bool isUpperBiDiagonal() const { return m_m >= m_n; }

  int64_t m_m = 0;
  int64_t m_n = 0;
  int64_t m_p = 0;

 private:
  double** m_householder = nullptr;  // the caller's rows
  std::vector<double> m_main;
  std::vector<double> m_secondary;
  std::unique_ptr<CMMatrix2Dqv> m_U;
  std::unique_ptr<CMMatrix2Dqv> m_B;
  std::unique_ptr<CMMatrix2Dqv> m_V;
};
