#include "dsp/filters/RemezCBL.h"

#include "dsp/filters/Remezm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(RemezEngineCBL, BarycentricFunctions) {
  double x[] = {-0.9, -0.2, 0.3, 0.8};
  double w[4];
  CRemezCBL::weightBarycnt(4, w, x);
  // Proportional to 1 / prod (x_i - x_j).
  std::vector<double> exact(4);
  for (int i = 0; i < 4; ++i) {
    double p = 1;
    for (int j = 0; j < 4; ++j)
      if (j != i) p *= x[i] - x[j];
    exact[i] = 1 / p;
  }
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i] / w[0], exact[i] / exact[0], 1e-12);
  // The cubic through four nodes everywhere on a grid.
  auto cubic = [](double v) { return 0.5 - v + 2 * v * v * v; };
  double grid[] = {-0.9, -0.5, -0.2, 0.0, 0.3, 0.6, 0.8};
  int reference[] = {0, 2, 4, 6};
  double values[4];
  for (int i = 0; i < 4; ++i) values[i] = cubic(x[i]);
  for (int g = 0; g < 7; ++g)
    EXPECT_NEAR(CRemezCBL::polynmlEval(g, 4, reference, x, grid, values, w), cubic(grid[g]), 1e-12) << g;
  EXPECT_EQ(CRemezCBL::polynmlEval(4, 4, reference, x, grid, values, w), values[2]);
  // The levelled deviation of a straight line at three points of a constant target 1 with
  // weights 1: the best line is 1 everywhere, deviation 0; of x^2 on -1, 0, 1: 0.5.
  double three[] = {-1, 0, 1}, Dq[] = {1, 0, 1}, Wq[] = {1, 1, 1}, w3[3];
  int ref3[] = {0, 1, 2};
  EXPECT_NEAR(std::fabs(CRemezCBL::chebyshevDF(3, ref3, w3, three, Dq, Wq)), 0.5, 1e-12);
  int start[5];
  CRemezCBL::initGuess02(5, start, 103);
  EXPECT_EQ(start[0], 0);
  EXPECT_EQ(start[2], 50);
  EXPECT_EQ(start[4], 100);
}

TEST(RemezEngineCBL, FindsTheReferenceOfTheParksMcClellanDesign) {
  // A low pass of 31 taps: degree 15, 17 reference points, the grid of the m engine.
  struct Case {
    int count;
    double bands[4];
    double desired[2], weights[2];
  } cases[] = {{15, {0, 0.1, 0.15, 0.5}, {1, 0}, {1, 1}}, {30, {0, 0.2, 0.25, 0.5}, {1, 0}, {1, 10}}};
  for (const Case& c : cases) {
    CRemezCBLqv cbl;
    EXPECT_EQ(cbl.workGridDensity, 16);
    double bands[4], desired[2], weights[2];
    std::copy(c.bands, c.bands + 4, bands);
    std::copy(c.desired, c.desired + 2, desired);
    std::copy(c.weights, c.weights + 2, weights);
    ASSERT_EQ(cbl.remez(c.count, 2, bands, desired, weights), 1) << c.count;
    EXPECT_EQ(cbl.workReferenceCount, c.count);
    const int n = c.count + 2, N = 2 * c.count + 1;

    CRemezmqv m;
    std::vector<double> h(N);
    ASSERT_EQ(m.remez01(h.data(), N, 2, bands, desired, weights, 1), 1);
    ASSERT_EQ(cbl.workGridSize, m.workData.gridSize);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(cbl.workReference[i], m.workData.extremals[i], 1) << c.count << " " << i;
    // The same levelled deviation.
    const double delta = CRemezCBL::chebyshevDF(n, cbl.workReference.data(), cbl.workBary.data(),
                                                cbl.workNodes.data(), cbl.workDesired.data(), cbl.workWeights.data());
    const double level = std::fabs(m.workData.errors[m.workData.extremals[0]]);
    EXPECT_NEAR(std::fabs(delta), level, 1e-3 * level) << c.count;
  }
}

TEST(RemezEngineCBL, UnusableInputsAreRefused) {
  CRemezCBLqv cbl;
  double bands[] = {0, 0.1, 0.15, 0.5}, desired[] = {1, 0}, weights[] = {1, 1};
  EXPECT_EQ(cbl.remez(0, 2, bands, desired, weights), 0);
  EXPECT_EQ(cbl.remez(15, 2, bands, nullptr, weights), 0);
  double narrow[] = {0, 0.001, 0.002, 0.003};  // too few grid points for the reference
  EXPECT_EQ(cbl.remez(15, 2, narrow, desired, weights), 0);
  double zero[] = {1, 0};
  EXPECT_EQ(cbl.remez(15, 2, bands, desired, zero), 0);
  double down[] = {0, 0.2, 0.1, 0.5};
  EXPECT_EQ(cbl.remez(15, 2, down, desired, weights), 0);
}

// With neither grid end in the reference, the end of larger |E| whose sign alternates with its
// neighbour joins the reference and the point at the other end leaves, however small it is
// beside the errors at the reference points. Degree 0, six grid points, reference {1, 3}: the
// levelled error is +1 at 1 and -1 at 3, E(5) = 0.9 beats E(0) = 0.8, so 5 comes in and 1 goes.
TEST(RemezEngineCBL, AnEndBeyondTheReferenceTakesItsPlace) {
  double grid[6] = {0, 0.1, 0.2, 0.3, 0.4, 0.5};
  double D[6] = {0.2, 0, 0.5, 2, 1.5, 0.1};
  double W[6] = {1, 1, 1, 1, 1, 1};
  int reference[2] = {1, 3}, previous[2] = {0, 0};
  double nodes[2], values[2], w[6];
  EXPECT_EQ(CRemezCBL01::remezEx(0, 6, reference, previous, nodes, values, grid, D, W, w), 1);
  EXPECT_EQ(reference[0], 3);
  EXPECT_EQ(reference[1], 5);
}

}  // namespace
