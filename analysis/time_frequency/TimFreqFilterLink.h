// CTimFreqFilterLink: the document's dataset filter as the time-frequency analysers see it; each
// call goes to the filter itself.
#pragma once

#include "analysis/time_frequency/TimFreqLinks.h"

class CMEGFilterqv;

class CTimFreqFilterLink : public CTimFreqTrialFilter {
 public:
  explicit CTimFreqFilterLink(CMEGFilterqv* filter) : m_filter(filter) {}

  CString getCurrentFilterName() override;
  int filterOffsetMEGTrl(CMDTrialqv* trial, INT64 n, double* work1, double* work2, double* work3) override;
  int filterButterworthSettings(CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent) override;
  int showDlgFrqKnlDataView(double** arrays, INT64 rows, INT64 columns, CString title) override;

 private:
  CMEGFilterqv* m_filter;
};
