// The MSI 3D view without a device: its state after construction, what it owns, the callbacks
// of two living views, the information overlay's texts, its commands, the wheel in mode 612 and
// the context menu's item states.
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include "afxui/Menu.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using View = CStaticMSI3DViewqv;

// The two tables below are matched by position and the loop runs over the first, so a new field
// needs its entry at the same index in both. The source, fiducial, structural, reserved B and wave
// network switches start at 1 and the pointer mode at 301; later tests build on these values.
TEST(StaticMSI3DView, StartsWithItsDefaultsAndOwnsNothing) {
  View v;
  const std::pair<const char*, long long> values[] = {
      {"show sources", v.m_iShowSources},
      {"show source fiducials", v.m_iShowSourceFiducials},
      {"reserved A", v.m_iReservedA},
      {"source refresh", v.m_iSourceRefresh},
      {"show all sources", v.m_iShowAllSources},
      {"current source item", v.m_iCurrentSourceItem},
      {"show structural", v.m_iShowStructural},
      {"current structural item", v.m_iCurrentStructuralItem},
      {"reserved B", v.m_iReservedB},
      {"white text", v.m_iWhiteText},
      {"show info", v.m_iShowInfo},
      {"show volumetric network", v.m_iShowNeuronet},
      {"show source wave network", v.m_iShowSrcWaveNet},
      {"overlay colour", v.m_crOverlayText},
      {"pointer mode", v.m_iMouseMode},
  };
  const long long expected[] = {1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0xFFFFFF00LL, 301};
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(values[i].second, expected[i]) << values[i].first;
  // An argument of 0 only asks for the renderer. With 1, as in the next test, the call would build
  // one, and this check would then change the state it is looking at.
  EXPECT_EQ(v.m_pSegmentFace, nullptr);
  EXPECT_EQ(v.getVICS3Drenderqv(0), nullptr);
  EXPECT_EQ(v.getSwNet3Drender(0), nullptr);
  EXPECT_NE(v.m_cbfRefresh, nullptr);
  EXPECT_NE(v.m_cbfSegmentMode, nullptr);
}

// One view goes through each ownership state in turn: no tool, a tool it built, that same tool
// handed back, a caller's tool, and cleanup. The handed-in tool is declared outside the inner
// block so that it outlives the view and can still be called at the end.
TEST(StaticMSI3DView, BuildsWhatItNeedsAndNeverDeletesAToolHandedIn) {
  auto handedIn = std::make_unique<C3DSurfaceMakerqv>();
  {
    View v;
    CVICS3Drenderqv* net = v.getVICS3Drenderqv(1);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(v.getVICS3Drenderqv(1), net);  // built once
    EXPECT_NE(v.getSwNet3Drender(1), nullptr);

    C3DSurfaceMakerqv* own = v.getSegmentFace(true);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(v.m_iSegmentFaceOwned, 1);
    // Asking again with true must return the tool already held. A second build would lose the
    // first one, which the view has to delete.
    EXPECT_EQ(v.getSegmentFace(true), own);
    // Its own tool handed back stays its own (neither freed nor leaked).
    EXPECT_EQ(v.set3DSurfaceMakerqv(own), 1);
    EXPECT_EQ(v.m_iSegmentFaceOwned, 1);
    EXPECT_EQ(v.getSegmentFace(false), own);
    // The owned tool goes (the sanitizer sees a leak otherwise); the handed-in one stays.
    EXPECT_EQ(v.set3DSurfaceMakerqv(handedIn.get()), 1);
    // The owned flag goes from 1 to 0 here because the view's tool has been replaced by the
    // caller's. It decides who deletes the tool, so pointer and flag have to change together.
    EXPECT_EQ(v.m_iSegmentFaceOwned, 0);
    // With a tool present, true builds nothing: the caller's tool comes back and the flag stays 0
    // instead of claiming it.
    EXPECT_EQ(v.getSegmentFace(true), handedIn.get());
    EXPECT_EQ(v.m_iSegmentFaceOwned, 0);
    // Both cleanup calls run while the caller's tool is still attached and no engine was set in
    // this test, and both still report 1. The destructor then runs on a view that has already been
    // cleaned.
    EXPECT_EQ(v.msi3DClean(), 1);
    EXPECT_EQ(v.releaseM3D(), 1);
  }
  // Still alive: the sanitizer reports a use after free here if the view deleted it.
  EXPECT_EQ(handedIn->updateDlgTools(), 1);
}

// Both views sit in unique_ptr so that the first can be destroyed while the second lives on, which
// the last part of the test needs.
TEST(StaticMSI3DView, EachCallbackReachesTheViewThatHandedItOut) {
  auto first = std::make_unique<View>();
  auto second = std::make_unique<View>();  // built later: it must not take over the first's callbacks
  // The callbacks take nothing but a bool, so the view they act on has to be tied to the callback
  // value itself. Equal values for two living views would send both callers to the same view.
  ASSERT_NE(first->m_cbfRefresh, second->m_cbfRefresh);
  ASSERT_NE(first->m_cbfSegmentMode, second->m_cbfSegmentMode);

  // True selects mode 800 and false 405. Both views start at 301, so after this call the second
  // must still read 301, and after its own call with false the first must still read 800.
  EXPECT_EQ(first->m_cbfSegmentMode(true), 1);
  EXPECT_EQ(first->m_iMouseMode, 800);
  EXPECT_EQ(second->m_iMouseMode, 301);
  EXPECT_EQ(second->m_cbfSegmentMode(false), 1);
  EXPECT_EQ(second->m_iMouseMode, 405);
  EXPECT_EQ(first->m_iMouseMode, 800);

  // Refresh without rebuilding only marks the sources of that view.
  EXPECT_EQ(second->m_cbfRefresh(false), 1);
  EXPECT_EQ(second->m_iSourceRefresh, 1);
  EXPECT_EQ(first->m_iSourceRefresh, 0);
  // The std::function forms are a second way to the same view. They are taken while it lives and
  // called again after its end, where they have to return 0 like the plain callbacks.
  const std::function<int(bool)> refreshFirst = first->refreshCallback();
  const std::function<int(bool)> modeFirst = first->segmentModeCallback();
  EXPECT_EQ(refreshFirst(false), 1);
  EXPECT_EQ(first->m_iSourceRefresh, 1);

  // Once the first view is gone its callbacks do nothing, also after a third view is built.
  const MSI3DViewCallback oldRefresh = first->m_cbfRefresh, oldMode = first->m_cbfSegmentMode;
  first.reset();
  // The third view could take over whatever the first one released. If an old callback reached it,
  // oldMode(true) would turn its mode from 301 into 800.
  View third;
  EXPECT_EQ(oldRefresh(true), 0);
  EXPECT_EQ(oldMode(true), 0);
  EXPECT_EQ(refreshFirst(true), 0);
  EXPECT_EQ(modeFirst(true), 0);
  EXPECT_EQ(third.m_iMouseMode, 301);
  EXPECT_EQ(third.m_iSourceRefresh, 0);
  EXPECT_EQ(second->m_iMouseMode, 405);
}

// A view bound to the fixture's dataset list, with an engine that has no device (enough for the
// overlay's texts, which the engine does not draw).
struct MSI3DViewOverlay : ::testing::Test {
  // The info switch has to be set because it starts at 0, and with 0 _drawD3DInfo composes no
  // lines at all.
  void SetUp() override {
    view.setM3D(new CM3Dqv);
    view.setCbfGetMEGData(&data.list);
    view.m_iShowInfo = 1;
  }
  // Reads what the latest _drawD3DInfo call left in m_lastOverlay, so a test has to draw again
  // after each change before it looks at the texts.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const CMSI3DOverlayText& t : view.m_lastOverlay) out.push_back(t.text.toUtf8());
    return out;
  }
  std::vector<std::pair<DWORD, DWORD>> placesAndColours() const {
    std::vector<std::pair<DWORD, DWORD>> out;
    for (const CMSI3DOverlayText& t : view.m_lastOverlay) out.push_back({t.placement, t.colour});
    return out;
  }
  // The settings are copied, changed and stored back, so the dataset's other display settings keep
  // their values; changing the copy alone would have no effect on the dataset.
  void showSensors(int on) {
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.sensors.showSensors = on;
    data.data->setDisplaySettings(d);
  }

  // Declared before the view, so it is destroyed after it: the view holds a pointer to this list.
  sensortest::DatasetList data;
  View view;
};

// The numbers are picked to show the rounding. The world line has one decimal, so 10.25 reads
// 10.2; the Dewar line has none, so 1.4, -2.6 and 90.2 read 1, -3 and 90. The draw call returns
// the number of lines, here 2.
TEST_F(MSI3DViewOverlay, WorldAndDewarLinesInTheOverlayColour) {
  CHeadLocalizationqv* local = data.data->getHeadLocationDataset();
  local->setSensorLocation(1.4, -2.6, 30);
  local->setSensorRotation(0, 90.2, -45);
  view.m_pM3D->arcBall().setRotateWorld(10.25f, -20, 0);
  EXPECT_EQ(view._drawD3DInfo(), 2);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Wrt(10.2,-20.0,0.0;0.0,0.0,0.0) ", "Dewar(1,-3,30;0,90,-45)"}));
  EXPECT_EQ(placesAndColours(), (std::vector<std::pair<DWORD, DWORD>>{{0, 0xFFFFFF00}, {10, 0xFFFFFF00}}));

  view.m_iWhiteText = 1;
  showSensors(0);
  EXPECT_EQ(view._drawD3DInfo(), 1);
  EXPECT_EQ(placesAndColours(), (std::vector<std::pair<DWORD, DWORD>>{{0, 0xFFFFFFFF}}));
  // Drawing writes the chosen colour back into m_crOverlayText, so the white text switch changes
  // the stored field and not just the lines drawn.
  EXPECT_EQ(view.m_crOverlayText, 0xFFFFFFFFu);

  view.m_iShowInfo = 0;
  EXPECT_EQ(view._drawD3DInfo(), 0);
  // Turning the information off has to empty the list; otherwise the lines of the previous call
  // would still be there.
  EXPECT_TRUE(view.m_lastOverlay.empty());
}

TEST_F(MSI3DViewOverlay, TheMarkedChannelLineNeedsAGoodMeasuringMegChannel) {
  view.m_iShowMegSelMark = 1;
  struct Case {
    int channel;
    bool good;
    const char* line;  // empty: no bottom-right line
  } cases[] = {
      {0, true, "M1:(1.0000;2.0000;3.0000)"},
      {2, true, "M2:(7.0000;8.0000;9.0000)"},
      {0, false, ""},
      {1, true, ""},  // a reference channel (type 10)
      {5, true, ""},  // type 101, not 100
      {3, true, ""},  // EEG
  };
  for (const Case& c : cases) {
    // The good flag and the current channel are both set before drawing. Channel 0 appears once as
    // good and once as bad, so those two rows differ in the flag alone.
    data.data->setGoodChnl4Alltrials(c.channel, c.good ? 1 : 0);
    data.data->getMDTrial(0)->setCurrentChannel(c.channel);
    view._drawD3DInfo();
    const std::vector<std::string> t = texts();
    if (*c.line) {
      ASSERT_EQ(t.size(), 2u) << c.channel;
      EXPECT_EQ(t[1], c.line);
      EXPECT_EQ(view.m_lastOverlay[1].placement, 10u);
    } else {
      // The one remaining text is the world line.
      EXPECT_EQ(t.size(), 1u) << c.channel;
    }
    // Puts the flag back so that each row starts with the other channels good and is judged by its
    // own flag alone.
    data.data->setGoodChnl4Alltrials(c.channel, 1);
  }
}

TEST_F(MSI3DViewOverlay, VolumeAndSourceLines) {
  showSensors(0);
  CFaceAnaDataqv volumes;
  auto* volume = new CAnaDataqv;
  volume->name = CString("T1 head");
  ASSERT_EQ(volumes.addAnaData(-1, volume), 1);
  volume->setVisibleRange3D(12, 900);
  view.setFaceAna(&volumes);

  CFaceVolumSourceImageqv* face = data.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
  ASSERT_NE(face, nullptr);
  auto* image = new CVolumSourcImagqv;
  image->setSamName(CString("Beta band"));
  ASSERT_EQ(face->addSam3Dqv(image, false), 1);
  // From here the test uses the image the facade returns for -1, not the pointer it passed in, so
  // the limits in the expected text come from the facade's current item.
  image = face->getSam3Dqv(-1);
  ASSERT_NE(image, nullptr);
  image->showDataID = 1;
  double upper = 0, lower = 0;
  // The limits come out upper first, while the overlay text prints the lower one first.
  image->getShowMaxLimits(1, upper, lower);
  CString sourceLine;
  sourceLine.Format("Beta band:0::1 (%0.2f %0.2f)", lower, upper);

  EXPECT_EQ(view._drawD3DInfo(), 3);
  INT64 lo = 0, hi = 0;
  // The range is read back instead of assuming 12 and 900, so the expected text follows whatever
  // the volume keeps.
  volume->getVisibleRange3D(&lo, &hi);
  CString volumeLine;
  volumeLine.Format("T1 head:0 (%lld->%lld)", (long long)lo, (long long)hi);
  // The first text is compared with itself, so this checks the volume and source lines and their
  // order. The wording of the world line is covered by the test of the world and Dewar lines.
  EXPECT_EQ(texts(), (std::vector<std::string>{texts()[0], volumeLine.toUtf8(), sourceLine.toUtf8()}));
  EXPECT_EQ(placesAndColours()[1].first, 2u);
  EXPECT_EQ(placesAndColours()[2].first, 8u);

  // Hidden layers compose no line.
  view.m_iShowStructural = 0;
  view.m_iShowSources = 0;
  EXPECT_EQ(view._drawD3DInfo(), 1);
  volumes.cleanAnaData();
}

TEST_F(MSI3DViewOverlay, ANetworkShownReplacesTheWorldLine) {
  showSensors(0);
  view.m_iShowNeuronet = 1;
  EXPECT_EQ(view._drawD3DInfo(), 1);  // no renderer yet: the world line
  // Searching with rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(texts()[0].rfind("Wrt(", 0), 0u);

  CVICS3Drenderqv* net = view.getVICS3Drenderqv(1);
  net->drawnCount = 299;
  net->connectMax = 300;
  net->textColor = 0xFF00FF00;
  net->limitTextColor = 0xFFFF0000;
  EXPECT_EQ(view._drawD3DInfo(), 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"299->300"}));
  EXPECT_EQ(view.m_lastOverlay[0].colour, 0xFF00FF00u);
  // The colour changes when the count reaches the maximum, not when it passes it: 299 of 300 uses
  // textColor, 300 of 300 limitTextColor.
  net->drawnCount = 300;
  view._drawD3DInfo();
  EXPECT_EQ(texts(), (std::vector<std::string>{"300->300"}));
  EXPECT_EQ(view.m_lastOverlay[0].colour, 0xFFFF0000u);

  // Connections off and no network image: nothing at the top left.
  net->showConnect = 0;
  // Once a renderer exists, the world line does not come back even when the network has nothing to
  // say.
  EXPECT_EQ(view._drawD3DInfo(), 0);

  // With a current network image: its grid and voxel sizes.
  CFaceVolumSourceCoherenceImageqv images;
  auto* image = new CVolumSourcCoherencImagqv;
  image->sizeW = 4;
  image->sizeH = 5;
  image->sizeD = 6;
  image->samStep[0] = 1.5;
  image->samStep[1] = 2;
  image->samStep[2] = 2.5;
  ASSERT_EQ(images.addSam3Dqv(image, false), 1);
  net->imageFace = &images;
  EXPECT_EQ(view._drawD3DInfo(), 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Sz:4x5x6 Rs1.500 2.000 2.500"}));
  // The drawn count is still 300 of 300 here, yet the line has the normal colour: the limit colour
  // belongs to the count line only.
  EXPECT_EQ(view.m_lastOverlay[0].colour, 0xFF00FF00u);
  // The image list is local and ends before the fixture's view and its renderer, so the pointer is
  // cleared first.
  net->imageFace = nullptr;
}

// A window with the view as its child, for the commands.
struct MSI3DViewCommands : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("v").GetString(), WS_POPUP, 0, 0, 64, 64, nullptr,
                                0));
    ASSERT_TRUE(view.Create(CString("").GetString(), WS_CHILD, CRect(0, 0, 64, 64), &parent, 1000));
  }
  // SendMessage returns after the view has handled the command, so its state can be checked on the
  // next line.
  void command(UINT id) { view.SendMessage(WM_COMMAND, WPARAM(id), 0); }

  // Declared first and so destroyed last: the recorder is still in place while the view and then
  // its parent are torn down.
  testsupport::MessageBoxRecorder boxes;
  CWnd parent;
  View view;
};

TEST_F(MSI3DViewCommands, CommandsSetTheirModesAndSwitches) {
  struct Case {
    UINT id;
    int mode;
  } modes[] = {{View::ID_ZQW3D_SENSORSIZE, 407}, {View::ID_ZQW3D_SENSORFIDUCIALSIZE, 406},
               {View::ID_OPTION_ZOOM, 302},      {View::ID_VIEW_ROTATE, 301}};
  for (const Case& c : modes) {
    // Cleared for each row so that a mode left by the row before cannot pass for the one this
    // command should set.
    view.m_iMouseMode = 0;
    command(c.id);
    EXPECT_EQ(view.m_iMouseMode, c.mode) << c.id;
  }
  command(View::ID_SENSOR_ALLMEGCOILS);
  EXPECT_EQ(view.m_iShowAllCoils, 1);
  command(View::ID_SENSOR_ALLMEGSENSOR);
  EXPECT_EQ(view.m_iAllMegChnl, 1);
  command(View::ID_SENSOR_ALLMEGCOILS);
  command(View::ID_SENSOR_ALLMEGSENSOR);
  EXPECT_EQ(view.m_iShowAllCoils, 0);
  EXPECT_EQ(view.m_iAllMegChnl, 0);

  // Reset and autofit without an engine change nothing and say nothing.
  command(View::ID_VIEW_RESET);
  command(View::ID_VIEW_AUTOFIT);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MSI3DViewCommands, ShowSensorsRefreshesTheDatasetWithoutTurningItsSwitch) {
  command(View::ID_VIEW_SHOWSENSORS);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No MEG data!?"));

  sensortest::DatasetList data;
  view.setCbfGetMEGData(&data.list);
  // Two rounds, because a command that toggled the switch would leave it at 0 after one of them.
  for (int round = 0; round < 2; ++round) {
    command(View::ID_VIEW_SHOWSENSORS);
    EXPECT_EQ(data.data->getDisplaySettings().sensors.showSensors, 1) << round;
  }
  EXPECT_EQ(view.m_pMEGData, data.data);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(MSI3DViewCommands, AClosedViewLeavesTheViewerListsOfItsImages) {
  sensortest::DatasetList data;
  view.setCbfGetMEGData(&data.list);
  CFaceVolumSourceImageqv* face = data.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
  ASSERT_NE(face, nullptr);
  CFaceAnaDataqv volumes;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(volumes.addAnaData(-1, new CAnaDataqv), 1);
  view.setFaceAna(&volumes);
  volumes.viewer3DAdd(&view);
  face->viewer3DAdd(&view);
  // The parent is entered as a second viewer to show that closing the view removes its own entry
  // and no other.
  face->viewer3DAdd(&parent);
  ASSERT_EQ(face->viewers3D.size(), 2);

  view.DestroyWindow();
  EXPECT_EQ(face->viewers3D.size(), 1);
  EXPECT_EQ(face->viewers3D.at(0), &parent);
  // Removing the view once more gives -1, meaning its entry was already gone from that volume. The
  // view was added through the volume list, so both volumes are checked.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(volumes.getAnaData(i)->viewer3DRemove(&view, false), -1) << i;
  volumes.cleanAnaData();
}

TEST(StaticMSI3DView, TheWheelInMode612MovesAShownSourceSelector) {
  sensortest::DatasetList data;
  View view;
  view.setCbfGetMEGData(&data.list);
  view.m_iMouseMode = 612;
  EXPECT_EQ(view.mouseWheelMSI(0, 120, CPoint(0, 0)), 1);  // no source facade: handled, nothing moves
  CFaceVolumSourceImageqv* face = data.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
  ASSERT_NE(face, nullptr);
  const INT64 z = face->selectBox.m_nLocZ;
  face->selectBox.m_bShown = 0;
  EXPECT_EQ(view.mouseWheelMSI(0, 120, CPoint(0, 0)), 1);  // a hidden selector stays
  EXPECT_EQ(face->selectBox.m_nLocZ, z);
  face->selectBox.m_bShown = 1;
  EXPECT_EQ(view.mouseWheelMSI(0, 120, CPoint(0, 0)), 1);
  EXPECT_EQ(view.mouseWheelMSI(0, 120, CPoint(0, 0)), 1);
  EXPECT_EQ(view.mouseWheelMSI(0, -120, CPoint(0, 0)), 1);
  // Two steps of +120 and one of -120 add up to +1; the two earlier calls, without a facade and
  // with a hidden selector, moved nothing.
  EXPECT_EQ(face->selectBox.m_nLocZ, z + 1);

  view.m_iMouseMode = 300;
  EXPECT_EQ(view.mouseWheelMSI(0, 120, CPoint(0, 0)), 0);
  EXPECT_EQ(view.mouseMoveMSI(CPoint(5, 5)), 0);
}

TEST_F(MSI3DViewCommands, TheContextMenuShowsTheViewsState) {
  std::map<UINT, std::pair<bool, bool>> items;  // id: enabled, checked
  std::function<void(const std::vector<afxui::PopupMenuEntry>&)> collect =
      [&](const std::vector<afxui::PopupMenuEntry>& entries) {
        for (const afxui::PopupMenuEntry& e : entries) {
          // Entries with id 0 are left out of the map, but their children are still visited, so
          // commands in submenus are collected too.
          if (e.id) items[e.id] = {e.enabled, e.checked};
          collect(e.children);
        }
      };
  CPoint shownAt;
  // Stands in for the user: it records the entries and the point, then returns a command id as the
  // choice. It captures locals by reference, so the previous handler is put back before they go
  // out of scope.
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&](const afxui::PopupMenuRequest& r) {
    items.clear();
    collect(r.entries);
    shownAt = r.point;
    return UINT(View::ID_OPTION_ZOOM);  // the chosen command reaches the view
  });

  EXPECT_EQ(view._showPopupMenu(CPoint(300, 200), CPoint(30, 20)), 1);
  // The two points serve different ends: the first is where the menu is shown, the second is kept
  // as the view's anchor.
  EXPECT_EQ(view.m_ptAnchor, CPoint(30, 20));
  EXPECT_EQ(shownAt, CPoint(300, 200));
  EXPECT_EQ(view.m_iMouseMode, 302);
  EXPECT_EQ(items.size(), 29u);
  // With no dataset and no volume list attached, these commands have nothing to work on and must
  // be disabled; the next group is enabled even then.
  for (UINT id : {2608u, 2672u, 2673u, 2691u, 2693u, 2623u, 2696u, 2697u, 2660u, 2662u})
    EXPECT_FALSE(items[id].first) << id;
  for (UINT id : {2642u, 2612u, 2622u, 2690u, 2671u, 2698u, 2715u}) EXPECT_TRUE(items[id].first) << id;

  sensortest::DatasetList data;
  view.setCbfGetMEGData(&data.list);
  data.data->getMDTrial(0)->getVolumeSrcFaceqv(true)->selectBox.m_bShown = 1;
  CFaceAnaDataqv volumes;
  view.setFaceAna(&volumes);
  view.m_iShowAllCoils = 1;
  view.m_iShowStructural = 0;
  EXPECT_EQ(view._showPopupMenu(CPoint(0, 0), CPoint(0, 0)), 1);
  // The pairs are enabled, then checked. "off" still requires an enabled item, so a disabled one
  // does not pass as merely unchecked.
  const std::pair<bool, bool> on{true, true}, off{true, false};
  EXPECT_EQ(items[2608], on);   // the dataset shows its sensors
  EXPECT_EQ(items[2672], off);  // reference sensors
  EXPECT_EQ(items[2673], on);   // all coils
  EXPECT_EQ(items[2690], on);   // show sources
  EXPECT_EQ(items[2693], on);   // the source selector is shown
  EXPECT_EQ(items[2691], off);
  EXPECT_EQ(items[2621], on);   // the volume list's selector is shown
  EXPECT_EQ(items[2623], off);
  EXPECT_EQ(items[2660], off);
  EXPECT_EQ(items[2671], off);  // structural images hidden
  afxui::setPopupMenuHandler(previous);
}

}  // namespace
