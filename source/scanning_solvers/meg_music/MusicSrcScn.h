// MUSIC scans of the time-domain volume scan: the signal subspace of a sensor covariance, the
// projector onto its complement, per-voxel scores against it, and recursively applied MUSIC
// (RAP-MUSIC) that picks the sources one after the other by their subspace correlation.
//
// rank is the dimension of the signal subspace everywhere (the leading eigenvectors of the
// covariance); the noise subspace is the rest. The covariance is taken as given: data with
// coloured noise should be whitened first, as for any subspace scan.
#pragma once

#include "afx/String.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <vector>

class CFISrcSnsLf;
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

  CMEGVolumLocalqvTimeqv* pipeline = nullptr;  // not owned
  CMMatrix2Dqv covMtx[10];  // the tenth receives the noise projector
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
};

class CMusicSrcScn02MesaBrainStorm : public CMusicSrcScn01Basic {
 public:
  // The noise projector of C (see makeNoiseProjector), the tenth covariance matrix; null on failure.
  CMMatrix2Dqv* _08getMNoisSub(const CMMatrix2Dqv& C);
  CMMatrix2Dqv* _08cCov2NullSubSigs(const CMMatrix2Dqv& C) { return _08getMNoisSub(C); }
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
  // Drivers: the pipeline gives no sensor covariance to scan, so they answer "not available"
  // and attach nothing.
  int gridSrcScan_AllTrl_AllSnsB();
};

class CMusicSrcScn03Ctf : public CMusicSrcScn02MesaBrainStorm {
 public:
  // Slice 0 of image, per voxel: the generalised eigenvalues e_k of (L^T Pn L, L^T L) on the
  // range of L (each 1 - a squared principal cosine); value k = 1 / e_k, value M =
  // -0.5 ln(sum e_k^2), value M + 1 = 1 / min e_k; zeros give 0. Contracts as the b scan.
  int gridSrcScanMUSICc_AllSns01(const CMMatrix2Dqv* Pn, CVolumSourcImagqv* image);
  int gridSrcScan_AllTrl_AllSnsC();
};

class CMusicSrcScnqv : public CMusicSrcScn03Ctf {
 public:
  // The pipeline's match kind 0 runs driver C, any other driver B.
  int gridSrcScan();
};
