// The EEG twin of the MEG time-domain inverse store: per-voxel source x electrode lead fields
// (CEDataTimeInverseqv on the inverse data base, CEDataSrcSnsWtsTimeqv on the weight base),
// with the forward-sensor accessor that lowers the total-sensor setting to the electrodes there
// are, and the average reference that electrode lead fields and the measured potentials must
// share before any inverse (a potential has no absolute zero: without the same reference on
// both, the fit compares quantities of different zero).
#pragma once

#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/solver_core/basic/MDataInvBasic.h"

#include <cstdint>

// The per-voxel records with a current voxel.
class CElectrodeLfRecords {
 public:
  CElectrodeLfRecords() = default;
  CElectrodeLfRecords(const CElectrodeLfRecords&) = delete;
  CElectrodeLfRecords& operator=(const CElectrodeLfRecords&) = delete;
  ~CElectrodeLfRecords() { clean(); }
  // nVxl records of nSns x nMnt; 0 (nothing held) unless nVxl > 0, nSns > 2 and nMnt > 0, or
  // when memory runs out.
  int init(int64_t nVxl, int64_t nSns, int64_t nMnt);
  CFISrcElectrodeLf* get(int64_t id) const;  // -1 the current voxel
  int64_t next(int step);
  int clean();

  CFISrcElectrodeLf* records = nullptr;  // owned
  int64_t count = 0;
  int64_t current = -1;
};

class CEDataTimeInverse : public CMDataInvBasic {
 public:
  CEDataTimeInverse() = default;
  ~CEDataTimeInverse();

  int initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt);
  CFISrcElectrodeLf* getVxlSnsLf4VxlID(int64_t id) const { return m_voxels.get(id); }
  CFISrcElectrodeLf* getVxlSnsLfPt() const { return m_voxels.records; }
  int64_t nextVoxID(int step) { return m_voxels.next(step); }
  int64_t getNumSns() const { return m_nSns; }
  int64_t getNumLfMnt() const { return m_nLfMnt; }
  int64_t getNumVxl() const { return m_voxels.count; }
  // The forward electrodes; a total-sensor setting above them is lowered to them first.
  int64_t getFwdSns();
  int64_t getActiveLf() const { return m_nActLf; }
  int cleanSrcChnLf() { return m_voxels.clean(); }

  // Every voxel's lead field (each component over the electrodes) minus its mean over the
  // electrodes: the average-reference projector I - 1 1^T / n. 0 without records.
  int setAvgRef4VoxLfd();
  // The same projector on n measured potentials in place (a copy the caller owns, never the
  // recording); 0 for n < 1 or null values.
  static int setAvgRef4Data(int64_t n, double* values);

  void* m_pFwdRef = nullptr;
  int64_t m_nFwdSns = 0;
  int64_t m_nSns = 0;
  int64_t m_nLfMnt = 0;
  int64_t m_nActLf = 0;
  int32_t m_bAvgRef = 0;  // set once the lead fields carry the average reference
  CFISrcSnsBcm m_srcSnsBcm;

 protected:
  CElectrodeLfRecords m_voxels;
};

class CEDataTimeInverseqv : public CEDataTimeInverse {
 public:
  // Strength of every electrode lead field of every voxel; 0 without records.
  int computLfStrength();
};

class CEDataSrcSnsWtsTime : public CMDataSrcSnsWts {
 public:
  int initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt);
  CFISrcElectrodeLf* getVxlSnsLf4VxlID(int64_t id) const { return m_voxels.get(id); }
  CFISrcElectrodeLf* getVxlSnsLfPt() const { return m_voxels.records; }
  int64_t getNumSns() const { return m_nSns; }
  int64_t getNumLfMnt() const { return m_nLfMnt; }
  int64_t getNumVxl() const { return m_voxels.count; }
  int cleanSrcChnLf() { return m_voxels.clean(); }

 protected:
  CElectrodeLfRecords m_voxels;
};

class CEDataSrcSnsWtsTimeqv : public CEDataSrcSnsWtsTime {};
