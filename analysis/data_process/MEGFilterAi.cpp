// The dataset filter's entry points for other libraries: a dataset filtered now or on a worker
// thread, one array filtered with the prepared coefficients.
#include "analysis/data_process/MEGFilter.h"

#include "afx/MessageBox.h"
#include "afxui/Thread.h"
#include "afxui/Ui.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

#include <chrono>
#include <thread>

namespace {
const char kBusy[] = "Data processing in progress.....";
}  // namespace

CMEGFilter10AiFilter::~CMEGFilter10AiFilter() {
  // A worker of this filter may wait for a message box that the user-interface thread shows.
  while (isRunning()) {
    afxui::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool CMEGFilter10AiFilter::startDatasetEntry(CFilterDcLtSettingqv* s, CArrayMEDataSetqv* list, CMEGDataqv* data,
                                             int all) {
  if (s) settings = *s;
  if (list) datasetList = list;
  if (data) dataset = data;
  if (settings.sampleRateHz <= 0 || settings.totalSamples <= 0) {
    AfxMessageBox("Filter parameters have not been set?!");
    return false;
  }
  if (!updateMEGData()) {
    AfxMessageBox("No data for filtering?!");
    return false;
  }
  allTrials = all;
  return true;
}

int CMEGFilter10AiFilter::aiFilterS(CFilterDcLtSettingqv* s, CArrayMEDataSetqv* list, CMEGDataqv* data, int, int all,
                                    CWnd*) {
  if (!startDatasetEntry(s, list, data, all)) return 0;
  // Another run holds the dataset or this filter: nothing is done beside it.
  CMEGDataqv* target = dataset;
  if (!claimRunOn(target)) return 0;
  const int done = doFilter();
  releaseRunOn(target);
  return done;
}

int CMEGFilter10AiFilter::aiFilterA(CFilterDcLtSettingqv* s, CArrayMEDataSetqv* list, CMEGDataqv* data, int, int all,
                                    CWnd*) {
  // The settings and dataset of a run that still goes are not changed under it.
  if (isRunning()) {
    AfxMessageBox(kBusy);
    return 0;
  }
  if (!startDatasetEntry(s, list, data, all)) return 0;
  CMEGDataqv* target = dataset;
  if (!claimRunOn(target)) return 0;
  if (!AfxBeginThread(aiFilterThreadProc, this)) {
    releaseRunOn(target);
    return 0;
  }
  return 1;
}

UINT CMEGFilter10AiFilter::aiFilterThreadProc(LPVOID param) {
  auto* filter = static_cast<CMEGFilter10AiFilter*>(param);
  CMEGDataqv* data = filter->dataset;
  const int done = filter->doFilter();
  filter->releaseRunOn(data);  // the last touch: the filter may be deleted from here on
  return done ? 0 : 1;
}

int CMEGFilter10AiFilter::aiFilterC(double* in, double* out, INT64 n) {
  if (!in || n <= 0 || !checkInitFltBuff(n)) return 0;
  int done = 0;
  switch (settings.filterAlgorithm) {
    case methodBasic:
      done = MEGFilter_MovingAverageChnl(in, n, workBuffers[0], workBuffers[1], workBuffers[2], out, n);
      break;
    case methodButterworth:
      done = MEGFilter_ButterworthChnl(in, n, workBuffers[0], workBuffers[1], workBuffers[2], out, n);
      break;
    default:
      AfxMessageBox("The filtering method has not been implementd!");
      return 0;
  }
  return done ? 1 : 0;
}

int CMEGFilter10AiFilter::doFilter() {
  if (!dataset) return 0;
  // The chosen method is set up; without a filter to run only the offsets are removed. (Setting
  // up the Butterworth slots whatever the method would run the moving average with the windows of
  // an older set-up, and skip it whenever the Butterworth slots are all off.)
  bool ready = false;
  switch (settings.filterAlgorithm) {
    case methodBasic:
      ready = setComputeCoefMoveAvrg() > 0;
      break;
    case methodButterworth:
      ready = setCheckButterworthFilterCoeff() && computeCoefButterworth();
      break;
    case methodRemez:
      setKernelRemez();
      ready = remez.makeAllCoef() > 0;
      break;
    default:
      AfxMessageBox("The filtering method has not been implementd!");
      return 0;
  }
  const bool all = allTrials != 0;
  return ready ? filterOffsetMEGData(dataset, all, -1, nullptr, nullptr, nullptr) : offsetMEGData(dataset, all);
}
