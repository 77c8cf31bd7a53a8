// The time-domain cross-channel processor's first layer: members, working channels, copies of
// selected samples, progress, scratch matrices and the result header.
#include "analysis/coherence_process/MEGDataCoherence.h"

#include "analysis/coherence_process/CoherenceRunState.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/data_process/ProcessorRoute.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "ui/SettingsDialogParts.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

namespace cohprocess {

namespace {

// Kept per thread, so a worker's choice doesn't affect another run. The operators read it once on
// the calling thread before they share out the work; a thread started inside an operator would see
// its own false instead.
thread_local bool t_fresh = false;
// Never defined; it serves only as a template argument that gives this processor its own
// instantiation of the route.
struct RouteTag;
using Route = ProcessorRoute<RouteTag>;

}  // namespace

void setMessageSink(MessageSink sink, void* context) { Route::setSink(sink, context); }
void message(const CString& text) { Route::message(text); }

// With true the operators assign to the result cells, so old contents don't matter. With false
// they add, so the cells must already hold zeros or the sums of earlier trials.
void setWriteFresh(bool fresh) { t_fresh = fresh; }

bool writeFresh() { return t_fresh; }

void setComputeThreads(int threads) { Route::setThreads(threads); }
int computeThreads() { return Route::threads(); }

}  // namespace cohprocess

// With mean removal off, the covariance operator gives the plain mean of products. For x = 1, 3
// and y = 2, 4 in a window of 2 that is 14 / 2 = 7; with removal on it is 7 - 2 * 3 = 1. The
// correlation removes means whatever this flag says.
CMEGDataCoherence::CMEGDataCoherence() : name("Wave Cross-channel Coherence") { covariance.m_nRemoveMean = 0; }

CMEGDataCoherence::CMEGDataCoherence(const CMEGDataCoherence& other) { *this = other; }

// Written out by hand because the atomic stopRequest rules out a generated assignment. A member
// added to the class must be added here too, or copies silently keep their old value. Pointers are
// copied as pointers, so both objects then refer to the same dataset, trials, filter and windows,
// none of which the destructor frees.
CMEGDataCoherence& CMEGDataCoherence::operator=(const CMEGDataCoherence& o) {
  if (this == &o) return *this;
  datasetList = o.datasetList;
  dataset = o.dataset;
  trial = o.trial;
  workTrial = o.workTrial;
  channelType = o.channelType;
  trialSelection = o.trialSelection;
  triggerClass = o.triggerClass;
  alignToTrigger = o.alignToTrigger;
  goodTrials = o.goodTrials;
  recordedTrials = o.recordedTrials;
  oncePerTrial = o.oncePerTrial;
  trialsSelected = o.trialsSelected;
  goodChannels = o.goodChannels;
  visibleChannels = o.visibleChannels;
  workingChannels = o.workingChannels;
  activeFirst = o.activeFirst;
  activeLast = o.activeLast;
  activeCount = o.activeCount;
  activeFirstMs = o.activeFirstMs;
  activeLastMs = o.activeLastMs;
  controlSwitch = o.controlSwitch;
  controlFirst = o.controlFirst;
  controlLast = o.controlLast;
  controlCount = o.controlCount;
  controlFirstMs = o.controlFirstMs;
  controlLastMs = o.controlLastMs;
  spareInt1 = o.spareInt1;
  spareInt2 = o.spareInt2;
  filter = o.filter;
  resultTrialSwitch = o.resultTrialSwitch;
  resultTrialIndex = o.resultTrialIndex;
  operatorCode = o.operatorCode;
  covariance = o.covariance;
  correlation = o.correlation;
  spareInts[0] = o.spareInts[0];
  spareInts[1] = o.spareInts[1];
  window = o.window;
  step = o.step;
  spare64 = o.spare64;
  sliceCount = o.sliceCount;
  computeClass = o.computeClass;
  causalitySwitch = o.causalitySwitch;
  causalityDelay = o.causalityDelay;
  for (int k = 0; k < 5; ++k) scratch[k] = o.scratch[k];
  spare64b = o.spare64b;
  // The request travels with the copy: one taken from a processor asked to stop also reports
  // stopped() until its flag is cleared.
  stopRequest.store(o.stopRequest.load());
  trialTotal = o.trialTotal;
  firstTrial = o.firstTrial;
  trialIndex = o.trialIndex;
  computedTrials = o.computedTrials;
  rowCounter = o.rowCounter;
  columnCounter = o.columnCounter;
  accumulateInWorkTrial = o.accumulateInWorkTrial;
  rowWindow = o.rowWindow;
  columnWindow = o.columnWindow;
  progressWindow = o.progressWindow;
  name = o.name;
  keptTrialIndex = o.keptTrialIndex;
  return *this;
}

CMEGDataCoherence::~CMEGDataCoherence() = default;

// Without a list the dataset already set is kept and only the trial is fetched again. With a list
// its answer replaces the dataset even when null, and the trial then becomes null too.
int CMEGDataCoherence::updateMEGData() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

// A refused code still changes the state: setCohType(6) returns 0 and leaves 8, so a caller that
// ignores the result goes on to compute covariances.
int CMEGDataCoherence::setCohType(int code) {
  if (code < 0 || code > 9 || code == 6) {
    operatorCode = 8;
    return 0;
  }
  operatorCode = code;
  return 1;
}

namespace {

// Types outside 1 to 3, not just 0, let every channel through.
bool typeFits(const CMDChannelqv* channel, int type) {
  switch (type) {
    case 1: return channel->isMEGMeasureChannel() != 0;
    case 2: return channel->isEEGMeasureChannel() != 0;
    case 3: return channel->isMEGMeasureChannel() != 0 || channel->isEEGMeasureChannel() != 0;
    default: return true;
  }
}

}  // namespace

// The one test for a working channel: getWorkChnl counts with it and the operators build their row
// list with it, so the count and the result's rows agree. The index must be the channel's place in
// its trial, since the dataset's good and visible marks are looked up by it. With either switch on
// and no dataset, no channel passes.
int CMEGDataCoherence::isWkChnl(CMDChannelqv* channel, INT64 index) const {
  if (!channel || !typeFits(channel, channelType)) return 0;
  const int k = static_cast<int>(index);
  if (goodChannels && !(dataset && dataset->isGoodChnl4Alltrials(k))) return 0;
  if (visibleChannels && !(dataset && dataset->isShowChnl4Alltrials(k))) return 0;
  return channel->getDataWave() ? 1 : 0;
}

INT64 CMEGDataCoherence::getWorkChnl(CMDTrialqv* t) const {
  if (!dataset || !t) return 0;
  if (t->getTotalChannel() < 1 || t->getTotalSample(-1) < 1) {
    cohprocess::message("The forward and inverse data must have the same number of channels!");
    return 0;
  }
  INT64 n = 0;
  for (int k = 0; k < t->getTotalChannel(); ++k) n += isWkChnl(t->getChannel(k), k);
  return n;
}

// The array is indexed by the trial's channel number, not by working channel, so callers must
// check each entry for null. Both ends are inclusive: 10..19 copies 10 samples.
double** CMEGDataCoherence::copySelectData(INT64 first, INT64 last, CMDTrialqv* t, int goodOnly, int visibleOnly,
                                           int type) const {
  if (!t || last - first + 1 <= 0 || first < 0 || t->getTotalChannel() < 1 || !t->getAllChannelPt()) return nullptr;
  const int count = t->getTotalChannel();
  // The trailing parentheses set every entry to null, which lets clearCopyData free a partly
  // filled array.
  auto** copies = new (std::nothrow) double*[static_cast<size_t>(count)]();
  if (!copies) {
    cohprocess::message("Is memory enough?!");
    return nullptr;
  }
  const INT64 n = last - first + 1;
  for (int k = 0; k < count; ++k) {
    CMDChannelqv* channel = t->getChannel(k);
    if (!channel) continue;
    if (goodOnly && !(dataset && dataset->isGoodChnl4Alltrials(k))) continue;
    if (visibleOnly && !(dataset && dataset->isShowChnl4Alltrials(k))) continue;
    if (!typeFits(channel, type)) continue;
    // The given trial's own channel: the dataset's getTrlChnlDataWave reads its current trial,
    // which would copy another trial's samples for any trial not current (a wrong result).
    const double* samples = channel->getDataWave();
    // A channel too short for the range is left out whole, never cut short.
    if (!samples || last >= channel->getTotalSample()) continue;
    copies[k] = new (std::nothrow) double[static_cast<size_t>(n)];
    if (!copies[k]) {
      clearCopyData(copies, count);
      return nullptr;
    }
    std::memcpy(copies[k], samples + first, static_cast<size_t>(n) * sizeof(double));
  }
  return copies;
}

// The count must be the channel total of the trial that was copied; a smaller one leaks the
// remaining copies and a larger one reads past the array.
int CMEGDataCoherence::clearCopyData(double** copies, int count) const {
  if (!copies) return 0;
  for (int k = 0; k < count; ++k) delete[] copies[k];
  delete[] copies;
  return 1;
}

int CMEGDataCoherence::getSnsTimeData(CMDChannelqv* channel, INT64 first, INT64 last, double* out) const {
  // An empty range succeeds and writes nothing, even with null pointers, because this test comes
  // first.
  if (last < first) return 1;
  if (!channel || !out || !channel->getDataWave() || first < 0 || last >= channel->getTotalSample()) return 0;
  std::memcpy(out, channel->getDataWave() + first, static_cast<size_t>(last - first + 1) * sizeof(double));
  return 1;
}

int CMEGDataCoherence::setProInfo(CString text) {
  return settingsparts::postText(progressWindow ? progressWindow->GetSafeHwnd() : nullptr, kCohProgressMessage, text)
             ? 1
             : 0;
}

// With 20 trials in total, trial index 3 and a call of (150, 12), the caption ends in "20->3
// (150->12)...". Without a window the text isn't even formatted.
int CMEGDataCoherence::updateProgress(int total, int current) {
  if (!progressWindow || !progressWindow->GetSafeHwnd()) return 0;
  CString text;
  text.Format("%s %d->%d (%d->%d)...", name, trialTotal, trialIndex, total, current);
  return setProInfo(text);
}

int CMEGDataCoherence::checkInitCohMtxTmp(INT64 rows, INT64 columnsA, INT64 columnsB, bool flag) {
  if (columnsA > 0) scratch[2].checkInit(rows, columnsA, flag);
  if (columnsB > 0) scratch[3].checkInit(rows, columnsB, flag);
  if (columnsA > 0 && columnsB > 0) scratch[4].checkInit(rows, columnsA, flag);
  return 1;
}

int CMEGDataCoherence::cleanCohMtxTmp() {
  for (int k : {0, 2, 3, 4}) scratch[k].cleanMatrixData();
  return 1;
}

// Fills the package's header from the present settings, with the sample range taken from the class
// being computed; a class other than 0 or 1 gives the range 0..0.
int CMEGDataCoherence::setTrialInfo2CxCData(CMDTrialqv* t, CSnsCohDataqv* data) {
  if (!t || !data) return 0;
  data->cxcClass = computeClass;
  INT64 first = 0, last = 0;
  if (computeClass == 0) {
    first = activeFirst;
    last = activeLast;
  } else if (computeClass == 1) {
    first = controlFirst;
    last = controlLast;
  }
  if (operatorCode != 0 && operatorCode != 6) {
    data->startSample = first;
    data->endSample = last;
  }
  data->operatorIndex = operatorCode;
  data->channelTotal = t->getTotalChannel();
  data->goodChannelOnly = goodChannels;
  data->visibleChannelOnly = visibleChannels;
  data->chnlTypeID = channelType;
  data->windowPoints = window;
  data->stepPoints = step;
  // The fraction is dropped: windows of 10 and 11 points both give 5.
  data->halfWindowPoints = static_cast<INT64>(static_cast<double>(window) * 0.5);
  if (dataset) {
    data->sampleRate = dataset->getSampleRate();
    data->latencyStart = dataset->getLatency4ptSecond(first);
    data->latencyEnd = dataset->getLatency4ptSecond(last);
  }
  // One is added for the trial being written, so with computedTrials at 2 the header records 3.
  data->trialCount = computedTrials + 1;
  data->goodTrialOnly = goodTrials;
  return 1;
}

// The cost grows with the square of the channels: 100 channels and 1000 slices make 10,000 cells
// of 8000 bytes, about 76 MiB for the values alone. The sums are done in double so that large
// counts can't overflow an integer.
double CMEGDataCoherence::estimateResultMB(INT64 channels, INT64 slices, INT64 samples, bool windowed) {
  if (channels < 1 || slices < 1) return 0.0;
  // Each cell holds its values in an array of its own, next to the cell record itself.
  const double cells = static_cast<double>(channels) * static_cast<double>(channels);
  double bytes = cells * (static_cast<double>(slices) * 8.0 + static_cast<double>(sizeof(CWavChnlChnlDataqv)) + 16.0);
  // The windowed operators work on copies of both channels' samples and on per-window sums.
  if (windowed) bytes += 2.0 * static_cast<double>(channels) * static_cast<double>(samples) * 8.0 + cells * 8.0 * 4.0;
  return bytes / (1024.0 * 1024.0);
}
