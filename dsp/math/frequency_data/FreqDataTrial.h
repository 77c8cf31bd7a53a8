// Frequency data of a trial: a header of analysis values and the channel-summed statistics of
// the four parts (real, imaginary, magnitude/power, angle/phase).
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/math/frequency_data/SumChnlFreqData2Trial.h"

class CFreqDataTrial {
 public:
  // The record of part 0 real, 1 imaginary, 2 magnitude/power or 3 angle/phase; null otherwise.
  CSumChnlFreqData2Trialqv* getSumChnlFreqData(int part);

  // Header values written by the analysis and only copied here; the reserved ones are read by
  // nobody.
  int m_kind = 0;  // 0 active, 1 control, 2 active against control
  INT64 m_size = 0;
  INT64 m_halfSize = 0;
  INT64 m_winLength = 0;
  INT64 m_winStart = 0;
  INT64 m_winEnd = 0;
  INT64 m_reserved64a = 0;
  INT64 m_reserved64b = 0;
  double m_recSampleRate = 1.0;
  double m_sampleRate = 1.0;
  INT64 m_trigShift = 0;
  INT64 m_chnlInTrial = 0;
  int m_reserved32a = 0;
  int m_reserved32b = 0;
  INT64 m_reserved64c = 0;
  INT64 m_reserved64d = 0;
  INT64 m_reserved64e = 0;
  int m_goodChnl = 1;
  int m_visibleChnl = 0;
  int m_chnlType = 1;
  INT64 m_trialCount = 0;
  int m_goodTrial = 1;
  int m_recordedTrial = 0;
  int m_reserved32c = 0;
  int m_reserved32d = 0;
  int m_reserved32e = 0;
  int m_reserved32f = 0;

  CSumChnlFreqData2Trialqv m_sumChnlFreqData[4];
  CString m_partName[4] = {CString("Real"), CString("Imaginary"), CString("Magnitude/Power"), CString("Angle/Phase")};
};

class CFreqDataTrial02Prcs : public CFreqDataTrial {};

class CFreqDataTrial09File : public CFreqDataTrial02Prcs {};

class CFreqDataTrialqv : public CFreqDataTrial09File {};
