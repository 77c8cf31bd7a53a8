// Tests of the dataset's sensor layer: synthetic-gradient order changes on a small dataset whose
// results are worked out by hand, the coefficient types chosen, sensor look-ups and setters,
// and the 2D sensor switches.
#include "dataset/megdata/MEGData0SensorInfo.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegGrdBsc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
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

// Two MEG channels and two references. Their samples are not signed (gainAppliedCount 0), so a
// weight is the record's coefficient as it stands, whatever the gains; the coefficients below
// are small binary fractions and every result is exact.
const std::vector<ChannelSpec> kChannels = {
    {"M1", 100, 2.0, {10, 20, 30, 40}},
    {"M2", 100, 1.0, {5, 6, 7, 8}},
    {"R1", 10, 4.0, {1, 2, 3, 4}},
    {"R2", 10, 1.0, {8, 4, 2, 1}},
};

// M1 and the two references only.
const std::vector<ChannelSpec> kOneChannel = {kChannels[0], kChannels[2], kChannels[3]};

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
  addRecord(data, "M1", 1, true, false, {{"R1", 1.0}});
  addRecord(data, "M1", 3, true, false, {{"R1", 0.5}, {"R2", 1.0}});
  addRecord(data, "M2", 1, true, false, {{"RX", 3.0}, {"R2", 0.5}});
  addRecord(data, "M2", 3, true, false, {{"R1", 4.0}, {"R2", -1.0}});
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
  struct Step {
    int order;  // real coefficients, no adaptive balancing
    int result;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    Samples m1, m2;
    int m1Order, m2Order;
  } cases[] = {
      {"order 1", {{1, 1}}, kM1Order1, kM2Order1, 1, 1},
      {"order 3", {{3, 1}}, kM1Order3, kM2Order3, 3, 3},
      {"3 then 1 equals 1 alone", {{3, 1}, {1, 1}}, kM1Order1, kM2Order1, 1, 1},
      {"1 then 3 equals 3 alone", {{1, 1}, {3, 1}}, kM1Order3, kM2Order3, 3, 3},
      {"back to 0 restores the samples", {{1, 1}, {3, 1}, {0, 1}}, m1Raw, m2Raw, 0, 0},
      {"order 0 on data at order 0", {{0, 1}}, m1Raw, m2Raw, 0, 0},
      // Order 2 has no record: the change fails and leaves the data at the order they hold.
      {"an order without records", {{2, 0}}, m1Raw, m2Raw, 0, 0},
      {"no record for the new order", {{3, 1}, {2, 0}}, kM1Order3, kM2Order3, 3, 3},
      {"a failed change, then another", {{3, 1}, {2, 0}, {1, 1}}, kM1Order1, kM2Order1, 1, 1},
  };
  for (bool slow : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (slow ? " (slow)" : ""));
      SensorData data;
      build(data);
      addStandardRecords(data);
      for (const Step& step : c.steps)
        ASSERT_EQ(slow ? data.setGradientNoiseReductionSlow(step.order, true, false)
                       : data.setGradientNoiseReduction(step.order, true, false),
                  step.result)
            << "order " << step.order;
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
  addRecord(data, "M1", 2, false, true, {{"R1", 1.0}});  // G2AI
  addRecord(data, "M2", 2, false, true, {{"R2", 0.5}});
  ASSERT_EQ(data.setGradientNoiseReduction(2, false, true), 1);
  for (int c : {0, 1}) {
    const CMEGSensorqv* s = sensorOf(data, c);
    EXPECT_EQ(s->getGradOrderNo(), 2);
    EXPECT_FALSE(s->getRealIdealCoefMode());
    EXPECT_TRUE(s->getAdaptiveBalance());
  }
  // The same weights as the order-1 records.
  EXPECT_EQ(samplesOf(data, 0), kM1Order1);
  EXPECT_EQ(samplesOf(data, 1), kM2Order1);

  // Taking the gradient out reads the record of the settings the sensors now report.
  ASSERT_EQ(data.setGradient2Non(), 1);
  EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
  EXPECT_EQ(samplesOf(data, 1), kChannels[1].raw);
  EXPECT_EQ(sensorOf(data, 0)->getGradOrderNo(), 0);
  EXPECT_FALSE(sensorOf(data, 0)->getAdaptiveBalance());
  // A second undo finds nothing to take out, which is no failure.
  ASSERT_EQ(data.setGradient2NonSlow(), 1);
  EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
}

TEST(MEGData0SensorInfo, AChangeThatAChannelCannotMakeFailsAndChangesNothing) {
  struct Case {
    const char* what;
    void (*setUp)(SensorData&);
    std::vector<ChannelSpec> channels;
    int order;  // the change asked for, real coefficients without adaptive balancing
  } cases[] = {
      {"one channel lacks a record for the new order",
       [](SensorData& d) { addRecord(d, "M1", 2, true, false, {{"R1", 1.0}}); }, kChannels, 2},
      // M1 says order 2, which no record describes: what it holds cannot be taken out.
      {"one channel holds an order that no record describes",
       [](SensorData& d) {
         addStandardRecords(d);
         sensorOf(d, 0)->setGradOrderNo(2);
       },
       kChannels, 1},
      {"no coefficients at all, data at order 3",
       [](SensorData& d) {
         sensorOf(d, 0)->setGradOrderNo(3);
         sensorOf(d, 1)->setGradOrderNo(3);
       },
       kChannels, 0},
      {"no coefficients at all, data at order 0", [](SensorData&) {}, kChannels, 1},
      {"no MEG measurement channel", [](SensorData& d) { addStandardRecords(d); },
       {kChannels[2], kChannels[3]}, 0},
  };
  for (const Case& c : cases) {
    for (bool slow : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (slow ? " (slow)" : ""));
      SensorData data;
      build(data, 2, c.channels);
      c.setUp(data);
      std::vector<std::vector<Samples>> before;
      std::vector<int> orders;
      for (int t = 0; t < 2; ++t) {
        before.emplace_back();
        for (size_t ch = 0; ch < c.channels.size(); ++ch) {
          before.back().push_back(samplesOf(data, static_cast<int>(ch), t));
          orders.push_back(sensorOf(data, static_cast<int>(ch), t)->getGradOrderNo());
        }
      }
      EXPECT_EQ(slow ? data.setGradientNoiseReductionSlow(c.order, true, false)
                     : data.setGradientNoiseReduction(c.order, true, false),
                0);
      size_t k = 0;
      for (int t = 0; t < 2; ++t)
        for (size_t ch = 0; ch < c.channels.size(); ++ch, ++k) {
          EXPECT_EQ(samplesOf(data, static_cast<int>(ch), t), before[t][ch]) << t << "," << ch;
          EXPECT_EQ(sensorOf(data, static_cast<int>(ch), t)->getGradOrderNo(), orders[k]) << t << "," << ch;
        }
    }
  }
  // Taking out a gradient that no record describes fails the same way.
  SensorData data;
  build(data);
  addStandardRecords(data);
  sensorOf(data, 1)->setGradOrderNo(2);
  EXPECT_EQ(data.setGradient2Non(), 0);
  EXPECT_EQ(sensorOf(data, 1)->getGradOrderNo(), 2);
}

TEST(MEGData0SensorInfo, ReferencesWithRecordsOfTheirOwnAreChangedAndReadAsRecorded) {
  // R1 has a first-order record on R2, as the reference gradiometers of CTF systems have on the
  // reference magnetometers; M1's records read R1.
  for (bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow" : "fast");
    SensorData data;
    build(data);
    addStandardRecords(data);
    addRecord(data, "R1", 1, true, false, {{"R2", 0.5}});
    auto change = [&](int order) {
      return slow ? data.setGradientNoiseReductionSlow(order, true, false)
                  : data.setGradientNoiseReduction(order, true, false);
    };
    ASSERT_EQ(change(1), 1);
    EXPECT_EQ(samplesOf(data, 2), (Samples{-3, 0, 2, 3.5}));  // R1 - 0.5 * R2
    EXPECT_EQ(sensorOf(data, 2)->getGradOrderNo(), 1);
    // M1 subtracts R1 as recorded, not R1 at first order.
    EXPECT_EQ(samplesOf(data, 0), kM1Order1);
    EXPECT_EQ(samplesOf(data, 1), kM2Order1);
    // R2 has no record and stays as it is.
    EXPECT_EQ(samplesOf(data, 3), kChannels[3].raw);
    EXPECT_EQ(sensorOf(data, 3)->getGradOrderNo(), 0);

    // R1 has no third-order record: it goes back to its recorded values, and M1 is worked out
    // from those; applying order 1 again does not subtract R2 twice.
    ASSERT_EQ(change(3), 1);
    EXPECT_EQ(samplesOf(data, 2), kChannels[2].raw);
    EXPECT_EQ(sensorOf(data, 2)->getGradOrderNo(), 0);
    EXPECT_EQ(samplesOf(data, 0), kM1Order3);
    EXPECT_EQ(samplesOf(data, 1), kM2Order3);
    ASSERT_EQ(change(1), 1);
    ASSERT_EQ(change(1), 1);
    EXPECT_EQ(samplesOf(data, 2), (Samples{-3, 0, 2, 3.5}));
    EXPECT_EQ(samplesOf(data, 0), kM1Order1);
    ASSERT_EQ(slow ? data.setGradient2NonSlow() : data.setGradient2Non(), 1);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(samplesOf(data, c), kChannels[static_cast<size_t>(c)].raw) << c;
  }
}

TEST(MEGData0SensorInfo, ReferencesWhoseGradientsDependOnEachOtherAreSolvedTogether) {
  // R1 and R2 read each other (R2 itself as well), as the reference gradiometers of CTF systems
  // do; M1's record reads both. Taking the gradients out solves them as one system.
  struct Case {
    const char* what;
    double r1OnR2, r2OnR1, r2OnR2;
    int result;  // of the change to order 1, then back to order 0
  } cases[] = {
      {"solvable", 0.5, 0.25, 0.125, 1},
      // R1 - R2 and R2 - R1: the recorded values cannot be had back, so the change is refused.
      {"singular", 1.0, 1.0, 0.0, 0},
  };
  for (const Case& c : cases) {
    for (bool slow : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (slow ? " (slow)" : ""));
      SensorData data;
      build(data, 2);
      addRecord(data, "M1", 1, true, false, {{"R1", 1.0}, {"R2", 2.0}});
      addRecord(data, "M2", 1, true, false, {{"R2", 0.5}});
      addRecord(data, "R1", 1, true, false, {{"R2", c.r1OnR2}});
      addRecord(data, "R2", 1, true, false, {{"R1", c.r2OnR1}, {"R2", c.r2OnR2}});
      auto change = [&](int order) {
        return slow ? data.setGradientNoiseReductionSlow(order, true, false)
                    : data.setGradientNoiseReduction(order, true, false);
      };
      ASSERT_EQ(change(1), c.result);
      for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const Samples r1 = times(kChannels[2].raw, t + 1), r2 = times(kChannels[3].raw, t + 1);
        Samples m1 = times(kChannels[0].raw, t + 1), m2 = times(kChannels[1].raw, t + 1);
        Samples g1 = r1, g2 = r2;
        if (c.result) {
          for (size_t i = 0; i < r1.size(); ++i) {
            m1[i] -= 1.0 * r1[i] + 2.0 * r2[i];
            m2[i] -= 0.5 * r2[i];
            g1[i] -= c.r1OnR2 * r2[i];
            g2[i] -= c.r2OnR1 * r1[i] + c.r2OnR2 * r2[i];
          }
        }
        EXPECT_EQ(samplesOf(data, 0, t), m1);
        EXPECT_EQ(samplesOf(data, 1, t), m2);
        EXPECT_EQ(samplesOf(data, 2, t), g1);
        EXPECT_EQ(samplesOf(data, 3, t), g2);
        EXPECT_EQ(sensorOf(data, 3, t)->getGradOrderNo(), c.result ? 1 : 0);
      }
      if (!c.result) continue;
      ASSERT_EQ(change(0), 1);
      for (int t = 0; t < 2; ++t) {
        for (int ch = 0; ch < 4; ++ch) {
          const Samples expected = times(kChannels[static_cast<size_t>(ch)].raw, t + 1);
          const Samples now = samplesOf(data, ch, t);
          ASSERT_EQ(now.size(), expected.size());
          for (size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i], expected[i], 1e-12) << t << "," << ch << "," << i;
          EXPECT_EQ(sensorOf(data, ch, t)->getGradOrderNo(), 0);
        }
      }
    }
  }
}

TEST(MEGData0SensorInfo, LongRecordsChangeAsTheSlowFormChangesThem) {
  // Long enough to be worked out in many blocks on several threads, with a last block shorter
  // than the others; references that depend on each other as well as measurement channels.
  const size_t n = 100001;
  std::vector<ChannelSpec> specs = kChannels;
  for (size_t c = 0; c < specs.size(); ++c) {
    specs[c].raw.resize(n);
    for (size_t i = 0; i < n; ++i)
      specs[c].raw[i] = std::sin(0.001 * static_cast<double>(i * (c + 1))) * 100.0 + static_cast<double>(c) +
                        static_cast<double>((i * 7919 + c) % 13) * 0.125;
  }
  auto records = [](CMEGData& data) {
    addStandardRecords(data);
    addRecord(data, "R1", 1, true, false, {{"R2", 0.3}});
    addRecord(data, "R2", 1, true, false, {{"R1", 0.2}, {"R2", 0.1}});
  };
  SensorData fast, slow;
  build(fast, 2, specs);
  build(slow, 2, specs);
  records(fast);
  records(slow);
  for (int order : {1, 3, 0, 3}) {
    SCOPED_TRACE(order);
    ASSERT_EQ(fast.setGradientNoiseReduction(order, true, false), 1);
    ASSERT_EQ(slow.setGradientNoiseReductionSlow(order, true, false), 1);
    for (int t = 0; t < 2; ++t)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(samplesOf(fast, c, t), samplesOf(slow, c, t)) << t << "," << c;
  }
  // M1 at order 3 reads the references as recorded: raw M1 - 0.5 R1 - R2, at the last sample too.
  const size_t last = n - 1;
  for (int t = 0; t < 2; ++t) {
    const double expected = (specs[0].raw[last] - 0.5 * specs[2].raw[last] - specs[3].raw[last]) * (t + 1);
    EXPECT_NEAR(samplesOf(fast, 0, t)[last], expected, 1e-9 * std::fabs(expected)) << t;
    EXPECT_NEAR(samplesOf(fast, 0, t)[0], (specs[0].raw[0] - 0.5 * specs[2].raw[0] - specs[3].raw[0]) * (t + 1), 1e-9);
  }
}

TEST(MEGData0SensorInfo, OnlyAChannelsOwnRecordsApplyToIt) {
  // The reference P11 and the measurement channel MLP11, whose name contains P11's: MLP11's
  // record is not P11's. A reference reporting an order that no record describes (a trigger
  // channel's order field holds any number) keeps its data and its order.
  const std::vector<ChannelSpec> specs = {
      {"MLP11-606", 100, 1.0, {10, 20, 30, 40}},
      {"P11-606", 10, 1.0, {1, 2, 3, 4}},
      {"R2", 10, 1.0, {8, 4, 2, 1}},
  };
  for (bool slow : {false, true}) {
    SCOPED_TRACE(slow ? "slow" : "fast");
    SensorData data;
    build(data, 1, specs);
    addRecord(data, "MLP11-606", 1, true, false, {{"R2", 1.0}});
    addRecord(data, "MLP11-606", 3, true, false, {{"R2", 0.5}});
    addRecord(data, "P11-606", 1, true, false, {{"R2", 0.25}});  // P11's own, found after MLP11's
    sensorOf(data, 2)->setGradOrderNo(12851);
    auto change = [&](int order) {
      return slow ? data.setGradientNoiseReductionSlow(order, true, false)
                  : data.setGradientNoiseReduction(order, true, false);
    };
    ASSERT_EQ(change(3), 1);
    EXPECT_EQ(samplesOf(data, 0), (Samples{6, 18, 29, 39.5}));
    EXPECT_EQ(samplesOf(data, 1), specs[1].raw);
    EXPECT_EQ(sensorOf(data, 1)->getGradOrderNo(), 0);
    ASSERT_EQ(change(1), 1);
    EXPECT_EQ(samplesOf(data, 0), (Samples{2, 16, 28, 39}));
    EXPECT_EQ(samplesOf(data, 1), (Samples{-1, 1, 2.5, 3.75}));
    EXPECT_EQ(sensorOf(data, 1)->getGradOrderNo(), 1);
    EXPECT_EQ(samplesOf(data, 2), specs[2].raw);
    EXPECT_EQ(sensorOf(data, 2)->getGradOrderNo(), 12851);
    ASSERT_EQ(change(0), 1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(samplesOf(data, c), specs[static_cast<size_t>(c)].raw) << c;
  }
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
    build(data, 1, kOneChannel);
    for (size_t r = 0; r < std::size(cases); ++r) {
      if (!cases[r].code) continue;
      addRecord(data, "M1", cases[r].order, cases[r].real, cases[r].adaptive, {{"R1", double(r + 1)}});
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
    build(data, 1, kOneChannel);
    auto* r = new CCoefficientDataqv();
    r->m_sensorName = "M1";
    r->m_coefType = CCoefficientData::getCoefficientType(2, true, false);
    r->m_nCoef = c.count;
    r->m_refName[0] = "R1";
    r->m_coef[0] = 1.0;
    r->m_refName[49] = "R2";
    r->m_coef[49] = 1.0;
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

TEST(MEGData0SensorInfo, TheSignsOfTheSamplesNotTheGainsWeighTheReferences) {
  // M1's order-1 record weighs R1 with 1.5. The samples carry the sign of their sensor's
  // proper gain once for every time it was applied; the weight carries both channels' signs
  // and nothing of the gains' sizes. A zero gain leaves the samples unsigned.
  struct Case {
    const char* what;
    double m1Gain, r1Gain;
    int m1Applied, r1Applied;
    double weight;
  } cases[] = {
      {"both positive", 2.0, 4.0, 1, 1, 1.5},
      {"channel negative", -2.0, 4.0, 1, 1, -1.5},
      {"reference negative", 2.0, -4.0, 1, 1, -1.5},
      {"both negative", -2.0, -4.0, 1, 1, 1.5},
      {"signs never applied", -2.0, 4.0, 0, 0, 1.5},
      {"signs applied twice", -2.0, 4.0, 2, 2, 1.5},
      {"sign applied to the reference only", -2.0, -4.0, 0, 1, -1.5},
      {"gains far apart", 1e-9, 1e9, 1, 1, 1.5},
      {"zero channel gain", 0.0, -4.0, 1, 1, -1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SensorData data;
    build(data, 1, kOneChannel);
    addRecord(data, "M1", 1, true, false, {{"R1", 1.5}});
    CMDChannelqv* m1 = data.getMDTrial(0)->getChannel(0);
    CMDChannelqv* r1 = data.getMDTrial(0)->getChannel(1);
    m1->getMEGSensorqv()->getBscSns()->properGain = c.m1Gain;
    r1->getMEGSensorqv()->getBscSns()->properGain = c.r1Gain;
    m1->gainAppliedCount = c.m1Applied;
    r1->gainAppliedCount = c.r1Applied;
    for (bool slow : {false, true}) {
      ASSERT_EQ(slow ? data.setGradientNoiseReductionSlow(1, true, false)
                     : data.setGradientNoiseReduction(1, true, false),
                1);
      Samples expected = kChannels[0].raw;
      for (size_t i = 0; i < expected.size(); ++i) expected[i] -= c.weight * kChannels[2].raw[i];
      EXPECT_EQ(samplesOf(data, 0), expected) << (slow ? "slow" : "fast");
      ASSERT_EQ(data.setGradientNoiseReduction(0, true, false), 1);
      EXPECT_EQ(samplesOf(data, 0), kChannels[0].raw);
    }
  }
}

// What a forward model needs of a channel's gradient: its references with weights on values in
// the channels' units, such that the channel's value at its present order is its value without
// the gradient less the weighted references' values, exactly as the data path forms it; the
// samples' signs and units go into the weights.
TEST(MEGData0SensorInfo, GradientReferencesWeighValuesAsTheSamplesHoldThem) {
  SensorData data;
  build(data, 1);
  addStandardRecords(data);
  CMDTrialqv* trial = data.getMDTrial(0);
  const double units[4] = {2.0, 1.0, 0.5, 1.0};
  for (int c = 0; c < 4; ++c) trial->getChannel(c)->setUnit(units[c], CString());
  // M1's samples carry its negative gain once.
  trial->getChannel(0)->getMEGSensorqv()->getBscSns()->properGain = -2.0;
  trial->getChannel(0)->gainAppliedCount = 1;
  const Samples before = samplesOf(data, 0), r1 = samplesOf(data, 2), r2 = samplesOf(data, 3);
  std::vector<MEG_BalInfo> refs;
  EXPECT_EQ(data.getChnlGradientRefs(trial, 0, refs), 0);  // order 0: none
  ASSERT_EQ(data.setGradientNoiseReduction(3, true, false), 1);
  ASSERT_EQ(data.getChnlGradientRefs(trial, 0, refs), 2);
  EXPECT_EQ(refs[0].index, 2);
  EXPECT_EQ(refs[0].name, CString("R1"));
  EXPECT_DOUBLE_EQ(refs[0].value, 0.5 * -1.0 * units[0] / units[2]);
  EXPECT_EQ(refs[1].index, 3);
  EXPECT_DOUBLE_EQ(refs[1].value, 1.0 * -1.0 * units[0] / units[3]);
  const Samples after = samplesOf(data, 0);
  for (size_t i = 0; i < after.size(); ++i) {
    const double value = units[0] * before[i] - refs[0].value * units[2] * r1[i] - refs[1].value * units[3] * r2[i];
    EXPECT_DOUBLE_EQ(units[0] * after[i], value) << i;
  }
  // -1 is the current trial; a reference channel with no record of its own, or no channel, has none.
  EXPECT_EQ(data.getChnlGradientRefs(nullptr, 1, refs), 2);
  EXPECT_EQ(data.getChnlGradientRefs(trial, 2, refs), 0);
  EXPECT_EQ(data.getChnlGradientRefs(trial, 9, refs), 0);
  EXPECT_TRUE(refs.empty());
}

TEST(MEGData0SensorInfo, EveryTrialInMemoryIsChanged) {
  SensorData data;
  build(data, 3);
  addStandardRecords(data);
  ASSERT_EQ(data.setGradientNoiseReduction(3, true, false), 1);
  // Every sample scales with the trial's factor, so the results do as well.
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(samplesOf(data, 0, t), times(kM1Order3, t + 1));
    EXPECT_EQ(samplesOf(data, 1, t), times(kM2Order3, t + 1));
    EXPECT_EQ(sensorOf(data, 1, t)->getGradOrderNo(), 3);
  }
}

TEST(MEGData0SensorInfo, TrialsThatLiveInTheirFilesAreChangedToo) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SensorData data;
  build(data, 3);
  addStandardRecords(data);
  for (int t = 0; t < 3; ++t) datasettest::addTrialPath(data, dir.file("trial" + std::to_string(t) + ".trl"));
  // Every trial to its file; trial 1 comes back as the current one, the others stay on disk.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  ASSERT_EQ(data.openTrial(1), 1);
  ASSERT_EQ(data.getMDTrial(0), nullptr);
  ASSERT_EQ(data.getMDTrial(2), nullptr);

  ASSERT_EQ(data.setGradientNoiseReduction(3, true, false), 1);
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  ASSERT_NE(data.getMDTrial(1), nullptr);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    ASSERT_NE(data.getTrialqv(t), nullptr);
    EXPECT_EQ(samplesOf(data, 0, t), times(kM1Order3, t + 1));
    EXPECT_EQ(samplesOf(data, 1, t), times(kM2Order3, t + 1));
    EXPECT_EQ(samplesOf(data, 2, t), times(kChannels[2].raw, t + 1));
    EXPECT_EQ(sensorOf(data, 0, t)->getGradOrderNo(), 3);
  }
  // And back, from a different current trial.
  ASSERT_EQ(data.setGradientNoiseReduction(0, true, false), 1);
  EXPECT_EQ(data.getCurrentTrialIndx(), 2);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    ASSERT_NE(data.getTrialqv(t), nullptr);
    EXPECT_EQ(samplesOf(data, 0, t), times(kChannels[0].raw, t + 1));
    EXPECT_EQ(sensorOf(data, 1, t)->getGradOrderNo(), 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData0SensorInfo, ATrialThatCannotBeOpenedFailsTheChange) {
  testsupport::MessageBoxRecorder boxes;
  SensorData data;
  build(data, 3);
  addStandardRecords(data);
  // Slot 1 is empty and no file holds that trial.
  data.setLoadedTrial(1, nullptr);
  EXPECT_EQ(data.setGradientNoiseReduction(3, true, false), 0);
  EXPECT_GE(boxes.count(), 1u);
  // The trials in memory were changed first; their sensors say what their data hold.
  for (int t : {0, 2}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(samplesOf(data, 0, t), times(kM1Order3, t + 1));
    EXPECT_EQ(sensorOf(data, 0, t)->getGradOrderNo(), 3);
  }
  EXPECT_EQ(data.getMDTrial(1), nullptr);

  // A dataset without trials has nothing to change.
  SensorData none;
  addStandardRecords(none);
  EXPECT_EQ(none.setGradientNoiseReduction(1, true, false), 0);
  EXPECT_EQ(none.setGradient2Non(), 0);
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

  data.setLoadedTrial(1, nullptr);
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
  data.setLoadedTrial(1, nullptr);
  CMEGSensorqv model = *sensorOf(data, 0);
  model.showName = "COPY";
  // The every-trial form gives 0 whatever the trials did.
  EXPECT_EQ(data.setMEGSensorAll(&model, 0, -1, true), 0);
  EXPECT_EQ(sensorOf(data, 0, 0)->getSensorName(), CString("COPY"));
  EXPECT_EQ(sensorOf(data, 0, 2)->getSensorName(), CString("COPY"));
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
  data.setCurrentTrialIndx(7);  // clamped into the trials first
  EXPECT_EQ(data.removeSpaceInChannelName(false), 1);
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  EXPECT_EQ(data.getMDTrial(1)->getChannelName(2), CString("R1"));
  EXPECT_EQ(data.getMDTrial(0)->getChannelName(1), CString("  M2\t"));
  EXPECT_EQ(data.removeSpaceInChannelName(true), 1);
  EXPECT_EQ(data.getMDTrial(0)->getChannelName(1), CString("M2"));

  data.setLoadedTrial(0, nullptr);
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
