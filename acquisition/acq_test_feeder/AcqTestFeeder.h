// A stand-in for an acquisition driver in tests and benchmarks. It runs the driver protocol of
// the data set exactly: prepare the trials, write one value per channel and sample into the
// current trial, publish the sample counter, switch when a trial is full, and the end sequence
// (stimulus triggers, saving every trial, the data-set file). The hardware is modelled as a FIFO
// of fifoSeconds filled at the sample rate against the clock in use (afx::clock(): the monotonic
// clock, or a virtual clock a test has set): a reader that falls behind by more than the FIFO
// holds counts overruns, so a slow recorder cannot pass by letting time slip. Sample values are
// exact codes (see code()).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "afx/String.h"
#include "afx/Types.h"

class CMeAcqDataqv;

namespace acqfeed {

// The value of channel ch at global sample g: ch * 2^40 + g, exact as a double below 2^53.
inline double code(int ch, INT64 g) { return static_cast<double>((static_cast<INT64>(ch) << 40) + g); }

enum class Pace {
  kRealTime,        // blocks of 1 ms released at absolute deadlines of the sample clock
  kAsFastAsPossible,  // no pacing and no FIFO model; a switch waits for the next trial
  kJitter,          // real time with a random extra delay before each block
};

struct FeederConfig {
  int channels = 4;
  double rate = 1000.0;          // samples per second
  INT64 samplesPerTrial = 1000;
  int trials = 3;                // trials prepared (recording) or 1 (monitoring)
  INT64 totalSamples = -1;       // samples to acquire; -1: every prepared trial in full
  bool record = true;            // false: monitoring into one trial
  Pace pace = Pace::kRealTime;
  double jitterMaxMs = 0.0;      // kJitter: extra delay drawn uniformly from [0, jitterMaxMs]
  unsigned seed = 1;
  double fifoSeconds = 1.0;      // hardware buffer: lateness beyond it is overrun
  CString folder;                // recording folder and name (the data set's when empty)
  CString name;
  bool runEndSequence = true;    // false: stop after the last sample (the caller ends the run)
};

struct FeederResult {
  int prepared = 0;              // result of the preparation
  INT64 samples = 0;             // samples written
  INT64 overrunSamples = 0;      // samples the modelled FIFO dropped
  int overrunEvents = 0;         // blocks that found the FIFO overflowed
  double maxLagMs = 0.0;         // largest lag behind the sample clock
  int switches = 0;              // trial switches done
  bool endedEarly = false;       // a switch found the next trial not ready
  std::vector<double> switchNs;  // time of every switchTrl4Record call on the reader
  int saveAllResult = -1;        // saveAllTrials (recording end sequence)
  int dataSetResult = -1;        // writing the data-set file (recording end sequence)
  int finalStatus = -1;          // acqStatus after the run
  double seconds = 0.0;          // wall time of the run on the monotonic clock (preparation excluded)
  double cpuSeconds = 0.0;       // CPU time of the process during the run
};

class CAcqTestFeeder {
 public:
  CAcqTestFeeder(CMeAcqDataqv& data, const FeederConfig& config);

  // Prepares the trials (record or monitor); 1 or 0. run() calls it unless called already.
  int prepare();
  // Runs the protocol to its end on the calling thread.
  FeederResult run();
  // Asks a running feeder to stop as the user would (any thread).
  void requestStop() { stop_.store(true, std::memory_order_relaxed); }
  // Global samples written so far (any thread).
  INT64 written() const { return written_.load(std::memory_order_acquire); }

 private:
  CMeAcqDataqv& data_;
  FeederConfig config_;
  int prepared_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<INT64> written_{0};
};

// Resident and peak resident memory of this process in bytes (VmRSS, VmHWM).
INT64 residentBytes();
INT64 peakResidentBytes();

}  // namespace acqfeed
