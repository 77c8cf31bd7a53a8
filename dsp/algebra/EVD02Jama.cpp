// The JAMA eigenvalue decomposition: tred2/tql2 for symmetric matrices, orthes/hqr2 otherwise.
#include "dsp/algebra/EVD02Jama.h"

#include "dsp/algebra/SvdChecks.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

CEVD02Jama::CEVD02Jama(const CEVD02Jama& other) { *this = other; }

CEVD02Jama& CEVD02Jama::operator=(const CEVD02Jama& other) {
  if (this == &other) return *this;
  clean();
  m_nSymmetric = other.m_nSymmetric;
  m_n = other.m_n;
  m_cdivr = other.m_cdivr;
  m_cdivi = other.m_cdivi;
  if (other.m_d == nullptr || m_n < 1 || !allocate(m_n, other.m_H != nullptr)) return *this;
  const size_t bytes = static_cast<size_t>(m_n) * sizeof(double);
  std::memcpy(m_d, other.m_d, bytes);
  std::memcpy(m_e, other.m_e, bytes);
  CMMatrix2D01selfProcess::copyApp2Bpp(other.m_V, m_V, m_n, m_n);
  if (other.m_H != nullptr) {
    CMMatrix2D01selfProcess::copyApp2Bpp(other.m_H, m_H, m_n, m_n);
    std::memcpy(m_ort, other.m_ort, bytes);
  }
  return *this;
}

CEVD02Jama::~CEVD02Jama() { clean(); }

int CEVD02Jama::clean() {
  delete[] m_d;
  delete[] m_e;
  delete[] m_ort;
  m_d = m_e = m_ort = nullptr;
  CAryVctMtxBasic::freeMatrix2D(&m_V, m_n, m_n);
  CAryVctMtxBasic::freeMatrix2D(&m_H, m_n, m_n);
  return 1;
}

bool CEVD02Jama::allocate(int64_t n, bool general) {
  if (n != m_n) clean();
  m_n = n;
  const size_t count = static_cast<size_t>(n);
  if (m_V == nullptr) m_V = CAryVctMtxBasic::newMatrix2D(n, n, true);
  if (m_d == nullptr) m_d = new (std::nothrow) double[count]();
  if (m_e == nullptr) m_e = new (std::nothrow) double[count]();
  if (general) {
    CAryVctMtxBasic::freeMatrix2D(&m_H, n, n);
    delete[] m_ort;
    m_H = CAryVctMtxBasic::newMatrix2D(n, n, true);
    m_ort = new (std::nothrow) double[count]();
  }
  const bool ok = m_V != nullptr && m_d != nullptr && m_e != nullptr && (!general || (m_H != nullptr && m_ort != nullptr));
  if (!ok) clean();
  return ok;
}

int CEVD02Jama::EigenvalueDecomposition(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr || A->m_nRows <= 0) return 0;
  const int64_t n = A->m_nRows;
  double** a = A->getDataPP();
  if (A->m_nCols != n || !svdchecks::allFinite(a, n, n)) return 0;
  // Symmetric within rounding: an exact test sends a covariance left a bit off symmetric down
  // the general path, whose eigenvectors are not orthogonal.
  const double tolerance = 8.0 * static_cast<double>(n) * std::ldexp(1.0, -52) * svdchecks::maxAbs(a, n, n);
  m_nSymmetric = 1;
  for (int64_t j = 0; j < n && m_nSymmetric; ++j) {
    for (int64_t i = 0; i < n; ++i) {
      if (std::fabs(a[i][j] - a[j][i]) > tolerance) {
        m_nSymmetric = 0;
        break;
      }
    }
  }
  if (m_nSymmetric) {
    if (!allocate(n, false)) return 0;
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t j = 0; j < n; ++j) m_V[i][j] = 0.5 * (a[i][j] + a[j][i]);
    }
    tred2();
    return tql2() ? 1 : 0;
  }
  if (!allocate(n, true)) return 0;
  CMMatrix2D01selfProcess::copyApp2Bpp(a, m_H, n, n);
  orthes();
  return hqr2() ? 1 : 0;
}

int CEVD02Jama::EVD01Sym(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr || A->m_nRows <= 0 || A->m_nCols != A->m_nRows) return 0;
  const int64_t n = A->m_nRows;
  if (!svdchecks::allFinite(A->getDataPP(), n, n)) return 0;
  clean();
  if (!allocate(n, false)) return 0;
  m_nSymmetric = 1;
  CMMatrix2D01selfProcess::copyApp2Bpp(A->getDataPP(), m_V, n, n);
  tred2();
  return tql2() ? 1 : 0;
}

int CEVD02Jama::getRealEigenvalueM1(CMMatrix1Dqv* v) const {
  if (v == nullptr || m_d == nullptr) return 0;
  return v->copy2Mtx(m_d, m_n);
}

CMMatrix2Dqv* CEVD02Jama::getEigVctM() const {
  if (m_V == nullptr) return nullptr;
  auto* M = new (std::nothrow) CMMatrix2Dqv(m_n, m_n, m_V);
  if (M != nullptr && M->getDataPP() == nullptr) {
    delete M;
    return nullptr;
  }
  return M;
}

int CEVD02Jama::getEigVctMx(CMMatrix2Dqv* M) const {
  if (M == nullptr || m_V == nullptr) return 0;
  return M->copyAmxn(m_V, m_n, m_n);
}

void CEVD02Jama::fillD(double** D) const {
  for (int64_t i = 0; i < m_n; ++i) {
    std::fill(D[i], D[i] + m_n, 0.0);
    D[i][i] = m_d[i];
    if (m_e[i] > 0.0 && i + 1 < m_n) {
      D[i][i + 1] = m_e[i];
    } else if (m_e[i] < 0.0 && i > 0) {
      D[i][i - 1] = m_e[i];
    }
  }
}

CMMatrix2Dqv* CEVD02Jama::getEigValDiagM() const {
  if (m_d == nullptr) return nullptr;
  auto* M = new (std::nothrow) CMMatrix2Dqv(m_n, m_n);
  if (M == nullptr || M->getDataPP() == nullptr) {
    delete M;
    return nullptr;
  }
  fillD(M->getDataPP());
  return M;
}

int CEVD02Jama::getD(CMMatrix2Dqv* M) const {
  if (M == nullptr || m_d == nullptr) return 0;
  if (M->checkInit(m_n, m_n, false) == nullptr) return 0;
  fillD(M->getDataPP());
  return 1;
}

void CEVD02Jama::tred2() {
  const int64_t n = m_n;
  double** V = m_V;
  double* d = m_d;
  double* e = m_e;
  for (int64_t j = 0; j < n; ++j) d[j] = V[n - 1][j];
  // Householder reduction to tridiagonal form.
  for (int64_t i = n - 1; i > 0; --i) {
    double scale = 0.0, h = 0.0;
    for (int64_t k = 0; k < i; ++k) scale += std::fabs(d[k]);
    if (scale == 0.0) {
      e[i] = d[i - 1];
      for (int64_t j = 0; j < i; ++j) {
        d[j] = V[i - 1][j];
        V[i][j] = 0.0;
        V[j][i] = 0.0;
      }
    } else {
      for (int64_t k = 0; k < i; ++k) {
        d[k] /= scale;
        h += d[k] * d[k];
      }
      double f = d[i - 1];
      double g = std::sqrt(h);
      if (f > 0) g = -g;
      e[i] = scale * g;
      h -= f * g;
      d[i - 1] = f - g;
      for (int64_t j = 0; j < i; ++j) e[j] = 0.0;
      for (int64_t j = 0; j < i; ++j) {
        f = d[j];
        V[j][i] = f;
        g = e[j] + V[j][j] * f;
        for (int64_t k = j + 1; k <= i - 1; ++k) {
          g += V[k][j] * d[k];
          e[k] += V[k][j] * f;
        }
        e[j] = g;
      }
      f = 0.0;
      for (int64_t j = 0; j < i; ++j) {
        e[j] /= h;
        f += e[j] * d[j];
      }
      const double hh = f / (h + h);
      for (int64_t j = 0; j < i; ++j) e[j] -= hh * d[j];
      for (int64_t j = 0; j < i; ++j) {
        f = d[j];
        g = e[j];
        for (int64_t k = j; k <= i - 1; ++k) V[k][j] -= (f * e[k] + g * d[k]);
        d[j] = V[i - 1][j];
        V[i][j] = 0.0;
      }
    }
    d[i] = h;
  }
  // Accumulate the transformations.
  for (int64_t i = 0; i < n - 1; ++i) {
    V[n - 1][i] = V[i][i];
    V[i][i] = 1.0;
    const double h = d[i + 1];
    if (h != 0.0) {
      for (int64_t k = 0; k <= i; ++k) d[k] = V[k][i + 1] / h;
      for (int64_t j = 0; j <= i; ++j) {
        double g = 0.0;
        for (int64_t k = 0; k <= i; ++k) g += V[k][i + 1] * V[k][j];
        for (int64_t k = 0; k <= i; ++k) V[k][j] -= g * d[k];
      }
    }
    for (int64_t k = 0; k <= i; ++k) V[k][i + 1] = 0.0;
  }
  for (int64_t j = 0; j < n; ++j) {
    d[j] = V[n - 1][j];
    V[n - 1][j] = 0.0;
  }
  V[n - 1][n - 1] = 1.0;
  e[0] = 0.0;
}

bool CEVD02Jama::tql2() {
  const int64_t n = m_n;
  double** V = m_V;
  double* d = m_d;
  double* e = m_e;
  for (int64_t i = 1; i < n; ++i) e[i - 1] = e[i];
  e[n - 1] = 0.0;
  double f = 0.0, tst1 = 0.0;
  const double eps = std::ldexp(1.0, -52);
  for (int64_t l = 0; l < n; ++l) {
    // Find a small subdiagonal element.
    tst1 = std::max(tst1, std::fabs(d[l]) + std::fabs(e[l]));
    int64_t m = l;
    while (m < n) {
      if (std::fabs(e[m]) <= eps * tst1) break;
      ++m;
    }
    // When m > l, iterate; a run that does not converge within the limit is a failure (the
    // published routine has no limit and loops for ever on such input).
    if (m > l) {
      int iterations = 0;
      do {
        if (++iterations > 100) return false;
        double g = d[l];
        double p = (d[l + 1] - g) / (2.0 * e[l]);
        double r = std::hypot(p, 1.0);
        if (p < 0) r = -r;
        d[l] = e[l] / (p + r);
        d[l + 1] = e[l] * (p + r);
        const double dl1 = d[l + 1];
        double h = g - d[l];
        for (int64_t i = l + 2; i < n; ++i) d[i] -= h;
        f += h;
        // Implicit QL transformation.
        p = d[m];
        double c = 1.0, c2 = c, c3 = c;
        const double el1 = e[l + 1];
        double s = 0.0, s2 = 0.0;
        for (int64_t i = m - 1; i >= l; --i) {
          c3 = c2;
          c2 = c;
          s2 = s;
          g = c * e[i];
          h = c * p;
          r = std::hypot(p, e[i]);
          e[i + 1] = s * r;
          s = e[i] / r;
          c = p / r;
          p = c * d[i] - s * g;
          d[i + 1] = h + s * (c * g + s * d[i]);
          for (int64_t k = 0; k < n; ++k) {
            h = V[k][i + 1];
            V[k][i + 1] = s * V[k][i] + c * h;
            V[k][i] = c * V[k][i] - s * h;
          }
        }
        p = -s * s2 * c3 * el1 * e[l] / dl1;
        e[l] = s * p;
        d[l] = c * p;
      } while (std::fabs(e[l]) > eps * tst1);
    }
    d[l] += f;
    e[l] = 0.0;
  }
  // Sort the eigenvalues ascending with their vectors (selection, the first on ties).
  for (int64_t i = 0; i < n - 1; ++i) {
    int64_t k = i;
    double p = d[i];
    for (int64_t j = i + 1; j < n; ++j) {
      if (d[j] < p) {
        k = j;
        p = d[j];
      }
    }
    if (k != i) {
      d[k] = d[i];
      d[i] = p;
      for (int64_t j = 0; j < n; ++j) std::swap(V[j][i], V[j][k]);
    }
  }
  return svdchecks::allFinite(d, n);
}

void CEVD02Jama::orthes() {
  const int64_t n = m_n;
  double** H = m_H;
  double** V = m_V;
  double* ort = m_ort;
  const int64_t low = 0, high = n - 1;
  for (int64_t m = low + 1; m <= high - 1; ++m) {
    double scale = 0.0;
    for (int64_t i = m; i <= high; ++i) scale += std::fabs(H[i][m - 1]);
    if (scale != 0.0) {
      // Householder transformation.
      double h = 0.0;
      for (int64_t i = high; i >= m; --i) {
        ort[i] = H[i][m - 1] / scale;
        h += ort[i] * ort[i];
      }
      double g = std::sqrt(h);
      if (ort[m] > 0) g = -g;
      h -= ort[m] * g;
      ort[m] -= g;
      // H = (I - u u'/h) H (I - u u'/h)
      for (int64_t j = m; j < n; ++j) {
        double f = 0.0;
        for (int64_t i = high; i >= m; --i) f += ort[i] * H[i][j];
        f /= h;
        for (int64_t i = m; i <= high; ++i) H[i][j] -= f * ort[i];
      }
      for (int64_t i = 0; i <= high; ++i) {
        double f = 0.0;
        for (int64_t j = high; j >= m; --j) f += ort[j] * H[i][j];
        f /= h;
        for (int64_t j = m; j <= high; ++j) H[i][j] -= f * ort[j];
      }
      ort[m] = scale * ort[m];
      H[m][m - 1] = scale * g;
    }
  }
  // Accumulate the transformations.
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) V[i][j] = i == j ? 1.0 : 0.0;
  }
  for (int64_t m = high - 1; m >= low + 1; --m) {
    if (H[m][m - 1] != 0.0) {
      for (int64_t i = m + 1; i <= high; ++i) ort[i] = H[i][m - 1];
      for (int64_t j = m; j <= high; ++j) {
        double g = 0.0;
        for (int64_t i = m; i <= high; ++i) g += ort[i] * V[i][j];
        // Double division avoids a possible underflow.
        g = (g / ort[m]) / H[m][m - 1];
        for (int64_t i = m; i <= high; ++i) V[i][j] += g * ort[i];
      }
    }
  }
}

void CEVD02Jama::cdiv(double xr, double xi, double yr, double yi) {
  double r, d;
  if (std::fabs(yr) > std::fabs(yi)) {
    r = yi / yr;
    d = yr + r * yi;
    m_cdivr = (xr + r * xi) / d;
    m_cdivi = (xi - r * xr) / d;
  } else {
    r = yr / yi;
    d = yi + r * yr;
    m_cdivr = (r * xr + xi) / d;
    m_cdivi = (r * xi - xr) / d;
  }
}

bool CEVD02Jama::hqr2() {
  double** H = m_H;
  double** V = m_V;
  double* d = m_d;
  double* e = m_e;
  const int64_t nn = m_n;
  int64_t n = nn - 1;
  const int64_t low = 0, high = nn - 1;
  const double eps = std::ldexp(1.0, -52);
  double exshift = 0.0;
  double p = 0, q = 0, r = 0, s = 0, z = 0, t, w, x, y;

  // The matrix norm.
  double norm = 0.0;
  for (int64_t i = 0; i < nn; ++i) {
    for (int64_t j = std::max<int64_t>(i - 1, 0); j < nn; ++j) norm += std::fabs(H[i][j]);
  }

  // Outer loop over the eigenvalue index. The published routine has no iteration limit; 30
  // iterations per eigenvalue on average (the EISPACK limit) end a run that does not converge.
  int iter = 0;
  int64_t totalIterations = 0;
  const int64_t maxIterations = 30 * nn + 30;
  while (n >= low) {
    // Look for a single small subdiagonal element.
    int64_t l = n;
    while (l > low) {
      s = std::fabs(H[l - 1][l - 1]) + std::fabs(H[l][l]);
      if (s == 0.0) s = norm;
      if (std::fabs(H[l][l - 1]) < eps * s) break;
      --l;
    }
    if (l == n) {  // one root found
      H[n][n] = H[n][n] + exshift;
      d[n] = H[n][n];
      e[n] = 0.0;
      --n;
      iter = 0;
    } else if (l == n - 1) {  // two roots found
      w = H[n][n - 1] * H[n - 1][n];
      p = (H[n - 1][n - 1] - H[n][n]) / 2.0;
      q = p * p + w;
      z = std::sqrt(std::fabs(q));
      H[n][n] = H[n][n] + exshift;
      H[n - 1][n - 1] = H[n - 1][n - 1] + exshift;
      x = H[n][n];
      if (q >= 0) {  // a real pair
        z = p >= 0 ? p + z : p - z;
        d[n - 1] = x + z;
        d[n] = d[n - 1];
        if (z != 0.0) d[n] = x - w / z;
        e[n - 1] = 0.0;
        e[n] = 0.0;
        x = H[n][n - 1];
        s = std::fabs(x) + std::fabs(z);
        p = x / s;
        q = z / s;
        r = std::sqrt(p * p + q * q);
        p /= r;
        q /= r;
        for (int64_t j = n - 1; j < nn; ++j) {  // row modification
          z = H[n - 1][j];
          H[n - 1][j] = q * z + p * H[n][j];
          H[n][j] = q * H[n][j] - p * z;
        }
        for (int64_t i = 0; i <= n; ++i) {  // column modification
          z = H[i][n - 1];
          H[i][n - 1] = q * z + p * H[i][n];
          H[i][n] = q * H[i][n] - p * z;
        }
        for (int64_t i = low; i <= high; ++i) {  // accumulate the transformations
          z = V[i][n - 1];
          V[i][n - 1] = q * z + p * V[i][n];
          V[i][n] = q * V[i][n] - p * z;
        }
      } else {  // a complex pair
        d[n - 1] = x + p;
        d[n] = x + p;
        e[n - 1] = z;
        e[n] = -z;
      }
      n -= 2;
      iter = 0;
    } else {  // no convergence yet
      if (++totalIterations > maxIterations) return false;
      // Form the shift.
      x = H[n][n];
      y = 0.0;
      w = 0.0;
      if (l < n) {
        y = H[n - 1][n - 1];
        w = H[n][n - 1] * H[n - 1][n];
      }
      if (iter == 10) {  // Wilkinson's original ad hoc shift
        exshift += x;
        for (int64_t i = low; i <= n; ++i) H[i][i] -= x;
        s = std::fabs(H[n][n - 1]) + std::fabs(H[n - 1][n - 2]);
        x = y = 0.75 * s;
        w = -0.4375 * s * s;
      }
      if (iter == 30) {  // the second ad hoc shift
        s = (y - x) / 2.0;
        s = s * s + w;
        if (s > 0) {
          s = std::sqrt(s);
          if (y < x) s = -s;
          s = x - w / ((y - x) / 2.0 + s);
          for (int64_t i = low; i <= n; ++i) H[i][i] -= s;
          exshift += s;
          x = y = w = 0.964;
        }
      }
      ++iter;
      // Look for two consecutive small subdiagonal elements.
      int64_t m = n - 2;
      while (m >= l) {
        z = H[m][m];
        r = x - z;
        s = y - z;
        p = (r * s - w) / H[m + 1][m] + H[m][m + 1];
        q = H[m + 1][m + 1] - z - r - s;
        r = H[m + 2][m + 1];
        s = std::fabs(p) + std::fabs(q) + std::fabs(r);
        p /= s;
        q /= s;
        r /= s;
        if (m == l) break;
        if (std::fabs(H[m][m - 1]) * (std::fabs(q) + std::fabs(r)) <
            eps * (std::fabs(p) * (std::fabs(H[m - 1][m - 1]) + std::fabs(z) + std::fabs(H[m + 1][m + 1])))) {
          break;
        }
        --m;
      }
      for (int64_t i = m + 2; i <= n; ++i) {
        H[i][i - 2] = 0.0;
        if (i > m + 2) H[i][i - 3] = 0.0;
      }
      // Double QR step involving rows l..n and columns m..n.
      for (int64_t k = m; k <= n - 1; ++k) {
        const bool notlast = k != n - 1;
        if (k != m) {
          p = H[k][k - 1];
          q = H[k + 1][k - 1];
          r = notlast ? H[k + 2][k - 1] : 0.0;
          x = std::fabs(p) + std::fabs(q) + std::fabs(r);
          if (x == 0.0) continue;
          p /= x;
          q /= x;
          r /= x;
        }
        s = std::sqrt(p * p + q * q + r * r);
        if (p < 0) s = -s;
        if (s != 0) {
          if (k != m) {
            H[k][k - 1] = -s * x;
          } else if (l != m) {
            H[k][k - 1] = -H[k][k - 1];
          }
          p += s;
          x = p / s;
          y = q / s;
          z = r / s;
          q /= p;
          r /= p;
          for (int64_t j = k; j < nn; ++j) {  // row modification
            p = H[k][j] + q * H[k + 1][j];
            if (notlast) {
              p += r * H[k + 2][j];
              H[k + 2][j] -= p * z;
            }
            H[k][j] -= p * x;
            H[k + 1][j] -= p * y;
          }
          for (int64_t i = 0; i <= std::min(n, k + 3); ++i) {  // column modification
            p = x * H[i][k] + y * H[i][k + 1];
            if (notlast) {
              p += z * H[i][k + 2];
              H[i][k + 2] -= p * r;
            }
            H[i][k] -= p;
            H[i][k + 1] -= p * q;
          }
          for (int64_t i = low; i <= high; ++i) {  // accumulate the transformations
            p = x * V[i][k] + y * V[i][k + 1];
            if (notlast) {
              p += z * V[i][k + 2];
              V[i][k + 2] -= p * r;
            }
            V[i][k] -= p;
            V[i][k + 1] -= p * q;
          }
        }
      }
    }
  }

  // Back substitution for the vectors of the upper triangular form.
  if (norm == 0.0) return true;
  for (n = nn - 1; n >= 0; --n) {
    p = d[n];
    q = e[n];
    if (q == 0) {  // a real vector
      int64_t l = n;
      H[n][n] = 1.0;
      for (int64_t i = n - 1; i >= 0; --i) {
        w = H[i][i] - p;
        r = 0.0;
        for (int64_t j = l; j <= n; ++j) r += H[i][j] * H[j][n];
        if (e[i] < 0.0) {
          z = w;
          s = r;
        } else {
          l = i;
          if (e[i] == 0.0) {
            H[i][n] = w != 0.0 ? -r / w : -r / (eps * norm);
          } else {  // solve the real equations
            x = H[i][i + 1];
            y = H[i + 1][i];
            q = (d[i] - p) * (d[i] - p) + e[i] * e[i];
            t = (x * s - z * r) / q;
            H[i][n] = t;
            H[i + 1][n] = std::fabs(x) > std::fabs(z) ? (-r - w * t) / x : (-s - y * t) / z;
          }
          t = std::fabs(H[i][n]);  // overflow control
          if ((eps * t) * t > 1) {
            for (int64_t j = i; j <= n; ++j) H[j][n] /= t;
          }
        }
      }
    } else if (q < 0) {  // a complex vector
      int64_t l = n - 1;
      // The last vector component is imaginary, so the matrix is triangular.
      if (std::fabs(H[n][n - 1]) > std::fabs(H[n - 1][n])) {
        H[n - 1][n - 1] = q / H[n][n - 1];
        H[n - 1][n] = -(H[n][n] - p) / H[n][n - 1];
      } else {
        cdiv(0.0, -H[n - 1][n], H[n - 1][n - 1] - p, q);
        H[n - 1][n - 1] = m_cdivr;
        H[n - 1][n] = m_cdivi;
      }
      H[n][n - 1] = 0.0;
      H[n][n] = 1.0;
      for (int64_t i = n - 2; i >= 0; --i) {
        double ra = 0.0, sa = 0.0;
        for (int64_t j = l; j <= n; ++j) {
          ra += H[i][j] * H[j][n - 1];
          sa += H[i][j] * H[j][n];
        }
        w = H[i][i] - p;
        if (e[i] < 0.0) {
          z = w;
          r = ra;
          s = sa;
        } else {
          l = i;
          if (e[i] == 0) {
            cdiv(-ra, -sa, w, q);
            H[i][n - 1] = m_cdivr;
            H[i][n] = m_cdivi;
          } else {  // solve the complex equations
            x = H[i][i + 1];
            y = H[i + 1][i];
            double vr = (d[i] - p) * (d[i] - p) + e[i] * e[i] - q * q;
            const double vi = (d[i] - p) * 2.0 * q;
            if (vr == 0.0 && vi == 0.0) {
              vr = eps * norm * (std::fabs(w) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(z));
            }
            cdiv(x * r - z * ra + q * sa, x * s - z * sa - q * ra, vr, vi);
            H[i][n - 1] = m_cdivr;
            H[i][n] = m_cdivi;
            if (std::fabs(x) > (std::fabs(z) + std::fabs(q))) {
              H[i + 1][n - 1] = (-ra - w * H[i][n - 1] + q * H[i][n]) / x;
              H[i + 1][n] = (-sa - w * H[i][n] - q * H[i][n - 1]) / x;
            } else {
              cdiv(-r - y * H[i][n - 1], -s - y * H[i][n], z, q);
              H[i + 1][n - 1] = m_cdivr;
              H[i + 1][n] = m_cdivi;
            }
          }
          t = std::max(std::fabs(H[i][n - 1]), std::fabs(H[i][n]));  // overflow control
          if ((eps * t) * t > 1) {
            for (int64_t j = i; j <= n; ++j) {
              H[j][n - 1] /= t;
              H[j][n] /= t;
            }
          }
        }
      }
    }
  }
  // Back transformation to the eigenvectors of the original matrix.
  for (int64_t j = nn - 1; j >= low; --j) {
    for (int64_t i = low; i <= high; ++i) {
      z = 0.0;
      for (int64_t k = low; k <= std::min(j, high); ++k) z += V[i][k] * H[k][j];
      V[i][j] = z;
    }
  }
  return svdchecks::allFinite(d, nn) && svdchecks::allFinite(e, nn);
}
