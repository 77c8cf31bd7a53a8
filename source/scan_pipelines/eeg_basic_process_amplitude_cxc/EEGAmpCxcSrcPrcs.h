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

namespace ampcxc {
template <class Inv>
struct InverseSlots;
}

class CMeDataForwardqv;
class CVirtSnsPOXlistqv;

class CEEGAmpCxcSrcPrcsqv : public CMEGAmpCxcSrcPrcs {
 public:
  CEEGAmpCxcSrcPrcsqv();

  // The template image and forward data, as in the MEG pipeline.
  CVolumSourcImagqv* getSamSettings(bool create);
  int checkSamSettings();
  int resetSamSettings();
  CMeDataForwardqv* getFwd(bool create);
  int setFwd(CMeDataForwardqv* data);
  CVirtSnsPOXlistqv* getVirtSnsPOXlistqv(int kind);

  // The voxel lead fields, average-referenced. EEG forward data that hold lead fields are used
  // as they are; otherwise they are computed by the EEG forward engine over the template
  // image's grid for the trial's electrodes. 0 when a step fails or for records of unequal
  // sizes.
  int posGridDewar2VxlSnsLfd();
  // The same over the virtual-sensor positions ("Virtual sensor position has not been
  // defined!?" for an empty list); always computed.
  int posVirtDewar2VxlSnsLfd();
  int _11setGrdVxlPos();
  int _11setVirtSnsPos();
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  // The EEG inverse engine's SVD of each voxel lead field, stopping at the first failure (still
  // 1); 0 without positions, channels or lead fields.
  int _16fwdVoxSnsLfd2Svd();
  int showDlgForwardSettings();
  // The inverse data of the scan mode and the EEG inverse engine's settings dialog, as in the
  // MEG pipeline.
  CEDataTimeInverseqv* getInvTime(bool create);
  int showDlgInverseSettings();
  // The picks of the root with the counts of the inverse data, after lowering every pick count above E - 1 to E - 1; a count of 0
  // or less answers 0 without a message.
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();

  CMeDataForwardqv* fwdData = nullptr;  // the pipeline's own when getFwd made it
  CVirtSnsPOXlistqv* virtSnsList = nullptr;  // not owned
  std::shared_ptr<CEegForwardqv> forwardModel;  // made with the pipeline
  std::shared_ptr<CEInverseqv> inverseModel;  // its settings dialog

 private:
  int finishForward();
  std::shared_ptr<CVolumSourcImagqv> m_samSettings;
  std::shared_ptr<CMeDataForwardqv> m_ownFwd;
  std::shared_ptr<ampcxc::InverseSlots<CEDataTimeInverseqv>> m_inverse;
};
