// Writes the samples a driver's stream reader decodes into the trials of its data set: one
// sample at a time at the running position, the next trial of a recording once one is full, and
// the last sample again for every sample the stream lost, so that the rest keep their places in
// time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class CAcqDriver;
class CMeAcgChannelqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;

// What a stream reader's run has seen.
struct AcqStreamCounts {
  uint64_t packets = 0;      // valid packets decoded
  uint64_t samples = 0;      // samples written (with those repeated for packets lost)
  uint64_t lostPackets = 0;  // packets missing by their sample numbers (counted mod 256)
  uint64_t badPackets = 0;   // packets the reader could not use
};

// The counts of a run, written by the reader and read anywhere.
struct CAcqStreamCounters {
  AcqStreamCounts counts() const { return {packets.load(), samples.load(), lost.load(), bad.load()}; }
  void reset() {
    packets.store(0);
    samples.store(0);
    lost.store(0);
    bad.store(0);
  }
  std::atomic<uint64_t> packets{0};
  std::atomic<uint64_t> samples{0};
  std::atomic<uint64_t> lost{0};
  std::atomic<uint64_t> bad{0};
};

class CAcqStreamWriter {
 public:
  // Called with each trial a recording moves on to (its index and the trial).
  using NextTrial = std::function<void(int trialIndex, CMeAcqTrialqv* trial)>;

  // The values of a sample go to the first `values` channels of the trial (as far as it has
  // them); only the first `positioned` of them (-1: all) have their position follow the sample.
  // The trial's length, channels and the data set's record mode are taken now.
  CAcqStreamWriter(CAcqDriver& driver, CMeAcqDataqv& data, CMeAcqTrialqv* trial, int values, int positioned,
                   std::atomic<uint64_t>& samples, NextTrial nextTrial);

  // Readies the data set for the run (state recording or monitoring), hands the first trial to
  // `nextTrial` as trial 0 and starts the driver's trigger watcher.
  void start();
  // True once the run has ended: the trial had no samples, or a recording used up its trials or
  // could not have the next one.
  bool done() const { return m_bDone; }
  bool recording() const { return m_bRecord; }
  // Writes the sample numbered `number` (counted modulo 256 in steps of `step`); the samples
  // lost since the one before are first written as copies of that one.
  void write(const double* values, uint8_t number, int step);

 private:
  // Writes one sample at the position and moves on; false when the run has ended.
  bool emit(const double* v);

  CAcqDriver& m_driver;
  CMeAcqDataqv& m_data;
  CMeAcqTrialqv* m_trial;
  std::atomic<uint64_t>& m_samples;
  NextTrial m_nextTrial;
  int m_values;
  int m_positioned;
  int64_t m_perTrial;
  CMeAcgChannelqv** m_channels;
  int m_channelCount;
  bool m_bRecord;
  int m_trialTotal;
  std::vector<double> m_held;  // the last sample written
  bool m_bHaveSample = false;
  uint8_t m_lastNumber = 0;
  int64_t m_position = 0;  // sample within the trial
  int64_t m_total = 0;
  int m_trialIndex = 0;
  bool m_bDone;
};
