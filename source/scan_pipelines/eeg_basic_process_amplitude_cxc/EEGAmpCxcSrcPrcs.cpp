#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

#include "afxui/Dialog.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPipelineT.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg/EInverseqv.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

template class CAmpCxcPipeline<CMEGAmpCxcSrcPrcs, CMeDataForwardqv, CEegForwardqv, CEDataTimeInverseqv, CEInverseqv>;

CEEGAmpCxcSrcPrcsqv::CEEGAmpCxcSrcPrcsqv() { m_averageReference = true; }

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
