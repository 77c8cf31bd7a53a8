// Tests of the column layouts drawn into a memory picture: the block geometry and its limits,
// where each channel's row, baseline, name, value and wave land, the min/max columns, the
// channels left out, and what the main and selection layers draw.
#include "display/wave2d/MEGDraw3Column.h"

#include "dataset/megdata/tests/MEGDataTestState.h"
#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using drawtest::Canvas;
using drawtest::SmallData;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCurrent = RGB(255, 65, 0);
constexpr COLORREF kBad = RGB(199, 21, 133);
constexpr COLORREF kBaseLine = RGB(255, 125, 44);
constexpr COLORREF kRed = RGB(255, 0, 0);

bool boxHas(const Canvas& c, int x0, int y0, int x1, int y1, COLORREF colour) {
  for (int x = x0; x < x1; ++x)
    if (c.columnHas(x, y0, y1, colour)) return true;
  return false;
}

// True when the picture shows the text at (x, y) in the colour exactly as the drawer's font
// writes it there.
bool textAt(const Canvas& c, CMEGDrawqv& d, const CString& text, int x, int y, COLORREF colour) {
  Canvas e(600, 220);
  CFont* old = e.dc.SelectObject(&d.font);
  e.dc.SetTextColor(colour);
  e.dc.SetBkColor(d.textBkColour);
  e.dc.TextOut(x, y, text);
  const CSize size = e.dc.GetTextExtent(text);
  e.dc.SelectObject(old);
  bool inked = false;
  for (int i = x; i < x + size.cx; ++i)
    for (int j = y; j < y + size.cy; ++j) {
      if (c.at(i, j) != e.at(i, j)) return false;
      inked = inked || e.at(i, j) != kWhite;
    }
  return inked;
}

// Five constant channels, value 5 (i + 1), in two columns of 600 x 220: three rows per column
// of height (220 - 20 - 20) / 4 = 45, baselines 65, 110, 155; columns 600 / 2 - 40 - 6 = 254
// wide, waves from 40 and 340. Channel 0 is current, channel 2 bad.
struct Rows {
  explicit Rows(const std::function<double(int, INT64)>& value = [](int c, INT64) { return 5.0 * (c + 1); })
      : a(1, 5, 300, [&](int, int c, INT64 k) { return value(c, k); }) {
    a.data->setShowZoomChnl(0, 1.0);
    a.data->setGoodChnl4Alltrials(2, 0);
    d.displayMode = 1;
    d.autoColumns = 0;
    d.displayColumns = 2;
    d.showScaleNote = 0;
    d.setDrawMEGData(&a.list);
  }
  SmallData a;
  CMEGDrawqv d;
};

TEST(MEGDrawColumns, BlockGeometryAndItsLimits) {
  struct Case {
    int channels, columns, height, width;
    int perColumn, rowHeight, columnWidth;
  };
  for (const Case& k : {Case{250, 3, 1000, 900, 84, 11, 254}, Case{5, 2, 220, 600, 3, 45, 254},
                        Case{7, 7, 100, 700, 1, 30, 54}}) {
    SCOPED_TRACE(k.channels);
    SmallData a(1, k.channels, 1);
    CMEGDrawqv d;
    d.displayColumns = k.columns;
    d.setDrawMEGData(&a.list);
    Canvas c(10, 10);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d._calculateColumnBlockH(&c.dc, CRect(0, 0, k.width, k.height)), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(d.totalShownChannels, k.channels);
    EXPECT_EQ(d.channelsPerColumn, k.perColumn);
    EXPECT_EQ(d.rowHeight, k.rowHeight);
    EXPECT_EQ(d.columnWidth, k.columnWidth);
  }
}

TEST(MEGDrawColumns, TooFewOrTooManyVisibleChannelsAreReportedAndLimited) {
  Canvas c(10, 10);
  {
    SmallData a(1, 2, 1);
    a.data->setShowChnl4Alltrials(0, 0);
    a.data->setShowChnl4Alltrials(1, 0);
    CMEGDrawqv d;
    d.displayColumns = 1;
    d.setDrawMEGData(&a.list);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d._calculateColumnBlockH(&c.dc, CRect(0, 0, 100, 240)), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("No sensor for showing?, at least 1 is necessary!!"));
    EXPECT_EQ(d.totalShownChannels, 1);
    EXPECT_EQ(d.rowHeight, 100);
  }
  {
    SmallData a(1, 1001, 1);
    CMEGDrawqv d;
    d.displayColumns = 1;
    d.setDrawMEGData(&a.list);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d._calculateColumnBlockH(&c.dc, CRect(0, 0, 100, 240)), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(),
              CString("Too many sensor (1001) for showing?, no more than 1000 channels can be handled!!"));
    EXPECT_EQ(d.totalShownChannels, 1000);
    EXPECT_EQ(d.channelsPerColumn, 1000);
  }
  CMEGDrawqv none;
  EXPECT_EQ(none._calculateColumnBlockH(&c.dc, CRect(0, 0, 100, 100)), 0);
}

TEST(MEGDrawColumns, ABlockProblemIsToldOnceAndWrittenInEveryPicture) {
  // Repaints of a view with no visible channel: one message, the text in every picture; once
  // channels are shown again and then hidden again, it is told again.
  SmallData a(1, 2, 10);
  a.data->setShowChnl4Alltrials(0, 0);
  a.data->setShowChnl4Alltrials(1, 0);
  CMEGDrawqv d;
  d.autoColumns = 0;
  d.displayColumns = 1;
  testsupport::MessageBoxRecorder boxes;
  for (int paint = 0; paint < 3; ++paint) {
    Canvas c(300, 100);
    EXPECT_EQ(d.drawTimeDmnMain(&c.dc, CRect(0, 0, 300, 100), &a.list), 1);
    EXPECT_TRUE(boxHas(c, 0, 0, 150, 15, kRed)) << paint;
  }
  EXPECT_EQ(boxes.count(), 1u);
  a.data->setShowChnl4Alltrials(0, 1);
  Canvas shown(300, 100);
  d.drawTimeDmnMain(&shown.dc, CRect(0, 0, 300, 100), &a.list);
  EXPECT_FALSE(boxHas(shown, 0, 0, 150, 15, kRed));
  a.data->setShowChnl4Alltrials(0, 0);
  Canvas again(300, 100);
  d.drawTimeDmnMain(&again.dc, CRect(0, 0, 300, 100), &a.list);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(MEGDrawColumns, RowsPlaceEachChannelWithItsPenBaselineNameAndValue) {
  Rows s;
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmn(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  EXPECT_EQ(s.d.valueBarWidth, 40);
  struct Row {
    int channel, x, y;
    COLORREF pen;
  };
  for (const Row& r : {Row{0, 100, 60, kCurrent}, Row{1, 100, 100, kBlack}, Row{2, 100, 140, kBad},
                       Row{3, 400, 45, kBlack}, Row{4, 400, 85, kBlack}}) {
    SCOPED_TRACE(r.channel);
    EXPECT_EQ(c.at(r.x, r.y), r.pen);
    EXPECT_EQ(c.at(r.x, r.y - 3), kWhite);
  }
  // Baselines under the waves; the waves end where the value bar starts (40 + 254 - 40).
  EXPECT_EQ(c.at(100, 110), kBaseLine);
  EXPECT_EQ(c.at(400, 65), kBaseLine);
  EXPECT_EQ(c.at(250, 100), kBlack);
  EXPECT_EQ(c.at(256, 100), kWhite);
  EXPECT_EQ(s.d.ptsPerView, 214);
  EXPECT_EQ(s.d.endSample, 214);
  // Names at the column's left, values after the wave; the current channel's in red.
  const auto value = [&](int i) { return s.a.data->getSelectDataValueUnit(i, -1, -1, true); };
  EXPECT_TRUE(textAt(c, s.d, "C0", 0, 65, kRed));
  EXPECT_TRUE(textAt(c, s.d, "C1", 0, 110, kBlack));
  EXPECT_TRUE(textAt(c, s.d, "C3", 300, 65, kBlack));
  EXPECT_TRUE(textAt(c, s.d, value(0), 260, 65, kRed));
  EXPECT_TRUE(textAt(c, s.d, value(4), 560, 110, kBlack));
}

TEST(MEGDrawColumns, HiddenChannelsTakeNoRow) {
  Rows s;
  s.a.data->setShowChnl4Alltrials(1, 0);
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmn(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  // Four rows: two per column of height 60, baselines 80 and 140.
  EXPECT_EQ(s.d.channelsPerColumn, 2);
  EXPECT_EQ(c.at(100, 75), kCurrent);
  EXPECT_EQ(c.at(100, 125), kBad);
  EXPECT_EQ(c.at(400, 60), kBlack);
  EXPECT_EQ(c.at(400, 115), kBlack);
  EXPECT_FALSE(c.columnHas(100, 82, 138, kBlack));
}

TEST(MEGDrawColumns, SeveralSamplesOnAPixelMakeMinMaxColumns) {
  // Blocks of 4 samples (time scale 0.25) of channel 1 dip to -10 and rise to +20.
  Rows s([](int c, INT64 k) { return c == 1 ? (k % 4 == 1 ? -10.0 : (k % 4 == 2 ? 20.0 : 0.0)) : 0.0; });
  s.d.timeScale = 0.25;
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmn(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  // Block k ends at x = 40 + (k + 4) / 4: columns 41 .. 114 carry 90 .. 120 on the baseline 110.
  for (int x : {41, 60, 100, 113}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(c.columnAll(x, 91, 120, kBlack));
  }
  // The last block starting at 300 - 4 is not drawn.
  EXPECT_FALSE(c.columnHas(115, 91, 105, kBlack));
  EXPECT_EQ(s.d.ptsPerView, 856);
  EXPECT_EQ(s.d.endSample, 300);
}

TEST(MEGDrawColumns, SwitchedOffValuesLetWavesAndBaselinesRunTheFullWidth) {
  Rows s;
  s.d.showDataValues = 0;
  Canvas c(600, 220);
  s.d.drawTimeDmn(&c.dc, CRect(0, 0, 600, 220), &s.a.list);
  EXPECT_EQ(c.at(290, 100), kBlack);
  EXPECT_EQ(c.at(290, 110), kBaseLine);
  EXPECT_FALSE(boxHas(c, 254, 65, 294, 80, kRed));
}

TEST(MEGDrawColumnLayers, MainLayerDrawsGoodAndBadWavesWithoutTheHighlight) {
  Rows s;
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmnMain(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  EXPECT_EQ(c.at(100, 60), kBlack);
  EXPECT_EQ(c.at(100, 140), kBad);
  EXPECT_EQ(s.d.mainRect.left, 40);
  EXPECT_EQ(s.d.mainRect.right, 254);
}

TEST(MEGDrawColumnLayers, SelectionLayerDrawsOnlyTheCurrentChannel) {
  Rows s;
  s.a.trial()->setCurrentChannel(1);
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmnSelect(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  EXPECT_EQ(c.at(100, 100), kCurrent);
  EXPECT_EQ(c.at(100, 60), kWhite);
  EXPECT_EQ(c.at(100, 140), kWhite);
  EXPECT_FALSE(c.columnHas(400, 40, 90, kBlack));
  // The wave passed the end of its row: the sample where it stopped. The value bar is sized
  // after the waves in this layer, so a fresh drawer's first row still ends at 40 + 254.
  EXPECT_EQ(s.d.endSample, 255);
  EXPECT_EQ(s.d.valueBarWidth, 40);
  s.d.drawTimeDmnSelect(&c.dc, CRect(0, 0, 600, 220), &s.a.list);
  EXPECT_EQ(s.d.endSample, 215);
  // Only the current channel's name, red, and every value.
  EXPECT_TRUE(textAt(c, s.d, "C1", 0, 110, kRed));
  EXPECT_FALSE(boxHas(c, 0, 60, 40, 80, kBlack));
  EXPECT_TRUE(textAt(c, s.d, s.a.data->getSelectDataValueUnit(0, -1, -1, true), 260, 65, kBlack));
  EXPECT_EQ(s.d.mainRect.left, 0);
  EXPECT_EQ(s.d.mainRect.right, 254);
}

TEST(MEGDrawColumnLayers, BuffersFollowTheGoodChannelsSwitchWhileNamesFollowTheShownFlag) {
  Rows s([](int c, INT64 k) { return c == 1 ? (k % 10 == 5 ? 20.0 : -10.0) : 5.0 * (c + 1); });
  s.d.timeScale = 0.1;
  datasettest::changeDisplay(*s.a.data, [](CDatasetDisplay& d) { d.waves.goodChannelsOnly = 1; });
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmnMain(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  ASSERT_EQ(s.d.fastDraw, 1);
  // Channel 1: buffer column j at x = 40 + j, from 110 - 20 to 110 + 10.
  EXPECT_TRUE(c.columnAll(45, 91, 120, kBlack));
  // The bad channel 2 takes no row, so channel 3 moves up to row 2 of column 0 (155 - 20);
  // its name still stands in column 1.
  EXPECT_EQ(c.at(60, 135), kBlack);
  EXPECT_FALSE(c.columnHas(60, 138, 150, kBad));
  EXPECT_TRUE(textAt(c, s.d, "C3", 300, 65, kBlack));
}

// The rows of column x that are not white, as first and last row (-1, -1 for none).
std::pair<int, int> ink(const Canvas& c, int x, int height) {
  int first = -1, last = -1;
  for (int y = 0; y < height; ++y)
    if (c.at(x, y) != kWhite) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

TEST(MEGDrawWaves, ValuesOutsideThePictureReachItsEdgeAndNotANumberLiesOnTheBaseline) {
  // One channel: not a number for the first third of its samples, 1e300 for the second, minus
  // infinity after that; its row has the baseline 60 in a 300 x 120 picture. Whichever way the
  // wave is drawn, the first third lies on the baseline, the jump to 1e300 runs up to the top
  // and the jump to minus infinity runs over the whole height.
  struct Case {
    const char* name;
    double timeScale;
    int displayMode;
    int fastDraw;
    bool main;  // the main layer, else the single pass
  };
  const Case cases[] = {
      {"columns, sample by sample", 1.0, 1, 0, false},
      {"columns, min/max blocks", 0.1, 1, 0, false},
      {"columns, fast-draw buffers", 0.1, 1, 1, true},
      {"overlay, min/max blocks", 0.1, 0, 0, false},
      {"overlay, fast-draw buffers", 0.1, 0, 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const INT64 third = k.timeScale == 1.0 ? 70 : 700;
    SmallData a(1, 1, 3 * third, [third](int, int, INT64 i) {
      return i < third ? std::nan("") : i < 2 * third ? 1e300 : -HUGE_VAL;
    });
    a.data->setShowZoomChnl(0, 1.0);
    CMEGDrawqv d;
    d.displayMode = k.displayMode;
    d.autoColumns = 0;
    d.displayColumns = 1;
    d.timeScale = k.timeScale;
    d.fastDraw = k.fastDraw;
    d.baseLineY = 60;
    d.showBaseline = d.showChannelName = d.showDataValues = d.showScaleNote = d.showTrialInfo = 0;
    d.showMarks = 0;
    a.data->setSelect(0, 0);
    Canvas c(300, 120);
    const CRect rect(0, 0, 300, 120);
    EXPECT_EQ(k.main ? d.drawTimeDmnMain(&c.dc, rect, &a.list) : d.drawTimeDmn(&c.dc, rect, &a.list), 1);
    const auto x = [&](INT64 i) { return 40 + static_cast<int>(static_cast<double>(i) * k.timeScale); };
    const auto flat = ink(c, x(third / 2), 120);
    EXPECT_GE(flat.first, 59);
    EXPECT_LE(flat.second, 61);
    bool up = false, across = false;
    for (int dx = -2; dx <= 2; ++dx) {
      up = up || ink(c, x(third) + dx, 120).first == 0;
      across = across || ink(c, x(2 * third) + dx, 120) == std::make_pair(0, 119);
    }
    EXPECT_TRUE(up);
    EXPECT_TRUE(across);
  }
}

TEST(MEGDrawColumns, OverlayBlockBesideTheColumns) {
  // 600 / (2 + 1) = 200: the overlay in 0 .. 200, two columns of 400 / 2 - 46 = 154 from 200.
  Rows s;
  s.d.displayMode = 2;
  s.d.baseLineY = 150;
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmn(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  EXPECT_EQ(s.d.columnWidth, 154);
  EXPECT_EQ(c.at(100, 140), kBlack);     // channel 1 in the overlay
  EXPECT_EQ(c.at(100, 135), kBlack);     // the bad channel 2 there, in the wave pen
  EXPECT_EQ(c.at(290, 100), kBlack);     // channel 1's row in column 0, waves from 240
  EXPECT_EQ(c.at(490, 45), kBlack);      // channel 3's row in column 1, waves from 440
  EXPECT_TRUE(textAt(c, s.d, "C3", 400, 65, kBlack));
}

}  // namespace
