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
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPipelineT.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

// Builds the shared pipeline template for the MEG forward and inverse types and adds the steps
// that tie the root's settings to MEG inverse data. Picking runs in a fixed order: the root
// derives the slot codes, the inverse data are settled for those codes, their counts are copied
// into the pipeline, and only then does the root pick sensors and pairs. A failure while settling
// ends the call with 0 before any pick is made.
template class CAmpCxcPipeline<CMEGAmpCxcSrcPrcs, CMDataForwardqv, CMForwardqv, CMDataTimeInverseqv, CMInverseqv>;

CMEGAmpCxcSrcPrcsqv::CMEGAmpCxcSrcPrcsqv() = default;

// Windows, sensor and key counts, the covariance window and the voxel operators are not taken
// over, so this pipeline keeps its own and must be given them separately. Passing the pipeline
// itself changes nothing and answers 1.
int CMEGAmpCxcSrcPrcsqv::setParams(const CMEGAmpCxcSrcPrcsqv* other) {
  if (other == nullptr) return 0;
  if (other == this) return 1;
  matrixWork = other->matrixWork;
  svdFace = other->svdFace;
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
  // Ownership travels with the pointer in the next line, so the forward data outlive whichever
  // pipeline goes first.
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

int CMEGAmpCxcSrcPrcsqv::checkInitDataInvAmpCxc() {
  // The root must run first because it fills slotCode, which the settling below reads; an unknown
  // scan mode stops here, before the inverse data are touched.
  if (!CMEGAmpCxcSrcPrcs::checkInitDataInvAmpCxc()) return 0;
  ampcxc::InverseSlots<CMDataTimeInverseqv>& s = *m_inverse;
  return ampcxc::settleInverseSlots(
      slotCode, s.amp, s.slot, [this](int part) { return ampcxc::makeInverse<CMDataTimeInverseqv>(*this, part); },
      scanMode == kAmplitude);
}

int CMEGAmpCxcSrcPrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  // This calls the class's own check, which hides the non-virtual one of the root and includes it.
  if (!checkInitDataInvAmpCxc()) return 0;
  // The root sizes its picks from these counts, so they must arrive before it runs: operate then
  // pick with M = 0 and N = 30 keeps 30 x 30 = 900 pairs per voxel.
  ampcxc::takeInverseCounts(*this, *m_inverse);
  return CMEGAmpCxcSrcPrcs::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
}
