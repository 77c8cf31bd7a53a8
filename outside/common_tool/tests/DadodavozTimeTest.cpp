/*
 * Checks that a default span is zero seconds, that the comparison is strict at equality, and that
 * copies and assignments carry the seconds.
 */
#include "outside/common_tool/DadodavozTime.h"

#include <gtest/gtest.h>

TEST(CDadodavozTime, SecondsAndComparison) {
  EXPECT_EQ(CDadodavozTime().getSeconds(), 0.0);
  EXPECT_FALSE(CDadodavozTime() > 0.0);
  const CDadodavozTime t(2.5);
  EXPECT_EQ(t.getSeconds(), 2.5);
  EXPECT_TRUE(t > 0.0);
  EXPECT_TRUE(t > 2.4999);
  EXPECT_FALSE(t > 2.5);
  CDadodavozTime copy = t;
  EXPECT_EQ(copy.getSeconds(), 2.5);
  copy = CDadodavozTime(0);
  EXPECT_EQ(copy.getSeconds(), 0.0);
}
