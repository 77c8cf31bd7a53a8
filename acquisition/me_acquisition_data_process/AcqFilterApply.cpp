/*
 * Opens the three filter windows, reusing each one once made, and carries their settings to the
 * filtering thread. A window's apply ends in requestApply, which parks a copy in pendingApply; the
 * next acqFilterOffset takes it through takePendingApply, rebuilds the filter from it and then
 * filters. Settings thus change between two filtering calls and not within one. Windows and
 * filtering share filterSettings and pendingApply, so both are touched under settingsLock, while
 * resync asks the filtering to start afresh after a switch of engine or of the stop flag.
 */
#include "acquisition/me_acquisition_data_process/AcqFilter.h"

#include "afxui/ModelessDialog.h"
#include "acquisition/me_acquisition_data_process/DlgAcqFilterSetting.h"
#include "afx/MessageBox.h"

#include <new>

CAcqFilterqv::CAcqFilterqv() = default;

CAcqFilterqv::~CAcqFilterqv() { destroyDialogs(); }

void CAcqFilterqv::destroyDialogs() {
  // Takes the pointer by reference so that the member itself becomes null; a second destroyDialogs
  // then finds nothing to do.
  auto destroy = [](auto*& dialog) {
    if (!dialog) return;
    dialog->DestroyWindow();
    delete dialog;
    dialog = nullptr;
  };
  destroy(dlgButterworth);
  destroy(dlgBiquad);
  destroy(dlgMoveAverage);
}

void CAcqFilterqv::copySettings(CFilterDcLtSetAcqqv& out) {
  const std::lock_guard<std::mutex> lock(settingsLock);
  // A waiting request wins: if 40 Hz was applied but not yet taken, a window opened now shows 40
  // and not the older value.
  out = pendingApply ? pendingApply->settings : filterSettings;
}

int CAcqFilterqv::setOffsetSwitch(bool trend, int on) {
  const std::lock_guard<std::mutex> lock(settingsLock);
  // Both copies are switched, because takePendingApply overwrites filterSettings with the waiting
  // request and would bring back the old switch.
  for (CFilterDcLtSetAcqqv* st : {&filterSettings, pendingApply ? &pendingApply->settings : nullptr})
    if (st) (trend ? st->trendOffOn : st->dcOffsetOn) = on;
  return 1;
}

int CAcqFilterqv::chooseEngine(CWnd* parent, int engine, int algorithm) {
  {
    const std::lock_guard<std::mutex> lock(settingsLock);
    filterSettings.filterAlgorithm = algorithm;
    if (pendingApply) pendingApply->settings.filterAlgorithm = algorithm;
  }
  engineKind = engine;
  parentWnd = parent;
  // Last, so that the filtering thread's re-synchronisation finds the new engine and binding.
  resync = 1;
  return 1;
}

template <class Dialog>
int CAcqFilterqv::openDialog(Dialog*& dialog, CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent,
                             int engine, int algorithm) {
  acqData = data;
  acqTrial = trial;
  if (!dialog) {
    auto* made = afxui::makeModeless<Dialog>([](Dialog&) {});
    if (!made) {
      AfxMessageBox("Creating filter dialog error!");
      return 0;
    }
    dialog = made;
  }
  // The engine changes only once its dialog exists: a failed creation leaves the filtering as it was.
  chooseEngine(parent, engine, algorithm);
  // The binding comes before refresh, which returns at once while acqData or acqFilter is null.
  dialog->acqData = data;
  dialog->acqFilter = this;
  dialog->parentWindow = parent;
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->SetForegroundWindow();
  dialog->refresh();
  return 1;
}

int CAcqFilterqv::showDlgButterworth(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return openDialog(dlgButterworth, data, trial, parent, 1, 1);
}

int CAcqFilterqv::showDlgBiquad(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return openDialog(dlgBiquad, data, trial, parent, 0, 2);
}

int CAcqFilterqv::switchStopFilterOffset() {
  const int stop = stopFilterOffset.load() ? 0 : 1;
  stopFilterOffset.store(stop);
  resync = 1;
  // The biquad dialog derives from the Butterworth one, so one loop serves both; the
  // moving-average dialog is a separate class. Hidden windows get just the flag, as openDialog
  // refreshes them when shown again.
  CDlgAcqFilterButterworthSetting* const dialogs[] = {dlgButterworth, dlgBiquad};
  for (CDlgAcqFilterButterworthSetting* dialog : dialogs) {
    if (!dialog) continue;
    dialog->stopCheck = stop;
    if (dialog->IsWindowVisible()) dialog->refresh();
  }
  if (dlgMoveAverage) {
    dlgMoveAverage->stopCheck = stop;
    if (dlgMoveAverage->IsWindowVisible()) dlgMoveAverage->refresh();
  }
  if (!stop && !dlgButterworth && !dlgBiquad && !dlgMoveAverage) AfxMessageBox("Please setup at least one type of filters!");
  return 1;
}

int CAcqFilterqv::setBandPassFilter4Impedance(double low, double high) {
  if (!dlgButterworth) return 0;
  // The lower edge is the high-pass frequency and the upper edge the low-pass one: a band of 1 to
  // 40 Hz sets highPassHz 1 and lowPassHz 40.
  dlgButterworth->highPassHz = low;
  dlgButterworth->lowPassHz = high;
  dlgButterworth->stopCheck = 0;
  // The controls take the band whether the window is shown or not: the apply reads them.
  dlgButterworth->UpdateData(FALSE);
  return dlgButterworth->apply();
}

int CAcqFilterqv::showDlgMoveAverage(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return openDialog(dlgMoveAverage, data, trial, parent, 2, 0);
}

int CAcqFilterqv::requestApply(const AcqFilterApply& request) {
  if (!request.data) return 0;
  auto copy = std::make_unique<AcqFilterApply>();
  copy->settings = request.settings;
  copy->engineKind = request.engineKind;
  copy->stop = request.stop;
  copy->data = request.data;
  copy->progressWnd = request.progressWnd;
  // The copy is built before locking, so the lock covers just the pointer swap. A newer request
  // replaces one not yet taken.
  const std::lock_guard<std::mutex> lock(settingsLock);
  pendingApply = std::move(copy);
  return 1;
}

int CAcqFilterqv::takePendingApply() {
  std::unique_ptr<AcqFilterApply> r;
  {
    const std::lock_guard<std::mutex> lock(settingsLock);
    // Moving the request out empties pendingApply, so each request is applied once.
    r = std::move(pendingApply);
    if (!r) return 0;
    filterSettings = r->settings;
  }
  progressWnd = r->progressWnd;
  engineKind = r->engineKind;
  // Each step reads the settings under the lock, as a window may switch them meanwhile.
  if (setCheckFilterCoeff()) computeCoefButterworth();
  setDcTrnSettings();
  acqData = r->data;
  acqTrial = r->data->getTrialAt(r->data->getAcqPosition().trialIndex);
  checkInitFilterCoef4Chnls(1);
  setAcqParam2Filter(r->data);
  resync = 0;
  stopFilterOffset.store(r->stop);
  return 1;
}

int CAcqFilterqv::acqFilterOffset(CAcqFilterDataSource* data) {
  takePendingApply();
  return CAcqFilter09Select::acqFilterOffset(data);
}
