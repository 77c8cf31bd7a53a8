// Cholesky factorisations: AS 6, the semi-definite upper factor, JAMA with solves, and the
// inverse factor in place.
#include "dsp/algebra/Cholesky.h"

#include "dsp/algebra/SvdChecks.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double kEps = std::ldexp(1.0, -52);

// The AS 6 recurrence, column by column; element(c, r) is A(c, r) for 1 <= r <= c <= n of
// the (sub)matrix being factored, u its packed factor.
template <typename Element>
int as6(Element element, int64_t n, double* u, int64_t& nullty, int64_t& ifault, double* det) {
  constexpr double eta = 1e-9;
  nullty = 0;
  if (det != nullptr) *det = 1.0;
  int64_t j = 1;  // packed position of u(c, 1)
  int64_t k = 0;  // packed position of u(c, r)
  for (int64_t c = 1; c <= n; ++c) {
    const double x = eta * eta * element(c, c);
    int64_t l = 0;  // walks along row r of u
    double w = 0.0;
    for (int64_t r = 1; r <= c; ++r) {
      ++k;
      w = element(c, r);
      if (!std::isfinite(w)) {
        ifault = 2;
        return 0;
      }
      int64_t m = j;
      for (int64_t i = 1; i <= r; ++i) {
        ++l;
        if (i == r) break;
        w -= u[l - 1] * u[m - 1];
        ++m;
      }
      if (r == c) break;
      if (u[l - 1] != 0.0) {
        u[k - 1] = w / u[l - 1];
      } else {
        // A zero pivot row: the remainder must vanish too, relative to both diagonals as the
        // published AS 6 has it (the element itself gives no tolerance at all where it is 0).
        if (w * w > std::fabs(x * element(r, r))) {
          ifault = 2;
          return 0;
        }
        u[k - 1] = 0.0;
      }
    }
    if (std::fabs(w) <= std::fabs(eta * element(c, c))) {
      u[k - 1] = 0.0;
      ++nullty;
    } else {
      if (w < 0.0) {
        ifault = 2;
        return 0;
      }
      u[k - 1] = std::sqrt(w);
    }
    if (det != nullptr) *det *= u[k - 1] * u[k - 1];
    j += c;
  }
  ifault = 0;
  return 1;
}

}  // namespace

int CCholeskyD01::cholesky(const double* a, int64_t n, int64_t nn, double* u, int64_t& nullty, int64_t& ifault) {
  nullty = 0;
  ifault = 0;
  if (n <= 0) {
    ifault = 1;
    return 0;
  }
  if (a == nullptr || u == nullptr || nn < n * (n + 1) / 2) {
    ifault = 3;
    return 0;
  }
  auto element = [a](int64_t c, int64_t r) { return a[c * (c - 1) / 2 + r - 1]; };
  return as6(element, n, u, nullty, ifault, nullptr);
}

int CCholeskyD01::subchl(const double* a, const int64_t* b, int64_t n, double* u, int64_t& nullty, int64_t& ifault,
                         int64_t, double& det) {
  nullty = 0;
  det = 1.0;
  if (n <= 0) {
    ifault = 1;
    return 0;
  }
  if (a == nullptr || b == nullptr || u == nullptr) {
    ifault = 3;
    return 0;
  }
  auto element = [a, b](int64_t c, int64_t r) {
    int64_t i = b[c - 1], k = b[r - 1];
    if (i < k) std::swap(i, k);
    return a[i * (i - 1) / 2 + k - 1];
  };
  return as6(element, n, u, nullty, ifault, &det);
}

double CCholeskyD01::r8_abs(double x) { return std::fabs(x); }

double CCholeskyD01::r8_max(double a, double b) { return a > b ? a : b; }

void CCholeskyD02::cholesky(double* const* A, double** R, int n, int& nullity) {
  nullity = 0;
  if (A == nullptr || R == nullptr || n <= 0) return;
  if (!svdchecks::allFinite(A, n, n)) {
    for (int i = 0; i < n; ++i) std::fill(R[i] + i, R[i] + n, 0.0);
    nullity = n;
    return;
  }
  for (int i = 0; i < n; ++i) {
    double d = A[i][i];
    for (int k = 0; k < i; ++k) d -= R[k][i] * R[k][i];
    // Relative to the pivot's own diagonal entry: an absolute threshold would mark every
    // pivot of a covariance in SI units as null.
    if (d > 1e-9 * std::fabs(A[i][i]) && d > 0.0) {
      R[i][i] = std::sqrt(d);
      for (int j = i + 1; j < n; ++j) {
        double s = A[i][j];
        for (int k = 0; k < i; ++k) s -= R[k][i] * R[k][j];
        R[i][j] = s / R[i][i];
      }
    } else {
      for (int j = i; j < n; ++j) R[i][j] = 0.0;
      ++nullity;
    }
  }
}

CCholeskyD03::CCholeskyD03(const CCholeskyD03& other) { *this = other; }

CCholeskyD03& CCholeskyD03::operator=(const CCholeskyD03& other) {
  if (this == &other) return *this;
  cleanData();
  if (other.m_L != nullptr && checkInit(other.m_n)) {
    CMMatrix2D01selfProcess::copyApp2Bpp(other.m_L, m_L, m_n, m_n);
  }
  m_nSPD = other.m_nSPD;
  return *this;
}

CCholeskyD03::~CCholeskyD03() { cleanData(); }

int CCholeskyD03::cleanData() {
  CAryVctMtxBasic::freeMatrix2D(&m_L, m_n, m_n);
  m_n = 0;
  m_nSPD = 0;
  return 1;
}

int CCholeskyD03::checkInit(int64_t n) {
  if (n <= 0) return 0;
  if (m_L != nullptr && m_n == n) return 1;
  CAryVctMtxBasic::freeMatrix2D(&m_L, m_n, m_n);
  m_n = 0;
  m_L = CAryVctMtxBasic::newMatrix2D(n, n, true);
  if (m_L == nullptr) return 0;
  m_n = n;
  return 1;
}

CMMatrix2Dqv* CCholeskyD03::getL() const {
  if (m_L == nullptr) return nullptr;
  return new CMMatrix2Dqv(m_n, m_n, m_L);
}

int CCholeskyD03::cholesky(double* const* A, int64_t n) {
  if (n <= 0 || A == nullptr || !checkInit(n)) return 0;
  return choleskyA(A, m_L, n);
}

int CCholeskyD03::choleskyA(double* const* A, double** L, int64_t n) {
  if (A == nullptr || L == nullptr || n <= 0) {
    m_nSPD = 0;
    return 0;
  }
  if (!svdchecks::allFinite(A, n, n)) {
    for (int64_t i = 0; i < n; ++i) std::fill(L[i], L[i] + n, 0.0);
    m_nSPD = 0;
    return 0;
  }
  // Symmetry within rounding: an exact test refuses a product B C B^T left a bit off symmetric.
  const double symmetryTol = 8.0 * static_cast<double>(n) * kEps * svdchecks::maxAbs(A, n, n);
  int spd = 1;
  for (int64_t j = 0; j < n; ++j) {
    double* Lrowj = L[j];
    double d = 0.0;
    for (int64_t k = 0; k < j; ++k) {
      const double* Lrowk = L[k];
      double s = 0.0;
      for (int64_t i = 0; i < k; ++i) s += Lrowk[i] * Lrowj[i];
      Lrowj[k] = s = (A[j][k] - s) / L[k][k];
      d += s * s;
      if (std::fabs(A[k][j] - A[j][k]) > symmetryTol) spd = 0;
    }
    d = A[j][j] - d;
    // A remainder of rounding size is no positive pivot: the solves would return noise.
    if (!(d > static_cast<double>(n) * kEps * std::fabs(A[j][j]))) spd = 0;
    L[j][j] = std::sqrt(std::max(d, 0.0));
    for (int64_t k = j + 1; k < n; ++k) L[j][k] = 0.0;
  }
  m_nSPD = spd;
  return spd;
}

int CCholeskyD03::cholesky2DSolve(double* const* B, double** X, int64_t rows, int64_t cols) {
  if (m_L == nullptr || m_nSPD == 0) return 0;
  return cholesky2DSolveA(m_L, B, X, rows, cols);
}

int CCholeskyD03::cholesky2DSolveA(double* const* L, double* const* B, double** X, int64_t rows, int64_t cols) {
  // rows must be the factor's order: any other would read or write past L.
  if (m_nSPD == 0 || L == nullptr || B == nullptr || X == nullptr || rows != m_n || cols < 1) return 0;
  CMMatrix2D01selfProcess::copyApp2Bpp(B, X, rows, cols);
  // L Y = B.
  for (int64_t j = 0; j < rows; ++j) {
    for (int64_t c = 0; c < cols; ++c) {
      double s = X[j][c];
      for (int64_t i = 0; i < j; ++i) s -= X[i][c] * L[j][i];
      X[j][c] = s / L[j][j];
    }
  }
  // L^T X = Y.
  for (int64_t j = rows - 1; j >= 0; --j) {
    for (int64_t c = 0; c < cols; ++c) {
      double s = X[j][c];
      for (int64_t i = j + 1; i < rows; ++i) s -= X[i][c] * L[i][j];
      X[j][c] = s / L[j][j];
    }
  }
  return 1;
}

int CCholeskyD03::cholesky2DSolveO(double* const* B, double** X, int64_t rows, int64_t cols) {
  return cholesky2DSolve(B, X, rows, cols);
}

int CCholeskyD03::cholesky1DSolve(const double* b, double* x, int64_t n) {
  // The flag is checked: a factor that is not positive definite has a zero diagonal to divide by.
  if (n != m_n || m_L == nullptr || m_nSPD == 0 || b == nullptr || x == nullptr) return 0;
  std::copy(b, b + n, x);
  for (int64_t i = 0; i < n; ++i) {
    double s = x[i];
    for (int64_t j = 0; j < i; ++j) s -= m_L[i][j] * x[j];
    x[i] = s / m_L[i][i];
  }
  for (int64_t i = n - 1; i >= 0; --i) {
    double s = x[i];
    for (int64_t k = i + 1; k < n; ++k) s -= m_L[k][i] * x[k];
    x[i] = s / m_L[i][i];
  }
  return 1;
}

CFaceCholeskyqv::CFaceCholeskyqv(const CFaceCholeskyqv& other) { *this = other; }

CFaceCholeskyqv& CFaceCholeskyqv::operator=(const CFaceCholeskyqv& other) {
  if (this == &other) return *this;
  cleanData();
  if (other.m_pCholesky != nullptr) m_pCholesky = new CCholeskyD03(*other.m_pCholesky);
  return *this;
}

CFaceCholeskyqv::~CFaceCholeskyqv() { cleanData(); }

int CFaceCholeskyqv::cleanData() {
  delete m_pCholesky;
  m_pCholesky = nullptr;
  return 1;
}

namespace {

// A = L L^T read from the upper triangle; A becomes L^-1. Works on a copy so that a matrix
// that is not positive definite is left as it was.
int inverseFactorInPlace(double** A, int64_t n) {
  if (n <= 0) return 1;
  if (A == nullptr || !svdchecks::allFinite(A, n, n)) return 0;
  std::vector<std::vector<double>> a(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) a[static_cast<size_t>(i)].assign(A[i], A[i] + n);
  std::vector<double> p(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = i; j < n; ++j) {
      double s = a[i][j];
      for (int64_t k = 0; k < i; ++k) s -= a[i][k] * a[j][k];
      if (i == j) {
        // Relative to the entry: a remainder of rounding size would give a huge inverse factor.
        if (!(s > static_cast<double>(n) * kEps * std::fabs(a[i][i]))) return 0;
        p[i] = std::sqrt(s);
      } else {
        a[j][i] = s / p[i];
      }
    }
  }
  for (int64_t i = 0; i < n; ++i) {
    a[i][i] = 1.0 / p[i];
    for (int64_t j = i + 1; j < n; ++j) {
      double s = 0.0;
      for (int64_t k = i; k < j; ++k) s -= a[j][k] * a[k][i];
      a[j][i] = s / p[j];
    }
  }
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) A[i][j] = j > i ? 0.0 : a[i][j];
  }
  return 1;
}

}  // namespace

int CCholeskyD04::invSPDMtxCholesky(double** A, int64_t n) { return inverseFactorInPlace(A, n); }

int CCholeskyD3x3::cholinv3x(CMMatrix2Dqv* M) {
  if (M == nullptr || M->getDataPP() == nullptr || M->m_nRows != 3 || M->m_nCols != 3) return 0;
  return inverseFactorInPlace(M->getDataPP(), 3);
}

int CCholeskyD3x3::cholinv3(double** A, int) { return inverseFactorInPlace(A, 3); }
