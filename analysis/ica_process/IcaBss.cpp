// The separation: means, whitening rows v_i / sqrt(l_i), lag covariances by one product per lag,
// joint diagonalisation swept to convergence, W = V S, A = W^-1, Y = W X.
#include "analysis/ica_process/IcaBss.h"

#include "analysis/ica_process_bin/IcaLinalg.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Makes zeroed rows behind a pointer array that has one extra null element. freeRows finds the end
// by that null, so it needs no row count. If a row cannot be made, those before it are freed and
// null is returned, never a partly filled array.
double** newRows(int rows, int length) {
  auto** p = new (std::nothrow) double*[static_cast<size_t>(rows) + 1]();
  if (!p) return nullptr;
  for (int i = 0; i < rows; ++i) {
    p[i] = new (std::nothrow) double[static_cast<size_t>(length)]();
    if (!p[i]) {
      for (int k = 0; k < i; ++k) delete[] p[k];
      delete[] p;
      return nullptr;
    }
  }
  return p;
}

// Walks to the null end mark and clears the caller's pointer, so a second call does nothing. A row
// pointer set to null by hand would end the walk early and leak the rows after it.
void freeRows(double**& p) {
  if (!p) return;
  for (int i = 0; p[i]; ++i) delete[] p[i];
  delete[] p;
  p = nullptr;
}

}  // namespace

// With unchanged sizes the same rows come back with their old contents and channel indices, so a
// caller must overwrite both. With other sizes the old rows are freed first, and pointers taken
// from them become invalid.
double** CIcaRowMatrix::allocate(int count, int length) {
  if (rows && count == rowCount && length == rowLength) return rows;
  release();
  // A negative row length would ask for an array past any size new can give.
  if (count <= 0 || length < 0) return nullptr;
  rows = newRows(count, length);
  channelIndex = new (std::nothrow) int[static_cast<size_t>(count)]();
  if (!rows || !channelIndex) {
    freeRows(rows);
    delete[] channelIndex;
    channelIndex = nullptr;
    return nullptr;
  }
  rowCount = count;
  rowLength = length;
  return rows;
}

int CIcaRowMatrix::release() {
  freeRows(rows);
  delete[] channelIndex;
  channelIndex = nullptr;
  rowCount = rowLength = 0;
  return 1;
}

void CIcaBss::say(const char* text) {
  statusText = CString(text);
  if (post) post(statusText);
}

// Frees the four result matrices, so pointers got from unmixing(), mixing(), sources() or
// whitening() end here. The sweep count and the rank flag stay readable until the next separate.
int CIcaBss::release() {
  freeRows(S);
  freeRows(W);
  freeRows(A);
  freeRows(Y);
  components = channels = samples = 0;
  return 1;
}

namespace {

// The whitening of mean-free channels x (n x N, row-major): row i is eigenvector i of their
// covariance divided by sqrt(lambda_i); rankDeficient for linearly dependent channels.
icalinalg::Status whiteningRows(int n, int N, const double* x, icalinalg::Matrix& s) {
  using icalinalg::Matrix;
  const size_t nn = static_cast<size_t>(n) * n;
  Matrix c(nn);
  // dsyrk fills only the upper triangle of X X^T / N; the loop below mirrors it, so that the eigen
  // solver gets a full matrix.
  cblas_dsyrk(CblasRowMajor, CblasUpper, CblasNoTrans, n, N, 1.0 / N, x, N, 0.0, c.data(), n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) c[static_cast<size_t>(i) * n + j] = c[static_cast<size_t>(j) * n + i];
  std::vector<double> d;
  Matrix v;
  const auto st = icalinalg::symmetricEigen(n, c, d, v);
  if (st != icalinalg::Status::ok) return st;
  s.assign(nn, 0.0);
  // Eigenvectors are the columns of v and become the rows of s. Dividing by the root of the
  // eigenvalue gives each whitened row unit variance: an eigenvalue of 4 divides by 2. Only an ok
  // status may reach this division.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s[static_cast<size_t>(i) * n + j] = v[static_cast<size_t>(j) * n + i] / std::sqrt(d[i]);
  return icalinalg::Status::ok;
}

// The symmetrised covariance of the rows z (n x N) at the lag: (sum z_j(t) z_i(t+lag) +
// z_i(t) z_j(t+lag)) / (2 M) over the M = N - lag terms, the diagonal sum z_i(t+lag) z_i(t) / M.
void laggedCovariance(int n, int N, const double* z, int lag, icalinalg::Matrix& out) {
  const int M = N - lag;
  icalinalg::Matrix p(static_cast<size_t>(n) * n);
  out.assign(p.size(), 0.0);
  if (M <= 0) return;
  // Starting at z + lag with the row stride still N shifts every row by lag, so p[i][j] is the sum
  // of z_i(t + lag) z_j(t). Only M terms are taken, which keeps t + lag inside the row: N = 1000
  // and lag 40 leave 960.
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, n, n, M, 1.0, z + lag, N, z, N, 0.0, p.data(), n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      out[static_cast<size_t>(i) * n + j] = (p[static_cast<size_t>(i) * n + j] + p[static_cast<size_t>(j) * n + i]) / (2.0 * M);
}

}  // namespace

// Running out of sweeps also returns true, so the caller gets the rotation reached so far;
// sweeps() tells how many were used.
bool CIcaBss::jointDiagonalize(int n, std::vector<icalinalg::Matrix>& r, icalinalg::Matrix& rot) {
  using icalinalg::Matrix;
  const size_t nn = static_cast<size_t>(n) * n;
  rot.assign(nn, 0.0);
  for (int i = 0; i < n; ++i) rot[static_cast<size_t>(i) * n + i] = 1.0;
  auto at = [n](Matrix& m, int i, int j) -> double& { return m[static_cast<size_t>(i) * n + j]; };
  for (sweepCount = 0; sweepCount < maxSweeps;) {
    if (stop && stop->load()) return false;
    ++sweepCount;
    double largest = 0;
    for (int pp = 0; pp < n - 1; ++pp) {
      // Stop is heard within a sweep, not only between sweeps.
      if (stop && stop->load()) return false;
      for (int q = pp + 1; q < n; ++q) {
        // For this pair, dk is the difference of the diagonal elements and ek the sum of the
        // off-diagonal ones. Their products summed over all lags form the 2 x 2 matrix [a b; b
        // cc], from which one common angle follows.
        double a = 0, b = 0, cc = 0;
        for (Matrix& rk : r) {
          const double dk = at(rk, pp, pp) - at(rk, q, q), ek = at(rk, pp, q) + at(rk, q, pp);
          a += dk * dk;
          b += dk * ek;
          cc += ek * ek;
        }
        // (g, h) becomes the unit eigenvector of that matrix for the larger eigenvalue, signed so
        // that g is not negative; it is the cosine and sine of twice the angle. With a = 0, b = 0,
        // cc = 4: w = 4, xx = -4, rr = 4, g = 0, h = 1, so cs = sn = 0.707, a turn of 45 degrees.
        const double w = std::sqrt(4.0 * b * b + (a - cc) * (a - cc));
        const double xx = (a - cc - w) / 2.0;
        // rr is 0 when b is 0 and a is not below cc, as for a pair already diagonal in every
        // matrix; going on would divide by zero.
        const double rr = std::sqrt(xx * xx + b * b);
        if (rr == 0.0) continue;  // nothing to rotate for this pair
        const double g = std::fabs(b) / rr, h = (b < 0 ? xx : -xx) / rr;
        const double t = std::sqrt(g * g + h * h);
        // Half-angle formulas: since g is not negative, t + g cannot vanish and the turn stays
        // within 45 degrees.
        const double cs = std::sqrt((t + g) / (2.0 * t)), sn = h / std::sqrt(2.0 * t * (t + g));
        largest = std::max(largest, std::fabs(sn));
        // rot takes the same row rotation as the matrices, so it ends as the product of all
        // rotations.
        for (int j = 0; j < n; ++j) {
          const double vp = at(rot, pp, j), vq = at(rot, q, j);
          at(rot, pp, j) = cs * vp + sn * vq;
          at(rot, q, j) = cs * vq - sn * vp;
        }
        // Rows first, then columns: both halves are needed to form R r R^T, which keeps each
        // matrix symmetric for the pairs that follow.
        for (Matrix& rk : r) {
          for (int j = 0; j < n; ++j) {
            const double vp = at(rk, pp, j), vq = at(rk, q, j);
            at(rk, pp, j) = cs * vp + sn * vq;
            at(rk, q, j) = cs * vq - sn * vp;
          }
          for (int j = 0; j < n; ++j) {
            const double vp = at(rk, j, pp), vq = at(rk, j, q);
            at(rk, j, pp) = cs * vp + sn * vq;
            at(rk, j, q) = cs * vq - sn * vp;
          }
        }
      }
    }
    if (largest < rotationTolerance) break;
  }
  return true;
}

// Earlier results are dropped before the arguments are tested, so even a refused call leaves none.
// The row means are taken out of the caller's X itself, and that remains so when a later step
// fails.
int CIcaBss::separate(int L, int n, int N, double** X) {
  using icalinalg::Matrix;
  release();
  rankFailure = false;
  sweepCount = 0;
  if (!X || n < 2 || N <= n || L < 1) return 0;
  for (int i = 0; i < n; ++i)
    if (!X[i]) return 0;
  say("Preparing BSS Sphering...");
  try {
    const size_t nn = static_cast<size_t>(n) * n;
    say("nSphering...");
    for (int i = 0; i < n; ++i) {
      double mean = 0;
      for (int t = 0; t < N; ++t) mean += X[i][t];
      mean /= N;
      for (int t = 0; t < N; ++t) X[i][t] -= mean;
    }
    std::vector<double> x(static_cast<size_t>(n) * N);
    for (int i = 0; i < n; ++i) std::copy_n(X[i], N, x.data() + static_cast<size_t>(i) * N);
    Matrix s;
    const auto st = whiteningRows(n, N, x.data(), s);
    if (st != icalinalg::Status::ok) {
      rankFailure = st == icalinalg::Status::rankDeficient;
      return 0;
    }
    std::vector<double> z(x.size());
    icalinalg::multiply(n, N, n, s.data(), x.data(), z.data());
    say("Obtaining Correlation Matrices...");
    // A lag needs at least one pair of samples: N = 30 with L = 40 uses 29 lags.
    const int lags = std::min(L, N - 1);
    std::vector<Matrix> r(lags, Matrix(nn));
    for (int k = 1; k <= lags; ++k) {
      if (stop && stop->load()) return 0;
      laggedCovariance(n, N, z.data(), k, r[k - 1]);
    }
    say("Rotating...");
    Matrix rot;
    if (!jointDiagonalize(n, r, rot)) return 0;
    Matrix w(nn), a;
    // rot was found for the whitened rows z = s x, so rot * s is the unmixing that applies
    // directly to the mean-free channels.
    icalinalg::multiply(n, n, n, rot.data(), s.data(), w.data());
    if (icalinalg::invert(n, w, a) != icalinalg::Status::ok) return 0;
    std::vector<double> y(x.size());
    icalinalg::multiply(n, N, n, w.data(), x.data(), y.data());
    // The members are filled only after every computation succeeded. newRows reports lack of
    // memory by null and not by throwing, hence the test; release() then frees whichever matrices
    // were made.
    S = newRows(n, n);
    W = newRows(n, n);
    A = newRows(n, n);
    Y = newRows(n, N);
    if (!S || !W || !A || !Y) {
      release();
      return 0;
    }
    for (int i = 0; i < n; ++i) {
      std::copy_n(s.data() + static_cast<size_t>(i) * n, n, S[i]);
      std::copy_n(w.data() + static_cast<size_t>(i) * n, n, W[i]);
      std::copy_n(a.data() + static_cast<size_t>(i) * n, n, A[i]);
      std::copy_n(y.data() + static_cast<size_t>(i) * N, N, Y[i]);
    }
    components = channels = n;
    samples = N;
    say("Cleaning ICA data...");
    return 1;
  } catch (const std::bad_alloc&) {
    release();
    return 0;
  }
}
