// The time-domain beamformer chain: loaded covariance inverses, minimum-variance weights,
// activity indices, the block power ratios of one voxel and the block scans over the volume.
#pragma once

#include "source/meg_beamformer/BeamFormer00.h"

class CFISrcSnsLf;
class CMDTrialqv;

class CBeamFormerTime01Data : public CBeamFormer00 {
 public:
  // Sizes stateCov and covSum (and with withInverses covInv and covInv2) of every state to
  // sensors x sensors, keeping matrices that already have that size; 0 without timeInverse.
  int _41CheckInitCovMtx4MEGdata(int withInverses);
  int _42getAllMtxCov4GaveTrials(CMDTrialqv* trial) const { return (void)trial, stateCount > 0 ? 1 : 0; }
  int _42getCovSumMtx4MutiTrials() const { return timeInverse != nullptr ? 1 : 0; }
  // Every state's covariance sum loaded into its decomposition and decomposed by the host;
  // then the noise value held by state 2's decomposition (what the last loading stored, 0
  // before any) into covarianceNoise. 0.0 at the first empty sum or failing decomposition.
  double _43getCovSumSnsNoise();
  // The loading of the covariance sums, relative to their mean eigenvalue (kLoading), which
  // holds for any unit of the data; kept in regularisationRatio.
  double _43getSaneMuBksGbt();
  // The sensor noise density in fT per square-root hertz from the covariance noise (T^2) and
  // the noise bandwidth of the host's dataset filter: sqrt(noise / bw) 1e15, into noiseDensity;
  // 0.0 without host or for a bandwidth that is not positive.
  double _43getSquidNoisDensity();
  // covSum of states 0 and 2 += sourceCov; 1 when both additions succeed.
  int _44addSrcCov2CovsumActAcx(const CMMatrix2Dqv* sourceCov);
  // Cinv = (C + kLoading tr(C)/n I)^+ on the rank subspace of C (eigenvalues of C above
  // 1e-10 of the largest), exactly symmetric. 0 for an empty, non-square or non-finite C.
  static int invertLoadedCov(const CMMatrix2Dqv& C, CMMatrix2Dqv& Cinv);
  // For every state with a covariance sum of n rows: the sum loaded with mu tr(C)/n on the
  // diagonal (mu relative to the mean eigenvalue, whatever the units of the data) into
  // covSvd, decomposed by the host. Its noise value is noise, or, while no noise is known
  // (noise not positive), the white-noise level of that loading, mu tr(C)/n. Empty states are
  // skipped.
  int _46copyCovsumAddNois2DataSvd(double mu, double noise);
  // The singular values of every decomposed state into sortedSv, largest first; the smallest
  // over the largest of state 2 (0 when it has none).
  double _46getCovSumSvd4Tolerance();
  // The weights u = C^+ b of the voxel's computed field b (its records' bcmp) through the n x n
  // decomposition, singular values at or below threshold dropped; into the records' vb.
  int _s10BcmpCovSvd2SrcSnsWt(CFISrcSnsLf* voxel, const CDataSvdqv* svd, double threshold);
  // With the unit-gain weights w = u / (b^T u): noise = sigma w^T w (sigma the decomposition's
  // noise value) and power = w^T cov w, or 1 / (b^T u) when cov has no data. 0 when b^T u is 0.
  int _s11SrcSnsWtCov2SN(const CFISrcSnsLf* voxel, const CDataSvdqv* svd, const CMMatrix2Dqv* cov, double& power,
                         double& noise);
  // The voxel's lead field into voxelLf, then the source orientation that maximises
  // o^T L^T A L o / o^T L^T B L o (the top generalised eigenvector, on the range of a
  // rank-deficient lead field) as the record's moment direction: with A = C^-1 and B = C^-2 the
  // unit-noise-gain maximum-power orientation. 1 when an orientation was found.
  int _s08Cov2SrcOrn(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CFISrcSnsLf* voxel);
  // Needs the covariance matrices, timeInverse and the host's window check; sizes bfData and
  // weights for sensors x components.
  int beamformerInit();
  // bfData[0]: L^T Cinv, L^T Cinv L and its inverse.
  int getLtCiL_Inv(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv);
};

class CBeamFormerTime02Prcs : public CBeamFormerTime01Data {
 public:
  // W = Cinv L (L^T Cinv L)^+: unit gain for every component (W^T L = I on the range of L; a
  // rank-deficient MEG lead field in a sphere keeps its tangential components).
  int getMtxW4CiL_LtCiL(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv, CMMatrix2Dqv* W);
  // The same with Cinv Cinv^T (kept in covInv2 of state 0) in place of Cinv.
  int getMtxW4CiL_LtCi2L(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv, CMMatrix2Dqv* W);
  // out[j] = sum over the components of the weights of sensor j, with the weights from the
  // loaded inverse of C (kept in covInv of state 0) and the voxel's lead field.
  int mvbLfdCov2Bcmp(const CFISrcSnsLf* voxel, CMMatrix2Dqv* C, double* out);
};

class CBeamFormerTime04Weight : public CBeamFormerTime02Prcs {
 public:
  int realTime01WtBtBW_WtW2Src(CFISrcSnsLf*, CMMatrix2Dqv*, int64_t) { return 1; }
  // The weights of the voxel into the fifth matrix of bfData record 1.
  int getSSW4CiL_LtCiL(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv, CFISrcSnsLf* voxel);
  // The weights of every voxel of timeInverse in turn (each overwrites the last); 0 at the
  // first failing voxel.
  int setWt02CiL_LtCiL2DataInv(CMMatrix2Dqv* Cinv);
  // Column i < 3 of W divided by sqrt(D(i,i)); 0 for a shape mismatch or a diagonal value
  // that is not positive.
  int w01Normalize(CMMatrix2Dqv* W, const CMMatrix2Dqv* D);
  int w02Srt(CFISrcSnsLf*, CFISrcSnsLf*) { return 0; }
};

class CBeamFormerTime06ActivityIndex : public CBeamFormerTime04Weight {
 public:
  // The trace over min(rows, cols).
  double getActivityIndex4Src(const CMMatrix2Dqv* S) const;
  // activationPatternType non-zero: sum of S(i,i)/N(i,i); 0: trace(S)/trace(N). A zero
  // denominator counts as zeroSubstitute.
  double getActivityIndex4SrcNoiseLC(const CMMatrix2Dqv* S, const CMMatrix2Dqv* N) const;
};

// The power ratios of one voxel (lead field L, sensor x sensor matrices X and Y) into R, the
// fourth matrix of bfData record 0 (components x components). Per-moment forms (perMomentVariant
// non-zero) write the diagonal only; a zero denominator counts as zeroSubstitute.
class CBeamFormerTime07BlockBF : public CBeamFormerTime06ActivityIndex {
 public:
  enum Ratio { kYoverX = 1, kXoverY = 2, kXoverXY = 3 };
  int block11LtCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y);
  int block13LtCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y);
  int block21LtCiL_LtCi2L(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y);
  int block23LtCiL_LtCi2L(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y);
  int block31LtCsL_LtCnxL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y);
  int block33LtCsL_LtCnxL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y);

 protected:
  // R from the m x m products A = L^T X L and B = L^T Y L (kYoverX, kXoverY) or
  // B = L^T X Y L (kXoverXY); matrix = the matrix form. 0 when an inverse fails.
  int ratioFromProducts(Ratio ratio, bool matrix, const double* A, const double* B, int64_t m, double* R) const;
  int blockRatio(Ratio ratio, bool matrix, const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y);
};

// The same kind of ratios from one data matrix B (sensors x samples) and weights, for the
// real-time scans: the numerator is the power of the weighted data, A^T B B^T A with A = W or
// A = X L.
class CBeamFormerTime08PointBF : public CBeamFormerTime07BlockBF {
 public:
  int realTime11WtBtBW_LCnL(const CMMatrix2Dqv* W, const CMMatrix2Dqv* L, const CMMatrix2Dqv* Y, const CMMatrix2Dqv* B);
  int realTime13WtBtBW_LCnL(const CMMatrix2Dqv* W, const CMMatrix2Dqv* L, const CMMatrix2Dqv* Y, const CMMatrix2Dqv* B);
  int realTime21LtCsBtBCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y,
                                 const CMMatrix2Dqv* B);
  int realTime23LtCsBtBCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y,
                                 const CMMatrix2Dqv* B);
  int realTime31WtBtBW_WtWn(const CMMatrix2Dqv* W, const CMMatrix2Dqv* V, const CMMatrix2Dqv* B);
  int realTime33WtBtBW_WtWn(const CMMatrix2Dqv* W, const CMMatrix2Dqv* V, const CMMatrix2Dqv* B);

 protected:
  // R from A (S x m, weights or X L), the data B and the denominator D = L^T Y L (from L and Y)
  // or W^T V (from W and V).
  int pointRatio(bool matrix, const CMMatrix2Dqv* A, bool AisXL, const CMMatrix2Dqv* X, const CMMatrix2Dqv* L,
                 const CMMatrix2Dqv* Y, const CMMatrix2Dqv* W, const CMMatrix2Dqv* V, const CMMatrix2Dqv* B);
};

// The block scans: for every voxel the ratios of the whole window's covariances, written into a
// new image of m + 2 values per voxel (the m ratios, their sum, the natural logarithm of the sum
// of their squares). The image goes to the caller through takeResultImage; a failed scan keeps
// none.
class CBeamFormerTime10BlockScan : public CBeamFormerTime08PointBF {
 public:
  // The host's scan method: 0 bk10 (active over control), 1 bk20 (unit-noise-gain ratio of the
  // active window), any other bk30.
  int bkxGridScanMutiTrl2Cov();
  int bk10GridScan() { return blockScan(10); }
  int bk20GridScan() { return blockScan(20); }
  int bk30GridScan() { return blockScan(30); }

 protected:
  // Before a scan of `kind` (20 needs one time window, the others two): beamformerInit, and
  // enough windows, with "Initializing scan error!" or the window text (twoText, oneText) in a
  // message box when not. The image of m + 2 values a voxel and `slices` slices is then made;
  // false when any of these fails.
  bool scanReady(int kind, const char* twoText, const char* oneText, int64_t slices);

 private:
  int blockScan(int kind);
  int scanVoxels(int kind, const CMMatrix2Dqv& X, const CMMatrix2Dqv& Y, CVolumSourcImagqv& image);
};

// The real-time scans: a preparation makes the inverses and an image of m + 2 values per voxel
// and one slice per sample of the state-0 data (sensorDataT[0]); the caller then computes each
// voxel for its data matrices and writes R where it wants it. Each voxel computation makes the
// weights it reads from that voxel's own lead field.
class CBeamFormerTime11RealTimeScan : public CBeamFormerTime10BlockScan {
 public:
  // The host's scan method: 0 rt10, 1 rt20, any other rt30.
  int rtxgridSrcScanMutiTrl2OneCov();
  int rt10GridPrepare() { return realTimePrepare(10); }
  int rt20GridPrepare() { return realTimePrepare(20); }
  int rt30GridPrepare() { return realTimePrepare(30); }
  // R of voxel v for the data B (sensors x samples) into the fourth matrix of bfData record 0;
  // the last three arguments are not used.
  int rt10aComputVox(int64_t v, const CMMatrix2Dqv* B, int64_t, int&, double*);
  int rt20aComputVox(int64_t v, const CMMatrix2Dqv* B, int64_t, int&, double*);
  int rt30aComputVox(int64_t v, const CMMatrix2Dqv* B, int64_t, int&, double*);

 private:
  int realTimePrepare(int kind);
  int loadVoxel(int64_t v);
};

class CBeamFormerTimeqv : public CBeamFormerTime11RealTimeScan {};
