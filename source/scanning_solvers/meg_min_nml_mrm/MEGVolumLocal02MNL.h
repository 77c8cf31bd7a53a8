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

class CFISrcSnsLf;
class CGrid3D;
class CMDTrialqv;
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
  // C := identity n x n and lambda C := lambda C; 0 for n < 1.
  int initLmbNos(int64_t n);
  // G, its normalised forms (moments x sensors), their working matrices, R (moments x
  // moments) and C := the identity (sensors x sensors) for the sensors S and moments M of the
  // pipeline's selected inverse data; 0 without it or when the memory is short.
  int initMtrx4CmptGmne();
  // lambda^2 := 1 / SNR^2 and 1; an SNR of exactly 0 gives lambda 9.0 and 0, one that is not a
  // number leaves lambda and gives 0.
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

  // The operators of the formula operations of one lead field L (a voxel's, a cube's or the
  // whole grid's; columns x sensors) and their working matrices.
  CMMatrix2Dqv G, Gdspm, Gslor;
  CMMatrix2Dqv R;        // source prior covariance (columns x columns); empty means the identity
  CMMatrix2Dqv lambdaC;  // the regularisation lambda C in the lead field's own units
  CMMatrix2Dqv L;        // sensors x columns
  CMMatrix2Dqv Lpinv;    // columns x sensors
  CMMatrix2Dqv RLt, LR, LLt, Gram, GramInv, GC, noiseProjection, resolution;
  int64_t cubeSize = 0;
  int64_t cubeComponents = 0;

  // Why the last build or service failed (empty after success).
  CString lastError;
};

class CMEGVolumLocal02MNL00 : public CMEGVolumLocal02MNL {
 public:
  // The operator formulas on a lead field Lf (sensors x columns). lambda is relative to the
  // lead field's scale, as in the grid operator: lambda C := lambda tr(L R L^T) / tr(C) C (C
  // the identity while empty). G := R L^T (L R L^T + lambda C)^-1 (b01a with R the identity);
  // dSPM divides each source's rows by sqrt(sum over its moments of diag(G C G^T)), sLORETA by
  // sqrt(sum of diag(G L)): the source's noise or resolution, with the scale kept. When record
  // has the sensors and the moments of Lf, sensor j of the record gets entry k = W[k][j] (W
  // the formula's operator), and a source of zero normalisation gets a zero operator there.
  // 0 for an empty or non-finite Lf, a C or R of another size, or a singular Gram matrix.
  int b01aGetGmne4Lt_LLtI(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record);
  int b01bGetGmne4RA_ARApC(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record);
  int b02getGspm4Gmne(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record);
  int b03getGslor4Gmne(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record);

  // Builds the whole-grid operator of the method index from every voxel record of inv (all
  // records with the same sensors, in the same order). A voxel that no sensor sees gets zero
  // rows (listed in silentVoxels). 0 with lastError for an unknown method, no voxels or sensors,
  // records that disagree, a lead field that is not finite, a covariance of another size or
  // without positive variance, all lead fields zero, or too little memory; the former operator
  // is then cleared.
  int b00buildGridOperator(const CMDataTimeInverseqv& inv);
};

class CMEGVolumLocal02MNLS01 : public CMEGVolumLocal02MNL00 {
 public:
  // The whole-volume layer: S sensors, U = moments x voxels of the selected inverse data and T
  // samples of the first window; C := the identity, sizes L, L's pseudo-inverse and the
  // products (R is made by _07IdentCovSrc4img). 0 for a count below 1 or when the memory check refuses.
  int MNL02ImagInit();
  // L := every voxel's lead field, column v M + k for voxel v and moment k. 0 without inverse
  // data, window samples or memory.
  int _07getMGsnsVxlf4All();
  // R := the identity of U x U; 0 without inverse data or when the memory check refuses.
  int _07IdentCovSrc4img();
  // L := the lead field of the cube of cubeSize voxels per edge from grid index (ix, iy, iz)
  // (clipped at the grid's edges), and (01 only) Lpinv := its pseudo-inverse. The last two
  // arguments are not used. 0 without pipeline, inverse data, grid or cube size.
  int gridSrcScanMNL_AllSns01(int64_t ix, int64_t iy, int64_t iz, CGrid3D* grid, int& status, double* values);
  int gridSrcScanMNL_AllSns02(int64_t ix, int64_t iy, int64_t iz, CGrid3D* grid, int& status, double* values);
};

class CMEGVolumLocal02MNLS02 : public CMEGVolumLocal02MNLS01 {
 public:
  // The cube scan's set-up: the pipeline's lead fields (forward computation, every forward
  // sensor into the inverse records, the moment set-up and the data check), M + 1 values per
  // voxel for the pipeline's images, a cube size within 1 .. the largest the sensors allow,
  // cubeComponents and the cube matrices. 0 when a step fails.
  int MNL02ScnInit();
  // The cube check of MNL02ScnInit, cubeComponents and R := the identity of that size.
  int _21getPrioVxlfCov4CubScn();
  // A measured noise covariance per cube is not defined: C stays the identity; 1.
  int _22getMNosCov4CubScn(int64_t, int64_t, int64_t, CMDTrialqv*) { return 1; }
};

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

 private:
  // Sample t's moment m of the voxel as in cai02getMomSrc4LfdTimDataB, then n = |m|: pair[1] =
  // n, pair[0] = 1 / n and flag 1, or pair[0] = 0 and flag 0 for n = 0. 0 for a missing row,
  // voxel or operator.
  int cai02getMomSrc4LfdTimDataA(int64_t voxel, int64_t t, int& flag, double* pair);
  friend class MnlPrivateAccess;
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
