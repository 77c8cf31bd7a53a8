// Tests of the channel's sensor layer: type tests, names, name look-ups and the sensor object.
#include "dataset/channel/MDChannel0SensorInfo.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Channel = CMDChannel0SensorInfo;

// Every family test by name, in one order, so a table row can list the expected answers.
std::vector<int> familyAnswers(const Channel& c) {
  // The initializer order is the column order of the table below; a test inserted in the middle
  // shifts the expected answers of every row.
  return {c.isMXG_EXG_Channel(),     c.isMEGReferenceChannel(), c.isMEGChannel(),        c.isMEGMeasureChannel(),
          c.isMKGChannel(),          c.isMKGMeasureChannel(),   c.isMKGReferenceChannel(), c.isEEGChannel(),
          c.isEEGReferenceChannel(), c.isEEGMeasureChannel(),   c.isEKGChannel(),          c.isIeegChannel(),
          c.isSeegChannel(),         c.isTriggerChannel(),      c.isMEG_EEG_Channel()};
}

TEST(MDChannel0SensorInfo, FamilyTestsFollowTheTypeCode) {
  // Columns: MXG/EXG, MEG ref, MEG, MEG measure, MKG, MKG measure, MKG ref, EEG, EEG ref,
  // EEG measure, EKG, iEEG, SEEG, trigger, MEG or EEG.
  struct Case {
    int type;
    std::vector<int> answers;
  };
  // Many rows sit on both sides of a limit: 13 is still a reference channel and 14 is not, 103
  // still measures and 104 does not, 200 is the last MEG code and 354 still counts as EEG while
  // 355 answers 0 throughout. Code 310 shows that an EEG channel can be neither reference nor
  // measure, and that the first column already ends before it.
  const Case cases[] = {
      {-1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {9, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {10, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {13, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {14, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {100, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {103, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {104, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {120, {1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {140, {1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
      {200, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {201, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {209, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {299, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {300, {1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}},
      {302, {1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1}},
      {303, {1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1}},
      {310, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      {330, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1}},
      {340, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1}},
      {350, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1}},
      {354, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      {355, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {600, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    Channel c;
    c.channelType = k.type;
    EXPECT_EQ(familyAnswers(c), k.answers);
    // Kept out of the table because the answer is 1 for every row, even for type -1.
    EXPECT_EQ(c.isNeuromagQuaternionChnl(), 1);
  }
}

// Both limits are inclusive, and a refused code leaves the stored type alone: after 4001 and -1
// the channel still reads 4000.
TEST(MDChannel0SensorInfo, SetChannelTypeAcceptsZeroTo4000) {
  Channel c;
  EXPECT_EQ(c.setChannelType(4000), 1);
  EXPECT_EQ(c.getChannelType(), 4000);
  EXPECT_EQ(c.setChannelType(4001), 0);
  EXPECT_EQ(c.setChannelType(-1), 0);
  EXPECT_EQ(c.getChannelType(), 4000);
  EXPECT_EQ(c.setChannelType(0), 1);
  EXPECT_EQ(c.getChannelType(), 0);
}

TEST(MDChannel0SensorInfo, SetGeomTypeGivesTheObjectOfTheKind) {
  Channel c;
  c.channelType = 302;
  EXPECT_EQ(c.setGeomType(2), 1);
  EXPECT_EQ(c.getGeomType(), 2);
  ASSERT_NE(dynamic_cast<CEEGelectrodeqv*>(c.sensorObject), nullptr);
  // The address is remembered to tell a kept object from a new one of the same class.
  CGeomqv* electrode = c.sensorObject;
  EXPECT_EQ(c.setGeomType(2), 1);
  EXPECT_EQ(c.sensorObject, electrode);  // the same kind keeps the object
  EXPECT_EQ(c.setGeomType(1), 1);
  EXPECT_NE(c.getMEGSensorqv(), nullptr);
  EXPECT_EQ(c.setGeomType(3), 1);
  EXPECT_NE(dynamic_cast<CStimTrigqv*>(c.sensorObject), nullptr);
  EXPECT_EQ(c.getMEGSensorqv(), nullptr);
  EXPECT_EQ(c.setGeomType(4), 1);
  EXPECT_NE(dynamic_cast<CMisceSnsrqv*>(c.sensorObject), nullptr);
  EXPECT_EQ(c.channelType, 302);  // unlike _initGeomHw, the type stays
  // Kind 4 was set last, so reading 4 after each refusal shows that a bad kind does not disturb
  // the current one. Kind 5 is refused here as well, although the channel archive knows it.
  for (int bad : {5, 0, -1, 7}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(c.setGeomType(bad), 0);
    EXPECT_EQ(c.getGeomType(), 4);
  }
}

TEST(MDChannel0SensorInfo, NamesAndTypeName) {
  Channel c;
  EXPECT_EQ(c.setChannelName("MLC11-1609", true), 1);
  // With false only the current name changes; the recorded name from the call above must survive,
  // and getSensorTypeName reads the current one.
  EXPECT_EQ(c.setChannelName("MLC11", false), 1);
  EXPECT_EQ(c.recordedName, CString("MLC11-1609"));
  EXPECT_EQ(c.getSensorTypeName(), CString("MLC11"));
  EXPECT_EQ(c.setChannelTypeName("MEG"), 1);
  EXPECT_EQ(c.getChannelTypeName(), CString("MEG"));
}

TEST(MDChannel0SensorInfo, ReplaceDataChannlName) {
  Channel c;
  c.setChannelName("MLC11-1609", true);
  // The current name becomes "A", which does not contain "MLC", so the result "X11-1609" can only
  // have been built from the recorded name.
  c.setChannelName("A", false);
  EXPECT_EQ(c.replaceDataChannlName("MLC", "X", true), 1);
  EXPECT_EQ(c.getSensorTypeName(), CString("X11-1609"));

  c.setChannelName("EEG-1-EEG", false);
  // With false the search runs on the current name, and the result counts the replacements: both
  // "EEG" parts of "EEG-1-EEG" change, giving 2.
  EXPECT_EQ(c.replaceDataChannlName("EEG", "E", false), 2);
  EXPECT_EQ(c.getSensorTypeName(), CString("E-1-E"));
  EXPECT_EQ(c.replaceDataChannlName("Q", "Z", false), 0);
  // An empty search text counts as no match instead of matching everywhere, and the name stays as
  // it was.
  EXPECT_EQ(c.replaceDataChannlName("", "Z", false), 0);
  EXPECT_EQ(c.getSensorTypeName(), CString("E-1-E"));
}

TEST(MDChannel0SensorInfo, MatchSensorNamePrefersTheExactName) {
  struct Case {
    const char* channel;
    const char* query;
    int match;
  };
  // A score of 2 means that the channel name equals the whole query or its part before the dash,
  // as "MLC11" does for "MLC11-1609". A score of 1 means that it merely occurs inside the query.
  // The reverse does not count: "MLC11" scores 0 for the query "MLC1". Case matters, and an empty
  // channel name scores 0 although every text contains it.
  const Case cases[] = {
      {"MLC1", "MLC1", 2},        {"MLC11", "MLC11-1609", 2}, {"MLC1", "MLC11-1609", 1},
      {"MLC1", "MLC11", 1},       {"MLC11", "MLC1", 0},       {"", "MLC1", 0},
      {"Fz", "EEG Fz-Ref", 1},    {"EEG", "EEG-1", 2},        {"mlc1", "MLC1", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.channel << " / " << k.query);
    Channel c;
    c.setChannelName(k.channel, false);
    EXPECT_EQ(c.matchSensorName(k.query), k.match);
  }
  // A look-up that takes an exact answer before a contained one.
  Channel channels[3];
  channels[0].setChannelName("MLC1", false);
  channels[1].setChannelName("MLC11", false);
  channels[2].setChannelName("MLC111", false);
  auto find = [&](const char* query) {
    int best = -1, bestMatch = 0;
    for (int i = 0; i < 3; ++i) {
      const int m = channels[i].matchSensorName(query);
      // The strict comparison keeps the first of equal scores and lets a later exact match
      // overtake a contained one. For "MLC11-1609" the three channels score 1, 2 and 0, so index 1
      // wins; for "MLC111-22" they score 1, 1 and 2, so index 2 does.
      if (m > bestMatch) best = i, bestMatch = m;
    }
    return best;
  };
  EXPECT_EQ(find("MLC1"), 0);
  EXPECT_EQ(find("MLC11"), 1);
  EXPECT_EQ(find("MLC11-1609"), 1);
  EXPECT_EQ(find("MLC111-22"), 2);
}

TEST(MDChannel0SensorInfo, EegElectrodeByType) {
  Channel c;
  c._initGeomHw(2);
  // The type is set after _initGeomHw because that call changes the type itself.
  c.setChannelType(303);
  // An argument of 1 narrows the accepted types: 302 passes and 303 does not, while 0 lets both
  // through.
  EXPECT_EQ(c.getEegElectrode(1), nullptr);
  EXPECT_EQ(c.getEegElectrode(0), c.sensorObject);
  c.setChannelType(302);
  EXPECT_EQ(c.getEegElectrode(1), c.sensorObject);
  c.setChannelType(355);
  // The electrode object is still there, but type 355 lies outside the EEG codes, so the type
  // alone decides against it.
  EXPECT_EQ(c.getEegElectrode(0), nullptr);

  // A channel of an EEG type that holds another kind of object gives no electrode.
  Channel meg;
  meg.setGeomType(1);
  meg.setChannelType(302);
  EXPECT_EQ(meg.getEegElectrode(0), nullptr);
  EXPECT_EQ(meg.getEegElectrode(1), nullptr);
}

TEST(MDChannel0SensorInfo, MegSensorAccess) {
  Channel c;
  // The start value 9 differs from every coordinate set below, so the later checks can pass only
  // if the call wrote all three.
  double x = 9, y = 9, z = 9;
  EXPECT_EQ(c.getMEGSensorqv(), nullptr);
  EXPECT_EQ(c.getMEGCoilqv(0), nullptr);
  EXPECT_EQ(c.getSnsCoilWkCpyXYZ(0, x, y, z), 0);
  c.setGeomType(2);
  EXPECT_EQ(c.getMEGSensorqv(), nullptr);
  EXPECT_EQ(c.getSnsCoilWkCpyXYZ(0, x, y, z), 0);

  // An OPM sensor reads its own working position.
  c.setGeomType(1);
  CMEGSensorqv* sensor = c.getMEGSensorqv();
  ASSERT_NE(sensor, nullptr);
  // The coordinates are exact in binary, which allows EXPECT_EQ on doubles further down.
  ASSERT_EQ(sensor->setSnsPos(CMEGSensor::hwOpm, 2, 1.5, -2.5, 3.5), 1);
  // Coil index 7 returns the position given to setSnsPos; the index does not select another place
  // for this hardware kind.
  EXPECT_EQ(c.getSnsCoilWkCpyXYZ(7, x, y, z), 1);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, -2.5);
  EXPECT_EQ(z, 3.5);
  EXPECT_EQ(c.getMEGCoilqv(2), sensor->getCoil(2));
  EXPECT_NE(c.getMEGCoilqv(2), nullptr);
  // Index 8 is past the coils the sensor offers and yields null rather than an address outside
  // them.
  EXPECT_EQ(c.getMEGCoilqv(8), nullptr);
}

TEST(MDChannel0SensorInfo, InitSensorBasicReplacesAnObjectOfAnotherKind) {
  Channel c;
  // Starting with an electrode forces initSensorBasic to exchange the object; on an empty channel
  // the test would show only creation.
  c._initGeomHw(2);
  int turns[2] = {1, 1};
  double areas[2] = {1, 1};
  double pos0[8] = {};
  double pos1[8] = {};
  EXPECT_EQ(c.initSensorBasic(CMEGSensor::hwSquid, 100, "MLC11-1609", "MLC11", 2, turns, areas, pos0, pos1, nullptr),
            1);
  EXPECT_EQ(c.getChannelType(), 100);
  EXPECT_EQ(c.getGeomType(), 1);
  CMEGSensorqv* sensor = c.getMEGSensorqv();
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->rawName, CString("MLC11-1609"));

  // A second call fills the same sensor.
  EXPECT_EQ(c.initSensorBasic(CMEGSensor::hwSquid, 101, "B", "C", 2, turns, areas, pos0, pos1, nullptr), 1);
  // The same address with a new raw name proves that the sensor was refilled, so pointers taken
  // before the second call remain usable.
  EXPECT_EQ(c.getMEGSensorqv(), sensor);
  EXPECT_EQ(sensor->rawName, CString("B"));
}

TEST(MDChannel0SensorInfo, InitSensorInfoOnlyReachesAMegSensor) {
  Channel eeg;
  eeg._initGeomHw(2);
  CGeomqv* electrode = eeg.sensorObject;
  // Type 302 is not a MEG code and the channel holds an electrode, so there is no sensor to fill
  // and the result is 0.
  EXPECT_EQ(eeg.initSensorInfo(CMEGSensor::hwSquid, 302, 1, 2, 1.0, 1.0, 1.0, 0.0), 0);
  EXPECT_EQ(eeg.getChannelType(), 302);
  EXPECT_EQ(eeg.sensorObject, electrode);  // the electrode is neither used as a sensor nor replaced
  EXPECT_EQ(eeg.getGeomType(), 2);

  Channel meg;
  // An empty channel with a MEG type gets its sensor created by the call. The fourth argument
  // becomes the gradient order and the seventh the gain; the order goes 3, 2, 1 over the three
  // calls, so each check proves that its own call reached the sensor.
  EXPECT_EQ(meg.initSensorInfo(CMEGSensor::hwSquid, 100, 7, 3, 2.0, 0.5, 10.0, 0.25), 1);
  EXPECT_EQ(meg.getGeomType(), 1);
  CMEGSensorqv* sensor = meg.getMEGSensorqv();
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->getGradOrderNo(), 3);
  EXPECT_DOUBLE_EQ(sensor->sensorGain(), 10.0);
  EXPECT_EQ(meg.initSensorInfo(CMEGSensor::hwSquid, 101, 7, 2, 2.0, 0.5, 10.0, 0.25), 1);
  EXPECT_EQ(meg.getMEGSensorqv(), sensor);
  EXPECT_EQ(sensor->getGradOrderNo(), 2);

  // A non-MEG type reaches a MEG sensor the channel already holds.
  EXPECT_EQ(meg.initSensorInfo(CMEGSensor::hwSquid, 900, 7, 1, 2.0, 0.5, 10.0, 0.25), 1);
  EXPECT_EQ(sensor->getGradOrderNo(), 1);
}

TEST(MDChannel0SensorInfo, SetGradientNoiseReductionIsATest) {
  Channel c;
  // The coefficient set is only tested for presence.
  auto* coefficients = reinterpret_cast<CCoefficientDataqv*>(&c);
  EXPECT_EQ(c.setGradientNoiseReduction(0, coefficients), 0);  // no MEG sensor
  c.initSensorInfo(CMEGSensor::hwSquid, 100, 0, 2, 1.0, 1.0, 1.0, 0.0);
  // The answer is 1 only when the requested order equals the sensor's order and a coefficient set
  // is given; the next two lines break one condition each.
  EXPECT_EQ(c.setGradientNoiseReduction(2, coefficients), 1);
  EXPECT_EQ(c.setGradientNoiseReduction(2, nullptr), 0);
  EXPECT_EQ(c.setGradientNoiseReduction(3, coefficients), 0);
  // Raising the sensor to order 4 makes the orders agree, so only the upper limit is left to cause
  // the refusal.
  c.getMEGSensorqv()->setGradOrderNo(4);
  EXPECT_EQ(c.setGradientNoiseReduction(4, coefficients), 0);  // above 3
  // The order is read back because the call must only answer, without changing the sensor.
  EXPECT_EQ(c.getMEGSensorqv()->getGradOrderNo(), 4);
}

}  // namespace
