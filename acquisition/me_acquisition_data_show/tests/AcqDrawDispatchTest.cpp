// Tests of the draw dispatch drawn offscreen: what a full repaint and an incremental paint draw in
// each display mode, both layouts side by side, the two-pass paint, the sweep display, the view
// position, the automatic fit and the mouse mapping.
#include "acquisition/me_acquisition_data_show/AcqDraw08Show.h"

#include "acquisition/me_acquisition_data_show/tests/TraceFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tracefixture;

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBaseLine = RGB(255, 125, 44);
const CRect kView(0, 0, 800, 600);

// Paints a blue patch that a paint must clear or leave alone; the DC's background colour stays
// white (FillSolidRect leaves its colour there, and text boxes use it).
void blueOver(Canvas& c, int l, int t, int w, int h) {
  c.dc.FillSolidRect(l, t, w, h, kBlue);
  c.dc.SetBkColor(kWhite);
}

class DispatchProbe : public CAcqDrawqv {
 public:
  using CAcqDraw08Show::acqDrawTimeBegn2Record;
  using CAcqDraw08Show::acqDrawTimeDraw2Record;
  using CAcqDraw08Show::drawTimeDmn;
};

struct DispatchTest : ::testing::Test {
  void SetUp() override {
    fake.setChannels({"MLF1", "MRF2"}, 1000, saw);
    ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
    d.showOverlayLabel = 0;
    d.showOverlayStats = 0;
    d.showTrialInfo = 0;
    d.showScaleNote = 0;
    d.showDataValues = 0;
  }
  int paint(INT64 acquired) {
    fake.acquired = acquired;
    return d.acqDrawTime(&canvas.dc, kView, &fake.trial, fake.data());
  }
  FakeSet fake;
  DispatchProbe d;
  Canvas canvas;
};

// ---- One-call paint ----

TEST_F(DispatchTest, OverlayClearsOnceThenDrawsOnlyNewTracesAndARepaintBringsThePageBack) {
  d.displayMode = 0;
  blueOver(canvas, 0, 0, 800, 600);
  ASSERT_EQ(paint(50), 1);
  EXPECT_EQ(d.fullRedraw, 0);
  EXPECT_EQ(canvas.count(kBlue, 0, 0, 800, 600), 0);
  // x0 = 1: sample k at x = 1 + k, channel 0 at row 300 - k % 40.
  for (int k = 0; k < 49; ++k) EXPECT_TRUE(canvas.near(1 + k, 300 - k % 40, kCurrent)) << k;

  // Incremental: the picture left by the last call stays, only samples 49..79 are added.
  blueOver(canvas, 600, 0, 200, 600);
  ASSERT_EQ(paint(80), 1);
  EXPECT_EQ(canvas.count(kBlue, 600, 0, 800, 600), 200 * 600);
  for (int k = 50; k < 79; ++k) EXPECT_TRUE(canvas.near(1 + k, 300 - k % 40, kCurrent)) << k;

  // The host asks for the background again: it is cleared once and the page's traces so far are
  // drawn again, not only the new samples.
  blueOver(canvas, 0, 0, 800, 600);
  d.fullRedraw = 1;
  ASSERT_EQ(paint(90), 1);
  EXPECT_EQ(d.fullRedraw, 0);
  EXPECT_EQ(canvas.count(kBlue, 0, 0, 800, 600), 0);
  for (int k = 0; k < 89; ++k) EXPECT_TRUE(canvas.near(1 + k, 300 - k % 40, kCurrent)) << k;
}

TEST_F(DispatchTest, OverlayPageWrapInRandomBlocksGivesThePictureOfSteadyBlocks) {
  d.displayMode = 0;
  // 1000 samples at 2 px per sample: the first page holds 399, the next ones 380.
  Canvas steady;
  DispatchProbe other;
  ASSERT_EQ(other.setDrawMEGData(fake.data()), 1);
  other.showOverlayLabel = other.showOverlayStats = other.showTrialInfo = other.showScaleNote = 0;
  other.displayMode = 0;
  d.pixelsPerSample = other.pixelsPerSample = 2.0;
  for (INT64 a = 16; a < 1000 + 16; a += 16) {
    fake.acquired = std::min<INT64>(a, 1000);
    ASSERT_EQ(other.acqDrawTime(&steady.dc, kView, &fake.trial, fake.data()), 1);
  }
  inRandomBlocks(fake, 7, 1000, 40, [&] { ASSERT_EQ(d.acqDrawTime(&canvas.dc, kView, &fake.trial, fake.data()), 1); });
  int inked = 0;
  EXPECT_EQ(canvas.differing(steady, &inked), 0);
  EXPECT_GT(inked, 1000);
  EXPECT_EQ(d.drawBeginSampleIDX, 777);  // wrapped twice: at 398 and at 777
  EXPECT_EQ(other.drawBeginSampleIDX, 777);
}

TEST_F(DispatchTest, ColumnTracesFollowRecordDrawMode) {
  struct Case {
    int mode;
    bool redrawsPage;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.mode);
    DispatchProbe v;
    ASSERT_EQ(v.setDrawMEGData(fake.data()), 1);
    v.displayMode = 1;
    v.displayColumn = 1;
    v.showScaleNote = 0;
    v.showDataValues = 0;
    v.recordDrawMode = c.mode;
    Canvas cv;
    fake.acquired = 50;
    ASSERT_EQ(v.acqDrawTime(&cv.dc, kView, &fake.trial, fake.data()), 1);
    EXPECT_EQ(v.fullRedraw, 0);
    // The names were measured before the layout.
    const int x0 = static_cast<int>(v.nameBarWidth);
    EXPECT_EQ(v.columnWidth, 800 - x0 - 6);
    const int y0 = static_cast<int>(v.topMargin + v.rowHeight);
    for (int k = 0; k < 49; ++k) ASSERT_TRUE(cv.near(x0 + k, y0 - k % 40, kCurrent)) << k;
    blueOver(cv, x0, 0, 45, 600);
    fake.acquired = 60;
    ASSERT_EQ(v.acqDrawTime(&cv.dc, kView, &fake.trial, fake.data()), 1);
    if (c.redrawsPage) {
      EXPECT_EQ(cv.count(kBlue, x0, 0, x0 + 45, 600), 0);
      for (int k = 0; k < 45; ++k) EXPECT_TRUE(cv.near(x0 + k, y0 - k % 40, kCurrent)) << k;
    } else {
      EXPECT_EQ(cv.count(kBlue, x0, 0, x0 + 45, 600), 45 * 600);
    }
    for (int k = 50; k < 59; ++k) EXPECT_TRUE(cv.near(x0 + k, y0 - k % 40, kCurrent)) << k;
  }
}

TEST_F(DispatchTest, BothLayoutsSplitTheViewAndEachDrawsTheNewSamples) {
  d.displayMode = 2;
  d.displayColumn = 3;
  for (INT64 a : {100, 150}) {
    SCOPED_TRACE(a);
    ASSERT_EQ(paint(a), 1);
    // Overlay on x 0..200 (traces from x 1); columns from x 200: column c's traces from
    // 200 + 40 + c * (40 + 154 + 6), one channel per column, base lines at y 300.
    EXPECT_EQ(d.columnWidth, 154);
    EXPECT_EQ(d.rowHeight, 280);
    // (The selection line at sample 0 covers each area's first column.)
    for (int k = a == 100 ? 1 : 100; k < a - 1; ++k) {
      EXPECT_TRUE(canvas.near(1 + k, 300 - k % 40, kCurrent)) << k;
      EXPECT_TRUE(canvas.near(240 + k, 300 - k % 40, kCurrent)) << k;
      EXPECT_EQ(canvas.at(440 + k, 400), kBlack) << k;
    }
    EXPECT_EQ(canvas.count(kCurrent, 160, 0, 200, 600), 0);
  }
  EXPECT_EQ(canvas.at(392, 300), kBaseLine);  // right of the traces, which erased their stripe
  EXPECT_EQ(canvas.at(396, 300), kWhite);
  // The overlay's page is the narrow one: the pass state of the columns is their own.
  EXPECT_EQ(d.nextDrawSampleIDX, 149);
  EXPECT_EQ(d.drawEndSampleIDX, 199);
}

TEST_F(DispatchTest, SelectionBandOfPaintsThatDoNotClearIsInvertedOncePerPlace) {
  d.displayMode = 2;
  d.displayColumn = 3;
  fake.selectFirst = 10;
  fake.selectLast = 30;
  ASSERT_EQ(paint(5), 1);
  // The band of the overlay: x 10..30 inverted (white to black) below the label row.
  const int inverted = canvas.count(kBlack, 12, 100, 28, 200);
  EXPECT_EQ(inverted, 16 * 100);
  ASSERT_EQ(paint(6), 1);
  EXPECT_EQ(canvas.count(kBlack, 12, 100, 28, 200), inverted);
  fake.selectFirst = 50;
  fake.selectLast = 60;
  ASSERT_EQ(paint(7), 1);
  EXPECT_EQ(canvas.count(kBlack, 52, 100, 58, 200), 6 * 100);
}

TEST_F(DispatchTest, FixedVariantsAndTheRepaintOfEverything) {
  // The page variant lays out on every call and redraws the page; a full repaint is taken once.
  d.displayMode = 1;
  d.displayColumn = 1;
  fake.acquired = 30;
  ASSERT_EQ(d.acqDrawTimeBegn2Record(&canvas.dc, kView, &fake.trial, fake.data()), 1);
  EXPECT_EQ(d.fullRedraw, 0);
  EXPECT_EQ(d.nameBarWidth, 40);  // names not measured
  // The overlay mode of the variants keeps fullRedraw set: every call clears and draws the
  // whole page again, so the traces drawn before stay in the picture.
  d.displayMode = 0;
  d.fullRedraw = 1;
  fake.acquired = 40;
  ASSERT_EQ(d.acqDrawTimeDraw2Record(&canvas.dc, kView, &fake.trial, fake.data()), 1);
  EXPECT_EQ(d.fullRedraw, 1);
  blueOver(canvas, 700, 0, 100, 600);
  fake.acquired = 50;
  ASSERT_EQ(d.acqDrawTimeDraw2Record(&canvas.dc, kView, &fake.trial, fake.data()), 1);
  EXPECT_EQ(d.fullRedraw, 1);
  EXPECT_EQ(canvas.count(kBlue, 700, 0, 800, 600), 0);
  for (int k = 0; k < 49; ++k) EXPECT_TRUE(canvas.near(1 + k, 300 - k % 40, kCurrent)) << k;

  // drawTimeDmn clears on every call and draws the page's traces right of the name bar.
  blueOver(canvas, 0, 0, 800, 600);
  fake.acquired = 60;
  ASSERT_EQ(d.drawTimeDmn(&canvas.dc, kView, &fake.trial, fake.data()), 1);
  EXPECT_EQ(canvas.count(kBlue, 0, 0, 800, 600), 0);
  EXPECT_EQ(d.viewRect, kView);
  for (int k = 0; k < 59; ++k) EXPECT_TRUE(canvas.near(41 + k, 300 - k % 40, kCurrent)) << k;
}

TEST_F(DispatchTest, NoLayoutNoPaintAndOtherModesDrawNothing) {
  d.displayMode = 1;
  EXPECT_EQ(d.acqDrawTime(nullptr, kView, &fake.trial, fake.data()), 0);
  DispatchProbe unbound;
  unbound.displayMode = 1;
  EXPECT_EQ(unbound.acqDrawTime(&canvas.dc, kView, nullptr, nullptr), 0);
  unbound.displayMode = 2;
  EXPECT_EQ(unbound.acqDrawTime(&canvas.dc, kView, nullptr, nullptr), 0);
  d.displayMode = 4;
  EXPECT_EQ(paint(50), 1);
  EXPECT_EQ(canvas.count(kWhite, 0, 0, 800, 600), 800 * 600);
  EXPECT_EQ(d.fullRedraw, 1);
}

// ---- Two-pass paint ----

TEST_F(DispatchTest, TwoPassMainClearsAndSelectDrawsOver) {
  struct Case {
    int mode;
    int main, select;
    bool traces;
  };
  for (const Case c : {Case{0, 1, 1, true}, Case{1, 1, 1, true}, Case{2, 1, 1, false}, Case{5, 1, 0, false}}) {
    SCOPED_TRACE(c.mode);
    DispatchProbe v;
    v.displayMode = c.mode;
    v.showScaleNote = v.showTrialInfo = v.showDataValues = 0;
    v.showChannelName = 0;
    Canvas cv;
    blueOver(cv, 0, 0, 800, 600);
    fake.acquired = 1000;
    EXPECT_EQ(v.drawTimeDmnMain(&cv.dc, kView, fake.data()), c.main);
    EXPECT_EQ(cv.count(kBlue, 0, 0, 800, 600), 0);
    EXPECT_EQ(v.viewRect, kView);
    // The main pass draws every trace with the good pen; the selection pass the current one.
    EXPECT_EQ(cv.count(kBlack, 0, 0, 800, 600) > 0, c.traces);
    if (c.mode == 0) EXPECT_EQ(v.mainRect, CRect(40, 0, 794, 600));
    if (c.mode == 1) EXPECT_EQ(v.mainRect, CRect(0, 0, v.columnWidth, 600));
    blueOver(cv, 400, 100, 50, 50);
    EXPECT_EQ(v.drawTimeDmnSelect(&cv.dc, kView, fake.data()), c.select);
    EXPECT_EQ(cv.count(kBlue, 400, 100, 450, 150), 2500);
  }
}

// ---- View position, latency, fit ----

TEST_F(DispatchTest, ViewPositionTable) {
  struct Case {
    int mode, kind;
    INT64 begin, end;  // the view before the call
    INT64 expected;
    int result;
  };
  // 1000 samples, selection 300..500.
  const Case cases[] = {
      {0, 0, 100, 300, 0, 1},    {2, 0, 100, 300, 0, 1},      // start
      {0, 1, 100, 300, 400, 1},  {1, 1, 100, 300, 400, 1},    {2, 1, 100, 300, 400, 1},  // middle
      {0, 1, 100, 100, 499, 1},  {2, 1, 100, 100, 500, 1},    // empty view
      {0, 2, 0, 200, 900, 1},    {2, 2, 0, 200, 800, 1},      // end
      {0, 2, 100, 100, 999, 1},  {2, 2, 100, 100, 999, 1},    // held below the trial's end
      {0, 3, 123, 300, 123, 1},  {2, 3, 123, 300, 123, 1},    // unchanged
      {0, 4, 0, 100, 350, 1},    {2, 4, 0, 100, 350, 1},      {0, 4, 0, 0, 399, 1}, {2, 4, 0, 0, 400, 1},
      {0, 1, 0, 2000, 0, 1},     // raised to 0
      {0, 7, 55, 100, 55, 0},    {2, -1, 55, 100, 55, 0},     // refused
      {3, 7, 55, 100, 55, 1},    // another display mode: nothing changes
  };
  fake.selectFirst = 300;
  fake.selectLast = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind << " view " << c.begin << ".." << c.end);
    testsupport::MessageBoxRecorder boxes;
    d.displayMode = c.mode;
    d.drawBeginSampleIDX = c.begin;
    d.drawEndSampleIDX = c.end;
    EXPECT_EQ(d.setViewPositionX(c.kind), c.result);
    EXPECT_EQ(d.drawBeginSampleIDX, c.expected);
    if (c.result == 0) EXPECT_EQ(boxes.last(), CString("Set view position x (horizontal) error!"));
    else EXPECT_EQ(boxes.count(), 0u);
  }
  DispatchProbe unbound;
  EXPECT_EQ(unbound.setViewPositionX(0), 0);
}

TEST_F(DispatchTest, LatencyCentresTheViewAndKeepsTheSelectionWidth) {
  struct Case {
    int mode;
    INT64 first, last;
    INT64 begin, selFirst, selLast;
  };
  // 840 px wide last view with a name bar of 40 at one pixel per sample: 800 samples; 500 ms at
  // 1 kHz is sample 500.
  const Case cases[] = {
      {0, 100, 140, 100, 480, 520},  // 500 - 800 / 2
      {1, 100, 140, 300, 480, 520},  // 500 - 800 / (2 * 2)
      {2, 100, 140, 340, 480, 520},  // 500 - 800 / (2 * 2 + 1)
      {0, 7, 7, 100, 500, 500},      // a single line stays a single line
      {0, 9, 2, 100, 500, 500},      // a reversed selection becomes a line
      {5, 100, 140, 77, 57, 97},     // another mode: the left edge stays and is the centre
  };
  d.viewRect = CRect(0, 0, 840, 600);
  d.displayColumn = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    d.displayMode = c.mode;
    d.drawBeginSampleIDX = 77;
    fake.selectFirst = c.first;
    fake.selectLast = c.last;
    EXPECT_EQ(d.setShowLatencyX(500.0), c.begin);
    EXPECT_EQ(d.drawBeginSampleIDX, c.begin);
    EXPECT_EQ(fake.selectFirst, c.selFirst);
    EXPECT_EQ(fake.selectLast, c.selLast);
  }
  // Near the start the left edge goes below 0 and stays there.
  d.displayMode = 0;
  EXPECT_EQ(d.setShowLatencyX(100.0), -300);
}

TEST_F(DispatchTest, AutoFitScalesAndBaseLine) {
  struct Case {
    int mode;
    bool fitX, fitY;
    double scale;
    INT64 base;
    int columns;
  };
  const Case cases[] = {
      {0, true, false, static_cast<float>(800) / 1000.0f, 300, 3},  // first fit: base line centred anyway
      {0, false, false, 0.5, 17, 3},                                 // then only with fitY
      {0, false, true, 0.5, 300, 3},
      {1, true, true, static_cast<float>(800) / 1000.0f, 300, 1},   // 2 channels: one column
      {2, true, false, static_cast<float>(800) / 3000.0f, 17, 3},
      {2, false, true, 0.5, 300, 3},
      {6, true, true, 0.5, 17, 3},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << c.fitX << c.fitY);
    d.displayMode = c.mode;
    d.displayColumn = 3;
    d.pixelsPerSample = 0.5;
    if (!first) d.baseLineY = 17;
    first = false;
    EXPECT_EQ(d.autoFitView(kView, fake.data(), c.fitX, c.fitY), 1);
    EXPECT_EQ(d.pixelsPerSample, c.scale);
    EXPECT_EQ(d.baseLineY, c.base);
    EXPECT_EQ(d.displayColumn, c.columns);
    EXPECT_EQ(d.firstFitPending, 0);
  }
  fake.setChannels({"MLF1"}, 0, saw);
  EXPECT_EQ(d.autoFitView(kView, fake.data(), true, true), 0);
  DispatchProbe unbound;
  EXPECT_EQ(unbound.autoFitView(kView, nullptr, true, true), 0);
}

// ---- Selection and mouse ----

TEST_F(DispatchTest, SelectionHitTests) {
  struct Case {
    int mode;
    INT64 startX, endX;  // the drawn selection
    INT64 x;
    int hit;
  };
  // Columns: name bar 40, width 154, gap 6 (stride 200); selection 20..40 at begin 0, 1 px per
  // sample: column c's band at 40 + 200c + 20 .. 40 + 200c + 40. Both layouts over 800 px with 3
  // columns: areas 200 px apart from 40.
  const Case cases[] = {
      {0, 100, 200, 150, 1}, {0, 100, 200, 100, 0}, {0, 100, 200, 200, 0},  // band
      {0, 300, 300, 298, 1}, {0, 300, 300, 302, 1}, {0, 300, 300, 303, 0},  // line
      {1, 1, 2, 70, 1},      {1, 1, 2, 270, 1},     {1, 1, 2, 60, 0},   {1, 1, 2, 81, 0},
      {1, 5, 5, 278, 1},     {1, 5, 5, 283, 0},     // a line at the selection's end
      {2, 1, 2, 670, 1},     {2, 1, 2, 870, 0},     // the fourth area exists, a fifth not
      {4, 1, 2, 70, 0},
  };
  d.columnWidth = 154;
  d.displayColumn = 3;
  fake.selectFirst = 20;
  fake.selectLast = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " x " << c.x);
    d.displayMode = c.mode;
    d.selectStartX = c.startX;
    d.selectEndX = c.endX;
    EXPECT_EQ(d.isSelectLine(c.x, kView), c.hit);
  }
}

TEST_F(DispatchTest, MouseGivesTheSampleOrTheChannelUnderThePoint) {
  d.pixelsPerSample = 0.5;
  d.drawBeginSampleIDX = 100;
  d.columnWidth = 154;
  d.displayColumn = 3;
  struct Case {
    int mode;
    CPoint p;
    INT64 result;
    int kind;  // -1: unchanged
    INT64 mark;
  };
  const Case cases[] = {
      {0, {90, 5}, 200, 1, 200},     // d = 90 - 40 = 50 px = 100 samples
      {0, {10, 5}, 100, 1, 100},     // left of the traces: the left edge
      {0, {900, 5}, 1698, 1, 1698},  // right of the rectangle: held at its right - 1 = 799
      {1, {250, 5}, 120, 1, 120},    // column 1 from 240: 10 px
      {1, {240, 5}, 0, -1, 0},       // on the edge
      {2, {290, 5}, 120, -1, 120},   // area 1 from 240: 50 - 40 px
      {2, {250, 5}, 100, -1, 100},   // held at 0 inside the name bar part
      {3, {250, 5}, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " x " << c.p.x);
    d.displayMode = c.mode;
    int kind = -1;
    EXPECT_EQ(d.getSampleID4Mouse(&canvas.dc, c.p, kView, kind), c.result);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(d.setMarkPt4Mouse(c.p.x, kView), c.mark);
  }
  DispatchProbe unbound;
  int kind = -1;
  EXPECT_EQ(unbound.getSampleID4Mouse(&canvas.dc, CPoint(90, 5), kView, kind), 0);
  EXPECT_EQ(kind, -1);
}

TEST_F(DispatchTest, MouseOnAChannelNameMakesItCurrent) {
  fake.setChannels({"MLF1", "MRF2", "MLF3", "MRF4"}, 1000, saw);
  d.displayMode = 1;
  d.displayColumn = 2;
  fake.acquired = 10;
  ASSERT_EQ(d.acqDrawTime(&canvas.dc, kView, &fake.trial, fake.data()), 1);
  ASSERT_EQ(d.channelsPerColumn, 2);
  const int bar = static_cast<int>(d.nameBarWidth), stride = bar + d.columnWidth + 6, h = d.rowHeight;
  const int base1 = static_cast<int>(d.topMargin) + h, half = d.nameTextSize.cy / 2;
  struct Case {
    CPoint p;
    INT64 result;
    int kind;
  };
  // Column 0 centres its names on the base lines; column 1 writes them below.
  const Case cases[] = {
      {{2, base1}, 0, 2},
      {{2, base1 + h}, 1, 2},
      {{2, base1 - half - 1}, 0, -1},                  // above the first name
      {{stride + 2, base1 + 1}, 2, 2},
      {{stride + 2, base1 + h + 1}, 3, 2},
      {{stride + 2, base1 - 1}, 0, -1},                // above column 1's first name
      {{2, base1 + 2 * h + h}, 0, -1},                 // below the last row of column 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    fake.trial.setCurrentChannel(0);
    int kind = -1;
    EXPECT_EQ(d.getSampleID4Mouse(&canvas.dc, c.p, kView, kind), c.result);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(fake.trial.getCurntChnlIndx(), c.kind == 2 ? c.result : 0);
  }
}

// ---- Sweep display ----

TEST_F(DispatchTest, SweepDrawsOneSamplePerStepAndWraps) {
  d.displayMode = 1;
  d.displayColumn = 1;
  EXPECT_EQ(d.drawWaveFormMovie(&canvas.dc, kView), 0u);  // not prepared: prepared on the way
  d.movieStep = 0;
  ASSERT_EQ(d.initWaveFormMovie(&canvas.dc, kView), 1);
  ASSERT_EQ(d.movieLastYCount, 2);
  EXPECT_EQ(d.movieLastY[0], 0.0f);
  EXPECT_EQ(d.movieLastY[1], 0.0f);
  // Name bar 40, rows 186 px from 20: channel 0 at 206, channel 1 at 392.
  ASSERT_EQ(d.rowHeight, 186);
  blueOver(canvas, 0, 0, 800, 600);
  for (UINT32 k = 0; k < 10; ++k) {
    EXPECT_EQ(d.drawWaveFormMovie(&canvas.dc, kView), k);
    // The bar right of the step is erased over the height.
    EXPECT_EQ(canvas.count(kBlue, 41 + k, 0, 43 + k, 600), 0) << k;
  }
  EXPECT_EQ(d.movieStep, 10);
  EXPECT_EQ(d.movieLastY[0], 9.0f);
  EXPECT_EQ(d.movieLastY[1], -100.0f);
  // Step k draws from (40 + k, row - sample k - 1); the next step's base line covers row 206.
  for (int k = 2; k < 10; ++k) EXPECT_TRUE(canvas.near(40 + k, 206 - (k - 1), kBlack)) << k;
  for (int k = 1; k < 10; ++k) EXPECT_TRUE(canvas.near(40 + k, 492, kBlack)) << k;

  // The sweep reaches the column's end: it starts again at the left one column of samples on.
  d.movieStep = d.columnWidth;
  blueOver(canvas, 0, 0, 800, 600);
  EXPECT_EQ(d.drawWaveFormMovie(&canvas.dc, kView), static_cast<UINT32>(d.columnWidth));
  EXPECT_EQ(d.drawBeginSampleIDX, d.columnWidth);
  EXPECT_EQ(d.movieStep, 1);
  // The step at the left erases its bar there, not at the column's end.
  EXPECT_EQ(canvas.count(kBlue, 41, 0, 43, 600), 0);
  EXPECT_EQ(canvas.count(kBlue, 795, 0, 797, 600), 2 * 600);
  // Past the trial's samples it reads from the trial's start.
  d.movieStep = 1000 - d.columnWidth + 3;
  EXPECT_EQ(d.drawWaveFormMovie(&canvas.dc, kView), static_cast<UINT32>(1000 - d.columnWidth + 3));
  EXPECT_EQ(d.drawBeginSampleIDX, 0);
  // A first sample before the trial's start (a view placed near it) reads from the start too.
  d.drawBeginSampleIDX = -300;
  d.movieStep = 5;
  EXPECT_EQ(d.drawWaveFormMovie(&canvas.dc, kView), 5u);
  EXPECT_EQ(d.drawBeginSampleIDX, 0);
  EXPECT_EQ(d.movieLastY[0], 5.0f);
}

TEST_F(DispatchTest, SweepInOtherModesDrawsTheBackgroundOnly) {
  d.displayMode = 0;
  ASSERT_EQ(d.initWaveFormMovie(&canvas.dc, kView), 1);
  d.movieStep = 5;
  EXPECT_EQ(d.drawWaveFormMovie(&canvas.dc, kView), 5u);
  EXPECT_EQ(d.movieStep, 5);
  EXPECT_EQ(canvas.count(kBlack, 0, 0, 800, 600), 0);
  EXPECT_GT(canvas.count(kBaseLine, 0, 0, 800, 600), 0);
  DispatchProbe unbound;
  EXPECT_EQ(unbound.initWaveFormMovie(&canvas.dc, kView), 0);
  EXPECT_EQ(unbound.drawWaveFormMovie(&canvas.dc, kView), 0u);
}

}  // namespace
