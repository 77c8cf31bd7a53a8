// Tests of the topographic wave dialogs driven without a screen, on a stand-in map control that
// records what the dialog asks of it: the boxes read from and written to the control, the
// stretch held within the data, the arrows, the menu, clicks and resizing, and the facade's show
// and refresh.
#include "display/wave2d/DlgTopographicWave.h"

#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using drawtest::SmallData;

namespace {

// Checks the modeless wave dialogs through their controls and window messages, with StandInMap in
// place of the real map. The dialog reads and writes the map's settings through the references the
// map returns, and operations such as a rebuild are noted by name in the order they arrive. Waves
// puts a dialog, its map and a dataset together and clears those notes, so a test sees only what
// it causes itself. The last test goes through the facade instead, which gets its maps from a
// replaceable maker.
enum : int {
  IDC_SIZE = 1014, IDC_DURATION = 1016, IDC_START = 1027, IDC_END = 1028, IDC_START_TIME = 1029, IDC_END_TIME = 1030,
  IDC_AUTOFIT = 3024, IDC_NAMES = 3025, IDC_SENSORS = 3026, IDC_ZOOM_TIME = 3037, IDC_ZOOM_AMPLITUDE = 3043,
  IDC_SENSOR_SIZE = 3047, IDC_RESET = 3091, IDC_GET_SELECT = 3092, IDC_RADIOLOGY = 3103, IDC_APPLY = 3009,
  IDC_ZOOM_AMPLITUDE_SPIN = 3171, IDC_ZOOM_TIME_SPIN = 3172, IDC_SENSOR_SIZE_SPIN = 3173,
};

// A map control that keeps the settings and writes down the operations asked of it.
class StandInMap : public CTopographicWaveMap {
 public:
  // The window behind window(); tests read its rectangle to place clicks and to check resizing.
  CStatic control;
  int channelType_ = 0, waveMode_ = 0, colourMode_ = 1, autoLevel_ = 1, showSensors_ = 1, showSensorNames_ = 1;
  int mirrorX_ = 0, sensorRadius_ = 2, showTimeInfo_ = 1, workMode_ = 1, sensorPenWidth_ = 1;
  int spatialNameColours_ = 0, nameLength_ = 1, wavesFromSensor_ = 0;
  // Both ends are included, so the default stretch 0 to 20 holds 21 samples.
  INT64 waveBegin_ = 0, waveEnd_ = 20;
  double waveTimeZoom_ = 1.0, waveAmplitudeZoom_ = 0.001;
  CPen wavePen_{PS_SOLID, 1, RGB(0, 0, 0)}, waveColourPen_{PS_SOLID, 1, RGB(0, 255, 0)};
  CArrayMEDataSetqv* list = nullptr;
  CMEGDataqv* data = nullptr;
  CMDTrialqv* current = nullptr;
  // Names of the noted operations, oldest first. Setting changes, sensor sizes, picks and menus do
  // not appear here, so exact comparisons of this list are about drawing work only.
  std::vector<std::string> calls;
  struct Pick {
    CPoint point;
    bool mirror, select, show;
  };
  std::vector<Pick> picks;
  std::vector<CPoint> menus;

  CWnd& window() override { return control; }
  int& channelType() override { return channelType_; }
  int& waveMode() override { return waveMode_; }
  int& colourMode() override { return colourMode_; }
  int& autoLevel() override { return autoLevel_; }
  int& showSensors() override { return showSensors_; }
  int& showSensorNames() override { return showSensorNames_; }
  int& mirrorX() override { return mirrorX_; }
  int& sensorRadius() override { return sensorRadius_; }
  int& showTimeInfo() override { return showTimeInfo_; }
  int& workMode() override { return workMode_; }
  int& sensorPenWidth() override { return sensorPenWidth_; }
  int& spatialNameColours() override { return spatialNameColours_; }
  int& nameLength() override { return nameLength_; }
  int& wavesFromSensor() override { return wavesFromSensor_; }
  INT64& waveBegin() override { return waveBegin_; }
  INT64& waveEnd() override { return waveEnd_; }
  double& waveTimeZoom() override { return waveTimeZoom_; }
  double& waveAmplitudeZoom() override { return waveAmplitudeZoom_; }
  CPen& wavePen() override { return wavePen_; }
  CPen& waveColourPen() override { return waveColourPen_; }
  CMEGDataqv* megData() override { return data; }
  CMDTrialqv* trial() override { return current; }
  // Notes the binding itself instead of using note(), because it returns 0 where note() returns 1.
  // The data and trial pointers are refreshed at once, so megData() and trial() answer for the new
  // list right after the call.
  int setDrawMEGData(CArrayMEDataSetqv* l) override {
    calls.push_back("bind");
    list = l;
    updateMEGData();
    return 0;
  }
  // Without a list the data pointer keeps its value; without data the trial becomes null and the
  // result is 0.
  int updateMEGData() override {
    if (list) data = list->getSessionData(-1);
    current = data ? data->getTrialqv(-1) : nullptr;
    return current ? 1 : 0;
  }
  int releaseMemoryDC() override { return note("release"); }
  int resetField() override { return note("resetField"); }
  int resetGrid() override { return note("resetGrid"); }
  int rebuildMap() override { return note("rebuild"); }
  int computeGridValues() override { return note("values"); }
  int project2DPlane(int type, int force) override { return note("project " + std::to_string(type) + " " + std::to_string(force)); }
  // Raises a radius of zero or less to 1 and returns the radius really kept, so a caller can show
  // that value rather than the one it asked for.
  int setSensorSize(int radius) override {
    sensorRadius_ = radius <= 0 ? 1 : radius;
    return sensorRadius_;
  }
  int chooseSensorNameFont() override { return note("font"); }
  int pickSensor(CPoint p, bool mirror, bool select, bool show) override {
    picks.push_back({p, mirror, select, show});
    return 1;
  }
  // Keeps only the client point, which is what the click test compares; the screen point is
  // dropped.
  int showContextMenu(CPoint, CPoint clientPoint) override {
    menus.push_back(clientPoint);
    return 1;
  }

 private:
  int note(const std::string& what) {
    calls.push_back(what);
    return 1;
  }
};

// A dialog on a stand-in map, with a dataset of 1200 samples at 1000 Hz and the selection 100..300.
struct Waves {
  // The dialog takes ownership of the map, and the raw pointer taken before the move stays usable
  // while the dialog lives. The dialog is declared last in the struct, so it is destroyed before
  // the dataset its map points to.
  explicit Waves(bool eeg = false) : a(1, 2, 1200) {
    auto owned = std::make_unique<StandInMap>();
    map = owned.get();
    if (eeg)
      dlg = std::make_unique<CDlgTopographicWaveEeg>(std::move(owned));
    else
      dlg = std::make_unique<CDlgTopographicWaveMeg>(std::move(owned));
    // The selection has to be in place before readMapSettings below, which fills the caption that
    // shows it.
    a.data->setSelect(100, 300);
    dlg->Create(eeg ? static_cast<UINT>(CDlgTopographicWaveEeg::IDD) : static_cast<UINT>(CDlgTopographicWaveMeg::IDD));
    map->setDrawMEGData(&a.list);
    // Drops the "bind" note of the line above, so that tests start from an empty list.
    map->calls.clear();
    dlg->ShowWindow(SW_SHOW);
    // The list was bound on the map directly, behind the dialog's back, so the dialog has to read
    // the settings again to fill its boxes and caption.
    dlg->readMapSettings();
  }
  CString caption() {
    CString c;
    dlg->GetWindowText(c);
    return c;
  }
  SmallData a;
  StandInMap* map = nullptr;
  std::unique_ptr<CDlgTopographicWave> dlg;
};

TEST(TopographicWaveDialog, ShowsTheMapSettingsAndTheDataInTheCaption) {
  Waves w;
  EXPECT_EQ(w.caption(), CString("Wave Size:(0~1200) Main Select:(100~300)"));
  EXPECT_EQ(testsupport::checkOf(*w.dlg, IDC_SENSORS), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(*w.dlg, IDC_AUTOFIT), BST_CHECKED);
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_SENSOR_SIZE), CString("2"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_ZOOM_AMPLITUDE), CString("0.001"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_START), CString("0"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_END), CString("20"));
  // Counts both ends: 20 - 0 + 1.
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_SIZE), CString("21"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_END_TIME), CString("20"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_DURATION), CString("21"));  // 20 - 0 + one sample of 1 ms
  EXPECT_EQ(w.dlg->title, CString("MEG Topographic Waveforms"));

  // Without data the caption says so, for both dialogs.
  for (bool eeg : {false, true}) {
    // A new map with no list bound: its data and trial pointers are null, which is the state the
    // caption has to report.
    auto map = std::make_unique<StandInMap>();
    std::unique_ptr<CDlgTopographicWave> dlg;
    if (eeg) dlg = std::make_unique<CDlgTopographicWaveEeg>(std::move(map));
    else dlg = std::make_unique<CDlgTopographicWaveMeg>(std::move(map));
    dlg->Create(eeg ? static_cast<UINT>(CDlgTopographicWaveEeg::IDD) : static_cast<UINT>(CDlgTopographicWaveMeg::IDD));
    dlg->readMapSettings();
    CString c;
    dlg->GetWindowText(c);
    EXPECT_EQ(c, CString("Find no MEG wave"));
  }
}

TEST(TopographicWaveDialog, TheStretchStaysWithinTheData) {
  Waves w;
  testsupport::typeInto(*w.dlg, IDC_END, "5000");
  // The last valid sample of 1200 is 1199, and the box is rewritten with the value that was kept.
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_END), CString("1199"));
  EXPECT_EQ(w.map->waveEnd_, 1199);
  testsupport::typeInto(*w.dlg, IDC_START, "-40");
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_START), CString("0"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_SIZE), CString("1200"));
  // An end below the start stays as typed.
  testsupport::typeInto(*w.dlg, IDC_START, "500");
  // Only the data limits are enforced, not the order of the ends, so the size can turn negative:
  // 300 - 500 + 1 = -199.
  testsupport::typeInto(*w.dlg, IDC_END, "300");
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_END), CString("300"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_SIZE), CString("-199"));

  testsupport::clickButton(*w.dlg, IDC_GET_SELECT);
  EXPECT_EQ(w.map->waveBegin_, 100);
  EXPECT_EQ(w.map->waveEnd_, 300);
  // The selection 100 to 300 is taken with both ends: 300 - 100 + 1 = 201 samples.
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_SIZE), CString("201"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_START_TIME), CString("100"));

  // The new start and end go through their change step, which hands a zoom typed without an
  // arrow (its box has no handler of its own) to the map as well.
  testsupport::typeInto(*w.dlg, IDC_ZOOM_AMPLITUDE, "0.25");
  EXPECT_EQ(w.map->waveAmplitudeZoom_, 0.001);
  testsupport::clickButton(*w.dlg, IDC_GET_SELECT);
  EXPECT_EQ(w.map->waveAmplitudeZoom_, 0.25);
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_ZOOM_AMPLITUDE), CString("0.25"));
}

TEST(TopographicWaveDialog, ArrowsChangeTheSensorSizeAndTheZooms) {
  Waves w;
  testsupport::pressSpin(*w.dlg, IDC_SENSOR_SIZE_SPIN, true);
  EXPECT_EQ(w.map->sensorRadius_, 3);
  // Five steps of one down from 3 would end at -2; the radius has to stop at 1, and the box has to
  // show the kept value.
  for (int k = 0; k < 5; ++k) testsupport::pressSpin(*w.dlg, IDC_SENSOR_SIZE_SPIN, false);
  EXPECT_EQ(w.map->sensorRadius_, 1);  // never below 1
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_SENSOR_SIZE), CString("1"));
  testsupport::pressSpin(*w.dlg, IDC_ZOOM_TIME_SPIN, true);  // the right arrow
  EXPECT_EQ(w.map->waveTimeZoom_, 2.0);
  testsupport::pressSpin(*w.dlg, IDC_ZOOM_AMPLITUDE_SPIN, false);
  // The amplitude zoom is halved by the down arrow, 0.001 to 0.0005, and not lowered by a fixed
  // step, which would soon reach zero on so small a value.
  EXPECT_EQ(w.map->waveAmplitudeZoom_, 0.0005);
  EXPECT_EQ(testsupport::textOf(*w.dlg, IDC_ZOOM_AMPLITUDE), CString("0.0005"));
  // Typing a size takes it to the map.
  testsupport::typeInto(*w.dlg, IDC_SENSOR_SIZE, "6");
  EXPECT_EQ(w.map->sensorRadius_, 6);
}

TEST(TopographicWaveDialog, ApplyResetAndTheChecks) {
  Waves w;
  testsupport::setChecked(*w.dlg, IDC_RADIOLOGY, BST_CHECKED);
  EXPECT_EQ(w.map->mirrorX_, 1);
  testsupport::setChecked(*w.dlg, IDC_SENSORS, BST_UNCHECKED);
  EXPECT_EQ(w.map->showSensors_, 0);
  // Typing alone leaves the zoom in the box; Apply is what carries it to the map.
  testsupport::typeInto(*w.dlg, IDC_ZOOM_TIME, "3");
  w.map->calls.clear();
  testsupport::clickButton(*w.dlg, IDC_APPLY);
  EXPECT_EQ(w.map->waveTimeZoom_, 3.0);
  // The whole list is compared, so both the order and the absence of further work count: the old
  // memory DC goes first and the rebuild comes last, after field and grid are reset.
  EXPECT_EQ(w.map->calls, (std::vector<std::string>{"release", "resetField", "resetGrid", "rebuild"}));
  w.map->calls.clear();
  testsupport::setChecked(*w.dlg, IDC_AUTOFIT, BST_UNCHECKED);  // "Autofit" applies too
  EXPECT_EQ(w.map->autoLevel_, 0);
  EXPECT_EQ(w.map->calls.back(), "rebuild");
  w.map->calls.clear();
  testsupport::clickButton(*w.dlg, IDC_RESET);
  // Reset starts with a forced projection, noted as type -1 and force 1, and then goes through the
  // same field, grid and rebuild steps as Apply.
  EXPECT_EQ(w.map->calls, (std::vector<std::string>{"project -1 1", "resetField", "resetGrid", "rebuild"}));
}

TEST(TopographicWaveDialog, MenuCommandsSetTheMapsViewOptions) {
  Waves w;
  // A zero high word and a zero last parameter mark the message as a menu command. That matters
  // for 3171 and 3172, which are also the numbers of two arrow controls in the enum above.
  // SendMessage returns after the handler has run, so the map can be checked at once.
  const auto command = [&](UINT id) { w.dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); };
  command(3100);
  EXPECT_EQ(w.map->wavesFromSensor_, 1);
  command(3115);
  EXPECT_EQ(w.map->showTimeInfo_, 0);
  command(3172);
  EXPECT_EQ(w.map->colourMode_, 1);
  command(3171);
  EXPECT_EQ(w.map->colourMode_, 0);
  command(3129);
  EXPECT_EQ(w.map->workMode_, 2);
  // One command sets two things here: the work mode goes from 1 to 2 and the sensor pen width from
  // 1 to 4.
  EXPECT_EQ(w.map->sensorPenWidth_, 4);
  command(3135);
  EXPECT_EQ(w.map->workMode_, 3);
  command(3124);
  EXPECT_EQ(w.map->sensorPenWidth_, 3);
  command(3134);
  EXPECT_EQ(w.map->spatialNameColours_, 1);
  command(3139);
  EXPECT_EQ(w.map->nameLength_, 2);
  command(3136);
  EXPECT_EQ(w.map->calls.back(), "font");
  // The pen commands open the pen dialog on the map's pens.
  testsupport::DialogScript pens;
  pens.then([](CDialog& d) {
    testsupport::chooseItem(d, 3017, 1);
    testsupport::clickButton(d, 3015);
  });
  command(3174);
  // The pen started with width 1, so the choice made in the pen dialog has reached the map's own
  // pen.
  EXPECT_EQ(w.map->waveColourPen_.logPen().lopnWidth.x, 2);
}

TEST(TopographicWaveDialog, ClicksPickSensorsAndTheMenuFollowsAClickOnTheMap) {
  Waves w;
  CRect r;
  w.map->control.GetWindowRect(&r);
  // Mouse messages carry points in the dialog's client area, so the map's rectangle is converted
  // to the same coordinates before clicks are placed in it.
  w.dlg->ScreenToClient(&r);
  // A right click before a left click on the map opens no menu.
  w.dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.dlg->m_hWnd), MAKELPARAM(50, 50));
  EXPECT_TRUE(w.map->menus.empty());
  w.map->workMode_ = 3;
  w.dlg->SendMessage(WM_LBUTTONDOWN, 0x0004 /* Shift */, makePointLParam(r.left + 30, r.top + 40));
  ASSERT_EQ(w.map->picks.size(), 1u);
  // The point is handed on relative to the map's own corner: the click at left + 30, top + 40
  // becomes (30, 40).
  EXPECT_EQ(w.map->picks[0].point, CPoint(30, 40));
  EXPECT_TRUE(w.map->picks[0].select);
  EXPECT_TRUE(w.map->picks[0].show);
  w.dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.dlg->m_hWnd), MAKELPARAM(50, 50));
  ASSERT_EQ(w.map->menus.size(), 1u);
  // The menu gets the place of the last left click on the map, not the (50, 50) sent with the
  // right click.
  EXPECT_EQ(w.map->menus[0], CPoint(30, 40));
  // A click beside the map picks no menu either.
  w.dlg->SendMessage(WM_LBUTTONDOWN, 0, makePointLParam(r.left - 3, r.top - 3));
  w.dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.dlg->m_hWnd), MAKELPARAM(50, 50));
  EXPECT_EQ(w.map->menus.size(), 1u);
}

TEST(TopographicWaveDialog, TheMenuBarSetsTheWorkModeAndTheCursorShowsIt) {
  Waves w;
  constexpr int IDC_MAP = 3075;
  struct Case {
    UINT command;
    int workMode;
    UINT cursor;  // 0: the default one
  };
  // Mode 1 comes last on purpose of the check: the dialog has to return from a special cursor to
  // the default one, not merely start with it.
  for (const Case& c : {Case{3129, 2, 3101}, Case{3135, 3, 3133}, Case{3127, 1, 0}}) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*w.dlg, c.command));
    EXPECT_EQ(w.map->workMode_, c.workMode);
    // The pointer is put over the map first, because the cursor asked for next is the one shown
    // there.
    ASSERT_TRUE(afxui::input::pointAt(*w.dlg, IDC_MAP));
    EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(*w.dlg, IDC_MAP)), c.cursor);
  }
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*w.dlg, 3172));  // "Background Black"
  EXPECT_EQ(w.map->colourMode_, 1);
}

TEST(TopographicWaveDialog, ResizingLetsTheMapFollowWithATenPixelBorder) {
  Waves w;
  CRect before;
  w.map->control.GetWindowRect(&before);
  w.dlg->ScreenToClient(&before);
  testsupport::resizeClient(*w.dlg, 800, 600);
  CRect after;
  w.map->control.GetWindowRect(&after);
  w.dlg->ScreenToClient(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  // The right and bottom edges keep 10 pixels to the client area, 800 - 10 and 600 - 10, while the
  // top left corner stays where it was.
  EXPECT_EQ(after.right, 790);
  EXPECT_EQ(after.bottom, 590);
  EXPECT_EQ(w.map->calls.back(), "release");
}

TEST(TopographicWaveDialog, TheFacadeShowsAndRefreshesThemWithTheirMapType) {
  CMEGShow2DFaceqv face;
  SmallData a(1, 2, 300);
  // No map control to be had: nothing is shown.
  const auto previous = wave2d::setTopographicWaveMapMaker([] { return std::unique_ptr<CTopographicWaveMap>(); });
  EXPECT_EQ(face.showTopographicWaveDlgMeg(nullptr, &a.list), 0);
  EXPECT_EQ(face.topoWaveDlgMeg, nullptr);
  wave2d::setTopographicWaveMapMaker([] { return std::unique_ptr<CTopographicWaveMap>(new StandInMap); });
  EXPECT_EQ(face.updateTopographicWaveDlgEeg(), 0);  // never shown
  for (bool eeg : {false, true}) {
    SCOPED_TRACE(eeg);
    EXPECT_EQ(eeg ? face.showTopographicWaveDlgEeg(nullptr, &a.list) : face.showTopographicWaveDlgMeg(nullptr, &a.list), 1);
    CDlgTopographicWave* dlg = eeg ? static_cast<CDlgTopographicWave*>(face.topoWaveDlgEeg) : face.topoWaveDlgMeg;
    ASSERT_TRUE(dlg);
    // The cast holds because the maker set above hands out nothing but StandInMap objects.
    auto& map = static_cast<StandInMap&>(dlg->map());
    EXPECT_EQ(map.channelType_, eeg ? 1 : 0);
    EXPECT_EQ(map.waveMode_, 1);
    EXPECT_EQ(map.colourMode_, 0);
    EXPECT_EQ(map.list, &a.list);
    // The list is bound before the rebuild, which therefore works on the new data.
    EXPECT_EQ(map.calls, (std::vector<std::string>{"bind", "release", "rebuild"}));
    EXPECT_TRUE(dlg->IsWindowVisible());
    map.calls.clear();
    EXPECT_EQ(eeg ? face.updateTopographicWaveDlgEeg() : face.updateTopographicWaveDlgMeg(), 1);
    // A refresh computes the grid values again but neither binds nor rebuilds, unlike showing the
    // dialog.
    EXPECT_EQ(map.calls, (std::vector<std::string>{"release", "values"}));
    // Shown again: the same dialog, bound anew.
    eeg ? face.showTopographicWaveDlgEeg(nullptr, &a.list) : face.showTopographicWaveDlgMeg(nullptr, &a.list);
    EXPECT_EQ(eeg ? static_cast<CDlgTopographicWave*>(face.topoWaveDlgEeg) : face.topoWaveDlgMeg, dlg);
    // A hidden dialog still exists but is not refreshed: the update reports 0, as it does for one
    // never shown.
    dlg->ShowWindow(SW_HIDE);
    EXPECT_EQ(eeg ? face.updateTopographicWaveDlgEeg() : face.updateTopographicWaveDlgMeg(), 0);
  }
  wave2d::setTopographicWaveMapMaker(previous);
}

}  // namespace
