// CMInverseqv: the MEG inverse operator chain. Once per voxel it prepares an operator from the
// voxel's lead-field record (timDat01SetSrcSnsLfd4mom) and stores it in that record; per
// sample it applies it to the measured field (timDat02GetMom4LfdBmea). Types: 0 direct
// lead-field inverse, 1 SVD with relative cut-off, 2 LU (QR for a lead field that is not
// square), 3 QR. Also whole-problem solvers, a brute-force orientation match, the optimal
// constrained linear inverse in two forms and the settings dialogs.
//
// A 3-component MEG lead field in a sphere has rank 2 (the radial dipole is silent): types 0
// and 1 give the minimum-norm solution on its range (the tangential solution); LU and QR
// refuse a rank-deficient field (0) instead of returning a huge or arbitrary moment.
//
// One object serves one thread at a time: the LU and QR steps and the whole-problem solvers
// use its work storage. The type 0 and type 1 apply steps read only the record.
#pragma once

#include "source/solver_core/basic/MInverse.h"

#include <cstdint>

class CDlgInverseSettings;
class CFISrcSnsLf;
class CMDataForwardqv;
class CMDataTimeInverseqv;
class CWnd;

class CMInverse01ManualMatch : public CMInverse {
 public:
  CMInverse01ManualMatch() { m_nInvType = kSvd; }

  // LF: nSns rows of 3 nSrc values; m: 3 nSrc values. Per source the orientation on the
  // lattice -1, -0.875, ..., 1 (17 values per axis) whose field, scaled to the measured range,
  // leaves the least squared error; 1, or 0 for bad arguments or no memory.
  int moment4LeadfieldBmeaOptimal_RotateMatch(int64_t nSns, int64_t nSrc, double** LF, const double* b, double* m);

  CMDataTimeInverseqv* m_pInvData = nullptr;  // not owned
  CMDataForwardqv* m_pFwdData = nullptr;      // not owned
};

class CMInverse02LfdInv : public CMInverse01ManualMatch {
 public:
  // H (nMnt x nSns) = the inverse of the record's lead field (pseudo-inverse unless square)
  // into the record's inverse slot; 0 when sizing or inverting fails or H is all zero.
  int _01LfdInvFI_SrcSnsLfd2H(CFISrcSnsLf* record);
  // m = H b; 0 without H.
  int _02LfdInvFI_HBmea2Mom(const CFISrcSnsLf* record, const double* b, double* m) const;
  // LF: nSns rows of nSrc nCmp values; m receives nSrc nCmp values.
  int invLfdBmea2moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m);
};

class CMInverse03aSvd : public CMInverse02LfdInv {
 public:
  // The record's SVD with the facade's relative cut-off (singular values below cut x largest
  // become 0); 0 when the decomposition fails or every value is cut.
  int _01svdFI_SrcSnsLfd2uwv(CFISrcSnsLf* record);
  // m = V diag(1/w) U^T b over the kept values; m zeroed and 0 without a valid SVD.
  int _02svdFI_uwvBmea2Mom(const CFISrcSnsLf* record, const double* b, double* m) const;
  // The minimum-norm least-squares moments of a lead field of any shape (nSns rows of
  // nSrc nCmp values) with the same cut-off.
  int svdSrcSnsLfdBmeas2Moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m);
  // All voxels of a store at once (sensors x voxels nMnt, of any shape); m receives voxel
  // count x nMnt values, voxel after voxel.
  int svdDataInvTimBmea2Moment(CMDataTimeInverseqv* data, const double* b, double* m);

 private:
  // The SVD of the sensor-pair differences of the record's lead field (i minus j for i < j, i
  // ascending, then j) with the same cut, and the moment from the same differences of b.
  int _11svdFI_SrcSnsLfd2uwvGrd(CFISrcSnsLf* record);
  int _12svdFI_uwvBmea2MomGrd(const CFISrcSnsLf* record, const double* b, double* m) const;
  // The SVD of a sensors x samples block of measured data with the same cut, and per
  // lead-field component the combination of samples that reproduces it (m: components x
  // samples values).
  int _x11svdFI_timSnsData2uwv(int64_t nSns, int64_t nTim, double** data);
  int _x12svdFI_uwvSnsLf2Mom(const CFISrcSnsLf* record, double* m) const;
  friend class InversePrivateAccess;
};

class CMInverse03bLud : public CMInverse03aSvd {
 public:
  // LU of a square lead field into the record's LU slot; a lead field that is not square is
  // decomposed by QR into its QR slot instead. 0 for a singular or rank-deficient field.
  int _01LuFI_SrcSnsLfd2Lu(CFISrcSnsLf* record);
  int _02LuFI_LuBmea2Mom(CFISrcSnsLf* record, const double* b, double* m);
};

class CMInverse03cQrd : public CMInverse03bLud {
 public:
  // QR into the record's QR slot; 0 for a rank-deficient lead field.
  int _01QrFI_SrcSnsLfd2Qr(CFISrcSnsLf* record);
  // The least-squares moment; m zeroed and 0 on failure.
  int _02QrFI_QrBmea2Mom(CFISrcSnsLf* record, const double* b, double* m);
};

class CMInverse04OptmConsLineInv : public CMInverse03cQrd {
 public:
  // G (nSrc x nSns) = A^T (A A^T + lambda I)^-1 with A nSns rows of nSrc values; 0 when the
  // inverse fails.
  int oclim_solve02(int64_t nSrc, int64_t nSns, double** A, double lambda, double** G);
  // G = (Cs A^T + D)(A Cs A^T + A D + (A D)^T + Cn)^-1, the whole Cn; D and Cn may be null, Cs
  // not (0).
  int oclim_solve03(int64_t nSrc, int64_t nSns, double** A, double** Cs, double** Cn, double** D, double** G);
};

class CMInverse06SamKen : public CMInverse04OptmConsLineInv {};

class CMInverse08Others : public CMInverse06SamKen {};

class CMInverse09Operator : public CMInverse08Others {
 public:
  // The operator of the current type; 0 on failure and for a type outside 0 to 3.
  int timDat01SetSrcSnsLfd4mom(CFISrcSnsLf* record);
  // The moment of the current type; 0 (m all 0 except for type 0) on failure and for a type
  // outside 0 to 3 (m then untouched).
  int timDat02GetMom4LfdBmea(CFISrcSnsLf* record, const double* b, double* m);

 private:
  int timDat11SetSrcSnsLfd4mom(CFISrcSnsLf*) { return 1; }
  int timDat12GetMom4LfdBmea(CFISrcSnsLf*, const double*, double*) { return 1; }
};

class CMInverseqv : public CMInverse09Operator {
 public:
  CMInverseqv() = default;
  // The base and the two references; the copy has no settings dialog of its own.
  CMInverseqv(const CMInverseqv& other);
  CMInverseqv& operator=(const CMInverseqv& other);
  // Closes and frees the settings dialog.
  ~CMInverseqv();

  int setupMtxInvs();
  int setupSVD();
  // The modeless "Inverse Settings" dialog for data and fwd (made on first use and reused);
  // 1, or 0 when the window cannot be made.
  int showDlgInvSettings(CMDataTimeInverseqv* data, CMDataForwardqv* fwd, CWnd* wnd);
  CDlgInverseSettings* getDlgInvSettings() const { return m_pDlgSettings; }

 private:
  CDlgInverseSettings* m_pDlgSettings = nullptr;  // owned
};
