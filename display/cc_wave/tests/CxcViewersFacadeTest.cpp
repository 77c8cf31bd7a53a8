// The facade's windows and the row-column viewer: one window per entry and class, two classes
// side by side each editing its own data, lists, held scales and the mouse selection.
#include "display/cc_wave/MEGShowCCData2DFace.h"

#include "afxui/MouseInput.h"
#include "display/cc_wave/CxcMatrix2DViewer.h"
#include "display/cc_wave/CxcRowColumn2DViewer.h"
#include "display/cc_wave/DlgCxcContourFieldLine2DMap.h"
#include "display/cc_wave/DlgCxcTopWave2DMap.h"
#include "display/cc_wave/tests/CxcFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using cxctest::CxcData;
using D = CDlgCxcRowColumn2DViewer;

struct Viewers : ::testing::Test {
  Viewers() : d({"MLF1", "MRF1", "MLP1", "MRP1"}) {
    act = d.addClass(0, 200, [](int r, int c, int t) { return 100.0 * (r + c) + t; });
    ctl = d.addClass(1, 200, [](int r, int c, int t) { return -100.0 * (r + c) - t; });
  }
  // A point of the viewer's waveform control in the dialog's client coordinates.
  static LPARAM inControl(CDlgCxcRowColumn2DViewer& dlg, int x, int y) {
    CRect r;
    dlg.control.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return makePointLParam(r.left + x, r.top + y);
  }
  testsupport::MessageBoxRecorder boxes;
  CxcData d;
  CSnsCohDataqv* act;
  CSnsCohDataqv* ctl;
  CMEGShowCCData2DFaceqv face;
};

TEST_F(Viewers, OneWindowPerEntryAndClass) {
  ASSERT_EQ(face.showDlgCxcRowColumnAct(&d.list, nullptr), 1);
  CDlgCxcRowColumn2DViewer* first = face.rowColumnDlgs[0];
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(face.showDlgCxcRowColumnAct(&d.list, nullptr), 1);
  EXPECT_EQ(face.rowColumnDlgs[0], first);
  ASSERT_EQ(face.showDlgCxcRowColumnCtl(&d.list, nullptr), 1);
  EXPECT_NE(face.rowColumnDlgs[1], nullptr);
  EXPECT_EQ(face.rowColumnDlgs[1]->control.dataClass, 1);
  ASSERT_EQ(face.showDlgCxcMatrixRst(&d.list, nullptr), 1);
  EXPECT_EQ(face.matrixDlgs[2]->control.dataClass, 2);
  EXPECT_EQ(face.matrixDlgs[0], nullptr);
  // Another list rebinds the window that exists.
  CxcData other({"X", "Y"});
  ASSERT_EQ(face.showDlgCxcRowColumnAct(&other.list, nullptr), 1);
  EXPECT_EQ(face.rowColumnDlgs[0], first);
  EXPECT_EQ(first->dataSets, &other.list);
  EXPECT_EQ(face.dataSets, &other.list);
  // The contour maps draw in map mode 2; slots stay empty until their entry is called.
  EXPECT_EQ(face.megMapDlgs[2], nullptr);
  ASSERT_EQ(face.showDlgCxcMegActCntFieldLine2DMap(&d.list, nullptr), 1);
  EXPECT_EQ(static_cast<CDlgMegCxcContourFieldLine2DMap*>(face.megMapDlgs[2])->map.displayMode, 2);
  EXPECT_EQ(face.eegMapDlgs[8], nullptr);
  // The wave maps draw in map mode 1.
  ASSERT_EQ(face.showDlgCxcMegActWave2DMap(&d.list, nullptr), 1);
  ASSERT_EQ(face.showDlgCxcEegCtlWave2DMap(&d.list, nullptr), 1);
  EXPECT_EQ(static_cast<CDlgMegCxcTopWave2DMap*>(face.megMapDlgs[1])->map.displayMode, 1);
  EXPECT_EQ(static_cast<CDlgEegCxcTopWave2DMap*>(face.eegMapDlgs[4])->map.dataClass, 1);
  // The link maps: one window per class, laid out as the slots say.
  ASSERT_EQ(face.showDlgCxcMegCtlLink2DMap(&d.list, nullptr), 1);
  ASSERT_EQ(face.showDlgCxcEegRstLink2DMap(&d.list, nullptr), 1);
  EXPECT_NE(face.megMapDlgs[3], nullptr);
  EXPECT_NE(face.eegMapDlgs[6], nullptr);
  CDialog* link = face.megMapDlgs[3];
  ASSERT_EQ(face.showDlgCxcMegCtlLink2DMap(&d.list, nullptr), 1);
  EXPECT_EQ(face.megMapDlgs[3], link);
  EXPECT_TRUE(boxes.texts().empty()) << (boxes.texts().empty() ? std::string() : boxes.texts()[0].toUtf8());
}

TEST_F(Viewers, EachWindowEditsItsOwnClass) {
  ASSERT_EQ(face.showDlgCxcRowColumnAct(&d.list, nullptr), 1);
  ASSERT_EQ(face.showDlgCxcRowColumnCtl(&d.list, nullptr), 1);
  CDlgCxcRowColumn2DViewer& a = *face.rowColumnDlgs[0];
  CDlgCxcRowColumn2DViewer& c = *face.rowColumnDlgs[1];
  face.setDisplayMode(0);
  act->setSelect(5, 5);
  ctl->setSelect(7, 7);
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order);
    // Paint both windows in both orders; the package's current class stays as it was.
    CDlgCxcRowColumn2DViewer* first = order == 0 ? &a : &c;
    CDlgCxcRowColumn2DViewer* second = order == 0 ? &c : &a;
    first->control.Invalidate(FALSE);
    first->control.UpdateWindow();
    second->control.Invalidate(FALSE);
    second->control.UpdateWindow();
    EXPECT_EQ(d.face()->currentKind, -1);
    // A click in the Act window at 100 px: sample (100 - 40) / 1.
    a.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inControl(a, 100, 50));
    a.SendMessage(WM_LBUTTONUP, 0, inControl(a, 100, 50));
    EXPECT_EQ(act->selectStart, 60);
    EXPECT_EQ(ctl->selectStart, 7);
    EXPECT_EQ(ctl->selectEnd, 7);
    act->setSelect(5, 5);
  }
  // Row and column lists write into the window's own class.
  testsupport::chooseItem(c, D::IDC_ROW, 2);
  testsupport::chooseItem(c, D::IDC_COLUMN, 3);
  EXPECT_EQ(ctl->currentRow, 2);
  EXPECT_EQ(ctl->currentColumn, 3);
  EXPECT_EQ(act->currentRow, 0);
  EXPECT_EQ(act->currentColumn, 0);
  EXPECT_TRUE(boxes.texts().empty()) << (boxes.texts().empty() ? std::string() : boxes.texts()[0].toUtf8());
}

TEST_F(Viewers, DragAndScales) {
  ASSERT_EQ(face.showDlgCxcRowColumnAct(&d.list, nullptr), 1);
  CDlgCxcRowColumn2DViewer& a = *face.rowColumnDlgs[0];
  face.setDisplayMode(0);
  // A drag to the right selects the range; dragging left of the click leaves one point.
  a.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inControl(a, 100, 50));
  a.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, inControl(a, 150, 50));
  EXPECT_EQ(act->selectStart, 60);
  EXPECT_EQ(act->selectEnd, 110);
  a.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, inControl(a, 70, 50));
  EXPECT_EQ(act->selectStart, 60);
  EXPECT_EQ(act->selectEnd, 60);
  a.SendMessage(WM_LBUTTONUP, 0, inControl(a, 70, 50));
  a.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, inControl(a, 150, 50));
  EXPECT_EQ(act->selectEnd, 60);

  // The time-scale spinner halves from 1.0; typed scales are held inside 1e-6 .. 1e6.
  testsupport::pressSpin(a, D::IDC_TIME_SPIN, true);
  const double once = face.timeScale;
  testsupport::pressSpin(a, D::IDC_TIME_SPIN, true);
  EXPECT_TRUE((once == 0.5 && face.timeScale == 0.25) || (once == 2.0 && face.timeScale == 4.0));
  struct Typed {
    const char* text;
    double held;
  } typed[] = {{"0", 1e-6}, {"-5", 1e-6}, {"1e9", 1e6}, {"0.125", 0.125}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    testsupport::typeInto(a, D::IDC_TIME_SCALE, CString(t.text));
    testsupport::typeInto(a, D::IDC_AMP_SCALE, CString(t.text));
    testsupport::clickButton(a, D::IDC_REFRESH);
    EXPECT_DOUBLE_EQ(face.timeScale, t.held);
    EXPECT_DOUBLE_EQ(face.ampScale, t.held);
    a.control.Invalidate(FALSE);
    a.control.UpdateWindow();
  }
  // The layout list follows the display mode.
  testsupport::chooseItem(a, D::IDC_MODE, 1);
  EXPECT_EQ(testsupport::itemsOf(a, D::IDC_LAYOUT).size(), 7u);
  EXPECT_EQ(testsupport::itemsOf(a, D::IDC_LAYOUT).at(0), CString("1 Column"));
  EXPECT_EQ(testsupport::selectionOf(a, D::IDC_LAYOUT), face.getDisplayColumn() - 1);
  testsupport::chooseItem(a, D::IDC_LAYOUT, 4);
  EXPECT_EQ(face.getDisplayColumn(), 5);
  testsupport::chooseItem(a, D::IDC_MODE, 0);
  EXPECT_EQ(testsupport::itemsOf(a, D::IDC_LAYOUT).at(2), CString("Four Regions"));
  EXPECT_TRUE(boxes.texts().empty()) << (boxes.texts().empty() ? std::string() : boxes.texts()[0].toUtf8());
}

// Once the drawer has no data, its setter gives 0 and so does the dialog's first sample (the
// drawer's old first sample is not kept).
TEST_F(Viewers, WithoutDataTheFirstSampleBecomesZero) {
  ASSERT_EQ(face.showDlgCxcRowColumnAct(&d.list, nullptr), 1);
  CDlgCxcRowColumn2DViewer& a = *face.rowColumnDlgs[0];
  a.drawer->dataSets = nullptr;
  a.drawer->megData = nullptr;
  a.drawer->beginSample = 40;
  testsupport::typeInto(a, D::IDC_START_ID, CString("25"));
  EXPECT_EQ(a.firstSample, 0);
}

TEST_F(Viewers, WindowsWithoutDataPaintQuietly) {
  CxcData empty({"A"});
  ASSERT_EQ(face.showDlgCxcRowColumnRst(&empty.list, nullptr), 1);
  ASSERT_EQ(face.showDlgCxcMatrixRst(&empty.list, nullptr), 1);
  face.rowColumnDlgs[2]->control.UpdateWindow();
  face.matrixDlgs[2]->control.UpdateWindow();
  EXPECT_EQ(testsupport::rowsOf(*face.rowColumnDlgs[2], D::IDC_ROW), 0);
  EXPECT_TRUE(boxes.texts().empty()) << (boxes.texts().empty() ? std::string() : boxes.texts()[0].toUtf8());
}

}  // namespace
