// The EEG per-voxel lead-field stores and the average reference.
#include "source/solver_core/eeg/EDataTimeInverse.h"

#include "source/common_forward_leadfield/Grid3D.h"

#include <algorithm>
#include <cstdint>
#include <new>

int CElectrodeLfRecords::init(int64_t nVxl, int64_t nSns, int64_t nMnt) {
  clean();
  count = 0;
  current = -1;
  if (nVxl <= 0 || nSns <= 2 || nMnt <= 0) return 0;
  if (static_cast<uint64_t>(nVxl) > SIZE_MAX / sizeof(CFISrcElectrodeLf)) return 0;
  records = new (std::nothrow) CFISrcElectrodeLf[static_cast<size_t>(nVxl)];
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

CFISrcElectrodeLf* CElectrodeLfRecords::get(int64_t id) const {
  if (records == nullptr) return nullptr;
  if (id == -1) id = current;
  return id >= 0 && id < count ? &records[id] : nullptr;
}

int64_t CElectrodeLfRecords::next(int step) {
  if (records == nullptr || count <= 0) return -1;
  current += step != 0 ? 1 : -1;
  if (current < 0) current = count - 1;
  if (current >= count) current = 0;
  return current;
}

int CElectrodeLfRecords::clean() {
  delete[] records;
  records = nullptr;
  return 1;
}

CEDataTimeInverse::~CEDataTimeInverse() {
  m_voxels.clean();
  m_srcSnsBcm.cleanSnsBcm();
}

int CEDataTimeInverse::initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt) {
  m_bAvgRef = 0;
  if (!m_voxels.init(nVxl, nSns, nMnt)) {
    m_nSns = m_nLfMnt = 0;
    return 0;
  }
  m_nSns = nSns;
  m_nLfMnt = nMnt;
  if (m_pGrid != nullptr && m_pGrid->getTotalGrid() != nVxl) m_nGridMatches = 0;
  return 1;
}

int64_t CEDataTimeInverse::getFwdSns() {
  if (m_nTotalSns > m_nFwdSns) m_nTotalSns = static_cast<int32_t>(m_nFwdSns);
  return m_nFwdSns;
}

int CEDataTimeInverse::setAvgRef4VoxLfd() {
  if (m_voxels.records == nullptr) return 0;
  for (int64_t v = 0; v < m_voxels.count; ++v) {
    CFISrcElectrodeLf& r = m_voxels.records[v];
    if (r.snsLf == nullptr || r.numSns < 1) continue;
    for (int64_t k = 0; k < r.numLf; ++k) {
      double mean = 0.0;
      for (int64_t i = 0; i < r.numSns; ++i) mean += r.snsLf[i].getLf(k);
      mean /= static_cast<double>(r.numSns);
      for (int64_t i = 0; i < r.numSns; ++i) r.snsLf[i].setLf(k, r.snsLf[i].getLf(k) - mean);
    }
  }
  m_bAvgRef = 1;
  return 1;
}

int CEDataTimeInverse::setAvgRef4Data(int64_t n, double* values) {
  if (n < 1 || values == nullptr) return 0;
  double mean = 0.0;
  for (int64_t i = 0; i < n; ++i) mean += values[i];
  mean /= static_cast<double>(n);
  for (int64_t i = 0; i < n; ++i) values[i] -= mean;
  return 1;
}

int CEDataTimeInverseqv::computLfStrength() {
  if (m_voxels.records == nullptr) return 0;
  for (int64_t v = 0; v < m_voxels.count; ++v) {
    CFISrcElectrodeLf& r = m_voxels.records[v];
    for (int64_t i = 0; i < r.numSns && r.snsLf != nullptr; ++i) r.snsLf[i].computLfStength();
  }
  return 1;
}

int CEDataSrcSnsWtsTime::initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt) {
  if (!m_voxels.init(nVxl, nSns, nMnt)) {
    m_nSns = m_nLfMnt = 0;
    return 0;
  }
  m_nSns = nSns;
  m_nLfMnt = nMnt;
  return 1;
}
