/*
 * Exercises the EEG numerics: storage with free index bounds, the Powell, Brent and bracketing
 * minimisers, the SVD with its back substitution, and the statistics of CEegMathqv. Expected
 * values are either small cases worked by hand or goldens. Goldens count from 0 while the numerics
 * count from 1, so loops shift indices by one between them. The solvers work in place: a start
 * point turns into the minimum, a search direction into the step taken, and a matrix into its left
 * factor.
 */
#include "source/eeg_source_process/EegMath.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "source/eeg_source_process/tests/Goldens.h"

namespace {

// Rosenbrock function of x[1] to x[n]; x[0] is never read. It is 0 where all elements are 1. For x
// = (-1.2, 1), a = 1 - 1.44 = -0.44 and b = 2.2, so the sum is 19.36 + 4.84 = 24.2.
double rosen(const double* x, int n) {
  double sum = 0.0;
  for (int i = 1; i < n; ++i) {
    const double a = x[i + 1] - x[i] * x[i];
    const double b = 1.0 - x[i];
    sum += 100.0 * a * a + b * b;
  }
  return sum;
}

// Returns (x - C)^T Q (x - C), which is 0 at x = C. The function holds references to the goldens,
// not copies, so they must outlive it.
EegObjective quadratic() {
  const EegGolden& Q = eegGolden("quad3_Q");
  const EegGolden& C = eegGolden("quad3_C");
  return [&Q, &C](const double* x) {
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k)
        sum += (x[i + 1] - C.at(0, i)) * Q.at(i, k) * (x[k + 1] - C.at(0, k));
    return sum;
  };
}

// Sets the coordinate axes as the starting directions. Powell's method replaces directions as it
// runs, so a fresh search needs this call again.
void identity(double** xi, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) xi[i][j] = i == j ? 1.0 : 0.0;
}

}  // namespace

TEST(EegStorage, VectorsAndMatricesAddressTheirBoundsAndKeepRowsApart) {
  CEegVector v(1, 4);
  for (int i = 1; i <= 4; ++i) v[i] = i;
  EXPECT_EQ(v[4], 4.0);
  // Rows of a matrix follow one another in one block, each as long as the column range.
  CEegMatrix m(1, 3, 1, 5);
  // 10 * r + c gives each element its own value, so rows that overlapped would overwrite one
  // another visibly.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 5; ++c) m[r][c] = 10 * r + c;
  EXPECT_EQ(m[2] - m[1], 5);
  EXPECT_EQ(m[3][5], 35.0);
  // 15 + 1 = 21 - 5: the end of row 1 and the start of row 2 both kept their values.
  EXPECT_EQ(m[1][5] + 1.0, m[2][1] - 5.0);
  // Other lower bounds address from there.
  double* w = allocVector(-2, 2);
  for (int i = -2; i <= 2; ++i) w[i] = i;
  EXPECT_EQ(w[-2] + w[2], 0.0);
  // The pointer is offset so that w[-2] is the first element, so freeing needs the same bounds to
  // find the start of the block.
  freeVector(w, -2, 2);
  double** z = allocMatrix(0, 2, 0, 1);
  z[0][0] = 1.0;
  z[2][1] = 6.0;
  // Two rows of two columns lie between the pointers, hence 4.
  EXPECT_EQ(z[2] - z[0], 4);
  freeMatrix(z, 0, 2, 0);
}

TEST(EegMinimize, PowellMatchesScipyOnRosenbrockAndAQuadratic) {
  struct Case {
    const char* name;
    int n;
    bool rosenbrock;
  };
  const Case cases[] = {{"powell_rosen2", 2, true}, {"powell_rosen4", 4, true},
                        {"powell_quad3", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EegGolden& start = eegGolden(std::string(c.name) + "_start");
    const EegGolden& x = eegGolden(std::string(c.name) + "_x");
    const EegGolden& fmin = eegGolden(std::string(c.name) + "_f");
    const int n = c.n;
    const EegObjective f = c.rosenbrock ? EegObjective([n](const double* p) { return rosen(p, n); })
                                        : quadratic();
    CEegVector p(1, n);
    CEegMatrix xi(1, n, 1, n);
    for (int i = 1; i <= n; ++i) p[i] = start.at(0, i - 1);
    identity(xi, n);
    int iterations = 0;
    double minimum = -1.0;
    CString message;
    // The tolerance is far tighter than the 1e-8 asked of p, because a function is flat at its
    // minimum: a point off by 1e-8 changes the value only by the order of 1e-16.
    ASSERT_EQ(minimizePowell(p, xi, n, 1e-14, &iterations, &minimum, f, &message), 1)
        << message.toUtf8();
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_GT(iterations, 1);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(p[i], x.at(0, i - 1), 1e-8) << "element " << i;
    EXPECT_NEAR(minimum, fmin.at(0, 0), 1e-8);
    // The reported minimum has to belong to the returned point, not to one tried earlier.
    EXPECT_DOUBLE_EQ(minimum, f(p));
  }
}

TEST(EegMinimize, PowellAtTheMinimumStopsAfterOneIteration) {
  const EegObjective f = quadratic();
  const EegGolden& C = eegGolden("quad3_C");
  CEegVector p(1, 3);
  CEegMatrix xi(1, 3, 1, 3);
  for (int i = 1; i <= 3; ++i) p[i] = C.at(0, i - 1);
  identity(xi, 3);
  int iterations = 0;
  double minimum = -1.0;
  ASSERT_EQ(minimizePowell(p, xi, 3, 1e-8, &iterations, &minimum, f), 1);
  // No direction can lower the value here, so the first round ends the search. That round is
  // counted, which makes the result 1 and not 0.
  EXPECT_EQ(iterations, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(p[i], C.at(0, i - 1), 1e-9);
  EXPECT_NEAR(minimum, 0.0, 1e-16);
}

TEST(EegMinimize, ReachingACapFailsWithItsMessageAndKeepsTheBestPoint) {
  // Powell: Rosenbrock from far away needs more than two iterations.
  const EegObjective f = [](const double* p) { return rosen(p, 2); };
  CEegVector p(1, 2);
  CEegMatrix xi(1, 2, 1, 2);
  p[1] = -1.2;
  p[2] = 1.0;
  identity(xi, 2);
  const double startValue = f(p);
  int iterations = 0;
  double minimum = 0.0;
  CString message;
  // The last argument caps the iterations at 2. The call returns 0, yet p and minimum must still
  // hold the progress made from the start value of 24.2.
  EXPECT_EQ(minimizePowell(p, xi, 2, 1e-14, &iterations, &minimum, f, &message, 2), 0);
  EXPECT_EQ(message.toUtf8(), "The minimisation did not converge in 2 iterations.");
  EXPECT_EQ(iterations, 2);
  EXPECT_LT(minimum, startValue);
  EXPECT_DOUBLE_EQ(minimum, f(p));

  // A function that falls without end along a direction: no bracket, the search fails.
  const EegObjective falling = [](const double* q) { return -q[1]; };
  p[1] = 0.0;
  p[2] = 0.0;
  identity(xi, 2);
  message = CString();
  EXPECT_EQ(minimizePowell(p, xi, 2, 1e-8, &iterations, &minimum, falling, &message), 0);
  EXPECT_EQ(message.toUtf8(), "The line search found no minimum: the function keeps falling.");
  // Bracketing tries points ever further out, but a failed search must not carry p along with it.
  EXPECT_EQ(p[1], 0.0);

  // A non-number objective is a failure, not a minimum.
  const EegObjective nan = [](const double*) { return std::nan(""); };
  // Comparisons with NaN are false, so a plain test for a remaining decrease would take this
  // objective for converged.
  message = CString();
  EXPECT_EQ(minimizePowell(p, xi, 2, 1e-8, &iterations, &minimum, nan, &message), 0);
  EXPECT_FALSE(message.IsEmpty());

  // Brent: three iterations do not reach the minimum of a Rosenbrock line; the search stops at
  // its best point so far, without a message.
  const EegLineFunction g = [](double t) {
    const double q[3] = {0.0, t, 0.5};
    return rosen(q, 2);
  };
  double xmin = 0.0, fmin = 0.0;
  message = CString();
  EXPECT_EQ(minimizeBrent(-2.0, -1.0, 0.0, g, 1e-10, &xmin, &fmin, &message, 3), 1);
  EXPECT_TRUE(message.IsEmpty());
  // The middle point -1 has the value 100 * (0.5 - 1)^2 + 2^2 = 29; even a search cut short may
  // not return anything worse.
  EXPECT_LE(fmin, g(-1.0));
  EXPECT_EQ(fmin, g(xmin));
  double converged = 0.0, fconverged = 0.0;
  ASSERT_EQ(minimizeBrent(-2.0, -1.0, 0.0, g, 1e-10, &converged, &fconverged, &message), 1);
  EXPECT_GT(std::fabs(xmin - converged), 1e-6);  // three iterations did stop short
}

TEST(EegMinimize, BracketAndBrentMatchScipyOnLines) {
  struct Case {
    const char* name;
    EegLineFunction g;
  };
  const Case cases[] = {
      {"brent_quad", [](double t) { return 3.0 * (t - 1.7) * (t - 1.7); }},
      {"brent_rosen",
       [](double t) {
         const double p[3] = {0.0, t, 0.5};
         return rosen(p, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EegGolden& bracket = eegGolden(std::string(c.name) + "_bracket");
    const EegGolden& best = eegGolden(std::string(c.name) + "_min");
    // The golden supplies only the two starting points. bracketMinimum finds b and may also move a
    // and m, which is why all are passed by address.
    double a = bracket.at(0, 0), m = bracket.at(0, 1), b = 0.0, fa = 0.0, fb = 0.0, fm = 0.0;
    ASSERT_EQ(bracketMinimum(&a, &m, &b, &fa, &fm, &fb, c.g), 1);
    EXPECT_LT(fm, fa);
    EXPECT_LE(fm, fb);
    // The product is positive for rising and for falling order alike: a, m, b = 3, 2, 0 gives (-1)
    // * (-2) = 2.
    EXPECT_GT((m - a) * (b - m), 0.0) << "the middle point lies between the ends";
    double xmin = 0.0, fmin = 0.0;
    CString message;
    ASSERT_EQ(minimizeBrent(a, m, b, c.g, 1e-10, &xmin, &fmin, &message), 1) << message.toUtf8();
    EXPECT_NEAR(xmin, best.at(0, 0), 1e-8);
    EXPECT_NEAR(fmin, best.at(0, 1), 1e-8);
  }
}

TEST(EegMinimize, LineSearchesRunSideBySide) {
  // Each search keeps its own line: two threads minimising different functions at once both
  // reach their own minimum.
  const auto run = [](double centre, double* result) {
    const EegObjective f = [centre](const double* p) {
      return (p[1] - centre) * (p[1] - centre) + (p[2] + centre) * (p[2] + centre);
    };
    // Many rounds make it likely that both threads are searching at the same time, which a single
    // short search would not.
    for (int k = 0; k < 200; ++k) {
      CEegVector p(1, 2);
      CEegMatrix xi(1, 2, 1, 2);
      p[1] = p[2] = 0.0;
      identity(xi, 2);
      int iterations = 0;
      double minimum = 0.0;
      if (!minimizePowell(p, xi, 2, 1e-12, &iterations, &minimum, f)) return;
      result[0] = p[1];
      result[1] = p[2];
    }
  };
  double one[2] = {0, 0}, two[2] = {0, 0};
  std::thread a(run, 3.0, one), b(run, -5.0, two);
  // Both joins must precede the checks, since the threads write one and two without a lock.
  a.join();
  b.join();
  EXPECT_NEAR(one[0], 3.0, 1e-9);
  EXPECT_NEAR(one[1], -3.0, 1e-9);
  EXPECT_NEAR(two[0], -5.0, 1e-9);
  EXPECT_NEAR(two[1], 5.0, 1e-9);
}

TEST(EegMinimize, LineMinimizeTurnsTheDirectionIntoTheStep) {
  const EegObjective f = [](const double* p) { return (p[1] - 2.0) * (p[1] - 2.0) + p[2] * p[2]; };
  double p[3] = {0.0, -1.0, 0.0};
  double d[3] = {0.0, 0.5, 0.0};
  double minimum = -1.0;
  ASSERT_EQ(lineMinimize(p, d, 2, &minimum, f), 1);
  // From -1 to 2 is a step of 3, and d comes back as that step: the search went 6 times the
  // original 0.5. With d[2] = 0, p[2] cannot move at all.
  EXPECT_NEAR(p[1], 2.0, 1e-9);
  EXPECT_NEAR(d[1], 3.0, 1e-9);
  EXPECT_EQ(p[2], 0.0);
  EXPECT_NEAR(minimum, 0.0, 1e-16);
}

// The line search stops at its relative tolerance of 2e-4: on a flat quartic it ends within
// that of the minimum after 12 evaluations, where a tolerance near the square root of the double
// precision spends 16 for digits Powell's outer loop does not need.
TEST(EegMinimize, LineSearchStopsAtItsOwnTolerance) {
  // Counted through a reference, so that copies of the function object share one counter.
  int evaluations = 0;
  const EegObjective f = [&evaluations](const double* p) {
    ++evaluations;
    const double e = p[1] - 2.0;
    return e * e * e * e;
  };
  double p[2] = {0.0, 0.0};
  double d[2] = {0.0, 1.0};
  double minimum = -1.0;
  ASSERT_EQ(lineMinimize(p, d, 1, &minimum, f), 1);
  // The line starts at 0 with direction 1, so the line parameter equals p[1]. A relative 2e-4 at 2
  // is 4e-4, inside this bound.
  EXPECT_NEAR(p[1], 2.0, 1e-3);
  EXPECT_LE(evaluations, 12);
}

namespace {

// Copies a golden block into a 1-based matrix.
void fill(double** a, const EegGolden& g) {
  // The target must have at least g.rows by g.cols elements; g.at(0, 0) lands in a[1][1].
  for (int i = 0; i < g.rows; ++i)
    for (int j = 0; j < g.cols; ++j) a[i + 1][j + 1] = g.at(i, j);
}

}  // namespace

TEST(EegSvd, MatchesNumpyOnRankDeficientTallAndWideMatrices) {
  for (const char* name : {"rankdef5x5", "rankdef7x4", "tall8x3", "wide3x5"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string("svd_") + name;
    const EegGolden& A = eegGolden(base + "_a");
    const EegGolden& W = eegGolden(base + "_w");
    const EegGolden& P = eegGolden(base + "_pinv");
    const EegGolden& B = eegGolden(base + "_b");
    const EegGolden& X = eegGolden(base + "_x");
    const int m = A.rows, n = A.cols;
    // u goes in as the m x n matrix and comes out as the left factor. v and w are sized by n even
    // for a wide matrix.
    CEegMatrix u(1, m, 1, n);
    CEegMatrix v(1, n, 1, n);
    CEegVector w(1, n);
    fill(u, A);
    CString message;
    ASSERT_EQ(svdDecompose(u, m, n, w, v, &message), 1) << message.toUtf8();

    // The factors give back the matrix; the singular values are numpy's.
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        double sum = 0.0;
        // v is returned untransposed, so column k of v is read through v[j][k].
        for (int k = 1; k <= n; ++k) sum += u[i][k] * w[k] * v[j][k];
        EXPECT_NEAR(sum, A.at(i - 1, j - 1), 1e-13) << i << "," << j;
      }
    for (int j = 1; j <= n; ++j) {
      EXPECT_GE(w[j], 0.0);
      // numpy gives min(m, n) values. For the 3 x 5 matrix, w therefore has two more, which must
      // be zero and come last.
      EXPECT_NEAR(w[j], j <= W.cols ? W.at(0, j - 1) : 0.0, 1e-13) << "value " << j;
    }

    // The pseudo-inverse column by column, and the least-squares solution of a x = b.
    CEegVector e(1, m), x(1, n);
    for (int c = 1; c <= m; ++c) {
      for (int i = 1; i <= m; ++i) e[i] = i == c ? 1.0 : 0.0;
      // A unit vector as the right-hand side yields one column of the pseudo-inverse. The test
      // zeroes nothing in w itself, so rounding leftovers near 1e-16 must be dropped inside these
      // calls; dividing by them would swamp x.
      svdBackSubstitute(u, w, v, m, n, e, x);
      for (int j = 1; j <= n; ++j) EXPECT_NEAR(x[j], P.at(j - 1, c - 1), 1e-12) << j << "," << c;
    }
    for (int i = 1; i <= m; ++i) e[i] = B.at(0, i - 1);
    svdBackSubstitute(u, w, v, m, n, e, x);
    for (int j = 1; j <= n; ++j) EXPECT_NEAR(x[j], X.at(0, j - 1), 1e-12);
  }
}

TEST(EegSvd, ZeroedSingularValuesAreLeftOutAndBadInputFails) {
  // diag(3, -2): values are magnitudes; a zeroed value leaves its component out of the solution.
  CEegMatrix a(1, 2, 1, 2), v(1, 2, 1, 2);
  CEegVector w(1, 2), b(1, 2), x(1, 2);
  a[1][1] = 3.0; a[1][2] = 0.0;
  a[2][1] = 0.0; a[2][2] = -2.0;
  ASSERT_EQ(svdDecompose(a, 2, 2, w, v), 1);
  EXPECT_NEAR(w[1], 3.0, 1e-15);
  EXPECT_NEAR(w[2], 2.0, 1e-15);
  // The solution is 6 / 3 = 2 and 4 / -2 = -2: the sign missing from w is carried by the factors.
  b[1] = 6.0;
  b[2] = 4.0;
  svdBackSubstitute(a, w, v, 2, 2, b, x);
  EXPECT_NEAR(x[1], 2.0, 1e-15);
  EXPECT_NEAR(x[2], -2.0, 1e-15);
  w[2] = 0.0;
  svdBackSubstitute(a, w, v, 2, 2, b, x);
  EXPECT_NEAR(x[1], 2.0, 1e-15);
  EXPECT_EQ(x[2], 0.0);

  // a holds the left factor by now, not the diagonal matrix; one NaN anywhere in it has to be
  // enough for a refusal.
  a[1][1] = std::nan("");
  CString message;
  EXPECT_EQ(svdDecompose(a, 2, 2, w, v, &message), 0);
  EXPECT_EQ(message.toUtf8(), "The matrix to decompose holds values that are not numbers.");
}

TEST(EegMath, HypotenuseAvoidsOverflowAndUnderflow) {
  const struct {
    // Plain squaring would fail on the last two rows: 9e400 exceeds the range of a double and
    // becomes infinity, and 9e-400 becomes 0.
    double a, b, expected;
  } cases[] = {{3.0, -4.0, 5.0}, {0.0, 0.0, 0.0}, {-0.0, 2.0, 2.0},
               {3e200, 4e200, 5e200}, {3e-200, 4e-200, 5e-200}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(hypotenuse(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(EegMath, GoodnessOfFitWithAndWithoutWeights) {
  const CEegMathqv math;
  double d[4] = {0.0, 1.0, -2.0, 3.0};
  double same[4] = {0.0, 1.0, -2.0, 3.0};
  double zero[4] = {0.0, 0.0, 0.0, 0.0};
  double half[4] = {0.0, 0.5, -1.0, 1.5};
  // Null weights mean plain sums, with fit = 1 - |d - model|^2 / |d|^2. For half, that is 1 - 3.5
  // / 14 = 0.75.
  EXPECT_DOUBLE_EQ(math.goodnessOfFit(d, same, nullptr, 3), 1.0);
  EXPECT_DOUBLE_EQ(math.goodnessOfFit(d, zero, nullptr, 3), 0.0);
  EXPECT_DOUBLE_EQ(math.goodnessOfFit(d, half, nullptr, 3), 0.75);
  // Weights: r = (0.5, -1, 1.5), W = diag(1, 2, 0) plus w12 = w21 = 1.
  CEegMatrix W(1, 3, 1, 3);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) W[i][k] = 0.0;
  // W[3][3] stays 0, so the third sample counts neither in the residual nor in the data energy.
  W[1][1] = 1.0; W[2][2] = 2.0; W[1][2] = W[2][1] = 1.0;
  // r^T W r = 0.25 + 2 - 1 = 1.25; d^T W d = 1 + 8 - 4 = 5.
  EXPECT_DOUBLE_EQ(math.goodnessOfFit(d, half, W, 3), 1.0 - 1.25 / 5.0);
  // No data energy: no fit, rather than NaN.
  EXPECT_EQ(math.goodnessOfFit(zero, half, nullptr, 3), 0.0);
}

TEST(EegMath, CovarianceIsTwoPassAgainstNumpy) {
  const CEegMathqv math;
  const EegGolden& D = eegGolden("cov_data");
  const EegGolden& R = eegGolden("cov_ref");
  const int T = D.rows, n = D.cols;
  CEegMatrix data(1, T, 1, n), cov(1, n, 1, n);
  fill(data, D);
  // Rows are samples and columns are channels, but the channel count is passed first. Squares of
  // 1e6 are 1e12, where neighbouring doubles lie about 1.2e-4 apart, far coarser than a variance
  // near 1e-6.
  ASSERT_EQ(math.covarianceMatrix(data, cov, n, T), 1);
  // The channels sit on an offset of 1e6; the smallest varies by 1e-3. A one-pass sum loses
  // all of it.
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= n; ++k)
      EXPECT_NEAR(cov[i][k], R.at(i - 1, k - 1),
                  1e-9 * std::sqrt(R.at(i - 1, i - 1) * R.at(k - 1, k - 1)) + 1e-15)
          << i << "," << k;
  EXPECT_NEAR(cov[1][1] / R.at(0, 0), 1.0, 1e-6);

  // A constant channel has a zero row and column.
  for (int t = 1; t <= T; ++t) data[t][2] = 7.5e5;
  ASSERT_EQ(math.covarianceMatrix(data, cov, n, T), 1);
  for (int k = 1; k <= n; ++k) {
    // An exact zero can be asked for because sums of the whole number 7.5e5 carry no rounding, so
    // the mean equals every sample.
    EXPECT_EQ(cov[2][k], 0.0);
    EXPECT_EQ(cov[k][2], 0.0);
  }
}

TEST(EegMath, CovarianceWithoutDataFailsAndLeavesTheOutput) {
  testsupport::MessageBoxRecorder boxes;
  const CEegMathqv math;
  CEegMatrix cov(1, 2, 1, 2);
  // The 42s are markers: a call that cleared the output before checking its input would wipe them.
  cov[1][1] = cov[1][2] = cov[2][1] = cov[2][2] = 42.0;
  EXPECT_EQ(math.covarianceMatrix(nullptr, cov, 2, 10), 0);
  CEegMatrix data(1, 1, 1, 2);
  EXPECT_EQ(math.covarianceMatrix(data, cov, 2, 0), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Covariance data error!", "Covariance data error!"}));
  EXPECT_EQ(cov[1][2], 42.0);
  EXPECT_EQ(cov[2][2], 42.0);
}

TEST(EegMath, RowMeansAndReReferencing) {
  const CEegMathqv math;
  CEegMatrix M(1, 2, 1, 3);
  const double rows[2][3] = {{5.0, 2.0, 9.0}, {1.0, 1.0, 4.0}};
  const auto load = [&] {
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 3; ++c) M[r][c] = rows[r - 1][c - 1];
  };
  load();
  // The column count comes before the row count. The 0 returned here is no sign of failure, as the
  // means are gone afterwards: row 1 loses 16 / 3, row 2 loses 2.
  EXPECT_EQ(math.removeRowMeans(M, 3, 2), 0);
  EXPECT_DOUBLE_EQ(M[1][1], 5.0 - 16.0 / 3.0);
  EXPECT_DOUBLE_EQ(M[1][3], 9.0 - 16.0 / 3.0);
  EXPECT_DOUBLE_EQ(M[2][1], -1.0);
  EXPECT_DOUBLE_EQ(M[2][3], 2.0);

  // k is the 1-based column subtracted from its row; 0 and 4 lie outside 1 to 3 and leave the row
  // as it was. The reference has to be read before it is overwritten: for k = 1, subtracting the
  // already zeroed M[1][1] would give 0, 2, 9 instead of 0, -3, 4.
  const struct {
    int k;
    int result;
    double row1[3];
  } cases[] = {{1, 1, {0.0, -3.0, 4.0}}, {3, 1, {-4.0, -7.0, 0.0}},
               {0, 0, {5.0, 2.0, 9.0}}, {4, 0, {5.0, 2.0, 9.0}}};
  for (const auto& c : cases) {
    // Re-referencing works in place, so each case needs the rows restored.
    load();
    EXPECT_EQ(math.rereferenceRows(M, c.k, 3, 2), c.result) << "k = " << c.k;
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(M[1][j], c.row1[j - 1]) << "k = " << c.k;
  }
}
