// The dataset filter's base, its offset and trend layer and its choice of method with the
// per-trial and per-dataset sequences.
#include "analysis/data_process/MEGFilter.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/FilterSettingSteps.h"
#include "analysis/data_process/ProcessUi.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "dsp/filters/StdFilterBands.h"

#include <algorithm>
#include <new>

namespace {

const char kMemory[] = "Is memory enough?!";
const char kNotImplemented[] = "The filtering method has not been implementd!";
const char kRemezError[] = "Computing Coefficients for Remez error!";

}  // namespace

// ---- CMEGFilter -------------------------------------------------------------------------------

CMEGFilter::CMEGFilter()
    : listRow(-1),
      allTrials(0),
      workBuffers{nullptr, nullptr, nullptr},
      workLength(0),
      datasetList(nullptr),
      dataset(nullptr),
      trial(nullptr),
      progressWnd(nullptr) {}

CMEGFilter::CMEGFilter(const CMEGFilter& other)
    : listRow(other.listRow),
      settings(other.settings),
      allTrials(other.allTrials),
      workBuffers{nullptr, nullptr, nullptr},
      workLength(0),
      datasetList(other.datasetList),
      dataset(other.dataset),
      trial(other.trial),
      progressWnd(other.progressWnd),
      threadCount(other.threadCount) {}

CMEGFilter& CMEGFilter::operator=(const CMEGFilter& other) {
  if (this == &other) return *this;
  listRow = other.listRow;
  settings = other.settings;
  allTrials = other.allTrials;
  datasetList = other.datasetList;
  dataset = other.dataset;
  trial = other.trial;
  progressWnd = other.progressWnd;
  threadCount = other.threadCount;
  return *this;
}

CMEGFilter::~CMEGFilter() { cleanFltBuff(); }

int filterwork::ensure(double* (&buffers)[3], INT64& length, INT64 n, const char* memoryMessage) {
  if (n != length) release(buffers, length);
  if (n <= 0) return 0;
  for (double*& b : buffers) {
    if (b) continue;
    b = new (std::nothrow) double[static_cast<size_t>(n)];
    if (!b) {
      AfxMessageBox(memoryMessage);
      return 0;
    }
  }
  length = n;
  return 1;
}

int filterwork::release(double* (&buffers)[3], INT64& length) {
  for (double*& b : buffers) {
    delete[] b;
    b = nullptr;
  }
  length = 0;
  return 1;
}

int CMEGFilter::checkInitFltBuff(INT64 n) { return filterwork::ensure(workBuffers, workLength, n, kMemory); }

int CMEGFilter::cleanFltBuff() { return filterwork::release(workBuffers, workLength); }

double CMEGFilter::getCntFreq4Filter() {
  return ((settings.lowPassOn ? settings.lowPassHz : 0.0) + (settings.highPassOn ? settings.highPassHz : 0.0)) * 0.5;
}

CString CMEGFilter::getCurrentFilterName() {
  switch (settings.filterAlgorithm) {
    case methodBasic: return "Basic";
    case methodButterworth: return "Butterworth";
    case methodRemez: return "Remez";
    default: return "Error";
  }
}

int CMEGFilter::setFilterDcLtSettingqv(CFilterDcLtSettingqv* s) {
  if (!s) return 0;
  settings = *s;
  return 1;
}

int CMEGFilter::getFilterRange(double& low, double& high) {
  low = settings.highPassOn ? settings.highPassHz : settings.bandPassOn ? settings.bandPassLowHz : 0.0;
  high = settings.lowPassOn ? settings.lowPassHz : settings.bandPassOn ? settings.bandPassHighHz : 0.0;
  return 1;
}

int CMEGFilter::getStdBandPassFilter(CString name, int& highOn, int& lowOn, double& highHz, double& lowHz) {
  return findStdFilterBand(name, highOn, lowOn, highHz, lowHz);
}

int CMEGFilter::setLHPfilter(bool highOn, double highHz, bool lowOn, double lowHz) {
  if (settings.filterAlgorithm != methodBasic && settings.filterAlgorithm != methodButterworth) {
    AfxMessageBox("Filter algorithm is wrong!");
    return 0;
  }
  settings.highPassOn = highOn ? 1 : 0;
  settings.highPassHz = highHz;
  settings.lowPassOn = lowOn ? 1 : 0;
  settings.lowPassHz = lowHz;
  return 0;
}

int CMEGFilter::setFilterInfo2MEGdata(CMEGDataqv* data) {
  if (!data) return 0;
  *data->getFilterDcLtSettingqv() = settings;
  return 1;
}

int CMEGFilter::setProgressInfo(CString text, int total, int index) {
  // A worker's progress window is the dialog that started it; its visibility is asked on the
  // user-interface thread only, where the window lives.
  if (progressWnd && progressWnd->GetSafeHwnd() && (!afxui::isUiThread() || progressWnd->IsWindowVisible())) {
    CString title;
    title.Format("%s:%d->%d...", text, total, index);
    procui::setCaption(progressWnd, title);
  }
  return 1;
}

bool CMEGFilter::claimRunOn(CMEGDataqv* data) {
  if (!data) return false;
  if (claimRun()) {
    if (data->claimProcessing()) return true;
    releaseRun();
  }
  AfxMessageBox("Data processing in progress.....");
  return false;
}

void CMEGFilter::releaseRunOn(CMEGDataqv* data) {
  if (data) {
    // The views draw the filtered data anew once the flag goes.
    wave2d::requestMainRedraw(data);
    data->setFastDrawRebuild(1);
    data->setProcessing(0);
  }
  releaseRun();
}

int CMEGFilter::updateMEGData() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  trial = dataset ? dataset->getCurrentTrialPt() : nullptr;
  return trial ? 1 : 0;
}

// ---- CMEGFilter00DcOffset ---------------------------------------------------------------------

CMEGFilter00DcOffset::~CMEGFilter00DcOffset() = default;

int CMEGFilter00DcOffset::setDcTrnSettings() {
  filtersteps::takeOffsetSettings(offsetRemover, settings);
  return 1;
}

template <class Remove>
int CMEGFilter00DcOffset::offTrial(CMDTrialqv* t, Remove remove) {
  if (!t || t->getTotalChannel() <= 0 || !t->getAllChannelPt()) return 0;
  const INT64 count = t->getTotalSample(-1);
  if (count <= 0) return 0;
  INT64 start = 0, end = count - 1;
  switch (offsetRemover.offsetBase) {
    case 0: {
      if (!dataset) return 0;
      const INT64 pre = dataset->getPreTrigPts();
      if (pre <= 0 || pre >= count) {
        CString text;
        text.Format("Pre triger time(%d) error!", static_cast<int>(pre));
        AfxMessageBox(text);
        return 0;
      }
      end = pre;
      break;
    }
    case 1:
      break;
    case 2:
      if (!offsetRemover.checkCorrectDataRnge(count)) return 0;
      start = offsetRemover.rangeStart;
      end = offsetRemover.rangeEnd;
      break;
    default:
      return 0;
  }
  for (int c = 0; c < t->getTotalChannel(); ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    if (!ch || !ch->isMEG_EEG_Channel() || !ch->getDataWave() || ch->getTotalSample() <= 0) continue;
    const INT64 samples = ch->getTotalSample();
    // A channel shorter than the trial is estimated over the part of the range it holds.
    if (start >= samples) continue;
    remove(ch->getDataWave(), samples, start, std::min(end, samples - 1));
  }
  return 1;
}

int CMEGFilter00DcOffset::dcOff(CMDTrialqv* t) {
  return offTrial(t, [&](double* x, INT64 n, INT64 a, INT64 b) { offsetRemover.dcOffset(x, n, a, b); });
}

int CMEGFilter00DcOffset::linearTrendOff(CMDTrialqv* t) {
  return offTrial(t, [&](double* x, INT64 n, INT64 a, INT64 b) { offsetRemover.linearTrendOff(x, n, a, b); });
}

int CMEGFilter00DcOffset::removeMeanValue(CMDTrialqv* t) {
  if (!t || t->getTotalChannel() <= 0 || t->getTotalSample(-1) <= 0) return 0;
  for (int c = 0; c < t->getTotalChannel(); ++c)
    if (double* x = t->getChannMEGData(c)) offsetRemover.removeMeanV(x, t->getTotalSample(c));
  return 1;
}

// ---- CMEGFilter09FilterSelection --------------------------------------------------------------

CMEGFilter09FilterSelection::~CMEGFilter09FilterSelection() = default;

namespace {

// The trial at index as a pass over the trials takes it: the loaded one, else opened.
CMDTrialqv* passTrial(CMEGDataqv* data, int index) {
  if (CMDTrialqv* loaded = data->getMDTrial(index)) return loaded;
  return data->getTrialqv(index);
}

}  // namespace

bool CMEGFilter09FilterSelection::methodReady() {
  // Refused before any change: letting the offsets run and the settings be recorded for a method
  // that filters nothing would report an unfiltered dataset as filtered.
  switch (settings.filterAlgorithm) {
    case methodBasic:
    case methodButterworth:
      return true;
    case methodRemez:
      if (hasRemezDesign()) return true;
      AfxMessageBox(kRemezError);
      return false;
    default:
      AfxMessageBox(kNotImplemented);
      return false;
  }
}

bool CMEGFilter09FilterSelection::buffersFor(INT64 count, INT64 n, double*& b0, double*& b1, double*& b2) {
  if (b0 && b1 && b2 && n == count) return true;
  if (!checkInitFltBuff(count)) return false;
  b0 = workBuffers[0];
  b1 = workBuffers[1];
  b2 = workBuffers[2];
  return true;
}

int CMEGFilter09FilterSelection::filterMEGTrl(CMDTrialqv* t, INT64 n, double* b0, double* b1, double* b2) {
  if (!t) return 0;
  const INT64 count = t->getTotalSample(-1);
  if (count <= 0) return 0;
  if (!buffersFor(count, n, b0, b1, b2)) return 0;
  switch (settings.filterAlgorithm) {
    case methodBasic: return MEGFilter_MovingAverageTrl(t, count, b0, b1, b2) ? 1 : 0;
    case methodButterworth: return MEGFilter_ButterworthTrl(t, count, b0, b1, b2) ? 1 : 0;
    // Remez runs its designed slots: a dataset recorded as Remez-filtered must be filtered.
    case methodRemez: return MEGFilter_Remez(t, count, b0, b1) ? 1 : 0;
    default:
      AfxMessageBox(kNotImplemented);
      return 0;
  }
}

int CMEGFilter09FilterSelection::offsetsBefore(CMDTrialqv* t) {
  // The offsets of a run follow the settings as they are now, whatever set-up ran last: a base
  // left from an older set-up would estimate the offset over a range the settings do not name.
  setDcTrnSettings();
  if (settings.dcOffsetBefore) dcOff(t);
  if (settings.trendOffBefore) linearTrendOff(t);
  return 1;
}

int CMEGFilter09FilterSelection::offsetsAfter(CMDTrialqv* t) {
  setDcTrnSettings();
  if (settings.dcOffsetAfter) dcOff(t);
  if (settings.trendOffAfter) linearTrendOff(t);
  return 1;
}

int CMEGFilter09FilterSelection::filterOffsetMEGTrl(CMDTrialqv* t, INT64 n, double* b0, double* b1, double* b2) {
  if (!t) return 0;
  trial = t;
  const INT64 count = t->getTotalSample(-1);
  if (count <= 0 || !buffersFor(count, n, b0, b1, b2)) return 0;
  if (!methodReady()) return 0;
  if (settings.loadRawData && (!dataset || !dataset->prepareRawData4DcOffFiltDatset(t, -1))) return 0;
  offsetsBefore(t);
  const int filtered = filterMEGTrl(t, count, b0, b1, b2);
  offsetsAfter(t);
  setProgressInfo("Filtering and offsetting", 1, 1);
  return filtered ? 1 : 0;
}

int CMEGFilter09FilterSelection::offsetMEGTrl(CMEGDataqv* data, CMDTrialqv* t) {
  if (data) dataset = data;
  if (!t || !dataset) return 0;
  trial = t;
  if (settings.loadRawData && !dataset->prepareRawData4DcOffFiltDatset(t, -1)) return 0;
  offsetsBefore(t);
  offsetsAfter(t);
  setProgressInfo("DC or linear offseting", 1, 1);
  return 1;
}

int CMEGFilter09FilterSelection::runDataset(CMEGDataqv* data, bool all, INT64 n, double* b0, double* b1, double* b2,
                                            Steps steps) {
  if (!data) return 0;
  dataset = data;
  if (steps != Steps::offsetsOnly) {
    const INT64 count = data->getTotalSample();
    // Work buffers made here for the current trial's length stay for every trial of that
    // length; a failed allocation stops the run before any trial is touched.
    double *w0 = b0, *w1 = b1, *w2 = b2;
    if (count <= 0 || !buffersFor(count, n, w0, w1, w2)) return 0;
    if (!methodReady()) return 0;
  }
  allTrials = all ? 1 : 0;
  const int current = data->getCurrentTrialIndx();
  const int first = all ? 0 : current;
  const int end = all ? data->getTotalTrial() : current + 1;
  if (first < 0) return 0;
  const char* label = steps == Steps::filterOffsets ? "Filtering and offsetting"
                      : steps == Steps::filterOnly  ? "Filtering "
                                                    : "DC or linear offseting";
  for (int d = first; d < end; ++d) {
    CMDTrialqv* t = passTrial(data, d);
    if (!t) continue;
    trial = t;
    if (settings.loadRawData && !data->prepareRawData4DcOffFiltDatset(t, d)) {
      // Said, not silent: the dialogs would otherwise report a half-filtered dataset as done.
      CString text;
      text.Format("Trial %d could not be rebuilt from its raw data: processing stopped!", d);
      AfxMessageBox(text);
      return 0;
    }
    if (steps != Steps::filterOnly) offsetsBefore(t);
    if (steps != Steps::offsetsOnly) {
      // Each trial is handed the caller's buffers and length: a trial longer than the current
      // one gets work buffers of its own length instead of being filtered past their end.
      if (t->getTotalSample(-1) > 0) filterMEGTrl(t, n, b0, b1, b2);
    }
    if (steps != Steps::filterOnly) offsetsAfter(t);
    setProgressInfo(label, end, d);
  }
  // The pass opened the trials it needed; the trial current before is current again.
  if (current >= 0 && data->getCurrentTrialIndx() != current) data->openTrial(current);
  trial = data->getCurrentTrialPt();  // the trials of the pass may be unloaded by now
  data->setFilterDcLtSettingqv(&settings);
  return 1;
}

int CMEGFilter09FilterSelection::filterMEGData(CMEGDataqv* data, bool all, INT64 n, double* b0, double* b1,
                                               double* b2) {
  return runDataset(data, all, n, b0, b1, b2, Steps::filterOnly);
}

int CMEGFilter09FilterSelection::filterOffsetMEGData(CMEGDataqv* data, bool all, INT64 n, double* b0, double* b1,
                                                     double* b2) {
  return runDataset(data, all, n, b0, b1, b2, Steps::filterOffsets);
}

int CMEGFilter09FilterSelection::offsetMEGData(CMEGDataqv* data, bool all) {
  return runDataset(data, all, 0, nullptr, nullptr, nullptr, Steps::offsetsOnly);
}
