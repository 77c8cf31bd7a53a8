// The complete dataset filter: its dialogs made on first use and opened with the filter.
#include "analysis/data_process/MEGFilterqv.h"

#include "afx/MessageBox.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/data_process/DlgDesignFilters.h"
#include "analysis/data_process/DlgFilterRemeze.h"
#include "analysis/data_process/DlgMEGFilterMoveAvrgSettings.h"
#include "analysis/data_process/DlgMegFiltButterworthSettings.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

#include <new>

namespace {

// The dialog in slot, made and its window created on first use; null ("Creating filter dialog
// error!" when the window cannot be made) when it cannot be had.
template <class Dialog>
Dialog* dialogOf(Dialog*& slot, bool message) {
  return settingsparts::modelessDialog(slot, message ? "Creating filter dialog error!" : nullptr, false, nullptr);
}

}  // namespace

CMEGFilterqv::CMEGFilterqv() = default;

CMEGFilterqv::CMEGFilterqv(const CMEGFilterqv& other) : CMEGFilter10AiFilter(other) {}

CMEGFilterqv& CMEGFilterqv::operator=(const CMEGFilterqv& other) {
  if (this == &other) return *this;
  allTrials = other.allTrials;
  settings = other.settings;
  offsetRemover = other.offsetRemover;
  movAvrg = other.movAvrg;
  butterworth = other.butterworth;
  return *this;
}

CMEGFilterqv::~CMEGFilterqv() {
  delete dlgFilterRemeze;
  delete dlgButterworthSettings;
  delete dlgMoveAvrgSettings;
  delete dlgDesignFilters;
}

namespace {

template <class Dlg>
void showInFront(Dlg* dlg) {
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetForegroundWindow();
}

// A settings dialog bound to the datasets, the filter and the view, and shown in front.
template <class Dlg>
void bindAndShow(Dlg* dlg, CArrayMEDataSetqv* list, CMEGDataqv* data, CMEGFilterqv* filter, CWnd* view) {
  dlg->datasetList = list;
  dlg->dataset = data;
  dlg->filter = filter;
  dlg->parentWnd = view;
  showInFront(dlg);
}

}  // namespace

int CMEGFilterqv::filterCommonSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view) {
  if (list && !data) data = list->getSessionData(-1);
  CDlgMEGFilterMoveAvrgSettings* dlg = dialogOf(dlgMoveAvrgSettings, true);
  if (!dlg) return 0;
  // While a run of this filter lasts its settings are the run's: the dialog is only shown.
  if (isRunning()) {
    showInFront(dlg);
    return 0;
  }
  settings.filterAlgorithm = methodBasic;
  bindAndShow(dlg, list, data, this, view);
  dlg->loadSettings();
  return 0;
}

int CMEGFilterqv::filterButterworthSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view) {
  if (list && !data) data = list->getSessionData(-1);
  CDlgMegFiltButterworthSettings* dlg = dialogOf(dlgButterworthSettings, true);
  if (!dlg) return 0;
  // While a run of this filter lasts its settings are the run's: the dialog is only shown.
  if (isRunning()) {
    showInFront(dlg);
    return 0;
  }
  settings.filterAlgorithm = methodButterworth;
  bindAndShow(dlg, list, data, this, view);
  return dlg->loadSettings();
}

int CMEGFilterqv::filterRemezeSettings(CMEGDataqv* data, CArrayMEDataSetqv* list, CWnd* view) {
  if (list && !data) data = list->getSessionData(-1);
  CDlgFilterRemeze* dlg = dialogOf(dlgFilterRemeze, true);
  if (!dlg) return 0;
  dlg->datasetList = list;
  dlg->dataset = data;
  dlg->filter = this;
  dlg->remez = &remez;
  dlg->parentWnd = view;
  if (data && !isRunning()) {
    if (data->getFilterSettings().settingInstalls >= 1) {
      settings = *data->getFilterDcLtSettingqv();
    } else if (data->getMEGRecordInfoqv()->sampleRate != 0) {
      remez.initFiltRange4SmplRateRmz(data->getSampleRate());
      settings.lowPassHz = remez.freqMax;
      settings.highPassHz = remez.freqMin;
      settings.transitionHz = remez.widthMin;
    }
  }
  showInFront(dlg);
  dlg->loadSettings();
  return 1;
}

int CMEGFilterqv::showDlgFrqKnlDataView(double** values, INT64 rows, INT64 columns, CString title) {
  CDlgDesignFilters* dlg = dialogOf(dlgDesignFilters, false);
  if (!dlg) return 0;
  dlg->showPlotSettings();
  dlg->plot.setViewData(values, rows, columns, title);
  dlg->ShowWindow(SW_SHOW);
  dlg->SetForegroundWindow();
  dlg->plot.Invalidate();
  return 1;
}
