// A scan's trials told by dataset and index: the reference follows the trial through unloads
// and reads, never a stale object or another trial, and the trial current after a pass.
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Three trials of two channels; with a folder each lives in its file and one is loaded at a
// time, without one all three stay in memory. Sample 0 of channel 0 holds the trial's index.
void makeTrials(CMEGDataqv& data, const testsupport::TempDir* folder) {
  ASSERT_EQ(data.initMEGData(3, 2, 4), 1);
  if (folder != nullptr) {
    CStringArray paths;
    for (int i = 0; i < 3; ++i) paths.Add(folder->file("trial" + std::to_string(i) + ".trl"));
    ASSERT_EQ(data.setTrialFilePaths(paths), 1);
    for (int i = 0; i < 3; ++i) {
      CMDTrialqv* trial = data.getTrialqv(i);
      ASSERT_NE(trial, nullptr);
      trial->getChannel(0)->getDataWave()[0] = i;
    }
    // Written to their files, so that opening another trial unloads them.
    ASSERT_EQ(data.saveTrialFiles(), 1);
  }
}

}  // namespace

TEST(ScanTrialRef, FollowsTheTrialThroughUnloadsAndNothingElse) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  makeTrials(data, &folder);
  CMDTrialqv* first = data.getTrialqv(1);
  ASSERT_NE(first, nullptr);
  CScanTrialRef ref;
  ASSERT_TRUE(ref.refer(&data, first));
  EXPECT_EQ(ref.index(), 1);
  EXPECT_EQ(ref.dataset(), &data);
  EXPECT_TRUE(ref.is(first));
  // Other trials opened unload trial 1; read again it is another object, and still the trial.
  CMDTrialqv* zero = data.getTrialqv(0);
  EXPECT_FALSE(ref.is(zero));
  CMDTrialqv* two = data.getTrialqv(2);
  EXPECT_FALSE(ref.is(two));
  CMDTrialqv* again = data.getTrialqv(1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getChannel(0)->getDataWave()[0], 1.0);
  EXPECT_TRUE(ref.is(again));
  if (CTrialSlots::unloadCheck()) {
    ASSERT_NE(again, first) << "the unload check keeps the unloaded object at its own address";
    EXPECT_FALSE(ref.is(first)) << "the object unloaded is no longer the trial";
  }
  // Trial 1 unloaded: no object is the trial until it is read again.
  CMDTrialqv* other = data.getTrialqv(2);
  EXPECT_FALSE(ref.is(other));
  // A filtered copy stands for the trial while a scan reads it.
  CMDTrialqv copy;
  EXPECT_FALSE(ref.is(&copy));
  ref.setStandIn(&copy);
  EXPECT_TRUE(ref.is(&copy));
  ref.setStandIn(nullptr);
  EXPECT_FALSE(ref.is(&copy));
  EXPECT_FALSE(ref.is(nullptr));
  ref.clear();
  EXPECT_FALSE(ref.is(data.getTrialqv(1)));
}

TEST(ScanTrialRef, ATrialTheDatasetDoesNotHoldIsNoReference) {
  CMEGDataqv data, elsewhere;
  ASSERT_EQ(data.initMEGData(1, 2, 4), 1);
  ASSERT_EQ(elsewhere.initMEGData(1, 2, 4), 1);
  CMDTrialqv loose;
  const struct {
    const char* what;
    const CMEGData* data;
    const CMDTrialqv* trial;
  } cases[] = {{"a trial of no dataset", &data, &loose},
               {"a trial of another dataset", &data, elsewhere.getTrialqv(0)},
               {"no dataset", nullptr, data.getTrialqv(0)},
               {"no trial", &data, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CScanTrialRef ref;
    ASSERT_TRUE(ref.refer(&data, data.getTrialqv(0)));
    EXPECT_FALSE(ref.refer(c.data, c.trial));
    EXPECT_EQ(ref.index(), -1) << "a failed reference refers to none";
    EXPECT_FALSE(ref.is(data.getTrialqv(0)));
    EXPECT_FALSE(ref.is(c.trial));
  }
}

TEST(HoldCurrentAfterPass, TheLastTrialOfThePassStaysCurrentOrElseTheOneBefore) {
  const struct {
    const char* what;
    bool files;
    int last, before, current;
  } cases[] = {
      {"the last scanned trial", true, 2, 0, 2},
      {"the last scanned trial, itself current before", true, 0, 0, 0},
      {"no trial scanned", true, -1, 1, 1},
      {"trials in memory: only the current one can be current", false, 2, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir folder;
    CMEGDataqv data;
    makeTrials(data, c.files ? &folder : nullptr);
    ASSERT_NE(data.getTrialqv(c.before), nullptr);
    if (c.files) {
      // The pass opened other trials, which unloaded the one current before.
      ASSERT_NE(data.getTrialqv((c.before + 1) % 3), nullptr);
    }
    testsupport::MessageBoxRecorder boxes;
    CMDTrialqv* held = srcscan::holdCurrentAfterPass(data, c.last, c.before);
    EXPECT_TRUE(heldtrial::isCurrentTrial(data, held, c.current));
    if (c.files) EXPECT_EQ(held->getChannel(0)->getDataWave()[0], c.current);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// The samples a scan reads: stored samples times the size of the channel's unit (a CTF channel's
// counts, whose size is negative where the proper gain is), the sign kept with the channel's
// factor, and the mean of the samples before the trigger taken off; the user's trial unchanged.
TEST(ScanSamples, AreValuesInTheChannelsUnitLessTheirPreTriggerMean) {
  struct Case {
    const char* what;
    double factor;     // the size of one stored sample (0: unset, that is 1)
    int64_t baseline;  // samples before the trigger
    double samples[4];
    double scanned[4];
    double factorAfter;
  } cases[] = {
      {"counts of positive gain", 0.02, 2, {100, 300, 500, 700}, {-2, 2, 6, 10}, 1.0},
      {"counts of negative gain keep their sign", -0.5, 2, {10, 30, 50, 70}, {-5, 5, 15, 25}, -1.0},
      {"calibrated values, factor unset", 0.0, 1, {7, 8, 9, 10}, {0, 1, 2, 3}, 1.0},
      {"no pre-trigger samples: no offset taken", 2.0, 0, {1, 2, 3, 4}, {2, 4, 6, 8}, 1.0},
      {"a baseline as long as the trial takes no offset", 1.0, 4, {1, 2, 3, 4}, {1, 2, 3, 4}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(1, 1, 4), 1);
    CMDTrialqv* trial = data.getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    CMDChannelqv* channel = trial->getChannel(0);
    channel->setUnit(c.factor, CString("femtotesla"));
    for (int t = 0; t < 4; ++t) channel->getDataWave()[t] = c.samples[t];
    std::unique_ptr<CMDTrialqv> copy;
    CMDTrialqv* scanned = srcscan::samplesToScan(0, trial, c.baseline,
                                                 [] { return static_cast<CMEGFilterqv*>(nullptr); }, copy);
    ASSERT_NE(scanned, nullptr);
    ASSERT_NE(scanned, trial);
    for (int t = 0; t < 4; ++t) {
      EXPECT_DOUBLE_EQ(scanned->getChannel(0)->getDataWave()[t], c.scanned[t]) << t;
      EXPECT_EQ(channel->getDataWave()[t], c.samples[t]) << "the trial changed";
    }
    EXPECT_EQ(scanned->getChannel(0)->getUnitFactor(), c.factorAfter);
  }
  // Any filter mode but 0 and 1 reads nothing.
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 1, 4), 1);
  std::unique_ptr<CMDTrialqv> copy;
  EXPECT_EQ(srcscan::samplesToScan(2, data.getTrialqv(0), 0, [] { return static_cast<CMEGFilterqv*>(nullptr); }, copy),
            nullptr);
}
