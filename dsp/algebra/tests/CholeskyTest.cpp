// Cholesky factorisations: the factor against numpy.linalg.cholesky, nullity against
// matrix_rank, covariances in SI units, rounding-level asymmetry, the solves' checks, and the
// inverse factor in place.
#include "dsp/algebra/Cholesky.h"

#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "outside/matrix/Matrix2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using fixtures::Matrix;

// Stores the lower triangle row by row, so entry (i, j) with j <= i lands at i(i + 1)/2 + j: order
// 10 gives 55 values and [9][9] sits at index 54. Entries above the diagonal are never read.
std::vector<double> packed(const Matrix& a) {
  std::vector<double> p;
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j <= i; ++j) p.push_back(a[i][j]);
  }
  return p;
}

// Reaches the protected submatrix factorisation.
class SubmatrixCholesky : public CCholeskyD01 {
 public:
  using CCholeskyD01::subchl;
};

}  // namespace

TEST(Cholesky, FactorsAgreeWithNumpyAtAnyScale) {
  const Matrix spd = fixtures::spd10();
  // Scaling A by s scales its factor by sqrt(s), which is why both the goldens and the tolerances
  // below are multiplied by root.
  for (double scale : {1.0, 1e-26, 0x1p-90}) {
    SCOPED_TRACE(scale);
    const Matrix a = fixtures::scaled(spd, scale);
    const double root = std::sqrt(scale);
    // The pointers alias a, which is const and is used again by the later factorisations, so the
    // routines given them must only read.
    auto rows = fixtures::rows(const_cast<Matrix&>(a));

    CCholeskyD03 jama;
    ASSERT_EQ(jama.cholesky(rows.data(), 10), 1);
    // getL hands over a matrix that the caller has to delete.
    std::unique_ptr<CMMatrix2Dqv> L(jama.getL());
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 10; ++j) EXPECT_NEAR((*L)[i][j], fixtures::kCholesky10[i * 10 + j] * root, 1e-13 * root);
    }

    std::vector<double> u(55);
    // Both start at -1 so that an output the routine never wrote cannot pass as 0.
    int64_t nullity = -1, fault = -1;
    ASSERT_EQ(CCholeskyD01().cholesky(packed(a).data(), 10, 55, u.data(), nullity, fault), 1);
    EXPECT_EQ(nullity, 0);
    EXPECT_EQ(fault, 0);
    // Index 54 is the last packed diagonal entry, 99 the same entry in the full 10 x 10 golden.
    // Its pivot depends on the whole elimination before it.
    EXPECT_NEAR(u[54], fixtures::kCholesky10[99] * root, 1e-13 * root);

    Matrix R(10, std::vector<double>(10, 0.0));
    auto r = fixtures::rows(R);
    int nullity2 = -1;
    CCholeskyD02().cholesky(rows.data(), r.data(), 10, nullity2);
    EXPECT_EQ(nullity2, 0);  // an absolute pivot threshold would call every SI pivot null
    for (int i = 0; i < 10; ++i) {
      // This factor is upper triangular, so R[i][j] is held against L[j][i], hence the swapped
      // golden index j * 10 + i.
      for (int j = i; j < 10; ++j) EXPECT_NEAR(R[i][j], fixtures::kCholesky10[j * 10 + i] * root, 1e-13 * root);
    }
  }
}

TEST(Cholesky, NullityOfSemidefiniteMatricesIsTheirRankDeficiency) {
  const Matrix psd = fixtures::semidefinite8();
  const int expected = 8 - fixtures::kSemidefiniteRank;
  for (double scale : {1.0, 1e-26}) {
    SCOPED_TRACE(scale);
    const Matrix a = fixtures::scaled(psd, scale);
    std::vector<double> u(36);
    int64_t nullity = -1, fault = -1;
    // A semidefinite matrix counts as success here: the return is 1 with fault 0, and the
    // deficiency is reported through nullity alone.
    ASSERT_EQ(CCholeskyD01().cholesky(packed(a).data(), 8, 36, u.data(), nullity, fault), 1);
    EXPECT_EQ(nullity, expected);
    EXPECT_EQ(fault, 0);

    Matrix R(8, std::vector<double>(8, 0.0));
    auto r = fixtures::rows(R);
    auto rows = fixtures::rows(const_cast<Matrix&>(a));
    int nullity2 = -1;
    CCholeskyD02().cholesky(rows.data(), r.data(), 8, nullity2);
    EXPECT_EQ(nullity2, expected);
    int zeroRows = 0;
    // A null pivot must leave an exact 0.0 on the diagonal, not a small residue, so the zeros can
    // be counted and must match the reported nullity.
    for (int i = 0; i < 8; ++i) zeroRows += R[i][i] == 0.0 ? 1 : 0;
    EXPECT_EQ(zeroRows, expected);

    // JAMA: not positive definite, and the solves refuse.
    CCholeskyD03 jama;
    EXPECT_EQ(jama.cholesky(rows.data(), 8), 0);
    // x is filled with -1 to show that a refused solve leaves the output untouched.
    std::vector<double> b(8, 1.0), x(8, -1.0);
    EXPECT_EQ(jama.cholesky1DSolve(b.data(), x.data(), 8), 0);
    EXPECT_EQ(x[0], -1.0);
  }
}

TEST(Cholesky, As6FaultCodes) {
  const Matrix spd = fixtures::spd10();
  const std::vector<double> p = packed(spd);
  std::vector<double> u(55);
  int64_t nullity = 0, fault = 0;
  // Order 10 needs 55 packed values; a stated length of 54 is one short and gives fault 3.
  EXPECT_EQ(CCholeskyD01().cholesky(p.data(), 10, 54, u.data(), nullity, fault), 0);
  EXPECT_EQ(fault, 3);
  // An order of zero gives fault 1.
  EXPECT_EQ(CCholeskyD01().cholesky(p.data(), 0, 55, u.data(), nullity, fault), 0);
  EXPECT_EQ(fault, 1);
  // The second pivot is 1 - 2 * 2 = -3, so no real factor exists and the fault is 2.
  const std::vector<double> indefinite = {1, 2, 1};  // [[1, 2], [2, 1]]
  EXPECT_EQ(CCholeskyD01().cholesky(indefinite.data(), 2, 3, u.data(), nullity, fault), 0);
  EXPECT_EQ(fault, 2);
  // The NaN reaches the second pivot. Comparisons with NaN are false, so a pivot test that only
  // asks for "negative" would let it pass; it has to end in fault 2 as well.
  const std::vector<double> nan = {1, std::numeric_limits<double>::quiet_NaN(), 1};
  EXPECT_EQ(CCholeskyD01().cholesky(nan.data(), 2, 3, u.data(), nullity, fault), 0);
  EXPECT_EQ(fault, 2);
}

TEST(Cholesky, As6SubmatrixAndItsDeterminant) {
  const Matrix a = fixtures::spd10();
  const std::vector<double> p = packed(a);
  // Rows and columns 2, 5 and 9 (1-based), listed in either order.
  for (const std::vector<int64_t>& b : {std::vector<int64_t>{2, 5, 9}, std::vector<int64_t>{9, 2, 5}}) {
    Matrix sub(3, std::vector<double>(3));
    for (int i = 0; i < 3; ++i) {
      // The list is 1-based, hence the - 1. In the order 9, 2, 5 some pairs point above the
      // diagonal, where packed storage holds nothing, so the routine has to use the mirrored
      // entry.
      for (int j = 0; j < 3; ++j) sub[i][j] = a[b[i] - 1][b[j] - 1];
    }
    // Expansion along the first row gives a determinant independent of any factor. Reordering rows
    // and columns alike leaves it unchanged.
    const double det = sub[0][0] * (sub[1][1] * sub[2][2] - sub[1][2] * sub[2][1]) -
                       sub[0][1] * (sub[1][0] * sub[2][2] - sub[1][2] * sub[2][0]) +
                       sub[0][2] * (sub[1][0] * sub[2][1] - sub[1][1] * sub[2][0]);
    std::vector<double> u(6);
    int64_t nullity = -1, fault = -1;
    double d = 0.0;
    ASSERT_EQ(SubmatrixCholesky().subchl(p.data(), b.data(), 3, u.data(), nullity, fault, 10, d), 1);
    EXPECT_EQ(fault, 0);
    EXPECT_EQ(nullity, 0);
    EXPECT_NEAR(d, det, 1e-12 * det);
    // The first factor entry comes from the first listed index, so for 9, 2, 5 it is the root of
    // a[8][8]: the list order is kept, not sorted.
    EXPECT_NEAR(u[0], std::sqrt(sub[0][0]), 1e-15 * u[0]);
  }
}

TEST(Cholesky, JamaToleratesRoundingAsymmetryAndSolves) {
  Matrix a = fixtures::spd10();
  a[0][1] = std::nextafter(a[0][1], 1e9);  // as a product B C B^T comes out
  auto rows = fixtures::rows(a);
  CCholeskyD03 jama;
  ASSERT_EQ(jama.cholesky(rows.data(), 10), 1);
  EXPECT_EQ(jama.m_nSPD, 1);
  const std::vector<double> truth = {1, -1, 2, 0, 3, -2, 1, 1, 0, 5};
  std::vector<double> b(10, 0.0), x(10);
  for (int i = 0; i < 10; ++i) {
    // b is built from a known solution, so the solve has to give truth back.
    for (int j = 0; j < 10; ++j) b[i] += a[i][j] * truth[j];
  }
  ASSERT_EQ(jama.cholesky1DSolve(b.data(), x.data(), 10), 1);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(x[i], truth[i], 1e-12);

  Matrix B(10, std::vector<double>(2)), X(10, std::vector<double>(2));
  // The second column is doubled, so its solution must be 2 * truth; a solver that mixed up the
  // columns would show.
  for (int i = 0; i < 10; ++i) B[i] = {b[i], 2 * b[i]};
  auto bp = fixtures::rows(B);
  auto xp = fixtures::rows(X);
  ASSERT_EQ(jama.cholesky2DSolve(bp.data(), xp.data(), 10, 2), 1);
  ASSERT_EQ(jama.cholesky2DSolveO(bp.data(), xp.data(), 10, 2), 1);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(X[i][1], 2 * truth[i], 1e-12);
  EXPECT_EQ(jama.cholesky2DSolve(bp.data(), xp.data(), 9, 2), 0);  // rows must be the order
  EXPECT_EQ(jama.cholesky1DSolve(b.data(), x.data(), 9), 0);

  CCholeskyD03 copy(jama);
  // Copies must own their factor: different storage, equal values. The assignment of the face
  // below follows the same rule for the object it points to.
  EXPECT_NE(copy.m_L, jama.m_L);
  EXPECT_EQ(copy.m_L[9][9], jama.m_L[9][9]);
  CFaceCholeskyqv face;
  face.m_pCholesky = new CCholeskyD03(jama);
  CFaceCholeskyqv faceCopy;
  faceCopy = face;
  EXPECT_NE(faceCopy.m_pCholesky, face.m_pCholesky);
  EXPECT_EQ(faceCopy.m_pCholesky->m_nSPD, 1);

  a[0][1] += 0.5;  // really asymmetric
  CCholeskyD03 other;
  // rows still points into a, so this call sees the changed entry.
  EXPECT_EQ(other.cholesky(rows.data(), 10), 0);
  EXPECT_NE(other.m_L[9][9], 0.0);  // the factor is still computed from the lower triangle
}

TEST(Cholesky, InverseFactorInPlace) {
  CCholeskyD3x3 c3;
  CMMatrix2Dqv I(3, 3);
  for (int i = 0; i < 3; ++i) I[i][i] = 1.0;
  ASSERT_EQ(c3.cholinv3x(&I), 1);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(I[i][j], i == j ? 1.0 : 0.0);
  }
  CMMatrix2Dqv D(3, 3);
  D[0][0] = 4;
  D[1][1] = 9;
  D[2][2] = 16;
  // The factor of diag(4, 9, 16) is diag(2, 3, 4), so the result is diag(1/2, 1/3, 1/4). Only 1/3
  // is not exact in binary and needs the looser comparison.
  ASSERT_EQ(c3.cholinv3x(&D), 1);
  EXPECT_EQ(D[0][0], 0.5);
  EXPECT_DOUBLE_EQ(D[1][1], 1.0 / 3.0);
  EXPECT_EQ(D[2][2], 0.25);

  // L^-1 A L^-T = I for a covariance of source orientations, in T^2 m^2.
  Matrix a = fixtures::scaled(fixtures::product(fixtures::uniform(3, 5, 3), fixtures::transpose(fixtures::uniform(3, 5, 3))), 1e-20);
  // The routine overwrites its argument, so a is kept for the check below.
  Matrix inv = a;
  auto p = fixtures::rows(inv);
  ASSERT_EQ(c3.cholinv3(p.data()), 1);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) {
        // Sums (inv a inv^T)[i][j]. With a near 1e-20, inv is near 1e10 and enters twice, so the
        // scale cancels and an absolute tolerance fits.
        for (int l = 0; l < 3; ++l) s += inv[i][k] * a[k][l] * inv[j][l];
      }
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
    }
  }
  const Matrix spd = fixtures::spd10();
  Matrix big = spd;
  auto bp = fixtures::rows(big);
  ASSERT_EQ(CCholeskyD04().invSPDMtxCholesky(bp.data(), 10), 1);
  // The input is symmetric, but the result is lower triangular: entries above the diagonal must be
  // cleared.
  EXPECT_EQ(big[0][5], 0.0);

  // The refused cases are a zero first pivot, a negative one, and a second pivot of 1 - 1 * 1 = 0
  // that shows up only after the first column is done.
  for (const Matrix& refused : {Matrix{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Matrix{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                Matrix{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}}) {
    Matrix m = refused;
    auto mp = fixtures::rows(m);
    EXPECT_EQ(c3.cholinv3(mp.data()), 0);
    EXPECT_EQ(m, refused);  // left as it was
  }
  // With order 0 there is nothing to do, so null succeeds; null with order 3 is refused.
  EXPECT_EQ(CCholeskyD04().invSPDMtxCholesky(nullptr, 0), 1);
  EXPECT_FALSE(CCholeskyD05().cholesky(nullptr, 3, 0));
}
