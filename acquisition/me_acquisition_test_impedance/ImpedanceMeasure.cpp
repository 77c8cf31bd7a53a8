// The measurement of the head map: the new-data step, the impedance update and the one- and
// all-channel runs with their threads.
#include "acquisition/me_acquisition_test_impedance/StaticImpedanceMap.h"

#include <algorithm>
#include <cmath>

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"

namespace {

constexpr uint64_t kStepUs = 10'000;  // the runs look at the stop flag every 10 ms

// Gives null for a missing trial, a missing channel array or an index outside 0 to count - 1, so
// callers can pass an index that was never set and test one pointer.
CMeAcgChannelqv* channelOf(CMeAcqTrialqv* trial, int index) {
  if (!trial || !trial->channels || index < 0 || index >= trial->getTotalChannel()) return nullptr;
  return trial->channels[index];
}

bool isEeg(CMeAcqTrialqv* trial, int index) {
  const CMeAcgChannelqv* c = channelOf(trial, index);
  return c && c->isEEGChannel();
}

}  // namespace

// The root of 2 turns the standard deviation of a sine into its peak: 10 microvolt become 14.14,
// or 1.414e-5 V. Dividing by the test current gives ohms, from which the series resistance is
// taken off. A result below 0 reads as 0, and so does a NaN, because the comparison inside
// std::max fails for it.
double impedanceOfSpread(double sigmaMicroVolt) {
  const double z = sigmaMicroVolt * std::sqrt(2.0) * 1e-6 / kImpedanceTestCurrentA - kImpedanceSeriesOhm;
  return std::max(0.0, z);
}

int impedanceModeOfTypeIndex(uint32_t typeIndex) {
  return typeIndex == 0 ? CExgDriverBciOpen07Impedance::kImpedanceN : CExgDriverBciOpen07Impedance::kImpedanceP;
}

IMPLEMENT_DYNAMIC(CStaticImpedanceMap, CStatic)

CStaticImpedanceMap::CStaticImpedanceMap() = default;

// Both threads work on this object, and destroying a std::thread that is still joinable terminates
// the program, so they are joined before anything is released.
CStaticImpedanceMap::~CStaticImpedanceMap() {
  stopAndJoin();
  delete[] m_pElectrodes;
  m_pElectrodes = nullptr;
}

// Null keeps the data already held and only fetches its trial again, which the painting code uses
// when the trial is missing. The two filter members are refreshed in every case so that they
// follow the same pointers.
void CStaticImpedanceMap::bindData(CMeAcqDataqv* data) {
  if (data) {
    m_pData.store(data);
    m_pTrial.store(data->getTrialRecord(-1, 0));
  } else if (CMeAcqDataqv* held = m_pData.load()) {
    m_pTrial.store(held->getTrialRecord(-1, 0));
  }
  m_filterSource.data = m_pData.load();
  m_filterTrial.trial = m_pTrial.load();
}

// Takes the half-open range from first to end, clipped to the samples the channel holds. A result
// of 1 means the impedance was renewed; with 0, samples may still have been added to the window.
int CStaticImpedanceMap::addImpedanceSamples(CMeAcgChannelqv* channel, INT64 first, INT64 end) {
  if (!channel || end <= first) return 0;
  const INT64 n = channel->getTotalSample();
  const double* wave = channel->getDataWave();
  if (n <= 0 || !wave || first < 0) return 0;
  // Painting and the list read the same status through readElectrode under this lock, so they
  // can't meet a window that is half changed.
  const std::lock_guard<std::mutex> lock(m_windowLock);
  CElectrodeStatusqv* status = channel->getAcqDataStatus(1);
  if (!status) return 0;
  const INT64 last = std::min(end, n);
  std::vector<double>& window = status->values;
  for (INT64 i = first; i < last; ++i) window.push_back(wave[i]);
  // One or two samples give no usable spread; they stay in the window and count with the next
  // block.
  if (window.size() < 3) return 0;
  const uint64_t length = m_nWindowLength.load();
  // Drops the oldest samples beyond the window length: 990 held plus 50 new with a length of 1000
  // removes the first 40.
  if (window.size() > length) window.erase(window.begin(), window.end() - static_cast<std::ptrdiff_t>(length));
  // A window length of 0 leaves no sample: no impedance is taken from an empty window.
  if (window.empty()) return 0;
  status->impedance = impedanceOfSpread(CAcqDataStatusqv::stdx(window));
  return 1;
}

// Feeds just the channel the run has put in m_nChannel, and only between the run's setting of its
// mode and a stop. It returns 1 when it moved the read position on.
int CStaticImpedanceMap::takeNewSamples(CMeAcqDataqv* data) {
  CMeAcqTrialqv* trial = m_pTrial.load();
  if (!data || !trial || m_nRunMode.load() == 0 || m_nStop.load() != 0) return 0;
  CMeAcgChannelqv* channel = channelOf(trial, m_nChannel.load());
  if (!channel || !channel->isEEGChannel()) return 0;
  const AcqPosition pos = data->getAcqPosition();
  const INT64 p = m_nLastPos.load();
  const INT64 w = pos.samples;
  const uint64_t wraps = static_cast<uint64_t>(pos.switchCount);
  // Fewer than 4 new samples are left for a later call, as the position doesn't move. With p =
  // 100, w = 103 takes nothing and w = 104 takes samples 100 to 103.
  if (w - p >= 4) {
    addImpedanceSamples(channel, p, w);
  } else if (wraps > m_nRepeat.load() && w < p) {
    // The driver went back to the trial's start: the tail up to the buffer's end, then the head.
    // A recording writes the next trial instead: its buffer's end holds none of the tail, which
    // lies in the trial written before, so only the head is taken.
    if (pos.trialIndex == m_nTakeTrial.load()) addImpedanceSamples(channel, p, channel->getTotalSample());
    // With 1000 samples per channel, p = 990 and w = 20 in the same trial, the tail 990 to 999
    // goes in first and then 0 to 19, which keeps the window in time order.
    addImpedanceSamples(channel, 0, w);
    m_nRepeat.store(wraps);
  } else {
    return 0;
  }
  m_nLastPos.store(w);
  m_nTakeTrial.store(pos.trialIndex);
  return 1;
}

// The lock covers the lookup alone. Code that later touches the window or the impedance through
// the returned pointer has to take m_windowLock again.
CElectrodeStatusqv* CStaticImpedanceMap::statusOf(CMeAcgChannelqv* channel, bool create) {
  if (!channel) return nullptr;
  const std::lock_guard<std::mutex> lock(m_windowLock);
  return channel->getAcqDataStatus(create ? 1 : 0);
}

// Copies the values out under the lock, so that drawing and text formatting can work without
// holding up the sampling side. A null channel or a missing status returns the reading as
// constructed.
ImpedanceReading CStaticImpedanceMap::readElectrode(CMeAcgChannelqv* channel, bool create) {
  ImpedanceReading r;
  if (!channel) return r;
  const std::lock_guard<std::mutex> lock(m_windowLock);
  CElectrodeStatusqv* status = channel->getAcqDataStatus(create ? 1 : 0);
  if (!status) return r;
  r.hasStatus = true;
  r.impedance = status->impedance;
  r.windowSize = static_cast<int>(status->values.size());
  r.eegNumber = status->boardChannel;
  r.colour = static_cast<COLORREF>(status->getImpedanceColor());
  return r;
}

// Emptying the window when a channel starts keeps samples from an earlier measurement out of the
// new spread.
void CStaticImpedanceMap::clearWindow(CElectrodeStatusqv* status, int measuring) {
  const std::lock_guard<std::mutex> lock(m_windowLock);
  status->values.clear();
  status->impedanceMeasuring = measuring;
}

void CStaticImpedanceMap::postText(UINT message, const CString& text) {
  if (!m_pNotify) return;
  // A posted message is handled later, so the text travels as a heap copy. Its receiver owns it
  // once the post succeeds; when the post fails it is deleted here.
  auto* copy = new CString(text);
  if (!m_pNotify->PostMessage(message, reinterpret_cast<WPARAM>(copy), 0)) delete copy;
}

void CStaticImpedanceMap::requestStop() {
  {
    // Writing the flag under the lock the waiters use closes the gap between their check of the
    // condition and their sleep, in which a notification would be lost.
    const std::lock_guard<std::mutex> lock(m_runLock);
    m_nStop.store(1);
  }
  m_runCv.notify_all();
}

void CStaticImpedanceMap::setShown(bool shown) {
  {
    const std::lock_guard<std::mutex> lock(m_runLock);
    m_nShown.store(shown ? 1 : 0);
  }
  m_runCv.notify_all();
}

// Returns when ready holds or the deadline passes, with the result of the condition. The deadline
// is a point on the same clock in microseconds, not a duration, and ready must not lock m_runLock
// itself.
bool CStaticImpedanceMap::waitRun(uint64_t deadlineUs, const std::function<bool()>& ready) {
  std::unique_lock<std::mutex> lock(m_runLock);
  return afx::clock().waitUntil(lock, m_runCv, deadlineUs, ready);
}

void CStaticImpedanceMap::endRun() {
  // The stop flag and the run mode are written last, together, and waiters are told.
  {
    const std::lock_guard<std::mutex> lock(m_runLock);
    m_nStop.store(1);
    m_nRunMode.store(0);
  }
  m_runCv.notify_all();
}

bool CStaticImpedanceMap::waitRunEnd(uint64_t timeoutMs) {
  const uint64_t deadline = afx::clock().nowUs() + timeoutMs * 1000;
  // The mode alone is not enough: it is still 0 while a new thread is starting, and 0 again
  // shortly before the thread ends. The noted flags cover both gaps.
  const bool ended = waitRun(deadline, [this] { return m_nRunMode.load() == 0 && !isRunNoted(); });
  // Joins just the threads that have noted their end, so a wait that timed out doesn't block here
  // on a running one.
  joinFinished();
  return ended;
}

void CStaticImpedanceMap::stopAndJoin() {
  // A run must not outlive the state it works on.
  setShown(false);
  requestStop();
  // These joins have no time limit; they rely on the stop set above to wake a waiting run.
  if (m_threadOne.joinable()) m_threadOne.join();
  if (m_threadAll.joinable()) m_threadAll.join();
}

void CStaticImpedanceMap::joinFinished() {
  if (!m_bThreadOne.load() && m_threadOne.joinable()) m_threadOne.join();
  if (!m_bThreadAll.load() && m_threadAll.joinable()) m_threadAll.join();
}

// Refuses with 0 while a run is noted, so the one-channel and the all-channel run can't be active
// together and share m_nChannel and the read position.
int CStaticImpedanceMap::startRun(std::thread& thread, std::atomic<bool>& noted, UINT (*body)(LPVOID)) {
  if (isRunNoted()) return 0;
  // Assigning to a std::thread that is still joinable terminates the program, so the finished
  // thread of an earlier run is joined first.
  joinFinished();
  // The stop flag is cleared before the thread runs, so that a stop asked at once is not lost.
  {
    const std::lock_guard<std::mutex> lock(m_runLock);
    m_nStop.store(0);
    noted.store(true);
  }
  try {
    thread = std::thread([this, body] { body(this); });
  } catch (...) {
    // Without taking the note back, a failed thread creation would make later starts return 0.
    noted.store(false);
    m_nStop.store(1);
    return 0;
  }
  return 1;
}

int CStaticImpedanceMap::startRunOne() { return startRun(m_threadOne, m_bThreadOne, impedanceOneThread); }
int CStaticImpedanceMap::startRunAll() { return startRun(m_threadAll, m_bThreadAll, impedanceAllThread); }

// Blocks its caller until a stop or a hide. It doesn't read samples itself: it sets the channel,
// position and mode that takeNewSamples works with. Each way out passes through endRun, so waiters
// are told of a failed start too.
int CStaticImpedanceMap::measureImpedanceOne() {
  CMeAcqTrialqv* trial = m_pTrial.load();
  CMeAcqDataqv* data = m_pData.load();
  if (!trial || !data || trial->getTotalChannel() <= 0 || !trial->channels) {
    postText(kMsgRunText, "Current channel is not electrode");
    endRun();
    return 0;
  }
  int index = trial->getCurntChnlIndx();
  // When the current channel is not EEG, the first one that is takes its place: with EEG channels
  // 3 and 4 and channel 7 current, the run measures 3.
  if (!isEeg(trial, index)) {
    index = -1;
    for (int i = 0; i < trial->getTotalChannel() && index < 0; ++i)
      if (isEeg(trial, i)) index = i;
  }
  if (index < 0) {
    postText(kMsgRunText, "Current channel is not electrode");
    endRun();
    return 0;
  }
  trial->setCurrentChannel(index);
  CElectrodeStatusqv* status = statusOf(channelOf(trial, index), true);
  if (!status) {
    endRun();
    return 0;
  }
  const int mode = impedanceModeOfTypeIndex(m_nInputs);
  if (m_pFaceAcq) m_pFaceAcq->impedanceMeasureStart(index, mode, 0);
  // The position is read after the driver was switched to this channel, so that earlier samples
  // stay out of the measurement.
  const AcqPosition pos = data->getAcqPosition();
  m_nLastPos.store(pos.samples);
  m_nRepeat.store(static_cast<uint64_t>(pos.switchCount));
  m_nTakeTrial.store(pos.trialIndex);
  status->measureStart = static_cast<double>(pos.samples);
  m_nChannel.store(index);
  clearWindow(status, 1);
  // Set last, because takeNewSamples ignores blocks while the mode is 0 and may begin as soon as
  // it is not; by now position, channel and window are ready.
  m_nRunMode.store(1);
  // Measures until a stop or the map is hidden; a stop or hide wakes the wait at once.
  while (!stopOrHidden()) waitRun(afx::clock().nowUs() + kStepUs, [this] { return stopOrHidden(); });
  {
    const std::lock_guard<std::mutex> lock(m_windowLock);
    status->impedanceMeasuring = 0;
  }
  status->measureEnd = static_cast<double>(data->getAcqPosition().samples);
  if (m_pFaceAcq) m_pFaceAcq->impedanceMeasureStop(index, 0);
  endRun();
  return 1;
}

// Sweeps over the EEG channels again and again, each for the time it takes to fill one window,
// until a stop or a hide.
int CStaticImpedanceMap::measureImpedanceAll() {
  CMeAcqDataqv* data = m_pData.load();
  CMeAcqTrialqv* trial = m_pTrial.load();
  if (!data || !trial) {
    endRun();
    return 0;
  }
  const double rate = data->getSampleRate();
  // A rate of 0 or less reads as 1e-15: the dwell is then longer than any count holds and ends
  // only with a stop (the conversion of such a value would be undefined).
  const double dwell = static_cast<double>(m_nWindowLength.load()) / rate * 1000.0;
  // The limit lies just below 2 to the 64th, about 1.845e19, so the cast stays in range. A window
  // of 500 samples at a rate of 250 gives 2000 ms.
  const uint64_t dwellMs = dwell < 1.8e19 ? static_cast<uint64_t>(dwell) : UINT64_MAX;
  const int count = trial->getTotalChannel();
  const AcqPosition pos = data->getAcqPosition();
  m_nLastPos.store(pos.samples);
  m_nRepeat.store(static_cast<uint64_t>(pos.switchCount));
  m_nRunMode.store(2);
  const int mode = impedanceModeOfTypeIndex(m_nInputs);
  bool measured = true;
  // A sweep that finds no EEG channel ends the run rather than sweeping again without pause.
  while (measured && m_nShown.load() != 0 && m_pTrial.load() && trial->channels && m_nStop.load() == 0) {
    measured = false;
    for (int i = 0; i < count && !stopOrHidden(); ++i) {
      CMeAcgChannelqv* channel = channelOf(trial, i);
      if (!channel || !channel->isEEGChannel()) continue;
      CElectrodeStatusqv* status = statusOf(channel, true);
      if (!status) continue;
      measured = true;
      m_nChannel.store(i);
      const uint64_t t0 = afx::clock().nowUs();
      if (m_pFaceAcq) m_pFaceAcq->impedanceMeasureStart(i, mode, 0);
      // The samples of this channel start now.
      const AcqPosition now = data->getAcqPosition();
      m_nLastPos.store(now.samples);
      m_nRepeat.store(static_cast<uint64_t>(now.switchCount));
      m_nTakeTrial.store(now.trialIndex);
      clearWindow(status, 1);
      // Guards the sum against overflow; a dwell that doesn't fit becomes the largest deadline.
      // For 2000 ms it is t0 + 2,000,000 microseconds.
      const uint64_t dwellEnd = dwellMs > (UINT64_MAX - t0) / 1000 ? UINT64_MAX : t0 + dwellMs * 1000;
      // Just a stop cuts the dwell short. A hide takes effect at the check that follows it, after
      // the driver has been told to stop this channel.
      waitRun(dwellEnd, [this] { return m_nStop.load() != 0; });
      {
        const std::lock_guard<std::mutex> lock(m_windowLock);
        status->impedanceMeasuring = 0;
      }
      if (m_pFaceAcq) m_pFaceAcq->impedanceMeasureStop(i, 0);
      if (stopOrHidden()) break;
      // A negative interval counts as 0, since the cast to unsigned would otherwise make it a huge
      // pause.
      const uint64_t pause = static_cast<uint64_t>(std::max(0, m_nChnlInterval.load()));
      waitRun(afx::clock().nowUs() + pause * 1000, [this] { return stopOrHidden(); });
    }
  }
  endRun();
  return 1;
}

// Has to be the thread's last use of the map: once the flag is false, waitRunEnd and startRun take
// the thread as finished and join it.
void CStaticImpedanceMap::noteThreadEnd(bool all) {
  {
    const std::lock_guard<std::mutex> lock(m_runLock);
    (all ? m_bThreadAll : m_bThreadOne).store(false);
  }
  m_runCv.notify_all();
}

UINT impedanceOneThread(LPVOID map) {
  auto* m = static_cast<CStaticImpedanceMap*>(map);
  m->measureImpedanceOne();
  m->noteThreadEnd(false);
  return 0;
}

UINT impedanceAllThread(LPVOID map) {
  auto* m = static_cast<CStaticImpedanceMap*>(map);
  m->measureImpedanceAll();
  m->noteThreadEnd(true);
  return 0;
}
