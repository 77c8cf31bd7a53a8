// The forward layer of the MEG amplitude CxC pipeline: template image, forward data, the
// spherical model's voxel lead fields over the grid or the virtual sensors, and the settings
// dialog of the forward engine.
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"

#include "afxui/Dialog.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

CMEGAmpCxcSrcPrcsqv::CMEGAmpCxcSrcPrcsqv()
    : forwardModel(std::make_shared<CMForwardqv>()),
      inverseModel(std::make_shared<CMInverseqv>()),
      m_inverse(std::make_shared<ampcxc::InverseSlots<CMDataTimeInverseqv>>()) {}

CVolumSourcImagqv* CMEGAmpCxcSrcPrcsqv::getSamSettings(bool create) {
  if (m_samSettings == nullptr && create) m_samSettings.reset(new (std::nothrow) CVolumSourcImagqv);
  return m_samSettings.get();
}

int CMEGAmpCxcSrcPrcsqv::checkSamSettings() { return m_samSettings == nullptr ? resetSamSettings() : 1; }

int CMEGAmpCxcSrcPrcsqv::resetSamSettings() { return ampcxc::resetTemplateBox(getSamSettings(true)); }

CMDataForwardqv* CMEGAmpCxcSrcPrcsqv::getFwd(bool create) {
  if (fwdData == nullptr && create) {
    m_ownFwd.reset(new (std::nothrow) CMDataForwardqv);
    fwdData = m_ownFwd.get();
  }
  return fwdData;
}

int CMEGAmpCxcSrcPrcsqv::setFwd(CMDataForwardqv* data) {
  if (data != m_ownFwd.get()) m_ownFwd.reset();
  fwdData = data;
  return 1;
}

CVirtSnsPOXlistqv* CMEGAmpCxcSrcPrcsqv::getVirtSnsPOXlistqv(int kind) {
  if (megData != nullptr) virtSnsList = megData->getVirtSnsPOXlist4Wave(kind);
  return virtSnsList;
}

int CMEGAmpCxcSrcPrcsqv::_11setGrdVxlPos() { return ampcxc::setGridPositions(fwdData, m_samSettings.get()); }

int CMEGAmpCxcSrcPrcsqv::_11setVirtSnsPos() {
  if (virtSnsList == nullptr || virtSnsList->GetSize() < 1) {
    showMessage(CString("Virtual sensor position has not been defined!?"));
    return 0;
  }
  if (getFwd(true) == nullptr) return 0;
  return fwdData->initFwdPosVsp(virtSnsList);
}

int CMEGAmpCxcSrcPrcsqv::_12setSnsPos() {
  if (fwdData == nullptr || megData == nullptr) return 0;
  // The pipeline's trial, else the dataset's current one (which stays current).
  CMDTrialqv* trial = mdTrial != nullptr ? mdTrial : megData->getCurrentTrialPt();
  if (trial == nullptr) return 0;
  return fwdData->initFwdChn(megData, trial, 0, goodSensorsOnly, referenceSensors);
}

int CMEGAmpCxcSrcPrcsqv::_13prepareData4GridSnsLf() {
  if (fwdData == nullptr) return 0;
  return fwdData->prepare4VoxSnsLfdScan(fwdData->isTangentialLfd() ? 2 : 3);
}

int CMEGAmpCxcSrcPrcsqv::_14computeVoxSnsLfx() {
  if (fwdData == nullptr || forwardModel == nullptr) return 0;
  return forwardModel->forwardExpress ? forwardModel->gridDewarLfx(fwdData) : forwardModel->gridDewarLfd(fwdData);
}

int CMEGAmpCxcSrcPrcsqv::_16fwdVoxSnsLfd2Svd() {
  if (fwdData == nullptr || fwdData->getFwPos(false) == nullptr || fwdData->getFwChSC() == nullptr ||
      fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1)
    return 0;
  CMInverseqv inverse;
  for (int64_t v = 0; v < fwdData->getNumSrc(); ++v)
    if (!inverse._01svdFI_SrcSnsLfd2uwv(fwdData->getVoxSnsLfx4ID(v))) break;
  return 1;
}

int CMEGAmpCxcSrcPrcsqv::finishForward() {
  if (!_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() || !fwdData->postScanLfProcess())
    return 0;
  if (normVoxLfRms && !fwdData->normVoxSnsLfd_rootMeanSquare()) return 0;
  return 1;
}

int CMEGAmpCxcSrcPrcsqv::posGridDewar2VxlSnsLfd() {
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

int CMEGAmpCxcSrcPrcsqv::posVirtDewar2VxlSnsLfd() {
  if (!_11setVirtSnsPos() || !finishForward() || !ampcxc::loadForwardLeadFields(fwdData, *this)) return 0;
  setImageGrid(nullptr);
  return 1;
}

int CMEGAmpCxcSrcPrcsqv::showDlgForwardSettings() {
  CMDataForwardqv* forward = getFwd(true);
  if (forward == nullptr || forwardModel == nullptr) return 0;
  return forwardModel->showDlgFwdSetting(forward, infDialog);
}

int CMEGAmpCxcSrcPrcsqv::setParams(const CMEGAmpCxcSrcPrcsqv* other) {
  if (other == nullptr) return 0;
  if (other == this) return 1;
  megData = other->megData;
  mdTrial = other->mdTrial;
  dataSets = other->dataSets;
  trialSelectMode = other->trialSelectMode;
  markerData = other->markerData;
  goodSensorsOnly = other->goodSensorsOnly;
  referenceSensors = other->referenceSensors;
  goodTrialsOnly = other->goodTrialsOnly;
  recordedTrialsOnly = other->recordedTrialsOnly;
  multiTrialResults = other->multiTrialResults;
  m_ownFwd = other->m_ownFwd;
  fwdData = other->fwdData;
  m_samSettings = other->m_samSettings;
  m_inverse = other->m_inverse;
  for (int s = 0; s < 3; ++s) {
    slotCode[s] = other->slotCode[s];
    slotFlag[s] = other->slotFlag[s];
  }
  scanMode = other->scanMode;
  cxcMode = other->cxcMode;
  storeMode = other->storeMode;
  parentWnd = other->parentWnd;
  infDialog = other->infDialog;
  infText = other->infText;
  return 1;
}

CMDataTimeInverseqv* CMEGAmpCxcSrcPrcsqv::getInvTime(bool create) { return ampcxc::getInvTime(*this, *m_inverse, create); }

int CMEGAmpCxcSrcPrcsqv::showDlgInverseSettings() {
  CMDataForwardqv* forward = getFwd(true);
  CMDataTimeInverseqv* data = getInvTime(true);
  if (forward == nullptr || data == nullptr || inverseModel == nullptr) return 0;
  return inverseModel->showDlgInvSettings(data, forward, infDialog);
}

int CMEGAmpCxcSrcPrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  ampcxc::takeInverseCounts(*this, *m_inverse);
  return CMEGAmpCxcSrcPrcs::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
}
