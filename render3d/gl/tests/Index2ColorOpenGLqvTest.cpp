// The 512-entry ramps: the entries at every segment boundary, and tables that stay with their
// object through copies, assignments and cleaning.
#include "render3d/gl/Index2ColorOpenGLqv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Rgba = CIndex2ColorOpenGLqv::Rgba;

// Divides by 256, not 255, so 255 gives about 0.996 and only 256 gives a full 1.0. These fractions
// are exact in a float, which lets the test compare for equality.
Rgba f256(int r, int g, int b) {
  return {static_cast<float>(r / 256.0), static_cast<float>(g / 256.0), static_cast<float>(b / 256.0), 1.0f};
}

// Red is in the low byte, then green, then blue: packed(255, 1, 0) is 0x01FF. A component of 256
// would spill into the next byte.
DWORD packed(int r, int g, int b) { return static_cast<DWORD>(r | g << 8 | b << 16); }

}  // namespace

TEST(Index2ColorOpenGLqv, RampEntriesAtTheSegmentBoundaries) {
  const CIndex2ColorOpenGLqv c;
  struct Case {
    int i;
    Rgba warm, cool, redYellow, blueCyan;
    DWORD redYellowPacked, blueCyanPacked;
  };
  // Up to 255 the first component equals the index. From 256 the warm green is 2 * (i - 255), so
  // 300 gives 90. From 381 the third component is 2 * (i - 280), so 400 gives 240, and it stops at
  // 255 from 408 on. The red-yellow green is i - 255 to the end, and packed values stop at 255.
  // The cool and blue-cyan ramps swap red and blue.
  const Case cases[] = {
      {0, f256(0, 0, 0), f256(0, 0, 0), f256(0, 0, 0), f256(0, 0, 0), packed(0, 0, 0), packed(0, 0, 0)},
      {255, f256(255, 0, 0), f256(0, 0, 255), f256(255, 0, 0), f256(0, 0, 255), packed(255, 0, 0), packed(0, 0, 255)},
      {256, f256(256, 2, 0), f256(0, 2, 256), f256(256, 1, 0), f256(0, 1, 256), packed(255, 1, 0), packed(0, 1, 255)},
      {300, f256(256, 90, 0), f256(0, 90, 256), f256(256, 45, 0), f256(0, 45, 256), packed(255, 45, 0),
       packed(0, 45, 255)},
      {380, f256(256, 250, 0), f256(0, 250, 256), f256(256, 125, 0), f256(0, 125, 256), packed(255, 125, 0),
       packed(0, 125, 255)},
      {381, f256(256, 256, 202), f256(202, 256, 256), f256(256, 126, 0), f256(0, 126, 256), packed(255, 126, 0),
       packed(0, 126, 255)},
      {400, f256(256, 256, 240), f256(240, 256, 256), f256(256, 145, 0), f256(0, 145, 256), packed(255, 145, 0),
       packed(0, 145, 255)},
      {407, f256(256, 256, 254), f256(254, 256, 256), f256(256, 152, 0), f256(0, 152, 256), packed(255, 152, 0),
       packed(0, 152, 255)},
      {408, f256(256, 256, 255), f256(255, 256, 256), f256(256, 153, 0), f256(0, 153, 256), packed(255, 153, 0),
       packed(0, 153, 255)},
      {510, f256(256, 256, 255), f256(255, 256, 256), f256(256, 255, 0), f256(0, 255, 256), packed(255, 255, 0),
       packed(0, 255, 255)},
      {511, f256(256, 256, 255), f256(255, 256, 256), f256(256, 256, 0), f256(0, 256, 256), packed(255, 255, 0),
       packed(0, 255, 255)},
  };
  // Stops the test if the table is short, since the rows below index it up to 511.
  ASSERT_EQ(c.warmRamp.size(), 512u);
  for (const Case& k : cases) {
    SCOPED_TRACE("entry " + std::to_string(k.i));
    EXPECT_EQ(c.warmRamp[k.i], k.warm);
    EXPECT_EQ(c.coolRamp[k.i], k.cool);
    EXPECT_EQ(c.redYellowRamp[k.i], k.redYellow);
    EXPECT_EQ(c.blueCyanRamp[k.i], k.blueCyan);
    EXPECT_EQ(c.redYellowColors[k.i], k.redYellowPacked);
    EXPECT_EQ(c.blueCyanColors[k.i], k.blueCyanPacked);
  }
}

// Copies and assignments own their tables: cleaning or destroying one leaves the other whole.
TEST(Index2ColorOpenGLqv, TablesBelongToEachObject) {
  CIndex2ColorOpenGLqv original;
  // A copy of the entry, not a reference, because the table it comes from is emptied below.
  const Rgba entry300 = original.warmRamp[300];
  {
    CIndex2ColorOpenGLqv copy(original);
    original.cleanIndexColor();
    EXPECT_TRUE(original.warmRamp.empty());
    EXPECT_TRUE(original.blueCyanColors.empty());
    ASSERT_EQ(copy.warmRamp.size(), 512u);
    EXPECT_EQ(copy.warmRamp[300], entry300);
    // Assigns back just before the copy is destroyed, so the checks after the block would show a
    // table still shared with it.
    original = copy;
  }
  ASSERT_EQ(original.warmRamp.size(), 512u);
  EXPECT_EQ(original.warmRamp[300], entry300);
  // Filling tables that are already full must replace them: the size stays 512 and does not grow
  // to 1024.
  EXPECT_EQ(original.initIndex2Color(), 1);
  EXPECT_EQ(original.redYellowColors.size(), 512u);
}
