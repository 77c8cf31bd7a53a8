/*
 * Tests the patch, contour and link map windows that the face opens for the spectral classes, and
 * the drawer, data and one-channel window they work with. A Shown or ContourShown supplies records
 * with predictable values, a face.show... call creates the window, and the test reaches it through
 * classWnds, where 0 is active, 1 control and 2 the mixed class. Input goes through clicks, typed
 * text or direct calls such as dragTo and animationTick. Fields set directly are passed to the
 * controls with writeDialog or UpdateData(FALSE) before a handler runs, so that reading the
 * controls does not bring back older numbers.
 */
#include "display/cc_spectrum/DlgSpctmCxcMaps.h"

#include "afxui/Cursor.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MouseInput.h"
#include "afxui/ResourceModule.h"
#include "display/cc_spectrum/DlgSpctmCCD1C.h"
#include "display/cc_spectrum/MEGSpctmShow2DCCFace.h"
#include "display/cc_spectrum/tests/SpctmCCFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

using ccspectest::Canvas;
using ccspectest::CxcSpectra;

namespace {

// Fills a grid of two columns from the bottom row up: even channels have x = 0, odd ones x = 10,
// and y grows by 10 after every second channel. For n = 4 channel 3 is at (10, 10).
std::vector<std::pair<double, double>> squareLayout(int n) {
  std::vector<std::pair<double, double>> p;
  for (int c = 0; c < n; ++c) p.emplace_back(10.0 * (c % 2), 10.0 * (c / 2));
  return p;
}

// Four channels whose record values lie between lo and hi (lo at the first cell, hi at the last).
struct Shown {
  // The default 100 times leave room for dragging and for windows that walk along the time axis.
  // Row and kind are ignored by the formula, so each row has the same range.
  Shown(double lo, double hi, INT64 T = 100, INT64 F = 4)
      : s(4, 10, T, F, {0, 1}, [lo, hi, T, F](INT64, INT64 c, INT64 t, INT64 f, int) {
          const double u = static_cast<double>(c * T * F + t * F + f) / static_cast<double>(4 * T * F - 1);
          return lo + (hi - lo) * u;
        }) {
    s.base.setLayout(squareLayout(4));
  }
  // Destruction runs from the last member to the first, so the face goes before the records, and
  // the recorder is still there while both are torn down.
  testsupport::MessageBoxRecorder boxes;
  CxcSpectra s;
  CMEGSpctmShow2DCCFaceqv face;
};

}  // namespace

TEST(SpctmCCFacade, OneWindowPerEntryAndClassSharingTheDrawer) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgCtlTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* patch = d.face.classWnds[1].dlgTopoPatch;
  ASSERT_NE(patch, nullptr);
  // A second call for the same class must bring back the existing window, so the pointer is
  // compared with the first one.
  ASSERT_EQ(d.face.showSpctmDlgCtlTopoPatch(&d.s.base.list, nullptr), 1);
  EXPECT_EQ(d.face.classWnds[1].dlgTopoPatch, patch);
  EXPECT_EQ(patch->map.mapKind, 1);
  EXPECT_EQ(patch->map.dataClass, 1);
  EXPECT_EQ(patch->drawer, &d.face.spctmDraw);
  // Opening the control window leaves the active class without one; windows are made per class on
  // demand.
  EXPECT_EQ(d.face.classWnds[0].dlgTopoPatch, nullptr);
  ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
  EXPECT_EQ(d.face.classWnds[0].dlgCntFieldLine->map.mapKind, 2);
  ASSERT_EQ(d.face.showSpctmDlgRstLinkMap(&d.s.base.list, nullptr), 1);
  EXPECT_EQ(d.face.classWnds[2].dlgLinkMap->map.mapKind, 0);
  EXPECT_EQ(d.face.classWnds[2].dlgLinkMap->map.dataClass, 2);
  // All three kinds of map window show the library's large icon.
  for (CDialog* w : {static_cast<CDialog*>(patch), static_cast<CDialog*>(d.face.classWnds[0].dlgCntFieldLine),
                     static_cast<CDialog*>(d.face.classWnds[2].dlgLinkMap)})
    EXPECT_EQ(afxui::iconResourceId(w->GetIcon(TRUE)), 2001u);
  // The kind broadcast reaches the patch maps only for message 4.
  EXPECT_EQ(d.face.sendMessageX(3, 2), 0);
  EXPECT_EQ(patch->dataKind, 0);
  EXPECT_EQ(d.face.sendMessageX(4, 2), 1);
  EXPECT_EQ(patch->dataKind, 2);
  EXPECT_EQ(patch->map.dataKind, 2);
  EXPECT_EQ(patch->kindBox.GetCurSel(), 2);
  EXPECT_EQ(d.face.showSpctmDlgAMltCh(&d.s.base.list, nullptr), 1);
  // The range goes into the shared drawer's window bounds, where the map windows find it.
  EXPECT_EQ(d.face.setSpctmRange(-3, 4), 1);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_windowMin, -3);
  EXPECT_DOUBLE_EQ(d.face.spctmDraw.m_windowMax, 4);
  EXPECT_TRUE(d.boxes.texts().empty());
}

TEST(SpctmCCPatchMap, DragMovesHalfAPixelACell) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* dlg = d.face.classWnds[0].dlgTopoPatch;
  dlg->map.autoFitColor = 0;
  struct Case {
    CPoint from, to;
    int moved;
    INT64 t, f;
  };
  // The rows build on each other, because the drawer keeps its position. One pixel is 1 / 2 = 0
  // cells and reports no move. Two pixels give time 1. Then 6 pixels right and 6 up add 3 to each
  // axis, giving (4, 3). Last, -5 / 2 is cut towards zero to -2, giving time 2, and one pixel down
  // is too little to change the frequency.
  const Case cases[] = {{{10, 10}, {11, 10}, 0, 0, 0}, {{10, 10}, {12, 10}, 1, 1, 0}, {{10, 10}, {16, 4}, 1, 4, 3},
                        {{10, 10}, {5, 11}, 1, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
    // The starting point is set anew for each row, so a distance is measured from (10, 10) and not
    // from where the last drag ended.
    dlg->lastPoint = c.from;
    EXPECT_EQ(dlg->dragTo(c.to), c.moved);
    EXPECT_EQ(d.face.spctmDraw.m_beginTimeIdx, c.t);
    EXPECT_EQ(d.face.spctmDraw.m_beginFreqIdx, c.f);
  }
  dlg->resetWindow();
  EXPECT_EQ(d.face.spctmDraw.m_beginTimeIdx, 0);
  EXPECT_EQ(d.face.spctmDraw.m_beginFreqIdx, 0);
}

TEST(SpctmCCPatchMap, AutofitRangeOfTheMainRow) {
  struct Case {
    double lo, hi, stdHigh, stdLow;
  };
  // For -3 to 5 the top is 5 / 2 = 2.5 and the bottom 0, since the range crosses zero. For 1 to 5
  // the bottom is the smallest magnitude, 1.
  for (const Case& c : {Case{-3, 5, 2.5, 0}, Case{1, 5, 2.5, 1}}) {
    SCOPED_TRACE(c.lo);
    Shown d(c.lo, c.hi);
    ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
    CDlgSpctmCxcTopoPatch2DMap* dlg = d.face.classWnds[0].dlgTopoPatch;
    ASSERT_EQ(dlg->autofitRange(), 1);
    EXPECT_NEAR(d.face.spctmDraw.m_stdMax, c.stdHigh, 1e-12);
    EXPECT_NEAR(d.face.spctmDraw.m_stdThreshold, c.stdLow, 1e-12);
  }
}

TEST(SpctmCCPatchMap, AnimationStopsWhenNothingCanMove) {
  // Five times and three frequencies are few enough to reach the end of the time axis within three
  // ticks.
  Shown d(0, 1, 5, 3);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* dlg = d.face.classWnds[0].dlgTopoPatch;
  dlg->map.autoFitColor = 0;
  dlg->map.stepX = 2;
  dlg->map.stepY = 1;
  dlg->writeDialog();
  dlg->toggleAnimation();
  ASSERT_EQ(dlg->playing, 1);
  // Time moves by 2 through 0, 2 and 4. The next step would reach 6, past the last index 4, so
  // time starts again at 0 and the frequency goes up by one.
  const INT64 expected[][2] = {{2, 0}, {4, 0}, {0, 1}, {2, 1}};
  for (const auto& e : expected) {
    dlg->animationTick();
    EXPECT_EQ(d.face.spctmDraw.m_beginTimeIdx, e[0]);
    EXPECT_EQ(d.face.spctmDraw.m_beginFreqIdx, e[1]);
  }
  EXPECT_EQ(dlg->playing, 1);
  // With a time step of 0 the next tick ends the animation, although stepY is still 1, and the
  // button goes back to its "Start" caption.
  dlg->map.stepX = 0;
  dlg->writeDialog();
  dlg->animationTick();
  EXPECT_EQ(dlg->playing, 0);
  CString text;
  dlg->startButton.GetWindowText(text);
  EXPECT_EQ(text, CString("Start"));
  EXPECT_TRUE(d.boxes.texts().empty());
}

TEST(SpctmCCContourMap, AnimationWalksTheWindowThroughTimeThenFrequency) {
  Shown d(0, 1, 100, 4);
  ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcContourmap2D* dlg = d.face.classWnds[0].dlgCntFieldLine;
  dlg->map.autoFitColor = 0;
  // The window covers ten times and moves by ten, so successive windows neither overlap nor leave
  // gaps.
  dlg->timeBegin = 0;
  dlg->timeEnd = 9;
  dlg->freqBegin = 0;
  dlg->freqEnd = 1;
  dlg->map.stepX = 10;
  dlg->map.stepY = 1;
  dlg->writeDialog();
  dlg->startAnimation();
  ASSERT_EQ(dlg->playing, 1);
  // Nine steps of ten bring the window to 90 to 99, the end of the 100 times. The tenth tick finds
  // no room, so time returns to 0 and the frequency window moves up by one.
  for (int tick = 1; tick <= 9; ++tick) dlg->animationTick();
  EXPECT_EQ(dlg->timeBegin, 90);
  EXPECT_EQ(dlg->timeEnd, 99);
  EXPECT_EQ(d.face.spctmDraw.m_beginTimeIdx, 90);
  dlg->animationTick();
  EXPECT_EQ(dlg->timeBegin, 0);
  EXPECT_EQ(dlg->freqBegin, 1);
  EXPECT_EQ(d.face.spctmDraw.m_beginFreqIdx, 1);
  // A time step of 0 stops this window's animation as well.
  dlg->map.stepX = 0;
  dlg->writeDialog();
  dlg->animationTick();
  EXPECT_EQ(dlg->playing, 0);
  EXPECT_TRUE(d.boxes.texts().empty());
}

TEST(SpctmCCLinkMap, FitTopTakesAShareOfTheLargestMagnitude) {
  struct Case {
    double lo, hi, percent, threshold;
  };
  // The largest magnitude of -2 to 1 is 2, from the negative end, so 90 % gives 1.8. Percentages
  // outside 0 to 100 are limited: 150 gives the full 2 and -10 gives 0.
  for (const Case& c : {Case{-2, 1, 90, 1.8}, Case{-2, 1, 0, 0}, Case{-2, 1, 150, 2}, Case{-2, 1, -10, 0}}) {
    SCOPED_TRACE(c.percent);
    Shown d(c.lo, c.hi);
    ASSERT_EQ(d.face.showSpctmDlgActLinkMap(&d.s.base.list, nullptr), 1);
    CDlgSpctmCxcTopoLink2DMap* dlg = d.face.classWnds[0].dlgLinkMap;
    dlg->topPercent = c.percent;
    dlg->writeDialog();
    ASSERT_EQ(dlg->fitTop(), 1);
    EXPECT_NEAR(dlg->map.linkThreshold, c.threshold, 1e-12);
    EXPECT_NEAR(dlg->linkThreshold, c.threshold, 1e-12);
  }
}

// Threshold and Max Link reach the map as they are typed, Color Link only on Apply; Speed and
// Top (%) are read as typed; the caption names the spectral class.
TEST(SpctmCCLinkMap, EditsAndChecksReachTheMapWhenTheirHandlersSay) {
  Shown d(-2, 1);
  ASSERT_EQ(d.face.showSpctmDlgActLinkMap(&d.s.base.list, nullptr), 1);
  ASSERT_EQ(d.face.showSpctmDlgRstLinkMap(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoLink2DMap& dlg = *d.face.classWnds[0].dlgLinkMap;
  CString text;
  dlg.GetWindowText(text);
  EXPECT_EQ(text, CString("Spectral CxC Topolink 2D Map: Active  time window"));
  d.face.classWnds[2].dlgLinkMap->GetWindowText(text);
  EXPECT_EQ(text, CString("Spectral CxC Topolink 2D Map: Mix of Active/Control time windows"));
  // A class number outside the known ones must still yield a caption. It is set back to 0
  // afterwards, because the steps that follow work on the active class's records.
  dlg.map.dataClass = 7;
  dlg.updateControls();
  dlg.GetWindowText(text);
  EXPECT_EQ(text, CString("Spectral CxC Topolink 2D Map:Unknown spectral class"));
  dlg.map.dataClass = 0;
  dlg.updateControls();

  testsupport::typeInto(dlg, spctmcxcdlg::IDC_LINK_THRESHOLD, CString("0.25"));
  EXPECT_DOUBLE_EQ(dlg.map.linkThreshold, 0.25);
  testsupport::typeInto(dlg, spctmcxcdlg::IDC_MAX_LINK, CString("7"));
  EXPECT_EQ(dlg.map.maxLinks, 7);
  // The check box test means something only if the map starts with 1: unchecking changes the
  // dialog's colorLink at once while the map keeps its value until Apply.
  ASSERT_EQ(dlg.map.linkColorBySign, 1);
  testsupport::setChecked(dlg, spctmcxcdlg::IDC_COLOR_LINK, 0);
  EXPECT_EQ(dlg.colorLink, 0);
  EXPECT_EQ(dlg.map.linkColorBySign, 1);
  testsupport::typeInto(dlg, spctmcxcdlg::IDC_SPEED, CString("250"));
  EXPECT_EQ(dlg.speed, 250);
  testsupport::typeInto(dlg, spctmcxcdlg::IDC_TOP, CString("40"));
  EXPECT_DOUBLE_EQ(dlg.topPercent, 40.0);
  // The typed speed of 250 has so far reached the dialog alone; the map still has its period of
  // 100.
  EXPECT_EQ(dlg.map.animationPeriod, 100);
  testsupport::clickButton(dlg, spctmcxcdlg::IDC_APPLY);
  EXPECT_EQ(dlg.map.linkColorBySign, 0);
  // Apply does not fit anything: the typed threshold survives it, and the typed 40 % has no effect
  // until Fit Top is pressed.
  EXPECT_DOUBLE_EQ(dlg.map.linkThreshold, 0.25);
  // Apply keeps the speed in the map as its animation period; Refresh shows the map's period
  // again over a speed typed since.
  EXPECT_EQ(dlg.map.animationPeriod, 250);
  testsupport::typeInto(dlg, spctmcxcdlg::IDC_SPEED, CString("400"));
  testsupport::clickButton(dlg, spctmcxcdlg::IDC_REFRESH);
  EXPECT_EQ(dlg.speed, 250);
  EXPECT_EQ(testsupport::textOf(dlg, spctmcxcdlg::IDC_SPEED), CString("250"));
  // Fit Top takes the typed percentage: 40 % of the largest magnitude 2.
  testsupport::clickButton(dlg, spctmcxcdlg::IDC_FIT_TOP);
  EXPECT_NEAR(dlg.map.linkThreshold, 0.8, 1e-12);
  EXPECT_TRUE(d.boxes.texts().empty());
}

TEST(SpctmCCPatchMap, TheModeButtonsChooseTheCursor) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* patch = d.face.classWnds[0].dlgTopoPatch;
  ASSERT_NE(patch, nullptr);
  struct Case {
    int button;
    int mode;
    UINT cursor;
  } cases[] = {{spctmcxcdlg::IDC_MOVE, 1, 3363}, {spctmcxcdlg::IDC_CENTER, 4, 3435}, {spctmcxcdlg::IDC_SELECT, 0, 3434}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    testsupport::clickButton(*patch, c.button);
    EXPECT_EQ(patch->mouseMode, c.mode);
    // The cursor belongs to the mode and not to the map, so it is checked over the map and over an
    // ordinary button of the same dialog.
    for (int id : {spctmcxcdlg::IDC_MAP, spctmcxcdlg::IDC_REFRESH}) {
      ASSERT_TRUE(afxui::input::pointAt(*patch, id));
      EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(*patch, id)), c.cursor) << id;
    }
  }
  // Mode 2 is set directly, since none of the three buttons tried above selects it. It has no
  // cursor of its own, and the answer is null.
  patch->mouseMode = 2;
  ASSERT_TRUE(afxui::input::pointAt(*patch, spctmcxcdlg::IDC_MAP));
  EXPECT_EQ(afxui::input::cursorOver(*patch, spctmcxcdlg::IDC_MAP), nullptr);
}

TEST(SpctmCCWindowMaps, SensorButtonsAndRangeTextsOfTheWindowMaps) {
  Shown d(0, 1, 100, 4);
  ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
  ASSERT_EQ(d.face.showSpctmDlgActLinkMap(&d.s.base.list, nullptr), 1);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcContourmap2D* contour = d.face.classWnds[0].dlgCntFieldLine;
  struct Case {
    CWnd* dlg;
    const char* centre;
    // The same two control ids carry different captions: the contour and link windows choose a
    // main and a cross sensor, while the patch window centres and selects. The leading space in "
    // Center" is part of the text.
    const char* select;
  } cases[] = {{contour, "Main Sns", "Cross Sns"},
               {d.face.classWnds[0].dlgLinkMap, "Main Sns", "Cross Sns"},
               {d.face.classWnds[0].dlgTopoPatch, " Center", "Select"}};
  for (const Case& c : cases) {
    CString centre, select;
    c.dlg->GetDlgItemText(spctmcxcdlg::IDC_CENTER, centre);
    c.dlg->GetDlgItemText(spctmcxcdlg::IDC_SELECT, select);
    EXPECT_EQ(centre, CString(c.centre));
    EXPECT_EQ(select, CString(c.select));
  }
  // The window's latencies and frequencies are shown with three decimals and no space before the unit.
  CString time, freq;
  contour->GetDlgItemText(spctmcxcdlg::IDC_TIME_RANGE, time);
  contour->GetDlgItemText(spctmcxcdlg::IDC_FREQ_RANGE, freq);
  const std::string t = time.toUtf8(), f = freq.toUtf8();
  // The pattern must match the whole text, so a space before ms or Hz or a fourth decimal fails.
  // The sign is optional because latencies may lie before zero.
  EXPECT_TRUE(std::regex_match(t, std::regex(R"(-?\d+\.\d{3}~-?\d+\.\d{3}ms)"))) << t;
  EXPECT_TRUE(std::regex_match(f, std::regex(R"(-?\d+\.\d{3}~-?\d+\.\d{3}Hz)"))) << f;
}

namespace {

// Four channels on a square; pair (r, c) of kind k has the value (k + 1)(c + 1) + 10 r at
// every time and frequency, so a window mean names its row, column and kind.
struct ContourShown {
  ContourShown()
      : s(4, 10, 20, 4, {0}, [](INT64 r, INT64 c, INT64, INT64, int k) { return (k + 1.0) * (c + 1.0) + 10.0 * r; }) {
    s.base.setLayout(squareLayout(4));
    // A constructor cannot use a fatal ASSERT, which returns from the function. The failure is
    // only recorded here, so each test asserts that dlg is not null before using it.
    EXPECT_EQ(face.showSpctmDlgActCntFieldLine(&s.base.list, nullptr), 1);
    dlg = face.classWnds[0].dlgCntFieldLine;
  }
  testsupport::MessageBoxRecorder boxes;
  CxcSpectra s;
  CMEGSpctmShow2DCCFaceqv face;
  CDlgSpctmCxcContourmap2D* dlg = nullptr;
};

}  // namespace

// A typed speed goes to the map as its animation period at once (and restarts the animation);
// Refresh shows the map's period, Apply keeps the speed there.
TEST(SpctmCCContourMap, SpeedIsTheMapsAnimationPeriod) {
  ContourShown d;
  ASSERT_NE(d.dlg, nullptr);
  CDlgSpctmCxcContourmap2D& dlg = *d.dlg;
  testsupport::typeInto(dlg, spctmcxcdlg::IDC_SPEED, CString("300"));
  EXPECT_EQ(dlg.map.animationPeriod, 300);
  EXPECT_EQ(dlg.playing, 1);
  // Typing the speed has started the animation; it is stopped here so that the Refresh and Apply
  // checks run with the window at rest.
  testsupport::clickButton(dlg, spctmcxcdlg::IDC_START);
  EXPECT_EQ(dlg.playing, 0);
  // The map's period is changed behind the dialog's back, so the 150 seen after Refresh can have
  // come only from the map.
  dlg.map.animationPeriod = 150;
  testsupport::clickButton(dlg, spctmcxcdlg::IDC_REFRESH);
  EXPECT_EQ(dlg.speed, 150);
  dlg.speed = 220;
  dlg.writeDialog();
  testsupport::clickButton(dlg, spctmcxcdlg::IDC_APPLY);
  EXPECT_EQ(dlg.map.animationPeriod, 220);
  EXPECT_TRUE(d.boxes.texts().empty());
}

// The kind and main-channel lists take the grid's values anew: the means of the chosen kind
// and of the chosen row.
TEST(SpctmCCContourMap, KindAndChannelChoicesRecomputeTheGrid) {
  ContourShown d;
  ASSERT_NE(d.dlg, nullptr);
  CStaticSpctmCCCountmapqv& map = d.dlg->map;
  map.autoFitColor = 0;
  ASSERT_EQ(map.checkGridValues(), 1);
  // Kind 0 and row 0 give the means 1 to 4. Because the values do not vary with time or frequency,
  // the means are exact whatever window is chosen.
  EXPECT_DOUBLE_EQ(map.grid.sensorMin, 1.0);
  EXPECT_DOUBLE_EQ(map.grid.sensorMax, 4.0);
  testsupport::chooseItem(*d.dlg, spctmcxcdlg::IDC_KIND, 2);
  EXPECT_EQ(map.dataKind, 2);
  // Kind 2 multiplies by 3, so the row now runs from 3 to 12.
  EXPECT_DOUBLE_EQ(map.grid.sensorMin, 3.0);
  EXPECT_DOUBLE_EQ(map.grid.sensorMax, 12.0);
  testsupport::chooseItem(*d.dlg, spctmcxcdlg::IDC_CHANNEL, 2);
  // The list choice goes to the data's active sensor and to the map's seed row. Row 2 adds 20 to
  // the values of the kind, giving 23 to 32.
  EXPECT_EQ(d.s.data()->actSns, 2);
  EXPECT_EQ(map.seedRow, 2);
  EXPECT_DOUBLE_EQ(map.grid.sensorMin, 23.0);
  EXPECT_DOUBLE_EQ(map.grid.sensorMax, 32.0);
  EXPECT_TRUE(d.boxes.texts().empty());
}

// "Nose Up" and "Info..." reach the map as they are clicked.
TEST(SpctmCCContourMap, NoseUpAndInfoReachTheMapAtOnce) {
  ContourShown d;
  ASSERT_NE(d.dlg, nullptr);
  // The starting value is asserted because unchecking a box that was already clear would prove
  // nothing.
  ASSERT_EQ(d.dlg->map.noseUp, 1);
  testsupport::setChecked(*d.dlg, spctmcxcdlg::IDC_NOSE_UP, 0);
  EXPECT_EQ(d.dlg->map.noseUp, 0);
  testsupport::setChecked(*d.dlg, spctmcxcdlg::IDC_INFO, 1);
  EXPECT_EQ(d.dlg->map.showInfo, 1);
  testsupport::setChecked(*d.dlg, spctmcxcdlg::IDC_INFO, 0);
  EXPECT_EQ(d.dlg->map.showInfo, 0);
}

// A double click on the contour map picks the cross sensor and opens nothing.
TEST(SpctmCCContourMap, DoubleClickPicksWithoutOpeningTheOneChannelWindow) {
  ContourShown d;
  ASSERT_NE(d.dlg, nullptr);
  CDlgSpctmCCD1C* one = d.dlg->oneChannel;
  ASSERT_NE(one, nullptr);
  one->ShowWindow(SW_HIDE);
  CStaticSpctmCCCountmapqv& map = d.dlg->map;
  CRect client;
  map.GetClientRect(&client);
  Canvas screen(4, 4);
  // The map is drawn once into a memory context before sensor positions are asked for, so that
  // screenX and screenY answer for this client rectangle.
  ASSERT_EQ(map.drawToMemory(&screen.dc, client), 1);
  // The cross sensor is set to 0 first, so the 3 found later must come from the double click. The
  // main sensor has to stay at 0.
  d.s.data()->cxcSns = 0;
  // Channel 3 sits at (10, 10).
  CPoint onSensor(map.screenX(10.0, false), map.screenY(10.0));
  map.ClientToScreen(&onSensor);
  // The dialog receives the message, so the point is converted from the map's client area through
  // the screen to the dialog's.
  d.dlg->ScreenToClient(&onSensor);
  d.dlg->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, makePointLParam(onSensor.x, onSensor.y));
  EXPECT_EQ(d.s.data()->cxcSns, 3);
  EXPECT_EQ(d.s.data()->actSns, 0);
  EXPECT_FALSE(one->IsWindowVisible());
  EXPECT_TRUE(d.boxes.texts().empty());
}

// "Reset" of the contour and link maps repaints the map.
TEST(SpctmCCWindowMaps, ResetRepaintsTheMap) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
  ASSERT_EQ(d.face.showSpctmDlgActLinkMap(&d.s.base.list, nullptr), 1);
  for (CDlgSpctmCxcMapFrame* dlg : {static_cast<CDlgSpctmCxcMapFrame*>(d.face.classWnds[0].dlgCntFieldLine),
                                    static_cast<CDlgSpctmCxcMapFrame*>(d.face.classWnds[0].dlgLinkMap)}) {
    SCOPED_TRACE(dlg->map.mapKind);
    // Waits for the first paint, seen by the map's memory context. The following wait has a
    // condition that is never true, so it simply handles messages for 50 ms and lets pending
    // paints finish.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return dlg->map.memDC != nullptr; }, 2000));
    testsupport::pumpUntil([] { return false; }, 50);
    // A channel type the map cannot draw shows at the next paint only.
    dlg->map.channelType = 7;
    testsupport::pumpUntil([] { return false; }, 50);
    // Nothing may have been painted since the channel type was changed; otherwise the error would
    // already be there and the click would prove nothing.
    ASSERT_TRUE(dlg->map.lastMapError().IsEmpty());
    testsupport::clickButton(*dlg, spctmcxcdlg::IDC_RESET);
    // Painting comes later through the message queue, so the error is waited for, up to two
    // seconds, and not expected at once.
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !dlg->map.lastMapError().IsEmpty(); }, 2000));
    dlg->map.channelType = 0;
  }
}

TEST(SpctmCCWindowMaps, TimeAndFrequencyEditsHaveBeginAndEndColumns) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
  ASSERT_EQ(d.face.showSpctmDlgActLinkMap(&d.s.base.list, nullptr), 1);
  for (CDialog* dlg : {static_cast<CDialog*>(d.face.classWnds[0].dlgCntFieldLine),
                       static_cast<CDialog*>(d.face.classWnds[0].dlgLinkMap)}) {
    const UINT id = dlg == d.face.classWnds[0].dlgLinkMap ? UINT(CDlgSpctmCxcTopoLink2DMap::IDD)
                                                          : UINT(CDlgSpctmCxcContourmap2D::IDD);
    SCOPED_TRACE(id);
    const afxui::DialogTemplate* t = afxui::findDialogTemplate(id, afxui::moduleOfObject(dlg));
    ASSERT_NE(t, nullptr);
    // Finds the first control whose text is exactly the given one. The column checks therefore
    // read the dialog template itself and do not depend on the window's size on screen.
    auto labelled = [&](const char* text) {
      return std::find_if(t->controls.begin(), t->controls.end(),
                          [&](const afxui::DialogControl& c) { return c.text == std::string(text); });
    };
    const auto begin = labelled("Begin"), end = labelled("End"), time = labelled("Time");
    ASSERT_NE(begin, t->controls.end());
    ASSERT_NE(end, t->controls.end());
    ASSERT_NE(time, t->controls.end());
    auto edit = [&](int id) {
      return *std::find_if(t->controls.begin(), t->controls.end(), [&](const afxui::DialogControl& c) { return c.id == id; });
    };
    // Each column label stands above its edits, the row label beside them.
    EXPECT_EQ(begin->x, edit(spctmcxcdlg::IDC_TIME_B).x);
    // Equal x values put a label over its column, and label top plus height must not reach past
    // the top of the edit. The time row has to lie above the frequency row.
    EXPECT_EQ(end->x, edit(spctmcxcdlg::IDC_TIME_E).x);
    EXPECT_LE(begin->y + begin->cy, edit(spctmcxcdlg::IDC_TIME_B).y);
    EXPECT_LT(edit(spctmcxcdlg::IDC_TIME_B).y, edit(spctmcxcdlg::IDC_FREQ_B).y);
  }
}

namespace {

// A double click anywhere in the patch dialog, the map or beside it, opens the one-channel
// window; the patch size and the speed are taken as typed.
TEST(SpctmCCPatchMap, DoubleClickBesideTheMapOpensTheOneChannelWindowAndEditsAreTakenAsTyped) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActTopoPatch(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcTopoPatch2DMap* dlg = d.face.classWnds[0].dlgTopoPatch;
  ASSERT_NE(dlg, nullptr);
  CDlgSpctmCCD1C* one = dlg->oneChannel;
  ASSERT_NE(one, nullptr);
  one->ShowWindow(SW_HIDE);
  CRect map;
  dlg->map.GetWindowRect(&map);
  dlg->ScreenToClient(&map);
  CRect client;
  dlg->GetClientRect(&client);
  CPoint beside(map.right + 2, map.top + 2);
  // Two pixels to the right of the map is tried first; if that falls outside the dialog, the left
  // side is taken. The assertion then makes sure the point is in the dialog but not on the map.
  if (!client.PtInRect(beside)) beside = CPoint(map.left - 2, map.top + 2);
  ASSERT_TRUE(client.PtInRect(beside) && !map.PtInRect(beside));
  dlg->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, makePointLParam(beside.x, beside.y));
  EXPECT_TRUE(one->IsWindowVisible());

  // These numbers are beyond the records, which have 100 times and 4 frequencies, or are zero.
  // They must arrive unchanged, so neither the handlers nor the data exchange may limit them.
  testsupport::typeInto(*dlg, spctmcxcdlg::IDC_TIME_WIDE, CString("5000"));
  testsupport::typeInto(*dlg, spctmcxcdlg::IDC_FREQ_HIGH, CString("0"));
  testsupport::typeInto(*dlg, spctmcxcdlg::IDC_SPEED, CString("70000"));
  ASSERT_TRUE(dlg->UpdateData(TRUE));
  EXPECT_EQ(dlg->map.timeWidth, 5000);
  EXPECT_EQ(dlg->map.freqHeight, 0);
  EXPECT_EQ(dlg->speed, 70000);
}

}  // namespace

namespace {

// ">>Time" and ">>Freq" of the contour and link windows step one axis and read both windows
// back into the edits; the contour window's range texts stay as they were.
TEST(SpctmCCWindowMaps, SteppingReadsBothWindowsBackAndKeepsTheRangeTexts) {
  struct Case {
    bool link, time;
    INT64 t0, t1, f0, f1;
  };
  // From times 2 to 5 and frequencies 1 to 2, a time step gives 3 to 6 and leaves 1 to 2, while a
  // frequency step gives 2 to 3 and leaves 2 to 5.
  const Case cases[] = {{false, true, 3, 6, 1, 2}, {false, false, 2, 5, 2, 3}, {true, true, 3, 6, 1, 2},
                        {true, false, 2, 5, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.link ? "link" : "contour") << (c.time ? " >>Time" : " >>Freq"));
    Shown d(0, 1, 20, 6);
    CDlgSpctmCxcWindowMapFrame* dlg = nullptr;
    if (c.link) {
      ASSERT_EQ(d.face.showSpctmDlgActLinkMap(&d.s.base.list, nullptr), 1);
      dlg = d.face.classWnds[0].dlgLinkMap;
    } else {
      ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
      dlg = d.face.classWnds[0].dlgCntFieldLine;
    }
    ASSERT_NE(dlg, nullptr);
    d.s.data()->setTrialSpctmSelectTime(2, 5);
    d.s.data()->setTrialSpctmSelectFreq(1, 2);
    // The dialog's fields are cleared while the data hold the real windows, so the axis that is
    // not stepped also has to be read back from the data to pass.
    dlg->timeBegin = dlg->timeEnd = dlg->freqBegin = dlg->freqEnd = 0;
    auto* contour = c.link ? nullptr : static_cast<CDlgSpctmCxcContourmap2D*>(dlg);
    // A marker text stands in the range fields; if stepping rewrote them, the marker would be
    // gone.
    if (contour) contour->timeRange = contour->freqRange = CString("as shown");
    dlg->UpdateData(FALSE);
    testsupport::clickButton(*dlg, c.time ? spctmcxcdlg::IDC_NEXT_TIME : spctmcxcdlg::IDC_NEXT_FREQ);
    EXPECT_EQ(dlg->timeBegin, c.t0);
    EXPECT_EQ(dlg->timeEnd, c.t1);
    EXPECT_EQ(dlg->freqBegin, c.f0);
    EXPECT_EQ(dlg->freqEnd, c.f1);
    if (contour) {
      EXPECT_EQ(contour->timeRange, CString("as shown"));
      EXPECT_EQ(contour->freqRange, CString("as shown"));
    }
  }
}

// Levels and Max Link are taken as typed: 0 levels draw no lines and give threshold 0.
TEST(SpctmCCWindowMaps, LevelsAndMaxLinkAreTakenAsTyped) {
  Shown d(0, 1);
  ASSERT_EQ(d.face.showSpctmDlgActCntFieldLine(&d.s.base.list, nullptr), 1);
  ASSERT_EQ(d.face.showSpctmDlgActLinkMap(&d.s.base.list, nullptr), 1);
  CDlgSpctmCxcContourmap2D& contour = *d.face.classWnds[0].dlgCntFieldLine;
  testsupport::typeInto(contour, spctmcxcdlg::IDC_LEVELS, CString("0"));
  EXPECT_EQ(contour.map.contourLevels, 0);
  // Zero levels is a legal request: the count of lines is 0 and the range 0 to 1 is not divided.
  EXPECT_EQ(contour.map.computeContourLines(0.0, 1.0, contour.map.contourLevels), 0);
  CDlgSpctmCxcTopoLink2DMap& link = *d.face.classWnds[0].dlgLinkMap;
  // Two million links is far more than four channels can have, yet the number is kept as typed.
  testsupport::typeInto(link, spctmcxcdlg::IDC_MAX_LINK, CString("2000000"));
  EXPECT_EQ(link.map.maxLinks, 2000000);
}

}  // namespace
