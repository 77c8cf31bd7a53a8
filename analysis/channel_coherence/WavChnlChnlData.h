// One channel-pair value series of waveform coherence data: one double per time slice, a
// backup of them, the trial indices of the row and column channel and how the values were
// combined, with its archive form "MMATRIX1DX". The fields are the interface that displays
// and source pipelines read; their order stays.
#pragma once

#include "afx/Types.h"

class CArchive;

class CWavChnlChnlData {
 public:
  CWavChnlChnlData() = default;
  // Copies hold their own values and backup.
  CWavChnlChnlData(const CWavChnlChnlData& other);
  CWavChnlChnlData& operator=(const CWavChnlChnlData& other);
  ~CWavChnlChnlData();

  double* getData() const { return data; }
  INT64 getSize() const { return count; }
  // Exactly n values afterwards (the same array when n equals the count and values exist),
  // zeroed when asked; null when they cannot be allocated (the series is then empty).
  double* checkInitData(INT64 n, bool zero);
  int copy2Mtx(const double* src, INT64 n);
  // n values afterwards, the leading ones kept; n <= 0 empties the series.
  int resize(INT64 n);
  // Adopts p (made with new[]) as the n values.
  int setData(double* p, INT64 n);
  // Lets go of the values without freeing them (the caller took them with getData).
  int deRefData();
  int cleanData();
  int cleanbkData();
  int bkDataIn();
  int bkDataInOut();
  double getValueMax() const;
  int allValueNonZero() const;
  // The values as polynomial coefficients (the last the highest), evaluated at x.
  double polynmlEval(double x) const;
  // Divides the values by their mean absolute value.
  int normSumSqrt();
  int getDataRange(double& minimum, double& mean, double& maximum) const;
  int getStatistic(double& minimum, double& mean, double& maximum, double& mean2, double& absMean, double& rms) const;
  // Mode 0 the mean of values start..end, mode 1 the value of largest magnitude among them.
  double getSelectDataMean(INT64 start, INT64 end, int mode) const;
  void set_(double* first, double* last, const double& value) const;
  void copy_(double* dst, const double* src, INT64 n) const;

  INT64 bkCount = 0;
  double* bkData = nullptr;
  INT64 count = 0;
  double* data = nullptr;
  INT64 current = 0;
  INT64 rowChannel = 0;
  INT64 colChannel = 0;
  short combineCode = 1;  // 0 difference, 1 sum, 2 product, 3 covariance, 4 correlation
};

class CWavChnlChnlData09File : public CWavChnlChnlData {
 public:
  // "MMATRIX1DX", version 20120222. Loading gives 0 after the record's message; values the
  // archive cannot hold are refused before they are allocated.
  int serialize(CArchive& ar);
};

class CWavChnlChnlDataqv : public CWavChnlChnlData09File {};
