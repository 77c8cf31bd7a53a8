// The symmetric eigen solvers, the JAMA decomposition and the eigen facade: against
// numpy.linalg.eigh and eig, against Eigen's solver on many 3 x 3 matrices, residuals and
// orthogonality, the symmetric and general paths, and refused input.
#include "dsp/algebra/EVD01Std.h"

#include "dsp/algebra/EVD02Jama.h"
#include "dsp/algebra/FaceEvd.h"
#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::Matrix;

// The width is taken from the first row, so the input needs at least one row and rows of equal
// length.
CMMatrix2Dqv toMatrix(const Matrix& a) {
  CMMatrix2Dqv M(static_cast<int64_t>(a.size()), static_cast<int64_t>(a[0].size()));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[0].size(); ++j) M[i][j] = a[i][j];
  }
  return M;
}

// max over k of |A v_k - d_k v_k| with v_k column k of V.
double residual(const Matrix& a, double* const* V, const double* d) {
  const size_t n = a.size();
  double worst = 0.0;
  for (size_t k = 0; k < n; ++k) {
    for (size_t i = 0; i < n; ++i) {
      // The sum starts at -d_k v_k and adds the products of row i, so an exact pair ends at zero.
      // Where long double is wider than double, the check adds less rounding of its own to the
      // solver's error.
      long double s = -static_cast<long double>(d[k]) * V[i][k];
      for (size_t j = 0; j < n; ++j) s += static_cast<long double>(a[i][j]) * V[j][k];
      worst = std::max(worst, static_cast<double>(std::fabs(s)));
    }
  }
  return worst;
}

// The name serves twice, as the key of the stored reference values and as the trace text of a
// failure, so it must match a key in the golden data exactly.
struct SymmetricCase {
  std::string golden;
  Matrix a;
};

std::vector<SymmetricCase> symmetricCases() {
  // These inputs strain a solver in different ways. The rank 300 covariance has eigenvalues at
  // rounding level, the Hilbert matrix is badly conditioned, and the factor 2^-90 changes
  // exponents but not digits, so a fixed absolute threshold inside a solver would show up as a
  // wrong result.
  return {{"covariance 306 of rank 300", fixtures::covariance306()},
          {"covariance 306 x 2^-90", fixtures::scaled(fixtures::covariance306(), 0x1p-90)},
          {"symmetric 50", fixtures::symmetric50()},
          {"hilbert 12", fixtures::hilbert(12)}};
}

}  // namespace

TEST(EVD01Std, EigenAgreesWithEighOnCovariancesAndIllConditionedMatrices) {
  for (const SymmetricCase& c : symmetricCases()) {
    SCOPED_TRACE(c.golden);
    const std::vector<double>& w = fixtures::eighGolden(c.golden).values;
    const int n = static_cast<int>(c.a.size());
    // The reference values are in ascending order, so the largest magnitude stands at one end. For
    // a symmetric matrix that is its 2-norm, and the tolerances scale with it.
    const double norm = std::max(std::fabs(w.front()), std::fabs(w.back()));
    // The solver works in place: V goes in as the matrix and comes out with the eigenvectors in
    // its columns. The untouched c.a is needed for the residual.
    Matrix V = c.a;
    auto v = fixtures::rows(V);
    std::vector<double> d(n);
    CEVD01Stdqv evd;
    ASSERT_EQ(evd.eigen(v.data(), d.data(), n), 1);
    // The residual has to be taken before d is sorted below, because sorting breaks the link
    // between d[k] and column k of V.
    EXPECT_LE(residual(c.a, v.data(), d.data()), 1e-12 * norm);
    EXPECT_LE(fixtures::orthogonalityError(v.data(), n, n), 1e-12);
    std::sort(d.begin(), d.end());
    for (int k = 0; k < n; ++k) EXPECT_NEAR(d[k], w[k], 1e-12 * norm) << k;
  }
}

// One solver object is used for orders 3, 5, 1, 2 and 0 in turn, so leftovers of one call must not
// disturb the next.
TEST(EVD01Std, UnsortedDiagonalGrowingWorkArrayAndOrderOne) {
  CEVD01Stdqv evd;
  Matrix a = {{3, 0, 0}, {0, 1, 0}, {0, 0, 2}};
  auto v = fixtures::rows(a);
  double d[5];
  ASSERT_EQ(evd.eigen(v.data(), d, 3), 1);
  // A diagonal matrix comes back in its own order, 3, 1, 2, with the identity as vectors: this
  // solver does not sort, and callers who need an order must sort values and columns together.
  EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(a, fixtures::identity(3));

  // The leading 5 x 5 block of a symmetric matrix is symmetric too. Going from order 3 to 5 needs
  // more work space than the call before.
  const Matrix five = fixtures::symmetric50();
  Matrix b(5, std::vector<double>(5));
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) b[i][j] = five[i][j];
  }
  const Matrix original = b;
  auto bv = fixtures::rows(b);
  ASSERT_EQ(evd.eigen(bv.data(), d, 5), 1);
  EXPECT_LE(residual(original, bv.data(), d), 1e-14);

  Matrix one = {{-4.5}};
  auto ov = fixtures::rows(one);
  ASSERT_EQ(evd.eigen(ov.data(), d, 1), 1);
  EXPECT_EQ(d[0], -4.5);
  EXPECT_EQ(one[0][0], 1.0);

  // The NaN stands above the diagonal with a plain 0 below it, so looking at the lower triangle
  // alone would miss it.
  Matrix bad = {{1, std::numeric_limits<double>::quiet_NaN()}, {0, 1}};
  auto badv = fixtures::rows(bad);
  EXPECT_EQ(evd.eigen(badv.data(), d, 2), 0);
  EXPECT_EQ(evd.eigen(ov.data(), d, 0), 0);
}

TEST(EVD01Std, Eig33AgainstEigenOnAThousandMatrices) {
  CEVD01Stdqv evd;
  for (int trial = 0; trial < 1000; ++trial) {
    SCOPED_TRACE(trial);
    // The seed follows from the trial number, so a failing trial can be repeated alone. Adding the
    // transpose gives exact symmetry, since r[i][j] + r[j][i] rounds the same in either order.
    Matrix r = fixtures::uniform(3, 3, 1000 + static_cast<uint64_t>(trial));
    Matrix a(3, std::vector<double>(3));
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[i][j] = r[i][j] + r[j][i];
    }
    if (trial % 7 == 0) a[0][2] = a[2][0] = 0.0;  // the path without the reflection
    // Trials 0, 77, 154 and so on meet this condition and the one above, which covers the zero
    // corner at tiny scale as well.
    if (trial % 11 == 0) a = fixtures::scaled(a, 1e-26);
    Eigen::Matrix3d e;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) e(i, j) = a[i][j];
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> reference(e);
    Matrix V = a;
    auto v = fixtures::rows(V);
    double d[3];
    ASSERT_EQ(evd.eig33(v.data(), d), 1);
    const double norm = reference.eigenvalues().cwiseAbs().maxCoeff();
    // Eigen lists the values in ascending order and eig33 in descending order, hence the index 2 -
    // k: the first value here is compared with the last one there.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], reference.eigenvalues()(2 - k), 1e-14 * norm);
    EXPECT_GE(d[0], d[1]);
    EXPECT_GE(d[1], d[2]);
    EXPECT_LE(residual(a, v.data(), d), 1e-14 * norm);
    EXPECT_LE(fixtures::orthogonalityError(v.data(), 3, 3), 1e-14);
  }
  Matrix diagonal = {{1, 0, 0}, {0, 5, 0}, {0, 0, 3}};
  auto v = fixtures::rows(diagonal);
  double d[3];
  ASSERT_EQ(evd.eig33(v.data(), d), 1);
  EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{5, 3, 1}));
  // Read by columns: the value 5 belongs to the second axis, 3 to the third and 1 to the first.
  // Exact equality holds because a diagonal input needs no rotation that rounds.
  EXPECT_EQ(diagonal, (Matrix{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));
}

TEST(EVD01Std, Geig22AgainstScipyAndSingularB) {
  CEVD01Stdqv evd;
  for (const fixtures::GoldenGeig22& g : fixtures::goldenGeig22()) {
    SCOPED_TRACE(g.name);
    Matrix A = {{g.a[0], g.a[1]}, {g.a[2], g.a[3]}};
    Matrix B = {{g.b[0], g.b[1]}, {g.b[2], g.b[3]}};
    Matrix X(2, std::vector<double>(2));
    auto a = fixtures::rows(A);
    auto b = fixtures::rows(B);
    auto x = fixtures::rows(X);
    double lambda[2];
    ASSERT_EQ(evd.geig22(a.data(), b.data(), x.data(), lambda), 1);
    const double scale = std::max(std::fabs(g.lambda[0]), std::fabs(g.lambda[1]));
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(lambda[k], g.lambda[k], 1e-14 * scale);
      // Here the vectors are the rows of X, not the columns as in eigen and eig33: row k belongs
      // to lambda[k]. Their signs and lengths are compared too, so the normalisation is part of
      // the contract.
      EXPECT_NEAR(X[k][0], g.x[2 * k], 1e-13);
      EXPECT_NEAR(X[k][1], g.x[2 * k + 1], 1e-13);
    }
  }
  Matrix A = {{2, 1}, {1, 3}};
  // The determinant is 1 x 4 - 2 x 2 = 0 exactly, and geig22 reports it by returning 0.
  Matrix singular = {{1, 2}, {2, 4}};
  Matrix X(2, std::vector<double>(2));
  auto a = fixtures::rows(A);
  auto s = fixtures::rows(singular);
  auto x = fixtures::rows(X);
  double lambda[2];
  EXPECT_EQ(evd.geig22(a.data(), s.data(), x.data(), lambda), 0);
  // A = 2 B: one double eigenvalue, the discriminant rounds to about 0.
  Matrix B = {{0.3, 0.1}, {0.1, 0.7}};
  Matrix twice = fixtures::scaled(B, 2.0);
  auto b = fixtures::rows(B);
  auto t = fixtures::rows(twice);
  ASSERT_EQ(evd.geig22(t.data(), b.data(), x.data(), lambda), 1);
  // The tolerance is much wider than above because a discriminant wrong by about 1e-16 moves its
  // square root by about 1e-8.
  EXPECT_NEAR(lambda[0], 2.0, 1e-7);
  EXPECT_NEAR(lambda[1], 2.0, 1e-7);
  // A discriminant that rounds to slightly below zero must not reach the vectors as a NaN from the
  // square root.
  EXPECT_FALSE(std::isnan(X[0][0]));
}

TEST(EVD02Jama, SymmetricPathAscendingOrthonormalAndWithinRounding) {
  for (const SymmetricCase& c : symmetricCases()) {
    SCOPED_TRACE(c.golden);
    const std::vector<double>& w = fixtures::eighGolden(c.golden).values;
    const int n = static_cast<int>(c.a.size());
    const double norm = std::max(std::fabs(w.front()), std::fabs(w.back()));
    CMMatrix2Dqv A = toMatrix(c.a);
    CEVD02Jama evd;
    ASSERT_EQ(evd.EigenvalueDecomposition(&A), 1);
    EXPECT_EQ(evd.m_nSymmetric, 1);
    // The getter hands over a new matrix that the caller must delete, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CMMatrix2Dqv> V(evd.getEigVctM());
    ASSERT_NE(V, nullptr);
    EXPECT_LE(residual(c.a, V->getDataPP(), evd.getRealEigenvalues()), 1e-12 * norm);
    EXPECT_LE(fixtures::orthogonalityError(V->getDataPP(), n, n), 1e-12);
    for (int k = 0; k < n; ++k) {
      // No sorting first, unlike the test of CEVD01Stdqv: the ascending order is itself part of
      // what is checked.
      EXPECT_NEAR(evd.getRealEigenvalues()[k], w[k], 1e-12 * norm) << k;
      EXPECT_EQ(evd.getImagEigenvalues()[k], 0.0);
    }
  }
  // Off by one unit in the last place, as a product B C B^T comes out: still symmetric.
  Matrix a = fixtures::symmetric50();
  a[3][7] = std::nextafter(a[3][7], 10.0);
  CMMatrix2Dqv A = toMatrix(a);
  CEVD02Jama evd;
  ASSERT_EQ(evd.EigenvalueDecomposition(&A), 1);
  EXPECT_EQ(evd.m_nSymmetric, 1);
  // 0.01 is far beyond rounding, so the same object must now switch to the general path and reset
  // its flag from 1 to 0.
  a[3][7] += 0.01;
  A = toMatrix(a);
  ASSERT_EQ(evd.EigenvalueDecomposition(&A), 1);
  EXPECT_EQ(evd.m_nSymmetric, 0);
}

TEST(EVD02Jama, GeneralPathAgainstNumpyEig) {
  const Matrix g = fixtures::general6();
  CMMatrix2Dqv A = toMatrix(g);
  CEVD02Jama evd;
  ASSERT_EQ(evd.EigenvalueDecomposition(&A), 1);
  EXPECT_EQ(evd.m_nSymmetric, 0);
  std::vector<std::pair<double, double>> ours;
  for (int k = 0; k < 6; ++k) ours.emplace_back(evd.getRealEigenvalues()[k], evd.getImagEigenvalues()[k]);
  // Pairs sort by real part and then by imaginary part, so of two conjugates with equal real parts
  // the negative one comes first. The reference arrays have to follow the same order.
  std::sort(ours.begin(), ours.end());
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(ours[k].first, fixtures::kGeneral6Real[k], 1e-13);
    EXPECT_NEAR(ours[k].second, fixtures::kGeneral6Imag[k], 1e-13);
  }
  // A V = V D with the block diagonal D.
  std::unique_ptr<CMMatrix2Dqv> V(evd.getEigVctM());
  std::unique_ptr<CMMatrix2Dqv> D(evd.getEigValDiagM());
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      // A complex pair takes two real columns of V and a 2 x 2 block of D. The right side
      // therefore needs the full sum over k; scaling column j by one value would hold for real
      // eigenvalues alone.
      double av = 0.0, vd = 0.0;
      for (int k = 0; k < 6; ++k) {
        av += g[i][k] * (*V)[k][j];
        vd += (*V)[i][k] * (*D)[k][j];
      }
      EXPECT_NEAR(av, vd, 1e-13);
    }
  }
}

TEST(EVD02Jama, SmallGeneralMatricesSizesAndRefusals) {
  CEVD02Jama evd;
  // A quarter turn has the eigenvalues +i and -i, with the positive imaginary part listed first.
  // In D that +1 stands right of the diagonal in row 0, and the -1 left of it in row 1.
  CMMatrix2Dqv rotation = toMatrix({{0, -1}, {1, 0}});
  ASSERT_EQ(evd.EigenvalueDecomposition(&rotation), 1);
  EXPECT_EQ(evd.getRealEigenvalues()[0], 0.0);
  EXPECT_EQ(evd.getRealEigenvalues()[1], 0.0);
  EXPECT_EQ(evd.getImagEigenvalues()[0], 1.0);
  EXPECT_EQ(evd.getImagEigenvalues()[1], -1.0);
  CMMatrix2Dqv D;
  ASSERT_EQ(evd.getD(&D), 1);
  EXPECT_EQ(D[0][0], 0.0);
  EXPECT_EQ(D[0][1], 1.0);
  EXPECT_EQ(D[1][0], -1.0);
  EXPECT_EQ(D[1][1], 0.0);

  // Zero is a double eigenvalue with a single eigenvector direction, so the values are checked
  // here and not the vectors.
  CMMatrix2Dqv nilpotent = toMatrix({{0, 1}, {0, 0}});
  ASSERT_EQ(evd.EigenvalueDecomposition(&nilpotent), 1);
  EXPECT_EQ(evd.m_nSymmetric, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(evd.getRealEigenvalues()[k], 0.0);
    EXPECT_EQ(evd.getImagEigenvalues()[k], 0.0);
  }

  CMMatrix2Dqv three = toMatrix(fixtures::hilbert(3)), five = toMatrix(fixtures::general6());
  ASSERT_EQ(evd.EigenvalueDecomposition(&three), 1);
  EXPECT_EQ(evd.m_n, 3);
  CMMatrix2Dqv five5 = toMatrix(fixtures::hilbert(5));
  // The order grows from 3 to 5 on the same object, so its arrays must be sized again.
  ASSERT_EQ(evd.EigenvalueDecomposition(&five5), 1);
  EXPECT_EQ(evd.m_n, 5);
  // The vector is passed in without a size and takes the length 5 from the call.
  CMMatrix1Dqv d;
  ASSERT_EQ(evd.getRealEigenvalueM1(&d), 1);
  EXPECT_EQ(d.getSize(), 5);
  CEVD02Jama copy(evd);
  // Different addresses with equal values: the copy has arrays of its own and can outlive the
  // source.
  EXPECT_NE(copy.getRealEigenvalues(), evd.getRealEigenvalues());
  EXPECT_EQ(copy.getRealEigenvalues()[4], evd.getRealEigenvalues()[4]);

  CMMatrix2Dqv empty;
  EXPECT_EQ(evd.EigenvalueDecomposition(&empty), 0);
  CMMatrix2Dqv wide(2, 3, 1.0);
  EXPECT_EQ(evd.EigenvalueDecomposition(&wide), 0);
  // The symmetric routine can be called directly, so it must check shape and values itself and not
  // rely on EigenvalueDecomposition.
  EXPECT_EQ(evd.EVD01Sym(&wide), 0);
  // A value that is not a number would keep the QR iteration from ever converging.
  Matrix bad = fixtures::general6();
  bad[2][4] = std::numeric_limits<double>::quiet_NaN();
  CMMatrix2Dqv B = toMatrix(bad);
  EXPECT_EQ(evd.EigenvalueDecomposition(&B), 0);
  EXPECT_EQ(evd.EVD01Sym(&B), 0);
}

TEST(FaceEvd, TheTwoSolversAndTheirOrders) {
  CFaceEvdqv face;
  EXPECT_EQ(face.m_nEvdType, CFaceEvd::kRecipes);
  CMMatrix2Dqv A = toMatrix({{2, 0}, {0, 5}});
  CMMatrix2Dqv V;
  CMMatrix1Dqv d;  // sized by the facade
  ASSERT_EQ(face.evdM(&A, &V, &d), 1);
  EXPECT_EQ(d[0], 2.0);
  EXPECT_EQ(d[1], 5.0);
  EXPECT_EQ(V[0][0], 1.0);
  EXPECT_EQ(V[0][1], 0.0);

  face.m_nEvdType = CFaceEvd::kJama;
  // The larger value comes first on purpose. This solver sorts ascending, so the columns of V
  // change places: 2 leads, and its vector lies along the second axis.
  CMMatrix2Dqv B = toMatrix({{5, 0}, {0, 2}});
  ASSERT_EQ(face.evdM(&B, &V, &d), 1);
  EXPECT_EQ(d[0], 2.0);
  EXPECT_EQ(d[1], 5.0);
  EXPECT_EQ(V[0][0], 0.0);
  // An eigenvector may come out with either sign, so the size of the entry is compared.
  EXPECT_EQ(std::fabs(V[1][0]), 1.0);
  EXPECT_EQ(B[0][0], 5.0);  // A is kept

  CMMatrix2Dqv rotation = toMatrix({{0, -1}, {1, 0}});
  ASSERT_EQ(face.evdM(&rotation, &V, &d), 1);
  EXPECT_EQ(d[0], 0.0);  // only the real parts
  // Both outputs are required; leaving out either the values or the vectors is refused.
  EXPECT_EQ(face.evdM(&rotation, &V, nullptr), 0);
  EXPECT_EQ(face.evdM(&rotation, nullptr, &d), 0);

  CFaceEvdqv recipes;
  CMMatrix2Dqv wide(2, 3, 1.0);
  EXPECT_EQ(recipes.evdM(&wide, &V, &d), 0);
  CFaceEvdqv copy;
  // Assignment carries the solver choice along, here replacing the default.
  copy = face;
  EXPECT_EQ(copy.m_nEvdType, CFaceEvd::kJama);
}
