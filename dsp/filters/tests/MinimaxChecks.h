// Checks of minimax results shared by the engine's and the designer's tests.
#pragma once

#include "dsp/filters/RemezBoost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace minimaxcheck {

// Error of the engine's current P / Q, relative where the engine minimises the relative error.
inline double errorOf(CRemezBoost03Minima& e, double x) {
  std::unique_ptr<CPolynomialqv> P(e.numeratorx(nullptr)), Q(e.denominatorx(nullptr));
  double v = x;
  const double f = e.targetFunction(&v);
  double err = f - P->evaluate(x) / Q->evaluate(x);
  return e.relError ? err / std::fabs(f) : err;
}

// Runs iterations and gives the last move of the control points. The extrema of a flat error
// curve are located only to about sqrt(rounding / curvature), so the moves settle at 1e-8 to
// 1e-5, not at 0.
inline double converge(CRemezBoost03Minima& e, int iterations = 30) {
  double change = -1;
  for (int i = 0; i < iterations; ++i) change = e.iterate();
  return change;
}

// The alternation theorem: the error never exceeds |E| on the interval and reaches it with
// alternating signs at systemSize points, so P / Q is the best approximation.
inline void expectEquioscillation(CRemezBoost03Minima& e, double relTol) {
  const double E = std::fabs(e.error_term());
  ASSERT_GT(E, 0);
  double sup = 0;
  const int grid = 20000;
  for (int i = 0; i <= grid; ++i) {
    const double x = e.rangeMin + (e.rangeMax - e.rangeMin) * i / grid;
    sup = std::max(sup, std::fabs(errorOf(e, x)));
  }
  EXPECT_LE(sup, E * (1 + relTol));
  EXPECT_NEAR(e.max_error(), E, E * relTol);
  double previous = 0;
  for (int i = 0; i < e.systemSize; ++i) {
    const double err = errorOf(e, (*e.chebyshev_points())[i]);
    EXPECT_NEAR(std::fabs(err), E, E * relTol) << i;
    if (i > 0) {
      EXPECT_LT(err * previous, 0) << i;
    }
    previous = err;
  }
}

}  // namespace minimaxcheck
