// CFaceBoardShim06Record: the stream readers of the board controller on the Wi-Fi shield. A
// reader starts the shield's stream, takes whole packets from the stream connection (the
// socket layer reassembles them, whatever the segmentation), decodes them with the board
// protocol's one decoder, writes one value per channel into the current trial, moves through
// the trials while recording and saves the data set at the end.
#pragma once

#include "acquisition/common_hardware_measure/AcqStreamWriter.h"
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim03Setup.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class CFaceBoardShim06Record : public CFaceBoardShim03Setup {
 public:
  // Where the trigger channel is looked for: after the EEG, accelerometer and analog channels
  // (the 16-channel search starts on the last analog channel, which is never a trigger).
  static constexpr int kFirstExtraCyton = 14;
  static constexpr int kFirstExtraDaisy = 21;

  // Why the last run ended.
  enum ReadEnd : int {
    kEndNone = 0,          // no run yet, or one is running
    kEndStopped = 1,       // AcqStop, or the board's streaming flag was cleared
    kEndTrialsDone = 2,    // a recording filled its last trial (or its next trial could not be had)
    kEndNotPrepared = 3,   // the session was not prepared: nothing was read
    kEndPeerClosed = 4,    // the shield closed the stream connection
    kEndSocketFailed = 5,  // no stream connection, or a socket error
    kEndNoData = 6,        // nothing arrived for m_nNoDataTimeoutMs
  };

  // What a run has seen; its bad packets are false headers and bytes dropped between packets.
  using StreamCounts = AcqStreamCounts;

  using CFaceBoardShim03Setup::CFaceBoardShim03Setup;

  // The reader of the board's link type (4 Cyton, 5 Cyton with Daisy); 0 for other types.
  int s0ReadStream();

  ReadEnd readEnd() const { return static_cast<ReadEnd>(m_nReadEnd.load()); }
  // A copy of the text that says how the last run ended (empty while it runs or after a stop).
  CString readEndMessage() const;
  StreamCounts streamCounts() const { return m_stream.counts(); }

  // Settings. How long one wait on the stream connection lasts before the stop flag is looked
  // at again, and how long the stream may stay silent before the run ends.
  int m_nReadSliceMs = 50;
  int m_nNoDataTimeoutMs = 5000;
  // After the stream's waiting bytes are used up, the reader rests this long before it reads
  // again, so that a board that writes each packet on its own wakes it once per rest rather than
  // once per packet (0: no rest). The rest adds at most this much to a sample's latency.
  int m_nReadPaceUs = 1000;

 protected:
  // A complete run: 1 after the stream ended, 0 at once when the session is not prepared.
  int s0ReadCyton();
  int s0ReadDaisy();

 private:
  // Hands the first trigger channel of `trial` at or after `firstChannel` to the trigger
  // watcher; without one, no channel.
  int findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel);
  int readStream(bool daisy);
  void setReadEnd(ReadEnd end, const CString& message);

  std::atomic<int> m_nReadEnd{kEndNone};
  CAcqStreamCounters m_stream;
  mutable std::mutex m_endMutex;
  CString m_sReadEndMessage;
};
