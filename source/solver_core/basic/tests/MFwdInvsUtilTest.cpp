// Jacobi, Powell with Brent's line search, and the optimal constrained linear inverse.
#include "source/solver_core/basic/MFwdInvsUtil.h"

#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/SFFMatri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Rows {
  Rows(int64_t r, int64_t c) : p(CAryVctMtxBasic::newMatrix2D(r, c, true)) {}
  ~Rows() { CAryVctMtxBasic::freeMatrix2D(p); }
  double** p;
};

int calls = 0;
double bowl(double* x) {
  ++calls;
  return (x[0] - 1.0) * (x[0] - 1.0) + 10.0 * (x[1] + 2.0) * (x[1] + 2.0) + (x[0] - 1.0) * (x[1] + 2.0);
}

double rosenbrock(double* x) {
  return 100.0 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]) + (1.0 - x[0]) * (1.0 - x[0]);
}

}  // namespace

TEST(FwdInvsUtilJacobi, DiagonalOneByOneAndAGeneralSymmetricMatrix) {
  CMFwdInvsUtilqv util;
  Rows a(3, 3), v(3, 3);
  a.p[0][0] = 2.0;
  a.p[1][1] = -1.0;
  a.p[2][2] = 5.0;
  double d[3];
  int64_t nrot = -1;
  EXPECT_EQ(util.jacobi(a.p, 3, d, v.p, nrot), 0);
  EXPECT_EQ(nrot, 0);
  EXPECT_EQ(d[1], -1.0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(v.p[i][j], i == j ? 1.0 : 0.0);
  }
  Rows one(1, 1), v1(1, 1);
  one.p[0][0] = 4.5;
  EXPECT_EQ(util.jacobi(one.p, 1, d, v1.p, nrot), 0);
  EXPECT_EQ(d[0], 4.5);
  // A V = V D to rounding, with the original matrix (jacobi destroys the upper triangle).
  const double s[4][4] = {{4, 1, -2, 2}, {1, 2, 0, 1}, {-2, 0, 3, -2}, {2, 1, -2, -1}};
  Rows b(4, 4), w(4, 4);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) b.p[i][j] = s[i][j];
  }
  double e[4];
  util.jacobi(b.p, 4, e, w.p, nrot);
  EXPECT_GT(nrot, 0);
  CMFwdInvsUtil::eigsrt(e, w.p, 4);
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      EXPECT_GE(e[k - 1], e[k]);
    }
    for (int i = 0; i < 4; ++i) {
      double av = 0.0;
      for (int j = 0; j < 4; ++j) av += s[i][j] * w.p[j][k];
      EXPECT_NEAR(av, e[k] * w.p[i][k], 1e-12);
    }
  }
  double trace = 0.0;
  for (double x : e) trace += x;
  EXPECT_NEAR(trace, 8.0, 1e-12);
}

TEST(FwdInvsUtilJacobi, EigsrtTakesTheLastOfEqualLargestValues) {
  double d[3] = {1.0, 3.0, 3.0};
  Rows v(3, 3);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) v.p[i][j] = 10.0 * i + j;
  }
  CMFwdInvsUtil::eigsrt(d, v.p, 3);
  EXPECT_EQ(d[0], 3.0);
  EXPECT_EQ(d[1], 3.0);
  EXPECT_EQ(d[2], 1.0);
  EXPECT_EQ(v.p[1][0], 12.0) << "the column of index 2 moved to the front";
  EXPECT_EQ(v.p[1][2], 10.0);
  EXPECT_EQ(CMFwdInvsUtil::pythag(3.0, 4.0), 5.0);
  EXPECT_EQ(CMFwdInvsUtil::pythag(0.0, 0.0), 0.0);
  EXPECT_EQ(CMFwdInvsUtil::dpythag(1e300, 1e300), std::sqrt(2.0) * 1e300);
}

TEST(FwdInvsUtilPowell, LineSearchAndDirectionSetFindTheMinimum) {
  CMFwdInvsUtilqv util;
  double p[2] = {0.0, 0.0}, xi[2] = {1.0, -1.0}, fret = 0.0;
  util.linmin(p, xi, 2, fret, bowl);
  // Along (1, -1) from the origin the bowl is 11 t^2 - 39 t + ..., least at t = 39 / 20.
  EXPECT_NEAR(p[0], 1.95, 1e-7);
  EXPECT_NEAR(p[1], -1.95, 1e-7);
  EXPECT_NEAR(xi[0], p[0], 1e-15) << "xi becomes the step";
  EXPECT_EQ(util.linePoint, nullptr) << "the line buffers live only during the search";

  double q[2] = {-1.2, 1.0};
  Rows dirs(2, 2);
  dirs.p[0][0] = dirs.p[1][1] = 1.0;
  int64_t iter = -1;
  util.powell(q, dirs.p, 2, 1e-12, iter, fret, rosenbrock);
  EXPECT_NEAR(q[0], 1.0, 1e-4);
  EXPECT_NEAR(q[1], 1.0, 1e-4);
  EXPECT_LT(fret, 1e-8);
  EXPECT_GT(iter, 0);
  EXPECT_LE(iter, CMFwdInvsUtil::kPowellIterations);
}

TEST(FwdInvsUtilOclim, CasesAgreeWithTheirFormulas) {
  CMFwdInvsUtilqv util;
  const int64_t m = 5, n = 3;
  Rows A(m, n), Cs(n, n), Cn(m, m), D(n, m), G(n, m), G2(n, m);
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < n; ++j) A.p[i][j] = std::sin(1.0 + i * (j + 1.3));
  }
  // D without Cs fits no case: 0, G untouched.
  G.p[0][0] = 42.0;
  EXPECT_EQ(util.oclim_solve(A.p, nullptr, nullptr, D.p, G.p, m, n), 0);
  EXPECT_EQ(G.p[0][0], 42.0);
  // Nothing but A: the pseudo-inverse, G A = I for a full-rank tall A.
  ASSERT_EQ(util.oclim_solve(A.p, nullptr, nullptr, nullptr, G.p, m, n), 1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double ga = 0.0;
      for (int k = 0; k < m; ++k) ga += G.p[i][k] * A.p[k][j];
      EXPECT_NEAR(ga, i == j ? 1.0 : 0.0, 1e-13);
    }
  }
  // Scaled identities: G = A^T (A A^T + nu^2/sigma^2 I)^-1, and the general case with a zero
  // cross term (which takes the general road) gives the same operator.
  for (int i = 0; i < n; ++i) Cs.p[i][i] = 4.0;
  for (int i = 0; i < m; ++i) Cn.p[i][i] = 0.5;
  ASSERT_EQ(util.oclim_solve(A.p, Cs.p, Cn.p, nullptr, G.p, m, n), 1);
  ASSERT_EQ(util.oclim_solve(A.p, Cs.p, Cn.p, D.p, G2.p, m, n), 1);
  CSFFMatriqv work;
  const CMMatrix2Dqv a(A.p, m, n);
  CMMatrix2Dqv M, Minv, ref;
  work.multiplyAAt2C(&a, &M);
  for (int i = 0; i < m; ++i) M[i][i] += 0.5 / 4.0;
  ASSERT_EQ(work.invMtxA2B(&M, &Minv, false), 1);
  work.multiplyAtB2C(&a, &Minv, &ref);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      EXPECT_NEAR(G.p[i][j], ref[i][j], 1e-13);
      EXPECT_NEAR(G2.p[i][j], ref[i][j], 1e-13);
    }
  }
  // A full noise covariance is added in full, not only its upper triangle.
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j) Cn.p[i][j] = (i == j ? 1.0 : 0.2) * 0.5;
  }
  ASSERT_EQ(util.oclim_solve(A.p, Cs.p, Cn.p, nullptr, G.p, m, n), 1);
  CMMatrix2Dqv S, Sinv, CsAt;
  const CMMatrix2Dqv cs(Cs.p, n, n), cn(Cn.p, m, m);
  work.multiplyABt2C(&cs, &a, &CsAt);
  work.multiplyAB2C(&a, &CsAt, &S);
  work.addA2B(&cn, &S);
  ASSERT_EQ(work.invMtxA2B(&S, &Sinv, false), 1);
  work.multiplyAB2C(&CsAt, &Sinv, &ref);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) EXPECT_NEAR(G.p[i][j], ref[i][j], 1e-12);
  }
}

TEST(FwdInvsUtilOclim, ApplicationsSolveAndReportAFailedOperator) {
  CMFwdInvsUtilqv util;
  const int64_t n = 3;
  Rows A(n, n), Cs(n, n), Cn(n, n), D(n, n);
  const double a[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) A.p[i][j] = a[i][j];
    Cs.p[i][i] = 1.0;
  }
  // A x = b with x = (1, -1, 2); Cs = I and Cn = 0 reproduce A^-1 b.
  double b[3] = {1.0, 0.0, 7.0}, x[3] = {9, 9, 9};
  ASSERT_EQ(util.oclim_1S(A.p, Cs.p, Cn.p, nullptr, b, x, n, n), 1);
  EXPECT_NEAR(x[0], 1.0, 1e-13);
  EXPECT_NEAR(x[1], -1.0, 1e-13);
  EXPECT_NEAR(x[2], 2.0, 1e-13);
  Rows B(2, n), X(2, n);
  for (int j = 0; j < n; ++j) {
    B.p[0][j] = b[j];
    B.p[1][j] = 2.0 * b[j];
  }
  ASSERT_EQ(util.oclim(A.p, Cs.p, Cn.p, nullptr, B.p, X.p, n, n, 2), 1);
  EXPECT_NEAR(X.p[1][2], 4.0, 1e-13);
  // No operator: the applications say so and leave the outputs cleared.
  X.p[0][0] = 5.0;
  EXPECT_EQ(util.oclim(A.p, nullptr, nullptr, D.p, B.p, X.p, n, n, 2), 0);
  EXPECT_EQ(X.p[0][0], 0.0);
  EXPECT_EQ(util.oclim_1S(A.p, nullptr, Cn.p, nullptr, b, x, n, n), 0);
  EXPECT_EQ(x[1], 0.0);
}
