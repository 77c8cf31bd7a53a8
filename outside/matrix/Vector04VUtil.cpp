// Helpers on std::vector values; the solve goes through Eigen's fully pivoted LU.
#include "outside/matrix/Vector04VUtil.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

// Copies, resizes and clears vectors and matrices held as rows, ignoring a null target, and solves
// square systems through Eigen. GaussJordan checks the input while copying it into Eigen objects
// and writes to a and b only once both results are known to be finite, so a false return leaves
// them as they were.
void CVector04VUtil::CopyMatrix(const Matrix& src, Matrix* dst) {
  if (dst != nullptr && dst != &src) *dst = src;
}

void CVector04VUtil::CopyVector(const Vector& src, Vector* dst) {
  if (dst != nullptr && dst != &src) *dst = src;
}

void CVector04VUtil::ResizeVectorIfNecessary(Vector* v, size_t n) {
  if (v != nullptr && v->size() != n) v->resize(n, 0.0);
}

void CVector04VUtil::ResizeMatrixIfNecessary(Matrix* m, size_t rows, size_t cols) {
  if (m == nullptr) return;
  // Added rows arrive empty and get their width in the loop below. Entries inside both the old and
  // the new shape keep their values.
  if (m->size() != rows) m->resize(rows);
  for (Vector& row : *m) {
    if (row.size() != cols) row.resize(cols, 0.0);
  }
}

void CVector04VUtil::ClearMatrix(Matrix* m) {
  if (m == nullptr) return;
  for (Vector& row : *m) std::fill(row.begin(), row.end(), 0.0);
}

double CVector04VUtil::SumSq(const Vector& v) {
  double s = 0.0;
  for (double x : v) s += x * x;
  return s;
}

bool CVector04VUtil::GaussJordan(Matrix& a, Vector& b) {
  const size_t n = b.size();
  if (n == 0 || a.size() != n) return false;
  Eigen::MatrixXd A(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(n));
  for (size_t i = 0; i < n; ++i) {
    if (a[i].size() != n) return false;
    for (size_t j = 0; j < n; ++j) {
      // A NaN would make the pivot comparisons, and so the rank test, meaningless.
      if (!std::isfinite(a[i][j])) return false;
      A(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) = a[i][j];
    }
  }
  Eigen::VectorXd B(static_cast<Eigen::Index>(n));
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(b[i])) return false;
    B(static_cast<Eigen::Index>(i)) = b[i];
  }
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(A);
  if (!lu.isInvertible()) return false;
  const Eigen::VectorXd x = lu.solve(B);
  const Eigen::MatrixXd inverse = lu.inverse();
  // The rank test is relative, so a tiny matrix can pass it and still overflow: the 1 x 1 matrix
  // 1e-310 has an inverse beyond the range of double.
  if (!x.allFinite() || !inverse.allFinite()) return false;
  for (size_t i = 0; i < n; ++i) {
    b[i] = x(static_cast<Eigen::Index>(i));
    for (size_t j = 0; j < n; ++j) {
      a[i][j] = inverse(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j));
    }
  }
  return true;
}
