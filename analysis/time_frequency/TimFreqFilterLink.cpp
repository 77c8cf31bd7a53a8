// The time-frequency analysers' road to the dataset filter.
#include "analysis/time_frequency/TimFreqFilterLink.h"

#include "analysis/data_process/MEGFilterqv.h"

// Each call is handed on unchanged to the dataset filter that the link was built with, and its
// result comes straight back. With a null filter nothing is called: the name becomes "Error" and
// the other calls return 0.
CString CTimFreqFilterLink::getCurrentFilterName() { return m_filter ? m_filter->getCurrentFilterName() : "Error"; }

int CTimFreqFilterLink::filterOffsetMEGTrl(CMDTrialqv* trial, INT64 n, double* work1, double* work2, double* work3) {
  return m_filter ? m_filter->filterOffsetMEGTrl(trial, n, work1, work2, work3) : 0;
}

int CTimFreqFilterLink::filterButterworthSettings(CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent) {
  return m_filter ? m_filter->filterButterworthSettings(dataset, list, parent) : 0;
}

int CTimFreqFilterLink::showDlgFrqKnlDataView(double** arrays, INT64 rows, INT64 columns, CString title) {
  return m_filter ? m_filter->showDlgFrqKnlDataView(arrays, rows, columns, title) : 0;
}
