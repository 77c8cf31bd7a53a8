#include "display/cc_spectrum/DlgSpctmCCD1C.h"

#include "afxui/Cursor.h"
#include "afxui/Keyboard.h"
#include "afxui/MouseInput.h"
#include "display/cc_spectrum/DlgSpctmCCShowSettings.h"
#include "display/cc_spectrum/DlgSpctmCxcMaps.h"
#include "display/cc_spectrum/MEGSpctmShow2DCCFace.h"
#include "display/cc_spectrum/tests/SpctmCCFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using ccspectest::Canvas;
using ccspectest::CxcSpectra;

namespace {

struct OneChannel {
  OneChannel() : s(5, 40, 30, 20) {
    s.base.setLayout({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}});
    EXPECT_EQ(face.showSpctmDlgActOneChnl(&s.base.list, nullptr), 1);
    dlg = face.classWnds[0].dlgOneChnl;
  }
  testsupport::MessageBoxRecorder boxes;
  CxcSpectra s;
  CMEGSpctmShow2DCCFaceqv face;
  CDlgSpctmCCD1C* dlg = nullptr;
};

}  // namespace

TEST(SpctmCCOneChannel, PairListsKeepTheCellIndexOfEachEntry) {
  OneChannel o;
  ASSERT_NE(o.dlg, nullptr);
  // Cells 1 and 3 of the main row are not valid: the lists hold cells 0, 2 and 4.
  o.s.data()->spctmCC[0][1].selected = false;
  o.s.data()->spctmCC[0][3].selected = false;
  ASSERT_EQ(o.dlg->fillChannelCombos(), 1);
  ASSERT_EQ(o.dlg->crossBox.GetCount(), 3);
  const INT64 cells[] = {0, 2, 4};
  for (int item = 0; item < 3; ++item) {
    SCOPED_TRACE(item);
    o.dlg->crossBox.SetCurSel(item);
    o.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(3458, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(o.dlg->crossBox.GetSafeHwnd()));
    EXPECT_EQ(o.s.data()->cxcSns, cells[item]);
    CString name;
    o.dlg->crossBox.GetLBText(item, name);
    EXPECT_EQ(name, o.s.base.trial()->getChannelName(static_cast<int>(cells[item])));
  }
}

TEST(SpctmCCOneChannel, ZoomMouseSelectionAndLink) {
  OneChannel o;
  CMEGSpctmCCDrawqv& d = o.face.spctmDraw;
  d.cellSize = 1;
  EXPECT_EQ(o.dlg->zoomOut(), 1);
  EXPECT_DOUBLE_EQ(d.cellSize, 1);
  EXPECT_EQ(o.dlg->zoomIn(), 1);
  EXPECT_EQ(o.dlg->zoomIn(), 1);
  EXPECT_DOUBLE_EQ(d.cellSize, 3);
  EXPECT_DOUBLE_EQ(o.dlg->spctmCtrl.zoom, 3);
  // A drag from the upper left to the lower right selects times ascending and frequencies too.
  d.originX = 10;
  d.originY = 100;
  d.firstTime = 0;
  d.firstFreq = 0;
  o.dlg->mouseMode = 0;
  o.dlg->pressAt(CPoint(10 + 3 * 4, 100 - 3 * 12));
  o.dlg->dragTo(CPoint(10 + 3 * 9, 100 - 3 * 5));
  o.dlg->releaseAt(CPoint(10 + 3 * 9 + 1, 100 - 3 * 5 - 1));
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  o.s.data()->getTrialSpctmSelectTime(t0, t1);
  o.s.data()->getTrialSpctmSelectFreq(f0, f1);
  EXPECT_EQ(t0, 4);
  EXPECT_EQ(t1, 9);
  EXPECT_EQ(f0, 5);
  EXPECT_EQ(f1, 12);
  struct Link {
    INT64 t, f, beginT, beginF;
  };
  for (const Link& l : {Link{4, 12, 0, 2}, Link{25, 19, 15, 9}}) {
    o.s.data()->setTrialSpctmSelectTimeFreqBB(l.t, l.f);
    EXPECT_EQ(o.dlg->linkContourMap(), 1);
    EXPECT_EQ(d.m_beginTimeIdx, l.beginT);
    EXPECT_EQ(d.m_beginFreqIdx, l.beginF);
  }
  // Panning moves the origin by half the mouse's way; the wave moves only when it is shown.
  o.dlg->mouseMode = 1;
  o.dlg->pressAt(CPoint(50, 50));
  o.dlg->dragTo(CPoint(54, 47));
  EXPECT_EQ(d.originX, 12);
  EXPECT_EQ(d.originY, 99);
  o.dlg->releaseAt(CPoint(54, 47));
  o.dlg->mouseMode = 2;
  d.waveBaseY = 30;
  o.dlg->pressAt(CPoint(50, 50));
  o.dlg->dragTo(CPoint(50, 60));
  EXPECT_EQ(d.waveBaseY, 30);
}

TEST(SpctmCCOneChannel, KeysStopAtTheEndsAndPaintDrawsTheDrawersPicture) {
  OneChannel o;
  CMEGSpctmCCDrawqv& d = o.face.spctmDraw;
  CStaticSpctmCCD1C& c = o.dlg->spctmCtrl;
  c.timeStep = 40;
  d.firstTime = 0;
  EXPECT_EQ(c.moveByKey(VK_NUMPAD6), 1);
  EXPECT_EQ(d.firstTime, 29);
  EXPECT_EQ(c.moveByKey(VK_NUMPAD6), 1);
  EXPECT_EQ(d.firstTime, 29);
  EXPECT_EQ(c.moveByKey(VK_LEFT), 1);
  EXPECT_EQ(d.firstTime, 0);
  c.freqStep = 7;
  EXPECT_EQ(c.moveByKey(VK_UP), 1);
  EXPECT_EQ(d.firstFreq, 7);
  d.firstTime = d.firstFreq = 0;
  d.m_bkColor = RGB(1, 2, 3);
  Canvas screen(4, 4);
  c.releaseMemory();
  ASSERT_EQ(c.drawToMemory(&screen.dc, CRect(0, 0, 200, 120)), 1);
  ASSERT_NE(c.memDC, nullptr);
  // Cells are painted where the spectrogram sits, the background elsewhere.
  EXPECT_NE(c.memDC->GetPixel(static_cast<int>(d.originX) + 2, static_cast<int>(d.originY) - 2), RGB(1, 2, 3));
  EXPECT_EQ(c.memDC->GetPixel(1, 119), RGB(1, 2, 3));
  EXPECT_TRUE(o.boxes.texts().empty());
}

TEST(SpctmCCOneChannel, PatchAndContourMapsShareTheirClassWindow) {
  OneChannel o;
  ASSERT_EQ(o.face.showSpctmDlgActTopoPatch(&o.s.base.list, nullptr), 1);
  ASSERT_EQ(o.face.showSpctmDlgActCntFieldLine(&o.s.base.list, nullptr), 1);
  EXPECT_EQ(o.face.classWnds[0].dlgTopoPatch->oneChannel, o.dlg);
  EXPECT_EQ(o.face.classWnds[0].dlgCntFieldLine->oneChannel, o.dlg);
  ASSERT_EQ(o.face.showSpctmDlgCtlTopoPatch(&o.s.base.list, nullptr), 1);
  CDlgSpctmCCD1C* control = o.face.classWnds[1].dlgOneChnl;
  ASSERT_NE(control, nullptr);
  EXPECT_NE(control, o.dlg);
  EXPECT_EQ(control->dataClass, 1);
  EXPECT_FALSE(control->IsWindowVisible());
  EXPECT_EQ(o.face.sendMessageX(4, 1), 1);
  EXPECT_EQ(o.dlg->dataKind, 1);
  EXPECT_EQ(control->spctmCtrl.dataKind, 1);
}

TEST(SpctmCCOneChannel, TheModeButtonsChooseTheCursor) {
  OneChannel o;
  struct Case {
    int button;  // 0: the mode set directly
    int mode;
    UINT cursor;  // 0: the default one
  } cases[] = {{3319, 1, 3363}, {3336, 2, 2134}, {3320, 0, 3434}, {0, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    if (c.button)
      testsupport::clickButton(*o.dlg, c.button);
    else
      o.dlg->mouseMode = c.mode;
    EXPECT_EQ(o.dlg->mouseMode, c.mode);
    for (int id : {3335, 3329}) {  // over the spectrogram and over a button alike
      ASSERT_TRUE(afxui::input::pointAt(*o.dlg, id));
      EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(*o.dlg, id)), c.cursor) << id;
    }
  }
}

// Shown by its menu entry, the window moves the trial's current channel to one with spectra of
// its class, joins the standard settings (made for it when missing) and shows its icons; the
// facade's repaint reaches it while it is shown.
TEST(SpctmCCOneChannel, ShowingPicksAChannelWithSpectraAndJoinsTheSettings) {
  testsupport::MessageBoxRecorder boxes;
  CxcSpectra s(5, 40, 30, 20, {0, 1});
  s.base.setLayout({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}});
  // Only the fourth channel holds spectra of the control class.
  s.base.setChannel(3, 1, 40, 20, [](int, INT64 t, INT64 f) { return static_cast<double>(t + f); });
  s.base.trial()->setCurrentChannel(0);
  CMEGSpctmShow2DCCFaceqv face;
  ASSERT_EQ(face.dlgStdSettings, nullptr);
  ASSERT_EQ(face.showSpctmDlgCtlOneChnl(&s.base.list, nullptr), 1);
  CDlgSpctmCCD1C* dlg = face.classWnds[1].dlgOneChnl;
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(s.base.trial()->getCurntChnlIndx(), 3);
  ASSERT_NE(face.dlgStdSettings, nullptr);
  EXPECT_EQ(dlg->stdSettings, face.dlgStdSettings);
  EXPECT_EQ(face.dlgStdSettings->ctrlWnds[0], &dlg->spctmCtrl);
  EXPECT_EQ(face.dlgStdSettings->ctrlWnds[1], nullptr);

  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), 2003u);
  const std::pair<CButton*, UINT> buttons[] = {
      {&dlg->settingButton, 3406}, {&dlg->inButton, 3430},          {&dlg->outButton, 3435},
      {&dlg->moveButton, 3389},    {&dlg->normalButton, 3394},      {&dlg->drawSettingButton, 3442},
      {&dlg->moveWaveButton, 3446}};
  for (const auto& [button, icon] : buttons) EXPECT_EQ(afxui::iconResourceId(button->GetIcon()), icon);

  // A repaint of the facade's views paints the shown spectrum again.
  CStaticSpctmCCD1C& c = dlg->spctmCtrl;
  testsupport::pumpUntil([] { return false; }, 200);  // the window shown and painted
  c.releaseMemory();
  testsupport::pumpUntil([] { return false; }, 50);
  ASSERT_EQ(c.memDC, nullptr);  // nothing paints it unasked
  EXPECT_EQ(face.updateSpectrumShow(), 0);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return c.memDC != nullptr; }, 2000));
  EXPECT_TRUE(boxes.texts().empty());
}

namespace {

// A shown window that counts its paints: a window registered with the standard settings.
class CPaintCounter : public CDialog {
 public:
  CPaintCounter() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Trace", .cx = 80, .cy = 40, .controls = {}}) {}
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintCounter, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

TEST(SpctmCCOneChannel, MeasureResetAndSelectionSpins) {
  OneChannel o;
  CDlgSpctmCCD1C& dlg = *o.dlg;
  // "Measure..." reads its check into the control.
  testsupport::setChecked(dlg, 3342, 1);
  EXPECT_EQ(dlg.spctmCtrl.showMeasures, 1);
  testsupport::setChecked(dlg, 3342, 0);
  EXPECT_EQ(dlg.spctmCtrl.showMeasures, 0);

  // "Reset" starts the picture at the first cells and repaints the settings' registered windows.
  ASSERT_NE(dlg.stdSettings, nullptr);
  CPaintCounter trace;
  ASSERT_TRUE(trace.Create(0u));
  trace.ShowWindow(SW_SHOW);
  ASSERT_EQ(dlg.stdSettings->addControlledWindow(&trace), 1);
  testsupport::pumpUntil([] { return false; }, 30);
  const int before = trace.paints;
  o.face.spctmDraw.firstTime = 5;
  o.face.spctmDraw.firstFreq = 3;
  testsupport::clickButton(dlg, 3409);
  EXPECT_EQ(o.face.spctmDraw.firstTime, 0);
  EXPECT_EQ(o.face.spctmDraw.firstFreq, 0);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return trace.paints > before; }));

  // The spins shift the selected window by one point against their delta; the class data keeps it
  // on its axes, so a window at the last time point loses its end's step.
  CSpctmTrlCCDataqv* data = o.s.data();
  const INT64 T = data->getTrialSpctmTimePt();
  struct Case {
    INT64 begin, end;
    int delta;
    INT64 wantBegin, wantEnd;
  } cases[] = {{3, 6, -1, 4, 7}, {3, 6, 1, 2, 5}, {T - 4, T - 1, -1, T - 3, T - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begin);
    data->setTrialSpctmSelectTime(c.begin, c.end);
    EXPECT_EQ(dlg.shiftSelection(true, c.delta), 1);
    INT64 b = 0, e = 0;
    data->getTrialSpctmSelectTime(b, e);
    EXPECT_EQ(b, c.wantBegin);
    EXPECT_EQ(e, c.wantEnd);
  }
  for (CWnd*& w : dlg.stdSettings->ctrlWnds)
    if (w == &trace) w = nullptr;
}

// A selection drag released outside the picture keeps its end where it was, only not below its
// begin.
TEST(SpctmCCOneChannel, ReleaseOutsideThePictureKeepsTheEndOnTheBegin) {
  OneChannel o;
  CDlgSpctmCCD1C& dlg = *o.dlg;
  dlg.ShowWindow(SW_SHOW);
  dlg.mouseMode = 0;
  CRect r;
  dlg.spctmCtrl.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, makePointLParam(r.left + 20, r.top + 20));
  ASSERT_EQ(CWnd::GetCapture(), &dlg);
  CSpctmTrlCCDataqv* data = o.s.data();
  data->setTrialSpctmSelectTimeFreqBB(10, 8);
  data->setTrialSpctmSelectTime(-1, 5);
  data->setTrialSpctmSelectFreq(-1, 3);
  dlg.SendMessage(WM_LBUTTONUP, 0, makePointLParam(r.left - 2, r.top - 2));
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  data->getTrialSpctmSelectTime(t0, t1);
  data->getTrialSpctmSelectFreq(f0, f1);
  EXPECT_EQ(t1, 10);
  EXPECT_EQ(f1, 8);
  EXPECT_NE(CWnd::GetCapture(), &dlg);
}

namespace {

// The control takes the focus on a press, and in selection mode on every move and release over
// it; without class data a press does nothing, not even that.
TEST(SpctmCCOneChannel, MouseOverThePictureFocusesItOnlyWithClassData) {
  OneChannel o;
  CDlgSpctmCCD1C& dlg = *o.dlg;
  dlg.ShowWindow(SW_SHOW);
  dlg.mouseMode = 0;
  CRect r;
  dlg.spctmCtrl.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  const LPARAM inside = makePointLParam(r.left + 20, r.top + 20);
  o.dlg->spctmCtrl.dataClass = 1;  // no class data
  dlg.SetFocus();
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inside);
  EXPECT_NE(CWnd::GetFocus(), &dlg.spctmCtrl);
  EXPECT_NE(CWnd::GetCapture(), &dlg);
  o.dlg->spctmCtrl.dataClass = 0;
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, inside);
  EXPECT_EQ(CWnd::GetFocus(), &dlg.spctmCtrl);
  ASSERT_EQ(CWnd::GetCapture(), &dlg);
  for (const UINT message : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONUP)}) {
    SCOPED_TRACE(message);
    dlg.SetFocus();
    dlg.SendMessage(message, message == WM_MOUSEMOVE ? MK_LBUTTON : 0, makePointLParam(r.left + 30, r.top + 25));
    EXPECT_EQ(CWnd::GetFocus(), &dlg.spctmCtrl);
  }
  EXPECT_NE(CWnd::GetCapture(), &dlg);
}

}  // namespace
