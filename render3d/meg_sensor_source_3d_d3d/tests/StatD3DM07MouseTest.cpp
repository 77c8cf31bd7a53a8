// Mouse drags and wheel steps by mouse mode: the world's turn, zoom and move, and the display
// sizes of fiducial marks, coils, electrodes, direction and connect lines with their least
// values; modes without an action change and store nothing. Also the fiducial and ROI drawings'
// preconditions.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include "core/geometry/Fiducial.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture joins a one-dataset list to a control whose engine is created but never initialised
// on a window. The drag and wheel handlers get by with that, because they work on the engine's arc
// ball and camera and on the dataset's stored sizes, and draw nothing the tests read back.
class MouseModes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control takes ownership of the engine and deletes it, so the fixture keeps no pointer of
    // its own to free.
    control.setM3D(new CM3Dqv);
    control.setCbfGetMEGData(&data.list);
    // Drags are measured from this stored point, so it has to be known before the first move.
    control.m_ptMouseLast = CPoint(50, 50);
  }
  CTRSmArchBallqv& ball() { return control.m_pM3D->arcBall(); }
  void angles(float& x, float& y, float& z) { ball().getRotateWorld(x, y, z); }
  void shift(float& x, float& y, float& z) { ball().getTransltWorld(x, y, z); }
  CDatasetDisplay display() { return data.data->getDisplaySettings(); }
  // Reads the whole settings, changes a copy and writes it back, so fields the callback leaves
  // alone keep their values.
  void setDisplay(const std::function<void(CDatasetDisplay&)>& change) {
    CDatasetDisplay d = display();
    change(d);
    data.data->setDisplaySettings(d);
  }
  double viewDistance() { return control.m_pM3D->camera().eye().z; }

  // Declared before the control so that it is destroyed after it: the control holds plain pointers
  // into this list and its dataset.
  sensortest::DatasetList data;
  CStatD3DMqv control;
};

TEST_F(MouseModes, DragsTurnZoomAndMoveTheWorld) {
  control.m_iMouseMode = 301;
  ball().setRotateWorld(10, 20, 30);
  // The move is dx = 36 and dy = -18, which at 3.6 pixels a degree gives +5 about x and -10 about
  // y.
  ASSERT_EQ(control.mouseMoveSns(CPoint(50 + 36, 50 - 18)), 1);
  float x, y, z;
  angles(x, y, z);
  EXPECT_NEAR(x, 10 + 5, 1e-4);  // -dy / 3.6
  EXPECT_NEAR(y, 20 - 10, 1e-4);  // -dx / 3.6
  EXPECT_FLOAT_EQ(z, 30);
  // A handled drag stores its end point, so the next move is measured from (86, 32) and not from
  // the start.
  EXPECT_EQ(control.m_ptMouseLast, CPoint(86, 32));

  control.m_iMouseMode = 303;
  ball().setTransltWorld(1, 2, 3);
  // dx = 4 and dy = 7 move the world one unit a pixel. Client y runs downwards, so y falls from 2
  // to -5 while x rises from 1 to 5.
  ASSERT_EQ(control.mouseMoveSns(CPoint(86 + 4, 32 + 7)), 1);
  shift(x, y, z);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, -5);
  EXPECT_FLOAT_EQ(z, 3);

  control.m_iMouseMode = 302;
  // The zoom is compared as a change of eye z against two fresh engines, one moved and one left
  // alone, so the test does not depend on how a distance step scales to eye units.
  CM3Dqv probe;
  const float before = control.m_pM3D->camera().eye().z;
  // The previous drag ended at (90, 39), so this is dy = 10 and must equal a distance step of -10.
  ASSERT_EQ(control.mouseMoveSns(CPoint(90, 39 + 10)), 1);
  probe.addViewDistanceZ(-10);
  CM3Dqv reference;
  EXPECT_FLOAT_EQ(control.m_pM3D->camera().eye().z - before, probe.camera().eye().z - reference.camera().eye().z);
}

TEST_F(MouseModes, WheelStepsTurnZoomAndMoveAlongZ) {
  // The sign of the delta picks a step of +1 or -1, and the middle row fixes that zero counts as
  // positive.
  struct Case {
    short delta;
    float step;
  } cases[] = {{120, 1}, {0, 1}, {-120, -1}};
  for (const Case& c : cases) {
    control.m_iMouseMode = 301;
    ball().setRotateWorld(1, 2, 3);
    ASSERT_EQ(control.mouseWheelSns(0, c.delta, CPoint(0, 0)), 1);
    float x, y, z;
    angles(x, y, z);
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FLOAT_EQ(y, 2);
    EXPECT_FLOAT_EQ(z, 3 + c.step) << c.delta;
    control.m_iMouseMode = 303;
    ball().setTransltWorld(1, 2, 3);
    ASSERT_EQ(control.mouseWheelSns(0, c.delta, CPoint(0, 0)), 1);
    shift(x, y, z);
    EXPECT_FLOAT_EQ(z, 3 + c.step) << c.delta;
    control.m_iMouseMode = 302;
    CM3Dqv reference, probe;
    probe.addViewDistanceZ(c.step);
    // The camera is not reset between cases, so the eye is read again before each step and only
    // the difference is compared.
    const float before = control.m_pM3D->camera().eye().z;
    ASSERT_EQ(control.mouseWheelSns(0, c.delta, CPoint(0, 0)), 1);
    EXPECT_FLOAT_EQ(control.m_pM3D->camera().eye().z - before, probe.camera().eye().z - reference.camera().eye().z);
  }
}

TEST_F(MouseModes, DragsStepTheDisplaySizesAndKeepThemAtTheirLeast) {
  // For each mode and sensor kind, the size it changes, the value to start from, the step of one
  // move and the floor. Each start equals its floor, so any step down from there must be held.
  struct Case {
    const char* name;
    int mode, kind;
    std::function<double(CStatD3DMqv&, CMEGDataqv&)> size;
    double start, step, least;
  };
  // Returns the settings by value, so each reading sees what the dataset holds at that moment.
  auto settings = [](CMEGDataqv& d) { return d.getDisplaySettings(); };
  const Case cases[] = {
      {"coil", 407, 0, [&](CStatD3DMqv&, CMEGDataqv& d) { return settings(d).sensors.coilSize3D; }, 1, 1, 1},
      {"electrode", 407, 1, [&](CStatD3DMqv&, CMEGDataqv& d) { return settings(d).electrodes.size; }, 1, 1, 1},
      {"direction length", 408, 0,
       [&](CStatD3DMqv&, CMEGDataqv& d) { return settings(d).sensors.directionMarkSizes3D[0]; }, 1, 1, 1},
      {"direction size", 409, 1,
       [&](CStatD3DMqv&, CMEGDataqv& d) { return settings(d).sensors.directionMarkSizes3D[1]; }, 1, 1, 1},
      {"connect line", 1002, 0, [&](CStatD3DMqv&, CMEGDataqv& d) { return settings(d).sensors.connectLineSize3D; },
       0.25, 0.25, 0.25},
      {"MEG fiducials", 406, 0, [&](CStatD3DMqv&, CMEGDataqv& d) { return d.getFidWorkMeg()->fidPt[0].size3D; }, 1, 1,
       1},
      {"EEG fiducials", 406, 1, [&](CStatD3DMqv&, CMEGDataqv& d) { return d.getFidWorkEeg()->fidPt[5].size3D; }, 1, 1,
       1},
  };
  for (const Case& c : cases) {
    setDisplay([&](CDatasetDisplay& d) {
      d.sensors.coilSize3D = d.electrodes.size = c.start;
      d.sensors.directionMarkSizes3D[0] = d.sensors.directionMarkSizes3D[1] = c.start;
      d.sensors.connectLineSize3D = c.start;
    });
    // Fiducial sizes live in the marks themselves and not in the display settings, so they are
    // reset separately.
    data.data->getFidWorkMeg()->setAllFiducialSize3D(c.start);
    data.data->getFidWorkEeg()->setAllFiducialSize3D(c.start);
    control.m_iMouseMode = c.mode;
    control.m_iSnsType = c.kind;
    control.m_ptMouseLast = CPoint(0, 0);
    // Up grows twice, a level drag changes nothing, down shrinks until the least.
    for (int y : {-3, -6, -6, -2, 1, 5, 9})
      ASSERT_EQ(control.mouseMoveSns(CPoint(0, y)), 1) << c.name << " " << y;
    // With start and step 1 the moves give 2, 3, 3, 2, 1, 1, 1. Only the direction counts, not the
    // distance, and the last two moves down are stopped by the floor.
    EXPECT_DOUBLE_EQ(c.size(control, *data.data), c.least) << c.name;
    // From y = 9 this is a move up. A single step leaves the floor at once, so the moves it
    // stopped are not saved up as a debt.
    ASSERT_EQ(control.mouseMoveSns(CPoint(0, 4)), 1);
    EXPECT_DOUBLE_EQ(c.size(control, *data.data), c.least + c.step) << c.name;
    // The same y again is a level drag: it returns 1 as handled, yet leaves the size alone.
    ASSERT_EQ(control.mouseMoveSns(CPoint(0, 4)), 1);
    EXPECT_DOUBLE_EQ(c.size(control, *data.data), c.least + c.step) << c.name << ": level";
  }
}

TEST_F(MouseModes, TheWheelGrowsFiducialsAndLinesTowardsTheUserButCoilsAway) {
  struct Case {
    const char* name;
    int mode;
    std::function<double()> size;
  };
  const Case cases[] = {
      {"fiducials", 406, [&] { return data.data->getFidWorkMeg()->fidPt[2].size3D; }},
      {"coils", 407, [&] { return display().sensors.coilSize3D; }},
      {"direction length", 408, [&] { return display().sensors.directionMarkSizes3D[0]; }},
      {"direction size", 409, [&] { return display().sensors.directionMarkSizes3D[1]; }},
  };
  for (const Case& c : cases) {
    // Starting at 5 keeps every size clear of its floor, so each wheel step shows in full.
    setDisplay([](CDatasetDisplay& d) {
      d.sensors.coilSize3D = 5;
      d.sensors.directionMarkSizes3D[0] = d.sensors.directionMarkSizes3D[1] = 5;
    });
    data.data->getFidWorkMeg()->setAllFiducialSize3D(5);
    control.m_iMouseMode = c.mode;
    const bool growsAway = c.mode == 407;
    ASSERT_EQ(control.mouseWheelSns(0, -120, CPoint(0, 0)), 1) << c.name;
    // From 5, coils go 4, then 6 after two steps back, then 7 at delta 0; the others go 6, 4 and
    // 5.
    EXPECT_DOUBLE_EQ(c.size(), growsAway ? 4 : 6) << c.name;
    ASSERT_EQ(control.mouseWheelSns(0, 120, CPoint(0, 0)), 1) << c.name;
    ASSERT_EQ(control.mouseWheelSns(0, 120, CPoint(0, 0)), 1) << c.name;
    EXPECT_DOUBLE_EQ(c.size(), growsAway ? 6 : 4) << c.name;
    // Delta 0 grows every size: towards the user for fiducials and lines, up for coils.
    ASSERT_EQ(control.mouseWheelSns(0, 0, CPoint(0, 0)), 1) << c.name;
    EXPECT_DOUBLE_EQ(c.size(), growsAway ? 7 : 5) << c.name;
  }
  // The connect lines have no wheel step.
  control.m_iMouseMode = 1002;
  // The same mode does answer a drag, so the 0 here belongs to the wheel alone.
  EXPECT_EQ(control.mouseWheelSns(0, 120, CPoint(0, 0)), 0);
}

TEST_F(MouseModes, ModesWithoutAnActionOrWhatTheyChangeReturnZeroAndStoreNothing) {
  struct Case {
    const char* name;
    int mode, kind;
    bool dataset, trial, engine;
  } cases[] = {
      {"busy", 1, 0, true, true, true},
      {"unknown", 612, 0, true, true, true},
      {"turn without engine", 301, 0, true, true, false},
      {"coil without dataset", 407, 0, false, false, true},
      {"fiducials of another kind", 406, 2, true, true, true},
      {"coils of another kind", 407, 5, true, true, true},
      {"connect without dataset", 1002, 0, false, false, true},
  };
  for (const Case& c : cases) {
    // Each case builds its own control, because the fixture's already has both an engine and a
    // dataset and could not show what happens without them.
    CStatD3DMqv bare;
    if (c.engine) bare.setM3D(new CM3Dqv);
    if (c.dataset) bare.setCbfGetMEGData(&data.list);
    bare.m_iMouseMode = c.mode;
    bare.m_iSnsType = c.kind;
    bare.m_ptMouseLast = CPoint(10, 10);
    const CDatasetDisplay before = display();
    // The pointer really moves here, by (10, 20). Returning 0 therefore means no action was found,
    // unlike a level drag, which returns 1.
    EXPECT_EQ(bare.mouseMoveSns(CPoint(20, 30)), 0) << c.name;
    // The old point stays, so a refused move does not use up any of the distance.
    EXPECT_EQ(bare.m_ptMouseLast, CPoint(10, 10)) << c.name;
    EXPECT_EQ(bare.mouseWheelSns(0, 120, CPoint(20, 30)), 0) << c.name;
    EXPECT_EQ(display().sensors.coilSize3D, before.sensors.coilSize3D) << c.name;
  }
  // Direction lines on the wheel need a current trial.
  CStatD3DMqv noTrial;
  // Setting the dataset directly skips the binding call, which would also have set the current
  // trial.
  noTrial.m_pMEGData = data.data;
  noTrial.m_iMouseMode = 408;
  EXPECT_EQ(noTrial.mouseWheelSns(0, 120, CPoint(0, 0)), 0);
  // Dragging in the same mode needs only the dataset, so it succeeds where the wheel refused.
  EXPECT_EQ(noTrial.mouseMoveSns(CPoint(0, -5)), 1);
}

TEST(StatD3DM04FidPts, DrawingsNeedATrialAShownSetAndAKnownKind) {
  sensortest::DatasetList data;
  CStatD3DMqv control;
  // No trial.
  EXPECT_EQ(control.rendSnsFidPts(), 0);
  EXPECT_EQ(control.rendSnsROIselector(), 0);
  control.setCbfGetMEGData(&data.list);
  CFiducialqv* meg = data.data->getFidWorkMeg();
  CFiducialqv* eeg = data.data->getFidWorkEeg();
  // Every drawing call in this test returns 0, so the return value cannot tell how far it got.
  // Shape 1 serves as a marker: it is overwritten only once the checks for a trial, a shown set
  // and a known kind have passed.
  meg->fidPt[0].ptShape = eeg->fidPt[0].ptShape = 1;
  // Not shown: nothing drawn and no shape set.
  meg->showFids = eeg->showFids = 0;
  EXPECT_EQ(control.rendSnsFidPts(), 0);
  EXPECT_EQ(meg->fidPt[0].ptShape, 1u);
  // Shown: MEG marks become pins (4), EEG marks crosses (3); without an engine the renderer
  // reports 0.
  meg->showFids = eeg->showFids = 1;
  EXPECT_EQ(control.rendSnsFidPts(), 0);
  EXPECT_EQ(meg->fidPt[0].ptShape, 4u);
  control.m_iSnsType = 1;
  EXPECT_EQ(control.rendSnsFidPts(), 0);
  EXPECT_EQ(eeg->fidPt[0].ptShape, 3u);
  control.m_iSnsType = 2;
  // The EEG pass left 3 here, so the marker is put back before trying a kind that has no fiducial
  // set.
  eeg->fidPt[0].ptShape = 1;
  EXPECT_EQ(control.rendSnsFidPts(), 0);
  EXPECT_EQ(eeg->fidPt[0].ptShape, 1u);

  // The region is drawn only when shown.
  CDewarRegion region = data.data->getDewarRegion();
  region.shown = 0;
  data.data->setDewarRegion(region);
  // A trial is bound by now, unlike in the first call, so this covers the hidden region and not
  // the missing trial.
  EXPECT_EQ(control.rendSnsROIselector(), 0);
}

}  // namespace
