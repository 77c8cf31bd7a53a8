// The Recipes svdcmp in its three variants: one routine with the points where they differ.
#include "dsp/algebra/SVD02Std.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/SvdChecks.h"
#include "dsp/math/basic/MathBasic.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix/Vector04VUtil.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Runs one Householder and shifted QR decomposition, svdcmp, behind three classes that differ in
// input checks, storage and the switches set here, which are off by default. svdcmp works in
// place: its input array turns into U, w first takes the diagonal and ends as the singular values,
// and rv1 holds the superdiagonal shifted by one place. The classes check the input and size rv1
// before they call it. Values are not sorted, so code that needs the largest or smallest has to
// search. pseudoInverseT builds on the svdAUSV of whichever class passes itself in.
struct Variant {
  bool nanDiagonalToZero = false;  // the closing step of the left-hand accumulation
  bool guardShiftQuotient = false; // divide the shift quotient only when 2hy != 0
  bool guardFirstRotation = false; // keep c and s when the first rotation's z is 0
  bool stopAtLimit = false;        // give up at once at the sweep limit (else go on)
};

// Only the ratio of smaller to larger is squared, so large arguments do not overflow on the way:
// (3, 4) gives 4 * sqrt(1 + 0.5625) = 5. Two zeros return 0 without forming 0 / 0.
double pythag(double a, double b) {
  const double absa = std::fabs(a), absb = std::fabs(b);
  if (absa > absb) return absa * std::sqrt(1.0 + (absb / absa) * (absb / absa));
  return absb == 0.0 ? 0.0 : absb * std::sqrt(1.0 + (absa / absb) * (absa / absb));
}

double signOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

enum class Outcome { Done, NotConverged };

// svdcmp with indices from 0: a (m x n) becomes U, w the singular values, v the right vectors.
Outcome svdcmp(double** a, int64_t m, int64_t n, double* w, double** v, double* rv1, const Variant& variant) {
  constexpr int kMaxSweeps = 100;
  bool allConverged = true;
  double g = 0.0, scale = 0.0, anorm = 0.0;
  int64_t l = 0;
  // Householder reduction to bidiagonal form.
  for (int64_t i = 0; i < n; ++i) {
    l = i + 1;
    // scale and g still come from the row reflection of the previous pass, so rv1[i] is the entry
    // that links columns i - 1 and i, and rv1[0] is 0.
    rv1[i] = scale * g;
    g = 0.0;
    double s = 0.0;
    scale = 0.0;
    if (i < m) {
      for (int64_t k = i; k < m; ++k) scale += std::fabs(a[k][i]);
      if (scale != 0.0) {
        for (int64_t k = i; k < m; ++k) {
          a[k][i] /= scale;
          s += a[k][i] * a[k][i];
        }
        double f = a[i][i];
        // g takes the sign opposite to f, so f - g adds magnitudes and cannot cancel. Column (3,
        // 4) has scale 7, f = 3/7 and g = -5/7; the vector becomes (8/7, 4/7), and w[i] = 7 * g =
        // -5.
        g = -signOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][i] = f - g;
        for (int64_t j = l; j < n; ++j) {
          s = 0.0;
          for (int64_t k = i; k < m; ++k) s += a[k][i] * a[k][j];
          f = s / h;
          for (int64_t k = i; k < m; ++k) a[k][j] += f * a[k][i];
        }
        for (int64_t k = i; k < m; ++k) a[k][i] *= scale;
      }
    }
    w[i] = scale * g;
    g = 0.0;
    s = 0.0;
    scale = 0.0;
    if (i < m && i != n - 1) {
      for (int64_t k = l; k < n; ++k) scale += std::fabs(a[i][k]);
      if (scale != 0.0) {
        for (int64_t k = l; k < n; ++k) {
          a[i][k] /= scale;
          s += a[i][k] * a[i][k];
        }
        const double f = a[i][l];
        g = -signOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][l] = f - g;
        // rv1 from l on serves as scratch space here. This is possible because each later pass
        // stores its own final rv1[i] first.
        for (int64_t k = l; k < n; ++k) rv1[k] = a[i][k] / h;
        for (int64_t j = l; j < m; ++j) {
          s = 0.0;
          for (int64_t k = l; k < n; ++k) s += a[j][k] * a[i][k];
          for (int64_t k = l; k < n; ++k) a[j][k] += s * rv1[k];
        }
        for (int64_t k = l; k < n; ++k) a[i][k] *= scale;
      }
    }
    // anorm becomes the yardstick for the negligibility tests in the iteration.
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  // Accumulation of the right-hand transformations.
  for (int64_t i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      // g is the rv1 entry and l the index left by the previous pass, i + 1. If g is 0, row i had
      // no reflection to apply.
      if (g != 0.0) {
        // Double division avoids a possible underflow.
        for (int64_t j = l; j < n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
        for (int64_t j = l; j < n; ++j) {
          double s = 0.0;
          for (int64_t k = l; k < n; ++k) s += a[i][k] * v[k][j];
          for (int64_t k = l; k < n; ++k) v[k][j] += s * v[k][i];
        }
      }
      for (int64_t j = l; j < n; ++j) v[i][j] = v[j][i] = 0.0;
    }
    v[i][i] = 1.0;
    g = rv1[i];
    l = i;
  }
  // Accumulation of the left-hand transformations.
  for (int64_t i = std::min(m, n) - 1; i >= 0; --i) {
    l = i + 1;
    g = w[i];
    for (int64_t j = l; j < n; ++j) a[i][j] = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (int64_t j = l; j < n; ++j) {
        double s = 0.0;
        // The sum may start at l, since a[i][j] was just set to 0 and row i would add nothing.
        for (int64_t k = l; k < m; ++k) s += a[k][i] * a[k][j];
        const double f = (s / a[i][i]) * g;
        for (int64_t k = i; k < m; ++k) a[k][j] += f * a[k][i];
      }
      // Together with the 1 added below, this turns the stored vector into a column of U: (8, 4)
      // with w = -5 becomes (-1.6, -0.8), then (-0.6, -0.8), and times -5 that is (3, 4) again.
      for (int64_t j = i; j < m; ++j) a[j][i] *= g;
    } else {
      for (int64_t j = i; j < m; ++j) a[j][i] = 0.0;
    }
    if (variant.nanDiagonalToZero && std::isnan(a[i][i])) {
      a[i][i] = 0.0;
    } else {
      a[i][i] += 1.0;
    }
  }
  // Diagonalisation of the bidiagonal form: loop over the singular values and over the
  // allowed sweeps.
  for (int64_t k = n - 1; k >= 0; --k) {
    for (int its = 1; its <= kMaxSweeps; ++its) {
      bool flag = true;
      int64_t nm = 0;
      for (l = k; l >= 0; --l) {  // test for splitting; rv1[0] is always 0
        nm = l - 1;
        // An entry is negligible when adding it to anorm is lost in rounding: beside anorm = 1,
        // 1e-17 counts as 0 and 1e-15 does not.
        if (std::fabs(rv1[l]) + anorm == anorm) {
          flag = false;
          break;
        }
        if (std::fabs(w[nm]) + anorm == anorm) break;
      }
      double c, s, f, h, x, y, z;
      // w[l - 1] is negligible but rv1[l] is not, so rv1[l] is rotated away. With c = 0 and s = 1
      // the first pass lifts it into f and stores 0 in its place; U takes the same rotations.
      if (flag) {  // cancellation of rv1[l] for l > 0
        c = 0.0;
        s = 1.0;
        for (int64_t i = l; i <= k; ++i) {
          f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          g = w[i];
          h = pythag(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          for (int64_t j = 0; j < m; ++j) {
            y = a[j][nm];
            z = a[j][i];
            a[j][nm] = y * c + z * s;
            a[j][i] = z * c - y * s;
          }
        }
      }
      // Read only now, because the cancellation above may have changed w[k].
      z = w[k];
      if (l == k) {  // convergence: the value is made non-negative
        if (z < 0.0) {
          w[k] = -z;
          for (int64_t j = 0; j < n; ++j) v[j][k] = -v[j][k];
        }
        break;
      }
      // Convergence is tested first, so a value accepted on sweep 100 still counts. Otherwise,
      // without stopAtLimit, the loop moves on to the next value and allConverged remembers the
      // failure.
      if (its == kMaxSweeps) {
        allConverged = false;
        if (variant.stopAtLimit) return Outcome::NotConverged;
        break;
      }
      // Shift from the bottom 2 x 2 minor.
      x = w[l];
      nm = k - 1;
      y = w[nm];
      g = rv1[nm];
      h = rv1[k];
      const double numerator = (y - z) * (y + z) + (g - h) * (g + h);
      const double denominator = 2.0 * h * y;
      f = variant.guardShiftQuotient && denominator == 0.0 ? numerator : numerator / denominator;
      g = pythag(f, 1.0);
      // signOf keeps f + g from cancelling. With y = z = h = 1 and the old g = 0, the quotient f
      // is -0.5 and g is 1.118, so the numerator becomes x squared minus 2.618, the eigenvalue of
      // ((1, 1), (1, 2)) nearer its last entry.
      f = ((x - z) * (x + z) + h * ((y / (f + signOf(g, f))) - h)) / x;
      // Next QR transformation.
      c = s = 1.0;
      for (int64_t j = l; j <= nm; ++j) {
        const int64_t i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = pythag(f, h);
        rv1[j] = z;
        // z is 0 when f and h both are, and the quotients would then be 0 / 0. The guard carries
        // on with the previous c and s.
        if (!variant.guardFirstRotation || z != 0.0) {
          c = f / z;
          s = h / z;
        }
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        // x and z are reused as temporaries from here, so the new f, g, h and y have to be
        // computed before this loop.
        for (int64_t jj = 0; jj < n; ++jj) {
          x = v[jj][j];
          z = v[jj][i];
          v[jj][j] = x * c + z * s;
          v[jj][i] = z * c - x * s;
        }
        z = pythag(f, h);
        w[j] = z;  // the rotation can be arbitrary when z = 0
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int64_t jj = 0; jj < m; ++jj) {
          y = a[jj][j];
          z = a[jj][i];
          a[jj][j] = y * c + z * s;
          a[jj][i] = z * c - y * s;
        }
      }
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }
  return allConverged ? Outcome::Done : Outcome::NotConverged;
}

using RowsPtr = std::unique_ptr<double*, void (*)(double**)>;
RowsPtr newRows(int64_t rows, int64_t cols) {
  return RowsPtr(CAryVctMtxBasic::newMatrix2D(rows, cols, true), [](double** p) { CAryVctMtxBasic::freeMatrix2D(p); });
}

// P[j][i] = sum over k of V[i][k] U[j][k] r(k), r(k) = 0 for w[k] / wmax < 1e-6.
template <typename Engine>
int pseudoInverseT(Engine& engine, double* const* A, double**& P, int64_t m, int64_t n) {
  if (A == nullptr || m <= 0 || n <= 0) return 0;
  RowsPtr U = newRows(m, n), V = newRows(n, n);
  CMMatrix1Dqv w(n);
  if (!U || !V || w.getData() == nullptr) return 0;
  const bool allocated = P == nullptr;
  if (allocated) {
    P = CAryVctMtxBasic::newMatrix2D(m, n, true);
    if (P == nullptr) return 0;
  }
  // The test is for exactly 1, because a class may return another non-zero code for a value that
  // did not converge.
  if (engine.svdAUSV(A, U.get(), w.getData(), V.get(), m, n) != 1) {
    if (allocated) CAryVctMtxBasic::freeMatrix2D(&P, m, n);
    return 0;
  }
  const double wmax = CMMathBasic::maxElement1D(w.getData(), n);
  // Starting from 0 lets dropped values add nothing: w = (4, 1, 1e-6) gives r = (0.25, 1, 0), as
  // 1e-6 / 4 is below the limit.
  std::vector<double> r(static_cast<size_t>(n), 0.0);
  for (int64_t k = 0; k < n; ++k) {
    // A zero matrix has wmax = 0: every value drops out (no 0/0).
    if (wmax > 0.0 && !(w[k] / wmax < 1e-6)) r[static_cast<size_t>(k)] = 1.0 / w[k];
  }
  double** u = U.get();
  double** v = V.get();
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < m; ++j) {
      double sum = 0.0;
      for (int64_t k = 0; k < n; ++k) sum += v[i][k] * u[j][k] * r[static_cast<size_t>(k)];
      P[j][i] = sum;
    }
  }
  return 1;
}

}  // namespace

// The leading :: selects the helper above; without it the name would mean this member and the call
// would recurse.
double CSVD02Std::pythag(double a, double b) { return ::pythag(a, b); }

double CSVD02Std::sign(const double& a, const double& b) { return signOf(a, b); }

int CSVD02Std::svdUSV(double** A, double* w, double** V, int64_t m, int64_t n) {
  if (A == nullptr || w == nullptr || V == nullptr || m < 1 || n < 1) return 0;
  if (!svdchecks::allFinite(A, m, n)) return 0;
  if (m_rv1.checkInitData(n, true) == nullptr) return 0;
  const Variant variant{.nanDiagonalToZero = true, .guardShiftQuotient = true, .guardFirstRotation = true};
  // A value left unconverged after 100 sweeps is a failure: going on silently would hand back
  // a wrong decomposition as a success.
  return svdcmp(A, m, n, w, V, m_rv1.getData(), variant) == Outcome::Done ? 1 : 0;
}

// The copy comes before the checks in svdUSV, so input refused there for a value that is not
// finite has already reached U.
int CSVD02Std::svdAUSV(double* const* A, double** U, double* w, double** V, int64_t m, int64_t n) {
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(A, U, m, n)) return 0;
  return svdUSV(U, w, V, m, n);
}

int CSVD02Std::svd(CDataSvdqv* data) {
  if (data == nullptr) return 0;
  return svdUSV(data->m_U, data->m_S, data->m_V, data->m_m, data->m_n) != 0 ? 1 : 0;
}

int CSVD02Std::psuedoInvsT(double* const* A, double**& P, int64_t m, int64_t n) {
  return pseudoInverseT(*this, A, P, m, n);
}

int CSVD04SDqv::svdUSV(double** A, double* w, double** V, int64_t m, int64_t n) {
  if (A == nullptr || w == nullptr || V == nullptr || !(m > 1 && n > 1 && m >= n)) return kFailed;
  if (!svdchecks::allFinite(A, m, n)) return kFailed;
  if (m_rv1.checkInitData(n, true) == nullptr) return kFailed;
  // Clearing comes after the checks, so refused input leaves w and V as they were.
  for (int64_t i = 0; i < n; ++i) {
    w[i] = 0.0;
    std::fill(V[i], V[i] + n, 0.0);
  }
  return svdcmp(A, m, n, w, V, m_rv1.getData(), Variant{}) == Outcome::Done ? kDone : kNotConverged;
}

int CSVD04SDqv::svdAUSV(double* const* A, double** U, double* w, double** V, int64_t m, int64_t n) {
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(A, U, m, n)) return kFailed;
  return svdUSV(U, w, V, m, n);
}

int CSVD04SDqv::svd(CDataSvdqv* data) {
  if (data == nullptr) return 0;
  // Only kDone: callers that test for non-zero would take 100 for a finished decomposition.
  return svdUSV(data->m_U, data->m_S, data->m_V, data->m_m, data->m_n) == kDone ? 1 : 0;
}

int CSVD04SDqv::psuedoInvsT(double* const* A, double**& P, int64_t m, int64_t n) {
  return pseudoInverseT(*this, A, P, m, n);
}

int CSVD03Vector::svd(const Matrix& A) {
  const int64_t m = static_cast<int64_t>(A.size());
  const int64_t n = m > 0 ? static_cast<int64_t>(A[0].size()) : 0;
  if (m < 2 || n < 2 || m < n) return 0;
  for (const std::vector<double>& row : A) {
    if (static_cast<int64_t>(row.size()) != n) return 0;
    for (double x : row) {
      if (!std::isfinite(x)) return 0;
    }
  }
  // Copied only after every row has passed, so refused input leaves the previous decomposition in
  // place.
  m_U = A;
  CVector04VUtil::ResizeMatrixIfNecessary(&m_V, static_cast<size_t>(n), static_cast<size_t>(n));
  CVector04VUtil::ClearMatrix(&m_V);
  CVector04VUtil::ResizeVectorIfNecessary(&m_S, static_cast<size_t>(n));
  CVector04VUtil::ResizeVectorIfNecessary(&m_rv1, static_cast<size_t>(n));
  // svdcmp wants row pointers. They are taken after the resizing above, because resizing a vector
  // can move its storage.
  std::vector<double*> u(static_cast<size_t>(m)), v(static_cast<size_t>(n));
  for (int64_t i = 0; i < m; ++i) u[static_cast<size_t>(i)] = m_U[static_cast<size_t>(i)].data();
  for (int64_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = m_V[static_cast<size_t>(i)].data();
  const Variant variant{.stopAtLimit = true};
  if (svdcmp(u.data(), m, n, m_S.data(), v.data(), m_rv1.data(), variant) != Outcome::Done) return 0;
  // m_S is in order of convergence, so both extremes need a scan: (2, 8, 0.5) gives a span of 16
  // and a noise of 0.5. A failed run returns earlier and keeps the old two figures.
  double largest = 0.0, smallest = 1e100;
  for (double s : m_S) {
    largest = std::max(largest, s);
    smallest = std::min(smallest, s);
  }
  m_span = largest / smallest;
  m_noise = smallest;
  return 1;
}

void CSVD03Vector::getU(Matrix* out) const { CVector04VUtil::CopyMatrix(m_U, out); }

void CSVD03Vector::getV(Matrix* out) const { CVector04VUtil::CopyMatrix(m_V, out); }

void CSVD03Vector::getS(std::vector<double>* out) const { CVector04VUtil::CopyVector(m_S, out); }
