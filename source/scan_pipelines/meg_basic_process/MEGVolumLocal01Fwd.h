// Layers 2 to 4 of the MEG scan pipeline: the forward layer (voxel and sensor positions, the
// voxel lead fields, sub-cube copies), the inverse sensor selection that fills the time-domain
// inverse data from the forward data, and lead-field matrices of one voxel record.
#pragma once

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal.h"

class CGrid3D;

class CMEGVolumLocal01Fwd : public CMEGVolumLocal00Bsc {
 public:
  // Forward data made here belong to the pipeline; data given by setFwd stay the caller's.
  CMDataForwardqv* getFwd(bool create);
  int setFwd(CMDataForwardqv* data);
  int _11setVxlPos();
  int _11setVirtSnsPos();
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  // The SVD of every voxel's lead field; 0 naming the first voxel that fails.
  int _16fwdVoxSnsLfd2Svd();
  int gridDewar2VoxSnsLfx();
  int posVirtDewar2VxlSnsLfd();
  // Lead fields of the voxels of a sub-cube, one column per (voxel, component); out must be
  // sized by the caller (0 when it is too small).
  int getCubVxlLfd(CGrid3D* grid, int64_t x0, int64_t y0, int64_t z0, int64_t edge, CFISrcSnsLf* voxels,
                   CMMatrix2Dqv* out);

 protected:
  int finishForward();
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
  // Copies, per voxel, the k sensors of largest key(record) strongest first.
  template <class Key>
  int selectByKey(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t k, Key key);
};

class CMEGVolumLocal03SrcSnsLfd : public CMEGVolumLocal02Inv {
 public:
  // out[c][s] = lead field of component c at sensor s; 0 when out is too small.
  int _25getMtxVxgnSns(const CFISrcSnsLf* voxel, CMMatrix2Dqv* out) const;
  // out[s][c], the same values.
  int _26getMtxSnsVxgn(const CFISrcSnsLf* voxel, CMMatrix2Dqv* out) const;
  int _27getSnsWtsMtx4VSG(CFISrcSnsLf*, CMMatrix2Dqv*) const { return 1; }
  int _27setSnsWtsMtx4VSG(CMMatrix2Dqv*, CFISrcSnsLf*) const { return 1; }
};
