// The column view of all shown channels: layout, orange base lines, names with the current one
// in red, the time-domain scale bar, spectra cut to their column and row, and the hit test.
#include "display/spectrum/MEGSpctmDraw7MColumns.h"

#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spectest::Canvas;
using spectest::SpectrumData;

namespace {

const COLORREF white = RGB(255, 255, 255);
const COLORREF green = RGB(0, 255, 0);  // 0 in the window -1 .. 1 of the 1024-entry ramp
const COLORREF orange = RGB(255, 125, 44);
const COLORREF red = RGB(255, 0, 0);

class Columns : public ::testing::Test {
 protected:
  explicit Columns(INT64 timePoints = 8, INT64 freqPoints = 4)
      : data(7, timePoints, freqPoints, [](int, INT64, INT64) { return 0.0; }) {}
  void SetUp() override {
    d.setDrawMEGData(&data.list);
    d.m_showTimeScaleBar = false;
    // The selection inverts the last time point of every column only.
    const INT64 last = data.spectrum()->getTrialSpctmTimePt() - 1;
    data.spectrum()->setTrialSpctmSelectTime(last, last);
  }
  int redIn(const Canvas& c, const CRect& r) const { return c.countIn(r, red); }
  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CMEGSpctmDrawqv d;
};

TEST_F(Columns, SevenChannelsInThreeColumnsTakeThreeRows) {
  Canvas c(300, 200);
  ASSERT_EQ(d.showSpctmMC(&c.dc, CRect(0, 0, 300, 200), 0, 0), 1);
  EXPECT_EQ(d.m_visibleChnlCount, 7);
  EXPECT_EQ(d.m_rowsPerColumn, 3);
  EXPECT_EQ(d.m_rowHeight, (200 - 20 - 20) / 4);
  EXPECT_EQ(d.m_columnWidth, 300 / 3 - 40 - 6);
  // Column k's spectra start at 40 + 100 k, row r's base line is at 20 + 40 (r + 1); the
  // spectra (t 0..6 drawn, 7 inverted) cover the base lines' first pixels.
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 3; ++r) {
      const int channel = 3 * k + r;
      const int xk = 40 + 100 * k, y = 60 + 40 * r;
      SCOPED_TRACE(testing::Message() << "column " << k << " row " << r);
      EXPECT_EQ(c.at(xk + 20, y), channel < 7 ? orange : white);
      EXPECT_EQ(c.at(xk, y), channel < 7 ? green : white);
      EXPECT_EQ(c.at(xk + 6, y - 3), channel < 7 ? green : white);
      EXPECT_EQ(c.at(xk, y - 4), channel < 7 ? white : white);
    }
  // The names stand in each column's margin below their base line, the current one in red.
  EXPECT_GT(redIn(c, CRect(0, 60, 40, 75)), 0);
  EXPECT_EQ(redIn(c, CRect(0, 100, 40, 115)), 0);
  EXPECT_GT(c.countIn(CRect(100, 60, 140, 75), RGB(0, 0, 0)), 0);
  data.trial()->setCurrentChannel(4);
  Canvas again(300, 200);
  d.showSpctmMC(&again.dc, CRect(0, 0, 300, 200), 0, 0);
  EXPECT_EQ(redIn(again, CRect(0, 60, 40, 75)), 0);
  EXPECT_GT(redIn(again, CRect(100, 100, 140, 115)), 0);
}

TEST_F(Columns, WithoutNamesTheLayoutStaysAndHiddenChannelsTakeNoRow) {
  Canvas c(300, 200);
  d.showSpctmMC(&c.dc, CRect(0, 0, 300, 200), 0, 0);
  d.m_showChnlNames = 0;
  Canvas small(150, 100);
  d.showSpctmMC(&small.dc, CRect(0, 0, 150, 100), 0, 0);
  EXPECT_EQ(d.m_rowHeight, 40);
  EXPECT_EQ(d.m_columnWidth, 54);
  EXPECT_EQ(small.countIn(CRect(0, 0, 40, 100), RGB(0, 0, 0)), 0);

  d.m_showChnlNames = 1;
  data.data->setShowChnl4Alltrials(1, 0);
  Canvas hidden(300, 200);
  d.showSpctmMC(&hidden.dc, CRect(0, 0, 300, 200), 0, 0);
  EXPECT_EQ(d.m_visibleChnlCount, 6);
  EXPECT_EQ(d.m_rowsPerColumn, 2);
  ASSERT_EQ(d.m_rowHeight, 160 / 3);
  // Channel index 2 moved up to row 1 of column 0, channel index 3 starts column 1.
  EXPECT_EQ(hidden.at(40, 20 + 2 * d.m_rowHeight), green);
  EXPECT_EQ(hidden.at(140, 20 + d.m_rowHeight), green);
  EXPECT_EQ(hidden.at(240, 20 + 3 * d.m_rowHeight), white);
}

TEST_F(Columns, TheScaleBarMarksEveryStepAndTheMajorOnes) {
  d.m_showTimeScaleBar = true;
  d.m_timeTickMajor = 40;
  Canvas c(300, 200);
  d.showSpctmMC(&c.dc, CRect(0, 0, 300, 200), 0, 0);
  const COLORREF dotted = RGB(80, 116, 248), solid = RGB(40, 116, 248);
  // Lines at 40 + 0, 20 (dotted) and 40 (solid, the running sum reached 40), top to bottom.
  EXPECT_EQ(c.at(80, 190), solid);
  EXPECT_EQ(c.at(80, 5), solid);
  EXPECT_GT(c.countIn(CRect(60, 150, 61, 200), dotted), 0);
  EXPECT_LT(c.countIn(CRect(60, 150, 61, 200), dotted), 50);
  EXPECT_EQ(c.countIn(CRect(70, 150, 71, 200), dotted), 0);
}

class LongColumns : public Columns {
 protected:
  LongColumns() : Columns(100, 60) {}
};

TEST_F(LongColumns, SpectraStayInsideTheirColumnAndRow) {
  Canvas c(300, 200);
  d.showSpctmMC(&c.dc, CRect(0, 0, 300, 200), 0, 0);
  // Column 0 is 54 pixels wide: time points 0 .. 54 are drawn, the last of them inverted by the
  // selection.
  EXPECT_EQ(c.at(40 + 53, 50), green);
  EXPECT_EQ(c.at(40 + 55, 50), white);
  // Row 0 reaches up to the pixel below the previous base line + 1 (20 + 1): 22.
  EXPECT_EQ(c.at(50, 22), green);
  EXPECT_EQ(c.at(50, 21), white);
  // Row 1 does not paint into row 0.
  EXPECT_EQ(c.at(50, 62), green);
  EXPECT_EQ(c.at(50, 61), white);
}

TEST_F(Columns, TheHitTestFindsTimePointsRowsAndNames) {
  Canvas c(300, 200);
  d.showSpctmMC(&c.dc, CRect(0, 0, 300, 200), 0, 0);
  INT64 t = -1, f = -1;
  d.m_beginTimeIdx = 2;
  d.m_beginFreqIdx = 1;
  EXPECT_EQ(d.getChnl_TimeFreqPts4MouseInMC(nullptr, CPoint(45, 97), CRect(0, 0, 300, 200), t, f, 0, 0), 1);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(f, 1 + 3);  // row 1's base line is at 100
  // A name hangs below its base line: channel 5 (index 4) is row 1 of column 1.
  EXPECT_EQ(d.getChnl_TimeFreqPts4MouseInMC(nullptr, CPoint(110, 105), CRect(0, 0, 300, 200), t, f, 0, 0), 2);
  EXPECT_EQ(t, 4);
  EXPECT_EQ(d.m_hitChnlRow, 1);
  EXPECT_EQ(data.trial()->getCurntChnlIndx(), 4);
  EXPECT_EQ(d.getChnl_TimeFreqPts4MouseInMC(nullptr, CPoint(250, 190), CRect(0, 0, 300, 200), t, f, 0, 0), 1);
  CMEGSpctmDrawqv unbound;
  EXPECT_EQ(unbound.getChnl_TimeFreqPts4MouseInMC(nullptr, CPoint(45, 97), CRect(0, 0, 300, 200), t, f, 0, 0), -1);
}

// Outside the spectrum areas the rows are walked in order: the first name whose base line lies
// at most a row height above the point and whose column's spectrum area starts at most a margin
// left of it is hit, so a point above the first row or in the gap before a column's names
// takes the name that the walk meets first.
TEST_F(Columns, TheNameWalkTakesTheFirstRowAndColumnItMeets) {
  Canvas c(300, 200);
  d.showSpctmMC(&c.dc, CRect(0, 0, 300, 200), 0, 0);
  struct Case {
    CPoint point;
    int result;
    INT64 channel;
    int row;
  };
  const Case cases[] = {
      {{10, 5}, 2, 0, 0},     // above row 0 of column 0
      {{97, 105}, 2, 4, 1},   // in the gap before column 1's names, row 1
      {{110, 105}, 2, 4, 1},  // on the name of row 1 of column 1
      {{5, 165}, 2, 2, 2},    // below the last row's base line, within a row height
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.point.x << ", " << k.point.y);
    INT64 t = -1, f = -1;
    EXPECT_EQ(d.getChnl_TimeFreqPts4MouseInMC(nullptr, k.point, CRect(0, 0, 300, 200), t, f, 0, 0), k.result);
    EXPECT_EQ(t, k.channel);
    EXPECT_EQ(d.m_hitChnlRow, k.row);
    EXPECT_EQ(data.trial()->getCurntChnlIndx(), k.channel);
  }
  // Below the last row by more than a row height nothing is hit.
  INT64 t = -1, f = -1;
  EXPECT_EQ(d.getChnl_TimeFreqPts4MouseInMC(nullptr, CPoint(5, 199), CRect(0, 0, 300, 200), t, f, 0, 0), 1);
  EXPECT_EQ(t, -1);
}

}  // namespace
