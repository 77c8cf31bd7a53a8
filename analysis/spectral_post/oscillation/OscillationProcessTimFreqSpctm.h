// Oscillation processing of time-frequency spectra: DC offset and linear trend removal along time,
// and removal of the control's background oscillations from the active spectrum into the result.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/filters/RemovOffsetTrend.h"

#include <atomic>
#include <functional>
#include <vector>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CSpctmTrialqv;

// All data members of the chain; the layers above add operations only.
class COscillationProcessTimFreqSpctm {
 public:
  // Takes the list's current dataset, its current trial and that trial's first trial spectrum
  // (layers 0, 1, 2 in turn); 0 when one is missing.
  int updateMEGData();
  // Progress as "%s:%d->%d..." and plain texts, through the progress sink when set.
  int setProgressInfo(const char* text, INT64 total, INT64 index);
  int setDlgInfo(const CString& text);
  // A message for the user, through the message sink when set (the run may be on a worker).
  void tellUser(const char* text);

  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CSpctmTrialqv* m_pSpctmTrial = nullptr;
  int m_trialSelection = 0;  // 0 current trial, 1 all trials, 2 trials of a marker class
  CMarkerDataqv* m_pMarker = nullptr;
  int m_goodTrialsOnly = 0;
  int m_recordedTrialsOnly = 0;
  int m_processed = 0;
  int m_bkRule = 0;  // 0 power ratio (PR), 1 power offset (PO), 2 DC offset (DR)
  INT64 m_bkTimeBegin = 0, m_bkTimeEnd = 0, m_bkTimeLength = 0;
  INT64 m_bkFreqBegin = 0, m_bkFreqEnd = 0, m_bkFreqLength = 0;
  std::vector<double> m_work;  // the background of the current channel and part
  CRemovOffsetTrendqv m_offset;  // numerics and the selected range (rangeStart, rangeEnd)
  int m_removeDc = 0;
  int m_removeTrend = 0;
  int m_rangeMode = 0;  // 0 entire epoch, 1 the remover's range
  int m_removeMean = 0;
  int m_removeBackground = 0;
  CString m_label;
  // The caller holds the dataset's processing flag for the run (then the run neither claims nor
  // clears it); otherwise the run claims it and refuses a dataset that is processing already.
  bool m_processingHeld = false;
  // Polled between trials: a set flag ends the run there (m_stopped tells it did).
  const std::atomic<bool>* m_pStop = nullptr;
  bool m_stopped = false;
  // Where captions and messages go; the caller makes them safe for the thread the run is on.
  std::function<void(const CString&)> m_progress;
  std::function<void(const CString&)> m_message;
};

class COscillationProcessTimFreqSpctm02Prcs : public COscillationProcessTimFreqSpctm {};

class COscillationProcessTimFreqSpctm03DcOffset : public COscillationProcessTimFreqSpctm02Prcs {
 public:
  // Per frequency column of parts 0..2 of layers A, C and R: the mean (dcOff) or the least-squares
  // line (linearTrendOff) of the chosen rows removed from all rows.
  int dcOff(CMDTrialqv* trial);
  int linearTrendOff(CMDTrialqv* trial);

 private:
  int offsetOrTrend(CMDTrialqv* trial, bool trend);
};

class COscillationProcessTimFreqSpctm04CorrelationInhibitory : public COscillationProcessTimFreqSpctm03DcOffset {};

class COscillationProcessTimFreqSpctm06PowerInhibitory : public COscillationProcessTimFreqSpctm04CorrelationInhibitory {
 public:
  // R = A less the control's mean over the background window, per frequency, by the rule.
  int bkGrdPowerRatio_AC2M(CMDTrialqv* trial) { return background(trial, 0); }
  int bkGrdPowerOffset_AC2M(CMDTrialqv* trial) { return background(trial, 1); }
  int bkGrdDcOffset_AC2M(CMDTrialqv* trial) { return background(trial, 2); }

 private:
  int background(CMDTrialqv* trial, int rule);
};

class COscillationProcessTimFreqSpctm08TrlPrcs : public COscillationProcessTimFreqSpctm06PowerInhibitory {
 public:
  // One trial; 0 when it is skipped or a step it was asked for refused it.
  int checkPrcsTrlSpctm(CMDTrialqv* trial);
};

class COscillationProcessTimFreqSpctm09File : public COscillationProcessTimFreqSpctm08TrlPrcs {};

class COscillationProcessTimFreqSpctmqv : public COscillationProcessTimFreqSpctm09File {
 public:
  // The run over the chosen trials under the dataset's processing flag; 1 when at least one
  // trial was processed and the run was not stopped.
  int startOscillationProcess();

 private:
  bool stopRequested() const { return m_pStop && m_pStop->load(); }
};
