// The wave beamformer for channel-by-channel data: per voxel and time point the coherence
// matrix of the voxel's sensors, the source orientation from its loaded inverse, and the
// computed-field coherence b b^T of the oriented source, normalised.
#pragma once

#include "outside/matrix/Matrix2D.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"
#include "source/solver_core/meg/MCovPos2Mom.h"

#include <cstdint>

class CMDataTimeInverseqv;
class CMDTrialqv;
class CMEGCxcSrcPrcsqv;
class CSnsCohDataqv;
class CSnsCohFaceqv;

class CWaveBeamform : public CMCovPos2Momqv {
 public:
  static constexpr int kClasses = 3;  // 0 active, 1 control, 2 result
  static constexpr int kCovarianceOperator = 8;  // the coherence data's operator of covariances

  CWaveBeamform() = default;
  // Owns its voxel store and points into its host: not copyable.
  CWaveBeamform(const CWaveBeamform&) = delete;
  CWaveBeamform& operator=(const CWaveBeamform&) = delete;
  ~CWaveBeamform();

  int initWaveBeamform(CMEGCxcSrcPrcsqv* h) { return host = h, 1; }
  // The beamformer's voxel lead-field store; with create, made first when none is held.
  CMDataTimeInverseqv* getOwnInverse(bool create);

  CSrcSnsCxcMatchqv patternMatch;            // measured against computed coherence
  CMEGCxcSrcPrcsqv* host = nullptr;          // not owned
  CMDataTimeInverseqv* ownInverse = nullptr;  // owned
  CMMatrix2Dqv cxcMatrix[kClasses];         // the measured coherence of a time point
  CMMatrix2Dqv cxcInverse[kClasses];        // its loaded inverse
  CMMatrix2Dqv cxcInverseSquare[kClasses];  // the square of that inverse
  CMMatrix2Dqv bcmpCxc[kClasses];           // the computed-field coherence
  CMMatrix2Dqv voxelLfMatrix;               // the current voxel's lead field
  int matchClass = 0;
  // Per class the RMS divisor of the class data it was found for: the coherence values are
  // divided as they are read, the user's data stay as they are.
};

class CWaveBeamform01Prcs : public CWaveBeamform {};
class CWaveBeamform02Fwd : public CWaveBeamform01Prcs {};
class CMDataForwardqv;

class CWaveBeamform03Inv : public CWaveBeamform02Fwd {
 public:
  // The beamformer's voxel store from the host's forward data by the store's beam mode (a new
  // store has mode 2): 0 all sensors, 1 the strongest, 3 the largest of the active lead field,
  // 2, 4 and 5 normal and vector sensors; above 5 or without forward data 0.
  int fwdVoxSnsLf2InvsVoxSnsLf();
  // Every record a full copy of its forward record.
  int _22setInvVxlSnsLf4AllFwd();
  // The total-sensors count (at most the forward sensors) of largest |lead field| of one
  // component; null pointers mean the host's forward data and the own store.
  int _22setInvVxlSnsLf4BeamLf1Fwd(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t component);
  // The total-sensors count of largest lead-field strength.
  int _22setInvVxlSnsLf4BeamLfnFwd();
  // The N strongest sensors, then per component the K of largest |lead field| not chosen yet:
  // P K + N sensors per record, each sensor once; 0 when the forward data hold fewer.
  int _22setInvVxlSnsLf4BeamLfnxFwd();
  int _22setInvVxlSnsLf4BeamLfnxFwd(int mode);

 private:
  // Checks the forward data, the memory, sizes the store for perRecord sensors and copies the
  // source information of every forward record.
  int prepareStore(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t perRecord, int mode);
  template <class Key>
  int copyLargest(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t k, Key key);
};

class CWaveBeamform04TrlCxc : public CWaveBeamform03Inv {
 public:
  // Classes 0 and 2 check the host's active window, class 1 its control window, through the
  // facade; 0 for a null facade or another class.
  int checkSelect4Class(CSnsCohFaceqv* face, int cls) const;
  // The host's window check (active count, scan step, equal control count).
  int checkdata4srcscan();
  // The trial's time coherence facade becomes the host's; 0 without it or the class data. The
  // data must be of MEG sensors (chnlTypeID 1) and the forward data must hold a first voxel
  // record. With full, for every forward sensor i the trial channel of the data's row i and
  // column i (rowChannel, colChannel) must be the trial channel (chnlID) of entry i of the
  // first forward record, and the forward channel set's measuring count must equal the data's
  // row and column counts; a mismatch clears the host's facade.
  int checkMatch4TrlCxC_SrcLfdCxC(CMDTrialqv* trial, int cls, bool full);
  // The trial's time coherence facade becomes the host's; the class data's normRMS (the data
  // divided by their RMS, normalised and rmsDivisor set). 0 without facade or data.
  int normTrlChnlCxc(CMDTrialqv* trial, int cls);
};

class CWaveBeamform06Mom : public CWaveBeamform04TrlCxc {
 public:
  // The trial check (checkMatch4TrlCxC_SrcLfdCxC) and, with the host's normalise flag, the
  // class data's RMS normalisation (normTrlChnlCxc).
  int _07bCheckSetTrlCxcData4MomBcm(CMDTrialqv* trial, int cls, bool full);
  // The coherence facade of the trial becomes the host's; cxcMatrix of the class is the n x n
  // coherence of the voxel's n sensor channels at the window's start + t (voxel -1: the
  // store's current voxel), cxcInverse = (C + 0.05 tr(C)/n I)^+ on the rank subspace of C and
  // cxcInverseSquare its square. 0 without store or voxel (the host's facade then stays), then
  // without facade (the host's becomes null), class data, a sensor channel the data do not
  // hold, a time outside the data or an inversion that fails.
  int _07cPickSrcSnsCxc2MCovCxc(CSnsCohFaceqv* face, int cls, int64_t voxel, int64_t t);
  // The same on the trial's time coherence facade; 0 without a trial or facade.
  int _07cPickSrcSnsCxc2MCovCxc(CMDTrialqv* trial, int cls, int64_t voxel, int64_t t);
  // The voxel's orientation into its record (srcDipole.mom): with the host's scan method
  // non-zero the unit-noise-gain maximum-power orientation of the class's inverses, with 0 the
  // top generalised eigenvector of (L^T Ci L, L^T Ci^2 L) for two or three components.
  int computeSrcMom(int64_t voxel, int64_t t, int cls);
};

class CWaveBeamform07Bcmp : public CWaveBeamform06Mom {
 public:
  // b = L o of the oriented source (o its orientation in the record's components) and
  // bcmpCxc of the class = b b^T, then normBcmp; 1 when that succeeds. The host's class data
  // must hold covariances (operator index 8): b b^T is compared with them.
  int computeSrcBcmpCxc(int64_t voxel, int64_t t, int cls);
  // bcmpCxc of the class divided by the root mean square of its elements; 0 for an empty
  // matrix or a zero mean square.
  int normBcmp(int64_t t, int cls);
};

class CWaveBeamform08SA01LfPk : public CWaveBeamform07Bcmp {
 public:
  using ImagingMethod = int (CWaveBeamform08SA01LfPk::*)(int64_t, int64_t, int&, double*);
  int _08eLfddPickSnsSpctmSI(int64_t voxel, int64_t t, int& count, double* out) {
    return (this->*imagingMethod)(voxel, t, count, out);
  }
  // 1 when the store has sensors and the host's amplitude matcher takes that many pick
  // entries (checkInitPickData(n, -1)); 0 otherwise.
  int _08aCheckInitLfdPickSns();
  // The channel-by-channel matcher's selected three measures of cxcMatrix against bcmpCxc of
  // matchClass into out (at least 3 slots in count), count := 3; 1 when it measured, 0 for
  // another class, another shape or fewer slots.
  int lfdPickSnsSpctmGof(int64_t voxel, int64_t t, int& count, double* out);

  ImagingMethod imagingMethod = &CWaveBeamform08SA01LfPk::lfdPickSnsSpctmGof;
};

class CWaveBeamformqv : public CWaveBeamform08SA01LfPk {};
