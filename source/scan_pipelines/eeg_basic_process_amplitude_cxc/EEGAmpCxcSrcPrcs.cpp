#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

#include "afxui/Dialog.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg/EInverseqv.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

CEEGAmpCxcSrcPrcsqv::CEEGAmpCxcSrcPrcsqv()
    : forwardModel(std::make_shared<CEegForwardqv>()),
      inverseModel(std::make_shared<CEInverseqv>()),
      m_inverse(std::make_shared<ampcxc::InverseSlots<CEDataTimeInverseqv>>()) {
  m_averageReference = true;
}

CVolumSourcImagqv* CEEGAmpCxcSrcPrcsqv::getSamSettings(bool create) {
  if (m_samSettings == nullptr && create) m_samSettings.reset(new (std::nothrow) CVolumSourcImagqv);
  return m_samSettings.get();
}

int CEEGAmpCxcSrcPrcsqv::checkSamSettings() { return m_samSettings == nullptr ? resetSamSettings() : 1; }

int CEEGAmpCxcSrcPrcsqv::resetSamSettings() { return ampcxc::resetTemplateBox(getSamSettings(true)); }

CMeDataForwardqv* CEEGAmpCxcSrcPrcsqv::getFwd(bool create) {
  if (fwdData == nullptr && create) {
    m_ownFwd.reset(new (std::nothrow) CMeDataForwardqv);
    fwdData = m_ownFwd.get();
  }
  return fwdData;
}

int CEEGAmpCxcSrcPrcsqv::setFwd(CMeDataForwardqv* data) {
  if (data != m_ownFwd.get()) m_ownFwd.reset();
  fwdData = data;
  return 1;
}

CVirtSnsPOXlistqv* CEEGAmpCxcSrcPrcsqv::getVirtSnsPOXlistqv(int kind) {
  if (megData != nullptr) virtSnsList = megData->getVirtSnsPOXlist4Wave(kind);
  return virtSnsList;
}

int CEEGAmpCxcSrcPrcsqv::_11setGrdVxlPos() { return ampcxc::setGridPositions(fwdData, m_samSettings.get()); }

int CEEGAmpCxcSrcPrcsqv::_11setVirtSnsPos() {
  if (virtSnsList == nullptr || virtSnsList->GetSize() < 1) {
    showMessage(CString("Virtual sensor position has not been defined!?"));
    return 0;
  }
  if (getFwd(true) == nullptr) return 0;
  return fwdData->initFwdPosVsp(virtSnsList);
}

int CEEGAmpCxcSrcPrcsqv::_12setSnsPos() {
  if (fwdData == nullptr || megData == nullptr) return 0;
  CMDTrialqv* trial = mdTrial != nullptr ? mdTrial : megData->getCurrentTrialPt();
  if (trial == nullptr) return 0;
  return fwdData->initFwdChn(megData, trial, 0, goodSensorsOnly, referenceSensors);
}

int CEEGAmpCxcSrcPrcsqv::_13prepareData4GridSnsLf() {
  if (fwdData == nullptr) return 0;
  return fwdData->prepare4VoxSnsLfdScan(fwdData->isTangentialLfd() ? 2 : 3);
}

int CEEGAmpCxcSrcPrcsqv::_14computeVoxSnsLfx() {
  if (fwdData == nullptr || forwardModel == nullptr) return 0;
  return forwardModel->forwardExpress ? forwardModel->gridDewarLfx(fwdData) : forwardModel->gridDewarLfd(fwdData);
}

int CEEGAmpCxcSrcPrcsqv::_16fwdVoxSnsLfd2Svd() {
  if (fwdData == nullptr || fwdData->getFwPos(false) == nullptr || fwdData->getVoxSnsLfx() == nullptr ||
      fwdData->getNumSrc() < 1)
    return 0;
  CEInverseqv inverse;
  for (int64_t v = 0; v < fwdData->getNumSrc(); ++v)
    if (!inverse._01svdFI_SrcSnsLfd2uwv(fwdData->getVoxSnsLfx4ID(v))) break;
  return 1;
}

int CEEGAmpCxcSrcPrcsqv::finishForward() {
  if (!_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() || !fwdData->postScanLfProcess())
    return 0;
  if (normVoxLfRms && !fwdData->normVoxSnsLfd_rootMeanSquare()) return 0;
  return 1;
}

int CEEGAmpCxcSrcPrcsqv::posGridDewar2VxlSnsLfd() {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) {
    if (megData == nullptr || getFwd(true) == nullptr || !checkSamSettings() || !_11setGrdVxlPos() ||
        !finishForward())
      return 0;
  }
  if (!ampcxc::loadForwardLeadFields(fwdData, *this)) return 0;
  CForwardSrcqv* positions = fwdData->getFwPos(false);
  setImageGrid(positions != nullptr ? positions->getGrid3D() : nullptr);
  return 1;
}

int CEEGAmpCxcSrcPrcsqv::posVirtDewar2VxlSnsLfd() {
  if (!_11setVirtSnsPos() || !finishForward() || !ampcxc::loadForwardLeadFields(fwdData, *this)) return 0;
  setImageGrid(nullptr);
  return 1;
}

int CEEGAmpCxcSrcPrcsqv::showDlgForwardSettings() {
  CMeDataForwardqv* forward = getFwd(true);
  if (forward == nullptr || forwardModel == nullptr) return 0;
  return forwardModel->showDlgFwdSetting(forward, infDialog);
}

CEDataTimeInverseqv* CEEGAmpCxcSrcPrcsqv::getInvTime(bool create) { return ampcxc::getInvTime(*this, *m_inverse, create); }

int CEEGAmpCxcSrcPrcsqv::showDlgInverseSettings() {
  CMeDataForwardqv* forward = getFwd(true);
  CEDataTimeInverseqv* data = getInvTime(true);
  if (forward == nullptr || data == nullptr || inverseModel == nullptr) return 0;
  return inverseModel->showDlgInvSettings(data, forward, infDialog);
}

int CEEGAmpCxcSrcPrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  ampcxc::takeInverseCounts(*this, *m_inverse);
  const int64_t E = shared()->sensors;
  if (E < 1) return 0;
  int64_t* counts[] = {&ampTotalSensors, &slotTotalSensors[0], &slotTotalSensors[1], &slotTotalSensors[2]};
  for (int64_t* c : counts) {
    if (*c > E - 1) *c = E - 1;
  }
  if (ampTotalSensors <= 0 && scanMode != kCxc) return 0;
  return CMEGAmpCxcSrcPrcs::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
}
