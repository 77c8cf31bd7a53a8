// The EEG forward data's own steps: the preparation with the dewar stencil alone, and the gain
// check of the post-processing.
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include "source/common_forward_leadfield/FwdDataStepsT.h"

int CMeDataForward02PreFwdProcess::prepare4VoxSnsLfdScan(int components) {
  return prepareScan(components, [this] { return _06stencilSrc2dewar(); });
}

int CMeDataForward03PostFwdProcess::_21ApplySnsGain(int force) {
  if (force == 0 && applySnsGain == 0) return 0;
  return numSrc > 0 && voxSnsLfx != nullptr && numSns > 0 && fwChnl != nullptr ? 1 : 0;
}

int CMeDataForward03PostFwdProcess::postScanLfProcess() {
  return postScan([this] { return _21ApplySnsGain(0); });
}
