// The averaging drivers: one press of an average button into a new dataset or into virtual
// trials, the hand-over of new datasets and the window checks of each marker store.
#include "analysis/data_process/DlgAverager.h"

#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "analysis/data_process/ProcessUi.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

CMarkerManagerqv* CDlgAverager::storeOf(Store store) {
  if (!dataset) return nullptr;
  switch (store) {
    case storeTriggers: return dataset->getTrigManager();
    case storeClasses: return dataset->getClassManager();
    default: return dataset->getMarkerManager();
  }
}

bool CDlgAverager::holdDataset() {
  if (!dataset) return false;
  if (m_holding) return true;
  if (!dataset->claimProcessing()) {
    AfxMessageBox("Data processing in progress.....");
    return false;
  }
  m_holding = true;
  return true;
}

void CDlgAverager::releaseDataset() {
  if (!m_holding) return;
  if (dataset) dataset->setProcessing(0);
  m_holding = false;
}

// ---- Into a new dataset ----

CMEGDataqv* CDlgAverager::buildNewData(Store store, CDocument* document) {
  if (!dataset || !document) return nullptr;
  // Averaging opens the other trials, which unloads this one: it is asked for again by index.
  const int currentIndex = dataset->getCurrentTrialIndx();
  if (!dataset->getCurrentTrialPt()) return nullptr;
  std::unique_ptr<CMEGDataqv> made(new (std::nothrow) CMEGDataqv);
  if (!made) return nullptr;
  if (!made->setDocument(document, true)) return nullptr;
  made->copyMegInfo(dataset);
  const CString prefix = made->getDatasetFiles().datasetFilePath;
  CMarkerManagerqv* manager = storeOf(store);
  const int code = selection[store];
  // Every store's windowed average takes the trigger group's pre and post points.
  const INT64 pre = prePoints[storeTriggers], post = postPoints[storeTriggers];
  int trials = 0;
  // One averaged trial of the class (or of every trial for no class) appended to the new dataset:
  // false only when the trial cannot be made; an average that fails leaves the class out.
  auto addAverage = [&](CMarkerDataqv* cls, const CString& title) {
    CMDTrialqv* current = dataset->getTrialqv(currentIndex);
    CMDTrialqv* trial = current ? made->makeInitTrial(current, -1, 2, prefix, title) : nullptr;
    if (!trial) return false;
    int filled = 0;
    if (!cls)
      filled = avrgAllTrials2Trial(trial);
    else if (usePrePostSync)
      filled = avrgMarkClassPreSynPost2Trial(cls, pre, post, trial);
    else
      filled = avrgMarkClass2Trial(cls, trial);
    if (!filled) {
      delete trial;
      return true;
    }
    trial->setTrialName(cls ? cls->getName() : CString("All Trigger"));
    if (!made->addTrialSave(trial, trial->getTrialPath(), 1)) {
      delete trial;
      return false;
    }
    ++trials;
    return true;
  };
  CString name;
  if (code == 0) {
    addAverage(nullptr, resultName);
    name = resultName + "AllTrials";
  } else if (code == 1) {
    if (manager->getTotalMarkqv() >= 2)
      for (int i = 0; i < manager->getTotalMarkqv(); ++i)
        if (CMarkerDataqv* cls = manager->getMarker(i, false))
          if (!addAverage(cls, cls->getName())) break;
    name = resultName + "All Triggers";
  } else if (code >= 2) {
    if (CMarkerDataqv* cls = manager->getMarker(code - 2, true)) addAverage(cls, cls->getName());
    name = resultName + "OneTrigger";
  }
  // The trial that was current is current again.
  dataset->openTrial(currentIndex);
  // A dataset without an averaged trial is not made: handing over an empty dataset as "created
  // successfully" would report a failure as success.
  if (trials == 0) return nullptr;
  made->setSessionName(name);
  CMEGRecordInfoqvProqv& info = *made->getMEGRecordInfoqv();
  if (code >= 1 && usePrePostSync) {
    info.samplesPerTrial = info.orgSamplesPerTrial = pre + post;
    info.preTrigPts = info.orgPreTrigPts = pre;
  }
  info.trials = trials;
  info.averageTrigValue = 0;
  return made.release();
}

int CDlgAverager::avrg2NewData(Store store) {
  updateCurrentData();
  if (!dataset || !dataset->getCurrentTrialPt() || !newDocument || !handOver) return 0;
  // The dataset is taken before the document is asked for: a busy dataset leaves no empty document.
  const bool held = m_holding;
  if (!holdDataset()) return 0;
  CDocument* document = newDocument();
  CMEGDataqv* made = document ? buildNewData(store, document) : nullptr;
  if (!held) releaseDataset();
  if (!document) return 0;
  if (!made) {
    // The document asked for above would stay behind empty and ask to be saved.
    document->OnCloseDocument();
    SetWindowText("Data Averaging failed!");
    return 0;
  }
  return addNewData2Doc(made, document);
}

int CDlgAverager::deleteAllItems() {
  for (INT_PTR i = 0; i < newDatasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(newDatasets.GetAt(i));
  newDatasets.RemoveAll();
  return 1;
}

int CDlgAverager::addNewData2Doc(CMEGDataqv* data, CDocument* document) {
  if (!data) return 0;
  data->setShowMEGMeasureChannel();
  deleteAllItems();
  newDatasets.Add(data);
  if (handOver && handOver(&newDatasets, document) == 0) deleteAllItems();
  newDatasets.RemoveAll();
  procui::setCaption(this, "New averaged dataset has been created successfully!");
  return 1;
}

// ---- Into virtual trials ----

int CDlgAverager::avrg2VirtTrials(Store store) {
  updateCurrentData();
  if (!dataset) return 0;
  const int code = combos[store].GetSafeHwnd() ? combos[store].GetCurSel() : selection[store];
  CMarkerManagerqv* manager = storeOf(store);
  if (code < 0) {
    SetWindowText("Avaraging data to a virtual trial error!?");
    return 0;
  }
  const bool held = m_holding;
  if (!holdDataset()) return 0;
  int count = 0;
  // Only the virtual trials made are counted: counting a failed windowed average too would make
  // the dataset's virtual-trial count name trials it does not have.
  auto averageClass = [&](CMarkerDataqv* cls) {
    if (!cls) return;
    const bool windowed = usePrePostSync && store != storeMarkers;
    if (windowed ? avrgMarkClassPreSynPost2VirtTrial(cls, prePoints[store], postPoints[store])
                 : avrgMarkClass2VirtTrial(cls))
      ++count;
  };
  if (code == 0) {
    count += avrgAllTrials2VirtTrial();
  } else if (code == 1) {
    count += avrgAllTrials2VirtTrial();
    if (manager->getTotalMarkqv() > 1)
      for (int i = 0; i < manager->getTotalMarkqv(); ++i) averageClass(manager->getMarker(i, false));
  } else {
    averageClass(manager->getMarker(code - 2, true));
  }
  if (count == 0) {
    // Nothing made is a failure, not "Successfully avaraged".
    if (!held) releaseDataset();
    SetWindowText("Avaraging data to a virtual trial error!?");
    return 0;
  }
  dataset->getTrialqv(dataset->getTotalTrial() - 1);
  int recorded = 0, virtualTrials = 0;
  dataset->getTrialRecordVirtual(recorded, virtualTrials, 0);
  dataset->setTrialRecordVirtual(recorded, virtualTrials + count);
  if (handOver) handOver(nullptr, nullptr);
  if (CDocument* doc = dataset->getDocument()) doc->SetModifiedFlag(TRUE);
  if (!held) releaseDataset();
  SetWindowText(store == storeTriggers
                    ? "Successfully avaraged  data to virtual trials (see Trial Combo Box)! "
                    : "Successfully avaraged data with markers to virtual trials (see Trial Combo Box)! ");
  return 1;
}

// ---- Window checks ----

int CDlgAverager::checkWindow(Store store, bool silent) {
  if (!dataset) return 0;
  CMarkerManagerqv* manager = storeOf(store);
  const int k = manager->getTotalMarkqv();
  const int n = dataset->getTotalTrial();
  static const char* const kNone[3] = {"No trigger to average (< one trial)?!", "No classifier for averageing ?!",
                                       "No mark for averageing ?!"};
  static const char* const kNegative[3] = {"Pre- and post-trigger data points should be larger than 0!",
                                           "Pre- and post-classifier data points should be larger than 0!",
                                           "Pre- and post-marker data points should be larger than 0!"};
  static const char* const kEmpty[3] = {"Pre- + post-trigger data points should be larger than 0!",
                                        "Pre- + post-classifier data points should be larger than 0!",
                                        "Pre- + post-marker data points should be larger than 0!"};
  static const char* const kContinuous[3] = {"Possible continous recording?, Can only be averaged with triggers!",
                                             "Possible continous recording?, Can only be averaged with classifier!",
                                             "Possible continous recording?, Can only be averaged with markers!"};
  static const char* const kNoClasses[3] = {
      "Possible continous recording without trigger? Can only be averaged with Marks/classifier!",
      "Possible continous recording without markers? Add some classifier!",
      "Possible continous recording without markers? Add some markers!"};
  if (k <= 0 && n <= 1) {
    if (!silent) AfxMessageBox(kNone[store]);
    return 0;
  }
  INT64 earliest = std::numeric_limits<INT64>::max(), latest = std::numeric_limits<INT64>::min();
  for (int i = 0; i < k; ++i) {
    CMarkerDataqv* cls = manager->getMarker(i, false);
    if (!cls || cls->getTotalTrgMrkPts() <= 0) continue;
    INT64 lo = 0, hi = 0, mean = 0;
    cls->getTrgPtsShft2Syn(lo, hi, mean);
    earliest = std::min(earliest, lo);
    latest = std::max(latest, hi);
  }
  if (!usePrePostSync && earliest <= latest) {
    prePoints[store] = earliest;
    postPoints[store] = dataset->getTotalSample() - latest;
  }
  if (!silent) {
    if (prePoints[store] < 0 || postPoints[store] < 0) AfxMessageBox(kNegative[store]);
    if (prePoints[store] + postPoints[store] <= 0) AfxMessageBox(kEmpty[store]);
  }
  if (n > 1) return 1;
  if (k > 0 && selection[store] == 0) {
    if (!silent) AfxMessageBox(kContinuous[store]);
    selection[store] = 1;
  } else if (k <= 0) {
    if (!silent) AfxMessageBox(kNoClasses[store]);
  }
  return 1;
}
