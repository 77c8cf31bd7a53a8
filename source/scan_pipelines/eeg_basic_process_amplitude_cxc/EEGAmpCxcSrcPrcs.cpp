#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"

CEEGAmpCxcSrcPrcsqv::CEEGAmpCxcSrcPrcsqv() { m_averageReference = true; }

int CEEGAmpCxcSrcPrcsqv::posGridDewar2VxlSnsLfd() {
  if (!ampcxc::loadForwardLeadFields(fwdData, *this)) return 0;
  CForwardSrcqv* positions = fwdData->getFwPos(false);
  setImageGrid(positions != nullptr ? positions->getGrid3D() : nullptr);
  return 1;
}

int CEEGAmpCxcSrcPrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  const int64_t E = shared()->sensors;
  if (E < 1) return 0;
  int64_t* counts[] = {&ampTotalSensors, &slotTotalSensors[0], &slotTotalSensors[1], &slotTotalSensors[2]};
  for (int64_t* c : counts) {
    if (*c > E - 1) *c = E - 1;
  }
  if (ampTotalSensors <= 0 && scanMode != kCxc) return 0;
  return CMEGAmpCxcSrcPrcs::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
}
