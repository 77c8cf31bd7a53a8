// The MEG source localisation window: its menu commands and what they change, the mouse rules of
// the view modes, the context menu of the last pressed view and the fit facade's dialogs.
#include "source/meg_source_process/DlgMEGSourceLocalization.h"

#include "afxui/Cursor.h"
#include "afxui/FrameInput.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/Ui.h"
#include "core/geometry/Fiducial.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_dipole_fit/DlgMegFit.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"
#include "source/dipole/DipoleFace.h"
#include "testsupport/TestSupport.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace megsrclct;

// The window with its handlers and views within reach.
struct Window : CDlgMEGSourceLocalizationqv {
  using CDlgMEGSourceLocalization00::views;
};

// One trial of three MEG channels of 10 samples.
CMEGDataqv* datasetWithTrial() {
  auto* data = new CMEGDataqv();
  EXPECT_EQ(data->initMEGData(1, 3, 10), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  for (int c = 0; c < 3; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    ch->setChannelType(100);
    CString name;
    name.Format("MLC%02d", c + 1);
    ch->setChannelName(name, false);
    ch->_cleanTimeDataC(true);
    const std::vector<double> samples(10, c + 1.0);
    EXPECT_EQ(ch->addData(10, samples.data()), 10);
  }
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  return data;
}

CMEGDataqv* g_data = nullptr;
CMEGDataqv* currentData(CPtrArray**) { return g_data; }

// The captions of the shown top-level windows: the window itself and the dialogs it opened.
std::set<std::string> shownWindows() {
  std::set<std::string> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) shown.insert(w->windowTitle().toStdString());
  return shown;
}

class MegSourceWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<Window>();
    ASSERT_TRUE(window->Create(CDlgMEGSourceLocalizationqv::IDD, nullptr));
    window->ShowWindow(SW_SHOWNORMAL);
    menuShown.clear();
    previous = afxui::setPopupMenuHandler([this](const afxui::PopupMenuRequest& r) {
      menuShown.push_back(r);
      return 0u;
    });
  }
  void TearDown() override {
    afxui::setPopupMenuHandler(previous);
    window.reset();
    g_data = nullptr;
  }
  // A command of the menu bar; one that no menu carries goes as WM_COMMAND.
  bool command(UINT id) {
    if (window->GetMenu()->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1))
      return afxui::input::chooseMenuCommand(*window, id);
    window->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return true;
  }
  // A view's centre in window client coordinates.
  CPoint centreOf(CWnd& view) {
    CRect r;
    view.GetWindowRect(&r);
    window->ScreenToClient(&r);
    return r.CenterPoint();
  }
  void rightClick(CPoint windowPoint) {
    CPoint screen = windowPoint;
    window->ClientToScreen(&screen);
    window->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window->GetSafeHwnd()),
                        MAKELPARAM(screen.x, screen.y));
  }

  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<Window> window;
  std::vector<afxui::PopupMenuRequest> menuShown;
  afxui::PopupMenuHandler previous;
};

TEST_F(MegSourceWindowTest, StartsWithTheTemplatesViewsAndTheStartModes) {
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption, CString("MEG Source Localization"));
  ASSERT_TRUE(window->GetMenu());
  EXPECT_EQ(window->GetMenu()->GetMenuItemCount(), 5);
  EXPECT_EQ(window->m_iSliceMode, 200);
  EXPECT_EQ(window->m_i3DMode, 301);
  EXPECT_EQ(window->m_viewPlaneA.m_iPlane, 10);
  EXPECT_EQ(window->m_viewPlaneB.m_iPlane, 11);
  EXPECT_EQ(window->m_viewPlaneC.m_iPlane, 12);
  // The views write the window's modes and read its shared switches.
  for (CStaticMEGSrcLct2Dqv* v : {&window->m_viewPlaneA, &window->m_viewPlaneB, &window->m_viewPlaneC})
    EXPECT_EQ(v->m_piMode, &window->m_iSliceMode);
  EXPECT_EQ(window->m_view3D.m_piMode, &window->m_i3DMode);
  for (CStaticMEGSrcLct* v : window->views()) {
    EXPECT_EQ(v->m_pOwner, window.get());
    EXPECT_EQ(v->m_pbShowSphere, &window->m_bShowSphere);
    EXPECT_EQ(v->m_pbEllipse, &window->m_bSensorsActive);
    EXPECT_EQ(v->m_piShowSourceVolume, &window->m_iShowSourceVolume);
  }
  // The four views sit in a grid: two on top, two below.
  const CPoint a = centreOf(window->m_viewPlaneA), b = centreOf(window->m_viewPlaneB);
  const CPoint c = centreOf(window->m_viewPlaneC), d = centreOf(window->m_view3D);
  EXPECT_LT(a.x, b.x);
  EXPECT_EQ(window->childAt(a, true), &window->m_viewPlaneA);
  EXPECT_EQ(window->childAt(d, true), &window->m_view3D);
  EXPECT_LT(a.y, c.y);
  EXPECT_LT(b.y, d.y);
  EXPECT_EQ(CDlgMEGSourceLocalization00::current(), window.get());
  EXPECT_TRUE(isWindowOpenCallback());
  EXPECT_EQ(window->m_cbfRedrawViews, &redrawViewsCallback);
  EXPECT_EQ(redrawViewsCallback(true), 1);
}

TEST(MegSourceWindow, TheProcessWidePointersGoWithTheWindow) {
  {
    CDlgMEGSourceLocalizationqv w;
    EXPECT_TRUE(isWindowOpenCallback());
  }
  EXPECT_FALSE(isWindowOpenCallback());
  EXPECT_EQ(CDlgMEGSourceLocalization00::current(), nullptr);
  EXPECT_EQ(redrawViewsCallback(false), 0);
}

// Each switch of the menu, what it inverts, twice (back to where it started).
TEST_F(MegSourceWindowTest, TheSwitchCommandsInvertTheirFlags) {
  struct Case {
    UINT id;
    const char* what;
    std::function<int(Window&)> value;
  };
  const std::vector<Case> cases = {
      {kCmdShowSphere, "Show Sphere", [](Window& w) { return w.m_bShowSphere ? 1 : 0; }},
      {kCmdShowSphereSpare, "Show Sphere (2037)", [](Window& w) { return w.m_bShowSphere ? 1 : 0; }},
      {kCmdHideAllSources, "Hide All Sources...", [](Window& w) { return w.m_bHideAllSources ? 1 : 0; }},
      {kCmdSourceOnSlices, "Source on Slices", [](Window& w) { return w.m_bSourcesOnSlices ? 1 : 0; }},
      {kCmdSourceInLatency, "Source in Latency...", [](Window& w) { return w.m_bSourcesInLatency ? 1 : 0; }},
      {kCmdShowSourceSeed, "Show Source Seed", [](Window& w) { return w.m_bShowSeedSources ? 1 : 0; }},
      {kCmdShowLocalizedSources, "Show Localized Sources",
       [](Window& w) { return w.m_bShowLocalizedSources ? 1 : 0; }},
      {kCmdShowImportedSource, "Show Imported Source", [](Window& w) { return w.m_bShowImportedSources ? 1 : 0; }},
      {kCmdAutofitPlace, "Autofit Place", [](Window& w) { return w.m_view3D.m_bAutofit ? 1 : 0; }},
      {kCmdShowInformation, "Show Information", [](Window& w) { return w.m_view3D.m_iShowInfo; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = c.value(*window);
    ASSERT_TRUE(command(c.id));
    EXPECT_NE(c.value(*window), before);
    ASSERT_TRUE(command(c.id));
    EXPECT_EQ(c.value(*window), before);
  }
  // The view switches reach all four views.
  ASSERT_TRUE(command(kCmdAutofitPlace));
  ASSERT_TRUE(command(kCmdShowInformation));
  for (CStaticMEGSrcLct* v : window->views()) {
    EXPECT_FALSE(v->m_bAutofit);
    EXPECT_EQ(v->m_iShowInfo, 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// The commands without effect change no setting and show nothing.
TEST_F(MegSourceWindowTest, TheCommandsWithoutEffectChangeNothing) {
  const int slice = window->m_iSliceMode, mode3D = window->m_i3DMode;
  for (UINT id : {kCmdShowImage, kCmdShowImageFiducial, kCmd2DViewSettings, kCmd3DViewSettings,
                  kCmdVirtualSensorOnly, kCmdShowSensorEllipse, kCmdRefresh}) {
    SCOPED_TRACE(id);
    command(id);
    EXPECT_EQ(window->m_iSliceMode, slice);
    EXPECT_EQ(window->m_i3DMode, mode3D);
    EXPECT_FALSE(window->m_bSensorsActive || window->m_bShowSphere || window->m_bHideAllSources);
  }
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegSourceWindowTest, ExitHidesTheWindowAndKeepsIt) {
  ASSERT_TRUE(command(kCmdOrientationSize));
  ASSERT_TRUE(command(kCmdExit));
  EXPECT_FALSE(window->IsWindowVisible());
  EXPECT_TRUE(window->GetSafeHwnd());
  EXPECT_TRUE(isWindowOpenCallback());
  EXPECT_EQ(window->m_iSliceMode, 3);
}

// The dipole switches go to each set that is there; a missing set is skipped.
TEST_F(MegSourceWindowTest, TheSourceSwitchesReachThePresentDipoleSets) {
  CDipoleFaceqv seed, imported;
  window->m_pSeedDipoles = &seed;
  window->m_pImportedDipoles = &imported;
  seed.setShowDipole2DOverlap(0);
  imported.setShowDipole2DOverlap(0);
  ASSERT_TRUE(command(kCmdSourceOnSlices));
  EXPECT_EQ(seed.getShowDipole2DOverlap(), 1);
  EXPECT_EQ(imported.getShowDipole2DOverlap(), 1);
  ASSERT_TRUE(command(kCmdSourceInLatency));
  EXPECT_EQ(seed.getShowDipoleLatencySelected(), 1);
  EXPECT_EQ(imported.getShowDipoleLatencySelected(), 1);
  ASSERT_TRUE(command(kCmdSourceInLatency));
  EXPECT_EQ(seed.getShowDipoleLatencySelected(), 0);
  // "Show Source Seed" starts off: the first toggle shows the set, the second hides it.
  ASSERT_TRUE(command(kCmdShowSourceSeed));
  EXPECT_EQ(seed.isShowDipoleArray(), 1);
  ASSERT_TRUE(command(kCmdShowSourceSeed));
  EXPECT_EQ(seed.isShowDipoleArray(), 0);
  ASSERT_TRUE(command(kCmdShowImportedSource));
  EXPECT_EQ(imported.isShowDipoleArray(), 1);
  EXPECT_EQ(seed.isShowDipoleArray(), 0);
  // No localised set: its switch still toggles.
  ASSERT_TRUE(command(kCmdShowLocalizedSources));
  EXPECT_TRUE(window->m_bShowLocalizedSources);
}

TEST_F(MegSourceWindowTest, OrientationCommandsSetBothModes) {
  ASSERT_TRUE(command(kCmdOrientationLength));
  EXPECT_EQ(window->m_iSliceMode, 2);
  EXPECT_EQ(window->m_i3DMode, 2);
  ASSERT_TRUE(command(kCmdOrientationSize));
  EXPECT_EQ(window->m_iSliceMode, 3);
  EXPECT_EQ(window->m_i3DMode, 3);
}

// The sensor commands on a dataset without trials and on one with a current trial.
TEST_F(MegSourceWindowTest, SensorCommandsNeedACurrentTrial) {
  CMEGDataqv empty;
  g_data = &empty;
  window->refreshData(currentData);
  const CDatasetDisplay before = empty.getDisplaySettings();
  for (UINT id : {kCmdShowSensors, kCmdSensorActive, kCmdShowSensorOrientation}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(command(id));
  }
  EXPECT_EQ(empty.getDisplaySettings().sensors.showSensors, before.sensors.showSensors);
  EXPECT_EQ(empty.getDisplaySettings().sensors.showActiveSensors, before.sensors.showActiveSensors);
  EXPECT_EQ(empty.getDisplaySettings().kept.afterSensorSwitches[1], before.kept.afterSensorSwitches[1]);
  EXPECT_FALSE(window->m_bSensorsActive);

  std::unique_ptr<CMEGDataqv> data(datasetWithTrial());
  g_data = data.get();
  window->refreshData(currentData);
  EXPECT_EQ(window->m_pData, data.get());
  const CSensorDisplay start = data->getDisplaySettings().sensors;
  ASSERT_TRUE(command(kCmdShowSensors));
  EXPECT_EQ(data->getShowMEGSensor(), start.showSensors ? 0 : 1);
  ASSERT_TRUE(command(kCmdSensorActive));
  EXPECT_EQ(data->getShowMEGSensorActive(), start.showActiveSensors ? 0 : 1);
  EXPECT_EQ(window->m_bSensorsActive, data->getShowMEGSensorActive() != 0);
  ASSERT_TRUE(command(kCmdSensorActive));
  EXPECT_EQ(window->m_bSensorsActive, data->getShowMEGSensorActive() != 0);
  const int orientation = data->getDisplaySettings().kept.afterSensorSwitches[1];
  ASSERT_TRUE(command(kCmdShowSensorOrientation));
  EXPECT_EQ(data->getDisplaySettings().kept.afterSensorSwitches[1], orientation ? 0 : 1);
  // The working MEG fiducial set's visibility, with any dataset.
  const int shown = data->getFidWorkMeg()->showFids;
  ASSERT_TRUE(command(kCmdSensorFiducial));
  EXPECT_EQ(data->getFidWorkMeg()->showFids, shown ? 0 : 1);
  const int emptyShown = empty.getFidWorkMeg()->showFids;
  g_data = &empty;
  window->refreshData(currentData);
  ASSERT_TRUE(command(kCmdSensorFiducial));
  EXPECT_EQ(empty.getFidWorkMeg()->showFids, emptyShown ? 0 : 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// Whether a command repaints the views: the slice view's buffer takes its background colour
// only when it paints.
class RedrawTest : public MegSourceWindowTest {
 protected:
  bool repaints(UINT id) {
    CStaticMEGSrcLct2D& view = window->m_viewPlaneC;
    afxui::processEvents();
    if (!view.m_pBufferDC) return false;
    // A colour the buffer has never held.
    view.m_clrBackground = RGB(20, 30, ++step);
    command(id);
    afxui::processEvents();
    return backgroundPixel() == view.m_clrBackground;
  }
  int step = 0;
  // A pixel of the buffer away from the location text and the crosshair.
  COLORREF backgroundPixel() {
    CRect client;
    window->m_viewPlaneC.GetClientRect(&client);
    return window->m_viewPlaneC.m_pBufferDC->GetPixel(client.right - 3, client.bottom - 3);
  }
};

TEST_F(RedrawTest, CommandsRepaintTheViewsWhenTheyChangeSomething) {
  window->RedrawWindow();
  afxui::processEvents();
  ASSERT_TRUE(window->m_viewPlaneC.m_pBufferDC) << "the slice view has not painted";
  // Without any dataset: the display switches repaint, the dataset's switches do not, except
  // "Sensor Fiducial..." which repaints in every case.
  for (UINT id : {kCmdShowSphere, kCmdHideAllSources, kCmdSourceOnSlices, kCmdRefresh, kCmdAutofitPlace,
                  kCmdSensorFiducial})
    EXPECT_TRUE(repaints(id)) << id;
  for (UINT id : {kCmdShowSensors, kCmdSensorActive, kCmdShowSensorOrientation, kCmdOrientationLength,
                  kCmdShowImage})
    EXPECT_FALSE(repaints(id)) << id;
  // A dataset without a current trial: "Show Sensors" and "Sensor Active" change nothing and
  // repaint nothing; "Show Sensor Orientation" changes nothing and still repaints.
  CMEGDataqv empty;
  g_data = &empty;
  window->refreshData(currentData);
  EXPECT_FALSE(repaints(kCmdShowSensors));
  EXPECT_FALSE(repaints(kCmdSensorActive));
  EXPECT_TRUE(repaints(kCmdShowSensorOrientation));
  // With a current trial all three repaint.
  std::unique_ptr<CMEGDataqv> data(datasetWithTrial());
  g_data = data.get();
  window->refreshData(currentData);
  for (UINT id : {kCmdShowSensors, kCmdSensorActive, kCmdShowSensorOrientation}) EXPECT_TRUE(repaints(id)) << id;
  // The redraw callback other libraries' dialogs are handed repaints as well.
  window->m_viewPlaneC.m_clrBackground = RGB(1, 2, 3);
  EXPECT_EQ(window->m_cbfRedrawViews(false), 1);
  afxui::processEvents();
  EXPECT_EQ(backgroundPixel(), RGB(1, 2, 3));
}

TEST_F(MegSourceWindowTest, WithoutDatasetTheSensorCommandsDoNothing) {
  for (UINT id : {kCmdShowSensors, kCmdSensorActive, kCmdShowSensorOrientation, kCmdSensorFiducial,
                  kCmdLeadingField, kCmdSourceScanTime, kCmdSourceScanSpectrum})
    EXPECT_TRUE(command(id)) << id;
  EXPECT_FALSE(window->m_bSensorsActive);
  EXPECT_EQ(boxes.count(), 0u);
}

// A getter is asked with null; without a getter the dataset stays as it was.
TEST_F(MegSourceWindowTest, RefreshDataAsksTheGetter) {
  std::unique_ptr<CMEGDataqv> data(datasetWithTrial());
  g_data = data.get();
  EXPECT_EQ(window->refreshData(currentData), 1);
  EXPECT_EQ(window->m_pData, data.get());
  EXPECT_EQ(window->refreshData(nullptr), 1);
  EXPECT_EQ(window->m_pData, data.get());
  g_data = nullptr;
  window->refreshData(currentData);
  EXPECT_EQ(window->m_pData, nullptr);
}

TEST_F(MegSourceWindowTest, ParentAndSelectorReachEveryView) {
  CWnd* before = window->m_pParentWnd;
  EXPECT_EQ(window->setParentWnd(nullptr), 1);
  EXPECT_EQ(window->m_pParentWnd, before);
  CWnd parent;
  EXPECT_EQ(window->setParentWnd(&parent), 1);
  EXPECT_EQ(window->m_pParentWnd, &parent);
  auto* selector = reinterpret_cast<C3DSelectqv*>(&parent);  // only stored, never used here
  EXPECT_EQ(window->set3DSelect(selector), 1);
  for (CStaticMEGSrcLct* v : window->views()) {
    EXPECT_EQ(v->m_pParentWnd, &parent);
    EXPECT_EQ(v->m_p3DSelect, selector);
  }
  EXPECT_EQ(window->set3DSelect(nullptr), 1);
  for (CStaticMEGSrcLct* v : window->views()) EXPECT_EQ(v->m_p3DSelect, nullptr);
  window->m_bHighlightChannel = false;
  window->m_view3D.m_bHighlightChannel = true;
  EXPECT_EQ(window->updateViewSettings(), 1);
  EXPECT_FALSE(window->m_view3D.m_bHighlightChannel);
}

// ---- Mouse ----

// Which presses capture the mouse, and which releases let it go, for each mode of each view.
TEST_F(MegSourceWindowTest, PressAndReleaseFollowTheModes) {
  struct Case {
    bool view3D;
    int mode;
    bool capturedByPress;
  };
  const std::vector<Case> cases = {
      {false, 2, true},    {false, 3, true},    {false, 200, false}, {false, 201, true},  {false, 204, true},
      {false, 205, false}, {false, 206, true},  {false, 210, true},  {false, 213, true},  {false, 214, false},
      {true, 2, true},     {true, 3, true},     {true, 300, true},   {true, 301, true},   {true, 303, true},
      {true, 312, true},   {true, 313, false},  {true, 314, true},   {true, 315, false},  {true, 316, true},
      {true, 200, false},  {true, 317, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view3D ? "3D " : "slice ") + std::to_string(c.mode));
    CWnd& view = c.view3D ? static_cast<CWnd&>(window->m_view3D) : window->m_viewPlaneB;
    (c.view3D ? window->m_i3DMode : window->m_iSliceMode) = c.mode;
    const CPoint at = centreOf(view) + CPoint(3, -4);
    ASSERT_TRUE(afxui::input::mouseDown(*window, at));
    EXPECT_EQ(window->m_ptLast, at);
    EXPECT_EQ(CWnd::GetCapture() == window.get(), c.capturedByPress);
    // Only the pressed view is active, with the point in its own coordinates.
    for (CStaticMEGSrcLct* v : window->views()) EXPECT_EQ(v->isActive(), v == &view);
    CPoint inView = at;
    window->ClientToScreen(&inView);
    view.ScreenToClient(&inView);
    EXPECT_EQ(static_cast<CStaticMEGSrcLct&>(view).getClickPoint(), inView);
    if (c.view3D) EXPECT_EQ(window->m_view3D.m_iButtonDown, 1);
    ASSERT_TRUE(afxui::input::mouseUp(*window, at));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    if (c.view3D) EXPECT_EQ(window->m_view3D.m_iButtonDown, 0);
    ReleaseCapture();
  }
}

// "Orientation Length": the next press on any view captures the mouse, the release frees it.
TEST_F(MegSourceWindowTest, OrientationLengthCapturesOnEveryView) {
  ASSERT_TRUE(command(kCmdOrientationLength));
  for (CWnd* view : {static_cast<CWnd*>(&window->m_viewPlaneA), static_cast<CWnd*>(&window->m_viewPlaneB),
                     static_cast<CWnd*>(&window->m_viewPlaneC), static_cast<CWnd*>(&window->m_view3D)}) {
    const CPoint at = centreOf(*view);
    ASSERT_TRUE(afxui::input::mouseDown(*window, at));
    EXPECT_EQ(CWnd::GetCapture(), window.get());
    ASSERT_TRUE(afxui::input::mouseUp(*window, at));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
  }
}

TEST_F(MegSourceWindowTest, ThePressedSliceViewIsTheLastClickedOne) {
  ASSERT_TRUE(afxui::input::mouseDown(*window, centreOf(window->m_viewPlaneC)));
  afxui::input::mouseUp(*window, centreOf(window->m_viewPlaneC));
  EXPECT_EQ(window->m_pLastClicked, &window->m_viewPlaneC);
  // A press on the 3D view leaves it.
  afxui::input::mouseDown(*window, centreOf(window->m_view3D));
  afxui::input::mouseUp(*window, centreOf(window->m_view3D));
  EXPECT_EQ(window->m_pLastClicked, &window->m_viewPlaneC);
}

TEST_F(MegSourceWindowTest, DoubleClicksResetTheModeOfTheirView) {
  window->m_iSliceMode = 210;
  window->m_i3DMode = 305;
  ASSERT_TRUE(afxui::input::mouseDoubleClick(*window, centreOf(window->m_view3D)));
  EXPECT_EQ(window->m_i3DMode, 300);
  EXPECT_EQ(window->m_iSliceMode, 210);
  EXPECT_EQ(window->m_pLastClicked, &window->m_view3D);
  ASSERT_TRUE(afxui::input::mouseDoubleClick(*window, centreOf(window->m_viewPlaneA)));
  EXPECT_EQ(window->m_iSliceMode, 200);
  EXPECT_EQ(window->m_pLastClicked, &window->m_viewPlaneA);
  // Between the views: nothing changes but the last clicked view, which is none.
  window->m_iSliceMode = 206;
  CRect a;
  window->m_viewPlaneA.GetWindowRect(&a);
  window->ScreenToClient(&a);
  ASSERT_TRUE(afxui::input::mouseDoubleClick(*window, CPoint(a.right + 1, a.top + 5)));
  EXPECT_EQ(window->m_iSliceMode, 206);
  EXPECT_EQ(window->m_pLastClicked, nullptr);
}

// The right click opens the menu of the view last pressed, wherever the right click is.
TEST_F(MegSourceWindowTest, TheRightClickOpensTheLastPressedViewsMenu) {
  // Nothing pressed yet: the last point lies on no view.
  window->m_ptLast = CPoint(-5, -5);
  rightClick(centreOf(window->m_viewPlaneA));
  EXPECT_TRUE(menuShown.empty());

  const CPoint pressed = centreOf(window->m_viewPlaneB);
  afxui::input::mouseDown(*window, pressed);
  afxui::input::mouseUp(*window, pressed);
  const CPoint clickAt = centreOf(window->m_view3D);
  rightClick(clickAt);
  ASSERT_EQ(menuShown.size(), 1u);
  // The slice menu ("Normal View" first), at the right click's screen point.
  ASSERT_FALSE(menuShown[0].entries.empty());
  EXPECT_EQ(menuShown[0].entries[0].text, CString("Normal View"));
  CPoint screen = clickAt;
  window->ClientToScreen(&screen);
  EXPECT_EQ(menuShown[0].point, screen);

  // After a press on the 3D view its menu opens.
  afxui::input::mouseDown(*window, centreOf(window->m_view3D));
  afxui::input::mouseUp(*window, centreOf(window->m_view3D));
  rightClick(pressed);
  ASSERT_EQ(menuShown.size(), 2u);
  ASSERT_FALSE(menuShown[1].entries.empty());
  EXPECT_EQ(menuShown[1].entries[0].text, CString("Rotation"));

  // After a press on a scroll bar or a label no menu opens.
  CRect bar;
  window->m_scrollPlaneA.GetWindowRect(&bar);
  window->ScreenToClient(&bar);
  CRect views3D;
  window->m_view3D.GetWindowRect(&views3D);
  window->ScreenToClient(&views3D);
  for (CPoint off : {bar.CenterPoint(), CPoint(bar.left - 10, bar.CenterPoint().y)}) {
    afxui::input::mouseDown(*window, off);
    afxui::input::mouseUp(*window, off);
    rightClick(pressed);
  }
  EXPECT_EQ(menuShown.size(), 2u);
}

// A mode chosen in a view's menu is the window's mode.
TEST_F(MegSourceWindowTest, TheViewsMenusWriteTheWindowsModes) {
  afxui::setPopupMenuHandler([](const afxui::PopupMenuRequest&) { return 2052u; });  // "Flip Slice"
  afxui::input::mouseDown(*window, centreOf(window->m_viewPlaneA));
  afxui::input::mouseUp(*window, centreOf(window->m_viewPlaneA));
  rightClick(centreOf(window->m_viewPlaneA));
  EXPECT_EQ(window->m_iSliceMode, 212);
  afxui::setPopupMenuHandler([](const afxui::PopupMenuRequest&) { return 2005u; });  // 3D "Zoom"
  afxui::input::mouseDown(*window, centreOf(window->m_view3D));
  afxui::input::mouseUp(*window, centreOf(window->m_view3D));
  rightClick(centreOf(window->m_view3D));
  EXPECT_EQ(window->m_i3DMode, 302);
  EXPECT_EQ(window->m_iSliceMode, 212);
}

// The slice modes with a cursor of their own show it over the whole window.
TEST_F(MegSourceWindowTest, SliceModesChooseTheCursor) {
  struct Case {
    int mode;
    UINT cursor;
  };
  for (const Case& c : std::vector<Case>{{201, kCursorHand}, {202, kCursorHandThumb}, {209, kCursorPointUp},
                                         {210, kCursorPointRing}, {200, 0}, {212, 0}}) {
    SCOPED_TRACE(c.mode);
    window->m_iSliceMode = c.mode;
    for (int id : {kViewPlaneA, kView3D, 0}) {
      ASSERT_TRUE(afxui::input::pointAt(*window, id));
      const HCURSOR shown = afxui::input::cursorOver(*window, id);
      EXPECT_EQ(shown ? afxui::cursorResourceId(shown) : 0u, c.cursor) << id;
    }
  }
}

// ---- The fit facade ----

TEST_F(MegSourceWindowTest, WithoutAFitFacadeTheScanCommandsOpenNothing) {
  std::unique_ptr<CMEGDataqv> data(datasetWithTrial());
  g_data = data.get();
  window->m_pDataGetter = currentData;
  window->refreshData(currentData);
  const std::set<std::string> before = shownWindows();
  for (UINT id : {kCmdSourceScanTime, kCmdSourceScanSpectrum, kCmdLeadingField}) {
    EXPECT_TRUE(command(id)) << id;
    EXPECT_EQ(shownWindows(), before) << id;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegSourceWindowTest, TheFitFacadeGivesTheSeedSetAndOpensItsDialogs) {
  std::unique_ptr<CMEGDataqv> data(datasetWithTrial());
  g_data = data.get();
  window->m_pDataGetter = currentData;
  window->refreshData(currentData);
  CMegFimaFaceqv fit;
  window->setFitFace(&fit);
  CDipoleFaceqv* seed = fit.getDipoleFaceqvSeed(false);
  ASSERT_TRUE(seed);
  EXPECT_EQ(window->m_pSeedDipoles, seed);
  for (CStaticMEGSrcLct* v : window->views()) {
    EXPECT_EQ(v->m_pFitFace, &fit);
    EXPECT_EQ(v->m_pSeedDipoles, seed);
  }
  // Each command opens one more dialog of the fit library.
  size_t shown = shownWindows().size();
  for (UINT id : {kCmdSourceScanTime, kCmdSourceScanSpectrum, kCmdLeadingField}) {
    ASSERT_TRUE(command(id));
    EXPECT_EQ(shownWindows().size(), shown + 1) << id;
    shown = shownWindows().size();
  }
}

}  // namespace
