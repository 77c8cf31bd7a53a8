// Linear resampling: interpolated values, the shrink start, and positions outside the source.
#include "dsp/math/basic/LinearFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(LinearFormat, ExpandAndShrinkInterpolateLinearly) {
  const double source[] = {0, 10, 20, 30};  // samples 2 apart: value = 5 x position
  CMLinearFormatqv f;
  std::vector<double> target(7, -1.0);
  ASSERT_EQ(f.expandA2B(source, 2.0, 4, target.data(), 1.0, 7), 1);
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(target[i], 5.0 * i);

  // Shrinking starts at sourceSpacing / targetStep = 2 / 4 = 0.5.
  std::vector<double> shrunk(2, -1.0);
  ASSERT_EQ(f.shrinkA2B(source, 2.0, 4, shrunk.data(), 4.0, 2), 1);
  EXPECT_DOUBLE_EQ(shrunk[0], 2.5);
  EXPECT_DOUBLE_EQ(shrunk[1], 22.5);
}

TEST(LinearFormat, PositionsPastTheSourceTakeItsLastSample) {
  const double source[] = {1, 2, 3};
  CMLinearFormatqv f;
  std::vector<double> target(6, -1.0);
  // Positions 0, 0.9, ... 4.5 samples: the last ones lie past sample 2.
  ASSERT_EQ(f.expandA2B(source, 1.0, 3, target.data(), 0.9, 6), 1);
  EXPECT_DOUBLE_EQ(target[2], 2.8);
  EXPECT_EQ(target[3], 3.0);
  EXPECT_EQ(target[5], 3.0);
  ASSERT_EQ(f.expandA2B(source, 1.0, 3, target.data(), 1e300, 3), 1);
  EXPECT_EQ(target[2], 3.0);
}

TEST(LinearFormat, RefusesWhatItCannotResample) {
  const double source[] = {1, 2, 3};
  double target[3] = {};
  CMLinearFormatqv f;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    const double* src;
    double spacing;
    int64_t count;
    double step;
  };
  const Case cases[] = {{"null source", nullptr, 1, 3, 1}, {"zero spacing", source, 0, 3, 1},
                        {"negative spacing", source, -1, 3, 1}, {"NaN spacing", source, nan, 3, 1},
                        {"no samples", source, 1, 0, 1},       {"zero step", source, 1, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.expandA2B(c.src, c.spacing, c.count, target, c.step, 3), 0);
    EXPECT_EQ(f.shrinkA2B(c.src, c.spacing, c.count, target, c.step, 3), 0);
  }
}

// No target sample asked for is a resampling that is done: 1, and nothing written.
TEST(LinearFormat, NoTargetSamplesIsDone) {
  const double source[] = {1, 2, 3};
  double target[1] = {-1.0};
  CMLinearFormatqv f;
  EXPECT_EQ(f.expandA2B(source, 1, 3, target, 0.5, 0), 1);
  EXPECT_EQ(f.shrinkA2B(source, 1, 3, target, 0.5, 0), 1);
  EXPECT_EQ(target[0], -1.0);
}
