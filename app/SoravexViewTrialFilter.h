// The dataset filter of the document's processing facade as the time-frequency analysers use it
// for the trials they analyse.
#pragma once

#include "analysis/time_frequency/TimFreqLinks.h"

class CMEGDataProcFaceqv;

class CSoravexViewTrialFilter : public CTimFreqTrialFilter {
 public:
  // The facade makes its filter on first use and keeps it as long as the document lives.
  explicit CSoravexViewTrialFilter(CMEGDataProcFaceqv* processing) : m_processing(processing) {}
  CString getCurrentFilterName() override;
  int filterOffsetMEGTrl(CMDTrialqv* trial, INT64 n, double* work1, double* work2, double* work3) override;
  int filterButterworthSettings(CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent) override;
  int showDlgFrqKnlDataView(double** arrays, INT64 rows, INT64 columns, CString title) override;

 private:
  CMEGDataProcFaceqv* m_processing;
};
