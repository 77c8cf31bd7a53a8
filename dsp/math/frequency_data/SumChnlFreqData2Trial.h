// Per-frequency statistics over the channels of a trial: minimum, mean, maximum, positive mean,
// negative mean and root mean square, with the same statistics over all frequencies.
#pragma once

#include "afx/Types.h"

class CSumChnlFreqData2Trial {
 public:
  CSumChnlFreqData2Trial() = default;
  // Copies are independent: the arrays are duplicated.
  CSumChnlFreqData2Trial(const CSumChnlFreqData2Trial& other);
  CSumChnlFreqData2Trial& operator=(const CSumChnlFreqData2Trial& other);
  ~CSumChnlFreqData2Trial();

  // Sizes the six arrays to n points (a new size cleans the record first; missing arrays are
  // zero). n <= 0 or a failed allocation cleans the record and returns 0.
  int checkInit(INT64 n);
  // Releases the arrays and zeroes the statistics and m_reserved4..6; m_reserved1..3 stay.
  int clean();

  INT64 m_nFreq = 0;
  double* m_minF = nullptr;
  double* m_meanF = nullptr;
  double* m_maxF = nullptr;
  double* m_posF = nullptr;
  double* m_negF = nullptr;
  double* m_rmsF = nullptr;
  int m_valid = 0;
  INT64 m_nChnl = 0;
  double m_maxAll = 0;
  double m_meanAll = 0;
  double m_minAll = 0;
  double m_posAll = 0;
  double m_negAll = 0;
  double m_rmsAll = 0;
  INT64 m_reserved1 = 0;
  INT64 m_reserved2 = 0;
  INT64 m_reserved3 = 0;
  INT64 m_reserved4 = 0;
  INT64 m_reserved5 = 0;
  INT64 m_reserved6 = 0;

 private:
  void copyFrom(const CSumChnlFreqData2Trial& other);
};

class CSumChnlFreqData2Trial09File : public CSumChnlFreqData2Trial {};

class CSumChnlFreqData2Trialqv : public CSumChnlFreqData2Trial09File {};
