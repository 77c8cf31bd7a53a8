// Dense helpers of the ICA engines on LAPACK/BLAS: the symmetric eigen decomposition with a rank
// check, the sphering matrices, inverses with their status, and the r250 generator that each
// engine owns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace icalinalg {

// Row-major n x n matrices in std::vector<double>.
using Matrix = std::vector<double>;

enum class Status { ok = 1, rankDeficient = 2, lapackFailed = 3, noMemory = 4 };

// Eigenvalues ascending and eigenvectors (column i of v, row-major n x n) of the symmetric c.
// Each eigenvector is turned so that its largest entry (the first of equal magnitude) is
// positive, which makes the result independent of the LAPACK build. rankDeficient when the
// smallest eigenvalue is not above 1e-10 of the largest (or the largest is not positive).
Status symmetricEigen(int n, const Matrix& c, std::vector<double>& values, Matrix& vectors);

// The covariance x x^T / (samples - 1) of channels x samples data held sample-major (the n
// values of sample 0, then of sample 1, ...), whose channel means are already removed.
Matrix covarianceSampleMajor(int n, int64_t samples, const double* x);
// Removes each channel's mean from sample-major data.
void removeMeansSampleMajor(int n, int64_t samples, double* x);

// factor * V D^-1/2 V^T of a covariance; rankDeficient or lapackFailed leave s empty.
Status symmetricSphere(int n, const Matrix& c, double factor, Matrix& s);

// The inverse of the general n x n matrix a (DGETRF, DGETRI); lapackFailed for a singular one.
Status invert(int n, const Matrix& a, Matrix& inverse);

// out = a (m x k) * b (k x n), row-major, one DGEMM.
void multiply(int m, int n, int k, const double* a, const double* b, double* out);

// The sign pass: each component (row of the activations act, n x samples, and of w) whose
// negative values dominate (npos * N > nneg * P, N and P their sums of squares) is turned. With
// trace: "Inverting negative activations: ", each component's number, "-" before a turned one.
void flipNegativeActivations(int n, int64_t samples, Matrix& w, std::vector<double>& act, std::FILE* trace = nullptr);
// The sort pass: unmixing W S, its inverse the mixing matrix, and the activations, ordered by
// back-projected variance, largest first (components x channels, channels x components,
// components x samples, row-major). With trace: each component's number, then "Permuting the
// activation wave forms ...".
Status sortComponentsByVariance(int n, int64_t samples, const Matrix& w, const Matrix& s, const std::vector<double>& act,
                                Matrix& unmix, Matrix& mix, std::vector<double>& acts, std::FILE* trace = nullptr);
// The end of a decomposition with w trained on sphered sample-major data z = x S: activations
// W z^T, then the sign and the sort passes.
Status finishDecomposition(int n, int64_t samples, Matrix w, const Matrix& s, const double* z, Matrix& unmix,
                           Matrix& mix, std::vector<double>& acts, std::FILE* trace = nullptr);

// The r250 shift-register generator seeded by the minimal-standard congruential generator.
class R250 {
 public:
  explicit R250(uint32_t seed = 1) { seed250(seed); }
  void seed250(uint32_t seed);
  uint32_t next();

 private:
  uint32_t words[250] = {};
  int index = 0;
  int32_t lcg = 1;
  uint32_t nextLcg();
};

// The Amari index of the square product p = unmixing x mixing: 0 for a scaled permutation.
double amariIndex(int n, const Matrix& p);

}  // namespace icalinalg
