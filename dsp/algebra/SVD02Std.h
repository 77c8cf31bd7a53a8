// The singular value decompositions of the Recipes routine svdcmp: CSVD02Std and CSVD04SDqv
// on row-pointer matrices, CSVD03Vector on nested vectors. A = U diag(w) V^T with U replacing
// A (m x n, m >= n), w non-negative but in the order the values converged, V n x n.
//
// Matrices holding a value that is not finite are refused (result 0, A unchanged). A singular
// value still not converged after 100 sweeps is a failure: CSVD02Std gives 0, CSVD04SDqv the
// code kNotConverged from its row-pointer calls and 0 from svd(CDataSvdqv*), CSVD03Vector 0.
#pragma once

#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Vector.h"

#include <cstdint>
#include <vector>

class CDataSvdqv;

class CSVD02Std {
 public:
  CSVD02Std() = default;
  // A (m x n) is replaced by U; w gets n values, V n x n. 1, or 0 (refused or not converged).
  int svdUSV(double** A, double* w, double** V, int64_t m, int64_t n);
  // Copies A into U first; A stays unchanged.
  int svdAUSV(double* const* A, double** U, double* w, double** V, int64_t m, int64_t n);
  int svd(CDataSvdqv* data);
  // P (m x n, allocated when null) = the transpose of the pseudo-inverse of A; singular values
  // below 1e-6 of the largest contribute nothing (all of them when the largest is 0). A stays
  // unchanged. 1 or 0.
  int psuedoInvsT(double* const* A, double**& P, int64_t m, int64_t n);
  int clean() { return m_rv1.cleanData(); }

 private:
  static double pythag(double a, double b);
  static double sign(const double& a, const double& b);
  CMMatrix1Dqv m_rv1;
};

class CSVD04SDqv {
 public:
  enum { kFailed = 0, kDone = 1, kNotConverged = 100 };
  CSVD04SDqv() = default;
  // kDone, kNotConverged, or kFailed unless m > 1, n > 1, m >= n and every value is finite.
  int svdUSV(double** A, double* w, double** V, int64_t m, int64_t n);
  int svdAUSV(double* const* A, double** U, double* w, double** V, int64_t m, int64_t n);
  // 1 only for a complete decomposition (kNotConverged gives 0).
  int svd(CDataSvdqv* data);
  int psuedoInvsT(double* const* A, double**& P, int64_t m, int64_t n);

 private:
  CMMatrix1Dqv m_rv1;
};

class CSVD03Vector : public CVectorqv {
 public:
  using Matrix = std::vector<std::vector<double>>;
  CSVD03Vector() = default;
  // Decomposes a copy of A (m rows of n values, m >= 2, n >= 2, m >= n, rectangular and
  // finite); 1 or 0. On success noise and span hold the smallest value and largest / smallest.
  int svd(const Matrix& A);
  void getU(Matrix* out) const;
  void getV(Matrix* out) const;
  void getS(std::vector<double>* out) const;
  double getNoise() const { return m_noise; }
  double getSpan() const { return m_span; }

 private:
  Matrix m_U;
  Matrix m_V;
  std::vector<double> m_S;
  std::vector<double> m_rv1;
  double m_noise = 0.0;
  double m_span = 0.0;
};
