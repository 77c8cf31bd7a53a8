// The field that a source moment produces at the sensors (the computed field): from the voxel's
// lead field (CMMomToBcmp02Mom_Lfd), through the full forward model (CMMomToBcmp03MomFwd), or
// of the RMS-normalised moment (CMMomToBcmp06MomUnit); CMMomToBcmpqv is the complete class.
#pragma once

#include "outside/matrix/Matrix1D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MForwardqv.h"

#include <cstdint>

class CFISrcSnsLf;
class CMDataForwardqv;

class CMMomToBcmp : public CMForwardqv {
 public:
  CMMomToBcmp() = default;
  // The forward computer, the 64-bit value and the source; the copy's work vector starts empty.
  CMMomToBcmp(const CMMomToBcmp& other);
  CMMomToBcmp& operator=(const CMMomToBcmp& other);
  ~CMMomToBcmp() = default;

  int64_t m_nValue = 0;  // copied with the object, not used here
  CMMatrix1D m_work;
  MAGFIELD m_source{};
};

class CMMomToBcmp02Mom_Lfd : public CMMomToBcmp {
 public:
  // B[i] = sum_j LF_i[j] m[j] over the record's sensors; 0 for a null record.
  int getBcmp4MomLfd01(const CFISrcSnsLf* record, const double* m, double* B) const;
  // The same sum into each sensor's computed field of the record.
  int getBcmp4MomLfd01X(CFISrcSnsLf* record, const double* m) const;
  // For every sensor pair i < j (i ascending, then j): sum_k m[k] (LF_i[k] - LF_j[k]).
  int getBcmpGrd4MomLfd01(const CFISrcSnsLf* record, const double* m, double* g) const;

 private:
  int getBcmp4MomLfd02(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m, double* B) const;
  int getBcmp4MomLfd03(int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF, double** m, double* B) const;
  int getBcmp4MomLfdBmea01(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m, const double* b,
                           double* B) const;
  friend class MomToBcmpPrivateAccess;
};

class CMMomToBcmp03MomFwd : public CMMomToBcmp02Mom_Lfd {
 public:
  // The field of the record's source with moment m (nMnt values: Cartesian for 3, in the
  // record's two tangential directions for 2) at every sensor by the forward model, into the
  // record's computed fields and B; 0 when the forward model fails.
  int getBcmp4MomFwd01(CMDataForwardqv* fwd, CFISrcSnsLf* record, const double* m, double* B);
};

class CMMomToBcmp06MomUnit : public CMMomToBcmp03MomFwd {
 public:
  // m becomes m / sqrt(sum m^2 / nMnt) in place, then B as getBcmp4MomLfd01; 0 (m and B
  // untouched) for a zero moment.
  int getBcmp4MomUnitLfd01(const CFISrcSnsLf* record, double* m, double* B) const;
};

class CMMomToBcmpqv : public CMMomToBcmp06MomUnit {};
