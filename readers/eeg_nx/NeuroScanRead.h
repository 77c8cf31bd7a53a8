// CNeuroScanRead: one Neuroscan file into a new dataset: a continuous recording (.cnt) as one
// trial with its events, an epoched recording (.eeg) as one trial a sweep, an averaged one (.avg)
// as one trial. All three begin with the 900-byte header and a 75-byte record per electrode,
// little-endian and packed.
#pragma once

#include "readers/eeg_nx/EegNxRead.h"

#include <cstdint>
#include <vector>

// The header fields the reader takes, decoded from the 900 header bytes.
struct NEUROSCAN_Header {
  static constexpr size_t size = 900;

  INT32 nextFile = 0;
  CString patientId, operatorName, doctor, referral, hospital, patientName;
  int16_t age = 0;
  char sex = 0;
  char hand = 0;
  CString medication, patientState, label, date, time;
  float meanAge = 0.0f;
  float ageDeviation = 0.0f;
  CString compareFile, sortFile;
  INT32 events = 0;
  int16_t sweepsExpected = 0;
  int16_t sweepsCompleted = 0;
  int16_t sweepsAccepted = 0;
  int16_t points = 0;
  int16_t channels = 0;
  WORD rate = 0;
  double scale = 0.0;
  float ampSensitivity = 0.0f;
  char trigType = 0;
  float trigValue = 0.0f;
  char trigChannel = 0;
  int16_t trigMask = 0;
  float trigInterval = 0.0f;
  float trigMin = 0.0f;
  float trigMax = 0.0f;
  char trigDirection = 0;
  float xMin = 0.0f;
  float xMax = 0.0f;
  WORD port = 0;
  INT32 samplesWritten = 0;  // samples a channel, where the recorder filled it in (else 0)
  INT32 eventTablePos = 0;

  void decode(const BYTE* raw);
};

// One electrode record, decoded from its 75 bytes.
struct NEUROSCAN_Electrode {
  static constexpr size_t size = 75;

  CString label;
  WORD observations = 0;
  int16_t baseline = 0;
  float sensitivity = 0.0f;
  float calibration = 0.0f;

  void decode(const BYTE* raw);
  // Microvolts per raw unit above the baseline.
  double factor() const { return static_cast<double>(calibration) * sensitivity / 204.8; }
};

// The 16-byte header of one sweep of an epoched file.
struct NEUROSCAN_Sweep {
  static constexpr size_t size = 16;

  BYTE accept = 0;
  int16_t type = 0;
  int16_t correct = 0;
  float responseTime = 0.0f;
  int16_t response = 0;

  void decode(const BYTE* raw);
};

class CNeuroScanRead : public CEegNxRead {
 public:
  enum Form : int { formCnt = 0, formEeg = 1, formAvg = 2 };

  CNeuroScanRead() = default;
  ~CNeuroScanRead() override = default;

  int readNeuroScanCnt(const CString& path, CPtrArray* datasets, CDocument* document);
  int readNeuroScanEeg(const CString& path, CPtrArray* datasets, CDocument* document);
  int readNeuroScanAvg(const CString& path, CPtrArray* datasets, CDocument* document);

 protected:
  int readFile() override;

  // 0 on a short header, a channel count not above 0 or a rate of 0; fills the record info.
  int readSetupHeader(CFile& file, NEUROSCAN_Header& header);
  // 0 when the channel count is not above 0 or the file does not hold every record.
  int readElectrodes(CFile& file, const NEUROSCAN_Header& header);
  // Names and kinds the trial's channels from the electrode table.
  int setupChannels(const std::vector<NEUROSCAN_Electrode>& electrodes, CMDTrialqv* trial);
  int readCntEvents(CFile& file, const NEUROSCAN_Header& header);
  int readCntData(CFile& file, const NEUROSCAN_Header& header, const std::vector<NEUROSCAN_Electrode>& electrodes);
  int readEegSweeps(CFile& file, const NEUROSCAN_Header& header, const std::vector<NEUROSCAN_Electrode>& electrodes);
  int addSweepMarker(const NEUROSCAN_Header& header, const NEUROSCAN_Sweep& sweep, int index);
  int readAvgData(CFile& file, const NEUROSCAN_Header& header, const std::vector<NEUROSCAN_Electrode>& electrodes);

 private:
  // n channels in the trial, the dataset's channel flags fitted to them, the channels set up.
  int prepareTrial(CMDTrialqv* trial);
  // Asks whether an epoched file holds 32-bit samples (only when it is large enough for them).
  void ask32Bits(CFile& file, const NEUROSCAN_Header& header);
  // The whole sample frames of a continuous file, in m_nCntSamples (what a file cut short lost
  // in m_strDropped); 0 with a message when there is not one.
  int checkCntData(CFile& file, const NEUROSCAN_Header& header);
  int refuseHeader(const char* what);

  Form m_form = formCnt;
  NEUROSCAN_Header m_header;
  std::vector<NEUROSCAN_Electrode> m_electrodes;
  bool m_b32Bits = false;
  INT64 m_nCntSamples = 0;
  CString m_strDropped;  // what a continuous file cut short lost, said once it is read
  eegnx::OwnedClasses m_sweepClasses;  // the sweep markers until the sweeps are read
};
