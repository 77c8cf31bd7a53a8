// The run state of the time-frequency analysers: progress, the dataset of the list, the channel
// count, the viewer and the claim on the dataset.
#include "analysis/time_frequency/TimFreqRunState.h"

#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/TimFreqTrialLoop.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

// Carries the state of one run from its preparation to its end. The dataset and current trial are
// looked up first, then startTrialRange notes which trial to come back to, and beginPreparedRun
// checks the channels and claims the dataset before trials are analysed. Each trial passes the
// filters, has its samples held, possibly as a filtered copy, and is read channel by channel. A
// run refused on the way gives back its result trial and reopens the kept one.
CTimFreqRunState::CTimFreqRunState() = default;
CTimFreqRunState::~CTimFreqRunState() = default;

CMDTrialqv* CTimFreqRunState::samplesOf(CMDTrialqv* trial) {
  // Frees the previous filtered copy, so a pointer returned for an earlier trial, sampleTrial
  // included, must not be used after this call.
  filteredTrial.reset();
  if (!filterOn || !filter) return trial;
  CString text;
  text.Format("Filtering with %s...", filter->getCurrentFilterName().toUtf8().c_str());
  setProInfo(text);
  filteredTrial = tfa::filteredCopy(trial, filter, log);
  return filteredTrial.get();
}

bool CTimFreqRunState::takesTrial(CMDTrialqv* trial) {
  if (!trial) return false;
  if (goodTrialsOnly && !trial->isGoodTrial()) return false;
  // Mode 0 lets a virtual trial through although recordedTrialsOnly is set; openCheckTril makes no
  // such exception.
  if (recordedTrialsOnly && trialMode != 0 && trial->isVirtualTrial()) return false;
  if (checkSelection(trial, activeStart, activeEnd, false) <= 0) return false;
  return !useControl || checkSelection(trial, controlStart, controlEnd, false) > 0;
}

bool CTimFreqRunState::holdSamples(CMDTrialqv* trial) {
  // Only the lengths count: 100 to 300 against 400 to 600 gives 200 twice and passes, while 400 to
  // 601 gives 201 and is refused.
  if (useControl && activeEnd - activeStart != controlEnd - controlStart) {
    report("The data points in active and control window must be the same!?");
    return false;
  }
  sampleTrial = samplesOf(trial);
  return sampleTrial != nullptr;
}

void CTimFreqRunState::startTrialRange() {
  // Has to be read before a result trial is rented, because renting makes another trial current.
  keptTrialIndex = dataset->getCurrentTrialIndx();
  checkSelection(currentTrial, activeStart, activeEnd, false);
  totalTrials = dataset->getTotalTrial();
  firstTrial = 0;
  if (totalTrials == 1) trialMode = 0;
  workTrial = nullptr;
}

CMDTrialqv* CTimFreqRunState::openCheckTril(int index) {
  // A negative index must stop here, since getTrialqv takes -1 as the current trial.
  if (!dataset || index < 0 || index >= dataset->getTotalTrial()) return nullptr;
  CMDTrialqv* trial = dataset->getTrialqv(index);
  if (!trial) return nullptr;
  if (goodTrialsOnly && !trial->isGoodTrial()) return nullptr;
  if (recordedTrialsOnly && trial->isVirtualTrial()) return nullptr;
  return trial;
}

int CTimFreqRunState::checkTrl(int trial, int current) {
  switch (trialMode) {
    case 0: return trial == current ? 1 : 0;
    case 1: return 1;
    case 2: return trigger && static_cast<CMarkerData*>(trigger)->findTrial(trial) ? 1 : 0;
    default: return 0;
  }
}

int CTimFreqRunState::updateProInfo(int trialTotal, int trialIdx, int chnlTotal, int chnlIdx) {
  // Hidden or not, the window gets the line: asking a window whether it is shown from the
  // worker thread would read it while the user-interface thread changes it.
  if (!progressWnd) return 0;
  CString text;
  // Indices count from 0 but are shown from 1, after the total: the first of 5 trials reads
  // "Trial::5->1".
  text.Format("%s:Trial::%d->%d(Channel::%d->%d)...", analysisName.toUtf8().c_str(), trialTotal, trialIdx + 1,
              chnlTotal, chnlIdx + 1);
  // Stored before the post, because the message itself carries no text.
  log.setProgress(text);
  // Posted, never sent: a worker never waits for the window.
  ::PostMessage(progressWnd->GetSafeHwnd(), kProgressMessage, 0, 0);
  return 0;
}

int CTimFreqRunState::setProInfo(CString text) {
  log.setProgress(text);
  if (!progressWnd) return 0;
  if (afxui::isUiThread())
    progressWnd->SetWindowText(text);
  else
    ::PostMessage(progressWnd->GetSafeHwnd(), kProgressMessage, 0, 0);
  return 1;
}

int CTimFreqRunState::updateMEGData() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  currentTrial = dataset ? dataset->getTrialqv(-1) : nullptr;
  return currentTrial ? 1 : 0;
}

INT64 CTimFreqRunState::getTotalChnl4Spctm() {
  updateMEGData();
  if (!currentTrial) return 0;
  tfa::ChannelFilter f = channelFilter();
  const INT64 n = tfa::countChannelsAsking(dataset, currentTrial, f, log);
  // The count works on a local copy of the filters, so widened ones are written back for
  // checkTrlChnl to pick the same channels later.
  channelType = f.channelType;
  visibleChannelsOnly = f.visibleChannelsOnly;
  return n;
}

int CTimFreqRunState::updateViewer() {
  if (viewerWnd && viewerWnd->IsWindowVisible()) viewerWnd->Invalidate(TRUE);
  return 1;
}

int CTimFreqRunState::claimDataset() {
  // Cleared first, so that after a refused claim releaseDataset leaves the other run's flag alone.
  ownsProcessing = false;
  if (!dataset) return 0;
  if (dataset->getProcessing()) {
    report("Data processing in progress... Please wait until it has finished!");
    return 0;
  }
  dataset->setProcessing(1);
  ownsProcessing = true;
  return 1;
}

void CTimFreqRunState::releaseDataset() {
  if (ownsProcessing && dataset) dataset->setProcessing(0);
  ownsProcessing = false;
}

int CTimFreqRunState::claimPreparedRun() {
  if (claimDataset()) return 1;
  returnResultTrial();
  return 0;
}

void CTimFreqRunState::returnResultTrial() {
  // Handed back before the kept trial is reopened, as the return unloads the current trial.
  if (workTrial) dataset->wkVtTrialReturn(workTrial);
  workTrial = nullptr;
  tfa::reopenKeptTrial(*this);
}

int CTimFreqRunState::beginPreparedRun(int prepared, const char* noChannelText) {
  if (!prepared) {
    tfa::reopenKeptTrial(*this);  // a refused result trial was opened
    return 0;
  }
  // A run that analyses no channel would end as a success that left nothing to show.
  if (noChannelText && getTotalChnl4Spctm() <= 0) {
    report(noChannelText);
    returnResultTrial();
    return 0;
  }
  if (!claimPreparedRun()) return 0;
  computedTrials = 0;
  return 1;
}

const CMDChannelqv* CTimFreqRunState::channelSamples(CMDTrialqv* trial, int i, CMDChannelqv*& ch, INT64 needed) {
  updateProInfo(totalTrials, currentTrialIndex, trial->getTotalChannel(), i);
  ch = checkTrlChnl(trial, i);
  // The filters judge the trial's own channel, while the samples come from the same index in
  // sampleTrial. The caller must test the returned pointer, as ch can be set when the result is
  // null.
  const CMDChannelqv* src = ch && sampleTrial ? sampleTrial->getChannel(i) : ch;
  if (!ch || !src || !src->getDataWave() || src->getTotalSample() < needed) return nullptr;
  return src;
}
