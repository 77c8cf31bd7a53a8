// The statistics of a run of samples, including a small spread on a large offset, which a
// one-pass variance would lose.
#include "core/sensors/electric/ChannelSampleStats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChannelSampleStats, RunsOfSamples) {
  struct Case { std::vector<double> x; ChannelSampleStats want; };
  const Case cases[] = {
      {{5.0}, {5.0, 5.0, 5.0, 25.0, 0.0}},
      {{2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0}, {2.0, 9.0, 5.0, 29.0, 2.0}},
      {{-3.0, 1.0}, {-3.0, 1.0, -1.0, 5.0, 2.0}},
  };
  for (const Case& c : cases) {
    const ChannelSampleStats got = channelSampleStats(c.x.data(), static_cast<INT64>(c.x.size()));
    EXPECT_DOUBLE_EQ(c.want.min, got.min);
    EXPECT_DOUBLE_EQ(c.want.max, got.max);
    EXPECT_DOUBLE_EQ(c.want.mean, got.mean);
    EXPECT_DOUBLE_EQ(c.want.meanSquare, got.meanSquare);
    EXPECT_DOUBLE_EQ(c.want.sd, got.sd);
  }
  const double offset[] = {1e9 + 1.0, 1e9 - 1.0, 1e9 + 1.0, 1e9 - 1.0};
  EXPECT_DOUBLE_EQ(1.0, channelSampleStats(offset, 4).sd);
}

}  // namespace
