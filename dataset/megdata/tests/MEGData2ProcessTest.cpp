// Tests of the dataset's processing layer: channel flags for all trials, filter settings,
// re-sampling, segment selection, cut and removal, range matching and electrode setups, on
// trials built in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/markers/MarkerData.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGData2Process.h"
#include "dataset/megdata/MEGData6Classify.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

namespace {

// The processing layer as the classification layer above it offers it: its operations reach the
// trigger and segment-selection managers that re-sampling and the segment operations work on.
using ProcessData = CMEGData6Classify;

// The raw sample i of channel c of trial t.
INT32 rawValue(int t, int c, INT64 i) { return static_cast<INT32>(100000 * t + 10000 * c + i); }

// A dataset of trials in memory whose raw and working data hold rawValue, recorded at 1000 Hz
// with `samples` samples a trial and `pre` pre-trigger samples.
void build(ProcessData& data, int trials, int channels, INT64 samples, INT64 pre = 50) {
  // The block runs trial by trial, then channel by channel, then sample by sample, so sample i of
  // channel c in trial t sits at (t * channels + c) * samples + i. With 2 channels of 8 samples,
  // trial 1, channel 0 starts at index 16.
  std::vector<INT32> block;
  for (int t = 0; t < trials; ++t)
    for (int c = 0; c < channels; ++c)
      for (INT64 i = 0; i < samples; ++i) block.push_back(rawValue(t, c, i));
  // An ASSERT in a void helper ends only the helper, not the test that called it. If loading
  // fails, the timing below is not set and the test still runs on, so look at the first failure
  // reported.
  ASSERT_EQ(data.setDataL2F(trials, channels, samples, block.data()), 1);
  CMEGRecordInfoqvProqv& info = *data.getMEGRecordInfoqv();
  // Current and original timing start out equal, as in a dataset that was never re-sampled.
  // Re-sampling derives the current values from the original ones, so setting just one side would
  // skew the expected lengths.
  info.samplesPerTrial = info.orgSamplesPerTrial = samples;
  info.preTrigPts = info.orgPreTrigPts = pre;
  info.sampleRate = info.orgSampleRate = 1000.0;
}

// Works only while the trial is in memory: getMDTrial gives nullptr for a trial unloaded to its
// file, as the file tests show, and those go through getTrialqv instead.
CMDChannelqv* channelOf(ProcessData& data, int trial, int channel) {
  return data.getMDTrial(trial)->getChannel(channel);
}

// Returns a copy, so a result taken before an operation can still be compared after the channel's
// array was changed or replaced.
std::vector<double> working(ProcessData& data, int trial, int channel) {
  const CMDChannelqv* ch = channelOf(data, trial, channel);
  return std::vector<double>(ch->samples, ch->samples + ch->sampleCount);
}

// A trigger class holding marks that begin and end at the given samples.
CMarkerDataqv* addTriggerClass(ProcessData& data, const std::vector<std::pair<INT64, INT64>>& marks) {
  // The manager takes the class over: no test deletes it, and the returned pointer is used for as
  // long as the dataset lives.
  auto* cls = new CMarkerDataqv;
  data.getTrigManager()->addMarker(cls);
  // The marks go to trial 0, channel 0. The last two arguments equal the rate and pre-trigger
  // count that build records by default, so marks and data agree on time.
  for (const auto& m : marks) cls->addClassifyTrial(0, 0, m.first, m.second, 1000.0, 50.0);
  return cls;
}

// Lists the marks in stored order without sorting, so comparisons with it also check that an
// operation keeps the order in which marks were added.
std::vector<std::pair<INT64, INT64>> marksOf(const CMarkerDataqv* cls) {
  std::vector<std::pair<INT64, INT64>> out;
  for (INT_PTR i = 0; i < cls->m_arrMarkPts.GetSize(); ++i)
    out.emplace_back(cls->pointAt(i)->ptBegin, cls->pointAt(i)->ptEnd);
  return out;
}

using Marks = std::vector<std::pair<INT64, INT64>>;

// Gives every trial a file in the folder, writes them and unloads them all.
void moveToFiles(ProcessData& data, const testsupport::TempDir& dir) {
  // Old paths go first, then one path is added per trial in index order, so path t belongs to
  // trial t. The trials are written only after the paths are in place.
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < data.getTotalTrial(); ++t)
    datasettest::addTrialPath(data, dir.file("ds_Trial" + std::to_string(t) + ".trl"));
  datasettest::placeFiles(data, dir.file("ds"), dir.file(""));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  // After this call the trials are no longer in memory; a test that needs one must have it opened
  // through getTrialqv.
  ASSERT_EQ(data.saveAllTrials(), 1);
}

}  // namespace

// ---- Per-channel flags ---------------------------------------------------------------------

TEST(MEGData2ProcessFlags, ArraysFitTheTrialAndResetWhenTheyGrow) {
  ProcessData data;
  build(data, 2, 20, 8);
  CMDTrialqv* trial = data.getMDTrial(0);
  // The first call sizes the flags from nothing to the trial's 20 channels and gives the defaults:
  // good, shown, not selected, acquisition 0.
  ASSERT_EQ(data.checkInitChnlParam(trial), 1);
  EXPECT_EQ(data.getChannelFlags().count(), 20);
  for (int c = 0; c < 20; ++c) {
    EXPECT_TRUE(data.isGoodChnl4Alltrials(c));
    EXPECT_TRUE(data.isShowChnl4Alltrials(c));
    EXPECT_FALSE(data.isSelectChnl4Alltrials(c));
    EXPECT_EQ(data.getChannelFlags().values(CChannelFlags::acquisition)[c], 0);
  }
  // Same count: the flags stay as they were set.
  data.setGoodChnl4Alltrials(3, 0);
  // Each kind of flag is changed on a channel of its own (3, 4, 5 and 6), so a mix-up between the
  // flag arrays would show in the checks below.
  data.setShowChnl4Alltrials(4, 0);
  data.setSelectChnl4Alltrials(5, 1, false);
  datasettest::setChannelFlag(data, CChannelFlags::acquisition, 6, 9);
  // Trial 1 also has 20 channels. Passing another trial shows that the channel count decides about
  // a reset, not which trial is given.
  ASSERT_EQ(data.checkInitChnlParam(data.getMDTrial(1)), 1);
  EXPECT_FALSE(data.isGoodChnl4Alltrials(3));
  EXPECT_FALSE(data.isShowChnl4Alltrials(4));
  EXPECT_TRUE(data.isSelectChnl4Alltrials(5));
  EXPECT_EQ(data.getChannelFlags().values(CChannelFlags::acquisition)[6], 9);

  // A trial of 30 channels: every flag of every channel starts again.
  ASSERT_EQ(trial->allocateChannels(30), 1);
  // Going from 20 to 30 channels resets the old channels too: 3, 4, 5 and 6 lose the values set
  // above instead of keeping them beside ten new defaults.
  ASSERT_EQ(data.checkInitChnlParam(trial), 1);
  EXPECT_EQ(data.getChannelFlags().count(), 30);
  for (int c = 0; c < 30; ++c) {
    EXPECT_TRUE(data.isGoodChnl4Alltrials(c)) << c;
    EXPECT_TRUE(data.isShowChnl4Alltrials(c)) << c;
    EXPECT_FALSE(data.isSelectChnl4Alltrials(c)) << c;
    EXPECT_EQ(data.getChannelFlags().values(CChannelFlags::acquisition)[c], 0) << c;
  }
  EXPECT_TRUE(data.isShowChnl4Alltrials(29));
  // Channel 30 is one past the end. The getter answers false there, although the default of a real
  // channel is shown.
  EXPECT_FALSE(data.isShowChnl4Alltrials(30));
}

// Checks that a call which returns 0 changes nothing: the count stays 4 and the flag cleared on
// channel 1 stays cleared, both for unusable trials and when memory runs out while growing.
TEST(MEGData2ProcessFlags, TrialsWithoutChannelsAndFailedAllocationsKeepTheFlags) {
  ProcessData data;
  build(data, 1, 4, 8);
  ASSERT_EQ(data.checkInitChnlParam(data.getMDTrial(0)), 1);
  data.setGoodChnl4Alltrials(1, 0);
  EXPECT_EQ(data.checkInitChnlParam(nullptr), 0);
  CMDTrialqv empty;
  EXPECT_EQ(data.checkInitChnlParam(&empty), 0);
  EXPECT_EQ(data.getChannelFlags().count(), 4);
  EXPECT_FALSE(data.isGoodChnl4Alltrials(1));

  CMDTrialqv wider;
  ASSERT_EQ(wider.allocateChannels(6), 1);
  // Each pass lets `skip` allocations succeed and fails the next one, so the first to fourth
  // allocations of the growth fail in turn. New arrays may replace the old ones only once they
  // have all been obtained, or the flags would end up with different lengths.
  for (int skip = 0; skip < 4; ++skip) {
    allocfail::FailNothrowAllocation fail(skip);
    EXPECT_EQ(data.checkInitChnlParam(&wider), 0) << skip;
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(data.getChannelFlags().count(), 4);
    EXPECT_FALSE(data.isGoodChnl4Alltrials(1));
    // An out-of-range channel also reads as not good, so the check on channel 1 alone could pass
    // with lost flags. Channel 2 reading good shows the old array is still there.
    EXPECT_TRUE(data.isGoodChnl4Alltrials(2));
  }
}

TEST(MEGData2ProcessFlags, SettersAndGettersCheckTheChannel) {
  ProcessData data;
  // Before a trial has sized the flags no channel is valid: getters give false and setters 0, even
  // the setter that addresses all channels.
  EXPECT_FALSE(data.isGoodChnl4Alltrials(0));
  EXPECT_EQ(data.setGoodChnl4Alltrials(0, 1), 0);
  EXPECT_EQ(data.setSelectChnl4Alltrials(0, 1, true), 0);
  build(data, 1, 5, 8);
  ASSERT_EQ(data.checkInitChnlParam(data.getMDTrial(0)), 1);
  struct Case {
    int channel;
    int expected;
  } cases[] = {{-1, 0}, {0, 1}, {4, 1}, {5, 0}, {1000, 0}};
  // With 5 channels the valid indices are 0 to 4; -1 and 5 are the nearest ones outside. A setter
  // returns 1 inside and 0 outside.
  for (const Case& c : cases) {
    EXPECT_EQ(data.setGoodChnl4Alltrials(c.channel, 0), c.expected) << c.channel;
    EXPECT_EQ(data.setShowChnl4Alltrials(c.channel, 0), c.expected) << c.channel;
    EXPECT_EQ(data.setSelectChnl4Alltrials(c.channel, 1, false), c.expected) << c.channel;
    // These two read false in each case, either because the flag was just cleared or because the
    // channel does not exist. The selection flag is set to 1 instead, so it tells the two apart.
    EXPECT_FALSE(data.isGoodChnl4Alltrials(c.channel));
    EXPECT_FALSE(data.isShowChnl4Alltrials(c.channel));
    EXPECT_EQ(data.isSelectChnl4Alltrials(c.channel), c.expected == 1) << c.channel;
  }
  // With the last argument true the channel number is not checked: -7 is accepted and the value
  // goes to all five channels.
  EXPECT_EQ(data.setSelectChnl4Alltrials(-7, 1, true), 1);
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(data.isSelectChnl4Alltrials(c));
  EXPECT_EQ(data.setSelectChnl4Alltrials(-7, 0, true), 1);
  for (int c = 0; c < 5; ++c) EXPECT_FALSE(data.isSelectChnl4Alltrials(c));
  EXPECT_EQ(data.setMEGSensorShow(true, 2, 0, false), 1);
  EXPECT_TRUE(data.isShowChnl4Alltrials(2));
  EXPECT_EQ(data.setMEGSensorShow(false, 2, 0, false), 1);
  EXPECT_FALSE(data.isShowChnl4Alltrials(2));
}

// The flag is found by searching the channel names for a part of the name. The flags were not set
// up beforehand, so the count of 3 below shows that the setter sizes them itself.
TEST(MEGData2ProcessFlags, GoodFlagByTheSensorName) {
  ProcessData data;
  build(data, 2, 3, 8);
  const char* names[] = {"MEG011", "EEG-Fz", "EEG-Cz"};
  // Both trials get the same names, so the channel found does not depend on which trial is
  // searched.
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 3; ++c) channelOf(data, t, c)->channelName = names[c];
  EXPECT_EQ(data.setChannelGood4Name("EEG", false, 1, false), 1);
  EXPECT_EQ(data.getChannelFlags().count(), 3);
  EXPECT_TRUE(data.isGoodChnl4Alltrials(0));
  EXPECT_FALSE(data.isGoodChnl4Alltrials(1));  // the first that contains the name
  EXPECT_TRUE(data.isGoodChnl4Alltrials(2));
  EXPECT_EQ(data.setChannelGood4Name("Fz", true, -1, false), 1);
  EXPECT_TRUE(data.isGoodChnl4Alltrials(1));
  EXPECT_EQ(data.setChannelGood4Name("Pz", false, -1, false), 0);
  // With two trials, 2 and -2 are refused as the third argument, while 1 and -1 were accepted
  // above. The last check shows that the refused calls left channel 1 good.
  EXPECT_EQ(data.setChannelGood4Name("EEG", false, 2, false), 0);
  EXPECT_EQ(data.setChannelGood4Name("EEG", false, -2, false), 0);
  EXPECT_TRUE(data.isGoodChnl4Alltrials(1));
}

// ---- Filter settings -----------------------------------------------------------------------

TEST(MEGData2ProcessFilter, InstallationsAreCountedAndGiveThePassBand) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  // The upper edge without a low-pass is half the sampling rate, here 600 / 2 = 300 Hz.
  data.getMEGRecordInfoqv()->sampleRate = 600.0;
  double low = -1.0, high = -1.0;
  // Nothing installed: whatever the setting says, 0 to half the rate.
  data.getFilterDcLtSettingqv()->highPassOn = 1;
  // The setting is edited in place and not installed. Since the range looks at the installation
  // count first, the 3 Hz high-pass has no effect on it.
  data.getFilterDcLtSettingqv()->highPassHz = 3.0;
  EXPECT_EQ(data.getFilterRange(low, high), 1);
  EXPECT_EQ(low, 0.0);
  EXPECT_EQ(high, 300.0);
  // A null setting is accepted with 1 but is not counted, so the range still behaves as if nothing
  // were installed.
  EXPECT_EQ(data.setFilterDcLtSettingqv(nullptr), 1);
  EXPECT_EQ(data.getFilterSettings().settingInstalls, 0);

  // The eight cases are all combinations of the three switches. The band gives both edges, then a
  // high-pass replaces the lower and a low-pass the upper: high-pass with band gives 1.5 to 12,
  // low-pass with band 8 to 40, and all three 1.5 to 40.
  struct Case {
    int highOn, lowOn, bandOn;
    double expectLow, expectHigh;
  } cases[] = {
      {0, 0, 0, 0.0, 300.0}, {1, 0, 0, 1.5, 300.0}, {0, 1, 0, 0.0, 40.0}, {1, 1, 0, 1.5, 40.0},
      {0, 0, 1, 8.0, 12.0},  {1, 0, 1, 1.5, 12.0},  {0, 1, 1, 8.0, 40.0}, {1, 1, 1, 1.5, 40.0},
  };
  INT64 installed = 0;
  for (const Case& c : cases) {
    CFilterDcLtSettingqv setting;
    setting.highPassOn = c.highOn;
    setting.highPassHz = 1.5;
    setting.lowPassOn = c.lowOn;
    setting.lowPassHz = 40.0;
    setting.bandPassOn = c.bandOn;
    setting.bandPassLowHz = 8.0;
    setting.bandPassHighHz = 12.0;
    EXPECT_EQ(data.setFilterDcLtSettingqv(&setting), 1);
    // Each installation counts, also the first one with every filter off. That case still yields 0
    // to 300, so a count above zero alone does not narrow the band.
    EXPECT_EQ(data.getFilterSettings().settingInstalls, ++installed);
    EXPECT_EQ(data.getFilterDcLtSettingqv()->lowPassOn, c.lowOn);
    EXPECT_EQ(data.getFilterRange(low, high), 1);
    EXPECT_EQ(low, c.expectLow) << c.highOn << c.lowOn << c.bandOn;
    EXPECT_EQ(high, c.expectHigh) << c.highOn << c.lowOn << c.bandOn;
  }
  EXPECT_EQ(data.getFilterSettings().secondSettingInstalls, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// ---- Re-sampling ---------------------------------------------------------------------------

TEST(MEGData2ProcessResample, WorkingDataAndTimingForKnownFactors) {
  // Lengths round up and pre-trigger counts round down: 1000 samples by 3 give 334 and 50 / 3
  // gives 16. A short last block is filled with the last raw sample. By 499, block 0 averages 0 to
  // 498 to 249, block 1 averages 499 to 997 to 748, and block 2 has 998 and 999 followed by 497
  // more times 999.
  struct Case {
    bool average;
    INT64 factor;
    INT64 length;  // working samples and samples a trial
    INT64 pre;     // pre-trigger samples
    double rate;
    std::vector<double> head;  // first working samples of channel 1, trial 1, without the offset
    double lastValue;          // its last working sample, without the offset
  } cases[] = {
      {true, 2, 500, 25, 500.0, {0.5, 2.5, 4.5}, 998.5},
      {false, 2, 500, 25, 500.0, {0, 2, 4}, 998},
      {true, 3, 334, 16, 1000.0 / 3, {1, 4, 7}, 999},  // the short last block reads raw 999 thrice
      {false, 499, 3, 0, 1000.0 / 499, {0, 499, 998}, 998},
      {true, 499, 3, 0, 1000.0 / 499, {249, 748}, (998 + 999 + 497.0 * 999) / 499},
      {true, 1, 1000, 50, 1000.0, {0, 1, 2}, 999},
      {true, 0, 1000, 50, 1000.0, {0, 1, 2}, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "average " << c.average << " factor " << c.factor);
    testsupport::MessageBoxRecorder boxes;
    ProcessData data;
    build(data, 2, 2, 1000);
    ASSERT_EQ(data.reSampleData(c.average, c.factor, true), 1);
    // A factor of 0 acts like 1, so the step recorded in the dataset and in the trials is 1 at
    // least.
    const INT64 step = c.factor > 1 ? c.factor : 1;
    const CMEGRecordInfoqvProqv& info = *data.getMEGRecordInfoqv();
    EXPECT_EQ(info.samplesPerTrial, c.length);
    EXPECT_EQ(info.preTrigPts, c.pre);
    EXPECT_DOUBLE_EQ(info.sampleRate, c.rate);
    EXPECT_EQ(info.resampleRatio, step);
    // The averaging choice is recorded even at step 1, where it makes no difference to the
    // samples.
    EXPECT_EQ(info.resampleByAveraging, c.average ? 1 : 0);
    // The original timing must survive re-sampling, since a later run computes its lengths and
    // rate from it and not from the current values.
    EXPECT_EQ(info.orgSamplesPerTrial, 1000);
    EXPECT_EQ(info.orgPreTrigPts, 50);
    EXPECT_DOUBLE_EQ(info.orgSampleRate, 1000.0);
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(data.getMDTrial(t)->getResampling().step, step);
      EXPECT_EQ(data.getMDTrial(t)->getResampling().averaged, c.average ? 1 : 0);
      for (int ch = 0; ch < 2; ++ch) {
        const CMDChannelqv* channel = channelOf(data, t, ch);
        EXPECT_EQ(channel->sampleCount, c.length);
        EXPECT_EQ(channel->getBkDataSample(), 1000);  // the raw data are kept
        EXPECT_EQ(channel->getBkData()[999], rawValue(t, ch, 999));
      }
    }
    // Trial 1, channel 1 starts at raw value 110000. Subtracting that leaves plain sample numbers
    // to compare with the table, and shows that the data come from the right trial and channel.
    const std::vector<double> w = working(data, 1, 1);
    const double offset = rawValue(1, 1, 0);
    for (size_t i = 0; i < c.head.size(); ++i) EXPECT_DOUBLE_EQ(w[i] - offset, c.head[i]) << i;
    EXPECT_NEAR(w.back() - offset, c.lastValue, 1e-9);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(MEGData2ProcessResample, AFactorOfHalfTheSamplesIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  build(data, 1, 2, 1000);
  // 499 passes in the table above and 500 is refused, so the limit itself is already out. The
  // checks after it show that the refusal comes before data, trial step or timing change.
  EXPECT_EQ(data.reSampleData(false, 500, true), 0);
  EXPECT_EQ(boxes.last(), CString("Re-sampling factor (500) cannot be larger than half of the sampling rate (500)"));
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 1000);
  EXPECT_EQ(data.getMEGRecordInfoqv()->resampleRatio, 1);
  EXPECT_EQ(channelOf(data, 0, 0)->sampleCount, 1000);
  EXPECT_EQ(data.getMDTrial(0)->getResampling().step, 1);
}

TEST(MEGData2ProcessResample, TheCurrentTrialOnlyLeavesTheOthers) {
  ProcessData data;
  build(data, 3, 1, 100);
  // With the last argument false only the current trial, here trial 1, is re-sampled: 100 samples
  // by 4 give 25.
  data.setCurrentTrialIndx(1);
  ASSERT_EQ(data.reSampleData(true, 4, false), 1);
  EXPECT_EQ(channelOf(data, 0, 0)->sampleCount, 100);
  EXPECT_EQ(channelOf(data, 1, 0)->sampleCount, 25);
  EXPECT_EQ(channelOf(data, 2, 0)->sampleCount, 100);
  EXPECT_EQ(data.getMDTrial(0)->getResampling().step, 1);
  EXPECT_EQ(data.getMDTrial(1)->getResampling().step, 4);
  // The dataset's timing follows the trial just re-sampled, although trials 0 and 2 still hold 100
  // samples. A trial's own step is therefore what tells how its data stand.
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 25);
}

// Each run starts from source values, not from the last result. Marks divide and round down: 501
// and 777 by 2 give 250 and 388, by 4 give 125 and 194. Going back to factor 1 must return exactly
// 501, which multiplying 250 by 2 could not.
TEST(MEGData2ProcessResample, RepeatingRebuildsFromTheRawDataAndTheSourceMarks) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  build(data, 2, 1, 1000);
  CMarkerDataqv* cls = addTriggerClass(data, {{100, 300}, {501, 777}});
  // The four range counts of the class are sample counts too and follow the same rule: a deviation
  // of 6 becomes 3 at factor 2 and 1 at factor 4, and a width of 90 becomes 45 and 22.
  cls->m_nPreRangeCentre = 40;
  cls->m_nPreRangeDeviation = 6;
  cls->m_nPostRangeCentre = 400;
  cls->m_nPostRangeWidth = 90;
  // A working sample changed by some processing: re-sampling starts again from the raw data.
  channelOf(data, 0, 0)->samples[0] = -5.0;

  struct Step {
    INT64 factor;
    INT64 length;
    Marks marks;
    INT64 counts[4];
  } steps[] = {
      {2, 500, {{50, 150}, {250, 388}}, {20, 3, 200, 45}},
      {2, 500, {{50, 150}, {250, 388}}, {20, 3, 200, 45}},  // not divided again
      {4, 250, {{25, 75}, {125, 194}}, {10, 1, 100, 22}},
      {1, 1000, {{100, 300}, {501, 777}}, {40, 6, 400, 90}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "factor " << s.factor);
    ASSERT_EQ(data.reSampleData(false, s.factor, true), 1);
    EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, s.length);
    EXPECT_EQ(channelOf(data, 0, 0)->sampleCount, s.length);
    EXPECT_EQ(channelOf(data, 1, 0)->sampleCount, s.length);
    EXPECT_EQ(channelOf(data, 0, 0)->samples[0], rawValue(0, 0, 0));
    // Without averaging, working sample i is raw sample i * factor, so sample 1 reveals the step
    // that was really used.
    EXPECT_EQ(channelOf(data, 0, 0)->samples[1], rawValue(0, 0, s.factor));
    EXPECT_EQ(marksOf(cls), s.marks);
    EXPECT_EQ(cls->m_nPreRangeCentre, s.counts[0]);
    EXPECT_EQ(cls->m_nPreRangeDeviation, s.counts[1]);
    EXPECT_EQ(cls->m_nPostRangeCentre, s.counts[2]);
    EXPECT_EQ(cls->m_nPostRangeWidth, s.counts[3]);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData2ProcessResample, MarksRemovedOrAddedSinceTheLastRun) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  build(data, 1, 1, 1000);
  CMarkerDataqv* cls = addTriggerClass(data, {{100, 100}, {400, 400}});
  ASSERT_EQ(data.reSampleData(false, 2, true), 1);
  ASSERT_EQ(marksOf(cls), (Marks{{50, 50}, {200, 200}}));

  // A mark added at the current rate lies at its source position twice as far.
  cls->addClassifyTrial(0, 0, 300, 310, 1000.0, 50.0);
  // The added mark 300 to 310 stands at factor 2, so its source is 600 to 620, which factor 4
  // turns into 150 to 155. The two older marks come from their stored sources 100 and 400.
  ASSERT_EQ(data.reSampleData(false, 4, true), 1);
  EXPECT_EQ(marksOf(cls), (Marks{{25, 25}, {100, 100}, {150, 155}}));
  EXPECT_EQ(boxes.count(), 0u);

  // A mark deleted from the marks alone: the source marks come back, with the message.
  delete cls->pointAt(0);
  // The array holds pointers, so the mark itself is deleted first and its slot removed after. Only
  // the current marks lose it; the source marks still have three.
  cls->m_arrMarkPts.RemoveAt(0);
  ASSERT_EQ(data.reSampleData(false, 2, true), 1);
  EXPECT_EQ(boxes.last(),
            CString("The triggers have been modified and the re-sampling needs to restore original data!"));
  // All three marks return, the deleted one included, computed from the sources 100, 400 and 600
  // to 620 at factor 2.
  EXPECT_EQ(marksOf(cls), (Marks{{50, 50}, {200, 200}, {300, 310}}));
}

// Re-sampling must be all or nothing for a trial: the new arrays of its channels are obtained
// before any old one is given up. At skip 3 two channels already have their new arrays, yet all
// three must keep 100 samples.
TEST(MEGData2ProcessResample, AFailedAllocationLeavesTheDataAsTheyWere) {
  ProcessData data;
  build(data, 1, 3, 100);
  CMarkerDataqv* cls = addTriggerClass(data, {{60, 60}});
  const std::vector<double> before = working(data, 0, 0);
  // Allocation 0 is the table of new arrays, 1 to 3 the arrays of the channels.
  for (int skip = 0; skip < 4; ++skip) {
    SCOPED_TRACE(skip);
    testsupport::MessageBoxRecorder boxes;
    {
      // The inner scope ends the forced failure before the checks, which allocate memory
      // themselves.
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(data.reSampleData(true, 2, true), 0);
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(channelOf(data, 0, c)->sampleCount, 100);
    EXPECT_EQ(working(data, 0, 0), before);
    EXPECT_EQ(data.getMDTrial(0)->getResampling().step, 1);
    EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 100);
    EXPECT_EQ(data.getMEGRecordInfoqv()->resampleRatio, 1);
    EXPECT_EQ(marksOf(cls), (Marks{{60, 60}}));
  }
}

TEST(MEGData2ProcessResample, AnUnrecordedSourceTimingIsTheCurrentOne) {
  ProcessData data;
  build(data, 1, 1, 100, 10);
  // The reference stays valid across the call, so the checks below read the values that
  // re-sampling wrote.
  CMEGRecordInfoqvProqv& info = *data.getMEGRecordInfoqv();
  // Zeros in the original timing mean it was not recorded. Re-sampling first fills it from the
  // current timing and then divides: 100 / 5 = 20 samples, 10 / 5 = 2 pre-trigger samples, 1000 /
  // 5 = 200 Hz.
  info.orgSamplesPerTrial = 0;
  info.orgPreTrigPts = 0;
  info.orgSampleRate = 0.0;
  ASSERT_EQ(data.reSampleData(false, 5, true), 1);
  EXPECT_EQ(info.orgSamplesPerTrial, 100);
  EXPECT_EQ(info.orgPreTrigPts, 10);
  EXPECT_DOUBLE_EQ(info.orgSampleRate, 1000.0);
  EXPECT_EQ(info.samplesPerTrial, 20);
  EXPECT_EQ(info.preTrigPts, 2);
  EXPECT_DOUBLE_EQ(info.sampleRate, 200.0);
}

TEST(MEGData2ProcessResample, OneTrialIsBroughtInLineBeforeFiltering) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  build(data, 2, 2, 100);
  // A null trial and one without channels are both refused with 0.
  EXPECT_EQ(data.reSampleTrl4DcOffFilt(nullptr), 0);
  CMDTrialqv empty;
  EXPECT_EQ(data.reSampleTrl4DcOffFilt(&empty), 0);

  // Not re-sampled: the working data become a copy of the raw data again.
  channelOf(data, 0, 1)->samples[3] = -1.0;
  ASSERT_EQ(data.reSampleTrl4DcOffFilt(data.getMDTrial(0)), 1);
  EXPECT_EQ(channelOf(data, 0, 1)->samples[3], rawValue(0, 1, 3));

  // Trial 1 was re-sampled by 5 while the dataset says 1: the dataset adopts its re-sampling.
  data.setCurrentTrialIndx(1);
  ASSERT_EQ(data.reSampleData(true, 5, false), 1);
  // Only the dataset's record goes back to step 1; the trial keeps the step it was re-sampled
  // with, as the assertion on its step confirms. This sets up the disagreement to be resolved.
  ASSERT_EQ(data.setResampleParameter(false, 1), 1);
  // Trial 0 becomes current again, so the result for trial 1 can only come from the trial that is
  // passed in.
  data.setCurrentTrialIndx(0);
  CMDTrialqv* trial = data.getMDTrial(1);
  ASSERT_EQ(trial->getResampling().step, 5);
  channelOf(data, 1, 0)->samples[1] = 0.0;
  ASSERT_EQ(data.reSampleTrl4DcOffFilt(trial), 1);
  EXPECT_EQ(data.getMEGRecordInfoqv()->resampleRatio, 5);
  EXPECT_EQ(data.getMEGRecordInfoqv()->resampleByAveraging, 1);
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 20);
  EXPECT_DOUBLE_EQ(data.getMEGRecordInfoqv()->sampleRate, 200.0);
  EXPECT_EQ(channelOf(data, 1, 0)->sampleCount, 20);
  EXPECT_DOUBLE_EQ(channelOf(data, 1, 0)->samples[1] - rawValue(1, 0, 0), 7.0);  // mean of 5..9
  EXPECT_EQ(trial->getResampling().step, 5);

  // With the dataset re-sampled, a trial whose data were changed is re-sampled again.
  channelOf(data, 1, 1)->samples[0] = 0.0;
  // With no trial pointer the index picks the trial. Rebuilding averages raw samples 0 to 4, which
  // gives 2, in place of the 0 written above. In a dataset of two trials, 2 and -2 are refused.
  ASSERT_EQ(data.prepareRawData4DcOffFiltDatset(nullptr, 1), 1);
  EXPECT_DOUBLE_EQ(channelOf(data, 1, 1)->samples[0] - rawValue(1, 1, 0), 2.0);
  EXPECT_EQ(data.prepareRawData4DcOffFiltDatset(nullptr, 2), 0);
  EXPECT_EQ(data.prepareRawData4DcOffFiltDatset(nullptr, -2), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// ---- Segments ------------------------------------------------------------------------------

TEST(MEGData2ProcessSegments, AddingRangesToTheSelection) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  build(data, 1, 2, 1000);
  // The new range is stored with the current trial and channel, which the checks on the mark read
  // back as 0 and 1.
  data.setCurrentChannel(0, 1);
  ASSERT_EQ(data.addSegment4Cut(100, 199), 1);
  CMarkerDataqv* cls = data.getMkManagerSelect4Move()->getMarker(0, false);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->m_dSampleRate, 1000.0);
  EXPECT_EQ(cls->pointAt(0)->channel, 1);
  EXPECT_EQ(cls->pointAt(0)->trial, 0);
  EXPECT_DOUBLE_EQ(cls->pointAt(0)->timeBegin, 50.0);  // 100 ms less the 50 ms before the trigger
  ASSERT_EQ(data.addSegment4Cut(900, 5000), 1);        // the end is kept inside the trial
  // Passing -1 for both ends takes the range from the current selection, so this becomes the third
  // range, 300 to 320.
  data.setSelect(300, 320);
  ASSERT_EQ(data.addSegment4Cut(-1, -1), 1);
  // The end must lie after the start: a single sample, 50 to 50, is refused just like the reversed
  // 60 to 40. Neither adds a range.
  EXPECT_EQ(data.addSegment4Cut(50, 50), 0);
  EXPECT_EQ(data.addSegment4Cut(60, 40), 0);
  // Ranges stay in the order they were added and share one class; they are not sorted or merged
  // here.
  EXPECT_EQ(marksOf(cls), (Marks{{100, 199}, {900, 999}, {300, 320}}));
  EXPECT_EQ(data.getMkManagerSelect4Move()->getTotalMarkqv(), 1);
  EXPECT_EQ(boxes.count(), 0u);

  // At another rate the old ranges are stale: keep them (No) or start again (Yes).
  data.getMEGRecordInfoqv()->sampleRate = 500.0;
  data.getMEGRecordInfoqv()->samplesPerTrial = 500;
  // The reply is set before the call, because the question is asked while addSegment4Cut runs.
  boxes.answer(IDNO);
  EXPECT_EQ(data.addSegment4Cut(10, 20), 0);
  EXPECT_EQ(boxes.last(), CString("The sampling rate changed, would you like to remove all the old selection?!"));
  // The low four bits of a message box type hold its set of buttons; the other bits, such as the
  // icon, are masked out.
  EXPECT_EQ(boxes.types().back() & 0xF, static_cast<UINT>(MB_YESNO));
  // No keeps the three old ranges and drops the new one. Yes clears them first, so that only 10 to
  // 20 remains, now tied to 500 Hz.
  EXPECT_EQ(cls->getTotalTrgMrkPts(), 3);
  boxes.answer(IDYES);
  EXPECT_EQ(data.addSegment4Cut(10, 20), 1);
  EXPECT_EQ(marksOf(cls), (Marks{{10, 20}}));
  EXPECT_EQ(cls->m_dSampleRate, 500.0);
}

// A mark moves left by the number of cut samples before it, and one inside a cut falls on the
// first sample after it. Overlaps count once: 100 to 199 with 150 to 249 removes 150, not 200.
// Pre-trigger samples drop only by what is cut before the trigger: 0 to 19 turns 50 into 30. In
// the last case both ranges are clipped to the trial, and the mark at 995 is held at the last
// sample, 979.
TEST(MEGData2ProcessSegments, CutKnownRanges) {
  struct Case {
    Marks ranges;
    INT64 length;
    INT64 pre;
    Marks marksAfter;  // of the trigger marks {10, 10}, {40, 45}, {150, 170}, {500, 600}, {995, 999}
  } cases[] = {
      {{{100, 199}}, 900, 50, {{10, 10}, {40, 45}, {100, 100}, {400, 500}, {895, 899}}},
      {{{0, 19}}, 980, 30, {{0, 0}, {20, 25}, {130, 150}, {480, 580}, {975, 979}}},
      {{{100, 199}, {150, 249}}, 850, 50, {{10, 10}, {40, 45}, {100, 100}, {350, 450}, {845, 849}}},
      {{{10, 19}, {30, 39}}, 980, 30, {{10, 10}, {20, 25}, {130, 150}, {480, 580}, {975, 979}}},
      {{{-50, 9}, {990, 5000}}, 980, 40, {{0, 0}, {30, 35}, {140, 160}, {490, 590}, {979, 979}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first range " << c.ranges[0].first << ".." << c.ranges[0].second);
    testsupport::MessageBoxRecorder boxes;
    ProcessData data;
    build(data, 2, 2, 1000);
    CMarkerDataqv* trig = addTriggerClass(data, {{10, 10}, {40, 45}, {150, 170}, {500, 600}, {995, 999}});
    // The selection is built by hand, because addSegment4Cut keeps the end inside the trial and
    // the cut itself is to meet ranges such as -50 to 9 and 990 to 5000.
    auto* selection = new CMarkerDataqv;
    // The class must carry the dataset's sampling rate; a selection made at another rate is
    // refused, as CutRefusals shows.
    selection->m_dSampleRate = 1000.0;
    data.getMkManagerSelect4Move()->addMarker(selection);
    // The ranges are entered for trial 0, channel 0 only, yet the cut is expected in both channels
    // of both trials.
    for (const auto& r : c.ranges) selection->addClassifyTrial(0, 0, r.first, r.second, 1000.0, 50.0);

    ASSERT_EQ(data.segmentCut(1), 1);
    EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, c.length);
    EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, c.pre);
    EXPECT_EQ(marksOf(trig), c.marksAfter);
    // The kept samples in order, in every channel of every trial; the raw data are not cut.
    for (int t = 0; t < 2; ++t)
      for (int ch = 0; ch < 2; ++ch) {
        const std::vector<double> w = working(data, t, ch);
        ASSERT_EQ(static_cast<INT64>(w.size()), c.length);
        std::vector<double> expected;
        for (INT64 i = 0; i < 1000; ++i) {
          bool cut = false;
          // A sample is left out if it lies in at least one range, ends included, so overlapping
          // ranges drop it once.
          for (const auto& r : c.ranges) cut = cut || (i >= r.first && i <= r.second);
          if (!cut) expected.push_back(rawValue(t, ch, i));
        }
        EXPECT_EQ(w, expected);
        EXPECT_EQ(channelOf(data, t, ch)->getBkDataSample(), 1000);
      }

    // A second run has nothing left to cut: lengths, timing and marks stay.
    EXPECT_EQ(selection->getTotalTrgMrkPts(), 0);
    EXPECT_EQ(data.segmentCut(1), 0);
    EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, c.length);
    EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, c.pre);
    EXPECT_EQ(channelOf(data, 1, 1)->sampleCount, c.length);
    EXPECT_EQ(marksOf(trig), c.marksAfter);

    // Re-sampling rebuilds the uncut data, with the marks at their source positions.
    ASSERT_EQ(data.reSampleData(false, 1, true), 1);
    EXPECT_EQ(channelOf(data, 1, 1)->sampleCount, 1000);
    EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 1000);
    EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, 50);
    EXPECT_EQ(marksOf(trig), (Marks{{10, 10}, {40, 45}, {150, 170}, {500, 600}, {995, 999}}));
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// Factor 2 makes 100 samples, 25 before the trigger, with marks at 25 and 60 to 65. Cutting 10 to
// 19 takes 10 off each: 90, 15, 15 and 50 to 55. Rebuilding from the raw data must undo those 10
// in timing and marks as well, or they would no longer fit the samples.
TEST(MEGData2ProcessSegments, RebuildingATrialUndoesTheCutInTheTiming) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  build(data, 1, 1, 200, 50);
  CMarkerDataqv* trig = addTriggerClass(data, {{50, 50}, {120, 130}});
  ASSERT_EQ(data.reSampleData(false, 2, true), 1);
  ASSERT_EQ(data.addSegment4Cut(10, 19), 1);
  ASSERT_EQ(data.segmentCut(1), 1);
  ASSERT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 90);
  ASSERT_EQ(data.getMEGRecordInfoqv()->preTrigPts, 15);
  ASSERT_EQ(marksOf(trig), (Marks{{15, 15}, {50, 55}}));

  // Offset removal and filters start from the raw data: the cut is gone from data and timing.
  ASSERT_EQ(data.prepareRawData4DcOffFiltDatset(nullptr, -1), 1);
  EXPECT_EQ(channelOf(data, 0, 0)->sampleCount, 100);
  // Working sample 10 was cut and is back; at factor 2 it is raw sample 20. Only the cut is
  // undone, the re-sampling stays.
  EXPECT_EQ(channelOf(data, 0, 0)->samples[10], rawValue(0, 0, 20));
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 100);
  EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, 25);
  EXPECT_EQ(data.getMEGRecordInfoqv()->resampleRatio, 2);
  EXPECT_EQ(marksOf(trig), (Marks{{25, 25}, {60, 65}}));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData2ProcessSegments, CutRefusals) {
  testsupport::MessageBoxRecorder boxes;
  ProcessData data;
  build(data, 1, 1, 100);
  EXPECT_EQ(data.segmentCut(1), 0);  // no selection
  ASSERT_EQ(data.addSegment4Cut(10, 19), 1);
  // Ranges marked before a re-sampling lie elsewhere in the re-sampled data.
  ASSERT_EQ(data.reSampleData(false, 2, true), 1);
  // The range was stored at 1000 Hz and the data now run at 500 Hz, so samples 10 to 19 would be
  // another stretch of time. The cut is refused and the 50 samples stay.
  EXPECT_EQ(data.segmentCut(1), 0);
  EXPECT_EQ(boxes.last(), CString("The sampling rate changed, the cut range is invalidated!!??"));
  EXPECT_EQ(channelOf(data, 0, 0)->sampleCount, 50);

  // A selection that covers every sample would leave nothing.
  ProcessData whole;
  build(whole, 1, 1, 100);
  ASSERT_EQ(whole.addSegment4Cut(0, 99), 1);
  EXPECT_EQ(whole.segmentCut(1), 0);
  EXPECT_EQ(channelOf(whole, 0, 0)->sampleCount, 100);
  EXPECT_EQ(whole.getMEGRecordInfoqv()->samplesPerTrial, 100);
}

TEST(MEGData2ProcessSegments, AFailedCutAllocationLeavesTheTrial) {
  ProcessData data;
  build(data, 1, 2, 100);
  ASSERT_EQ(data.addSegment4Cut(10, 19), 1);
  CMarkerDataqv* trig = addTriggerClass(data, {{60, 60}});
  // Each pass needs the range from the start, so a failed cut must leave it selected. It does,
  // unlike a successful cut, and the same cut can be tried again.
  for (int skip = 0; skip < 3; ++skip) {
    SCOPED_TRACE(skip);
    testsupport::MessageBoxRecorder boxes;
    {
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(data.segmentCut(1), 0);
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
    EXPECT_EQ(channelOf(data, 0, 0)->sampleCount, 100);
    EXPECT_EQ(channelOf(data, 0, 1)->sampleCount, 100);
    EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 100);
    EXPECT_EQ(marksOf(trig), (Marks{{60, 60}}));
    EXPECT_EQ(data.getMkManagerSelect4Move()->getMarker(0, false)->getTotalTrgMrkPts(), 1);
  }
}

// Mode 1 repeats the last sample before the range, so 10 to 19 hold raw sample 9; a range from
// sample 0 has none before it and becomes 0.0. Mode 0 writes 0.0. In the overlap of 10 to 19 and
// 15 to 30, everything up to 30 holds sample 9, since the sample before 15 was already replaced.
// Ranges past either end are clipped.
TEST(MEGData2ProcessSegments, RemovalHoldsOrZeroesTheRanges) {
  struct Case {
    Marks ranges;
    int mode;
    // Sample and the raw sample whose value it then holds; -1 for 0.0.
    std::vector<std::pair<INT64, INT64>> expected;
  } cases[] = {
      {{{0, 9}}, 1, {{0, -1}, {9, -1}, {10, 10}}},
      {{{10, 19}}, 1, {{9, 9}, {10, 9}, {19, 9}, {20, 20}}},
      {{{10, 19}, {15, 30}, {40, 41}}, 1, {{12, 9}, {30, 9}, {31, 31}, {40, 39}, {41, 39}, {42, 42}}},
      {{{10, 19}}, 0, {{9, 9}, {10, -1}, {19, -1}, {20, 20}}},
      {{{95, 5000}}, 1, {{94, 94}, {95, 94}, {99, 94}}},
      {{{-20, 3}}, 0, {{0, -1}, {3, -1}, {4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.ranges[0].first << " mode " << c.mode);
    ProcessData data;
    build(data, 2, 2, 100);
    auto* selection = new CMarkerDataqv;
    data.getMkManagerSelect4Move()->addMarker(selection);
    for (const auto& r : c.ranges) selection->addClassifyTrial(0, 0, r.first, r.second, 1000.0, 50.0);
    ASSERT_EQ(data.segmentRemove(1, c.mode), 1);
    // The removal is recorded with its mode, because rebuilding a trial from its raw data has to
    // apply it again.
    EXPECT_EQ(data.getProcessingState().segmentsRemoved, 1);
    EXPECT_EQ(data.getProcessingState().removalMode, c.mode);
    for (int t = 0; t < 2; ++t)
      for (int ch = 0; ch < 2; ++ch) {
        const CMDChannelqv* channel = channelOf(data, t, ch);
        for (const auto& e : c.expected) {
          const double expected = e.second < 0 ? 0.0 : rawValue(t, ch, e.second);
          EXPECT_EQ(channel->samples[e.first], expected) << t << " " << ch << " sample " << e.first;
        }
        // Unlike a cut, a removal keeps the length, so marks and timing need no shift. The raw
        // data keep their values too.
        EXPECT_EQ(channel->sampleCount, 100);
        EXPECT_EQ(channel->getBkData()[12], rawValue(t, ch, 12));
      }
  }
}

TEST(MEGData2ProcessSegments, RemovalIsAppliedAgainWhenATrialIsRebuilt) {
  ProcessData data;
  build(data, 2, 1, 100);
  EXPECT_EQ(data.segmentRemove(1, 0), 0);  // no selection
  EXPECT_EQ(data.getProcessingState().segmentsRemoved, 0);
  // Without the flag, rebuilding a trial only restores its data.
  ASSERT_EQ(data.addSegment4Cut(20, 29), 1);
  channelOf(data, 1, 0)->samples[25] = 0.5;
  // The trial passed by pointer is the one rebuilt, although the index beside it is 0. A range is
  // selected but no removal is recorded yet, so sample 25 gets its raw value back.
  ASSERT_EQ(data.prepareRawData4DcOffFiltDatset(data.getMDTrial(1), 0), 1);
  EXPECT_EQ(channelOf(data, 1, 0)->samples[25], rawValue(1, 0, 25));

  // With the stored mode -1 (hold at start).
  ASSERT_EQ(data.segmentRemove(1, -1), 1);
  EXPECT_EQ(data.getProcessingState().removalMode, 1);
  EXPECT_EQ(channelOf(data, 1, 0)->samples[25], rawValue(1, 0, 19));
  // Changes only the stored mode, not the samples. The rebuild that follows must therefore read it
  // again and write zeros in trial 0 where it held a value before.
  datasettest::changeProcessing(data, [](CDatasetProcessing& p) { p.removalMode = 0; });
  ASSERT_EQ(data.prepareRawData4DcOffFiltDatset(nullptr, -1), 1);  // trial 0, current
  EXPECT_EQ(channelOf(data, 0, 0)->samples[19], rawValue(0, 0, 19));
  EXPECT_EQ(channelOf(data, 0, 0)->samples[25], 0.0);
  EXPECT_EQ(channelOf(data, 0, 0)->samples[30], rawValue(0, 0, 30));
}

// ---- Range matching ------------------------------------------------------------------------

TEST(MEGData2ProcessMatch, SelectionToASize) {
  // The range grows or shrinks evenly about its middle, with an odd extra sample at the front: 10
  // to 19 becomes 5 to 24 for size 20 and 9 to 19 for size 11. A result past an end is shifted,
  // not shortened: 0 to 3 for size 10 would be -3 to 6 and becomes 0 to 9; 995 to 998 becomes 990
  // to 999.
  struct Case {
    INT64 first, last, size;
    int result;
    INT64 expectFirst, expectLast;
    const char* message;
  } cases[] = {
      {10, 19, 10, 1, 10, 19, nullptr},
      {10, 19, 20, 1, 5, 24, nullptr},
      {10, 19, 11, 1, 9, 19, nullptr},
      {0, 99, 10, 1, 45, 54, nullptr},
      {0, 3, 10, 1, 0, 9, nullptr},
      {995, 998, 10, 1, 990, 999, nullptr},
      {100, 200, 1, 1, 150, 150, nullptr},
      {0, 999, 2000, 0, 0, 999, "Can't match the active and control selections!"},
      {10, 19, 0, 0, 10, 19, "The selected data range or size is wrong!"},
      {10, 19, -3, 0, 10, 19, "The selected data range or size is wrong!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " to " << c.size);
    testsupport::MessageBoxRecorder boxes;
    ProcessData data;
    build(data, 1, 1, 1000);
    // The call writes its result into these variables, so it gets copies and the table row stays
    // intact.
    INT64 first = c.first, last = c.last;
    EXPECT_EQ(data.matchSelect2Size(first, last, c.size), c.result);
    EXPECT_EQ(first, c.expectFirst);
    EXPECT_EQ(last, c.expectLast);
    if (c.message)
      EXPECT_EQ(boxes.last(), CString(c.message));
    else
      EXPECT_EQ(boxes.count(), 0u);
  }
}

// The shorter span is widened to the length of the longer, which keeps its place. For 3 to 8
// against 500 to 520, 6 samples must become 21: 8 more in front and 7 behind give -5 to 15,
// shifted to 0 to 20. In the last row 2001 samples exceed the trial, and the active span still
// ends up as 0 to 999, so a result of 0 does not mean the spans are untouched.
TEST(MEGData2ProcessMatch, ActiveAndControlSpans) {
  struct Case {
    INT64 a0, a1, c0, c1;
    int result;
    INT64 ea0, ea1, ec0, ec1;
    const char* message;
  } cases[] = {
      {100, 110, 200, 210, 1, 100, 110, 200, 210, nullptr},
      {100, 110, 200, 230, 1, 90, 120, 200, 230, nullptr},
      {200, 230, 100, 111, 1, 200, 230, 90, 120, nullptr},
      {3, 8, 500, 520, 1, 0, 20, 500, 520, nullptr},
      {990, 995, 0, 20, 1, 979, 999, 0, 20, nullptr},
      {5, 5, 9, 8, 0, 5, 5, 9, 8, "The selected data range is wrong!"},
      {0, 10, -500, 1500, 0, 0, 999, -500, 1500, "Can't match the active and control selections!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a0 << ".." << c.a1 << " / " << c.c0 << ".." << c.c1);
    testsupport::MessageBoxRecorder boxes;
    ProcessData data;
    build(data, 1, 1, 1000);
    INT64 a0 = c.a0, a1 = c.a1, c0 = c.c0, c1 = c.c1;
    EXPECT_EQ(data.matchAtiveControl(a0, a1, c0, c1), c.result);
    EXPECT_EQ(a0, c.ea0);
    EXPECT_EQ(a1, c.ea1);
    EXPECT_EQ(c0, c.ec0);
    EXPECT_EQ(c1, c.ec1);
    if (c.message)
      EXPECT_EQ(boxes.last(), CString(c.message));
    else
      EXPECT_EQ(boxes.count(), 0u);
  }
}

// ---- EEG electrodes ------------------------------------------------------------------------

TEST(MEGData2ProcessElectrodes, DigitiserPositionsReachOneTrialOrEvery) {
  ProcessData data;
  build(data, 3, 2, 4);
  for (int t = 0; t < 3; ++t) {
    CMDChannelqv* channel = channelOf(data, t, 1);
    channel->setChannelType(302);
    // The channel needs its electrode geometry before getEegElectrode(0) can be used to set the
    // number.
    ASSERT_EQ(channel->_replaceGeomHw(CMDChannel::geomEEGElectrode), 1);
    // All three trials get the same digitiser number, so one call could match in each; the trial
    // argument and the last flag decide how far it reaches.
    channel->getEegElectrode(0)->digitizerId = 7;
  }
  const auto x = [&](int t) { return channelOf(data, t, 1)->getEegElectrode(0)->position[0]; };
  // Trial -1 stands for the current trial, here trial 0. Trial 1 keeping 0.0 shows that the others
  // are not touched.
  EXPECT_EQ(data.setEEG_electrodesPositionPohemus(7, 1.5, 2.0, 3.0, -1, false), 1);
  EXPECT_EQ(x(0), 1.5);
  EXPECT_EQ(x(1), 0.0);
  EXPECT_EQ(data.setEEG_electrodesPositionPohemus(7, 4.5, 5.0, 6.0, 2, false), 1);
  EXPECT_EQ(x(2), 4.5);
  EXPECT_EQ(x(1), 0.0);
  EXPECT_EQ(data.setEEG_electrodesPositionPohemus(7, 9.0, 8.0, 7.0, 0, true), 1);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(x(t), 9.0);
    EXPECT_EQ(channelOf(data, t, 1)->getEegElectrode(0)->position[2], 7.0);
  }
  EXPECT_EQ(data.setEEG_electrodesPositionPohemus(7, 1.0, 1.0, 1.0, 3, false), 0);

  // The every-trial form stops at the first trial whose call fails.
  ASSERT_EQ(data.getMDTrial(1)->allocateChannels(0), 0);
  // Trial 1 has lost its channels, so the pass fails there. Trial 0 has already taken 2.0 and is
  // not set back, while trial 2 keeps 9.0: a result of 0 can leave the trials with different
  // positions.
  EXPECT_EQ(data.setEEG_electrodesPositionPohemus(7, 2.0, 2.0, 2.0, 0, true), 0);
  EXPECT_EQ(x(0), 2.0);
  EXPECT_EQ(x(2), 9.0);
  EXPECT_EQ(data.setEEG_electrodesPositionMeg(nullptr, 0, true), 0);
  CEEGelectrodeqv electrode;
  EXPECT_EQ(data.setEEG_electrodes(&electrode, 1, false), 0);
}

// ---- Passes over trials kept in files ------------------------------------------------------

TEST(MEGData2ProcessFiles, EveryTrialIsOpenedInTurnAndWrittenBack) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  ProcessData data;
  build(data, 3, 2, 100, 10);
  moveToFiles(data, dir);
  // Confirms that the trials really are unloaded, so the operations below have to open each from
  // its file.
  ASSERT_EQ(data.getMDTrial(0), nullptr);

  // 100 samples by 4 give 25 with 10 / 4 = 2 before the trigger; cutting samples 0 and 1 then
  // leaves 23 and 0.
  ASSERT_EQ(data.reSampleData(true, 4, true), 1);
  ASSERT_EQ(data.addSegment4Cut(0, 1), 1);
  ASSERT_EQ(data.segmentCut(1), 1);
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 23);
  EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, 0);
  // The order 1, 0, 2 makes the trials be fetched out of sequence, so the check does not depend on
  // the one left open by the pass.
  for (int t : {1, 0, 2}) {
    CMDTrialqv* trial = data.getTrialqv(t);
    ASSERT_NE(trial, nullptr) << t;
    EXPECT_EQ(trial->getResampling().step, 4);
    for (int c = 0; c < 2; ++c) {
      const CMDChannelqv* channel = trial->getChannel(c);
      ASSERT_EQ(channel->sampleCount, 23) << t;
      // With two samples cut, the first one left is block 2, the mean of raw samples 8 to 11,
      // which is 9.5.
      EXPECT_DOUBLE_EQ(channel->samples[0] - rawValue(t, c, 0), 9.5);  // block 2 of 4
      EXPECT_EQ(channel->getBkDataSample(), 100);
    }
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData2ProcessFiles, ATrialThatCannotBeOpenedStopsThePass) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  ProcessData data;
  build(data, 3, 1, 100);
  moveToFiles(data, dir);
  datasettest::setTrialPath(data, 1, dir.file("missing.trl"));
  boxes.answer(IDNO);  // do not look for the missing file
  // The pass stops at trial 1. The record information must change only after the whole pass has
  // succeeded, or it would describe a length that trial 2, never reached, does not have.
  EXPECT_EQ(data.reSampleData(false, 2, true), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial data failed "));
  // The record information still describes the data before the pass.
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 100);
  EXPECT_EQ(data.getMEGRecordInfoqv()->resampleRatio, 1);
  EXPECT_EQ(data.getTrialqv(2)->getChannel(0)->sampleCount, 100);
}
