// Tests of the trial's 2D sensor and electrode layouts on small MEG and EEG arrays: projected
// positions, the bounds and scale written into the extent records, questions and refusals.
#include "dataset/trial/MDTrial8Show.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The expected positions are mostly written with seven decimals, so the tolerance has to absorb
// that rounding.
constexpr double kTol = 1e-6;

// One channel: type code, whether it has a sensor object, its 3D position.
struct Chan {
  int type;
  bool sensor;
  double x, y, z;
};

void build(CMDTrialqv& t, const std::vector<Chan>& chans) {
  ASSERT_EQ(t.allocateChannels(static_cast<int>(chans.size())), 1);
  for (size_t i = 0; i < chans.size(); ++i) {
    const Chan& c = chans[i];
    CMDChannelqv* ch = t.getChannel(static_cast<int>(i));
    ch->setChannelType(c.type);
    // A channel without a sensor keeps its type but gets no position, so x, y and z of such an
    // entry are ignored.
    if (!c.sensor) continue;
    if (c.type >= 300 && c.type <= 354) {
      // Must precede the cast: the geometry type decides what sensorObject points to, and
      // static_cast checks nothing.
      ch->setGeomType(CMDChannel::geomEEGElectrode);
      auto* e = static_cast<CEEGelectrodeqv*>(ch->sensorObject);
      e->position[0] = c.x;
      e->position[1] = c.y;
      e->position[2] = c.z;
    } else {
      ch->setGeomType(CMDChannel::geomMEGSensor);
      ch->getMEGSensorqv()->setSnsPos(CMEGSensor::hwSquid, 0, c.x, c.y, c.z);
    }
  }
}

// Fills the 2D fields with a marker value. A channel that a layout leaves out still holds it
// afterwards, and a MEG layout that wrote the EEG fields would show as well.
void preset2D(CMDTrialqv& t, double value) {
  for (int i = 0; i < t.getTotalChannel(); ++i) {
    CMDChannelqv* c = t.getChannel(i);
    c->meg2DX = c->meg2DY = c->eeg2DX = c->eeg2DY = value;
  }
}

void expectBounds(const CContourMap2DInfoqv& e, double x0, double x1, double y0, double y1, double scale) {
  EXPECT_NEAR(e.xMin2D, x0, kTol);
  EXPECT_NEAR(e.xMax2D, x1, kTol);
  EXPECT_NEAR(e.yMin2D, y0, kTol);
  EXPECT_NEAR(e.yMax2D, y1, kTol);
  EXPECT_DOUBLE_EQ(e.projScale, scale);
}

void expectMeg(const CMDTrialqv& t, int i, double x, double y) {
  SCOPED_TRACE(i);
  EXPECT_NEAR(t.getChannel(i)->meg2DX, x, kTol);
  EXPECT_NEAR(t.getChannel(i)->meg2DY, y, kTol);
}

void expectEeg(const CMDTrialqv& t, int i, double x, double y) {
  SCOPED_TRACE(i);
  EXPECT_NEAR(t.getChannel(i)->eeg2DX, x, kTol);
  EXPECT_NEAR(t.getChannel(i)->eeg2DY, y, kTol);
}

// Three measuring sensors with distinct components, a reference sensor far away and a trigger.
// Box x -40..60, y 10..50, z -20..30: centre (10, 5), heights 10, 30, 50.
const std::vector<Chan> kMegArray = {
    {100, true, -40, 10, 30}, {101, true, 60, 30, -20}, {10, true, 500, -100, 500}, {600, false, 0, 0, 0},
    {103, true, 20, 50, 10}};

// A sensor at height y is placed at its x and z offset from the box centre, divided by 1 + y / 50,
// where 50 is the largest height. The points are then shifted so that the minima become 0 and
// divided by the divisor 2. Channel 1 starts at (31.25, -15.625), moves by (41.667, 15.625) to
// (72.917, 0) and ends at (36.458, 0).
TEST(MDTrial8Show, StandardMegProjectionDividesByRelativeHeightAndDivisor) {
  CMDTrialqv t;
  build(t, kMegArray);
  preset2D(t, 7.0);
  ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(2.0, true), 1);
  // Before the shift: (-50, 25)/1.2, (50, -25)/1.6, (10, 5)/2; minima (-41.667, -15.625).
  expectMeg(t, 0, 0.0, 18.2291667);
  expectMeg(t, 1, 36.4583333, 0.0);
  expectMeg(t, 4, 23.3333333, 9.0625);
  expectMeg(t, 2, 7.0, 7.0);  // a reference sensor is not laid out
  expectMeg(t, 3, 7.0, 7.0);
  expectEeg(t, 0, 7.0, 7.0);
  expectBounds(t.getSensorLayout().megExtent, 0.0, 36.4583333, 0.0, 18.2291667, 2.0);
  EXPECT_DOUBLE_EQ(t.getSensorLayout().megExtent.xMin3D, -40.0);  // the refreshed box
  EXPECT_DOUBLE_EQ(t.getSensorLayout().megExtent.zMax3D, 30.0);
  EXPECT_TRUE(t.isMegSnsr2dPlaneDone());
  EXPECT_FALSE(t.isEegElectrod2dPlaneDone());
  expectBounds(t.getSensorLayout().eegExtent, 0, 0, 0, 0, 1.0);
}

// A measuring channel without a sensor cannot be projected, but its old 2D place is moved and
// scaled with the rest and counts for the bounds. Here (50, 60) becomes (91.667, 75.625) / 2 =
// (45.833, 37.8125), which sets both maxima.
TEST(MDTrial8Show, StandardMegProjectionShiftsAndScalesASensorlessMeasuringChannel) {
  CMDTrialqv t;
  std::vector<Chan> chans = kMegArray;
  chans.push_back({102, false, 0, 0, 0});
  build(t, chans);
  t.getChannel(5)->meg2DX = 50.0;
  t.getChannel(5)->meg2DY = 60.0;
  ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(2.0, true), 1);
  expectMeg(t, 5, (50.0 + 41.6666667) / 2, (60.0 + 15.625) / 2);
  expectMeg(t, 0, 0.0, 18.2291667);
  expectBounds(t.getSensorLayout().megExtent, 0.0, 45.8333333, 0.0, 37.8125, 2.0);
}

// Same steps as for MEG, with the largest height 80. Electrode 2 has the offset (-40, 0) and
// height 40, so it lands at -40 / 1.5 = -26.667 and sets the x minimum; after the shift and the
// divisor 4 it is at (0, 40 / 4).
TEST(MDTrial8Show, StandardEegProjectionUsesElectrodesOfType302) {
  CMDTrialqv t;
  // Box x -50..30, y 0..80, z -30..50: centre (-10, 10); the reference and the bipolar channel
  // keep their positions out of the box (the bipolar one is shifted with the others).
  build(t, {{302, true, 10, 0, -30},
            {300, true, 900, 900, 900},
            {302, true, -50, 40, 10},
            {303, true, 700, -700, 700},
            {302, true, 30, 80, 50}});
  preset2D(t, 5.0);
  ASSERT_EQ(t.projectEegMeasureElectrode3Dto2Dstd(4.0, true), 1);
  // Before the shift: (20, -40), (-40, 0)/1.5, (40, 40)/2; minima (-26.667, -40).
  expectEeg(t, 0, 11.6666667, 0.0);
  expectEeg(t, 2, 0.0, 10.0);
  expectEeg(t, 4, 11.6666667, 15.0);
  expectEeg(t, 1, 5.0, 5.0);
  expectEeg(t, 3, (5.0 + 26.6666667) / 4, (5.0 + 40.0) / 4);
  expectMeg(t, 0, 5.0, 5.0);
  expectBounds(t.getSensorLayout().eegExtent, 0.0, 11.6666667, 0.0, 15.0, 4.0);
  EXPECT_TRUE(t.isEegElectrod2dPlaneDone());
  EXPECT_FALSE(t.isMegSnsr2dPlaneDone());
}

// Sensors below the plane y = 0 get heights measured from the lowest one, so every divisor is
// at least 1: no division by zero, and the layout keeps the order of the 3D positions.
TEST(MDTrial8Show, StandardProjectionBelowThePlaneNeitherMirrorsNorDividesByZero) {
  CMDTrialqv t;
  // The lowest y is -20 and the heights count from there. Counted from y = 0, channel 0 would get
  // the divisor 1 - 20 / 20 = 0.
  build(t, {{100, true, -30, -20, 0}, {100, true, 30, 20, 0}, {100, true, 0, -20, 40}});
  ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(1.0, true), 1);
  // Heights 0, 40, 0; centre (0, 20): (-30, -20), (30, -20)/2, (0, 20).
  expectMeg(t, 0, 0.0, 0.0);
  expectMeg(t, 1, 45.0, 10.0);
  expectMeg(t, 2, 30.0, 40.0);
  expectBounds(t.getSensorLayout().megExtent, 0.0, 45.0, 0.0, 40.0, 1.0);

  // A stored box older than the positions: a sensor now lies below its y minimum.
  t.getChannel(2)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwSquid, 0, 0, -60, 40);
  // false keeps the stored box, so the centre stays (0, 20), but the lowest height is taken from
  // the sensors as they are now. Channel 1 goes from (30, -20) / 2 = (15, -10) to (35, 3.333)
  // after the shift by (20, 13.333).
  ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(1.0, false), 1);
  // Heights 40, 80, 0 above y = -60; divisors 1.5, 2, 1.
  expectMeg(t, 0, 0.0, 0.0);
  expectMeg(t, 1, 35.0, 3.3333333);
  expectMeg(t, 2, 20.0, 33.3333333);
}

TEST(MDTrial8Show, StandardProjectionRefusesABadDivisorAndSmallTrials) {
  CMDTrialqv t;
  build(t, kMegArray);
  preset2D(t, 7.0);
  // NaN needs its own case because a plain `divisor <= 0` is false for it.
  for (double divisor : {0.0, -2.0, std::nan("")}) {
    SCOPED_TRACE(divisor);
    EXPECT_EQ(t.projectMegMeasureSns3Dto2Dstd(divisor, true), 0);
    EXPECT_EQ(t.projectEegMeasureElectrode3Dto2Dstd(divisor, true), 0);
  }
  // A refusal leaves positions, flag and scale as they were.
  expectMeg(t, 0, 7.0, 7.0);
  EXPECT_FALSE(t.isMegSnsr2dPlaneDone());
  EXPECT_DOUBLE_EQ(t.getSensorLayout().megExtent.projScale, 1.0);

  // One channel is too few for the six projections called here, even with a valid divisor and a
  // choice array of the right length.
  CMDTrialqv one;
  build(one, {{100, true, 1, 2, 3}});
  const int use[1] = {1};
  EXPECT_EQ(one.projectMegMeasureSns3Dto2Dstd(1.0, true), 0);
  EXPECT_EQ(one.projectEegMeasureElectrode3Dto2Dstd(1.0, true), 0);
  EXPECT_EQ(one.projectMegMeasureSns3Dto2Dpro(1, use), 0);
  EXPECT_EQ(one.projectEegMeasureSns3Dto2Dpro(1, use), 0);
  EXPECT_EQ(one.projectMegCart3DCoilTo2DPlanVsm(), 0);
  EXPECT_EQ(one.projectEegCart3DCoilTo2DPlanVsm(), 0);
  EXPECT_FALSE(one.isMegSnsr2dPlaneDone());
  CMDTrialqv none;
  EXPECT_EQ(none.projectMegMeasureSns3Dto2Dstd(1.0, true), 0);
  EXPECT_EQ(none.projectMegCart3DCoilTo2DPlanVsm(), 0);
}

// With nothing to project, the same question comes up to twice. A No ends with 0; two Yes answers
// go through, return 1 and mark the plane as done although no sensor was projected.
TEST(MDTrial8Show, StandardProjectionAsksWhenThereIsNothingToLayOut) {
  struct Case {
    bool meg;
    std::vector<int> answers;
    int result;
    size_t questions;
  };
  const Case cases[] = {
      {true, {IDNO}, 0, 1}, {true, {IDYES, IDNO}, 0, 2}, {true, {IDYES, IDYES}, 1, 2},
      {false, {IDNO}, 0, 1}, {false, {IDYES, IDYES}, 1, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.questions);
    CMDTrialqv t;
    // MEG channels for the EEG layout and EEG channels for the MEG layout.
    if (k.meg)
      build(t, {{302, true, 1, 2, 3}, {302, true, 4, 5, 6}});
    else
      build(t, {{100, true, 1, 2, 3}, {100, true, 4, 5, 6}});
    testsupport::MessageBoxRecorder boxes(IDNO);
    for (int a : k.answers) boxes.answer(a);
    const int r = k.meg ? t.projectMegMeasureSns3Dto2Dstd(1.0, true) : t.projectEegMeasureElectrode3Dto2Dstd(1.0, true);
    EXPECT_EQ(r, k.result);
    ASSERT_EQ(boxes.count(), k.questions);
    for (const CString& text : boxes.texts())
      EXPECT_EQ(text, CString(k.meg ? "No MEG sensor!?, Continue?" : "No EEG channel!?, Continue?"));
    EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(k.meg ? t.isMegSnsr2dPlaneDone() : t.isEegElectrod2dPlaneDone(), k.result == 1);
  }
}

// skip 0 makes the first allocation fail and skip 1 the second, so the case where one buffer has
// already been obtained is covered too.
TEST(MDTrial8Show, ProjectionsReturn0WhenTheWorkBufferCannotBeAllocated) {
  for (int skip : {0, 1}) {
    SCOPED_TRACE(skip);
    CMDTrialqv t;
    build(t, kMegArray);
    preset2D(t, 7.0);
    // Measures the box before the failures start, since the calls below work from the stored box
    // and their 0 should come from the allocation.
    ASSERT_GT(t.getMeasureMegCoilADimension(), 0);
    const int use[5] = {1, 1, 1, 1, 1};
    {
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(t.projectMegMeasureSns3Dto2Dstd(1.0, false), 0);
      EXPECT_TRUE(fail.happened());
    }
    {
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(t.projectMegMeasureSns3Dto2Dpro(5, use), 0);
      EXPECT_TRUE(fail.happened());
    }
    expectMeg(t, 0, 7.0, 7.0);
    EXPECT_FALSE(t.isMegSnsr2dPlaneDone());
  }
}

// The box still comes from all three measuring sensors, so the centre is (10, 5) even though
// channel 1 is left out. Height counts half as much as in the standard projection: the divisor is
// 1 + height / (2 * 50), which gives 1.1 and 1.5.
TEST(MDTrial8Show, SubsetProjectionLaysOutTheChosenChannelsOverTheStoredBox) {
  CMDTrialqv t;
  build(t, kMegArray);
  preset2D(t, 7.0);
  ASSERT_EQ(t.getMeasureMegCoilADimension(), 3);
  testsupport::MessageBoxRecorder boxes;
  // Channels 2 and 3 are marked too, but a reference sensor and a trigger are not laid out; the
  // bounds come from channels 0 and 4.
  const int use[5] = {1, 0, 1, 1, 1};
  ASSERT_EQ(t.projectMegMeasureSns3Dto2Dpro(5, use), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // Heights 10 and 50 of the chosen sensors: (-50, 25)/1.1 and (10, 5)/1.5.
  expectMeg(t, 0, 0.0, 22.7272727 - 3.3333333);
  expectMeg(t, 4, 6.6666667 + 45.4545455, 0.0);
  expectMeg(t, 1, 7.0, 7.0);  // not chosen
  expectBounds(t.getSensorLayout().megExtent, 0.0, 52.1212121, 0.0, 19.3939394, 1.0);
  EXPECT_TRUE(t.isMegSnsr2dPlaneDone());

  // The count must equal the trial's five channels, as the array has one entry per channel; 4 and
  // 6 are both refused with a message.
  EXPECT_EQ(t.projectMegMeasureSns3Dto2Dpro(4, use), 0);
  EXPECT_EQ(t.projectEegMeasureSns3Dto2Dpro(6, use), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Bad channel setting error!"));
  EXPECT_EQ(boxes.texts()[1], CString("Bad channel setting error!"));
  EXPECT_EQ(t.projectMegMeasureSns3Dto2Dpro(5, nullptr), 0);
}

// Centred, channel 0 lies at (-1000, -450) and channel 2 at (0, 450). Coordinates beyond 400
// either way are cut to -400 or 400, and the shift then adds 400. Channel 2 ends at (400, 800),
// and channel 3, which was inside at (10, 10), at (410, 410).
TEST(MDTrial8Show, SubsetProjectionClampsAndAsksUntilYes) {
  CMDTrialqv t;
  // All at height 0, centre (0, 450).
  build(t, {{100, true, -1000, 0, 0}, {100, true, 1000, 0, 0}, {100, true, 0, 0, 900}, {100, true, 10, 0, 460}});
  ASSERT_EQ(t.getMeasureMegCoilADimension(), 4);
  testsupport::MessageBoxRecorder boxes;
  // No does not cancel the projection, it brings the question back; one Yes then holds for the
  // remaining channels as well.
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  const int use[4] = {1, 1, 1, 1};
  ASSERT_EQ(t.projectMegMeasureSns3Dto2Dpro(4, use), 1);
  ASSERT_EQ(boxes.count(), 2u);  // asked again after No, not after Yes
  EXPECT_EQ(boxes.texts()[0], CString("Limit contcour map size to 300 mm?"));
  EXPECT_EQ(boxes.types()[1], static_cast<UINT>(MB_YESNO));
  expectMeg(t, 0, 0.0, 0.0);
  expectMeg(t, 1, 800.0, 0.0);
  expectMeg(t, 2, 400.0, 800.0);
  expectMeg(t, 3, 410.0, 410.0);
  expectBounds(t.getSensorLayout().megExtent, 0.0, 800.0, 0.0, 800.0, 1.0);
}

// The radius depends on the angle from the +y axis alone, as angle / 108 degrees: 90 gives 5/6, 45
// gives 5/12 and 135 gives 1.25. The distance from the origin drops out. The direction is that of
// (x, z), so channel 3 lies at 5/12 * (-0.6, 0.8) = (-0.25, 0.333) and sets the x minimum.
TEST(MDTrial8Show, AzimuthalProjectionPutsThePoleAtTheCentre) {
  CMDTrialqv t;
  build(t, {{100, true, 0, 50, 0},     // the pole: (0, 0)
            {100, true, 40, 0, 0},     // the horizontal plane: radius 5/6
            {10, true, 9, 9, 9},       // a reference sensor
            {100, true, -3, 5, 4},     // 45 degrees: radius 5/12 towards (-0.6, 0.8)
            {100, true, 0, -5, -5}});  // 135 degrees below: radius 1.25 towards -z
  preset2D(t, 7.0);
  {
    CTrialSensorLayout layout = t.getSensorLayout();
    // A scale left over from an earlier layout has to go back to 1, as this projection takes no
    // divisor.
    layout.megExtent.projScale = 3.0;
    t.setSensorLayout(layout);
  }
  ASSERT_EQ(t.projectMegCart3DCoilTo2DPlanVsm(), 1);
  // Minima (-0.25, -1.25).
  expectMeg(t, 0, 0.25, 1.25);
  expectMeg(t, 1, 0.25 + 5.0 / 6, 1.25);
  expectMeg(t, 3, 0.0, 1.25 + 1.0 / 3);
  expectMeg(t, 4, 0.25, 0.0);
  expectMeg(t, 2, 7.0, 7.0);
  expectBounds(t.getSensorLayout().megExtent, 0.0, 0.25 + 5.0 / 6, 0.0, 1.25 + 1.0 / 3, 1.0);
  EXPECT_TRUE(t.isMegSnsr2dPlaneDone());

  CMDTrialqv e;
  // The reference electrode would land at x = 5/6; the x bounds of 0 to 0 show that it was left
  // out.
  build(e, {{302, true, 0, 90, 0}, {302, true, 0, 0, 90}, {300, true, 90, 0, 0}});
  ASSERT_EQ(e.projectEegCart3DCoilTo2DPlanVsm(), 1);
  expectEeg(e, 0, 0.0, 0.0);
  expectEeg(e, 1, 0.0, 5.0 / 6);
  expectBounds(e.getSensorLayout().eegExtent, 0.0, 0.0, 0.0, 5.0 / 6, 1.0);
  EXPECT_TRUE(e.isEegElectrod2dPlaneDone());
}

// Every sensor at one point: the layouts stay finite and collapse to the origin, and scaling
// such a layout is refused.
TEST(MDTrial8Show, DegenerateArrayGivesAFiniteLayoutThatCannotBeScaled) {
  // At y = 0 the largest height is 0, so height / largest would be 0 / 0; at y = 25 the heights
  // are equal but not zero.
  for (double y : {0.0, 25.0}) {
    SCOPED_TRACE(y);
    CMDTrialqv t;
    build(t, {{100, true, 3, y, 4}, {100, true, 3, y, 4}, {302, true, 0, 0, 0}, {302, true, 0, 0, 0}});
    ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(1.0, true), 1);
    expectMeg(t, 0, 0.0, 0.0);
    expectMeg(t, 1, 0.0, 0.0);
    expectBounds(t.getSensorLayout().megExtent, 0, 0, 0, 0, 1.0);
    // Both sides have length 0, and no factor can make them 100.
    EXPECT_EQ(t.scanMegMeasureSns2Dsz(100.0), 0);
    ASSERT_EQ(t.projectEegCart3DCoilTo2DPlanVsm(), 1);  // electrodes at the origin
    expectEeg(t, 2, 0.0, 0.0);
    // A sensor at the origin has neither an angle nor a direction to normalise, so a plain
    // division would give NaN.
    EXPECT_TRUE(std::isfinite(t.getChannel(2)->eeg2DX));
    EXPECT_EQ(t.scanEegMeasureSns2Dsz(100.0), 0);
    EXPECT_DOUBLE_EQ(t.getRadius1stCoilMaxMeg(false), 0.0);
  }
}

// Sides 100 and 80 with the target 300 give the factor 300 / 100 = 3 for both axes, so the shape
// is kept and 80 becomes 240.
TEST(MDTrial8Show, ScalingMakesTheLargerSideTheGivenSize) {
  CMDTrialqv t;
  build(t, {{100, true, 0, 0, 0}, {100, true, 0, 0, 0}, {100, true, 0, 0, 0}, {10, true, 0, 0, 0}});
  const double pos[4][2] = {{0, 0}, {100, 40}, {50, 80}, {9, 9}};
  for (int i = 0; i < 4; ++i) {
    t.getChannel(i)->meg2DX = pos[i][0];
    t.getChannel(i)->meg2DY = pos[i][1];
  }
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(t.scanMegMeasureSns2Dsz(300.0), 0);
  EXPECT_EQ(t.scanEegMeasureSns2Dsz(300.0), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Please compute sensor 2D position first!"));
  EXPECT_EQ(boxes.texts()[1], CString("Please compute EEG electrode 2D position first!"));
  EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_OK));

  {
    // The layout is changed in a local object and written back. Flag and bounds are set by hand
    // because the positions did not come from a projection.
    CTrialSensorLayout layout = t.getSensorLayout();
    layout.megLaidOut2D = 1;
    layout.megExtent.xMax2D = 100;
    layout.megExtent.yMax2D = 80;
    t.setSensorLayout(layout);
  }
  for (double bad : {0.0, -300.0, std::nan("")}) EXPECT_EQ(t.scanMegMeasureSns2Dsz(bad), 0);
  expectMeg(t, 1, 100.0, 40.0);
  ASSERT_EQ(t.scanMegMeasureSns2Dsz(300.0), 1);
  expectMeg(t, 0, 0.0, 0.0);
  expectMeg(t, 1, 300.0, 120.0);
  expectMeg(t, 2, 150.0, 240.0);
  expectMeg(t, 3, 9.0, 9.0);
  expectBounds(t.getSensorLayout().megExtent, 0.0, 300.0, 0.0, 240.0, 3.0);
}

TEST(MDTrial8Show, StandardProjectionThenScalingRoundTrip) {
  CMDTrialqv t;
  build(t, {{100, true, -100, 0, 0}, {100, true, 100, 0, 60}});
  ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(2.0, true), 1);  // 200 wide becomes 100 wide
  expectBounds(t.getSensorLayout().megExtent, 0.0, 100.0, 0.0, 30.0, 2.0);
  ASSERT_EQ(t.scanMegMeasureSns2Dsz(50.0), 1);
  // The scale now holds the last factor, 50 / 100 = 0.5, in place of the divisor 2; it is not the
  // product of the two.
  expectBounds(t.getSensorLayout().megExtent, 0.0, 50.0, 0.0, 15.0, 0.5);
  expectMeg(t, 1, 50.0, 15.0);
}

// The result is half of the longest side: x gives 50, more than y with 20 and z with 25. true
// measures the box first and false takes the stored one, which is why the hand-set z range
// -100..30 gives 65.
TEST(MDTrial8Show, RadiusIsTheLargestHalfExtentOfTheBox) {
  CMDTrialqv t;
  build(t, kMegArray);
  EXPECT_DOUBLE_EQ(t.getRadius1stCoilMaxMeg(false), 0.0);  // nothing measured yet
  EXPECT_DOUBLE_EQ(t.getRadius1stCoilMaxMeg(true), 50.0);  // x -40..60
  {
    CTrialSensorLayout layout = t.getSensorLayout();
    layout.megExtent.zMin3D = -100;
    t.setSensorLayout(layout);
  }
  EXPECT_DOUBLE_EQ(t.getRadius1stCoilMaxMeg(false), 65.0);
  EXPECT_DOUBLE_EQ(t.getRadiusElectrodeMaxEeg(true), -1.0);  // no measuring electrodes

  CMDTrialqv e;
  build(e, {{302, true, 0, -10, 5}, {302, true, 4, 70, 15}});
  EXPECT_DOUBLE_EQ(e.getRadiusElectrodeMaxEeg(true), 40.0);
}

TEST(MDTrial8Show, CoilLocationOfAMegChannel) {
  CMDTrialqv t;
  build(t, {{100, true, 1, 2, 3}, {10, true, 4, 5, 6}, {302, true, 7, 8, 9}, {100, false, 0, 0, 0}});
  CBscMagSnsqv* coil = t.getChannel(0)->getMEGCoilqv(0);
  coil->nmlDirXYZW[0] = 0.6;
  coil->nmlDirXYZW[1] = 0.0;
  coil->nmlDirXYZW[2] = 0.8;
  struct Case {
    int index;
    // true accepts measuring sensors alone, so the reference channel 1 passes with false and fails
    // with true.
    bool measuring;
    // -1 is accepted as well as 0, while -2 and 8 are refused.
    int coil;
    bool withPosition;
    int result;
  };
  const Case cases[] = {
      {0, true, 0, true, 1},   {0, false, -1, true, 1}, {1, false, 0, true, 1},  {1, true, 0, true, 0},
      {2, false, 0, true, 0},  {3, false, 0, true, 0},  {0, true, 8, true, 0},   {0, true, -2, true, 0},
      {-1, true, 0, true, 0},  {4, true, 0, true, 0},   {0, true, 0, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.index << " " << k.measuring << " " << k.coil);
    // Filled with 99 so that a refusal is seen to clear the outputs. A null position is refused
    // too, yet the direction is still set to 0.
    double p[3] = {99, 99, 99}, d[3] = {99, 99, 99};
    EXPECT_EQ(t.getChnlLoci_PhycVirt(k.index, k.measuring, k.coil, k.withPosition ? p : nullptr, d), k.result);
    if (k.result == 0) {
      if (k.withPosition) {
        EXPECT_EQ(p[0], 0.0);
      }
      EXPECT_EQ(d[2], 0.0);
    }
  }
  double p[3], d[3];
  ASSERT_EQ(t.getChnlLoci_PhycVirt(0, true, 0, p, d), 1);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(p[1], 2.0);
  EXPECT_EQ(p[2], 3.0);
  EXPECT_EQ(d[0], 0.6);
  EXPECT_EQ(d[2], 0.8);
  ASSERT_EQ(t.getChnlLoci_PhycVirt(1, false, 0, p), 1);
  EXPECT_EQ(p[2], 6.0);
  CMDTrialqv empty;
  EXPECT_EQ(empty.getChnlLoci_PhycVirt(0, false, 0, p, d), 0);
}

// The letters MEG in the recorded name become M, a side letter and a region letter. Channel 1 at x
// = 130 is 50 from the centre, beyond 40, and gets L and T. An offset of 5 still counts as the
// midline Z, while -10 is already R. A1MEGMEG shows that both occurrences are replaced.
TEST(MDTrial8Show, LocationNamesFollowThePlaceInTheLayout) {
  CMDTrialqv t;
  struct Case {
    int type;
    const char* recorded;
    double x, y;
    const char* name;
  };
  // Layout 160 wide and 100 high: centre (80, 50), T beyond 40 from it, F/O beyond 25.
  const Case cases[] = {
      {100, "MEG0113", 85, 50, "MZP0113"},  {100, "MEG0122", 130, 50, "MLT0122"},
      {100, "MEG0133", 50, 10, "MRF0133"},  {100, "MEG0142", 100, 40, "MLC0142"},
      {101, "MEG0211", 70, 90, "MRO0211"},  {100, "A1MEGMEG", 0, 50, "A1MRTMRT"},
      {102, "BG1-1609", 80, 50, "BG1-1609"}, {10, "MEG0001", 80, 50, "keep"},
  };
  build(t, std::vector<Chan>(std::size(cases), Chan{100, true, 0, 0, 0}));
  for (size_t i = 0; i < std::size(cases); ++i) {
    CMDChannelqv* c = t.getChannel(static_cast<int>(i));
    c->setChannelType(cases[i].type);
    // The new name is built from the recorded name and written over the other one. That is why the
    // channel without MEG in its name ends as BG1-1609, while the reference sensor is passed over
    // and still reads keep.
    c->setChannelName(CString(cases[i].recorded), true);
    c->setChannelName(CString("keep"), false);
    c->meg2DX = cases[i].x;
    c->meg2DY = cases[i].y;
  }
  {
    CTrialSensorLayout layout = t.getSensorLayout();
    // With the flag set, the positions placed by hand are used; otherwise a projection would
    // overwrite them.
    layout.megLaidOut2D = 1;
    layout.megExtent.xMax2D = 160;
    layout.megExtent.yMax2D = 100;
    t.setSensorLayout(layout);
  }
  EXPECT_EQ(t.codeSnsLocation2Name(), 1);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(t.getChannelName(static_cast<int>(i)), CString(cases[i].name)) << i;
  EXPECT_DOUBLE_EQ(t.getSensorLayout().megExtent.projScale, 1.0);  // no new layout
}

// Without a layout the call makes the standard one with divisor 2, so 180 by 80 becomes 90 by 40.
// Channel 0 lies 20 off the centre in y, as far as channel 2, which gets O, but it gets T: the
// limit in x goes first.
TEST(MDTrial8Show, LocationNamesMakeTheLayoutFirst) {
  CMDTrialqv t;
  build(t, {{100, true, -90, 0, 0}, {100, true, 90, 0, 0}, {100, true, 0, 0, 80}});
  for (int i = 0; i < 3; ++i) t.getChannel(i)->setChannelName(CString("MEG1"), true);
  EXPECT_EQ(t.codeSnsLocation2Name(), 1);
  EXPECT_TRUE(t.isMegSnsr2dPlaneDone());
  expectBounds(t.getSensorLayout().megExtent, 0.0, 90.0, 0.0, 40.0, 2.0);
  EXPECT_EQ(t.getChannelName(0), CString("MRT1"));
  EXPECT_EQ(t.getChannelName(1), CString("MLT1"));
  EXPECT_EQ(t.getChannelName(2), CString("MZO1"));
  // The names are already coded, and this call leaves them as they are.
  EXPECT_EQ(t.neuromagNum2name(), 1);
  EXPECT_EQ(t.getChannelName(2), CString("MZO1"));
}

}  // namespace
