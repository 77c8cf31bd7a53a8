// The minimum-norm family (MNE, dSPM, sLORETA) of the time-domain volume scan: one whitened
// operator for the whole grid, K = R L^T (L R L^T + lambda^2 C)^-1, built from the lead fields of
// every voxel and the noise covariance C, with the noise (dSPM) or resolution (sLORETA)
// normalisation per source, and the per-sample services the cell-assembly engines call.
//
// The source covariance R is the identity scaled so that the whitened lead field has a mean
// power of one per kept noise component; lambda^2 is 1 / SNR^2. These are the conventions of
// MNE-Python, so the results agree with its minimum-norm estimates.
#pragma once

#include "afx/String.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <vector>

class CMDataTimeInverseqv;
class CMEGVolumLocalqvTimeqv;

class CMEGVolumLocal02MNL {
 public:
  enum { kMneI = 0, kMneII = 1, kDspm = 2, kSloreta = 3 };

  CMEGVolumLocal02MNL() = default;
  // The object holds its operator for one pipeline; copies would share nothing useful.
  CMEGVolumLocal02MNL(const CMEGVolumLocal02MNL&) = delete;
  CMEGVolumLocal02MNL& operator=(const CMEGVolumLocal02MNL&) = delete;
  ~CMEGVolumLocal02MNL() { MNL02clean(); }

  // Releases the operator, the normalisation and the over-time matrices; 1.
  int MNL02clean();
  // C := identity n x n; 0 for n < 1.
  int initLmbNos(int64_t n);
  // lambda^2 := 1 / SNR^2; with SNR <= 0 (or not finite) lambda^2 stays as it is and 0 is returned.
  int _10computeLambda();

  CMEGVolumLocalqvTimeqv* pipeline = nullptr;  // not owned
  int32_t methodIndex = kMneI;
  double snr = 3.0;
  double lambda = 1.0 / 9.0;  // lambda^2, relative to the whitened data
  // Noise covariance (sensors x sensors, the sensors of the inverse records in their order);
  // empty means the identity. Directions of zero noise variance (a reference projector) are
  // left out of the whitening.
  CMMatrix2Dqv C;

  // The operator: row v * moments + k, column j = weight of sensor j for moment k of voxel v,
  // normalised by method. Sized by the last successful build.
  CMMatrix2Dqv kernel;
  int64_t numVoxels = 0;
  int64_t numSensors = 0;
  int64_t numMoments = 0;
  int64_t noiseRank = 0;      // kept noise components of the whitening
  double sourceScale = 0.0;   // the source covariance R = sourceScale I
  std::vector<double> sourceNorm;  // per voxel: the divisor of dSPM or sLORETA (1 for MNE)
  std::vector<int64_t> silentVoxels;  // voxels of all-zero lead fields: their operator rows are 0

  CMMatrix2Dqv momOverTime[3];   // samples x moments, one per trial selection
  CMMatrix2Dqv bcmpOverTime[3];  // samples x sensors
  CMMatrix2Dqv volumeMomOverTime;  // moments x samples of the first selection

  // Why the last build or service failed (empty after success).
  CString lastError;
};

class CMEGVolumLocal02MNL00 : public CMEGVolumLocal02MNL {
 public:
  // Builds the whole-grid operator of the method index from every voxel record of inv (all
  // records with the same sensors, in the same order). A voxel that no sensor sees gets zero
  // rows (listed in silentVoxels). 0 with lastError for an unknown method, no voxels or sensors,
  // records that disagree, a lead field that is not finite, a covariance of another size or
  // without positive variance, all lead fields zero, or too little memory; the former operator
  // is then cleared.
  int b00buildGridOperator(const CMDataTimeInverseqv& inv);
};

class CMEGVolumLocal02MNLS01 : public CMEGVolumLocal02MNL00 {};
class CMEGVolumLocal02MNLS02 : public CMEGVolumLocal02MNLS01 {};

class CMEGVolumLocal02MNLS03Img : public CMEGVolumLocal02MNLS02 {
 public:
  // Builds the operator from the pipeline's selected inverse data (a non-null argument
  // replaces the stored pipeline). 0 without pipeline, forward data or inverse data, or when
  // the build fails; the cause goes to the pipeline's message service.
  int cai00aInitSrcSnsLfd4MNEr(CMEGVolumLocalqvTimeqv* p);
  // Sizes the over-time matrices for the trial selections in use; 0 without an operator.
  int cai00bInitWavMtx4MomBcmp();
  int cai01aGetTimSnsMtx4SrcTrl(int64_t voxel, int64_t trial) { return 0; }
  // Sample t of the first selection: moments m = K_v d of voxel v, their computed field through
  // the voxel's lead field, then the pipeline's pattern match of d and that field into
  // values (count set by the matcher). 0 for a missing row, voxel or operator.
  int cai02getMomSrc4LfdTimDataB(int64_t voxel, int64_t t, int64_t& count, double* values);
  int cai03GetCGC4BmeaBcmpOverTime(int64_t t, int64_t& count, double* values) { return 0; }
  // value[0] = |m| of row t of the first selection's moments; count = moments. 0 (count 0)
  // for a missing row.
  int cai04getSrcTimMom(int64_t t, int64_t& count, double* value);
  // The estimates of every source for every sample: out (voxels * moments x samples) = K data,
  // data sensors x samples. 0 without an operator or for data of another sensor count.
  int applyOperator(const CMMatrix2Dqv& data, CMMatrix2Dqv* out) const;
};

class CDlgMneLoretSettings;

class CMEGVolumLocal02MNLSqv : public CMEGVolumLocal02MNLS03Img {
 public:
  CMEGVolumLocal02MNLSqv() = default;
  ~CMEGVolumLocal02MNLSqv();
  // Shows the settings dialog (made on first use, kept until destruction) with this object's
  // lambda and method; 0 when it cannot be made.
  int showDlgMneRoletSet();
  CDlgMneLoretSettings* getDlgMneLoretSettings() const { return m_pDlg; }

 private:
  CDlgMneLoretSettings* m_pDlg = nullptr;  // owned
};
