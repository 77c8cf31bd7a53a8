// The spectral beamformer: a beamformer over cross-spectral density matrices with its spectral
// inverse data, the eigen-space of a covariance, lead-field scaling, normalisation and beam
// space, and the source power of every voxel at one frequency.
#pragma once

#include "source/meg_beamformer/BeamFormer00.h"

#include <cstdint>
#include <vector>

class CMDataSpctrmInverseqv;

class CBeamFormerSpctm01Data : public CBeamFormer00 {
 public:
  static constexpr int kSettings = 7;
  static constexpr int kCovarianceSelector = 4;  // the fifth setting
  static constexpr int kWorkMatrices = 4;

  // One window of sample or bin indices.
  struct Window {
    int32_t length = 0;
    int32_t first = 0;
    int32_t last = 0;
  };

  CBeamFormerSpctm01Data() = default;
  // Owns its inverse data and eigen-space and points into its host: not copyable.
  CBeamFormerSpctm01Data(const CBeamFormerSpctm01Data&) = delete;
  CBeamFormerSpctm01Data& operator=(const CBeamFormerSpctm01Data&) = delete;
  ~CBeamFormerSpctm01Data();

  // The held spectral inverse data; with create, made first when none is held.
  CMDataSpctrmInverseqv* getInvSpctm(bool create);
  // Holds (and owns from then on) the given data, freeing the data held before; 1.
  int setInvSpctm(CMDataSpctrmInverseqv* data);
  // Stores the windows [first1, last1] and [first2, last2]; 0.
  int setControlWindow(int32_t first1, int32_t last1, int32_t first2, int32_t last2);
  int setActiveWindow(CMDataSpctrmInverseqv*) { return 1; }
  // Frees the covariance array, the four work matrices and the beam-space weights; 1.
  int cleanWorkMatrix();
  // Frees the eigen-space matrices S and E; 1.
  int cleanEigSpcMtrx();
  // The lead-field data filter of the virtual sensors (CVirtualSns08Filter::filtData4LeadField).
  static int filtData4LeadField(double** lf, double** data, double** out, int n, int rows, int column);

  int32_t settings[kSettings] = {0, 0, 0, 0, 0, 0, 0};
  // The covariance (or real cross-spectral density) matrices the caller fills; the fifth
  // setting chooses the one the beam space and the source scan use.
  std::vector<CMMatrix2Dqv> covArray;
  CMMatrix2Dqv* eigenS = nullptr;  // owned: the diagonal weights of eigenSpace
  CMMatrix2Dqv* eigenE = nullptr;  // owned: their product with the decomposition
  Window control1;
  Window control2;
  CMMatrix2Dqv workMatrix[kWorkMatrices];
  // The weights Ud (Ud^T C Ud)^-1 of the last beam space (sensors x its dimension).
  CMMatrix2Dqv beamspaceWeights;
  // The source power of every voxel from the last scan.
  std::vector<double> sourcePower;

 protected:
  CMDataSpctrmInverseqv* m_invSpctm = nullptr;  // owned
};

class CBeamFormerSpctm02Covariance : public CBeamFormerSpctm01Data {
 public:
  // Decomposes C = U w V^T and holds S (S(0,0) = 0, 1/w(i) below the cut K of the second
  // derived setting, w(i) from K on) and E = V S U^T; 0 (and none held) when C is empty or
  // not finite.
  int eigenSpace(const CMMatrix2Dqv* C);
};

class CBeamFormerSpctm03Leadfield : public CBeamFormerSpctm02Covariance {
 public:
  // Multiplies L by lfFactor; 0 for an empty L.
  int processLeadfield(CMMatrix2Dqv* L) const;
  // Divides every column of L by its sum of squares; a zero column stays zero. 0 for an
  // empty L.
  int normalizeLeadfield(CMMatrix2Dqv* L) const;
  // The beam space of L: the leading left singular vectors Ud whose singular values reach 90 %
  // of their sum, and the weights Ud (Ud^T C Ud)^-1 for the selected covariance C into
  // beamspaceWeights. L is not changed. 0 when L is empty or not finite, the selection is out
  // of range, C is not sensors x sensors or Ud^T C Ud is singular.
  int leadfieldBeamspace(const CMMatrix2Dqv* L);
  // The number of beam-space vectors of the last leadfieldBeamspace.
  int64_t beamspaceDimension() const { return beamspaceWeights.m_nCols; }
};

class CBeamFormerSpctm04Weight : public CBeamFormerSpctm03Leadfield {
 public:
  // Column i < 3 of W divided by sqrt(D(i,i)); 0 for a shape mismatch or a diagonal value
  // that is not positive.
  int weightNormalize(CMMatrix2Dqv* W, const CMMatrix2Dqv* D) const;
  int getWs3_nutLCMV(CMMatrix2Dqv*, void*) { return 1; }
  int getW3s_HtCiH_HtCi(CMMatrix2Dqv*, void*) { return 0; }
  int getWs3_CiB_BtCiB_i(CMMatrix2Dqv*, void*) { return 0; }
};

class CBeamFormerSpctm06ActivityIndex : public CBeamFormerSpctm04Weight {
 public:
  // The trace over min(rows, cols).
  double getActivityIndex4Src(const CMMatrix2Dqv* S) const;
  // activationPatternType non-zero: sum of S(i,i)/N(i,i); 0: trace(S)/trace(N). A zero
  // denominator counts as zeroSubstitute.
  double getActivityIndex4SrcNoiseLC(const CMMatrix2Dqv* S, const CMMatrix2Dqv* N) const;
  CMMatrix2Dqv* getBtCiB_i(CMMatrix2Dqv*, void*) { return nullptr; }
};

class CBeamFormerSpctm07BlockTimeSrc : public CBeamFormerSpctm06ActivityIndex {
 public:
  double doBeamform_BlockTime() { return 0.0; }
  double getWt01CiL_LtCiL() { return 0.0; }
  double pseudoT() { return 0.0; }
  double pseudoZ() { return 0.0; }
  double sourcePowerLCLi() { return 0.0; }
  double sourcePureLCLi_LtL() { return 0.0; }
  double sourceWtCW() { return 0.0; }
};

class CBeamFormerSpctm08RealTimeSrc : public CBeamFormerSpctm07BlockTimeSrc {
 public:
  // The virtual-sensor value of one sample, as CVirtualSns08Filter computes it with the same
  // vsMean, vsSquare and vsNormalize settings.
  double filterSensorDataS3(const CMMatrix2Dqv* W, const double* b, int n) const;
  double filterSensorData3S(const CMMatrix2Dqv* W, const double* b, int n) const;
  int doRealTimeData2SourceVolume_HCHHC(CMMatrix2Dqv*, void*) { return 1; }
  int doRealTimeData2SourceVolume_CBBCB(CMMatrix2Dqv*, void*) { return beamformerType == 8 ? 1 : 0; }
};

class CBeamFormerSpctm09SourceScan : public CBeamFormerSpctm08RealTimeSrc {
 public:
  int initBeamformer() { return 1; }
  int cleanBeamformerData() { return 1; }
  int bk30aComputVox() { return 1; }
  int rt10aComputVox() { return 0; }
};

class CBeamFormerSpctmqv : public CBeamFormerSpctm09SourceScan {
 public:
  // The source power of every voxel of the spectral inverse data for the selected real
  // cross-spectral density C: with Ci = (C + kLoading tr(C)/n I)^+ on the rank subspace of C
  // and the unit-gain weights W = Ci L (L^T Ci L)^+ of the voxel's lead field L, the power is
  // trace(W^T C W). Into sourcePower; 1 for beamformer types 0 to 4 and 6 when every voxel was
  // computed, 0 for the other types, without inverse data or covariance, or for a voxel whose
  // sensors do not match the covariance (sourcePower then empty).
  int scanSource();
};
