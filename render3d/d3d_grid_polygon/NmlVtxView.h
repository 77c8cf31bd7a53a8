// The vertex-buffer view the normal layers share: vertices of type 0..3 with the position at
// byte 0 and the normal at byte 16, read and written by copy (the block has no alignment
// promise beyond four bytes).
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"

#include <cstdint>
#include <cstring>

namespace nmlvtx {

struct View {
  char* base = nullptr;
  int64_t used = 0;
  int stride = 0;

  // False for a null or empty buffer or a vertex type outside 0..3.
  bool open(CMVBqv* vb) {
    if (!vb || !vb->m_pBuf || vb->m_nVtxUsed < 1) return false;
    stride = gridpass::strideOf(vb->m_nVtxType);
    if (stride == 0) return false;
    // Never past the block, whatever vertices used says.
    const int64_t fits = vb->m_nBufSize / stride;
    used = vb->m_nVtxUsed < fits ? vb->m_nVtxUsed : fits;
    base = static_cast<char*>(vb->m_pBuf);
    return used > 0;
  }
  char* at(int64_t i) const { return base + i * stride; }
  DirectX::XMFLOAT4 position(int64_t i) const { return load(at(i)); }
  DirectX::XMFLOAT4 normal(int64_t i) const { return load(at(i) + 16); }
  void setNormal(int64_t i, const DirectX::XMFLOAT4& n) const { std::memcpy(at(i) + 16, &n, 16); }
  // Exchanges vertices i and j whole.
  void swap(int64_t i, int64_t j) const {
    char tmp[64];
    std::memcpy(tmp, at(i), size_t(stride));
    std::memcpy(at(i), at(j), size_t(stride));
    std::memcpy(at(j), tmp, size_t(stride));
  }

  static DirectX::XMFLOAT4 load(const char* p) {
    DirectX::XMFLOAT4 v;
    std::memcpy(&v, p, 16);
    return v;
  }
};

}  // namespace nmlvtx
