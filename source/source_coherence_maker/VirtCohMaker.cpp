// The shared part of the coherence makers: the window pass, the trial choice and the hand-over
// of the items to the trial's set.
#include "source/source_coherence_maker/VirtCohMaker.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "ui/SettingsDialogParts.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

INT64 virtCohValueCount(INT64 samples, INT64 window, INT64 step, INT64 delay) {
  const INT64 positions = CMMathMisc::getSlice4SampleStepScale(samples, step, window);
  // |delay| of the most negative value does not exist; no course is that long anyway.
  return delay == std::numeric_limits<INT64>::min() ? -positions : positions - std::llabs(delay);
}

int fillVirtCohWindows(const double* x, const double* y, INT64 samples, INT64 window, INT64 step, INT64 delay,
                       double* out, INT64 count,
                       const std::function<double(const double*, const double*, INT64)>& measure) {
  if (window < 1 || step < 1 || !x || !y || !out) return 0;
  const INT64 last = samples - window;  // the last window start inside both courses
  for (INT64 m = delay; m - delay <= last; m += step) {
    if (m < 0 || m > last) continue;
    const INT64 k = m - delay;
    if (k < count) out[k] = measure(x + k, y + m, window);
  }
  return 1;
}

bool virtCohItemsFit(INT64 items, INT64 count) {
  const double bytes = static_cast<double>(items) * static_cast<double>(std::max<INT64>(count, 0)) *
                       static_cast<double>(sizeof(double) + 1) +
                       static_cast<double>(items) * static_cast<double>(sizeof(CSrcCohDataqv));
  ULONGLONG available = 0;
  if (!afx::sys::availableMemory(available) || bytes <= static_cast<double>(available)) return true;
  AfxMessageBox("Is memory enough?!");
  return false;
}

CVirtCohMakerState::CVirtCohMakerState(const CVirtCohMakerState& other) : CVirtCohMakerBasic(other) {
  *this = other;
}

CVirtCohMakerState& CVirtCohMakerState::operator=(const CVirtCohMakerState& other) {
  if (this == &other) return *this;
  CVirtCohMakerBasic::operator=(other);
  megDataSets = other.megDataSets;
  megData = other.megData;
  trial = other.trial;
  trialListIdx = other.trialListIdx;
  trialChoice = other.trialChoice;
  markerClass = other.markerClass;
  skipRepeatTrial = other.skipRepeatTrial;
  cohType = other.cohType;
  cohWnd = other.cohWnd;
  cohStep = other.cohStep;
  cohDelay = other.cohDelay;
  reserved = other.reserved;
  idle.store(other.idle.load());
  totalTrl = other.totalTrl;
  crntTrl = other.crntTrl;
  infoWnd = other.infoWnd;
  methodName = other.methodName;
  stopRequest.store(other.stopRequest.load());
  return *this;
}

int CVirtCohMakerState::setProInfo(CString text) {
  if (!infoWnd) return 0;
  if (afxui::isUiThread()) {
    if (!infoWnd->IsWindowVisible()) return 0;
    infoWnd->SetWindowText(text);
    return 1;
  }
  return settingsparts::postText(infoWnd->GetSafeHwnd(), kVirtCohProgressMessage, text) ? 1 : 0;
}

int CVirtCohMakerState::refreshDatasetTrial() {
  megData = megDataSets ? megDataSets->getSessionData(-1) : nullptr;
  trial = megData ? megData->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

int CVirtCohMakerState::addToSet(CSrcCohFaceqv* set, SrcCohItems& items) {
  if (set)
    for (auto& item : items) set->addCohData(item.release());
  items.clear();
  return set ? 1 : 0;
}

int CVirtCohMakerState::attachItems(CMDTrialqv* target, SrcCohItems& items) {
  int ok = 0;
  std::function<void()> attach = [&] { ok = addToSet(target ? target->getFaceSrcCoh(1) : nullptr, items); };
  if (afxui::isUiThread() || !infoWnd) {
    attach();
  } else {
    // The set is drawn by the windows: it changes on their thread only, in one step.
    ::SendMessage(infoWnd->GetSafeHwnd(), kVirtCohRunOnUiMessage, 0, reinterpret_cast<LPARAM>(&attach));
  }
  items.clear();
  return ok;
}

// Runs the trial choice. The current trial: that trial; all trials: each in turn; a marker
// class: the trial of each mark (one whose trial index lies outside the dataset is passed over,
// and with skipRepeatTrial so is one in the trial of the mark computed before it). A dataset of
// one trial knows only its current trial. A stop request ends the run after the trial it
// computes (whose items are dropped); the trial that was current before the run is current
// again afterwards.
int CVirtCohMakerState::runTrialChoice(const std::function<int()>& refresh,
                                              const std::function<int(CMDTrialqv*)>& computeTrial) {
  if (!refresh() || !megData) {
    setProInfo("Computing spectral cross-channel data error!");
    return 0;
  }
  if (!megData->claimProcessing()) {
    AfxMessageBox("The data are being processed: wait until that has finished.");
    return 0;
  }
  const int trials = megData->getTotalTrial();
  const int kept = megData->getCurrentTrialIndx();
  if (trials == 1) trialChoice = 0;
  CString text;
  int computed = 0;
  int result = 1;
  switch (trialChoice) {
    case 0:
      totalTrl = 1;
      crntTrl = 0;
      if (trial && computeTrial(trial)) {
        computed = 1;
        text.Format("%s has been analyzed with %s  successfully!", trial->getTrialName(), methodName);
      } else {
        result = 0;
      }
      break;
    case 1:
      totalTrl = trials;
      for (int i = 0; i < trials && !stopped(); ++i) {
        crntTrl = i;
        trial = megData->getTrialqv(i);
        if (trial && computeTrial(trial)) ++computed;
      }
      text.Format("Total:%d successfully computed:%d with %s", trials, computed, methodName);
      break;
    case 2: {
      if (!markerClass) {
        result = 0;
        break;
      }
      const INT64 marks = markerClass->getTotalTrgMrkPts();
      totalTrl = static_cast<int>(marks);
      int previous = -1;
      for (INT64 m = 0; m < marks && !stopped(); ++m) {
        crntTrl = static_cast<int>(m);
        const MarkTrigClass* mark = markerClass->getMarkPt(static_cast<int>(m));
        if (!mark || mark->trial < 0 || mark->trial >= trials) continue;
        if (skipRepeatTrial && mark->trial == previous) continue;
        previous = mark->trial;
        trial = megData->getTrialqv(mark->trial);
        if (trial && computeTrial(trial)) ++computed;
      }
      text.Format("%s trigger:%d :computed:%d with %s ", markerClass->getName(), static_cast<int>(marks), computed,
                  methodName);
      break;
    }
    default:
      megData->setProcessing(0);
      AfxMessageBox("Selected trial-trigger error!");
      return 0;
  }
  if (trialChoice != 0 && kept >= 0 && kept < trials) trial = megData->getTrialqv(kept);
  megData->setProcessing(0);
  if (stopped()) {
    text.Format("%s stopped: the run was ended before it was complete (%d trials computed).", methodName, computed);
    result = 0;
  } else if (!result) {
    text = "Computing spectral cross-channel data error!";
  }
  setProInfo(text);
  return result;
}
