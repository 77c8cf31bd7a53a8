// Tests of view navigation and mouse hit-testing on a small dataset.
#include "display/wave2d/MEGDraw7Operation.h"

#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using drawtest::SmallData;

namespace {

TEST(MEGDrawOperation, AutoFitByDisplayMode) {
  SmallData a(1, 1, 1000);
  CMEGDrawqv d;
  d.displayMode = 0;
  EXPECT_EQ(d.autoFitView(CRect(0, 0, 500, 300), &a.list, true, false), 1);
  // The whole trial over the waves' width: the rectangle less the name bar and the margin.
  EXPECT_EQ(d.timeScale, static_cast<double>(static_cast<float>(500 - 40 - 6) / 1000.0f));
  // The first overlay fit also centres the baseline, once.
  EXPECT_EQ(d.baseLineY, 150);
  EXPECT_EQ(d.fitBaselineOnce, 0);
  EXPECT_EQ(d.autoFitView(CRect(0, 0, 500, 100), &a.list, false, false), 1);
  EXPECT_EQ(d.baseLineY, 150);
  EXPECT_EQ(d.autoFitView(CRect(0, 0, 500, 100), &a.list, false, true), 1);
  EXPECT_EQ(d.baseLineY, 50);

  // Columns: the whole trial fills a column's wave area (its width less the value bar).
  d.displayMode = 1;
  d.autoColumns = 0;
  d.displayColumns = 3;
  EXPECT_EQ(d.autoFitView(CRect(0, 0, 700, 100), &a.list, true, false), 1);
  EXPECT_EQ(d.columnWidth, 700 / 3 - 40 - 6);
  EXPECT_GT(d.valueBarWidth, 40);  // sized for a value text
  EXPECT_DOUBLE_EQ(d.timeScale * 1000.0, d.columnWidth - d.valueBarWidth);

  CMEGDrawqv none;
  EXPECT_EQ(none.autoFitView(CRect(0, 0, 500, 300), nullptr, true, true), 0);
  EXPECT_EQ(none.timeScale, 1.0);
}

TEST(MEGDrawOperation, AResizeKeepsTheTimeSpanAndTheAmplitudeRelativeToTheWindow) {
  SmallData a(1, 40, 1000);
  a.data->setShowZoomMEGSensor(0.5);
  CMEGDrawqv d;
  ASSERT_EQ(d.autoFitView(CRect(0, 0, 600, 400), &a.list, true, true), 1);
  const double wave0 = d.columnWidth - d.valueBarWidth;
  const double row0 = d.rowHeight;
  EXPECT_DOUBLE_EQ(d.timeScale * 1000.0, wave0);
  // The user doubles the time scale; then the window is maximised.
  d.timeScale *= 2.0;
  ASSERT_EQ(d.autoFitView(CRect(0, 0, 1500, 900), &a.list, false, true), 1);
  const double wave1 = d.columnWidth - d.valueBarWidth;
  EXPECT_GT(wave1, 2.0 * wave0);
  EXPECT_DOUBLE_EQ(d.timeScale * 1000.0, 2.0 * wave1);  // the same half trial per column
  EXPECT_DOUBLE_EQ(a.data->getShowZoomMEGSensor(), 0.5 * d.rowHeight / row0);
  EXPECT_EQ(d.baseLineY, 450);
  // Another resize message of the same size changes nothing.
  const double scale = d.timeScale, zoom = a.data->getShowZoomMEGSensor();
  d.autoFitView(CRect(0, 0, 1500, 900), &a.list, false, true);
  EXPECT_EQ(d.timeScale, scale);
  EXPECT_EQ(a.data->getShowZoomMEGSensor(), zoom);
  // A window too small to hold a wave keeps the scales for the next real size.
  d.autoFitView(CRect(0, 0, 60, 10), &a.list, false, true);
  EXPECT_EQ(d.timeScale, scale);
  EXPECT_EQ(a.data->getShowZoomMEGSensor(), zoom);
  // A fresh drawer has no window it was fitted to: a resize then keeps its scales.
  CMEGDrawqv fresh;
  fresh.timeScale = 0.25;
  fresh.autoFitView(CRect(0, 0, 800, 600), &a.list, false, true);
  EXPECT_EQ(fresh.timeScale, 0.25);
  EXPECT_EQ(a.data->getShowZoomMEGSensor(), zoom);
}

TEST(MEGDrawOperation, TheDataFitSetsEveryKindFromItsChannelsAndTheWholeTrial) {
  // 20 MEG sensors of amplitude 100 on an offset of 5000 and 2 EEG channels of amplitude 10.
  SmallData a(1, 22, 2000, [](int, int c, INT64 k) {
    const double s = std::sin(0.01 * static_cast<double>(k));
    return c < 20 ? 5000.0 + 100.0 * s : 10.0 * s;
  });
  a.channel(20)->setChannelType(302);
  a.channel(21)->setChannelType(302);
  CMEGDrawqv d;
  ASSERT_EQ(d.fitDataView(CRect(0, 0, 800, 600), &a.list), 1);
  EXPECT_EQ(d.autoColumns, 1);
  EXPECT_DOUBLE_EQ(d.timeScale * 2000.0, d.columnWidth - d.valueBarWidth);
  // The 2nd to 98th percentile of a sine of amplitude A spans about 1.94 A: two thirds of a row.
  const double row = d.rowHeight;
  EXPECT_NEAR(a.data->getShowZoomMEGSensor() * 194.0, 2.0 / 3.0 * row, 0.05 * row);
  EXPECT_NEAR(a.data->getShowZoomEEGSensor() * 19.4, 2.0 / 3.0 * row, 0.05 * row);
  CMEGDrawqv none;
  EXPECT_EQ(none.fitDataView(CRect(0, 0, 800, 600), nullptr), 0);
}

TEST(MEGDrawOperation, PagesStayInsideTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  SmallData a(1, 1, 1000);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  EXPECT_EQ(d.getTotalPage4Draw(), 1);
  EXPECT_EQ(boxes.last(), CString("Viewer has not been initialized"));

  d.displayMode = 0;
  d.beginSample = 0;
  d.endSample = 300;
  d.ptsPerView = 300;
  EXPECT_EQ(d.getTotalPage4Draw(), 4);
  EXPECT_EQ(d.setDrawNextPage(0), 300);
  EXPECT_EQ(d.beginSample, 0);
  EXPECT_EQ(d.setDrawNextPage(1), 300);
  EXPECT_EQ(d.endSample, 600);
  d.setDrawNextPage(1);
  d.setDrawNextPage(1);
  EXPECT_EQ(d.beginSample, 900);
  // On the last page the first sample stays at the last one.
  EXPECT_EQ(d.setDrawNextPage(1), 999);
  EXPECT_EQ(d.setDrawNextPage(1), 999);
  EXPECT_EQ(d.beginSample, 999);

  d.beginSample = 100;
  EXPECT_EQ(d.setDrawPreviousPage(1), 0);
  EXPECT_EQ(d.setDrawDataPtCnt(500, 1), 350);
  EXPECT_EQ(d.setDrawDataPtCnt(10, 0), 0);
  EXPECT_EQ(d.setDrawDataPtCnt(5000, 0), 999);
  EXPECT_EQ(d.setDrawDataCnt2ViewCnt(1), 350);
  EXPECT_EQ(d.getDrawDataPtCnt(), 500);
}

TEST(MEGDrawOperation, ViewPositions) {
  SmallData a(1, 1, 1000);
  a.data->setSelect(600, 700);
  struct Case {
    unsigned mode;
    int kind;
    INT64 begin;
  };
  const Case cases[] = {
      {0, 0, 0}, {0, 1, 400}, {0, 2, 900}, {0, 4, 550}, {1, 2, 900}, {2, 1, 400},
      {2, 2, 800},  // the view's end moves to the last sample
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " kind " << k.kind);
    CMEGDrawqv d;
    d.dataSets = &a.list;
    d.displayMode = k.mode;
    d.beginSample = 100;
    d.endSample = 300;  // a 200-sample view
    EXPECT_EQ(d.setViewPositionX(k.kind), 1);
    EXPECT_EQ(d.beginSample, k.begin);
  }
  testsupport::MessageBoxRecorder boxes;
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.beginSample = 100;
  EXPECT_EQ(d.setViewPositionX(5), 0);
  EXPECT_EQ(boxes.last(), CString("Set view position x (horizontal) error!"));
  EXPECT_EQ(d.beginSample, 100);
}

TEST(MEGDrawOperation, LatencyCentresViewAndSelection) {
  SmallData a(1, 1, 1000);
  a.data->setSelect(100, 120);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.displayMode = 0;
  d.drawRect = RECT{0, 0, 240, 100};  // 200 samples of wave area at 1 px a sample
  EXPECT_EQ(d.setShowLatencyX(500.0), 400);
  INT64 b = 0;
  INT64 e = 0;
  a.data->getSelect(b, e);
  EXPECT_EQ(b, 490);
  EXPECT_EQ(e, 510);
  // Near the start the first sample stops at 0.
  EXPECT_EQ(d.setShowLatencyX(20.0), 0);
}

TEST(MEGDrawOperation, MouseToSampleInOverlayAndColumns) {
  SmallData a(1, 3, 1000);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.displayMode = 0;
  d.timeScale = 2.0;
  d.beginSample = 100;
  int kind = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(60, 5), CRect(0, 0, 400, 100), kind), 110);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(10, 5), CRect(0, 0, 400, 100), kind), 100);
  EXPECT_EQ(d.setMarkPt4Mouse(60, CRect(0, 0, 400, 100)), 110);

  // Columns of 100 pixels: wave areas 40..140 and 186..286 (stride 146).
  d.displayMode = 1;
  d.displayColumns = 2;
  d.columnWidth = 100;
  d.timeScale = 1.0;
  d.channelsPerColumn = 2;
  d.rowHeight = 30;
  kind = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(50, 5), CRect(0, 0, 300, 100), kind), 110);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(200, 5), CRect(0, 0, 300, 100), kind), 114);
  // Between the columns: the names of the second column, whose first row is the third channel.
  kind = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(170, 40), CRect(0, 0, 300, 100), kind), 2);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(a.trial()->getCurntChnlIndx(), 2);
  kind = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(20, 90), CRect(0, 0, 300, 100), kind), 1);
  EXPECT_EQ(kind, 2);
}

TEST(MEGDrawOperation, SelectionHits) {
  SmallData a(1, 1, 1000);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.displayMode = 0;
  d.selectX1 = d.selectX2 = 300;
  for (int x = 298; x <= 302; ++x) EXPECT_EQ(d.isSelectLine(x, CRect(0, 0, 400, 100)), 1) << x;
  EXPECT_EQ(d.isSelectLine(303, CRect(0, 0, 400, 100)), 0);
  EXPECT_EQ(d.isSelectLine(297, CRect(0, 0, 400, 100)), 0);
  d.selectX1 = 100;
  EXPECT_EQ(d.isSelectLine(200, CRect(0, 0, 400, 100)), 1);
  EXPECT_EQ(d.isSelectLine(100, CRect(0, 0, 400, 100)), 0);

  // Columns: the selection 10..20 drawn in each column from its origin.
  a.data->setSelect(10, 20);
  d.displayMode = 1;
  d.displayColumns = 2;
  d.columnWidth = 100;
  d.selectX1 = 50;
  d.selectX2 = 60;
  EXPECT_EQ(d.isSelectLine(55, CRect(0, 0, 400, 100)), 1);
  EXPECT_EQ(d.isSelectLine(201, CRect(0, 0, 400, 100)), 1);
  EXPECT_EQ(d.isSelectLine(70, CRect(0, 0, 400, 100)), 0);
}

}  // namespace

namespace {

// A freshly read recording opens on its whole trial up to 10 s and on its first 10 s when it is
// longer (a continuous EEG of minutes is not pressed into one page); a fit of the whole trial
// asked for later still shows it whole.
TEST(MEGDrawOperation, AFreshRecordingOpensOnAtMostTenSeconds) {
  struct Case {
    const char* what;
    INT64 samples;  // at 1000 Hz
    unsigned mode;
    INT64 page;     // samples the first page shows
  } cases[] = {
      {"a 3 s trial, columns", 3000, 1, 3000},
      {"a 10 s trial, columns", 10000, 1, 10000},
      {"a 60 s recording, columns", 60000, 1, 10000},
      {"a 60 s recording, overlay", 60000, 0, 10000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SmallData a(1, 3, k.samples, [](int, int c, INT64 i) { return std::sin(0.01 * static_cast<double>(i) + c); });
    CMEGDrawqv d;
    d.displayMode = k.mode;
    const CRect rect(0, 0, 1200, 500);
    ASSERT_EQ(d.fitDataView(rect, &a.list), 1);
    // The waves' width: a column's less its value bar, or the overlay's from the name bar on.
    const double width = k.mode == 1 ? d.columnWidth - d.valueBarWidth
                                     : static_cast<double>(rect.Width() - d.nameBarWidth - d.columnGap);
    EXPECT_NEAR(width / d.timeScale, static_cast<double>(k.page), 0.001 * static_cast<double>(k.page));
    // "Show Whole Trial" fits the whole trial.
    ASSERT_EQ(d.autoFitView(rect, &a.list, true, true), 1);
    EXPECT_NEAR(width / d.timeScale, static_cast<double>(k.samples), 0.001 * static_cast<double>(k.samples));
  }
}

}  // namespace
