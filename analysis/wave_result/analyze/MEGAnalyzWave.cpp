// The shared settings of the wave analyses, their channel tests and the run over trials.
#include "analysis/wave_result/analyze/MEGAnalyzWave.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "ui/SettingsDialogParts.h"

#include <cstring>
#include <memory>
#include <new>

// Runs a wave analysis over the current trial, all trials or the trials of a trigger's marks, and
// keeps the settings and channel tests it needs. The run refreshes the dataset pointers, picks
// trials by mode and calls the analyser's step once for the active window and once more for a
// usable control window. The shared parts for a step check the trial, give its window and data,
// filtered if asked, walk the listed channels and free the filtered copy. The loops poll the stop
// flag, and progress text takes a separate route when sent from a worker thread.
CMEGAnalyzWave& CMEGAnalyzWave::operator=(const CMEGAnalyzWave& o) {
  if (this == &o) return *this;
  dataSetList = o.dataSetList;
  dataSet = o.dataSet;
  trial = o.trial;
  channelType = o.channelType;
  trialMode = o.trialMode;
  triggerClass = o.triggerClass;
  syncToMarks = o.syncToMarks;
  goodTrialsOnly = o.goodTrialsOnly;
  recordedTrialsOnly = o.recordedTrialsOnly;
  oncePerTrial = o.oncePerTrial;
  selectedTrials = o.selectedTrials;
  goodChannelsOnly = o.goodChannelsOnly;
  shownChannelsOnly = o.shownChannelsOnly;
  workChannels = o.workChannels;
  channelsDone = o.channelsDone;
  activeStart = o.activeStart;
  activeEnd = o.activeEnd;
  activeSize = o.activeSize;
  activeStartMs = o.activeStartMs;
  activeEndMs = o.activeEndMs;
  controlOn = o.controlOn;
  controlStart = o.controlStart;
  controlEnd = o.controlEnd;
  controlSize = o.controlSize;
  controlStartMs = o.controlStartMs;
  controlEndMs = o.controlEndMs;
  filterOn = o.filterOn;
  filter = o.filter;
  windowSize = o.windowSize;
  windowStep = o.windowStep;
  sliceCount = o.sliceCount;
  stopRequested.store(o.stopRequested.load());
  totalTrials = o.totalTrials;
  firstTrial = o.firstTrial;
  currentTrialIndex = o.currentTrialIndex;
  trialsDone = o.trialsDone;
  progressWnd = o.progressWnd;
  name = o.name;
  groupOnly = o.groupOnly;
  leftRightOneRow = o.leftRightOneRow;
  status = o.status;
  return *this;
}

namespace {

// Type 1 is MEG, 2 is EEG and 3 is either; any other value, 0 included, lets every channel
// through.
bool passesType(const CMDChannelqv* c, int type) {
  switch (type) {
    case 1: return c->isMEGMeasureChannel() != 0;
    case 2: return c->isEEGMeasureChannel() != 0;
    case 3: return c->isMEGMeasureChannel() || c->isEEGMeasureChannel();
    default: return true;
  }
}

}  // namespace

int CMEGAnalyzWave::isWkChnl(CMDChannelqv* channel, INT64 index) const {
  if (!channel || !passesType(channel, channelType)) return 0;
  return passesChannelLists(static_cast<int>(index));
}

// The dataset is needed only while one of the two switches is on; with both off every index
// passes, even without a dataset.
int CMEGAnalyzWave::passesChannelLists(int i) const {
  if (goodChannelsOnly && (!dataSet || !dataSet->isGoodChnl4Alltrials(i))) return 0;
  if (shownChannelsOnly && (!dataSet || !dataSet->isShowChnl4Alltrials(i))) return 0;
  return 1;
}

INT64 CMEGAnalyzWave::getWorkChnl(CMDTrialqv* t) const {
  if (!dataSet) return 0;
  if (!t || t->getTotalChannel() <= 0 || t->getTotalSample(-1) <= 0) {
    AfxMessageBox("The forward and inverse data must have the same number of channels!");
    return 0;
  }
  INT64 n = 0;
  for (int i = 0; i < t->getTotalChannel(); ++i)
    if (isWkChnl(t->getChannel(i), i)) ++n;
  return n;
}

int CMEGAnalyzWave::updateProgress(int total, int index) {
  if (!progressWnd) return 0;
  CString text;
  // The trial index counts from 0, so the first of 20 trials at channel 5 of 150 reads "20->0
  // (150->5)..." after the name.
  text.Format("%s %d->%d (%d->%d)...", name, totalTrials, currentTrialIndex, total, index);
  return setProInfo(text);
}

int CMEGAnalyzWave::setProInfo(const CString& text) {
  if (!progressWnd) return 0;
  // A worker never touches the window: the window's own thread shows the text.
  if (!afxui::isUiThread()) return settingsparts::postText(progressWnd->GetSafeHwnd(), kStatusMessage, text) ? 1 : 0;
  if (!progressWnd->IsWindowVisible()) return 0;
  progressWnd->SetWindowText(text);
  return 1;
}

// Both pointers are overwritten on every call, so a missing list or dataset leaves them null
// rather than pointing at earlier data.
int CMEGAnalyzWave::updateMEGData() {
  dataSet = dataSetList ? dataSetList->getSessionData(-1) : nullptr;
  trial = dataSet ? dataSet->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

int CMEGAnalyzWave::getSnsTimeData(CMDChannelqv* channel, INT64 first, INT64 last, double* out) const {
  if (!channel || !out || last < first || first < 0 || last >= channel->getTotalSample() || !channel->getDataWave())
    return 1;
  // Both ends are included: first 10 and last 19 copy 10 samples, and the caller's buffer must
  // have room for them.
  std::memcpy(out, channel->getDataWave() + first, static_cast<size_t>(last - first + 1) * sizeof(double));
  return 1;
}

// The result has one slot per channel of the trial, at the channel's own index, and a slot stays
// null when its channel is left out. The caller owns the table and frees it through clearCopyData
// with the same channel count.
double** CMEGAnalyzWave::copySelectData(INT64 first, INT64 last, CMDTrialqv* t, int goodOnly, int shownOnly,
                                        int type) const {
  if (!t || last < first || first < 0 || t->getTotalChannel() <= 0 || !dataSet) return nullptr;
  const int n = t->getTotalChannel();
  // The empty parentheses zero the slots, which clearCopyData relies on when it frees a
  // half-filled table.
  auto** slots = new (std::nothrow) double*[static_cast<size_t>(n)]();
  if (!slots) {
    AfxMessageBox("Is memory enough?!");
    return nullptr;
  }
  for (int i = 0; i < n; ++i) {
    const CMDChannelqv* c = t->getChannel(i);
    if (!c || (goodOnly && !dataSet->isGoodChnl4Alltrials(i)) || (shownOnly && !dataSet->isShowChnl4Alltrials(i)) ||
        !passesType(c, type))
      continue;
    const double* from = dataSet->getTrlChnlDataWave(i, shownChannelsOnly != 0);
    // A window beyond the channel's samples is not copied (the slot stays empty).
    if (!from || last >= c->getTotalSample()) continue;
    slots[i] = new (std::nothrow) double[static_cast<size_t>(last - first + 1)];
    if (!slots[i]) {
      clearCopyData(slots, n);
      return nullptr;
    }
    std::memcpy(slots[i], from + first, static_cast<size_t>(last - first + 1) * sizeof(double));
  }
  return slots;
}

// The count must be the one the table was allocated with; null slots are harmless to delete.
int CMEGAnalyzWave::clearCopyData(double** data, int count) const {
  if (!data) return 0;
  for (int i = 0; i < count; ++i) delete[] data[i];
  delete[] data;
  return 1;
}

int CMEGAnalyzWavex::prepare() {
  if (!updateMEGData() || !dataSet || !trial) return 0;
  totalTrials = dataSet->getTotalTrial();
  currentTrialIndex = dataSet->getCurrentTrialIndx();
  firstTrial = 0;
  // With a single trial the modes that walk trials are dropped, and trialMode stays 0 afterwards.
  if (totalTrials == 1) trialMode = 0;
  return 1;
}

// A result of 1 means the chosen mode was carried out, not that trials succeeded: mode 1 returns 1
// even when trialsDone is 0. The stop flag is only read here, so one left set ends the loops of
// modes 1 and 2 before their first trial.
int CMEGAnalyzWavex::run(Step step, const char* oneWord, const char* doneWord) {
  if (!prepare()) return 0;
  dataSet->setProcessing(1);
  trialsDone = 0;
  bool ran = false;
  if (trialMode == 0) {
    totalTrials = 1;
    currentTrialIndex = 0;
    if (trial && selectWindows(step, trial)) {
      ran = true;
      trialsDone = 1;
      status.Format("%s has been %s with %s  successfully!", trial->getTrialName(), CString(oneWord), name);
    }
  } else if (trialMode == 1) {
    ran = true;
    for (int t = firstTrial; t < totalTrials && !stopRequested.load(); ++t) {
      currentTrialIndex = t;
      trial = dataSet->getTrialqv(t);
      if (trial && selectWindows(step, trial)) ++trialsDone;
    }
    status.Format("Total:%d successfully %s:%d with %s", totalTrials, CString(doneWord), trialsDone, name);
  } else if (trialMode == 2 && triggerClass) {
    if (dataSet->getTotalSample() <= 0) {
      // This return bypasses the common ending, so it must clear the processing mark and show the
      // status itself.
      dataSet->setProcessing(0);
      status = "Computing cross-channel spectral data error!";
      setProInfo(status);
      return 0;
    }
    ran = true;
    // The windows are moved for each mark, so the edited settings are kept here and put back after
    // the loop, also after a stop.
    const INT64 keep[4] = {activeStart, activeEnd, controlStart, controlEnd};
    __int64 lo = 0, hi = 0, mean = 0;
    if (syncToMarks) triggerClass->getTrgPtsShft2Syn(lo, hi, mean);
    int previous = -1;
    const __int64 marks = triggerClass->getTotalTrgMrkPts();
    for (__int64 k = 0; k < marks && !stopRequested.load(); ++k) {
      const MarkTrigClass* mark = triggerClass->getMarkPt(static_cast<int>(k));
      if (!mark) continue;
      currentTrialIndex = mark->trial;
      if (currentTrialIndex < 0 || currentTrialIndex >= totalTrials) continue;
      // Compares with the last mark that was taken, so marks in trials 3, 3, 5 give two analyses;
      // the starting -1 never matches because negative trials are skipped above.
      if (oncePerTrial && currentTrialIndex == previous) continue;
      previous = currentTrialIndex;
      if (syncToMarks) {
        // The shift is added to the kept window, not to the previous mark's, so shifts do not add
        // up. With a mean of 500 and a mark at 530, a window of 100 to 199 becomes 130 to 229.
        const INT64 shift = mark->ptBegin - mean;
        activeStart = keep[0] + shift;
        activeEnd = keep[1] + shift;
        controlStart = keep[2] + shift;
        controlEnd = keep[3] + shift;
      }
      trial = dataSet->getTrialqv(currentTrialIndex);
      if (trial && selectWindows(step, trial)) ++trialsDone;
    }
    activeStart = keep[0];
    activeEnd = keep[1];
    controlStart = keep[2];
    controlEnd = keep[3];
    status.Format("%s trigger:%d :%s:%d with %s ", triggerClass->getName(), static_cast<int>(marks),
                  CString(doneWord), trialsDone, name);
  }
  // The trials analysed were opened one after the other, so the last of them is the dataset's
  // current trial; the analyser holds that one, not an earlier trial the openings unloaded.
  trial = dataSet->getTrialqv(-1);
  dataSet->setProcessing(0);
  // Reached with nothing run when the single trial failed, when mode 2 has no trigger class, or
  // when the mode is unknown.
  if (!ran) status = "Computing spectral cross-channel data error!";
  setProInfo(status);
  return ran ? 1 : 0;
}

int CMEGAnalyzWavex::selectWindows(Step step, CMDTrialqv* t) {
  const INT64 samples = t->getTotalSample(-1);
  // A window moved by a mark can fall outside the trial; that trial is then passed over and not
  // counted.
  if (activeStart < 0 || activeStart >= samples || activeEnd < 0 || activeEnd >= samples) return 0;
  bool control = false;
  if (controlOn) {
    if (controlStart >= 0 && controlStart < samples && controlEnd >= 0 && controlEnd < samples)
      control = true;
    else
      controlOn = 0;
  }
  int done = step(*this, t, 0);
  // The control step stands before the &&, so it runs even when the active step failed; the trial
  // counts only if both succeed.
  if (control) done = step(*this, t, 1) && done;
  return done;
}

namespace {

// A copy of the trial's channels (samples, backups and channel information) for filtering.
CMDTrialqv* copyTrial(CMDTrialqv* t) {
  std::unique_ptr<CMDTrialqv> copy(new (std::nothrow) CMDTrialqv);
  if (!copy || !copy->allocateChannels(t->getTotalChannel())) return nullptr;
  for (int i = 0; i < t->getTotalChannel(); ++i) {
    const CMDChannelqv* from = t->getChannel(i);
    CMDChannelqv* to = copy->getChannel(i);
    // A skipped channel keeps its place, so indexes in the copy still match those of the trial.
    if (!from || !to) continue;
    to->copyChannelInfo(from);
    if (from->getTotalSample() <= 0 || !from->getDataWave()) continue;
    const INT64 m = from->hasBkData() ? from->getBkDataSample() : 0;
    if (!to->initDataBk(from->getTotalSample(), m, false)) return nullptr;
    std::memcpy(to->getDataWave(), from->getDataWave(), static_cast<size_t>(from->getTotalSample()) * sizeof(double));
    // Read from the trial's backup without making one it does not hold.
    if (m > 0) from->copyBkData(0, m, to->getBkData());
  }
  copy->setTrialIdentity(t->getTrialIdentity());
  return copy.release();
}

}  // namespace

// On success data is either the trial itself or a filtered copy, and the caller hands it to
// releaseData when finished. On failure no copy is left to free.
int CMEGAnalyzWavex::trialStepCommon(CMDTrialqv* t, int window, INT64& first, INT64& last, CMDTrialqv*& data) {
  data = nullptr;
  if (!t) return 0;
  if (goodTrialsOnly && !t->isGoodTrial()) return 0;
  // Virtual trials are refused only when several trials are walked; the single-trial mode accepts
  // one.
  if (recordedTrialsOnly && trialMode != 0 && t->isVirtualTrial()) return 0;
  const INT64 samples = t->getTotalSample(-1);
  if (samples <= 0 || !t->getAllChannelPt() || t->getTotalChannel() <= 0) return 0;
  if (window == 0) {
    first = activeStart;
    last = activeEnd;
  } else if (window == 1) {
    first = controlStart;
    last = controlEnd;
  } else {
    return 0;
  }
  if (first < 0 || first >= samples || last < 0 || last >= samples || last < first) return 0;
  if (windowStep > 0) {
    const INT64 size = last - first + 1;
    // Counts the window positions that fit whole: 100 samples with a window of 10 and a step of 5
    // give (100 - 10) / 5 + 1 = 19. A range shorter than the window gives 0.
    sliceCount = size >= windowSize && windowSize > 0 ? (size - windowSize) / windowStep + 1 : 0;
  }
  data = t;
  if (filterOn && filter) {
    CString text;
    text.Format("Filtering with %s...", filter->getCurrentFilterName());
    setProInfo(text);
    // The filter works on a copy of the whole trial, so the dataset's samples stay as they were.
    CMDTrialqv* copy = copyTrial(t);
    if (!copy) return 0;
    if (!filter->filterOffsetMEGTrl(copy, -1, nullptr, nullptr, nullptr)) {
      delete copy;
      return 0;
    }
    data = copy;
  }
  return 1;
}

void CMEGAnalyzWavex::releaseData(CMDTrialqv* t, CMDTrialqv* data) const {
  // Only a pointer that differs from the trial is a copy made for the step; the trial itself must
  // not be deleted here.
  if (data && data != t) delete data;
}

// The channel handed to the callback comes from the trial, the samples from the possibly filtered
// data. Channel type is not tested here, so the callback sees every type that passes the lists. A
// callback returning 0 ends the walk with 0.
int CMEGAnalyzWavex::forListedChannels(CMDTrialqv* t, CMDTrialqv* data,
                                       const std::function<int(CMDChannelqv* channel, int i, const double* x)>& each) {
  channelsDone = 0;
  const int n = t->getTotalChannel();
  for (int i = 0; i < n; ++i) {
    updateProgress(n, i);
    CMDChannelqv* channel = t->getChannel(i);
    if (!channel || !passesChannelLists(i)) continue;
    const double* x = data->getChannMEGData(i);
    if (!x) continue;
    if (!each(channel, i, x)) return 0;
    ++channelsDone;
    // Tested after the callback, so the channel in hand is finished and counted; a stop still
    // returns 1.
    if (stopRequested.load()) break;
  }
  return 1;
}
