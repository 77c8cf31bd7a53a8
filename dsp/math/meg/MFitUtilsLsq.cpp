// Linear least-squares fits: normal equations, an LDL decomposition that skips dependent
// parameters, and back-substitution.
#include "dsp/math/meg/MFitUtils.h"

#include "outside/matrix/Vector04VUtil.h"

// Fits y as a linear combination of basis vectors, with unit weights, given weights or the
// reciprocals of given variances. Solve picks the variant, builds a square system of n + 1 rows,
// decomposes it in place and back-substitutes; the fit methods then return an error recomputed
// from the data. The right-hand side travels as the last matrix row, so the decomposition performs
// the forward substitution as well. Solve works in the thread_local stores, so threads do not
// share them, and each call overwrites what the previous one left.
thread_local CMFitUtilsqv::Matrix CMFitUtilsqv::sEqns;
thread_local CMFitUtilsqv::Vector CMFitUtilsqv::sTol;
thread_local std::vector<bool> CMFitUtilsqv::sSkipped;

namespace {

// The normal equations with weights g (1 when null; 1/g when inverse): [j][k] for k <= j and
// mirrored, the right-hand side in row n, sum g y^2 (or sumSq) at [n][n].
void buildEquations(const std::vector<double>& y, const std::vector<double>* g, bool inverse, const double* sumSq,
                    const std::vector<std::vector<double>>& basis, std::vector<std::vector<double>>* m,
                    std::vector<double>* tol) {
  const size_t n = basis.size(), N = y.size();
  CVector04VUtil::ResizeMatrixIfNecessary(m, n + 1, n + 1);
  CVector04VUtil::ResizeVectorIfNecessary(tol, n);
  // In the inverse case g holds variances, and a zero among them would give an infinite weight.
  auto weight = [&](size_t i) { return !g ? 1.0 : inverse ? 1.0 / (*g)[i] : (*g)[i]; };
  for (size_t j = 0; j < n; ++j) {
    for (size_t k = 0; k <= j; ++k) {
      double s = 0.0;
      for (size_t i = 0; i < N; ++i) s += weight(i) * basis[j][i] * basis[k][i];
      (*m)[j][k] = (*m)[k][j] = s;
    }
    double s = 0.0;
    for (size_t i = 0; i < N; ++i) s += weight(i) * y[i] * basis[j][i];
    (*m)[n][j] = s;
    (*tol)[j] = 1e-4 * (*m)[j][j];
  }
  double s = 0.0;
  if (sumSq) {
    s = *sumSq;
  } else {
    for (size_t i = 0; i < N; ++i) s += weight(i) * y[i] * y[i];
  }
  (*m)[n][n] = s;
}

// The sum stops at the shorter of a and basis; with no coefficients the residual is y[i] itself.
double residual(const std::vector<double>& y, const std::vector<std::vector<double>>& basis,
                const std::vector<double>& a, size_t i) {
  double f = 0.0;
  for (size_t j = 0; j < a.size() && j < basis.size(); ++j) f += a[j] * basis[j][i];
  return y[i] - f;
}

}  // namespace

void CMFitUtilsqv::CreateEqnsMatrixForLeastSqFit(const Vector& y, double sumSq, const Matrix& basis, Matrix* m,
                                                 Vector* tol) {
  buildEquations(y, nullptr, false, &sumSq, basis, m, tol);
}

void CMFitUtilsqv::CreateEqnsMatrixForWeightedLeastSqFit(const Vector& y, const Vector& w, const Matrix& basis,
                                                         Matrix* m, Vector* tol) {
  buildEquations(y, &w, false, nullptr, basis, m, tol);
}

void CMFitUtilsqv::CreateEqnsMatrixForChiSqFit(const Vector& y, const Vector& v, const Matrix& basis, Matrix* m,
                                               Vector* tol) {
  buildEquations(y, &v, true, nullptr, basis, m, tol);
}

// Reads and rewrites the lower triangle only: pivots stay on the diagonal, factors go below them,
// and row n ends as the right-hand side, forward-substituted and divided by the pivots. For y = 2,
// 5, 8, 11, 14 on ones and 0..4, the rows (5), (10, 30), (40, 110) become (5), (2, 10), (8, 3).
// The matrix must have exactly one row more than there are parameters, since n is read from its
// size.
void CMFitUtilsqv::DecomposeLDL(const Vector& tol, Matrix* m, std::vector<bool>* skipped) {
  Matrix& a = *m;
  const size_t n = a.size() - 1;
  if (skipped->size() != n) skipped->assign(n, false);
  for (size_t p = 0; p < n; ++p) {
    (*skipped)[p] = false;
    const double d = a[p][p];
    // The tolerance is 1e-4 of the original diagonal, so a parameter is dropped when elimination
    // leaves less than that of it. Two equal vectors of five ones have diagonal 5 and tolerance
    // 5e-4; the second pivot falls to 5 - 5 * 1 = 0. An all-zero vector has tolerance 0, which 0
    // is not below, hence the separate test for zero.
    if (d < tol[p] || d == 0.0) {
      (*skipped)[p] = true;
      continue;
    }
    for (size_t k = p + 1; k <= n; ++k) {
      const double b = a[k][p];
      a[k][p] = b / d;
      // b is the undivided element while a[l][p] is already divided, for l == k by the line above.
      // Both are needed: the amount to subtract is a product of two undivided elements over d.
      for (size_t l = p + 1; l <= k; ++l) a[k][l] -= b * a[l][p];
    }
  }
}

void CMFitUtilsqv::BackSolveDecomposedLDL(const Matrix& m, std::vector<bool>& skipped, Vector* a) {
  a->clear();
  // An empty basis gives a one-row matrix and so no coefficients.
  if (m.size() < 2) return;
  const size_t n = m.size() - 1;
  a->assign(n, 0.0);
  // Goes from the last parameter down because each coefficient needs the later ones: in the
  // example at DecomposeLDL, 3 comes first, then 8 - 2 * 3 = 2.
  for (size_t j = n; j-- > 0;) {
    // The coefficient stays 0, so the dropped parameter adds nothing to the sums of the earlier
    // ones.
    if (skipped[j]) continue;
    double s = m[n][j];
    for (size_t l = j + 1; l < n; ++l) s -= m[l][j] * (*a)[l];
    (*a)[j] = s;
  }
}

// sumSq must not be null when g is null, as it is dereferenced then; with g given it is not read.
void CMFitUtilsqv::Solve(const Vector& y, const Vector* g, bool inverse, const double* sumSq, const Matrix& basis,
                         Vector* a) {
  if (!g)
    CreateEqnsMatrixForLeastSqFit(y, *sumSq, basis, &sEqns, &sTol);
  else if (inverse)
    CreateEqnsMatrixForChiSqFit(y, *g, basis, &sEqns, &sTol);
  else
    CreateEqnsMatrixForWeightedLeastSqFit(y, *g, basis, &sEqns, &sTol);
  DecomposeLDL(sTol, &sEqns, &sSkipped);
  BackSolveDecomposedLDL(sEqns, sSkipped, a);
}

double CMFitUtilsqv::LeastSqFitData(const Vector& y, const Matrix& basis, Vector* a) {
  const double sumSq = CVector04VUtil::SumSq(y);
  Solve(y, nullptr, false, &sumSq, basis, a);
  return CalcLeastSqFitError(y, basis, *a);
}

// sumSq reaches only the corner element, which the decomposition does not use as a pivot, and the
// error is summed from residuals, so neither result depends on it.
double CMFitUtilsqv::LeastSqFitData(const Vector& y, double sumSq, const Matrix& basis, Vector* a) {
  Solve(y, nullptr, false, &sumSq, basis, a);
  return CalcLeastSqFitError(y, basis, *a);
}

double CMFitUtilsqv::FitData(const Vector& y, const Matrix& basis, Vector* a) { return LeastSqFitData(y, basis, a); }

double CMFitUtilsqv::FitData(const Vector& y, double sumSq, const Matrix& basis, Vector* a) {
  return LeastSqFitData(y, sumSq, basis, a);
}

double CMFitUtilsqv::WeightedLeastSqFitData(const Vector& y, const Vector& w, const Matrix& basis, Vector* a) {
  Solve(y, &w, false, nullptr, basis, a);
  return CalcWeightedLeastSqFitError(y, w, basis, *a);
}

double CMFitUtilsqv::ChiSqFitData(const Vector& y, const Vector& v, const Matrix& basis, Vector* a) {
  Solve(y, &v, true, nullptr, basis, a);
  return CalcChiSqFitError(y, v, basis, *a);
}

double CMFitUtilsqv::CalcLeastSqFitError(const Vector& y, const Matrix& basis, const Vector& a) {
  double s = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    const double r = residual(y, basis, a, i);
    s += r * r;
  }
  return s;
}

double CMFitUtilsqv::CalcWeightedLeastSqFitError(const Vector& y, const Vector& w, const Matrix& basis,
                                                 const Vector& a) {
  double s = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    const double r = residual(y, basis, a, i);
    s += w[i] * r * r;
  }
  return s;
}

double CMFitUtilsqv::CalcChiSqFitError(const Vector& y, const Vector& v, const Matrix& basis, const Vector& a) {
  double s = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    const double r = residual(y, basis, a, i);
    s += r * r / v[i];
  }
  return s;
}
