// The EEG per-voxel lead-field stores and the average reference.
#include "source/solver_core/eeg/EDataTimeInverse.h"

#include "source/common_forward_leadfield/Grid3D.h"

#include <algorithm>
#include <cstdint>
#include <new>

// Manages the average reference of the electrode lead fields and m_bAvgRef, which records it. New
// storage clears the flag, so setAvgRef4VoxLfd must run after the lead fields are filled, and
// setAvgRef4Data gives the potentials the same reference.
int CEDataTimeInverse::initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt) {
  m_bAvgRef = 0;
  return CDataTimeInverseT::initSrcChbmLf(nVxl, nSns, nMnt);
}

int64_t CEDataTimeInverse::getFwdSns() {
  // This getter also writes: a total of 90 with 32 forward electrodes becomes 32.
  if (m_nTotalSns > m_nFwdSns) m_nTotalSns = static_cast<int32_t>(m_nFwdSns);
  return m_nFwdSns;
}

int CEDataTimeInverse::setAvgRef4VoxLfd() {
  if (m_voxels.records == nullptr) return 0;
  for (int64_t v = 0; v < m_voxels.count; ++v) {
    CFISrcElectrodeLf& r = m_voxels.records[v];
    // Skipping empty records avoids dividing by zero electrodes.
    if (r.snsLf == nullptr || r.numSns < 1) continue;
    for (int64_t k = 0; k < r.numLf; ++k) {
      double mean = 0.0;
      // Each component has its own mean: 1, 2, 6 become -2, -1, 3.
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
