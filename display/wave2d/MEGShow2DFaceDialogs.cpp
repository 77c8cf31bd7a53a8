// The facade's dialogs of the waveform view.
#include "display/wave2d/MEGShow2DFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "display/contourmap/DlgMapFrameSettings.h"
#include "display/wave2d/DlgGroupSelection.h"
#include "display/wave2d/DlgMegDataShowSelection.h"
#include "display/wave2d/DlgMegShowParameters.h"

// Creates the view's modeless dialogs on first use, keeps them for later calls and deletes them
// with the facade. Each show method binds the dialog to the caller's current list and windows
// before it fills it, so a dialog kept from an earlier call does not show an old dataset. The map
// frame settings are modal and live only for one call.
CMEGShow2DFace10BasicSettings::~CMEGShow2DFace10BasicSettings() {
  delete dataSelectDlg;
  delete displaySetDlg;
  delete groupSelectDlg;
}

// The window is created together with the object, so callers can fill its lists at once, even if
// it has not been shown.
CDlgGroupSelection* CMEGShow2DFace10BasicSettings::groupDialog() {
  if (!groupSelectDlg) {
    groupSelectDlg = new CDlgGroupSelection();
    groupSelectDlg->Create(CDlgGroupSelection::IDD, nullptr);
  }
  return groupSelectDlg;
}

// Fills the lists without showing the dialog, and leaves its view as an earlier call set it.
int CMEGShow2DFace10BasicSettings::initialBasicGroup(CArrayMEDataSetqv* list) {
  CDlgGroupSelection* dlg = groupDialog();
  dlg->dataSets = list;
  return dlg->fillChannelLists();
}

int CMEGShow2DFace10BasicSettings::showGroupSelectDlg(CWnd* view, CArrayMEDataSetqv* list) {
  CDlgGroupSelection* dlg = groupDialog();
  dlg->view = view;
  dlg->dataSets = list;
  dlg->fillChannelLists();
  dlg->ShowWindow(SW_SHOW);
  return 1;
}

int CMEGShow2DFace10BasicSettings::showDataSelectDlg(CArrayMEDataSetqv* list, CWnd* view, CWnd* secondView, CWnd*) {
  if (!dataSelectDlg) {
    dataSelectDlg = new CDlgMegDataShowSelection();
    dataSelectDlg->Create(CDlgMegDataShowSelection::IDD, nullptr);
  }
  // The cast gives null when the object is not a CMEGShow2DFaceqv.
  dataSelectDlg->facade = dynamic_cast<CMEGShow2DFaceqv*>(this);
  dataSelectDlg->dataSets = list;
  dataSelectDlg->megData = list ? list->getSessionData(-1) : nullptr;
  dataSelectDlg->windows[0] = view;
  dataSelectDlg->windows[1] = secondView;
  dataSelectDlg->ShowWindow(SW_SHOWNORMAL);
  dataSelectDlg->fillDatasetTrialLists();
  return 1;
}

int CMEGShow2DFace10BasicSettings::showDisplaySetDlg(CWnd* view, CArrayMEDataSetqv* list) {
  if (!displaySetDlg) {
    displaySetDlg = new CDlgMegShowParameters();
    displaySetDlg->Create(CDlgMegShowParameters::IDD, nullptr);
  }
  // The dialog points at the facade's own drawer member. That holds to the end, because the
  // destructor body deletes the dialog before the base class part with the drawer is destroyed.
  displaySetDlg->drawer = &drawer;
  displaySetDlg->view = view;
  displaySetDlg->dataSets = list;
  displaySetDlg->refreshDataset();
  displaySetDlg->ShowWindow(SW_SHOWNORMAL);
  displaySetDlg->loadSettings();
  return 1;
}

int CMEGShow2DFace10BasicSettings::updateDisplaySetDlg() {
  // The object may exist without a window, so the handle is checked before visibility is asked
  // for.
  if (!displaySetDlg || !displaySetDlg->GetSafeHwnd() || !displaySetDlg->IsWindowVisible()) return 0;
  return displaySetDlg->loadSettings();
}

int CMEGShow2DFace10BasicSettings::showDlgMapFramSiz(int& autofit, int& size) {
  // The dialog edits copies, so leaving it by anything but OK keeps the caller's values.
  CDlgMapFrameSettings settings;
  settings.autofit = autofit;
  settings.size = size;
  if (settings.DoModal() != IDOK) return 0;
  autofit = settings.autofit;
  size = settings.size;
  return 1;
}
