// The stream writer: samples at the running position, copies for lost samples (sample numbers
// modulo 256), which channels follow the position, and the monitor's wrap over its one trial.
#include "acquisition/common_hardware_measure/AcqStreamWriter.h"

#include "acquisition/acq_test_feeder/AcqTestFeeder.h"
#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <gtest/gtest.h>

namespace {

struct Monitor {
  CMeAcqDataqv data;
  CAcqDriverqv driver;
  CMeAcqTrialqv* trial = nullptr;
  std::atomic<uint64_t> samples{0};

  explicit Monitor(INT64 samplesPerTrial) {
    acqfeed::FeederConfig config;
    config.channels = 4;
    config.samplesPerTrial = samplesPerTrial;
    config.record = false;
    acqfeed::CAcqTestFeeder feeder(data, config);
    EXPECT_EQ(feeder.prepare(), 1);
    trial = data.checkInitTrls4Acq(data.recordMode, 0, 0);
  }
  double at(int channel, INT64 k) const { return trial->channels[channel]->dataWave[k]; }
};

TEST(AcqStreamWriter, LostSamplesAreCopiesOfTheLastOneAndOnlyTheFirstChannelsFollowThePosition) {
  Monitor m(8);
  ASSERT_NE(m.trial, nullptr);
  // Three values a sample on four channels; the first two follow the position.
  CAcqStreamWriter writer(m.driver, m.data, m.trial, 3, 2, m.samples, nullptr);
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
  writer.write(a, 254, 1);
  writer.write(b, 1, 1);  // 255 and 0 were lost: two copies of a
  writer.write(c, 5, 2);  // step 2: 3 was lost, one copy of b
  EXPECT_FALSE(writer.done());
  EXPECT_EQ(m.samples.load(), 6u);
  const double expected[6][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {7, 8, 9}};
  for (int k = 0; k < 6; ++k)
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(m.at(ch, k), expected[k][ch]) << "sample " << k << " channel " << ch;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(m.at(3, k), 0.0);  // past the values written
  EXPECT_EQ(m.trial->channels[0]->currentSample, 5);
  EXPECT_EQ(m.trial->channels[1]->currentSample, 5);
  EXPECT_EQ(m.trial->channels[2]->currentSample, 0);
}

TEST(AcqStreamWriter, AMonitorWrapsOverItsOneTrialWithoutSwitching) {
  Monitor m(3);
  ASSERT_NE(m.trial, nullptr);
  int switches = 0;
  CAcqStreamWriter writer(m.driver, m.data, m.trial, 4, -1, m.samples, [&](int, CMeAcqTrialqv*) { ++switches; });
  EXPECT_FALSE(writer.recording());
  for (uint8_t n = 0; n < 4; ++n) {
    const double v[4] = {10.0 + n, 0, 0, 0};
    writer.write(v, n, 1);
  }
  EXPECT_FALSE(writer.done());
  EXPECT_EQ(switches, 0);
  EXPECT_EQ(m.at(0, 0), 13.0);  // the fourth sample overwrote the first
  EXPECT_EQ(m.at(0, 1), 11.0);
  EXPECT_EQ(m.trial->channels[3]->currentSample, 0);

}

}  // namespace
