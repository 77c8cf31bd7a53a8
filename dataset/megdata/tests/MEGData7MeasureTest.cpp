// Tests of the dataset's measurement layer: one channel's statistics in the selection, summaries
// over channels by kind, name and shown flag, the results texts, the range at one sample and
// the channel order, in one trial and in every trial kept in trial files.
#include "dataset/megdata/MEGData7Measure.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;

// One channel as a test writes it down: build creates a channel for each entry, in the order of
// the list, so the position in the list is the channel index used in the calls.
struct Chan {
  // In the expectations below 100, 101 and 102 count as MEG measuring and 302 as EEG measuring;
  // 600 is neither and is counted only when the kind takes in every channel.
  int type;
  const char* name;
  Values samples;
};

// One trial in memory (or several with the same channels), session "ds1", 1000 Hz with 200
// pre-trigger samples, per-channel flags made.
void build(CMEGData7Measure& data, const std::vector<Chan>& channels, int trials = 1) {
  // A failing ASSERT leaves only this function, so the calling test still runs on with a
  // half-built dataset; look at the first failure reported. ASSERT also needs a void function,
  // which is why the dataset is filled through a reference.
  ASSERT_EQ(data.initMEGData(trials, static_cast<int>(channels.size()), 1), 1);
  for (int t = 0; t < trials; ++t) {
    for (size_t c = 0; c < channels.size(); ++c) {
      CMDChannelqv* ch = data.getMDTrial(t)->getChannel(static_cast<int>(c));
      ch->setChannelType(channels[c].type);
      ch->setChannelName(channels[c].name, false);
      ch->_cleanTimeDataC(true);
      // Each channel brings its own sample count, so channels of one trial may differ in length;
      // the test of the range at one sample relies on that.
      ASSERT_EQ(ch->addData(static_cast<INT64>(channels[c].samples.size()), channels[c].samples.data()),
                static_cast<INT64>(channels[c].samples.size()));
    }
  }
  ASSERT_EQ(data.checkInitChnlParam(data.getMDTrial(0)), 1);
  // With these two values sample s lies at (s - 200) ms: sample 0 at -200, sample 2 at -198 and
  // sample 7 at -193, the latencies the results texts are compared with.
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  data.getMEGRecordInfoqv()->preTrigPts = 200;
  data.setSessionName("ds1");
}

// Channel names of one trial in index order. The trial is read straight from its slot, so it must
// be loaded before the call.
std::vector<CString> namesOf(CMEGData7Measure& data, int trial) {
  std::vector<CString> names;
  CMDTrialqv* t = data.getMDTrial(trial);
  for (int c = 0; c < t->getTotalChannel(); ++c) names.push_back(t->getChannel(c)->getSensorTypeName());
  return names;
}

// Builds the expected order in the same type that namesOf returns, so the two vectors can be
// compared whole.
std::vector<CString> names(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* n : list) out.emplace_back(n);
  return out;
}

// Sum 40 and sum of squares 232 over 8 samples: mean 5, mean square 29, variance 29 - 25 = 4 and
// so a standard deviation of exactly 2. This divides by n; dividing by n - 1 would give about
// 2.14.
const Values kEight = {2, 4, 4, 4, 5, 5, 7, 9};

// Empties the current slot of a dataset whose trials have no files, so that it cannot be opened.
void unloadWithoutFile(CMEGData7Measure& data) { data.setLoadedTrial(data.getCurrentTrialIndx(), nullptr); }

}  // namespace

// ---- One channel -----------------------------------------------------------------------------

TEST(MEGData7MeasureOneChannel, StatisticsOverTheSelection) {
  // Declared before the dataset and therefore destroyed after it, so the recorder is there for the
  // dataset's whole life.
  testsupport::MessageBoxRecorder boxes;
  CMEGData7Measure data;
  // Channel A is constant at 1, so reading the wrong channel would show at once as mean 1 and
  // deviation 0.
  build(data, {{100, "A", Values(8, 1.0)}, {100, "B", kEight}});
  double mn = 0, mean = 0, mx = 0, rms = 0, sd = 0, m2 = 0;
  EXPECT_EQ(data.getMeasurementParam1ChnlSD(1, 0, 7, mn, mean, mx, rms, sd, m2), 8);
  EXPECT_DOUBLE_EQ(mn, 2);
  EXPECT_DOUBLE_EQ(mean, 5);
  EXPECT_DOUBLE_EQ(mx, 9);
  EXPECT_DOUBLE_EQ(rms, std::sqrt(29.0));
  EXPECT_DOUBLE_EQ(sd, 2);
  // The last output is the mean plus two deviations, 5 + 2 * 2 = 9, which here happens to equal
  // the maximum.
  EXPECT_DOUBLE_EQ(m2, 9);
  EXPECT_EQ(boxes.count(), 0u);

  // First or last -1: the dataset's selection; channel -1: the trial's current channel.
  ASSERT_EQ(data.setSelect(4, 7), 1);
  ASSERT_EQ(data.setCurrentChannel(0, 1), 1);
  // One bound of -1 is enough to drop both: the 2 given as last is ignored and samples 4 to 7 are
  // used, 5, 5, 7 and 9, with mean 26 / 4 = 6.5.
  EXPECT_EQ(data.getMeasurementParam1ChnlSD(-1, -1, 2, mn, mean, mx, rms, sd, m2), 4);
  EXPECT_DOUBLE_EQ(mean, 6.5);
  EXPECT_DOUBLE_EQ(mn, 5);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData7MeasureOneChannel, ThreeSamplesOrFewerAreReported) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData7Measure data;
  build(data, {{100, "B", kEight}});
  // The message is compared whole, so a change to its wording has to be made here too.
  const CString warning("More than 3 samples are typically requred for calcualte Standard deviation!?");
  struct Case {
    INT64 first, last, count;
    bool warned;
  } const cases[] = {{1, 3, 3, true}, {1, 4, 4, false}, {6, 6, 1, true}, {0, 7, 8, false}};
  for (const Case& c : cases) {
    // Without this the boxes of earlier cases would be counted again.
    boxes.clear();
    double mn = 0, mean = 0, mx = 0, rms = 0, sd = 0, m2 = 0;
    EXPECT_EQ(data.getMeasurementParam1ChnlSD(0, c.first, c.last, mn, mean, mx, rms, sd, m2), c.count)
        << c.first << ".." << c.last;
    // ASSERT and not EXPECT, because last() below needs a recorded box.
    ASSERT_EQ(boxes.count(), c.warned ? 1u : 0u) << c.first << ".." << c.last;
    if (c.warned) {
      EXPECT_EQ(boxes.last(), warning);
    }
  }
  // Still the values of the three samples 4, 4, 4.
  double mn = 0, mean = 0, mx = 0, rms = 0, sd = 7, m2 = 0;
  data.getMeasurementParam1ChnlSD(0, 1, 3, mn, mean, mx, rms, sd, m2);
  EXPECT_DOUBLE_EQ(mean, 4);
  // The deviation started at 7, so this 0 was written by the call: the warning does not stop the
  // calculation.
  EXPECT_DOUBLE_EQ(sd, 0);
}

TEST(MEGData7MeasureOneChannel, MissingTrialOrChannelGivesZeros) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData7Measure data;
  build(data, {{100, "B", kEight}});
  double mn = 1, mean = 1, mx = 1, rms = 1, sd = 1, m2 = 1;
  // The dataset has channel 0 only, so index 3 does not exist.
  EXPECT_EQ(data.getMeasurementParam1ChnlSD(3, 0, 7, mn, mean, mx, rms, sd, m2), 0);
  // The six outputs started at 1, so one left untouched would show in the sum.
  EXPECT_EQ(mn + mean + mx + rms + sd + m2, 0);
  CMEGData7Measure none;
  mn = mean = mx = rms = sd = m2 = 1;
  EXPECT_EQ(none.getMeasurementParam1ChnlSD(-1, 0, 7, mn, mean, mx, rms, sd, m2), 0);
  EXPECT_EQ(mn + mean + mx + rms + sd + m2, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData7MeasureOneChannel, TextLineOfTheCurrentChannel) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData7Measure data;
  build(data, {{100, "A", Values(8, 1.0)}, {100, "B", kEight}});
  ASSERT_EQ(data.setSelect(0, 7), 1);
  ASSERT_EQ(data.setCurrentChannel(0, 1), 1);
  // The values stand in the order of the heading that follows them: name, trial 0, channel 1,
  // samples 0 and 7, their latencies, then minimum, mean, maximum, RMS sqrt(29) = 5.385165,
  // deviation and mean plus two deviations.
  EXPECT_EQ(data.getMeasurementResults1ChnlSD(),
            CString(" ds1 0 1 0 7 -200.000000 -193.000000 2.000000 5.000000 9.000000 5.385165 2.000000 9.000000 "
                    "name trial, Channel,SelectB, SelectE, LatencyB(ms), LatencyB(ms), Minimum, Mean, Max, RMS, SD, "
                    "Mean+2SD \n"));
  EXPECT_EQ(boxes.count(), 0u);

  CMEGData7Measure none;
  EXPECT_EQ(none.getMeasurementResults1ChnlSD(), CString("Empty"));
  // Slots but no trials.
  CMEGData7Measure noTrials;
  noTrials.setTrialSlots(0, true);
  EXPECT_EQ(noTrials.getMeasurementResults1ChnlSD(), CString("Non"));
  // A negative current index becomes 0.
  data.setCurrentTrialIndx(-1);
  EXPECT_NE(data.getMeasurementResults1ChnlSD().Find(CString(" ds1 0 1 ")), -1);
  // The correction is stored in the dataset and not just used for the text.
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  // A current trial without channels has no current channel.
  data.getMDTrial(0)->_cleanTrialChannels();
  // From here on the steps strip the dataset further, first its channels and then the trial
  // itself, so checks that need data must stand above.
  EXPECT_EQ(data.getMeasurementResults1ChnlSD(), CString("No Channel"));
  // A trial that cannot be opened: its slot is empty and it has no file.
  unloadWithoutFile(data);
  EXPECT_EQ(data.getMeasurementResults1ChnlSD(), CString("Open Trial error"));
  EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
}

// ---- Summaries -------------------------------------------------------------------------------

TEST(MEGData7MeasureSummary, ValuesAtTheSelectionOfThreeChannels) {
  CMEGData7Measure data;
  build(data, {{100, "MLC11", Values(4, 1.0)}, {302, "Cz", Values(4, 2.0)}, {600, "STIM", Values(4, 3.0)}});
  ASSERT_EQ(data.setSelect(0, 3), 1);
  double mn = 0, mean = 0, mx = 0, fourth = 0;
  // The argument before the kind selects how channels are summed up. With 0 each channel gives one
  // value, its mean over the selection, and the outputs are minimum, mean, maximum and root mean
  // square of those values: sqrt((1 + 4 + 9) / 3).
  EXPECT_EQ(data.getMeasurementResults(mn, mean, mx, fourth, false, 0, 2), 3);
  EXPECT_DOUBLE_EQ(mn, 1);
  EXPECT_DOUBLE_EQ(mean, 2);
  EXPECT_DOUBLE_EQ(mx, 3);
  EXPECT_DOUBLE_EQ(fourth, std::sqrt(14.0 / 3));

  // By kind: 0 MEG measuring, 1 EEG measuring, others every channel; shown only.
  struct Case {
    unsigned kind;
    bool shownOnly;
    int count;
    double mean;
  } const cases[] = {{0, false, 1, 1}, {1, false, 1, 2}, {7, false, 3, 2}, {7, true, 2, 1.5}, {1, true, 1, 2}};
  // Hides STIM for the whole table. The rows that do not ask for shown channels still count it,
  // while {7, true} drops it and gets (1 + 2) / 2 = 1.5.
  data.setShowChnl4Alltrials(2, 0);
  for (const Case& c : cases) {
    // Reset to a value that no case expects, so an output left unwritten is noticed.
    mn = mean = mx = fourth = 9;
    EXPECT_EQ(data.getMeasurementResults(mn, mean, mx, fourth, c.shownOnly, 0, c.kind), c.count)
        << c.kind << " " << c.shownOnly;
    EXPECT_DOUBLE_EQ(mean, c.mean) << c.kind << " " << c.shownOnly;
  }
  // Nothing measured: every output 0.
  data.setShowChnl4Alltrials(0, 0);
  mn = mean = mx = fourth = 9;
  // Kind 0 matches MLC11 alone, which has just been hidden, so no channel is left to measure.
  EXPECT_EQ(data.getMeasurementResults(mn, mean, mx, fourth, true, 0, 0), 0);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(mx, 0);
  EXPECT_EQ(fourth, 0);

  CMEGData7Measure none;
  EXPECT_EQ(none.getMeasurementResults(mn, mean, mx, fourth, false, 0, 2), 0);
}

TEST(MEGData7MeasureSummary, RangesOfTheChannels) {
  CMEGData7Measure data;
  build(data, {{100, "MLC11", {1, 3}}, {101, "MLC12", {-6, 2}}, {102, "MRC11", {3, 3}}});
  ASSERT_EQ(data.setSelect(0, 1), 1);
  double mn = 0, mean = 0, mx = 0, fourth = 0;
  // With 1 the outputs are the smallest minimum, the mean of the channel means, the largest
  // maximum and the largest channel RMS. The means are 2, -2 and 3, which gives 1.
  EXPECT_EQ(data.getMeasurementResults(mn, mean, mx, fourth, false, 1, 0), 3);
  EXPECT_DOUBLE_EQ(mn, -6);
  EXPECT_DOUBLE_EQ(mean, 1);
  EXPECT_DOUBLE_EQ(mx, 3);
  // The largest RMS is that of the second channel, sqrt(20).
  EXPECT_DOUBLE_EQ(fourth, std::sqrt(20.0));

  // By name, case-sensitive; the kind plays no part.
  EXPECT_EQ(data.getMeasurementResultsSN(CString("MLC"), mn, mean, mx, fourth, false, 1, 0), 2);
  EXPECT_DOUBLE_EQ(mn, -6);
  EXPECT_DOUBLE_EQ(mx, 3);
  EXPECT_DOUBLE_EQ(mean, 0);
  // The text may stand anywhere in the name: RC is found inside MRC11 and not in the two MLC
  // names.
  EXPECT_EQ(data.getMeasurementResultsSN(CString("RC"), mn, mean, mx, fourth, false, 0, 0), 1);
  EXPECT_DOUBLE_EQ(mean, 3);
  EXPECT_DOUBLE_EQ(fourth, 3);
  EXPECT_EQ(data.getMeasurementResultsSN(CString("mlc"), mn, mean, mx, fourth, false, 0, 0), 0);
  data.setShowChnl4Alltrials(0, 0);
  EXPECT_EQ(data.getMeasurementResultsSN(CString("MLC"), mn, mean, mx, fourth, true, 0, 0), 1);
  // Only MLC12 remains, and its value is the mean of -6 and 2; this shows that mode 0 averages
  // over the selection.
  EXPECT_DOUBLE_EQ(mean, -2);
}

TEST(MEGData7MeasureSummary, ResultTexts) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData7Measure data;
  build(data, {{100, "A", Values(4, 1.0)}, {302, "B", Values(4, 2.0)}, {600, "C", Values(4, 3.0)}, {100, "D", {9, 9, 9, 9}}});
  // Both texts cover shown channels of every kind. If D with its nines were counted, the maximum
  // would be 9 and not 3.
  data.setShowChnl4Alltrials(3, 0);
  ASSERT_EQ(data.setSelect(2, 3), 1);
  EXPECT_EQ(data.getMeasurementResultsT(), CString("1.000000      2.000000      3.000000    2.160247 "));
  EXPECT_EQ(data.getMeasurementResultsX(),
            CString(" ds1      0      2      -198.000000      1.000000      2.000000      3.000000    2.160247 \n"));

  CMEGData7Measure none;
  EXPECT_EQ(none.getMeasurementResultsT(), CString("Unknown Trial"));
  EXPECT_EQ(none.getMeasurementResultsX(), CString("Empty"));
  CMEGData7Measure noTrials;
  noTrials.setTrialSlots(0, true);
  EXPECT_EQ(noTrials.getMeasurementResultsX(), CString("Non"));
  // Checked before the slot is emptied, so it says nothing about boxes raised by a trial that
  // fails to open.
  EXPECT_EQ(boxes.count(), 0u);
  unloadWithoutFile(data);
  EXPECT_EQ(data.getMeasurementResultsX(), CString("Open Trial error"));
  // This text gives one answer for a dataset without trials and for a trial that cannot be opened,
  // where getMeasurementResultsX tells them apart.
  EXPECT_EQ(data.getMeasurementResultsT(), CString("Unknown Trial"));
}

// ---- Range at one sample -----------------------------------------------------------------------

TEST(MEGData7MeasureAtSample, SmallestAndLargestChannelValue) {
  CMEGData7Measure data;
  build(data, {{100, "A", {0, 1, 5, 2}}, {302, "B", {0, 1, -7, 2}}, {101, "C", {0, 1, 8, 2}}, {102, "D", {0, 1}}});
  // Marks C as bad. At sample 2 the values are A 5, B -7 and C 8, so leaving out C lowers the
  // maximum to 5, and leaving out the EEG channel B raises the minimum to 5.
  data.setGoodChnl4Alltrials(2, 0);
  struct Case {
    INT64 sample;
    bool megOnly, goodOnly;
    int result;
    double min, max;
  } const cases[] = {
      {2, false, false, 1, -7, 8},
      {2, true, false, 1, 5, 8},
      {2, true, true, 1, 5, 5},
      {2, false, true, 1, -7, 5},
      // The fourth channel has only two samples and no value at sample 2.
      {1, false, false, 1, 1, 1},
      {4, false, false, 0, 0, 0},
      {-3, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Start values that no case expects: on result 0 both outputs must have been set to 0.
    double mn = 9, mx = 9;
    EXPECT_EQ(data.getAllChnlDataRng4SelectPt(c.sample, mn, mx, c.megOnly, c.goodOnly), c.result) << c.sample;
    EXPECT_DOUBLE_EQ(mn, c.min) << c.sample << " " << c.megOnly << c.goodOnly;
    EXPECT_DOUBLE_EQ(mx, c.max) << c.sample << " " << c.megOnly << c.goodOnly;
  }
  // -1: the selection's first sample.
  ASSERT_EQ(data.setSelect(2, 3), 1);
  double mn = 0, mx = 0;
  // Sample 3 is 2 in each channel that has it, so -7 and 8 can only come from sample 2, the first
  // of the selection.
  EXPECT_EQ(data.getAllChnlDataRng4SelectPt(-1, mn, mx, false, false), 1);
  EXPECT_DOUBLE_EQ(mn, -7);
  EXPECT_DOUBLE_EQ(mx, 8);

  CMEGData7Measure none;
  EXPECT_EQ(none.getAllChnlDataRng4SelectPt(0, mn, mx, false, false), 0);
}

// ---- Channel order -----------------------------------------------------------------------------

TEST(MEGData7MeasureOrder, MoveOrSwapInTheCurrentTrial) {
  struct Case {
    // move 1 takes the channel out and inserts it at to, so A from 0 to 2 gives B C A D; move 0
    // swaps the two, giving C B A D. A to outside the range is brought to the nearest end, 10 to 3
    // and -5 to 0, but a from outside it is refused with 0.
    int from, to, move;
    int result;
    std::vector<CString> order;
    // After a real move the moved channel is the current one, at its new index. When nothing
    // moves, the current channel stays at 1.
    int current;
  } const cases[] = {
      {0, 2, 1, 1, names({"B", "C", "A", "D"}), 2},
      {0, 2, 0, 1, names({"C", "B", "A", "D"}), 2},
      {1, 10, 1, 1, names({"A", "C", "D", "B"}), 3},
      {3, 0, 1, 1, names({"D", "A", "B", "C"}), 0},
      {3, -5, 0, 1, names({"D", "B", "C", "A"}), 0},
      {2, 2, 1, 1, names({"A", "B", "C", "D"}), 1},
      {-1, 2, 1, 0, names({"A", "B", "C", "D"}), 1},
      {4, 2, 1, 0, names({"A", "B", "C", "D"}), 1},
  };
  // Each channel's good, shown and selected flags for all trials, by name: they go with it.
  const std::map<CString, std::array<bool, 3>> flags = {
      {"A", {true, true, false}}, {"B", {false, true, false}}, {"C", {true, false, false}}, {"D", {true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " move " << c.move);
    CMEGData7Measure data;
    build(data, {{100, "A", {1}}, {100, "B", {2}}, {100, "C", {3}}, {100, "D", {4}}});
    for (int i = 0; i < 4; ++i) {
      // Looked up by name before the move. The four flag sets all differ, so flags that end up
      // with the wrong channel are noticed.
      const std::array<bool, 3>& f = flags.at(namesOf(data, 0)[i]);
      data.setGoodChnl4Alltrials(i, f[0]);
      data.setShowChnl4Alltrials(i, f[1]);
      data.setSelectChnl4Alltrials(i, f[2], false);
    }
    // No move in the table ends at index 1, so a current channel that is not updated shows.
    ASSERT_EQ(data.setCurrentChannel(0, 1), 1);
    // The last argument 0 limits the reordering to the current trial; the next test passes 1 for
    // every trial.
    EXPECT_EQ(data.changeChannelOrderID(c.from, c.to, c.move, 0), c.result);
    EXPECT_EQ(namesOf(data, 0), c.order);
    EXPECT_EQ(data.getMDTrial(0)->getCurntChnlIndx(), c.current);
    for (int i = 0; i < 4; ++i) {
      const std::array<bool, 3>& f = flags.at(c.order[i]);
      EXPECT_EQ(data.isGoodChnl4Alltrials(i), f[0]) << i;
      EXPECT_EQ(data.isShowChnl4Alltrials(i), f[1]) << i;
      EXPECT_EQ(data.isSelectChnl4Alltrials(i), f[2]) << i;
    }
  }
  // The samples move with their channel.
  CMEGData7Measure data;
  build(data, {{100, "A", {1}}, {100, "B", {2}}, {100, "C", {3}}});
  ASSERT_EQ(data.changeChannelOrderID(2, 0, 1, 0), 1);
  EXPECT_EQ(data.getMDTrial(0)->getChannel(0)->getDataWave()[0], 3);

  CMEGData7Measure none;
  EXPECT_EQ(none.changeChannelOrderID(0, 1, 1, 0), 0);
}

TEST(MEGData7MeasureOrder, EveryTrialInItsFile) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CMEGData7Measure data;
  build(data, {{100, "A", {1}}, {100, "B", {2}}, {100, "C", {3}}, {100, "D", {4}}}, 3);
  // The paths must be in place before the first save, one for each trial and in trial order.
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < 3; ++t) datasettest::addTrialPath(data, dir.file("ds_Trial" + std::to_string(t) + ".trl"));
  datasettest::placeFiles(data, dir.file("ds"), dir.file(""));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);

  data.setGoodChnl4Alltrials(0, 0);  // A is bad
  // The flags are shared by the trials, so they may move only once. Moved once for each of the
  // three trials, the bad flag would go from index 0 to 2, then 1, then back to 0, and not stay at
  // 2 with A.
  EXPECT_EQ(data.changeChannelOrderID(0, 2, 1, 1), 1);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  for (int t = 0; t < 3; ++t) {
    // Fetches the trial first, since namesOf and getMDTrial below read the slot directly.
    ASSERT_NE(data.getTrialqv(t), nullptr) << t;
    EXPECT_EQ(namesOf(data, t), names({"B", "C", "A", "D"})) << t;
    EXPECT_EQ(data.getMDTrial(t)->getCurntChnlIndx(), 2) << t;
  }
  // The flags of all trials moved once, with the channel.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data.isGoodChnl4Alltrials(i), i != 2) << i;
  // From equal to to: nothing changes in any trial.
  EXPECT_EQ(data.changeChannelOrderID(1, 1, 0, 1), 1);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  for (int t = 0; t < 3; ++t) {
    ASSERT_NE(data.getTrialqv(t), nullptr) << t;
    EXPECT_EQ(namesOf(data, t), names({"B", "C", "A", "D"})) << t;
  }
  EXPECT_EQ(boxes.count(), 0u);
}
