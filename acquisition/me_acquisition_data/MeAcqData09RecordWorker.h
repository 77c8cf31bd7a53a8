// The recorder of a recording run: one thread working through a bounded queue of jobs, each
// naming the trial it works on, and the pool of trials that the jobs fill and empty.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "afx/String.h"
#include "afx/Types.h"

class CMeAcqTrialqv;
class CMeAcqData09Record;

class CMeAcqRecorder {
 public:
  enum JobKind { kPrepare, kSave };
  struct Job {
    JobKind kind;
    int trial;
  };
  // Trials held at once at the least: the previous, current and next trial and the one being
  // written.
  static constexpr int kPoolSize = 4;
  // Short trials: the pool holds at least this much recording besides the two trials in hand,
  // so that saves slowed down by the disk (a flush may take tens of milliseconds, more than such
  // a trial lasts) are caught up with instead of ending the recording...
  static constexpr double kPoolSeconds = 0.5;
  // ... within this many bytes of samples (the pool never holds fewer than kPoolSize trials).
  static constexpr unsigned long long kPoolBudgetBytes = 256ull << 20;
  // The pool for a recording of `trials` trials of `channels` channels and `samples` samples at
  // `rate` samples a second (rate 0 or less: unknown).
  static int poolSizeFor(int trials, int channels, INT64 samples, double rate);
  // How often the thread looks for jobs while a recording runs.
  static constexpr std::chrono::microseconds kPoll{500};

  // A recorder whose pool holds `poolSize` trials; its queue holds the jobs of as many switches.
  CMeAcqRecorder(CMeAcqData09Record& owner, int poolSize = kPoolSize);
  // Runs the queued jobs to their end, then stops the thread and releases the spare trials.
  ~CMeAcqRecorder();
  CMeAcqRecorder(const CMeAcqRecorder&) = delete;
  CMeAcqRecorder& operator=(const CMeAcqRecorder&) = delete;

  // Queues the jobs of one switch (a job of trial -1 is left out) without waiting for the
  // thread; false when the queue has no room for them (two jobs per trial of the pool: the
  // recorder is then further behind than its pool can hold).
  bool post(Job first, Job second = {kSave, -1});
  // Waits until no job is queued or running.
  void join();

  // The pool: trials not in a slot, ready to be zeroed for the next trial.
  void giveSpare(CMeAcqTrialqv* trial);
  void releaseSpares();
  int spareCount();

  // Why the recording must stop (AcqRecordStop) and the text that says so.
  std::atomic<int> stopCause{0};
  CString stopText();
  std::atomic<int> written{0};
  std::atomic<int> queueHigh{0};
  std::atomic<int> inMemoryHigh{0};
  std::atomic<long long> longestSaveNs{0};
  int (*saveHook)(int, void*) = nullptr;
  void* saveHookContext = nullptr;

 private:
  void loop();
  bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_seq_cst); }
  // True when the next queued job is a save: the data-set file is written after the last of them.
  bool saveQueuedNext() const;
  void runJob(const Job& job);
  // Trial k and, while spares are left, the empty slots after it.
  void prepare(int k);
  // prepare of the trial after the current one, unless the recording stopped.
  void prepareAfterCurrent();
  void save(int k);
  void stop(int cause, const CString& text);
  void noteInMemory(int inFlight);
  // A save's time with the data-set file written after it, for longestSaveNs.
  void noteSaveTime(std::chrono::steady_clock::time_point started);

  CMeAcqData09Record& owner_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // The queue: a ring that posts fill without a lock shared with this thread.
  std::vector<Job> ring_;
  std::atomic<unsigned> head_{0};  // next job to run
  std::atomic<unsigned> tail_{0};  // next free place
  std::mutex producer_;            // posts from more than one thread (in a run only the reader)
  std::vector<CMeAcqTrialqv*> spares_;
  bool busy_ = false;
  std::atomic<bool> sleeping_{false};  // the thread waits for a post to wake it
  bool quit_ = false;
  int deferredPrepare_ = -1;  // a prepare that found no spare trial, run after the next save
  CString stopText_;
  std::thread thread_;
};
