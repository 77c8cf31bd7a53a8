#include "analysis/channel_coherence/SnsCohData.h"

#include <gtest/gtest.h>

namespace {

CWavChnlChnlDataqv pair(std::vector<double> values, int channel) {
  CWavChnlChnlDataqv p;
  p.values = std::move(values);
  p.channelIndex = channel;
  return p;
}

// Two groups: group 0 with pairs of three points, group 1 with one short pair (a single value).
CSnsCohDataqv sample() {
  CSnsCohDataqv d;
  d.totalPoints = 3;
  d.totalPairs = 2;
  d.groups.push_back({pair({1.0, 2.0, 3.0}, 4), pair({10.0, 20.0, 30.0}, 5)});
  d.groups.push_back({pair({100.0}, 6)});
  d.currentPoint = 1;
  d.currentGroup = 0;
  d.currentPair = 1;
  return d;
}

}  // namespace

TEST(SnsCohData, GetValueResolvesCurrentAndClampsThePoint) {
  struct Case {
    long long point, group, pair;
    double expected;
  } cases[] = {
      {0, 0, 0, 1.0},     {2, 0, 1, 30.0},   {-1, -1, -1, 20.0},  // point 1, group 0, pair 1
      {-1, 0, 0, 2.0},    {7, 0, 0, 3.0},    {-5, 0, 1, 10.0},    // clamped into 0..2
      {0, 1, 0, 100.0},   {2, 1, 0, 0.0},                         // beyond the short record
      {0, 2, 0, 0.0},     {0, -2, 0, 0.0},   {0, 0, 2, 0.0},  {0, 1, 1, 0.0},  // no such group or pair
  };
  const CSnsCohDataqv d = sample();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point << "," << c.group << "," << c.pair);
    EXPECT_EQ(d.getValue(c.point, c.group, c.pair), c.expected);
  }
}

TEST(SnsCohData, GetValueIsZeroWithoutGroupsOrPoints) {
  CSnsCohDataqv empty;
  EXPECT_EQ(empty.getValue(-1, -1, -1), 0.0);
  CSnsCohDataqv noPoints = sample();
  noPoints.totalPoints = 0;
  EXPECT_EQ(noPoints.getValue(2, 0, 0), 1.0);  // a count of 0 clamps every point to 0
}
