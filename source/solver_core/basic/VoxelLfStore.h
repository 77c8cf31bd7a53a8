// What the MEG and EEG time-domain inverse stores share: the per-voxel lead-field records with
// a current voxel, and the two stores built on them (on the inverse data base and on the weight
// base). Holder is the lead-field holder of one voxel (sensors or electrodes); each store keeps
// its own additions.
#pragma once

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/common_forward_leadfield/OptionalCopy.h"
#include "source/solver_core/basic/MDataInvBasic.h"

#include <cstdint>
#include <new>

// The per-voxel records with a current voxel.
template <class Holder>
class CVoxelLfRecordsT {
 public:
  CVoxelLfRecordsT() = default;
  // Deep copies: the copy owns its own records, each assigned from the other's (none, count 0,
  // when memory runs out); the current voxel is taken over.
  CVoxelLfRecordsT(const CVoxelLfRecordsT& other) { *this = other; }
  CVoxelLfRecordsT& operator=(const CVoxelLfRecordsT& other) {
    if (this == &other) return *this;
    current = other.current;
    fwdlf::copyArray(records, count, static_cast<const Holder*>(other.records), other.count);
    return *this;
  }
  ~CVoxelLfRecordsT() { clean(); }

  // nVxl records of nSns x nMnt; 0 (nothing held, counts 0) unless nVxl > 0, nSns > 2 and
  // nMnt > 0, or when memory runs out.
  int init(int64_t nVxl, int64_t nSns, int64_t nMnt) {
    clean();
    count = 0;
    current = -1;
    if (nVxl <= 0 || nSns <= 2 || nMnt <= 0) return 0;
    if (static_cast<uint64_t>(nVxl) > SIZE_MAX / sizeof(Holder)) return 0;
    records = new (std::nothrow) Holder[static_cast<size_t>(nVxl)];
    if (records == nullptr) return 0;
    for (int64_t v = 0; v < nVxl; ++v) {
      if (!records[v].initSnsLfx(nSns, nMnt)) {
        clean();
        return 0;
      }
    }
    count = nVxl;
    current = 0;
    return 1;
  }
  // id -1 is the current voxel; null without records or outside 0 .. count - 1.
  Holder* get(int64_t id) const {
    if (records == nullptr) return nullptr;
    if (id == -1) id = current;
    return id >= 0 && id < count ? &records[id] : nullptr;
  }
  // +1 for a non-zero step, -1 for 0, wrapping; -1 (and no change) without records.
  int64_t next(int step) {
    if (records == nullptr || count <= 0) return -1;
    current += step != 0 ? 1 : -1;
    if (current < 0) current = count - 1;
    if (current >= count) current = 0;
    return current;
  }
  int clean() {
    delete[] records;
    records = nullptr;
    return 1;
  }

  Holder* records = nullptr;  // owned
  int64_t count = 0;
  int64_t current = -1;
};

// A store's records and its sensor and component counts (both 0 when the records cannot be made).
template <class Records>
int initVoxelLfRecords(Records& records, int64_t nVxl, int64_t nSns, int64_t nMnt, int64_t& sns, int64_t& mnt) {
  if (!records.init(nVxl, nSns, nMnt)) {
    sns = mnt = 0;
    return 0;
  }
  sns = nSns;
  mnt = nMnt;
  return 1;
}

// The store on the inverse data base.
template <class Holder, class Records>
class CDataTimeInverseT : public CMDataInvBasic {
 public:
  CDataTimeInverseT() = default;
  // Deep copies of the parameters, the records and the computed-field record.
  CDataTimeInverseT(const CDataTimeInverseT&) = default;
  CDataTimeInverseT& operator=(const CDataTimeInverseT&) = default;
  ~CDataTimeInverseT() {
    m_voxels.clean();
    m_srcSnsBcm.cleanSnsBcm();
  }

  // The records; on failure none and the counts 0. A grid of another size is marked as not
  // matching.
  int initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt) {
    if (!initVoxelLfRecords(m_voxels, nVxl, nSns, nMnt, m_nSns, m_nLfMnt)) return 0;
    if (m_pGrid != nullptr && m_pGrid->getTotalGrid() != nVxl) m_nGridMatches = 0;
    return 1;
  }
  Holder* getVxlSnsLf4VxlID(int64_t id) const { return m_voxels.get(id); }
  Holder* getVxlSnsLfPt() const { return m_voxels.records; }
  int64_t nextVoxID(int step) { return m_voxels.next(step); }
  int64_t getNumSns() const { return m_nSns; }
  int64_t getNumLfMnt() const { return m_nLfMnt; }
  int64_t getNumVxl() const { return m_voxels.count; }
  int64_t getActiveLf() const { return m_nActLf; }
  // Frees the records (the counts stay); 1.
  int cleanSrcChnLf() { return m_voxels.clean(); }
  // The parameters of other: forward reference and sensors, grid (a copy; none when other has
  // none), grid flag, beam mode, total, normal and vector sensors, sensor and component
  // counts, active lead field. Not the key sensors, the records, the SVD or the sort data. 1.
  int copyDTIparam(const CDataTimeInverseT& other) {
    if (&other == this) return 1;
    copyDTIbeamParam(other);
    m_nSns = other.m_nSns;
    m_nLfMnt = other.m_nLfMnt;
    m_nActLf = other.m_nActLf;
    return 1;
  }
  // The part of copyDTIparam that the spectral and source-wave inverse data share: forward
  // reference and sensors, grid, grid flag, beam mode, total, normal and vector sensors.
  void copyDTIbeamParam(const CDataTimeInverseT& other) {
    m_pFwdRef = other.m_pFwdRef;
    m_nFwdSns = other.m_nFwdSns;
    if (other.m_pGrid != nullptr) {
      setGrid3D(other.m_pGrid);
    } else {
      cleanSrcGrid();
    }
    m_nGridMatches = other.m_nGridMatches;
    m_nBeamMode = other.m_nBeamMode;
    m_nTotalSns = other.m_nTotalSns;
    m_nNormalSns = other.m_nNormalSns;
    m_nVectorSns = other.m_nVectorSns;
  }

  void* m_pFwdRef = nullptr;  // carried with the parameters, not used here
  int64_t m_nFwdSns = 0;      // sensors of the forward data, set by the pipelines
  int64_t m_nSns = 0;
  int64_t m_nLfMnt = 0;
  int64_t m_nActLf = 0;  // "Leadfield Act ID"
  CFISrcSnsBcm m_srcSnsBcm;

 protected:
  Records m_voxels;
};

// The store on the weight base.
template <class Holder, class Records>
class CSrcSnsWtsTimeT : public CMDataSrcSnsWts {
 public:
  int initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt) {
    return initVoxelLfRecords(m_voxels, nVxl, nSns, nMnt, m_nSns, m_nLfMnt);
  }
  Holder* getVxlSnsLf4VxlID(int64_t id) const { return m_voxels.get(id); }
  Holder* getVxlSnsLfPt() const { return m_voxels.records; }
  int64_t getNumSns() const { return m_nSns; }
  int64_t getNumLfMnt() const { return m_nLfMnt; }
  int64_t getNumVxl() const { return m_voxels.count; }
  int64_t nextVoxID(int step) { return m_voxels.next(step); }
  int cleanSrcChnLf() { return m_voxels.clean(); }
  // Mode, index, sensor and component counts and the further parameter of other; 1.
  int copySSWTparam(const CSrcSnsWtsTimeT& other) {
    m_nModeParam = other.m_nModeParam;
    m_nIndexParam = other.m_nIndexParam;
    m_nSns = other.m_nSns;
    m_nLfMnt = other.m_nLfMnt;
    m_nFurtherParam = other.m_nFurtherParam;
    return 1;
  }

 protected:
  Records m_voxels;
};
