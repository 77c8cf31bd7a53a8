// The ICA engines' dense helpers on LAPACK/BLAS (Fortran entry points with gfortran's hidden
// string lengths) and the r250 generator.
#include "analysis/ica_process_bin/IcaLinalg.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <numeric>

extern "C" {
// The three trailing size_t values are the lengths of jobz, range and uplo, passed by value after
// the ordinary arguments.
void dsyevr_(const char* jobz, const char* range, const char* uplo, const int* n, double* a, const int* lda,
             const double* vl, const double* vu, const int* il, const int* iu, const double* abstol, int* m,
             double* w, double* z, const int* ldz, int* isuppz, double* work, const int* lwork, int* iwork,
             const int* liwork, int* info, size_t, size_t, size_t);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
}

namespace icalinalg {

// Gives the eigenvalues in ascending order and the eigenvectors as the columns of a row-major
// matrix, so component j of vector i is vectors[j * n + i]. Both outputs are also filled for
// rankDeficient, which lets a caller clip the small eigenvalues instead of giving up.
Status symmetricEigen(int n, const Matrix& c, std::vector<double>& values, Matrix& vectors) {
  values.clear();
  vectors.clear();
  if (n < 1 || c.size() != static_cast<size_t>(n) * n) return Status::lapackFailed;
  try {
    // Row-major symmetric is column-major symmetric: the same array serves LAPACK.
    Matrix a = c;
    std::vector<double> w(n), z(static_cast<size_t>(n) * n);
    std::vector<int> support(2 * static_cast<size_t>(n));
    // Lengths of -1 make the first dsyevr_ call a workspace query: it only writes the best sizes
    // to workQuery and iworkQuery, and the second call does the work.
    int m = 0, info = 0, lwork = -1, liwork = -1, iworkQuery = 0;
    double workQuery = 0, zero = 0, abstol = 0;
    int one = 1;
    dsyevr_("V", "A", "U", &n, a.data(), &n, &zero, &zero, &one, &one, &abstol, &m, w.data(), z.data(), &n,
            support.data(), &workQuery, &lwork, &iworkQuery, &liwork, &info, 1, 1, 1);
    if (info != 0) return Status::lapackFailed;
    lwork = std::max(1, static_cast<int>(workQuery));
    liwork = std::max(1, iworkQuery);
    std::vector<double> work(lwork);
    std::vector<int> iwork(liwork);
    dsyevr_("V", "A", "U", &n, a.data(), &n, &zero, &zero, &one, &one, &abstol, &m, w.data(), z.data(), &n,
            support.data(), work.data(), &lwork, iwork.data(), &liwork, &info, 1, 1, 1);
    if (info != 0 || m != n) return Status::lapackFailed;
    for (double v : w)
      if (!std::isfinite(v)) return Status::lapackFailed;
    vectors.assign(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) {
      const double* col = z.data() + static_cast<size_t>(i) * n;  // column-major: vector i is contiguous
      int big = 0;
      for (int j = 1; j < n; ++j)
        if (std::fabs(col[j]) > std::fabs(col[big])) big = j;
      // An eigenvector's sign is arbitrary, so the entry of largest magnitude is made positive,
      // the first one on a tie. For example, (0.6, -0.8) becomes (-0.6, 0.8).
      const double sign = col[big] < 0 ? -1.0 : 1.0;
      for (int j = 0; j < n; ++j) vectors[static_cast<size_t>(j) * n + i] = sign * col[j];
    }
    values = w;
    // w[0] is the smallest eigenvalue and w[n - 1] the largest. The limit is relative, so the
    // data's units don't matter: with a largest value of 4, a smallest of 4e-10 or less counts as
    // deficient.
    if (!(w[n - 1] > 0) || !(w[0] > 1e-10 * w[n - 1])) return Status::rankDeficient;
    return Status::ok;
  } catch (const std::bad_alloc&) {
    return Status::noMemory;
  }
}

// Expects channel means already removed. Fewer than two samples give the zero matrix, which
// symmetricEigen then reports as rankDeficient.
Matrix covarianceSampleMajor(int n, int64_t samples, const double* x) {
  Matrix c(static_cast<size_t>(n) * n, 0.0);
  if (samples < 2) return c;
  // x is samples x n row-major; x^T x is the channel covariance.
  cblas_dsyrk(CblasRowMajor, CblasUpper, CblasTrans, n, static_cast<int>(samples), 1.0 / (samples - 1), x, n, 0.0,
              c.data(), n);
  // dsyrk fills only the upper triangle. The mirror is needed because symmetricEigen hands the
  // row-major array to column-major LAPACK, whose "U" triangle is the lower one here.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) c[static_cast<size_t>(i) * n + j] = c[static_cast<size_t>(j) * n + i];
  return c;
}

void removeMeansSampleMajor(int n, int64_t samples, double* x) {
  if (samples < 1) return;
  std::vector<double> mean(n, 0.0);
  for (int64_t t = 0; t < samples; ++t)
    for (int i = 0; i < n; ++i) mean[i] += x[t * n + i];
  for (double& m : mean) m /= static_cast<double>(samples);
  for (int64_t t = 0; t < samples; ++t)
    for (int i = 0; i < n; ++i) x[t * n + i] -= mean[i];
}

// Data with covariance c, multiplied by s, gets covariance factor^2 I: a factor of 1 gives unit
// variances, and 2 gives variances of 4. Unlike the FastICA decorrelation, this refuses
// rankDeficient input and leaves s empty.
Status symmetricSphere(int n, const Matrix& c, double factor, Matrix& s) {
  s.clear();
  std::vector<double> d;
  Matrix v;
  const Status status = symmetricEigen(n, c, d, v);
  if (status != Status::ok) return status;
  s.assign(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      // The status check above ensures that each d[k] is positive, so the root and the division
      // are defined.
      for (int k = 0; k < n; ++k) sum += v[static_cast<size_t>(i) * n + k] * v[static_cast<size_t>(j) * n + k] / std::sqrt(d[k]);
      s[static_cast<size_t>(i) * n + j] = factor * sum;
    }
  return Status::ok;
}

Status invert(int n, const Matrix& a, Matrix& inverse) {
  inverse.clear();
  if (n < 1 || a.size() != static_cast<size_t>(n) * n) return Status::lapackFailed;
  try {
    // The transpose's inverse is the inverse's transpose: invert the column-major view and
    // transpose back.
    Matrix t(a.size());
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) t[static_cast<size_t>(j) * n + i] = a[static_cast<size_t>(i) * n + j];
    std::vector<int> pivots(n);
    int info = 0;
    dgetrf_(&n, &n, t.data(), &n, pivots.data(), &info);
    // A positive info means an exactly zero pivot, so the matrix is singular and dgetri_ must not
    // run on these factors.
    if (info != 0) return Status::lapackFailed;
    int lwork = -1;
    double query = 0;
    dgetri_(&n, t.data(), &n, pivots.data(), &query, &lwork, &info);
    // dgetri_ needs a workspace of at least n, whatever the query returned.
    lwork = std::max(n, static_cast<int>(query));
    std::vector<double> work(lwork);
    dgetri_(&n, t.data(), &n, pivots.data(), work.data(), &lwork, &info);
    if (info != 0) return Status::lapackFailed;
    inverse.assign(a.size(), 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double v = t[static_cast<size_t>(j) * n + i];
        // A nearly singular matrix can pass the factorisation and still overflow here, so one
        // non-finite entry discards the whole inverse.
        if (!std::isfinite(v)) {
          inverse.clear();
          return Status::lapackFailed;
        }
        inverse[static_cast<size_t>(i) * n + j] = v;
      }
    return Status::ok;
  } catch (const std::bad_alloc&) {
    return Status::noMemory;
  }
}

// a is m x k, b is k x n and out is m x n, all row-major. out must not overlap a or b, as BLAS
// writes it while still reading them.
void multiply(int m, int n, int k, const double* a, const double* b, double* out) {
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, 1.0, a, k, b, n, 0.0, out, n);
}

void flipNegativeActivations(int n, int64_t N, Matrix& w, std::vector<double>& act, std::FILE* trace) {
  if (trace) std::fputs("Inverting negative activations: ", trace);
  for (int i = 0; i < n; ++i) {
    double* row = act.data() + static_cast<size_t>(i) * N;
    double P = 0, Q = 0;
    int64_t npos = 0, nneg = 0;
    for (int64_t t = 0; t < N; ++t) {
      if (row[t] >= 0) {
        ++npos;
        P += row[t] * row[t];
      } else {
        ++nneg;
        Q += row[t] * row[t];
      }
    }
    // Compares the mean squares Q / nneg and P / npos, cross-multiplied so that an empty side
    // causes no division by zero. The row 1, 1, 1, -2 has P = 3 over 3 samples and Q = 4 over 1,
    // and 12 > 3 flips it.
    if (npos * Q > nneg * P) {
      for (int64_t t = 0; t < N; ++t) row[t] = -row[t];
      // The weight row changes sign with its activations, so act = W z^T still holds. The mixing
      // matrix is inverted from w later and picks up the sign by itself.
      for (int j = 0; j < n; ++j) w[static_cast<size_t>(i) * n + j] = -w[static_cast<size_t>(i) * n + j];
      if (trace) std::fputs("-", trace);
    }
    if (trace) std::fprintf(trace, "%d ", i + 1);
  }
  if (trace) std::fputs("\n", trace);
}

Status sortComponentsByVariance(int n, int64_t N, const Matrix& w, const Matrix& s, const std::vector<double>& act,
                                Matrix& unmix, Matrix& mix, std::vector<double>& acts, std::FILE* trace) {
  try {
    Matrix u(static_cast<size_t>(n) * n), a;
    // W applies to sphered data, so W S is the unmixing for the mean-free channels themselves.
    multiply(n, n, n, w.data(), s.data(), u.data());
    const Status inverted = invert(n, u, a);
    // Returning before the outputs are assigned leaves unmix, mix and acts as the caller had them.
    if (inverted != Status::ok) return inverted;
    // Back-projected variance of each component, largest first (stable for ties).
    std::vector<double> var(n);
    for (int i = 0; i < n; ++i) {
      double sa = 0, sq = 0;
      for (int j = 0; j < n; ++j) sq += a[static_cast<size_t>(j) * n + i] * a[static_cast<size_t>(j) * n + i];
      const double* row = act.data() + static_cast<size_t>(i) * N;
      for (int64_t t = 0; t < N; ++t) sa += row[t] * row[t];
      // Component i contributes a[j, i] * act[i, t] to channel j, so its squares summed over
      // channels and samples factor into sq * sa. An activation energy of 10 with a mixing column
      // (3, 4) gives 10 * 25 = 250. Dividing by N would not change the order.
      var[i] = sa * sq;
      if (trace) std::fprintf(trace, "%d ", i + 1);
    }
    if (trace) std::fputs("\n", trace);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return var[x] > var[y]; });
    if (trace) {
      std::fputs("Permuting the activation wave forms ...\n", trace);
      std::fflush(trace);
    }
    unmix.assign(static_cast<size_t>(n) * n, 0.0);
    mix.assign(static_cast<size_t>(n) * n, 0.0);
    acts.assign(static_cast<size_t>(n) * N, 0.0);
    for (int i = 0; i < n; ++i) {
      // Row k of u, row k of act and column k of a move together to place i, which keeps mix the
      // inverse of unmix and each activation with its own weights.
      const int k = order[i];
      std::copy_n(u.data() + static_cast<size_t>(k) * n, n, unmix.data() + static_cast<size_t>(i) * n);
      std::copy_n(act.data() + static_cast<size_t>(k) * N, N, acts.data() + static_cast<size_t>(i) * N);
      for (int j = 0; j < n; ++j) mix[static_cast<size_t>(j) * n + i] = a[static_cast<size_t>(j) * n + k];
    }
    return Status::ok;
  } catch (const std::bad_alloc&) {
    return Status::noMemory;
  }
}

// w is taken by value because the sign pass changes it; the caller's weights stay as trained.
Status finishDecomposition(int n, int64_t N, Matrix w, const Matrix& s, const double* z, Matrix& unmix, Matrix& mix,
                           std::vector<double>& acts, std::FILE* trace) {
  try {
    // Activations (n x N) = W z^T.
    std::vector<double> act(static_cast<size_t>(n) * N);
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, n, N, n, 1.0, w.data(), n, z, n, 0.0, act.data(), N);
    flipNegativeActivations(n, N, w, act, trace);
    return sortComponentsByVariance(n, N, w, s, act, unmix, mix, acts, trace);
  } catch (const std::bad_alloc&) {
    return Status::noMemory;
  }
}

uint32_t R250::nextLcg() {
  // Minimal standard generator by Schrage's factorisation.
  const int32_t hi = lcg / 127773, lo = lcg % 127773;
  // Equals 16807 * lcg mod 2^31 - 1 without leaving 32 bits. For lcg = 127773, hi is 1 and lo is
  // 0, so t = -2836 and the correction gives 2147480811, which is 16807 * 127773.
  int32_t t = 16807 * lo - 2836 * hi;
  if (t <= 0) t += 0x7FFFFFFF;
  lcg = t;
  return static_cast<uint32_t>(t);
}

void R250::seed250(uint32_t seed) {
  // Seeds of 0 and 2^31 - 1 would hold the congruential generator on one value, and seeds from
  // 2^31 on would start it negative: the seed is taken modulo 2^31 - 1, 0 becoming 1.
  lcg = static_cast<int32_t>(seed % 0x7FFFFFFFu);
  if (lcg == 0) lcg = 1;
  for (uint32_t& w : words) w = nextLcg();
  // A second run of draws sets bit 30 in about three quarters of the words. It has to follow the
  // first loop, as both advance the same lcg state.
  for (uint32_t& w : words)
    if (nextLcg() > 0x20000000u) w |= 0x40000000u;
  uint32_t mask = 0x7FFFFFFFu, bit = 0x40000000u;
  // Makes 31 words, from words[3] to words[213], linearly independent: word j has bit 30 - j set
  // and all higher bits cleared. The xor recurrence can then reach every bit pattern.
  for (int j = 0; j < 31; ++j) {
    words[3 + 7 * j] = (words[3 + 7 * j] & mask) | bit;
    mask >>= 1;
    bit >>= 1;
  }
  index = 0;
}

// Each value is the xor of those drawn 250 and 147 calls earlier, with words as a ring: index 0
// pairs with 103, 146 with 249, and 147 with 0. The xor of 31-bit words stays below 2^31, which
// the scaling in CIcaFastIca::run relies on.
uint32_t R250::next() {
  const int i = index;
  const int k = i >= 147 ? i - 147 : i + 103;
  words[i] ^= words[k];
  index = i >= 249 ? 0 : i + 1;
  return words[i];
}

// Measures how far p is from a scaled permutation, whatever the order, sign and scale of its rows:
// 0 for (0, 3; -2, 0), and 1 when all magnitudes are equal. Each row and column needs a non-zero
// entry, since its largest one is the divisor.
double amariIndex(int n, const Matrix& p) {
  if (n < 2) return 0.0;
  // Each row's (byRow) or column's sum of magnitudes over its largest, less one, summed.
  auto spread = [&](bool byRow) {
    double total = 0;
    for (int a = 0; a < n; ++a) {
      double sum = 0, big = 0;
      for (int b = 0; b < n; ++b) {
        const double v = std::fabs(byRow ? p[static_cast<size_t>(a) * n + b] : p[static_cast<size_t>(b) * n + a]);
        sum += v;
        big = std::max(big, v);
      }
      total += sum / big - 1.0;
    }
    return total;
  };
  const double rows = spread(true), cols = spread(false);
  // Each of the 2n rows and columns adds at most n - 1, so this divisor keeps the index between 0
  // and 1. It would be zero for n = 1, which the early return covers.
  return (rows + cols) / (2.0 * n * (n - 1));
}

}  // namespace icalinalg
