// The definitions of CAmpCxcPipeline (AmpCxcPipeline.h). Only the file of a pipeline that
// instantiates the class includes this one, after its forward and inverse headers.
#pragma once

#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPipeline.h"

#include "afxui/Dialog.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

// The models and the inverse slots are held by shared pointers, so a copy of the pipeline works on
// the same three objects: counts edited through one copy are seen by the others. The template
// image and the forward data don't exist yet; getSamSettings and getFwd make them on request.
template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::CAmpCxcPipeline()
    : forwardModel(std::make_shared<ForwardModel>()),
      inverseModel(std::make_shared<InverseModel>()),
      m_inverse(std::make_shared<ampcxc::InverseSlots<Inverse>>()) {}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
CVolumSourcImagqv* CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::getSamSettings(bool create) {
  // The non-throwing new leaves the pointer null when memory runs out, so callers have to test the
  // result even with create set.
  if (m_samSettings == nullptr && create) m_samSettings.reset(new (std::nothrow) CVolumSourcImagqv);
  return m_samSettings.get();
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::checkSamSettings() {
  // An existing box is accepted with whatever extent and step it has; only a missing one gets the
  // defaults.
  return m_samSettings == nullptr ? resetSamSettings() : 1;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::resetSamSettings() {
  return srcscan::resetTemplateBox(getSamSettings(true));
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
Forward* CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::getFwd(bool create) {
  // fwdData is the plain pointer that the steps use, while m_ownFwd keeps the object alive. Data
  // handed over by setFwd set only fwdData, so they block the creation here and are returned
  // instead.
  if (fwdData == nullptr && create) {
    m_ownFwd.reset(new (std::nothrow) Forward);
    fwdData = m_ownFwd.get();
  }
  return fwdData;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::setFwd(Forward* data) {
  // Handing in the current pointer again succeeds without a question, and so does setting data
  // when there are none yet. A No leaves both pointers untouched.
  if (data == fwdData) return 1;
  if (fwdData != nullptr && !this->askYesNo(CString("Would you like to delete the old forward data?"))) return 0;
  // Data handed over stay the caller's; only those made here go.
  if (data != m_ownFwd.get()) m_ownFwd.reset();
  fwdData = data;
  return 1;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
CVirtSnsPOXlistqv* CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::getVirtSnsPOXlistqv(int kind) {
  // Without a dataset the list kept from an earlier call is returned, which may be null.
  if (this->megData != nullptr) virtSnsList = this->megData->getVirtSnsPOXlist4Wave(kind);
  return virtSnsList;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::_11setGrdVxlPos() {
  return ampcxc::setGridPositions(fwdData, m_samSettings.get());
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::_11setVirtSnsPos() {
  if (virtSnsList == nullptr || virtSnsList->GetSize() < 1) {
    this->showMessage(CString("Virtual sensor position has not been defined!?"));
    return 0;
  }
  if (getFwd(true) == nullptr) return 0;
  return fwdData->initFwdPosVsp(virtSnsList);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::_12setSnsPos() {
  if (fwdData == nullptr || this->megData == nullptr) return 0;
  // The pipeline's trial, else the dataset's current one (which stays current).
  CMDTrialqv* trial = this->mdTrial != nullptr ? this->mdTrial : this->megData->getCurrentTrialPt();
  if (trial == nullptr) return 0;
  // Channel selection follows goodSensorsOnly and referenceSensors as they stand at this moment,
  // so a change of either takes effect only after the forward steps are run again.
  return fwdData->initFwdChn(this->megData, trial, 0, this->goodSensorsOnly, this->referenceSensors);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::_13prepareData4GridSnsLf() {
  if (fwdData == nullptr) return 0;
  // Tangential lead fields are prepared with 2 components per sensor, others with 3. This must run
  // before _14computeVoxSnsLfx, which fills the prepared records.
  return fwdData->prepare4VoxSnsLfdScan(fwdData->isTangentialLfd() ? 2 : 3);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::_14computeVoxSnsLfx() {
  if (fwdData == nullptr || forwardModel == nullptr) return 0;
  return forwardModel->forwardExpress ? forwardModel->gridDewarLfx(fwdData) : forwardModel->gridDewarLfd(fwdData);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::_16fwdVoxSnsLfd2Svd() {
  if (fwdData == nullptr || fwdData->getFwPos(false) == nullptr || fwdData->getFwChSC() == nullptr ||
      fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1)
    return 0;
  // A local engine is used, so the settings held in inverseModel play no part here.
  InverseModel inverse;
  for (int64_t v = 0; v < fwdData->getNumSrc(); ++v)
    if (!inverse._01svdFI_SrcSnsLfd2uwv(fwdData->getVoxSnsLfx4ID(v))) break;
  return 1;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
void CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::storeInverseCounts() {
  // Called at the end of checkPatternMatchParam, so that a key count lowered during the matcher
  // set-up also shows in the inverse data.
  if (m_inverse) ampcxc::storeInverseCounts(*this, *m_inverse);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::finishForward() {
  // The order is fixed: channels, then preparation, then the lead fields, then post-processing.
  // The short-circuit stops at the first step that fails, so no step runs on data its predecessor
  // did not finish. The source positions must have been set by the caller.
  if (!_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() || !fwdData->postScanLfProcess())
    return 0;
  if (this->normVoxLfRms && !fwdData->normVoxSnsLfd_rootMeanSquare()) return 0;
  return 1;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::posGridDewar2VxlSnsLfd() {
  // The forward data and the template image have to exist before _11setGrdVxlPos, which reads the
  // image's grid and writes it into the forward data as positions.
  if (this->megData == nullptr || getFwd(true) == nullptr || !checkSamSettings() || !_11setGrdVxlPos() ||
      !finishForward())
    return 0;
  return takeForwardLeadFields();
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::takeForwardLeadFields() {
  // The copy comes first: when it fails, the channel note and the image grid stay as they were.
  if (!ampcxc::loadForwardLeadFields(fwdData, *this)) return 0;
  // The note is emptied before the append, otherwise each further call would lengthen it.
  this->channelNote = CString();
  appendScanChannelNote(this, this->channelNote);
  CForwardSrcqv* positions = fwdData->getFwPos(false);
  // Without positions the null resets the pipeline's grid, so that new voxels are not laid out on
  // the grid of an earlier forward computation.
  this->setImageGrid(positions != nullptr ? positions->getGrid3D() : nullptr);
  return 1;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::posVirtDewar2VxlSnsLfd() {
  // _11setVirtSnsPos makes the forward data when they are missing, so finishForward can rely on
  // them.
  if (!_11setVirtSnsPos() || !finishForward() || !ampcxc::loadForwardLeadFields(fwdData, *this)) return 0;
  // Virtual sensors form a list and not a box, so any grid of an earlier scan is dropped.
  this->setImageGrid(nullptr);
  return 1;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::showDlgForwardSettings() {
  Forward* forward = getFwd(true);
  if (forward == nullptr || forwardModel == nullptr) return 0;
  return forwardModel->showDlgFwdSetting(forward, this->infDialog);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
Inverse* CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::getInvTime(bool create) {
  // In scan mode 1 slot 0 is made even with create false; in the other modes create governs only
  // the amplitude data.
  return ampcxc::getInvTime(*this, *m_inverse, create);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
Inverse* CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::getInvAmp() const {
  return m_inverse ? m_inverse->amp.get() : nullptr;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
Inverse* CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::getInvCxc() const {
  return m_inverse ? m_inverse->slot[0].get() : nullptr;
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::showDlgInverseSettings() {
  // Both are requested before either is tested, so forward data can have been made even when the
  // call ends with 0.
  Forward* forward = getFwd(true);
  Inverse* data = getInvTime(true);
  if (forward == nullptr || data == nullptr || inverseModel == nullptr) return 0;
  return inverseModel->showDlgInvSettings(data, forward, this->infDialog);
}

template <class Root, class Forward, class ForwardModel, class Inverse, class InverseModel>
int CAmpCxcPipeline<Root, Forward, ForwardModel, Inverse, InverseModel>::getSnsLfd4SA(int64_t& fwdSensors,
                                                                                       int64_t& invSensors,
                                                                                       int64_t& leadFields) {
  if (fwdData == nullptr) return 0;
  fwdSensors = fwdData->getNumSns();
  leadFields = fwdData->getNumLf();
  // The forward counts are already written at this point. A 0 from here on therefore leaves
  // fwdSensors and leadFields valid and invSensors unchanged, whereas a 0 for missing forward data
  // leaves all three as they were.
  if (m_inverse == nullptr || m_inverse->slot[0] == nullptr || this->slotCode[0] < 0) return 0;
  invSensors = m_inverse->slot[0]->m_nTotalSns;
  return 1;
}
