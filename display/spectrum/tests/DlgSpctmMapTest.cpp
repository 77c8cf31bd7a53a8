// The contour field/line and topographic flags windows driven without a screen: the sweep of
// the animation and its stops, mouse drags of the window (the field following it), the
// autofit without settings, the display kinds, the frame size, menu commands and the
// double-click that opens a sensor's spectrogram.
#include "display/spectrum/DlgSpctmMap.h"

#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "display/contourmap/DlgMapFrameSettings.h"
#include "display/spectrum/DlgSpctm1C.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spectest::SpectrumData;
using namespace spctmmap;

namespace {

// Five sensors of 100 x 20 points, v = (c + 1)(t + 1) + f.
struct MapData {
  MapData() : data(5, 100, 20, [](int c, INT64 t, INT64 f) { return (c + 1.0) * (t + 1.0) + f; }) {
    data.setLayout({{0, 0}, {100, 0}, {0, 100}, {100, 100}, {50, 50}});
  }
  SpectrumData data;
};

class MapWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(face.showMegSpctmDlgActCntMpFieldLine(&m.data.list, nullptr), 1);
    ASSERT_EQ(face.showMegSpctmDlgActCntMp(&m.data.list, nullptr), 1);
    lines = face.m_dlgMegFieldLineAct;
    flags = face.m_dlgMegCntMapAct;
    // As on the screen, both maps have been painted once: the grid is built and the drawer
    // bound to the list.
    CBitmap shown;
    ASSERT_TRUE(afxui::renderWindow(&lines->m_map, shown));
    ASSERT_TRUE(afxui::renderWindow(&flags->m_map, shown));
    ASSERT_GT(lines->m_map.m_grid.columns, 0);
  }
  // A dialog point at a map point.
  static CPoint onMap(CDlgSpctmMap& d, CPoint p) {
    CRect r;
    d.m_map.GetWindowRect(&r);
    d.ScreenToClient(&r);
    return CPoint(r.left + p.x, r.top + p.y);
  }
  static void type(CDlgSpctmMap& d, int id, const char* text) { testsupport::typeInto(d, id, CString(text)); }
  void tick(CDlgSpctmMap& d) { d.SendMessage(WM_TIMER, animationTimer, 0); }

  testsupport::MessageBoxRecorder boxes;
  MapData m;
  CMEGSpctmShow2DFaceqv face;
  CDlgMegSpctmContourFieldLine* lines = nullptr;
  CDlgMegSpctmTopographicFlags* flags = nullptr;
};

TEST_F(MapWindows, TheFieldLineSweepKeepsTheTypedWidths) {
  EXPECT_EQ(lines->m_title, CString("Spectral Contourmap: Active  time window"));
  type(*lines, IDC_TIME_BEGIN, "5");
  type(*lines, IDC_TIME_END, "9");
  type(*lines, IDC_STEP_X, "2");
  testsupport::clickButton(*lines, IDC_START);
  EXPECT_EQ(lines->m_running, 1);
  EXPECT_EQ(testsupport::textOf(*lines, IDC_START), CString("Stop"));
  tick(*lines);
  EXPECT_EQ(lines->m_timeBegin, 7);
  EXPECT_EQ(lines->m_timeEnd, 11);
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 7);
  EXPECT_EQ(face.m_drawer.m_endTimeIdx, 11);
  EXPECT_EQ(testsupport::textOf(*lines, IDC_START), CString("Stop..."));
  EXPECT_EQ(testsupport::textOf(*lines, IDC_TIME_RANGE), CString("7.000~11.000ms"));
  // At the end of the time axis the sweep goes on at time 0, one frequency step up.
  type(*lines, IDC_TIME_BEGIN, "98");
  tick(*lines);
  EXPECT_EQ(lines->m_timeBegin, 0);
  EXPECT_EQ(lines->m_timeEnd, 4);
  EXPECT_EQ(lines->m_freqBegin, 10);
  // A step of 0 stops it.
  type(*lines, IDC_STEP_X, "0");
  tick(*lines);
  EXPECT_EQ(lines->m_running, 0);
  EXPECT_EQ(testsupport::textOf(*lines, IDC_START), CString("Start"));
  // The field follows the sweep.
  type(*lines, IDC_STEP_X, "10");
  testsupport::clickButton(*lines, IDC_START);
  const double before = lines->m_map.m_grid.sensorMin;
  tick(*lines);
  EXPECT_NE(lines->m_map.m_grid.sensorMin, before);
  testsupport::clickButton(*lines, IDC_START);
  EXPECT_EQ(lines->m_running, 0);
}

TEST_F(MapWindows, ADragMovesTheFieldLineWindowAndTheFieldFollows) {
  type(*lines, IDC_FREQ_BEGIN, "2");
  type(*lines, IDC_FREQ_END, "6");
  testsupport::clickButton(*lines, IDC_MOVE);
  lines->m_map.updateFieldAndLines();
  const double before = lines->m_map.m_grid.sensorMin;
  afxui::input::mouseDown(*lines, onMap(*lines, CPoint(100, 100)));
  afxui::input::mouseMove(*lines, onMap(*lines, CPoint(110, 100)));
  afxui::input::mouseUp(*lines, onMap(*lines, CPoint(110, 100)));
  EXPECT_EQ(lines->m_timeBegin, 5);
  EXPECT_EQ(lines->m_timeEnd, 5);
  EXPECT_EQ(lines->m_freqBegin, 2);
  EXPECT_EQ(lines->m_freqEnd, 6);
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 5);
  EXPECT_NE(lines->m_map.m_grid.sensorMin, before);
  // Upward raises the frequency, within the data and keeping the span.
  afxui::input::mouseDown(*lines, onMap(*lines, CPoint(100, 100)));
  afxui::input::mouseMove(*lines, onMap(*lines, CPoint(100, 0)));
  afxui::input::mouseUp(*lines, onMap(*lines, CPoint(100, 0)));
  EXPECT_EQ(lines->m_freqBegin, 15);
  EXPECT_EQ(lines->m_freqEnd, 19);
}

// The arrow keys move the drawer's window only from the map: a key offered with the map
// focused moves it by one step (the map's own handling, nothing added by the window), and an
// arrow typed into an edit of the window stays with the edit.
TEST_F(MapWindows, ArrowKeysMoveTheWindowOnlyFromTheMap) {
  type(*lines, IDC_STEP_X, "3");
  face.m_drawer.m_beginTimeIdx = 10;
  ASSERT_TRUE(afxui::input::pressKey(*lines, IDC_STEP_X, VK_RIGHT));
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 10);
  MSG key;
  key.hwnd = lines->m_map.GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = VK_RIGHT;
  CWnd::WalkPreTranslateTree(nullptr, &key);
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 13);
}

TEST_F(MapWindows, AutofitWithoutSettingsTakesHalfTheLargerMagnitude) {
  SpectrumData d(2, 4, 3, [](int c, INT64, INT64) { return c ? 8.0 : -2.0; });
  d.setLayout({{0, 0}, {100, 100}});
  lines->m_settings = nullptr;
  lines->m_map.m_dataSets = &d.list;
  face.m_drawer.setDrawMEGData(&d.list);
  testsupport::clickButton(*lines, IDC_AUTOFIT);
  EXPECT_DOUBLE_EQ(face.m_drawer.m_stdMax, 4);
  EXPECT_DOUBLE_EQ(face.m_drawer.m_stdThreshold, 0);
  SpectrumData flat(2, 4, 3, [](int, INT64, INT64) { return 3.0; });
  lines->m_map.m_dataSets = &flat.list;
  testsupport::clickButton(*lines, IDC_AUTOFIT);
  EXPECT_EQ(boxes.last(), CString("Spectral data range error!"));
  EXPECT_DOUBLE_EQ(face.m_drawer.m_stdMax, 4);
  lines->m_map.m_dataSets = &m.data.list;
  // With its settings window the map lets that window fit the range.
  lines->m_settings = face.m_dlgMegStdSet;
  face.m_drawer.m_stdMax = 0;
  testsupport::clickButton(*lines, IDC_AUTOFIT);
  EXPECT_GT(face.m_drawer.m_stdMax, 0);
}

TEST_F(MapWindows, DisplayKindsMenuCommandsAndTheFrameSize) {
  EXPECT_EQ(testsupport::itemsOf(*lines, IDC_FIELD_LINE), (std::vector<CString>{"Fields", "Lines", "Both"}));
  CBitmap shown;
  afxui::renderWindow(&lines->m_map, shown);
  ASSERT_NE(lines->m_map.m_memDC, nullptr);
  testsupport::chooseItem(*lines, IDC_FIELD_LINE, 2);
  EXPECT_EQ(lines->m_map.m_displayMode, 2);
  EXPECT_EQ(lines->m_map.m_memDC, nullptr);
  EXPECT_TRUE(lines->m_map.m_contourLines.hasContourLines());
  auto command = [&](UINT id) { lines->SendMessage(WM_COMMAND, id, 0); };
  command(ID_SWITCH_SENSOR_VIEW);
  EXPECT_EQ(lines->m_map.m_workMode, 3);
  EXPECT_EQ(lines->m_map.m_sensorPenWidth, 4);
  command(2127);
  EXPECT_EQ(lines->m_map.m_sensorPenWidth, 2);
  command(ID_LEFT_4);
  EXPECT_EQ(lines->m_map.m_nameLength, 2);
  command(ID_SPATIAL_COLOR);
  EXPECT_EQ(lines->m_map.m_spatialNameColor, 1);
  command(ID_SWITCH_FIELD_SCALE);
  EXPECT_EQ(lines->m_map.m_showColorScale, 0);
  EXPECT_EQ(testsupport::checkOf(*lines, IDC_SCALE), 0);
  command(ID_SWITCH_LINE_COLOR);
  EXPECT_EQ(lines->m_map.m_colorLines, 0);
  command(ID_SHOW_HEAD);
  EXPECT_EQ(lines->m_map.m_showHead, 1);
  command(ID_TYPICAL_VIEW);
  EXPECT_EQ(lines->m_map.m_workMode, 1);
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::setChecked(d, CDlgMapFrameSettings::IDC_AUTOFIT, 1);
    testsupport::typeInto(d, CDlgMapFrameSettings::IDC_SIZE, CString("200"));
    testsupport::clickButton(d, IDOK);
  });
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  command(ID_SET_FRAME_SIZE);
  EXPECT_EQ(lines->m_map.m_stdProjection, 1);
  EXPECT_EQ(lines->m_map.m_layoutSize, 200);
  command(ID_SET_FRAME_SIZE);
  EXPECT_EQ(lines->m_map.m_layoutSize, 200);
  // Settings typed in are held where they can be drawn.
  type(*lines, IDC_SENSOR_SIZE, "-5");
  EXPECT_EQ(lines->m_sensorSize, 0);
  type(*lines, IDC_LEVELS, "0");
  EXPECT_EQ(lines->m_map.m_contourLevels, 1);
}

// Both windows show their command menus as menu bars; the flags window's lacks the field/line
// commands, and a command chosen on the bar reaches the window's handler.
TEST_F(MapWindows, TheMenuBarsCarryTheWindowsCommands) {
  ASSERT_NE(lines->GetMenu(), nullptr);
  ASSERT_NE(flags->GetMenu(), nullptr);
  CString text;
  ASSERT_GT(lines->GetMenu()->GetMenuString(ID_SWITCH_LINE_COLOR, text, MF_BYCOMMAND), 0);
  EXPECT_EQ(text, CString("Switch Contour Line Color"));
  EXPECT_LE(flags->GetMenu()->GetMenuString(ID_SWITCH_LINE_COLOR, text, MF_BYCOMMAND), 0);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*lines, ID_SWITCH_SENSOR_SELECTION));
  EXPECT_EQ(lines->m_map.m_workMode, 2);
  EXPECT_EQ(lines->m_map.m_sensorPenWidth, 4);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*lines, ID_ALL_NAME));
  EXPECT_EQ(lines->m_map.m_nameLength, 3);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*flags, ID_SPATIAL_COLOR));
  EXPECT_EQ(flags->m_map.m_spatialNameColor, 1);
  EXPECT_FALSE(afxui::input::chooseMenuCommand(*flags, ID_SHOW_HEAD));
}

TEST_F(MapWindows, ADoubleClickOpensTheSensorsSpectrogram) {
  CBitmap shown;
  afxui::renderWindow(&lines->m_map, shown);
  // The centre sensor's pixel in the map, as the frame puts it.
  const CPoint centre = lines->m_map.framePixel(50, 50, lines->m_radiologyFlag != 0);
  afxui::input::mouseDoubleClick(*lines, onMap(*lines, centre));
  EXPECT_EQ(m.data.trial()->getCurntChnlIndx(), 4);
  CDlgSpctm1C* one = face.m_dlgOneChnlAct;
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->IsWindowVisible());
  EXPECT_EQ(one->m_megSettings, face.m_dlgMegStdSet);
  EXPECT_EQ(testsupport::selectionOf(*one, CDlgSpctm1C::IDC_CHANNEL), 4);
}

// In move mode a press on the map holds the mouse until its release; picking holds nothing.
TEST_F(MapWindows, AMoveModePressHoldsTheMouseUntilItsRelease) {
  testsupport::clickButton(*lines, IDC_MOVE);
  afxui::input::mouseDown(*lines, onMap(*lines, CPoint(100, 100)));
  EXPECT_EQ(CWnd::GetCapture(), lines);
  afxui::input::mouseUp(*lines, onMap(*lines, CPoint(104, 100)));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  testsupport::clickButton(*flags, IDC_PICK);
  afxui::input::mouseDown(*flags, onMap(*flags, CPoint(100, 100)));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  afxui::input::mouseUp(*flags, onMap(*flags, CPoint(100, 100)));
}

TEST_F(MapWindows, FlagsDragsKeepTheWindowsExtentInsideTheData) {
  type(*flags, IDC_THRESHOLD, "10");  // "Time (Wide)"
  EXPECT_EQ(flags->m_map.m_flagWidth, 10);
  EXPECT_EQ(flags->m_title, CString("Spectral Topography: Active  time window"));
  face.m_drawer.m_beginTimeIdx = 0;
  afxui::input::mouseDown(*flags, onMap(*flags, CPoint(100, 100)));
  afxui::input::mouseMove(*flags, onMap(*flags, CPoint(104, 100)));
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 4);  // 2 by the drawer's move, 2 by the window's
  afxui::input::mouseMove(*flags, onMap(*flags, CPoint(400, 100)));
  afxui::input::mouseUp(*flags, onMap(*flags, CPoint(400, 100)));
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 89);
  EXPECT_EQ(face.m_drawer.m_endTimeIdx, 98);
}

TEST_F(MapWindows, TheFlagsAnimationStopsOnAStepOfZero) {
  face.m_drawer.m_beginTimeIdx = 0;
  face.m_drawer.m_endTimeIdx = 9;
  testsupport::clickButton(*flags, IDC_START);
  tick(*flags);
  EXPECT_EQ(face.m_drawer.m_beginTimeIdx, 10);
  EXPECT_EQ(flags->m_running, 1);
  type(*flags, IDC_STEP_Y, "0");
  tick(*flags);
  EXPECT_EQ(flags->m_running, 0);
  EXPECT_EQ(testsupport::textOf(*flags, IDC_START), CString("Start"));
  // A hidden window stops it as well.
  type(*flags, IDC_STEP_Y, "3");
  testsupport::clickButton(*flags, IDC_START);
  flags->ShowWindow(SW_HIDE);
  tick(*flags);
  EXPECT_EQ(flags->m_running, 0);
}

}  // namespace

namespace {

// The work mode shows its cursor over the whole window: picking and switching a selection the
// cross, moving four arrows, switching a sensor's view the ringed cross.
TEST_F(MapWindows, EachWorkModeHasItsCursor) {
  const struct {
    UINT command;
    int button;
    UINT cursor;
  } cases[] = {{ID_TYPICAL_VIEW, 0, 2050},
               {ID_SWITCH_SENSOR_SELECTION, 0, 2136},
               {ID_SWITCH_SENSOR_VIEW, 0, 2151},
               {0, IDC_PICK, 2136},
               {0, IDC_MOVE, 2050}};
  for (CDlgSpctmMap* d : {static_cast<CDlgSpctmMap*>(lines), static_cast<CDlgSpctmMap*>(flags)}) {
    for (const auto& c : cases) {
      if (c.command) d->SendMessage(WM_COMMAND, c.command, 0);
      if (c.button) testsupport::clickButton(*d, c.button);
      for (int over : {static_cast<int>(IDC_MAP), static_cast<int>(IDC_APPLY)}) {
        ASSERT_TRUE(afxui::input::pointAt(*d, over)) << over;
        EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*d, over)), c.cursor)
            << c.command << "/" << c.button << " over " << over;
      }
    }
  }
}

}  // namespace
