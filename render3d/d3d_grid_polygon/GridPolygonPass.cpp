// The shared steps of the whole-grid passes.
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"

#include <cstring>

namespace gridpass {

int64_t countVertices(const RNDATA4AD& grid, double level) {
  if (!grid.pData || grid.nx < 2 || grid.ny < 2 || grid.nz < 2) return 0;
  int64_t total = 0;
  const M3DSRP* corners[8];
  for (int64_t x = 0; x + 1 < grid.nx; ++x)
    for (int64_t y = 0; y + 1 < grid.ny; ++y)
      for (int64_t z = 0; z + 1 < grid.nz; ++z) {
        for (int i = 0; i < 8; ++i)
          corners[i] = grid.at(x + CSRBasic::mc8PtID[i][0], y + CSRBasic::mc8PtID[i][1], z + CSRBasic::mc8PtID[i][2]);
        total += CSRBasic::caseVertexCount(caseOf(corners, level));
      }
  return total;
}

int strideOf(int type) {
  switch (type) {
    case 0: return 32;
    case 1:
    case 2: return 48;
    case 3: return 64;
    default: return 0;
  }
}

int makeRoom(CMVB& vb, int64_t need) {
  vb.m_nVtxUsed = 0;
  if (need <= 0) return 1;
  if (vb.m_pBuf && vb.m_nStride == strideOf(vb.m_nVtxType) && vb.m_nVtxCount >= need &&
      vb.m_nBufSize >= vb.m_nVtxCount * vb.m_nStride)
    return 1;
  return vb.initBuf4triangVtx(need);
}

int startPass(const RNDATA4AD* grid, CMVB* vb, RNDATA4AD& level) {
  if (!vb) return 0;
  vb->m_nVtxUsed = 0;
  if (strideOf(vb->m_nVtxType) == 0) return 0;
  if (!grid || !grid->pData || grid->nx < 2 || grid->ny < 2 || grid->nz < 2) return 2;
  level = *grid;
  level.dIso = polygonLevel(*grid);
  return makeRoom(*vb, countVertices(level, level.dIso)) ? 1 : -1;
}

void writeVertex(char* dst, int type, const M3DSRP& v) {
  std::memcpy(dst, &v.position, 16);
  std::memcpy(dst + 16, &v.normal, 16);
  if (type >= 1) std::memcpy(dst + 32, &v.color, 16);
  if (type == 3) std::memcpy(dst + 48, &v.color, 16);
}

}  // namespace gridpass
