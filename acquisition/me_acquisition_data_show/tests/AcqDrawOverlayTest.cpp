// Tests of the overlay layers drawn offscreen: traces of known sample codes at their rows, the
// incremental pass window (new samples only, page change, the wrap drawing the previous trial),
// decimation, the groups and the statistics block computed from the shown samples.
#include "acquisition/me_acquisition_data_show/AcqDraw02Overlay.h"

#include "acquisition/me_acquisition_data_show/tests/TraceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tracefixture;

namespace {

class OverlayProbe : public CAcqDrawqv {
 public:
  using CAcqDraw02OverlayOptimize::drawOverlayMain_All_normal;
  using CAcqDraw02OverlayOptimize::drawOverlaySlct_AllInfo;
};

struct OverlayTest : ::testing::Test {
  void SetUp() override {
    fake.setChannels({"MLF1", "MRF2"}, 1000, saw);
    ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
    d.fullRedraw = 0;
    d.showOverlayLabel = 0;
    d.showOverlayStats = 0;
    d.baseLineY = 300;
  }
  int pass(INT64 acquired) {
    fake.acquired = acquired;
    return d.drawOverlay(&canvas.dc, CRect(0, 0, 800, 600));
  }
  FakeSet fake;
  OverlayProbe d;
  Canvas canvas;
};

TEST_F(OverlayTest, IncrementalPassesDrawNewSamplesAtTheirRowsAndContinue) {
  ASSERT_EQ(pass(50), 1);
  // x0 = 1: sample k at x = 1 + k, channel 0 at row 300 - k % 40, channel 1 at row 400.
  for (int k = 0; k < 49; ++k) {
    EXPECT_TRUE(canvas.near(1 + k, 300 - k % 40, kCurrent)) << k;
    EXPECT_EQ(canvas.at(1 + k, 400), kBlack) << k;
  }
  EXPECT_EQ(d.nextDrawSampleIDX, 49);
  EXPECT_EQ(d.drawReachX[0], 50);
  EXPECT_EQ(d.drawStartX[0], 50);
  ASSERT_NE(d.lastPts, nullptr);
  EXPECT_EQ(d.lastPtCount, 2);
  EXPECT_EQ(d.lastPts[1].x, 50);
  EXPECT_EQ(d.lastPts[1].y, 400);
  EXPECT_EQ(d.lastPts[1].sampleIDX, 49);

  // Paint the old part over: a second pass must leave it alone and only add samples 49..79.
  canvas.dc.FillSolidRect(0, 0, 50, 600, RGB(0, 0, 255));
  ASSERT_EQ(pass(80), 1);
  EXPECT_EQ(canvas.count(RGB(0, 0, 255), 0, 0, 50, 600), 50 * 600);
  for (int k = 50; k < 79; ++k) EXPECT_TRUE(canvas.near(1 + k, 300 - k % 40, kCurrent)) << k;
  EXPECT_EQ(canvas.at(75, 400), kBlack);
  EXPECT_EQ(canvas.at(85, 400), kWhite);  // not acquired yet
  EXPECT_EQ(d.nextDrawSampleIDX, 79);

  // Nothing new: nothing drawn, the state stays.
  canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
  EXPECT_EQ(d.drawOverlay_All_normal(&canvas.dc, CRect(0, 0, 800, 600), 300), 0);
  EXPECT_EQ(canvas.count(kWhite, 0, 0, 800, 600), 800 * 600);
  EXPECT_EQ(d.nextDrawSampleIDX, 79);
  EXPECT_EQ(d.drawStartX[0], 80);
}

TEST_F(OverlayTest, PassWindowCases) {
  struct Case {
    const char* what;
    INT64 next, acquired, switches, drawnRound;
    bool previousKept;
    int result;
    INT64 nextAfter, roundAfter;
  };
  const Case cases[] = {
      {"no acquired sample", 10, 0, 0, 0, true, 0, 10, 0},
      {"more new samples than the width", 0, 1000, 3, 0, true, 0, 1000, 3},
      {"count fell without a switch: a new acquisition", 899, 20, 0, 0, true, 0, 20, 0},
      {"count fell with a switch, previous trial gone", 899, 20, 1, 0, false, 0, 0, 1},
      {"count fell with a switch past the trial's end", 1000, 20, 1, 0, true, 0, 1000, 1},
  };
  for (const Case& c : cases) {
    d.acqReady4draw();
    d.nextDrawSampleIDX = c.next;
    d.drawnAcqRound = c.drawnRound;
    fake.switches = c.switches;
    fake.previousKept = c.previousKept;
    canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    fake.acquired = c.acquired;
    EXPECT_EQ(d.drawOverlay_All_normal(&canvas.dc, CRect(0, 0, 800, 600), 300), c.result) << c.what;
    EXPECT_EQ(d.nextDrawSampleIDX, c.nextAfter) << c.what;
    EXPECT_EQ(d.drawnAcqRound, c.roundAfter) << c.what;
    EXPECT_EQ(canvas.count(kWhite, 0, 0, 800, 600), 800 * 600) << c.what;
  }
}

TEST_F(OverlayTest, WrappedPassDrawsThePreviousTrialThenTheNewFilling) {
  // While recording the bound trial already holds the new filling (zeros at its tail); the
  // previous trial holds the samples 900..999 the wrapped pass must show.
  fillTrial(fake.previous, {"MLF1", "MRF2"}, 1000, [](int ch, LONGLONG) { return ch == 0 ? 77.0 : -100.0; });
  for (LONGLONG k = 899; k < 1000; ++k) fake.trial.getChannel(0)->dataWave[k] = 0.0;
  d.nextDrawSampleIDX = 899;
  d.drawStartX[0] = 100;
  d.drawReachX[0] = 100;
  fake.switches = 1;
  ASSERT_EQ(pass(20), 1);
  for (int k = 1; k < 100; ++k) {
    EXPECT_TRUE(canvas.near(100 + k, 300 - 77, kCurrent)) << k;
    EXPECT_NE(canvas.at(100 + k, 300), kCurrent) << k;
  }
  EXPECT_EQ(d.nextDrawSampleIDX, 0);
  EXPECT_EQ(d.drawBeginSampleIDX, 0);
  EXPECT_EQ(d.drawStartX[0], 200);
  EXPECT_EQ(d.drawnAcqRound, 1);

  ASSERT_EQ(pass(20), 1);  // samples 0..19 of the new filling, at the same x
  for (int k = 1; k < 19; ++k) EXPECT_TRUE(canvas.near(200 + k, 300 - k % 40, kCurrent)) << k;
  EXPECT_EQ(d.nextDrawSampleIDX, 19);
}

TEST_F(OverlayTest, PageChangeAtTheRightEndRestartsAtTheNameBar) {
  const CRect narrow(0, 0, 60, 600);  // x0 = 1, xEnd = 59
  fake.acquired = 50;
  ASSERT_EQ(d.drawOverlay(&canvas.dc, narrow), 1);
  fake.acquired = 70;
  ASSERT_EQ(d.drawOverlay(&canvas.dc, narrow), 1);
  // Sample 49 + 9 would fall on x = 59: the pass stops after sample 57.
  EXPECT_EQ(d.nextDrawSampleIDX, 57);
  EXPECT_EQ(d.drawBeginSampleIDX, 57);
  EXPECT_EQ(d.drawStartX[0], 40);
  for (int i = 0; i < d.lastPtCount; ++i) EXPECT_EQ(d.lastPts[i].valid, 0);
  canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
  fake.acquired = 70;
  d.nextDrawSampleIDX = 57;
  fake.acquired = 60;
  ASSERT_EQ(d.drawOverlay(&canvas.dc, narrow), 1);
  EXPECT_TRUE(canvas.near(40, 300 - 57 % 40, kCurrent));  // the last sample repeated at the left
  EXPECT_TRUE(canvas.near(41, 300 - 58 % 40, kCurrent));
  EXPECT_EQ(canvas.at(20, 400), kWhite);
}

TEST_F(OverlayTest, DecimatedPassDrawsTheMinimumAndMaximumOfEachGroup) {
  fake.setChannels({"MLF1"}, 10000, [](int, LONGLONG k) { return std::sin(k * 0.01) * 100.0 + (k % 7); });
  d.pixelsPerSample = 0.004;  // groups of 250 samples, one pixel each
  ASSERT_EQ(pass(2500), 1);
  const double* w = fake.trial.getChannel(0)->dataWave;
  for (int g = 0; g < 10; ++g) {
    const auto [lo, hi] = std::minmax_element(w + g * 250, w + (g + 1) * 250);
    const int x = 1 + static_cast<int>((g + 1) * 250 * 0.004);
    const int top = static_cast<int>(300 - *hi), bottom = static_cast<int>(300 - *lo);
    EXPECT_EQ(canvas.at(x, top), kCurrent) << g;
    EXPECT_EQ(canvas.at(x, (top + bottom) / 2), kCurrent) << g;
    EXPECT_TRUE(canvas.near(x, bottom, kCurrent)) << g;
  }
}

TEST_F(OverlayTest, GroupsTakeTheirPenAndBaseLine) {
  struct Case {
    int type;
    const char* name;
    int row;  // base line of the channel's group (value 0)
    COLORREF pen;
  };
  const Case cases[] = {
      {1, "MRF4", 450, RGB(0, 0, 255)},    {1, "MLF3", 150, RGB(0, 255, 0)},   {1, "MZC0", 150, RGB(0, 255, 0)},
      {2, "MLC3", 75, RGB(125, 255, 0)},   {2, "MLO1", 225, RGB(255, 255, 0)}, {2, "MRC4", 375, RGB(125, 0, 255)},
      {2, "MRP4", 525, RGB(255, 0, 255)},  {2, "MZP0", 525, RGB(255, 0, 255)}, {2, "MLT3", 525, RGB(255, 0, 255)},
  };
  for (const Case& c : cases) {
    fake.setChannels({c.name}, 1000, [](int, LONGLONG) { return 0.0; });
    d.acqReady4draw();
    d.overlayType = c.type;
    canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    ASSERT_EQ(pass(50), 1) << c.name;
    EXPECT_EQ(canvas.at(20, c.row), c.pen) << c.name;
  }
}

TEST_F(OverlayTest, StatisticsBlockShowsTheValuesOfTheShownSamples) {
  // Channel 0: the saw 0..39 over samples 0..199; channel 1: -100.
  fake.acquired = 200;
  fake.unit = "uV";
  d.showOverlayStats = 1;
  d.fullRedraw = 1;
  ASSERT_EQ(d.drawOverlay(&canvas.dc, CRect(0, 0, 800, 600)), 1);
  double sum = 0, sq = 0;
  for (int k = 0; k < 200; ++k) {
    sum += (k % 40) - 100.0;
    sq += (k % 40) * (k % 40) + 1e4;
  }
  CString expected[4];
  expected[0].Format("RMS%0.1f %s", std::sqrt(sq / 400), CString("uV"));
  expected[1] = "Max39.0 uV";
  expected[2].Format("Mean%0.1f %s", sum / 400, CString("uV"));
  expected[3] = "Min-100.0 uV";
  // The same texts written in a reference picture at the block's rows must match pixel for pixel.
  Canvas reference;
  reference.dc.SelectObject(&d.font);
  CSize widest(0, 0);
  for (const CString& t : expected) {
    const CSize e = reference.dc.GetTextExtent(t);
    widest.cx = std::max(widest.cx, e.cx);
    widest.cy = std::max(widest.cy, e.cy);
  }
  EXPECT_EQ(d.overlayStatsSize.cx, widest.cx + 2);
  const int h = widest.cy, x = 800 - widest.cx, b = 300;
  const int rows[4] = {b - 2 * h - 1, b - h - 1, b, b + h + 1};
  for (int i = 0; i < 4; ++i) reference.dc.TextOut(x, rows[i], expected[i]);
  for (int y = rows[0]; y < rows[3] + h; ++y)
    for (int xx = x; xx < 800; ++xx)
      if (reference.at(xx, y) != kWhite) {
        ASSERT_EQ(canvas.at(xx, y), reference.at(xx, y)) << xx << "," << y;
      }
}

TEST_F(OverlayTest, TwoPassMainPassDrawsTheViewFromSampleZeroWhenTheBeginIsNegative) {
  d.drawBeginSampleIDX = -10;
  ASSERT_EQ(d.drawOverlayMain_All_normal(&canvas.dc, CRect(0, 0, 800, 600)), 1);
  // Sample k at x = k + 10, in the good pen; the axes in the axis pen.
  for (int k = 1; k < 39; ++k) EXPECT_TRUE(canvas.near(10 + k, 300 - k, kBlack)) << k;
  EXPECT_EQ(canvas.at(0, 100), RGB(255, 20, 20));
  EXPECT_EQ(d.drawEndSampleIDX, 790);
}

TEST_F(OverlayTest, TwoPassGroupsDrawOnlyTheirMembers) {
  struct Case {
    int type;
    const char* name;
    int chnlInfoInt3;
    int row;         // base line of the group the channel joins, -1 none
    COLORREF pen;
  };
  const Case cases[] = {
      {1, "MLF3", 0, 150, RGB(0, 255, 0)},     {1, "MRF4", 0, 450, RGB(0, 0, 255)},
      {1, "MZC0", 0, -1, 0},                   {2, "MLO1", 0, 225, RGB(255, 255, 0)},
      {2, "MRP4", 0, 525, RGB(255, 0, 255)},   {2, "MRO2", 1, 525, kCurrent},
      {2, "MZP0", 0, -1, 0},                   {2, "MLT3", 0, -1, 0},
  };
  for (const Case& c : cases) {
    fake.setChannels({"XX", c.name}, 1000, [](int ch, LONGLONG) { return ch == 0 ? 9999.0 : 10.0; });
    fake.shown[0] = false;
    fake.trial.getChannel(1)->chnlInfoInt3 = c.chnlInfoInt3;
    d.overlayType = c.type;
    canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    ASSERT_EQ(d.drawOverlayMain(&canvas.dc, CRect(0, 0, 800, 600)), 1) << c.name;
    if (c.row < 0) {
      for (COLORREF pen : {RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(255, 0, 255), RGB(125, 255, 0),
                           RGB(125, 0, 255), kCurrent})
        EXPECT_EQ(canvas.count(pen, 1, 0, 800, 600), 0) << c.name;
    } else {
      EXPECT_EQ(canvas.at(100, c.row - 10), c.pen) << c.name;
    }
  }
}

TEST_F(OverlayTest, TwoPassSessionLabelKeepsItsLastCharacters) {
  fake.session = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
  const CRect rect(300, 0, 800, 600);
  d.showDataValues = 0;  // the label alone
  ASSERT_EQ(d.drawOverlaySlct_AllInfo(&canvas.dc, rect), 1);
  Canvas reference;
  reference.dc.SelectObject(&d.font);
  const CSize e = reference.dc.GetTextExtent(fake.session);
  const int m = 2 * (e.cx / 30);
  ASSERT_LT(m, 30);
  reference.dc.TextOut(300 - 40, 300 - e.cy / 2, fake.session.Right(m));
  int inked = 0;
  EXPECT_EQ(canvas.differing(reference, &inked), 0);
  EXPECT_GT(inked, 20);
}

TEST_F(OverlayTest, PassesInRandomBlocksGiveTheOnePassPicture) {
  // Three traces in bands of their own (crossing traces would show the order of drawing).
  fake.setChannels({"MLF1", "MRF2", "MLC3"}, 1000, [](int ch, LONGLONG k) {
    return 150.0 * (ch - 1) + 60.0 * std::sin(k * (0.05 + 0.03 * ch)) + ((k * 7919 + ch) % 13);
  });
  fake.good[2] = false;
  d.pixelsPerSample = 1.3;
  fake.acquired = 550;
  ASSERT_EQ(d.drawOverlay_All_normal(&canvas.dc, CRect(0, 0, 800, 600), 300), 1);

  Canvas blocks;
  d.acqReady4draw();
  inRandomBlocks(fake, 12345, 550, 40, [&] { d.drawOverlay_All_normal(&blocks.dc, CRect(0, 0, 800, 600), 300); });
  int inked = 0;
  EXPECT_EQ(blocks.differing(canvas, &inked), 0);
  EXPECT_GT(inked, 1000);
}

TEST_F(OverlayTest, LabelAndStatisticsBlocksNarrowTheTraceArea) {
  fake.setChannels({"MLF1"}, 2000, [](int, LONGLONG) { return 50.0; });
  d.showOverlayLabel = 1;
  d.showOverlayStats = 1;
  d.fullRedraw = 1;
  fake.acquired = 1;
  ASSERT_EQ(d.drawOverlay(&canvas.dc, CRect(0, 0, 800, 600)), 1);
  Canvas probe;
  probe.dc.SelectObject(&d.font);
  EXPECT_EQ(d.overlayLabelSize.cx, probe.dc.GetTextExtent(CString("Overlay")).cx + 2);
  const int x0 = 1 + d.overlayLabelSize.cx, xEnd = 799 - d.overlayStatsSize.cx;
  d.fullRedraw = 0;
  fake.acquired = xEnd - x0 - 1;  // one sample fewer than the area holds, then past its end
  ASSERT_EQ(d.drawOverlay_All_normal(&canvas.dc, CRect(0, 0, 800, 600), 300), 1);
  fake.acquired = xEnd - x0 + 20;
  ASSERT_EQ(d.drawOverlay_All_normal(&canvas.dc, CRect(0, 0, 800, 600), 300), 1);
  EXPECT_EQ(canvas.at(x0, 250), kCurrent);
  EXPECT_EQ(canvas.at(xEnd - 2, 250), kCurrent);  // the last point of a line is not painted
  EXPECT_EQ(canvas.count(kCurrent, xEnd, 240, 800, 260), 0);
  EXPECT_EQ(d.drawStartX[0], 40);  // the next page starts at the name bar
}

}  // namespace
