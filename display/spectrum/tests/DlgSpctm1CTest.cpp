// The one-channel spectrum window and its control driven without a screen: the channel and
// group lists, what the control paints, zoom, the selection drawn with the mouse, the shift
// arrows, the channel zoom, keys, the measurement buttons and detaching on close.
#include "display/spectrum/DlgSpctm1C.h"

#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "display/spectrum/DlgSpctrMeasurements.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/spectrum/StaticSpctm1C.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spectest::Canvas;
using spectest::SpectrumData;
using D = CDlgSpctm1C;

namespace {

// 3 channels of 100 x 20 points, v = 0.5; channel 2 has no spectrum of the active class.
class OneChannelWindow : public ::testing::Test {
 protected:
  OneChannelWindow() : data(3, 100, 20, [](int, INT64, INT64) { return 0.5; }) {
    data.trial()->getChannel(1)->getSpctmChnl(false, 0);
    CMDChannelqv* ch = data.trial()->getChannel(1);
    delete ch->spectra[0];
    ch->spectra[0] = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(face.showSpctmDlgActOneChnl(&data.list, nullptr), 1);
    dlg = face.m_dlgOneChnlAct;
    ASSERT_NE(dlg, nullptr);
    paint();
  }
  void paint() { ASSERT_TRUE(afxui::renderWindow(&dlg->m_control, shown)); }
  // The dialog point of a spectrum point as the control drew it.
  CPoint at(INT64 t, INT64 f) {
    CRect r;
    dlg->m_control.GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    return CPoint(static_cast<int>(r.left + face.m_drawer.m_originX + t),
                  static_cast<int>(r.top + face.m_drawer.m_originY - f));
  }
  void selection(INT64& tb, INT64& te, INT64& fb, INT64& fe) {
    data.spectrum()->getTrialSpctmSelectTime(tb, te);
    data.spectrum()->getTrialSpctmSelectFreq(fb, fe);
  }

  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CMEGSpctmShow2DFaceqv face;
  D* dlg = nullptr;
  CBitmap shown;
};

TEST_F(OneChannelWindow, ListsTheChannelsWithASpectrumAndTheGroups) {
  EXPECT_EQ(dlg->m_title, CString("Spectrogram: Active  time window"));
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_CHANNEL), (std::vector<CString>{"MLC01", "MLC03"}));
  const std::vector<CString> groups = testsupport::itemsOf(*dlg, D::IDC_GROUP);
  ASSERT_EQ(groups.size(), 7u);
  EXPECT_EQ(groups[0], CString("MEG Sensor"));
  EXPECT_EQ(groups[6], CString("Root-Mean-Square"));
  EXPECT_FALSE(afxui::input::isEnabled(*dlg, D::IDC_KIND));
  // The current channel without a spectrum of the kind: the first listed is selected.
  data.trial()->setCurrentChannel(1);
  dlg->updateControls();
  EXPECT_EQ(testsupport::selectionOf(*dlg, D::IDC_CHANNEL), 0);
  testsupport::chooseItem(*dlg, D::IDC_CHANNEL, 1);
  EXPECT_EQ(data.trial()->getCurntChnlIndx(), 2);
  testsupport::chooseItem(*dlg, D::IDC_GROUP, 3);
  EXPECT_EQ(face.m_drawer.m_groupMode, 3);
  testsupport::chooseItem(*dlg, D::IDC_TYPE, 2);
  EXPECT_EQ(dlg->m_control.m_component, 2);
}

TEST_F(OneChannelWindow, TheControlShowsItsPicture) {
  data.spectrum()->setTrialSpctmSelectTime(99, 99);
  data.spectrum()->setTrialSpctmSelectFreq(19, 19);
  face.m_drawer.m_showSelection = false;
  paint();
  ASSERT_NE(dlg->m_control.m_memDC, nullptr);
  const int ox = static_cast<int>(face.m_drawer.m_originX), oy = static_cast<int>(face.m_drawer.m_originY);
  EXPECT_EQ(shown.pixel(ox + 50, oy - 10), RGB(255, 194, 0));
  EXPECT_EQ(shown.pixel(ox + 50, oy - 10), dlg->m_control.m_memDC->GetPixel(ox + 50, oy - 10));
  // Without data or while the dataset is processing the control says so.
  auto dark = [](CBitmap& b) {
    int n = 0;
    for (int y = 10; y < 26; ++y)
      for (int x = 10; x < 220; ++x) n += b.pixel(x, y) == RGB(0, 0, 0);
    return n;
  };
  data.data->setProcessing(1);
  CBitmap busy;
  ASSERT_TRUE(afxui::renderWindow(&dlg->m_control, busy));
  EXPECT_GT(dark(busy), 0);
  EXPECT_NE(busy.pixel(ox + 50, oy - 10), RGB(255, 194, 0));
  data.data->setProcessing(0);
  CArrayMEDataSetqv empty;
  dlg->m_control.m_dataSets = &empty;
  CBitmap none;
  ASSERT_TRUE(afxui::renderWindow(&dlg->m_control, none));
  EXPECT_GT(dark(none), 0);
}

TEST_F(OneChannelWindow, ThePairStaysAtItsSizeUntilTheHostDropsIt) {
  CStaticSpctm1C& c = dlg->m_control;
  c.releaseMemoryDC();
  Canvas target(400, 300);
  ASSERT_EQ(c.paintSpectrum(&target.dc, CRect(0, 0, 100, 50)), 1);
  ASSERT_EQ(c.paintSpectrum(&target.dc, CRect(0, 0, 200, 100)), 1);
  EXPECT_EQ(c.m_bitmap->GetBitmapDimension(), CSize(100, 50));
  testsupport::resizeClient(*dlg, 1000, 600);
  EXPECT_EQ(c.m_bitmap, nullptr);
  EXPECT_TRUE(face.m_drawer.m_relayout);
  CRect r, client;
  c.GetWindowRect(&r);
  dlg->ScreenToClient(&r);
  dlg->GetClientRect(&client);
  EXPECT_EQ(r.right, client.right - 10);
  EXPECT_EQ(r.bottom, client.bottom - 10);
}

TEST_F(OneChannelWindow, ZoomSteps) {
  face.m_drawer.m_zoom = 1.5;
  testsupport::clickButton(*dlg, D::IDC_OUT);
  EXPECT_DOUBLE_EQ(face.m_drawer.m_zoom, 1.0);
  testsupport::clickButton(*dlg, D::IDC_OUT);
  EXPECT_DOUBLE_EQ(face.m_drawer.m_zoom, 1.0);
  testsupport::clickButton(*dlg, D::IDC_IN);
  testsupport::clickButton(*dlg, D::IDC_IN);
  EXPECT_DOUBLE_EQ(face.m_drawer.m_zoom, 3.0);
  EXPECT_DOUBLE_EQ(dlg->m_control.m_hostZoom, 3.0);
  EXPECT_EQ(dlg->m_control.m_memDC, nullptr);
}

TEST_F(OneChannelWindow, TheMouseDrawsTheSelection) {
  INT64 tb, te, fb, fe;
  // From the upper left to the lower right: time press..release, frequency release..press.
  afxui::input::mouseDown(*dlg, at(10, 15));
  afxui::input::mouseMove(*dlg, at(15, 10));
  afxui::input::mouseUp(*dlg, at(20, 5));
  selection(tb, te, fb, fe);
  EXPECT_EQ(tb, 10);
  EXPECT_EQ(te, 20);
  EXPECT_EQ(fb, 5);
  EXPECT_EQ(fe, 15);
  // A press and release at one point select one point.
  afxui::input::mouseDown(*dlg, at(3, 4));
  afxui::input::mouseUp(*dlg, at(3, 4));
  selection(tb, te, fb, fe);
  EXPECT_EQ(tb, 3);
  EXPECT_EQ(te, 3);
  EXPECT_EQ(fb, 4);
  EXPECT_EQ(fe, 4);
  // A release outside the control keeps the begin corner.
  afxui::input::mouseDown(*dlg, at(30, 10));
  afxui::input::mouseMove(*dlg, at(40, 12));
  afxui::input::mouseUp(*dlg, CPoint(2, 2));
  selection(tb, te, fb, fe);
  EXPECT_EQ(tb, 30);
  EXPECT_EQ(te, 40);
  EXPECT_EQ(fb, 12);
  EXPECT_EQ(fe, 12);
  // The move mode shifts the picture by half the mouse's way.
  testsupport::clickButton(*dlg, D::IDC_MOVE);
  const INT64 x = face.m_drawer.m_originX, y = face.m_drawer.m_originY;
  afxui::input::mouseDown(*dlg, at(50, 10));
  afxui::input::mouseMove(*dlg, at(60, 4));
  afxui::input::mouseUp(*dlg, at(60, 4));
  EXPECT_EQ(face.m_drawer.m_originX, x + 5);
  EXPECT_EQ(face.m_drawer.m_originY, y + 3);
}

TEST_F(OneChannelWindow, TheArrowsShiftTheSelectionAndTheChannelZoom) {
  data.spectrum()->setTrialSpctmSelectTime(10, 20);
  testsupport::pressSpin(*dlg, D::IDC_TIME_SHIFT, false);  // a change of +1
  INT64 tb, te, fb, fe;
  selection(tb, te, fb, fe);
  EXPECT_EQ(tb, 9);
  EXPECT_EQ(te, 19);
  data.spectrum()->setTrialSpctmSelectTime(0, 5);
  testsupport::pressSpin(*dlg, D::IDC_TIME_SHIFT, false);
  selection(tb, te, fb, fe);
  EXPECT_EQ(tb, 0);
  EXPECT_EQ(te, 4);
  data.spectrum()->setTrialSpctmSelectFreq(3, 6);
  testsupport::pressSpin(*dlg, D::IDC_FREQ_SHIFT, true);  // a change of -1
  selection(tb, te, fb, fe);
  EXPECT_EQ(fb, 4);
  EXPECT_EQ(fe, 7);
  data.data->setShowZoomChnl(-1, 1.0);
  testsupport::pressSpin(*dlg, D::IDC_CHANNEL_ZOOM, true);
  testsupport::pressSpin(*dlg, D::IDC_CHANNEL_ZOOM, true);
  EXPECT_DOUBLE_EQ(data.data->getShowZoomChnl(-1), 4.0);
  testsupport::pressSpin(*dlg, D::IDC_CHANNEL_ZOOM, false);
  EXPECT_DOUBLE_EQ(data.data->getShowZoomChnl(-1), 2.0);
}

TEST_F(OneChannelWindow, KeysMoveTheDrawnPart) {
  // The arrows on the control (its pre-dispatch), the keypad keys sent to the window (the
  // control's key handler).
  auto keyOnControl = [&](UINT key) {
    MSG m{};
    m.hwnd = dlg->m_control.GetSafeHwnd();
    m.message = WM_KEYDOWN;
    m.wParam = key;
    CWnd::WalkPreTranslateTree(nullptr, &m);
  };
  face.m_drawer.m_firstTimeIdx = 30;
  keyOnControl(VK_LEFT);
  EXPECT_EQ(face.m_drawer.m_firstTimeIdx, 0);
  face.m_drawer.m_firstTimeIdx = 90;
  keyOnControl(VK_RIGHT);
  EXPECT_EQ(face.m_drawer.m_firstTimeIdx, 99);
  // An arrow sent to the window itself is no keypad key: nothing moves.
  testsupport::pressKey(*dlg, 0, VK_LEFT);
  EXPECT_EQ(face.m_drawer.m_firstTimeIdx, 99);
  dlg->m_control.m_stepFreq = 5;
  testsupport::pressKey(*dlg, 0, VK_NUMPAD8);
  EXPECT_EQ(face.m_drawer.m_firstFreqIdx, 5);
  testsupport::pressKey(*dlg, 0, VK_NUMPAD2);
  EXPECT_EQ(face.m_drawer.m_firstFreqIdx, 0);
  testsupport::pressKey(*dlg, 0, VK_NUMPAD4);
  EXPECT_EQ(face.m_drawer.m_firstTimeIdx, 59);
}

// A key addressed to the control itself reaches its handlers once: the window passes on only
// the keys that it gets, not those on their way to the control.
TEST_F(OneChannelWindow, AKeyForTheControlMovesTheDrawnPartOnce) {
  dlg->m_control.m_stepTime = 5;
  face.m_drawer.m_firstTimeIdx = 0;
  MSG key{};
  key.hwnd = dlg->m_control.GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = VK_RIGHT;
  CWnd::WalkPreTranslateTree(nullptr, &key);
  EXPECT_EQ(face.m_drawer.m_firstTimeIdx, 5);
  key.wParam = VK_NUMPAD6;
  CWnd::WalkPreTranslateTree(nullptr, &key);
  dlg->m_control.SendMessage(WM_KEYDOWN, VK_NUMPAD6, 0);  // its delivery to the control
  EXPECT_EQ(face.m_drawer.m_firstTimeIdx, 10);
}

// A press on the spectrogram holds the mouse until its release, in every mode that drags.
TEST_F(OneChannelWindow, APressHoldsTheMouseUntilItsRelease) {
  afxui::input::mouseDown(*dlg, at(10, 15));
  EXPECT_EQ(CWnd::GetCapture(), dlg);
  afxui::input::mouseUp(*dlg, at(12, 12));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  testsupport::clickButton(*dlg, D::IDC_MOVE);
  afxui::input::mouseDown(*dlg, at(10, 15));
  EXPECT_EQ(CWnd::GetCapture(), dlg);
  afxui::input::mouseUp(*dlg, at(12, 12));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // The wave is moved only while it is shown.
  testsupport::clickButton(*dlg, D::IDC_MOVE_WAVE);
  afxui::input::mouseDown(*dlg, at(10, 15));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  afxui::input::mouseUp(*dlg, at(12, 12));
}

TEST_F(OneChannelWindow, MeasurementsGoToTheLibrarysWindowUntilThisOneCloses) {
  data.data->setSessionName(CString("S7"));
  data.trial()->setTrialName("T1");
  testsupport::clickButton(*dlg, D::IDC_AM);
  CDlgSpctrMeasurements* m = CDlgSpctrMeasurements::shared(false);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_attached, &dlg->m_control);
  EXPECT_TRUE(m->IsWindowVisible());
  m->UpdateData(TRUE);
  EXPECT_NE(m->m_log.Find(CString("S7 T1 0 1 0 1 ")), -1);
  testsupport::clickButton(*dlg, D::IDC_ALL_SENSORS);
  m->UpdateData(TRUE);
  EXPECT_NE(m->m_log.Find(CString("T1 MLC03 ")), -1);
  dlg->SendMessage(WM_CLOSE);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(m->m_attached, nullptr);
  EXPECT_EQ(m->m_trial, nullptr);
  m->ShowWindow(SW_HIDE);
}

TEST_F(OneChannelWindow, ChecksSetTheDisplay) {
  testsupport::setChecked(*dlg, D::IDC_INFO, 1);
  EXPECT_TRUE(face.m_drawer.m_showAxisLabels);
  testsupport::setChecked(*dlg, D::IDC_SELECT, 0);
  EXPECT_FALSE(face.m_drawer.m_showSelection);
  testsupport::setChecked(*dlg, D::IDC_SCALE, 0);
  EXPECT_FALSE(dlg->m_control.m_showColorScale);
  face.m_drawer.m_firstTimeIdx = 7;
  testsupport::setChecked(*dlg, D::IDC_WAVE, 1);
  EXPECT_TRUE(dlg->m_control.m_showWave);
  EXPECT_EQ(face.m_drawer.m_firstTimeIdx, 0);
  EXPECT_EQ(face.m_drawer.m_relayoutWave, 1);
  testsupport::setChecked(*dlg, D::IDC_MEASURE, 0);
  EXPECT_EQ(dlg->m_control.m_showMeasures, 0);
  face.m_drawer.m_stdMax = 9;
  testsupport::clickButton(*dlg, D::IDC_AUTOFIT);
  EXPECT_DOUBLE_EQ(face.m_drawer.m_stdMax, 0.5);
  data.spectrum()->setTrialSpctmSelectTime(4, 8);
  data.spectrum()->setTrialSpctmSelectFreq(15, 16);
  dlg->SendMessage(WM_COMMAND, D::ID_LINK_CONTOUR_MAP, 0);
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 0);
  EXPECT_EQ(face.m_drawer.m_beginFreqIdx, 5);
}

}  // namespace

namespace {

// Each mouse mode shows its cursor over the whole window, the spectrogram and the buttons alike.
TEST_F(OneChannelWindow, EachMouseModeHasItsCursor) {
  const struct {
    int button;
    UINT cursor;
  } cases[] = {{D::IDC_MOVE, 2050}, {D::IDC_MOVE_WAVE, 2103}, {D::IDC_NORMAL, 2136}};
  for (const auto& c : cases) {
    testsupport::clickButton(*dlg, c.button);
    for (int over : {static_cast<int>(D::IDC_CONTROL), static_cast<int>(D::IDC_IN)}) {
      ASSERT_TRUE(afxui::input::pointAt(*dlg, over)) << over;
      EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*dlg, over)), c.cursor) << c.button << " over " << over;
    }
  }
}

}  // namespace
