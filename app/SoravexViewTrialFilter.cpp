// The analysers' trial filter over the dataset filter.
#include "app/SoravexViewTrialFilter.h"

#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/MEGFilterqv.h"

// Forwards the analysers' filter calls to the filter of the processing facade. The filter is asked
// for again on each call, so no pointer to it is kept here, but the facade itself must outlive
// this object. Without a filter the name is "Error" and the other calls return 0.
CString CSoravexViewTrialFilter::getCurrentFilterName() {
  CMEGFilterqv* f = m_processing->_01checkInitMEGFilter();
  return f ? f->getCurrentFilterName() : CString("Error");
}

int CSoravexViewTrialFilter::filterOffsetMEGTrl(CMDTrialqv* trial, INT64 n, double* work1, double* work2,
                                                double* work3) {
  CMEGFilterqv* f = m_processing->_01checkInitMEGFilter();
  // A result of 0 can also mean that there was no filter to run.
  return f ? f->filterOffsetMEGTrl(trial, n, work1, work2, work3) : 0;
}

int CSoravexViewTrialFilter::filterButterworthSettings(CMEGDataqv* dataset, CArrayMEDataSetqv* list, CWnd* parent) {
  CMEGFilterqv* f = m_processing->_01checkInitMEGFilter();
  return f ? f->filterButterworthSettings(dataset, list, parent) : 0;
}

int CSoravexViewTrialFilter::showDlgFrqKnlDataView(double** arrays, INT64 rows, INT64 columns, CString title) {
  CMEGFilterqv* f = m_processing->_01checkInitMEGFilter();
  return f ? f->showDlgFrqKnlDataView(arrays, rows, columns, title) : 0;
}
