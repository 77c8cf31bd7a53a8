// The orientation of a source at one voxel from sensor covariances and the voxel's lead field
// (CMCovPos2Mom, CMCovPos2Momqv), written as the moment direction of the voxel's record.
//
// The orientation o maximises o^T A o / o^T B o with A = L^T C1 L and B = L^T C2 L: the top
// generalised eigenvector. A lead field without full column rank (a 3-component MEG lead field
// in a sphere, whose radial dipole is silent) is reduced to the basis of its range first, so
// the orientation lies in the plane the sensors see instead of failing or exploding.
#pragma once

#include "source/solver_core/basic/MInverse.h"

class CFISrcSnsLf;

class CMCovPos2Mom : public CMCovPos {
 public:
  // C1, C2 nSns x nSns, L nSns x 3: the unit orientation into the record. 0 (record
  // unchanged) when B is not positive definite on the range of L or a step fails.
  int _s08Cov2SrcOrnXYZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L, CFISrcSnsLf* record);
  // L nSns x 2 in the record's two tangential directions t1, t2: the orientation
  // v0 t1 + v1 t2 (not normalised) from the closed-form 2 x 2 generalised eigenvector.
  int _s08Cov2SrcOrnXZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L, CFISrcSnsLf* record);

  // Relative size below which a singular value of L counts as zero.
  static constexpr double kRankCut = 1e-9;

 protected:
  // The top generalised eigenvector of (A, B) on the range of L (nCmp columns), as a unit
  // vector in the components of L; false when B is not positive definite there.
  bool topOrientation(const CMMatrix2Dqv& L, const CMMatrix2Dqv& C1, const CMMatrix2Dqv* C2, double* o);
};

class CMCovPos2Momqv : public CMCovPos2Mom {
 public:
  // The orientation of a beamformer at the voxel from the inverse covariance Cinv and, when
  // given, its square Cinv2 (L nSns x nCmp): with Cinv2 the unit-noise-gain maximum-power
  // orientation, the top generalised eigenvector of (L^T Cinv L, L^T Cinv2 L); without it
  // the unit-gain maximum-power orientation, the eigenvector of L^T Cinv L with the smallest
  // eigenvalue. A unit vector (in Cartesian axes for 2 tangential components); 0 on failure.
  int _s09Cov2SrcOrn(const CMMatrix2Dqv* Cinv, const CMMatrix2Dqv* Cinv2, const CMMatrix2Dqv* L,
                     CFISrcSnsLf* record);
};
