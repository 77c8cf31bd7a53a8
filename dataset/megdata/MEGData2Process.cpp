// The processing layer of the dataset chain: per-channel flags for all trials, filter settings,
// re-sampling from the raw data, segment selection, cut and removal, range matching and the EEG
// electrode setups handed to the trials.
#include "dataset/megdata/MEGData2Process.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerResample.h"
#include "core/sensors/electric/RecordResampleTiming.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/channel/NewArray.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

const char* const kNotEnoughMemory = "Not enough memory!";

bool hasRawData(const CMDChannelqv* channel) { return channel && channel->hasBkData(); }

bool hasWorkingData(const CMDChannelqv* channel) { return channel && channel->samples && channel->sampleCount > 0; }

// The channel's working data become `data` of `length` values; the current sample stays inside.
void installWorking(CMDChannelqv* channel, double* data, INT64 length) {
  delete[] channel->samples;
  channel->samples = data;
  channel->sampleCount = length;
  channel->currentSample = std::clamp<INT64>(channel->currentSample, 0, length - 1);
}

// New working arrays for a trial's channels, owned until they are installed: all are made
// before any is installed, so that a failure leaves the trial as it was.
class ChannelArrays {
 public:
  // The table of the count arrays is made first; ready() tells whether it was.
  explicit ChannelArrays(int count)
      : m_count(count > 0 ? static_cast<size_t>(count) : 0), m_made(newArrayOrNull<double*>(INT64(m_count))),
        m_lengths(m_made ? m_count : 0, 0) {
    if (m_made) std::fill(m_made.get(), m_made.get() + m_count, nullptr);
  }
  ~ChannelArrays() {
    if (!m_made) return;
    for (size_t c = 0; c < m_count; ++c) delete[] m_made[c];
  }
  bool ready() const { return m_made != nullptr; }
  ChannelArrays(const ChannelArrays&) = delete;
  ChannelArrays& operator=(const ChannelArrays&) = delete;

  // A new array of n values for channel c, installed with that length unless told another;
  // false after the memory box.
  bool make(int c, INT64 n) {
    m_made[static_cast<size_t>(c)] = newArrayOrNull<double>(n);
    if (!m_made[static_cast<size_t>(c)]) return fail() != 0;
    m_lengths[static_cast<size_t>(c)] = n;
    return true;
  }
  // The memory box; 0.
  static int fail() {
    AfxMessageBox(kNotEnoughMemory);
    return 0;
  }
  double* at(int c) const { return m_made[static_cast<size_t>(c)]; }
  void setLength(int c, INT64 n) { m_lengths[static_cast<size_t>(c)] = n; }
  // Each made array becomes its channel's working data.
  void install(CMDTrialqv* trial) {
    for (size_t c = 0; c < m_count; ++c) {
      if (!m_made[c]) continue;
      installWorking(trial->getChannel(static_cast<int>(c)), m_made[c], m_lengths[c]);
      m_made[c] = nullptr;
    }
  }

 private:
  size_t m_count;
  std::unique_ptr<double*[]> m_made;
  std::vector<INT64> m_lengths;
};

// New working arrays for every channel of a trial: `fill(c, channel, arrays)` makes (or skips)
// channel c's array and gives false when it fails; only when every channel succeeded are the
// arrays installed. 1, or 0 after a failure; a trial without channels is left alone (1).
template <class Fill>
int rebuildChannels(CMDTrialqv* trial, Fill&& fill) {
  const int count = trial->getTotalChannel();
  if (count <= 0) return 1;
  ChannelArrays made(count);
  if (!made.ready()) return ChannelArrays::fail();
  for (int c = 0; c < count; ++c)
    if (!fill(c, trial->getChannel(c), made)) return 0;
  made.install(trial);
  return 1;
}


// The ranges [first, last] of a marker class, each clamped to 0 .. n - 1; empty ones dropped.
std::vector<std::pair<INT64, INT64>> clampedRanges(const CMarkerDataqv* cls, INT64 n) {
  std::vector<std::pair<INT64, INT64>> ranges;
  for (INT_PTR i = 0; i < cls->m_arrMarkPts.GetSize(); ++i) {
    const MarkTrigClass* mark = cls->pointAt(i);
    if (!mark) continue;
    const INT64 first = std::max<INT64>(mark->ptBegin, 0);
    const INT64 last = std::min<INT64>(mark->ptEnd, n - 1);
    if (first <= last) ranges.emplace_back(first, last);
  }
  return ranges;
}

bool insideAny(const std::vector<std::pair<INT64, INT64>>& ranges, INT64 i) {
  for (const auto& r : ranges)
    if (i >= r.first && i <= r.second) return true;
  return false;
}

// Disjoint, ordered runs of the union of the ranges.
std::vector<std::pair<INT64, INT64>> mergedRuns(std::vector<std::pair<INT64, INT64>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<INT64, INT64>> runs;
  for (const auto& r : ranges) {
    if (!runs.empty() && r.first <= runs.back().second + 1)
      runs.back().second = std::max(runs.back().second, r.second);
    else
      runs.push_back(r);
  }
  return runs;
}

// The number of cut positions below `p`.
INT64 cutBelow(const std::vector<std::pair<INT64, INT64>>& runs, INT64 p) {
  INT64 count = 0;
  for (const auto& r : runs) {
    if (r.first >= p) break;
    count += std::min(r.second, p - 1) - r.first + 1;
  }
  return count;
}

}  // namespace

CMEGData2Process::~CMEGData2Process() = default;

INT64 CMEGData2Process::resampledLength(INT64 source, INT64 factor) {
  // One length for the working data and the record: source / factor + 1 samples against a record
  // of source / factor would leave the record describing data one sample shorter than they are.
  if (source <= 0) return 0;
  if (factor < 1) factor = 1;
  return source / factor + (source % factor != 0 ? 1 : 0);
}

void CMEGData2Process::resampleInto(double* out, INT64 length, const double* raw, INT64 rawLength, INT64 factor,
                                    bool average) {
  const INT64 lastRaw = rawLength - 1;
  INT64 p = 0;
  for (INT64 j = 0; j < length; ++j, p += factor) {
    const INT64 start = std::min(p, lastRaw);
    if (!average) {
      out[j] = raw[start];
      continue;
    }
    double sum = 0.0;
    const INT64 inside = std::min(factor, rawLength - start);
    for (INT64 k = 0; k < inside; ++k) sum += raw[start + k];
    sum += static_cast<double>(factor - inside) * raw[lastRaw];
    out[j] = sum / static_cast<double>(factor);
  }
}

// ---- Trials of a pass ----------------------------------------------------------------------

CMDTrialqv* CMEGData2Process::trialForPass(int index) {
  if (index == -1) index = m_trials.current;
  if (!m_trials.slots.exist() || index < 0 || index >= m_trials.slots.count()) return nullptr;
  if (CMDTrialqv* loaded = m_trials.slots.at(index)) return loaded;
  openTrial(index);  // a trial without channels stays loaded although the open reports 0
  return getMDTrial(index);
}

template <class Work>
int CMEGData2Process::forTrials(bool allTrials, Work work) {
  if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
  const int begin = allTrials ? 0 : m_trials.current;
  const int end = allTrials ? m_trials.slots.count() : m_trials.current + 1;
  if (begin < 0) return 0;
  for (int i = begin; i < end; ++i) {
    CMDTrialqv* trial = trialForPass(i);
    if (!trial || !work(trial)) return 0;
  }
  return 1;
}

// ---- Per-channel flags ---------------------------------------------------------------------

int CMEGData2Process::checkInitChnlParam(CMDTrialqv* trial) {
  if (!trial) return 0;
  const int count = trial->getTotalChannel();
  if (count <= 0) return 0;
  return m_channelFlags.fit(count) ? 1 : 0;
}

bool CMEGData2Process::isGoodChnl4Alltrials(int channel) const {
  return m_channelFlags.isSet(CChannelFlags::good, channel);
}
bool CMEGData2Process::isShowChnl4Alltrials(int channel) const {
  return m_channelFlags.isSet(CChannelFlags::shown, channel);
}
bool CMEGData2Process::isSelectChnl4Alltrials(int channel) const {
  return m_channelFlags.isSet(CChannelFlags::selected, channel);
}

int CMEGData2Process::setGoodChnl4Alltrials(int channel, int value) {
  return m_channelFlags.set(CChannelFlags::good, channel, value);
}

int CMEGData2Process::setShowChnl4Alltrials(int channel, int value) {
  return m_channelFlags.set(CChannelFlags::shown, channel, value);
}

int CMEGData2Process::setSelectChnl4Alltrials(int channel, int value, bool allTrials) {
  if (!allTrials) return m_channelFlags.set(CChannelFlags::selected, channel, value);
  return m_channelFlags.setAll(CChannelFlags::selected, value);
}

int CMEGData2Process::setMEGSensorShow(bool show, int channel, int, bool) {
  return setShowChnl4Alltrials(channel, show ? 1 : 0);
}

int CMEGData2Process::setChannelGood4Name(CString name, bool good, int trial, bool) {
  if (trial < -1 || trial >= m_trials.slots.count()) return 0;
  CMDTrialqv* loaded = trialForPass(trial);
  if (!loaded || !checkInitChnlParam(loaded)) return 0;
  for (int i = 0; i < loaded->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = loaded->getChannel(i);
    if (channel && channel->getSensorTypeName().Find(name) >= 0) return setGoodChnl4Alltrials(i, good ? 1 : 0);
  }
  return 0;
}

// ---- Filter settings -----------------------------------------------------------------------

int CMEGData2Process::setFilterDcLtSettingqv(const CFilterDcLtSettingqv* setting) {
  if (!setting) return 1;
  m_filters.setting = *setting;
  ++m_filters.settingInstalls;
  return 1;
}

int CMEGData2Process::getFilterRange(double& low, double& high) {
  const double half = getSampleRate() / 2.0;
  low = 0.0;
  high = half;
  if (m_filters.settingInstalls <= 0) return 1;
  const CFilterDcLtSettingqv& s = m_filters.setting;
  if (s.highPassOn)
    low = s.highPassHz;
  else if (s.bandPassOn)
    low = s.bandPassLowHz;
  if (s.lowPassOn)
    high = s.lowPassHz;
  else if (s.bandPassOn)
    high = s.bandPassHighHz;
  return 1;
}

// ---- Re-sampling ---------------------------------------------------------------------------

INT64 CMEGData2Process::currentFactor() const {
  const double source = m_recordInfo.orgSampleRate;
  const double current = m_recordInfo.sampleRate;
  if (!(source > 0.0) || !(current > 0.0)) return 1;
  const double ratio = std::round(source / current);
  return ratio >= 1.0 && ratio < 9.0e18 ? static_cast<INT64>(ratio) : 1;
}

void CMEGData2Process::ensureSourceTiming() {
  // Re-sampling always leaves a source length behind, so a dataset without one has never been
  // re-sampled and its current timing is the source timing.
  keepRecordedTiming(m_recordInfo);
}

int CMEGData2Process::resampleTrialChannels(CMDTrialqv* trial, INT64 factor, bool average, INT64 length) {
  return rebuildChannels(trial, [&](int c, const CMDChannelqv* channel, ChannelArrays& made) {
    if (!hasRawData(channel)) return true;
    const double* raw = channel->getBkData();
    if (!raw) return ChannelArrays::fail() != 0;
    if (!made.make(c, length)) return false;
    resampleInto(made.at(c), length, raw, channel->getBkDataSample(), factor, average && factor > 1);
    return true;
  });
}

int CMEGData2Process::reSampleData(bool average, INT64 factor, bool allTrials) {
  const INT64 d = factor > 1 ? factor : 1;
  ensureSourceTiming();
  const INT64 source = m_recordInfo.orgSamplesPerTrial;
  if (!resampleFactorFits(d, source)) return 0;
  const INT64 length = resampledLength(source, d);
  const int done = forTrials(allTrials, [&](CMDTrialqv* trial) {
    if (!resampleTrialChannels(trial, d, average, length)) return 0;
    trial->setResampling({average ? 1 : 0, d});
    return 1;
  });
  if (!done) return 0;
  return setResampleParameter(average, d);
}

int CMEGData2Process::keepSourceMarks(CMarkerDataqv* cls) {
  // Marks added since the last re-sampling lie in the current timing.
  return keepMarkSources(*cls, currentFactor()) ? 1 : 0;
}

int CMEGData2Process::setResampleParameter(bool average, INT64 factor) {
  if (factor < 1) return 1;
  ensureSourceTiming();
  const INT64 current = currentFactor();
  for (int i = 0; i < m_markers.triggers.getTotalMarkqv(); ++i) {
    CMarkerDataqv* cls = m_markers.triggers.markerAt(i);
    if (!cls) continue;
    if (!resampleMarkerClass(*cls, current, factor)) return 0;
  }
  setResampledTiming(m_recordInfo, resampledLength(m_recordInfo.orgSamplesPerTrial, factor), factor, average);
  return 1;
}

int CMEGData2Process::reSampleTrl4DcOffFilt(CMDTrialqv* trial) {
  if (!trial || !trial->getAllChannelPt()) return 0;
  const int count = trial->getTotalChannel();
  if (count > 0) {
    const CMDChannelqv* first = trial->getChannel(0);
    const INT64 firstLength = first ? first->getTotalSample() : 0;
    if (trial->getResampling().step != m_recordInfo.resampleRatio && firstLength != m_recordInfo.samplesPerTrial) {
      if (!setResampleParameter(trial->getResampling().averaged != 0, trial->getResampling().step)) return 0;
    }
  }
  if (count <= 0) return 1;
  const INT64 factor = std::max<INT64>(m_recordInfo.resampleRatio, 1);
  const bool average = m_recordInfo.resampleByAveraging != 0;
  if (trial->getResampling().step > 1) {
    INT64 source = m_recordInfo.orgSamplesPerTrial;
    if (source <= 0) {
      const CMDChannelqv* first = trial->getChannel(0);
      source = first ? first->getBkDataSample() : 0;
    }
    if (!resampleTrialChannels(trial, factor, average, resampledLength(source, factor))) return 0;
    trial->setResampling({average ? 1 : 0, factor});
    return timingAfterRebuild(trial);
  }
  // Not re-sampled: the working data are a copy of the raw data, all arrays made before any
  // changes. A channel whose working array has the raw data's length takes the copy in place.
  ChannelArrays made(count);
  if (!made.ready()) return ChannelArrays::fail();
  auto inPlace = [](const CMDChannelqv* channel) {
    return channel->samples && channel->sampleCount == channel->getBkDataSample();
  };
  for (int c = 0; c < count; ++c) {
    const CMDChannelqv* channel = trial->getChannel(c);
    if (!hasRawData(channel) || inPlace(channel)) continue;
    if (!made.make(c, channel->getBkDataSample())) return 0;
    channel->copyBkData(0, channel->getBkDataSample(), made.at(c));
  }
  for (int c = 0; c < count; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (made.at(c) || !hasRawData(channel)) continue;
    channel->copyBkData(0, channel->getBkDataSample(), channel->samples);
    channel->currentSample = std::clamp<INT64>(channel->currentSample, 0, channel->sampleCount - 1);
  }
  made.install(trial);
  trial->setResampling({trial->getResampling().averaged, 1});
  return timingAfterRebuild(trial);
}

int CMEGData2Process::timingAfterRebuild(const CMDTrialqv* trial) {
  // A rebuilt trial holds again what a cut took out of the working data; the record information
  // then describes the uncut data once more, and the marks their uncut positions.
  const CMDChannelqv* first = trial->getChannel(0);
  const INT64 length = first ? first->getTotalSample() : 0;
  const INT64 factor = std::max<INT64>(m_recordInfo.resampleRatio, 1);
  if (length == m_recordInfo.samplesPerTrial || length != resampledLength(m_recordInfo.orgSamplesPerTrial, factor))
    return 1;
  return setResampleParameter(m_recordInfo.resampleByAveraging != 0, factor);
}

int CMEGData2Process::prepareRawData4DcOffFiltDatset(CMDTrialqv* trial, int index) {
  if (!trial) {
    if (!m_trials.slots.exist() || m_trials.slots.count() <= 0) return 0;
    if (index == -1) index = m_trials.current;
    if (index < 0 || index >= m_trials.slots.count()) return 0;
    trial = trialForPass(index);
    if (!trial || trial->getTotalChannel() <= 0) return 0;
  }
  if (!reSampleTrl4DcOffFilt(trial)) return 0;
  return segmentRemov4DcOffFilt(trial) ? 1 : 0;
}

// ---- Segments ------------------------------------------------------------------------------

CMarkerDataqv* CMEGData2Process::segmentSelection() { return m_markers.selectedSegments.getMarker(0, false); }

int CMEGData2Process::addSegment4Cut(INT64 first, INT64 last) {
  CMarkerDataqv* cls = segmentSelection();
  if (!cls) {
    cls = new (std::nothrow) CMarkerDataqv;
    if (!cls) {
      AfxMessageBox(kNotEnoughMemory);
      return 0;
    }
    m_markers.selectedSegments.addMarker(cls);
  }
  const double rate = getSampleRate();
  // Ranges marked at another rate lie at other positions, whichever way the rate moved.
  if (cls->getTotalTrgMrkPts() > 0 && std::fabs(rate - cls->m_dSampleRate) > 1e-5) {
    if (AfxMessageBox("The sampling rate changed, would you like to remove all the old selection?!", MB_YESNO) != IDYES)
      return 0;
    cls->cleanMarkedPts();
  }
  INT64 selFirst = 0, selLast = 0;
  if (first == -1 || last == -1) getSelect(selFirst, selLast);
  if (first == -1) first = selFirst;
  INT64 end = last == -1 ? selLast : last;
  const INT64 samples = m_recordInfo.samplesPerTrial;
  // The end itself is kept inside the trial: tested on the stored selection instead, a range the
  // caller gives would be stretched to the trial's end, or left running past it.
  if (end >= samples) end = samples - 1;
  if (first < 0) first = 0;
  if (first >= end) return 0;
  cls->m_dSampleRate = rate;
  CMDTrialqv* trial = getCurrentTrialPt();
  const int channel = trial ? trial->getCurntChnlIndx() : -1;
  return cls->addClassifyTrial(m_trials.current, channel, first, end, rate, getPreTrigMsc()) >= 0 ? 1 : 0;
}

void CMEGData2Process::blankSegments(CMDTrialqv* trial, const CMarkerDataqv* selection, int mode) {
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (!hasWorkingData(channel)) continue;
    const INT64 n = channel->sampleCount;
    const auto ranges = clampedRanges(selection, n);
    if (ranges.empty()) continue;
    double held = 0.0;  // the last value outside every range
    for (INT64 i = 0; i < n; ++i) {
      if (!insideAny(ranges, i))
        held = channel->samples[i];
      else
        channel->samples[i] = mode != 0 ? held : 0.0;
    }
  }
}

int CMEGData2Process::segmentRemove(int allTrials, int mode) {
  if (mode == -1) mode = m_processing.removalMode;
  const CMarkerDataqv* selection = segmentSelection();
  if (!selection) return 0;
  const int done = forTrials(allTrials != 0, [&](CMDTrialqv* trial) {
    blankSegments(trial, selection, mode);
    return 1;
  });
  if (!done) return 0;
  m_processing.segmentsRemoved = 1;
  m_processing.removalMode = mode;
  return 1;
}

int CMEGData2Process::segmentRemov4DcOffFilt(CMDTrialqv* trial) {
  if (!m_processing.segmentsRemoved) return 1;
  const CMarkerDataqv* selection = segmentSelection();
  if (!trial || !selection) return 0;
  blankSegments(trial, selection, m_processing.removalMode);
  return 1;
}

int CMEGData2Process::segmentCut(int allTrials) {
  CMarkerDataqv* selection = segmentSelection();
  if (!selection) return 0;
  if (std::fabs(getSampleRate() - selection->m_dSampleRate) > 1e-5) {
    AfxMessageBox("The sampling rate changed, the cut range is invalidated!!??");
    return 0;
  }
  const INT64 n = m_recordInfo.samplesPerTrial;
  if (n <= 0) return 0;
  const auto runs = mergedRuns(clampedRanges(selection, n));
  const INT64 cut = cutBelow(runs, n);
  if (cut == 0) return 0;
  const INT64 kept = n - cut;
  if (kept <= 0) return 0;  // nothing would be left of the trials

  const int done = forTrials(allTrials != 0, [&](CMDTrialqv* trial) {
    return rebuildChannels(trial, [&](int c, const CMDChannelqv* channel, ChannelArrays& made) {
      if (!hasWorkingData(channel)) return true;
      // Positions past a channel's own length are not there to keep.
      const INT64 length = std::min(channel->sampleCount, n);
      const INT64 keep = length - cutBelow(runs, length) + (channel->sampleCount - length);
      if (keep <= 0) return true;
      if (!made.make(c, keep)) return false;
      double* to = made.at(c);
      INT64 out = 0;
      INT64 i = 0;
      for (const auto& r : runs) {
        for (; i < r.first && i < channel->sampleCount; ++i) to[out++] = channel->samples[i];
        i = std::max(i, r.second + 1);
      }
      for (; i < channel->sampleCount; ++i) to[out++] = channel->samples[i];
      made.setLength(c, out);
      return true;
    });
  });
  if (!done) return 0;

  // A mark moves earlier by the samples cut before it; a mark inside a cut lands on the first
  // sample kept after it.
  for (int i = 0; i < m_markers.triggers.getTotalMarkqv(); ++i) {
    CMarkerDataqv* cls = m_markers.triggers.markerAt(i);
    if (!cls) continue;
    keepSourceMarks(cls);
    for (INT_PTR k = 0; k < cls->m_arrMarkPts.GetSize(); ++k) {
      MarkTrigClass* mark = cls->pointAt(k);
      if (!mark) continue;
      for (INT64* p : {&mark->ptBegin, &mark->ptEnd}) {
        if (*p <= 0) continue;
        if (*p >= n) {
          *p -= cut;
          continue;
        }
        *p = std::min(*p - cutBelow(runs, *p), kept - 1);
      }
    }
  }
  const INT64 pre = m_recordInfo.preTrigPts;
  m_recordInfo.samplesPerTrial = kept;
  m_recordInfo.preTrigPts = pre > 0 ? pre - cutBelow(runs, std::min(pre, n)) : pre;
  // The ranges name positions of the data before the cut; kept, they would cut again.
  selection->cleanMarkedPts();
  return 1;
}

int CMEGData2Process::matchAtiveControl(INT64& activeFirst, INT64& activeLast, INT64& controlFirst,
                                        INT64& controlLast) {
  const INT64 spanA = activeLast - activeFirst;
  const INT64 spanC = controlLast - controlFirst;
  if (spanA == spanC) return 1;
  if (spanA <= 0 && spanC <= 0) {
    AfxMessageBox("The selected data range is wrong!");
    return 0;
  }
  INT64 lastSample = getTotalSample() - 1;
  if (lastSample < 0) lastSample = m_recordInfo.samplesPerTrial - 1;
  INT64& first = spanA < spanC ? activeFirst : controlFirst;
  INT64& last = spanA < spanC ? activeLast : controlLast;
  const INT64 target = std::max(spanA, spanC);
  for (;;) {
    const bool firstMoves = first > 0;
    if (firstMoves) --first;
    if (last - first >= target) return 1;
    const bool lastMoves = last < lastSample;
    if (lastMoves) ++last;
    if (last - first >= target) return 1;
    if (!firstMoves && !lastMoves) break;
  }
  AfxMessageBox("Can't match the active and control selections!");
  return 0;
}

int CMEGData2Process::matchSelect2Size(INT64& first, INT64& last, INT64 size) {
  if (last - first + 1 == size) return 1;
  // A size not above 0 cannot be met by a real range.
  if (size <= 0) {
    AfxMessageBox("The selected data range or size is wrong!");
    return 0;
  }
  INT64 lastSample = getTotalSample() - 1;
  if (lastSample < 0) lastSample = m_recordInfo.samplesPerTrial - 1;
  const auto length = [&] { return last - first + 1; };
  if (length() > size) {
    for (;;) {
      const bool firstMoves = first < lastSample;
      if (firstMoves) ++first;
      if (length() <= size) return 1;
      const bool lastMoves = last > 0;
      if (lastMoves) --last;
      if (length() <= size) return 1;
      if (!firstMoves && !lastMoves) break;
    }
  } else {
    for (;;) {
      const bool firstMoves = first > 0;
      if (firstMoves) --first;
      if (length() >= size) return 1;
      const bool lastMoves = last < lastSample;
      if (lastMoves) ++last;
      if (length() >= size) return 1;
      if (!firstMoves && !lastMoves) break;
    }
  }
  AfxMessageBox("Can't match the active and control selections!");
  return 0;
}

// ---- EEG electrodes ------------------------------------------------------------------------

namespace {
// `call` on one trial, or on every trial: trials that cannot be had are skipped, the first
// failing call ends the pass with 0.
template <class Get, class Call>
int eachTrial(int total, int trial, bool allTrials, Get get, Call call) {
  if (!allTrials) {
    CMDTrialqv* one = get(trial);
    return one ? call(one) : 0;
  }
  if (total <= 0) return 0;
  for (int i = 0; i < total; ++i) {
    CMDTrialqv* one = get(i);
    if (one && !call(one)) return 0;
  }
  return 1;
}
}  // namespace

int CMEGData2Process::setEEG_electrodes(CEEGelectrodeqv* electrodes, int trial, bool allTrials) {
  return eachTrial(
      m_trials.slots.count(), trial, allTrials, [this](int i) { return trialForPass(i); },
      [electrodes](CMDTrialqv* t) { return t->setEEG_electrodes(electrodes); });
}

int CMEGData2Process::setEEG_electrodesPositionMeg(CPtrArray* positions, int trial, bool allTrials) {
  return eachTrial(
      m_trials.slots.count(), trial, allTrials, [this](int i) { return trialForPass(i); },
      [positions](CMDTrialqv* t) { return t->setEEG_electrodesPositionMe(positions); });
}

int CMEGData2Process::setEEG_electrodesPositionPohemus(int id, double x, double y, double z, int trial,
                                                       bool allTrials) {
  return eachTrial(
      m_trials.slots.count(), trial, allTrials, [this](int i) { return trialForPass(i); },
      [=](CMDTrialqv* t) { return t->setEEG_electrodesPositionPohemus(id, x, y, z); });
}
