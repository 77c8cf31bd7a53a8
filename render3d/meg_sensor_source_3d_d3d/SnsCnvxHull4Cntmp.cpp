/*
 * Holds the data of one hull surface and sizes its vertex buffer from the triangle list: the
 * caller hands over heap-made lists, and the object frees them together with the buffer.
 */
#include "render3d/meg_sensor_source_3d_d3d/SnsCnvxHull4Cntmp.h"

#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/MVB.h"

#include <new>

int CSnsCnvxHull4Cntmp::clean() {
  delete m_pVtxBuf;
  delete m_pPoints;
  delete m_pTris;
  m_pVtxBuf = nullptr;
  m_pPoints = nullptr;
  m_pTris = nullptr;
  m_pMEGData = nullptr;
  m_llSelStart = m_llSelEnd = -1;
  return 1;
}

int CSnsCnvxHull4Cntmp::checkInitTriVtx(void* points, void* triangles, CM3Dqv* engine, bool renew) {
  if (!points || !triangles) {
    if (renew) clean();
    return 0;
  }
  // The old lists are deleted before the new ones are stored, so the arguments must not be the
  // lists already held. From here on the object owns both, even when 0 is returned.
  clean();
  m_pPoints = static_cast<std::vector<R3>*>(points);
  m_pTris = static_cast<std::vector<Tri>*>(triangles);
  const int64_t n = int64_t(m_pTris->size());
  if (n <= 0) return 0;
  m_pVtxBuf = new (std::nothrow) CMVBqv;
  if (!m_pVtxBuf) return 0;
  m_pVtxBuf->m_nVtxType = 1;
  m_pVtxBuf->m_pM3D = engine;
  // Triangles share no vertices: 12 triangles need 36.
  if (m_pVtxBuf->initBuf4triangVtx(3 * n) != 1) {
    delete m_pVtxBuf;
    m_pVtxBuf = nullptr;
    return 0;  // no buffer is no success
  }
  return 1;
}

int CSnsCnvxHull4Cntmp::check4update(CMEGDataqv* dataset) const {
  if (!m_pVtxBuf || !m_pPoints || !m_pTris || m_pVtxBuf->m_nVtxUsed != 0 || !m_pTris->empty()) return 0;
  if (!dataset || dataset != m_pMEGData) return 0;
  INT64 start = 0, end = 0;
  dataset->getSelect(start, end);
  return start == m_llSelStart && end == m_llSelEnd ? 1 : 0;
}
