// The synthetic-aperture branch of the time-domain beamformer: a source covariance added to or
// taken from a data covariance, the weights of one voxel, and the signal-to-noise pair of a
// voxel at a time point from the channel-by-channel coherence of the host's trial.
#pragma once

#include "source/meg_beamformer/BeamFormerTime.h"

#include <memory>

class CMDTrialqv;

class CMBSam : public CBeamFormerTimeqv {
 public:
  // B += A with addSourceCovariance non-zero, else B -= A; 0 for a null or differently shaped
  // matrix (B unchanged).
  int addSrcLfCov2DataCov(CMMatrix2Dqv* A, CMMatrix2Dqv* B);

  // The control state's image of the two-state real-time preparation, handed to the caller.
  CVolumSourcImagqv* takeControlImage() { return controlImage.release(); }

 protected:
  enum Form { kRt1, kRt2, kBk1, kBk2 };
  // A preparation: beamformerInit, the states the form needs (n states: stateCount >= n), the
  // result images, the loaded inverses (covInv, covInv2 = covInv covInv^T) and the loaded,
  // decomposed covariance sums whose noise is their loading. Texts through the host's
  // information line; 0 after the form's message when a step fails (no image kept).
  int samPrepare(Form form);
  std::unique_ptr<CVolumSourcImagqv> controlImage;

  // The weights of the voxel for state s: the unit-noise-gain maximum-power orientation of
  // (covInv s, covInv2 s) into the record, its field from the host's forward model and forward
  // data into the sensor entries (0 without them or MEG sensors), the
  // unit-gain weights through the decomposed loaded covariance sum of s, with the power
  // w^T cov w and the noise sigma w^T w (sigma the loading). 0 when a step fails.
  int voxelWeights(int64_t voxel, int s, const CMMatrix2Dqv* cov, double& power, double& noise);
};

class CMBSam04RealTimScan : public CMBSam {
 public:
  int rtSamMutiTrl1Cov1Select() { return samPrepare(kRt1); }
  // Needs the host's dataset to have a current trial as well.
  int rtSamMutiTrl1Cov2Select() { return samPrepare(kRt2); }
  // The virtual-sensor time course of every voxel through its unit-gain weights w = u / (b^T u)
  // (u and b left in its sensor entries by the voxel's weights): for sample j of sensorDataT s
  // the block of voxel v in slice j gets the m moment components of the voxel's source, then
  // sum over entries k of data(k, j) w_k. 0 without voxels, for a state outside 0 .. 2, an
  // image with fewer slices than samples or fewer than m + 1 values per voxel or voxels, or a
  // voxel without weights.
  int srcScan1StateR(int64_t state, CMDTrialqv* trial, CVolumSourcImagqv* image);
  // The weights of one voxel for state 0, 1 or 2; 0 for another state or a failing step.
  int computeGridWt1Select(int64_t voxel, int64_t, int state, int&, double*);
};

class CMBSam06BlockScan : public CMBSam04RealTimScan {
 public:
  int bkSamMutiTrl1Cov1Select() { return samPrepare(kBk1); }
  int bkSamMutiTrl1Cov2Select() { return samPrepare(kBk2); }
  int bkSamSrc1Select(int64_t voxel, CMMatrix2Dqv*, int64_t, int&, double*);
};

class CMBSam08Cai : public CMBSam06BlockScan {
 public:
  // A given host becomes host (null keeps the current one). An own copy of the host's voxel
  // lead fields (parameters, source information and every sensor entry) becomes timeInverse:
  // made and owned when timeInverse is null or is the host's store. 0 without host, its
  // forward or time-inverse data, or at a missing record.
  int caiBF00aInitSrcSnsLfd4SigNos(CMEGCxcSrcPrcsqv* h);
  // The same store sized for the forward sources, the inverse's sensors and the forward
  // components (reserved index 8): source v's information from the host's inverse record v and
  // its sensor entry k the forward record v's entry at the forward-sensor index of the inverse
  // entry k. 0 as above, or when a forward record or that index is missing.
  int zcaiBF00aInitSrcSnsLfd4SigNos_fwd(CMEGCxcSrcPrcsqv* h);
  // For every state whose sensorData has samples x sensors (a x b) with c the columns of its
  // stateMoment: stateCov, covSum, covInv, covInv2 b x b, weights b x c, sensorDataT b x a,
  // momentData c x a, and for the first such state voxelLf b x c and voxelLfT c x b. The
  // number of states sized; 0 after "Initializing data matrix error?!" when there is none.
  int caiBF00bInitCohMtx4sigNos(CMEGCxcSrcPrcsqv* h);
  // stateCov 0 = the coherence of the voxel's sensor channels at time t in the current class
  // of the host's coherence package; 0 without package, class data, voxel, a channel the data
  // hold or the time point.
  int caiBF01GetMtxCohAct4SrcTim(int64_t voxel, int64_t t);
  // stateCov of state stateCount = time points x the voxel's sensor entries: the coherence
  // course of each entry's pair (channel, second channel) in coherence class stateCount. With
  // stateCount 0 or less stateCov 1 is emptied and 0 returned; 0 also for a stateCount past
  // the states or coherence classes, without package, class data, voxel, or when an entry has
  // no second channel the data hold.
  int caiBF01GetMtxCohCtl4Src(int64_t voxel);
  // The signal-to-noise pair of the voxel at time t into out[0], out[1] with count 2: one
  // state (stateCov 1 empty) or two (control from covSum 1). Beamformer type 0 or 1: the
  // per-component or matrix ratios R of the loaded inverses, out = (sum of R's diagonal, ln of
  // the sum of its squares); other types: the power p and noise n of the voxel's weights,
  // out = (p / n, (p - n) / n), with two states ((p0 - p1) / (n0 + n1), p0 / n0 - p1 / n1).
  // 2 on success, 0 on failure.
  int caiBF02getSNR4SrcTim(int64_t voxel, int64_t t, int& count, double* out);
};

class CMBSamqv : public CMBSam08Cai {};
