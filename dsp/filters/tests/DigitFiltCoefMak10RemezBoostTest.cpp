// The Remez-boost designer: runs on its own settings, the current designer, evaluation passes.
#include "dsp/filters/DigitFiltCoefMak10RemezBoost.h"

#include "dsp/filters/tests/MinimaxChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(RemezBoostDesigner, NothingToEvaluateBeforeARun) {
  CDigitFiltCoefMak10RemezBoostqv d;
  EXPECT_EQ(d.designStarted, 0);
  d.precision = 30;
  EXPECT_EQ(d.stepSome(5), 0);  // no run is active yet
  EXPECT_EQ(d.precision, 12);
  EXPECT_EQ(d.designStarted, 0);
  EXPECT_EQ(d.designYOffset, 0.0);
  EXPECT_EQ(d.systemSize, 0);  // the engine was not restarted
  EXPECT_EQ(d.graph_poly(), 0);
  EXPECT_EQ(d.do_test(), 0);
  EXPECT_EQ(d.do_test_n(4), 0);
  EXPECT_EQ(d.orderN, 3u);
  EXPECT_EQ(d.orderD, 1);
  EXPECT_EQ(d.brake, 50);
}

TEST(RemezBoostDesigner, StepSomeApproximatesItsOwnFunction) {
  // An automatic offset makes the function cross 0, so those runs minimise the absolute error.
  struct Case {
    int variant, autoOffset;
    double a, b, xOffset, xScale, yOffset;
    unsigned n;
    int d;
    bool relative;
  } cases[] = {
      {0, 1, 0, 1, 0, 1, 0, 3, 1, false},    // exp on [0, 1] less its mean at 0, 0.5 and 1
      {5, 0, -1, 1, 0.5, 2, 3, 5, 0, true},  // atan(2 (x + 0.5)) + 3 on [-1, 1]
      {3, 0, 0.5, 2, 0, 1, 0, 3, 1, true},   // log(1 + x) on [0.5, 2]
      {1, 1, 0, 3, 0, 1, 0, 6, 0, false},    // sin on [0, 3] less its mean
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    CDigitFiltCoefMak10RemezBoostqv d;
    d.designVariant = c.variant;
    d.designAutoOffsetY = c.autoOffset;
    d.designRangeA = c.a;
    d.designRangeB = c.b;
    d.designXOffset = c.xOffset;
    d.designXScale = c.xScale;
    d.designYOffset = c.yOffset;
    d.orderN = c.n;
    d.orderD = c.d;
    d.relError = c.relative;
    // The engine's own test settings are not the designer's.
    d.variant = 1;
    d.rangeB = 7;
    d.designStarted = 1;
    ASSERT_EQ(d.stepSome(40), 1);
    EXPECT_EQ(d.designStarted, 1);
    CFunc2Approx raw;
    auto g = [&](double x) { return raw.approxmt((x + c.xOffset) * c.xScale, c.variant); };
    const double offset = c.autoOffset ? -(g(c.a) + g(c.b) + g((c.a + c.b) / 2)) / 3 : c.yOffset;
    EXPECT_DOUBLE_EQ(d.designYOffset, offset);
    EXPECT_EQ(d.rangeMin, c.a);
    EXPECT_EQ(d.rangeMax, c.b);
    const double x = (c.a + c.b) / 3;
    double arg = x;
    EXPECT_DOUBLE_EQ(d.targetFunction(&arg), g(x) + offset);
    minimaxcheck::expectEquioscillation(d, 1e-5);
    EXPECT_EQ(d.graph_poly(), 1);
    EXPECT_EQ(d.precision, d.designWorkingPrecision);
    EXPECT_EQ(d.do_test(), 1);
    EXPECT_EQ(d.do_test_n(4), 1);
    EXPECT_EQ(d.do_test_n(0), 0);
  }
}

TEST(RemezBoostDesigner, RefusedProblemAndTheCurrentDesigner) {
  CDigitFiltCoefMak10RemezBoostqv d;
  d.designRangeA = 2;
  d.designRangeB = 1;
  d.designStarted = 1;
  EXPECT_EQ(d.stepSome(3), 0);

  EXPECT_EQ(CDigitFiltCoefMak10RemezBoost::currentDesigner(), &d);
  {
    CDigitFiltCoefMak10RemezBoostqv later;
    CDigitFiltCoefMak10RemezBoostqv copy(later);
    EXPECT_EQ(CDigitFiltCoefMak10RemezBoost::currentDesigner(), &later);
  }
  EXPECT_EQ(CDigitFiltCoefMak10RemezBoost::currentDesigner(), nullptr);
  double x = 0.5;
  EXPECT_TRUE(std::isnan(d.scaledFunction(&x)));
}
