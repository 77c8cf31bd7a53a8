#include "acquisition/me_acquisition_data_process/AcqFilter.h"

int CAcqFilterqv::chooseEngine(CAcqFilterDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent, int engine,
                               int algorithm) {
  acqData = data;
  acqTrial = trial;
  resync = 1;
  filterSettings.filterAlgorithm = algorithm;
  engineKind = engine;
  parentWnd = parent;
  return 1;
}

int CAcqFilterqv::showDlgButterworth(CAcqFilterDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return chooseEngine(data, trial, parent, 1, 1);
}
int CAcqFilterqv::showDlgBiquad(CAcqFilterDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return chooseEngine(data, trial, parent, 0, 2);
}
int CAcqFilterqv::showDlgMoveAverage(CAcqFilterDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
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
  filterSettings = r->settings;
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
