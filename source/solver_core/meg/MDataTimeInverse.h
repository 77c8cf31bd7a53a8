// The store of per-voxel source x sensor lead fields on which the time-domain inverses and
// source scans work (CMDataTimeInverseqv on the inverse data base, CMDataSrcSnsWtsTimeqv on the
// weight base), and three small buffers (CInvDataSns, CInvDataTim, CInvSrcTimMmt).
//
// Calling order: construct; set the parameter block; initSrcChbmLf(voxels, sensors per voxel,
// components); set the forward-sensor count and the beam mode used; setGrid3D;
// checkInitSortData(forward sensors); fill every voxel's record from the forward lead fields;
// prepare each voxel's operator (CMInverseqv::timDat01SetSrcSnsLfd4mom); then per voxel and
// sample take the moment and the computed field.
#pragma once

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/basic/MDataInvBasic.h"
#include "source/solver_core/basic/VoxelLfStore.h"

#include <cstdint>

// The per-voxel records with a current voxel, shared by both stores.
class CVoxelLfRecords : public CVoxelLfRecordsT<CFISrcSnsLf> {};

class CMDataTimeInverse : public CDataTimeInverseT<CFISrcSnsLf, CVoxelLfRecords> {
 public:
  int64_t getFwdSns() const { return m_nFwdSns; }
};

class CMDataTimeInverseqv : public CMDataTimeInverse {
 public:
  // Strength of every sensor lead field of every voxel; 0 without records.
  int computLfStrength();
};

class CMDataSrcSnsWtsTime : public CSrcSnsWtsTimeT<CFISrcSnsLf, CVoxelLfRecords> {};

class CMDataSrcSnsWtsTimeqv : public CMDataSrcSnsWtsTime {};

// Per-sensor buffers: four arrays of count doubles.
class CInvDataSns {
 public:
  CInvDataSns() = default;
  CInvDataSns(const CInvDataSns&) = delete;
  CInvDataSns& operator=(const CInvDataSns&) = delete;
  ~CInvDataSns() { cleanSnsData(); }
  int initSnsData(int64_t n);  // 0 for n < 0 or no memory
  int zerobuffer();
  int cleanSnsData();
  int64_t index = -1;
  int64_t count = 0;
  double* data[4] = {};
};

// Per-time buffers: three arrays of count doubles.
class CInvDataTim {
 public:
  CInvDataTim() = default;
  CInvDataTim(const CInvDataTim&) = delete;
  CInvDataTim& operator=(const CInvDataTim&) = delete;
  ~CInvDataTim() { cleanTimData(); }
  int initTimData(int64_t n);  // 0 for n < 0 or no memory; the first index -1
  int cleanTimData();
  int64_t index = -1;
  int64_t count = 0;
  int64_t index2 = -1;
  double* data[3] = {};
};

// Source x time moments.
class CInvSrcTimMmt {
 public:
  CInvSrcTimMmt() = default;
  CInvSrcTimMmt(const CInvSrcTimMmt&) = delete;
  CInvSrcTimMmt& operator=(const CInvSrcTimMmt&) = delete;
  ~CInvSrcTimMmt() { cleanData(); }
  // A zero-filled nSrc x nTim matrix replacing the present one; 0 unless both are positive.
  int initSrcTimeMoment(int64_t nSrc, int64_t nTim);
  int cleanData();
  CVectorqv vector;
  double** moments = nullptr;
  int64_t nSrc = 0;
  int64_t nTim = 0;
};
