// The contour-map windows driven without a screen: loading the map's state, settings applied
// at once, the selection fields, Apply, Reset, the animation timer, resizing, the window menu,
// clicks and the menu on the map, the map frame settings (OK and Cancel) and what the map window
// shows without a picture.
#include "display/contourmap/DlgContourMap.h"

#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "display/contourmap/DlgMapFrameSettings.h"
#include "display/contourmap/tests/Goldens.h"
#include "display/contourmap/tests/MapFixture.h"
#include "afxui/DataExchange.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace contourdlg;
using maptest::MapData;

namespace {

// The text a number field shows for v.
CString number(double v) { return afxui::realFieldText(v, 15); }

// A 306-sensor dataset of 200 samples whose dipole grows by 1 % a sample, and a MEG map window
// opened on it as the display facade opens it.
class MapWindow : public ::testing::Test {
 protected:
  // Drives the map windows through their controls and window messages and checks the map's fields,
  // the dataset's selection and channel flags, and the texts shown. The fixture opens a MEG window
  // on generated data in which sample k is the golden value times 1 + 0.01k, so a moved selection
  // has a predictable effect. Tests that click on a sensor paint first, because sensorInDialog
  // relies on the scales and client size that painting sets. Scripted dialogs and a menu handler
  // stand in for the user, and a recorder counts message boxes.
  MapWindow()
      : data(maptest::goldenLayout(), 200,
             [](int i, INT64 k) { return maptest::golden::kGoldenValue[i] * (1.0 + 0.01 * static_cast<double>(k)); }) {}
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(CDlgContourMapMeg::IDD, nullptr));
    dlg.map.channelType = 0;
    dlg.map.waveMode = 0;
    dlg.map.setDrawMEGData(&data.list);
    dlg.map.releaseMemoryDC();
    ASSERT_EQ(dlg.map.rebuildMap(), 1);
    dlg.ShowWindow(SW_SHOW);
    // Comes last because it fills the fields from what rebuildMap has just computed.
    dlg.loadMapSettings();
  }
  void TearDown() override {
    // A test may already have closed the window.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  CString text(int id) { return testsupport::textOf(dlg, id); }
  void command(UINT id) { dlg.SendMessage(WM_COMMAND, id, 0); }
  // The map control's rectangle in the dialog's client coordinates.
  CRect mapRect() {
    CRect r;
    dlg.map.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
  }
  // Where sensor entry k is drawn, in the dialog's client coordinates (after a paint).
  CPoint sensorInDialog(int k) {
    const SnsrLocIndx& s = dlg.map.grid.sensors[k];
    const int h = dlg.map.clientRect.bottom;
    const CRect r = mapRect();
    // Subtracting from h before the cut to int rounds the position up: 100.3 in a height of 500
    // gives 500 - 399 = 101.
    return CPoint(r.left + static_cast<int>(dlg.map.scaleX * s.x + 60),
                  r.top + h - static_cast<int>(h - (dlg.map.scaleY * s.y + 60)));
  }
  void paintMap() {
    maptest::Screen screen;
    // Besides checking the render this leaves memDC, clientRect and the scales set for the steps
    // that follow. A failing ASSERT ends this helper, not the calling test.
    ASSERT_EQ(dlg.map.renderMap(&screen.dc), 1);
  }

  // Members are destroyed in reverse order, so the dialog goes first, while the dataset it shows
  // and the message recorder still exist.
  testsupport::MessageBoxRecorder boxes;
  MapData data;
  CDlgContourMapMeg dlg;
};

}  // namespace

TEST_F(MapWindow, LoadingShowsTheMapsStateAndTheSelection) {
  CString caption, expected;
  dlg.GetWindowText(caption);
  expected.Format("Map Size:(%d~%d) Value:(%.3f~%0.3f)", maptest::golden::kGoldenColumns, maptest::golden::kGoldenRows,
                  dlg.map.grid.gridMin, dlg.map.grid.gridMax);
  EXPECT_EQ(caption, expected);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_FIELD), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_LINE), BST_UNCHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_SCALE_512), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_SENSOR), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_LABEL), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_RADIOLOGY), BST_UNCHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_AUTOFIT), BST_CHECKED);
  EXPECT_EQ(text(IDC_MAX), number(dlg.map.grid.maxAbs));
  // With Autofit on, View is the maximum divided by the level count of 16: a maximum of 32 would
  // show 2.
  EXPECT_EQ(text(IDC_VIEW), number(dlg.map.grid.maxAbs / 16));
  EXPECT_EQ(text(IDC_LEVEL), CString("16"));
  EXPECT_EQ(text(IDC_SENSOR_SIZE), CString("2"));
  EXPECT_EQ(text(IDC_SELECT_BEGIN), CString("0"));
  EXPECT_EQ(text(IDC_SELECT_END), CString("0"));
  EXPECT_EQ(text(IDC_BEGIN_LATENCY), CString("0.000ms"));
  EXPECT_EQ(text(IDC_END_LATENCY), CString("0.000ms"));
  // Filling the fields must not set off a parse error.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MapWindow, SettingsApplyAtOnce) {
  // Apply is not pressed here: each change has to reach the map through the control's own
  // notification.
  CStaticContourMapqv& m = dlg.map;
  testsupport::clickButton(dlg, IDC_LINE);
  EXPECT_EQ(m.mapType, 1);
  testsupport::clickButton(dlg, IDC_BOTH);
  EXPECT_EQ(m.mapType, 2);
  testsupport::clickButton(dlg, IDC_SCALE_768);
  EXPECT_EQ(m.colourMode, 2);
  testsupport::clickButton(dlg, IDC_SCALE_2);
  EXPECT_EQ(m.colourMode, 0);
  testsupport::setChecked(dlg, IDC_SENSOR, BST_UNCHECKED);
  EXPECT_EQ(m.showSensors, 0);
  testsupport::setChecked(dlg, IDC_LABEL, BST_UNCHECKED);
  EXPECT_EQ(m.showSensorNames, 0);
  testsupport::setChecked(dlg, IDC_RADIOLOGY, BST_CHECKED);
  EXPECT_EQ(m.mirrorX, 1);
  testsupport::typeInto(dlg, IDC_VIEW, "50");
  EXPECT_EQ(m.viewLevel, 50.0);
  testsupport::typeInto(dlg, IDC_LEVEL, "8");
  EXPECT_EQ(m.levelCount, 8);
  testsupport::typeInto(dlg, IDC_SENSOR_SIZE, "5");
  EXPECT_EQ(m.sensorRadius, 5);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MapWindow, TypingTheValueAlreadyThereSavesNothing) {
  const CString shown = text(IDC_VIEW);
  const double shownValue = dlg.map.viewLevel;
  dlg.map.viewLevel = 99;  // changed behind the window
  // Moves the field away from its old text, so that typing that text again counts as a change.
  testsupport::typeInto(dlg, IDC_VIEW, "12");
  // The text the field showed gives back the value it showed, digits not shown included.
  testsupport::typeInto(dlg, IDC_VIEW, shown);
  EXPECT_EQ(dlg.map.viewLevel, shownValue);
  // The field already shows this text now, so typing it once more must leave the 99 in place.
  dlg.map.viewLevel = 99;
  testsupport::typeInto(dlg, IDC_VIEW, shown);
  EXPECT_EQ(dlg.map.viewLevel, 99.0);
}

TEST_F(MapWindow, LoadingNeverWritesHalfShownValuesBack) {
  // New values change Max and, with Autofit, View: showing Max must not read the old View back.
  data.data->setSelect(100, 100);
  ASSERT_EQ(dlg.map.computeGridValues(), 1);
  const double view = dlg.map.viewLevel;
  dlg.loadMapSettings();
  EXPECT_EQ(dlg.map.viewLevel, view);
  EXPECT_EQ(text(IDC_VIEW), number(view));
  EXPECT_EQ(text(IDC_MAX), number(dlg.map.grid.maxAbs));
}

TEST_F(MapWindow, ApplyWithAutofitTakesViewFromMaxAndLevel) {
  // The box starts out ticked, so this click clears it; the second click further down ticks it
  // again.
  testsupport::clickButton(dlg, IDC_AUTOFIT);  // off, and applied
  EXPECT_EQ(dlg.map.autoLevel, 0);
  testsupport::typeInto(dlg, IDC_VIEW, "33");
  testsupport::typeInto(dlg, IDC_LEVEL, "4");
  testsupport::clickButton(dlg, IDC_APPLY);
  EXPECT_EQ(dlg.map.viewLevel, 33.0);
  EXPECT_EQ(dlg.map.levelCount, 4);
  EXPECT_EQ(dlg.map.grid.sensorCount, 306);  // rebuilt from nothing
  testsupport::clickButton(dlg, IDC_AUTOFIT);  // on, and applied
  EXPECT_EQ(dlg.map.autoLevel, 1);
  // The level of 4 typed earlier still counts, while the typed View of 33 gives way to the
  // computed one.
  EXPECT_DOUBLE_EQ(dlg.map.viewLevel, dlg.map.grid.maxAbs / 4);
  // The old bitmap is gone, so the next paint has to draw the new values.
  EXPECT_EQ(dlg.map.memDC, nullptr);
}

TEST_F(MapWindow, SelectionFieldsMoveTheDatasetsSelectionOnly) {
  const double maxAbs = dlg.map.grid.maxAbs;
  testsupport::typeInto(dlg, IDC_SELECT_END, "150");
  INT64 b = -1, e = -1;
  data.data->getSelect(b, e);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(e, 150);
  // One sample lasts one millisecond in this dataset, so sample 150 reads as 150.000ms.
  EXPECT_EQ(text(IDC_END_LATENCY), CString("150.000ms"));
  // A begin after the end: the dataset lowers the begin to the end.
  testsupport::typeInto(dlg, IDC_SELECT_BEGIN, "180");
  data.data->getSelect(b, e);
  EXPECT_EQ(b, 150);
  EXPECT_EQ(e, 150);
  EXPECT_EQ(text(IDC_BEGIN_LATENCY), CString("150.000ms"));
  EXPECT_EQ(text(IDC_END_LATENCY), CString("150.000ms"));
  EXPECT_EQ(dlg.map.grid.maxAbs, maxAbs);  // the map waits for Apply or a step
}

TEST_F(MapWindow, AnimationStepsTheSelectionAndTheMapAndStops) {
  const double maxAbs = dlg.map.grid.maxAbs;
  testsupport::clickButton(dlg, IDC_ANIMATE);
  EXPECT_EQ(dlg.map.animating, 1);
  EXPECT_EQ(dlg.timerId, animationTimer);
  EXPECT_EQ(text(IDC_ANIMATE), CString("Stop..."));
  // The timer message is sent by hand, so the steps don't depend on the clock. Each one moves the
  // selection on by one sample.
  dlg.SendMessage(WM_TIMER, animationTimer, 0);
  dlg.SendMessage(WM_TIMER, animationTimer, 0);
  EXPECT_EQ(text(IDC_SELECT_BEGIN), CString("2"));
  EXPECT_EQ(text(IDC_END_LATENCY), CString("2.000ms"));
  // At sample 2 the values are 1 + 0.01 * 2 = 1.02 times those of sample 0, which shows that the
  // map was recomputed and not just the fields.
  EXPECT_NEAR(dlg.map.grid.maxAbs, maxAbs * 1.02, 1e-9 * maxAbs);
  dlg.SendMessage(WM_TIMER, animationTimer + 1, 0);  // another timer: not a step
  EXPECT_EQ(text(IDC_SELECT_BEGIN), CString("2"));
  // At the end of the trial the selection starts again at the beginning.
  data.data->setSelect(199, 199);
  dlg.SendMessage(WM_TIMER, animationTimer, 0);
  EXPECT_EQ(text(IDC_SELECT_END), CString("0"));
  testsupport::clickButton(dlg, IDC_ANIMATE);
  EXPECT_EQ(dlg.map.animating, 0);
  EXPECT_EQ(text(IDC_ANIMATE), CString("Animate..."));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MapWindow, AnimationStepsDoNotRepeatTheMessageOfAFieldThatDoesNotParse) {
  testsupport::typeInto(dlg, IDC_LEVEL, "abc");
  // The typing itself raises one message; the steps below must not add to it.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
  for (int step = 0; step < 3; ++step) dlg.SendMessage(WM_TIMER, animationTimer, 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(text(IDC_SELECT_BEGIN), CString("3"));
  // Text that does not parse is not stored, so the earlier count stays.
  EXPECT_EQ(dlg.map.levelCount, 16);
}

TEST_F(MapWindow, ResetProjectsAnewAndRebuilds) {
  // No largest absolute value can be negative, so a positive one afterwards proves that it was
  // computed again.
  dlg.map.grid.maxAbs = -1;
  testsupport::clickButton(dlg, IDC_RESET);
  EXPECT_EQ(dlg.map.grid.sensorCount, 306);
  EXPECT_GT(dlg.map.grid.maxAbs, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MapWindow, ResizingKeepsTheMapsCornerAndFollowsTheWindow) {
  const CRect before = mapRect();
  // Makes a bitmap of the old size, so that the null check after resizing means something.
  paintMap();
  ASSERT_NE(dlg.map.memDC, nullptr);
  testsupport::resizeClient(dlg, 800, 700);
  const CRect after = mapRect();
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  // The map's right and bottom edges end ten pixels inside the 800 by 700 client area.
  EXPECT_EQ(after.right, 790);
  EXPECT_EQ(after.bottom, 690);
  // renderMap reuses a bitmap it finds, so the old one has to go for the new size to take effect.
  EXPECT_EQ(dlg.map.memDC, nullptr);
  paintMap();
  EXPECT_EQ(dlg.map.clientRect.right, after.Width());
  EXPECT_EQ(dlg.map.clientRect.bottom, after.Height());
}

TEST_F(MapWindow, WindowMenuCommands) {
  CStaticContourMapqv& m = dlg.map;
  struct Case {
    UINT id;
    std::function<int()> field;
    int value;
  };
  const Case cases[] = {
      {ID_SWITCH_SENSOR_SELECTION, [&] { return m.workMode * 10 + m.sensorPenWidth; }, 24},
      {ID_SWITCH_SENSOR_VIEW, [&] { return m.workMode; }, 3},
      {ID_TYPICAL_VIEW, [&] { return m.workMode; }, 1},
      {3123, [&] { return m.sensorPenWidth; }, 2},
      {ID_SENSOR_WIDE_4, [&] { return m.sensorPenWidth; }, 4},
      {ID_NAME_SPATIAL, [&] { return m.spatialNameColours; }, 1},
      {ID_NAME_MONO, [&] { return m.spatialNameColours; }, 0},
      {ID_NAME_LEFT_4, [&] { return m.nameLength; }, 2},
      {ID_NAME_ALL, [&] { return m.nameLength; }, 3},
      {ID_COLOUR_SCALE, [&] { return m.showColourScale; }, 0},
      {ID_SHOW_TIME_INFO, [&] { return m.showTimeInfo; }, 0},
      {ID_SHOW_FROM_SENSOR, [&] { return m.wavesFromSensor; }, 1},
      {ID_ELLIPSE_CLIP, [&] { return m.ellipseClip; }, 0},
  };
  // The cases share one window and run in order, so a later one starts from the state its
  // predecessors left, as the two name colours do.
  for (const Case& c : cases) {
    command(c.id);
    EXPECT_EQ(c.field(), c.value) << c.id;
  }
  // Gives the map a bitmap again; otherwise the null check below would prove nothing.
  paintMap();
  command(ID_ELLIPSE_CLIP);
  EXPECT_EQ(m.ellipseClip, 1);
  EXPECT_EQ(m.memDC, nullptr);
}

TEST_F(MapWindow, ClicksOnTheMapPickSwitchAndOpenTheMapMenu) {
  paintMap();
  const int k = 100;
  const int channel = dlg.map.grid.sensors[k].channel;
  const CPoint at = sensorInDialog(k);
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, makePointLParam(at.x, at.y));
  EXPECT_EQ(data.trial()->getCurntChnlIndx(), channel);
  EXPECT_EQ(dlg.map.clickedSensorText, data.trial()->getChannel(channel)->getSensorTypeName());
  // A plain click picks the channel but leaves its selection flag alone.
  EXPECT_FALSE(data.data->isSelectChnl4Alltrials(channel));
  EXPECT_EQ(dlg.map.memDC, nullptr);
  // With Shift held the click also switches the selection.
  paintMap();
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | 0x0004, makePointLParam(at.x, at.y));
  EXPECT_TRUE(data.data->isSelectChnl4Alltrials(channel));
  // In the visibility mode a click switches the display switch.
  command(ID_SWITCH_SENSOR_VIEW);
  paintMap();
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, makePointLParam(at.x, at.y));
  // The flag was on before, so one click in this mode turns it off.
  EXPECT_FALSE(data.data->isShowChnl4Alltrials(channel));

  // The right button then opens the map's menu; its command acts on the picked channel.
  std::vector<afxui::PopupMenuRequest> requests;
  // The handler takes the place of the popup: it records the request and returns the command that
  // a user would have picked.
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&](const afxui::PopupMenuRequest& r) {
    requests.push_back(r);
    return ID_CONTOURMAP_SWITCH_SELECTION;
  });
  CPoint screen = at;
  // WM_CONTEXTMENU carries screen coordinates, unlike the button messages above.
  dlg.ClientToScreen(&screen);
  dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
  // Put back before the assertions, since a failing ASSERT would leave the test with this handler,
  // and its reference to a local vector, still installed.
  afxui::setPopupMenuHandler(previous);
  ASSERT_EQ(requests.size(), 1u);
  std::vector<CString> texts;
  for (const auto& e : requests[0].entries)
    if (!e.separator) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<CString>{"Set Bad Sensor", "Switch Selection", "Clean Selection", "Switch Visibility"}));
  // The Shift click had selected the channel, so the menu's switch clears it again.
  EXPECT_FALSE(data.data->isSelectChnl4Alltrials(channel));
}

TEST_F(MapWindow, TheMenuBarSetsTheWorkModeAndTheCursorShowsIt) {
  struct Case {
    UINT command;
    int workMode;
    UINT cursor;  // 0: the default one
  };
  for (const Case& c : {Case{ID_SWITCH_SENSOR_SELECTION, 2, 3101}, Case{ID_SWITCH_SENSOR_VIEW, 3, 3133},
                        Case{ID_TYPICAL_VIEW, 1, 0}}) {
    // Names the menu command in a failure message, since the three cases share the same checks.
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, c.command));
    EXPECT_EQ(dlg.map.workMode, c.workMode);
    // Over the map and over the window's own fields alike.
    for (int id : {IDC_MAP, IDC_VIEW}) {
      ASSERT_TRUE(afxui::input::pointAt(dlg, id));
      EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(dlg, id)), c.cursor) << id;
    }
  }
  // The selection mode set this width, and the two later modes did not change it.
  EXPECT_EQ(dlg.map.sensorPenWidth, 4);  // from the selection mode
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, ID_COLOUR_SCALE));
  EXPECT_EQ(dlg.map.showColourScale, 0);
}

TEST_F(MapWindow, TheSensorNameFontIsChosenFromTheMenu) {
  paintMap();  // the texts' colour of the colour mode
  const COLORREF textColour = dlg.map.textColour;
  LOGFONT courier;
  const char16_t face[] = u"Courier New";
  // std::end lies past the terminating zero, so the face name is copied with its end mark.
  std::copy(std::begin(face), std::end(face), courier.lfFaceName);
  // A negative height asks for the character height, without internal leading.
  courier.lfHeight = -16;
  testsupport::FontDialogScript fonts;
  // The script answers the dialogs in order: OK with this font at the first, Cancel at the second.
  fonts.choose(courier, RGB(10, 20, 30));
  fonts.cancel();
  CFont* before = dlg.map.sensorFont;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, ID_SENSOR_NAME_FONT));
  ASSERT_EQ(fonts.initialFonts().size(), 1u);
  EXPECT_EQ(CString(fonts.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(fonts.initialFonts()[0].lfHeight, 12);
  EXPECT_EQ(fonts.initialColors()[0], textColour);
  ASSERT_TRUE(dlg.map.sensorFont);
  // The addresses are sure to differ because the new font is created before the old one is
  // deleted.
  EXPECT_NE(dlg.map.sensorFont, before);
  EXPECT_EQ(CString(dlg.map.sensorFont->logFont().lfFaceName), CString("Courier New"));
  EXPECT_EQ(CString(dlg.map.sensorLogFont.lfFaceName), CString("Courier New"));
  // 16 * 72 / 96 = 12 points, kept in tenths of a point.
  EXPECT_EQ(dlg.map.sensorFontPointSize, 120);  // 16 pixels at 96 dots per inch
  EXPECT_EQ(dlg.map.textColour, RGB(10, 20, 30));
  // Cancelled: all stays.
  CFont* chosen = dlg.map.sensorFont;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, ID_SENSOR_NAME_FONT));
  EXPECT_EQ(dlg.map.sensorFont, chosen);
  EXPECT_EQ(CString(dlg.map.sensorLogFont.lfFaceName), CString("Courier New"));
  EXPECT_EQ(dlg.map.textColour, RGB(10, 20, 30));
}

TEST_F(MapWindow, ARealClickOnTheMapReachesTheWindow) {
  paintMap();
  const int k = 200;
  const SnsrLocIndx& s = dlg.map.grid.sensors[k];
  const CPoint inDialog = sensorInDialog(k);
  const CRect r = mapRect();
  // Sent to the map control itself, so the point is taken relative to the map's corner.
  ASSERT_TRUE(afxui::input::mouseDown(dlg.map, CPoint(inDialog.x - r.left, inDialog.y - r.top)));
  EXPECT_EQ(data.trial()->getCurntChnlIndx(), s.channel);
  // The window has to keep the click in its own client coordinates, not in the map's.
  EXPECT_EQ(dlg.lastClickPoint, inDialog);
}

TEST_F(MapWindow, TheMapMenuNeedsALeftClickOnTheMapFirst) {
  int shown = 0;
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&](const afxui::PopupMenuRequest&) {
    ++shown;
    // Zero means that no command was chosen, so opening the menu changes nothing.
    return 0u;
  });
  dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(100, 100));
  EXPECT_EQ(shown, 0);
  // A left click beside the map (on the buttons' row) opens nothing either.
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, makePointLParam(2, 2));
  dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(100, 100));
  EXPECT_EQ(shown, 0);
  const CRect r = mapRect();
  // Three pixels inside the map's corner; from here on the same right click opens the menu.
  dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, makePointLParam(r.left + 3, r.top + 3));
  dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(100, 100));
  EXPECT_EQ(shown, 1);
  afxui::setPopupMenuHandler(previous);
}

TEST_F(MapWindow, FrameSettingsAreTakenOnOkAndCancelLeavesEverything) {
  testsupport::DialogScript script;
  // One step for each time the dialog runs: the first confirms its changes, the second makes
  // others and cancels.
  script
      .then([](CDialog& d) {
        EXPECT_EQ(testsupport::textOf(d, CDlgMapFrameSettings::IDC_SIZE), CString("100"));
        EXPECT_EQ(testsupport::textOf(d, CDlgMapFrameSettings::IDC_RANGE), CString("18"));
        EXPECT_EQ(testsupport::checkOf(d, CDlgMapFrameSettings::IDC_AUTOFIT), BST_UNCHECKED);
        testsupport::setChecked(d, CDlgMapFrameSettings::IDC_AUTOFIT, BST_CHECKED);
        testsupport::typeInto(d, CDlgMapFrameSettings::IDC_SIZE, "80");
        testsupport::setChecked(d, CDlgMapFrameSettings::IDC_KEEP_MINIMUM, BST_CHECKED);
        // The fraction is cut off, not rounded: 17 is expected below, where rounding would give
        // 18.
        testsupport::typeInto(d, CDlgMapFrameSettings::IDC_RANGE, "17.9");
        testsupport::clickButton(d, IDOK);
      })
      .then([](CDialog& d) {
        testsupport::typeInto(d, CDlgMapFrameSettings::IDC_SIZE, "20");
        testsupport::setChecked(d, CDlgMapFrameSettings::IDC_KEEP_MINIMUM, BST_UNCHECKED);
        testsupport::typeInto(d, CDlgMapFrameSettings::IDC_RANGE, "3");
        testsupport::clickButton(d, IDCANCEL);
      });
  command(ID_SETUP_PARAMETERS);
  EXPECT_EQ(script.captions().back(), CString("Map Frame Settings"));
  CStaticContourMapqv& m = dlg.map;
  EXPECT_EQ(m.useStdProjection, 1);
  EXPECT_EQ(m.layoutSize, 80);
  EXPECT_EQ(m.keepMinSearchRange, 1);
  EXPECT_EQ(m.minSearchRange, 17);
  EXPECT_EQ(m.grid.sensorCount, 306);  // rebuilt; the projection waits for Reset
  // Kept for comparison after the cancelled run, which must not change the map's values either.
  const double maxAbs = m.grid.maxAbs;
  command(ID_SETUP_PARAMETERS);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(m.layoutSize, 80);
  EXPECT_EQ(m.keepMinSearchRange, 1);
  EXPECT_EQ(m.minSearchRange, 17);
  EXPECT_EQ(m.grid.maxAbs, maxAbs);
  // Both scripted steps must have been used up.
  EXPECT_EQ(script.unfinished(), 0);
}

TEST_F(MapWindow, TheMapWindowSaysWhyThereIsNoPicture) {
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(&dlg.map, picture));
  const CSize size = picture.GetBitmapDimension();
  // A point at mid-height near the right edge, away from the messages that OnPaint writes at (10,
  // 10).
  const COLORREF mapBackground = picture.pixel(size.cx - 40, size.cy / 2);
  EXPECT_EQ(mapBackground, RGB(0, 0, 0));  // the map's own black frame

  data.data->setProcessing(1);
  CBitmap busy;
  ASSERT_TRUE(afxui::renderWindow(&dlg.map, busy));
  // While the dataset is busy OnPaint returns after its text, so the black picture must not appear
  // here.
  EXPECT_NE(busy.pixel(size.cx - 40, size.cy / 2), RGB(0, 0, 0));  // only the text is painted
  data.data->setProcessing(0);

  CArrayMEDataSetqv empty;
  dlg.map.setDrawMEGData(&empty);
  // The pointer is cleared as well, so that the map can't go on with the dataset it had before.
  dlg.map.megData = nullptr;
  CBitmap none;
  ASSERT_TRUE(afxui::renderWindow(&dlg.map, none));
  EXPECT_NE(none.pixel(size.cx - 40, size.cy / 2), RGB(0, 0, 0));
  // Counts the pixels around (10, 10) that differ from the background; more than twenty show that
  // a message was really written.
  int text = 0;
  for (int y = 8; y < 26; ++y)
    for (int x = 8; x < 90; ++x) text += none.pixel(x, y) != none.pixel(size.cx - 40, size.cy / 2);
  EXPECT_GT(text, 20);
}

TEST(DlgContourMapEeg, ShowsTheElectrodes) {
  std::vector<maptest::Sensor> electrodes;
  for (int i = 0; i < 32; ++i)
    electrodes.emplace_back(50 + 40 * std::cos(i * 0.7) * std::sqrt(i / 32.0), 45 + 40 * std::sin(i * 0.7) * std::sqrt(i / 32.0),
                            std::cos(i * 0.7), 302);
  MapData data(electrodes);
  CDlgContourMapEeg dlg;
  ASSERT_TRUE(dlg.Create(CDlgContourMapEeg::IDD, nullptr));
  EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialogEx)));
  // Type 1 picks the electrodes, where the MEG fixture uses 0.
  dlg.map.channelType = 1;
  dlg.map.setDrawMEGData(&data.list);
  ASSERT_EQ(dlg.map.rebuildMap(), 1);
  dlg.loadMapSettings();
  EXPECT_EQ(dlg.map.grid.sensorCount, 32);
  CString caption;
  dlg.GetWindowText(caption);
  // Just the beginning is compared, since the rest depends on the computed grid and values.
  EXPECT_EQ(caption.Left(9), CString("Map Size:"));
  // There is no fixture to close this window, so the test does it while the data still exists.
  dlg.DestroyWindow();
}
