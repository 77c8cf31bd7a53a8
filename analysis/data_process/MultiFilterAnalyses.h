// CMultiFilterAnalyses ... CMultiFilterAnalysesqv: a bank of dataset filters that differ in their
// pass band, stepped through one filter at a time on the current trial, and searched for the
// band of best peak-to-mean contrast between an active and a control window.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/Normalize.h"

class CArrayMEDataSetqv;
class CDlgMultiFreqBandSettings;
class CMDTrialqv;
class CMEGDataqv;
class CWnd;

class CMultiFilterAnalyses {
 public:
  // The most filters a bank may hold; a bank build that would go beyond is refused (bank B of 100
  // bands alone would build 10,000 filters, most of a gigabyte).
  static constexpr INT64 kMaxFilters = 1024;

  CMultiFilterAnalyses();
  CMultiFilterAnalyses(const CMultiFilterAnalyses&) = delete;
  CMultiFilterAnalyses& operator=(const CMultiFilterAnalyses&) = delete;
  ~CMultiFilterAnalyses();

  int initFilter();
  int correctFilterRange();
  int addBandPass(int highOn, int lowOn, double highHz, double lowHz);
  int addMultiFiltBandMin();
  int addMultiFiltBandMax();
  int addMultiFiltBankA();
  int addMultiFiltBankB();
  int cleanMegFilter();
  INT64 checkMutltiFilter();
  INT64 setFilter(INT64 index);
  int filterCurrent();
  int filterNext();
  int filtOffsetTrl(CMDTrialqv* trial, INT64 index, bool invalidate);
  double getCntFreq4Filter(INT64 index);
  int normFilteredTrlChnlData();
  int setupFilter();
  int checkInitFltBuff(INT64 n);
  int cleanFltBuff();
  CMEGFilterqv* filterAt(INT64 index) const;

  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* lastTrial = nullptr;
  CWnd* view = nullptr;
  CPtrArray filters;  // CMEGFilterqv*, owned
  CMEGFilterqv templateFilter;
  CMEGFilterqv* lastFilter = nullptr;
  int algorithm = 1;
  int lowPassOn = 1;
  int highPassOn = 1;
  double lowPassMinHz = 0;
  double lowPassMaxHz = 0;
  double highPassMinHz = 0;
  double highPassMaxHz = 0;
  INT64 totalBands = 1;
  INT64 currentIndex = -1;
  double* workBuffers[3] = {nullptr, nullptr, nullptr};
  INT64 workLength = 0;
  CNormalizeqv normalizer;
  int normalizeOn = 0;
  INT64 activeStart = -1;
  INT64 activeEnd = -1;
  INT64 controlStart = 0;
  INT64 controlEnd = 0;
  INT64 bestIndex = 0;
  double bestValue = 0;
  CString resultText = "None";

 protected:
  // The common start of every builder: the template's method and set-up; the designer's
  // limits. False for an algorithm other than 0 and 1.
  bool prepareBuild(double& lo, double& hi);
  // One filter at the lower (or, upper, the upper) edges of the pass ranges, corrected for the
  // sampling rate and held in the dataset's band; 0 when the bank is full.
  int addEdgeBand(bool upper);
  // prepareBuild, then the pass ranges corrected for the sampling rate; the designer's lowest
  // edge and the highest one the band allows.
  bool prepareRanges(double& lo, double& top);
  // The steps of the high-pass and low-pass edges across totalBands bands.
  void bandSteps(double& stepH, double& stepL) const;
  CDigitFiltCoefMak& designer();
  // One filter from the template with these edges, appended; false when it cannot be made.
  bool appendFilter(int highOn, double highHz, int lowOn, double lowHz);
};

class CMultiFilterAnalyses02Prcs : public CMultiFilterAnalyses {
 public:
  CMultiFilterAnalyses02Prcs() = default;
  // The bank index of the best contrast; -1 when nothing was found or the inputs are unusable,
  // 0 for an empty bank. Both windows are taken inclusive of their ends, clamped into the trial.
  INT64 findFilter4BestSNR();
};

class CMultiFilterAnalysesqv : public CMultiFilterAnalyses02Prcs {
 public:
  CMultiFilterAnalysesqv() = default;
  ~CMultiFilterAnalysesqv();
  int showDlgMultiFilterSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view);

  CDlgMultiFreqBandSettings* dlgMultiFreqBandSettings = nullptr;
};
