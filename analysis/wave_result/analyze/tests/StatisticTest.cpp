// Tests of the statistics analysis: values against SciPy, the table, and the run over trials.
#include "analysis/wave_result/analyze/MEGAnalyzWavexStatistic.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/analyze/tests/WaveFixtures.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/tests/HeldTrial.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace wavefix;

// Checks the statistics run on datasets kept in trial files: channel and pooled group values
// against stored reference figures, the text tables, and which trials, marks and windows count as
// analysed. Apart from the no-dataset test, the tests build a Frame, which joins dataset, list and
// analysis, then change a few switches and call analyzWaveStatistic. Results are read back from
// the analysis object, so a second run in the same test also shows what is replaced. In Frame the
// analysis is declared after the list it points to, and is therefore destroyed before it.
struct Frame {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes{IDOK};
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  CMEGAnalyzWavexStatisticqv a;

  explicit Frame(int trials = 1) {
    makeDataset(*data, dir, trials);
    list.addNewData(data);
    list.setCurrentSession(0);
    a.dataSetList = &list;
    a.channelType = 1;
    a.activeStart = kFirst;
    a.activeEnd = kLast;
  }
};

void expectStats(const CRunStatistic& s, const double* want, double varianceTol, const char* what) {
  SCOPED_TRACE(what);
  // The order here must match the stored reference rows and the names below, and the four moments
  // must stay first because the tolerance is chosen by k <= 3.
  const double got[10] = {s.Kurtosis(), s.Skewness(), s.Variance(), s.StandardDeviation(), s.Min(),
                          s.Mean(),     s.Max(),      s.absMin(),   s.absMax(),            s.Rms()};
  const char* names[10] = {"kurtosis", "skewness", "variance", "deviation", "min",
                           "mean",     "max",      "absMin",   "absMax",    "rms"};
  for (int k = 0; k < 10; ++k) {
    // Moments of a signal far from zero are the hard case: each carries the mean's rounding.
    const double tol = (k <= 3) ? varianceTol : 1e-12;
    // The tolerance is absolute for references up to 1 and relative above: with 1e-12, a wanted
    // 0.25 may differ by 1e-12, a wanted 1e9 by 0.001.
    EXPECT_NEAR(got[k], want[k], tol * std::max(1.0, std::fabs(want[k]))) << names[k];
  }
}

TEST(WaveStatistic, ChannelsAndPooledGroupsAgreeWithScipy) {
  Frame f;
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  EXPECT_EQ(f.a.trialsDone, 1);
  const int n = static_cast<int>(std::size(kChannels));
  ASSERT_EQ(static_cast<int>(f.a.windowChannels.size()), n) << "the EEG channel is not a work channel";
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(f.a.windowChannels[static_cast<size_t>(i)].first, i);
    // The 1e9 channel: its variance of about 1 to 1e-9 relative at least.
    expectStats(f.a.windowChannels[static_cast<size_t>(i)].second, kChannelStats[i],
                1e-12, kChannels[i].name);
  }
  ASSERT_EQ(f.a.windowGroups.size(), 12u);
  for (size_t g = 0; g < 12; ++g) {
    // A pooled group holds every sample of its channels, so a group of 2 channels over the
    // 1800-sample window has 3600 values.
    EXPECT_EQ(f.a.windowGroups[g].NumDataValues(), kGroupCounts[g] * (kLast - kFirst + 1));
    const bool big = g == 8 || g == 11;  // the groups holding the 1e9 channel
    expectStats(f.a.windowGroups[g], kGroupStats[g], 1e-12, ("group " + std::to_string(g)).c_str());
  }
  // A statistics record on every analysed channel and on none other.
  CMDTrialqv* t = f.data->getCurrentTrialPt();
  // The loop runs to n inclusive because index n is the EEG channel, which must have no statistics
  // record; a missing slot counts as no record too.
  for (int i = 0; i <= n; ++i) {
    CChnlWaveAnalyzedResultqv* slot = t->getChannel(i)->getWaveAnalyzeResultA(0);
    EXPECT_EQ(slot && slot->getStatisticAnalyData(0), i < n) << "channel " << i;
  }
}

// Splits at line feeds and keeps a last line that has none, so "a\nb" and "a\nb\n" both give two
// lines. Empty lines inside the text are kept, which matters for the line counts the tests
// compare.
std::vector<std::string> lines(const CString& text) {
  std::vector<std::string> out;
  std::string s = text.toUtf8(), line;
  for (char c : s) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

TEST(WaveStatistic, TableLayouts) {
  struct Case {
    int groupOnly, oneRow;
    size_t lineCount;
    const char* head;
    const char* second;
  };
  // The 14-line layout is a head, one row for each of the twelve groups and the closing title;
  // putting left and right in one row shortens the group table to 9 lines.
  const Case cases[] = {
      {1, 1, 9, "Group Channels, Kurtosis", "Left_frontal:  2  "},
      {1, 0, 14, "Channel_group Total_Channel", "Left_frontal:  2  "},
      {0, 1, 20, "Channel_ID, Kurtosis", "0  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    Frame f;
    f.a.groupOnly = c.groupOnly;
    f.a.leftRightOneRow = c.oneRow;
    ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
    const std::vector<std::string> l = lines(f.a.results);
    ASSERT_EQ(l.size(), c.lineCount);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(l[0].rfind(c.head, 0), 0u) << l[0];
    EXPECT_EQ(l[1].rfind(c.second, 0), 0u) << l[1];
    // The window is inclusive at both ends, 1899 - 100 + 1 = 1800 samples. The line feed that ends
    // resultTitle is missing here because lines() removes it.
    EXPECT_EQ(l.back(), "SAWave: 1800 (100 1899) - Study ");
    EXPECT_EQ(f.a.resultTitle, CString("SAWave: 1800 (100 1899) - Study \n"));
    // The first Right_frontal in the row must carry its count of 1. In a row without that name
    // both searches give npos and compare equal.
    if (c.oneRow) EXPECT_EQ(l[1].find("Right_frontal: 1  "), l[1].find("Right_frontal"));
  }
  Frame f;
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  const std::vector<std::string> l = lines(f.a.results);
  // Index 7 is the last group row of the nine-line default table, just before the title.
  EXPECT_EQ(l[7].rfind("All_Channels: 10 ", 0), 0u) << l[7];
  EXPECT_TRUE(f.boxes.texts().empty()) << "no question is asked during the run";
}

TEST(WaveStatistic, RunOverTrialsCountsOnlyAnalysedTrials) {
  Frame f(3);
  f.a.trialMode = 1;
  // Trial 1 is not good: skipped and not counted.
  CMDTrialqv* t1 = f.data->getTrialqv(1);
  ASSERT_NE(t1, nullptr);
  t1->setTrialGood(false);
  // Trial 0 is fetched again so that the rejected trial is not the one fetched last before the
  // run; t1 is not used after this.
  f.data->getTrialqv(0);
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  EXPECT_EQ(f.a.trialsDone, 2);
  // The total still includes the rejected trial, while the computed count leaves it out.
  EXPECT_EQ(f.a.status, CString("Total:3 successfully computed:2 with Statistic"));
  EXPECT_EQ(f.data->getProcessing(), 0);
  EXPECT_TRUE(heldtrial::isCurrentTrial(*f.data, f.a.trial, 2)) << "the last trial analysed is current";
  // Two analysed trials with nine lines each give 18.
  EXPECT_EQ(lines(f.a.results).size(), 18u) << "one table per analysed trial, gathered";
  EXPECT_TRUE(f.boxes.texts().empty());

  // The next run drops these tables and says so first.
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  // Exactly one question is expected although the run covers several trials. Had the old tables
  // stayed, the text would now hold 36 lines instead of 18.
  EXPECT_EQ(f.boxes.texts(), std::vector<CString>{CString("Clean existing results?")});
  EXPECT_EQ(lines(f.a.results).size(), 18u) << "only this run's tables";
  f.boxes.clear();

  // A window beyond the trial: nothing analysed, nothing counted.
  f.a.activeEnd = kSamples;
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  EXPECT_EQ(f.a.trialsDone, 0);

  // Stop before the run: no trial is analysed.
  f.a.activeEnd = kLast;
  f.a.stopRequested = 1;
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  EXPECT_EQ(f.a.trialsDone, 0);
}

TEST(WaveStatistic, ControlWindowIsAnalysedOrSwitchedOff) {
  Frame f;
  f.a.controlOn = 1;
  f.a.controlStart = 0;
  f.a.controlEnd = 99;
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  // One trial now gives two nine-line tables, one for the active and one for the control window.
  EXPECT_EQ(lines(f.a.results).size(), 18u);
  // windowChannels holds the window analysed last: 100 values from the control window 0..99, not
  // the 1800 of the active one.
  EXPECT_EQ(f.a.windowChannels[0].second.NumDataValues(), 100);
  f.a.controlEnd = kSamples + 5;
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  // A control window outside the trial is not an error: the run clears controlOn, still returns 1
  // and leaves the single table of the active window.
  EXPECT_EQ(f.a.controlOn, 0);
  EXPECT_EQ(lines(f.a.results).size(), 9u);
}

TEST(WaveStatistic, TriggerClassTrialsOnceOrPerMarkAndShiftedWindows) {
  struct Case {
    int once, sync;
    int done;
  };
  // The four marks lie in two trials, so once per trial gives 2 and once per mark gives 4. With
  // synchronisation one of the four windows falls outside, which leaves 3.
  for (const Case& c : {Case{1, 0, 2}, Case{0, 0, 4}, Case{0, 1, 3}}) {
    SCOPED_TRACE(c.once * 10 + c.sync);
    Frame f(3);
    // The mean begin is (100 + 300 + 200 + 200) / 4 = 200, so the synchronised shifts are -100,
    // 100, 0 and 0, and the window 10..150 becomes 110..250 for the second mark.
    CMarkerDataqv marks;
    // Three marks in trial 0, one in trial 2; with synchronisation the mean begin is 200.
    for (const auto& [trial, begin] : {std::pair{0, 100}, std::pair{0, 300}, std::pair{0, 200}, std::pair{2, 200}})
      marks.addClassifyTrial(trial, 0, begin, begin + 10, 1000.0, 0.0);
    f.a.trialMode = 2;
    f.a.triggerClass = &marks;
    f.a.oncePerTrial = c.once;
    f.a.syncToMarks = c.sync;
    f.a.activeStart = 10;
    f.a.activeEnd = 150;
    // Trial 1 has no mark; fetching it before the run makes the later check show that the run
    // itself moved on to trial 2.
    ASSERT_NE(f.data->getTrialqv(1), nullptr);
    ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
    // Synchronised, the first mark moves the window to -90..50: outside, not counted.
    EXPECT_EQ(f.a.trialsDone, c.done);
    // Shifts are meant to start from the caller's bounds, so these must be unchanged once the run
    // is over.
    EXPECT_EQ(f.a.activeStart, 10) << "the bounds are restored";
    EXPECT_TRUE(heldtrial::isCurrentTrial(*f.data, f.a.trial, 2)) << "the last trial analysed is current";
  }
}

TEST(WaveStatistic, StatusSaysWhatEachModeAnalysed) {
  // The current trial "has been analyzed"; runs over trials count what was "computed".
  Frame one;
  ASSERT_EQ(one.a.analyzWaveStatistic(), 1);
  EXPECT_EQ(one.a.status, CString("T0 has been analyzed with Statistic  successfully!"));

  Frame f(3);
  CMarkerDataqv marks;
  marks.m_strName = CString("Spike");
  marks.addClassifyTrial(0, 0, 100, 110, 1000.0, 0.0);
  marks.addClassifyTrial(2, 0, 200, 210, 1000.0, 0.0);
  f.a.trialMode = 2;
  f.a.triggerClass = &marks;
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  // Both counts are 2, since each of the two marks has a trial of its own. The comparison is
  // exact, including the space at the end.
  EXPECT_EQ(f.a.status, CString("Spike trigger:2 :computed:2 with Statistic "));
}

TEST(WaveStatistic, FilteringWorksOnACopy) {
  Frame f;
  CMEGFilterqv filter;
  filter.getFilterDcLtSettingqv()->loadRawData = 0;
  f.a.filter = &filter;
  f.a.filterOn = 1;
  CMDTrialqv* t = f.data->getCurrentTrialPt();
  // The samples are copied out, not referenced, so that they can be compared after the trial
  // pointer has been fetched again.
  const std::vector<double> before(t->getChannel(5)->getDataWave(), t->getChannel(5)->getDataWave() + kSamples);
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  // The second run shows that repeated filtering does not build up in the trial's samples; the
  // comparison that follows is exact, without tolerance.
  ASSERT_EQ(f.a.analyzWaveStatistic(), 1);
  t = f.data->getCurrentTrialPt();
  EXPECT_EQ(std::vector<double>(t->getChannel(5)->getDataWave(), t->getChannel(5)->getDataWave() + kSamples), before);
}

TEST(WaveAnalyz, CopySelectDataKeepsTheChosenChannelsOnly) {
  Frame f;
  f.a.updateMEGData();
  CMDTrialqv* t = f.data->getCurrentTrialPt();
  const int n = t->getTotalChannel();
  struct Case {
    int type;
    int copied;  // channels with a copy
  };
  for (const Case& c : {Case{1, n - 1}, Case{2, 1}, Case{0, n}}) {
    SCOPED_TRACE(c.type);
    // The bounds are inclusive, so 100..109 yields ten samples per channel. The result has one
    // entry per channel, null for each one left out, and goes back to clearCopyData with the full
    // channel count.
    double** data = f.a.copySelectData(100, 109, t, 1, 1, c.type);
    ASSERT_NE(data, nullptr);
    int copied = 0;
    for (int i = 0; i < n; ++i) {
      if (!data[i]) continue;
      ++copied;
      EXPECT_EQ(std::vector<double>(data[i], data[i] + 10),
                std::vector<double>(t->getChannel(i)->getDataWave() + 100, t->getChannel(i)->getDataWave() + 110));
    }
    EXPECT_EQ(copied, c.copied);
    EXPECT_EQ(f.a.clearCopyData(data, n), 1);
  }
  // A hidden channel is left out; a window past the samples copies nothing.
  f.data->setShowChnl4Alltrials(0, 0);
  double** data = f.a.copySelectData(100, 109, t, 1, 1, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], nullptr);
  f.a.clearCopyData(data, n);
  // A window that runs past the samples still returns the outer array, with null entries, and that
  // array has to be released as well; a reversed window returns no array.
  data = f.a.copySelectData(kSamples - 5, kSamples + 5, t, 0, 0, 0);
  ASSERT_NE(data, nullptr);
  for (int i = 0; i < n; ++i) EXPECT_EQ(data[i], nullptr);
  f.a.clearCopyData(data, n);
  EXPECT_EQ(f.a.copySelectData(10, 9, t, 0, 0, 0), nullptr);
  EXPECT_EQ(f.a.clearCopyData(nullptr, 3), 0);
}

TEST(WaveStatistic, NoDatasetLeavesEverythingAlone) {
  CMEGAnalyzWavexStatisticqv a;
  // Neither a missing list nor a list without datasets counts as a run: both return 0.
  EXPECT_EQ(a.analyzWaveStatistic(), 0);
  CArrayMEDataSetqv empty;
  a.dataSetList = &empty;
  EXPECT_EQ(a.analyzWaveStatistic(), 0);
}

}  // namespace
