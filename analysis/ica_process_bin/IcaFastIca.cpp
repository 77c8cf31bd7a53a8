// FastICA's parallel fixed-point iterations with the log-cosh contrast.
#include "analysis/ica_process_bin/IcaFastIca.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

using icalinalg::Matrix;

// (W W^T)^-1/2 W; eigenvalues clipped at the smallest positive double as scikit-learn does.
bool symmetricDecorrelation(int n, Matrix& w) {
  Matrix wwt(static_cast<size_t>(n) * n);
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, n, n, n, 1.0, w.data(), n, w.data(), n, 0.0, wwt.data(), n);
  std::vector<double> s;
  Matrix u;
  const auto status = icalinalg::symmetricEigen(n, wwt, s, u);
  // A rank-deficient product still goes on, because symmetricEigen has filled s and u by then and
  // the clipping below keeps the roots above zero. The other statuses give no usable
  // decomposition.
  if (status != icalinalg::Status::ok && status != icalinalg::Status::rankDeficient) return false;
  Matrix k(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      for (int m = 0; m < n; ++m)
        sum += u[static_cast<size_t>(i) * n + m] * u[static_cast<size_t>(j) * n + m] /
               std::sqrt(std::max(s[m], std::numeric_limits<double>::min()));
      k[static_cast<size_t>(i) * n + j] = sum;
    }
  Matrix out(w.size());
  icalinalg::multiply(n, n, n, k.data(), w.data(), out.data());
  // w is replaced only here, so a false return leaves it as it was.
  w.swap(out);
  return true;
}

}  // namespace

int CIcaFastIca::fitWhitened(int n, int64_t N, const double* z, const std::vector<double>& w0, std::vector<double>& w) {
  const size_t nn = static_cast<size_t>(n) * n;
  w = w0;
  convergedFlag = false;
  iters = 0;
  // Decorrelating the start makes its rows orthonormal, which the convergence test relies on from
  // the first iteration.
  if (w.size() != nn || N < 1 || !symmetricDecorrelation(n, w)) return 0;
  std::vector<double> wx(static_cast<size_t>(N) * n), gx(wx.size());
  Matrix w1(nn);
  for (int it = 0; it < maxIterations; ++it) {
    if (stop && stop->load()) return 0;
    // wx = z W^T (samples x components); g = tanh, g' averaged per component.
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, static_cast<int>(N), n, n, 1.0, z, n, w.data(), n, 0.0,
                wx.data(), n);
    std::vector<double> gPrime(n, 0.0);
    for (int64_t t = 0; t < N; ++t)
      for (int i = 0; i < n; ++i) {
        const double g = std::tanh(wx[t * n + i]);
        gx[t * n + i] = g;
        // The derivative of tanh is 1 - tanh^2, so the g just computed serves again. gPrime holds
        // sums here and is divided by N when W1 is corrected.
        gPrime[i] += 1.0 - g * g;
      }
    // W1 = g(wx)^T z / N - diag(mean g') W.
    cblas_dgemm(CblasRowMajor, CblasTrans, CblasNoTrans, n, n, static_cast<int>(N), 1.0 / N, gx.data(), n, z, n, 0.0,
                w1.data(), n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) w1[static_cast<size_t>(i) * n + j] -= gPrime[i] / N * w[static_cast<size_t>(i) * n + j];
    if (!symmetricDecorrelation(n, w1)) return 0;
    double lim = 0;
    for (int i = 0; i < n; ++i) {
      double dot = 0;
      for (int j = 0; j < n; ++j) dot += w1[static_cast<size_t>(i) * n + j] * w[static_cast<size_t>(i) * n + j];
      // Rows of w and w1 have unit length, so |dot| is the cosine between a component's old and
      // new direction. The sign is ignored, as a flipped row is the same component. A dot of
      // -0.99995 gives 0.00005, under the default tolerance, while 0.99 gives 0.01 and the loop
      // goes on.
      lim = std::max(lim, std::fabs(std::fabs(dot) - 1.0));
    }
    w.swap(w1);
    iters = it + 1;
    if (lim < tolerance) {
      convergedFlag = true;
      break;
    }
  }
  // Running out of iterations is not a failure: the count is returned with convergedFlag false,
  // and run still builds its results.
  return iters;
}

int CIcaFastIca::run(double* data, int n, int64_t N) {
  using icalinalg::Status;
  unmix.clear();
  mix.clear();
  acts.clear();
  components = 0;
  samples = 0;
  result = failed;
  // Removing the means costs one degree of freedom, so N samples span at most N - 1 dimensions,
  // and N <= n would always give a singular covariance.
  if (!data || n < 2 || N <= n) return 0;
  try {
    // The means must go first, since covarianceSampleMajor does not subtract them.
    icalinalg::removeMeansSampleMajor(n, N, data);
    Matrix s;
    const Status st = icalinalg::symmetricSphere(n, icalinalg::covarianceSampleMajor(n, N, data), 1.0, s);
    if (st != Status::ok) {
      if (st == Status::rankDeficient) result = rankDeficient;
      return 0;
    }
    std::vector<double> z(static_cast<size_t>(N) * n);
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, static_cast<int>(N), n, n, 1.0, data, n, s.data(), n, 0.0,
                z.data(), n);
    icalinalg::R250 random(seed);
    Matrix w0(static_cast<size_t>(n) * n), w;
    // Maps the 31-bit draws to [-1, 1): 0 gives -1 and 2^30 gives 0. The same seed gives the same
    // start.
    for (double& v : w0) v = random.next() / 1073741824.0 - 1.0;
    // Zero stands for a stop as well as for a numerical failure, so the flag is read again to tell
    // them apart.
    if (fitWhitened(n, N, z.data(), w0, w) == 0) {
      if (stop && stop->load()) result = stopped;
      return 0;
    }
    if (icalinalg::finishDecomposition(n, N, w, s, z.data(), unmix, mix, acts) != Status::ok) {
      unmix.clear();
      mix.clear();
      acts.clear();
      return 0;
    }
    components = n;
    samples = N;
    result = done;
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
