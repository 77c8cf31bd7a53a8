// COneSpctmCxC3DVtx: the vertices of one cross-channel spectrum surface, one triangle strip per
// pair of neighbouring frequencies, two vertices per time point; the strips are drawn one by one.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MVB.h"

#include <cstdint>

class CM3Dqv;

// Strip f holds, for each filled time index, the vertex pair (t, f) then (t, f + 1), as
// D3DVTX_PNCd records (shader index 1). The strips stay allocated while the grid size does.
class COneSpctmCxC3DVtx {
 public:
  COneSpctmCxC3DVtx() = default;
  COneSpctmCxC3DVtx(const COneSpctmCxC3DVtx&) = delete;
  COneSpctmCxC3DVtx& operator=(const COneSpctmCxC3DVtx&) = delete;
  ~COneSpctmCxC3DVtx();

  // Deletes the strips; sizes and strip count 0. 1.
  int clean();
  // Forgets the strips without deleting them (the caller has). 1.
  int reset();
  // F - 1 strips with room for 2 T vertices each, kept when the sizes are the same; null for
  // T <= 1 or F <= 1 (no strips left then) or when a strip cannot be made.
  CMVBqv* checkInitVtxBuf(int64_t timePt, int64_t freqPt);
  int _01LockAll();
  int _02UnLockAll();

  // Position of vertex k of strip f; false out of bounds or without a buffer.
  bool getPosTF(int64_t k, int64_t f, DirectX::XMVECTOR* out) const;
  // Position of vertex k of strip f; (0, 0, 0, 1) outside the strip's used vertices.
  DirectX::XMVECTOR posTimFrq(int64_t k, int64_t f) const;
  // Normal of vertex k of strip f under the bounds of posTimFrq; 1, else 0.
  int setNml4TimFrq(int64_t k, int64_t f, const DirectX::XMVECTOR& normal);
  static DirectX::XMVECTOR cross(const DirectX::XMVECTOR& a, const DirectX::XMVECTOR& b);

  // The unit normals of the surface at every filled grid point, written to both strips that
  // hold the point: normalOptim is the height-field normal from central differences of the
  // neighbouring positions, normalAll the mean of the normals of the triangles around the
  // point. 0 without filled strips, else 1.
  int normalOptim();
  int normalAll();

  int64_t m_timePt = 0;
  int64_t m_freqPt = 0;
  CMVBqv* m_pStrips = nullptr;  // new[] of m_stripCount buffers, owned
  int64_t m_stripCount = 0;
  CM3Dqv* m_pM3D = nullptr;  // not owned

 private:
  int deleteStrips();
  // Calls normals(pos, nml, columns, rows) on each run of neighbouring filled strips seen as a
  // grid of points and writes the unit results back.
  template <class GridNormals>
  int forEachGrid(GridNormals&& normals);
};
