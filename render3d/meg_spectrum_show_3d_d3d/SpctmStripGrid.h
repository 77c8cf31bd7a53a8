// The strips of a spectrum surface seen as grids of points: strip f holds, for each filled time
// index k, the vertex pair (k, f) then (k, f + 1) as D3DVTX_PNCd records, so every point inside
// the surface is held by two strips.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_11/MVB.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace spctmgrid {

// 1 when the sizes are set and every one of the count strips has its block, else 0.
inline int stripsReady(int64_t timePt, int64_t freqPt, const CMVBqv* strips, int64_t count) {
  if (timePt <= 0 || freqPt <= 0 || count <= 0 || !strips) return 0;
  for (int64_t f = 0; f < count; ++f)
    if (!strips[f].m_pBuf) return 0;
  return 1;
}

// Each contiguous run of filled strips (2 or more vertices) is one grid of K columns by rows
// points; normals(pos, nml, K, rows) adds into nml (zeroed) the normals of the points of
// positions pos, row by row, and their unit vectors (w 0) go to both copies of each point, so
// the shading has no seam between strips. True when there was a grid.
template <class Normals>
bool gridNormals(CMVBqv* strips, int64_t count, Normals&& normals) {
  auto vertices = [](CMVBqv& strip) { return static_cast<D3DVTX_PNCd*>(strip.m_pBuf); };
  std::vector<DirectX::XMVECTOR> pos, nml;
  bool any = false;
  int64_t f = 0;
  while (f < count) {
    if (strips[f].m_nVtxUsed < 2) {
      ++f;
      continue;
    }
    int64_t last = f;
    int64_t K = strips[f].m_nVtxUsed / 2;
    while (last + 1 < count && strips[last + 1].m_nVtxUsed >= 2) {
      ++last;
      K = std::min(K, strips[last].m_nVtxUsed / 2);
    }
    const int64_t rows = last - f + 2;
    pos.assign(size_t(K * rows), DirectX::XMVectorZero());
    for (int64_t r = 0; r < rows; ++r) {
      const bool lower = r < rows - 1;
      const D3DVTX_PNCd* v = vertices(strips[f + (lower ? r : r - 1)]);
      for (int64_t k = 0; k < K; ++k)
        pos[size_t(r * K + k)] = DirectX::XMLoadFloat4(&v[2 * k + (lower ? 0 : 1)].position);
    }
    nml.assign(pos.size(), DirectX::XMVectorZero());
    normals(pos, nml, K, rows);
    for (int64_t r = 0; r < rows; ++r)
      for (int64_t k = 0; k < K; ++k) {
        DirectX::XMVECTOR n = nml[size_t(r * K + k)];
        const float length = DirectX::XMVectorGetX(DirectX::XMVector3Length(n));
        n = length > 0 ? DirectX::XMVectorSetW(DirectX::XMVectorScale(n, 1.0f / length), 0.0f)
                       : DirectX::XMVectorZero();
        if (r < rows - 1) DirectX::XMStoreFloat4(&vertices(strips[f + r])[2 * k].normal, n);
        if (r > 0) DirectX::XMStoreFloat4(&vertices(strips[f + r - 1])[2 * k + 1].normal, n);
      }
    any = true;
    f = last + 1;
  }
  return any;
}

}  // namespace spctmgrid
