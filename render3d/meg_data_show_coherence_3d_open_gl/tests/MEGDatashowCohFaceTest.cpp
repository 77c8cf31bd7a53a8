// The facade and its windows headless: the entry points, loading and storing the settings, the
// menu commands, the mouse modes and picking on a supplied view, resizing, the sensor settings
// dialog, and the drawing entry point into a compatibility-context frame.
#include "render3d/meg_data_show_coherence_3d_open_gl/MEGDatashowCohFace.h"

#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/geometry/Fiducial.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/tests/GlViewTest.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/DlgCohShowSnsrSettings.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/DlgCoherence3DTimeData.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "render3d/meg_render_contour_map_3d_gl/tests/ContourMapFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using cntmaptest::makeData;

namespace {

// Three sensors 100 in front of the view, the middle one (channel 1) on its axis; channel 3 is
// EEG. The trial has the active spectrum trial the map reads its values with.
std::unique_ptr<CMEGDataqv> threeSensors() {
  auto data = makeData({{-30, 0, 100, 1.0}, {0, 0, 100, 2.0}, {30, 0, 100, 3.0}}, 3);
  data->getMDTrial(0)->getSpctmTrial(true, 0);
  return data;
}

class CoherenceWindows : public glviewtest::OnSharedContext {
 protected:
  void SetUp() override {
    OnSharedContext::SetUp();
    if (IsSkipped()) return;
    data = threeSensors();
    ASSERT_EQ(face.showDlgCohTime3D(data.get()), 1);
    window = face.timeWindow;
    ASSERT_NE(window, nullptr);
  }
  // A view on the shared context for the map control, sized to its client area.
  void supplyEngine() {
    CStaticCoherenceMap& control = window->mapControl;
    auto* engine = new CGL4dqv;
    engine->viewWindow = &control;
    CRect client;
    control.GetClientRect(&client);
    CDC* dc = control.GetDC();
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(engine->setWindowPixelFormat(*dc), 1);
    ASSERT_EQ(engine->createViewGLContext(*dc), 1);
    engine->glqvInit();
    engine->reshape(client.Width(), client.Height());
    engine->killGLCurrentContext();
    control.ReleaseDC(dc);
    control.setEngine(engine);
  }
  void command(UINT id) { window->SendMessage(WM_COMMAND, id, 0); }

  std::unique_ptr<CMEGDataqv> data;
  CMEGDatashowCohFaceqv face;
  CDlgCoherence3DTimeData* window = nullptr;
};

TEST_F(CoherenceWindows, EntryPointsMakeShowAndBindTheirWindows) {
  EXPECT_TRUE(window->IsWindowVisible());
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Coherence 3D Rendering Settings"));
  CStaticCoherenceMapTimDmn& control = window->mapControl;
  EXPECT_EQ(control.dataset, data.get());
  EXPECT_EQ(control.map.dataset, data.get());
  EXPECT_EQ(control.map.trial, data->getMDTrial(0));
  EXPECT_EQ(control.map.spectrumFlag, 0);
  EXPECT_EQ(control.map.markSelect, &window->markSelect);
  EXPECT_EQ(control.getEngine(), nullptr);  // the window makes no view of its own

  // A null dataset keeps the binding; the settings entry point takes a coherence facade.
  EXPECT_EQ(face.showDlgCohTime3D(nullptr), 1);
  EXPECT_EQ(face.timeWindow, window);
  EXPECT_EQ(control.map.dataset, data.get());
  CSnsCohFaceqv coherence;
  EXPECT_EQ(face.showDlgCoh3DSettings(&coherence), 1);
  EXPECT_EQ(face.timeWindow, window);
  EXPECT_EQ(control.map.cohFace, &coherence);
  EXPECT_EQ(face.showDlgCoh3DSettings(nullptr), 1);
  EXPECT_EQ(control.map.cohFace, &coherence);

  // The spectrum window is a window of its own.
  EXPECT_EQ(face.spectrumWindow, nullptr);
  EXPECT_EQ(face.showDlgCohSpctm3D(data.get()), 1);
  ASSERT_NE(face.spectrumWindow, nullptr);
  EXPECT_NE(face.spectrumWindow, window);
  EXPECT_TRUE(face.spectrumWindow->IsWindowVisible());
  EXPECT_EQ(face.spectrumWindow->mapControl.map.trial, data->getMDTrial(0));
}

TEST_F(CoherenceWindows, DefaultCoherenceThenUpdateDataShowsTheDefaults) {
  EXPECT_EQ(testsupport::textOf(*window, 2004), CString("-0.8"));  // the window's own values until loaded
  command(32779);  // "Default Coherence ..."
  const CShowCoh3DMap01Sensor& map = window->mapControl.map;
  EXPECT_EQ(map.cohStepN, -0.12 / 380);
  EXPECT_EQ(map.cohStepP, 0.12 / 380);
  command(32781);  // "Update Data"
  EXPECT_EQ(testsupport::textOf(*window, 2004), CString("-0.88"));
  EXPECT_EQ(testsupport::textOf(*window, 2005), CString("0.88"));
  EXPECT_EQ(testsupport::textOf(*window, 1011), CString("-1.000->1.000"));
  for (int label : {1007, 1013, 1008}) EXPECT_EQ(testsupport::textOf(*window, label), CString("")) << label;
  EXPECT_EQ(window->ratioN, -0.12 / 380);
  EXPECT_EQ(window->autofitPlace, 0);
  EXPECT_EQ(window->loci, 1);  // the map's loci flag
}

// Each check box stores the window's settings into the map; typing a threshold alone does not,
// "Apply" does.
TEST_F(CoherenceWindows, ChecksAndApplyStoreTheSettingsIntoTheMap) {
  CShowCoh3DMap01Sensor& map = window->mapControl.map;
  const struct {
    int id;
    int* field;
    int state;
  } checks[] = {{2006, &map.coherence, 0},    {2009, &map.coherenceColor, 1}, {1017, &map.loci, 1},
                {1018, &map.lociColor, 1},    {2003, &map.autofitColor, 1},   {2008, &map.centerFlag, 1},
                {1002, &map.fiducialFlag, 1}};
  for (const auto& c : checks) {
    SCOPED_TRACE(c.id);
    testsupport::setChecked(*window, c.id, c.state);
    EXPECT_EQ(*c.field, c.state);
  }
  testsupport::setChecked(*window, 1001, 1);  // "Mark Select...": through the map's pointer
  ASSERT_EQ(map.markSelect, &window->markSelect);
  EXPECT_EQ(*map.markSelect, 1);

  EXPECT_EQ(map.cohThresholdN, double(-0.8f));  // every check stores all settings

  testsupport::typeInto(*window, 2004, CString("-0.5"));
  testsupport::typeInto(*window, 2019, CString("0.25"));
  EXPECT_EQ(map.cohThresholdN, double(-0.8f));
  testsupport::clickButton(*window, 1005);  // "Apply"
  EXPECT_EQ(map.cohThresholdN, double(-0.5f));
  EXPECT_EQ(map.cohStepP, 0.25);

  // A field that does not read as a number: the message, and the map keeps every setting.
  testsupport::MessageBoxRecorder boxes;
  testsupport::typeInto(*window, 2018, CString("abc"));
  testsupport::setChecked(*window, 2006, 1);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(map.coherence, 0);
  EXPECT_EQ(map.cohStepN, 1.0);  // the window's "Ratio N" as stored before
}

// Destroying the control releases a supplied view.
TEST_F(CoherenceWindows, DestroyingTheMapControlReleasesItsView) {
  supplyEngine();
  ASSERT_NE(window->mapControl.getEngine(), nullptr);
  window->mapControl.DestroyWindow();
  EXPECT_EQ(window->mapControl.getEngine(), nullptr);
}

TEST_F(CoherenceWindows, MouseModesResizeTheRadiiAndPickSensorTurnsMarkSelectOn) {
  CStaticCoherenceMapTimDmn& control = window->mapControl;
  CShowCoh3DMap01Sensor& map = control.map;
  const struct {
    UINT command;
    int mode;
    UINT cursor;
  } modes[] = {{32771, 0, 0}, {32772, 1, 2003}, {32773, 2, 2002}, {32775, 4, 0}, {32776, 6, 0}, {32774, 3, 2004}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.command);
    command(m.command);
    EXPECT_EQ(control.mouseMode, m.mode);
    EXPECT_EQ(control.cursorForMode(), m.cursor);
  }
  EXPECT_EQ(window->markSelect, 1);  // "Pick Sensor"

  // "Sensor Size": a drag of 20 pixels down grows the sensor radius by 2; the link radius takes
  // the move after the point was stored, so it stays.
  command(32775);
  control.lastPoint = CPoint(50, 50);
  control.dragTo(CPoint(50, 70));
  EXPECT_DOUBLE_EQ(map.sensorRadius, 8.0);
  EXPECT_DOUBLE_EQ(map.linkRadius, 2.0);
  EXPECT_EQ(control.lastPoint, CPoint(50, 70));
  control.dragTo(CPoint(50, -200));  // far up: held at 1
  EXPECT_DOUBLE_EQ(map.sensorRadius, 1.0);

  // "Line Width" through the window's mouse: down 50 pixels widens by 5; far up stops at 1.
  command(32776);
  CRect client;
  control.GetClientRect(&client);
  const CPoint top(client.CenterPoint().x, 10);
  ASSERT_TRUE(afxui::input::mouseDown(control, top));
  EXPECT_EQ(control.buttonDown, 1);
  afxui::input::mouseMove(control, top + CPoint(0, 50));
  EXPECT_DOUBLE_EQ(map.linkRadius, 7.0);
  afxui::input::mouseUp(control, top + CPoint(0, 50));
  EXPECT_EQ(control.buttonDown, 0);
  control.dragTo(CPoint(top.x, -1000));
  EXPECT_DOUBLE_EQ(map.linkRadius, 1.0);

  // Without a view, turning and zooming only store the point.
  for (UINT mode : {32772u, 32773u}) {
    command(mode);
    control.dragTo(CPoint(7, 9));
    EXPECT_EQ(control.lastPoint, CPoint(7, 9));
  }
  EXPECT_EQ(control.pickAt(CPoint(1, 1)), 0);
}

TEST_F(CoherenceWindows, ViewTurnsZoomsAndPicksWithoutChangingTheChannel) {
  supplyEngine();
  CStaticCoherenceMapTimDmn& control = window->mapControl;
  CGL4dqv* engine = control.getEngine();
  ASSERT_NE(engine, nullptr);
  command(32772);  // "Rotate"
  control.lastPoint = CPoint(50, 50);
  control.dragTo(CPoint(86, 68));
  EXPECT_NEAR(engine->getRotateValue().x, 5.0, 1e-9);
  EXPECT_NEAR(engine->getRotateValue().y, 10.0, 1e-9);
  command(32773);  // "Zoom"
  const float distance = engine->getViewDistance();
  control.dragTo(CPoint(86, 58));
  EXPECT_NEAR(engine->getViewDistance() - distance, 10.0f, 1e-4);
  engine->setRotateValue(0, 0, 0);
  engine->setViewDistanceZ(distance);

  // "Pick Sensor", then a click on the middle sensor: picking begins and ends, and no hit is read,
  // so the current channel stays.
  command(32774);
  CRect client;
  control.GetClientRect(&client);
  EXPECT_EQ(control.pickAt(client.CenterPoint()), 1);
  EXPECT_EQ(data->getMDTrial(0)->getCurntChnlIndx(), 0);
  ASSERT_TRUE(afxui::input::mouseDown(control, client.CenterPoint()));
  afxui::input::mouseUp(control, client.CenterPoint());
  EXPECT_EQ(data->getMDTrial(0)->getCurntChnlIndx(), 0);
  EXPECT_EQ(control.picking, 0);
}

// The map control follows the window 10 pixels inside its client area, and a supplied view
// takes the control's client size.
TEST_F(CoherenceWindows, ResizeKeepsTheMapTenPixelsInside) {
  supplyEngine();
  testsupport::resizeClient(*window, 800, 600);
  CRect rect;
  window->mapControl.GetWindowRect(&rect);
  window->ScreenToClient(&rect);
  EXPECT_EQ(rect.right, 790);
  EXPECT_EQ(rect.bottom, 590);
  CRect client;
  window->mapControl.GetClientRect(&client);
  const CGL4dqv* engine = window->mapControl.getEngine();
  EXPECT_EQ(engine->viewport[2], client.Width());
  EXPECT_EQ(engine->viewport[3], client.Height());
}

TEST_F(CoherenceWindows, SensorSettingsDialogChecksAndAppliesToTheMap) {
  command(32782);  // "Setup Sensor..."
  CDlgCohShowSnsrSettings* dialog = window->sensorSettings;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  CString caption;
  dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Sensor Settings"));
  EXPECT_EQ(dialog->map, &window->mapControl.map);
  EXPECT_EQ(dialog->viewWindow, &window->mapControl);
  EXPECT_EQ(testsupport::textOf(*dialog, 2007), CString("-50"));

  CShowCoh3DMap01Sensor& map = window->mapControl.map;
  testsupport::clickButton(*dialog, 1014);  // "Check Data Range": the EEG channel's 1e6 counts
  EXPECT_EQ(map.sensorThresholdP, 5e5);
  EXPECT_EQ(testsupport::textOf(*dialog, 2014), CString("500000"));
  EXPECT_EQ(testsupport::textOf(*dialog, 2007), CString("0.5"));
  testsupport::clickButton(*dialog, 1015);  // "Check Sensor Position"
  EXPECT_EQ(map.center[0], 0);
  EXPECT_EQ(map.center[2], 100);

  const struct {
    int id;
    int* field;
  } checks[] = {{2010, &map.drawSensors}, {2011, &map.sensorColor}, {2012, &map.drawFans}, {2013, &map.fanColor}};
  for (const auto& c : checks) testsupport::setChecked(*dialog, c.id, 1);
  testsupport::typeInto(*dialog, 2007, CString("-7"));
  testsupport::typeInto(*dialog, 2014, CString("9"));
  testsupport::typeInto(*dialog, 2020, CString("-0.5"));
  testsupport::typeInto(*dialog, 2021, CString("0.25"));
  EXPECT_EQ(map.drawSensors, 0);  // nothing before "Apply"
  testsupport::clickButton(*dialog, 1016);
  for (const auto& c : checks) EXPECT_EQ(*c.field, 1) << c.id;
  EXPECT_EQ(map.sensorThresholdN, -7);
  EXPECT_EQ(map.sensorThresholdP, 9);
  EXPECT_EQ(map.sensorStepN, -0.5);
  EXPECT_EQ(map.sensorStepP, 0.25);

  testsupport::clickButton(*dialog, IDOK);
  EXPECT_FALSE(dialog->IsWindowVisible());
  command(32782);
  EXPECT_EQ(window->sensorSettings, dialog);  // the same dialog again
  EXPECT_TRUE(dialog->IsWindowVisible());
}

// showCoh3D draws into the caller's current context by the map's flags: nothing until a flag
// is set, then the sensors and the fiducials at their pixels; the window stays hidden.
TEST(CoherenceFacade, ShowCoh3DDrawsByTheMapsFlagsIntoTheCurrentContext) {
  GLFID_SCENE_OR_SKIP(scene);
  auto data = makeData({{-15, 0, 0, 60.0}, {15, 0, 0, -60.0}}, 2);
  data->getMDTrial(0)->getSpctmTrial(true, 0);  // the map draws only with the spectrum trial
  data->getFidWorkMeg()->fidPt[CFiducial::kNasion].setFidPtPosition(0, 20, 0);
  data->getFidWorkMeg()->fidPt[CFiducial::kNasion].isSet = 1;
  CMEGDatashowCohFaceqv face;
  ASSERT_EQ(face.showCoh3D(nullptr), 1);
  ASSERT_NE(face.timeWindow, nullptr);
  EXPECT_FALSE(face.timeWindow->IsWindowVisible());
  CShowCoh3DMap01Sensor& map = face.timeWindow->mapControl.map;
  map.setMEGDataqv(data.get());
  map.sensorRadius = 3;
  map.fiducialRadius = 3;
  ASSERT_EQ(face.showCoh3D(nullptr), 1);
  scene->read();
  EXPECT_EQ(scene->litCount(), 0);

  map.drawSensors = map.fiducialFlag = 1;
  map.sensorColor = 1;
  ASSERT_EQ(face.showCoh3D(nullptr), 1);
  scene->read();
  EXPECT_EQ(scene->at(-15, 0)[0] > 0, true);   // warm
  EXPECT_EQ(scene->at(15, 0)[2] > 0, true);    // cool
  EXPECT_TRUE(scene->lit(0, 20));              // nasion
  EXPECT_FALSE(scene->lit(0, 0));
}

}  // namespace
