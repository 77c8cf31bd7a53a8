// CExgDriverBciOpen06Record: the stream readers of the dongle driver. A reader starts the board's
// stream, finds and decodes the 33-byte packets, writes one value per channel into the current
// trial, advances through the trials while recording and saves the data set at the end.
#pragma once

#include "acquisition/common_hardware_measure/AcqStreamWriter.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen04FindHdwr.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include <atomic>
#include <cstdint>

class CMeAcgChannelqv;

class CExgDriverBciOpen06Record : public CExgDriverBciOpen04FindHdwr {
 public:
  // First extra channel (timer, stimulus trigger, ...) of a trial: after the 8 or 16 EEG, three
  // accelerometer and three analog channels.
  static constexpr int kFirstExtraCyton = 14;
  static constexpr int kFirstExtraDaisy = 22;
  // The reader waits for the port in slices of this length, looking at the stop flag between.
  static constexpr uint32_t kReadSliceMs = 10;
  // A packet begun but not completed within this time is dropped (a board that fell silent).
  static constexpr uint32_t kPacketRestTimeoutMs = 500;
  // Retry wait of the start and stop commands.
  static constexpr uint32_t kCommandWaitMs = 160;

  // What a run has seen, for whoever reports it; its bad packets are headers without a footer 32
  // bytes on, and packets dropped unfinished.
  using StreamCounts = AcqStreamCounts;

  CExgDriverBciOpen06Record() = default;
  ~CExgDriverBciOpen06Record() = default;

  // The reader of the current device's type (2 Cyton, 3 Cyton with Daisy); 0 for other types.
  int s6ReadStream();
  // A complete run; 1 after the stream was stopped, 0 when it could not be started.
  int s6ReadStreamCyton();
  int s6ReadStreamDaisy();
  // Hands the first trigger channel of the current trial from `firstChannel` on (its second
  // array as wave, its first as backup) to the trigger watcher; 0 for a null trial.
  int findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel);

  // True while the acquisition thread reads the stream.
  bool isStreaming() const { return m_bAcqThreadNoted.load(); }
  // The counts of the current or last run.
  StreamCounts streamCounts() const { return m_stream.counts(); }

 protected:
  // The run shared by both readers: `daisy` picks the 16-channel sample rules.
  int readStream(bool daisy);

  CAcqStreamCounters m_stream;
};
