// MUSIC scans of the time-domain volume scan: the signal subspace of a sensor covariance, the
// projector onto its complement, per-voxel scores against it, and recursively applied MUSIC
// (RAP-MUSIC) that picks the sources one after the other by their subspace correlation.
//
// rank is the dimension of the signal subspace everywhere (the leading singular vectors or the
// eigenvectors of largest magnitude of the covariance); the noise subspace is the rest, in the
// SVD and in the eigen-decomposition paths alike. The covariance is taken as given: data with
// coloured noise should be whitened first, as for any subspace scan.
#pragma once

#include "afx/String.h"
#include "dsp/algebra/DataSvd.h"
#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <vector>

class CFISrcSnsLf;
class CMDTrialqv;
class CMDataTimeInverseqv;
class CMEGVolumLocalqvTimeqv;
class CVolumSourcImagqv;

class CMusicSrcScn {
 public:
  CMusicSrcScn() = default;
  CMusicSrcScn(const CMusicSrcScn&) = default;
  CMusicSrcScn& operator=(const CMusicSrcScn&) = default;
  ~CMusicSrcScn() { _cleanSnsTimCovMtx(); }

  // rank within 1 .. sensors - 1 of the pipeline's selected inverse data; 0 without it.
  int _08aCheckMUSICrank();
  int _cleanSnsTimCovMtx();
  int _07bInitSnsTimCovMtx() { return 1; }
  // The pipeline keeps no sensor covariance of a trial: null.
  CMMatrix2Dqv* _11getCov4SnsTimData() { return nullptr; }
  int _99addSamMultiTrl2CrntOWkTrl(CVolumSourcImagqv*) { return 1; }
  // The zeroed image of T slices with moments + 2 values per voxel on the selected inverse
  // data's grid, made as the cube scans' images (with their messages); null on failure.
  CVolumSourcImagqv* _09cInitStorage4MUSIC(int64_t T);
  // The pipeline's lead fields, moments and data check in the scan's order, then the working
  // matrices sized for its sensors S and moments M; 1 when all succeed.
  int _Music02CtfInit();
  int _Music02CtfClean();

  CMEGVolumLocalqvTimeqv* pipeline = nullptr;  // not owned
  CMMatrix2Dqv covMtx[10];  // the tenth receives the noise projector
  CDataSvdqv svdData;       // the last decomposition of a covariance
  CMMatrix2Dqv P;           // sensors x sensors: the noise basis (signal columns 0)
  CMMatrix2Dqv projA;       // sensors x moments, or noise coordinates x moments
  CMMatrix2Dqv projB;       // sensors x moments: the projected lead field
  CMMatrix2Dqv momentGram;  // moments x moments
  CMMatrix2Dqv eigenVectors;  // sensors x sensors, columns
  CMMatrix1Dqv eigenValues;   // in the decomposition's order
  CMMatrix1Dqv sortedMagnitudes;  // |eigenvalues|, largest first
  CMMatrix1Dqv perMoment;
  double threshold = 0.0;    // the smallest magnitude counted as signal
  CMMatrix2Dqv signalBasis;  // sensors x rank: the leading eigenvectors of the last covariance
  int64_t rank = 8;
  CString lastError;
};

class CMusicSrcScn01Basic : public CMusicSrcScn {
 public:
  // signalBasis := the rank leading eigenvectors of the symmetric C and the tenth covariance
  // matrix := I - Us Us^T. 0 (lastError) for an empty or non-square C, a rank outside
  // 1 .. sensors - 1 or a failed decomposition.
  int makeNoiseProjector(const CMMatrix2Dqv& C);
  // The subspace correlation of a voxel's lead field (sensors x moments, moments of relative
  // singular value below 1e-6 left out) with the columns of basis: the largest cosine of a
  // principal angle, in 0 .. 1; orientation (moments values, unit) of the best-fitting dipole
  // when not null. 0 for a record without values.
  static double subspaceCorrelation(const CFISrcSnsLf& record, const CMMatrix2Dqv& basis, double* orientation);
  // SVD path: P := the noise basis of C (its columns rank .. S - 1 the singular vectors of C,
  // the signal columns 0), the tenth covariance matrix := P P^T = I - Us Us^T, projA := the
  // record's lead field, projB := P P^T projA. 0 (lastError) when a step fails.
  int music02Cov2MomBcmp(const CFISrcSnsLf* record, const CMMatrix2Dqv& C, int64_t n);
  // Eigen path with the same rank: eigenvectors of C, magnitudes sorted, threshold := the rank-th
  // largest magnitude; every eigenvector of at least that magnitude is zeroed, leaving the noise
  // eigenvectors En; projA := En^T L, projB := En projA. 0 when the decomposition fails.
  int music03Cov2MomBcmp(const CFISrcSnsLf* record, const CMMatrix2Dqv& C, int64_t n);
  // music03Cov2MomBcmp, then values[s] := the sum over the moments of projB[s].
  int musicCov2Bcmp(const CFISrcSnsLf* record, const CMMatrix2Dqv& C, double* values);

 protected:
  // The eigenvectors of C into eigenVectors with the signal ones (the rank of largest
  // magnitude, ties included) zeroed; eigenValues, sortedMagnitudes and threshold set.
  int noiseEigenvectors(const CMMatrix2Dqv& C);
};

class CMusicSrcScn02MesaBrainStorm : public CMusicSrcScn01Basic {
 public:
  // The noise projector of C (see makeNoiseProjector), the tenth covariance matrix; null on failure.
  CMMatrix2Dqv* _08getMNoisSub(const CMMatrix2Dqv& C);
  CMMatrix2Dqv* _08cCov2NullSubSigs(const CMMatrix2Dqv& C) { return _08getMNoisSub(C); }
  // Per voxel, from its lead field L alone: Q := I - the first min(rank, moments) left singular
  // vectors' projector, sum := the sum of all entries of Q L, value 0 of the voxel's block in
  // slice 0 := -0.5 ln(sum) (0 for a negative sum). C must hold data. 0 without image or inverse
  // data, or for an image that does not hold the voxels.
  int gridSrcScanMUSICb_BemSns02(CMDTrialqv* trial, CVolumSourcImagqv* image, const CMMatrix2Dqv* C, int flag,
                                 CMMatrix2Dqv* Q);
  // Slice 0 of image, per voxel v (moments M): value k = 1 / ratio_k with ratio_k =
  // |Pn l_k|^2 / |l_k|^2, value M = -0.5 ln(sum ratio_k^2), value M + 1 = 1 / min ratio_k; a
  // zero ratio, sum or minimum gives 0. 0 without Pn, image or inverse data, or when the image
  // does not hold the voxels with M + 2 values.
  int gridSrcScanMUSICb_AllSns02(const CMMatrix2Dqv* Pn, CVolumSourcImagqv* image);
  // Recursively applied MUSIC on the covariance C with rank sources: each step takes the voxel
  // of highest subspace correlation with the (projected) signal subspace, then projects the
  // found topographies out of the lead fields and the subspace. found and correlation receive
  // one entry per step. 0 (lastError) without inverse data or when the projector fails.
  int rapMusic(const CMDataTimeInverseqv& inv, const CMMatrix2Dqv& C, std::vector<int64_t>& found,
               std::vector<double>& correlation);
  // Drivers: "MUSCI is scanning sources:", the set-up and a one-slice image; the pipeline
  // gives no sensor covariance to scan, so they end with their error text and 0, attaching
  // nothing (the image is freed).
  int gridSrcScan_AllTrl_AllSnsB();

 protected:
  int driver(const char* error);
};

class CMusicSrcScn03Ctf : public CMusicSrcScn02MesaBrainStorm {
 public:
  // Slice 0 of image, per voxel: the generalised eigenvalues e_k of (L^T Pn L, L^T L) on the
  // range of L (each 1 - a squared principal cosine); value k = 1 / e_k, value M =
  // -0.5 ln(sum e_k^2), value M + 1 = 1 / min e_k; zeros give 0. Contracts as the b scan.
  int gridSrcScanMUSICc_AllSns01(const CMMatrix2Dqv* Pn, CVolumSourcImagqv* image);
  // The noise eigenvectors of C loaded on its diagonal with 0.05 of its mean eigenvalue when
  // its smallest singular value lies below that (the load moves no eigenvector), into the tenth
  // covariance matrix (signal columns 0); null when a decomposition fails.
  CMMatrix2Dqv* _12getSigNosRnk4Cov(const CMMatrix2Dqv& C);
  // The c scan with the projector of C: per voxel A := Pn^T L, B := Pn A and G := B^T L into
  // the given matrices, and value 0 of the voxel's block in slice 0 := 1 / f with f the smaller
  // of the first two generalised eigenvalues of (G, L^T L) on the range of L (0 when f is 0).
  int gridSrcScanMUSICc_BemSns01(CMDTrialqv* trial, CVolumSourcImagqv* image, const CMMatrix2Dqv* C, CMMatrix2Dqv* A,
                                 CMMatrix2Dqv* B, CMMatrix2Dqv* G);
  int gridSrcScan_AllTrl_AllSnsC();
  ~CMusicSrcScn03Ctf() { _Music02CtfClean(); }
  CMusicSrcScn03Ctf() = default;
  CMusicSrcScn03Ctf(const CMusicSrcScn03Ctf&) = default;
  CMusicSrcScn03Ctf& operator=(const CMusicSrcScn03Ctf&) = default;
};

class CMusicSrcScnqv : public CMusicSrcScn03Ctf {
 public:
  // The pipeline's match kind 0 runs driver C, any other driver B.
  int gridSrcScan();
};
