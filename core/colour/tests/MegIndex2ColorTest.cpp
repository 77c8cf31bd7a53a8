// Tests of the MEG colour scales: index functions, tables, the 30-step scale and the pixel twins.
#include "core/colour/MegIndex2Color.h"

#include "core/colour/ADRindex2Color.h"
#include "core/colour/tests/ColourCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using colourcheck::isColorref;
using colourcheck::isRgbquad;

namespace {

// Checks the MEG colour scales in two forms, colour references and pixels with a reserved byte of
// 255. The static index functions are tested first, with indices outside their ranges, and then
// the member tables are compared with those functions, with literal colours or with the display
// scales of another class. The suite shares one scale object, which the tests only read; the
// refill test works on a copy. Most checks go through helpers that unpack a colour and compare it
// channel by channel.
class MegIndex2ColorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_scales = std::make_unique<CMegIndex2Colorqv>(); }
  static void TearDownTestSuite() { s_scales.reset(); }
  static std::unique_ptr<CMegIndex2Colorqv> s_scales;
};
std::unique_ptr<CMegIndex2Colorqv> MegIndex2ColorTest::s_scales;

// One row serves both the colour reference and the pixel form. The index is signed so that values
// below the scale can be listed.
struct IndexCase {
  int index;
  int r, g, b;
};

}  // namespace

TEST(MegIndex2ColorFunctions, Range765IsBlackRedYellowWhiteAndClamped) {
  // Three ramps of 255 steps fill red, then green, then blue: 256 gives green 256 - 255 = 1, and
  // 511 gives blue 511 - 510 = 1.
  const IndexCase cases[] = {
      {0, 0, 0, 0},     {128, 128, 0, 0},  {255, 255, 0, 0},     {256, 255, 1, 0},
      {510, 255, 255, 0}, {511, 255, 255, 1}, {765, 255, 255, 255},
      // Outside the scale: the nearer end, not a wrapped channel.
      {-1, 0, 0, 0},    {-300, 0, 0, 0},   {766, 255, 255, 255}, {800, 255, 255, 255}, {100000, 255, 255, 255},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(isColorref(static_cast<DWORD>(CMegIndex2Color01Colorref::indexRange765(c.index)), c.r, c.g, c.b));
    EXPECT_TRUE(isRgbquad(CMegIndex2Color04RGBQ::indexRGBQ765(c.index), c.r, c.g, c.b, 255));
  }
}

TEST(MegIndex2ColorFunctions, Range1020BandsEachStartDark) {
  // Blue, green and red ramps follow one another, each alone and starting again at 1: 256 gives
  // green 1 and 511 gives red 1. The fourth band instead starts at cyan and raises red, so 766
  // gives red 766 - 765 = 1 and 1020 is white.
  const IndexCase cases[] = {
      {-5, 0, 0, 0},      {0, 0, 0, 0},       {1, 0, 0, 1},       {255, 0, 0, 255},     {256, 0, 1, 0},
      {510, 0, 255, 0},   {511, 1, 0, 0},     {765, 255, 0, 0},   {766, 1, 255, 255},   {1020, 255, 255, 255},
      {1021, 255, 255, 255}, {2000, 255, 255, 255},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(isColorref(static_cast<DWORD>(CMegIndex2Color01Colorref::indexRange1020(c.index)), c.r, c.g, c.b));
    EXPECT_TRUE(isRgbquad(CMegIndex2Color04RGBQ::indexRGBQ1020(c.index), c.r, c.g, c.b, 255));
  }
}

TEST(MegIndex2ColorFunctions, Range255GrayTakesTheIndexModulo256) {
  // This scale wraps where the other two clamp: 300 gives 300 - 256 = 44, and -1 has the low byte
  // 255.
  const IndexCase cases[] = {{0, 0, 0, 0}, {254, 254, 254, 254}, {255, 255, 255, 255}, {256, 0, 0, 0},
                             {300, 44, 44, 44}, {-1, 255, 255, 255}};
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(isColorref(static_cast<DWORD>(CMegIndex2Color01Colorref::indexRange255Gray(c.index)), c.r, c.g, c.b));
    EXPECT_TRUE(isRgbquad(CMegIndex2Color04RGBQ::indexRGBQ255Gray(c.index), c.r, c.g, c.b, 255));
  }
}

TEST(MegIndex2ColorFunctions, RgbqKeepsLowBitsAndReserved255) {
  EXPECT_TRUE(isRgbquad(CMegIndex2Color04RGBQ::rgbq(1, 2, 3), 1, 2, 3, 255));
  // Only the low eight bits of each channel are kept: 257 leaves 1, 512 leaves 0 and -2 leaves
  // 254.
  EXPECT_TRUE(isRgbquad(CMegIndex2Color04RGBQ::rgbq(257, 512, -2), 1, 0, 254, 255));
  // As one 32-bit value the pixel has the reserved byte on top, then red, green and blue.
  EXPECT_EQ(colourcheck::bitsOf(CMegIndex2Color04RGBQ::rgbq(0x11, 0x22, 0x33)), 0xFF112233u);
}

TEST_F(MegIndex2ColorTest, RangeTablesHoldTheFunctionValues) {
  const CMegIndex2Colorqv& s = *s_scales;
  EXPECT_TRUE(isColorref(s.gray255[0], 0, 0, 0));
  EXPECT_TRUE(isColorref(s.gray255[254], 254, 254, 254));
  EXPECT_TRUE(isColorref(s.range765[510], 255, 255, 0));
  // One step before white: blue is 764 - 510 = 254, and the function reaches 255 at index 765.
  EXPECT_TRUE(isColorref(s.range765[764], 255, 255, 254));
  EXPECT_TRUE(isColorref(s.range1020[0], 0, 0, 0));
  EXPECT_TRUE(isColorref(s.range1020[511], 1, 0, 0));
  EXPECT_TRUE(isColorref(s.range1020[1019], 254, 255, 255));
  EXPECT_TRUE(isRgbquad(s.rgbqGray255[100], 100, 100, 100));
  EXPECT_TRUE(isRgbquad(s.rgbqRange765[300], 255, 45, 0));
  // In the fourth band red is 800 - 765 = 35.
  EXPECT_TRUE(isRgbquad(s.rgbqRange1020[800], 35, 255, 255));
  for (int i = 0; i < 1020; ++i) {
    ASSERT_EQ(s.range1020[i], CMegIndex2Color01Colorref::indexRange1020(i)) << i;
    // RGBQUAD has no comparison operator, so the pixels are compared as 32-bit values, which also
    // covers the reserved byte.
    ASSERT_EQ(colourcheck::bitsOf(s.rgbqRange1020[i]), colourcheck::bitsOf(CMegIndex2Color04RGBQ::indexRGBQ1020(i))) << i;
  }
}

TEST_F(MegIndex2ColorTest, PositiveAndNegative512Scales) {
  const CMegIndex2Colorqv& s = *s_scales;
  struct Case {
    int index;
    int pr, pg, pb;  // positive
    int nr, ng, nb;  // negative
  };
  // The negative scale is the positive one with red and blue exchanged. Green is 2 * (i - 255)
  // from 256 to 380, so 300 gives 90. At 381 green is full and the last channel comes in at 202,
  // following 2 * (i - 280), so 400 gives 240.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0},           {255, 255, 0, 0, 0, 0, 255},     {256, 255, 2, 0, 0, 2, 255},
      {300, 255, 90, 0, 0, 90, 255},   {380, 255, 250, 0, 0, 250, 255}, {381, 255, 255, 202, 202, 255, 255},
      {400, 255, 255, 240, 240, 255, 255}, {407, 255, 255, 254, 254, 255, 255},
      {408, 255, 255, 255, 255, 255, 255}, {511, 255, 255, 255, 255, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(isColorref(s.np512Positive[c.index], c.pr, c.pg, c.pb));
    EXPECT_TRUE(isColorref(s.np512Negative[c.index], c.nr, c.ng, c.nb));
    EXPECT_TRUE(isRgbquad(s.rgbqNp512Positive[c.index], c.pr, c.pg, c.pb, 255));
    EXPECT_TRUE(isRgbquad(s.rgbqNp512Negative[c.index], c.nr, c.ng, c.nb, 255));
  }
  // The formula passes 255 at 408, where 2 * (408 - 280) = 256, so the rest of the table must stay
  // white and not wrap to 0.
  for (int i = 408; i < 512; ++i) ASSERT_TRUE(isColorref(s.np512Positive[i], 255, 255, 255)) << i;
}

TEST_F(MegIndex2ColorTest, Ctf30StepScalesBothColumns) {
  struct Row {
    int r, g, b;     // colour-reference column
    int qr, qg, qb;  // pixel column
  };
  // The two columns are separate expectations and must not be derived from each other. In the
  // pixel column green equals red in every row; in the reference column green runs its own course,
  // so row 5 is (255, 204, 0) against (255, 255, 0), and row 20 is (0, 63, 1) against (0, 0, 1).
  const Row rows[30] = {
      {255, 255, 255, 255, 255, 255}, {255, 255, 204, 255, 255, 204}, {255, 255, 153, 255, 255, 153},
      {255, 255, 102, 255, 255, 102}, {255, 255, 51, 255, 255, 51},   {255, 204, 0, 255, 255, 0},
      {255, 153, 0, 255, 255, 0},     {255, 102, 0, 255, 255, 0},     {255, 51, 0, 255, 255, 0},
      {255, 0, 0, 255, 255, 0},       {204, 0, 0, 204, 204, 0},       {153, 0, 0, 153, 153, 0},
      {102, 0, 0, 102, 102, 0},       {51, 0, 0, 51, 51, 0},          {0, 0, 0, 0, 0, 0},
      {0, 0, 51, 0, 0, 51},           {0, 0, 102, 0, 0, 102},         {0, 0, 153, 0, 0, 153},
      {0, 0, 204, 0, 0, 204},         {0, 0, 255, 0, 0, 255},         {0, 63, 1, 0, 0, 1},
      {0, 127, 1, 0, 0, 1},           {0, 191, 1, 0, 0, 1},           {0, 255, 1, 0, 0, 1},
      {51, 255, 255, 51, 51, 255},    {102, 255, 255, 102, 102, 255}, {153, 255, 255, 153, 153, 255},
      {204, 255, 255, 204, 204, 255}, {255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255},
  };
  const CMegIndex2Colorqv& s = *s_scales;
  for (int k = 0; k < 30; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(isColorref(s.ctfColor30[k], rows[k].r, rows[k].g, rows[k].b));
    EXPECT_TRUE(isRgbquad(s.rgbqCtfColor30[k], rows[k].qr, rows[k].qg, rows[k].qb, 255));
  }
}

TEST_F(MegIndex2ColorTest, SpecialAndGreyStepColours) {
  const CMegIndex2Colorqv& s = *s_scales;
  EXPECT_TRUE(isColorref(s.specialColor[0], 255, 255, 255));
  // The two entries with no colour of their own are black, never left unset.
  EXPECT_EQ(s.specialColor[1], 0u);
  EXPECT_EQ(s.specialColor[2], 0u);
  // The pixel entries do not mirror the reference entries: here the first is black and the third
  // white, while specialColor starts with white.
  EXPECT_TRUE(isRgbquad(s.rgbqSpecial[0], 0, 0, 0, 255));
  EXPECT_TRUE(isRgbquad(s.rgbqSpecial[1], 90, 90, 90, 255));
  EXPECT_TRUE(isRgbquad(s.rgbqSpecial[2], 255, 255, 255, 255));
  // The steps are 30 except for the 40 between 90 and 130, so the greys are listed instead of
  // computed.
  const int greys[6] = {30, 60, 90, 130, 160, 190};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(isColorref(s.grayStep6[k], greys[k], greys[k], greys[k]));
    EXPECT_TRUE(isRgbquad(s.rgbqGrayStep6[k], greys[k], greys[k], greys[k], 255));
  }
}

TEST_F(MegIndex2ColorTest, SamTablesMatchTheDisplayScalesEntryForEntry) {
  const CMegIndex2Colorqv& s = *s_scales;
  // The display scales serve as the reference, so a change to a scale in one class alone fails
  // here.
  const auto maps = std::make_unique<CADRindex2Colorqv>();
  struct Pair {
    const char* name;
    const RGBQUAD* pixels;
    const DWORD* refs;
    int size;
  };
  const Pair pairs[] = {
      {"hot768", s.samHot768, maps->hot768, 768},         {"cold768", s.samCold768, maps->cold768, 768},
      {"hot256", s.samHot256, maps->hot256, 256},         {"cold256", s.samCold256, maps->cold256, 256},
      {"red256", s.samRed256, maps->red256, 256},         {"blue256", s.samBlue256, maps->blue256, 256},
      {"green256", s.samGreen256, maps->green256, 256},   {"blueGreen256", s.samBlueGreen256, maps->blueGreen256, 256},
      {"blueRed256", s.samBlueRed256, maps->blueRed256, 256}, {"gray256", s.samGray256, maps->contourGray256, 256},
      {"512", s.sam512, maps->contour512, 512},           {"768", s.sam768, maps->contour768, 768},
      {"1024", s.sam1024, maps->contour1024, 1024},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    for (int i = 0; i < p.size; ++i) {
      // The reference has red in its low byte and the pixel has blue in its first, so the channels
      // are taken apart before comparing; equal raw values would mean red and blue exchanged.
      const DWORD c = p.refs[i];
      ASSERT_TRUE(isRgbquad(p.pixels[i], c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 255)) << "entry " << i;
    }
  }
  // Spot values in pixel order: blue is the first byte.
  EXPECT_TRUE(isRgbquad(s.samHot256[191], 255, 131, 0));
  EXPECT_TRUE(isRgbquad(s.sam1024[511], 0, 255, 255));
  // Full blue sits in the lowest byte, below green, red and the reserved 255.
  EXPECT_EQ(colourcheck::bitsOf(s.samBlue256[255]), 0xFF0000FFu);
}

TEST_F(MegIndex2ColorTest, Green375) {
  // Green starts at 125 + i and keeps eight bits: 130 gives 255, 131 gives 0 and 254 gives 123.
  // Red is 0 at 124 and equals the index from 125. Entry 255 is yellow, and after it green is 255
  // while red restarts at i - 256, so 374 gives 118.
  const IndexCase cases[] = {
      {0, 0, 125, 0},   {124, 0, 249, 0},   {125, 125, 250, 0}, {130, 130, 255, 0}, {131, 131, 0, 0},
      {254, 254, 123, 0}, {255, 255, 255, 0}, {256, 0, 255, 0},   {374, 118, 255, 0},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_TRUE(isColorref(s_scales->green375[c.index], c.r, c.g, c.b));
  }
}

TEST_F(MegIndex2ColorTest, InitFunctionsReportSuccessAndRefill) {
  // A copy, because the init functions write to the tables and the suite's object is shared with
  // the other tests.
  CMegIndex2Colorqv s(*s_scales);
  // Two entries are spoiled first, so that the checks below pass only if the tables are really
  // filled again.
  s.np512Positive[100] = 0x00ABCDEF;
  s.rgbqCtfColor30[5] = CMegIndex2Color04RGBQ::rgbq(1, 1, 1);
  EXPECT_EQ(s.init512NP(), 1);
  EXPECT_EQ(s.initCtfColorRGBQ30(), 1);
  EXPECT_EQ(s.initRGBQ512NP(), 1);
  EXPECT_EQ(s.initCtfColor30(), 1);
  EXPECT_TRUE(isColorref(s.np512Positive[100], 100, 0, 0));
  EXPECT_TRUE(isRgbquad(s.rgbqCtfColor30[5], 255, 255, 0));
}
