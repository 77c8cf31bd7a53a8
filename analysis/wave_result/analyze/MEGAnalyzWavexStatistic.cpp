// The statistics analysis of trial windows and its table.
#include "analysis/wave_result/analyze/MEGAnalyzWavexStatistic.h"

#include "afx/MessageBox.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Computes the statistics of a trial window channel by channel, pools them into groups by sensor
// name and writes both as a text table. A run hands each trial and window to statistic4Trials,
// which takes the bounds and the sample source from the shared checks, has analyzStatisticOnce
// build the table and then releases the filtered copy, if any. Tables gather in results until
// showResults displays them, while windowChannels and windowGroups keep the values of the last
// window alone.
struct Group {
  const char* first;
  const char* second;  // null: one text only
  const char* format;
  bool left;           // shares its row with the next group in the one-row layout
};

// Each left entry must stand directly before its right partner, because the one-row layout simply
// leaves out the line break after it. The entry for all channels must stay last, since its count
// is chosen by position.
const Group kGroups[] = {
    {"L", "F", "Left_frontal:  %d  ", true},  {"R", "F", "Right_frontal: %d  ", false},
    {"L", "C", "Left_center: %d  ", true},    {"R", "C", "Right_center: %d  ", false},
    {"L", "T", "Left_temporal: %d  ", true},  {"R", "T", "Right_temporal: %d  ", false},
    {"L", "P", "Left_parietal: %d  ", true},  {"R", "P", "Right_parietal: %d  ", false},
    {"L", "O", "Left_occipital:  %d  ", true}, {"R", "O", "Right_occipital: %d  ", false},
    {"Z", nullptr, "Middle_Line:  %d  ", false}, {nullptr, nullptr, "All_Channels: %d ", false},
};
constexpr int kGroupCount = 12;

CString values(const CRunStatistic& s) {
  CString text;
  text.Format("%f %f %f %f %f %f %f %f %f %f ", s.Kurtosis(), s.Skewness(), s.Variance(), s.StandardDeviation(),
              s.Min(), s.Mean(), s.Max(), s.absMin(), s.absMax(), s.Rms());
  return text;
}

// The statistics of x[first..last] in two passes: a compensated mean, then the central sums of
// the deviations from it (corrected by their own mean), so that a signal far from zero (mean
// 1e9, deviation 1) keeps its moments to the last digits, which a running update cannot.
CRunStatistic windowStatistic(const double* x, INT64 first, INT64 last) {
  CRunStatistic s;
  const INT64 n = last - first + 1;
  if (n <= 0) return s;
  double sum = 0, compensation = 0, absSum = 0, sqSum = 0;
  // Seeded from the first sample, not from zero: a window of values 5 to 9 would otherwise report
  // a minimum of 0.
  s.m_min = s.m_max = x[first];
  s.m_absMin = s.m_absMax = std::fabs(x[first]);
  for (INT64 k = first; k <= last; ++k) {
    const double v = x[k];
    const double t = sum + v;
    // Recovers the low digits that the addition rounds away, taking the larger operand first. With
    // sum 1e16 and v 1, t stays 1e16 and (sum - t) + v keeps the lost 1.
    compensation += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
    sum = t;
    const double a = std::fabs(v);
    s.m_min = std::min(s.m_min, v);
    s.m_max = std::max(s.m_max, v);
    s.m_absMin = std::min(s.m_absMin, a);
    s.m_absMax = std::max(s.m_absMax, a);
    absSum += a;
    sqSum += v * v;
  }
  const double count = static_cast<double>(n);
  double mean = (sum + compensation) / count;
  double shift = 0;
  // The rounded mean leaves a small common offset in the deviations. Their average is that offset,
  // so it is taken out of each deviation below and added to the stored mean.
  for (INT64 k = first; k <= last; ++k) shift += x[k] - mean;
  shift /= count;
  double m2 = 0, m3 = 0, m4 = 0;
  for (INT64 k = first; k <= last; ++k) {
    const double d = (x[k] - mean) - shift;
    const double d2 = d * d;
    m2 += d2;
    m3 += d2 * d;
    m4 += d2 * d2;
  }
  // M2 to M4 are stored as plain sums of powers, not divided by the count.
  s.m_n = n;
  s.m_M1 = mean + shift;
  s.m_M2 = m2;
  s.m_M3 = m3;
  s.m_M4 = m4;
  s.m_absSum = absSum;
  s.m_sqSum = sqSum;
  return s;
}

bool inGroup(const Group& g, const CString& sensor) {
  // The letters may stand anywhere in the name, and both must occur. A sensor named MLF12 has L
  // and F and so falls in Left_frontal; the entry without letters takes every channel. One name
  // can match several groups.
  if (!g.first) return true;
  return sensor.Find(g.first) >= 0 && (!g.second || sensor.Find(g.second) >= 0);
}

}  // namespace

// Builds the table in a local text and appends it to results only at the end, so a record that
// cannot be made returns 0 without leaving half a table. windowChannels is filled along the way
// and then holds the channels done so far.
int CMEGAnalyzWavexStatistic03Chnl::analyzStatisticOnce(CMDTrialqv* t, CMDTrialqv* data, INT64 first, INT64 last) {
  if (!t) return 0;
  if (!data) data = t;
  name = "Statistic";
  const int n = t->getTotalChannel();
  std::vector<CRunStatistic> groups(kGroupCount);
  std::vector<int> counts(kGroupCount, 0);
  CString table;
  if (groupOnly == 0)
    table = "Channel_ID, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, absMin, absMax, Rms \n";
  channelsDone = 0;
  windowChannels.clear();
  for (int i = 0; i < n; ++i) {
    updateProgress(n, i);
    CMDChannelqv* channel = t->getChannel(i);
    const CMDChannelqv* source = data->getChannel(i);
    if (!channel || !source || !isWkChnl(channel, i) || !source->getDataWave()) continue;
    // last is inclusive, so a window ending at 1899 needs 1900 samples. A shorter channel is left
    // out, not cut, which keeps the sample count equal for all pooled channels.
    if (last >= source->getTotalSample()) continue;
    // The record goes on the trial's own channel, not on source, which may belong to a filtered
    // copy that is deleted after the step.
    CChnlWaveAnalyzedResultqv* slot = channel->getWaveAnalyzeResultA(1);
    if (!slot || !slot->getStatisticAnalyData(1)) return 0;
    const CRunStatistic s = windowStatistic(source->getDataWave(), first, last);
    windowChannels.emplace_back(i, s);
    const CString sensor = channel->getSensorTypeName();
    for (int g = 0; g < kGroupCount; ++g) {
      if (!inGroup(kGroups[g], sensor)) continue;
      groups[static_cast<size_t>(g)] += s;
      ++counts[static_cast<size_t>(g)];
    }
    if (groupOnly == 0) {
      CString line;
      line.Format("%d  ", i);
      table += line + values(s) + CString("\n");
    }
    ++channelsDone;
    // A stop ends the walk after the current channel; the table is still written from the channels
    // done until then.
    if (stopRequested.load()) break;
  }
  table += leftRightOneRow
               ? CString("Group Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, "
                         "AbsMax, Rms,  Group, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, "
                         "Max, AbsMin, AbsMax, Rms \n")
               : CString("Channel_group Total_Channel, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, "
                         "Max, AbsMin, AbsMax, Rms \n");
  for (int g = 0; g < kGroupCount; ++g) {
    CString head;
    head.Format(kGroups[g].format, g == kGroupCount - 1 ? channelsDone : counts[static_cast<size_t>(g)]);
    table += head + values(groups[static_cast<size_t>(g)]);
    // In the one-row layout the five left groups share a row with their right partners, which
    // gives 7 rows for the 12 groups; otherwise each group has its own.
    if (!(leftRightOneRow && kGroups[g].left)) table += "\n";
  }
  windowGroups = groups;
  // Both bounds are inclusive: 100 to 1899 gives "SAWave: 1800 (100 1899)".
  resultTitle.Format("SAWave: %I64d (%I64d %I64d)", last - first + 1, first, last);
  if (dataSet) {
    resultTitle.Format("SAWave: %I64d (%I64d %I64d) - %s \n", last - first + 1, first, last, dataSet->getSessionName());
    table += resultTitle;
  }
  results += table;
  return 1;
}

// Makes the statistics record of each listed channel. Without the sliding window it also pushes
// the samples into runningStatistic, which is cleared per channel and so ends with the last one.
// The window is cut at the channel's end here, where analyzStatisticOnce skips the channel.
int CMEGAnalyzWavexStatistic03Chnl::analyzStatisticSlid(CMDTrialqv* t, CMDTrialqv* data, INT64 first, INT64 last) {
  if (!t) return 0;
  if (!data) data = t;
  name = "Statistic";
  return forListedChannels(t, data, [&](CMDChannelqv* channel, int i, const double* x) {
    CChnlWaveAnalyzedResultqv* slot = channel->getWaveAnalyzeResultA(1);
    if (!slot || !slot->getStatisticAnalyData(1)) return 0;
    if (!useSlidingWindow) {
      runningStatistic.Clear();
      const INT64 end = std::min(last, data->getTotalSample(i) - 1);
      for (INT64 k = first; k <= end; ++k) runningStatistic.Push(x[k]);
    }
    return 1;
  });
}

int CMEGAnalyzWavexStatistic06Trl::statistic4Trials(CMDTrialqv* t, CMDTrialqv*, int window) {
  INT64 first = 0, last = 0;
  CMDTrialqv* data = nullptr;
  if (!trialStepCommon(t, window, first, last, data)) return 0;
  // Must follow trialStepCommon, which works out the slice count. A single slice is the same as
  // one plain window.
  if (sliceCount <= 1) useSlidingWindow = 0;
  int done = 0;
  if (!useSlidingWindow) done = analyzStatisticOnce(t, data, first, last);
  releaseData(t, data);
  return done;
}

namespace {
int statisticStep(CMEGAnalyzWavex& self, CMDTrialqv* t, int window) {
  return static_cast<CMEGAnalyzWavexStatisticqv&>(self).statistic4Trials(t, nullptr, window);
}
}  // namespace

int CMEGAnalyzWavexStatisticqv::analyzWaveStatistic() {
  // The tables of the last run are dropped, and the user is told so.
  if (!results.IsEmpty()) AfxMessageBox("Clean existing results?", MB_OK);
  // Each window appends its table, so without this the new tables would follow those of the last
  // run.
  results.Empty();
  resultTitle.Empty();
  return run(&statisticStep, "analyzed", "computed");
}

// Analyses one trial without emptying results, so its tables are added to those already gathered.
int CMEGAnalyzWavexStatisticqv::analyzWaveStatistSelectClass(CMDTrialqv* t, CMDTrialqv*) {
  return t ? selectWindows(&statisticStep, t) : 0;
}

int CMEGAnalyzWavexStatisticqv::analyzWaveStatist4SlctWnd(INT64 first, INT64 last, INT64 window) {
  setActiveWindow(first, last, window);
  return analyzWaveStatistic();
}

int CMEGAnalyzWavexStatisticqv::showResults() {
  if (results.IsEmpty()) return 0;
  resultWindow.showRichInfo(results, resultTitle);
  return 1;
}
