/*
 * Keeps a pool of fan records and one vertex buffer sized for the largest fan of the kind times
 * the channel count. checkInitTriSnsVtx prepares both, and fan() gives out a record only once
 * m_nFanFilled covers its index.
 */
#include "render3d/meg_sensor_source_3d_d3d/SnsFanData4ContourMap.h"

#include "render3d/d3d_11/MVB.h"

#include <new>

CSnsFanData4ContourMapx::~CSnsFanData4ContourMapx() {
  cleanTriSnsVtx();
  delete m_pVtxBuf;
}

int CSnsFanData4ContourMapx::cleanTriSnsVtx() {
  for (INT_PTR i = 0; i < m_fans.GetSize(); ++i) delete static_cast<CSnsData1Fanx*>(m_fans[i]);
  m_fans.RemoveAll();
  m_nFanAlloc = 0;
  m_nFanFilled = 0;
  return 1;
}

CSnsData1Fanx* CSnsFanData4ContourMapx::fan(int i) const {
  if (i < 0 || i >= m_nFanFilled || i >= m_fans.GetSize()) return nullptr;
  return static_cast<CSnsData1Fanx*>(m_fans[i]);
}

int CSnsFanData4ContourMapx::checkInitTriSnsVtx(int kind, CM3Dqv* engine, int channelCount, bool renew) {
  // Cleaning comes before the arguments are checked, so a call with an unknown kind still drops
  // the old records.
  if (renew || (m_fans.GetSize() > 0 && channelCount != m_nFanAlloc) || kind != m_iSnsType) cleanTriSnsVtx();
  if (channelCount <= 0 || (kind != 0 && kind != 1)) return 0;
  // Widened before multiplying to avoid int overflow; 21 vertices for 300 channels make 6300.
  const INT64 capacity = INT64(maxFanVtx(kind)) * channelCount;
  if (capacity <= 3) return 0;
  // A buffer of the same capacity is reused, even on renew.
  if (!m_pVtxBuf || m_pVtxBuf->m_nVtxCount != capacity) {
    delete m_pVtxBuf;
    m_pVtxBuf = new (std::nothrow) CMVBqv;
    if (m_pVtxBuf) {
      m_pVtxBuf->m_nVtxType = 1;
      m_pVtxBuf->m_pM3D = engine;
      if (m_pVtxBuf->initBuf4triangVtx(capacity) != 1) {
        delete m_pVtxBuf;
        m_pVtxBuf = nullptr;
      }
    }
  }
  while (m_fans.GetSize() < channelCount) {
    auto* fan = new (std::nothrow) CSnsData1Fanx;
    if (!fan) {
      cleanTriSnsVtx();
      return 0;
    }
    m_fans.Add(fan);
  }
  m_nFanAlloc = channelCount;
  m_iSnsType = kind;
  return 1;
}
