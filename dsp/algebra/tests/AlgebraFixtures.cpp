// The test matrices and the references of scripts/make_algebra_goldens.py.
#include "dsp/algebra/tests/AlgebraFixtures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fixtures {

namespace {

// Builds the matrices for the algebra tests and hands out the stored reference values. Random
// entries come from a counter-based generator that computes value number index of a seed directly
// and keeps no state, so a matrix depends only on its shape, seed and range. svdFixture and the
// builders at the end combine these pieces with fixed seeds; a changed seed or fill order would no
// longer match the references. The reference lists are copied once into function-local statics,
// and lookups by name return references into them.
uint64_t splitmix(uint64_t seed, uint64_t index) {
  uint64_t z = seed + (index + 1) * 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return (z ^ (z >> 31)) >> 11;
}

#include "dsp/algebra/tests/data/AlgebraGoldens.inc"

template <size_t N>
std::vector<double> vec(const double (&a)[N]) {
  return std::vector<double>(a, a + N);
}

}  // namespace

Matrix uniform(int rows, int cols, uint64_t seed) {
  Matrix a(rows, std::vector<double>(cols));
  uint64_t k = 0;
  for (auto& row : a) {
    // The generator delivers 53 bits, which a double holds exactly. 0 maps to -1, 2^52 to 0 and
    // the largest value, 2^53 - 1, to 1 - 2^-52, so 1 itself is not reached.
    for (double& x : row) x = static_cast<double>(splitmix(seed, k++)) * 0x1p-53 * 2.0 - 1.0;
  }
  return a;
}

Matrix integers(int rows, int cols, uint64_t seed, int k) {
  Matrix a(rows, std::vector<double>(cols));
  uint64_t i = 0;
  for (auto& row : a) {
    // For k = 5 the remainder modulo 11 runs from 0 to 10 and the result from -5 to 5. The cast to
    // a signed type has to come before the subtraction, which would otherwise wrap around for
    // small remainders.
    for (double& x : row) x = static_cast<double>(static_cast<int64_t>(splitmix(seed, i++) % (2 * k + 1)) - k);
  }
  return a;
}

Matrix hilbert(int n) {
  Matrix a(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] = 1.0 / (static_cast<double>(i) + static_cast<double>(j) + 1.0);
  }
  return a;
}

Matrix product(const Matrix& a, const Matrix& b) {
  // Both factors need at least one row, and the columns of a must match the rows of b.
  const size_t m = a.size(), n = b[0].size(), k = b.size();
  Matrix c(m, std::vector<double>(n, 0.0));
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j < n; ++j) {
      double s = 0.0;
      for (size_t l = 0; l < k; ++l) s += a[i][l] * b[l][j];
      c[i][j] = s;
    }
  }
  return c;
}

Matrix transpose(const Matrix& a) {
  Matrix t(a[0].size(), std::vector<double>(a.size()));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[0].size(); ++j) t[j][i] = a[i][j];
  }
  return t;
}

Matrix scaled(Matrix a, double factor) {
  for (auto& row : a) {
    for (double& x : row) x *= factor;
  }
  return a;
}

Matrix identity(int n) {
  Matrix a(n, std::vector<double>(n, 0.0));
  for (int i = 0; i < n; ++i) a[i][i] = 1.0;
  return a;
}

Matrix svdFixture(const std::string& name) {
  if (name == "random 300x300") return uniform(300, 300, 1);
  if (name == "tall 40x12") return uniform(40, 12, 2);
  // Reuses seed 2, so this is the same matrix as the plain fixture. A power of two scales these
  // entries without rounding, whereas 1e-13 below rounds them.
  if (name == "tall 40x12 x 2^-43") return scaled(uniform(40, 12, 2), 0x1p-43);
  if (name == "tall 40x12 x 2^43") return scaled(uniform(40, 12, 2), 0x1p43);
  if (name == "tall 40x12 x 1e-13") return scaled(uniform(40, 12, 2), 1e-13);
  // A 4 x 2 times a 2 x 3 factor limits the rank to 2, and the small integers make the product
  // exact.
  if (name == "rank 2 4x3") return product(integers(4, 2, 3, 5), integers(2, 3, 4, 5));
  if (name == "rank 3 5x5") return product(integers(5, 3, 5, 5), integers(3, 5, 6, 5));
  if (name == "rank 3 5x5 x 1e-13") return scaled(product(integers(5, 3, 5, 5), integers(3, 5, 6, 5)), 1e-13);
  if (name == "hilbert 8") return hilbert(8);
  if (name == "hilbert 12") return hilbert(12);
  if (name == "1x1") return {{-3.0}};
  if (name == "zeros 5x3") return Matrix(5, std::vector<double>(3, 0.0));
  if (name == "2x2 identity") return identity(2);
  if (name == "306x3 with a 1e-16 column") {
    Matrix a = uniform(306, 3, 8);
    // The squared norm of this column is at most 306 * 1e-32 = 3.06e-30, so an absolute threshold
    // of 1e-20 would take the column for zero.
    for (auto& row : a) row[2] *= 1e-16;
    return a;
  }
  throw std::invalid_argument("no fixture " + name);
}

std::vector<double*> rows(Matrix& a) {
  std::vector<double*> p;
  for (auto& row : a) p.push_back(row.data());
  return p;
}

double maxAbs(const Matrix& a) {
  double best = 0.0;
  for (const auto& row : a) {
    for (double x : row) best = std::max(best, std::fabs(x));
  }
  return best;
}

double reconstructionError(const Matrix& a, double* const* U, const double* S, double* const* V) {
  const size_t m = a.size(), n = a[0].size();
  double worst = 0.0;
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j < n; ++j) {
      long double s = 0.0L;
      // The sum runs in long double so that, where that type is wider than double, the check adds
      // little rounding of its own to the error it measures.
      for (size_t k = 0; k < n; ++k) s += static_cast<long double>(U[i][k]) * S[k] * V[j][k];
      worst = std::max(worst, static_cast<double>(std::fabs(s - a[i][j])));
    }
  }
  return worst;
}

double orthogonalityError(double* const* Q, int rows, int cols) {
  double worst = 0.0;
  for (int a = 0; a < cols; ++a) {
    // Q^T Q is symmetric, so pairs with b >= a are enough. b = a tests the length of a column
    // against 1, the others test right angles against 0.
    for (int b = a; b < cols; ++b) {
      long double s = 0.0L;
      for (int i = 0; i < rows; ++i) s += static_cast<long double>(Q[i][a]) * Q[i][b];
      worst = std::max(worst, static_cast<double>(std::fabs(s - (a == b ? 1.0L : 0.0L))));
    }
  }
  return worst;
}

const std::vector<GoldenSvd>& goldenSvd() {
  // Initialised on the first call and kept until the program ends, so references into the list
  // stay valid.
  static const std::vector<GoldenSvd> all(std::begin(kGoldenSvd), std::end(kGoldenSvd));
  return all;
}

const std::vector<GoldenMatrix>& goldenPinv() {
  static const std::vector<GoldenMatrix> all(std::begin(kGoldenPinv), std::end(kGoldenPinv));
  return all;
}

const std::vector<GoldenVector>& goldenEigh() {
  static const std::vector<GoldenVector> all(std::begin(kGoldenEigh), std::end(kGoldenEigh));
  return all;
}

const std::vector<GoldenGeig22>& goldenGeig22() {
  static const std::vector<GoldenGeig22> all(std::begin(kGoldenGeig22), std::end(kGoldenGeig22));
  return all;
}

const GoldenSvd& svdGolden(const std::string& name) {
  for (const GoldenSvd& g : goldenSvd()) {
    if (name == g.name) return g;
  }
  throw std::invalid_argument("no golden " + name);
}

const GoldenVector& eighGolden(const std::string& name) {
  for (const GoldenVector& g : goldenEigh()) {
    if (name == g.name) return g;
  }
  throw std::invalid_argument("no golden " + name);
}

// A const at namespace scope would be local to this source file; the extern declaration in the
// header gives it external linkage.
const int kCovarianceRank = kGoldenCovarianceRank;
// Filled during static initialisation, so initialisers of globals in other source files must not
// rely on it: the order between files is not fixed.
const std::vector<double> kGeneral6Real = vec(kGoldenGeneral6Real);
const std::vector<double> kGeneral6Imag = vec(kGoldenGeneral6Imag);
const double kDet50 = kGoldenDet50;
const std::vector<double> kCholesky10 = vec(kGoldenCholesky10);
const int kSemidefiniteRank = kGoldenSemidefiniteRank;
const std::vector<double> kLstsq40x12 = vec(kGoldenLstsq40x12);

Matrix covariance306() {
  // X has 300 columns, so the 306 x 306 product has rank at most 300 and at least six zero
  // eigenvalues. Its entries are at most 300 * 64 = 19200 in magnitude and therefore exact.
  const Matrix x = integers(306, 300, 9, 8);
  return product(x, transpose(x));
}

Matrix symmetric50() {
  Matrix a = uniform(50, 50, 10);
  Matrix s = a;
  for (int i = 0; i < 50; ++i) {
    // Reads only a, which stays unchanged while s is filled. Floating-point addition commutes, so
    // s is symmetric to the last bit.
    for (int j = 0; j < 50; ++j) s[i][j] = a[i][j] + a[j][i];
  }
  return s;
}

Matrix general6() { return uniform(6, 6, 11); }

Matrix spd10() {
  const Matrix x = integers(10, 10, 13, 3);
  Matrix a = product(x, transpose(x));
  // X X^T has no negative eigenvalue, so adding 10 to the diagonal lifts them all to at least 10.
  for (int i = 0; i < 10; ++i) a[i][i] += 10.0;
  return a;
}

Matrix semidefinite8() {
  // Five columns limit the rank to 5, which leaves at least three zero eigenvalues in the 8 x 8
  // product.
  const Matrix x = integers(8, 5, 15, 3);
  return product(x, transpose(x));
}

Matrix det50() { return uniform(50, 50, 12); }

std::vector<double> lstsqRightSide() {
  // The 40 entries match the row count of the 40 x 12 fixtures.
  const Matrix b = uniform(40, 1, 14);
  std::vector<double> v;
  for (const auto& row : b) v.push_back(row[0]);
  return v;
}

}  // namespace fixtures
