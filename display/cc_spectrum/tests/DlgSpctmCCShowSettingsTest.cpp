/*
 * Exercises the standard and professional spectral settings dialogs together with the map and
 * one-channel windows linked to them. The tests build a Shown, whose record values rise in a
 * straight line so that expected ranges can be worked out by hand. They then take a dialog from
 * std() or pro(), or let the face open its windows, and press buttons, move bars or type text. The
 * results are compared in two places, the fields of the dialog and those of face.spctmDraw, the
 * drawer the dialogs write to. A recorder collects message boxes, so a test can demand one exact
 * text or none.
 */
#include "display/cc_spectrum/DlgSpctmCCShowSettings.h"

#include "display/cc_spectrum/DlgSpctmCCD1C.h"
#include "display/cc_spectrum/DlgSpctmCxcMaps.h"
#include "display/cc_spectrum/MEGSpctmShow2DCCFace.h"
#include "display/cc_spectrum/tests/SpctmCCFixture.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using ccspectest::CxcSpectra;
using testsupport::clickButton;

namespace {

// Puts a bar after each recorded text, so a failed check for no boxes prints what was shown.
// Without boxes the result is empty.
std::string allTexts(const testsupport::MessageBoxRecorder& boxes) {
  std::string out;
  for (const CString& t : boxes.texts()) out += t.toUtf8() + "|";
  return out;
}

using Std = CDlgSpctmCCShowStdSettings;
using Pro = CDlgSpctmCCShowProSettings;

// Four channels whose record values run from lo (first cell) to hi (last cell) over every row.
struct Shown {
  Shown(double lo, double hi, INT64 T = 6, INT64 F = 4)
      : s(4, 10, T, F, {0, 1}, [lo, hi, T, F](INT64, INT64 c, INT64 t, INT64 f, int) {
          // Frequency runs fastest, then time, then channel, and u goes from 0 to exactly 1. With
          // the default sizes there are 4 * 6 * 4 = 96 cells in a row, so neighbours differ by (hi
          // - lo) / 95. Row and kind do not enter the value, so the range is the same whichever
          // row is read.
          const double u = static_cast<double>(c * T * F + t * F + f) / static_cast<double>(4 * T * F - 1);
          return lo + (hi - lo) * u;
        }) {
    std::vector<std::pair<double, double>> p;
    // The sensors stand on the corners of a square: channel 0 at (0, 0), 1 at (10, 0), 2 at (0,
    // 10) and 3 at (10, 10).
    for (int c = 0; c < 4; ++c) p.emplace_back(10.0 * (c % 2), 10.0 * (c / 2));
    s.base.setLayout(p);
  }
  // Has the face provide its standard dialog, then gives dialog and drawer the same data set list
  // so that both work on one set of records. It can be called again within a test: the first test
  // compares against &d.std() and relies on getting the same dialog back.
  Std& std() {
    // EXPECT is used because a fatal ASSERT returns without a value, which a function returning a
    // reference does not allow.
    EXPECT_EQ(face.checkInitSpctmStdSetDlg(), 1);
    Std& d = *face.dlgStdSettings;
    d.spctmDraw = &face.spctmDraw;
    d.dataSets = &s.base.list;
    face.spctmDraw.setDrawMEGData(&s.base.list);
    return d;
  }
  Pro& pro() {
    EXPECT_EQ(face.checkInitSpctmProSetDlg(), 1);
    Pro& d = *face.dlgProSettings;
    d.spctmDraw = &face.spctmDraw;
    d.dataSets = &s.base.list;
    face.spctmDraw.setDrawMEGData(&s.base.list);
    return d;
  }
  // Members are destroyed in reverse order: the face goes before the records it works on, and the
  // recorder goes last. Keep that order when adding members.
  testsupport::MessageBoxRecorder boxes;
  CxcSpectra s;
  CMEGSpctmShow2DCCFaceqv face;
};

}  // namespace

TEST(SpctmCCSettings, TwelveDistinctWindowsRegisterOnce) {
  Shown d(0, 1);
  for (CDlgSpctmCCShowSettings* dlg : {static_cast<CDlgSpctmCCShowSettings*>(&d.std()),
                                       static_cast<CDlgSpctmCCShowSettings*>(&d.pro())}) {
    d.boxes.clear();
    std::vector<std::unique_ptr<CWnd>> windows;
    // Thirteen windows are one more than the list holds, so the last one tests the full list.
    for (int i = 0; i < 13; ++i) windows.push_back(std::make_unique<CWnd>());
    // The result is 1 for a window newly entered. Null and a window already in the list give 0,
    // and neither may raise a message box, as the check for empty texts below confirms.
    EXPECT_EQ(dlg->addControlledWindow(nullptr), 0);
    EXPECT_EQ(dlg->addControlledWindow(windows[0].get()), 1);
    EXPECT_EQ(dlg->addControlledWindow(windows[0].get()), 0);
    for (int i = 1; i < 12; ++i) EXPECT_EQ(dlg->addControlledWindow(windows[i].get()), 1) << i;
    EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
    // A full list refuses the window and says so in a single box; the twelve entries before it
    // keep their order.
    EXPECT_EQ(dlg->addControlledWindow(windows[12].get()), 0);
    // Both dialogs hold 12 windows; the professional one's message names 9.
    ASSERT_EQ(d.boxes.texts().size(), 1u);
    EXPECT_EQ(d.boxes.texts()[0], CString(dlg == &d.std() ? "Spectral settings control maximum 12 windows!"
                                                          : "Spectral settings control maximum 9 windows!"));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(dlg->ctrlWnds[i], windows[i].get());
    // Repainting skips windows that are not shown.
    dlg->repaintControlledWindows();
    // The dialogs outlive this loop pass but the windows do not, so the slots are emptied before
    // the vector frees them. Otherwise the lists would keep pointers to destroyed windows.
    for (CWnd*& w : dlg->ctrlWnds) w = nullptr;
  }
}

TEST(SpctmCCSettings, ProfessionalBarsFollowTheViewMode) {
  Shown d(0, 1);
  Pro& dlg = d.pro();
  // In modes 0 and 1 a bar spans the whole view, so with a view of -2 to 2 position 256 means -2 +
  // 4 * 256 / 1024 = -1. In mode 3 the high bar runs from 0 up to viewMax and the low bar from 0
  // down to viewMin, so 512 gives 1 and -1. The position 2000 is beyond the bar and counts as
  // 1024, giving 2.
  struct Case {
    int mode, bar;
    UINT code;
    int pos;
    double expected;
  };
  // Home and end take the bar's ends 0 and 1024; the thumb itself stops a page before the end.
  const Case cases[] = {
      {3, Pro::IDC_HIGH_BAR, SB_THUMBPOSITION, 512, 1.0}, {3, Pro::IDC_LOW_BAR, SB_THUMBPOSITION, 512, -1.0},
      {3, Pro::IDC_HIGH_BAR, SB_RIGHT, 0, 2.0},          {3, Pro::IDC_LOW_BAR, SB_RIGHT, 0, -2.0},
      {2, Pro::IDC_LOW_BAR, SB_LEFT, 0, 0.0},            {0, Pro::IDC_HIGH_BAR, SB_THUMBPOSITION, 512, 0.0},
      {0, Pro::IDC_LOW_BAR, SB_THUMBPOSITION, 256, -1.0}, {1, Pro::IDC_HIGH_BAR, SB_THUMBTRACK, 768, 1.0},
      {1, Pro::IDC_HIGH_BAR, SB_THUMBPOSITION, 2000, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bar " << c.bar << " code " << c.code << " pos " << c.pos);
    d.face.spctmDraw.m_viewMode = c.mode;
    // The view is set again for every row, so no case depends on what the one before left behind.
    dlg.viewMin = -2;
    dlg.viewMax = 2;
    dlg.scrollBar(c.bar, c.code, static_cast<UINT>(c.pos));
    const double got = c.bar == Pro::IDC_HIGH_BAR ? dlg.selectHigh : dlg.selectLow;
    EXPECT_NEAR(got, c.expected, 1e-12);
    // One scroll call has to update the drawer too: the high bar sets m_windowMax, the low bar
    // m_windowMin, and the peak fields take the view range.
    EXPECT_DOUBLE_EQ(c.bar == Pro::IDC_HIGH_BAR ? d.face.spctmDraw.m_windowMax : d.face.spctmDraw.m_windowMin, got);
    EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_peakMin, -2);
    EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_peakMax, 2);
  }
  // Through the window's own scroll message; line and page steps stay on the bar.
  d.face.spctmDraw.m_viewMode = 3;
  // Still with viewMax 2, position 256 in mode 3 gives 2 * 256 / 1024 = 0.5.
  testsupport::scrollBar(dlg, Pro::IDC_HIGH_BAR, SB_THUMBPOSITION, 256);
  EXPECT_DOUBLE_EQ(dlg.selectHigh, 0.5);
  EXPECT_EQ(dlg.highText, CString("Select High: 0.500"));
  d.face.spctmDraw.m_viewMode = 0;
  // Home goes to position 0, and a page to the left from there must not go below it. In mode 0
  // that position stands for viewMin, hence -2.
  testsupport::scrollBar(dlg, Pro::IDC_HIGH_BAR, SB_LEFT);
  testsupport::scrollBar(dlg, Pro::IDC_HIGH_BAR, SB_PAGELEFT);
  EXPECT_EQ(dlg.highBar.GetScrollPos(), 0);
  EXPECT_DOUBLE_EQ(dlg.selectHigh, -2);
  testsupport::scrollBar(dlg, Pro::IDC_HIGH_BAR, SB_LINERIGHT);
  EXPECT_EQ(dlg.highBar.GetScrollPos(), 1);
}

TEST(SpctmCCSettings, ProfessionalFitsAndSummaries) {
  Shown d(0, 8);
  Pro& dlg = d.pro();
  ASSERT_EQ(dlg.updateControls(), 1);
  // The fit takes the data's 0 to 8 as the view and selects its middle half, 2 to 6. The drawer
  // gets the view as its peak range and the selection as its window.
  clickButton(dlg, Pro::IDC_AUTOFIT_TRIAL);
  EXPECT_DOUBLE_EQ(dlg.viewMin, 0);
  EXPECT_DOUBLE_EQ(dlg.viewMax, 8);
  EXPECT_DOUBLE_EQ(dlg.selectLow, 2);
  EXPECT_DOUBLE_EQ(dlg.selectHigh, 6);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_peakMin, 0);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_peakMax, 8);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_windowMin, 2);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_windowMax, 6);
  struct Case {
    int mode;
    const char* summary;
  };
  // The selection 2 to 6 has the range 6 - 2 = 4 and the mean (2 + 6) / 2 = 4. The whole text is
  // compared, so its spacing counts.
  const Case cases[] = {{0, "Select range: 4.000 mean:4.000)"},
                        {1, "Select range: 4.000 mean:4.000)"},
                        {2, "Peak view 0: P range 2.000  N range 2.000)"},
                        {3, "Peak view 4.000: P range 2.000  N range 2.000)"}};
  for (const Case& c : cases) {
    d.face.spctmDraw.m_viewMode = c.mode;
    ASSERT_EQ(dlg.updateControls(), 1);
    EXPECT_EQ(dlg.summaryText, CString(c.summary)) << c.mode;
    EXPECT_EQ(testsupport::selectionOf(dlg, Pro::IDC_VIEW_MODE), c.mode);
  }
  EXPECT_DOUBLE_EQ(dlg.selectMean, 4);
  EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
}

TEST(SpctmCCSettings, ProfessionalEmptyRangeStopsWithoutChange) {
  // With lo and hi both 0 every record is 0, so the trial range has no width to fit or select.
  Shown d(0, 0);
  Pro& dlg = d.pro();
  dlg.firstUpdate = 0;
  // A known range of -1 to 1 is set up first, so that a button which changed the view or the
  // drawer in spite of the error would be noticed.
  d.face.spctmDraw.m_peakMin = -1;
  d.face.spctmDraw.m_peakMax = 1;
  dlg.updateControls();
  for (int id : {Pro::IDC_TRIAL_TO_VIEW, Pro::IDC_AUTOFIT_TRIAL, Pro::IDC_TRIAL_TO_SELECT}) {
    // The recorder is emptied for each button, so the count of one box belongs to that click
    // alone.
    d.boxes.clear();
    clickButton(dlg, id);
    ASSERT_EQ(d.boxes.texts().size(), 1u) << id;
    EXPECT_EQ(d.boxes.texts()[0], CString("Spectral data range error!"));
    EXPECT_DOUBLE_EQ(dlg.viewMin, -1) << id;
    EXPECT_DOUBLE_EQ(dlg.viewMax, 1) << id;
    EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_peakMax, 1) << id;
  }
}

TEST(SpctmCCSettings, StandardAutofitAndBars) {
  struct Case {
    double lo, hi, selectLow, selectHigh;
  };
  // The upper bound is half of the largest magnitude: 5 / 2 = 2.5 for -3 to 5, and 6 / 2 = 3 for
  // -6 to 2, where the negative end is the larger. The lower bound is 0 when the range crosses
  // zero, otherwise the smallest magnitude, 1 for the data 1 to 5.
  const Case cases[] = {{-3, 5, 0, 2.5}, {1, 5, 1, 2.5}, {-6, 2, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    Shown d(c.lo, c.hi);
    Std& dlg = d.std();
    ASSERT_EQ(dlg.updateControls(), 1);
    clickButton(dlg, Std::IDC_AUTOFIT_TRIAL);
    EXPECT_NEAR(dlg.trialMin, c.lo, 1e-12);
    EXPECT_NEAR(dlg.trialMax, c.hi, 1e-12);
    EXPECT_NEAR(dlg.selectLow, c.selectLow, 1e-12);
    EXPECT_NEAR(dlg.selectHigh, c.selectHigh, 1e-12);
    EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_stdThreshold, dlg.selectLow);
    EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_stdMax, dlg.selectHigh);
    EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
  }
  Shown d(0, 1);
  Std& dlg = d.std();
  // The bars scale by the magnitude of trialMax, so -8 acts as 8: position 256 gives 8 * 256 /
  // 1024 = 2 and 768 gives 6.
  dlg.trialMax = -8;
  testsupport::scrollBar(dlg, Std::IDC_LOW_BAR, SB_THUMBPOSITION, 256);
  EXPECT_DOUBLE_EQ(dlg.selectLow, 2);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_stdThreshold, 2);
  EXPECT_EQ(dlg.lowText, CString("Low:2.000"));
  testsupport::scrollBar(dlg, Std::IDC_HIGH_BAR, SB_THUMBPOSITION, 768);
  EXPECT_DOUBLE_EQ(dlg.selectHigh, 6);
  EXPECT_EQ(dlg.highText, CString("High: 6.000"));
  // A bound far outside the data puts the bar at its end, not at an overflowed position.
  dlg.trialMax = 1e-3;
  // The ratio 1e300 / 1e-3 times 1024 is far beyond any integer position, and the low bound is not
  // even finite. The thumb has a page of 102, so its last position is 1024 - 102 + 1 = 923.
  dlg.selectHigh = 1e300;
  dlg.selectLow = -std::numeric_limits<double>::infinity();
  dlg.updateScrollBars();
  EXPECT_EQ(dlg.highBar.GetScrollPos(), 1024 - 102 + 1);
  EXPECT_EQ(dlg.lowBar.GetScrollPos(), 0);
}

TEST(SpctmCCSettings, StandardFirstUpdateTakesTheDataThenTheDrawer) {
  Shown d(-2, 6);
  Std& dlg = d.std();
  d.face.spctmDraw.m_colorCount = 512;
  // The first update measures the data by magnitude, so trialMin is not the signed -2 that a trial
  // autofit would give. The upper end 6 also goes into the drawer.
  ASSERT_EQ(dlg.updateControls(), 1);
  EXPECT_NEAR(dlg.trialMin, 2.0 / 95, 1e-12);  // the smallest magnitude of -2 + 8k/95
  EXPECT_NEAR(dlg.trialMax, 6, 1e-12);
  EXPECT_NEAR(d.face.spctmDraw.m_stdMax, 6, 1e-12);
  EXPECT_EQ(dlg.colorStepsRadio, 1);
  // From the second update on the drawer's own bounds win, so values set there from elsewhere are
  // shown and not replaced by the data's range.
  d.face.spctmDraw.m_stdMax = 4;
  d.face.spctmDraw.m_stdThreshold = 1;
  ASSERT_EQ(dlg.updateControls(), 1);
  EXPECT_DOUBLE_EQ(dlg.selectHigh, 4);
  EXPECT_DOUBLE_EQ(dlg.selectLow, 1);
  EXPECT_EQ(testsupport::textOf(dlg, Std::IDC_HIGH_TEXT), CString("High:4.000"));
  // Apply takes the typed range and the colour steps; a bound that is not a finite number is
  // not written into the drawer.
  testsupport::typeInto(dlg, Std::IDC_SELECT_HIGH, CString("5"));
  testsupport::setChecked(dlg, Std::IDC_COLORS_768, 1);
  clickButton(dlg, Std::IDC_APPLY);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_stdMax, 5);
  EXPECT_EQ(d.face.spctmDraw.m_colorCount, 768);
  // 1e999 is well formed but too large for a double. After each Apply the drawer must still hold
  // the 5 from before, and the dialog's field must be finite again.
  for (const char* typed : {"inf", "nan", "1e999"}) {
    d.boxes.clear();
    testsupport::typeInto(dlg, Std::IDC_SELECT_HIGH, CString(typed));
    clickButton(dlg, Std::IDC_APPLY);
    EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_stdMax, 5) << typed;
    EXPECT_TRUE(std::isfinite(dlg.selectHigh)) << typed;
  }
}

TEST(SpctmCCSettings, ChannelListKeepsTheCellOfEachEntry) {
  Shown d(0, 1);
  CSpctmTrlCCDataqv* data = d.s.data(0);
  // With channel 1 deselected the list shows channels 0, 2 and 3, so list positions and channel
  // numbers no longer agree.
  data->spctmCC[0][1].selected = false;
  for (CDlgSpctmCCShowSettings* dlg : {static_cast<CDlgSpctmCCShowSettings*>(&d.std()),
                                       static_cast<CDlgSpctmCCShowSettings*>(&d.pro())}) {
    // The first dialog leaves channel 2 active. Going back to 0 makes the second one prove its own
    // choice.
    data->setActSns(0);
    ASSERT_EQ(dlg->updateControls(), 1);
    EXPECT_EQ(testsupport::itemsOf(*dlg, CDlgSpctmCCShowSettings::IDC_CHANNEL).size(), 3u);
    // Entry 1 is channel 2. Taking the list position as the channel would give 1, the deselected
    // one.
    testsupport::chooseItem(*dlg, CDlgSpctmCCShowSettings::IDC_CHANNEL, 1);
    EXPECT_EQ(dlg->selChnl, 2);
    EXPECT_EQ(data->actSns, 2);
  }
}

TEST(SpctmCCSettings, FacadeLinksTheWindowsThatRepaint) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* patch = d.face.classWnds[0].dlgTopoPatch;
  ASSERT_NE(d.face.dlgStdSettings, nullptr);
  Std& dlg = *d.face.dlgStdSettings;
  EXPECT_EQ(patch->stdSettings, &dlg);
  // Opening the patch map registers two windows in order, first its map and then the spectrum
  // control of the one-channel window. The slot numbers checked further down follow from this
  // order.
  EXPECT_EQ(dlg.ctrlWnds[0], &patch->map);
  EXPECT_EQ(dlg.ctrlWnds[1], &d.face.classWnds[0].dlgOneChnl->spctmCtrl);
  EXPECT_EQ(d.face.classWnds[0].dlgOneChnl->stdSettings, &dlg);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // The window's Settings shows the dialog for its class and kind; registering again is harmless.
  patch->dataKind = 1;
  testsupport::chooseItem(*patch, spctmcxcdlg::IDC_KIND, 1);
  clickButton(*patch, spctmcxcdlg::IDC_SETTINGS);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.spctmDraw, &d.face.spctmDraw);
  EXPECT_EQ(dlg.dataKind, 1);
  // Settings offers its windows to the list again; since duplicates are refused, slot 2 stays free
  // for the next class.
  EXPECT_EQ(dlg.ctrlWnds[2], nullptr);
  // A contour window of another class joins the same list.
  ASSERT_EQ(d.face.showSpctmDlgCtlCntFieldLine(&d.s.base.list, nullptr), 1);
  EXPECT_EQ(dlg.ctrlWnds[2], &d.face.classWnds[1].dlgCntFieldLine->map);
  EXPECT_EQ(dlg.ctrlWnds[3], &d.face.classWnds[1].dlgOneChnl->spctmCtrl);
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // The professional dialog registers the window it is shown for.
  CWnd caller;
  // The two dialogs keep separate lists: the same caller lands in slot 0 of the professional one
  // and, after the four map windows, in slot 4 of the standard one.
  ASSERT_EQ(d.face.showSpctmSetProDlg(&d.s.base.list, &caller), 1);
  ASSERT_NE(d.face.dlgProSettings, nullptr);
  EXPECT_EQ(d.face.dlgProSettings->ctrlWnds[0], &caller);
  EXPECT_TRUE(d.face.dlgProSettings->IsWindowVisible());
  ASSERT_EQ(d.face.showSpctmSetStdDlg(&d.s.base.list, &caller), 1);
  EXPECT_EQ(dlg.ctrlWnds[4], &caller);
  EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
}

TEST(SpctmCCSettings, PatchAutofitGoesThroughTheSettings) {
  Shown d(-3, 5);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* patch = d.face.classWnds[0].dlgTopoPatch;
  // Expected is the rule of the standard dialog's fit: -3 to 5 crosses zero, so the low bound is
  // 0, and the high one is 5 / 2 = 2.5. The dialog's field has to agree with the drawer.
  clickButton(*patch, spctmcxcdlg::IDC_AUTOFIT);
  EXPECT_NEAR(d.face.spctmDraw.m_stdThreshold, 0, 1e-12);
  EXPECT_NEAR(d.face.spctmDraw.m_stdMax, 2.5, 1e-12);
  EXPECT_NEAR(d.face.dlgStdSettings->selectHigh, 2.5, 1e-12);
}

TEST(SpctmCCPatchMap, DoubleClickOpensTheOneChannelWindow) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* patch = d.face.classWnds[0].dlgTopoPatch;
  CDlgSpctmCCD1C* one = d.face.classWnds[0].dlgOneChnl;
  ASSERT_NE(one, nullptr);
  // The window is hidden first, so that finding it visible afterwards can be put down to the
  // double click.
  one->ShowWindow(SW_HIDE);
  patch->dataKind = 2;
  // A double click on the map opens the window (one beside it too: see the patch map's tests).
  CPoint onMap(5, 5);
  // The message goes to the dialog and carries client coordinates of its receiver, so the point is
  // taken from the map's coordinates through the screen to the dialog's.
  patch->map.ClientToScreen(&onMap);
  patch->ScreenToClient(&onMap);
  patch->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, makePointLParam(onMap.x, onMap.y));
  EXPECT_TRUE(one->IsWindowVisible());
  EXPECT_EQ(one->spctmDraw, &d.face.spctmDraw);
  EXPECT_EQ(one->spctmCtrl.dataKind, 2);
  EXPECT_EQ(one->dataClass, 0);
  EXPECT_EQ(one->stdSettings, d.face.dlgStdSettings);
  EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
}

TEST(SpctmCCOneChannel, ZoomSpinDoublesAndHalvesWithinLimits) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActOneChnl(&d.s.base.list, nullptr), 1);
  CDlgSpctmCCD1C* one = d.face.classWnds[0].dlgOneChnl;
  CMEGDataqv* data = d.s.base.list.getSessionData(-1);
  struct Case {
    double from;
    int delta;
    double to;
  };
  // A negative delta doubles the zoom, a positive one halves it and 0 leaves it. At the limits 1e6
  // and 1e-6 a further step changes nothing.
  const Case cases[] = {{1, -1, 2}, {1, 1, 0.5}, {3, -1, 6}, {1e6, -1, 1e6}, {1e-6, 1, 1e-6}, {4, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " delta " << c.delta);
    ASSERT_EQ(data->setShowZoomChnl(-1, c.from), 1);
    one->zoomChannels(c.delta);
    EXPECT_DOUBLE_EQ(data->getShowZoomChnl(-1), c.to);
  }
  // Through the spin itself: one press changes the zoom by a factor of two.
  data->setShowZoomChnl(-1, 1);
  testsupport::pressSpin(*one, 3378, true);
  const double z = data->getShowZoomChnl(-1);
  // Either direction is accepted, since the sign of a spin's delta is already covered by the table
  // above.
  EXPECT_TRUE(z == 2 || z == 0.5) << z;
  EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
}

TEST(SpctmCCOneChannel, UpdateButtonsRecomputeTheSummaries) {
  Shown d(0, 8);
  ASSERT_EQ(d.face.showSpctmDlgActOneChnl(&d.s.base.list, nullptr), 1);
  CDlgSpctmCCD1C* one = d.face.classWnds[0].dlgOneChnl;
  CSpctmTrlCCDataqv* data = d.s.data(0);
  for (int id : {3407, 3410}) {
    SCOPED_TRACE(id);
    CSumCCSpctmDataqv* sum = data->getSumCCSpctmData(0);
    ASSERT_NE(sum, nullptr);
    // Emptying the summary removes its grids, so a gridMax found after the click was made by that
    // click.
    sum->cleanAll();
    ASSERT_EQ(sum->gridMax, nullptr);
    clickButton(*one, id);
    // The summary is fetched again because recomputing may put another object in its place. Its
    // sizes must be those of the records, 6 times and 4 frequencies.
    sum = data->getSumCCSpctmData(0);
    ASSERT_NE(sum, nullptr);
    EXPECT_NE(sum->gridMax, nullptr);
    EXPECT_EQ(sum->timePt, 6);
    EXPECT_EQ(sum->freqPt, 4);
  }
  EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
}

TEST(SpctmCCContourMap, MenuTogglesHeadShapeAndAnimation) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcContourmap2D* dlg = d.face.classWnds[0].dlgCntFieldLine;
  // The starting value is read and not assumed; two toggles have to lead back to it.
  const int shape = dlg->map.showHeadShape;
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(spctmcxcdlg::ID_SHOW_HEAD_SHAPE, 0), 0);
  EXPECT_EQ(dlg->map.showHeadShape, shape ? 0 : 1);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(spctmcxcdlg::ID_SHOW_HEAD_SHAPE, 0), 0);
  EXPECT_EQ(dlg->map.showHeadShape, shape);
  // From the window's own menu bar (the spectrum map's menu of the same original number is
  // registered too).
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*dlg, spctmcxcdlg::ID_SHOW_HEAD_SHAPE));
  EXPECT_EQ(dlg->map.showHeadShape, shape ? 0 : 1);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*dlg, spctmcxcdlg::ID_SHOW_HEAD_SHAPE));
  EXPECT_EQ(dlg->map.showHeadShape, shape);
  // "Show Time-Frequency Information" has the number of "Start->" and starts and stops it.
  EXPECT_EQ(dlg->playing, 0);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(spctmcxcdlg::IDC_START, 0), 0);
  EXPECT_EQ(dlg->playing, 1);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(spctmcxcdlg::IDC_START, 0), 0);
  EXPECT_EQ(dlg->playing, 0);
  EXPECT_TRUE(d.boxes.texts().empty()) << allTexts(d.boxes);
}

TEST(SpctmCCSettings, StandardTrialSelectionMovesTheBarsChannelSelectionOnlyShows) {
  // The trial range taken as the selection shows on the bars at once; the channel range goes into
  // the fields and the drawer and leaves the bars where they were.
  struct Case {
    int id;
    bool movesBars;
  } cases[] = {{Std::IDC_TRIAL_TO_SELECT, true}, {Std::IDC_CHANNEL_TO_SELECT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Shown d(0, 4);
    Std& dlg = d.std();
    ASSERT_EQ(dlg.updateControls(), 1);
    // The trial range is fetched first, since the button under test copies it. Selection and bars
    // are then set to zero, so any later movement is visible.
    clickButton(dlg, Std::IDC_GET_RANGE);
    dlg.selectLow = 0;
    dlg.selectHigh = 0;
    dlg.updateScrollBars();
    const int before = dlg.highBar.GetScrollPos();
    clickButton(dlg, c.id);
    EXPECT_EQ(d.face.spctmDraw.m_stdMax, dlg.selectHigh);
    EXPECT_GT(dlg.selectHigh, 0);
    const int low = dlg.lowBar.GetScrollPos(), high = dlg.highBar.GetScrollPos();
    if (!c.movesBars) {
      EXPECT_EQ(high, before);
      continue;
    }
    EXPECT_GT(high, 0);
    // Placing the bars anew from the fields must not move them, which shows that the click had
    // already put them where the selection belongs.
    dlg.updateScrollBars();
    EXPECT_EQ(dlg.lowBar.GetScrollPos(), low);
    EXPECT_EQ(dlg.highBar.GetScrollPos(), high);
  }
}

TEST(SpctmCCSettings, RefreshAndUpdateButtonsAreNamedPerDialog) {
  Shown d(0, 1);
  struct Case {
    CWnd* dlg;
    const char* refresh;
    const char* update;
  } cases[] = {{&d.std(), "Refresh", "Update"}, {&d.pro(), "Refresh Viewers", "Update Data"}};
  for (const Case& c : cases) {
    CString refresh, update;
    c.dlg->GetDlgItemText(CDlgSpctmCCShowSettings::IDC_REFRESH, refresh);
    c.dlg->GetDlgItemText(CDlgSpctmCCShowSettings::IDC_UPDATE, update);
    EXPECT_EQ(refresh, CString(c.refresh));
    EXPECT_EQ(update, CString(c.update));
  }
}
