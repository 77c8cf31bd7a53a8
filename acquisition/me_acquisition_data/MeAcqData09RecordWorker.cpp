// The recorder thread: prepares the trial after the current one from the pool and writes the
// trial two before it, one job at a time in the order the switches posted them.
#include "acquisition/me_acquisition_data/MeAcqData09RecordWorker.h"

#include <algorithm>
#include <cmath>
#include <chrono>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Exception.h"

namespace {

std::atomic_ref<CMeAcqTrialqv*> slotOf(CMeAcqTrialqv** trials, int k) { return std::atomic_ref<CMeAcqTrialqv*>(trials[k]); }

// Clears the samples and the per-trial state of a pool trial for its next use.
void zeroTrial(CMeAcqTrialqv* t) {
  for (int c = 0; t->channels && c < t->channelCount; ++c) {
    CMeAcgChannelqv* ch = t->channels[c];
    if (!ch) continue;
    if (ch->dataWave) std::fill(ch->dataWave, ch->dataWave + ch->totalSample, 0.0);
    if (ch->bkData) std::fill(ch->bkData, ch->bkData + ch->bkDataSample, 0.0);
    ch->currentSample = 0;
  }
  t->triggerRecord = ACQ_TRG_RECORDX{};
}

}  // namespace

int CMeAcqRecorder::poolSizeFor(int trials, int channels, INT64 samples, double rate) {
  int pool = kPoolSize;
  if (rate > 0 && samples > 0) {
    const double seconds = static_cast<double>(samples) / rate;
    // kPoolSeconds of recording, plus the trial being written and the one being filled.
    const double span = std::ceil(kPoolSeconds / seconds) + 2;
    const double trialBytes = 2.0 * sizeof(double) * static_cast<double>(samples) * std::max(channels, 1);
    const double affordable = std::floor(static_cast<double>(kPoolBudgetBytes) / trialBytes);
    pool = static_cast<int>(std::max<double>(kPoolSize, std::min({span, affordable, 1e6})));
  }
  return std::max(1, std::min(pool, trials));
}

CMeAcqRecorder::CMeAcqRecorder(CMeAcqData09Record& owner, int poolSize) : owner_(owner) {
  // Two jobs a switch for every trial the pool holds, and the jobs of the switches in hand.
  ring_.resize(2 * static_cast<std::size_t>(std::max(poolSize, kPoolSize)) + 4);
  thread_ = std::thread([this] { loop(); });
}

bool CMeAcqRecorder::saveQueuedNext() const {
  const unsigned h = head_.load(std::memory_order_acquire);
  return h != tail_.load(std::memory_order_acquire) && ring_[h % ring_.size()].kind == kSave;
}

CMeAcqRecorder::~CMeAcqRecorder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  releaseSpares();
}

bool CMeAcqRecorder::post(Job first, Job second) {
  unsigned depth = 0;
  {
    std::lock_guard<std::mutex> lock(producer_);
    unsigned t = tail_.load(std::memory_order_relaxed);
    const unsigned h = head_.load(std::memory_order_acquire);
    const unsigned count = (first.trial >= 0 ? 1u : 0u) + (second.trial >= 0 ? 1u : 0u);
    if (t - h + count > ring_.size()) return false;
    for (const Job& job : {first, second})
      if (job.trial >= 0) ring_[t++ % ring_.size()] = job;
    tail_.store(t, std::memory_order_seq_cst);
    depth = t - h;
  }
  // A thread that sleeps is woken; while a recording runs it looks for jobs by itself.
  if (sleeping_.load(std::memory_order_seq_cst)) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_.notify_one();
  }
  int seen = queueHigh.load(std::memory_order_relaxed);
  while (static_cast<int>(depth) > seen &&
         !queueHigh.compare_exchange_weak(seen, static_cast<int>(depth), std::memory_order_relaxed)) {
  }
  return true;
}

void CMeAcqRecorder::join() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return empty() && !busy_; });
}

void CMeAcqRecorder::giveSpare(CMeAcqTrialqv* trial) {
  if (!trial) return;
  int deferred = -1;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    spares_.push_back(trial);
    std::swap(deferred, deferredPrepare_);
  }
  if (deferred >= 0) prepare(deferred);
}

void CMeAcqRecorder::releaseSpares() {
  std::vector<CMeAcqTrialqv*> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    gone.swap(spares_);
  }
  for (CMeAcqTrialqv* t : gone) delete t;
}

int CMeAcqRecorder::spareCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(spares_.size());
}

CString CMeAcqRecorder::stopText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopText_;
}

void CMeAcqRecorder::stop(int cause, const CString& text) {
  int none = kAcqStopNone;
  if (!stopCause.compare_exchange_strong(none, cause, std::memory_order_acq_rel)) return;  // the first cause stays
  std::lock_guard<std::mutex> lock(mutex_);
  stopText_ = text;
}

void CMeAcqRecorder::loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  auto ready = [this] { return quit_ || !empty(); };
  for (;;) {
    // While a recording runs the thread looks for jobs every kPoll instead of being woken: a
    // wake-up on the reader thread costs a system call and may hand its processor to this
    // thread. Otherwise it sleeps until a post wakes it.
    if (owner_.acqStatus.load(std::memory_order_acquire) == kAcqRecording) {
      wake_.wait_for(lock, kPoll, ready);
    } else {
      sleeping_.store(true, std::memory_order_seq_cst);
      wake_.wait(lock, ready);
      sleeping_.store(false, std::memory_order_relaxed);
    }
    const unsigned h = head_.load(std::memory_order_relaxed);
    if (h == tail_.load(std::memory_order_acquire)) {
      if (quit_) return;  // nothing left to do
      continue;
    }
    const Job job = ring_[h % ring_.size()];
    busy_ = true;
    head_.store(h + 1, std::memory_order_release);
    lock.unlock();
    runJob(job);
    lock.lock();
    busy_ = false;
    if (empty()) idle_.notify_all();
  }
}

void CMeAcqRecorder::runJob(const Job& job) {
  // After a failure the recording stops: nothing more is written or prepared.
  if (stopCause.load(std::memory_order_acquire) != kAcqStopNone) return;
  if (!owner_.trials || job.trial < 0 || job.trial >= owner_.trialCount) return;
  if (job.kind == kPrepare)
    prepare(job.trial);
  else
    save(job.trial);
}

void CMeAcqRecorder::noteInMemory(int inFlight) {
  int held = inFlight;
  for (int i = 0; i < owner_.trialCount; ++i)
    if (slotOf(owner_.trials, i).load(std::memory_order_acquire)) ++held;
  int seen = inMemoryHigh.load(std::memory_order_relaxed);
  while (held > seen && !inMemoryHigh.compare_exchange_weak(seen, held, std::memory_order_relaxed)) {
  }
}

void CMeAcqRecorder::prepare(int k) {
  // Trial k, and with the spares left the trials after it: a pool of more than four trials
  // (short trials) keeps the next ones ready while a save waits on the disk, which blocks this
  // thread for longer than such a trial lasts.
  bool filled = false;
  for (int j = k; j >= 0 && j < owner_.trialCount; ++j) {
    if (slotOf(owner_.trials, j).load(std::memory_order_acquire)) continue;  // already in memory
    CMeAcqTrialqv* t = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (spares_.empty()) {
        if (j == k) deferredPrepare_ = k;  // the next save frees one
        break;
      }
      t = spares_.back();
      spares_.pop_back();
    }
    zeroTrial(t);
    t->trialFilePath = owner_.trialPaths.GetAt(j);
    t->recordState = 1;
    // Published with release: the reader thread that takes the slot sees the zeroed samples.
    slotOf(owner_.trials, j).store(t, std::memory_order_release);
    filled = true;
  }
  if (filled) noteInMemory(0);
}

void CMeAcqRecorder::prepareAfterCurrent() {
  if (stopCause.load(std::memory_order_acquire) != kAcqStopNone || owner_.switchMode < 0) return;
  const int c = std::atomic_ref<int>(owner_.currentTrial).load(std::memory_order_acquire);
  if (c + 1 < owner_.trialCount) prepare(c + 1);
}

void CMeAcqRecorder::save(int k) {
  // Taken out of its slot exclusively: every trial is written once.
  CMeAcqTrialqv* t = slotOf(owner_.trials, k).exchange(nullptr, std::memory_order_acq_rel);
  if (!t) return;
  noteInMemory(1);
  t->recordState = 3;
  owner_.markTrialLength(t, k);
  const CString path = owner_.trialPaths.GetAt(k);
  CFileException error;
  const auto started = std::chrono::steady_clock::now();
  int ok = saveHook ? saveHook(k, saveHookContext) : 1;
  if (ok) ok = t->writeTrialFile(path, error) == 1;
  if (!ok) {
    // The trial goes back to its slot so that its samples are not lost; the recording stops.
    t->recordState = 1;
    slotOf(owner_.trials, k).store(t, std::memory_order_release);
    CString text;
    text.Format("Save trial data error! %s: %s", path, error.GetErrorMessage());
    stop(kAcqStopSaveFailed, text);
    return;
  }
  written.store(k + 1, std::memory_order_release);
  owner_.recordedTrials.store(k + 1, std::memory_order_release);
  // A recorder that is behind writes the trials queued for saving one after the other and lists
  // them in the data-set file after the last of them: the file's own flushes are not paid for
  // every short trial. It lists only trials whose files are complete, whenever it is written.
  if (saveQueuedNext()) {
    noteSaveTime(started);
    giveSpare(t);
    prepareAfterCurrent();
    return;
  }
  if (!owner_.writeDataSetIndex(k + 1)) {
    CString text;
    text.Format("The data-set file could not be written after trial %d", k);
    stop(kAcqStopIndexFailed, text);
  }
  noteSaveTime(started);
  giveSpare(t);
  prepareAfterCurrent();
}

void CMeAcqRecorder::noteSaveTime(std::chrono::steady_clock::time_point started) {
  const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
  long long seen = longestSaveNs.load(std::memory_order_relaxed);
  while (ns > seen && !longestSaveNs.compare_exchange_weak(seen, ns, std::memory_order_relaxed)) {
  }
}
