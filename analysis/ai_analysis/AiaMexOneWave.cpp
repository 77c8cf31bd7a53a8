// The operations of CAiaMexOneWave, CAiaMexOneWaveqv and the criteria work area.
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/AiaCriteriaWork.h"
#include "analysis/ai_analysis/AiaWaveScan.h"
#include "analysis/ai_disease_manager/ChnlAiParam.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/settings/FilterDcLtSetting.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {
// The strength is the square in matchValue[1], so the sign plays no part: r = -0.9 counts 0.81 and
// beats r = 0.8 with 0.64. scanChannels or setMarkM2r must have filled it before removeShadowMark
// compares marks.
double strengthOf(const MarkTrigClass* p) { return p->matchValue[1]; }
}  // namespace

// The three filters are created on demand by the filter methods and owned here.
CAiaMexOneWave::~CAiaMexOneWave() {
  delete aiFilter;
  delete lowPassFilter;
  delete highPassFilter;
}

int CAiaMexOneWave::updateMEGData() {
  // Without a dataset list the dataset set earlier stays. The trial is read again in either case,
  // so a caller can rely on trial belonging to dataset afterwards, or being null.
  if (datasets) dataset = datasets->getSessionData(-1);
  trial = dataset ? dataset->getCurrentTrialPt() : nullptr;
  return trial ? 1 : 0;
}

// Type 1 takes MEG channels, type 2 EEG channels, any other type takes both and the rest. With
// visibleOnly set, a channel also needs a dataset that shows it, so without a dataset nothing is
// chosen.
bool CAiaMexOneWave::isChosenChannel(CMDTrialqv* t, int index, int chnlType) const {
  const CMDChannelqv* ch = t ? t->getChannel(index) : nullptr;
  if (!ch) return false;
  if (chnlType == 1 && !ch->isMEGChannel()) return false;
  if (chnlType == 2 && !ch->isEEGChannel()) return false;
  return !visibleOnly || (dataset && dataset->isShowChnl4Alltrials(index));
}

// Measures the absolute samples of the chosen channels together: values[0] is the smallest,
// values[2] the largest and values[1] the midpoint of the two, not the mean. Samples -3, 1 and 2
// give 1, 2 and 3. When no channel is chosen the values stay 0 and the result is still 1.
int CAiaMexOneWave02PrepareData::findDataParameters(CMDTrialqv* t, DATA_PARAMX* out, int chnlType) {
  if (!t || !out || !dataset) return 0;
  out->flag = 1;
  std::fill(std::begin(out->values), std::end(out->values), 0.0);
  if (t->getTotalChannel() <= 0 || !t->getChannel(0) || t->getChannel(0)->getTotalSample() <= 0) return 0;
  bool started = false;
  double lo = 0, hi = 0;
  for (int c = 0; c < t->getTotalChannel(); ++c) {
    if (!isChosenChannel(t, c, chnlType)) continue;
    const CMDChannelqv* ch = t->getChannel(c);
    const double* x = ch->getDataWave();
    if (!x) continue;
    for (INT64 i = 0; i < ch->getTotalSample(); ++i) {
      const double a = std::fabs(x[i]);
      // The first sample seeds both bounds; starting from 0 would pin the minimum at 0.
      if (!started) {
        lo = hi = a;
        started = true;
      }
      lo = std::min(lo, a);
      hi = std::max(hi, a);
    }
  }
  out->values[0] = lo;
  out->values[1] = (lo + hi) / 2;
  out->values[2] = hi;
  return 1;
}

// Rewrites the samples in place as their relative deviation from m: with m = 2 a sample of 3
// becomes 0.5. A second call would normalise the normalised values again. m = 0 is refused because
// it is the divisor.
int CAiaMexOneWave02PrepareData::poissonNormalizeTrial(CMDTrialqv* t, double m, int chnlType) {
  if (!t || m == 0 || !dataset || t->getTotalChannel() <= 0 || !t->getChannel(0) ||
      t->getChannel(0)->getTotalSample() <= 0)
    return 0;
  for (int c = 0; c < t->getTotalChannel(); ++c) {
    if (!isChosenChannel(t, c, chnlType)) continue;
    CMDChannelqv* ch = t->getChannel(c);
    double* x = ch->getDataWave();
    if (!x) continue;
    for (INT64 i = 0; i < ch->getTotalSample(); ++i) x[i] = (x[i] - m) / m;
  }
  return 1;
}

// Lays the band of the analyser's own filter over s, which is the caller's copy of a record's
// settings. Only the low-pass and high-pass switches and frequencies move; the method, power line
// and offset settings of s stay. Returns 0 and leaves s alone until setupFilterBp has set
// filterModified.
int CAiaMexOneWave02PrepareData::addModify2Filter(CFilterDcLtSettingqv* s) {
  if (!s || !aiFilter || !filterModified) return 0;
  const CFilterDcLtSettingqv* own = aiFilter->getFilterDcLtSettingqv();
  s->lowPassOn = own->lowPassOn;
  s->lowPassHz = own->lowPassHz;
  s->highPassOn = own->highPassOn;
  s->highPassHz = own->highPassHz;
  return 1;
}

int CAiaMexOneWave02PrepareData::setupFilterBp() {
  if (!manager) return 0;
  if (!aiFilter) aiFilter = new (std::nothrow) CMEGFilterqv;
  if (!aiFilter) return 0;
  COneWaveDiseaseqv* record = manager->getOneWaveDisease(-1);
  const CFilterDcLtSettingqv* own = record ? record->getFilterParam() : nullptr;
  // The question is asked only when an earlier setup would be lost; the first setup takes the
  // record's settings without asking.
  if (own && (!filterModified ||
              AfxMessageBox("Reset the modified filter setup with current AI item?!", MB_YESNO) == IDYES))
    *aiFilter->getFilterDcLtSettingqv() = *own;
  aiFilter->filterButterworthSettings(dataset, datasets, parent);
  // From now on addModify2Filter and setupCriteriaFilters take settings from aiFilter.
  filterModified = 1;
  return 1;
}

int CAiaMexOneWave::removeShadowMark(CMarkerData* marks, INT64 minDistance) {
  if (!marks || minDistance <= 0) return 0;
  // The marks are examined in list order, and each one still there when its turn comes deletes
  // every weaker mark that begins less than minDistance from it. So a mark examines when no
  // earlier examiner near it is stronger, and a mark stays when no examiner near it is
  // stronger. Both are range-maximum queries over the begin samples: O(n log n) in place of
  // comparing every mark with every other and shifting the array at every deletion.
  CPtrArray& points = marks->m_arrMarkPts;
  const INT_PTR n = points.GetSize();
  // Sorted, distinct begins give each begin a slot, so marks that begin at the same sample share
  // one leaf of the tree.
  std::vector<INT64> begins;
  begins.reserve(static_cast<size_t>(n));
  for (INT_PTR i = 0; i < n; ++i)
    if (const MarkTrigClass* p = marks->pointAt(i)) begins.push_back(p->ptBegin);
  std::sort(begins.begin(), begins.end());
  begins.erase(std::unique(begins.begin(), begins.end()), begins.end());
  // A power of two makes the tree complete, with the leaves at size .. 2 * size - 1 and the root
  // at 1.
  size_t size = 1;
  while (size < begins.size()) size *= 2;
  const double none = -std::numeric_limits<double>::infinity();
  std::vector<double> tree(2 * size, none);
  // Updates the leaf and then each parent by halving the index, so every range holding the slot
  // sees the new maximum. The index reaches 0 after the root, which ends the loop.
  auto raise = [&](size_t at, double value) {
    for (at += size; at >= 1; at /= 2) tree[at] = std::max(tree[at], value);
  };
  // The largest strength of an examiner beginning less than minDistance from begin.
  auto strongestNear = [&](INT64 begin) {
    // The wider type keeps begin - minDistance and begin + minDistance from overflowing near the
    // ends of INT64.
    const __int128 lo = static_cast<__int128>(begin) - minDistance, hi = static_cast<__int128>(begin) + minDistance;
    // Both limits are exclusive. For begin 500 and minDistance 100 the slots cover begins 401 to
    // 599; marks at 400 and 600 are exactly minDistance away and do not compete.
    size_t l = static_cast<size_t>(std::upper_bound(begins.begin(), begins.end(), lo,
                                                    [](__int128 v, INT64 b) { return v < b; }) - begins.begin());
    size_t r = static_cast<size_t>(std::lower_bound(begins.begin(), begins.end(), hi,
                                                    [](INT64 b, __int128 v) { return b < v; }) - begins.begin());
    double best = none;
    // Climbs from the leaves over the half-open range l .. r. An odd l is a right child whose
    // parent reaches outside the range, so it is taken alone and passed; an odd r likewise gives
    // up the node just before it. An empty range returns minus infinity, which beats no mark.
    for (l += size, r += size; l < r; l /= 2, r /= 2) {
      if (l & 1) best = std::max(best, tree[l++]);
      if (r & 1) best = std::max(best, tree[--r]);
    }
    return best;
  };
  // Expects a begin that is in the list; the begin of every non-null mark is.
  auto slot = [&](INT64 begin) {
    return static_cast<size_t>(std::lower_bound(begins.begin(), begins.end(), begin) - begins.begin());
  };
  // Works out who examines. With minDistance 100 and marks at 0 (0.9), 50 (0.5) and 120 (0.4), the
  // first examines, the second is beaten and never enters the tree, and the third finds no
  // examiner between 20 and 220 and stays, although the deleted mark was stronger and near.
  for (INT_PTR i = 0; i < n; ++i) {
    const MarkTrigClass* p = marks->pointAt(i);
    if (!p || strongestNear(p->ptBegin) > strengthOf(p)) continue;
    // A NaN strength is weaker and stronger than nothing: it deletes no mark.
    if (!std::isnan(strengthOf(p))) raise(slot(p->ptBegin), strengthOf(p));
  }
  // Empty entries and the weaker marks go; the rest keep their order. A backup list that runs
  // alongside the marks loses the same entries.
  CPtrArray& backup = marks->m_arrBkMarkPts;
  // The entries are paired by index, so a backup list of another length cannot be matched and is
  // left as it is.
  const bool backupAlike = backup.GetSize() == n;
  INT_PTR kept = 0;
  for (INT_PTR i = 0; i < n; ++i) {
    MarkTrigClass* p = marks->pointAt(i);
    // The query is repeated because a stronger mark later in the list may have become an examiner
    // after this one was looked at. Comparing with > lets equal strengths stay side by side.
    if (p && !(strongestNear(p->ptBegin) > strengthOf(p))) {
      // Survivors slide down in the same array. kept never exceeds i, so no entry is overwritten
      // before it has been read.
      points.SetAt(kept, p);
      if (backupAlike) backup.SetAt(kept, backup.GetAt(i));
      ++kept;
      continue;
    }
    // The lists hold plain pointers, so the marks are deleted here; SetSize then only drops the
    // stale tail.
    delete p;
    if (backupAlike) delete static_cast<MarkTrigClass*>(backup.GetAt(i));
  }
  if (kept < n) {
    points.SetSize(kept);
    points.FreeExtra();
    if (backupAlike) {
      backup.SetSize(kept);
      backup.FreeExtra();
    }
    // The current index must not point past the shortened list: -1 when it is empty, else at most
    // the last mark.
    if (kept == 0)
      marks->m_nCurrentPt = -1;
    else if (marks->m_nCurrentPt >= kept)
      marks->m_nCurrentPt = kept - 1;
  }
  return 1;
}

// Scales matchValue[2] by the largest magnitude in the list: values 2 and -4 give 0.5 and -1 in
// matchValue[0], and 0.25 and 1 in matchValue[1]. The strengths are therefore relative to this one
// list. When every value is 0 nothing is written and 0 is returned, which avoids a division by 0.
int CAiaMexOneWave::setMarkM2r(CMarkerData* marks) {
  if (!marks || marks->getTotalTrgMrkPts() == 0) return 0;
  double largest = 0;
  for (INT_PTR k = 0; k < marks->m_arrMarkPts.GetSize(); ++k)
    if (const MarkTrigClass* p = marks->pointAt(k)) largest = std::max(largest, std::fabs(p->matchValue[2]));
  if (!(largest > 0)) return 0;
  for (INT_PTR k = 0; k < marks->m_arrMarkPts.GetSize(); ++k) {
    if (MarkTrigClass* p = marks->pointAt(k)) {
      p->matchValue[0] = p->matchValue[2] / largest;
      p->matchValue[1] = p->matchValue[0] * p->matchValue[0];
    }
  }
  return 1;
}

// Converts sample positions to milliseconds relative to the trigger: sample 500 at 1000 Hz with
// 100 ms before the trigger becomes 400 ms. Samples ahead of the trigger get negative times. The
// count returned includes empty entries.
int CAiaMexOneWave::setMarkLatency(CMarkerData* marks, double rate, double preTriggerMs) {
  if (!marks || !(rate > 0)) return 0;
  for (INT_PTR k = 0; k < marks->m_arrMarkPts.GetSize(); ++k) {
    if (MarkTrigClass* p = marks->pointAt(k)) {
      p->timeBegin = static_cast<double>(p->ptBegin) * 1000.0 / rate - preTriggerMs;
      p->timeEnd = static_cast<double>(p->ptEnd) * 1000.0 / rate - preTriggerMs;
    }
  }
  return static_cast<int>(marks->m_arrMarkPts.GetSize());
}

int CAiaMexOneWave::setMarkLatency(CMarkerData* marks) {
  if (!marks || !dataset) return 0;
  return setMarkLatency(marks, dataset->getSampleRate(), dataset->getPreTrigMsc());
}

CAiaMexOneWave09File::~CAiaMexOneWave09File() { delete criteriaWork; }

// Derives the sample counts from the item's seconds and cycles at this rate and stores them in the
// item. They hold for that rate only, so scanTrialCriteria calls this again for each trial. On
// failure the item keeps its former sizes.
int CAiaMexOneWave09File::setCriteriaSizes(CKbMeWaveCriteria* item, double rate) {
  if (!item || !item->filterSetting) return 0;
  AiaCriteriaSizes sz;
  if (!aiaCriteriaSizes(rate, item->solveSeconds, item->wndCycles, item->meanFreq, item->gapCycles,
                        item->filterSetting->highPassHz, sz))
    return 0;
  item->solveSize = static_cast<INT32>(sz.solveSize);
  item->wndSeconds = sz.wndSeconds;
  item->wndSize = static_cast<INT32>(sz.wndSize);
  item->gapSeconds = sz.gapSeconds;
  item->gapSize = static_cast<INT32>(sz.gapSize);
  return 1;
}

// Makes the three filters of the detection share one set of settings: aiFilter passes the band,
// lowPassFilter has its high-pass switched off and highPassFilter its low-pass. fs refers to the
// item's own settings, so a switch turned on here stays on in the record. Must run before
// prepareCriteriaFilters, which refuses to work without all three filters.
int CAiaMexOneWave09File::setupCriteriaFilters(CKbMeWaveCriteria* item) {
  if (!item || !item->filterSetting) return 0;
  CFilterDcLtSettingqv& fs = *item->filterSetting;
  if ((!fs.highPassOn || !fs.lowPassOn) &&
      AfxMessageBox("High- and Low-Pass filters must be on!, Turn On ?", MB_YESNO) == IDYES) {
    fs.highPassOn = 1;
    fs.lowPassOn = 1;
  }
  // Equal frequencies pass here but are refused by scanTrialCriteria.
  if (fs.highPassHz > fs.lowPassHz) {
    AfxMessageBox("High-pass (low-cut) must be smaller than Low-pass (high-cut) for filtering!");
    return 0;
  }
  for (CMEGFilterqv** f : {&aiFilter, &lowPassFilter, &highPassFilter}) {
    if (!*f) *f = new (std::nothrow) CMEGFilterqv;
    if (!*f) return 0;
  }
  // Takes the power line and offset settings of a modified filter, while the band stays the
  // item's. This has to come before the assignment to aiFilter below, because own refers to the
  // very settings that it overwrites.
  if (filterModified) {
    const CFilterDcLtSettingqv& own = *aiFilter->getFilterDcLtSettingqv();
    fs.powerNoiseOn = own.powerNoiseOn;
    fs.powerLineHz = own.powerLineHz;
    fs.powerLineWidthHz = own.powerLineWidthHz;
    fs.powerLineChoice = own.powerLineChoice;
    fs.powerHarmonics = own.powerHarmonics;
    fs.dcOffsetAfter = own.dcOffsetAfter;
    fs.offsetBaseRange = own.offsetBaseRange;
    fs.rangeStartSample = own.rangeStartSample;
    fs.rangeEndSample = own.rangeEndSample;
  }
  *aiFilter->getFilterDcLtSettingqv() = fs;
  *lowPassFilter->getFilterDcLtSettingqv() = fs;
  lowPassFilter->getFilterDcLtSettingqv()->highPassOn = 0;
  *highPassFilter->getFilterDcLtSettingqv() = fs;
  highPassFilter->getFilterDcLtSettingqv()->lowPassOn = 0;
  return 1;
}

namespace {
// The coefficients of the filter's method for n samples at rate R, as a dataset run of the filter
// prepares them. A filter with nothing switched on, or nothing that can be designed, leaves its
// samples as they are.
void prepareFilter(CMEGFilterqv& f, double rate, INT64 n) {
  CFilterDcLtSettingqv& s = *f.getFilterDcLtSettingqv();
  // The rate and length go in before the coefficients are computed, and must be set again when a
  // trial of another rate or length follows.
  s.sampleRateHz = rate;
  s.totalSamples = n;
  switch (s.filterAlgorithm) {
    case CMEGFilter::methodBasic:
      f.setComputeCoefMoveAvrg();
      break;
    case CMEGFilter::methodButterworth:
      if (f.setCheckButterworthFilterCoeff()) f.computeCoefButterworth();
      break;
    default:
      break;  // aiFilterC refuses the method with its message
  }
}

// The returned function holds only the pointer, so the filter must outlive it; the analyser owns
// the filters and keeps them until it is destroyed. Any result of aiFilterC other than 1 counts as
// a failure.
AiaCriteriaFilter runThrough(CMEGFilterqv* f) {
  // aiFilterC copies its input before it filters, so the raw samples are only read.
  return [f](const double* in, double* out, int64_t n) { return f->aiFilterC(const_cast<double*>(in), out, n) == 1; };
}
}  // namespace

// Prepares the filters that setupCriteriaFilters configured for trials of n samples and wraps them
// for aiaCriteriaScan. The functions in out use the analyser's filters directly, so preparing for
// another length changes what functions handed out earlier do.
int CAiaMexOneWave09File::prepareCriteriaFilters(double rate, INT64 n, AiaCriteriaFilters& out) {
  if (!aiFilter || !lowPassFilter || !highPassFilter || !(rate > 0) || n <= 0) return 0;
  for (CMEGFilterqv* f : {aiFilter, lowPassFilter, highPassFilter}) prepareFilter(*f, rate, n);
  out.lowPass = runThrough(lowPassFilter);
  out.bandPass = runThrough(aiFilter);
  out.highPass = runThrough(highPassFilter);
  return 1;
}

void CAiaMexOneWave09File::criteriaLimits(const CKbMeWaveCriteria& item, AiaCriteriaLimits& out) const {
  out.ampLow = item.ampLow;
  out.fdomLow = item.fdomLow;
  out.prodLow = item.prodLow;
  // A gap of 30 samples and a window of 40 give a minimum distance of 70. Widening before the
  // addition keeps the sum from overflowing 32 bits.
  out.minDistance = static_cast<int64_t>(item.gapSize) + item.wndSize;
  out.maxEvents = maxEvents;
}

// Appends to the comment rather than replacing it, so a second call on the same marker would
// repeat the three lines. The window and gap sizes are those setCriteriaSizes last stored in the
// item.
void CAiaMexOneWave09File::describeCriteriaMarks(CMarkerData* marks, const AiaCriteriaStats& st,
                                                 const CKbMeWaveCriteria& item) {
  if (!marks) return;
  CString line;
  line.Format("Data min:%f mean%f max:%f sum:%f sample:%I64d \n", st.min, st.mean, st.max, st.sum,
              static_cast<INT64>(st.number));
  marks->m_strComments += line;
  line.Format("Criteria Amp:%f->%f Fdom:%f->%f Prod:%f->%f \n", item.ampLow, item.ampHigh, item.fdomLow,
              item.fdomHigh, item.prodLow, item.prodHigh);
  marks->m_strComments += line;
  line.Format("Wnd Cycs:%d Gap Cycs%d Wnd Siz:%d SolvSiz:%d Gap Size:%d \n", item.wndCycles, item.gapCycles,
              item.wndSize, item.solveSize, item.gapSize);
  marks->m_strComments += line;
}

// With create 0 this only looks, and may return null; with create set, null means the allocation
// failed. The analyser keeps ownership. aiMatch2Criteria does not create the area itself and
// returns 0 while there is none.
AI_CRITERIA_WORK* CAiaMexOneWaveqv::getCriteriaWork(int create) {
  if (create && !criteriaWork) criteriaWork = new (std::nothrow) AI_CRITERIA_WORK;
  return criteriaWork;
}


void AI_CRITERIA_WORK::releaseArrays() {
  // Assigning fresh objects gives the memory back, whereas clearing a vector would keep its
  // capacity.
  signals = AiaCriteriaSignals();
  cycles = std::vector<double>();
  other = std::vector<double>();
}

int AI_CRITERIA_WORK::allocArrays(INT64 n) {
  if (n <= 0) return 0;
  // For an unchanged length the arrays and their contents stay, so a caller that needs zeros calls
  // clearArrays as well.
  if (n != signals.count) releaseArrays();
  try {
    if (!signals.resize(n)) return 0;
    cycles.resize(static_cast<size_t>(n));
    other.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    // Leaves no half-sized set behind: after running out of memory every array is empty and count
    // is 0.
    releaseArrays();
    return 0;
  }
  return 1;
}

void AI_CRITERIA_WORK::dropTrialsToAdd() {
  // Entries may be null, since aiMatch2Criteria nulls each trial the dataset has taken; deleting
  // null does nothing.
  for (CMDTrialqv* t : trialsToAdd) delete t;
  trialsToAdd.clear();
}

int AI_CRITERIA_WORK::clearArrays() {
  if (signals.count <= 0) return 0;
  AiaCriteriaSignals& s = signals;
  for (auto* v : {&s.lowPassed, &s.bandPassed, &s.peakVal, &s.envelope, &s.turnCount, &s.bandDiff, &s.lowDiff,
                  &s.amp, &s.fdom, &s.prod, &cycles, &other})
    std::fill(v->begin(), v->end(), 0.0);
  std::fill(s.peakIdx.begin(), s.peakIdx.end(), 0);
  std::fill(s.peakSign.begin(), s.peakSign.end(), 0);
  return 1;
}

namespace {
// Appends a point of trialIndex on channel, samples begin .. end, with its times; null on failure.
MarkTrigClass* addPoint(CMarkerData* marks, int trialIndex, int channel, INT64 begin, INT64 end, double rate,
                        double preTriggerMs) {
  const int k = marks->addClassifyTrial(trialIndex, channel, begin, end, rate, preTriggerMs);
  return k >= 0 ? marks->pointAt(k) : nullptr;
}

// The trial's sample count when it has channels, a first channel and more samples than L; else 0.
INT64 scannableLength(CMDTrialqv* t, INT64 L) {
  if (!t || t->getTotalChannel() <= 0 || !t->getChannel(0)) return 0;
  const INT64 N = t->getChannel(0)->getTotalSample();
  return N > 0 && N - L > 0 ? N : 0;
}

// Lists the channel indices in rising order. t must not be null; the callers have scannableLength
// check it first.
std::vector<int> chosenChannels(const CAiaMexOneWave& a, CMDTrialqv* t, int chnlType) {
  std::vector<int> channels;
  for (int c = 0; c < t->getTotalChannel(); ++c)
    if (a.isChosenChannel(t, c, chnlType)) channels.push_back(c);
  return channels;
}
}  // namespace

// Pairs each usable channel's samples with its index, so that a hit can be traced back to its
// channel. Fails only when the rate is unknown; an empty out is no failure. t must have a first
// channel.
bool CAiaMexOneWave03WaveMatch::scanInputs(CMDTrialqv* t, const std::vector<int>& channels,
                                           std::vector<AiaScanChannel>& out, double& rate) const {
  rate = dataset ? dataset->getSampleRate() : 0;
  if (!(rate > 0)) return false;
  // The first channel sets the length for the whole scan. A shorter channel is left out, as the
  // scan would read past its end; a longer one is scanned up to N.
  const INT64 N = t->getChannel(0)->getTotalSample();
  for (int c : channels) {
    const CMDChannelqv* ch = t->getChannel(c);
    if (ch && ch->getDataWave() && ch->getTotalSample() >= N) out.push_back({ch->getDataWave(), c});
  }
  return true;
}

// Returns -1 when no channel is current or the current one does not suit the type; the
// active-channel scans then return 0.
int CAiaMexOneWave03WaveMatch::suitedCurrentChannel(CMDTrialqv* t, int chnlType) {
  const int current = t->getCurntChnlIndx();
  const CMDChannelqv* ch = current >= 0 ? t->getChannel(current) : nullptr;
  if (!ch) return -1;
  const bool suits = chnlType == 1 ? ch->isMEGChannel() : chnlType == 2 ? ch->isEEGChannel() : !ch->isMEGChannel();
  return suits ? current : -1;
}

// Slides the template over the given channels and adds a mark of L samples for each hit. minR and
// maxR are handed to every scan of a run and so are shared by all its trials and records. With no
// usable channel it adds nothing and still returns 1, so the run goes on.
int CAiaMexOneWave03WaveMatch::scanChannels(CMDTrialqv* t, int trialIndex, CMarkerData* marks,
                                            const CChnlAiParamqv& params, const std::vector<int>& channels,
                                            bool acceptEqual) {
  std::vector<AiaScanChannel> scan;
  double rate = 0;
  if (!scanInputs(t, channels, scan, rate)) return 0;
  const INT64 L = params.count;
  std::vector<AiaTemplateHit> hits;
  if (!scan.empty()) {
    const AiaTemplate tpl{params.centered, L, params.sd};
    if (!aiaTemplateScan(scan.data(), static_cast<int>(scan.size()), t->getChannel(0)->getTotalSample(), tpl,
                         threshold, acceptEqual, hits, minR, maxR))
      return 0;
  }
  // dataset is not null here: scanInputs succeeds only with one.
  const double preTrigger = dataset->getPreTrigMsc();
  for (const AiaTemplateHit& h : hits) {
    MarkTrigClass* p = addPoint(marks, trialIndex, h.channel, h.start, h.start + L, rate, preTrigger);
    if (!p) return 0;
    p->matchValue[0] = h.r;
    // The square is the strength removeShadowMark compares.
    p->matchValue[1] = h.r * h.r;
    p->matchValue[2] = 0;
  }
  return 1;
}

// Compares all chosen channels of a trial with the template; a null t means the member trial. The
// comment of the marker is replaced at each trial, so it describes the last one scanned.
int CAiaMexOneWave03WaveMatch::aiaTrial(CMDTrialqv* t, int trialIndex, CMarkerData* marks, CChnlAiParamqv* params,
                                        int chnlType) {
  if (!t) t = trial;
  if (!marks || !params || !params->centered || !scannableLength(t, params->count)) return 0;
  if (!scanChannels(t, trialIndex, marks, *params, chosenChannels(*this, t, chnlType), false)) return 0;
  marks->m_strComments.Format("AI for MEG sensor :threshold%0.3f Size:%I64d visibleC:%d", threshold, params->count,
                              visibleOnly);
  return 1;
}

// Compares only the current channel and, unlike aiaTrial, accepts a correlation equal to the
// threshold and does not fall back on the member trial: a null t returns 0.
int CAiaMexOneWave03WaveMatch::aiaActSns(CMDTrialqv* t, int trialIndex, CMarkerData* marks, CChnlAiParamqv* params,
                                         int chnlType) {
  if (!marks || !params || !params->centered || !scannableLength(t, params->count)) return 0;
  const int current = suitedCurrentChannel(t, chnlType);
  if (current < 0 || !scanChannels(t, trialIndex, marks, *params, {current}, true)) return 0;
  marks->m_strComments.Format("AI for MEG sensor: Threshold%0.3f Size:%I64d VisibleC:%d", threshold, params->count,
                              visibleOnly);
  return 1;
}

int CAiaMexOneWave03WaveMatch::scanStatistics(CMDTrialqv* t, int trialIndex, CMarkerData* marks[3],
                                              CKbMeStatisticqv& item, const std::vector<int>& channels,
                                              bool oneChannel) {
  std::vector<AiaScanChannel> scan;
  double rate = 0;
  if (!scanInputs(t, channels, scan, rate)) return 0;
  AiaStatLimits lim;
  item.getStatParam(lim.threshold, lim.kurtosis, lim.skewness);
  lim.sdFactor = item.sdFactor;
  lim.dualWindow = item.dualWindow != 0;
  // A test runs only when the item asks for it and the caller gave a marker for its hits. marks,
  // hits and limits share one order: SD peak, kurtosis, skewness.
  lim.useSdPeak = item.useSdPeak && marks[AiaStatSdPeak];
  lim.useKurtosis = item.useKurtosis && marks[AiaStatKurtosis];
  lim.useSkewness = item.useSkewness && marks[AiaStatSkewness];
  const INT64 W = item.statB.nValues;
  std::vector<AiaStatHit> hits[3];
  if (!scan.empty() && !aiaStatisticsScan(scan.data(), static_cast<int>(scan.size()),
                                          t->getChannel(0)->getTotalSample(), W, lim, oneChannel, hits))
    return 0;
  const double preTrigger = dataset->getPreTrigMsc();
  const double limits[3] = {lim.threshold, lim.kurtosis, lim.skewness};
  for (int test = 0; test < 3; ++test) {
    if (!marks[test]) continue;
    for (const AiaStatHit& h : hits[test]) {
      MarkTrigClass* p = addPoint(marks[test], trialIndex, h.channel, h.start, h.start + W, rate, preTrigger);
      if (!p) return 0;
      // Only the raw value is stored here. matchValue[0] and matchValue[1] need the largest value
      // of all trials, so setMarkM2r fills them once the run has ended.
      p->matchValue[2] = h.value;
    }
    marks[test]->m_strComments.Format("AI for MEG sensor :threshold%0.3f Size:%I64d visibleC:%d", limits[test], W,
                                      visibleOnly);
  }
  return 1;
}

// Runs the statistics on all chosen channels, taking the member trial for a null t. The window is
// statB.nValues samples and the trial must be longer than that. A marker may be null, which leaves
// out its test.
int CAiaMexOneWave03WaveMatch::aiaStatTrial(CMDTrialqv* t, int trialIndex, CMarkerData* sdPeakMarks,
                                            CMarkerData* kurtosisMarks, CMarkerData* skewnessMarks,
                                            CKbMeStatisticqv* item, int chnlType) {
  if (!t) t = trial;
  if (!item || !scannableLength(t, item->statB.nValues)) return 0;
  CMarkerData* marks[3] = {sdPeakMarks, kurtosisMarks, skewnessMarks};
  return scanStatistics(t, trialIndex, marks, *item, chosenChannels(*this, t, chnlType), false);
}

int CAiaMexOneWave03WaveMatch::aiaStatActSns(CMDTrialqv* t, int trialIndex, CMarkerData* sdPeakMarks,
                                             CMarkerData* kurtosisMarks, CMarkerData* skewnessMarks,
                                             CKbMeStatisticqv* item, int chnlType) {
  if (!item || !scannableLength(t, item->statB.nValues)) return 0;
  const int current = suitedCurrentChannel(t, chnlType);
  if (current < 0) return 0;
  CMarkerData* marks[3] = {sdPeakMarks, kurtosisMarks, skewnessMarks};
  return scanStatistics(t, trialIndex, marks, *item, {current}, true);
}

// Filters one trial with the record's settings, overlaid by the user's modified band. The settings
// are a copy, so the record keeps its own rate and band. The samples change, so callers that need
// them back go through filteredScan.
int CAiaMexOneWave02PrepareData::matchFilter(COneWaveDiseaseqv* record, CMEGDataqv* data, int trialIndex) {
  if (!record || !data) return 0;
  if (!aiFilter) aiFilter = new (std::nothrow) CMEGFilterqv;
  if (!aiFilter) return 0;
  const CFilterDcLtSettingqv* own = record->getFilterParam();
  if (!own) return 0;
  CMDTrialqv* t = data->getTrialqv(trialIndex);
  if (!t || t->getTotalChannel() <= 0 || !t->getChannel(0)) return 0;
  // The record's settings were made at the sample's rate: the trial is filtered at its own.
  CFilterDcLtSettingqv settings = *own;
  addModify2Filter(&settings);
  settings.sampleRateHz = data->getSampleRate();
  settings.totalSamples = t->getChannel(0)->getTotalSample();
  // The filter works on the dataset's current trial.
  const int current = data->getCurrentTrialIndx();
  // The current trial is switched for the filter call only and put back at once, so the caller's
  // selection survives.
  data->setCurrentTrialIndx(trialIndex);
  aiFilter->aiFilterS(&settings, datasets, data, trialIndex, 0, parent);
  data->setCurrentTrialIndx(current);
  return 1;
}

namespace {
const char kNoSample[] = "No AI Knowledge database? Please pick a sample or open a knowledge file! ";
const char kNoStatistic[] = "No statistical parameters!?";
// Nothing here is a trained model: every class the analyser files says that its diagnoses are
// a suggestion, not a diagnosis.
const char kSuggestion[] = "Suggestion: ";

// The samples of a trial's channels, kept while a comparison filters the trial and put back after.
class TrialSamples {
 public:
  explicit TrialSamples(CMDTrialqv* t) : m_trial(t) {
    for (int c = 0; t && c < t->getTotalChannel(); ++c) {
      const CMDChannelqv* ch = t->getChannel(c);
      const double* x = ch ? ch->getDataWave() : nullptr;
      // A channel without samples gets an empty entry, which keeps the index in m_saved equal to
      // the channel index.
      m_saved.emplace_back(x ? std::vector<double>(x, x + ch->getTotalSample()) : std::vector<double>());
    }
  }
  ~TrialSamples() {
    for (int c = 0; m_trial && c < static_cast<int>(m_saved.size()) && c < m_trial->getTotalChannel(); ++c) {
      CMDChannelqv* ch = m_trial->getChannel(c);
      // Samples go back only where the channel still has the length that was saved, so the copy
      // cannot run past its array.
      if (ch && ch->getDataWave() && ch->getTotalSample() == static_cast<INT64>(m_saved[c].size()))
        std::copy(m_saved[c].begin(), m_saved[c].end(), ch->getDataWave());
    }
  }
  TrialSamples(const TrialSamples&) = delete;
  TrialSamples& operator=(const TrialSamples&) = delete;

 private:
  CMDTrialqv* m_trial;
  std::vector<std::vector<double>> m_saved;
};

void describeRecord(CMarkerDataqv* marks, COneWaveDiseaseqv* record, double rate) {
  marks->m_dSampleRate = rate;
  marks->m_strName = record->name;
  marks->m_nAiModelID = record->uid;
  marks->m_strDiseaseNames = CString(kSuggestion) + record->getAllDiseaseName();
  marks->m_strDiseaseInfo = record->getAllDiseaseInfo();
}

// All records, or the current one alone.
std::vector<COneWaveDiseaseqv*> recordsToCompare(CManageOneWaveDiseaseqv* m, bool all) {
  // A null manager, or no current record, gives an empty list, which the callers report with a
  // message.
  std::vector<COneWaveDiseaseqv*> out;
  if (!m) return out;
  if (!all) {
    if (COneWaveDiseaseqv* r = m->getOneWaveDisease(-1)) out.push_back(r);
    return out;
  }
  for (int k = 0; k < m->getTotalAiKnowledgeItem(); ++k)
    if (COneWaveDiseaseqv* r = m->getOneWaveDisease(k)) out.push_back(r);
  return out;
}

// The cast is unchecked, so the kind must match Item: 0 goes with the wave sample, 1 with the
// statistic and 2 with the criteria. A record without an item, or with one of another kind, gives
// null and is passed over.
template <class Item>
Item* itemOf(COneWaveDiseaseqv* r, int kind) {
  return r && r->kbItem && r->kbItem->kbType == kind ? static_cast<Item*>(r->kbItem) : nullptr;
}
}  // namespace

// Calls body for every trial, or for the current one alone, and stops at the first 0. dataset must
// be set. The range is fixed before the loop, so body must not add or remove trials; trials made
// by the criteria detection wait in trialsToAdd for this reason. The member trial is left at the
// last one visited.
int CAiaMexOneWave03WaveMatch::eachTrialToAnalyse(const std::function<int(CMDTrialqv*, int)>& body) {
  const int first = allTrials ? 0 : dataset->getCurrentTrialIndx();
  const int last = allTrials ? dataset->getTotalTrial() - 1 : first;
  for (int k = first; k <= last; ++k) {
    CMDTrialqv* t = dataset->getTrialqv(k);
    if (!t) continue;
    trial = t;
    if (!body(t, k)) return 0;
  }
  return 1;
}

int CAiaMexOneWave03WaveMatch::filteredScan(COneWaveDiseaseqv* record, int trialIndex,
                                            const std::function<int()>& scan) {
  // Has to be built before matchFilter changes the samples. Its destructor puts them back after
  // scan has returned, so the next record filters the original samples and not this record's
  // output.
  const TrialSamples keep(dataset->getTrialqv(trialIndex));
  matchFilter(record, dataset, trialIndex);
  return scan();
}

int CAiaMexOneWave03WaveMatch::aiMatch2SampleWaveX() {
  // A run starts with an empty correlation range; otherwise the extremes of an earlier run would
  // show up in m_dAiThreshold.
  minR = maxR = 0;
  return allItems ? aiMatch2AllSampleWaves(nullptr) : aiMatch2ActSampleWaves(nullptr);
}

int CAiaMexOneWave03WaveMatch::aiMatch2AllSampleWaves(CMEGDataqv* data) {
  if (!data) updateMEGData();
  else dataset = data;
  if (!manager || manager->getTotalAiKnowledgeItem() <= 0) return 0;
  return matchSampleRecords(recordsToCompare(manager, true));
}

int CAiaMexOneWave03WaveMatch::aiMatch2ActSampleWaves(CMEGDataqv* data) {
  if (!data) updateMEGData();
  else dataset = data;
  return matchSampleRecords(recordsToCompare(manager, false));
}

// Prepares one Run per usable record, scans every trial for each, and only then thins and files
// the markers. Until filing, the unique pointers own everything, so an early return frees the
// marks and leaves the dataset's marker list as it was.
int CAiaMexOneWave03WaveMatch::matchSampleRecords(const std::vector<COneWaveDiseaseqv*>& records) {
  if (!dataset || !(dataset->getSampleRate() > 0)) return 0;
  const double rate = dataset->getSampleRate();
  struct Run {
    COneWaveDiseaseqv* record;
    CKbMeWaveSampleqv* item;
    std::unique_ptr<CChnlAiParamqv> params;
    std::unique_ptr<CMarkerDataqv> marks;
  };
  std::vector<Run> runs;
  for (COneWaveDiseaseqv* r : records) {
    CKbMeWaveSampleqv* item = itemOf<CKbMeWaveSampleqv>(r, 0);
    if (!item) continue;
    // One record that cannot be matched to this rate ends the whole run, before anything is
    // scanned.
    if (!item->matchSamplingRate(rate)) return 0;
    std::unique_ptr<CChnlAiParamqv> params(item->getPearsonParam(1));
    if (!params) continue;
    // The Run now deletes the parameters, so the item must not keep a pointer to them.
    item->pearson = nullptr;
    std::unique_ptr<CMarkerDataqv> marks(new (std::nothrow) CMarkerDataqv);
    if (!marks) return 0;
    runs.push_back({r, item, std::move(params), std::move(marks)});
  }
  if (runs.empty()) {
    AfxMessageBox(kNoSample);
    return 0;
  }
  const int scanned = eachTrialToAnalyse([&](CMDTrialqv* t, int k) {
    for (Run& run : runs) {
      const int ok = filteredScan(run.record, k, [&] {
        return activeOnly ? aiaActSns(t, k, run.marks.get(), run.params.get(), run.item->chnlType)
                          : aiaTrial(t, k, run.marks.get(), run.params.get(), run.item->chnlType);
      });
      if (!ok) return 0;
    }
    return 1;
  });
  if (!scanned) return 0;
  for (Run& run : runs) {
    // Hits that begin less than one template length apart overlap, and only the strongest should
    // stay. This waits until all trials are scanned, since the whole list is compared.
    removeShadowMark(run.marks.get(), run.params->count);
    describeRecord(run.marks.get(), run.record, rate);
    // Holds the strongest correlation of the run, not the limit used: a range of -0.8 to 0.6 gives
    // 0.8. All markers of a run get the same value.
    run.marks->m_dAiThreshold = std::max(std::fabs(minR), std::fabs(maxR));
    if (dataset->getAiMarkWave2Disease()->addMarker(run.marks.get()) < 0) return 0;
    // Given up only after addMarker has accepted it; on a failure the unique pointer still deletes
    // the marker. Markers filed before the failure stay.
    run.marks.release();
  }
  return 1;
}

int CAiaMexOneWave03WaveMatch::aiMatch2AllStatistics() {
  updateMEGData();
  if (!manager || manager->getTotalAiKnowledgeItem() <= 0) return 0;
  return matchStatisticRecords(recordsToCompare(manager, true));
}

int CAiaMexOneWave03WaveMatch::aiMatch2ActStatistic() {
  updateMEGData();
  return matchStatisticRecords(recordsToCompare(manager, false));
}

// Follows matchSampleRecords, but with up to three markers per record, one for each test the item
// uses. A null marker stands for an unused test all the way down to scanStatistics.
int CAiaMexOneWave03WaveMatch::matchStatisticRecords(const std::vector<COneWaveDiseaseqv*>& records) {
  if (!dataset || !(dataset->getSampleRate() > 0)) return 0;
  const double rate = dataset->getSampleRate();
  struct Run {
    COneWaveDiseaseqv* record;
    CKbMeStatisticqv* item;
    std::unique_ptr<CMarkerDataqv> marks[3];
  };
  std::vector<Run> runs;
  for (COneWaveDiseaseqv* r : records) {
    CKbMeStatisticqv* item = itemOf<CKbMeStatisticqv>(r, 1);
    if (!item) continue;
    Run run{r, item, {}};
    const INT32 use[3] = {item->useSdPeak, item->useKurtosis, item->useSkewness};
    for (int test = 0; test < 3; ++test) {
      if (!use[test]) continue;
      run.marks[test].reset(new (std::nothrow) CMarkerDataqv);
      if (!run.marks[test]) return 0;
    }
    runs.push_back(std::move(run));
  }
  if (runs.empty()) {
    AfxMessageBox(kNoStatistic);
    return 0;
  }
  const int scanned = eachTrialToAnalyse([&](CMDTrialqv* t, int k) {
    for (Run& run : runs) {
      // With no test in use there is nothing to find, so the copying and filtering of the trial is
      // saved.
      if (!run.marks[0] && !run.marks[1] && !run.marks[2]) continue;
      const int ok = filteredScan(run.record, k, [&] {
        CMarkerData* m[3] = {run.marks[0].get(), run.marks[1].get(), run.marks[2].get()};
        return activeOnly ? aiaStatActSns(t, k, m[0], m[1], m[2], run.item, run.item->chnlType)
                          : aiaStatTrial(t, k, m[0], m[1], m[2], run.item, run.item->chnlType);
      });
      if (!ok) return 0;
    }
    return 1;
  });
  if (!scanned) return 0;
  for (Run& run : runs) {
    for (auto& marks : run.marks) {
      if (!marks) continue;
      // Must come before removeShadowMark: the statistic hits carry no strength until
      // matchValue[1] is filled.
      setMarkM2r(marks.get());
      removeShadowMark(marks.get(), run.item->statB.nValues);
      describeRecord(marks.get(), run.record, rate);
      if (dataset->getAiMarkWave2Disease()->addMarker(marks.get()) < 0) return 0;
      marks.release();
    }
  }
  return 1;
}

// Detects events in one trial and adds them to the three markers. criteriaWork must exist and
// setupCriteriaFilters must have run, as aiMatch2Criteria sees to. The statistics in the work area
// go into the scan and come back out, so they run on from trial to trial.
int CAiaMexOneWave09File::scanTrialCriteria(CMDTrialqv* t, int trialIndex, CMarkerData* const marks[3], int chnlType,
                                            CKbMeWaveCriteria* item) {
  if (!item || !item->filterSetting || !dataset || !t) return 0;
  const CFilterDcLtSettingqv& fs = *item->filterSetting;
  const double R = dataset->getSampleRate();
  // The upper edge must lie below half the sampling rate: at 1000 Hz a low-pass of 500 Hz is
  // refused.
  if (fs.lowPassHz <= fs.highPassHz || fs.lowPassHz >= R / 2 || R < item->minSampleRate) {
    AfxMessageBox("Filter settings and sampling-rate error!?");
    return 0;
  }
  if (t->getTotalChannel() <= 0 || !t->getChannel(0)) return 0;
  // Backup samples are preferred to the displayed ones where a channel has them; count and pointer
  // must come from the same source.
  const auto rawOf = [](const CMDChannelqv* ch, INT64& n) -> const double* {
    n = ch->hasBkData() ? ch->getBkDataSample() : ch->getTotalSample();
    return ch->hasBkData() ? ch->getBkData() : ch->getDataWave();
  };
  INT64 n = 0;
  rawOf(t->getChannel(0), n);
  if (n <= 0 || !setCriteriaSizes(item, R)) return 0;
  AiaCriteriaFilters filters;
  if (!prepareCriteriaFilters(R, n, filters)) return 0;
  std::vector<AiaCriteriaChannelIn> channels;
  const int first = activeOnly ? t->getCurntChnlIndx() : 0;
  const int last = activeOnly ? first : t->getTotalChannel() - 1;
  // Without a current channel, first and last are -1 and the loop runs from 0 to -1, that is not
  // at all.
  for (int c = std::max(first, 0); c <= last; ++c) {
    if (!isChosenChannel(t, c, chnlType)) continue;
    INT64 count = 0;
    const double* raw = rawOf(t->getChannel(c), count);
    // The filters are prepared for n samples, so a channel of another length is left out.
    if (raw && count == n) channels.push_back({raw, c});
  }
  AI_CRITERIA_WORK& work = *criteriaWork;
  const int shownSignal = work.showSignal;
  std::unique_ptr<CMDTrialqv> made;
  if (shownSignal > 0 && work.saveToTrials) {
    CString title;
    title.Format("%s AP%dData", t->getTrialName(), shownSignal);
    made.reset(dataset->makeInitTrial(t, n, 9, CString(), title));
    if (!made) return 0;
  }
  // A borrowed pointer that tells copySignal2Trial where to write. made still owns the trial, so
  // the pointer is cleared on every way out below.
  work.newTrial = made.get();
  if (!channels.empty()) {
    AiaCriteriaLimits limits;
    criteriaLimits(*item, limits);
    // Working on copies leaves the totals of the earlier trials unchanged when this scan fails.
    AiaCriteriaStats stats[3] = {work.ampStats, work.fdomStats, work.prodStats};
    std::vector<std::vector<double>> shown;
    const bool scanned = aiaCriteriaScan(channels.data(), static_cast<int>(channels.size()), n, filters,
                                         item->wndSize, limits, trialIndex, marks, stats, 1, shownSignal,
                                         made ? &shown : nullptr);
    if (!scanned) {
      work.newTrial = nullptr;
      return 0;
    }
    work.ampStats = stats[0];
    work.fdomStats = stats[1];
    work.prodStats = stats[2];
    // shown follows the order of the scanned channels, not the trial's numbering, so the index is
    // looked up: if only channels 2 and 5 were scanned, shown[1] goes to channel 5.
    for (size_t c = 0; made && c < shown.size(); ++c) copySignal2Trial(channels[c].index, shown[c]);
  }
  work.newTrial = nullptr;
  // The trial waits here instead of joining the dataset while its trials are still being visited.
  if (made) work.trialsToAdd.push_back(made.release());
  return 1;
}

int CAiaMexOneWave09File::copySignal2Trial(int channelIndex, const std::vector<double>& signal) {
  CMDTrialqv* target = criteriaWork ? criteriaWork->newTrial : nullptr;
  CMDChannelqv* ch = target ? target->getChannel(channelIndex) : nullptr;
  double* x = ch ? ch->getDataWave() : nullptr;
  if (!x) return 0;
  // Copies no more than the shorter of the two holds; any samples beyond that keep their values.
  const INT64 count = std::min<INT64>(ch->getTotalSample(), static_cast<INT64>(signal.size()));
  std::copy(signal.begin(), signal.begin() + count, x);
  return 1;
}

// Completes and files the amplitude, frequency domain and product markers, each with the
// statistics of the same index. If filing fails, the markers already filed stay and owned deletes
// the rest. item must be the record's own item, because its sizes and limits go into the comments.
int CAiaMexOneWave09File::finishCriteriaMarkers(std::unique_ptr<CMarkerDataqv> (&owned)[3],
                                                COneWaveDiseaseqv* record, CKbMeWaveCriteria& item) {
  const double rate = dataset->getSampleRate();
  const AiaCriteriaStats* stats[3] = {&criteriaWork->ampStats, &criteriaWork->fdomStats, &criteriaWork->prodStats};
  // Plain pointers are kept because owned is emptied during filing, while the marks are still
  // counted afterwards.
  CMarkerDataqv* marks[3] = {owned[0].get(), owned[1].get(), owned[2].get()};
  for (int k = 0; k < 3; ++k) {
    marks[k]->m_dSampleRate = rate;
    setMarkM2r(marks[k]);
    describeRecord(marks[k], record, rate);
    describeCriteriaMarks(marks[k], *stats[k], item);
    setMarkLatency(marks[k]);
    if (dataset->getAiMarkWave2Disease()->addMarker(marks[k]) < 0) return 0;
    owned[k].release();  // the manager deletes it now
  }
  // The offer to learn comes only when all three markers are empty.
  if (marks[0]->getTotalTrgMrkPts() + marks[1]->getTotalTrgMrkPts() + marks[2]->getTotalTrgMrkPts() == 0 &&
      AfxMessageBox("No mark? would like to learn to adjust the parameters?", MB_YESNO) == IDYES)
    learnCriteriaRecord(record, item);
  return 1;
}

// Adds a copy of the record whose limits come from the run just made: the low limit is the mean
// and the high limit the maximum of each statistic. A mean of 3 and a maximum of 6 give ampLow 3
// and ampHigh 6. The record that was used stays as it is.
int CAiaMexOneWave09File::learnCriteriaRecord(COneWaveDiseaseqv* record, const CKbMeWaveCriteria& item) {
  if (!manager || !record || !criteriaWork) return 0;
  // The record's archive copies it whole: its item with the filter settings and its diseases.
  auto learned = std::make_unique<COneWaveDiseaseqv>();
  try {
    // Declared before both archives, so it outlives them.
    CMemFile file;
    CArchive out(&file, CArchive::store);
    if (!record->serialize(out)) return 0;
    // Closing flushes the archive's buffer into the file; reading before that could find it
    // incomplete.
    out.Close();
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    if (!learned->serialize(in)) return 0;
    in.Close();
  } catch (CException&) {
    return 0;
  }
  auto* copy = itemOf<CKbMeWaveCriteriaqv>(learned.get(), 2);
  if (!copy) return 0;
  *copy = static_cast<const CKbMeWaveCriteriaqv&>(item);
  const AI_CRITERIA_WORK& w = *criteriaWork;
  copy->ampLow = w.ampStats.mean;
  copy->ampHigh = w.ampStats.max;
  copy->fdomLow = w.fdomStats.mean;
  copy->fdomHigh = w.fdomStats.max;
  copy->prodLow = w.prodStats.mean;
  copy->prodHigh = w.prodStats.max;
  learned->checkInitUID();
  // The manager's list takes over the record, so learned lets go of it.
  manager->records.Add(learned.release());
  return 1;
}

// Runs the criteria detection with the current record: sets up the filters, clears the last run's
// results, scans the trials, adds the built trials and files the markers. The work area must have
// been made with getCriteriaWork(1) beforehand.
int CAiaMexOneWave09File::aiMatch2Criteria() {
  // Without a dataset this run only takes the list's current one; the next run proceeds.
  if (!dataset) {
    updateMEGData();
    return 0;
  }
  if (!criteriaWork || !dataset || !(dataset->getSampleRate() > 0)) return 0;
  COneWaveDiseaseqv* record = manager ? manager->getOneWaveDisease(-1) : nullptr;
  auto* item = itemOf<CKbMeWaveCriteria>(record, 2);
  if (!item) {
    AfxMessageBox("No HFO creteria!?");
    return 0;
  }
  // Done once per run, because it may ask the user; the coefficients are computed per trial in
  // scanTrialCriteria.
  if (!setupCriteriaFilters(item)) return 0;
  std::unique_ptr<CMarkerDataqv> owned[3];
  CMarkerData* marks[3];
  for (int k = 0; k < 3; ++k) {
    owned[k].reset(new (std::nothrow) CMarkerDataqv);
    if (!owned[k]) return 0;
    marks[k] = owned[k].get();
  }
  // The statistics add up over all trials of a run, so they start empty; otherwise the comments
  // and learned limits would mix in earlier runs.
  criteriaWork->ampStats.reset();
  criteriaWork->fdomStats.reset();
  criteriaWork->prodStats.reset();
  criteriaWork->dropTrialsToAdd();
  if (!eachTrialToAnalyse(
          [&](CMDTrialqv* t, int k) { return scanTrialCriteria(t, k, marks, item->chnlType, item); })) {
    // A failed run leaves nothing behind: the built trials are deleted here and the markers by
    // owned.
    criteriaWork->dropTrialsToAdd();
    return 0;
  }
  // The trials of the shown signal; the dataset gives each its own name and file as it adds it.
  for (CMDTrialqv*& made : criteriaWork->trialsToAdd) {
    if (!dataset->addTrial(made, 1)) continue;  // left to dropTrialsToAdd
    // The dataset owns the trial now; the null keeps dropTrialsToAdd from deleting it.
    made = nullptr;
  }
  criteriaWork->dropTrialsToAdd();
  // Adding a trial makes it the current one and may release the analysed trials.
  trial = dataset->getCurrentTrialPt();
  // Filed last, when the trials have been added, so a failure there does not undo them.
  return finishCriteriaMarkers(owned, record, *item);
}
