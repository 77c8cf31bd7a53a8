/*
 * Drives the real-time filter with an in-memory data set and checks which samples it changes,
 * where its position ends up and when it records a gap. FakeDataSet turns the number of samples
 * written into the position counters, and a test can replace those counters to imitate an
 * acquisition that does not follow on. The usual order is to set the filter up, call
 * acqFilterOffset once so that it synchronises, write a block and call it again. Most checks
 * compare the data with a known ramp, so an untouched sample is recognised by exact equality. One
 * test instead compares the filtered stream with stored reference outputs.
 */
#include "acquisition/me_acquisition_data_process/AcqFilter.h"

#include "acquisition/me_acquisition_data_process/tests/PrcsFakes.h"

#include "afxui/Wnd.h"
#include "outside/digital_filter_run_time/tests/TestSignal.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

#include "outside/digital_filter_run_time/tests/data/RunTimeFilterGoldens.inc"

using rtf_test::relativeError;
using rtf_test::testSignal;

// A trial of equal-length channels; the channels listed in `other` are not MEG/EEG.
class FakeTrial : public CAcqFilterTrialSource {
 public:
  FakeTrial(int channels, INT64 length, std::vector<int> other = {})
      : data(size_t(channels), std::vector<double>(size_t(length), 0.0)), otherChannels(std::move(other)) {}
  INT64 getTotalSample() const override { return data.empty() ? 0 : INT64(data[0].size()); }
  int getTotalChannel() const override { return int(data.size()); }
  // The channel vectors keep their size after construction, so the pointer stays valid as long as
  // the trial does.
  double* getDataWave(int c) override { return data[size_t(c)].data(); }
  bool isMEG_EEG_Channel(int c) const override {
    return std::find(otherChannels.begin(), otherChannels.end(), c) == otherChannels.end();
  }
  std::vector<std::vector<double>> data;
  std::vector<int> otherChannels;
};

// A data set whose counters derive from the number of samples written, G, as the acquired data
// set's do: trial G / N at sample G % N while recording, the one trial at G % N while monitoring;
// each full trial (or pass) is one switch. Trials are created when the recording reaches them.
class FakeDataSet : public CAcqFilterDataSource {
 public:
  FakeDataSet(int channels, INT64 trialLength, bool record, std::vector<int> other = {})
      : channelCount(channels), length(trialLength), recording(record), otherChannels(std::move(other)) {
    // Trial 0 exists before anything is written, because the tests bind it and prepare the channel
    // sets first.
    trials.push_back(std::make_unique<FakeTrial>(channels, trialLength, otherChannels));
  }
  AcqFilterPosition getAcqPosition() const override {
    // A test's own counters win over the derived ones; the sample data stay as written.
    if (override) return *override;
    AcqFilterPosition p;
    p.recording = recording;
    // With trials of 1000 and 1200 samples written this gives sample 200 and switch count 1 in
    // both modes; the trial index is 1 while recording and 0 while monitoring.
    p.samples = written % length;
    p.trialIndex = recording ? written / length : 0;
    p.switchCount = written / length;
    return p;
  }
  CAcqFilterTrialSource* getTrialAt(INT64 k) override {
    if (!recording) return trials[0].get();
    return k >= 0 && k < INT64(trials.size()) ? trials[size_t(k)].get() : nullptr;
  }
  // Sample g of channel c is value(c, g).
  template <class Value>
  void write(INT64 count, Value value) {
    // g runs on over trials and passes, so value() sees one continuous signal. While monitoring, g
    // % length returns to 0 and the new pass overwrites the old one.
    for (INT64 g = written; g < written + count; ++g) {
      const INT64 k = recording ? g / length : 0;
      while (INT64(trials.size()) <= k) trials.push_back(std::make_unique<FakeTrial>(channelCount, length, otherChannels));
      for (int c = 0; c < channelCount; ++c) trials[size_t(k)]->data[size_t(c)][size_t(g % length)] = value(c, g);
    }
    // When a trial is exactly full the position already names the next one at sample 0, so
    // getTrialAt must find it. The trials are held by pointer, so one bound to a filter stays in
    // place while the vector grows.
    written += count;
    // The next trial exists as soon as the current one is full.
    if (recording)
      while (INT64(trials.size()) <= written / length)
        trials.push_back(std::make_unique<FakeTrial>(channelCount, length, otherChannels));
  }
  // While monitoring, indices one trial length apart share an element: with 1000 samples, 900 and
  // 1900 read the same place. A global index is therefore meaningful only until its slot is
  // written again.
  double& at(int c, INT64 g) {
    const INT64 k = recording ? g / length : 0;
    return trials[size_t(k)]->data[size_t(c)][size_t(g % length)];
  }

  int channelCount;
  INT64 length;
  bool recording;
  std::vector<int> otherChannels;
  std::vector<std::unique_ptr<FakeTrial>> trials;
  INT64 written = 0;
  // Not owned: the position pointed to must live as long as the data set is asked for its
  // counters.
  const AcqFilterPosition* override = nullptr;
};

// The live settings of the goldens (Butterworth high pass 1 Hz and low pass 40 Hz, order 4, at
// 1 kHz) with the DC blocker on; the engines run SciPy's own sections.
void applyLiveSettings(CAcqFilterqv& f, FakeDataSet& d, CWnd* dialog) {
  // The order matters: settings and engine first, then the design, then the stored sections in its
  // place, and the channel sets last. An ASSERT that fails here leaves this helper only, not the
  // calling test.
  prcstest::setLiveBand(*f.getFilterDcLtSettingqv(), kLiveRate);
  f.engineKind = 1;
  f.progressWnd = dialog;
  ASSERT_GT(f.setCheckFilterCoeff(), 0);
  ASSERT_EQ(f.computeCoefButterworth(), 1);
  ASSERT_EQ(f.butterworth.sections.size(), 4u);
  ASSERT_EQ(f.dcBlocker.sections.size(), 1u);
  // The table has five rows of five coefficients: rows 0 to 3 replace the Butterworth sections and
  // row 4, starting at value 20, the DC blocker's.
  for (size_t k = 0; k < 5; ++k) {
    const double* w = kLiveSections + 5 * k;
    (k < 4 ? f.butterworth.sections[k] : f.dcBlocker.sections[0]) = {w[0], w[1], w[2], w[3], w[4]};
  }
  f.acqTrial = d.getTrialAt(0);
  ASSERT_EQ(f.checkInitFilterCoef4Chnls(1), 1);
  // Makes the next acqFilterOffset call synchronise instead of filtering.
  f.resync = 1;
}

// Channel 0 carries the golden signal of channel 0, channel 2 that of channel 1, and channel 1
// is a trigger line of codes.
double liveValue(const std::vector<double>* inputs, int c, INT64 g) {
  // The code changes every 37 samples and runs through 0 to 4; sample 100 has 100 / 37 = 2. Such
  // steps would be visibly altered if the line were filtered.
  if (c == 1) return double((g / 37) % 5);
  return inputs[c == 0 ? 0 : 1][size_t(g)];
}

// Feeds the same signal through five trial layouts with three random block splits each. The result
// must match the reference closely and be identical bit for bit among all 15 runs, which requires
// the filter state to carry on over block ends, trial switches and monitoring passes.
TEST(CAcqFilterqv, LiveBlocksFollowSosfiltAcrossTrialsAndEverySplitIsBitwiseTheSame) {
  const std::vector<double> inputs[2] = {testSignal(0, kLiveSamples, kLiveRate), testSignal(1, kLiveSamples, kLiveRate)};
  const double* goldens[2] = {kLiveOutput0, kLiveOutput1};
  // Each maxBlock is below its trial length, so one call crosses at most one switch. The last case
  // forces blocks of a single sample.
  struct Case {
    bool recording;
    INT64 trialLength;
    int maxBlock;
  } cases[] = {{true, 1500, 1400}, {true, 4000, 3999}, {true, 333, 300}, {false, 1000, 999}, {false, 4000, 1}};
  // Holds the stream of the very first run for each measurement channel, against which the later
  // runs are compared.
  std::vector<std::vector<double>> first[2];
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(testing::Message() << (c.recording ? "recording" : "monitoring") << " trials of " << c.trialLength
                                      << ", blocks up to " << c.maxBlock << ", seed " << seed);
      FakeDataSet d(3, c.trialLength, c.recording, {1});
      CWnd dialog;
      CAcqFilterqv f;
      applyLiveSettings(f, d, &dialog);
      ASSERT_EQ(f.acqFilterOffset(&d), 1);  // synchronises at sample 0
      std::vector<double> stream[2] = {std::vector<double>(size_t(kLiveSamples)),
                                       std::vector<double>(size_t(kLiveSamples))};
      std::mt19937 rng(seed);
      std::uniform_int_distribution<int> size(1, c.maxBlock);
      while (d.written < kLiveSamples) {
        const INT64 from = d.written;
        // The last block is cut so that writing stops exactly at kLiveSamples, the length of the
        // inputs.
        d.write(std::min<INT64>(size(rng), kLiveSamples - from), [&](int ch, INT64 g) { return liveValue(inputs, ch, g); });
        // The result is not checked, because it is 1 within a trial but 0 for a block that crosses
        // a switch, even when that block was filtered.
        f.acqFilterOffset(&d);
        // The block is copied out at once, since a later monitoring pass overwrites these slots.
        for (INT64 g = from; g < d.written; ++g) {
          stream[0][size_t(g)] = d.at(0, g);
          stream[1][size_t(g)] = d.at(2, g);
          ASSERT_EQ(d.at(1, g), liveValue(inputs, 1, g)) << "the trigger line is never filtered, sample " << g;
        }
      }
      // The filter synchronised at sample 0, so not even the first synchronisation skipped
      // samples.
      EXPECT_TRUE(f.resyncGaps.empty());
      for (int k = 0; k < 2; ++k) {
        // The reference is met within a relative error because the arithmetic may round
        // differently; the splits below must agree exactly.
        EXPECT_LT(relativeError(stream[k].data(), goldens[k], size_t(kLiveSamples)), 1e-12) << "channel " << k;
        if (first[k].empty()) first[k].push_back(stream[k]);
        EXPECT_EQ(std::memcmp(stream[k].data(), first[k][0].data(), stream[k].size() * sizeof(double)), 0)
            << "channel " << k << " differs from the first split";
      }
    }
  }
}

// Each sample has a whole-number value that differs from its neighbours and is never 0 for the
// channels used, so cleared or filtered data stand out.
double ramp(int c, INT64 g) { return double(1000 * c + g + 1); }

// Samples of channel 0 at global indices from ... to - 1 that differ from the ramp.
int changed(FakeDataSet& d, INT64 from, INT64 to) {
  // Exact comparison is intended: an untouched sample still holds the very double that ramp gave.
  int n = 0;
  for (INT64 g = from; g < to; ++g) n += d.at(0, g) != ramp(0, g);
  return n;
}

// Synchronising before the first write puts the position at 0, so all 600 samples of the block
// count as new. Channel 1 is declared as neither MEG nor EEG and must keep its ramp.
TEST(CAcqFilterqv, BiquadEngineFiltersTheMeasurementChannelsOnly) {
  FakeDataSet d(2, 1000, true, {1});
  CAcqFilterqv f;
  CFilterDcLtSetAcqqv& st = *f.getFilterDcLtSettingqv();
  st.sampleRateHz = 1000;
  st.acquiredSamples = 1;
  st.highPassOn = 1, st.highPassHz = 4;
  st.lowPassOn = 1, st.lowPassHz = 30;
  st.dcOffsetOn = st.trendOffOn = 0;
  f.engineKind = 0;
  ASSERT_GT(f.setCheckFilterCoeff(), 0);
  ASSERT_EQ(f.computeCoefButterworth(), 1);
  f.acqTrial = d.getTrialAt(0);
  ASSERT_EQ(f.checkInitFilterCoef4Chnls(1), 1);
  ASSERT_EQ(f.acqFilterOffset(&d), 1);
  d.write(600, ramp);
  EXPECT_EQ(f.acqFilterOffset(&d), 1);
  EXPECT_EQ(changed(d, 0, 600), 600);
  for (INT64 g = 0; g < 600; ++g) ASSERT_EQ(d.at(1, g), ramp(1, g));
  EXPECT_EQ(f.getLastFp4DigitFilter(), 600);
}

TEST(CAcqFilterqv, FirstCallStopAndUnchangedPositionFilterNothing) {
  FakeDataSet d(2, 1000, true);
  CAcqFilterqv f;
  EXPECT_EQ(f.acqFilterOffset(&d), 0) << "no channel sets yet";
  prcstest::applyMovingAverage(f, d);
  d.write(300, ramp);
  EXPECT_EQ(f.acqFilterOffset(nullptr), 0);
  // The position jumps to 300 without filtering what is already there, and the skipped samples 0
  // to 299 become the first gap.
  EXPECT_EQ(f.acqFilterOffset(&d), 1) << "the first call only synchronises";
  EXPECT_EQ(changed(d, 0, 300), 0);
  EXPECT_EQ(f.lastFilteredPos, 300);
  ASSERT_EQ(f.resyncGaps.size(), 1u);
  EXPECT_EQ(f.resyncGaps[0].toSample, 300) << "the samples before the first sync are recorded as a gap";
  EXPECT_EQ(f.acqFilterOffset(&d), 1) << "nothing new";
  EXPECT_EQ(changed(d, 0, 300), 0);

  d.write(100, ramp);
  // Stopping sets resync again, so the 100 samples just written stay raw. After switching on, the
  // position is taken at 400 and only the next 50 samples, 400 to 449, are filtered.
  f.stopFilterOffset = 1;
  EXPECT_EQ(f.acqFilterOffset(&d), 0);
  EXPECT_EQ(changed(d, 0, 400), 0);
  EXPECT_EQ(f.resync, 1);
  f.stopFilterOffset = 0;
  EXPECT_EQ(f.acqFilterOffset(&d), 1) << "switched on again: a fresh synchronisation";
  EXPECT_EQ(changed(d, 0, 400), 0);
  d.write(50, ramp);
  EXPECT_EQ(f.acqFilterOffset(&d), 1);
  EXPECT_EQ(changed(d, 400, 450), 50);
  EXPECT_EQ(changed(d, 0, 400), 0);
  EXPECT_EQ(f.getLastFp4DigitFilter(), 450);
}

TEST(CAcqFilterqv, MonitoringFallBackFinishesTheTailThenTheHead) {
  FakeDataSet d(2, 1000, false);
  CAcqFilterqv f;
  prcstest::applyMovingAverage(f, d);
  d.write(900, ramp);
  ASSERT_EQ(f.acqFilterOffset(&d), 1);
  ASSERT_EQ(f.lastFilteredPos, 900);
  // The trial fills up and is reused from sample 0: 100 samples to the end, 200 from the start.
  d.write(1200 - 900, ramp);
  // The counters went from sample 900 of pass 0 to sample 200 of pass 1. The result is 0 although
  // both pieces were filtered, so the position and the changed samples are what prove success.
  EXPECT_EQ(f.acqFilterOffset(&d), 0);
  EXPECT_EQ(f.lastFilteredPos, 200);
  EXPECT_EQ(changed(d, 900, 1000), 100);
  EXPECT_EQ(changed(d, 1000, 1200), 200);
  // These slots were not rewritten by the second pass, so their global indices are still those of
  // the first.
  EXPECT_EQ(changed(d, 200, 900), 0) << "samples 200 ... 899 of the trial are untouched";
  EXPECT_TRUE(f.resyncGaps.size() == 1u && f.resyncGaps[0].toSample == 900);
}

// A position that moved back counts as the next pass only if exactly one switch happened and the
// new samples have not passed the filtered end. At 950 of the next pass, slots 900 to 949 have
// been overwritten before they were filtered, so the old tail is lost.
TEST(CAcqFilterqv, AMonitoringPassThatDoesNotFollowOnResynchronises) {
  struct Case {
    const char* what;
    INT64 samples, switchCount;  // the counters after the block; the last call saw 900 of pass 0
  } cases[] = {
      {"two passes between calls", 100, 2},
      {"the new pass went past the filtered end", 950, 1},
      {"the position went back without a pass (a new acquisition)", 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDataSet d(2, 1000, false);
    CAcqFilterqv f;
    prcstest::applyMovingAverage(f, d);
    d.write(900, ramp);
    ASSERT_EQ(f.acqFilterOffset(&d), 1);
    // Only the counters are replaced; the trial still holds the 900 samples written above, which
    // makes any filtering show up against the copy taken below.
    AcqFilterPosition p;
    p.recording = false;
    p.samples = c.samples;
    p.switchCount = c.switchCount;
    d.override = &p;
    const INT64 gapsBefore = f.resyncGapCount;
    const std::vector<double> before = d.trials[0]->data[0];
    EXPECT_EQ(f.acqFilterOffset(&d), 0);
    EXPECT_EQ(d.trials[0]->data[0], before) << "nothing is filtered on a failed check";
    // A 0 is also returned when a switch is handled normally, so the gap counter is what tells a
    // resynchronisation apart.
    EXPECT_EQ(f.resyncGapCount, gapsBefore + 1);
    // The reported position is taken over even so, and the next block can continue from there.
    EXPECT_EQ(f.lastFilteredPos, c.samples);
    EXPECT_EQ(f.syncSwitchCount, c.switchCount);
  }
}

TEST(CAcqFilterqv, RecordingFallBackFinishesThePreviousTrialAndStartsTheNew) {
  FakeDataSet d(2, 1000, true);
  CAcqFilterqv f;
  prcstest::applyMovingAverage(f, d);
  d.write(900, ramp);
  ASSERT_EQ(f.acqFilterOffset(&d), 1);
  d.write(1200 - 900, ramp);
  // The block splits into samples 900 to 999 of trial 0 and 0 to 199 of trial 1. The filter then
  // binds trial 1 and takes over its index and switch count.
  EXPECT_EQ(f.acqFilterOffset(&d), 0);
  EXPECT_EQ(f.lastFilteredPos, 200);
  EXPECT_EQ(f.syncTrialIndex, 1);
  EXPECT_EQ(f.syncSwitchCount, 1);
  EXPECT_EQ(f.acqTrial, d.getTrialAt(1));
  EXPECT_EQ(changed(d, 900, 1200), 300);
  // A switch that leaves the new trial empty still continues with its first samples.
  d.write(800, ramp);
  // 2000 samples are written now, so the position is sample 0 of trial 2: the rest of trial 1 is
  // filtered and nothing of the new trial yet.
  EXPECT_EQ(f.acqFilterOffset(&d), 0);
  EXPECT_EQ(f.lastFilteredPos, 0);
  d.write(10, ramp);
  EXPECT_EQ(f.acqFilterOffset(&d), 1);
  // 800 samples finish trial 1 and 10 begin trial 2.
  EXPECT_EQ(changed(d, 1200, 2010), 810);
  EXPECT_TRUE(f.resyncGaps.size() == 1u) << "no gap while the counters follow on";
}

// From trial 0 with switch count 0, a change of trial is continued when index and counter both
// advance by one. The cases break this in different ways, and each must leave the data alone and
// record where the gap begins and ends.
TEST(CAcqFilterqv, AnyFailedContinuationCheckResynchronisesAndRecordsTheGap) {
  struct Case {
    const char* what;
    INT64 trialIndex, switchCount;  // the counters the data set reports after the block
    bool sameTrialObject;           // the bound trial is still the previous one
  } cases[] = {
      {"two switches between calls", 2, 2, true},
      {"one trial on but two switches", 1, 2, true},
      {"switch counter on, trial index not", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDataSet d(2, 1000, true);
    CAcqFilterqv f;
    prcstest::applyMovingAverage(f, d);
    d.write(900, ramp);
    ASSERT_EQ(f.acqFilterOffset(&d), 1);
    // 3100 samples exist after this, so the trials named by the cases can be found and a refusal
    // comes from the counters, not from an absent trial.
    d.write(2200, ramp);  // trials 1 and 2 exist now
    AcqFilterPosition p;
    p.recording = true;
    p.samples = 100;
    p.trialIndex = c.trialIndex;
    p.switchCount = c.switchCount;
    d.override = &p;
    const INT64 gapsBefore = f.resyncGapCount;
    EXPECT_EQ(f.acqFilterOffset(&d), 0);
    EXPECT_EQ(changed(d, 900, 3100), 0) << "nothing is filtered on a failed check";
    ASSERT_EQ(f.resyncGapCount, gapsBefore + 1);
    // The newest gap is at the back; it runs from the last filtered position, trial 0 sample 900,
    // to the position just reported.
    const AcqFilterGap& g = f.resyncGaps.back();
    EXPECT_EQ(g.fromTrial, 0);
    EXPECT_EQ(g.fromSample, 900);
    EXPECT_EQ(g.toTrial, c.trialIndex);
    EXPECT_EQ(g.toSample, 100);
    EXPECT_EQ(f.syncTrialIndex, c.trialIndex);
    EXPECT_EQ(f.syncSwitchCount, c.switchCount);
  }
}

TEST(CAcqFilterqv, BlocksOutsideTheTrialOrItsChannelSetsAreRefused) {
  FakeDataSet d(2, 1000, true);
  CAcqFilterqv f;
  prcstest::applyMovingAverage(f, d);
  d.write(500, ramp);
  ASSERT_EQ(f.acqFilterOffset(&d), 1);
  CAcqFilterTrialSource* t = d.getTrialAt(0);
  // A block needs from < to and to no larger than the trial length: the three calls try an empty
  // block, a reversed one and one that ends a single sample too far.
  EXPECT_EQ(f.filterOffsetTrl(t, 1000, 200, 200, 0, 0), 0);
  EXPECT_EQ(f.filterOffsetTrl(t, 1000, 300, 200, 0, 0), 0);
  EXPECT_EQ(f.filterOffsetTrl(t, 1000, 900, 1001, 0, 0), 0);
  EXPECT_EQ(f.MEGFilterTrlSelect(t, 999, 0, 10, 0, 0), 0) << "length differs from the trial's";
  // The channel sets were prepared for two channels, so a third would have none.
  FakeTrial wide(3, 1000);
  EXPECT_EQ(f.MEGFilterTrlSelect(&wide, 1000, 0, 10, 0, 0), 0) << "more channels than sets";
  EXPECT_EQ(f.dataJumpCorrect(&wide, 0, 10, 0), 0);
  // The valid call is accepted and still leaves the ramp unchanged, as the count below shows.
  EXPECT_EQ(f.dataJumpCorrect(t, 0, 10, 0), 1);
  EXPECT_EQ(changed(d, 0, 500), 0);
  // A failed block is offered again: the position stays.
  f.stopFilterOffset = 0;
  EXPECT_EQ(f.lastFilteredPos, 500);
}

TEST(CAcqFilterqv, DcAndMedianStepsWaitForAppliedSettingsAndStayInsideTheBlock) {
  FakeDataSet d(2, 1000, true, {1});
  CAcqFilterqv f;
  prcstest::applyMovingAverage(f, d);
  f.getFilterDcLtSettingqv()->sampleRateHz = 1000;
  f.setCheckFilterCoeff();
  f.checkInitFilterCoef4Chnls(1);
  // A repeating pattern of 5 to 11 on both channels: its offset gives the DC and median steps
  // something to remove.
  d.write(1000, [](int c, INT64 g) { return 5.0 + double(g % 7); });
  CAcqFilterTrialSource* t = d.getTrialAt(0);
  // A copy, since the steps work directly on the trial's buffer.
  const std::vector<double> before = static_cast<FakeTrial*>(t)->data[0];
  EXPECT_EQ(f.dcOff(t, 0, 100), 0) << "no settings applied yet";
  EXPECT_EQ(f.linearTrendOff(t, 0, 100), 0);
  EXPECT_EQ(static_cast<FakeTrial*>(t)->data[0], before);

  CWnd dialog;
  // Setting the window is the only change between the refused calls above and the accepted ones
  // below.
  f.progressWnd = &dialog;
  EXPECT_EQ(f.dcOff(t, 0, 100), 1);
  // The range excludes its end: for 0 to 100 sample 99 is altered and sample 100 is not.
  EXPECT_NE(static_cast<FakeTrial*>(t)->data[0][99], before[99]);
  EXPECT_EQ(static_cast<FakeTrial*>(t)->data[0][100], before[100]);
  // The median step restarts on a block at 0, then removes the median of its window from the
  // next block, up to the block's last sample and not beyond.
  EXPECT_EQ(f.linearTrendOff(t, 100, 200), 1);
  EXPECT_EQ(f.linearTrendOff(t, 200, 300), 1);
  EXPECT_NE(static_cast<FakeTrial*>(t)->data[0][299], before[299]);
  EXPECT_EQ(static_cast<FakeTrial*>(t)->data[0][300], before[300]) << "sample `to` is not yet acquired";
  // Trigger channels stay as they are; the mean removal alone includes them.
  for (INT64 g = 0; g < 1000; ++g) ASSERT_EQ(d.at(1, g), 5.0 + double(g % 7));
  // Works on the whole trial. The trigger line still has its original mean of 7.997 here (142 full
  // cycles and a rest of 0 to 5 on top of the 5), so a mean of 0 afterwards shows that it was
  // included.
  EXPECT_EQ(f.removeMeanValue(t), 1);
  double mean = 0;
  for (INT64 g = 0; g < 1000; ++g) mean += d.at(1, g);
  EXPECT_NEAR(mean / 1000, 0.0, 1e-12);
}

TEST(CAcqFilterqv, DcBlockerStateRunsOnAcrossTrials) {
  // A constant 5 over 20 trials of 1 s: a blocker that restarted per trial would pass the step
  // again at every trial start.
  FakeDataSet d(1, 1000, true);
  CWnd dialog;
  CAcqFilterqv f;
  CFilterDcLtSetAcqqv& st = *f.getFilterDcLtSettingqv();
  st.sampleRateHz = 1000;
  st.highPassOn = st.lowPassOn = 0;
  st.dcOffsetOn = 1;
  st.trendOffOn = 0;
  f.engineKind = 2;
  f.progressWnd = &dialog;
  // The result 0 is expected here because the high pass and low pass are both off; the DC blocker
  // alone is under test.
  ASSERT_EQ(f.setCheckFilterCoeff(), 0) << "no moving-average stage switched on";
  f.computeCoefButterworth();
  f.acqTrial = d.getTrialAt(0);
  ASSERT_EQ(f.checkInitFilterCoef4Chnls(1), 1);
  ASSERT_EQ(f.acqFilterOffset(&d), 1);
  // Every fourth block of 250 ends exactly at a trial end, so the run also passes through
  // positions at sample 0 of a new trial.
  while (d.written < 20000) {
    d.write(250, [](int, INT64) { return 5.0; });
    f.acqFilterOffset(&d);
  }
  // The first sample still shows nearly the whole step, as the blocker has only begun to follow
  // it.
  EXPECT_NEAR(d.at(0, 0), 5.0, 2e-3);
  // Sample 19000 is the first of trial 19, where a restarted blocker would give about 5 again. A
  // state that ran on has decayed for 19 s: 5 * exp(-11.94) is about 3.3e-5, and 1 percent is
  // allowed on top.
  EXPECT_LT(std::fabs(d.at(0, 19000)), 5.0 * std::exp(-2 * M_PI * 0.1 * 19.0) * 1.01);
  EXPECT_LT(std::fabs(d.at(0, 19000)), 1e-4);
}

TEST(CAcqFilter, SettingsTextsBandsAndPositions) {
  // Records the message boxes so that the text of a refusal can be checked.
  testsupport::MessageBoxRecorder boxes;
  CAcqFilterqv f;
  EXPECT_DOUBLE_EQ(f.getFilterDcLtSettingqv()->highPassHz, 4.0);
  EXPECT_DOUBLE_EQ(f.getFilterDcLtSettingqv()->lowPassHz, 30.0);
  EXPECT_EQ(f.resync, 1);
  // The value before any synchronisation, distinct from every real position.
  EXPECT_EQ(f.getLastFp4DigitFilter(), -2);
  EXPECT_EQ(f.checkSetLastFp(5), 0);

  const char* names[] = {"MoveAvarage", "Butterworth", "Biquad", "Error"};
  for (int k = 0; k < 4; ++k) {
    f.getFilterDcLtSettingqv()->filterAlgorithm = k;
    EXPECT_EQ(f.getCurrentFilterName(), CString(names[k]));
  }
  // The loop left filterAlgorithm at 3, the kind named "Error", so the new limits are refused
  // before they are stored.
  EXPECT_EQ(f.setLHPfilter(true, 2, true, 20), 0);
  EXPECT_EQ(boxes.last(), CString("Filter algorithm is wrong!"));
  EXPECT_DOUBLE_EQ(f.getFilterDcLtSettingqv()->highPassHz, 4.0) << "nothing stored for a wrong kind";
  f.getFilterDcLtSettingqv()->filterAlgorithm = 1;
  // The result is 0 for accepted settings too, so the stored band is checked instead. With the
  // high pass off the lower edge counts as 0, and the centre is (0 + 30) / 2 = 15.
  EXPECT_EQ(f.setLHPfilter(false, 2, true, 30), 0);
  EXPECT_DOUBLE_EQ(f.getCntFreq4Filter(), 15.0);
  double lo = -1, hi = -1;
  f.getFilterRange(lo, hi);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 30.0);

  // One-sided bands switch on a single filter: the one below 0.1 Hz only the low pass, the one
  // above 600 Hz only the high pass. The last name is not in the expected form and yields result
  // 0, both filters off and the range 1 to 100.
  struct Band {
    const char* name;
    int result, hp, lp;
    double low, high;
  } bands[] = {
      {"alpha 8-13 hz", 1, 1, 1, 8, 13},      {"Infra-slow < 0.1 Hz", 1, 0, 1, 0, 0.1},
      {"VHFOs > 600 Hz", 1, 1, 0, 600, 6000}, {"HIGH GAMMAP50 55-90 HZ", 1, 1, 1, 55, 90},
      {"Alpha: 8-13 Hz", 0, 0, 0, 1, 100},
  };
  for (const Band& b : bands) {
    // Starting from -1 shows that every output is written, also for a name that is not found.
    int hp = -1, lp = -1;
    double low = -1, high = -1;
    EXPECT_EQ(CAcqFilter::getStdBandPassFilter(CString(b.name), hp, lp, low, high), b.result) << b.name;
    EXPECT_EQ(hp, b.hp) << b.name;
    EXPECT_EQ(lp, b.lp) << b.name;
    EXPECT_EQ(low, b.low) << b.name;
    EXPECT_EQ(high, b.high) << b.name;
  }

  // A length of 0 is refused. Asking again for the same length keeps the buffer, as the unchanged
  // pointer shows, and cleaning sets the length back to 0.
  EXPECT_EQ(f.checkInitFltBuff(0), 0);
  EXPECT_EQ(f.checkInitFltBuff(16), 1);
  double* kept = f.scratchBuf.get();
  EXPECT_EQ(f.checkInitFltBuff(16), 1);
  EXPECT_EQ(f.scratchBuf.get(), kept);
  EXPECT_EQ(f.cleanFltBuff(), 1);
  EXPECT_EQ(f.scratchLen, 0);
}

}  // namespace
