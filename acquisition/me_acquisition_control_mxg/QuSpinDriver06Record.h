// CQuSpinDriver06Record: the stream reader of the QuSpin driver. Every sensor's "!NNNNNNN"
// records are parsed from its receive buffer into a FIFO of its own; a trial row is written
// when every sensor has a value queued, so a faster sensor waits in its FIFO instead of losing
// its records at the end of a trial. A sensor that runs more than m_nFifoCapacity records ahead
// of the slowest loses its oldest ones, counted as dropped.
#pragma once

#include "acquisition/me_acquisition_control_mxg/QuSpinDriver03Setup.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class CMeAcgChannelqv;

// One stream record: "!", 7 decimal digits, CR LF.
inline constexpr uint32_t kQzfmStreamRecordSize = 10;
// Record number of a zero field.
inline constexpr uint32_t kQzfmStreamZero = 8388608;

// 1 when the kQzfmStreamRecordSize bytes at `p` form a stream record; its decimal number in `n`.
int parseQzfmStreamRecord(const unsigned char* p, uint32_t& n);
// (n - 8388608) x 0.01 x outGain x channelGain.
double qzfmStreamValue(uint32_t n, double outGain, double channelGain);

// What the reader did with one sensor's records in the current or last acquisition.
struct QZFM_STREAM_COUNTS {
  uint64_t received = 0;  // records parsed from the port
  uint64_t stored = 0;    // records written into trials
  uint64_t dropped = 0;   // records dropped from a full FIFO, or left in it when the run ended
  uint64_t skipped = 0;   // bytes skipped while out of step
};

class CQuSpinDriver06Record : public CQuSpinDriver03Setup {
 public:
  CQuSpinDriver06Record() = default;
  ~CQuSpinDriver06Record() override = default;

  // The reader, on the acquisition thread: 0 when a port cannot be prepared or a stream cannot
  // be started, else 1 after the acquisition ended.
  int s0ReadStream2MeDataset();
  // Hands the base the first trigger channel of `trial` at or after `start` (or none); 0 for a
  // null trial, else the base's result.
  int findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int start);
  // 1 while the acquisition thread is registered, the reader state is 4 and no stop was asked.
  int isMonitRecordStream();

  // Copies of the per-sensor counts of the running or last acquisition.
  std::vector<QZFM_STREAM_COUNTS> getStreamCounts() const;

  // Records a sensor may run ahead of the slowest before its oldest are dropped.
  std::atomic<uint32_t> m_nFifoCapacity{400};

 protected:
  // One sensor's FIFO between its receive buffer and the trial.
  struct SensorStream {
    std::deque<uint32_t> fifo;  // record numbers not yet written
    QZFM_STREAM_COUNTS counts;
  };

  // Reads what sensor k's port has and parses every complete record into its FIFO.
  void readSensorStream(int k, QZFM4DTParamV1& sns, SensorStream& stream);
  // Sends a stream command with one retry; on failure records the converter's error text.
  static int sendStreamCommand(CUsbComBscqv* port, unsigned char command);

  std::vector<SensorStream> m_streams;  // the acquisition thread's own
  mutable std::mutex m_mtxCounts;       // guards m_countsShared
  std::vector<QZFM_STREAM_COUNTS> m_countsShared;
};
