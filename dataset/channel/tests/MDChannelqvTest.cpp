// Tests of the complete channel: copy of channel information and channel arithmetic.
#include "dataset/channel/MDChannelqv.h"

#include "dataset/channel/tests/ChannelBytes.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using channeltest::backupOf;
using channeltest::samplesOf;

namespace {

// Exercises two operations of the channel class: taking over another channel's description with
// copyChannelInfo, and sample-by-sample arithmetic with operateChnl. The copy tests set up a
// source and a differently prepared target, then check that the description arrives as separate
// objects while the target's samples stay its own. The arithmetic tests feed small channels made
// by this helper and compare both the samples and their backup. The helper asserts inside a void
// function, so a failed addData ends only the helper and the calling test runs on.
void fill(CMDChannel& c, const std::vector<double>& values) {
  ASSERT_EQ(c.addData(static_cast<INT64>(values.size()), values.data()), static_cast<INT64>(values.size()));
}

}  // namespace

// The values from -50 downwards and the "old" texts expected below come from fillOther. The lines
// after it set fields that need a chosen value, such as eegListIndex, which must arrive as 9, and
// eeg2DX, which must not arrive at all.
TEST(CMDChannelqv, CopyChannelInfoCopiesIdentityNotData) {
  CMDChannelqv source;
  channeltest::fillOther(source);
  source.eegListIndex = 9;
  source.eeg2DX = 4;
  source.channelType = 100;
  source._replaceGeomHw(CMDChannel::geomMEGSensor);
  // The static_cast is valid only because the line before installed a MEG sensor object, so the
  // two must stay in this order.
  static_cast<CMEGSensorqv*>(source.sensorObject)->rawName = "MRC22-1609";
  source.balanceKind = 2;
  source.balanceCount = 1;
  source.balanceList = new MEG_BalInfo[1];
  source.balanceList[0].index = 3;
  source.balanceList[0].name = "G1";
  source.balanceList[0].value = 0.75;
  source.getSpctmChnlA(true);

  CMDChannelqv c;
  fill(c, {1, 2, 3});
  // The target starts with an electrode and a four-entry balance list, both unlike the source. The
  // copy therefore has to replace the sensor object by one of another class and the list by one of
  // another length, not just overwrite them in place.
  c._replaceGeomHw(CMDChannel::geomEEGElectrode);
  c.balanceCount = 4;
  c.balanceList = new MEG_BalInfo[4];
  ASSERT_EQ(c.copyChannelInfo(&source), 1);
  EXPECT_EQ(c.channelTypeName, CString("oldType"));
  EXPECT_EQ(c.channelType, 100);
  EXPECT_EQ(c.geomType, 1);
  auto* sensor = dynamic_cast<CMEGSensorqv*>(c.sensorObject);
  ASSERT_NE(sensor, nullptr);
  // Different addresses with equal contents prove a deep copy. With a shared sensor object,
  // changing or destroying one channel would affect the other. The balance list is checked in the
  // same way below.
  EXPECT_NE(sensor, source.sensorObject);
  EXPECT_EQ(sensor->rawName, CString("MRC22-1609"));
  EXPECT_EQ(c.balanceKind, 2);
  ASSERT_EQ(c.balanceCount, 1);
  EXPECT_NE(c.balanceList, source.balanceList);
  EXPECT_EQ(c.balanceList[0].index, 3);
  EXPECT_EQ(c.balanceList[0].name, CString("G1"));
  EXPECT_EQ(c.balanceList[0].value, 0.75);
  EXPECT_EQ(c.megListIndex, -50);
  EXPECT_EQ(c.eegListIndex, 9);
  EXPECT_EQ(c.infoValue1, -51);
  EXPECT_EQ(c.infoText1, CString("oldText1"));  // the unit's name, with its factor
  EXPECT_EQ(c.meg2DX, -52);
  EXPECT_EQ(c.meg2DY, -53);
  EXPECT_EQ(c.flag2, -54);
  EXPECT_EQ(c.highlight, -55);
  EXPECT_EQ(c.flag3, -56);
  EXPECT_EQ(c.infoCount, -57);
  EXPECT_EQ(c.infoInt1, -59);
  EXPECT_EQ(c.infoInt2, -60);
  EXPECT_EQ(c.infoValue2, -61);
  EXPECT_EQ(c.infoValue5, -62);
  EXPECT_EQ(c.infoValue6, -63);
  EXPECT_EQ(c.channelName, CString("old"));
  EXPECT_EQ(c.recordedName, CString("oldRecorded"));
  // Not copied.
  EXPECT_EQ(samplesOf(c), (std::vector<double>{1, 2, 3}));
  // From here on the source's values must not show up: c keeps the state it had before the call,
  // including the three samples put in by fill.
  EXPECT_EQ(c.gainAppliedCount, 0);
  EXPECT_EQ(c.eeg2DX, 0);
  EXPECT_EQ(c.sourceIndex, -1);
  EXPECT_EQ(c.physicalMin, 0);
  EXPECT_EQ(c.infoValue7, 0);
  EXPECT_EQ(c.spectra[0], nullptr);
}

// A derived channel (a filtered, cut, resampled or re-referenced copy) keeps its source's unit:
// the factor and the unit's name, so that values and their unit texts stay those of the source.
TEST(CMDChannelqv, CopyChannelInfoKeepsTheUnitOfEveryKind) {
  struct Case {
    int type;
    double factor;
    const char* name;
    const char* shortName;
  } cases[] = {
      {100, -2.5e-4, "femtotesla", "fT"},  // a CTF MEG channel: counts times the size of one count
      {302, 0.125, "microvolt", "uV"},     // CTF EEG
      {400, 3.05e-5, "microvolt", "uV"},   // CTF ADC
      {401, 1.5e-4, "microvolt", "uV"},    // CTF DAC
      {402, 6.1e-6, "microvolt", "uV"},    // CTF ADC voltage channel
      {450, 0.0, "mV", "mV"},              // a file's own unit, samples already in it
      {900, 0.5, "", "u"},                 // no unit known
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    CMDChannelqv source;
    source.channelType = k.type;
    source.setUnit(k.factor, CString(k.name));
    CMDChannelqv derived;
    ASSERT_EQ(derived.copyChannelInfo(&source), 1);
    // The factor is compared with what the source reports, not with k.factor, so this test asks
    // only that the copy agrees with its source. Exact equality of doubles is right here because a
    // copied value is not recomputed.
    EXPECT_EQ(derived.getUnitFactor(), source.getUnitFactor());
    EXPECT_EQ(derived.getUnitShortName(), CString(k.shortName));
  }
}

// Runs through the remaining geometry kinds: 2 is an electrode, 3 a stimulus trigger, 4 a
// miscellaneous sensor and 5 an accelerometer. Each object gets a recognisable value, which must
// turn up in the copy.
TEST(CMDChannelqv, CopyChannelInfoSensorKinds) {
  for (int kind : {2, 3, 4, 5}) {
    SCOPED_TRACE(kind);
    CMDChannelqv source;
    ASSERT_EQ(source._replaceGeomHw(kind), 1);
    // A dynamic_cast to the wrong class gives null, so of these three lines only the one that fits
    // the source's sensor object writes its mark.
    if (auto* m = dynamic_cast<CMisceSnsrqv*>(source.sensorObject)) m->sensorName = "Resp";
    if (auto* t = dynamic_cast<CStimTrigqv*>(source.sensorObject)) t->trigName = "T1";
    if (auto* e = dynamic_cast<CEEGelectrodeqv*>(source.sensorObject)) e->position[2] = 7;
    CMDChannelqv c;
    // A MEG sensor is none of the kinds tested, so the target's old object can never pass for a
    // copied one. For kind 5 it also shows that the old object is removed: geomType becomes 5
    // while sensorObject ends up null.
    c._replaceGeomHw(CMDChannel::geomMEGSensor);
    ASSERT_EQ(c.copyChannelInfo(&source), 1);
    EXPECT_EQ(c.geomType, kind);
    switch (kind) {
      case 2:
        ASSERT_NE(dynamic_cast<CEEGelectrodeqv*>(c.sensorObject), nullptr);
        EXPECT_EQ(static_cast<CEEGelectrodeqv*>(c.sensorObject)->position[2], 7);
        break;
      case 3:
        ASSERT_NE(dynamic_cast<CStimTrigqv*>(c.sensorObject), nullptr);
        EXPECT_EQ(static_cast<CStimTrigqv*>(c.sensorObject)->trigName, CString("T1"));
        break;
      case 4:
        ASSERT_NE(dynamic_cast<CMisceSnsrqv*>(c.sensorObject), nullptr);
        EXPECT_EQ(static_cast<CMisceSnsrqv*>(c.sensorObject)->sensorName, CString("Resp"));
        break;
      default:
        EXPECT_EQ(c.sensorObject, nullptr);  // accelerometers are not copied
    }
  }
}

// A null source is refused with 0 and leaves the target's sensor and geometry alone. Copying a
// channel onto itself reports success, and must not free the sensor object that it is also the
// source of.
TEST(CMDChannelqv, CopyChannelInfoFromNullOrSelf) {
  CMDChannelqv c;
  c._replaceGeomHw(CMDChannel::geomMisceSensor);
  c.channelName = "keep";
  EXPECT_EQ(c.copyChannelInfo(nullptr), 0);
  EXPECT_NE(c.sensorObject, nullptr);
  EXPECT_EQ(c.geomType, 4);
  EXPECT_EQ(c.copyChannelInfo(&c), 1);
  EXPECT_NE(c.sensorObject, nullptr);
  EXPECT_EQ(c.channelName, CString("keep"));
}

TEST(CMDChannelqv, OperateChannels) {
  CMDChannelqv a, b;
  fill(a, {1, 2});
  fill(b, {0.5, 0.5});
  struct Case {
    int operation;
    std::vector<double> expected;
  };
  // The operation codes are 0 for a - b, 1 for a + b and 2 for a * b. With a = {1, 2} and b =
  // {0.5, 0.5}, code 0 gives {0.5, 1.5} and code 2 gives {0.5, 1}. The result's backup must match
  // its samples, and its name must survive.
  for (const Case& k : std::vector<Case>{{0, {0.5, 1.5}}, {1, {1.5, 2.5}}, {2, {0.5, 1}}}) {
    CMDChannelqv c;
    c.channelName = "result";
    ASSERT_EQ(c.operateChnl(&a, &b, true, k.operation), 1);
    EXPECT_EQ(samplesOf(c), k.expected);
    EXPECT_EQ(backupOf(c), k.expected);
    EXPECT_EQ(c.channelName, CString("result"));
  }
  CMDChannelqv c;
  // Code 3 is no operation and returns 0, yet the result already has the operands' length. A
  // caller can't take this failure to mean that the channel is unchanged.
  EXPECT_EQ(c.operateChnl(&a, &b, false, 3), 0);
  EXPECT_EQ(c.sampleCount, 2);  // sized before the operation is looked at
  // A channel as its own operand, with a backup of another length.
  CMDChannelqv self;
  ASSERT_EQ(self.initDataBk(2, 5, true), 1);
  self.samples[0] = 4;
  self.samples[1] = 6;
  // Result and first operand are the same object, so sizing the result must not destroy the input
  // before it is read. 4 - 0.5 and 6 - 0.5 give {3.5, 5.5}, and the backup shrinks from five
  // values to the same two.
  ASSERT_EQ(self.operateChnl(&self, &b, false, 0), 1);
  EXPECT_EQ(samplesOf(self), (std::vector<double>{3.5, 5.5}));
  EXPECT_EQ(backupOf(self), (std::vector<double>{3.5, 5.5}));
}

// Null, empty or too short operands are refused with 0 before the result is touched. One target
// serves all the calls, so its single sample 9 at the end shows that none of them resized or
// overwrote it, unlike the unknown operation code above.
TEST(CMDChannelqv, OperateRefusals) {
  CMDChannelqv a, b, empty, shortB;
  fill(a, {1, 2, 3});
  fill(b, {1, 1, 1});
  fill(shortB, {1, 1});
  CMDChannelqv c;
  fill(c, {9});
  EXPECT_EQ(c.operateChnl(nullptr, &b, false, 0), 0);
  EXPECT_EQ(c.operateChnl(&a, nullptr, false, 0), 0);
  EXPECT_EQ(c.operateChnl(&empty, &b, false, 0), 0);
  EXPECT_EQ(c.operateChnl(&a, &empty, false, 0), 0);
  // b is read over the length of a: a shorter b is refused, not read past its end.
  EXPECT_EQ(c.operateChnl(&a, &shortB, false, 1), 0);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{9}));
}
