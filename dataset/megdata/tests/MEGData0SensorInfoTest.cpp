// Tests of the dataset's sensor layer: synthetic-gradient order changes on a small dataset whose
// results are worked out by hand, the coefficient types chosen, sensor look-ups and setters,
// and the 2D sensor switches.
#include "dataset/megdata/MEGData0SensorInfo.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegGrdBsc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<double>;

// Makes the chain's gradient operations and position look-up reachable.
class SensorData : public CMEGData0SensorInfo {
 public:
  using CMEGData0SensorInfo::getChannelPos;
  using CMEGData0SensorInfo::initSensorInfo;
  using CMEGData0SensorInfo::setGradient2Non;
  using CMEGData0SensorInfo::setGradient2NonSlow;
  using CMEGData0SensorInfo::setGradientNoiseReduction;
  using CMEGData0SensorInfo::setGradientNoiseReductionSlow;
};

struct ChannelSpec {
  const char* name;
  int type;
  double gain;
  Samples raw;
};

// Two MEG channels and two references. Gains: M1 2, M2 1, R1 4, R2 1, so that every weight
// (reference gain * coefficient / sensor gain) below is a small binary fraction and every
// result is exact.
const std::vector<ChannelSpec> kChannels = {
    {"M1", 100, 2.0, {10, 20, 30, 40}},
    {"M2", 100, 1.0, {5, 6, 7, 8}},
    {"R1", 10, 4.0, {1, 2, 3, 4}},
    {"R2", 10, 1.0, {8, 4, 2, 1}},
};

// By hand: M1 order 1 subtracts 1 * R1, order 3 subtracts 0.5 * R1 + 1 * R2; M2 order 1
// subtracts 0.5 * R2 (its reference RX is missing), order 3 subtracts 4 * R1 - 1 * R2.
const Samples kM1Order1 = {9, 18, 27, 36};
const Samples kM1Order3 = {1.5, 15, 26.5, 37};
const Samples kM2Order1 = {1, 4, 6, 7.5};
const Samples kM2Order3 = {9, 2, -3, -7};

void addRecord(CMEGData& data, const char* sensor, int order, bool real, bool adaptive,
               const std::vector<std::pair<const char*, double>>& refs) {
  auto* r = new CCoefficientDataqv();
  r->m_sensorName = sensor;
  r->m_coefType = CCoefficientData::getCoefficientType(order, real, adaptive);
  r->m_nCoef = static_cast<int>(refs.size());
  for (size_t k = 0; k < refs.size(); ++k) {
    r->m_refName[k] = refs[k].first;
    r->m_coef[k] = refs[k].second;
  }
  data.getMEGRecordInfoqv()->getSensorCoefficientqv()->m_sets.Add(r);
}

void addStandardRecords(CMEGData& data) {
  addRecord(data, "M1", 1, true, false, {{"R1", 0.5}});
  addRecord(data, "M1", 3, true, false, {{"R1", 0.25}, {"R2", 2.0}});
  addRecord(data, "M2", 1, true, false, {{"RX", 3.0}, {"R2", 0.5}});
  addRecord(data, "M2", 3, true, false, {{"R1", 1.0}, {"R2", -1.0}});
}

// `trials` loaded trials with the channels above; trial t holds the raw samples times (t + 1).
void build(CMEGData& data, int trials = 1, const std::vector<ChannelSpec>& specs = kChannels) {
  ASSERT_EQ(data.initMEGData(trials, static_cast<int>(specs.size()), 4), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data.getMDTrial(t);
    for (size_t c = 0; c < specs.size(); ++c) {
      const ChannelSpec& s = specs[c];
      CMDChannelqv* ch = trial->getChannel(static_cast<int>(c));
      ASSERT_EQ(ch->initSensorInfo(CMEGSensor::hwSquid, s.type, 0, 0, s.gain, 1.0, 1.0, 0.0), 1);
      ch->setChannelName(CString(s.name), false);
      ch->getMEGSensorqv()->showName = s.name;
      ASSERT_EQ(ch->initData(static_cast<INT64>(s.raw.size()), true), 1);
      for (size_t i = 0; i < s.raw.size(); ++i) ch->getDataWave()[i] = s.raw[i] * (t + 1);
    }
  }
}

Samples samplesOf(const CMEGData& data, int channel, int trial = 0) {
  const CMDChannelqv* ch = data.getMDTrial(trial)->getChannel(channel);
  return Samples(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
}

Samples times(const Samples& v, double f) {
  Samples out = v;
  for (double& x : out) x *= f;
  return out;
}

CMEGSensorqv* sensorOf(CMEGData& data, int channel, int trial = 0) {
  return data.getMDTrial(trial)->getChannel(channel)->getMEGSensorqv();
}

}  // namespace

// ---- Gradient order ----------------------------------------------------------------------------

TEST(MEGData0SensorInfo, OrderChangesGiveTheHandWorkedSamples) {
  const Samples m1Raw = kChannels[0].raw, m2Raw = kChannels[1].raw;
  struct Case {
    const char* what;
    std::vector<int> orders;  // applied one after the other, real coefficients, no adaptive
    Samples m1, m2;
    int m1Order, m2Order;
  } cases[] = {
      {"order 1", {1}, kM1Order1, kM2Order1, 1, 1},
      {"order 3", {3}, kM1Order3, kM2Order3, 3, 3},
      {"3 then 1 equals 1 alone", {3, 1}, kM1Order1, kM2Order1, 1, 1},
      {"1 then 3 equals 3 alone", {1, 3}, kM1Order3, kM2Order3, 3, 3},
      {"back to 0 restores the samples", {1, 3, 0}, m1Raw, m2Raw, 0, 0},
      {"an order without records changes nothing", {2}, m1Raw, m2Raw, 0, 0},
      // Order 2 has no record: the channels are left without gradient and say so, so the
      // following change does not add the order-3 sum back a second time.
      {"no record for the new order, then another change", {3, 2, 1}, kM1Order1, kM2Order1, 1, 1},
      {"no record for the new order", {3, 2}, m1Raw, m2Raw, 0, 0},
  };
  for (bool slow : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (slow ? " (slow)" : ""));
      SensorData data;
      build(data);
      addStandardRecords(data);
      for (int order : c.orders)
        ASSERT_EQ(slow ? data.setGradientNoiseReductionSlow(order, true, false)
                       : data.setGradientNoiseReduction(order, true, false),
                  1);
      EXPECT_EQ(samplesOf(data, 0), c.m1);
      EXPECT_EQ(samplesOf(data, 1), c.m2);
      EXPECT_EQ(samplesOf(data, 2), kChannels[2].raw);  // references never change
      EXPECT_EQ(samplesOf(data, 3), kChannels[3].raw);
      EXPECT_EQ(sensorOf(data, 0)->getGradOrderNo(), c.m1Order);
      EXPECT_EQ(sensorOf(data, 1)->getGradOrderNo(), c.m2Order);
      EXPECT_EQ(sensorOf(data, 2)->getGradOrderNo(), 0);
    }
  }
}

TEST(MEGData0SensorInfo, NewSettingsAreRecordedInTheSensors) {
  SensorData data;
  build(data);
  addRecord(data, "M1", 2, false, true, {{"R1", 0.5}});  // G2AI
  ASSERT_EQ(data.setGradientNoiseReduction(2, false, true), 1);
  CMEGSensorqv* m1 = sensorOf(data, 0);
  EXPECT_EQ(m1->getGradOrderNo(), 2);
  EXPECT_FALSE(m1->getRealIdealCoefMode());
  EXPECT_TRUE(m1->getAdaptiveBalance());
  EXPECT_EQ(samplesOf(data, 0), kM1Order1);  // the same weights as M1's order-1 record
  // M2 has no such record: data and settings stay.
  EXPECT_EQ(samplesOf(data, 1), kChannels[1].raw);
  EXPECT_EQ(sensorOf(data, 1)->getGradOrderNo(), 0);
  EXPECT_FALSE(sensorOf(data, 1)->getAdaptiveBalance());

  // Taking the gradient out reads the record of the settings the sensor now reports.
  ASSERT_EQ(data.setGradient2Non(), 1);
  EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
  EXPECT_EQ(m1->getGradOrderNo(), 0);
  EXPECT_FALSE(m1->getAdaptiveBalance());
  // A second undo finds nothing to take out.
  ASSERT_EQ(data.setGradient2NonSlow(), 1);
  EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
}

TEST(MEGData0SensorInfo, OrdersOutsideZeroToThreeChangeNothing) {
  for (int order : {4, -1, 100}) {
    SCOPED_TRACE(order);
    SensorData data;
    build(data);
    addStandardRecords(data);
    ASSERT_EQ(data.setGradientNoiseReduction(1, true, false), 1);
    EXPECT_EQ(data.setGradientNoiseReduction(order, true, false), 0);
    EXPECT_EQ(data.setGradientNoiseReductionSlow(order, true, false), 0);
    EXPECT_EQ(samplesOf(data, 0), kM1Order1);
    EXPECT_EQ(samplesOf(data, 1), kM2Order1);
    EXPECT_EQ(sensorOf(data, 0)->getGradOrderNo(), 1);
  }
}

TEST(MEGData0SensorInfo, CoefficientTypeCodesChooseTheRecord) {
  // Every combination of order and kind, with its four-character code (0 for none). M1 gets
  // one record of each code, whose weight on R1 is the row number + 1.
  struct Case {
    int order;
    bool real, adaptive;
    const char* code;
  } cases[] = {
      {0, true, true, "G0AR"},   {1, true, true, "G1AR"},   {2, true, true, "G2AR"},   {3, true, true, "G3AR"},
      {1, false, true, "G1AI"},  {2, false, true, "G2AI"},  {3, false, true, "G3AI"},  {1, true, false, "G1BR"},
      {2, true, false, "G2BR"},  {3, true, false, "G3BR"},  {1, false, false, "G1OI"}, {2, false, false, "G2OI"},
      {3, false, false, "G3OI"}, {0, false, true, nullptr}, {0, true, false, nullptr}, {0, false, false, nullptr},
  };
  EXPECT_EQ(CCoefficientData::getCoefficientType(2, true, true), 0x47324152u);
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.code ? c.code : "none");
    const unsigned code = CCoefficientData::getCoefficientType(c.order, c.real, c.adaptive);
    if (!c.code) {
      EXPECT_EQ(code, 0u);
    } else {
      const unsigned expected = (unsigned(c.code[0]) << 24) | (unsigned(c.code[1]) << 16) |
                                (unsigned(c.code[2]) << 8) | unsigned(c.code[3]);
      EXPECT_EQ(code, expected);
    }
    SensorData data;
    build(data);
    for (size_t r = 0; r < std::size(cases); ++r) {
      if (!cases[r].code) continue;
      // weight = 4 * coefficient / 2
      addRecord(data, "M1", cases[r].order, cases[r].real, cases[r].adaptive, {{"R1", (r + 1) * 0.5}});
    }
    // A record of type 0 must never be taken for the combinations without a code.
    auto* typeless = new CCoefficientDataqv();
    typeless->m_sensorName = "M1";
    typeless->m_nCoef = 1;
    typeless->m_refName[0] = "R1";
    typeless->m_coef[0] = 100.0;
    data.getMEGRecordInfoqv()->getSensorCoefficientqv()->m_sets.Add(typeless);

    ASSERT_EQ(data.setGradientNoiseReduction(c.order, c.real, c.adaptive), 1);
    const double weight = c.code ? static_cast<double>(row + 1) : 0.0;
    Samples expected = kChannels[0].raw;
    for (size_t i = 0; i < expected.size(); ++i) expected[i] -= weight * kChannels[2].raw[i];
    EXPECT_EQ(samplesOf(data, 0), expected);
    CMEGSensorqv* m1 = sensorOf(data, 0);
    if (c.code) {
      EXPECT_EQ(m1->getGradOrderNo(), c.order);
      EXPECT_EQ(m1->getRealIdealCoefMode(), c.real);
      EXPECT_EQ(m1->getAdaptiveBalance(), c.adaptive);
    }
    // And back: order 0 without adaptive balancing restores the samples.
    ASSERT_EQ(data.setGradientNoiseReduction(0, true, false), 1);
    EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
  }
}

TEST(MEGData0SensorInfo, TheReferenceCountIsKeptWithinTheFiftySlots) {
  struct Case {
    int count;
    Samples m1;  // after order 2
  } cases[] = {
      {60, {1, 14, 25, 35}},   // slots 0 and 49: R1 and R2
      {50, {1, 14, 25, 35}},
      {1, kM1Order1},          // slot 0 only
      {-3, kChannels[0].raw},  // none: applied with an empty sum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    SensorData data;
    build(data);
    auto* r = new CCoefficientDataqv();
    r->m_sensorName = "M1";
    r->m_coefType = CCoefficientData::getCoefficientType(2, true, false);
    r->m_nCoef = c.count;
    r->m_refName[0] = "R1";
    r->m_coef[0] = 0.5;  // weight 1
    r->m_refName[49] = "R2";
    r->m_coef[49] = 2.0;  // weight 1
    data.getMEGRecordInfoqv()->getSensorCoefficientqv()->m_sets.Add(r);
    ASSERT_EQ(data.setGradientNoiseReduction(2, true, false), 1);
    EXPECT_EQ(samplesOf(data, 0), c.m1);
    EXPECT_EQ(sensorOf(data, 0)->getGradOrderNo(), 2);
    ASSERT_EQ(data.setGradientNoiseReduction(0, true, false), 1);
    EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
  }
}

TEST(MEGData0SensorInfo, ReferencesThatCannotContributeAreSkipped) {
  SensorData data;
  build(data);
  addStandardRecords(data);
  // R2 loses a sample: it no longer lines up with the MEG channels and adds nothing; R1 still
  // does. (M2's RX names no channel at all.)
  CMDChannelqv* r2 = data.getMDTrial(0)->getChannel(3);
  ASSERT_EQ(r2->initData(3, true), 1);
  ASSERT_EQ(data.setGradientNoiseReduction(3, true, false), 1);
  EXPECT_EQ(samplesOf(data, 0), (Samples{9.5, 19, 28.5, 38}));  // - 0.5 * R1
  EXPECT_EQ(samplesOf(data, 1), (Samples{1, -2, -5, -8}));     // - 4 * R1
  ASSERT_EQ(data.setGradientNoiseReduction(0, true, false), 1);
  EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
  EXPECT_EQ(samplesOf(data, 1), kChannels[1].raw);
}

TEST(MEGData0SensorInfo, ASensorWithZeroGainIsLeftAlone) {
  SensorData data;
  build(data);
  addStandardRecords(data);
  ASSERT_EQ(data.setGradientNoiseReduction(3, true, false), 1);
  // M1's gain becomes 0: its order-3 gradient can no longer be taken out, so it is neither
  // undone nor given the order-1 gradient on top.
  sensorOf(data, 0)->getBscSns()->properGain = 0.0;
  ASSERT_EQ(data.setGradientNoiseReduction(1, true, false), 1);
  EXPECT_EQ(samplesOf(data, 0), kM1Order3);
  EXPECT_EQ(sensorOf(data, 0)->getGradOrderNo(), 3);
  EXPECT_EQ(samplesOf(data, 1), kM2Order1);
  EXPECT_EQ(sensorOf(data, 1)->getGradOrderNo(), 1);
}

TEST(MEGData0SensorInfo, DataAtAnOrderWithoutRecordGetNoSecondGradient) {
  SensorData data;
  build(data);
  addStandardRecords(data);
  // M1 says order 2, for which it has no record: what it holds cannot be taken out.
  sensorOf(data, 0)->setGradOrderNo(2);
  ASSERT_EQ(data.setGradientNoiseReduction(1, true, false), 1);
  EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
  EXPECT_EQ(sensorOf(data, 0)->getGradOrderNo(), 2);
  EXPECT_EQ(samplesOf(data, 1), kM2Order1);
}

TEST(MEGData0SensorInfo, EveryLoadedTrialIsChangedAndEmptySlotsAreSkipped) {
  SensorData data;
  build(data, 3);
  addStandardRecords(data);
  delete data.m_ppTrials[1];
  data.m_ppTrials[1] = nullptr;
  ASSERT_EQ(data.setGradientNoiseReduction(3, true, false), 1);
  // Every sample scales with the trial's factor, so the results do as well.
  EXPECT_EQ(samplesOf(data, 0, 0), kM1Order3);
  EXPECT_EQ(samplesOf(data, 1, 2), times(kM2Order3, 3));
  EXPECT_EQ(data.getMDTrial(1), nullptr);

  // Trials that live only in their files are left as they are.
  SensorData none;
  build(none, 2);
  addStandardRecords(none);
  for (int t = 0; t < 2; ++t) {
    delete none.m_ppTrials[t];
    none.m_ppTrials[t] = nullptr;
  }
  EXPECT_EQ(none.setGradientNoiseReduction(1, true, false), 1);
  EXPECT_EQ(none.setGradient2Non(), 1);
}

TEST(MEGData0SensorInfo, AChangeThatRunsOutOfMemoryChangesNothing) {
  // Fail each allocation of the change in turn: either all of it is done, or nothing.
  bool failedOnce = false;
  for (int skip = 0; skip < 64; ++skip) {
    SCOPED_TRACE(skip);
    SensorData data;
    build(data, 2);
    addStandardRecords(data);
    ASSERT_EQ(data.setGradientNoiseReduction(1, true, false), 1);
    int result;
    bool happened;
    {
      allocfail::FailNothrowAllocation fail(skip);
      result = data.setGradientNoiseReduction(3, true, false);
      happened = fail.happened();
    }
    const bool done = !happened;
    EXPECT_EQ(result, done ? 1 : 0);
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(samplesOf(data, 0, t), times(done ? kM1Order3 : kM1Order1, t + 1));
      EXPECT_EQ(samplesOf(data, 1, t), times(done ? kM2Order3 : kM2Order1, t + 1));
      EXPECT_EQ(sensorOf(data, 0, t)->getGradOrderNo(), done ? 3 : 1);
      EXPECT_EQ(sensorOf(data, 1, t)->getGradOrderNo(), done ? 3 : 1);
    }
    if (done) break;
    failedOnce = true;
  }
  EXPECT_TRUE(failedOnce);
}

// ---- Sensor look-ups and setters ----------------------------------------------------------------

TEST(MEGData0SensorInfo, LookUpsUseTheLoadedTrialsOnly) {
  SensorData data;
  build(data, 2);
  sensorOf(data, 1, 1)->setGradOrderNo(3);
  EXPECT_EQ(data.findChannel4SensorName(CString("M2"), -1), data.getMDTrial(0)->getChannel(1));
  EXPECT_EQ(data.findChannel4SensorName(CString("M2"), 1), data.getMDTrial(1)->getChannel(1));
  EXPECT_EQ(data.findSensorGradOrderNo(CString("M2"), 1), 3);
  EXPECT_EQ(data.findSensorGradOrderNo(CString("M2"), 0), 0);
  EXPECT_EQ(data.findSensorGradOrderNo(CString("XYZ"), 0), -1);
  EXPECT_EQ(data.getMEGSensorqv(2, 1), sensorOf(data, 2, 1));
  EXPECT_EQ(data.getMEGSensorqv(-1, -1), sensorOf(data, 0, 0));

  delete data.m_ppTrials[1];
  data.m_ppTrials[1] = nullptr;
  struct Bad {
    int channel, trial;
  } bad[] = {{1, 1}, {4, 0}, {-2, 0}, {0, 2}, {0, -2}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(testing::Message() << b.channel << "," << b.trial);
    EXPECT_EQ(data.getMEGSensorqv(b.channel, b.trial), nullptr);
    double x = 9, y = 9, z = 9;
    EXPECT_EQ(data.getChannelPos(b.trial, b.channel, x, y, z), 0);
  }
  EXPECT_EQ(data.findChannel4SensorName(CString("M2"), 1), nullptr);
  EXPECT_EQ(data.findSensorGradOrderNo(CString("M2"), 1), -1);
  EXPECT_EQ(data.findChannel4SensorName(CString("M2"), 7), nullptr);
}

TEST(MEGData0SensorInfo, PositionsAndCoilExtentsOfTheMEGSensors) {
  SensorData data;
  build(data);
  const double pos[4][3] = {{-10, 5, 2}, {30, -7, 4}, {100, 100, 100}, {-100, -100, -100}};
  for (int c = 0; c < 4; ++c) ASSERT_EQ(sensorOf(data, c)->setSnsPos(-1, 0, pos[c][0], pos[c][1], pos[c][2]), 1);
  double x, y, z;
  ASSERT_EQ(data.getChannelPos(-1, 1, x, y, z), 1);
  EXPECT_EQ(x, 30.0);
  EXPECT_EQ(y, -7.0);
  EXPECT_EQ(z, 4.0);

  double v[6] = {};
  ASSERT_EQ(data.getSnsDimension(v[0], v[1], v[2], v[3], v[4], v[5], true), 1);
  // Only the measurement channels count, not the references.
  const double expected[6] = {-10, 30, -7, 5, 2, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], expected[i]) << i;

  // Without measuring, the values the trial keeps; updateCoilADimension measures them again.
  ASSERT_EQ(sensorOf(data, 0)->setSnsPos(-1, 0, -50, 5, 2), 1);
  ASSERT_EQ(data.getSnsDimension(v[0], v[1], v[2], v[3], v[4], v[5], false), 1);
  EXPECT_EQ(v[0], -10.0);
  EXPECT_EQ(data.updateCoilADimension(-1), 1);
  ASSERT_EQ(data.getSnsDimension(v[0], v[1], v[2], v[3], v[4], v[5], false), 1);
  EXPECT_EQ(v[0], -50.0);
  EXPECT_EQ(data.updateCoilADimension(3), 0);

  SensorData empty;
  EXPECT_EQ(empty.getSnsDimension(v[0], v[1], v[2], v[3], v[4], v[5], false), 0);
  EXPECT_EQ(empty.updateCoilADimension(-1), 0);
}

TEST(MEGData0SensorInfo, SensorSettersForOneTrialOrEveryLoadedTrial) {
  SensorData data;
  build(data, 3);
  CString sensorName("MLC11-1609"), channelName("MLC11");
  // One trial.
  EXPECT_EQ(data.setMEGSensorName(sensorName, channelName, 1, 2, false), 1);
  EXPECT_EQ(data.getMDTrial(2)->getChannelName(1), channelName);
  EXPECT_EQ(data.getMDTrial(2)->getChannel(1)->recordedName, sensorName);
  EXPECT_EQ(data.getMDTrial(0)->getChannelName(1), CString("M2"));
  // Bad trial indexes, in both forms; a bad channel in the one-trial form.
  for (int trial : {-2, 3}) {
    EXPECT_EQ(data.setMEGSensorName(sensorName, channelName, 1, trial, false), 0);
    EXPECT_EQ(data.setMEGSensorName(sensorName, channelName, 1, trial, true), 0);
  }
  EXPECT_EQ(data.setMEGSensorName(sensorName, channelName, 9, 0, false), 0);

  // Every loaded trial (slot 1 is empty and skipped).
  delete data.m_ppTrials[1];
  data.m_ppTrials[1] = nullptr;
  CMEGSensorqv model = *sensorOf(data, 0);
  model.showName = "COPY";
  EXPECT_EQ(data.setMEGSensorAll(&model, 0, -1, true), 1);
  EXPECT_EQ(sensorOf(data, 0, 0)->getSensorName(), CString("COPY"));
  EXPECT_EQ(sensorOf(data, 0, 2)->getSensorName(), CString("COPY"));
  // A trial that refuses (channel 9 does not exist) makes the every-trial form say so.
  EXPECT_EQ(data.setMEGSensorAll(&model, 9, -1, true), 0);
  EXPECT_EQ(data.setMEGSensorParameter(nullptr, 0, -1, true), 0);
  model.showName = "PARAM";
  model.channelType = 100;  // the type the channel takes
  EXPECT_EQ(data.setMEGSensorParameter(&model, 1, 0, false), 1);
  EXPECT_EQ(sensorOf(data, 1, 0)->getSensorName(), CString("PARAM"));
  EXPECT_EQ(sensorOf(data, 1, 2)->getSensorName(), CString("M2"));
  // The one-trial form on an empty slot.
  EXPECT_EQ(data.setMEGSensorAll(&model, 0, 1, false), 0);

  EXPECT_EQ(data.initSensorInfo(CMEGSensor::hwSquid, 0, 101, 7, 2, 3.0, 1.0, 1.0, 0.0), 1);
  EXPECT_EQ(data.getMDTrial(2)->getChannel(0)->getChannelType(), 101);
  EXPECT_EQ(sensorOf(data, 0, 2)->getGradOrderNo(), 2);
  EXPECT_EQ(sensorOf(data, 0, 0)->sensorGain(), 3.0);
}

TEST(MEGData0SensorInfo, ChannelNamesAcrossTrials) {
  SensorData data;
  build(data, 2);
  // Channel 0 is "M1" in both trials; -1 is refused by every trial and adds nothing.
  EXPECT_EQ(data.replaceDataChannlName(CString("M"), CString("X"), 0, false), 2);
  EXPECT_EQ(data.getMDTrial(1)->getChannelName(0), CString("X1"));
  EXPECT_EQ(data.replaceDataChannlName(CString("R"), CString("Q"), -1, false), 0);

  data.getMDTrial(0)->getChannel(1)->setChannelName(CString("  M2\t"), false);
  data.getMDTrial(1)->getChannel(2)->setChannelName(CString(" R1 "), false);
  data.m_nCurrentTrial = 7;  // clamped into the trials first
  EXPECT_EQ(data.removeSpaceInChannelName(false), 1);
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  EXPECT_EQ(data.getMDTrial(1)->getChannelName(2), CString("R1"));
  EXPECT_EQ(data.getMDTrial(0)->getChannelName(1), CString("  M2\t"));
  EXPECT_EQ(data.removeSpaceInChannelName(true), 1);
  EXPECT_EQ(data.getMDTrial(0)->getChannelName(1), CString("M2"));

  delete data.m_ppTrials[0];
  data.m_ppTrials[0] = nullptr;
  EXPECT_EQ(data.removeSpaceInChannelName(true), 0);
  EXPECT_EQ(data.removeSpaceInChannelName(false), 1);  // the current trial 1 is loaded
  SensorData empty;
  EXPECT_EQ(empty.removeSpaceInChannelName(false), 0);
}

// ---- Display switches ---------------------------------------------------------------------------

TEST(MEGData0SensorInfo, SensorDisplaySwitches) {
  SensorData data;
  EXPECT_EQ(data.getShowMEGSensor(), 1);
  EXPECT_EQ(data.getShowMEGSensorActive(), 1);
  EXPECT_EQ(data.getShowSensor2DOverlap(), 1);
  EXPECT_EQ(data.getSensorSize2D(), 4);
  EXPECT_EQ(data.setShowSensor2DOverlap(false), 1);
  EXPECT_EQ(data.getShowSensor2DOverlap(), 0);

  const int shown[] = {100, 101, 102, 103, 300, 302, 303, 600};
  const int hidden[] = {0, 10, 13, 99, 104, 120, 301, 304, 354, 400, 601, 602, 900, 903, -100};
  for (int t : shown) EXPECT_TRUE(data.getShow4SensorType01(t)) << t;
  for (int t : hidden) EXPECT_FALSE(data.getShow4SensorType01(t)) << t;
}
