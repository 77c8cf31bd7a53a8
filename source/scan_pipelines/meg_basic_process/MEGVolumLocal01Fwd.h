// Layers 2 to 4 of the MEG scan pipeline: the forward layer (voxel and sensor positions, the
// voxel lead fields, sub-cube copies; shared with the EEG pipeline, ScanForwardLayer.h, with the
// virtual-sensor positions its own), the inverse sensor selection that fills the time-domain
// inverse data from the forward data, and lead-field matrices of one voxel record.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanForwardLayer.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal.h"

class CGrid3D;

class CMEGVolumLocal01Fwd : public CScanForwardLayer<CMEGVolumLocal00Bsc, CFISrcSnsLf> {
 public:
  int _11setVirtSnsPos();
  // The SVD of every voxel's lead field; 0 naming the first voxel that fails.
  int _16fwdVoxSnsLfd2Svd();
  // gridDewar2VoxSnsLfx with the virtual-sensor positions in place of the grid.
  int posVirtDewar2VxlSnsLfd();
};

class CMEGVolumLocal02Inv : public CMEGVolumLocal01Fwd {
 public:
  int fwdVoxSnsLf2InvsVoxSnsLf();
  int _22setInvVxlSnsLf4AllFwd();

 protected:
  int _22setInvVxlSnsLf4BeamLfnFwd();
  int _22setInvVxlSnsLf4BeamLfnxFwd();
  int _22setInvVxlSnsLf4BeamWtFwd();
  int _22setInvVxlSnsLf4BeamLf1Fwd(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t component);

 private:
  // Steps common to every selection: checks, records of k sensors, counts, grid, sort items.
  int prepareSelection(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t k, int type, bool sort);
};

class CMEGVolumLocal03SrcSnsLfd : public CScanLeadFieldMatrices<CMEGVolumLocal02Inv, CFISrcSnsLf> {};

extern template class CScanForwardLayer<CMEGVolumLocal00Bsc, CFISrcSnsLf>;
extern template class CScanLeadFieldMatrices<CMEGVolumLocal02Inv, CFISrcSnsLf>;
