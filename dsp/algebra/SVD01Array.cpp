// The JAMA singular value decomposition on row pointers.
#include "dsp/algebra/SVD01Array.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/SvdChecks.h"
#include "dsp/math/basic/MathBasic.h"
#include "outside/matrix/AryVctMtxBasic.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Factors A into U diag(S) V^T for m >= n. svdAUSV does the numerical work in stages that must run
// in this order: reduce A to bidiagonal form while parking the reflection vectors in U and V,
// expand those vectors into orthogonal matrices, then iterate until the superdiagonal is
// negligible, sorting each value in as it converges. svdM runs it on the member matrices, which
// the getters, norm2, cond and rank read. svdUSV, svd and psuedoInvsT deliver into the caller's
// arrays instead, but they share m_e and m_work and overwrite m_m and m_n.
int CSVD01Array::svdAUSV(double** A, double** U, double* S, double** V, int64_t m, int64_t n) {
  if (A == nullptr || U == nullptr || S == nullptr || V == nullptr || m < 1 || n < 1 || m < n) return kFailed;
  if (!svdchecks::allFinite(A, m, n)) return kFailed;
  m_m = m;
  m_n = n;
  if (m_e.checkInitData(n, true) == nullptr || m_work.checkInitData(m, true) == nullptr) return kFailed;
  double* s = S;
  double* e = m_e.getData();
  double* work = m_work.getData();
  const int64_t nu = std::min(m, n);
  // A column needs a reflection only while rows lie below its diagonal. For m = n = 3, nct is 2
  // and nrt is 1; for m = 5, n = 3, nct is 3 and nrt is 1.
  const int64_t nct = std::min(m - 1, n);
  const int64_t nrt = std::max<int64_t>(0, std::min(n - 2, m));
  for (int64_t i = 0; i < n; ++i) s[i] = 0.0;

  // Reduce A to bidiagonal form, storing the diagonal in s and the superdiagonal in e.
  for (int64_t k = 0; k < std::max(nct, nrt); ++k) {
    if (k < nct) {
      s[k] = 0.0;
      for (int64_t i = k; i < m; ++i) s[k] = CMMathBasic::hypotX(s[k], A[i][k]);
      if (s[k] != 0.0) {
        // Giving s[k] the sign of A[k][k] makes the scaled pivot non-negative, so adding 1 cannot
        // cancel and later divisions by it are by at least 1. Column (3, 4) gives s = 5, then
        // (0.6, 0.8), then the vector (1.6, 0.8), and s[k] ends as -5, the new diagonal entry.
        if (A[k][k] < 0.0) s[k] = -s[k];
        for (int64_t i = k; i < m; ++i) A[i][k] /= s[k];
        A[k][k] += 1.0;
      }
      s[k] = -s[k];
    }
    for (int64_t j = k + 1; j < n; ++j) {
      // A zero column has no reflection vector, and dividing by its A[k][k] would be 0 / 0.
      if (k < nct && s[k] != 0.0) {
        double t = 0.0;
        for (int64_t i = k; i < m; ++i) t += A[i][k] * A[i][j];
        t = -t / A[k][k];
        for (int64_t i = k; i < m; ++i) A[i][j] += t * A[i][k];
      }
      // Row k is saved after its column update, because the row reflection below is built from e
      // and not from A.
      e[j] = A[k][j];
    }
    if (k < nct) {
      for (int64_t i = k; i < m; ++i) U[i][k] = A[i][k];
    }
    if (k < nrt) {
      e[k] = 0.0;
      for (int64_t i = k + 1; i < n; ++i) e[k] = CMMathBasic::hypotX(e[k], e[i]);
      if (e[k] != 0.0) {
        if (e[k + 1] < 0.0) e[k] = -e[k];
        for (int64_t i = k + 1; i < n; ++i) e[i] /= e[k];
        e[k + 1] += 1.0;
      }
      e[k] = -e[k];
      if (k + 1 < m && e[k] != 0.0) {
        for (int64_t i = k + 1; i < m; ++i) work[i] = 0.0;
        for (int64_t j = k + 1; j < n; ++j) {
          for (int64_t i = k + 1; i < m; ++i) work[i] += e[j] * A[i][j];
        }
        for (int64_t j = k + 1; j < n; ++j) {
          const double t = -e[j] / e[k + 1];
          for (int64_t i = k + 1; i < m; ++i) A[i][j] += t * work[i];
        }
      }
      for (int64_t i = k + 1; i < n; ++i) V[i][k] = e[i];
    }
  }

  // The final bidiagonal matrix of order p.
  int64_t p = std::min(n, m + 1);
  // For m >= n this applies to square input only: the last column had no reflection, so its
  // diagonal entry is still in A.
  if (nct < n) s[nct] = A[nct][nct];
  if (m < p) s[p - 1] = 0.0;
  if (nrt + 1 < p) e[nrt] = A[nrt][p - 1];
  // This closing 0 is needed because the search for negligible values and the QR step both read
  // e[p - 1].
  e[p - 1] = 0.0;

  // Generate U.
  for (int64_t j = nct; j < nu; ++j) {
    for (int64_t i = 0; i < m; ++i) U[i][j] = 0.0;
    U[j][j] = 1.0;
  }
  // Reflections are applied last to first, so each one meets finished columns to its right that
  // are still zero above row k + 1.
  for (int64_t k = nct - 1; k >= 0; --k) {
    if (s[k] != 0.0) {
      for (int64_t j = k + 1; j < nu; ++j) {
        double t = 0.0;
        for (int64_t i = k; i < m; ++i) t += U[i][k] * U[i][j];
        t = -t / U[k][k];
        for (int64_t i = k; i < m; ++i) U[i][j] += t * U[i][k];
      }
      // Column k becomes the unit vector minus the stored vector: (1.6, 0.8) turns into (-0.6,
      // -0.8), which times s = -5 gives back (3, 4).
      for (int64_t i = k; i < m; ++i) U[i][k] = -U[i][k];
      U[k][k] = 1.0 + U[k][k];
      for (int64_t i = 0; i < k; ++i) U[i][k] = 0.0;
    } else {
      for (int64_t i = 0; i < m; ++i) U[i][k] = 0.0;
      U[k][k] = 1.0;
    }
  }

  // Generate V.
  for (int64_t k = n - 1; k >= 0; --k) {
    // The vector parked in column k starts at row k + 1. It must be applied before the column is
    // overwritten with a unit vector.
    if (k < nrt && e[k] != 0.0) {
      for (int64_t j = k + 1; j < nu; ++j) {
        double t = 0.0;
        for (int64_t i = k + 1; i < n; ++i) t += V[i][k] * V[i][j];
        t = -t / V[k + 1][k];
        for (int64_t i = k + 1; i < n; ++i) V[i][j] += t * V[i][k];
      }
    }
    for (int64_t i = 0; i < n; ++i) V[i][k] = 0.0;
    V[k][k] = 1.0;
  }

  // Main iteration for the singular values.
  const int64_t pp = p - 1;
  int iter = 0;
  const double eps = std::ldexp(1.0, -52);
  const double tiny = std::ldexp(1.0, -966);
  while (p > 0) {
    int64_t k;
    int kase;
    // kase 1: s(p) and e[k-1] are negligible and k < p; kase 2: s(k) is negligible and
    // k < p; kase 3: e[k-1] is negligible, k < p, and s(k) ... s(p) are not (a QR step);
    // kase 4: e(p-1) is negligible (convergence).
    for (k = p - 2; k >= 0; --k) {
      // tiny as published: without it a subnormal e[k] beside zero values is never negligible.
      if (std::fabs(e[k]) <= tiny + eps * (std::fabs(s[k]) + std::fabs(s[k + 1]))) {
        e[k] = 0.0;
        break;
      }
    }
    // With p = 1 the loop above does not run and k is -1, which equals p - 2, so the last value
    // counts as converged.
    if (k == p - 2) {
      kase = 4;
    } else {
      int64_t ks;
      for (ks = p - 1; ks >= k; --ks) {
        if (ks == k) break;
        // The neighbours of s[ks] set the measure. At ks = k + 1 the entry e[ks - 1] is left out:
        // it was just cleared, or for k = -1 would lie before the array.
        const double t = (ks != p ? std::fabs(e[ks]) : 0.0) + (ks != k + 1 ? std::fabs(e[ks - 1]) : 0.0);
        if (std::fabs(s[ks]) <= tiny + eps * t) {
          s[ks] = 0.0;
          break;
        }
      }
      if (ks == k) {
        kase = 3;
      } else if (ks == p - 1) {
        kase = 1;
      } else {
        kase = 2;
        k = ks;
      }
    }
    ++k;
    // iter restarts at each convergence, so the limit of 100 passes holds for one value and not
    // for the whole run.
    if (++iter > 100) return kNotConverged;

    switch (kase) {
      case 1: {  // deflate negligible s(p)
        double f = e[p - 2];
        e[p - 2] = 0.0;
        for (int64_t j = p - 2; j >= k; --j) {
          // The stray entry f is rotated into the diagonal and its remainder moves one row up:
          // s[j] = 3 and f = 4 give t = 5, cs = 0.6, sn = 0.8, and the next f is -0.8 e[j - 1].
          // Columns are combined, so V takes the same rotations.
          double t = CMMathBasic::hypotX(s[j], f);
          const double cs = s[j] / t;
          const double sn = f / t;
          s[j] = t;
          if (j != k) {
            f = -sn * e[j - 1];
            e[j - 1] = cs * e[j - 1];
          }
          for (int64_t i = 0; i < n; ++i) {
            t = cs * V[i][j] + sn * V[i][p - 1];
            V[i][p - 1] = -sn * V[i][j] + cs * V[i][p - 1];
            V[i][j] = t;
          }
        }
        break;
      }
      case 2: {  // split at negligible s(k)
        // Here the stray entry lies in the row of the zero value and is pushed to the right. Rows
        // are combined, so U changes and V does not.
        double f = e[k - 1];
        e[k - 1] = 0.0;
        for (int64_t j = k; j < p; ++j) {
          double t = CMMathBasic::hypotX(s[j], f);
          const double cs = s[j] / t;
          const double sn = f / t;
          s[j] = t;
          f = -sn * e[j];
          e[j] = cs * e[j];
          for (int64_t i = 0; i < m; ++i) {
            t = cs * U[i][j] + sn * U[i][k - 1];
            U[i][k - 1] = -sn * U[i][j] + cs * U[i][k - 1];
            U[i][j] = t;
          }
        }
        break;
      }
      case 3: {  // one QR step
        const double scale = std::max({std::fabs(s[p - 1]), std::fabs(s[p - 2]), std::fabs(e[p - 2]),
                                       std::fabs(s[k]), std::fabs(e[k])});
        const double sp = s[p - 1] / scale;
        const double spm1 = s[p - 2] / scale;
        const double epm1 = e[p - 2] / scale;
        const double sk = s[k] / scale;
        const double ek = e[k] / scale;
        const double b = ((spm1 + sp) * (spm1 - sp) + epm1 * epm1) / 2.0;
        const double c = (sp * epm1) * (sp * epm1);
        double shift = 0.0;
        // With b and c both 0 the quotient would be 0 / 0. Otherwise the root takes the sign of b
        // to avoid cancellation. For sp = spm1 = epm1 = 1, b is 0.5 and c is 1, so shift = 1 /
        // 1.618 = 0.618; sp squared minus shift is 0.382, the eigenvalue of ((2, 1), (1, 1))
        // nearer to 1.
        if (b != 0.0 || c != 0.0) {
          shift = std::sqrt(b * b + c);
          if (b < 0.0) shift = -shift;
          shift = c / (b + shift);
        }
        double f = (sk + sp) * (sk - sp) + shift;
        double g = sk * ek;
        for (int64_t j = k; j < p - 1; ++j) {  // chase zeros
          double t = CMMathBasic::hypotX(f, g);
          double cs = f / t;
          double sn = g / t;
          if (j != k) e[j - 1] = t;
          f = cs * s[j] + sn * e[j];
          e[j] = cs * e[j] - sn * s[j];
          // The column rotation leaves g below the diagonal. The row rotation that follows clears
          // it and creates a new g right of the superdiagonal, which the next j removes.
          g = sn * s[j + 1];
          s[j + 1] = cs * s[j + 1];
          for (int64_t i = 0; i < n; ++i) {
            t = cs * V[i][j] + sn * V[i][j + 1];
            V[i][j + 1] = -sn * V[i][j] + cs * V[i][j + 1];
            V[i][j] = t;
          }
          t = CMMathBasic::hypotX(f, g);
          cs = f / t;
          sn = g / t;
          s[j] = t;
          f = cs * e[j] + sn * s[j + 1];
          s[j + 1] = -sn * e[j] + cs * s[j + 1];
          g = sn * e[j + 1];
          e[j + 1] = cs * e[j + 1];
          if (j < m - 1) {
            for (int64_t i = 0; i < m; ++i) {
              t = cs * U[i][j] + sn * U[i][j + 1];
              U[i][j + 1] = -sn * U[i][j] + cs * U[i][j + 1];
              U[i][j] = t;
            }
          }
        }
        e[p - 2] = f;
        break;
      }
      case 4: {  // convergence
        // Turning the sign of the V column along with the value leaves the product U diag(s) V^T
        // the same. Testing for 0 as well stores -0.0 as plain 0.
        if (s[k] <= 0.0) {
          s[k] = s[k] < 0.0 ? -s[k] : 0.0;
          for (int64_t i = 0; i <= pp; ++i) V[i][k] = -V[i][k];
        }
        // Move the value down past smaller ones; equal values keep their order.
        while (k < pp) {
          // The values after k are already sorted, so this is an insertion: 3 arriving before 5, 2
          // becomes 5, 3, 2. Columns of U and V must move with their value.
          if (s[k] >= s[k + 1]) break;
          std::swap(s[k], s[k + 1]);
          if (k < n - 1) {
            for (int64_t i = 0; i < n; ++i) std::swap(V[i][k + 1], V[i][k]);
          }
          if (k < m - 1) {
            for (int64_t i = 0; i < m; ++i) std::swap(U[i][k + 1], U[i][k]);
          }
          ++k;
        }
        iter = 0;
        --p;
        break;
      }
    }
  }
  return svdchecks::allFinite(S, n) ? kDone : kFailed;
}

// svdAUSV destroys its input and A is to receive U, so the input goes through m_A. The checks on
// S, V, m < n and finite values are left to svdAUSV, which makes them before it writes to A.
int CSVD01Array::svdUSV(double** A, double* S, double** V, int64_t m, int64_t n) {
  if (A == nullptr || m < 1 || n < 1) return kFailed;
  if (m_A.cleanInit(m, n, false) == nullptr) return kFailed;
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(A, m_A.getDataPP(), m, n)) return kFailed;
  return svdAUSV(m_A.getDataPP(), A, S, V, m, n);
}

int CSVD01Array::checkInit(const CMMatrix2Dqv* A) {
  if (A == nullptr || A->getDataPP() == nullptr) return 0;
  const int64_t m = A->m_nRows, n = A->m_nCols;
  if (m_U.checkInit(m, std::min(m, n), true) == nullptr || m_V.checkInit(n, n, true) == nullptr ||
      m_S.checkInitData(n, true) == nullptr || !m_A.copy(A)) {
    return 0;
  }
  m_m = m;
  m_n = n;
  return 1;
}

// The getters test only sizes and pointers, not whether the iteration finished, so the members
// hold a decomposition only after a result of 1.
int CSVD01Array::svdM(const CMMatrix2Dqv* A) {
  if (!checkInit(A)) return 0;
  const int result = svdAUSV(m_A.getDataPP(), m_U.getDataPP(), m_S.getData(), m_V.getDataPP(), m_m, m_n);
  return result == kDone ? 1 : 0;
}

int CSVD01Array::svd(CDataSvdqv* data) {
  if (data == nullptr) return 0;
  // 101 leaves no decomposition: passed on as non-zero it would count as a success.
  return svdUSV(data->m_U, data->m_S, data->m_V, data->m_m, data->m_n) == kDone ? 1 : 0;
}

void CSVD01Array::getU(CMMatrix2Dqv& M) const {
  double** dst = M.getDataPP();
  double** src = m_U.getDataPP();
  if (dst == nullptr || src == nullptr) return;
  const int64_t rows = std::min(M.m_nRows, m_U.m_nRows), cols = std::min(M.m_nCols, m_U.m_nCols);
  CMMatrix2D01selfProcess::copyApp2Bpp(src, dst, rows, cols);
}

int CSVD01Array::copyU(double** P, int64_t rows, int64_t cols) const {
  double** src = m_U.getDataPP();
  if (P == nullptr || src == nullptr || rows > m_U.m_nRows || cols > m_U.m_nCols) return 0;
  for (int64_t i = 0; i < rows; ++i) {
    for (int64_t j = 0; j < cols; ++j) P[i][j] = std::isnan(src[i][j]) ? 0.0 : src[i][j];
  }
  return 1;
}

int CSVD01Array::copyV(double** P, int64_t k) const {
  double** src = m_V.getDataPP();
  if (P == nullptr || src == nullptr || k > m_V.m_nRows) return 0;
  return k < 1 ? 1 : CMMatrix2D01selfProcess::copyApp2Bpp(src, P, k, k);
}

int CSVD01Array::copySingleValue(double* s, int64_t k) const {
  if (s == nullptr || k > m_S.getSize()) return 0;
  for (int64_t i = 0; i < k; ++i) s[i] = m_S[i];
  return 1;
}

void CSVD01Array::getS2DMtx(CMMatrix2Dqv& M) const {
  const int64_t k = m_S.getSize();
  if (k <= 0 || M.checkInit(k, k, true) == nullptr) return;
  for (int64_t i = 0; i < k; ++i) M[i][i] = m_S[i];
}

double CSVD01Array::norm2() const { return m_S.getSize() > 0 ? m_S[0] : 0.0; }

double CSVD01Array::cond() const {
  const int64_t k = m_S.getSize();
  if (k <= 0 || m_S[k - 1] == 0.0) return 0.0;
  return m_S[0] / m_S[k - 1];
}

int64_t CSVD01Array::rank() const {
  const int64_t k = m_S.getSize();
  if (k <= 0) return 0;
  // The limit is relative to the largest value. For a 3 x 3 matrix with S = (4, 1, 1e-17) it is
  // about 2.7e-15, so the rank is 2. A zero matrix has limit 0, and the strict test below gives
  // rank 0.
  const double tol = static_cast<double>(std::max(m_m, m_n)) * m_S[0] * std::ldexp(1.0, -52);
  int64_t r = 0;
  for (int64_t i = 0; i < k; ++i) {
    if (m_S[i] > tol) ++r;
  }
  return r;
}

int CSVD01Array::psuedoInvsT(double** A, double**& P, int64_t m, int64_t n) {
  if (A == nullptr || m <= 0 || n <= 0 || m < n) return 0;
  std::unique_ptr<double*, void (*)(double**)> U(CAryVctMtxBasic::newMatrix2D(m, n, true),
                                                 [](double** p) { CAryVctMtxBasic::freeMatrix2D(p); });
  std::unique_ptr<double*, void (*)(double**)> V(CAryVctMtxBasic::newMatrix2D(n, n, true),
                                                 [](double** p) { CAryVctMtxBasic::freeMatrix2D(p); });
  CMMatrix1Dqv S(n), reciprocal(n);
  if (!U || !V || S.getData() == nullptr || reciprocal.getData() == nullptr) return 0;
  // Remembered so that a failure frees P only when it was allocated here; a matrix supplied by the
  // caller stays the caller's.
  const bool allocated = P == nullptr;
  if (allocated) {
    P = CAryVctMtxBasic::newMatrix2D(m, n, true);
    if (P == nullptr) return 0;
  }
  if (svdAUSV(A, U.get(), S.getData(), V.get(), m, n) != kDone) {
    if (allocated) CAryVctMtxBasic::freeMatrix2D(&P, m, n);
    return 0;
  }
  const double tol = static_cast<double>(std::max(m, n)) * S[0] * std::ldexp(1.0, -52);
  // At or below tol: with a strict test a zero matrix (tol 0) would divide by its zero values.
  for (int64_t i = 0; i < n; ++i) reciprocal[i] = std::fabs(S[i]) <= tol ? 0.0 : 1.0 / S[i];
  double** u = U.get();
  double** v = V.get();
  for (int64_t k = 0; k < m; ++k) {
    for (int64_t j = 0; j < n; ++j) {
      double sum = 0.0;
      // This is U diag(reciprocal) V^T, the transpose of V diag(reciprocal) U^T. For A = diag(2,
      // 0) the reciprocals are 0.5 and 0, so P is diag(0.5, 0).
      for (int64_t f = 0; f < n; ++f) sum += v[j][f] * reciprocal[f] * u[k][f];
      P[k][j] = sum;
    }
  }
  return 1;
}

int CSVD01Array::cleanData() {
  m_A.cleanMatrixData();
  m_U.cleanMatrixData();
  m_V.cleanMatrixData();
  m_S.cleanData();
  m_e.cleanData();
  m_work.cleanData();
  return 1;
}
