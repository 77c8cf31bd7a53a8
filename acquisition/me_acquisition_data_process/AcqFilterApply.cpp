#include "acquisition/me_acquisition_data_process/AcqFilter.h"

#include "acquisition/me_acquisition_data_process/DlgAcqFilterSetting.h"
#include "afx/MessageBox.h"

#include <new>

CAcqFilterqv::CAcqFilterqv() = default;

CAcqFilterqv::~CAcqFilterqv() { destroyDialogs(); }

void CAcqFilterqv::destroyDialogs() {
  if (!dlgButterworth) return;
  dlgButterworth->DestroyWindow();
  delete dlgButterworth;
  dlgButterworth = nullptr;
}

void CAcqFilterqv::copySettings(CFilterDcLtSetAcqqv& out) {
  const std::lock_guard<std::mutex> lock(pendingLock);
  out = pendingApply ? pendingApply->settings : filterSettings;
}

int CAcqFilterqv::chooseEngine(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent, int engine,
                               int algorithm) {
  acqData = data;
  acqTrial = trial;
  resync = 1;
  {
    const std::lock_guard<std::mutex> lock(pendingLock);
    filterSettings.filterAlgorithm = algorithm;
    if (pendingApply) pendingApply->settings.filterAlgorithm = algorithm;
  }
  engineKind = engine;
  parentWnd = parent;
  return 1;
}

int CAcqFilterqv::showDlgButterworth(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  if (!dlgButterworth) {
    auto* dlg = new (std::nothrow) CDlgAcqFilterButterworthSetting;
    if (!dlg || !dlg->Create(CDlgAcqFilterButterworthSetting::IDD, nullptr)) {
      delete dlg;
      AfxMessageBox("Creating filter dialog error!");
      return 0;
    }
    dlgButterworth = dlg;
  }
  chooseEngine(data, trial, parent, 1, 1);
  dlgButterworth->acqData = data;
  dlgButterworth->acqFilter = this;
  dlgButterworth->parentWindow = parent;
  dlgButterworth->ShowWindow(SW_SHOWNORMAL);
  dlgButterworth->SetForegroundWindow();
  dlgButterworth->refresh();
  return 1;
}

int CAcqFilterqv::switchStopFilterOffset() {
  const int stop = stopFilterOffset.load() ? 0 : 1;
  stopFilterOffset.store(stop);
  resync = 1;
  if (dlgButterworth) {
    dlgButterworth->stopCheck = stop;
    if (dlgButterworth->IsWindowVisible()) dlgButterworth->refresh();
  }
  if (!stop && !dlgButterworth) AfxMessageBox("Please setup at least one type of filters!");
  return 1;
}

int CAcqFilterqv::setBandPassFilter4Impedance(double low, double high) {
  if (!dlgButterworth) return 0;
  dlgButterworth->highPassHz = low;
  dlgButterworth->lowPassHz = high;
  dlgButterworth->stopCheck = 0;
  // The controls take the band whether the window is shown or not: the apply reads them.
  dlgButterworth->UpdateData(FALSE);
  return dlgButterworth->apply();
}

int CAcqFilterqv::showDlgBiquad(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return chooseEngine(data, trial, parent, 0, 2);
}
int CAcqFilterqv::showDlgMoveAverage(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return chooseEngine(data, trial, parent, 2, 0);
}

int CAcqFilterqv::requestApply(const AcqFilterApply& request) {
  if (!request.data) return 0;
  auto copy = std::make_unique<AcqFilterApply>();
  copy->settings = request.settings;
  copy->engineKind = request.engineKind;
  copy->stop = request.stop;
  copy->data = request.data;
  copy->progressWnd = request.progressWnd;
  const std::lock_guard<std::mutex> lock(pendingLock);
  pendingApply = std::move(copy);
  return 1;
}

int CAcqFilterqv::takePendingApply() {
  std::unique_ptr<AcqFilterApply> r;
  {
    const std::lock_guard<std::mutex> lock(pendingLock);
    r = std::move(pendingApply);
  }
  if (!r) return 0;
  progressWnd = r->progressWnd;
  engineKind = r->engineKind;
  {
    const std::lock_guard<std::mutex> lock(pendingLock);
    filterSettings = r->settings;
  }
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
