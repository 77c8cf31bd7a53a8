// Tests of the multi-volume palettes: channel per palette, reserved byte, independent copies.
#include "core/colour/AnaMutiDataIndex2Color.h"

#include "core/colour/tests/ColourCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using colourcheck::isRgbquad;

// Checks that each palette of the two sets varies only in its own channels, and that copies keep
// their palettes once the source is gone. Expected entries are worked out from the index and
// compared with the reserved byte included.
TEST(AnaMutiDataIndex2Color, PalettesCarryTheirChannel) {
  const CAnaMutiDataIndex2Colorqv p;
  struct Case {
    const char* what;
    const RGBQUAD* palette;
    int r, g, b;  // 1 where the channel follows the index
  };
  // The two sets order their channels differently: red is 0 in set A but 1 in set B.
  const Case cases[] = {
      {"A0 red", p.paletteSetA[0], 1, 0, 0},  {"A1 blue", p.paletteSetA[1], 0, 0, 1},
      {"A2 grey", p.paletteSetA[2], 1, 1, 1}, {"A3 green", p.paletteSetA[3], 0, 1, 0},
      {"B0 grey", p.paletteSetB[0], 1, 1, 1}, {"B1 red", p.paletteSetB[1], 1, 0, 0},
      {"B2 green", p.paletteSetB[2], 0, 1, 0}, {"B3 blue", p.paletteSetB[3], 0, 0, 1},
  };
  for (const Case& c : cases) {
    for (int j : {0, 1, 128, 255}) {
      SCOPED_TRACE(std::string(c.what) + " entry " + std::to_string(j));
      // The flags multiply the index, so A1 at 128 expects (0, 0, 128). Reserved 0 is passed
      // explicitly because the helper's default is 255.
      EXPECT_TRUE(isRgbquad(c.palette[j], c.r * j, c.g * j, c.b * j, 0));
    }
  }
}

TEST(AnaMutiDataIndex2Color, CopiesOwnTheirPalettes) {
  // Held on the heap so that it can be destroyed before the copies are read.
  auto source = std::make_unique<CAnaMutiDataIndex2Colorqv>();
  CAnaMutiDataIndex2Colorqv assigned;
  // A marker in the blue palette; the later check for red 0 at this entry proves that assignment
  // overwrote it.
  assigned.paletteSetB[3][200].rgbRed = 77;
  assigned = *source;
  CAnaMutiDataIndex2Colorqv copied(*source);
  EXPECT_NE(assigned.paletteSetA[0], source->paletteSetA[0]);
  EXPECT_NE(copied.paletteSetB[3], source->paletteSetB[3]);
  source.reset();  // the copies must not refer to the freed palettes
  EXPECT_TRUE(isRgbquad(assigned.paletteSetB[3][200], 0, 0, 200, 0));
  EXPECT_TRUE(isRgbquad(copied.paletteSetA[0][200], 200, 0, 0, 0));
}
