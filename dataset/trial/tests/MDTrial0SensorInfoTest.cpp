// Tests of the trial's sensor layer: name look-ups, positions, array extents, filling sensor
// objects, renaming and standard electrode positions, on small trials.
#include "dataset/trial/MDTrial0SensorInfo.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One channel for fill(). With geom 0 the sensor object is never made, which gives the tests a
// channel that has a type code but nothing to ask for a position.
struct Spec {
  const char* name;
  int type;
  int geom;  // 0: no sensor object
};

// The place of a Spec in the list becomes the channel index that the tests use. A failed ASSERT
// leaves only this helper, not the test that called it.
void fill(CMDTrialqv& trial, std::initializer_list<Spec> specs) {
  ASSERT_EQ(trial.allocateChannels(static_cast<int>(specs.size())), 1);
  int i = 0;
  for (const Spec& s : specs) {
    CMDChannelqv* c = trial.getChannel(i++);
    c->setChannelName(CString(s.name), false);
    c->setChannelType(s.type);
    if (s.geom) c->setGeomType(s.geom);
  }
}

// Leaves an empty entry instead of shortening the array, so the channels behind it keep their
// indexes.
void dropChannel(CMDTrialqv& trial, int i) {
  trial.setChannelPt(i, nullptr);
}

// The channel must have been filled with kMeg, because the sensor pointer is used without a test
// for null.
void placeCoil(CMDTrialqv& t, int i, double x, double y, double z) {
  t.getChannel(i)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwSquid, 0, x, y, z);
}

// The cast is unchecked, so the channel must have been filled with kEeg.
void placeElectrode(CMDTrialqv& t, int i, double x, double y, double z) {
  CEEGelectrodeqv* e = static_cast<CEEGelectrodeqv*>(t.getChannel(i)->sensorObject);
  e->position[0] = x;
  e->position[1] = y;
  e->position[2] = z;
}

constexpr int kMeg = CMDChannel::geomMEGSensor;
constexpr int kEeg = CMDChannel::geomEEGElectrode;
constexpr int kStim = CMDChannel::geomStimTrig;

TEST(MDTrial0SensorInfo, NameLookupTakesTheExactNameBeforeAContainedOne) {
  CMDTrialqv t;
  fill(t, {{"", 100, 0}, {"MLC1", 100, 0}, {"MLC11", 100, 0}, {"BP1", 302, 0}});
  struct Case {
    const char* query;
    int index;
  };
  // The query may be longer than the channel name, but not the reverse. MLC11-1609 contains both
  // MLC1 and MLC11, and the expected index is 2 although MLC1 comes first in the array.
  const Case cases[] = {
      {"MLC11", 2},       // not the earlier MLC1 that it contains
      {"MLC11-1609", 2},  // a recorded name with its suffix
      {"MLC1-1609", 1},
      {"MLC12", 1},  // contained only
      {"xBP1y", 3},
      {"XYZ", -1},  // an empty channel name matches nothing
      {"mlc1", -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.query);
    EXPECT_EQ(t.getChannelID4Name(CString(k.query)), k.index);
    CMDChannelqv* expected = k.index >= 0 ? t.getChannel(k.index) : nullptr;
    EXPECT_EQ(t.findChannel4SensorName(CString(k.query)), expected);
    EXPECT_EQ(t.getChannelPt4Name(CString(k.query)), expected);
  }
  // With MLC11 gone its entry is null, which the search has to step over. The same query now falls
  // back to MLC1, a name it contains.
  dropChannel(t, 2);
  EXPECT_EQ(t.getChannelID4Name(CString("MLC11")), 1);
}

TEST(MDTrial0SensorInfo, SensorFactsByNameOnlyFromMegSensors) {
  CMDTrialqv t;
  // Channels 0 and 1 share the name RefA, so a look-up that stopped at the first equal name would
  // find no sensor.
  fill(t, {{"RefA", 10, 0}, {"RefA", 10, kMeg}, {"RefB", 11, kMeg}});
  // The 2 is the order expected below. The expected gain equals the product of the next three
  // numbers: 2.0 * 3.0 * 0.5 = 3.0 here, and 4.0 * 1.0 * 1.0 = 4.0 for RefB.
  t.getChannel(1)->getMEGSensorqv()->initSensorInfo(CMEGSensor::hwSquid, 10, 1, 2, 2.0, 3.0, 0.5, 0.0);
  t.getChannel(2)->getMEGSensorqv()->initSensorInfo(CMEGSensor::hwSquid, 11, 1, 3, 4.0, 1.0, 1.0, 0.0);
  EXPECT_EQ(t.findSensorGradOrderNo(CString("RefA")), 2);  // channel 0 has no sensor
  EXPECT_DOUBLE_EQ(t.getReferenceSensorGain(CString("RefA")), 3.0);
  EXPECT_EQ(t.findSensorGradOrderNo(CString("RefB")), 3);
  EXPECT_DOUBLE_EQ(t.getReferenceSensorGain(CString("RefB-22")), 4.0);
  // An unknown name gives -1 for the order but 0.0 for the gain.
  EXPECT_EQ(t.findSensorGradOrderNo(CString("RefC")), -1);
  EXPECT_EQ(t.getReferenceSensorGain(CString("RefC")), 0.0);
}

TEST(MDTrial0SensorInfo, ChannelTestsAndSensorAccess) {
  CMDTrialqv t;
  // Both calls run before any channel exists, so they must cope with a missing array.
  EXPECT_EQ(t.isMEGChannel(0), 0);
  EXPECT_EQ(t.getMEGTrialSensorqv(-1), nullptr);
  fill(t, {{"M", 100, kMeg}, {"E", 302, kEeg}, {"N", 100, 0}});
  // Index -1 stands for the current channel, which is why isEEGChannel(-1) answers for the
  // electrode at index 1.
  t.setCurrentChannel(1);
  EXPECT_EQ(t.isMEGChannel(0), 1);
  EXPECT_EQ(t.isEEGChannel(0), 0);
  EXPECT_EQ(t.isEEGChannel(-1), 1);
  EXPECT_EQ(t.isMEGChannel(3), 0);
  EXPECT_EQ(t.getMEGTrialSensorqv(0), t.getChannel(0)->getMEGSensorqv());
  EXPECT_EQ(t.getMEGTrialSensorqv(1), nullptr);
  // Channel 2 has a MEG type code but no sensor object, so the type alone does not give a sensor.
  EXPECT_EQ(t.getMEGTrialSensorqv(2), nullptr);
  dropChannel(t, 0);
  EXPECT_EQ(t.isMEGChannel(0), 0);
  EXPECT_EQ(t.getMEGTrialSensorqv(0), nullptr);
}

TEST(MDTrial0SensorInfo, PositionsAndDirections) {
  CMDTrialqv t;
  fill(t, {{"M", 100, kMeg}, {"E", 302, kEeg}, {"S", 600, kStim}, {"N", 100, 0}});
  placeCoil(t, 0, 10, 20, 30);
  placeElectrode(t, 1, 4, 5, 6);
  static_cast<CEEGelectrodeqv*>(t.getChannel(1)->sensorObject)->direction[0] = 1.0;

  // The outputs start at 9 so that a zero found later must have been written by the call.
  double x = 9, y = 9, z = 9, dx = 9, dy = 9, dz = 9;
  EXPECT_EQ(t.getChannelPos(0, x, y, z), 1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(z, 30);
  EXPECT_EQ(t.getChannelPos(1, x, y, z), 1);  // not a MEG sensor: zeros
  EXPECT_EQ(x, 0);
  // Set again because the call before left x at 0, which would hide a call that writes nothing.
  x = 9;
  EXPECT_EQ(t.getChannelPos(7, x, y, z), 0);
  EXPECT_EQ(x, 0);

  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 0), 1);
  double ex, ey, ez;
  // The direction is compared with what the sensor itself reports, so the test does not depend on
  // the default direction of a new sensor.
  t.getChannel(0)->getMEGSensorqv()->getSnsNmlDir(CMEGSensor::hwNone, 0, ex, ey, ez);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(z, 30);
  EXPECT_EQ(dx, ex);
  EXPECT_EQ(dy, ey);
  EXPECT_EQ(dz, ez);

  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 1), 1);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(z, 6);
  EXPECT_EQ(dx, 0.0);  // an electrode gives no direction
  // The trigger channel, the channel without a sensor object and the index past the end all fail
  // alike, and the position is zeroed rather than left at the electrode's 4, 5, 6.
  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 2), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 3), 0);
  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 4), 0);
}

TEST(MDTrial0SensorInfo, MegExtentCoversMeasuringSensorsOnly) {
  CMDTrialqv t;
  // Of the six channels only A, B and C count. R and D are kept out by their type codes, N because
  // it has no sensor, and the extreme positions of R and D would show at once in the extent.
  fill(t, {{"R", 10, kMeg}, {"A", 100, kMeg}, {"B", 103, kMeg}, {"C", 101, kMeg}, {"N", 100, 0}, {"D", 104, kMeg}});
  placeCoil(t, 0, -500, -500, -500);  // a reference sensor
  placeCoil(t, 1, 1, 20, -3);
  placeCoil(t, 2, -4, 10, 6);
  placeCoil(t, 3, 7, 15, 0);
  placeCoil(t, 5, 900, 900, 900);  // type 104 does not measure
  // The result is the number of sensors that entered the extent. In x the values 1, -4 and 7 give
  // the range -4 to 7.
  EXPECT_EQ(t.getMeasureMegCoilADimension(), 3);
  const CContourMap2DInfoqv& e = t.getSensorLayout().megExtent;
  EXPECT_EQ(std::vector<double>({e.xMin3D, e.xMax3D, e.yMin3D, e.yMax3D, e.zMin3D, e.zMax3D}),
            std::vector<double>({-4, 7, 10, 20, -3, 6}));
  EXPECT_EQ(t.getSensorLayout().eegExtent.xMax3D, 0.0);

  double cx, cy, cz, ex, ey, ez;
  // The first three outputs are the middle of each range and the last three its length: for x, (-4
  // + 7) / 2 = 1.5 and 7 - (-4) = 11.
  EXPECT_EQ(t.getMeasureMegSnsrCntDmn(cx, cy, cz, ex, ey, ez), 1);
  EXPECT_EQ(std::vector<double>({cx, cy, cz, ex, ey, ez}), std::vector<double>({1.5, 15, 1.5, 11, 10, 9}));
}

// Two ways to get 0 with different effects on the layout. A trial of one channel leaves the stored
// extents alone, while a trial of two channels with no measuring sensor has its extent set to
// zero.
TEST(MDTrial0SensorInfo, ExtentOfSmallTrials) {
  CMDTrialqv one;
  fill(one, {{"A", 100, kMeg}});
  placeCoil(one, 0, 1, 2, 3);
  {
    // The layout is copied, changed and set back. The numbers 42 and 43 are markers that show
    // whether the next calls write to the extents.
    CTrialSensorLayout layout = one.getSensorLayout();
    layout.megExtent.xMax3D = 42;
    layout.eegExtent.xMax3D = 43;
    one.setSensorLayout(layout);
  }
  EXPECT_EQ(one.getMeasureMegCoilADimension(), 0);
  EXPECT_EQ(one.getMeasureEegElctDimension(), 0);
  EXPECT_EQ(one.getSensorLayout().megExtent.xMax3D, 42);  // untouched
  EXPECT_EQ(one.getSensorLayout().eegExtent.xMax3D, 43);

  CMDTrialqv none;
  // Neither channel is a MEG sensor, and there are two of them, so the extent is computed and the
  // marker 42 gives way to 0.
  fill(none, {{"S", 600, kStim}, {"E", 300, kEeg}});
  {
    CTrialSensorLayout layout = none.getSensorLayout();
    layout.megExtent.xMax3D = 42;
    none.setSensorLayout(layout);
  }
  EXPECT_EQ(none.getMeasureMegCoilADimension(), 0);
  EXPECT_EQ(none.getSensorLayout().megExtent.xMax3D, 0.0);
  double cx = 9, cy, cz, ex = 9, ey, ez;
  // The result is 1 even though nothing was measured, so a caller cannot tell from it that the
  // centre and lengths are only zeros.
  EXPECT_EQ(none.getMeasureMegSnsrCntDmn(cx, cy, cz, ex, ey, ez), 1);
  EXPECT_EQ(cx, 0.0);
  EXPECT_EQ(ex, 0.0);
}

TEST(MDTrial0SensorInfo, EegExtentAndItsSizeQuestion) {
  CMDTrialqv t;
  // A and B are the only measuring electrodes in this form. C and R sit at 900, far outside, so
  // that counting either would change the extent.
  fill(t, {{"A", 302, kEeg}, {"B", 302, kEeg}, {"C", 303, kEeg}, {"R", 300, kEeg}});
  placeElectrode(t, 0, -80, -90, 0);
  placeElectrode(t, 1, 80, 100, 95);
  placeElectrode(t, 2, 900, 900, 900);   // a bipolar electrode is left out (strict form)
  placeElectrode(t, 3, -900, 900, 900);  // a reference is not measuring
  EXPECT_EQ(t.getMeasureEegElctDimension(), 2);
  const CContourMap2DInfoqv& e = t.getSensorLayout().eegExtent;
  EXPECT_EQ(std::vector<double>({e.xMin3D, e.xMax3D, e.yMin3D, e.yMax3D, e.zMin3D, e.zMax3D}),
            std::vector<double>({-80, 80, -90, 100, 0, 95}));

  // The recorder takes the place of the message box, so the test can count the questions and
  // choose the replies.
  testsupport::MessageBoxRecorder boxes;
  double cx, cy, cz, ex, ey, ez;
  EXPECT_EQ(t.getMeasureEegElctCntDmn(cx, cy, cz, ex, ey, ez), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // The lengths are 160, 190 and 95. The largest, 190, lies within 1 to 210, so no question was
  // asked.
  EXPECT_EQ(std::vector<double>({cx, cy, cz, ex, ey, ez}), std::vector<double>({0, 5, 47.5, 160, 190, 95}));

  // Positions in metres: the largest extent 0.5 raises the question.
  placeElectrode(t, 0, 0, 0, 0);
  placeElectrode(t, 1, 0.5, 0.2, 0.1);
  // The reply must be set before the call that asks. No turns the result into 0, while Yes further
  // down lets the same array through with 1.
  boxes.answer(IDNO);
  EXPECT_EQ(t.getMeasureEegElctCntDmn(cx, cy, cz, ex, ey, ez), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Electrode array size may be out of range in typical EEG 0.500000 (1-210 mm)! Continue?"));
  EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
  boxes.answer(IDYES);
  EXPECT_EQ(t.getMeasureEegElctCntDmn(cx, cy, cz, ex, ey, ez), 1);

  // Electrode 0 is still at the origin, so the x length is 211, just past the upper limit. The
  // count of 3 shows that an earlier Yes is not remembered.
  placeElectrode(t, 1, 211, 0, 0);
  boxes.answer(IDNO);
  EXPECT_EQ(t.getMeasureEegElctCntDmn(cx, cy, cz, ex, ey, ez), 0);
  EXPECT_EQ(boxes.count(), 3u);
}

TEST(MDTrial0SensorInfo, SetMegSensorAllCopiesIntoMegChannelsOnly) {
  CMEGSensorqv sensor;
  sensor.setSnsPos(CMEGSensor::hwSquid, 0, 3, 4, 5);
  sensor.rawName = CString("MZC01");
  // The source sensor says 100 while the channel is 101, so the check of the type code below can
  // tell which of the two survived.
  sensor.channelType = 100;

  CMDTrialqv t;
  fill(t, {{"M", 101, 0}, {"E", 302, kEeg}, {"W", 102, kEeg}});
  EXPECT_EQ(t.setMEGSensorAll(nullptr, 0), 0);
  // A null sensor, an index past the end and a channel that is not MEG are all refused. The
  // electrode channel must keep its sensor kind after the refusal.
  EXPECT_EQ(t.setMEGSensorAll(&sensor, 3), 0);
  EXPECT_EQ(t.setMEGSensorAll(&sensor, 1), 0);  // an EEG channel
  EXPECT_EQ(t.getChannel(1)->getGeomType(), kEeg);

  EXPECT_EQ(t.setMEGSensorAll(&sensor, 0), 1);  // creates the missing sensor
  // The channel must hold an object of its own. The source here lives on the stack and could not
  // be handed over.
  CMEGSensorqv* own = t.getChannel(0)->getMEGSensorqv();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &sensor);
  EXPECT_EQ(own->rawName, CString("MZC01"));
  double x, y, z;
  own->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(y, 4);
  EXPECT_EQ(t.getChannType(0), 101);  // the type code stays

  // A MEG channel holding an electrode gets a MEG sensor in its place.
  EXPECT_EQ(t.setMEGSensorAll(&sensor, 2), 1);
  EXPECT_EQ(t.getChannel(2)->getGeomType(), kMeg);
  EXPECT_NE(t.getChannel(2)->getMEGSensorqv(), nullptr);
}

TEST(MDTrial0SensorInfo, SetMegSensorParameterFollowsTheRecordsType) {
  struct Case {
    int code;
    int geom;
  };
  // Each row pairs a type code with the sensor kind it must lead to. The codes include 354, 904
  // and 905, so that neighbours such as 904 and 905 show where one kind ends and the next begins.
  const Case cases[] = {{10, kMeg},  {100, kMeg},  {200, kMeg},  {300, kEeg},
                        {354, kEeg}, {600, kStim}, {904, kStim}, {250, CMDChannel::geomMisceSensor},
                        {500, CMDChannel::geomMisceSensor}, {905, CMDChannel::geomMisceSensor}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    CMEGSensorqv sensor;
    sensor.channelType = k.code;
    sensor.rawName = CString("Aux7");
    // The position and direction values are exact in binary, so they can be compared without a
    // tolerance.
    sensor.snsPosP4[0] = 1.25;
    sensor.snsPosP4[3] = 4.5;
    sensor.snsOriP4[2] = -1.0;
    CMDTrialqv t;
    // Every case starts from an electrode, so each code outside the EEG kind also tests that the
    // old object is replaced by one of another class.
    fill(t, {{"C", 302, kEeg}});
    // Index -1 means the current channel, which is 0 after the allocation.
    EXPECT_EQ(t.setMEGSensorParameter(&sensor, -1), 1);
    CMDChannelqv* c = t.getChannel(0);
    EXPECT_EQ(c->getChannelType(), k.code);
    EXPECT_EQ(c->getGeomType(), k.geom);
    ASSERT_NE(c->sensorObject, nullptr);
    // The casts below rely on the sensor kind checked just above. For a trigger channel only the
    // presence of an object is tested.
    if (k.geom == kEeg) {
      auto* e = static_cast<CEEGelectrodeqv*>(c->sensorObject);
      EXPECT_EQ(e->position[0], 1.25);
      EXPECT_EQ(e->position[3], 4.5);
      EXPECT_EQ(e->direction[2], -1.0);
    } else if (k.geom == CMDChannel::geomMisceSensor) {
      EXPECT_EQ(static_cast<CMisceSnsrqv*>(c->sensorObject)->sensorName, CString("Aux7"));
    } else if (k.geom == kMeg) {
      EXPECT_EQ(c->getMEGSensorqv()->rawName, CString("Aux7"));
    }
  }
  CMDTrialqv t;
  CMEGSensorqv sensor;
  // The trial has no channels yet, so even index 0 is refused.
  EXPECT_EQ(t.setMEGSensorParameter(&sensor, 0), 0);
  fill(t, {{"C", 302, kEeg}});
  EXPECT_EQ(t.setMEGSensorParameter(nullptr, 0), 0);
  EXPECT_EQ(t.setMEGSensorParameter(&sensor, 1), 0);
}

TEST(MDTrial0SensorInfo, SetMegSensorParameterKeepsAnElectrodeOfTheRightKind) {
  CMDTrialqv t;
  fill(t, {{"C", 302, kEeg}});
  // The old pointer and a marker impedance are kept for comparison. A change from 302 to 303 stays
  // within the electrode kind, so the object is updated in place and values that the sensor does
  // not carry survive.
  auto* before = static_cast<CEEGelectrodeqv*>(t.getChannel(0)->sensorObject);
  before->impedance = 8.0;
  CMEGSensorqv sensor;
  sensor.channelType = 303;
  EXPECT_EQ(t.setMEGSensorParameter(&sensor, 0), 1);
  EXPECT_EQ(t.getChannel(0)->sensorObject, before);
  EXPECT_EQ(before->impedance, 8.0);
}

TEST(MDTrial0SensorInfo, SensorObjectsThatCannotBeMadeGiveZero) {
  CMEGSensorqv sensor;
  // One code for each sensor kind, so that each kind's creation is made to fail.
  for (int code : {100, 302, 600, 905}) {
    SCOPED_TRACE(code);
    sensor.channelType = code;
    CMDTrialqv t;
    // The trial is filled before the failure is armed, because allocateChannels itself uses the
    // allocation that is going to fail.
    fill(t, {{"C", 1, 0}});
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(t.setMEGSensorParameter(&sensor, 0), 0);
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(t.getChannel(0)->sensorObject, nullptr);
  }
  CMDTrialqv t;
  fill(t, {{"M", 100, 0}});
  // The same failure for setMEGSensorAll. The sensor pointer has to stay null, not point to a
  // half-made object.
  allocfail::FailNothrowAllocation fail(0);
  EXPECT_EQ(t.setMEGSensorAll(&sensor, 0), 0);
  EXPECT_EQ(t.getChannel(0)->sensorObject, nullptr);
}

TEST(MDTrial0SensorInfo, NamesAndReplacement) {
  CMDTrialqv t;
  fill(t, {{"MLC 11", 100, 0}});
  t.setCurrentChannel(0);
  CString recorded("MLC11-1609"), name("MLC11");
  // Index -1 means the current channel here. The recorded name and the shown name are set
  // separately, which the replacements below depend on.
  EXPECT_EQ(t.setMEGSensorName(recorded, name, -1), 1);
  EXPECT_EQ(t.getChannel(0)->recordedName, recorded);
  EXPECT_EQ(t.getChannelName(0), name);
  EXPECT_EQ(t.setMEGSensorName(recorded, name, 1), 0);

  // Unlike the call above, this one refuses -1 even though a current channel is set.
  EXPECT_EQ(t.replaceDataChannlName(CString("1"), CString("2"), -1, false), -1);
  EXPECT_EQ(t.replaceDataChannlName(CString("1"), CString("2"), 1, false), -1);
  // The result counts the replacements: MLC11 holds two 1s, so it becomes MLC22 and the call
  // returns 2.
  EXPECT_EQ(t.replaceDataChannlName(CString("1"), CString("2"), 0, false), 2);
  EXPECT_EQ(t.getChannelName(0), CString("MLC22"));
  // With true the text is taken from the recorded name. MLC11-1609 loses its suffix in one
  // replacement, and the result overwrites MLC22.
  EXPECT_EQ(t.replaceDataChannlName(CString("-1609"), CString(""), 0, true), 1);
  EXPECT_EQ(t.getChannelName(0), CString("MLC11"));
}

TEST(MDTrial0SensorInfo, StandardElectrodePositions) {
  CMDTrialqv t;
  fill(t, {{"Cz", 302, kEeg}, {"M", 100, kMeg}, {"Qqq", 302, kEeg}, {"Fp1", 302, kEeg}, {"Own", 302, kEeg}});
  auto* own = static_cast<CEEGelectrodeqv*>(t.getChannel(4)->sensorObject);
  // This electrode already has a name that differs from its channel's. Its position has to be
  // looked up as Oz, since Own is no standard name.
  own->electrodeName = CString("Oz");
  own->nameFromChannel = 1;

  // The expected coordinates come from the same look-up, so the test holds no copy of the table.
  CEEGelectrodeqv cz;
  cz.electrodeName = CString("Cz");
  ASSERT_GE(cz.findPosMe(), 0);

  testsupport::MessageBoxRecorder boxes;
  // Three electrodes are placed: Cz, Fp1 and Oz. The MEG channel is passed over, and Qqq costs a
  // message but does not end the loop.
  EXPECT_EQ(t.setEegElectrodePosStd(0, 0), 3);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Find standard position for Qqq error"));
  auto* e0 = static_cast<CEEGelectrodeqv*>(t.getChannel(0)->sensorObject);
  EXPECT_EQ(e0->electrodeName, CString("Cz"));
  EXPECT_EQ(e0->nameFromChannel, 1);
  EXPECT_EQ(e0->positionSet, 1);
  EXPECT_EQ(e0->position[0], cz.position[0]);
  EXPECT_EQ(e0->position[2], cz.position[2]);
  EXPECT_EQ(t.getChannType(0), cz.electrodeType);
  EXPECT_EQ(own->electrodeName, CString("Oz"));  // a taken name stays
  EXPECT_EQ(own->positionSet, 1);

  boxes.clear();
  EXPECT_EQ(t.setEegElectrodePosStd(1, 1), 3);  // quiet
  EXPECT_EQ(boxes.count(), 0u);

  dropChannel(t, 3);
  // The result is 0 although Cz stands before the gap, so it is not a count of the electrodes
  // reached so far.
  EXPECT_EQ(t.setEegElectrodePosStd(1, 0), 0);  // stops at the empty entry

  CMDTrialqv noElectrode;
  // The type code says EEG, but there is no electrode object to take a position.
  fill(noElectrode, {{"Cz", 302, 0}});
  EXPECT_EQ(noElectrode.setEegElectrodePosStd(1, 0), 0);
}

// The channel takes the type code that the table entry left in the electrode's electrodeType:
// the ear reference A1 is a ground (301), though its channel was read as EEG.
TEST(MDTrial0SensorInfo, StandardPositionGivesTheChannelTheEntrysTypeCode) {
  CMDTrialqv t;
  fill(t, {{"A1", 302, kEeg}});
  EXPECT_EQ(t.setEegElectrodePosStd(1, 0), 1);
  EXPECT_EQ(t.getChannType(0), 301);
}

}  // namespace
