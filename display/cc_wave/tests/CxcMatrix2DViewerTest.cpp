// The matrix viewer: colour entries of magnitudes, cell pixels at a time point beyond the row
// count, labels, the colour range, spinners and the animation, without message boxes.
#include "display/cc_wave/CxcMatrix2DViewer.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "display/cc_wave/tests/CxcFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using cxctest::Canvas;
using cxctest::CxcData;

TEST(CxcMatrix2DView, ColourIndexOfMagnitudes) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double v, low, high;
    int index;
    bool positive;
  } cases[] = {
      {0.8, 0.2, 1.0, 383, true},  // (0.8 - 0.2) / 0.8 * 511: no saturation above the middle
      {-0.8, 0.2, 1.0, 383, false},
      {1.0, 0.2, 1.0, 511, true},
      {0.2, 0.2, 1.0, 0, true},
      {0.1, 0.2, 1.0, 0, true},  // below the range: its first entry
      {5.0, 0.2, 1.0, 511, true},
      {0.0, 0.0, 1.0, 0, false},  // zero takes the negative ramp's first entry
      {inf, 0.0, 1.0, 511, true},
      {nan, 0.0, 1.0, 0, false},
      {0.5, 0.5, 0.5, 0, true},  // an empty range
      {0.6, 0.5, 0.5, 511, true},
      {0.6, 0.0, inf, 511, true},
      {0.6, nan, 1.0, 0, true},
      {-0.6, 1.0, 0.0, 0, false},  // reversed bounds
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.v << " in " << k.low << ".." << k.high);
    bool positive = !k.positive;
    EXPECT_EQ(CStatCxcMatrix2DView::colourIndex(k.v, k.low, k.high, 511, positive), k.index);
    EXPECT_EQ(positive, k.positive);
  }
}

// Two channels, five time points; pair (i, j) at t is (i - j) * 0.25 * t.
struct MatrixData : CxcData {
  MatrixData() : CxcData({"A1", "B2"}) {
    data = addClass(1, 5, [](int i, int j, int t) { return (i - j) * 0.25 * t; });
  }
  CSnsCohDataqv* data;
};

TEST(CxcMatrix2DView, CellsAtATimePointBeyondTheRowCount) {
  MatrixData d;
  d.data->setSelect(4, 4);  // t = 4 >= 2 rows
  double lo = 0, hi = 0;
  d.data->getCxcAbsRange(lo, hi, false, false, -1, -1);  // 0 .. 1
  CStatCxcMatrix2DView view;
  view.dataSets = &d.list;
  view.dataClass = 1;
  view.showLabels = 0;
  Canvas c(200, 200);
  ASSERT_EQ(view.drawBuffer(&c.dc, CRect(0, 0, 200, 200)), 1);
  Canvas out(200, 200);
  out.dc.BitBlt(0, 0, 200, 200, view.memDC, 0, 0, SRCCOPY);
  struct Cell {
    int i, j;
    COLORREF colour;
  } cells[] = {
      {0, 0, view.megColours.np512Negative[0]},
      {1, 0, view.megColours.np512Positive[511]},  // 1.0
      {0, 1, view.megColours.np512Negative[511]},
      {1, 1, view.megColours.np512Negative[0]},
  };
  for (const Cell& k : cells) {
    SCOPED_TRACE(testing::Message() << k.i << "," << k.j);
    EXPECT_EQ(out.at(80 + 20 * k.i + 10, 80 + 20 * k.j + 10), k.colour);
  }
  EXPECT_EQ(out.at(80 + 40 + 5, 85), RGB(255, 255, 255));
  // At t = 2 the pair (1, 0) is 0.5: the middle entry.
  d.data->setSelect(2, 2);
  view.drawBuffer(&c.dc, CRect(0, 0, 200, 200));
  EXPECT_EQ(view.memDC->GetPixel(110, 90), view.megColours.np512Positive[255]);
  // The 768-step scale.
  d.data->colourScale = 2;
  view.drawBuffer(&c.dc, CRect(0, 0, 200, 200));
  EXPECT_EQ(view.memDC->GetPixel(110, 90), view.adrColours.hot768[383]);
  // Reading the class made none current.
  EXPECT_EQ(d.face()->currentKind, -1);
  // No cells without the class or for a time point outside the data.
  d.data->selectStart = 5;
  EXPECT_EQ(view.drawMatrixCells(&c.dc, 80, 80, CRect(0, 0, 200, 200), 1), 0);
  EXPECT_EQ(view.drawMatrixCells(&c.dc, 80, 80, CRect(0, 0, 200, 200), 0), 0);
}

TEST(CxcMatrix2DView, CellSizesAndLabels) {
  MatrixData d;
  d.data->setSelect(4, 4);
  CStatCxcMatrix2DView view;
  view.dataSets = &d.list;
  view.dataClass = 1;
  view.pixelWidth = 0.4;  // one pixel wide, overlapping
  view.pixelHeight = std::nan("");
  Canvas c(200, 200);
  c.dc.FillSolidRect(0, 0, 200, 200, RGB(1, 2, 3));
  ASSERT_EQ(view.drawMatrixCells(&c.dc, 80, 80, CRect(0, 0, 200, 200), 1), 1);
  EXPECT_EQ(c.at(80, 80), view.megColours.np512Positive[511]);  // cell (1, 0) over cell (0, 0)
  EXPECT_EQ(c.at(80, 81), view.megColours.np512Negative[0]);  // cell (1, 1) over (0, 1), one pixel high
  EXPECT_EQ(c.at(81, 80), RGB(1, 2, 3));
  Canvas l(200, 200);
  view.pixelWidth = view.pixelHeight = 20.0;
  ASSERT_EQ(view.drawMatrixLabels(&l.dc, 80, 80, CRect(0, 0, 200, 200), 1), 1);
  // Column names end left of the origin, row names stand above it.
  EXPECT_GT(l.count(CRect(0, 80, 70, 120), RGB(0, 0, 0)), 0);
  EXPECT_EQ(l.count(CRect(71, 80, 200, 200), RGB(0, 0, 0)), 0);
  EXPECT_GT(l.count(CRect(80, 0, 120, 90), RGB(0, 0, 0)), 0);
}

class MatrixWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(CDlgCxcMatrix2DViewer::IDD, nullptr));
    dlg.control.dataSets = &d.list;
    dlg.control.dataClass = 1;
    dlg.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  testsupport::MessageBoxRecorder boxes;
  MatrixData d;
  CDlgCxcMatrix2DViewer dlg;
};

TEST_F(MatrixWindow, UpdateTakesTheColourRangeOnce) {
  d.data->setSelect(1, 2);
  ASSERT_EQ(dlg.updateControls(), 1);
  EXPECT_EQ(d.data->auxWord, 1);
  EXPECT_DOUBLE_EQ(d.data->absMax, 1.0);
  EXPECT_EQ(testsupport::textOf(dlg, CDlgCxcMatrix2DViewer::IDC_SELECT_B), CString("1"));
  EXPECT_EQ(testsupport::itemsOf(dlg, CDlgCxcMatrix2DViewer::IDC_DATA_TYPE).at(0), CString("All Type"));
  dlg.updateControls();
  EXPECT_EQ(d.data->auxWord, 1);
  // "Color All" takes the selection's range: points 1 and 2 reach 0.5.
  testsupport::clickButton(dlg, CDlgCxcMatrix2DViewer::IDC_COLOR_ALL);
  EXPECT_EQ(d.data->auxWord, 2);
  EXPECT_DOUBLE_EQ(d.data->absMax, 0.5);
  // Refresh writes the fields back; a typed cell size of 0 stays one pixel.
  testsupport::typeInto(dlg, CDlgCxcMatrix2DViewer::IDC_PIXEL_WIDTH, CString("0"));
  testsupport::typeInto(dlg, CDlgCxcMatrix2DViewer::IDC_SELECT_E, CString("3"));
  testsupport::clickButton(dlg, CDlgCxcMatrix2DViewer::IDC_REFRESH);
  EXPECT_EQ(dlg.control.pixelWidth, 1.0);
  EXPECT_EQ(d.data->selectEnd, 3);
  testsupport::pressSpin(dlg, CDlgCxcMatrix2DViewer::IDC_X_SPIN, true);
  EXPECT_NE(dlg.control.xOrigin, 80);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(MatrixWindow, AnimationWrapsKeepingTheLength) {
  dlg.updateControls();
  d.data->setSelect(2, 3);
  testsupport::clickButton(dlg, CDlgCxcMatrix2DViewer::IDC_START);
  ASSERT_NE(dlg.timerId, 0u);
  dlg.SendMessage(WM_TIMER, CDlgCxcMatrix2DViewer::animationTimer, 0);
  EXPECT_EQ(d.data->selectStart, 3);
  EXPECT_EQ(d.data->selectEnd, 4);
  EXPECT_EQ(testsupport::textOf(dlg, CDlgCxcMatrix2DViewer::IDC_START), CString("Stop F..."));
  dlg.SendMessage(WM_TIMER, CDlgCxcMatrix2DViewer::animationTimer, 0);
  EXPECT_EQ(d.data->selectStart, 0);
  EXPECT_EQ(d.data->selectEnd, 1);
  testsupport::clickButton(dlg, CDlgCxcMatrix2DViewer::IDC_START);
  EXPECT_EQ(dlg.timerId, 0u);
  EXPECT_EQ(testsupport::textOf(dlg, CDlgCxcMatrix2DViewer::IDC_START), CString("Start"));
  // The class data gone: a tick stops the timer, quietly.
  testsupport::clickButton(dlg, CDlgCxcMatrix2DViewer::IDC_START);
  d.face()->deleteCohDataset(1);
  dlg.SendMessage(WM_TIMER, CDlgCxcMatrix2DViewer::animationTimer, 0);
  EXPECT_EQ(dlg.timerId, 0u);
  dlg.control.UpdateWindow();
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
