// The acquired data set as the real-time filter's data source, and the filter running on it.
#include "acquisition/me_acquisition_data_process/AcqFilterDataSet.h"

#include <gtest/gtest.h>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_process/AcqFilter.h"
#include "acquisition/me_acquisition_data_process/tests/PrcsFakes.h"

namespace {

// A recording data set of `count` trials of `length` samples: channel 0 MEG, channel 1 a trigger
// line, each trial in its slot.
void prepare(CMeAcqDataqv& d, int count, INT64 length, bool recording) {
  d.recordInfo.samplesPerTrial = length;
  d.recordMode = recording ? 1 : 0;
  d.trials = new CMeAcqTrialqv*[count]();
  d.trialCount = count;
  d.currentTrial = 0;
  const std::vector<double> zeros(size_t(length), 0.0);
  for (int i = 0; i < count; ++i) {
    d.trials[i] = new CMeAcqTrialqv;
    d.trials[i]->allocateChannels(2);
    d.trials[i]->channels[0]->channelType = 100;
    d.trials[i]->channels[1]->channelType = 600;
    for (int c = 0; c < 2; ++c) d.trials[i]->channels[c]->addData(length, zeros.data());
  }
}

double ramp(int c, INT64 g) { return double(1000 * c + g + 1); }

// Writes samples from ... to - 1 (global indices) as the reader would, then publishes them.
void write(CMeAcqDataqv& d, INT64 from, INT64 to) {
  const INT64 n = d.recordInfo.samplesPerTrial;
  for (INT64 g = from; g < to; ++g)
    for (int c = 0; c < 2; ++c) d.trials[g / n]->channels[c]->dataWave[g % n] = ramp(c, g);
  d.publishAcqSamples(to);
}

// The same for the one trial of a monitoring run, refilled from sample 0 after each pass.
void writeMonitor(CMeAcqDataqv& d, INT64 from, INT64 to) {
  const INT64 n = d.recordInfo.samplesPerTrial;
  for (INT64 g = from; g < to; ++g)
    for (int c = 0; c < 2; ++c) d.trials[0]->channels[c]->dataWave[g % n] = ramp(c, g);
  d.publishAcqSamples(to);
}

}  // namespace

TEST(AcqFilterDataSet, PositionAndTrialsComeFromTheDataSet) {
  CMeAcqDataqv d;
  prepare(d, 3, 100, true);
  CAcqFilterDataSet source(&d);
  struct Case {
    INT64 total, samples, trial;
  } cases[] = {{0, 0, 0}, {40, 40, 0}, {100, 0, 1}, {250, 50, 2}};
  for (const Case& c : cases) {
    d.publishAcqSamples(c.total);
    const AcqFilterPosition p = source.getAcqPosition();
    EXPECT_TRUE(p.recording);
    EXPECT_EQ(p.samples, c.samples) << c.total;
    EXPECT_EQ(p.trialIndex, c.trial) << c.total;
    EXPECT_EQ(p.switchCount, c.trial) << c.total;
  }
  CAcqFilterTrialSource* t1 = source.getTrialAt(1);
  CAcqFilterTrialSource* t2 = source.getTrialAt(2);
  ASSERT_NE(t1, nullptr);
  ASSERT_NE(t2, nullptr);
  EXPECT_NE(t1, t2);  // the current and the previous trial stay apart
  EXPECT_EQ(t2->getDataWave(0), d.trials[2]->channels[0]->dataWave);
  EXPECT_EQ(t1->getTotalSample(), 100);
  EXPECT_EQ(t1->getTotalChannel(), 2);
  EXPECT_TRUE(t1->isMEG_EEG_Channel(0));
  EXPECT_FALSE(t1->isMEG_EEG_Channel(1));
  EXPECT_FALSE(t1->isMEG_EEG_Channel(2));
  EXPECT_EQ(t1->getDataWave(5), nullptr);
  EXPECT_EQ(source.getTrialAt(3), nullptr);
  EXPECT_EQ(source.getTrialAt(-1), nullptr);
  delete d.trials[1];
  d.trials[1] = nullptr;  // a trial living only in its file is not opened for the filter
  EXPECT_EQ(source.getTrialAt(1), nullptr);

  // Monitoring: every index gives the one reused trial.
  CMeAcqDataqv m;
  prepare(m, 1, 100, false);
  CAcqFilterDataSet monitor(&m);
  m.publishAcqSamples(230);
  EXPECT_FALSE(monitor.getAcqPosition().recording);
  EXPECT_EQ(monitor.getAcqPosition().trialIndex, 0);
  EXPECT_EQ(monitor.getAcqPosition().samples, 30);
  ASSERT_NE(monitor.getTrialAt(7), nullptr);
  EXPECT_EQ(monitor.getTrialAt(7)->getDataWave(1), m.trials[0]->channels[1]->dataWave);
  CAcqFilterDataSet none;
  EXPECT_EQ(none.getTrialAt(0), nullptr);
  EXPECT_EQ(none.getAcqPosition().samples, 0);
}

TEST(AcqFilterDataSet, FilterRunsAcrossASwitchOfTheDataSet) {
  CMeAcqDataqv d;
  prepare(d, 3, 1000, true);
  CAcqFilterDataSet source(&d);
  CAcqFilterqv f;
  prcstest::applyMovingAverage(f, source);
  write(d, 0, 900);
  ASSERT_EQ(f.acqFilterOffset(&source), 1);
  write(d, 900, 1200);
  f.acqFilterOffset(&source);
  EXPECT_EQ(f.syncTrialIndex, 1);
  EXPECT_EQ(f.lastFilteredPos, 200);
  // The first pass synchronises on the samples already there; from then on the moving average
  // of 2 changes every MEG sample, across the switch, and never the trigger line.
  int before = 0, after = 0, triggerChanged = 0;
  for (INT64 g = 0; g < 1200; ++g) {
    const bool differs = d.trials[g / 1000]->channels[0]->dataWave[g % 1000] != ramp(0, g);
    (g < 900 ? before : after) += differs;
    triggerChanged += d.trials[g / 1000]->channels[1]->dataWave[g % 1000] != ramp(1, g);
  }
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 300);
  EXPECT_EQ(triggerChanged, 0);
}

TEST(AcqFilterDataSet, FilterFollowsEveryPassOfTheMonitoringTrial) {
  CMeAcqDataqv d;
  prepare(d, 1, 1000, false);
  CAcqFilterDataSet source(&d);
  CAcqFilterqv f;
  prcstest::applyMovingAverage(f, source);
  writeMonitor(d, 0, 900);
  ASSERT_EQ(f.acqFilterOffset(&source), 1);  // synchronises at sample 900 of the first pass
  const size_t gaps = f.resyncGaps.size();
  // The pass ends and the next one has written 200 samples: the tail 900 ... 999 of the first
  // pass is filtered, then the head 0 ... 199 of the second; samples 200 ... 899 still hold the
  // first pass as the synchronisation left it.
  writeMonitor(d, 900, 1200);
  EXPECT_EQ(f.acqFilterOffset(&source), 0);
  EXPECT_EQ(f.lastFilteredPos, 200);
  EXPECT_EQ(f.syncSwitchCount, 1);
  const double* meg = d.trials[0]->channels[0]->dataWave;
  int tail = 0, head = 0, middle = 0;
  for (INT64 k = 0; k < 1000; ++k) {
    const INT64 g = k < 200 ? 1000 + k : k;
    const bool differs = meg[k] != ramp(0, g);
    (k < 200 ? head : k >= 900 ? tail : middle) += differs;
  }
  EXPECT_EQ(tail, 100);
  EXPECT_EQ(head, 200);
  EXPECT_EQ(middle, 0);
  // Within the second pass the blocks follow on without a new synchronisation.
  writeMonitor(d, 1200, 1500);
  EXPECT_EQ(f.acqFilterOffset(&source), 1);
  EXPECT_EQ(f.lastFilteredPos, 500);
  EXPECT_EQ(f.resyncGaps.size(), gaps) << "no gap while the passes follow on";
  for (int c = 0; c < 1; ++c)
    for (INT64 k = 200; k < 500; ++k) EXPECT_NE(meg[k], ramp(0, 1000 + k)) << k;
}
