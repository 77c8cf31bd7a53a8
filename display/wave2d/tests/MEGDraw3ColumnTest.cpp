// Tests of the column layouts drawn into a memory picture: the block geometry and its limits,
// where each channel's row, baseline, name, value and wave land, the min/max columns, the
// channels left out, and what the main and selection layers draw.
#include "display/wave2d/MEGDraw3Column.h"

#include "dataset/megdata/tests/MEGDataTestState.h"
#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
  Canvas e(std::max(600, x + 200), std::max(220, y + 50));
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
    // The values as they are: these cases place samples at their own pixels.
    d.centreWaves = 0;
    d.setDrawMEGData(&a.list);
  }
  SmallData a;
  CMEGDrawqv d;
};

// The height of a line of the drawer's font, as the layout measures it.
int lineHeight(CMEGDrawqv& d, Canvas& c) {
  CFont* old = c.dc.SelectObject(&d.font);
  const int h = c.dc.GetTextExtent(CString("Ag")).cy;
  c.dc.SelectObject(old);
  return h;
}

TEST(MEGDrawColumns, BlockGeometryAndItsLimits) {
  Canvas c(10, 10);
  CMEGDrawqv probe;
  const int line = lineHeight(probe, c);
  ASSERT_GT(line, 8);
  ASSERT_LT(line, 20);
  struct Case {
    int channels, columns, height, width;
    int perColumn, rowHeight, columnWidth;
  };
  // 250 channels in 3 columns of 1000 pixels would get rows of 960 / 85 = 11 pixels, less than a
  // text line: each column holds the rows of a line that fit, and the channels after them wait
  // for more columns or a channel group.
  const int capped = 960 / line - 1;
  for (const Case& k : {Case{250, 3, 1000, 900, capped, 960 / (capped + 1), 254}, Case{5, 2, 220, 600, 3, 45, 254},
                        Case{7, 7, 100, 700, 1, 30, 54}, Case{60, 1, 1000, 900, 60, 15, 854}}) {
    SCOPED_TRACE(k.channels);
    SmallData a(1, k.channels, 1);
    CMEGDrawqv d;
    d.displayColumns = k.columns;
    d.showScaleNote = 0;
    d.setDrawMEGData(&a.list);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d._calculateColumnBlockH(&c.dc, CRect(0, 0, k.width, k.height)), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(d.totalShownChannels, k.channels);
    EXPECT_EQ(d.channelsPerColumn, k.perColumn);
    EXPECT_EQ(d.rowHeight, k.rowHeight);
    EXPECT_GE(d.rowHeight, line);
    EXPECT_EQ(d.columnWidth, k.columnWidth);
  }
  // With the scale note the rows end above it: its amplitude text stands a line above a bar of
  // scaleBarY pixels over two lines at the bottom.
  SmallData a(1, 60, 1);
  CMEGDrawqv d;
  d.displayColumns = 1;
  d.setDrawMEGData(&a.list);
  ASSERT_EQ(d._calculateColumnBlockH(&c.dc, CRect(0, 0, 900, 1000)), 1);
  const int noteTop = 1000 - 3 * line - d.scaleBarY;
  EXPECT_EQ(d.rowHeight, (1000 - 20 - (3 * line + d.scaleBarY)) / 61);
  EXPECT_LE(d.nameBarHeight + d.channelsPerColumn * d.rowHeight + line, noteTop);
}

// For the channel counts of the shared recordings and windows from 400 x 300 to 1600 x 1000, with
// the column count fitted as a fresh view fits it: the names drawn stand one text line apart
// or more, none outside the picture, and the channels drawn are the first ones in order.
TEST(MEGDrawColumns, DrawnNamesNeverOverlapForAnyChannelCountOrWindow) {
  const int counts[] = {16, 65, 128, 181, 279};
  const CSize sizes[] = {{400, 300}, {640, 480}, {800, 600}, {1024, 768}, {1280, 800}, {1600, 1000}};
  for (int n : counts) {
    SmallData a(1, n, 50);
    for (const CSize& size : sizes) {
      SCOPED_TRACE(::testing::Message() << n << " channels in " << size.cx << " x " << size.cy);
      CMEGDrawqv d;
      d.showScaleNote = d.showTrialInfo = 0;
      d.setDrawMEGData(&a.list);
      Canvas c(size.cx, size.cy);
      const int line = lineHeight(d, c);
      // The name bar as the view measures it.
      d.nameExtent = SIZE{30, line};
      d.nameBarHeight = line;
      const CRect rect(0, 0, size.cx, size.cy);
      ASSERT_EQ(d.autoFitView(rect, &a.list, true, true), 1);
      // The picture the view shows: the main layer with the selection layer over it.
      ASSERT_EQ(d.drawTimeDmnMain(&c.dc, rect, &a.list), 1);
      ASSERT_EQ(d.drawTimeDmnSelect(&c.dc, rect, &a.list), 1);
      EXPECT_GE(d.rowHeight, line);
      // Every channel the columns hold is drawn; at the largest window all of them are.
      const int held = std::min(n, d.channelsPerColumn * d.displayColumns);
      if (size.cx == 1600) EXPECT_EQ(held, n);
      // The name boxes of the drawn rows, column by column.
      std::vector<CRect> boxes;
      for (int i = 0; i < held; ++i) {
        const int col = i / d.channelsPerColumn, row = i % d.channelsPerColumn;
        CString name;
        name.Format("C%d", i);
        CFont* old = c.dc.SelectObject(&d.font);
        const CSize extent = c.dc.GetTextExtent(name);
        c.dc.SelectObject(old);
        const int x = static_cast<int>(col * (d.columnWidth + d.nameBarWidth + d.columnGap));
        const int y = static_cast<int>(d.nameBarHeight + (row + 1) * d.rowHeight - (col == 0 ? d.nameExtent.cy / 2 : 0));
        boxes.emplace_back(x, y, x + extent.cx, y + extent.cy);
        EXPECT_LE(boxes.back().bottom, size.cy) << name.toUtf8();
        EXPECT_TRUE(textAt(c, d, name, x, y, i == 0 ? kRed : kBlack)) << name.toUtf8();
      }
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          CRect both;
          EXPECT_FALSE(both.IntersectRect(boxes[i], boxes[j])) << "C" << i << " and C" << j;
        }
    }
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
    d.showScaleNote = 0;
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
    d.showScaleNote = 0;
    d.setDrawMEGData(&a.list);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d._calculateColumnBlockH(&c.dc, CRect(0, 0, 100, 240)), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(),
              CString("Too many sensor (1001) for showing?, no more than 1000 channels can be handled!!"));
    EXPECT_EQ(d.totalShownChannels, 1000);
    // As many rows of a text line as 200 pixels hold.
    EXPECT_EQ(d.channelsPerColumn, 200 / lineHeight(d, c) - 1);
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
  // The page's end as a main layer left it: the next page starts there.
  s.d.endSample = 123;
  EXPECT_EQ(s.d.drawTimeDmnSelect(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  EXPECT_EQ(c.at(100, 100), kCurrent);
  EXPECT_EQ(c.at(100, 60), kWhite);
  EXPECT_EQ(c.at(100, 140), kWhite);
  EXPECT_FALSE(c.columnHas(400, 40, 90, kBlack));
  // The wave passed the end of its row, and the page still ends where the main layer put it
  // (ending it at the sample where the wave stopped would leave the samples between the two on
  // no page). The value bar is sized after the waves in this layer.
  EXPECT_EQ(s.d.endSample, 123);
  EXPECT_EQ(s.d.valueBarWidth, 40);
  s.d.drawTimeDmnSelect(&c.dc, CRect(0, 0, 600, 220), &s.a.list);
  EXPECT_EQ(s.d.endSample, 123);
  // Only the current channel's name, red, and every value.
  EXPECT_TRUE(textAt(c, s.d, "C1", 0, 110, kRed));
  EXPECT_FALSE(boxHas(c, 0, 60, 40, 80, kBlack));
  EXPECT_TRUE(textAt(c, s.d, s.a.data->getSelectDataValueUnit(0, -1, -1, true), 260, 65, kBlack));
  EXPECT_EQ(s.d.mainRect.left, 0);
  EXPECT_EQ(s.d.mainRect.right, 254);
}

TEST(MEGDrawColumnLayers, BuffersFollowTheGoodChannelsSwitchAndEveryShownChannelKeepsItsRow) {
  Rows s([](int c, INT64 k) { return c == 1 ? (k % 10 == 5 ? 20.0 : -10.0) : 5.0 * (c + 1); });
  s.d.timeScale = 0.1;
  datasettest::changeDisplay(*s.a.data, [](CDatasetDisplay& d) { d.waves.goodChannelsOnly = 1; });
  Canvas c(600, 220);
  EXPECT_EQ(s.d.drawTimeDmnMain(&c.dc, CRect(0, 0, 600, 220), &s.a.list), 1);
  ASSERT_EQ(s.d.fastDraw, 1);
  // Channel 1: buffer column j at x = 40 + j, from 110 - 20 to 110 + 10.
  EXPECT_TRUE(c.columnAll(45, 91, 120, kBlack));
  // The bad channel 2 draws nothing, but keeps its row (155) beside its name, so channel 3
  // stays beside its own name in column 1 (baseline 65, value 20).
  EXPECT_FALSE(c.columnHas(60, 125, 150, kBlack));
  EXPECT_FALSE(c.columnHas(60, 125, 150, kBad));
  EXPECT_EQ(c.at(360, 45), kBlack);
  EXPECT_TRUE(textAt(c, s.d, "C3", 300, 65, kBlack));
}

TEST(MEGDrawColumnLayers, AChannelWithoutABufferForTheScaleIsDrawnFromItsSamplesInItsRow) {
  // Channel 1 is too short for a buffer (under 100 samples): the buffer road draws it from its
  // samples in its own row, and the channels after it stay in theirs.
  SmallData a(1, 3, 300, [](int, int c, INT64 k) { return c == 1 ? (k % 10 == 5 ? 20.0 : -10.0) : 0.0; });
  a.data->setShowZoomChnl(0, 1.0);
  a.channel(1)->_cleanTimeDataC(true);
  std::vector<double> shortWave(90);
  for (size_t k = 0; k < shortWave.size(); ++k) shortWave[k] = k % 10 == 5 ? 20.0 : -10.0;
  a.channel(1)->addData(static_cast<INT64>(shortWave.size()), shortWave.data());
  CMEGDrawqv d;
  d.autoColumns = 0;
  d.displayColumns = 1;
  d.showScaleNote = d.showTrialInfo = 0;
  d.centreWaves = 0;
  d.timeScale = 0.1;
  Canvas c(300, 220);
  EXPECT_EQ(d.drawTimeDmnMain(&c.dc, CRect(0, 0, 300, 220), &a.list), 1);
  ASSERT_EQ(d.fastDraw, 1);
  // Rows of (220 - 40) / 4 = 45: baselines 65, 110, 155. Channel 1 spans 110 - 20 .. 110 + 10
  // from its samples (blocks of 10 end at x = 40 + 1 .. 40 + 8).
  EXPECT_TRUE(c.columnAll(45, 91, 120, kBlack));
  EXPECT_FALSE(c.columnHas(60, 91, 120, kBlack));
  EXPECT_EQ(c.at(45, 155), kBlack);
  EXPECT_EQ(c.at(45, 65), kBlack);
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

// A recording's standing offsets (here 100000 and -50000 units, far more than the rows are
// high) do not carry the waves off their rows: each wave is drawn about its level on the page,
// the same way in every road, and the current channel's wave in the selection layer lies on its
// wave in the main layer.
// At a time scale whose samples per pixel are no whole number (6.5 here, buffer columns of 6
// samples), the waves drawn from the fast-draw buffers keep to the time axis: their steps stand
// where the waves drawn from the samples put them, in the overlay and in the columns alike.
TEST(MEGDrawWaves, BufferWavesStandAtTheTimeOfTheirSamples) {
  SmallData a(1, 1, 3000, [](int, int, INT64 k) { return k >= 1000 && k < 2000 ? 20.0 : -10.0; });
  a.data->setShowZoomChnl(0, 1.0);
  // The x of every black vertical stroke of at least 25 pixels between x0 and x1.
  const auto steps = [](const Canvas& c, int x0, int x1) {
    std::vector<int> xs;
    for (int x = x0; x < x1; ++x) {
      int first = -1, last = -1;
      for (int y = 0; y < 220; ++y)
        if (c.at(x, y) == kBlack) {
          if (first < 0) first = y;
          last = y;
        }
      if (first >= 0 && last - first >= 25) xs.push_back(x);
    }
    return xs;
  };
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    std::vector<int> seen[2];
    for (int fast : {0, 1}) {
      CMEGDrawqv d;
      d.displayMode = mode;
      d.autoColumns = 0;
      d.displayColumns = 1;
      d.showScaleNote = d.showTrialInfo = 0;
      d.centreWaves = 0;
      d.drawOutline = 0;
      d.baseLineY = 110;
      d.timeScale = 1.0 / 6.5;
      d.fastDraw = fast;
      Canvas c(600, 220);
      ASSERT_EQ(d.drawTimeDmnMain(&c.dc, CRect(0, 0, 600, 220), &a.list), 1);
      ASSERT_EQ(d.fastDraw, fast);
      if (fast) ASSERT_TRUE(a.channel(0)->isReady4FastBufDraw(d.timeScale));
      seen[fast] = steps(c, static_cast<int>(d.nameBarWidth) + 1, 450);
    }
    ASSERT_EQ(seen[0].size(), 2u);
    ASSERT_EQ(seen[1].size(), 2u);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(seen[1][k], seen[0][k], 1) << k;
  }
}

TEST(MEGDrawWaves, StandingOffsetsAreDrawnAboutTheRowsBaselines) {
  struct Case {
    const char* name;
    double timeScale;
    int displayMode;
    int fastDraw;
  };
  const Case cases[] = {
      {"columns, sample by sample", 1.0, 1, 0},
      {"columns, min/max blocks", 0.1, 1, 0},
      {"columns, fast-draw buffers", 0.1, 1, 1},
      {"overlay, sample by sample", 1.0, 0, 0},
      {"overlay, min/max blocks", 0.1, 0, 0},
      {"overlay, fast-draw buffers", 0.1, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SmallData a(1, 2, 3000, [](int, int c, INT64 i) {
      return (c == 0 ? 100000.0 : -50000.0) + 10.0 * std::sin(0.05 * static_cast<double>(i));
    });
    a.data->setShowZoomChnl(0, 1.0);
    a.trial()->setCurrentChannel(1);
    CMEGDrawqv d;
    d.displayMode = k.displayMode;
    d.autoColumns = 0;
    d.displayColumns = 1;
    d.timeScale = k.timeScale;
    d.fastDraw = k.fastDraw;
    d.baseLineY = 100;
    d.showBaseline = d.showChannelName = d.showDataValues = d.showScaleNote = d.showTrialInfo = 0;
    d.showMarks = 0;
    a.data->setSelect(0, 0);
    Canvas c(300, 200);
    const CRect rect(0, 0, 300, 200);
    ASSERT_EQ(d.drawTimeDmnMain(&c.dc, rect, &a.list), 1);
    // Columns: rows of (200 - 40) / 3 = 53, baselines 73 and 126; overlay: both on 100.
    for (int row = 0; row < 2; ++row) {
      const int base = k.displayMode == 1 ? 20 + (row + 1) * 53 : 100;
      for (int x : {60, 120, 200}) {
        const auto [top, bottom] = ink(c, x, 200);
        ASSERT_GE(top, 0) << x;
        if (k.displayMode == 1) {
          EXPECT_TRUE(c.columnHas(x, base - 12, base + 12, kBlack)) << x << " row " << row;
          EXPECT_FALSE(c.columnHas(x, base + 13, base + 40, kBlack)) << x << " row " << row;
        } else {
          EXPECT_GE(top, 100 - 12) << x;
          EXPECT_LE(bottom, 100 + 12) << x;
        }
      }
    }
    if (k.displayMode == 1) {
      Canvas s(300, 200);
      ASSERT_EQ(d.drawTimeDmnSelect(&s.dc, rect, &a.list), 1);
      // (Below the selection's text at the top.)
      for (int x = 45; x < 250; x += 7) {
        int top = -1, bottom = -1;
        for (int y = 30; y < 200; ++y)
          if (s.at(x, y) != kWhite) {
            if (top < 0) top = y;
            bottom = y;
          }
        ASSERT_GE(top, 0) << x;
        EXPECT_TRUE(c.columnHas(x, top - 2, bottom + 3, kBlack)) << x;
        EXPECT_GE(top, 126 - 14) << x;
        EXPECT_LE(bottom, 126 + 14) << x;
      }
    }
  }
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
    d.centreWaves = 0;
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

namespace {

// Rows that do not fit their columns at a text line each are scrolled: from the first row shown,
// names, waves and the name hits follow, and the first row stays within the rows.
TEST(MEGDrawColumns, RowsThatDoNotFitAreScrolledThroughAndHitWhereTheyAreDrawn) {
  struct Case {
    const char* name;
    int columns;
    int firstRow;     // asked for
    int shownFirst;   // held within the rows
  };
  const Case cases[] = {
      {"one column, a row in the middle", 1, 17, 17},
      {"one column, past the last row", 1, 500, -1},  // -1: the last first row that fills the column
      {"two columns, before the first row", 2, -4, 0},
      {"two columns, a row in the middle", 2, 9, 9},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // 60 channels, only the channel at row `wavy` moves.
    const int wavy = 30;
    SmallData a(1, 60, 400, [&](int, int c, INT64 i) { return c == wavy ? 50.0 * std::sin(0.1 * static_cast<double>(i)) : 0.0; });
    a.data->setShowZoomChnl(0, 0.1);
    a.trial()->setCurrentChannel(59);
    CMEGDrawqv d;
    d.autoColumns = 0;
    d.displayColumns = k.columns;
    d.timeScale = 1.0;
    d.showScaleNote = 0;
    d.showDataValues = 0;
    const CRect rect(0, 0, 700, 300);
    Canvas c(700, 300);
    d.firstRow = k.firstRow;
    ASSERT_EQ(d.drawTimeDmn(&c.dc, rect, &a.list), 1);
    const int shown = d.channelsPerColumn * k.columns;
    ASSERT_LT(shown, 60) << "the rows fit: nothing to scroll";
    EXPECT_EQ(d.getTotalRows(), 60);
    EXPECT_EQ(d.getShownRows(), shown);
    EXPECT_EQ(d.getLastFirstRow(), 60 - shown);
    const int first = k.shownFirst < 0 ? 60 - shown : k.shownFirst;
    EXPECT_EQ(d.firstRow, first);
    // The name of each shown row's column and slot hits that row's channel.
    for (int row : {first, first + shown / 2, first + shown - 1}) {
      SCOPED_TRACE(row);
      const int slot = (row - first) % d.channelsPerColumn, column = (row - first) / d.channelsPerColumn;
      const int base = static_cast<int>(d.nameBarHeight) + (slot + 1) * d.rowHeight;
      // Names stand at the column's left.
      const int x = static_cast<int>(column * (d.columnWidth + d.nameBarWidth + d.columnGap)) + 5;
      int kind = 0;
      EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(x, base + d.rowHeight / 2), rect, kind), row);
      EXPECT_EQ(kind, 2);
    }
    // The moving channel's wave is drawn in its row when that row is shown, and nowhere else.
    const bool inView = wavy >= first && wavy < first + shown;
    int waveInk = 0;
    for (int x = 0; x < 700; ++x)
      for (int y = 0; y < 300; ++y) waveInk += c.at(x, y) == kBlack && c.at(x, y - 1) == kBlack && x > 60 ? 1 : 0;
    if (inView) {
      const int slot = (wavy - first) % d.channelsPerColumn, column = (wavy - first) / d.channelsPerColumn;
      const int base = static_cast<int>(d.nameBarHeight) + (slot + 1) * d.rowHeight;
      const int w = static_cast<int>(d.nameBarWidth + column * (d.columnWidth + d.nameBarWidth + d.columnGap));
      EXPECT_TRUE(boxHas(c, w + 10, base - 6, w + 200, base - 2, kBlack)) << "the wave is not in its row";
    } else {
      EXPECT_EQ(waveInk, 0) << "a wave drawn for a row that is not shown";
    }
    // setFirstRow holds the row within the rows as the layout does.
    EXPECT_EQ(d.setFirstRow(-1), 0);
    EXPECT_EQ(d.setFirstRow(1000), 60 - shown);
  }
}

// Rows that fit are not scrolled: a first row kept from a smaller window goes back to 0.
TEST(MEGDrawColumns, RowsThatFitStartAtTheFirst) {
  SmallData a(1, 12, 200);
  CMEGDrawqv d;
  d.autoColumns = 0;
  d.displayColumns = 1;
  d.firstRow = 7;
  Canvas c(600, 400);
  ASSERT_EQ(d.drawTimeDmnMain(&c.dc, CRect(0, 0, 600, 400), &a.list), 1);
  EXPECT_EQ(d.getLastFirstRow(), 0);
  EXPECT_EQ(d.firstRow, 0);
  int kind = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(5, static_cast<int>(d.nameBarHeight) + d.rowHeight + d.rowHeight / 2),
                                CRect(0, 0, 600, 400), kind),
            0);
  EXPECT_EQ(kind, 2);
}

}  // namespace
