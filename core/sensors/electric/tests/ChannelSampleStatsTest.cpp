// The statistics of a run of samples, including a small spread on a large offset, which a
// one-pass variance would lose.
#include "core/sensors/electric/ChannelSampleStats.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(ChannelSampleStats, RangeAndMeanRemoval) {
  const double x[] = {-2.0, 7.0, -9.5, 0.5};
  const ChannelSampleRange r = channelSampleRange(x, 4, 0.0);
  EXPECT_EQ(-9.5, r.min);
  EXPECT_EQ(7.0, r.max);
  EXPECT_EQ(9.5, r.maxAbs);
  EXPECT_DOUBLE_EQ(-1.0, r.mean);
  // The largest absolute value starts from the caller's value: a NaN start stays, a zero start
  // lets the samples decide.
  const double nanFirst[] = {NAN, 3.0, -4.0};
  EXPECT_TRUE(std::isnan(channelSampleRange(nanFirst, 3, std::fabs(nanFirst[0])).maxAbs));
  EXPECT_EQ(4.0, channelSampleRange(nanFirst, 3, 0.0).maxAbs);

  double y[] = {1.0, 2.0, 6.0};
  subtractSampleMean(y, 3);
  EXPECT_DOUBLE_EQ(-2.0, y[0]);
  EXPECT_DOUBLE_EQ(-1.0, y[1]);
  EXPECT_DOUBLE_EQ(3.0, y[2]);
}

}  // namespace
