#include "source/volume_source_image/GridAxis.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GridAxis, PositionsToIndicesByEitherRule) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct Case {
    double position, origin, step;
    int64_t n;
    GridAxisRule rule;
    int64_t index;
    bool inside;
  } cases[] = {
      // Origin 10, step 2, 4 voxels: centres at 10, 12, 14, 16.
      {13.9, 10, 2, 4, GridAxisRule::Truncate, 1, true},  {13.9, 10, 2, 4, GridAxisRule::Nearest, 2, true},
      {9.1, 10, 2, 4, GridAxisRule::Truncate, 0, true},  // less than one step below: voxel 0
      {9.1, 10, 2, 4, GridAxisRule::Nearest, 0, true},   // less than half a step below
      {8.9, 10, 2, 4, GridAxisRule::Nearest, 0, false},   {8.1, 10, 2, 4, GridAxisRule::Truncate, 0, true},
      {7.9, 10, 2, 4, GridAxisRule::Truncate, 0, false},  {16.9, 10, 2, 4, GridAxisRule::Nearest, 3, true},
      {17.1, 10, 2, 4, GridAxisRule::Nearest, 3, false},  {17.9, 10, 2, 4, GridAxisRule::Truncate, 3, true},
      {18.0, 10, 2, 4, GridAxisRule::Truncate, 3, false}, {kInf, 0, 1, 4, GridAxisRule::Nearest, 3, false},
      {-kInf, 0, 1, 4, GridAxisRule::Truncate, 0, false}, {kNaN, 0, 1, 4, GridAxisRule::Nearest, 0, false},
      {0, 0, 0, 4, GridAxisRule::Truncate, 0, false},  // a zero step at the origin: no number
      {5, 0, 0, 4, GridAxisRule::Nearest, 3, false},   // a zero step elsewhere: beyond the grid
      {0, 0, 1, 0, GridAxisRule::Nearest, 0, false},   // an axis without voxels
  };
  for (const Case& c : cases) {
    bool inside = true;
    EXPECT_EQ(gridAxisIndex(c.position, c.origin, c.step, c.n, c.rule, inside), c.index)
        << c.position << " rule " << static_cast<int>(c.rule);
    EXPECT_EQ(inside, c.inside) << c.position << " rule " << static_cast<int>(c.rule);
  }
}
