// LU decompositions: backward errors and determinants against NumPy, the record through which
// lead fields are factored once and solved many times, pivot order, relative singularity
// (SI-scaled matrices are not singular, dependent ones are), the solves' messages and refused
// input.
#include "dsp/algebra/LUDecomp.h"

#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix/MatrixPermut1D.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using fixtures::Matrix;
// The spacing of doubles at 1, about 2.2e-16, so the bound of 10 kEps used below is about 2.2e-15.
const double kEps = std::ldexp(1.0, -52);

CMMatrix2Dqv toMatrix(const Matrix& a) {
  CMMatrix2Dqv M(static_cast<int64_t>(a.size()), static_cast<int64_t>(a[0].size()));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[0].size(); ++j) M[i][j] = a[i][j];
  }
  return M;
}

CMMatrix1Dqv toVector(const std::vector<double>& v) {
  CMMatrix1Dqv x;
  x.copy2Mtx(v.data(), static_cast<int64_t>(v.size()));
  return x;
}

// |A x - b|_max / (|A|_max |x|_max n): the backward error of a solve.
double backwardError(const Matrix& a, const CMMatrix1Dqv& x, const std::vector<double>& b) {
  // Dividing by the sizes of A and x makes the measure independent of scale, so one bound serves
  // at every scale. A and x each need a nonzero entry, or the divisor is 0. Entries of x beyond n
  // are not read.
  const size_t n = a.size();
  double r = 0.0, xmax = 0.0;
  for (size_t i = 0; i < n; ++i) {
    long double s = -static_cast<long double>(b[i]);
    for (size_t j = 0; j < n; ++j) s += static_cast<long double>(a[i][j]) * x[j];
    r = std::max(r, static_cast<double>(std::fabs(s)));
    xmax = std::max(xmax, std::fabs(x[i]));
  }
  return r / (fixtures::maxAbs(a) * xmax * static_cast<double>(n));
}

std::vector<double> column(int n, uint64_t seed) {
  std::vector<double> b;
  for (const auto& row : fixtures::uniform(n, 1, seed)) b.push_back(row[0]);
  return b;
}

}  // namespace

TEST(LUDecomp, EveryFormSolvesWithinTenNEpsAtAnyScale) {
  const Matrix base = fixtures::det50();
  // Matrix and right side get the same factor, so the solution stays the same up to rounding and
  // any difference comes from thresholds inside the solvers.
  for (double scale : {1.0, 1e-13, 1e-26, 1e13}) {
    SCOPED_TRACE(scale);
    const Matrix a = fixtures::scaled(base, scale);
    // The vector is wrapped as a matrix of one row so that the scaling helper accepts it, and
    // taken out again with [0].
    const std::vector<double> b = fixtures::scaled({column(50, 51)}, scale)[0];
    const CMMatrix2Dqv A = toMatrix(a);
    const CMMatrix1Dqv bv = toVector(b);

    CLUDecomp02 jama(&A);
    ASSERT_EQ(jama.isNonsingular(), 1);
    CMMatrix1Dqv x(50);
    ASSERT_EQ(jama.solveLU_B2Xvct(&bv, &x), 1);
    EXPECT_LE(backwardError(a, x, b), 10 * kEps);
    // The determinant of a 50 x 50 matrix grows with the 50th power of the scale: 1e-13 would give
    // a factor of 1e-650 and 1e13 one of 1e650, both outside the range of a double. It is
    // therefore compared at scale 1 alone.
    if (scale == 1.0) {
      EXPECT_NEAR(jama.getDeterminant(), fixtures::kDet50, 1e-12 * std::fabs(fixtures::kDet50));
    }

    CLUDecomp02 elimination(&A, 0);
    CMMatrix1Dqv x2(50);
    ASSERT_EQ(elimination.solveLU_B2Xvct(&bv, &x2), 1);
    EXPECT_LE(backwardError(a, x2, b), 10 * kEps);

    // This routine factors in place, so it gets a copy of A, and the permutation must be sized
    // beforehand. The factors live entirely in gsl and perm, which is why a new CLUDecomp01 can be
    // used for each call.
    CMMatrix2Dqv gsl = A;
    CMMatrixPermut1Dqv perm(50);
    int signum = 0;
    ASSERT_EQ(CLUDecomp01().luDecomp_gsl(&gsl, &perm, signum), 1);
    EXPECT_EQ(CLUDecomp01().singular(&gsl), 0);
    CMMatrix1Dqv x3(50);
    ASSERT_EQ(CLUDecomp01().solve_gsl(&gsl, &perm, &bv, &x3), 1);  // a real solve, not x = b
    EXPECT_LE(backwardError(a, x3, b), 10 * kEps);

    CLUDecomp03 crout;
    CMMatrix2Dqv LU;
    CMMatrixPermut1Dqv cperm;
    // The return value is both status and sign: 0 means failure, otherwise it is the sign of the
    // row exchanges. It must be kept and passed on, because isSingular and getDeterminant take it
    // beside the factors.
    const int sign = crout.lud01(&A, &LU, &cperm);
    ASSERT_NE(sign, 0);
    EXPECT_EQ(crout.isSingular(&LU, sign), 0);
    CMMatrix1Dqv x4(50);
    ASSERT_EQ(crout.solveLU_B2Xvct(&LU, &bv, &x4, &cperm), 1);
    EXPECT_LE(backwardError(a, x4, b), 10 * kEps);
    if (scale == 1.0) {
      EXPECT_NEAR(crout.getDeterminant(&LU, sign), fixtures::kDet50, 1e-12 * std::fabs(fixtures::kDet50));
    }
  }
}

TEST(LUDecomp, TheRecordIsFactoredOnceAndSolvedForManyFields) {
  // A lead field of 12 sensors and 3 moment components.
  const Matrix g = fixtures::uniform(12, 3, 61);
  CDataLUqv data;
  ASSERT_EQ(data.checkInit(12, 3), 1);
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 3; ++j) data.m_LU[i][j] = g[i][j];
  }
  // The entries were written directly into the array, so the flag is cleared by hand to mark them
  // as not yet factored.
  data.m_nReady = 0;
  CLUDecomp02 lu;
  ASSERT_EQ(lu.lud(&data), 1);
  EXPECT_EQ(data.m_nReady, 1);
  EXPECT_EQ(lu.m_LU, nullptr);  // the record keeps its arrays
  EXPECT_NE(data.m_LU, nullptr);
  // A field made by known moments is solved exactly: rows in pivot order, then the square part.
  for (const std::vector<double>& moments : {std::vector<double>{1, -2, 0.5}, std::vector<double>{0, 3, 1}}) {
    std::vector<double> field(12, 0.0);
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 3; ++j) field[i] += g[i][j] * moments[j];
    }
    CMMatrix1Dqv b = toVector(field), x(12);
    // The solution has 3 entries, though x is sized like the 12 sensors; the rest is not looked
    // at. The two null arguments leave the record as the source of factors and pivots.
    ASSERT_EQ(lu.solveLU(&data, nullptr, nullptr, &b, &x), 1);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j], moments[j], 1e-13);
  }
  CDataLUqv copy;
  copy = data;
  EXPECT_NE(copy.m_LU, data.m_LU);
  EXPECT_EQ(copy.m_LU[11][2], data.m_LU[11][2]);
  EXPECT_EQ(copy.m_nReady, 1);

  // Clearing the flag is enough to make solveLU return 0, although the factors are still in place
  // and isLuReady4Solve still answers 1.
  data.m_nReady = 0;
  EXPECT_EQ(data.isLuReady4Solve(), 1);
  CMMatrix1Dqv b(12), x(12);
  EXPECT_EQ(lu.solveLU(&data, nullptr, nullptr, &b, &x), 0);

  // A field of SI values that is not finite cannot be factored: the flag says so.
  data.m_LU[4][1] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(lu.lud(&data), 0);
  EXPECT_EQ(data.m_nReady, 0);
  CDataLUqv empty;
  EXPECT_EQ(lu.lud(&empty), 0);
  EXPECT_EQ(empty.checkInit(0, 3), 0);
}

TEST(LUDecomp, PivotingKeepsTheUpperOfEqualCandidatesAndSingularMatricesAreRefused) {
  testsupport::MessageBoxRecorder boxes;
  // 2 and -2 are equal in size, so an exchange would gain nothing, and the order must stay 0, 1.
  const CMMatrix2Dqv ties = toMatrix({{2, 1}, {-2, 3}});
  CLUDecomp02 lu(&ties);
  // The pivot array is newly allocated for the caller, who must free it with delete[].
  std::unique_ptr<int64_t[]> piv(lu.getPivotI());
  EXPECT_EQ(piv[0], 0);
  EXPECT_EQ(piv[1], 1);

  // Row 1 has the larger first entry and moves up. The remaining pivot is then 2 - 0.5 x 4 = 0
  // exactly.
  const CMMatrix2Dqv singular = toMatrix({{1, 2}, {2, 4}});
  CLUDecomp02 s(&singular);
  std::unique_ptr<int64_t[]> sp(s.getPivotI());
  EXPECT_EQ(sp[0], 1);  // rows exchanged
  EXPECT_EQ(s.isNonsingular(), 0);
  CMMatrix1Dqv b = toVector({1, 2}), x(2);
  EXPECT_EQ(s.solveLU_B2Xvct(&b, &x), 0);
  CMMatrix2Dqv B(2, 1, 1.0), X;
  EXPECT_EQ(s.solveLU_B2Xmtx(&B, &X), 0);
  // One box for each of the two solves: neither factoring nor asking isNonsingular reports
  // anything.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Matrix is singular."));
  EXPECT_EQ(boxes.texts()[1], CString("Matrix is singular."));

  // Dependent to working precision: the last pivot is rounding, not a value.
  Matrix nearly = fixtures::integers(4, 4, 71, 5);
  // Row 3 is a mix of rows 0 and 1, but 0.1 and 0.7 are not exact in binary. The last pivot may
  // thus be a tiny number instead of 0, and a comparison with zero would let it pass.
  for (int j = 0; j < 4; ++j) nearly[3][j] = nearly[0][j] * 0.1 + nearly[1][j] * 0.7;
  const CMMatrix2Dqv N = toMatrix(nearly);
  EXPECT_EQ(CLUDecomp02(&N).isNonsingular(), 0);
  CMMatrix2Dqv gsl = N;
  CMMatrixPermut1Dqv perm(4);
  int signum = 0;
  // The two classes report such a matrix differently. Here factoring succeeds and singular must be
  // asked afterwards, whereas lud01 of CLUDecomp03 returns 0 at once.
  ASSERT_EQ(CLUDecomp01().luDecomp_gsl(&gsl, &perm, signum), 1);
  EXPECT_EQ(CLUDecomp01().singular(&gsl), 1);
  CMMatrix2Dqv LU;
  CMMatrixPermut1Dqv cperm;
  EXPECT_EQ(CLUDecomp03().lud01(&N, &LU, &cperm), 0);

  CMMatrix2Dqv B3(3, 1, 1.0);
  // Emptied so that the count of 1 below covers just the two mismatched solves: the matrix form
  // reports, the vector form does not.
  boxes.clear();
  CLUDecomp02 ok(&ties);
  EXPECT_EQ(ok.solveLU_B2Xmtx(&B3, &X), 0);
  EXPECT_EQ(boxes.last(), CString("Matrix row dimensions must agree., the column may vary"));
  CMMatrix1Dqv b3(3);
  EXPECT_EQ(ok.solveLU_B2Xvct(&b3, &x), 0);  // silently
  EXPECT_EQ(boxes.count(), 1u);
}

// The second determinant is 1e-4 cubed, so a fixed limit on the determinant would reject both
// matrices. Measured against the largest entry, the smallest pivots are 1e-11 and 1, both far
// above rounding at 2.2e-16.
TEST(LUDecomp, SmallButRegularMatricesAreNotSingular) {
  // |det| = 1e-11 and 1e-12: well conditioned all the same.
  for (const Matrix& m : {Matrix{{1, 0}, {0, 1e-11}}, Matrix{{1e-4, 0, 0}, {0, 1e-4, 0}, {0, 0, 1e-4}}}) {
    const CMMatrix2Dqv A = toMatrix(m);
    CLUDecomp03 crout;
    CMMatrix2Dqv LU;
    CMMatrixPermut1Dqv perm;
    const int sign = crout.lud01(&A, &LU, &perm);
    ASSERT_NE(sign, 0);
    EXPECT_EQ(crout.isSingular(&LU, sign), 0);
    EXPECT_EQ(CLUDecomp02(&A).isNonsingular(), 1);
  }
}

TEST(LUDecomp, MatrixSolvesFactorsAndTallMatrices) {
  testsupport::MessageBoxRecorder boxes;
  const Matrix a = fixtures::uniform(6, 6, 81);
  const CMMatrix2Dqv A = toMatrix(a);
  CLUDecomp02 lu;
  ASSERT_EQ(lu.lud01(&A), 1);
  const CMMatrix2Dqv B = toMatrix(fixtures::uniform(6, 3, 82));
  // X starts without a size and is sized by the solve, 6 x 3 here.
  CMMatrix2Dqv X;
  ASSERT_EQ(lu.solveLU_B2Xmtx(&B, &X), 1);
  for (int i = 0; i < 6; ++i) {
    for (int c = 0; c < 3; ++c) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += a[i][k] * X[k][c];
      EXPECT_NEAR(s, B[i][c], 1e-13);
    }
  }
  // P A = L U.
  std::unique_ptr<CMMatrix2Dqv> L(lu.getL()), U(lu.getU());
  // These getters return new objects owned by the caller, hence a unique_ptr for each.
  std::unique_ptr<CMMatrixPermut1Dqv> P(lu.getPivot());
  std::unique_ptr<CMMatrix1Dqv> Pd(lu.getDoublePivot());
  std::unique_ptr<double[]> Pp(lu.getDoublePivotP());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ((*Pd)[i], static_cast<double>((*P)[i]));
    EXPECT_EQ(Pp[i], static_cast<double>((*P)[i]));
    for (int j = 0; j < 6; ++j) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += (*L)[i][k] * (*U)[k][j];
      // P[i] is the row of A that ended up as row i of the factors, so the product is compared
      // with a[P[i]] and not the other way round.
      EXPECT_NEAR(s, a[(*P)[i]][j], 1e-15);
    }
  }
  CLUDecomp02 copy(lu);
  EXPECT_NE(copy.m_LU, lu.m_LU);
  // Equality includes the sign, so the copy must take over the sign of the exchanges along with
  // the factors.
  EXPECT_EQ(copy.getDeterminant(), lu.getDeterminant());

  // A tall matrix factors; its determinant is that of the leading square after a message.
  const CMMatrix2Dqv tall = toMatrix(fixtures::uniform(5, 3, 83));
  CLUDecomp02 t(&tall);
  EXPECT_EQ(t.m_m, 5);
  const double det = t.getDeterminant();
  EXPECT_TRUE(std::isfinite(det));
  EXPECT_EQ(boxes.last(), CString("Matrix must be square."));
  // A wide one cannot be solved as a square system.
  const CMMatrix2Dqv wide = toMatrix(fixtures::uniform(2, 3, 84));
  // Two rows yield at most two pivots for three unknowns.
  EXPECT_EQ(CLUDecomp02(&wide).isNonsingular(), 0);
}

TEST(LUDecomp, CroutFactorsReproduceTheMatrixInPivotOrder) {
  const Matrix a = fixtures::uniform(5, 5, 91);
  const CMMatrix2Dqv A = toMatrix(a);
  CLUDecomp03 crout;
  CMMatrix2Dqv LU, L, U, P;
  CMMatrixPermut1Dqv perm;
  ASSERT_NE(crout.lud01(&A, &LU, &perm), 0);
  ASSERT_EQ(crout.getLowUpProdMtx(&LU, &L, &U, &P), 1);
  for (int i = 0; i < 5; ++i) {
    // In this class the ones stand on the diagonal of U, so the pivots are in L.
    EXPECT_EQ(U[i][i], 1.0);
    // P is the product of L and U here, not a permutation matrix. It gives the rows of A in pivot
    // order, which is why A is read through perm.
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(P[i][j], a[perm[i]][j], 1e-15);
  }
  // Through the record.
  CDataLUqv data;
  ASSERT_EQ(crout.lud(&A, &data), 1);
  const std::vector<double> truth = {1, 2, 3, 4, 5};
  // The right side is built from a known solution, so the solve must return 1 to 5.
  std::vector<double> field(5, 0.0);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) field[i] += a[i][j] * truth[j];
  }
  CMMatrix1Dqv b = toVector(field), x(5);
  ASSERT_EQ(crout.solveLU(&data, &b, &x), 1);
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(x[j], truth[j], 1e-13);

  const CMMatrix2Dqv wide(2, 3, 1.0);
  EXPECT_EQ(crout.lud01(&wide, &LU, &perm), 0);
  // A single NaN in the middle of an otherwise regular matrix must make the factoring return 0,
  // since a pivot search by comparison cannot rank it.
  Matrix bad = a;
  bad[2][2] = std::numeric_limits<double>::quiet_NaN();
  const CMMatrix2Dqv B = toMatrix(bad);
  EXPECT_EQ(crout.lud01(&B, &LU, &perm), 0);
  CLUDecomp04 placeholder;
  EXPECT_EQ(placeholder.lu_factorize(&LU), 0);
  EXPECT_EQ(placeholder.lu_substitute(&LU, &x), 1);
}
