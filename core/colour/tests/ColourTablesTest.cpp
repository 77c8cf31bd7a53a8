// Tests of the shared colour packings, bounded look-ups and owned table blocks.
#include "core/colour/ColourTables.h"

#include <gtest/gtest.h>

// Checks the packed colour forms, the clamped look-up and the owned table block against literal
// values. The tests share no state, so they can run in any order.
TEST(ColourTables, PackingsPlaceTheChannels) {
  EXPECT_EQ(colour::packColorref({0x11, 0x22, 0x33}), 0x00332211u);
  EXPECT_EQ(colour::packColorref({0x11, 0x22, 0x33}), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(colour::packPixel({0x11, 0x22, 0x33}), 0xFF112233u);
  EXPECT_EQ(colour::packPixel({0x11, 0x22, 0x33}, 0), 0x00112233u);
  const RGBQUAD q = colour::packRgbquad({0x11, 0x22, 0x33}, 0x44);
  EXPECT_EQ(q.rgbRed, 0x11);
  EXPECT_EQ(q.rgbGreen, 0x22);
  EXPECT_EQ(q.rgbBlue, 0x33);
  EXPECT_EQ(q.rgbReserved, 0x44);
}

TEST(ColourTables, ClampedEntryNeverLeavesTheTable) {
  const int table[4] = {10, 20, 30, 40};
  struct Case {
    long long index;
    int want;
  };
  // At 32 bits, 1LL << 40 would shrink to 0 and give 10 instead of 40, so the row shows that the
  // index is compared at full width.
  const Case cases[] = {{-1LL << 40, 10}, {-1, 10}, {0, 10}, {2, 30}, {3, 40}, {4, 40}, {1LL << 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(colour::clampedEntry(table, c.index), c.want);
    EXPECT_EQ(colour::clampedEntry(&table[0], 4, c.index), c.want);
  }
}

TEST(ColourTables, OwnedTablesCopyDeeply) {
  colour::OwnedTables<int, 3, 5> a;
  EXPECT_EQ(a[2][4], 0);  // value-initialised
  a[1][2] = 7;
  colour::OwnedTables<int, 3, 5> b(a);
  colour::OwnedTables<int, 3, 5> c;
  c.release();
  c = a;  // a released block is made anew
  a[1][2] = 8;
  EXPECT_EQ(b[1][2], 7);
  EXPECT_EQ(c[1][2], 7);
  EXPECT_FALSE(c.isNull());
  // Each index is clamped by itself: 5 to 2 and 9 to 4.
  EXPECT_EQ(a.at(5, 9), a[2][4]);
  EXPECT_EQ(a.at(1, 2), 8);
  // Self-assignment must keep the block's contents.
  a = a;
  EXPECT_EQ(a[1][2], 8);
}
