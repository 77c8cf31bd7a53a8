// The steps shared by the time-frequency analysers.
#include "analysis/time_frequency/TimFreqCommon.h"

#include "dsp/transforms/CoefficientValue.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/WorkerThreads.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

// Supports a time-frequency run from checking its settings to spreading its work over threads.
// Channels are picked by type and dataset flags, sample windows are clamped and matched, and data
// is padded or filtered in a copy. Steps that are handed a run log report through it: normally a
// message box opens at once, but while the log defers, texts are kept and questions get the
// declining answer. A hold object switches deferring on for its scope and shows the kept texts at
// its end. One mutex guards the log's flag, texts and progress. The frequency and window step
// checks open their boxes directly.
void CTimFreqRunLog::defer(bool on) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_defer = on;
}

bool CTimFreqRunLog::deferring() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_defer;
}

int CTimFreqRunLog::report(const CString& text, UINT type) {
  {
    // The lock ends with this block, before the message box opens: a box waits for the user, and
    // holding the mutex meanwhile would block every thread that reports or reads the progress.
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_defer) {
      m_kept.push_back(text);
      // The mask strips icon and default-button flags, so a question with an icon is still
      // recognised. Nobody is asked while deferring, so callers must treat the returned No or
      // Cancel as a real answer.
      switch (type & MB_TYPEMASK) {
        case MB_YESNO: return IDNO;
        case MB_OKCANCEL: case MB_YESNOCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
        default: return IDOK;
      }
    }
  }
  return AfxMessageBox(text, type);
}

std::vector<CString> CTimFreqRunLog::takeDeferred() {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<CString> out;
  // Swapping under the lock empties the store in the same step, so a kept text is handed out once.
  out.swap(m_kept);
  return out;
}

void CTimFreqRunLog::setProgress(const CString& text) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_progress = text;
}

CString CTimFreqRunLog::progress() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_progress;
}

// Remembers whether the log was already deferring, so that holds can be nested: an inner one
// leaves both the flag and the kept texts to the outermost.
CTimFreqRunLogHold::CTimFreqRunLogHold(CTimFreqRunLog& log) : m_log(log), m_wasDeferring(log.deferring()) {
  m_log.defer(true);
}

CTimFreqRunLogHold::~CTimFreqRunLogHold() {
  if (m_wasDeferring) return;
  // Deferring ends before the texts are shown, so anything reported from here on opens its own box
  // instead of being kept. Questions kept during the hold appear as plain messages, their answer
  // having been given already.
  m_log.defer(false);
  for (const CString& text : m_log.takeDeferred()) AfxMessageBox(text);
}

// Size of a table of 8-byte values for n by n channel pairs, each with timePts by freqPts entries.
// For n = 100, 1000 times and 50 frequencies this is about 0.38 MB a pair and 3815 MB in all;
// control and twice each double it. Multiplying as doubles keeps large counts from overflowing.
double CTimFreqCrossChnl::estimateDataSizeMB(INT64 n, INT64 timePts, INT64 freqPts, int control, int twice) {
  if (n < 1 || timePts < 1 || freqPts < 1) return 0;
  double mb = static_cast<double>(timePts) * static_cast<double>(freqPts) * 8.0 / 1048576.0 *
              static_cast<double>(n) * static_cast<double>(n);
  if (control) mb *= 2;
  if (twice) mb *= 2;
  return mb;
}

namespace tfa {

// Cuts a value down to a short decimal without rounding up: 37.8 gives 37, 3.46 gives 3.4 and
// 0.256 gives 0.25. Anything not above 0.0001, zero and negatives included, becomes 0.00001, so
// the result is always positive.
double simpleFloat(double x) {
  // Truncation in double: a 32-bit integer would overflow above 2^31.
  if (x > 10) return std::trunc(x);
  if (x > 1) return std::trunc(x * 10) / 10;
  if (x > 0.1) return std::trunc(x * 100) / 100;
  if (x > 0.01) return std::trunc(x * 1000) / 1000;
  if (x > 0.001) return std::trunc(x * 10000) / 10000;
  if (x > 0.0001) return std::trunc(x * 100000) / 100000;
  return 0.00001;
}

void simplifyBand(double& low, double& high) {
  low = simpleFloat(low);
  high = simpleFloat(high);
}

// Moves a sample position and keeps it inside 0 to total - 1, returning 0 when it had to be
// clamped. Position 90 shifted by 20 in 100 samples gives out = 99 and 0; out is usable as an
// answer even then, except that an empty trial also yields 0.
int getTrigShift(INT64 pos, INT64 shift, INT64 total, INT64& out) {
  out = pos + shift;
  if (out < 0) {
    out = 0;
    return 0;
  }
  if (out > total - 1) {
    out = total - 1 < 0 ? 0 : total - 1;
    return 0;
  }
  return 1;
}

// These codes are also the selection indexes of the dialogs' channel type combo, so both must
// change together.
int checkTimeFreqChnlType(int type, const CMDChannelqv* channel) {
  if (!channel) return 0;
  switch (type) {
    case 0: return 1;
    case 1: return channel->isMEGMeasureChannel() ? 1 : 0;
    case 2: return channel->isEEGMeasureChannel() ? 1 : 0;
    case 3: return channel->isMEG_EEG_Channel() ? 1 : 0;
    default: return 0;
  }
}

int defaultChannelType(const CMDTrialqv* trial) {
  if (!trial) return 0;
  bool eeg = false;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = trial->getChannel(i);
    if (!channel) continue;
    // A MEG sensor anywhere in the trial wins, so EEG is only noted and the scan goes on.
    if (channel->isMEGMeasureChannel()) return 1;
    eeg = eeg || channel->isEEGMeasureChannel();
  }
  return eeg ? 2 : 0;
}

CMDChannelqv* checkTrlChnl(CMEGDataqv* dataset, CMDTrialqv* trial, int idx, const ChannelFilter& filter) {
  if (!trial || idx < 0 || idx >= trial->getTotalChannel()) return nullptr;
  CMDChannelqv* channel = trial->getChannel(idx);
  if (!channel) return nullptr;
  // Without a dataset the good and visible flags cannot be looked up, so a filter asking for
  // either refuses the channel.
  if (filter.goodChannelsOnly && !(dataset && dataset->isGoodChnl4Alltrials(idx))) return nullptr;
  if (filter.visibleChannelsOnly && !(dataset && dataset->isShowChnl4Alltrials(idx))) return nullptr;
  return checkTimeFreqChnlType(filter.channelType, channel) ? channel : nullptr;
}

INT64 countChannels(CMEGDataqv* dataset, CMDTrialqv* trial, const ChannelFilter& filter) {
  if (!trial) return 0;
  INT64 n = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (checkTrlChnl(dataset, trial, i, filter)) ++n;
  return n;
}

// Loosens the filter step by step until some channel passes, and the caller's filter keeps the
// change. Each retry first clears the condition that led to it, so the recursion ends after two at
// the latest. With a deferring log both questions count as declined and the result is 0.
INT64 countChannelsAsking(CMEGDataqv* dataset, CMDTrialqv* trial, ChannelFilter& filter, CTimFreqRunLog& log) {
  if (!trial) return 0;
  INT64 n = countChannels(dataset, trial, filter);
  if (n > 0) return n;
  if (filter.channelType == 1 &&
      log.report("No channel for spectral computing, Use all Visible Channel?!", MB_YESNO) == IDYES) {
    filter.channelType = 0;
    return countChannelsAsking(dataset, trial, filter, log);
  }
  if (filter.visibleChannelsOnly &&
      log.report("No channel for spectral computing, Use Invisible Channel?!", MB_YESNO) == IDYES) {
    filter.visibleChannelsOnly = 0;
    return countChannelsAsking(dataset, trial, filter, log);
  }
  return 0;
}

INT64 checkSelection(CMDTrialqv* trial, INT64& begin, INT64& end, bool whole, CTimFreqRunLog& log) {
  return checkSampleSelection(trial ? trial->getTotalSample(-1) : 0, begin, end, whole, true, log);
}

INT64 checkSampleSelection(INT64 n, INT64& begin, INT64& end, bool whole, bool holdBegin, CTimFreqRunLog& log) {
  if (n <= 0) {
    log.report("Too few time data to calculate spectral data!");
    return 0;
  }
  if (whole) {
    begin = 0;
    end = n - 1;
    return n;
  }
  // With 100 samples and a selection of 150 to 200, holding begin gives 99 to 99, a valid single
  // sample. Without it begin stays at 150 while end drops to 99, and the selection is refused
  // below.
  if (holdBegin) {
    begin = std::clamp<INT64>(begin, 0, n - 1);
    end = std::clamp<INT64>(end, 0, n - 1);
  } else {
    begin = std::max<INT64>(begin, 0);
    end = std::min<INT64>(end, n - 1);
  }
  if (end < begin) {
    log.report("Select Data error: end point is smaller than begin point!");
    begin = end;
    return 0;
  }
  return end - begin + 1;
}

// Fills all n entries of dst: the samples from begin to end inclusive, as far as they fit, then
// zeros. Samples 2, 4, 6 in a buffer of 5 become -2, 0, 2, 0, 0 with the mean removed. The caller
// must ensure that begin to end lies within src.
int padData4wavelet(INT64 begin, INT64 end, const double* src, double* dst, INT64 n, bool removeMean) {
  if (!src || !dst || n < 1) return 0;
  INT64 copied = 0;
  double sum = 0;
  for (INT64 j = 0; j < n; ++j) {
    if (begin + j <= end) {
      dst[j] = src[begin + j];
      sum += dst[j];
      ++copied;
    } else {
      dst[j] = 0;
    }
  }
  // The mean of the window itself: dividing by the whole buffer would leave an offset in a
  // window shorter than the buffer.
  if (removeMean && copied > 0) {
    const double mean = sum / static_cast<double>(copied);
    for (INT64 j = 0; j < copied; ++j) dst[j] -= mean;
  }
  return 1;
}

namespace {

// Widens [begin, end] one sample at a time, begin first, until its length (end - begin) reaches
// `length`; false when both edges are stuck.
bool widen(INT64& begin, INT64& end, INT64 length, INT64 last) {
  while (end - begin < length) {
    bool moved = false;
    if (begin > 0) {
      --begin;
      moved = true;
      // Checked between the two edges, so that an odd difference does not overshoot: 5 to 10
      // widened to length 8 ends as 3 to 11.
      if (end - begin >= length) return true;
    }
    if (end < last) {
      ++end;
      moved = true;
    }
    if (!moved) return false;
  }
  return true;
}

}  // namespace

int matchAtiveControl(CMDTrialqv* trial, INT64& activeStart, INT64& activeEnd, INT64& controlStart,
                      INT64& controlEnd, CTimFreqRunLog& log) {
  return matchSampleWindows(trial ? trial->getTotalSample(-1) : 0, activeStart, activeEnd, controlStart, controlEnd,
                            log);
}

// Stretches the shorter window to the length of the longer, never cutting one. Active 40 to 60 and
// control 0 to 10 give control 0 to 20, since its begin cannot move. Lengths here are end minus
// begin, one less than the sample count. After a failed match the shorter window stays stretched.
int matchSampleWindows(INT64 n, INT64& activeStart, INT64& activeEnd, INT64& controlStart, INT64& controlEnd,
                       CTimFreqRunLog& log) {
  const INT64 active = activeEnd - activeStart, control = controlEnd - controlStart;
  if (active == control) return 1;
  if (active <= 0 && control <= 0) {
    log.report("The selected data range is wrong!");
    return 0;
  }
  if (n < 1) {
    log.report("The data sample  is smaller than 1!");
    return 0;
  }
  const bool ok = control < active ? widen(controlStart, controlEnd, active, n - 1)
                                   : widen(activeStart, activeEnd, control, n - 1);
  if (!ok) {
    log.report("Can't match the active and control selections!");
    return 0;
  }
  return 1;
}

CString trialNameOf(const CMDTrialqv* trial) { return trial ? trial->getTrialName() : CString(); }

CString trialTriggerNameOf(const CMDTrialqv* trial) { return trial ? trial->getTrigMark().sourceName : CString(); }

// The filter works on the copy, so the samples of the given trial stay as they are. The caller
// owns the result; null means missing input, no memory or a failed filter.
std::unique_ptr<CMDTrialqv> filteredCopy(CMDTrialqv* trial, CTimFreqTrialFilter* filter, CTimFreqRunLog& log) {
  if (!trial || !filter) return nullptr;
  const int n = trial->getTotalChannel();
  std::unique_ptr<CMDTrialqv> copy(new (std::nothrow) CMDTrialqv());
  if (!copy || n <= 0 || !copy->allocateChannels(n)) {
    log.report("Not enough memory for filtering a copy of the trial!");
    return nullptr;
  }
  for (int i = 0; i < n; ++i) {
    const CMDChannelqv* from = trial->getChannel(i);
    CMDChannelqv* to = copy->getChannel(i);
    if (!from || !to) continue;
    to->copyChannelInfo(from);
    const INT64 samples = from->getTotalSample();
    // A channel without samples keeps its place and its information, so channel indexes agree
    // between trial and copy.
    if (samples <= 0 || !from->getDataWave()) continue;
    if (!to->initData(samples, false)) {
      log.report("Not enough memory for filtering a copy of the trial!");
      return nullptr;
    }
    std::memcpy(to->getDataWave(), from->getDataWave(), static_cast<size_t>(samples) * sizeof(double));
  }
  if (!filter->filterOffsetMEGTrl(copy.get(), -1, nullptr, nullptr, nullptr)) return nullptr;
  return copy;
}

double derivedValue(int kind, double re, double im) {
  return coefficient_value::of(kind, re, im, std::hypot(re, im));
}

int workThreadCount(int wanted) {
  if (wanted > 0) return wanted;
  // The library may return 0 when the number of cores is unknown; one thread is used then.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Hands out the indexes 0 to count - 1 through a shared counter, so a slow index does not hold up
// the other threads. Both callbacks must bear being called from several threads; slot tells work
// which thread's own buffers to use. A stop still returns true, as only failed work gives false,
// so the caller has to check for a stop itself.
bool forEachIndex(int count, int threads, const std::function<bool()>& stop,
                  const std::function<bool(int slot, int index)>& work) {
  if (count <= 0) return true;
  threads = std::clamp(threads, 1, count);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false}, stopped{false};
  auto run = [&](int slot) {
    for (int i = next++; i < count; i = next++) {
      if (failed.load() || stopped.load()) return;
      if (!work(slot, i)) {
        failed.store(true);
        return;
      }
      // A stop takes effect after the index in hand.
      if (stop && stop()) stopped.store(true);
    }
  };
  workers::runParts(threads, run);
  return !failed.load();
}

}  // namespace tfa

bool tfa::checkFrequencyRange(double low, double high, double top, double ceiling) {
  CString text;
  // Written as a negated comparison so that NaN is refused too. The limit tested is ceiling, while
  // top only appears in the message.
  if (!(low > 0) || low > ceiling) {
    text.Format("Low Frequency must be larger than 0 and maller than (%f)", top);
    AfxMessageBox(text);
    return false;
  }
  if (!(high > 0) || high > ceiling) {
    text.Format("High Frequency must be larger than 0 and maller than (%f)", top);
    AfxMessageBox(text);
    return false;
  }
  if (low >= high) {
    AfxMessageBox("High frequency  must be larger than  low frequency ");
    return false;
  }
  return true;
}

// A refused step is also corrected in place, so the caller can show the new value and try again:
// 50 with a maximum of 20 becomes 20. Too many samples is reported before the step is looked at,
// and leaves it unchanged.
tfa::StepFault tfa::checkWindowStep(bool accumulated, INT64& timeStep, INT64 maxStep, INT64 samples,
                                    bool limitSamples) {
  if (accumulated) {
    if (timeStep >= 1 && timeStep <= maxStep) return StepFault::none;
    CString text;
    text.Format("Window Step must be in the range of 1-%I64d for accumulated spectrum computing!", maxStep);
    AfxMessageBox(text);
    // A step of at least 1 even where the kernel gives no room: 0 would be refused again.
    timeStep = std::clamp<INT64>(timeStep, 1, std::max<INT64>(maxStep, 1));
    return StepFault::step;
  }
  if (limitSamples && samples > 765536) {
    AfxMessageBox("The size of the selected time data  is too big!, you may choose Gabor Accumlated  computing");
    return StepFault::tooManySamples;
  }
  if (timeStep == 1) return StepFault::none;
  AfxMessageBox("Window Step must be one for real-time spectral computing!");
  timeStep = 1;
  return StepFault::step;
}
