// The configuration file: header checks, transforms, user blocks, channel records and the sensors
// that the records give a trial's channels.
#include "readers/bti4d/Biomag4DRead.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/tests/BtiFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using btifix::Channel;
using btifix::Config;
using btifix::Loop;

namespace {

std::string str(const CString& s) { return s.toUtf8(); }

// A configuration of one MEG channel with two loops under a device transform, a reference
// channel, a trigger channel, an EEG channel and a shorted channel, with a coil-point block.
Config sampleConfig() {
  Config c;
  c.blocks.push_back({"B_COH_Points", btifix::cohPoints({{0.01, 0.02, 0.03}, {0.04, 0.05, 0.06}, {0.07, 0.08, 0.09}}, 3)});
  Channel meg;
  meg.name = "A1";
  meg.number = 11;
  meg.type = 1;
  meg.gain = 2.0f;
  meg.unitsPerBit = 4e-15f;
  meg.transformFlag = 1;
  // The coil's own frame moved by (0.1, 0.2, 0.3) metres; the loops are recorded where it puts
  // them, 10 mm and 60 mm along its axis, as real configurations hold them.
  meg.transform = {1, 0, 0, 0.1, 0, 1, 0, 0.2, 0, 0, 1, 0.3, 0, 0, 0, 1};
  meg.loops = {{{0.1, 0.2, 0.31}, {0, 0, 1}, 0.009, 1}, {{0.1, 0.2, 0.36}, {0, 0, -1}, 0.009, 1}};
  Channel ref;
  ref.name = "MxA";
  ref.number = 12;
  ref.type = 3;
  ref.loops = {{{0.01, 0.02, 0.03}, {1, 0, 0}, 0.01, 2}};
  Channel trig;
  trig.name = "TRIGGER";
  trig.number = 13;
  trig.type = 5;
  trig.userText = "STIM";
  Channel eeg;
  eeg.name = "E1";
  eeg.number = 14;
  eeg.type = 2;
  eeg.impedance = 5.5f;
  eeg.unit = "V";
  Channel shorted;
  shorted.name = "S1";
  shorted.number = 15;
  shorted.type = 8;
  c.channels = {meg, ref, trig, eeg, shorted};
  return c;
}

}  // namespace

TEST(Biomag4DConfig, ParsesHeaderTransformsBlocksAndChannelRecords) {
  CBiomag4DReadqv reader;
  const std::vector<uint8_t> bytes = sampleConfig().bytes();
  ASSERT_EQ(reader.parseConfig(bytes), 1);
  ASSERT_TRUE(reader.configRead);
  EXPECT_EQ(reader.config.version, 1);
  EXPECT_EQ(str(reader.config.siteName), "Site A");
  EXPECT_EQ(str(reader.config.dapHostName), "daq01");
  EXPECT_EQ(reader.config.systemType, 7);
  EXPECT_EQ(reader.config.systemOptions, 458753);
  EXPECT_EQ(reader.config.supplyFrequency, 50);
  EXPECT_EQ(reader.config.totalChannels, 5);
  EXPECT_FLOAT_EQ(reader.config.voltsPerBit, 8.6304e-05f);
  EXPECT_EQ(reader.config.nextDerivedChannel, 1000);
  EXPECT_EQ(reader.config.checksum, -2687);
  ASSERT_EQ(reader.transforms.size(), 1u);
  EXPECT_EQ(reader.transforms[0].m[2][2], 1.0);

  ASSERT_EQ(reader.userBlocks.size(), 1u);
  const BTI_USER_BLOCK& coh = reader.userBlocks[0];
  EXPECT_EQ(coh.kind, "B_COH_Points");
  EXPECT_EQ(coh.cohCount, 3);
  ASSERT_EQ(coh.cohPoints.size(), 16u);
  // The announced points are scaled to millimetres; the rest are held as read.
  EXPECT_DOUBLE_EQ(coh.cohPoints[2].pos[0], 70.0);
  EXPECT_DOUBLE_EQ(coh.cohPoints[2].pos[2], 90.0);
  EXPECT_DOUBLE_EQ(coh.cohPoints[0].dir[2], 1.0);

  ASSERT_EQ(reader.channels.size(), 5u);
  const BTI_CHANNEL_RECORD& meg = reader.channels[0];
  EXPECT_EQ(str(meg.name), "A1");
  EXPECT_EQ(meg.channelNumber, 11);
  EXPECT_EQ(meg.type, 1);
  EXPECT_FLOAT_EQ(meg.gain, 2.0f);
  EXPECT_FLOAT_EQ(meg.unitsPerBit, 4e-15f);
  EXPECT_EQ(str(meg.unitLabel), "T");
  EXPECT_EQ(meg.transformFlag, 1);
  EXPECT_DOUBLE_EQ(meg.transform.m[1][3], 0.2);
  ASSERT_EQ(meg.loops.size(), 2u);
  EXPECT_DOUBLE_EQ(meg.loops[1].pos[2], 0.36);
  EXPECT_DOUBLE_EQ(meg.loops[1].dir[2], -1.0);
  EXPECT_DOUBLE_EQ(meg.loops[1].radius, 0.009);
  EXPECT_EQ(reader.channels[1].loops.size(), 1u);
  EXPECT_EQ(str(reader.channels[2].userText), "STIM");
  EXPECT_FLOAT_EQ(reader.channels[3].impedance, 5.5f);
  EXPECT_EQ(reader.channels[4].type, 8);
}

TEST(Biomag4DConfig, HeaderChecksRefuseTheWholeFile) {
  struct Case {
    const char* what;
    uint16_t version;
    uint16_t systemType;
    uint16_t transforms;
    int accepted;
  };
  const Case cases[] = {
      {"ten transforms", 1, 7, 10, 1},
      {"eleven transforms", 1, 7, 11, 0},
      {"version 2", 2, 7, 1, 0},
      {"system type 8", 1, 8, 1, 1},
      {"system type 9", 1, 9, 1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Config c = sampleConfig();
    c.version = k.version;
    c.systemType = k.systemType;
    c.transformCount = k.transforms;
    c.transforms.assign(k.transforms, btifix::identity());
    CBiomag4DReadqv reader;
    EXPECT_EQ(reader.parseConfig(c.bytes()), k.accepted);
    EXPECT_EQ(reader.configRead, k.accepted == 1);
    if (!k.accepted) {
      EXPECT_TRUE(reader.channels.empty());
      EXPECT_TRUE(reader.userBlocks.empty());
      EXPECT_TRUE(reader.transforms.empty());
    }
  }
}

TEST(Biomag4DConfig, ANegativeChannelCountIsBelowEveryNextDerivedNumber) {
  // The count read as signed 16-bit, the next derived number as unsigned: -5 is below 65526 (the
  // bytes of -10) and below 200 alike, so the header is kept (the file then fails on its missing
  // records).
  for (const uint16_t next : {static_cast<uint16_t>(-10), uint16_t{200}, uint16_t{0}}) {
    SCOPED_TRACE(next);
    Config c;
    c.useOverride = true;
    c.channelCountOverride = -5;
    c.nextDerived = next;
    CBiomag4DReadqv reader;
    const std::vector<uint8_t> b = c.bytes();
    size_t pos = 0;
    BTI_CONFIG_HEADER h;
    EXPECT_TRUE(reader.readConfigHeader(b, pos, h));
    EXPECT_EQ(h.nextDerivedChannel, next);
    EXPECT_EQ(reader.parseConfig(b), 0);  // 65531 records announced, none there
  }
}

TEST(Biomag4DConfig, EveryTruncationLeavesNoConfiguration) {
  const std::vector<uint8_t> full = sampleConfig().bytes();
  for (size_t n = 0; n < full.size(); n += 4) {
    SCOPED_TRACE(n);
    CBiomag4DReadqv reader;
    // A whole first parse, then the cut one: nothing of the earlier configuration may stay.
    ASSERT_EQ(reader.parseConfig(full), 1);
    EXPECT_EQ(reader.parseConfig(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(n))), 0);
    EXPECT_FALSE(reader.configRead);
    EXPECT_TRUE(reader.channels.empty());
  }
}

TEST(Biomag4DConfig, ADeviceSizeOrLoopCountBeyondTheFileIsRefused) {
  std::vector<uint8_t> b = sampleConfig().bytes();
  // The MEG channel's record starts after header, one transform and the padded coil block.
  const size_t record = 112 + 128 + 104 + 8 + 16 * 56;
  ASSERT_EQ(std::memcmp(b.data() + record, "A1", 2), 0);
  std::vector<uint8_t> hugeDevice = b;
  hugeDevice[record + 96] = 0x7F;  // device size 0x7F0000D8
  CBiomag4DReadqv reader;
  EXPECT_EQ(reader.parseConfig(hugeDevice), 0);
  std::vector<uint8_t> hugeLoops = b;
  hugeLoops[record + 96 + 178] = 0x7F;  // loop count 0x7F02
  EXPECT_EQ(reader.parseConfig(hugeLoops), 0);
  std::vector<uint8_t> negativeText = b;
  const size_t trigger = record + 96 + 216 + 2 * 104 + 96 + 216 + 104;
  ASSERT_EQ(std::memcmp(negativeText.data() + trigger, "TRIGGER", 7), 0);
  negativeText[trigger + 96 + 40] = 0xFF;  // user text length below 0
  EXPECT_EQ(reader.parseConfig(negativeText), 0);
  EXPECT_FALSE(reader.configRead);
}

TEST(Biomag4DConfig, WeightAndETablesAreConvertedByVersionAndKindsMatchExactly) {
  // Weight table version 1: 204-byte head, then entries of 3 analog int16, 2 bytes, 11 floats.
  btifix::Be w1;
  w1.i32(1).i32(9).i32(1).text("weights", 112).i32(0).i32(0).zeros(72);
  w1.i16(-3).i16(4).i16(5).zeros(2);
  for (int i = 0; i < 11; ++i) w1.f32(0.5f * static_cast<float>(i));
  // Version 3 is unknown: reported on the standard error stream, the rest left as read.
  btifix::Be w3;
  w3.i32(3).i32(9).i32(1).zeros(8);
  // E table version 1: 60-byte head, then entries of 6 floats.
  btifix::Be e1;
  e1.i32(1).i32(0).i32(1).text("e", 16).i32(0).zeros(28);
  for (int i = 0; i < 6; ++i) e1.f32(static_cast<float>(i) + 0.25f);

  Config c;
  c.blocks = {{"BWT_DC", w1.b}, {"BWT_DC ", w1.b}, {"BWT_1.0", w3.b}, {"B_E_TABLE", e1.b}};
  CBiomag4DReadqv reader;
  testing::internal::CaptureStderr();
  ASSERT_EQ(reader.parseConfig(c.bytes()), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "swap_weight_table: cannot swap due to unknown version 3\n");

  auto i32 = [](const std::vector<uint8_t>& d, size_t at) { int32_t v; std::memcpy(&v, d.data() + at, 4); return v; };
  auto i16 = [](const std::vector<uint8_t>& d, size_t at) { int16_t v; std::memcpy(&v, d.data() + at, 2); return v; };
  auto f32 = [](const std::vector<uint8_t>& d, size_t at) { float v; std::memcpy(&v, d.data() + at, 4); return v; };
  const std::vector<uint8_t>& a = reader.userBlocks[0].data;
  EXPECT_EQ(i32(a, 0), 1);
  EXPECT_EQ(i32(a, 4), 9);
  EXPECT_EQ(i32(a, 124), 3);   // analog count written for version 1
  EXPECT_EQ(i32(a, 128), 11);  // digital count
  EXPECT_EQ(i16(a, 204), -3);
  EXPECT_EQ(i16(a, 208), 5);
  EXPECT_FLOAT_EQ(f32(a, 212 + 4 * 10), 5.0f);
  // A kind with a trailing blank is not a weight table: its bytes stay big-endian.
  EXPECT_EQ(reader.userBlocks[1].data, w1.b);
  const std::vector<uint8_t>& v3 = reader.userBlocks[2].data;
  EXPECT_EQ(i32(v3, 0), 3);
  EXPECT_EQ(std::vector<uint8_t>(v3.begin() + 4, v3.end()), std::vector<uint8_t>(w3.b.begin() + 4, w3.b.end()));
  const std::vector<uint8_t>& e = reader.userBlocks[3].data;
  EXPECT_EQ(i32(e, 28), 6);
  EXPECT_FLOAT_EQ(f32(e, 60 + 4 * 5), 5.25f);
}

TEST(Biomag4DConfig, ACoilBlockShorterThanItsRecordsConvertsOnlyWhatItHolds) {
  std::vector<uint8_t> d = btifix::cohPoints({{0.01, 0, 0}, {0.02, 0, 0}, {0.03, 0, 0}}, 3);
  d.resize(8 + 2 * 56 + 20);  // two whole records and part of a third
  Config c;
  c.blocks = {{"B_COH_Points", d}};
  CBiomag4DReadqv reader;
  ASSERT_EQ(reader.parseConfig(c.bytes()), 1);
  ASSERT_EQ(reader.userBlocks[0].cohPoints.size(), 2u);
  EXPECT_DOUBLE_EQ(reader.userBlocks[0].cohPoints[1].pos[0], 20.0);
}

namespace {

// A dataset with one trial of the sample configuration's channels, in its record order.
struct SensorTrial {
  SensorTrial() {
    EXPECT_EQ(reader.parseConfig(sampleConfig().bytes()), 1);
    reader.dataset = &data;
    reader.matchedChannels = {0, 1, 2, 3, 4, -1};
    EXPECT_EQ(trial.allocateChannels(6), 1);
    EXPECT_EQ(data.checkInitChnlParam(&trial), 1);
  }
  CBiomag4DReadqv reader;
  CMEGDataqv data;
  CMDTrialqv trial;
};

}  // namespace

TEST(Biomag4DConfig, ChannelsTakeNamesTypesAndSensorsFromTheirRecords) {
  SensorTrial s;
  ASSERT_EQ(s.reader.setChannelSensors(&s.trial), 1);
  struct Expect {
    const char* name;
    int code;
    int geom;
    int shown;
  };
  const Expect expect[] = {
      {"A1", 100, CMDChannel::geomMEGSensor, 1},   {"MxA", 10, CMDChannel::geomMEGSensor, 0},
      {"TRIGGER", 602, CMDChannel::geomStimTrig, 1}, {"E1", 302, CMDChannel::geomEEGElectrode, 1},
      {"S1", 632, CMDChannel::geomMisceSensor, 0},
  };
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(expect[k].name);
    CMDChannelqv* ch = s.trial.getChannel(k);
    EXPECT_EQ(str(ch->getSensorTypeName()), expect[k].name);
    EXPECT_EQ(str(ch->recordedName), expect[k].name);
    EXPECT_EQ(ch->getChannelType(), expect[k].code);
    EXPECT_EQ(ch->getGeomType(), expect[k].geom);
    EXPECT_EQ(s.data.isShowChnl4Alltrials(k), expect[k].shown);
  }
  // The channel without a record keeps no sensor.
  EXPECT_EQ(s.trial.getChannel(5)->sensorObject, nullptr);
  EXPECT_EQ(str(static_cast<CStimTrigqv*>(s.trial.getChannel(2)->sensorObject)->trigName), "STIM");
  EXPECT_DOUBLE_EQ(static_cast<CEEGelectrodeqv*>(s.trial.getChannel(3)->sensorObject)->impedance, 5.5);
  EXPECT_EQ(str(static_cast<CMisceSnsrqv*>(s.trial.getChannel(4)->sensorObject)->sensorName), "BTI Shorted Device");
}

TEST(Biomag4DConfig, MegLoopsKeepTheirRecordedPlaceInMillimetresAndTheSystemAxes) {
  SensorTrial s;
  ASSERT_EQ(s.reader.setChannelSensors(&s.trial), 1);
  CMEGSensorqv* sensor = s.trial.getChannel(0)->getMEGSensorqv();
  ASSERT_NE(sensor, nullptr);
  CMegSquidqv* squid = sensor->getSquidModel();
  ASSERT_NE(squid, nullptr);
  EXPECT_EQ(sensor->hardwareType, CMEGSensor::hwSquid);
  EXPECT_EQ(squid->coilCount, 2);
  EXPECT_DOUBLE_EQ(squid->properGain, 1.0);
  // Loop 1 recorded at (0.1, 0.2, 0.36) m: in mm and turned into (y, z, -x), with the device
  // transform not applied a second time (that would give (400, 660, -200)). Both geometries
  // and the working one alike, the area from the radius in metres.
  for (const CMagCoilqv* coil : {&squid->headCoils[1], &squid->dewarCoils[1], &squid->workCoils[1]}) {
    EXPECT_NEAR(coil->posP4[0], 200.0, 1e-9);
    EXPECT_NEAR(coil->posP4[1], 360.0, 1e-9);
    EXPECT_NEAR(coil->posP4[2], -100.0, 1e-9);
    EXPECT_NEAR(coil->oriP4[1], -1.0, 1e-12);
    EXPECT_NEAR(coil->coilArea, 3.14159 * 0.009 * 0.009, 1e-12);
    // The radius the forward models integrate over, in the positions' millimetres.
    EXPECT_NEAR(coil->coilRadius, 9.0, 1e-9);
  }
  // The baseline between the two loops: 50 mm.
  EXPECT_NEAR(sensor->getCoilBaseLine(), 50.0, 1e-9);
}

TEST(Biomag4DConfig, ReferenceLoopsTakeTheSameUnitsAndAxesAsMeasuringLoops) {
  SensorTrial s;
  ASSERT_EQ(s.reader.setChannelSensors(&s.trial), 1);
  CMegSquidqv* squid = s.trial.getChannel(1)->getMEGSensorqv()->getSquidModel();
  ASSERT_NE(squid, nullptr);
  // The loop at (0.01, 0.02, 0.03) m along x, radius 0.01 m (the radius is not scaled).
  for (const CMagCoilqv* coil : {&squid->headCoils[0], &squid->dewarCoils[0], &squid->workCoils[0]}) {
    EXPECT_NEAR(coil->coilArea, 0.000314159, 1e-12);
    EXPECT_NEAR(coil->posP4[0], 20.0, 1e-9);
    EXPECT_NEAR(coil->posP4[1], 30.0, 1e-9);
    EXPECT_NEAR(coil->posP4[2], -10.0, 1e-9);
    EXPECT_NEAR(coil->oriP4[0], 0.0, 1e-12);
    EXPECT_NEAR(coil->oriP4[2], -1.0, 1e-12);
    EXPECT_EQ(coil->coilTurns, 2);
  }
}
