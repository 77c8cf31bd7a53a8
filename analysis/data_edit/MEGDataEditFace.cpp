// The data edit facade: the mark lists by mode and the cut-or-replace dialog.
#include "analysis/data_edit/MEGDataEditFace.h"

#include "afx/MessageBox.h"
#include "analysis/data_edit/DlgCutSelect.h"
#include "analysis/data_edit/DlgDataSetTrialClassification.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

#include <new>

namespace {

// Keeps one modeless mark dialog per edit mode and a single cut-or-replace dialog, building each
// at its first request and reusing it until the facade is destroyed. Each request hands the dialog
// its dataset list and target windows afresh before it loads or previews. The trial callback is
// remembered here, so it reaches dialogs that exist already as well as those built later.
struct Mode {
  const char* name;
  const char* caption;
};
// By edit mode: the default marker name and the caption.
const Mode kModeTexts[CMEGDataEditFace::kModes] = {
    {"Trigger", "Acquisiton Trigger"},
    {"Marker", "User Marker"},
    {"Segment", "Data Segment"},
    {"Classification", "Trial Classification"},
    {"Threshold Mark", "Threshold Marks"},
    {"Pattern Match Mark", "Pattern Match Marks"},
    {"Select for Removal", "Select for Removal"},
};

}  // namespace

CMEGDataEditFace::~CMEGDataEditFace() {
  for (CDlgDataSetTrialClassification*& d : markDialogs) {
    delete d;
    d = nullptr;
  }
  delete cutSelectDialog;
}

CDlgDataSetTrialClassification* CMEGDataEditFace::marksDialog(int mode) {
  if (mode < 0 || mode >= kModes) return nullptr;
  // A reference to the array element, so the assignment at the end fills the slot. That happens
  // only after Create has succeeded, so a failed attempt leaves it null and the next call tries
  // again.
  CDlgDataSetTrialClassification*& slot = markDialogs[mode];
  if (slot) return slot;
  auto* dialog = new (std::nothrow) CDlgDataSetTrialClassification(nullptr);
  if (!dialog || !dialog->Create(CDlgDataSetTrialClassification::IDD, nullptr)) {
    delete dialog;
    return nullptr;
  }
  dialog->editMode = mode;
  dialog->markName = kModeTexts[mode].name;
  dialog->dialogCaption = kModeTexts[mode].caption;
  dialog->trialSampleCallback = m_trialSample;
  slot = dialog;
  return dialog;
}

int CMEGDataEditFace::showMarks(int mode, CArrayMEDataSetqv* list, CWnd* notify) {
  CDlgDataSetTrialClassification* dialog = marksDialog(mode);
  if (!dialog) return 1;
  // The list and the window must be set before loadMarkManager, since a reused dialog still holds
  // those of the previous call.
  dialog->datasetList = list;
  dialog->notifyWnd = notify;
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->loadMarkManager();
  if (mode == 3) dialog->SetForegroundWindow();
  return 1;
}

int CMEGDataEditFace::setMouseSelectDataTrialPt(CArrayMEDataSetqv* list, CWnd* notify, unsigned mode) {
  // The mode is unsigned, so a negative argument arrives as a huge number and is refused here too.
  if (mode >= static_cast<unsigned>(kModes)) {
    AfxMessageBox("Unknown edit mode!");
    return 0;
  }
  showMarks(static_cast<int>(mode), list, notify);
  // showMarks returns 1 even when no dialog could be made, so the slot itself is tested.
  if (CDlgDataSetTrialClassification* dialog = markDialogs[mode]) dialog->addMouseSelection();
  return 1;
}

int CMEGDataEditFace::setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool)) {
  m_trialSample = callback;
  for (CDlgDataSetTrialClassification* d : markDialogs)
    if (d) d->trialSampleCallback = callback;
  if (cutSelectDialog) cutSelectDialog->trialSampleCallback = callback;
  return 1;
}

int CMEGDataEditFace::updateDlgs(CWnd* notify, CMEGDataqv*, unsigned) {
  for (CDlgDataSetTrialClassification* d : markDialogs) {
    // Visible dialogs are skipped and keep their content. Hidden ones reload from the datasetList
    // they were last shown with.
    if (!d || d->IsWindowVisible()) continue;
    d->notifyWnd = notify;
    d->loadMarkManager();
  }
  return 1;
}

int CMEGDataEditFace02CutPaste::showDlgSelectCutSettings(CArrayMEDataSetqv* list, CWnd* parent,
                                                        NewDocument newDocument, HandOver handOver) {
  CMEGDataqv* data = list ? list->getSessionData(-1) : nullptr;
  if (!data || data->getTotalTrial() <= 0) {
    AfxMessageBox("There is no data!");
    return 0;
  }
  if (!cutSelectDialog) {
    auto* dialog = new (std::nothrow) CDlgCutSelect(nullptr);
    if (!dialog || !dialog->Create(CDlgCutSelect::IDD, nullptr)) {
      delete dialog;
      return 0;
    }
    dialog->trialSampleCallback = m_trialSample;
    cutSelectDialog = dialog;
  }
  CDlgCutSelect& dialog = *cutSelectDialog;
  dialog.dataset = data;
  // A null parent leaves the window from an earlier call in place.
  if (parent) dialog.parentWnd = parent;
  dialog.newDocument = newDocument;
  dialog.handOver = handOver;
  dialog.datasetList = list;
  dialog.ShowWindow(SW_SHOW);
  // Both settings come from the dataset's own processing state and are set before preview;
  // UpdateData(FALSE) then copies the members to the controls.
  dialog.dynamicCut = data->getProcessingState().segmentsRemoved;
  dialog.replace = data->getProcessingState().removalMode;
  dialog.preview();
  dialog.UpdateData(FALSE);
  dialog.SetForegroundWindow();
  return 1;
}
