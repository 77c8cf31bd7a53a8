// The minimax engine against best approximations known in closed form and against the
// alternation theorem, its set-up and refusals, its searches and its test layer.
#include "dsp/filters/RemezBoost.h"

#include "dsp/filters/RemezBoostSearch.h"
#include "dsp/filters/tests/MinimaxChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

double quartic(double* x) { return std::pow(*x, 4); }
double expo(double* x) { return std::exp(*x); }

std::vector<double> g_evaluated;
double recordingSquare(double* x) {
  g_evaluated.push_back(*x);
  return *x * *x + 1;
}

}  // namespace

using minimaxcheck::converge;
using minimaxcheck::expectEquioscillation;

TEST(MinimaxEngine, PolynomialOfTheNextPowerIsTheChebyshevRemainder) {
  // The best cubic to x^4 on [-1, 1] is x^4 - T4(x) / 8 = x^2 - 1/8, error 1/8.
  CRemezBoost03Minima e;
  e.targetFunction = quartic;
  ASSERT_EQ(e.reset(3, 0, -1, 1, false, false, 0, 24), 1);
  EXPECT_LT(converge(e), 1e-6);
  std::unique_ptr<CPolynomialqv> P(e.numeratorx(nullptr));
  const double expected[] = {-0.125, 0, 1, 0};
  ASSERT_EQ(P->size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR((*P)[k], expected[k], 1e-12) << k;
  EXPECT_NEAR(std::fabs(e.error_term()), 0.125, 1e-12);
  EXPECT_NEAR(e.max_error(), 0.125, 1e-12);
  std::unique_ptr<CPolynomialqv> Q(e.denominatorx(nullptr));
  ASSERT_EQ(Q->size(), 1u);
  EXPECT_EQ((*Q)[0], 1.0);
}

TEST(MinimaxEngine, BestLineToTheExponential) {
  // exp(x) - a - b x levels at 0, ln b and 1: b = e - 1, a = (1 + b - b ln b) / 2.
  const double b = std::numbers::e - 1, a = (1 + b - b * std::log(b)) / 2;
  for (bool chebyshevStart : {false, true}) {
    CRemezBoost03Minima e;
    e.targetFunction = expo;
    ASSERT_EQ(e.reset(1, 0, 0, 1, false, false, 0, 24), 1);
    if (chebyshevStart) {
      ASSERT_EQ(e.init_chebyshev(), 1);
    }
    EXPECT_LT(converge(e), 1e-6);
    std::unique_ptr<CPolynomialqv> P(e.numeratorx(nullptr));
    EXPECT_NEAR((*P)[0], a, 1e-12) << chebyshevStart;
    EXPECT_NEAR((*P)[1], b, 1e-12) << chebyshevStart;
    EXPECT_NEAR(std::fabs(e.error_term()), 1 - a, 1e-12) << chebyshevStart;
    EXPECT_NEAR((*e.chebyshev_points())[1], std::log(b), 1e-7) << chebyshevStart;
  }
}

TEST(MinimaxEngine, EveryExtremumSearchHasTheWholeStepBudget) {
  // The budget stays as set: a search does not hold the next one to the steps it took, which
  // would leave the later extrema short of their maxima and the error unlevelled.
  CRemezBoost03Minima e;
  e.targetFunction = expo;
  ASSERT_EQ(e.reset(3, 0, 0, 1, false, false, 0, 24), 1);
  ASSERT_EQ(e.init_chebyshev(), 1);
  EXPECT_LT(converge(e), 1e-6);
  EXPECT_EQ(e.stepBudget, 0);
}

TEST(MinimaxEngine, RationalApproximationsEquioscillate) {
  struct Case {
    long long n, d;
    double lo, hi;
    bool relative, pinned, chebyshev;
    int brake;
  } cases[] = {
      {3, 1, 0, 1, true, false, false, 0},  {2, 2, -1, 1, false, false, true, 0},
      {4, 2, 0, 2, true, false, true, 0},   {3, 1, 0, 1, true, false, false, 50},
      {5, 0, -2, 1, false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << "/" << c.d << " on " << c.lo << ".." << c.hi);
    CRemezBoost03Minima e;
    e.targetFunction = expo;
    ASSERT_EQ(e.reset(c.n, c.d, c.lo, c.hi, c.pinned, c.relative, 0, 24), 1);
    e.set_brake(c.brake);
    if (c.chebyshev) {
      ASSERT_EQ(e.init_chebyshev(), 1);
    }
    EXPECT_LT(converge(e, 60), 1e-4);
    expectEquioscillation(e, 1e-6);
  }
}

TEST(MinimaxEngine, PinnedApproximationPassesThroughTheOrigin) {
  // sin on [0, 1] by P / Q with P(0) = 0: a pinned problem has one unknown less.
  CRemezBoost03Minima e;
  e.targetFunction = [](double* x) { return std::sin(*x); };
  ASSERT_EQ(e.reset(3, 1, 0.05, 1, true, true, 0, 24), 1);
  EXPECT_EQ(e.systemSize, 5);
  EXPECT_LT(converge(e, 60), 1e-4);
  std::unique_ptr<CPolynomialqv> P(e.numeratorx(nullptr));
  ASSERT_EQ(P->size(), 4u);
  EXPECT_EQ((*P)[0], 0.0);
  expectEquioscillation(e, 1e-6);
}

TEST(MinimaxEngine, ResetSpreadsTheStartAndRefusesBadProblems) {
  CRemezBoost03Minima e;
  e.set_brake(30);
  e.xOffset = 3;
  ASSERT_EQ(e.reset(3, 1, 0, 1, false, true, 0, 24), 1);
  EXPECT_EQ(e.systemSize, 6);
  const double expected[] = {0, 0.2, 0.4, 0.6, 0.8, 1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR((*e.chebyshev_points())[i], expected[i], 1e-15);
  EXPECT_EQ(e.zero_points()->size(), 7u);
  EXPECT_EQ(e.error_term(), 0.0);
  EXPECT_EQ(e.brake, 0);
  EXPECT_EQ(e.xOffset, 0.0);
  EXPECT_EQ(e.maxChangeHistory[0], 1.0);

  struct Bits {
    int bits, precision;
  } bits[] = {{0, 24}, {30, 24}, {12, 12}, {1, 1}, {-3, 24}};
  for (const Bits& b : bits) {
    e.reset(3, 1, 0, 1, false, true, 0, b.bits);
    EXPECT_EQ(e.precision, b.precision) << b.bits;
  }

  // Refusals leave the problem as it was.
  EXPECT_EQ(e.reset(-1, 1, 0, 1, false, true, 0, 24), 0);
  EXPECT_EQ(e.reset(3, -1, 0, 1, false, true, 0, 24), 0);
  EXPECT_EQ(e.reset(3, 1, 1, 1, false, true, 0, 24), 0);
  EXPECT_EQ(e.reset(3, 1, 0, INFINITY, false, true, 0, 24), 0);
  EXPECT_EQ(e.reset(0, 0, 0, 1, true, true, 0, 24), 0);  // a single unknown
  EXPECT_EQ(e.reset(300, 300, 0, 1, false, true, 0, 24), 0);
  EXPECT_EQ(e.reset(3, 1, 0, 1, false, true, 0, 24, {0, 0.5, 1}), 0);
  EXPECT_EQ(e.systemSize, 6);
  EXPECT_EQ(e.reset(1, 0, 0, 1, false, true, 0, 24, {0.1, 0.5, 0.9}), 1);
  EXPECT_EQ((*e.chebyshev_points())[1], 0.5);

  // Without a function there is nothing to iterate.
  EXPECT_EQ(e.iterate(), -1);
  EXPECT_EQ(e.init_chebyshev(), 0);
}

TEST(MinimaxEngine, ShiftAndRescale) {
  CRemezBoost03Minima e;
  ASSERT_EQ(e.reset(3, 1, 0, 1, false, true, 0, 24), 1);
  EXPECT_EQ(e.shiftDegrees(), 1);
  EXPECT_EQ(e.orderN, 2u);
  EXPECT_EQ(e.orderD, 2);
  EXPECT_EQ(e.systemSize, 6);
  EXPECT_EQ(e.rescale(-1, 1), 1);
  const double expected[] = {-1, -0.6, -0.2, 0.2, 0.6, 1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR((*e.chebyshev_points())[i], expected[i], 1e-15);
  EXPECT_EQ(e.rangeMin, -1);
  EXPECT_EQ(e.rangeMax, 1);
}

TEST(MinimaxEngine, PinnedControlPointAtZeroMovesToAThirdOfItsNeighbour) {
  CRemezBoost03Minima e;
  e.targetFunction = recordingSquare;
  ASSERT_EQ(e.reset(2, 0, 0, 1, true, false, 0, 24, {0, 0.6, 1}), 1);
  g_evaluated.clear();
  e.iterate();
  ASSERT_GE(g_evaluated.size(), 3u);
  EXPECT_DOUBLE_EQ(g_evaluated[0], 0.2);
  EXPECT_DOUBLE_EQ(g_evaluated[1], 0.6);
  ASSERT_EQ(e.reset(2, 0, -1, 1, true, false, 0, 24, {-0.9, 0, 0.9}), 1);
  g_evaluated.clear();
  e.iterate();
  EXPECT_DOUBLE_EQ(g_evaluated[1], -0.3);
}

TEST(MinimaxEngine, CopiesAreIndependent) {
  CRemezBoost03Minima e;
  e.targetFunction = expo;
  ASSERT_EQ(e.reset(2, 1, 0, 1, false, true, 0, 24), 1);
  e.iterate();
  CRemezBoost03Minima c(e);
  const double before = (*c.chebyshev_points())[1];
  e.iterate();
  e.iterate();
  EXPECT_EQ((*c.chebyshev_points())[1], before);
  EXPECT_LT(converge(c), 1e-6);
  expectEquioscillation(c, 1e-6);
}

TEST(MinimaxSearches, ZerosAndMinima) {
  // Zeros: cos x - x on [0, 1]; a bracket whose end is already a zero collapses onto it.
  const minimaxsearch::Function g = [](double x) { return std::cos(x) - x; };
  double a = 0, b = 1;
  const int evaluations = minimaxsearch::toms748(g, a, b, g(0), g(1), 52, 1000);
  EXPECT_NEAR((a + b) / 2, 0.73908513321516064, 1e-15);
  EXPECT_LT(evaluations, 20);
  const minimaxsearch::Function h = [](double x) { return x - 0.5; };
  a = 0.5;
  b = 2;
  EXPECT_EQ(minimaxsearch::toms748(h, a, b, 0.0, 1.5, 52, 1000), 0);
  EXPECT_EQ(b, 0.5);
  // An evaluation budget is kept.
  a = 0;
  b = 1;
  EXPECT_LE(minimaxsearch::toms748(g, a, b, g(0), g(1), 52, 3), 3);
  EXPECT_LE(a, 0.73908513321516064);
  EXPECT_GE(b, 0.73908513321516064);

  // Minima: inside, at an end, and of a kinked function.
  struct Case {
    minimaxsearch::Function f;
    double lo, hi, expected, tol;
  } cases[] = {
      {[](double x) { return (x - 0.3) * (x - 0.3); }, 0, 1, 0.3, 1e-7},
      {[](double x) { return x; }, 0.25, 1, 0.25, 1e-12},
      {[](double x) { return -std::fabs(std::sin(3 * x)); }, 0, 1, std::numbers::pi / 6, 1e-7},
  };
  for (const Case& c : cases) {
    int steps = 0;
    double value = 0;
    const double x = minimaxsearch::brentMinimum(c.f, c.lo, c.hi, 0, steps, value);
    EXPECT_NEAR(x, c.expected, c.tol);
    EXPECT_EQ(value, c.f(x));
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 200);
  }
  // A budget of 0 sets no limit: a kinked minimum in a bracket of 1e300 takes well over 1000 steps.
  int steps = 0;
  double value = 0;
  const double x = minimaxsearch::brentMinimum([](double v) { return std::sqrt(std::fabs(v - 1)); }, 0, 1e300, 0,
                                               steps, value);
  EXPECT_GT(steps, 1000);
  EXPECT_NEAR(x, 1.0, 1e-9);
}

TEST(MinimaxTestLayer, StepSomeRestartsWithTheTestSettingsReset) {
  CRemezBoostqv e;
  ASSERT_EQ(CRemezBoost06Test::currentTestEngine(), &e);
  EXPECT_EQ(e.test01(), 0);
  EXPECT_EQ(e.test02(4), 0);
  e.variant = 1;  // sin
  e.xScale = 2;
  e.xOffset = 0.5;
  e.yOffset = 3;
  e.rangeA = 0;
  e.rangeB = 1.5;
  e.orderN = 4;
  e.orderD = 1;
  e.relError = false;
  e.started = 1;
  ASSERT_EQ(e.stepSome(40), 1);
  EXPECT_EQ(e.started, 1);
  // The automatic offset is worked out, then the restart puts every test setting back: the
  // run approximated the unscaled exp on the interval it was given, [0, 1.5].
  EXPECT_EQ(e.yOffset, 0);
  EXPECT_EQ(e.variant, 0);
  EXPECT_EQ(e.xScale, 1);
  EXPECT_EQ(e.xOffset, 0);
  EXPECT_EQ(e.rangeA, 0);
  EXPECT_EQ(e.rangeB, 1);
  EXPECT_TRUE(e.autoOffsetY);
  EXPECT_EQ(e.rangeMin, 0);
  EXPECT_EQ(e.rangeMax, 1.5);
  double x = 0.7;
  EXPECT_DOUBLE_EQ(e.targetFunction(&x), std::exp(0.7));
  expectEquioscillation(e, 1e-5);
  EXPECT_EQ(e.test01(), 1);
  EXPECT_EQ(e.test02(4), 1);
  EXPECT_EQ(e.test02(0), 0);
  EXPECT_EQ(e.traceND(), 1);
  EXPECT_EQ(e.numeratorPoly.size(), 5u);

  // An interval the engine refuses ends the run with 0.
  e.rangeA = 1;
  e.rangeB = 1;
  EXPECT_EQ(e.stepSome(1), 0);
}

TEST(MinimaxTestLayer, StepSomeWaitsForActiveTestSettings) {
  CRemezBoostqv e;
  e.precision = 20;
  e.yOffset = 0.25;
  const int size = e.systemSize;
  EXPECT_EQ(e.stepSome(10), 0);
  EXPECT_EQ(e.precision, 12);
  EXPECT_EQ(e.started, 0);
  EXPECT_EQ(e.yOffset, 0.25);
  EXPECT_EQ(e.systemSize, size);
  EXPECT_EQ(e.controlPoints.size(), static_cast<size_t>(size));
}

TEST(MinimaxTestLayer, TheLastConstructedEngineIsCurrent) {
  auto first = std::make_unique<CRemezBoostqv>();
  {
    CRemezBoostqv second;
    EXPECT_EQ(CRemezBoost06Test::currentTestEngine(), &second);
    CRemezBoostqv copy(second);
    EXPECT_EQ(CRemezBoost06Test::currentTestEngine(), &second);
  }
  // The current engine is gone: the test functions have no settings to read.
  EXPECT_EQ(CRemezBoost06Test::currentTestEngine(), nullptr);
  double x = 0.5;
  EXPECT_TRUE(std::isnan(first->targetFunction(&x)));
}
