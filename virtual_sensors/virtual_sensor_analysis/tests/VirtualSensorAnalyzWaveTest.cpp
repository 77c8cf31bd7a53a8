// The wave statistics analyzer against scipy.stats goldens (bias=False), its group records, the
// working-channel rules and the runs over trials.
#include "virtual_sensors/virtual_sensor_analysis/VirtualSensorAnalyzWave.h"

#include "virtual_sensors/virtual_sensor_analysis/tests/StatsFixture.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "testsupport/TestSupport.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/geometry/CoordinateProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace vsstatstest;

// The window 10..89 covers 80 of the 120 samples of each course. The fixture class has switched on
// the sample-size adjustment that the goldens need.
TEST_F(WaveStatistics, ChannelsAndPooledGroupsMatchScipy) {
  const Goldens g = readGoldens();
  Fixture f(g);
  f.analyzer.windowStart = 10;
  f.analyzer.windowEnd = 89;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  EXPECT_EQ(f.data->getProcessing(), 0);

  const char* names[4] = {"ch0_part", "ch1_part", "ch2_part", "ch3_part"};
  for (int i = 0; i < 4; ++i) expectNear(measuresOf(f.channel(i)->waveParam), g.windows.at(names[i]), names[i]);

  CFaceVirtChnlWaveqv* set = f.set();
  expectNear(measuresOf(set->grpPooledParam[2]), g.windows.at("pool_012"), "Left_temporal pooled");
  // The count is the number of channels, not samples: three channels of 80 samples pool 240
  // values, yet the record says 3.
  EXPECT_EQ(set->grpPooledParam[2].count, 3);
  expectNear(measuresOf(set->grpPooledParam[8]), g.windows.at("pool_all"), "All_Channels pooled");
  EXPECT_EQ(set->grpPooledParam[8].count, 4);
  // One channel can belong to several groups. Channels 0 and 1 count here and in Left_temporal,
  // while channel 2 counts in Left_temporal and Left_occipital. Channel 3 has no sensor record and
  // counts in group 8 only.
  EXPECT_EQ(set->grpPooledParam[0].count, 2);
  EXPECT_EQ(set->grpPooledParam[6].count, 1);
  // A group with one member must give exactly that channel's own measures.
  expectNear(measuresOf(set->grpPooledParam[6]), g.windows.at("ch2_part"), "Left_occipital pooled");
  // Right_frontal has no member, and its record stays at count 0.
  EXPECT_EQ(set->grpPooledParam[1].count, 0);
}

TEST_F(WaveStatistics, MeanGroupsAverageTheChannelMeasuresAndKeepTheMembersExtremes) {
  const Goldens g = readGoldens();
  Fixture f(g);
  f.analyzer.windowStart = 10;
  f.analyzer.windowEnd = 89;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);

  // Left_temporal: channels 0, 1, 2; All_Channels: all four.
  for (auto [group, members] : {std::pair<int, std::vector<int>>{2, {0, 1, 2}}, {8, {0, 1, 2, 3}}}) {
    std::vector<std::vector<double>> m;
    for (int i : members) m.push_back(g.windows.at("ch" + std::to_string(i) + "_part"));
    // The expected values are built from the channels' goldens, so variance here is the mean of
    // the channel variances and not the variance of the pooled samples.
    std::vector<double> want(11, 0.0);
    for (int k = 0; k < 11; ++k) {
      double sum = 0, lo = m[0][k], hi = m[0][k];
      for (auto& v : m) { sum += v[k]; lo = std::min(lo, v[k]); hi = std::max(hi, v[k]); }
      // The indexes follow measuresOf: 4 and 7 are the minimum and absolute minimum, 6 and 9 the
      // two maxima. These keep the extreme over the members; the other seven, absolute mean and
      // RMS included, are averaged.
      want[k] = (k == 4 || k == 7) ? lo : (k == 6 || k == 9) ? hi : sum / static_cast<double>(m.size());
    }
    const WAVE_PARAMX& p = f.set()->grpMeanParam[group];
    expectNear(measuresOf(p), want, "mean group");
    EXPECT_EQ(p.count, static_cast<int>(members.size()));
  }
  // The mean of all channels is stored twice, in group 8 and in waveParamAll, and the two must
  // agree.
  expectNear(measuresOf(f.set()->waveParamAll), measuresOf(f.set()->grpMeanParam[8]), "waveParamAll");
}

TEST(VirtualSensorAnalyzWaveRecords, MeanAccumulatorSeedsFromItsFirstMember) {
  CRunStatistic a, b;
  // The means of the two runs are 4 and 6. The accumulator holds their sum, 10, until scaling
  // divides it by the two members and gives 5.
  for (double x : {2.0, 3.0, 7.0}) a.Push(x);
  for (double x : {4.0, 5.0, 9.0}) b.Push(x);
  WAVE_PARAMX p;
  CVirtualSensorAnalyzWaveqvStatistic::addRunStatistic2WaveParameters(a, p);
  CVirtualSensorAnalyzWaveqvStatistic::addRunStatistic2WaveParameters(b, p);
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(p.valueTriple[0], 2.0);  // not a zero seed
  EXPECT_EQ(p.absTriple[0], 2.0);
  EXPECT_EQ(p.valueTriple[2], 9.0);
  // With -1 the divisor is the record's own count, here 2.
  ASSERT_EQ(CVirtualSensorAnalyzWaveqvStatistic::scaleWaveParameters(p, -1), 1);
  EXPECT_DOUBLE_EQ(p.valueTriple[1], 5.0);
  EXPECT_EQ(p.valueTriple[0], 2.0);  // extremes are not divided
  EXPECT_EQ(CVirtualSensorAnalyzWaveqvStatistic::scaleWaveParameters(p, 0), 0);
  WAVE_PARAMX empty;
  // -1 on a record without members takes its count of 0 as the divisor, which is refused like an
  // explicit 0.
  EXPECT_EQ(CVirtualSensorAnalyzWaveqvStatistic::scaleWaveParameters(empty, -1), 0);
}

TEST_F(WaveStatistics, WorkingChannelRulesChooseWhatIsPooled) {
  const Goldens g = readGoldens();
  Fixture f(g);
  // Each of these channels breaks one rule: channel 0 is not good and channel 2 is not shown. With
  // both filters on by default, channels 1 and 3 remain.
  f.channel(0)->good = 0;
  f.channel(2)->shown = 0;
  f.analyzer.windowStart = 0;
  f.analyzer.windowEnd = 119;
  EXPECT_EQ(f.analyzer.getWorkChnl(f.set()), 0);  // no dataset looked up yet
  // This call finds the dataset from the list. Until then getWorkChnl answers 0 whatever the set
  // contains.
  ASSERT_EQ(f.analyzer.updateMEGData(), 1);
  EXPECT_EQ(f.analyzer.getWorkChnl(f.set()), 2);
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  expectNear(measuresOf(f.set()->grpPooledParam[8]), g.windows.at("pool_13"), "good and shown only");
  EXPECT_EQ(f.set()->grpPooledParam[8].count, 2);
  EXPECT_EQ(f.analyzer.analysedCount, 2);

  // With both filters off, the flags on channels 0 and 2 no longer matter. All four are pooled,
  // and channel 0 gets measures of its whole course.
  f.analyzer.goodOnly = 0;
  f.analyzer.visibleOnly = 0;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  EXPECT_EQ(f.set()->grpPooledParam[8].count, 4);
  expectNear(measuresOf(f.channel(0)->waveParam), g.windows.at("ch0_all"), "all channels");
}

TEST_F(WaveStatistics, ThreeSamplesGiveNoKurtosis) {
  Goldens g;
  // With three samples the adjusted kurtosis would divide by n - 3 = 0, so the analyzer must
  // report 0 instead. Variance and skewness are still defined.
  g.channels = {{1.0, 2.0, 6.0}};
  Fixture f(g);
  f.analyzer.windowStart = 0;
  f.analyzer.windowEnd = 2;
  f.analyzer.slideWindow = 3;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  const WAVE_PARAMX& p = f.channel(0)->waveParam;
  EXPECT_EQ(p.kurtosis, 0.0);
  EXPECT_DOUBLE_EQ(p.variance, 7.0);  // mean 3, squares 4 + 1 + 9 over 2
  EXPECT_DOUBLE_EQ(p.standardDeviation, std::sqrt(7.0));
  // G1 = n^2/((n-1)(n-2)) m3 / s^3 with m3 = (-8 - 1 + 27)/3 = 6.
  EXPECT_NEAR(p.skewness, 9.0 / 2.0 * 6.0 / std::pow(7.0, 1.5), 1e-12);
}

TEST_F(WaveStatistics, WindowsOutsideTheSetOrInManySlidesFailTheRun) {
  const Goldens g = readGoldens();
  struct Case {
    INT64 start, end, slide;
    int sliding;
    int result;
    int slidingAfter;
  } cases[] = {
      {0, 120, 10, 0, 0, 0},  // end beyond the longest channel
      {-1, 50, 10, 0, 0, 0},  // negative start
      {50, 40, 10, 0, 0, 0},  // reversed
      {0, 99, 10, 1, 0, 1},   // 91 sliding windows: not computed here
      {0, 9, 10, 1, 1, 0},    // one sliding window: computed, sliding cleared
  };
  for (const Case& c : cases) {
    // Every case gets a new fixture, so a count of 4 or 0 in group 8 can only come from this run.
    Fixture f(g);
    f.analyzer.windowStart = c.start;
    f.analyzer.windowEnd = c.end;
    f.analyzer.slideWindow = c.slide;
    f.analyzer.useSlidingWindow = c.sliding;
    EXPECT_EQ(f.analyzer.analyzWaveStatistic(), c.result) << c.start << ".." << c.end;
    // A run refused for its many windows leaves the sliding flag on, while the single-window case
    // clears it: 10 samples with a window of 10 leave one position.
    EXPECT_EQ(f.analyzer.useSlidingWindow, c.slidingAfter) << c.start << ".." << c.end;
    EXPECT_EQ(f.set()->grpPooledParam[8].count, c.result ? 4 : 0);
    // The busy flag is released on failure as well as on success.
    EXPECT_EQ(f.data->getProcessing(), 0);
  }
}

TEST_F(WaveStatistics, AllTrialsAreAnalysedAndStopEndsTheWalk) {
  const Goldens g = readGoldens();
  Fixture f(g, 3);
  f.analyzer.trialMode = 1;
  f.analyzer.windowStart = 10;
  f.analyzer.windowEnd = 89;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  // computedCount counts the trials analysed, and each trial keeps the results in its own wave
  // set.
  EXPECT_EQ(f.analyzer.computedCount, 3);
  for (int t = 0; t < 3; ++t)
    expectNear(measuresOf(f.set(t)->grpPooledParam[8]), g.windows.at("pool_all"), "trial pooled");

  Fixture stopped(g, 3);
  stopped.analyzer.trialMode = 1;
  stopped.analyzer.windowStart = 10;
  stopped.analyzer.windowEnd = 89;
  // The run does not reset the request when it begins, so one made beforehand ends the walk before
  // a trial is counted, and the result is 0.
  stopped.analyzer.stopRequest = 1;
  EXPECT_EQ(stopped.analyzer.analyzWaveStatistic(), 0);
  EXPECT_EQ(stopped.analyzer.computedCount, 0);
  EXPECT_EQ(stopped.set(1)->grpPooledParam[8].count, 0);
  EXPECT_EQ(stopped.data->getProcessing(), 0);
}

TEST_F(WaveStatistics, MarkedTrialsAreAnalysedOncePerTrialAndShifted) {
  const Goldens g = readGoldens();
  Fixture f(g, 3);
  CMarkerDataqv marks;
  // Marks in trials 0, 0, 2 and a foreign trial 7; begins 20, 30, 40.
  marks.addClassifyTrial(0, 0, 20, 20, 1000.0, 0.0);
  marks.addClassifyTrial(0, 0, 30, 30, 1000.0, 0.0);
  marks.addClassifyTrial(2, 0, 40, 40, 1000.0, 0.0);
  marks.addClassifyTrial(7, 0, 40, 40, 1000.0, 0.0);
  // Mode 2 walks the marks. With onePerTrial on by default, the second mark of trial 0 is passed
  // over, and trial 7 does not exist among the three, so trials 0 and 2 are computed.
  f.analyzer.trialMode = 2;
  f.analyzer.markers = &marks;
  f.analyzer.windowStart = 10;
  f.analyzer.windowEnd = 89;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  EXPECT_EQ(f.analyzer.computedCount, 2);
  EXPECT_EQ(f.set(1)->grpPooledParam[8].count, 0);
  // shiftToMarks is off by default, so the mark at 40 selects the trial but leaves the window at
  // 10..89.
  expectNear(measuresOf(f.set(2)->grpPooledParam[8]), g.windows.at("pool_all"), "marked trial");

  // Shifted by each mark's distance from the mean mark position (32): trial 0's window moves
  // to -2..99 and is not counted, trial 2's to 18..119; the windows are put back afterwards.
  Fixture shifted(g, 3);
  shifted.analyzer.trialMode = 2;
  shifted.analyzer.markers = &marks;
  shifted.analyzer.shiftToMarks = 1;
  shifted.analyzer.windowStart = 10;
  // The end is chosen so that trial 2's shift of 40 - 32 = 8 moves it to 119, the last sample of
  // the courses.
  shifted.analyzer.windowEnd = 111;
  __int64 lo = 0, hi = 0, mean = 0;
  marks.getTrgPtsShft2Syn(lo, hi, mean);
  // The foreign mark takes part in the mean: (20 + 30 + 40 + 40) / 4 = 32.5, kept as the integer
  // 32. Without it the mean would be 30 and the windows would move differently.
  ASSERT_EQ(mean, 32);
  // The run still succeeds although trial 0's window falls outside the set. Such a trial is left
  // out of computedCount and its records stay untouched.
  ASSERT_EQ(shifted.analyzer.analyzWaveStatistic(), 1);
  EXPECT_EQ(shifted.analyzer.computedCount, 1);
  EXPECT_EQ(shifted.set(0)->grpPooledParam[8].count, 0);
  EXPECT_EQ(shifted.set(2)->grpPooledParam[8].count, 4);
  // The shift is applied to the analyzer's own window members, so they must be restored or each
  // later mark and run would start from a moved window.
  EXPECT_EQ(shifted.analyzer.windowStart, 10);
  EXPECT_EQ(shifted.analyzer.windowEnd, 111);
}

// One per trial compares a mark with the mark before it in the list, also when that one was
// skipped: a foreign mark between two marks of trial 0 lets the second one count again.
TEST_F(WaveStatistics, OnePerTrialComparesWithTheMarkJustBefore) {
  const Goldens g = readGoldens();
  Fixture f(g, 3);
  CMarkerDataqv marks;
  marks.addClassifyTrial(0, 0, 20, 20, 1000.0, 0.0);
  marks.addClassifyTrial(7, 0, 30, 30, 1000.0, 0.0);
  marks.addClassifyTrial(0, 0, 40, 40, 1000.0, 0.0);
  marks.addClassifyTrial(0, 0, 50, 50, 1000.0, 0.0);
  f.analyzer.trialMode = 2;
  f.analyzer.markers = &marks;
  f.analyzer.windowStart = 10;
  f.analyzer.windowEnd = 89;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  // The marks at 20 and 40 count, the second because trial 7 stands just before it. The mark at 50
  // follows one of its own trial and is skipped. The 2 therefore counts analyses, both of them in
  // trial 0.
  EXPECT_EQ(f.analyzer.computedCount, 2);
}

// The group lines keep the labels' spacing of the finders' tables.
TEST_F(WaveStatistics, GroupLinesAreSpacedAsTheFindersTables) {
  const Goldens g = readGoldens();
  Fixture f(g);
  CVirtualSensorAnalyzWaveqvStatisticqv& a = f.analyzer;
  a.showResults = 1;
  a.groupOnly = 1;
  a.holdResultWindow = 1;
  // Both layouts, left and right groups in one row or each on its own line, must keep the same
  // spacing after the labels.
  for (int oneRow : {1, 0}) {
    a.leftRightOneRow = oneRow;
    ASSERT_EQ(a.analyzStatisticOnce(f.set(), nullptr, 10, 89), 1);
    for (const char* label : {"Left_frontal:  ", "Right_frontal: ", "Left_occipital:  ", "All_Channels: 4 "})
      EXPECT_GE(a.resultText.Find(CString(label)), 0) << label << " " << oneRow;
    // All_Channels has a single blank after its count. Find returns -1 when the text is absent,
    // hence the test for a negative result.
    EXPECT_LT(a.resultText.Find(CString("All_Channels: 4  ")), 0);
  }
}

TEST_F(WaveStatistics, StopDuringAWindowKeepsTheChannelsDoneSoFar) {
  const Goldens g = readGoldens();
  Fixture f(g);
  f.analyzer.windowStart = 10;
  f.analyzer.windowEnd = 89;
  f.analyzer.stopRequest = 1;
  f.analyzer.updateMEGData();
  // The request is read between channels, so the channel in progress is finished and the window
  // still returns 1 with what it has. A run over trials with the same request returns 0.
  ASSERT_EQ(f.analyzer.analyzStatisticOnce(f.set(), nullptr, 10, 89), 1);
  EXPECT_EQ(f.analyzer.analysedCount, 1);
  EXPECT_EQ(f.set()->grpPooledParam[8].count, 1);
  // With one channel pooled, the group of all channels equals that channel's golden.
  expectNear(measuresOf(f.set()->grpPooledParam[8]), g.windows.at("ch0_part"), "first channel only");
}

TEST_F(WaveStatistics, ABusyDatasetOrAnUnknownTrialModeRefusesTheRun) {
  const Goldens g = readGoldens();
  {
    Fixture f(g);
    f.analyzer.windowEnd = 50;
    // Stands for another worker on the same dataset. The refused run must not clear a flag that it
    // did not set.
    f.data->setProcessing(1);
    EXPECT_EQ(f.analyzer.analyzWaveStatistic(), 0);
    EXPECT_EQ(f.data->getProcessing(), 1);  // the other worker's flag stays
    EXPECT_EQ(f.set()->grpPooledParam[8].count, 0);
  }
  {
    Fixture f(g, 2);
    f.analyzer.windowEnd = 50;
    f.analyzer.trialMode = 7;
    // The recorder captures the message box, so its text can be compared.
    testsupport::MessageBoxRecorder recorder;
    EXPECT_EQ(f.analyzer.analyzWaveStatistic(), 0);
    ASSERT_EQ(recorder.texts().size(), 1u);
    EXPECT_EQ(recorder.texts()[0], CString("Selected trial-trigger error!"));
    EXPECT_EQ(f.data->getProcessing(), 0);
  }
  // An analyzer without a dataset list has nothing to look up and refuses the run too.
  CVirtualSensorAnalyzWaveqvStatisticqv none;
  EXPECT_EQ(none.analyzWaveStatistic(), 0);
}

TEST_F(WaveStatistics, ResultTextListsChannelsAndGroups) {
  const Goldens g = readGoldens();
  Fixture f(g);
  f.analyzer.windowStart = 10;
  f.analyzer.windowEnd = 89;
  ASSERT_EQ(f.analyzer.analyzWaveStatistic(), 1);
  EXPECT_TRUE(f.analyzer.resultText.IsEmpty());  // showResults 0: nothing written or shown

  f.analyzer.showResults = 1;
  f.analyzer.groupOnly = 0;
  f.analyzer.leftRightOneRow = 0;
  f.analyzer.updateMEGData();
  // Calling the pooled pass directly limits the text to its tables, whereas a run makes the
  // mean-of-measures pass as well.
  ASSERT_EQ(f.analyzer.analyzStatisticOnce(f.set(), nullptr, 10, 89), 1);
  const CString& text = f.analyzer.resultText;
  // Position 0 requires the channel table to come first. It is there because groupOnly is off, and
  // the group table follows it.
  EXPECT_EQ(text.Find("Channel_ID, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, absMin, absMax, Rms \n"), 0);
  EXPECT_GE(text.Find("\nChannel_group,Total_Channel, Kurtosis"), 0);
  EXPECT_GE(text.Find("Left_temporal: 3  "), 0);
  EXPECT_GE(text.Find("All_Channels: 4 "), 0);
  // The caption gives the number of samples and then the inclusive bounds: 89 - 10 + 1 = 80.
  EXPECT_EQ(f.analyzer.resultCaption.Find("SAWave: 80 (10 89)"), 0);
}

}  // namespace

namespace {

// The numbers after the "label: count" of the line of `label` in text.
std::vector<double> lineValues(const CString& text, const char* label, int& count) {
  const std::string s = afx::utf16ToUtf8(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
  const size_t at = s.find(std::string(label) + ":");
  std::vector<double> v;
  // A missing label gives -1 and no values, so it cannot be mistaken for a group with 0 channels.
  count = -1;
  if (at == std::string::npos) return v;
  // Reading starts behind the label and its colon. For "All_Channels: 4 ..." the stream gives the
  // count 4 first, and then up to ten measures.
  std::istringstream in(s.substr(at + std::strlen(label) + 1));
  in >> count;
  double x = 0;
  for (int k = 0; k < 10 && in >> x; ++k) v.push_back(x);
  return v;
}

}  // namespace

// Brain-area groups pool by the head-frame labels of the coordinate process (group k is region
// k + 1), show their table and store nothing; each channel gets its result record first.
TEST_F(WaveStatistics, BrainAreaGroupsPoolByTheLabelsAndStoreNothing) {
  const Goldens g = readGoldens();
  Fixture f(g);
  CCoordinateProcessqv coordinates;
  auto label = [&](int region, const double* at, double range) {
    auto* l = new ME_BRAIN_POINT_LABEL;
    l->region = region;
    l->x = at[0], l->y = at[1], l->z = at[2];
    l->range = range;
    coordinates.labelMe.pointLabels.Add(l);
  };
  // Region 1 (first group) holds channels 0, 1 and 2; region 4 (fourth group) channel 2 only.
  label(1, kLocations[0], 20.0);
  // Channels 0 and 1 lie 10 and about 14.1 away from this centre, outside the range of 1. From the
  // region 1 centre, channels 1 and 2 are both 10 away, well within 20.
  label(4, kLocations[2], 1.0);
  CVirtualSensorAnalyzWaveqvStatisticqv& a = f.analyzer;
  a.showResults = 1;
  a.groupOnly = 1;
  a.leftRightOneRow = 0;
  a.holdResultWindow = 1;
  CFaceVirtChnlWaveqv* set = f.set();
  EXPECT_EQ(a.analyzStatisticOnceX(set, nullptr, 10, 89), 0) << "no coordinate process";
  a.coordinateProcess = &coordinates;
  // A copy by value, taken before the pass, to compare with the set's record afterwards.
  const WAVE_PARAMX before = set->grpPooledParam[0];
  ASSERT_EQ(a.analyzStatisticOnceX(set, nullptr, 10, 89), 1);
  // With groupOnly on there is no channel table, so the text opens with the group heading.
  EXPECT_EQ(a.resultText.Find(CString("\nChannel_group, Total_Channel, Kurtosis,")), 0);
  int count = 0;
  // The rows keep the ordinary group names whatever the regions are: region 1 is printed as
  // Left_frontal, and region 4 as Right_temporal.
  const std::vector<double> first = lineValues(a.resultText, "Left_frontal", count);
  EXPECT_EQ(count, 3);
  const std::vector<double>& pool = g.windows.at("pool_012");
  ASSERT_EQ(first.size(), 10u);
  // kurtosis, skewness, variance, sd, min, mean, max, absMin, absMax, rms against the goldens'
  // order (absMean is not in the table).
  const int golden[10] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10};
  // The tolerance is wider than in expectNear because these numbers were printed as text and read
  // back.
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(first[k], pool[golden[k]], 1e-8 * std::max(1.0, std::fabs(pool[golden[k]]))) << k;
  lineValues(a.resultText, "Right_temporal", count);
  EXPECT_EQ(count, 1);
  lineValues(a.resultText, "All_Channels", count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::memcmp(&before, &set->grpPooledParam[0], sizeof before), 0) << "the set keeps its records";
  // The pass stores no group records, but it does leave each working channel with its result
  // record.
  for (int i = 0; i < 4; ++i) EXPECT_NE(f.channel(i)->getWaveAnalyzeResult(0, 0), nullptr) << i;
}

// The sliding walk needs every working channel's result record and counts the channels.
TEST_F(WaveStatistics, TheSlidingWalkNeedsEachChannelsResult) {
  const Goldens g = readGoldens();
  Fixture f(g);
  CVirtualSensorAnalyzWaveqvStatisticqv& a = f.analyzer;
  EXPECT_EQ(a.analyzStatisticSlid(nullptr, nullptr, 0, 9), 0);
  EXPECT_EQ(a.analyzStatisticSlid(f.set(), nullptr, 0, 9), 0) << "no result records yet";
  // Gives each channel the record whose absence made the walk above fail.
  for (int i = 0; i < 4; ++i) ASSERT_NE(f.channel(i)->getWaveAnalyzeResult(1, 0), nullptr);
  ASSERT_EQ(a.analyzStatisticSlid(f.set(), nullptr, 10, 89), 1);
  EXPECT_EQ(a.analysedCount, 4);
  // The statistic starts again for each channel. Otherwise four channels of 80 samples would leave
  // 320 values.
  EXPECT_EQ(a.runStatistic.NumDataValues(), 80) << "the last channel's window";
  a.stopRequest = 1;
  ASSERT_EQ(a.analyzStatisticSlid(f.set(), nullptr, 10, 89), 1);
  // As in the window analysis, a stop lets the first channel finish and the walk still returns 1.
  EXPECT_EQ(a.analysedCount, 1);
}
