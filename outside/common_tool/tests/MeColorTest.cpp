/*
 * Runs the colour function over its index range and checks that the colours are distinct, come out
 * the same from a second object, stay within brightness bounds and differ between neighbours.
 */
#include "outside/common_tool/MeColor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Plain sum of the three bytes, from 0 for black to 765 for white.
int brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

int distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

}  // namespace

TEST(CMeColor, DistinctDeterministicColoursForTheFirst1024Indices) {
  const CMeColor first;
  std::vector<COLORREF> colours;
  for (int i = 0; i < 1024; ++i) colours.push_back(first.getUniqueColor(i));
  // The set drops duplicates, so it reaches 1024 only when no two colours match.
  EXPECT_EQ(std::set<COLORREF>(colours.begin(), colours.end()).size(), 1024u);
  const CMeColor second;
  for (int i = 1023; i >= 0; --i) ASSERT_EQ(second.getUniqueColor(i), colours[i]) << i;
  // Fixed values: the colours do not change between builds.
  EXPECT_EQ(first.getUniqueColor(0), RGB(208, 72, 8));
  // The shade's red is 13; clearing its low four bits gives 0, and index 1 puts back 1.
  EXPECT_EQ(first.getUniqueColor(1), RGB(1, 8, 216));
}

TEST(CMeColor, NeighboursDifferClearlyAndTracesStayVisible) {
  const CMeColor c;
  for (int i = 0; i < 1000; ++i) {
    const COLORREF col = c.getUniqueColor(i);
    EXPECT_GT(brightness(col), 120) << i << " is too dark for a black background";
    EXPECT_LT(brightness(col), 640) << i << " is too light for a white background";
    if (i > 0) {
      EXPECT_GT(distance(col, c.getUniqueColor(i - 1)), 60) << i;
    }
  }
  EXPECT_EQ(c.getUniqueColor(-1), c.getUniqueColor(-1));
}
