/*
 * Checks the zoom and the selected range, both through the methods and by setting the fields
 * directly. The range is repaired in two places: setSelect orders and limits its input, and
 * getSelect corrects whatever is stored and writes the result back.
 */
#include "dsp/math/frequency_data/FreqDatasetFace.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(CFreqDatasetFace, DefaultsReadAsTheFirstIndex) {
  CFreqDatasetFaceqv f;
  EXPECT_EQ(f.getZoom(), 1.0);
  EXPECT_EQ(f.m_selFirst, -1);
  EXPECT_EQ(f.m_selLast, -1);
  // Both outputs start at 9 to show that the call writes them.
  INT64 first = 9, last = 9;
  EXPECT_EQ(f.getSelect(first, last), 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(f.m_selFirst, 0);
  EXPECT_EQ(f.m_selLast, 0);
}

TEST(CFreqDatasetFace, ZoomIsStoredAndReturnedTruncated) {
  struct Case {
    double z;
    // Truncation goes toward zero, so -1.5 gives -1 and not -2.
    int want;
  } cases[] = {{2.75, 2}, {-1.5, -1}, {0.5, 0}, {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0}};
  for (const Case& c : cases) {
    CFreqDatasetFace f;
    EXPECT_EQ(f.setZoom(c.z), c.want) << c.z;
    // NaN is not equal to itself, so it needs a check of its own.
    if (std::isnan(c.z))
      EXPECT_TRUE(std::isnan(f.getZoom()));
    else
      EXPECT_EQ(f.getZoom(), c.z);
  }
}

TEST(CFreqDatasetFace, SelectionIsOrderedAndNotNegative) {
  struct Case {
    // The count includes both ends: 3..7 is 5 indices. For 0..LLONG_MAX it stays at LLONG_MAX,
    // since one more would overflow.
    INT64 a, b, first, last, count;
  } cases[] = {{7, 3, 3, 7, 5}, {3, 7, 3, 7, 5}, {-4, 2, 0, 2, 3}, {5, -1, 0, 5, 6}, {-2, -9, 0, 0, 1},
               {4, 4, 4, 4, 1}, {0, LLONG_MAX, 0, LLONG_MAX, LLONG_MAX}};
  for (const Case& c : cases) {
    CFreqDatasetFace f;
    EXPECT_EQ(f.setSelect(c.a, c.b), 1);
    EXPECT_EQ(f.m_selFirst, c.first) << c.a << " " << c.b;
    EXPECT_EQ(f.m_selLast, c.last) << c.a << " " << c.b;
    INT64 first = -7, last = -7;
    EXPECT_EQ(f.getSelect(first, last), c.count) << c.a << " " << c.b;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST(CFreqDatasetFace, GetSelectRepairsAStoredRange) {
  CFreqDatasetFaceqv f;
  f.m_selFirst = 6;
  // An end below the start is raised to it, not swapped: 6, 2 becomes 6, 6.
  f.m_selLast = 2;
  INT64 first = 0, last = 0;
  EXPECT_EQ(f.getSelect(first, last), 1);
  EXPECT_EQ(f.m_selLast, 6);
  EXPECT_EQ(last, 6);
  CFreqDatasetFaceqv copy(f);
  copy.setZoom(3);
  CFreqDatasetFaceqv assigned;
  assigned = copy;
  EXPECT_EQ(assigned.m_zoom, 3);
  EXPECT_EQ(assigned.m_selFirst, 6);
  EXPECT_EQ(assigned.m_selLast, 6);
}
