// The "3D Neural Network Viewer" opened through its facade: binding and panel, reuse after
// closing, the panel's switches and edits, slice steps and animation, the threshold arrows, the
// menu, the region dialog, the graph-theory reports, links found again after "Update", and on EGL
// a link drawn between two known voxels.
#include "render3d/volume_source_coherence_show_3d_d3d/FaceVolumSourceCoherenShow3DDx.h"

#include "afxui/Menu.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/volume_source_coherence_show_3d_d3d/DlgNetworkAdvancedSettings.h"
#include "render3d/volume_source_coherence_show_3d_d3d/DlgVolumSourcCoherenShow3DDx.h"
#include "render3d/volume_source_coherence_show_3d_d3d/tests/VicsFixture.h"
#include "source/volume_source_coherence_image/DlgSrcCohImgManager.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgVolumSourcCoherenShow3DDx;
using namespace testsupport;

// Holds a small network and the facade that opens the viewer on it. `net` is built in SetUp and
// `face` with the fixture, so a test starts without a window and makes one through open().
class NetworkViewer : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    EngineOnProvider::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself.
    // TearDown still runs after a skip, then with `net` null.
    if (IsSkipped()) return;
    // The tests paint through the engine of the window's control (`m_pM3D`), so the fixture's own
    // one is dropped first.
    engine.reset();
    // 5 x 2 x 1 voxels 10 mm apart from (-20, -5, 0), three slices; slice 0 holds two links.
    net = std::make_unique<vicstest::NetworkData>(5, 2, 1, std::array<double, 3>{-20, -5, 0},
                                                  std::array<double, 3>{10, 10, 10}, 3);
    // The first index is the source and the second the target. The positions noted here follow the
    // index 2 * x + y: 9 = 2 * 4 + 1 is the last column and upper row, and 8 = 2 * 4 + 0 is the
    // same column in the lower row.
    net->at(0, 9) = 0.8;   // (-20, -5) to (20, 5)
    net->at(8, 1) = -0.4;  // (20, -5) to (-20, 5)
    net->at(3, 3, 1) = 0.6;
  }
  void TearDown() override {
    // The order matters: the window's control keeps a plain pointer to `net->list` and another to
    // the fixture's `window` as its owner, so the facade and its window go before the network and
    // before the base class cleans up.
    face.reset();
    net.reset();
    EngineOnProvider::TearDown();
  }
  // Can be called again after the window was closed: the facade then shows the same window, so
  // references taken from an earlier call stay good as long as `face` lives.
  D& open() {
    EXPECT_EQ(face->showDlgVlmSrcCohShow3DDx(&net->list, &window), 1);
    return *face->window();
  }
  // Serves as failure text for the message counts; last() is asked only when a message was
  // recorded.
  std::string lastBox() { return messages.count() ? messages.last().toUtf8() : std::string(); }

  std::unique_ptr<vicstest::NetworkData> net;
  std::unique_ptr<CFaceVolumSourceCoherenShow3DDxqv> face = std::make_unique<CFaceVolumSourceCoherenShow3DDxqv>();
};

// Closes the window in two ways and changes the threshold and the slice while it is hidden.
// Showing it again must pick up both changes, and a second range fit would give itself away by
// bringing back 0.4.
TEST_P(NetworkViewer, OpensBoundWithItsPanelFittedAndIsReusedAfterClosing) {
  EXPECT_EQ(face->window(), nullptr);
  D& w = open();
  EXPECT_TRUE(w.IsWindowVisible());
  CString caption;
  w.GetWindowText(caption);
  EXPECT_EQ(caption, CString("3D Neural Network Viewer"));
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  EXPECT_EQ(c.m_pArrayMEData, &net->list);
  EXPECT_EQ(c.m_pWndOwner, &window);
  EXPECT_TRUE(c.IsWindowVisible());
  // The first load fits the range over slice 0: 0 .. 0.8, threshold in the middle.
  EXPECT_DOUBLE_EQ(c.rangeMin, 0.0);
  // The fit works on absolute values: -0.4 counts as 0.4 and the unset entries as 0, so the range
  // is 0 to 0.8 and the threshold (0 + 0.8) / 2 = 0.4.
  EXPECT_DOUBLE_EQ(c.rangeMax, 0.8);
  EXPECT_DOUBLE_EQ(c.threshold, 0.4);
  // The slice text ends with the number of slices (3), not with the last index (2). The connection
  // text ends with the square of the voxel count: 5 * 2 * 1 = 10 voxels give 100.
  const struct {
    int id;
    const char* text;
  } fields[] = {{D::IDC_SLICE_RANGE, "Slice:0~3"},         {D::IDC_SLICE, "0"},
                {D::IDC_RANGE, "VSC Range:0.000~0.800"},   {D::IDC_THRESHOLD, "0.4"},
                {D::IDC_CONNECT_COUNT, "Connect Num:0~100"}, {D::IDC_CONNECT_MAX, "100"},
                {D::IDC_CONNECT_SIZE, "1"},                {D::IDC_SOURCE_SIZE, "3"},
                {D::IDC_AXIS_SIZE, "2"}};
  for (const auto& f : fields) EXPECT_EQ(textOf(w, f.id), CString(f.text)) << f.id;
  CRect view, client;
  c.GetWindowRect(&view);
  // GetWindowRect answers in screen coordinates; only after this conversion can `view.left` be
  // compared with the client width of the parent.
  w.ScreenToClient(&view);
  w.GetClientRect(&client);
  EXPECT_GT(view.left, client.Width() / 5) << "the control stands right of the panel";

  // "Exit" and the close box hide the window; showing again reuses it, reloaded but not refitted.
  for (UINT close : {UINT(WM_COMMAND), UINT(WM_CLOSE)}) {
    if (close == WM_COMMAND) w.SendMessage(WM_COMMAND, IDOK, 0);
    else w.SendMessage(WM_CLOSE);
    EXPECT_FALSE(w.IsWindowVisible()) << close;
    c.threshold = 0.25;
    // Changed behind the hidden window, so the edit can show "2" only if the panel is loaded again
    // when shown.
    net->image->setTimeSliceData(2);
    D& again = open();
    EXPECT_EQ(&again, &w);
    EXPECT_TRUE(w.IsWindowVisible());
    EXPECT_EQ(textOf(w, D::IDC_SLICE), CString("2"));
    EXPECT_DOUBLE_EQ(c.threshold, 0.25);
    EXPECT_EQ(textOf(w, D::IDC_THRESHOLD), CString("0.25"));
    // Back to slice 0, so the second way of closing starts from the same state as the first.
    net->image->setTimeSliceData(0);
  }
  EXPECT_EQ(messages.count(), 0u) << lastBox();
}

// Uses a list of its own whose trial has no network image facade. The panel must show its no-data
// texts, and the arrows, the tick and the report buttons must pass without a message.
TEST_P(NetworkViewer, WithoutANetworkImageThePanelSaysSoAndTheCommandsDoNothing) {
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  ASSERT_EQ(data->initMEGData(1, 1, 4), 1);
  list.addNewData(data);
  list.setCurrentSession(0);
  ASSERT_EQ(face->showDlgVlmSrcCohShow3DDx(&list, nullptr), 1);
  D& w = *face->window();
  const struct {
    int id;
    const char* text;
  } fields[] = {{D::IDC_SLICE_RANGE, "No Slice:0"},
                {D::IDC_RANGE, "No Range:0.000 1.000"},
                {D::IDC_CONNECT_COUNT, "No Connect:0~0"},
                {D::IDC_SLICE, "0"}};
  for (const auto& f : fields) EXPECT_EQ(textOf(w, f.id), CString(f.text)) << f.id;
  // Taken before the arrow is pressed, because the expected value below is this one plus a
  // hundredth of the range maximum, held inside the range.
  const double threshold = w.control().threshold;
  pressSpin(w, D::IDC_SPIN_SLICE, true);
  pressSpin(w, D::IDC_SPIN_THRESHOLD, true);
  // The tick is sent by hand, so the test neither starts a timer nor waits for one.
  w.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  clickButton(w, D::IDC_GT_STAT);
  clickButton(w, D::IDC_GT_ALL);
  EXPECT_EQ(w.m_resultWindow.getInfo(), CString()) << "no report";
  // The threshold steps within the default range (0 .. 1) all the same.
  EXPECT_DOUBLE_EQ(w.control().threshold, std::clamp(threshold + w.control().rangeMax / 100, 0.0, w.control().rangeMax));
  EXPECT_EQ(textOf(w, D::IDC_SLICE_RANGE), CString("No Slice:0"));
  EXPECT_EQ(messages.count(), 0u) << lastBox();
  w.SendMessage(WM_COMMAND, D::ID_MANAGER, 0);
  // Exactly one message: the manager command is the first in this test that reports the missing
  // data.
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("No Source-coherence data!"));
  // The window is closed with its facade while this list is still alive.
  face.reset();
}

// A click on a check box reaches the control at once, while the threshold typed here is taken with
// "Apply". A field that does not parse blocks both ways.
TEST_P(NetworkViewer, TheSwitchesAndApplyCopyThePanelIntoTheControl) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  // Pairs each check box with the control's field it must change. The loop flips whatever value it
  // finds, so it does not depend on the defaults.
  const struct {
    int id;
    int* setting;
  } checks[] = {{D::IDC_AUTOFIT_COLOR, &c.m_iAutofitColor}, {D::IDC_AUTOFIT_PLACE, &c.m_iAutofitPlace},
                {D::IDC_CONNECT_DIRECTION, &c.connectDirection}, {D::IDC_CONNECT_COLOR, &c.connectColor},
                {D::IDC_AXES, &c.showAxes},                    {D::IDC_FIDUCIAL, &c.showFiducials},
                {D::IDC_INFORMATION, &c.showInformation},      {D::IDC_SHOW_SOURCES, &c.showSources},
                {D::IDC_AXIS_DIRECTION, &c.axisDirection}};
  for (const auto& k : checks) {
    // Copied before the click, since `setting` points at the very field the click changes.
    const int was = *k.setting;
    setChecked(w, k.id, was ? 0 : 1);
    EXPECT_EQ(*k.setting, was ? 0 : 1) << k.id;
  }
  // "Apply" takes the threshold; the typed slice is not applied.
  typeInto(w, D::IDC_THRESHOLD, "0.3");
  typeInto(w, D::IDC_SLICE, "2");
  clickButton(w, D::IDC_APPLY);
  EXPECT_DOUBLE_EQ(c.threshold, 0.3);
  EXPECT_EQ(net->image->getTimeSliceID(), 0);
  // A field that does not parse stops the apply: nothing is stored.
  typeInto(w, D::IDC_THRESHOLD, "0.1");
  typeInto(w, D::IDC_AXIS_SIZE, "wide");
  const int axes = c.showAxes;
  // The check box applies the panel as well, so with "wide" still in the axis edit this click must
  // be refused just like the button after it. That is why `showAxes` is compared with its earlier
  // value.
  setChecked(w, D::IDC_AXES, axes ? 0 : 1);
  clickButton(w, D::IDC_APPLY);
  EXPECT_DOUBLE_EQ(c.threshold, 0.3);
  EXPECT_EQ(c.showAxes, axes);
  messages.clear();
}

// The rows depend on their order: a refused text expects the value left by the last accepted one
// for the same edit. "0" after "2.5" must leave 2.5, and "1.5" is refused for the connection
// maximum, which is a whole number.
TEST_P(NetworkViewer, SizeEditsAndConnectMaxTakeOnlyPositiveValues) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  const struct {
    int id;
    const char* text;
    double want;
  } cases[] = {{D::IDC_CONNECT_SIZE, "2.5", 2.5}, {D::IDC_CONNECT_SIZE, "0", 2.5}, {D::IDC_CONNECT_SIZE, "-1", 2.5},
               {D::IDC_SOURCE_SIZE, "4", 4},      {D::IDC_SOURCE_SIZE, "0", 4},    {D::IDC_AXIS_SIZE, "0.5", 0.5},
               {D::IDC_AXIS_SIZE, "-3", 0.5},     {D::IDC_CONNECT_MAX, "7", 7},    {D::IDC_CONNECT_MAX, "0", 7},
               {D::IDC_CONNECT_MAX, "-5", 7},     {D::IDC_CONNECT_MAX, "1.5", 7}};
  for (const auto& k : cases) {
    typeInto(w, k.id, k.text);
    // Picks the control's field that belongs to the edit; `connectMax` is converted to double so
    // that one comparison serves all rows.
    const double got = k.id == D::IDC_CONNECT_SIZE  ? c.connectSize
                       : k.id == D::IDC_SOURCE_SIZE ? c.sourceSize
                       : k.id == D::IDC_AXIS_SIZE   ? c.axisSize
                                                    : double(c.connectMax);
    EXPECT_DOUBLE_EQ(got, k.want) << k.id << " " << k.text;
  }
  // Apply keeps the last positive values too.
  clickButton(w, D::IDC_APPLY);
  // The edits were last given "1.5" and "-3", so the button meets refused texts here and must keep
  // 7 and 0.5.
  EXPECT_EQ(c.connectMax, 7);
  EXPECT_DOUBLE_EQ(c.axisSize, 0.5);
  messages.clear();
}

// The two ways of stepping differ at the last slice: the arrow stays on slice 2, the animation
// goes on to slice 0. The repeated rows in the table press once more at each end to show that the
// arrow holds.
TEST_P(NetworkViewer, TheSliceArrowsStayInsideTheSlicesAndTheAnimationWraps) {
  D& w = open();
  const struct {
    bool up;
    int64_t slice;
  } steps[] = {{true, 1}, {true, 2}, {true, 2}, {false, 1}, {false, 0}, {false, 0}};
  for (const auto& s : steps) {
    pressSpin(w, D::IDC_SPIN_SLICE, s.up);
    EXPECT_EQ(net->image->getTimeSliceID(), s.slice);
    EXPECT_EQ(textOf(w, D::IDC_SLICE), CString(std::to_string(s.slice).c_str()));
  }
  // The press starts the timer; the first tick sets the flag and the button's "Stop...".
  clickButton(w, D::IDC_ANIMATE);
  EXPECT_EQ(w.control().animationFlag, 0);
  EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Animate..."));
  // Four ticks over three slices: 1, 2, back to 0, then 1 again to show that the animation
  // continues after the wrap.
  for (int64_t want : {1, 2, 0, 1}) {
    w.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
    EXPECT_EQ(net->image->getTimeSliceID(), want);
    EXPECT_EQ(textOf(w, D::IDC_SLICE), CString(std::to_string(want).c_str()));
    EXPECT_EQ(w.control().animationFlag, 1);
    EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Stop..."));
  }
  // With the flag set by the ticks, the same button now stops the animation instead of starting
  // it.
  clickButton(w, D::IDC_ANIMATE);
  EXPECT_EQ(w.control().animationFlag, 0);
  EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Animate..."));

  // The dataset goes while an animation runs: ticks find nothing, step nothing and leave the
  // flag clear, so the next press starts the timer again.
  clickButton(w, D::IDC_ANIMATE);
  // From here on the checks read only the control and the panel, no longer the image.
  net->list.cleanData();
  w.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  pressSpin(w, D::IDC_SPIN_SLICE, true);
  EXPECT_EQ(w.control().animationFlag, 0);
  // A flag left set would turn this press into a stop. As it is clear, the press starts the timer
  // again, and without a tick the flag and the button text stay as they are.
  clickButton(w, D::IDC_ANIMATE);
  EXPECT_EQ(w.control().animationFlag, 0);
  EXPECT_EQ(textOf(w, D::IDC_ANIMATE), CString("Animate..."));
}

TEST_P(NetworkViewer, TheThresholdArrowsStepByAHundredthOfTheRangeInsideIt) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  // Set on the control while the edit still shows 0.4. The arrow has to step from 0.795: one step
  // of 0.8 / 100 = 0.008 gives 0.803, which is cut to 0.8. Stepping from the edit's text would
  // give 0.408.
  c.threshold = 0.795;
  pressSpin(w, D::IDC_SPIN_THRESHOLD, true);
  EXPECT_DOUBLE_EQ(c.threshold, 0.8) << "held at the range maximum";
  EXPECT_EQ(textOf(w, D::IDC_THRESHOLD), CString("0.8"));
  pressSpin(w, D::IDC_SPIN_THRESHOLD, false);
  EXPECT_DOUBLE_EQ(c.threshold, 0.8 - 0.008);
  c.threshold = 0.005;
  // 0.005 - 0.008 would be negative, so the lower bound 0 applies.
  pressSpin(w, D::IDC_SPIN_THRESHOLD, false);
  EXPECT_DOUBLE_EQ(c.threshold, 0.0) << "held at 0";
  // Without a range the arrows do nothing.
  c.rangeMax = 0;
  // Holding the value inside 0 .. 0 would turn 0.3 into 0, so an unchanged threshold shows that
  // the arrow stopped before stepping.
  c.threshold = 0.3;
  pressSpin(w, D::IDC_SPIN_THRESHOLD, true);
  EXPECT_DOUBLE_EQ(c.threshold, 0.3);
}

// Both arrows read the panel before they load it again: a field that does not parse is
// reported, then shows the control's value again.
TEST_P(NetworkViewer, TheArrowsReadThePanelFirst) {
  D& w = open();
  for (UINT spin : {UINT(D::IDC_SPIN_SLICE), UINT(D::IDC_SPIN_THRESHOLD)}) {
    // Cleared for each arrow, so the count below belongs to this press alone.
    messages.clear();
    typeInto(w, D::IDC_AXIS_SIZE, "wide");
    pressSpin(w, spin, true);
    EXPECT_EQ(messages.count(), 1) << spin;
    // The reload after the refused read puts the control's size back into the edit, replacing the
    // typed word.
    EXPECT_NE(textOf(w, D::IDC_AXIS_SIZE), CString("wide")) << spin;
  }
  messages.clear();
}

// Sends the commands directly and compares three places: the control's fields, the check marks in
// the menu and the check boxes on the panel.
TEST_P(NetworkViewer, TheMenuSetsModesSwitchesAndShowsThemChecked) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  // The sensor picking entry stands last on purpose: the check after the loop looks at the mark
  // that this mode switches on.
  const struct {
    int id, mode;
  } modes[] = {{D::ID_NORMAL, 300}, {D::ID_ROTATE, 301}, {D::ID_MOVE, 303}, {D::ID_ZOOM, 302}, {D::ID_PICK_SENSOR, 403}};
  for (const auto& m : modes) {
    w.SendMessage(WM_COMMAND, m.id, 0);
    EXPECT_EQ(c.m_iMouseMode, m.mode) << m.id;
  }
  EXPECT_EQ(c.m_iShowMegSelMark, 1) << "picking marks the sensor";
  const struct {
    int id, shape;
  } shapes[] = {{D::ID_CUBE, 0}, {D::ID_BALL, 1}, {D::ID_TORUS, 2}};
  for (const auto& s : shapes) {
    w.SendMessage(WM_COMMAND, s.id, 0);
    EXPECT_EQ(c.m_iCoilShape, s.shape) << s.id;
  }
  const struct {
    int id;
    int* value;
  } toggles[] = {{D::ID_TOGGLE_SOURCES, &c.showSources},   {D::ID_TOGGLE_CONNECT, &c.showConnect},
                 {D::ID_GT_THRESHOLD, &w.m_iGtThreshold}, {D::ID_GT_DIRECTION, &c.connectDirection},
                 {D::ID_GT_PRECISE, &w.m_iGtPrecise}};
  // The mode loop ended in sensor picking. Zoom is chosen here so that the menu check further down
  // has one known mode to find.
  w.SendMessage(WM_COMMAND, D::ID_ZOOM, 0);
  CMenu* menu = w.GetMenu();
  ASSERT_TRUE(menu);
  for (const auto& t : toggles) {
    const int was = *t.value;
    w.SendMessage(WM_COMMAND, t.id, 0);
    EXPECT_EQ(*t.value, was ? 0 : 1) << t.id;
    // Windows sends this message before a popup opens. No menu opens here, so the test sends it
    // itself to let the window bring the check marks up to date before they are read.
    w.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ((menu->GetMenuState(t.id, MF_BYCOMMAND) & MF_CHECKED) != 0, *t.value != 0) << t.id;
  }
  // The menu and the panel show the same two settings, so a menu command must also reach the check
  // boxes.
  EXPECT_EQ(checkOf(w, D::IDC_SHOW_SOURCES), c.showSources);
  EXPECT_EQ(checkOf(w, D::IDC_CONNECT_DIRECTION), c.connectDirection);
  // Looks at all four modes, because an old mark left beside Zoom would be as wrong as a missing
  // one.
  for (int id : {int(D::ID_NORMAL), int(D::ID_ROTATE), int(D::ID_ZOOM), int(D::ID_MOVE)})
    EXPECT_EQ((menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == D::ID_ZOOM) << id;
  for (int id : {int(D::ID_CONNECT_SIZE), int(D::ID_SOURCE_SIZE)})
    EXPECT_TRUE(menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) << id;
  // "Refresh" fits the range again; the panel shows it at the next "Update".
  c.threshold = 0.1;
  // Puts 0.1 into the edit. The refit then sets the control to 0.4, and the difference between the
  // two shows that "Refresh" leaves the panel as it is.
  clickButton(w, D::IDC_UPDATE);
  w.SendMessage(WM_COMMAND, D::ID_REFRESH, 0);
  EXPECT_DOUBLE_EQ(c.threshold, 0.4);
  EXPECT_EQ(textOf(w, D::IDC_THRESHOLD), CString("0.1"));
  clickButton(w, D::IDC_UPDATE);
  EXPECT_EQ(textOf(w, D::IDC_THRESHOLD), CString("0.4"));
  // The manager of the trial's network images.
  w.SendMessage(WM_COMMAND, D::ID_MANAGER, 0);
  // The manager is asked from the facade of the network images, not from the viewer window.
  ASSERT_TRUE(net->face->getSamManager());
  EXPECT_TRUE(net->face->getSamManager()->IsWindowVisible());
  EXPECT_EQ(messages.count(), 0u) << lastBox();
}

// The control has no region until the button is first pressed. That press makes an empty one and
// binds the dialog to the region, the control, the list and the image facade; later presses must
// reuse them, as the dialog keeps a pointer to the region.
TEST_P(NetworkViewer, AdvancedBindsTheRegionDialogToTheControlAndAnEmptyRegionItOwns) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  EXPECT_EQ(c.region, nullptr);
  clickButton(w, D::IDC_ADVANCED);
  ASSERT_TRUE(w.m_pDlgAdvanced);
  CDlgNetworkAdvancedSettings& dlg = *w.m_pDlgAdvanced;
  ASSERT_TRUE(c.region);
  EXPECT_EQ(c.region->seedRegionOn, 0);
  EXPECT_EQ(dlg.m_pRegion, c.region);
  EXPECT_EQ(dlg.m_pViewer, &c);
  EXPECT_EQ(dlg.m_pArrayMEData, &net->list);
  EXPECT_EQ(dlg.m_pFace, net->face);
  EXPECT_TRUE(dlg.IsWindowVisible());
  // Shown again: the same dialog and region.
  CNtwkRegionqv* region = c.region;
  // Hidden first, so that being visible after the second press is the work of that press.
  dlg.ShowWindow(SW_HIDE);
  clickButton(w, D::IDC_ADVANCED);
  EXPECT_EQ(w.m_pDlgAdvanced.get(), &dlg);
  EXPECT_EQ(c.region, region);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_P(NetworkViewer, GraphReportsUseTheThresholdByButtonAndAskAboutRegionsOnlyWhenSet) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  // "GT SW Stat" takes the absolute value of a negative threshold, "GT SW ALL" the value typed.
  const struct {
    int button;
    double want;
  } cases[] = {{D::IDC_GT_STAT, 0.3}, {D::IDC_GT_ALL, -0.3}};
  for (const auto& k : cases) {
    // Typed anew for each button, so both start from the same negative text whatever the first one
    // did to the panel.
    typeInto(w, D::IDC_THRESHOLD, "-0.3");
    clickButton(w, k.button);
    EXPECT_DOUBLE_EQ(net->image->netThreshold[0], k.want) << k.button;
    EXPECT_EQ(messages.count(), 0u) << "no region, no question: " << lastBox();
  }
  // Both lines are looked for in one text, so the second report must be added to the first and not
  // replace it.
  const std::string report = w.m_resultWindow.getInfo().toUtf8();
  EXPECT_NE(report.find("Threshold:0.300000 \n"), std::string::npos) << report;
  EXPECT_NE(report.find("Threshold:-0.300000 \n"), std::string::npos) << report;

  // With a region switched on the question comes first; without the threshold switch no line.
  clickButton(w, D::IDC_ADVANCED);
  // The region exists only after "Advanced..." was pressed, hence the click before this line.
  c.region->seedRegionOn = 1;
  // The switch was on for the reports above, which carry the threshold line; this command turns it
  // off.
  w.SendMessage(WM_COMMAND, D::ID_GT_THRESHOLD, 0);
  // The answer has to be ready before the button is pressed, because the question is asked during
  // the click.
  messages.answer(IDNO);
  // Without this the threshold lines of the earlier reports would still be in the window and the
  // search below would find them.
  w.m_resultWindow.cleanInfo();
  clickButton(w, D::IDC_GT_STAT);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Would you like to limit the analysis to seed and/or result regions?!"));
  // The low four bits of a message box type hold its set of buttons; the mask drops icon and other
  // flags.
  EXPECT_EQ(messages.types().back() & 0xF, UINT(MB_YESNO));
  EXPECT_EQ(w.m_resultWindow.getInfo().toUtf8().find("Threshold:"), std::string::npos);
  // "No" only drops the limit to the regions; the report itself is still made.
  EXPECT_FALSE(w.m_resultWindow.getInfo().IsEmpty());
}

// The image's own edits are seen at the next paint, also where no kept link changed: values
// added from another image of the same grid bring a third link without "Update".
TEST_P(NetworkViewer, AnEditOfTheImageFindsTheLinksAgain) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  ASSERT_EQ(c.paintFrame(nullptr), 1) << lastBox();
  // Both links count at the fitted threshold of 0.4: 0.8 lies above it, and -0.4 has exactly that
  // size, so reaching the threshold is enough.
  ASSERT_EQ(c.m_lastLinks.size(), 2u);
  vicstest::NetworkData more(5, 2, 1, std::array<double, 3>{-20, -5, 0}, std::array<double, 3>{10, 10, 10}, 3);
  more.at(0, 9) = 0.8;
  more.at(8, 1) = -0.4;
  // The image has 0 at this place, so the sum is 0.7, which is above 0.4 and makes a new link. The
  // other two values only strengthen links that are already there.
  more.at(4, 5) = 0.7;
  ASSERT_EQ(net->image->operatorAddSam3D4File(more.image), 1);
  ASSERT_EQ(c.paintFrame(nullptr), 1);
  ASSERT_EQ(c.m_lastLinks.size(), 3u);
  // The new link is expected second of three, so this check depends on the order of `m_lastLinks`
  // and not just on its content.
  EXPECT_EQ(c.m_lastLinks[1].source, 4);
  EXPECT_EQ(c.m_lastLinks[1].target, 5);
}

// ---- pixels ---------------------------------------------------------------------------------

class NetworkViewerPixels : public NetworkViewer {};

// Makes the colour of a link predictable to the exact value, then projects the known voxel
// positions with the engine's own matrices and looks for that colour along the line.
TEST_P(NetworkViewerPixels, TheWindowsViewDrawsALinkBetweenItsTwoVoxels) {
  D& w = open();
  CStatVlmSrcCohShow3DDxqv& c = w.control();
  // Room for the 256 x 256 control placed at (200, 10), with 10 pixels left over on the right and
  // below.
  resizeClient(w, 256 + 10 + 200, 256 + 20);
  c.MoveWindow(200, 10, 256, 256, FALSE);
  // Only 0 -> 9 reaches the threshold; arrows off, lines thick.
  typeInto(w, D::IDC_THRESHOLD, "0.5");
  setChecked(w, D::IDC_CONNECT_DIRECTION, 0);
  clickButton(w, D::IDC_APPLY);
  // The size is taken while typed, so it needs no "Apply" after it.
  typeInto(w, D::IDC_CONNECT_SIZE, "6");
  // Emissive light does not depend on lamps. With the lamps and the ambient light off, a positive
  // link is pure red and a negative one pure blue.
  c.connectMaterialPositive.m_mat.Emissive = {1, 0, 0, 1};
  c.connectMaterialNegative.m_mat.Emissive = {0, 0, 1, 1};
  // This paint comes before the engine is touched. The background, axes and light settings below
  // show in the second paint, which is the one read back.
  ASSERT_EQ(c.paintFrame(nullptr), 1) << lastBox();
  CM3Dqv& e = *c.m_pM3D;
  e.setClearColor255(0, 0, 0);
  e.m_bShowXYZ = 0;
  for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
  e.m_light.setGlobalAmbient(0, 0, 0);
  ASSERT_EQ(c.paintFrame(nullptr), 1);
  // Only 0.8 reaches the threshold of 0.5; -0.4 does not.
  EXPECT_EQ(c.drawnCount, 1);
  CRect client;
  c.GetClientRect(&client);
  const int width = client.Width(), height = client.Height();
  const std::vector<uint32_t> frame =
      enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  // One value per pixel, row after row. The size is asserted because near() indexes the frame with
  // y * width + x.
  ASSERT_EQ(frame.size(), size_t(width) * size_t(height));
  auto project = [&](double x, double y) {
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), 0, 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    // The division by w gives -1 .. 1, which is mapped to pixels: 0.5 in a width of 256 is column
    // 192. The y value is not flipped, so row 0 of the frame is the lower edge of the view.
    return CPoint(int((clip.x / clip.w + 1) / 2 * width), int((clip.y / clip.w + 1) / 2 * height));
  };
  // Whether a pixel within 2 of the point has exactly the colour (0xBBGGRR).
  auto near = [&](CPoint p, uint32_t rgb) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        // Held inside the frame, so a point projected close to or past an edge still reads a valid
        // pixel.
        const int x = std::clamp(int(p.x) + dx, 0, width - 1), y = std::clamp(int(p.y) + dy, 0, height - 1);
        // The mask drops the alpha byte, leaving the colour alone to compare.
        if ((frame[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu) == rgb) return true;
      }
    return false;
  };
  const CPoint a = project(-20, -5), b = project(20, 5);
  // If the projection put both ends at one spot, the samples below would all test the same pixels;
  // the assert rules that out.
  ASSERT_GT(b.x - a.x, 20) << "the link lies across the frame";
  // One sample near each end and one in the middle, so a line drawn only partly fails.
  for (double t : {0.15, 0.5, 0.85}) {
    const CPoint p(int(a.x + t * (b.x - a.x)), int(a.y + t * (b.y - a.y)));
    EXPECT_TRUE(near(p, 0x0000FFu)) << "t " << t;
  }
  // -0.4 lies below the threshold: nothing along 8 -> 1.
  const CPoint q = project(16, -4);
  // (16, -4) is a tenth of the way from (20, -5) to (-20, 5). The red link passes x = 16 at y = 4,
  // well away from here, whereas the midpoint would not do because both lines cross at the origin.
  EXPECT_FALSE(near(q, 0xFF0000u));
  EXPECT_FALSE(near(q, 0x0000FFu));
  EXPECT_EQ(messages.count(), 0u) << lastBox();
}

// The window tests run on one profile. The pixel test has a class of its own so that it alone can
// run on both.
INSTANTIATE_TEST_SUITE_P(Profiles, NetworkViewer, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);
INSTANTIATE_TEST_SUITE_P(Profiles, NetworkViewerPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
