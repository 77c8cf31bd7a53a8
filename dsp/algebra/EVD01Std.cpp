// Recipes tred2 + tqli, the 3 x 3 reflection, and the closed-form generalised 2 x 2 problem.
#include "dsp/algebra/EVD01Std.h"

#include "dsp/algebra/SvdChecks.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

double withSignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// Householder reduction of the symmetric a (lower triangle) to tridiagonal form; a becomes the
// orthogonal matrix of the reduction, d the diagonal, e the subdiagonal with e[0] = 0.
void tred2(double** a, int64_t n, double* d, double* e) {
  for (int64_t i = n - 1; i > 0; --i) {
    const int64_t l = i - 1;
    double h = 0.0;
    if (l > 0) {
      double scale = 0.0;
      for (int64_t k = 0; k <= l; ++k) scale += std::fabs(a[i][k]);
      if (scale == 0.0) {
        e[i] = a[i][l];
      } else {
        for (int64_t k = 0; k <= l; ++k) {
          a[i][k] /= scale;
          h += a[i][k] * a[i][k];
        }
        double f = a[i][l];
        double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
        e[i] = scale * g;
        h -= f * g;
        a[i][l] = f - g;
        f = 0.0;
        for (int64_t j = 0; j <= l; ++j) {
          a[j][i] = a[i][j] / h;
          g = 0.0;
          for (int64_t k = 0; k <= j; ++k) g += a[j][k] * a[i][k];
          for (int64_t k = j + 1; k <= l; ++k) g += a[k][j] * a[i][k];
          e[j] = g / h;
          f += e[j] * a[i][j];
        }
        const double hh = f / (h + h);
        for (int64_t j = 0; j <= l; ++j) {
          f = a[i][j];
          e[j] = g = e[j] - hh * f;
          for (int64_t k = 0; k <= j; ++k) a[j][k] -= (f * e[k] + g * a[i][k]);
        }
      }
    } else {
      e[i] = a[i][l];
    }
    d[i] = h;
  }
  d[0] = 0.0;
  e[0] = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t l = i - 1;
    if (d[i] != 0.0) {
      for (int64_t j = 0; j <= l; ++j) {
        double g = 0.0;
        for (int64_t k = 0; k <= l; ++k) g += a[i][k] * a[k][j];
        for (int64_t k = 0; k <= l; ++k) a[k][j] -= g * a[k][i];
      }
    }
    d[i] = a[i][i];
    a[i][i] = 1.0;
    for (int64_t j = 0; j <= l; ++j) a[j][i] = a[i][j] = 0.0;
  }
}

// QL with implicit shifts on the tridiagonal d, e (e[i] couples d[i] and d[i + 1], e[n-1] =
// 0), rotating the columns of z. False when an eigenvalue needs more than maxIterations.
bool tqli(double* d, double* e, int64_t n, double** z, int maxIterations) {
  for (int64_t l = 0; l < n; ++l) {
    int iterations = 0;
    int64_t m;
    do {
      for (m = l; m < n - 1; ++m) {
        const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
        if (std::fabs(e[m]) + dd == dd) break;
      }
      if (m == l) break;
      if (iterations++ == maxIterations) return false;
      double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
      double r = std::sqrt(g * g + 1.0);
      g = d[m] - d[l] + e[l] / (g + withSignOf(r, g));
      double s = 1.0, c = 1.0, p = 0.0;
      bool underflow = false;
      for (int64_t i = m - 1; i >= l; --i) {
        double f = s * e[i];
        const double b = c * e[i];
        if (f == 0.0 && g == 0.0) {
          // Both zero: no rotation is defined; the split is at i (the published fix).
          d[i + 1] -= p;
          e[m] = 0.0;
          underflow = true;
          break;
        }
        if (std::fabs(f) >= std::fabs(g)) {
          c = g / f;
          r = std::sqrt(c * c + 1.0);
          e[i + 1] = f * r;
          s = 1.0 / r;
          c *= s;
        } else {
          s = f / g;
          r = std::sqrt(s * s + 1.0);
          e[i + 1] = g * r;
          c = 1.0 / r;
          s *= c;
        }
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0 * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
        for (int64_t k = 0; k < n; ++k) {
          f = z[k][i + 1];
          z[k][i + 1] = s * z[k][i] + c * f;
          z[k][i] = c * z[k][i] - s * f;
        }
      }
      if (underflow) continue;
      d[l] -= p;
      e[l] = g;
      e[m] = 0.0;
    } while (m != l);
  }
  return true;
}

}  // namespace

CEVD01Stdqv::CEVD01Stdqv(const CEVD01Stdqv&) {}

CEVD01Stdqv& CEVD01Stdqv::operator=(const CEVD01Stdqv&) { return *this; }

CEVD01Stdqv::~CEVD01Stdqv() { delete[] m_e; }

int CEVD01Stdqv::eigen(double** a, double* d, int64_t n) {
  if (a == nullptr || d == nullptr || n < 1) return 0;
  if (!svdchecks::allFinite(a, n, n)) return 0;
  if (n > m_nCapacity) {
    delete[] m_e;
    m_nCapacity = 0;
    m_e = new (std::nothrow) double[static_cast<size_t>(n)];
    if (m_e == nullptr) return 0;
    m_nCapacity = n;
  }
  tred2(a, n, d, m_e);
  for (int64_t i = 1; i < n; ++i) m_e[i - 1] = m_e[i];
  m_e[n - 1] = 0.0;
  // 0, not -1, after the iteration limit: callers that test for non-zero would take -1 for success.
  return tqli(d, m_e, n, a, 500) ? 1 : 0;
}

int CEVD01Stdqv::eig33(double** a, double* d) {
  if (a == nullptr || d == nullptr || !svdchecks::allFinite(a, 3, 3)) return 0;
  const double a00 = a[0][0], a01 = a[0][1], a02 = a[0][2], a11 = a[1][1], a12 = a[1][2], a22 = a[2][2];
  double e[3] = {0.0, 0.0, 0.0};
  double reflection[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  if (a02 != 0.0) {
    const double g = std::hypot(a01, a02);
    const double c = a01 / g, s = a02 / g;
    const double q = 2.0 * c * a12 + (a22 - a11) * s;
    d[0] = a00;
    d[1] = a11 + q * s;
    d[2] = a22 - q * s;
    e[0] = g;
    e[1] = a12 - q * c;
    reflection[1][1] = c;
    reflection[1][2] = s;
    reflection[2][1] = s;
    reflection[2][2] = -c;
  } else {
    d[0] = a00;
    d[1] = a11;
    d[2] = a22;
    e[0] = a01;
    e[1] = a12;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a[i][j] = reflection[i][j];
  }
  if (!tqli(d, e, 3, a, 32)) return 0;
  for (int j = 0; j < 2; ++j) {
    int best = j;
    for (int k = j + 1; k < 3; ++k) {
      if (d[k] > d[best]) best = k;
    }
    if (best != j) {
      std::swap(d[j], d[best]);
      for (int i = 0; i < 3; ++i) std::swap(a[i][j], a[i][best]);
    }
  }
  return 1;
}

int CEVD01Stdqv::geig22(double* const* A, double* const* B, double** X, double* lambda) {
  if (A == nullptr || B == nullptr || X == nullptr || lambda == nullptr) return 0;
  if (!svdchecks::allFinite(A, 2, 2) || !svdchecks::allFinite(B, 2, 2)) return 0;
  const double a00 = A[0][0], a01 = A[0][1], a11 = A[1][1];
  const double b00 = B[0][0], b01 = B[0][1], b11 = B[1][1];
  const double detA = a00 * a11 - a01 * a01;
  const double detB = b00 * b11 - b01 * b01;
  const double eps = std::ldexp(1.0, -52);
  if (!(std::fabs(detB) > 8.0 * eps * (std::fabs(b00 * b11) + b01 * b01))) return 0;
  const double l = a00 * b11 + a11 * b00 - 2.0 * a01 * b01;
  const double root = std::sqrt(std::max(0.0, l * l - 4.0 * detA * detB));
  const double r1 = (l - root) / (2.0 * detB), r2 = (l + root) / (2.0 * detB);
  lambda[0] = std::max(r1, r2);
  lambda[1] = std::min(r1, r2);
  for (int k = 0; k < 2; ++k) {
    // (A - lambda B) x = 0: x is orthogonal to the larger row of A - lambda B.
    const double m00 = a00 - lambda[k] * b00, m01 = a01 - lambda[k] * b01, m11 = a11 - lambda[k] * b11;
    double x0, x1;
    if (std::hypot(m00, m01) >= std::hypot(m01, m11)) {
      x0 = -m01;
      x1 = m00;
    } else {
      x0 = m11;
      x1 = -m01;
    }
    double length = std::hypot(x0, x1);
    if (length == 0.0) {
      // A = lambda B: every vector is one; take the unit vectors in turn.
      x0 = k == 0 ? 1.0 : 0.0;
      x1 = k == 0 ? 0.0 : 1.0;
      length = 1.0;
    }
    x0 /= length;
    x1 /= length;
    if (x1 < 0.0 || (x1 == 0.0 && x0 < 0.0)) {
      x0 = -x0;
      x1 = -x1;
    }
    X[k][0] = x0;
    X[k][1] = x1;
  }
  return 1;
}
