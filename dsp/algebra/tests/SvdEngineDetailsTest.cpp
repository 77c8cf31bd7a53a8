// What each SVD engine does on its own: the JAMA queries and transposed pseudo-inverse, the
// Recipes variants' size checks, order and limits, the Golub-Reinsch constants, and the
// bidiagonal transformer.
#include "dsp/algebra/SVD01Array.h"

#include "dsp/algebra/BiDiagonalTransformer.h"
#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/SVD02Std.h"
#include "dsp/algebra/SVD07Varnock.h"
#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "outside/matrix/AryVctMtxBasic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using fixtures::Matrix;
// 2^-52, about 2.2e-16, is the gap between 1 and the next double. The tolerances below are
// multiples of it.
const double kEps = std::ldexp(1.0, -52);

// Takes the column count from the first row, so the input needs at least one row and no row
// shorter than the first.
CMMatrix2Dqv toMatrix(const Matrix& a) {
  CMMatrix2Dqv M(static_cast<int64_t>(a.size()), static_cast<int64_t>(a[0].size()));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[0].size(); ++j) M[i][j] = a[i][j];
  }
  return M;
}

}  // namespace

TEST(SVD01Array, RankConditionAndNormOfARankDeficientMatrix) {
  CSVD01Array svd;
  CMMatrix2Dqv A = toMatrix(fixtures::svdFixture("rank 2 4x3"));
  ASSERT_EQ(svd.svdM(&A), 1);
  EXPECT_EQ(svd.rank(), 2);
  const fixtures::GoldenSvd& g = fixtures::svdGolden("rank 2 4x3");
  EXPECT_NEAR(svd.norm2(), g.s[0], 10 * kEps * g.s[0]);
  // The third value is zero in theory, but rounding may leave a residue. Both outcomes are
  // accepted: a reported 0, or a huge ratio such as 1 / 1e-16 = 1e16.
  EXPECT_TRUE(svd.cond() == 0.0 || svd.cond() > 1e12);
  CMMatrix1Dqv s;
  svd.getS1DVct(s);
  ASSERT_EQ(s.getSize(), 3);
  EXPECT_GE(s[0], s[1]);
  EXPECT_GE(s[2], 0.0);
  CMMatrix2Dqv D;
  svd.getS2DMtx(D);
  EXPECT_EQ(D[1][1], s[1]);
  EXPECT_EQ(D[0][1], 0.0);
  CMMatrix2Dqv U(4, 3);
  svd.getU(U);
  double** u = CAryVctMtxBasic::newMatrix2D(4, 3, true);
  ASSERT_EQ(svd.copyU(u, 4, 3), 1);
  // The last element of a 4 x 3 array is compared because swapped dimensions or a short copy would
  // show there.
  EXPECT_EQ(u[3][2], U[3][2]);
  CAryVctMtxBasic::freeMatrix2D(u);

  // A wide matrix is refused (the published routine is for m >= n only).
  CMMatrix2Dqv wide = toMatrix(fixtures::uniform(3, 5, 7));
  EXPECT_EQ(svd.svdM(&wide), 0);
}

TEST(SVD01Array, ManyColumnsDecomposeCompletely) {
  // The iteration limit applies to each value separately.
  const Matrix a = fixtures::uniform(130, 120, 41);
  CMMatrix2Dqv A = toMatrix(a);
  CSVD01Array svd;
  ASSERT_EQ(svd.svdM(&A), 1);
  EXPECT_EQ(svd.rank(), 120);
}

TEST(SVD01Array, TransposedPseudoInverseAgainstNumpy) {
  for (const fixtures::GoldenMatrix& g : fixtures::goldenPinv()) {
    SCOPED_TRACE(g.name);
    Matrix a = fixtures::svdFixture(g.name);
    auto rows = fixtures::rows(a);
    const int m = static_cast<int>(a.size()), n = static_cast<int>(a[0].size());
    CSVD01Array svd;
    // Starts null and is set by the call, which allocates the rows; the caller then has to release
    // them with freeMatrix2D.
    double** P = nullptr;
    ASSERT_EQ(svd.psuedoInvsT(rows.data(), P, m, n), 1);
    ASSERT_NE(P, nullptr);
    // numpy's pinv is n x m; P is its transpose, m x n. Both are as accurate as the
    // condition of the kept values allows.
    const fixtures::GoldenSvd& sv = fixtures::svdGolden(g.name);
    double smallestKept = sv.s[0];
    for (double x : sv.s) {
      // The values run from large to small, so the last one above the cutoff is the smallest kept.
      // For a 3 x 2 matrix with values 4 and 1e-17 the cutoff is about 2.7e-15, so 4 is kept and
      // the condition is 1.
      if (x > std::max(m, n) * kEps * sv.s[0]) smallestKept = x;
    }
    // For a zero matrix nothing passes the cutoff and the quotient would be 0/0, so the condition
    // is taken as 1.
    const double condition = sv.s[0] > 0 ? sv.s[0] / smallestKept : 1.0;
    const double scale = 10.0 * std::max(m, n) * kEps * condition * std::max(1.0, fixtures::maxAbs({g.values}));
    for (int i = 0; i < m; ++i) {
      // The reference is stored row by row as n x m, so its entry (j, i) is at j * m + i. With m =
      // 4, P[1][2] is compared with values[9].
      for (int j = 0; j < n; ++j) EXPECT_NEAR(P[i][j], g.values[j * m + i], scale) << i << "," << j;
    }
    CAryVctMtxBasic::freeMatrix2D(&P);
  }
}

TEST(SVD02Std, UnsortedNonNegativeValuesAndTheSweepLimitIsAFailure) {
  // Rank 2: one value converges to 0, not below it; the order is the order of convergence.
  Matrix a = {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}};
  auto rows = fixtures::rows(a);
  std::vector<double> w(3);
  Matrix V(3, std::vector<double>(3));
  auto v = fixtures::rows(V);
  CSVD02Std std02;
  ASSERT_EQ(std02.svdUSV(rows.data(), w.data(), v.data(), 3, 3), 1);
  int zeros = 0;
  // Counts zeros wherever they stand, because the values are unsorted. The second row is twice the
  // first, so exactly one of the three must vanish.
  for (double s : w) {
    EXPECT_GE(s, 0.0);
    zeros += s < 1e-14 ? 1 : 0;
  }
  EXPECT_EQ(zeros, 1);

  // Entries of 1e300 overflow the Recipes sums: no sweep converges. Reported as a failure
  // (not as a finished decomposition), by both row-pointer engines.
  Matrix huge = fixtures::scaled(fixtures::uniform(8, 5, 31), 1e300);
  Matrix copy = huge;
  auto h = fixtures::rows(copy);
  std::vector<double> s(5);
  Matrix V5(5, std::vector<double>(5));
  auto v5 = fixtures::rows(V5);
  EXPECT_EQ(std02.svdUSV(h.data(), s.data(), v5.data(), 8, 5), 0);
  // The engine above works in place, so the input has to be restored before the next one runs.
  copy = huge;
  CSVD04SDqv sd;
  // The row-pointer call has a separate code for missing convergence, while the record form below
  // reports the same failure as plain 0.
  EXPECT_EQ(sd.svdUSV(h.data(), s.data(), v5.data(), 8, 5), CSVD04SDqv::kNotConverged);
  CDataSvdqv data;
  ASSERT_EQ(data.initDataMN(8, 5), 1);
  for (int i = 0; i < 8; ++i) {
    // The record takes its input in m_U.
    for (int j = 0; j < 5; ++j) data.m_U[i][j] = huge[i][j];
  }
  EXPECT_EQ(sd.svd(&data), 0);
  CSVD03Vector vec;
  EXPECT_EQ(vec.svd(huge), 0);
}

TEST(SVD04SDqv, SizeChecksLeaveTheMatrixUntouched) {
  CSVD04SDqv sd;
  struct Case {
    int m, n;
  };
  // The engine needs more than one column and at least as many rows as columns: 1 x 1 and 4 x 1
  // fail the first rule, 1 x 3 and 3 x 4 the second.
  for (const Case& c : {Case{1, 1}, {1, 3}, {4, 1}, {3, 4}}) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.n);
    Matrix a = fixtures::uniform(c.m, c.n, 3);
    const Matrix before = a;
    auto rows = fixtures::rows(a);
    std::vector<double> w(c.n, -1.0);
    Matrix V(c.n, std::vector<double>(c.n, -1.0));
    auto v = fixtures::rows(V);
    EXPECT_EQ(sd.svdUSV(rows.data(), w.data(), v.data(), c.m, c.n), 0);
    // Exact equality, so the size check has to come before any write to the matrix.
    EXPECT_EQ(a, before);
  }
  // svdAUSV keeps A and writes U apart.
  Matrix a = fixtures::uniform(5, 3, 4);
  const Matrix before = a;
  auto rows = fixtures::rows(a);
  Matrix U(5, std::vector<double>(3)), V(3, std::vector<double>(3));
  auto u = fixtures::rows(U);
  auto v = fixtures::rows(V);
  std::vector<double> w(3);
  ASSERT_EQ(sd.svdAUSV(rows.data(), u.data(), w.data(), v.data(), 5, 3), CSVD04SDqv::kDone);
  EXPECT_EQ(a, before);
  EXPECT_LE(fixtures::reconstructionError(a, u.data(), w.data(), v.data()), 1e-14);
}

TEST(SVD02Std, PseudoInverseDropsValuesBelowAMillionthAndOfAZeroMatrix) {
  // The ratio 1e-8 lies below the cutoff of 1e-6, so the second value counts as zero and P[1][1]
  // is exactly 0 instead of 1e8.
  Matrix d = {{1, 0}, {0, 1e-8}};
  auto rows = fixtures::rows(d);
  for (int engine = 0; engine < 2; ++engine) {
    SCOPED_TRACE(engine);
    double** P = nullptr;
    CSVD02Std std02;
    CSVD04SDqv sd;
    ASSERT_EQ(engine == 0 ? std02.psuedoInvsT(rows.data(), P, 2, 2) : sd.psuedoInvsT(rows.data(), P, 2, 2), 1);
    EXPECT_NEAR(P[0][0], 1.0, 1e-15);
    EXPECT_EQ(P[1][1], 0.0);
    // Released here because the same pointer receives the next allocation below.
    CAryVctMtxBasic::freeMatrix2D(&P);

    // All values 0: nothing to invert, P = 0 (0/0 would fill it with NaN).
    Matrix zero(3, std::vector<double>(2, 0.0));
    auto z = fixtures::rows(zero);
    ASSERT_EQ(engine == 0 ? std02.psuedoInvsT(z.data(), P, 3, 2) : sd.psuedoInvsT(z.data(), P, 3, 2), 1);
    for (int i = 0; i < 3; ++i) {
      // P has the shape of the input, 3 x 2, since it is the transposed pseudo-inverse.
      for (int j = 0; j < 2; ++j) EXPECT_EQ(P[i][j], 0.0);
    }
    CAryVctMtxBasic::freeMatrix2D(&P);
  }
}

TEST(SVD03Vector, NoiseSpanAndSizeChecks) {
  CSVD03Vector v;
  ASSERT_EQ(v.svd(fixtures::identity(2)), 1);
  // Two values of 1 give noise 1 and span 1. The values 1 and 0 below give noise 0 and an infinite
  // span, as a ratio of largest to smallest would.
  EXPECT_EQ(v.getNoise(), 1.0);
  EXPECT_EQ(v.getSpan(), 1.0);
  ASSERT_EQ(v.svd({{1, 0}, {0, 0}, {0, 0}}), 1);
  EXPECT_EQ(v.getNoise(), 0.0);
  EXPECT_TRUE(std::isinf(v.getSpan()));
  // A failed size check returns 0: this matrix and the 2 x 3 one are wide, and the 2 x 1 one has a
  // single column.
  EXPECT_EQ(v.svd({{1, 2}}), 0);
  EXPECT_EQ(v.svd({{1}, {2}}), 0);
  EXPECT_EQ(v.svd({{1, 2, 3}, {4, 5, 6}}), 0);
  EXPECT_EQ(v.svd({{1, 2}, {3}}), 0);  // ragged

  const Matrix a = fixtures::uniform(6, 4, 9);
  ASSERT_EQ(v.svd(a), 1);
  Matrix U, V;
  std::vector<double> S;
  // The outputs are passed in empty, so the getters have to size them as well as fill them.
  v.getU(&U);
  v.getV(&V);
  v.getS(&S);
  auto u = fixtures::rows(U);
  auto vv = fixtures::rows(V);
  EXPECT_LE(fixtures::reconstructionError(a, u.data(), S.data(), vv.data()), 1e-14);
}

TEST(SVD07Varnock, ConstantsAndWhereUGoes) {
  CSVD07Varnock gr;
  EXPECT_EQ(gr.m_eps, std::ldexp(1.0, -52));
  // Both operands are powers of two, so the quotient is exactly 2^-970, about 1e-292, and can be
  // compared for equality.
  EXPECT_EQ(gr.m_tol, DBL_MIN / std::ldexp(1.0, -52));

  // A zero column gives one zero value; the others are those of the remaining columns.
  Matrix a = fixtures::uniform(6, 3, 5);
  Matrix without(6, std::vector<double>(2));
  for (int i = 0; i < 6; ++i) {
    a[i][1] = 0.0;
    // Keeps columns 0 and 2. A zero column adds nothing to A A^T, so the nonzero singular values
    // of both matrices agree.
    without[i] = {a[i][0], a[i][2]};
  }
  const Matrix before = a;
  auto rows = fixtures::rows(a);
  Matrix U(6, std::vector<double>(3)), V(3, std::vector<double>(3));
  auto u = fixtures::rows(U);
  auto v = fixtures::rows(V);
  std::vector<double> q(3);
  ASSERT_EQ(gr.svdAUSV(rows.data(), u.data(), q.data(), v.data(), 6, 3), 1);
  EXPECT_EQ(a, before);
  EXPECT_LE(fixtures::reconstructionError(a, u.data(), q.data(), v.data()), 1e-14);
  auto w = fixtures::rows(without);
  Matrix U2(6, std::vector<double>(2)), V2(2, std::vector<double>(2));
  auto u2 = fixtures::rows(U2);
  auto v2 = fixtures::rows(V2);
  std::vector<double> q2(2);
  ASSERT_EQ(gr.svdAUSV(w.data(), u2.data(), q2.data(), v2.data(), 6, 2), 1);
  // Sorting has to wait until after the reconstruction above, because it breaks the pairing of
  // each value with its columns of U and V. Afterwards the zero is in q[0], and q[1] and q[2] line
  // up with q2[0] and q2[1].
  std::sort(q.begin(), q.end());
  std::sort(q2.begin(), q2.end());
  EXPECT_LE(q[0], 1e-15 * q[2]);
  EXPECT_NEAR(q[1], q2[0], 1e-14);
  EXPECT_NEAR(q[2], q2[1], 1e-14);

  // `rows` still holds the input, since svdAUSV left it alone, and `q` is refilled in an order
  // that matches the new factors.
  ASSERT_EQ(gr.svdUSV(rows.data(), q.data(), v.data(), 6, 3), 1);  // A becomes U
  EXPECT_LE(fixtures::reconstructionError(before, rows.data(), q.data(), v.data()), 1e-14);
}

TEST(BiDiagonalTransformer, UpperAndLowerFormsReproduceTheMatrix) {
  // Covers tall, wide, square and single-row shapes; the square one counts as upper bidiagonal.
  for (const auto& shape : {std::pair{3, 2}, std::pair{2, 3}, std::pair{5, 5}, std::pair{1, 4}}) {
    SCOPED_TRACE(testing::Message() << shape.first << " x " << shape.second);
    const Matrix a = fixtures::uniform(shape.first, shape.second, 12);
    CMMatrix2Dqv A = toMatrix(a);
    CBiDiagonalTransformer t;
    ASSERT_EQ(t.transformM(&A), 1);
    EXPECT_EQ(t.isUpperBiDiagonal(), shape.first >= shape.second);
    CMMatrix2Dqv* U = t.getU();
    CMMatrix2Dqv* B = t.getB();
    CMMatrix2Dqv* V = t.getV();
    EXPECT_EQ(t.getU(), U);  // cached
    const int m = shape.first, n = shape.second;
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < n; ++j) {
        double s = 0.0;
        for (int k = 0; k < m; ++k) {
          // Sums U B V^T, with U m x m, B m x n and V n x n. V is read as [j][l] because it enters
          // transposed.
          for (int l = 0; l < n; ++l) s += (*U)[i][k] * (*B)[k][l] * (*V)[j][l];
        }
        EXPECT_NEAR(s, a[i][j], 1e-14);
        // B is bidiagonal: nothing off the main and the secondary diagonal.
        const bool onBand = i == j || (m >= n ? j == i + 1 : j == i - 1);
        // In a 3 x 2 matrix the band is (0,0), (0,1) and (1,1), so the whole last row must be
        // exactly zero. In a 2 x 3 matrix it is (0,0), (1,0) and (1,1), so the last column must
        // be.
        if (!onBand) {
          EXPECT_EQ((*B)[i][j], 0.0);
        }
      }
    }
    EXPECT_LE(fixtures::orthogonalityError(U->getDataPP(), m, m), 1e-14);
    EXPECT_LE(fixtures::orthogonalityError(V->getDataPP(), n, n), 1e-14);
  }
}

TEST(BiDiagonalTransformer, AZeroColumnSegmentLeavesTheStepOut) {
  // The first column has length zero, so there is no direction to reflect and its diagonal entry
  // must come out as 0.
  Matrix a = {{0, 1}, {0, 2}, {0, 3}};
  CMMatrix2Dqv A = toMatrix(a);
  CBiDiagonalTransformer t;
  ASSERT_EQ(t.transformM(&A), 1);
  EXPECT_EQ(t.getMainDiagonalRef()[0], 0.0);
  EXPECT_EQ(A[1][0], 0.0);  // the zero segment is left as it was
  EXPECT_EQ(A[2][0], 0.0);
  CBiDiagonalTransformer copy(t);
  EXPECT_NE(copy.getU(), t.getU());  // a copy has its own cached matrices
  // Not-a-number is transformed like any value: it shows in the factors, it is not refused.
  Matrix bad = {{1, std::numeric_limits<double>::quiet_NaN()}};
  CMMatrix2Dqv B = toMatrix(bad);
  // Reuses the transformer that held a 3 x 2 result, so the new 1 x 2 input has to replace all of
  // its earlier state.
  EXPECT_EQ(t.transformM(&B), 1);
  // A 1 x 2 matrix is wide, so its first step takes the length of the row, and the NaN in that row
  // carries into the diagonal entry.
  EXPECT_TRUE(std::isnan(t.getMainDiagonalRef()[0]));
  CMMatrix2Dqv empty;
  // A matrix without elements is refused, in contrast to one holding NaN.
  EXPECT_EQ(t.transformM(&empty), 0);
}
