// COneSpctm3DVtx: the vertices of one spectrogram surface, one triangle strip per pair of
// neighbouring frequencies, and the single strip that joins them for one draw call.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MVB.h"

#include <cstdint>

class CM3Dqv;

// Strip f holds, for each filled time index, the vertex pair (t, f) then (t, f + 1), as
// D3DVTX_PNCd records (shader index 1). The strips stay allocated while the grid size does.
class COneSpctm3DVtx {
 public:
  COneSpctm3DVtx() = default;
  COneSpctm3DVtx(const COneSpctm3DVtx&) = delete;
  COneSpctm3DVtx& operator=(const COneSpctm3DVtx&) = delete;
  ~COneSpctm3DVtx();

  // Deletes the strips; sizes and strip count 0. 1.
  int clean();
  // Forgets the strips without deleting them (the caller has). 1.
  int reset();
  // F - 1 strips with room for 2 T vertices each, kept when the sizes are the same; null for
  // T <= 1 or F <= 1 (no strips left then) or when a strip cannot be made.
  CMVBqv* checkInitVtxBuf(int64_t timePt, int64_t freqPt);
  // Joins the strips of more than 2 vertices into m_combined, with two bridging vertices
  // between strips; the vertices written, 0 when there is nothing to join.
  int64_t combineVb4Spctm();
  int _01LockAll();
  int _02UnLockAll();

  // Position of vertex k of strip f; false out of bounds or without a buffer.
  bool getPosTF(int64_t k, int64_t f, DirectX::XMVECTOR* out) const;
  // Position of vertex k of strip f, the zero vector outside the strip's used vertices.
  DirectX::XMVECTOR posTimFrq(int64_t k, int64_t f) const;
  // Normal of vertex k of strip f under the bounds of posTimFrq; 1, else 0.
  int setNml4TimFrq(int64_t k, int64_t f, const DirectX::XMVECTOR& normal);
  static DirectX::XMVECTOR cross(const DirectX::XMVECTOR& a, const DirectX::XMVECTOR& b);

  // The unit normals of the surface at every filled grid point, from neighbouring positions,
  // written to both strips that hold the point: normalOptim from the four neighbours,
  // normalAll as the mean of the normals of the triangles around the point. 0 without
  // filled strips, else 1.
  int normalOptim();
  int normalAll();

  int64_t m_timePt = 0;
  int64_t m_freqPt = 0;
  CMVBqv* m_pStrips = nullptr;  // new[] of m_stripCount buffers, owned
  int64_t m_stripCount = 0;
  CMVBqv m_combined;
  CM3Dqv* m_pM3D = nullptr;  // not owned

 private:
  int deleteStrips();
  template <class CellNormal>
  int gridNormals(CellNormal&& normalAt);
};
