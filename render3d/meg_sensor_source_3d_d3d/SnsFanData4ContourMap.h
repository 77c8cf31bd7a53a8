// The ordered sensor fans of one sensor kind: one shared vertex buffer of 48-byte vertices
// (position, normal, colour), and per fan its centre channel, its neighbour channels and the
// range of its vertices in the buffer (centre first, then the neighbours in ring order).
#pragma once

#include "afx/Collections.h"
#include "afx/Types.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"

class CM3Dqv;
class CMVBqv;

// One ordered fan.
class CSnsData1Fanx {
 public:
  INT32 m_iChannel = -1;     // the centre sensor's channel index
  CUIntArray m_neighbors;    // the neighbours' channel indices, in ring order
  INT32 m_nNeighbor = 0;     // neighbour count
  INT64 m_llFirstVtx = 0;    // the centre vertex's index in the shared buffer
  INT64 m_llEndVtx = 0;      // one past the fan's last vertex
};

class CSnsFanData4ContourMapx {
 public:
  CSnsFanData4ContourMapx() = default;
  CSnsFanData4ContourMapx(const CSnsFanData4ContourMapx&) = delete;
  CSnsFanData4ContourMapx& operator=(const CSnsFanData4ContourMapx&) = delete;
  ~CSnsFanData4ContourMapx();

  // Prepares channelCount empty fan records of the kind (0 MEG, 1 EEG) and a shared buffer of
  // (maximum vertices per fan of the kind) x channelCount vertices; records are renewed on
  // `renew`, on a new kind or a new channel count, the buffer when its capacity changes. 0 for no
  // channels, another kind, a capacity of 3 or less, or a failed allocation.
  int checkInitTriSnsVtx(int kind, CM3Dqv* engine, int channelCount, bool renew);
  // Deletes every fan record; the shared buffer stays. 1.
  int cleanTriSnsVtx();
  // The fan record i (null outside 0 .. filled - 1).
  CSnsData1Fanx* fan(int i) const;
  // The maximum vertices per fan of the kind.
  int maxFanVtx(int kind) const { return kind == 1 ? m_nMaxEegFanVtx : m_nMaxMegFanVtx; }

  CMVBqv* m_pVtxBuf = nullptr;   // owned
  INT32 m_nFanAlloc = 0;         // fan records allocated (the trial's channel count)
  INT32 m_nFanFilled = 0;        // fans filled
  INT32 m_iSnsType = 0;          // 0 MEG, 1 EEG
  INT32 m_nMaxMegFanVtx = 21;    // "Max Fan-Sensor"
  INT32 m_nMaxEegFanVtx = 21;    // "Max Fan-Electrode"
  CPtrArray m_fans;              // owned CSnsData1Fanx records
  CKSRNmlqv m_ksrNml;
};
