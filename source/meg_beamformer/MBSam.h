// The synthetic-aperture branch of the time-domain beamformer: a source covariance added to or
// taken from a data covariance, the weights of one voxel, and the signal-to-noise pair of a
// voxel at a time point from the channel-by-channel coherence of the host's trial.
#pragma once

#include "source/meg_beamformer/BeamFormerTime.h"

class CMBSam : public CBeamFormerTimeqv {
 public:
  // B += A with addSourceCovariance non-zero, else B -= A; 0 for a null or differently shaped
  // matrix (B unchanged).
  int addSrcLfCov2DataCov(CMMatrix2Dqv* A, CMMatrix2Dqv* B);

 protected:
  // The weights of the voxel for state s: the unit-noise-gain maximum-power orientation of
  // (covInv s, covInv2 s) into the record, its computed field L o into the sensor entries, the
  // unit-gain weights through the decomposed loaded covariance sum of s, with the power
  // w^T cov w and the noise sigma w^T w (sigma the loading). 0 when a step fails.
  int voxelWeights(int64_t voxel, int s, const CMMatrix2Dqv* cov, double& power, double& noise);
};

class CMBSam04RealTimScan : public CMBSam {
 public:
  // The weights of one voxel for state 0, 1 or 2; 0 for another state or a failing step.
  int computeGridWt1Select(int64_t voxel, int64_t, int state, int&, double*);
};

class CMBSam06BlockScan : public CMBSam04RealTimScan {
 public:
  int bkSamSrc1Select(int64_t voxel, CMMatrix2Dqv*, int64_t, int&, double*);
};

class CMBSam08Cai : public CMBSam06BlockScan {
 public:
  // For every state whose sensorData has samples x sensors (a x b) with c the columns of its
  // stateMoment: stateCov, covSum, covInv, covInv2 b x b, weights b x c, sensorDataT b x a,
  // momentData c x a, and for the first such state voxelLf b x c and voxelLfT c x b. The
  // number of states sized; 0 after "Initializing data matrix error?!" when there is none.
  int caiBF00bInitCohMtx4sigNos(CMEGCxcSrcPrcsqv* h);
  // stateCov 0 = the coherence of the voxel's sensor channels at time t in the current class
  // of the host's coherence package; 0 without package, class data, voxel, a channel the data
  // hold or the time point.
  int caiBF01GetMtxCohAct4SrcTim(int64_t voxel, int64_t t);
  // The signal-to-noise pair of the voxel at time t into out[0], out[1] with count 2: one
  // state (stateCov 1 empty) or two (control from covSum 1). Beamformer type 0 or 1: the
  // per-component or matrix ratios R of the loaded inverses, out = (sum of R's diagonal, ln of
  // the sum of its squares); other types: the power p and noise n of the voxel's weights,
  // out = (p / n, (p - n) / n), with two states ((p0 - p1) / (n0 + n1), p0 / n0 - p1 / n1).
  // 2 on success, 0 on failure.
  int caiBF02getSNR4SrcTim(int64_t voxel, int64_t t, int& count, double* out);
};

class CMBSamqv : public CMBSam08Cai {};
