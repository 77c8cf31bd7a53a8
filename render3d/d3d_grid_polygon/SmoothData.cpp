// The smoothing data's cube arrays.
#include "render3d/d3d_grid_polygon/SmoothData.h"

#include "afx/MessageBox.h"
#include "render3d/d3d_11/MVB.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

// Manages the per-cube start and count arrays, from allocation through copying to release. Copying
// and initialising both begin with cleanPSBuf, which also drops the recorded buffer and its
// vertices used, so these are set after checkInitPSBuf. The derived class adds a list of triangle
// sets that assignment releases and does not refill.
CSmoothData::CSmoothData(const CSmoothData& other) { *this = other; }

CSmoothData& CSmoothData::operator=(const CSmoothData& other) {
  if (this == &other) return *this;
  cleanPSBuf();
  if (other.m_pCubeStart && other.m_pCubeCount && checkInitPSBuf(other.m_nCx, other.m_nCy, other.m_nCz)) {
    const int64_t n = m_nCx * m_nCy * m_nCz;
    std::copy(other.m_pCubeStart, other.m_pCubeStart + n, m_pCubeStart);
    std::copy(other.m_pCubeCount, other.m_pCubeCount + n, m_pCubeCount);
  }
  // Assigned last because cleanPSBuf and checkInitPSBuf reset the buffer and vertices used.
  m_pVB = other.m_pVB;
  m_nVtxUsed = other.m_nVtxUsed;
  std::copy(other.m_dVoxel, other.m_dVoxel + 3, m_dVoxel);
  return *this;
}

CSmoothData::~CSmoothData() { cleanPSBuf(); }

int CSmoothData::checkSmoothDataSanity(const CMVBqv* vb) const {
  return vb && vb == m_pVB && vb->m_nVtxUsed == m_nVtxUsed ? 1 : 0;
}

int CSmoothData::cleanPSBuf() {
  delete[] m_pCubeStart;
  delete[] m_pCubeCount;
  m_pCubeStart = nullptr;
  m_pCubeCount = nullptr;
  m_nCx = m_nCy = m_nCz = 0;
  m_pVB = nullptr;
  m_nVtxUsed = 0;
  return 1;
}

int CSmoothData::checkInitPSBuf(int64_t cx, int64_t cy, int64_t cz) {
  cleanPSBuf();
  if (cx < 1 || cy < 1 || cz < 1) return 0;
  const int64_t most = std::numeric_limits<int64_t>::max() / int64_t(sizeof(int64_t));
  // Dividing keeps the check itself from overflowing: cx * cy is formed only once the first test
  // has passed.
  const bool fits = cx <= most / cy && cx * cy <= most / cz;
  if (fits) {
    const size_t n = size_t(cx * cy * cz);
    // The entries start uninitialised, so each must be written before it is read.
    m_pCubeStart = new (std::nothrow) int64_t[n];
    m_pCubeCount = new (std::nothrow) int32_t[n];
  }
  // Also reached when the size does not fit, with both pointers still null.
  if (!m_pCubeStart || !m_pCubeCount) {
    cleanPSBuf();
    AfxMessageBox("Initialize triangle smooth data error!");
    return 0;
  }
  m_nCx = cx;
  m_nCy = cy;
  m_nCz = cz;
  return 1;
}

CSmoothData01Trisets& CSmoothData01Trisets::operator=(const CSmoothData01Trisets& other) {
  if (this != &other) {
    cleanTriSets();
    CSmoothData::operator=(other);
  }
  return *this;
}

int CSmoothData01Trisets::cleanTriSets() {
  for (int64_t i = 0; m_pTriSets && i < m_nTriSets; ++i) {
    if (!m_pTriSets[i]) continue;
    delete[] m_pTriSets[i]->pData;
    delete m_pTriSets[i];
  }
  // The list comes from malloc, but its sets are released with delete.
  std::free(m_pTriSets);
  m_pTriSets = nullptr;
  m_nTriSets = 0;
  return 0;
}
