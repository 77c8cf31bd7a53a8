// The helpers both volume image libraries share: the colour strip's bands in both layouts, the
// display counter, the show-limit check and the colour chooser.
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/SrcImagShowCommon.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using srcimgdlg::BandLayout;
using srcimgdlg::ColourBand;

namespace {

// Gathers the top edges into one vector, so that a failure prints all six positions at once.
std::vector<int> topsOf(const std::vector<ColourBand>& bands) {
  std::vector<int> tops;
  for (const ColourBand& b : bands) tops.push_back(b.top);
  return tops;
}

}  // namespace

TEST(SrcImagShared, ColourBandsFollowTheModeAndTheLayout) {
  // One colour and two colours do not depend on the layout.
  for (BandLayout layout : {BandLayout::equal, BandLayout::spread}) {
    // Mode 0 takes its colour from the second argument; 1 and 2 are passed as the other colours so
    // that a mix-up would show.
    const auto one = srcimgdlg::colourBands(0, 0x123456, 1, 2, 35, layout);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].top, 0);
    EXPECT_EQ(one[0].bottom, 35);
    EXPECT_EQ(one[0].color, 0x123456u);
    // Mode 1 splits the height by integer division: 7 / 2 = 3, so the lower band gets the odd row
    // and covers 3 to 7.
    const auto two = srcimgdlg::colourBands(1, 0, 0xAA, 0xBB, 7, layout);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].bottom, 3);
    EXPECT_EQ(two[0].color, 0xAAu);
    EXPECT_EQ(two[1].top, 3);
    EXPECT_EQ(two[1].bottom, 7);
    EXPECT_EQ(two[1].color, 0xBBu);
  }
  // Six bands of height / 6 each; at a height that is no multiple of 6 the layouts part.
  const struct {
    // At height 35 a band is 35 / 6 = 5 rows high. The equal layout starts band k at 5k, the
    // spread one at 35k / 6 rounded down: k = 2 gives 70 / 6 = 11 and k = 5 gives 175 / 6 = 29.
    BandLayout layout;
    std::vector<int> tops;
  } rows[] = {{BandLayout::equal, {0, 5, 10, 15, 20, 25}}, {BandLayout::spread, {0, 5, 11, 17, 23, 29}}};
  // A COLORREF keeps red in the lowest byte, so these are black, blue, green, red, magenta and
  // yellow.
  const COLORREF colours[6] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF, 0x00FFFF};
  for (const auto& row : rows) {
    // The three colour arguments are 0 because mode 3 uses its own fixed colours.
    const auto bands = srcimgdlg::colourBands(3, 0, 0, 0, 35, row.layout);
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(topsOf(bands), row.tops);
    for (int k = 0; k < 6; ++k) {
      // The height stays 5 in both layouts, so the spread bands leave rows uncovered: band 1 ends
      // at 10 and band 2 starts at 11.
      EXPECT_EQ(bands[k].bottom - bands[k].top, 5);
      EXPECT_EQ(bands[k].color, colours[k]);
    }
  }
}

// An argument of -1 asks for the next number; 42 is stored as it is. The new value is both
// returned and written to the counter.
TEST(SrcImagShared, DisplayCounterAndFlag) {
  int counter = 5;
  EXPECT_EQ(srcimgshow::changeShowDataID(counter, -1), 6);
  // 1073741823 is 2^30 - 1, the last number before the counter starts again at 0.
  counter = 1073741823;
  EXPECT_EQ(srcimgshow::changeShowDataID(counter, -1), 0);
  EXPECT_EQ(srcimgshow::changeShowDataID(counter, 42), 42);
  EXPECT_EQ(counter, 42);
  int flag = 0;
  EXPECT_EQ(srcimgshow::setFlag(flag, true), 1);
  EXPECT_EQ(srcimgshow::setFlag(flag, false), 0);
}

// The four values are examined in order and one call replaces at most one NaN, the first and third
// values by 1e-16, the second and fourth by -1e-16.
TEST(SrcImagShared, ShowLimitCheckRepairsTheFirstNaNOnly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double v[4] = {1, 2, 3, 4};
  EXPECT_EQ(srcimgshow::checkShowLimits(v[0], v[1], v[2], v[3], 1), 1);
  EXPECT_EQ(v[1], 2);
  struct Case {
    int repair;
    double in[4];
    double out[4];  // NaN where the value stays NaN
  } cases[] = {
      {1, {1, nan, 3, nan}, {1, -1e-16, 3, nan}},
      {1, {nan, 2, nan, 4}, {1e-16, 2, nan, 4}},
      {1, {1, 2, nan, 4}, {1, 2, 1e-16, 4}},
      {1, {1, 2, 3, nan}, {1, 2, 3, -1e-16}},
      {0, {1, nan, 3, 4}, {1, nan, 3, 4}},
  };
  for (const Case& c : cases) {
    double w[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    // The result is 0 whenever a NaN was found, even if it has just been repaired. The row {1,
    // nan, 3, nan} would need two repairing calls before a third returns 1.
    EXPECT_EQ(srcimgshow::checkShowLimits(w[0], w[1], w[2], w[3], c.repair), 0);
    for (int k = 0; k < 4; ++k) {
      // NaN is unequal to itself, so EXPECT_EQ could not confirm one that stays.
      if (std::isnan(c.out[k]))
        EXPECT_TRUE(std::isnan(w[k])) << k;
      else
        EXPECT_EQ(w[k], c.out[k]) << k;
    }
  }
}

// Both calls return 1, so the result does not tell a choice from a cancel; only the colour does.
// The second dialog opens with the colour that the first one stored.
TEST(SrcImagShared, ColourChooserStoresOnlyAChoice) {
  testsupport::ColorDialogScript script;
  script.choose(0x123456);
  script.cancel();
  int colour = 0x00FF00;
  EXPECT_EQ(srcimgshow::chooseColour(colour), 1);
  EXPECT_EQ(colour, 0x123456);
  EXPECT_EQ(srcimgshow::chooseColour(colour), 1);
  EXPECT_EQ(colour, 0x123456);
  ASSERT_EQ(script.initialColors().size(), 2u);
  EXPECT_EQ(script.initialColors()[0], 0x00FF00u);
  EXPECT_EQ(script.initialColors()[1], 0x123456u);
}

// The position is cut off, not rounded, and limited to 256: 5 * 255 / 10 = 127.5 gives 127, and
// 10.04 gives 256.02 and so 256. An edge of 0 gives 0, although a quotient that overflows, as in
// 1e300 / 1e-300, gives 256. A NaN on either side gives 0.
TEST(SrcImagDlgCommon, CutBarPositionsStayOnTheBar) {
  struct Case {
    double cut, edge;
    int position;
  } cases[] = {
      {5, 10, 127},        {-5, 10, 127},   {10, 10, 255},     {10.04, 10, 256},  // |cut * 255 / edge|
      {1, 0, 0},           {1e300, 1e-300, 256},  {1, std::nan(""), 0}, {std::nan(""), 1, 0},
      {INFINITY, 1, 256},  {1, INFINITY, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(srcimgdlg::cutBarPosition(c.cut, c.edge), c.position) << c.cut << " / " << c.edge;
}
