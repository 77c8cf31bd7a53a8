// CEInverseqv: the EEG inverse operator chain, the MEG chain's twin over electrode lead fields.
// Once per voxel it prepares an operator from the voxel's record (timDat01SetSrcSnsLfd4mom) and
// keeps it in that record; per sample it applies it to the measured potentials
// (timDat02GetMom4LfdBmea). Types: 0 direct lead-field inverse (the type a new EEG operator
// starts with), 1 SVD with relative cut-off, 2 LU (QR for a lead field that is not square),
// 3 QR. Also potentials from moments and orientations from covariances.
//
// One object serves one thread at a time: the LU and QR steps use its work storage.
#pragma once

#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "outside/matrix/Matrix1D.h"
#include "source/solver_core/basic/MInverse.h"
#include "source/solver_core/meg/MCovPos2Mom.h"

#include <cstdint>

class CDlgEegInverseSettings;
class CFISrcElectrodeLf;
class CWnd;
class CEDataTimeInverseqv;
class CMeDataForwardqv;

class CEInverse01ManualMatch : public CMInverse {
 public:
  // As the MEG operator: per source the lattice orientation whose potentials, scaled to the
  // measured range, leave the least squared error.
  int moment4LeadfieldBmeaOptimal_RotateMatch(int64_t nSns, int64_t nSrc, double** LF, const double* b, double* m);

  CEDataTimeInverseqv* m_pInvData = nullptr;  // not owned
  CMeDataForwardqv* m_pFwdData = nullptr;     // not owned
};

class CEInverse02LfdInv : public CEInverse01ManualMatch {
 public:
  int _01LfdInvFI_SrcSnsLfd2H(CFISrcElectrodeLf* record);
  int _02LfdInvFI_HBmea2Mom(const CFISrcElectrodeLf* record, const double* b, double* m) const;
  // LF: nSns rows of nSrc nCmp values; m receives nSrc nCmp values.
  int invLfdBmea2moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m);
};

class CEInverse03aSvd : public CEInverse02LfdInv {
 public:
  int _01svdFI_SrcSnsLfd2uwv(CFISrcElectrodeLf* record);
  int _02svdFI_uwvBmea2Mom(const CFISrcElectrodeLf* record, const double* b, double* m) const;
  // The minimum-norm least-squares moments of a lead field of any shape with the same cut.
  int svdSrcSnsLfdBmeas2Moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m);
  // All voxels of a store at once; m receives voxel count x nMnt values, voxel after voxel.
  int svdDataInvTimBmea2Moment(CEDataTimeInverseqv* data, const double* b, double* m);

 private:
  // The electrode-pair and data-block SVD variants of the MEG operator.
  int _11svdFI_SrcSnsLfd2uwvGrd(CFISrcElectrodeLf* record);
  int _12svdFI_uwvBmea2MomGrd(const CFISrcElectrodeLf* record, const double* b, double* m) const;
  int _x11svdFI_timSnsData2uwv(int64_t nSns, int64_t nTim, double** data);
  int _x12svdFI_uwvSnsLf2Mom(const CFISrcElectrodeLf* record, double* m) const;
  friend class InversePrivateAccess;
};

class CEInverse03bLud : public CEInverse03aSvd {
 public:
  int _01LuFI_SrcSnsLfd2Lu(CFISrcElectrodeLf* record);
  int _02LuFI_LuBmea2Mom(CFISrcElectrodeLf* record, const double* b, double* m);
};

class CEInverse03cQrd : public CEInverse03bLud {
 public:
  int _01QrFI_SrcSnsLfd2Qr(CFISrcElectrodeLf* record);
  int _02QrFI_QrBmea2Mom(CFISrcElectrodeLf* record, const double* b, double* m);
};

class CEInverse04OptmConsLineInv : public CEInverse03cQrd {
 public:
  // G (nSrc x nSns) = A^T (A A^T + lambda I)^-1.
  int oclim_solve02(int64_t nSrc, int64_t nSns, double** A, double lambda, double** G);
  // G = (Cs A^T + D)(A Cs A^T + A D + (A D)^T + Cn)^-1, the whole Cn; D and Cn may be null.
  int oclim_solve03(int64_t nSrc, int64_t nSns, double** A, double** Cs, double** Cn, double** D, double** G);
};
class CEInverse06SamKen : public CEInverse04OptmConsLineInv {};
class CEInverse08Other : public CEInverse06SamKen {};

class CEInverse09Operator : public CEInverse08Other {
 public:
  CEInverse09Operator() { m_nInvType = kDirect; }
  // The operator of the current type; 0 on failure and for a type outside 0 to 3.
  int timDat01SetSrcSnsLfd4mom(CFISrcElectrodeLf* record);
  // The moment of the current type; 0 on failure and for a type outside 0 to 3.
  int timDat02GetMom4LfdBmea(CFISrcElectrodeLf* record, const double* b, double* m);
};

class CEInverseqv : public CEInverse09Operator {
 public:
  CEInverseqv() = default;
  // The operator's settings; the copy has no settings dialog of its own.
  CEInverseqv(const CEInverseqv& other);
  CEInverseqv& operator=(const CEInverseqv& other);
  // Closes and frees the settings dialog.
  ~CEInverseqv();

  int setupMtxInvs();
  int setupSVD();
  // The modeless "EEG or ECoG Inverse Settings" dialog for data and fwd (made on first use and
  // reused); 1, or 0 when the window cannot be made.
  int showDlgInvSettings(CEDataTimeInverseqv* data, CMeDataForwardqv* fwd, CWnd* wnd);
  CDlgEegInverseSettings* getDlgInvSettings() const { return m_pDlgSettings; }

 private:
  CDlgEegInverseSettings* m_pDlgSettings = nullptr;  // owned
};

// Potentials from moments: through the lead field (02Mom_Lfd), through the EEG forward model
// (02MomFwd), of the RMS-normalised moment (06MomUnit).
class CEMomToEcmp : public CEegForwardqv {
 public:
  CEMomToEcmp() = default;
  CEMomToEcmp(const CEMomToEcmp&) = delete;
  // The forward model's settings, the 64-bit value and the source.
  CEMomToEcmp& operator=(const CEMomToEcmp& other);

  int64_t m_nValue = 0;
  CMMatrix1D m_work;  // the object's own; an assignment keeps it
  ELECT_POTENT m_source{};
};

class CEMomToEcmp02Mom_Lfd : public CEMomToEcmp {
 public:
  // E[i] = sum_j LF_i[j] m[j] over the record's electrodes; 0 for a null record.
  int getBcmp4MomLfd01(const CFISrcElectrodeLf* record, const double* m, double* E) const;
  // The same sum into each electrode's computed potential of the record.
  int getBcmp4MomLfd01X(CFISrcElectrodeLf* record, const double* m) const;
  // For every electrode pair i < j (i ascending, then j): sum_k m[k] (LF_i[k] - LF_j[k]).
  int getBcmpGrd4MomLfd01(const CFISrcElectrodeLf* record, const double* m, double* g) const;

 private:
  int getBcmp4MomLfd02(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m, double* E) const;
  int getBcmp4MomLfd03(int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF, double** m, double* E) const;
  int getBcmp4MomLfdBmea01(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m, const double* b,
                           double* E) const;
  friend class MomToEcmpPrivateAccess;
};

class CEMomToEcmp02MomFwd : public CEMomToEcmp02Mom_Lfd {
 public:
  // The potential of the record's source with moment m (Cartesian for 3 components, in the
  // record's two tangential directions for 2) by the EEG forward model, into the record's
  // computed potentials and E; 0 when the model fails.
  int getBcmp4MomFwd01(CMeDataForwardqv* fwd, CFISrcElectrodeLf* record, const double* m, double* E);
};

class CEMomToEcmp06MomUnit : public CEMomToEcmp02MomFwd {
 public:
  // m becomes m / sqrt(sum m^2 / nMnt) in place, then E through the lead field; 0 (m and E
  // untouched) for a zero moment.
  int getBcmp4MomUnitLfd01(const CFISrcElectrodeLf* record, double* m, double* E) const;
};

class CEMomToEcmpqv : public CEMomToEcmp06MomUnit {};

// The source orientation at a voxel from electrode covariances and its lead field: the MEG
// solvers' arithmetic (top generalised eigenvector on the range of the lead field), written as
// the moment direction of the electrode record.
class CECovPos2Mom : public CMCovPos2Momqv {
 public:
  int _s08Cov2SrcOrnXYZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L,
                        CFISrcElectrodeLf* record);
  int _s08Cov2SrcOrnXZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L,
                       CFISrcElectrodeLf* record);
  int _s09Cov2SrcOrn(const CMMatrix2Dqv* Cinv, const CMMatrix2Dqv* Cinv2, const CMMatrix2Dqv* L,
                     CFISrcElectrodeLf* record);
};

class CECovPos2Momqv : public CECovPos2Mom {};
