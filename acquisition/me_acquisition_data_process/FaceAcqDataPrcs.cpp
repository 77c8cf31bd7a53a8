/*
 * Routes live acquisition calls to the filter, the trigger scan and the montage, and keeps the
 * state that ties successive blocks together. The filter exists only after a dialog call has
 * created it; until then acqFilterOffset gives 0. Each filtering call first takes over pending
 * settings, then compares channel counts, and either filters the block or rebuilds the channel
 * sets. Montage calls share montagedTrial and montagedEnd, so ranges should arrive in ascending
 * order within a pass.
 */
#include "acquisition/me_acquisition_data_process/FaceAcqDataPrcs.h"

#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <new>

int CFaceAcqDataPrcs::cleanFilter() {
  delete acqFilter;
  // The null lets ensureFilter create a new filter later and makes a second call, such as the
  // destructor's, harmless.
  acqFilter = nullptr;
  return 1;
}

bool CFaceAcqDataPrcs::ensureFilter() {
  if (!acqFilter) acqFilter = new (std::nothrow) CAcqFilterqv;
  return acqFilter != nullptr;
}

int CFaceAcqDataPrcs::showDlgFltButterworth(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return ensureFilter() ? acqFilter->showDlgButterworth(data, trial, parent) : 0;
}
int CFaceAcqDataPrcs::showDlgFltBiquad(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return ensureFilter() ? acqFilter->showDlgBiquad(data, trial, parent) : 0;
}
int CFaceAcqDataPrcs::showDlgFltMvAv(CAcqPrcsDataSource* data, CAcqFilterTrialSource* trial, CWnd* parent) {
  return ensureFilter() ? acqFilter->showDlgMoveAverage(data, trial, parent) : 0;
}

int CFaceAcqDataPrcs::acqFilterOffset(CAcqPrcsDataSource* data) {
  if (!acqFilter || !data) return 0;
  // Settings a dialog applied are taken over first: they rebuild the channel sets themselves.
  acqFilter->takePendingApply();
  CAcqFilterTrialSource* current = data->getTrialAt(data->getAcqPosition().trialIndex);
  // Without a current trial the count is 0, which differs from a filter already set up for
  // channels.
  const int n = current ? current->getTotalChannel() : 0;
  if (n == acqFilter->chnlFilterCount) return acqFilter->acqFilterOffset(data);

  // The earlier stop state is kept so that a stop set before the rebuild still holds after it.
  const int stopped = acqFilter->stopFilterOffset.load();
  acqFilter->resync = 1;
  acqFilter->stopFilterOffset.store(1);
  acqFilter->acqTrial = current;
  acqFilter->checkInitFilterCoef4Chnls(1);
  acqFilter->setAcqParam2Filter(data);
  acqFilter->stopFilterOffset.store(stopped);
  if (stopped) return 0;
  // The user applies the settings again for the new channels.
  if (acqFilter->engineKind == 0) acqFilter->showDlgBiquad(data, current, acqFilter->parentWnd);
  else if (acqFilter->engineKind == 1) acqFilter->showDlgButterworth(data, current, acqFilter->parentWnd);
  return 0;
}

int CFaceAcqDataPrcs::acqScan(CDadodavozArray<CAcqChnlGeomqv*>* geometry, CAcqPrcsDataSource* data,
                              CMeAcqTrialqv* trial, CMeAcqTrialqv* secondTrial) {
  return trigMarkScan.acqScan(geometry, data, trial, secondTrial);
}

int CFaceAcqDataPrcs::montageTrl(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag) {
  // The unsigned cast turns negative kinds into large values, so only 0 and 1 pass.
  if (static_cast<unsigned>(montage.montageKind) > 1u || !trial) return 0;
  trial->acqMontageKind = montage.montageKind;
  // Overlapping ranges would subtract the reference twice from the same samples.
  if (trial != montagedTrial || from == 0) montagedEnd = 0;
  // After 0 to 99, montagedEnd is 100: a request for 50 to 149 shrinks to 100 to 149, and one for
  // 50 to 99 becomes empty and gives 0.
  if (from < montagedEnd) from = montagedEnd;
  if (from > to) return 0;
  const int eeg = montage.montageAcqEeg(trial, from, to, flag);
  const int meg = montage.montageAcqMeg(trial, from, to, flag);
  // A montage that changed nothing is not reported as done.
  if (eeg + meg == 0) return 0;
  montagedTrial = trial;
  montagedEnd = to + 1;
  return 1;
}
