// How the spectra of one trial and class were computed, the user's time-frequency selection,
// the channel-summed spectra, and the archive record "SPCTMTRIALQV".
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dataset/spectrum/SumChnlSpctmData.h"

class CArchive;

// Settings and accessors. Index ranges are inclusive.
class CSpctmTrial {
 public:
  CSpctmTrial();
  ~CSpctmTrial() = default;
  CSpctmTrial(const CSpctmTrial&) = delete;
  CSpctmTrial& operator=(const CSpctmTrial&) = delete;

  int getSpctmCmptType() const { return m_cmptType; }
  int getSpctmResultType() const { return m_resultType; }
  int setSpctmResultType(int type);
  INT64 getTrialSpctmTimePt() const { return m_timePt; }
  int getTrialSpctmFreqPt() const { return static_cast<int>(m_freqPt); }
  int getTrialSpctmTimeStep() const { return static_cast<int>(m_timeStep); }
  double getTrialSpctmFreqStep() const { return m_logFreq ? m_freqRatio : m_freqStep; }
  int getSpctmFreqRangeHz(double& low, double& high) const;
  double getSpctmFreq4FreqIndex(INT64 index) const;
  int getTrialSpctmGivenFreqID4Hz(INT64 indexBegin, INT64 indexEnd, double& hzBegin,
                                  double& hzEnd) const;
  int getTrialSpctmSelectFreqHz(double& hzBegin, double& hzEnd) const;
  int getTrialSpctmSelectFreq(INT64& begin, INT64& end);
  int getTrialSpctmSelectTime(INT64& begin, INT64& end);
  int getTrialSpctmSelectTimeFreqBB(INT64& timeBegin, INT64& freqBegin) const;
  int getTrialSpctmSelectTimeFreqEE(INT64& timeEnd, INT64& freqEnd) const;
  // -1 keeps the current value; other values are clamped to the axis.
  int setTrialSpctmSelectFreq(INT64 begin, INT64 end);
  int setTrialSpctmSelectTime(INT64 begin, INT64 end);
  int setTrialSpctmSelectTimeFreqBB(INT64 timeBegin, INT64 freqBegin);
  int setTrialSpctmSelectTimeFreqEE(INT64 timeEnd, INT64 freqEnd);
  int setSpctmTimePtFreqPt(INT64 timePt, INT64 freqPt, INT64 timeStep);
  int setTrialFreqRange4Spctm(double low, double high);
  int setTrialTimeDataRange4Spctm(INT64 begin, INT64 end);
  // Only minimum and maximum are used: they go to the summed spectrum of that kind.
  int setTrialSpctmInfo(int a, int b, double minimum, double maximum, double c, double d, int e,
                        int kind);
  CSumChnlSpctmDataqv* getSumChnlSpctmData(int kind);
  int _checkInitTrlSpctmData(int kind, INT64 timePt, INT64 freqPt);
  int _cleanAll();
  int _cleanSpctmFreqPeaks() { return 1; }

  int m_cmptType = 1;
  int m_spctmClass = 0;  // 0 active, 1 control, 2 result
  int m_cmptMode = 0;    // 1: accumulated over trials
  INT64 m_timePt = 0;
  INT64 m_freqPt = 0;
  INT64 m_winLength = 0;
  INT64 m_winBegin = 0;
  INT64 m_winEnd = 0;
  INT64 m_beginOffset = 0;
  INT64 m_beginOffset2 = 0;
  INT64 m_timeStep = 1;
  double m_freqLow = 0;
  double m_freqHigh = 0;
  int m_logFreq = 0;
  double m_freqStep = 1.0;
  double m_freqRatio = 0;
  double m_sampleRate = 1.0;
  double m_sampleRate2 = 1.0;
  INT64 m_analysisValue = 0;
  INT64 m_analysisSetting = 0;
  int m_reserved = 0;
  int m_resultType = 0;
  int m_reserved2 = 0;
  INT64 m_selTimeBegin = 0;
  INT64 m_selTimeEnd = 0;
  INT64 m_selFreqBegin = 0;
  INT64 m_selFreqEnd = 0;
  INT64 m_chnlCount = 0;
  int m_analysisFlag[3] = {1, 0, 1};
  INT64 m_trialCount = 0;
  int m_goodTrialsOnly = 1;
  int m_trialFilter = 0;
  int m_flagR = 0;
  int m_flagI = 0;
  int m_flagX = 0;
  int m_spareFlag = 0;
  CSumChnlSpctmDataqv m_sumChnl[4];  // plane kinds R, I, M, A
  CString m_planeName[4];
};

class CSpctmTrial03Process : public CSpctmTrial {
 public:
  int isAccumSpctm() const { return m_cmptMode == 1 ? 1 : 0; }
  INT64 getSpctmFreqIndex4Freq(double hz) const;
  // The analysed window in samples; 1 when it matches the time count.
  int getSelectBE4DrawWave(INT64& begin, INT64& end);
  int setChnlRIX(int spctmClass, INT64 analysisValue, int flagR, int flagI, int flagX);
};

class CSpctmTrial09File : public CSpctmTrial03Process {
 public:
  // Writes version 20150707; reads 20150707 and 20120423, refuses the older ones.
  int serializeTrlSpctmQv(CArchive& ar);

 private:
  int serializeTrlSpctm20150707(CArchive& ar);
  int serializeTrlSpctm20120423(CArchive& ar);
  int serializeTrlSpctm20111206(CArchive& ar);
  int serializeTrlSpctm20111112(CArchive& ar);
  int serializeTrlSpctm20090726(CArchive& ar);
  int serializeSettings(CArchive& ar);
  int serializeSumChnl3(CArchive& ar);
};

class CSpctmTrialqv : public CSpctmTrial09File {
 public:
  // Copies the computation settings, the selection and the R, I, X and spare flags; empties
  // the summed spectra.
  int setParameters(const CSpctmTrialqv* other);
};
