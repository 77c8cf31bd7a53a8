// The electrode twin of the amplitude CxC pipeline: EEG forward data, and the average reference
// on the voxel lead fields and on every sample (the mean over all forward electrodes removed),
// so that sums, products and covariances do not depend on the recording reference. With E
// electrodes the referenced fields have rank E - 1, so no pick takes more than E - 1.
#pragma once

#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"

#include <memory>

class CEDataTimeInverseqv;
class CEegForwardqv;
class CEInverseqv;

class CMeDataForwardqv;
class CVirtSnsPOXlistqv;

class CEEGAmpCxcSrcPrcsqv
    : public CAmpCxcPipeline<CMEGAmpCxcSrcPrcs, CMeDataForwardqv, CEegForwardqv, CEDataTimeInverseqv, CEInverseqv> {
 public:
  // The average reference and the electrode matcher set-up are on; the beam pick is the
  // electrode beam-pick matcher's.
  CEEGAmpCxcSrcPrcsqv();

  // The slot codes, then the inverse data the codes need: missing amplitude inverse data are
  // made with E - 1 picked electrodes (E the forward electrodes, 18 without lead fields), a
  // missing slot in use with the amplitude data's counts. 0 for another scan mode or no memory.
  int checkInitDataInvAmpCxc();

  // The slot set-up, then the picks of the root with the counts of the inverse data, after
  // lowering every pick count above E - 1 to E - 1; a count of 0 or less answers 0 without a
  // message.
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
};

extern template class CAmpCxcPipeline<CMEGAmpCxcSrcPrcs, CMeDataForwardqv, CEegForwardqv, CEDataTimeInverseqv, CEInverseqv>;
