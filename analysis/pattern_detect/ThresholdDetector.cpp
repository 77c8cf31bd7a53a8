// The threshold detector: work channels, segment statistics, estimation, detection, run and
// the ".tdp" parameter archive.
#include "analysis/pattern_detect/ThresholdDetector.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "analysis/pattern_detect/MarkSearch.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

// The version tag belongs to the field order in serialize20130502. A changed layout needs its own
// tag and its own reader, or files written with this tag would be read out of step.
constexpr int kTdpVersion = 20130502;
// Scan positions between two looks at the stop request.
constexpr INT64 kStopEvery = 4096;

const char* kNoChannel = "No qualified sensor/channel?!";

}  // namespace

// ---- Base ----

CThresholdDetector::CThresholdDetector() {
  // Every record carries its own position from the start, so a record that was never estimated
  // still names its criterion, in memory and in the archive.
  for (int k = 0; k < 9; ++k) m_records[k].index = k;
}

// Fetches data and trial anew before each estimate or run, since both may have changed in between.
// With m_list set, m_data is replaced even when the list yields null; without a list, the m_data
// already held is used. Returns 1 only when both pointers are set, so callers may use them without
// further tests.
int CThresholdDetector::updateMEGData() {
  if (m_list) m_data = m_list->getSessionData(-1);
  if (!m_data) return 0;
  m_trial = m_data->getTrialqv(-1);
  return m_trial ? 1 : 0;
}

// The flags are tested before the kind. With m_visibleOnly or m_goodOnly set and no m_data, a
// channel is refused, as the flag cannot be looked up. A kind outside 0 to 3 accepts every channel
// that passed the flags.
int CThresholdDetector::isWorkChnl(int channelIndex, CMDChannelqv* channel) {
  if (!channel) return 0;
  if (m_visibleOnly && !(m_data && m_data->isShowChnl4Alltrials(channelIndex))) return 0;
  if (m_goodOnly && !(m_data && m_data->isGoodChnl4Alltrials(channelIndex))) return 0;
  switch (m_channelKind) {
    case 0: return channel->isMEGChannel() ? 1 : 0;
    case 1: return channel->isEEGChannel() ? 1 : 0;
    case 2: return channel->isIeegChannel() ? 1 : 0;
    case 3: return channel->isSeegChannel() ? 1 : 0;
    default: return 1;
  }
}

// Changes value in place and also returns it. The upper limit is applied last, so it wins when low
// lies above high: value 1 with low 3 and high 2 ends as 2.
INT64 CThresholdDetector::checkCorrect(INT64& value, INT64 low, INT64 high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

// The criterion is clamped to the nine records, so an index of 12 reads record 8 rather than
// memory past the array. The result is 1 in every case and does not tell whether the record was
// ever estimated.
int CThresholdDetector::getThreshold(double& thresholdMin, double& thresholdMax) {
  const ThresholdCriterion& r = m_records[std::clamp(m_criterion, 0, 8)];
  thresholdMin = r.thresholdMin;
  thresholdMax = r.thresholdMax;
  return 1;
}

// Files a mark reaching m_silent samples to either side of the sample. With a rate of 1000, a
// pre-trigger of 100 and m_silent 50, sample 500 gives points 450 to 550 and times 350 to 450 ms.
// Returns 0 without markers, when the allocation fails, or when the set is full and no mark is
// offered for replacement.
int CThresholdDetector::addMark(int trialIndex, int channelIndex, INT64 sample, double value,
                                CMarkerDataqv* markers) {
  if (!markers) return 0;
  const INT64 W = m_silent;
  auto fill = [&](MarkTrigClass* m) {
    m->trial = trialIndex;
    m->channel = channelIndex;
    m->ptBegin = sample - W;
    m->ptEnd = sample + W;
    m->timeBegin = static_cast<double>(m->ptBegin) * 1000.0 / m_addMarkRate - m_addMarkPreTrig;
    m->timeEnd = static_cast<double>(m->ptEnd) * 1000.0 / m_addMarkRate - m_addMarkPreTrig;
    m->matchValue[0] = value;
    // The square makes strength independent of sign; slot 1 is the one named to findSmallMk below.
    m->matchValue[1] = value * value;
  };
  if (m_addMarkCount < m_maxMarks) {
    auto* m = new (std::nothrow) MarkTrigClass;
    if (!m) return 0;
    fill(m);
    markers->m_arrMarkPts.Add(m);
    ++m_addMarkCount;
    return 1;
  }
  // A full set does not grow: the mark returned is overwritten in place and m_addMarkCount stays
  // as it is.
  MarkTrigClass* weakest = markers->findSmallMk(1, value * value);
  if (!weakest) return 0;
  fill(weakest);
  return 1;
}

// Both ends belong to the segment, so e must not lie before s or the count would be zero or
// negative. The divisor is n, not n - 1: samples 1 and 3 have mean 2 and variance 1. The stats are
// overwritten on each call and hold the last segment measured.
double CThresholdDetector::segmentVariance(SegmentStats& stats, const double* x, INT64 s, INT64 e) {
  const INT64 n = e - s + 1;
  double sum = 0.0;
  for (INT64 i = s; i <= e; ++i) sum += x[i];
  const double mean = sum / static_cast<double>(n);
  double squares = 0.0;
  for (INT64 i = s; i <= e; ++i) squares += (x[i] - mean) * (x[i] - mean);
  stats.count = n;
  stats.sum = sum;
  stats.mean = mean;
  stats.variance = squares / static_cast<double>(n);
  return stats.variance;
}

double CThresholdDetector::segmentMeanSquaredStep(const double* x, INT64 s, INT64 e) {
  double sum = 0.0;
  // Each step reads the following sample, so the loop ends one short of e. The sum is then divided
  // by the number of samples: 0, 2, 0 gives (4 + 4) / 3, about 2.67, and a single sample gives 0.
  for (INT64 i = s; i < e; ++i) sum += (x[i + 1] - x[i]) * (x[i + 1] - x[i]);
  return sum / static_cast<double>(e - s + 1);
}

double CThresholdDetector::segmentMeanAbs(const double* x, INT64 s, INT64 e) {
  double sum = 0.0;
  for (INT64 i = s; i < e; ++i) sum += std::fabs(x[i]);
  return sum / static_cast<double>(e - s + 1);
}

// ---- Estimation ----

namespace {

// Running minimum and maximum; the first value sets both.
struct Extremes {
  // Tells "no value seen" from a true extreme of 0, which lo and hi alone could not show.
  bool any = false;
  double lo = 0.0, hi = 0.0;
  void add(double v) {
    if (!any) {
      lo = hi = v;
      any = true;
    } else {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
};

// A positive sample count is also what clampedRange depends on, since its upper limit is samples -
// 1.
bool trialUsable(CMDTrialqv* trial) {
  return trial && trial->getTotalSample(-1) > 0 && trial->getTotalChannel() > 0 && trial->getAllChannelPt();
}

// A channel the detector works on: its index, samples, their count and name. A channel may hold
// fewer samples than the trial's current channel; positions past its end are not its own.
struct WorkChannel {
  // The channel's number within the trial, which goes into the marks. It differs from the position
  // in the work list as soon as a channel is left out.
  int index;
  // Borrowed from the channel and not freed here; the list must not outlive the trial's sample
  // data.
  const double* x;
  INT64 samples;
  CString name;
};

// Collects the channels once per scan, in ascending channel order, so the inner loops need neither
// filter nor null tests. The order matters: it decides which of two equally loud channels rmsAt
// names, and the order in which events at one position reach fileEvent.
std::vector<WorkChannel> workChannels(CThresholdDetector& d, CMDTrialqv* trial) {
  std::vector<WorkChannel> work;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (d.isWorkChnl(c, ch) && ch->getDataWave())
      work.push_back(WorkChannel{c, ch->getDataWave(), ch->getTotalSample(), trial->getChannelName(c)});
  }
  return work;
}

// The dataset's selection held inside a trial of T samples, end excluded.
void selectionIn(CMEGDataqv* data, INT64 T, INT64& first, INT64& last) {
  // A selection from -20 to 1200 in a trial of 1000 samples becomes 0 to 1000. One lying wholly
  // outside leaves first at or above last, and the callers' loops then do not run.
  data->getSelect(first, last);
  first = std::max<INT64>(first, 0);
  last = std::min<INT64>(last, T);
}

// The root mean square at sample p over the channels holding it, and the position in work of the
// one with the largest square (the first of equals); false when no channel holds p.
bool rmsAt(const std::vector<WorkChannel>& work, INT64 p, double& rms, int& loudest) {
  // Starting below zero lets a channel with the value 0 still become the loudest. With values 3
  // and -4 and a third channel too short for p, the sum is 25 over 2 channels, so rms is about
  // 3.54 and loudest is 1.
  double sum = 0.0, best = -1.0;
  int n = 0;
  loudest = 0;
  for (size_t u = 0; u < work.size(); ++u) {
    if (p >= work[u].samples) continue;
    const double sq = work[u].x[p] * work[u].x[p];
    sum += sq;
    ++n;
    if (sq > best) {
      best = sq;
      loudest = static_cast<int>(u);
    }
  }
  if (n == 0) return false;
  rms = std::sqrt(sum / static_cast<double>(n));
  return true;
}

}  // namespace

int CThresholdDetector01GetThreshold::finishEstimate(int k, double minimum, double maximum) {
  const double peak = std::max(std::fabs(minimum), std::fabs(maximum));
  ThresholdCriterion& r = m_records[k];
  r.estimated = 1;
  r.index = k;
  r.start = m_start;
  r.end = m_end;
  r.sampleRate = m_data->getSampleRate();
  r.preTrig = m_data->getPreTrigMsc();
  r.thresholdMax = peak;
  r.thresholdMin = peak * m_scale;
  r.limitMax = m_limitMax;
  // The estimated criterion becomes the chosen one, so the next run measures by the same method
  // the thresholds were derived from.
  m_criterion = k;
  return 1;
}

// Takes its range from the dataset's selection, unlike the RMS and window estimates, which start
// from m_start. It may show a message box, as the other estimates do, whereas the detection
// methods below show none.
int CThresholdDetector01GetThreshold::getThreshold4DetectAmpAllSns(double& minimum, double& maximum) {
  if (!updateMEGData() || !trialUsable(m_trial)) return 0;
  minimum = maximum = 0.0;
  const INT64 T = m_trial->getTotalSample(-1);
  INT64 first = 0, last = 0;
  selectionIn(m_data, T, first, last);
  Extremes ex;
  // The limit is taken per channel, as a short channel may end before the selection does.
  for (const WorkChannel& w : workChannels(*this, m_trial))
    for (INT64 p = first; p < std::min(last, w.samples); ++p) ex.add(w.x[p]);
  // Reached both when no channel qualifies and when the selection covers no sample of those that
  // do. The outputs stay 0 and the record is left unchanged.
  if (!ex.any) {
    AfxMessageBox(CString(kNoChannel));
    return 0;
  }
  minimum = ex.lo;
  maximum = ex.hi;
  return finishEstimate(0, minimum, maximum);
}

int CThresholdDetector01GetThreshold::getThreshold4DetectAmpActSns(double& minimum, double& maximum) {
  if (!updateMEGData() || !m_trial || m_trial->getTotalSample(-1) <= 0) return 0;
  CMDChannelqv* ch = m_trial->getChannel(-1);
  if (!ch) return 0;
  const int index = m_trial->getCurntChnlIndx();
  // Shows the reason and yields the 0 to return, so each check below stops at the first condition
  // the channel misses.
  auto fail = [](const char* text) {
    AfxMessageBox(CString(text));
    return 0;
  };
  if (m_visibleOnly && !m_data->isShowChnl4Alltrials(index)) return fail("The selected channel is not visiable!?");
  if (m_goodOnly && !m_data->isGoodChnl4Alltrials(index)) return fail("The selected channel is bad!?");
  if (m_channelKind == 0 && !ch->isMEGChannel()) return fail("The selected channel is not MEG!");
  if (m_channelKind == 1 && !ch->isEEGChannel()) return fail("The selected channel is not EEG!");
  if (m_channelKind == 2 && !ch->isIeegChannel()) return fail("The selected channel is not ECoG/iEEG");
  if (m_channelKind == 3 && !ch->isSeegChannel()) return fail("The selected channel is not SEEG!?");
  const double* x = ch->getDataWave();
  if (!x) return 0;
  minimum = maximum = 0.0;
  const INT64 T = m_trial->getTotalSample(-1);
  INT64 first = 0, last = 0;
  selectionIn(m_data, T, first, last);
  Extremes ex;
  for (INT64 p = first; p < last; ++p) ex.add(x[p]);
  minimum = ex.lo;
  maximum = ex.hi;
  return finishEstimate(0, minimum, maximum);
}

int CThresholdDetector01GetThreshold::getThreshold4DetectRmsAllSns(double& minimum, double& maximum) {
  if (!updateMEGData() || !trialUsable(m_trial)) return 0;
  minimum = maximum = 0.0;
  const INT64 T = m_trial->getTotalSample(-1);
  // Here the end is included, hence the cut to T - 1.
  const INT64 start = std::max<INT64>(m_start, 0), end = std::min<INT64>(m_end, T - 1);
  const std::vector<WorkChannel> work = workChannels(*this, m_trial);
  Extremes ex;
  for (INT64 p = start; p <= end; ++p) {
    // The mean runs over the channels holding this sample, as in the detection.
    double rms = 0.0;
    int loudest = 0;
    // One sample held by no channel ends the whole estimate, even after earlier samples were
    // measured; the outputs are then still 0 and no record is written.
    if (!rmsAt(work, p, rms, loudest)) {
      AfxMessageBox(CString(kNoChannel));
      return 0;
    }
    ex.add(rms);
  }
  minimum = ex.lo;
  maximum = ex.hi;
  return finishEstimate(1, minimum, maximum);
}

// Shared by criteria 2, 3 and 4. Slides a window of W + 1 samples, s to s + W, one sample at a
// time and takes the extremes over all windows and channels.
int CThresholdDetector01GetThreshold::windowEstimate(int k, double& minimum, double& maximum) {
  if (!updateMEGData() || !trialUsable(m_trial)) return 0;
  minimum = maximum = 0.0;
  const INT64 T = m_trial->getTotalSample(-1);
  const INT64 W = std::max<INT64>(m_silent, 0), h = W / 2;
  if (k != 2 && T - (W - h) <= 0) return 0;
  const std::vector<WorkChannel> work = workChannels(*this, m_trial);
  Extremes ex;
  // The condition amounts to s < T - W, so the last window ends on the trial's last sample. With T
  // 1000 and W 101, h is 50, the last s is 898 and its window covers 898 to 999.
  for (INT64 s = std::max<INT64>(m_start, 0); s + h < T - (W - h); ++s) {
    // Only the channels holding the whole window [s, s + W] contribute, as in the detection.
    bool contributed = false;
    for (const WorkChannel& w : work) {
      if (s + W >= w.samples) continue;
      // These are the same functions the detection calls, over the same W + 1 samples. A change to
      // one measure thus reaches thresholds and detected values alike; measuring differently in
      // only one place would make them incomparable.
      const double v = k == 2 ? segmentVariance(m_stats, w.x, s, s + W)
                       : k == 3 ? segmentMeanSquaredStep(w.x, s, s + W)
                                : segmentMeanAbs(w.x, s, s + W);
      ex.add(v);
      contributed = true;
    }
    if (!contributed) {
      AfxMessageBox(CString(kNoChannel));
      return 0;
    }
  }
  minimum = ex.lo;
  maximum = ex.hi;
  return finishEstimate(k, minimum, maximum);
}

int CThresholdDetector01GetThreshold::getThreshold4DetectVrnAllSns(double& minimum, double& maximum) {
  return windowEstimate(2, minimum, maximum);
}
int CThresholdDetector01GetThreshold::getThreshold4DetectDstAllSns(double& minimum, double& maximum) {
  return windowEstimate(3, minimum, maximum);
}
int CThresholdDetector01GetThreshold::getThreshold4DetectWndSumAllSns(double& minimum, double& maximum) {
  return windowEstimate(4, minimum, maximum);
}

// ---- Detection ----

bool CThresholdDetector02Detect::scanRange(CMDTrialqv* trial, CMarkerDataqv* markers, INT64& start, INT64& end) const {
  // The common entry check of the scans. m_data is tested too, because fileEvent reads the rate
  // and the pre-trigger from it.
  if (!trialUsable(trial) || !markers || !m_data) return false;
  clampedRange(trial->getTotalSample(-1), start, end);
  return true;
}

void CThresholdDetector02Detect::clampedRange(INT64 samples, INT64& start, INT64& end) const {
  // Needs at least one sample, since std::clamp requires the lower limit not to exceed the upper.
  // For 1000 samples an m_end of 5000 becomes 999, and an m_start of 5000 becomes 999 as well.
  start = std::clamp<INT64>(m_start, 0, samples - 1);
  end = std::clamp<INT64>(m_end, 0, samples - 1);
}

// Decides in order: outside the thresholds, within the silence of the current mark, a new mark, or
// the replacement of a weaker one. Only a failed allocation returns 0, which ends the scan; an
// event that is dropped returns 1.
int CThresholdDetector02Detect::fileEvent(Filing& f, CMarkerDataqv* markers, INT64 p, int channel,
                                          const CString& name, double v, INT64 first, INT64 last) {
  // The index is not clamped here; thresholdDetectCompute has already refused criteria outside 0
  // to 4.
  const ThresholdCriterion& rec = m_records[m_criterion];
  const double a = std::fabs(v);
  // The upper threshold counts only with limitMax set. With thresholds 4 and 8, the value -6
  // passes, 3 is dropped, and 9 is dropped only under limitMax. Values equal to a threshold pass.
  if (rec.limitMax && a > rec.thresholdMax) return 1;
  if (a < rec.thresholdMin) return 1;
  const double rate = m_data->getSampleRate();
  const double pre = m_data->getPreTrigMsc();
  auto fill = [&](MarkTrigClass* m) {
    m->trial = f.trial;
    m->channel = channel;
    m->label = name;
    m->ptBegin = first;
    m->ptEnd = last;
    m->timeBegin = static_cast<double>(first) * 1000.0 / rate - pre;
    m->timeEnd = static_cast<double>(last) * 1000.0 / rate - pre;
    m->matchValue[0] = v;
    m->matchValue[1] = v * v;
    m->matchValue[2] = v;
    m->matchValue[3] = v;
  };
  auto* current = static_cast<MarkTrigClass*>(f.current);
  // Silence counts from the event's position: from a WindSum mark's first sample (p - W) it would never apply, a mark per channel and position.
  if (current && p - f.currentAt < m_silent) {
    // A stronger mark stands, and its position is not moved. An equal or stronger event takes the
    // mark over and restarts the silence from p. With m_silent 50, 5 at 100 is replaced by 7 at
    // 130; 6 at 170 is dropped, while an event at 180 is no longer within the silence.
    if (std::fabs(current->matchValue[0]) > a) return 1;
    // The same mark object is rewritten, channel and label included, so f.count does not change.
    fill(current);
    f.currentAt = p;
    return 1;
  }
  // Cleared before filing, so that if the event finds no place, later ones are not compared with a
  // mark whose silence has passed.
  f.current = nullptr;
  // The count lives in the Filing that scanPositions creates, so the limit applies to one scan of
  // one trial.
  if (f.count < m_maxMarks) {
    auto* m = new (std::nothrow) MarkTrigClass;
    if (!m) return 0;
    fill(m);
    markers->m_arrMarkPts.Add(m);
    ++f.count;
    f.current = m;
    f.currentAt = p;
    return 1;
  }
  // With the limit reached, no mark is added. When no mark is returned for replacement, the event
  // is dropped and the scan goes on.
  if (MarkTrigClass* weakest = markers->findSmallMk(1, v * v)) {
    fill(weakest);
    f.current = weakest;
    f.currentAt = p;
  }
  return 1;
}

// Every format passed in must take two doubles, two 64-bit integers and an int, in this order.
// m_silent fills both the silent and the hysteresis field.
void CThresholdDetector02Detect::describe(CMarkerDataqv* markers, const char* format) const {
  const ThresholdCriterion& rec = m_records[m_criterion];
  markers->m_strOthers.Format(format, rec.thresholdMax, rec.reserved, static_cast<INT64>(m_silent),
                              static_cast<INT64>(m_silent), m_visibleOnly);
}

// Calls each(f, s) for from up to, but not including, to. One Filing serves the whole scan, so
// silence does not carry over into the next trial. An empty range succeeds; a stop request and a
// failed call both return 0, and thresholdDetectCompute tells them apart.
template <class Each>
int CThresholdDetector02Detect::scanPositions(int trialIndex, INT64 from, INT64 to, Each each) {
  Filing f;
  f.trial = trialIndex;
  for (INT64 s = from; s < to; ++s) {
    // Counted from the scan's own start, so a pending stop is noticed at the first position,
    // whatever from is.
    if ((s - from) % kStopEvery == 0 && m_stop.load()) return 0;
    if (!each(f, s)) return 0;
  }
  return 1;
}

// Measures each channel over s to s + W and files the value at the window's centre. With W 100 and
// s 200 the samples are 200 to 300 and the event lies at 250. The span callback alone decides how
// wide the mark is; silence always counts from the centre.
template <class Work, class Value, class Span>
int CThresholdDetector02Detect::scanWindows(int trialIndex, CMarkerDataqv* markers, INT64 from, INT64 to, INT64 W,
                                            const Work& work, Value value, Span span) {
  const INT64 h = W / 2;
  return scanPositions(trialIndex, from, to, [&](Filing& f, INT64 s) {
    const INT64 p = s + h;
    const auto [first, last] = span(p);
    for (const auto& w : work)
      if (s + W < w.samples && !fileEvent(f, markers, p, w.index, w.name, value(w.x, s), first, last)) return 0;
    return 1;
  });
}

namespace {
// The mark of a window spans its centre alone.
std::pair<INT64, INT64> centreOnly(INT64 p) { return {p, p}; }
}  // namespace

int CThresholdDetector02Detect::thresholdDetect01AmpAllSns(CMDTrialqv* trial, int trialIndex,
                                                           CMarkerDataqv* markers) {
  INT64 start = 0, end = 0;
  if (!scanRange(trial, markers, start, end)) return 0;
  const std::vector<WorkChannel> work = workChannels(*this, trial);
  const int scanned = scanPositions(trialIndex, start, end, [&](Filing& f, INT64 p) {
    // Channels form the inner loop so that positions never run backwards and one silence covers
    // all channels: of neighbouring events on several sensors, the strongest keeps the mark.
    // Swapping the loops would break the distance test in fileEvent.
    for (const WorkChannel& w : work)
      if (p < w.samples && !fileEvent(f, markers, p, w.index, w.name, w.x[p], p, p)) return 0;
    return 1;
  });
  return describeScan(scanned, markers, "Threshold for MEG sensor peak:AmpLimit%0.3f DrvLimit%0.3f silent:%I64d,hysteresis:%I64d visibleC:%d");
}

// Works on the current channel without consulting isWorkChnl, so kind, visibility and quality
// settings do not apply.
int CThresholdDetector02Detect::thresholdDetect01AmpSlctSns(CMDTrialqv* trial, int trialIndex,
                                                            CMarkerDataqv* markers) {
  if (!trial || trial->getTotalSample(-1) <= 0 || !trial->getAllChannelPt() || !markers || !m_data) return 0;
  const int index = trial->getCurntChnlIndx();
  CMDChannelqv* ch = index >= 0 ? trial->getChannel(index) : nullptr;
  if (!ch) return 0;
  INT64 start = 0, end = 0;
  clampedRange(trial->getTotalSample(-1), start, end);
  const double* x = ch->getDataWave();
  const CString name = trial->getChannelName(index);
  // A channel without sample data counts as searched without a find: the marks still get their
  // description and the result is 1.
  if (x && !scanPositions(trialIndex, start, end, [&](Filing& f, INT64 p) {
        return fileEvent(f, markers, p, index, name, x[p], p, p);
      }))
    return 0;
  describe(markers,
           "Threshold for Non-MEG/EEG sensor peak/derivaton:AmpLimit%0.3f DrvLimit%0.3f silent:%I64d,hysteresis:%I64d "
           "visibleC:%d");
  return 1;
}

int CThresholdDetector02Detect::thresholdDetect01RmsAllSns(CMDTrialqv* trial, int trialIndex,
                                                           CMarkerDataqv* markers) {
  INT64 start = 0, end = 0;
  if (!scanRange(trial, markers, start, end)) return 0;
  const std::vector<WorkChannel> work = workChannels(*this, trial);
  if (work.empty()) return 0;
  const INT64 count = end - start + 1;
  // Element 0 belongs to position start, so position 250 of a range from 200 is element 50. The
  // vector is a member and keeps the last scan's values.
  m_rms.assign(static_cast<size_t>(std::max<INT64>(count, 0)), 0.0);
  std::vector<int> loudest(m_rms.size(), 0);
  // All values are formed before anything is filed, so a trial that fails in this pass has added
  // no marks.
  for (INT64 p = start; p <= end; ++p) {
    // The mean runs over the channels holding this sample; a sample none holds ends the scan.
    if (!rmsAt(work, p, m_rms[p - start], loudest[p - start])) return 0;
  }
  const int scanned = scanPositions(trialIndex, start, end, [&](Filing& f, INT64 p) {
    // loudest holds positions in work, not channel numbers. The mark names the channel with the
    // largest square at p, but its value is the RMS over the channels.
    const WorkChannel& w = work[loudest[p - start]];
    return fileEvent(f, markers, p, w.index, w.name, m_rms[p - start], p, p);
  });
  return describeScan(scanned, markers,
           "Threshold for group-MEG sensor RMS peak:AmpLimit%0.3f DrvLimit%0.3f silent:%I64d,hysteresis:%I64d "
           "visibleC:%d");
}

int CThresholdDetector02Detect::thresholdDetect02VrncAllSns(CMDTrialqv* trial, int trialIndex,
                                                            CMarkerDataqv* markers) {
  INT64 start = 0, end = 0;
  if (!scanRange(trial, markers, start, end)) return 0;
  // A negative silent time counts as 0, which leaves windows of a single sample.
  const INT64 W = std::max<INT64>(m_silent, 0), h = W / 2;
  // A range this short is a failure, not an empty success.
  if (end - start + 1 <= W - h) return 0;
  const std::vector<WorkChannel> work = workChannels(*this, trial);
  // The last window start is end - W, so no window reads past the range: with end 999 and W 100,
  // it covers 899 to 999.
  const int scanned = scanWindows(
      trialIndex, markers, start, end - W + 1, W, work,
      [&](const double* x, INT64 s) { return segmentVariance(m_stats, x, s, s + W); }, centreOnly);
  return describeScan(scanned, markers,
           "Threshold for MEG sensor peak/derivaton:AmpLimit%0.3f DrvLimit%0.3f silent:%I64d,hysteresis:%I64d visibleC:%d");
}

int CThresholdDetector02Detect::thresholdDetect02DstnAllSns(CMDTrialqv* trial, int trialIndex,
                                                            CMarkerDataqv* markers) {
  if (!trialUsable(trial) || !markers || !m_data) return 0;
  const INT64 T = trial->getTotalSample(-1);
  const INT64 W = std::max<INT64>(m_silent, 0), h = W / 2;
  if (T - (W - h) <= 0) return 0;
  const int current = trial->getCurntChnlIndx();
  if (current < 0 || !trial->getChannel(current)) return 0;
  INT64 start = 0, end = 0;
  clampedRange(T, start, end);
  const std::vector<WorkChannel> work = workChannels(*this, trial);
  // Window starts run on to the end of the trial: with T 1000 and W 100, the last one is 899 and
  // reaches sample 999.
  const int scanned = scanWindows(
      trialIndex, markers, start, T - W, W, work,
      [&](const double* x, INT64 s) { return segmentMeanSquaredStep(x, s, s + W); }, centreOnly);
  return describeScan(scanned, markers,
           "Threshold for Non-MEG/EEG sensor peak/derivaton:AmpLimit%0.3f DrvLimit%0.3f silent:%I64d,hysteresis:%I64d "
           "visibleC:%d");
}

int CThresholdDetector02Detect::thresholdDetect01WnsSumAllSns(CMDTrialqv* trial, int trialIndex,
                                                              CMarkerDataqv* markers) {
  if (!trialUsable(trial) || !markers || !m_data) return 0;
  const INT64 T = trial->getTotalSample(-1);
  INT64 start = 0, end = 0;
  clampedRange(T, start, end);
  const INT64 W = std::max<INT64>(m_silent, 0), h = W / 2;
  if (end - start + 1 <= W - h) return 0;
  const std::vector<WorkChannel> work = workChannels(*this, trial);
  // The mark spans the silent time either side of the window's centre (2 W + 1 samples), also
  // where that reaches past the trial's ends.
  const int scanned = scanWindows(
      trialIndex, markers, start, end - W + 1, W, work,
      [&](const double* x, INT64 s) { return segmentMeanAbs(x, s, s + W); },
      [&](INT64 p) { return std::pair<INT64, INT64>(p - W, p + W); });
  return describeScan(scanned, markers,
           "Threshold for MEG sensor peak/derivaton:AmpLimit%0.3f DrvLimit%0.3f silent:%I64d,hysteresis:%I64d visibleC:%d");
}

// ---- Parameter archive ----

int CThresholdDetector09File::serialize(CArchive& ar) {
  return marksearch::serializeParameters(ar, kTdpVersion, [this](CArchive& a) { return serialize20130502(a); });
}

// The order of the fields is the file format: both branches must name the same fields in the same
// order. The archive holds no names, so a swapped pair would be read into the wrong members.
int CThresholdDetector09File::serialize20130502(CArchive& ar) {
  if (ar.IsStoring()) {
    for (const ThresholdCriterion& r : m_records)
      ar << r.estimated << r.index << static_cast<long long>(r.start) << static_cast<long long>(r.end) << r.sampleRate
         << r.preTrig << r.thresholdMin << r.thresholdMax << r.reserved << r.limitMax << r.reserved2;
    ar << static_cast<long long>(m_silent) << m_trialScope << m_criterion << m_currentOnly << m_channelKind
       << m_visibleOnly << m_markerName;
    return 1;
  }
  for (ThresholdCriterion& r : m_records) {
    // Positions pass through long long in both directions, which keeps the stored width fixed and
    // gives the extraction operator a variable of exactly its type.
    long long start = 0, end = 0;
    ar >> r.estimated >> r.index >> start >> end >> r.sampleRate >> r.preTrig >> r.thresholdMin >> r.thresholdMax >>
        r.reserved >> r.limitMax >> r.reserved2;
    r.start = start;
    r.end = end;
  }
  long long silent = 0;
  ar >> silent >> m_trialScope >> m_criterion >> m_currentOnly >> m_channelKind >> m_visibleOnly >> m_markerName;
  m_silent = silent;
  return 1;
}

int CThresholdDetector09File::saveParameterFile(const CString& path) {
  try {
    CSaveFile file;
    if (!file.Open(path)) return 0;
    {
      CArchive ar(&file, CArchive::store, 4096);
      serialize(ar);
      // Closing writes out what the archive still buffers and may throw. It has to come before
      // Commit, or the end of the data would be missing from the committed file.
      ar.Close();
    }
    return file.Commit() ? 1 : 0;
  } catch (const CException&) {
    return 0;
  }
}

int CThresholdDetector09File::openParameterFile(const CString& path) {
  // Reading goes into a separate object, so a file that fails halfway leaves the current
  // parameters as they were.
  auto read = std::make_unique<CThresholdDetector09File>();
  try {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return 0;
    CArchive ar(&file, CArchive::load, 4096);
    if (!read->serialize(ar)) return 0;
  } catch (const CArchiveException&) {
    AfxMessageBox(CString("The file is damaged or incomplete; nothing was loaded."));
    return 0;
  } catch (const CException&) {
    return 0;
  }
  // Takes over exactly the fields serialize20130502 reads; settings outside the archive, such as
  // m_goodOnly, keep their values. A field added to the archive must be copied here too, or
  // loading would drop it.
  std::copy(std::begin(read->m_records), std::end(read->m_records), std::begin(m_records));
  m_silent = read->m_silent;
  m_trialScope = read->m_trialScope;
  m_criterion = read->m_criterion;
  m_currentOnly = read->m_currentOnly;
  m_channelKind = read->m_channelKind;
  m_visibleOnly = read->m_visibleOnly;
  m_markerName = read->m_markerName;
  return 1;
}

// ---- Run ----

int CThresholdDetectorqv::thresholdDetectCompute(std::unique_ptr<CMarkerDataqv>& marks, CString& message) {
  // Clears both outputs first, so an early return cannot leave the caller with results of a
  // previous run.
  marks.reset();
  message.Empty();
  if (!updateMEGData()) return 0;
  // There are nine records but only criteria 0 to 4 have a search. This check also lets the switch
  // below use default for 4.
  if (m_criterion < 0 || m_criterion > 4) {
    message = "Algorithms not defined!?";
    return 0;
  }
  const auto searchTrial = [this](CMDTrialqv* trial, int t, CMarkerDataqv* out) {
    switch (m_criterion) {
      // Only the amplitude criterion heeds m_currentOnly; the others search every qualifying
      // channel regardless.
      case 0: return m_currentOnly ? thresholdDetect01AmpSlctSns(trial, t, out) : thresholdDetect01AmpAllSns(trial, t, out);
      case 1: return thresholdDetect01RmsAllSns(trial, t, out);
      case 2: return thresholdDetect02VrncAllSns(trial, t, out);
      case 3: return thresholdDetect02DstnAllSns(trial, t, out);
      default: return thresholdDetect01WnsSumAllSns(trial, t, out);
    }
  };
  int failed = -1;
  if (!marksearch::searchTrials(m_data, m_trialScope, m_markerName, m_trial, searchTrial, marks, failed)) {
    // A scan returns the same 0 for a stop and for a failure, so the flag is read again here. It
    // counts only when failed was set.
    if (failed >= 0 && m_stop.load()) {
      // A stopped run hands back nothing partial.
      marks.reset();
      message = "The threshold detection was stopped; no marks were filed.";
    }
    // A failed one hands back the marks found until then, to be filed as they are.
    return 0;
  }
  return 1;
}

// Takes over the marks; without m_data they are destroyed on return and the result is 0. m_data is
// the one left by the search's updateMEGData, so the marks go to the dataset that was searched.
int CThresholdDetectorqv::fileMarkerSet(std::unique_ptr<CMarkerDataqv> marks) {
  return m_data ? marksearch::fileMarks(m_data->getThreshodMkManager(), std::move(marks)) : 0;
}

// Search and filing are passed as separate steps: thresholdDetectCompute changes no marker manager
// itself and hands its text back in message, leaving the filing to fileMarkerSet.
int CThresholdDetectorqv::thresholdDetect() {
  return marksearch::runAndFile(
      m_stop, [this](std::unique_ptr<CMarkerDataqv>& marks, CString& message) { return thresholdDetectCompute(marks, message); },
      [this](std::unique_ptr<CMarkerDataqv> marks) { return fileMarkerSet(std::move(marks)); });
}
