// The Golub-Reinsch procedure svd with indices from 0.
#include "dsp/algebra/SVD07Varnock.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/SvdChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// tol is DBL_MIN / eps, not 1e-20: that zeroes every column of SI-unit data and still succeeds.
CSVD07Varnock::CSVD07Varnock() : m_eps(std::ldexp(1.0, -52)), m_tol(DBL_MIN / std::ldexp(1.0, -52)) {}

// Works in place on u: reflections reduce it to a bidiagonal form with diagonal q and
// superdiagonal e (e[i] sits in column i, above q[i]), then QR sweeps drive e to zero while u and
// v take up the same rotations. Because u is the workspace it must be given even when withu is 0,
// and then it ends up holding leftovers of the reflections. m_e is rewritten by each run, so two
// threads must not share one object.
int CSVD07Varnock::svd(int64_t m, int64_t n, int64_t withu, int64_t withv, double eps, double tol, double* const* a,
                       double* q, double** u, double** v) {
  if (a == nullptr || q == nullptr || u == nullptr || (withv != 0 && v == nullptr)) return kRefused;
  // The negated comparisons also refuse a NaN in tol or eps.
  if (m < 1 || n < 1 || m < n || !(tol > 0.0) || !(eps > 0.0)) return kRefused;
  if (!svdchecks::allFinite(a, m, n)) return kRefused;
  if (m_e.checkInitData(n, true) == nullptr) return kNoMemory;
  double* e = m_e.getData();
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(a, u, m, n)) return kRefused;

  // Householder reduction to bidiagonal form.
  double g = 0.0, x = 0.0;
  int64_t l = 0;
  for (int64_t i = 0; i < n; ++i) {
    e[i] = g;
    double s = 0.0;
    l = i + 1;
    for (int64_t j = i; j < m; ++j) s += u[j][i] * u[j][i];
    if (s < tol) {
      g = 0.0;
    } else {
      double f = u[i][i];
      // g takes the sign opposite to f, so f - g adds magnitudes and loses no digits. For a column
      // (3, 4): s = 25, g = -5, h = -40 and the reflection vector is (8, 4). Applied to the column
      // itself it would give (-5, 0), which is why q[i] becomes g.
      g = f < 0.0 ? std::sqrt(s) : -std::sqrt(s);
      const double h = f * g - s;
      u[i][i] = f - g;
      for (int64_t j = l; j < n; ++j) {
        s = 0.0;
        for (int64_t k = i; k < m; ++k) s += u[k][i] * u[k][j];
        f = s / h;
        for (int64_t k = i; k < m; ++k) u[k][j] += f * u[k][i];
      }
    }
    q[i] = g;
    s = 0.0;
    for (int64_t j = l; j < n; ++j) s += u[i][j] * u[i][j];
    if (s < tol) {
      g = 0.0;
    } else {
      const double f = u[i][i + 1];
      g = f < 0.0 ? std::sqrt(s) : -std::sqrt(s);
      const double h = f * g - s;
      u[i][i + 1] = f - g;
      for (int64_t j = l; j < n; ++j) e[j] = u[i][j] / h;
      for (int64_t j = l; j < m; ++j) {
        s = 0.0;
        for (int64_t k = l; k < n; ++k) s += u[j][k] * u[i][k];
        for (int64_t k = l; k < n; ++k) u[j][k] += s * e[k];
      }
    }
    // x ends as the largest column sum of the bidiagonal form. It sets the scale for the
    // convergence tolerance, so scaling the input scales the tolerance with it.
    const double y = std::fabs(q[i]) + std::fabs(e[i]);
    if (y > x) x = y;
  }

  // Accumulation of the right-hand transformations.
  if (withv != 0) {
    // g and l carry over from the reduction: its last row has nothing right of the diagonal, so g
    // is 0 and l is n here, and the first pass only sets v[n-1][n-1]. This has to run before the
    // left-hand accumulation, which clears the row vectors stored above the diagonal of u.
    for (int64_t i = n - 1; i >= 0; --i) {
      if (g != 0.0) {
        const double h = u[i][i + 1] * g;
        for (int64_t j = l; j < n; ++j) v[j][i] = u[i][j] / h;
        for (int64_t j = l; j < n; ++j) {
          double s = 0.0;
          for (int64_t k = l; k < n; ++k) s += u[i][k] * v[k][j];
          for (int64_t k = l; k < n; ++k) v[k][j] += s * v[k][i];
        }
      }
      for (int64_t j = l; j < n; ++j) v[i][j] = v[j][i] = 0.0;
      v[i][i] = 1.0;
      g = e[i];
      l = i;
    }
  }

  // Accumulation of the left-hand transformations.
  if (withu != 0) {
    // Going backwards keeps the reflection vector in column i intact until it has been applied to
    // the columns right of it.
    for (int64_t i = n - 1; i >= 0; --i) {
      l = i + 1;
      g = q[i];
      for (int64_t j = l; j < n; ++j) u[i][j] = 0.0;
      if (g != 0.0) {
        const double h = u[i][i] * g;
        for (int64_t j = l; j < n; ++j) {
          double s = 0.0;
          for (int64_t k = l; k < m; ++k) s += u[k][i] * u[k][j];
          const double f = s / h;
          for (int64_t k = i; k < m; ++k) u[k][j] += f * u[k][i];
        }
        for (int64_t j = i; j < m; ++j) u[j][i] /= g;
      } else {
        for (int64_t j = i; j < m; ++j) u[j][i] = 0.0;
      }
      u[i][i] += 1.0;
    }
  }

  // Diagonalisation of the bidiagonal form.
  const double tolerance = eps * x;
  for (int64_t k = n - 1; k >= 0; --k) {
    int iterations = 0;
    for (;;) {
      // Test for splitting; e[0] is always 0, so the loop stops at l = 0 at the latest.
      bool cancel = false;
      for (l = k; l >= 0; --l) {
        if (std::fabs(e[l]) <= tolerance) break;
        if (std::fabs(q[l - 1]) <= tolerance) {
          cancel = true;
          break;
        }
      }
      if (cancel) {
        // q[l-1] is negligible, so e[l] can be rotated away. With c = 0 the first pass sets e[l]
        // to 0, and the remainder f is pushed along the rows until it is negligible. These
        // rotations act from the left, so only u changes, in columns l-1 and i.
        double c = 0.0, s = 1.0;
        const int64_t l1 = l - 1;
        for (int64_t i = l; i <= k; ++i) {
          const double f = s * e[i];
          e[i] = c * e[i];
          if (std::fabs(f) <= tolerance) break;
          g = q[i];
          const double h = std::sqrt(f * f + g * g);
          q[i] = h;
          c = g / h;
          s = -f / h;
          if (withu != 0) {
            for (int64_t j = 0; j < m; ++j) {
              const double y = u[j][l1], z = u[j][i];
              u[j][l1] = y * c + z * s;
              u[j][i] = -y * s + z * c;
            }
          }
        }
      }
      // Test for convergence.
      double z = q[k];
      if (l == k) {
        // Flipping q[k] together with column k of v leaves the product unchanged. The 1 x 1 input
        // 2 arrives here as u = -1, q = -2, v = 1 and leaves as u = -1, q = 2, v = -1.
        if (z < 0.0) {
          q[k] = -z;
          if (withv != 0) {
            for (int64_t j = 0; j < n; ++j) v[j][k] = -v[j][k];
          }
        }
        break;
      }
      if (++iterations > 100) return kNotConverged;
      // Shift from the bottom 2 x 2 minor.
      double xx = q[l];
      double y = q[k - 1];
      g = e[k - 1];
      double h = e[k];
      // Reaching this point means l < k, so the scan has passed e[k], q[k-1] and q[l] as larger
      // than the tolerance. These are the divisors of the shift.
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = std::sqrt(f * f + 1.0);
      f = ((xx - z) * (xx + z) + h * (y / (f < 0.0 ? f - g : f + g) - h)) / xx;
      // Next QR transformation.
      double c = 1.0, s = 1.0;
      for (int64_t i = l + 1; i <= k; ++i) {
        g = e[i];
        y = q[i];
        h = s * g;
        g = c * g;
        z = std::sqrt(f * f + h * h);
        e[i - 1] = z;
        c = f / z;
        s = h / z;
        f = xx * c + g * s;
        g = -xx * s + g * c;
        h = y * s;
        y = y * c;
        if (withv != 0) {
          for (int64_t j = 0; j < n; ++j) {
            const double vx = v[j][i - 1], vz = v[j][i];
            v[j][i - 1] = vx * c + vz * s;
            v[j][i] = -vx * s + vz * c;
          }
        }
        z = std::sqrt(f * f + h * h);
        q[i - 1] = z;
        c = f / z;
        s = h / z;
        f = c * g + s * y;
        xx = -s * g + c * y;
        if (withu != 0) {
          for (int64_t j = 0; j < m; ++j) {
            const double uy = u[j][i - 1], uz = u[j][i];
            u[j][i - 1] = uy * c + uz * s;
            u[j][i] = -uy * s + uz * c;
          }
        }
      }
      // The first pass of the sweep stored its rotation length in e[l], which is no element of the
      // block. Clearing it keeps the block separated and, for l = 0, keeps e[0] at 0 as the
      // splitting scan needs.
      e[l] = 0.0;
      e[k] = f;
      q[k] = xx;
    }
  }
  return svdchecks::allFinite(q, n) ? kDone : kNotConverged;
}

int CSVD07Varnock::svdAUSV(double* const* A, double** U, double* S, double** V, int64_t m, int64_t n) {
  // The long svd reports success as kDone, which is 0, while this wrapper and the two below report
  // it as 1.
  return svd(m, n, std::min(m, n), n, m_eps, m_tol, A, S, U, V) == kDone ? 1 : 0;
}

int CSVD07Varnock::svdUSV(double** A, double* S, double** V, int64_t m, int64_t n) {
  if (A == nullptr || m < 1 || n < 1) return 0;
  // A serves as the output u, so the input is first copied to m_work. Wrong shapes and values that
  // are not finite are refused before u is written, but after a failure to converge A no longer
  // holds the input.
  if (m_work.checkInit(m, n, false) == nullptr) return 0;
  if (!CMMatrix2D01selfProcess::copyApp2Bpp(A, m_work.getDataPP(), m, n)) return 0;
  return svd(m, n, std::min(m, n), n, m_eps, m_tol, m_work.getDataPP(), S, A, V) == kDone ? 1 : 0;
}

int CSVD07Varnock::svd(CDataSvdqv* data) {
  if (data == nullptr) return 0;
  return svdUSV(data->m_U, data->m_S, data->m_V, data->m_m, data->m_n);
}
