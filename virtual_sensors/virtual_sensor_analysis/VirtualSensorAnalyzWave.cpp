// The wave statistics analyzer: data access, per-channel and group statistics over a window,
// and runs over the trials of a dataset.
#include "virtual_sensors/virtual_sensor_analysis/VirtualSensorAnalyzWave.h"

#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/geometry/CoordinateProcess.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

// Computes running statistics of virtual sensor waves over a sample window, per channel and for
// nine channel groups, and walks that work over the trials or markers of a dataset. A run starts
// in analyzWaveStatistic, which looks up the data, claims the dataset, lets runTrials pick the
// wave sets by trialMode, and then releases what it took. Each set goes through
// analyzWaveStatistSelectClass and statistic4Trials, which check the windows, and ends in
// analyzeGroups, which does the computing. The steps pass their state through members: the window
// bounds, the trial counters and stopRequest, which the loops poll so that another thread can end
// a run.
CVirtualSensorAnalyzWave& CVirtualSensorAnalyzWave::operator=(const CVirtualSensorAnalyzWave& o) {
  if (this == &o) return *this;
  // Pointers are copied as they are, so both analyzers then refer to the same data sets, trial,
  // markers and progress window.
  dataSets = o.dataSets;
  dataset = o.dataset;
  trial = o.trial;
  workTrial = o.workTrial;
  waveSet = o.waveSet;
  waveSet2 = o.waveSet2;
  coordinateProcess = o.coordinateProcess;
  trialMode = o.trialMode;
  markers = o.markers;
  shiftToMarks = o.shiftToMarks;
  onePerTrial = o.onePerTrial;
  goodOnly = o.goodOnly;
  visibleOnly = o.visibleOnly;
  workChannelCount = o.workChannelCount;
  analysedCount = o.analysedCount;
  windowStart = o.windowStart;
  windowEnd = o.windowEnd;
  windowSamples = o.windowSamples;
  windowStartMs = o.windowStartMs;
  windowEndMs = o.windowEndMs;
  secondWindowOn = o.secondWindowOn;
  secondWindowStart = o.secondWindowStart;
  secondWindowEnd = o.secondWindowEnd;
  rentWorkTrial = o.rentWorkTrial;
  rentWorkTrialKey = o.rentWorkTrialKey;
  slideWindow = o.slideWindow;
  slideStep = o.slideStep;
  sliceCount = o.sliceCount;
  // An atomic cannot be copy-assigned, so its value is read and stored. A copy made while a stop
  // is pending has that stop pending too.
  stopRequest = o.stopRequest.load();
  trialCount = o.trialCount;
  firstTrial = o.firstTrial;
  currentTrial = o.currentTrial;
  computedCount = o.computedCount;
  groupOnly = o.groupOnly;
  leftRightOneRow = o.leftRightOneRow;
  packageID = o.packageID;
  showResults = o.showResults;
  progressWnd = o.progressWnd;
  analyzerName = o.analyzerName;
  return *this;
}

// Clears the three pointers first, then goes from data sets to dataset to trial to wave set. A
// lookup that fails leaves everything after it null, so no pointer from an earlier call survives,
// and 1 means that all three were found.
int CVirtualSensorAnalyzWave::updateMEGData() {
  dataset = nullptr;
  trial = nullptr;
  waveSet = nullptr;
  if (dataSets) dataset = dataSets->getSessionData(-1);
  if (dataset) trial = dataset->getTrialqv(-1);
  if (trial) waveSet = trial->getFaceVirtChnlWave(packageID, 0);
  return waveSet ? 1 : 0;
}

// Counts the channels that pass isWkChnl: of 5 channels with 2 not good, goodOnly gives 3. An
// empty set brings up a message box, while a missing dataset returns 0 silently.
INT64 CVirtualSensorAnalyzWave::getWorkChnl(CFaceVirtChnlWaveqv* set) {
  if (!dataset) return 0;
  if (!set || set->GetSize() < 1 || set->getMaxSample(0) < 1) {
    AfxMessageBox("No Virtual wave or data !");
    return 0;
  }
  INT64 n = 0;
  for (INT_PTR i = 0; i < set->GetSize(); ++i)
    if (isWkChnl(set->channelAt(i), 0)) ++n;
  return n;
}

// The one channel filter for counting and for analysis. The two switches work independently, and
// with both off every non-null channel passes.
int CVirtualSensorAnalyzWave::isWkChnl(CVirtChnlWaveqv* channel, INT64) const {
  if (!channel) return 0;
  if (goodOnly && !channel->good) return 0;
  if (visibleOnly && !channel->shown) return 0;
  return 1;
}

int CVirtualSensorAnalyzWave::getSnsTimeData(CVirtChnlWaveqv* channel, INT64 from, INT64 to, double* out) const {
  if (!channel || !out || !channel->samples) return 1;
  // The range is inclusive and clipped to the channel's samples. out[0] belongs to the first
  // sample after clipping, not to from: from -5 to 3 writes samples 0 to 3 into out[0] to out[3].
  const INT64 first = std::max<INT64>(from, 0);
  const INT64 last = std::min<INT64>(to, channel->totalSamples - 1);
  for (INT64 t = first; t <= last; ++t) out[t - first] = channel->samples[t];
  return 1;
}

int CVirtualSensorAnalyzWave::updateProgress(int channelCount, int channelIndex) {
  if (!progressWnd) return 0;
  CString text;
  // With 20 trials, trial 3, 150 channels and channel 12 this reads "Statistic 20->3
  // (150->12)...".
  text.Format("%s %d->%d (%d->%d)...", analyzerName.GetString(), trialCount, currentTrial, channelCount,
              channelIndex);
  return setProInfo(text);
}

int CVirtualSensorAnalyzWave::setProInfo(CString text) {
  if (!progressWnd) return 0;
  if (afxui::isUiThread()) {
    if (!progressWnd->IsWindowVisible()) return 0;
    progressWnd->SetWindowText(text);
    return 1;
  }
  // A worker never touches the window: the caption goes to it as a posted copy.
  return settingsparts::postText(progressWnd->GetSafeHwnd(), kVsaProgressMessage, text) ? 1 : 0;
}

// ---- records ----

int CVirtualSensorAnalyzWaveqvStatistic::setRs2Param(const CRunStatistic& s, WAVE_PARAMX& p, int n) {
  p.kurtosis = s.Kurtosis();
  p.skewness = s.Skewness();
  p.variance = s.Variance();
  p.standardDeviation = s.StandardDeviation();
  p.valueTriple[0] = s.Min();
  p.valueTriple[1] = s.Mean();
  p.valueTriple[2] = s.Max();
  p.absTriple[0] = s.absMin();
  p.absTriple[1] = s.absMean();
  p.absTriple[2] = s.absMax();
  p.rms = s.Rms();
  // An n of -1 stores the number of samples pushed; any other n is stored as given. The group code
  // uses this to keep a number of channels in count instead of samples.
  p.count = n == -1 ? static_cast<int>(s.NumDataValues()) : n;
  return 1;
}

int CVirtualSensorAnalyzWaveqvStatistic::addRunStatistic2WaveParameters(const CRunStatistic& s, WAVE_PARAMX& p) {
  if (p.count < 1) {
    // Seeding from the first member keeps a group's extremes its members' own (a zero seed
    // would make every all-positive group's minimum 0).
    setRs2Param(s, p, 1);
    return 1;
  }
  // These measures are summed, and scaleWaveParameters has to turn the sums into means once the
  // last member is in. Channels with rms 2 and 4 leave 6 here, with count 2.
  p.kurtosis += s.Kurtosis();
  p.skewness += s.Skewness();
  p.variance += s.Variance();
  p.standardDeviation += s.StandardDeviation();
  p.valueTriple[1] += s.Mean();
  p.absTriple[1] += s.absMean();
  p.rms += s.Rms();
  // Extremes are compared, not summed, and take no part in the averaging: minima of -1 and -3
  // leave -3.
  if (s.Min() < p.valueTriple[0]) p.valueTriple[0] = s.Min();
  if (s.absMin() < p.absTriple[0]) p.absTriple[0] = s.absMin();
  if (s.Max() > p.valueTriple[2]) p.valueTriple[2] = s.Max();
  if (s.absMax() > p.absTriple[2]) p.absTriple[2] = s.absMax();
  p.count += 1;
  return 1;
}

int CVirtualSensorAnalyzWaveqvStatistic::scaleWaveParameters(WAVE_PARAMX& p, int n) {
  return CFaceVirtChnlWave7operator::scaleWaveParameters(p, n);
}

// Copies the whole record; an n of -1 keeps the count of the source, any other value replaces it.
int CVirtualSensorAnalyzWaveqvStatistic::setParam2Param(const WAVE_PARAMX& from, WAVE_PARAMX& to, int n) {
  to = from;
  to.count = n == -1 ? from.count : n;
  return 1;
}

// ---- one window over the channels ----

namespace {

// Groups 0 to 7 are chosen by sensor location and group 8 takes every analysed channel. The loops
// and tables below write the 8 out, so a change to this number has to be made there as well.
constexpr int kGroups = CFaceVirtChnlWave::kGroups;

// The ten values stand in the order of the channel table's heading, so the two must change
// together. The absolute mean, absTriple[1], is not among them.
CString measuresText(const WAVE_PARAMX& p) {
  CString values;
  // "%f" would print source moments in A·m (about 1e-9) as 0.000000: the measures would be lost.
  values.Format("%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g ", p.kurtosis, p.skewness, p.variance,
                p.standardDeviation, p.valueTriple[0], p.valueTriple[1], p.valueTriple[2], p.absTriple[0],
                p.absTriple[2], p.rms);
  return values;
}

// The group lines of the finders' tables, their labels spaced alike.
CString groupLine(int group, const WAVE_PARAMX& p) { return CFaceVirtChnlWave7operator::groupLineText(group, p); }

}  // namespace

CString CVirtualSensorAnalyzWaveqvStatistic03Chnl::groupTable(const WAVE_PARAMX* groups, bool brainAreas) const {
  CString text;
  if (leftRightOneRow) {
    text = brainAreas
               ? "\ngroup, Channels,Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, AbsMax, "
                 "Rms,  Group, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, "
                 "AbsMax, Rms \n"
               : "\nGroup, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, AbsMax, "
                 "Rms, Group, Channels, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, AbsMin, "
                 "AbsMax, Rms \n";
    // Neighbouring groups share a row: 0 with 1, 2 with 3, 4 with 5, 6 with 7. This is why the
    // heading above names its columns twice.
    for (int left = 0; left < 8; left += 2)
      text += groupLine(left, groups[left]) + groupLine(left + 1, groups[left + 1]) + "\n";
  } else {
    text = brainAreas ? "\nChannel_group, Total_Channel, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, "
                        "Max, AbsMin, AbsMax, Rms \n"
                      : "\nChannel_group,Total_Channel, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, "
                        "Max, AbsMin, AbsMax, Rms \n";
    for (int g = 0; g < 8; ++g) text += groupLine(g, groups[g]) + "\n";
  }
  // Group 8 has no partner, so it gets a row of its own in both layouts.
  text += groupLine(8, groups[8]) + "\n";
  return text;
}

// Merges the samples of a group's channels into one statistic, so differences between channels
// count: one channel constantly 1 and another constantly 3 give a variance above 0.
int CVirtualSensorAnalyzWaveqvStatistic03Chnl::analyzStatisticOnce(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv*,
                                                                  INT64 start, INT64 end) {
  return analyzeGroups(set, start, end, GroupMode::pooled);
}

// Takes the measures of each channel first and averages them over the group, so every channel
// weighs the same. Channels constantly 1 and constantly 3 give a variance of 0 here.
int CVirtualSensorAnalyzWaveqvStatistic03Chnl::analyzStatisticOnceP(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv*,
                                                                   INT64 start, INT64 end) {
  return analyzeGroups(set, start, end, GroupMode::meanOfMeasures);
}

// Pools like analyzStatisticOnce but picks the members by brain region, which needs
// coordinateProcess. Its group values go only into the result text, not into the set.
int CVirtualSensorAnalyzWaveqvStatistic03Chnl::analyzStatisticOnceX(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv*,
                                                                   INT64 start, INT64 end) {
  return analyzeGroups(set, start, end, GroupMode::brainArea);
}

int CVirtualSensorAnalyzWaveqvStatistic03Chnl::analyzeGroups(CFaceVirtChnlWaveqv* set, INT64 start, INT64 end,
                                                            GroupMode mode) {
  if (!set) return 0;
  analyzerName = "Statistic";
  const INT_PTR n = set->GetSize();
  if (n < 1) return 0;
  const bool areas = mode == GroupMode::brainArea;
  if (areas) {
    if (!coordinateProcess) return 0;
    // Every working channel holds its result record before anything is computed.
    for (INT_PTR j = 0; j < n; ++j) {
      CVirtChnlWaveqv* c = set->channelAt(j);
      // The same test as in the computing loop below; if they differed, a channel could be
      // computed without its record having been obtained.
      if (!isWkChnl(c, 0) || c->totalSamples < 1 || !c->samples) continue;
      CChnlWaveAnalyzedResultqv* result = c->getWaveAnalyzeResult(1, 0);
      if (!result || !result->getStatisticAnalyData(1)) return 0;
    }
  }
  std::unique_ptr<CRunStatistic[]> channels(new (std::nothrow) CRunStatistic[static_cast<size_t>(n)]);
  if (!channels) return 0;
  CRunStatistic pooled[kGroups];
  // Each count must start below 1, because addRunStatistic2WaveParameters takes that as the sign
  // to seed the record from its first member.
  WAVE_PARAMX means[kGroups];
  int members[kGroups] = {};

  const bool channelLines = showResults && !groupOnly;
  // Each pass starts a new text, so after statistic4Trials the text is that of the second pass,
  // the mean of measures.
  resultText.Empty();
  if (channelLines)
    resultText = "Channel_ID, Kurtosis, Skewness, Variance, Standard-deviation, Min, Mean, Max, absMin, absMax, Rms \n";

  int used = 0;
  analysedCount = 0;
  for (INT_PTR j = 0; j < n; ++j) {
    updateProgress(static_cast<int>(n), static_cast<int>(j));
    CVirtChnlWaveqv* c = set->channelAt(j);
    if (!isWkChnl(c, 0) || c->totalSamples < 1 || !c->samples) continue;
    // used moves on only for channels that passed the filter, so the statistics lie packed at the
    // front of an array sized for all n channels.
    CRunStatistic& s = channels[used++];
    const INT64 first = std::max<INT64>(start, 0);
    // end is inclusive and is clipped for each channel: a window of 100 to 999 on a channel of 500
    // samples reads 100 to 499.
    const INT64 last = std::min<INT64>(end, c->totalSamples - 1);
    for (INT64 t = first; t <= last; ++t) s.Push(c->samples[t]);
    for (int g = 0; g < kGroups; ++g) {
      if (g < 8) {
        // A channel without sensorParam has no location and cannot join groups 0 to 7, but it
        // still reaches group 8, which has no membership test.
        if (!c->sensorParam) continue;
        // Brain regions are numbered from 1 and groups from 0, so group 0 asks for region 1.
        const bool member = areas ? coordinateProcess->labelMe.pointInBrainRegion(g + 1, c->sensorParam->location) != 0
                                  : CFaceVirtChnlWave7operator::isInLobeGroup(c->sensorParam->location, g);
        if (!member) continue;
      }
      if (mode != GroupMode::meanOfMeasures) pooled[g] += s;
      else addRunStatistic2WaveParameters(s, means[g]);
      ++members[g];
    }
    // Only the pooled pass writes the channel's own record, and it hands the record's present
    // count back in to keep it.
    if (mode == GroupMode::pooled) setRs2Param(s, c->waveParam, c->waveParam.count);
    if (channelLines) {
      WAVE_PARAMX p;
      setRs2Param(s, p, -1);
      CString line;
      line.Format("%d  ", static_cast<int>(j));
      resultText += line + measuresText(p) + "\n";
    }
    analysedCount = used;
    // The stop is looked at after a channel is finished, so no channel is left half summed. The
    // groups are then built from the channels done so far and the call still returns 1.
    if (stopRequest.load()) break;
  }
  members[8] = analysedCount;

  WAVE_PARAMX groups[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    if (mode != GroupMode::meanOfMeasures) {
      setRs2Param(pooled[g], groups[g], members[g]);
    } else {
      groups[g] = means[g];
      scaleWaveParameters(groups[g], members[g]);
      // Set after the scaling, so that count ends as the number of member channels whatever the
      // scaling does to it.
      groups[g].count = members[g];
    }
  }
  if (!areas) {
    // The two kinds of group values have separate arrays, so the second pass of statistic4Trials
    // does not overwrite the first.
    WAVE_PARAMX* target = mode == GroupMode::pooled ? set->grpPooledParam : set->grpMeanParam;
    std::copy(groups, groups + kGroups, target);
    if (mode == GroupMode::meanOfMeasures) set->waveParamAll = groups[8];
  }

  if (showResults) {
    resultText += groupTable(groups, areas);
    CString caption;
    // Both ends belong to the window, hence the + 1: 100 to 199 gives "SAWave: 100 (100 199)".
    caption.Format("SAWave: %I64d (%I64d %I64d)", end - start + 1, start, end);
    if (dataset) {
      caption += " - " + dataset->getSessionName();
      resultText += caption;
    }
    resultCaption = caption;
    // With holdResultWindow set no window is opened here; the text and caption wait in resultText
    // and resultCaption.
    if (!holdResultWindow) resultInfo.showRichInfo(resultText, caption);
  }
  return 1;
}

int CVirtualSensorAnalyzWaveqvStatistic03ChnlSld::analyzStatisticSlid(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv*,
                                                                      INT64 start, INT64 end) {
  if (!set) return 0;
  analyzerName = "Statistic";
  analysedCount = 0;
  for (INT_PTR j = 0; j < set->GetSize(); ++j) {
    CVirtChnlWaveqv* c = set->channelAt(j);
    if (!isWkChnl(c, 0) || c->totalSamples < 1 || !c->samples) continue;
    CChnlWaveAnalyzedResultqv* result = c->getWaveAnalyzeResult(0, 0);
    if (!result || !result->getStatisticAnalyData(1)) return 0;
    if (!useSlidingWindow) {
      runStatistic.Clear();
      const INT64 first = std::max<INT64>(start, 0);
      const INT64 last = std::min<INT64>(end, c->totalSamples - 1);
      for (INT64 t = first; t <= last; ++t) runStatistic.Push(c->samples[t]);
    }
    ++analysedCount;
    if (stopRequest.load()) break;
  }
  return 1;
}

// ---- the windows of one set ----

int CVirtualSensorAnalyzWaveqvStatistic06Trl::statistic4Trials(CFaceVirtChnlWaveqv* set, CFaceVirtChnlWaveqv* set2,
                                                              int which) {
  if (!set) return 0;
  const INT64 length = set->getMaxSample(0);
  if (length < 1 || set->GetSize() < 1 || (which != 0 && which != 1)) return 0;
  const INT64 start = which == 0 ? windowStart : secondWindowStart;
  const INT64 end = which == 0 ? windowEnd : secondWindowEnd;
  // Both ends must lie in the data, 0 to 999 for a length of 1000. A window that sticks out is
  // refused here, before the clipping in analyzeGroups could shorten it.
  if (start < 0 || start >= length || end < 0 || end >= length || end < start) return 0;
  sliceCount = CMMathMisc::getSlice4SampleStepScale(end - start + 1, slideStep, slideWindow);
  // A single slice is the plain window. This clears the member itself, so sliding stays off for
  // the windows and trials that follow.
  if (sliceCount <= 1) useSlidingWindow = 0;
  // Statistics in sliding windows are not computed here; saying so keeps the set from counting
  // as analysed.
  if (sliceCount > 1 && useSlidingWindow) return 0;
  // Both passes are needed: this one fills the channel records and the pooled groups, the next the
  // averaged groups and waveParamAll. If this one fails, the next is not run.
  if (!analyzStatisticOnce(set, set2, start, end)) return 0;
  return analyzStatisticOnceP(set, set2, start, end);
}

// ---- runs ----

int CVirtualSensorAnalyzWaveqvStatisticqv::analyzWaveStatistSelectClass(CFaceVirtChnlWaveqv* set,
                                                                       CFaceVirtChnlWaveqv* set2) {
  if (!set) return 0;
  const INT64 length = set->getMaxSample(0);
  auto inside = [length](INT64 a, INT64 b) { return a >= 0 && a < length && b >= 0 && b < length; };
  if (!inside(windowStart, windowEnd)) return 0;
  // A second window that does not fit is dropped instead of failing the set; the first window
  // alone then decides the result.
  if (secondWindowOn && !inside(secondWindowStart, secondWindowEnd)) secondWindowOn = 0;
  int ok = statistic4Trials(set, set2, 0);
  // The call stands before && ok so that the second window is computed even when the first failed;
  // the set counts as analysed only if both succeed.
  if (secondWindowOn && !stopRequest.load()) ok = statistic4Trials(set, set2, 1) && ok;
  return ok;
}

int CVirtualSensorAnalyzWaveqvStatisticqv::_01analyzWaveStatistPrepare() {
  if (!updateMEGData() || !dataset) return 0;
  trialCount = dataset->getTotalTrial();
  currentTrial = dataset->getCurrentTrialIndx();
  firstTrial = 0;
  // A dataset with one trial is run as a single trial, whatever mode was chosen.
  if (trialCount == 1) trialMode = 0;
  workTrial = nullptr;
  if (rentWorkTrial && trialMode != 0) {
    // A rented trial has to go back to the dataset: _02analyzWaveStatistComplete returns it after
    // a run, and analyzWaveStatistic does so when it leaves early.
    workTrial = dataset->wkVtTrialRent(rentWorkTrialKey, true);
    if (!workTrial) return 0;
  }
  return 1;
}

int CVirtualSensorAnalyzWaveqvStatisticqv::_02analyzWaveStatistComplete() {
  if (dataset && workTrial) dataset->wkVtTrialReturn(workTrial);
  // Cleared so that the same trial cannot be returned twice.
  workTrial = nullptr;
  // Gives up the claim made in analyzWaveStatistic, so this function may be called only by a run
  // that holds it.
  if (dataset) dataset->setProcessing(0);
  return 1;
}

// Returns 1 for success, 0 for a failure reported with the general error text, and -1 for a
// failure whose own text is in outcome.
int CVirtualSensorAnalyzWaveqvStatisticqv::runTrials(CString& outcome) {
  if (trialMode == 0) {
    if (!trial) return 0;
    trialCount = 1;
    currentTrial = 0;
    if (!analyzWaveStatistSelectClass(waveSet, waveSet2)) return 0;
    outcome.Format("%s has been analyzed with %s  successfully!", trial->getTrialName().GetString(),
                   analyzerName.GetString());
    return 1;
  }
  if (trialMode == 1) {
    for (int i = firstTrial; i < trialCount; ++i) {
      // A stop ends the walk: going on would store one channel's statistics of every later trial.
      if (stopRequest.load()) break;
      currentTrial = i;
      CMDTrialqv* t = dataset->getTrialqv(i);
      CFaceVirtChnlWaveqv* set = t ? t->getFaceVirtChnlWave(packageID, 0) : nullptr;
      // A trial without this wave set, or one that fails, is passed over and the walk goes on: 20
      // trials with 3 failures give a computedCount of 17 and a successful run.
      if (set && analyzWaveStatistSelectClass(set, waveSet2)) ++computedCount;
    }
    outcome.Format("Total:%d successfully computed:%d with %s", trialCount, computedCount, analyzerName.GetString());
    // A run in which no trial could be analysed did not succeed.
    return computedCount > 0 ? 1 : 0;
  }
  if (trialMode == 2 && markers) {
    if (dataset->getTotalSample() <= 0) {
      outcome = "Computing cross-channel spectral data error!";
      return -1;
    }
    // The loop overwrites the window members, so the original bounds are kept here. Every shift
    // starts from them and shifts do not add up from mark to mark.
    const INT64 start = windowStart, end = windowEnd;
    const INT64 start2 = secondWindowStart, end2 = secondWindowEnd;
    __int64 lo = 0, hi = 0, mean = 0;
    if (shiftToMarks) markers->getTrgPtsShft2Syn(lo, hi, mean);
    const INT64 marks = markers->getTotalTrgMrkPts();
    // A stop ends the walk: going on would store one channel's statistics of every later trial.
    for (INT64 k = 0; k < marks && !stopRequest.load(); ++k) {
      const MarkTrigClass* mark = markers->getMarkPt(static_cast<int>(k));
      if (!mark || mark->trial < 0 || mark->trial >= trialCount) continue;
      const MarkTrigClass* before = k > 0 ? markers->getMarkPt(static_cast<int>(k - 1)) : nullptr;
      // Compares only with the mark just before in the list, which keeps the first of each run of
      // marks in one trial: marks in trials 0, 0, 1, 1, 1 leave the first and the third.
      if (onePerTrial && before && mark->trial == before->trial) continue;
      if (shiftToMarks) {
        // Moves the window by the mark's distance from mean: with mean 200, a mark at 350 turns
        // 100 to 299 into 250 to 449. If the first window is shifted out of the data, the mark is
        // not counted.
        const INT64 shift = mark->ptBegin - mean;
        windowStart = start + shift;
        windowEnd = end + shift;
        secondWindowStart = start2 + shift;
        secondWindowEnd = end2 + shift;
      }
      currentTrial = mark->trial;
      CMDTrialqv* t = dataset->getTrialqv(mark->trial);
      CFaceVirtChnlWaveqv* set = t ? t->getFaceVirtChnlWave(packageID, 0) : nullptr;
      if (set && analyzWaveStatistSelectClass(set, waveSet2)) ++computedCount;
    }
    // Puts the original windows back, also after a stop, so that the next run does not start from
    // the last mark's window.
    windowStart = start;
    windowEnd = end;
    secondWindowStart = start2;
    secondWindowEnd = end2;
    outcome.Format("%s trigger:%d :computed:%d with %s ", markers->getName().GetString(), static_cast<int>(marks),
                   computedCount, analyzerName.GetString());
    return computedCount > 0 ? 1 : 0;
  }
  // Reached with an unknown trialMode, and with mode 2 when there are no markers.
  AfxMessageBox("Selected trial-trigger error!");
  return 0;
}

// Prepare, claim, run and complete must come in this order. stopRequest is not cleared here, so
// the caller has to do it: a request left over ends a run over all trials before its first one.
int CVirtualSensorAnalyzWaveqvStatisticqv::analyzWaveStatistic() {
  if (!_01analyzWaveStatistPrepare()) {
    if (dataset && workTrial) dataset->wkVtTrialReturn(workTrial);
    workTrial = nullptr;
    return 0;
  }
  // Another worker holding the dataset keeps this run out of it.
  if (!dataset->claimProcessing()) {
    // Only the rented trial is given back. Calling _02analyzWaveStatistComplete here would also
    // lift the processing mark that another worker holds.
    if (workTrial) dataset->wkVtTrialReturn(workTrial);
    workTrial = nullptr;
    setProInfo("Computing spectral cross-channel data error!");
    return 0;
  }
  computedCount = 0;
  CString outcome;
  const int result = runTrials(outcome);
  // Runs whatever the result was, so a failed or stopped run also frees the dataset and the rented
  // trial.
  _02analyzWaveStatistComplete();
  // -1: a failure that has its own outcome text.
  if (result == -1) setProInfo(outcome);
  else setProInfo(result == 1 ? outcome : CString("Computing spectral cross-channel data error!"));
  return result == 1 ? 1 : 0;
}

// The arguments replace the analyzer's settings and stay in force after the run. window is the
// length of the sliding window, not a second window; slideStep keeps its value.
int CVirtualSensorAnalyzWaveqvStatisticqv::analyzWaveStatist4SlctWnd(INT64 start, INT64 end, INT64 window) {
  windowStart = start;
  windowEnd = end;
  slideWindow = window;
  return analyzWaveStatistic();
}
