// The extended marching-cubes pass.
#include "render3d/d3d_grid_polygon/KSR8PtXMC01.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"

int CKSR8PtXMC01::mc01(RNDATA4AD* grid, CMVBqv* vb) {
  // The cubes are those of the standard corner order, and so is their vertex count.
  RNDATA4AD level;
  const int start = gridpass::startPass(grid, vb, level);
  if (start != 1) return start == 2 ? 0 : start;
  const double iso = level.dIso;
  const int type = vb->m_nVtxType;
  const int stride = gridpass::strideOf(type);
  char* dst = static_cast<char*>(vb->m_pBuf);
  int64_t used = 0;
  for (int64_t x = 0; x + 1 < grid->nx; ++x)
    for (int64_t y = 0; y + 1 < grid->ny; ++y)
      for (int64_t z = 1; z < grid->nz; ++z) {
        for (int i = 0; i < 8; ++i)
          m_pCorner[i] = grid->at(x + CSRBasic::mcx8PtID[i][0], y + CSRBasic::mcx8PtID[i][1], z + CSRBasic::mcx8PtID[i][2]);
        const int c = gridpass::caseOf(m_pCorner, iso);
        const int edges = CSRBasic::mc256EdgTab[c];
        if (edges == 0) continue;
        for (int k = 0; k < 12; ++k)
          if (edges & (1 << k))
            (this->*m_fnEdgeCutPt)(m_pCorner[CSRBasic::mc12EdgID[k][0]], m_pCorner[CSRBasic::mc12EdgID[k][1]], iso,
                                   &m_edgePt[k]);
        // Table order: with these corners (mc8PtID turned, (x, -z, y)) reversed triangles would face inwards, flat normals too.
        const int32_t* row = CSRBasic::mc256T16Tri[c];
        for (int n = 0; n < 15 && row[n] >= 0 && used < vb->m_nVtxCount; ++n, ++used)
          gridpass::writeVertex(dst + used * stride, type, m_edgePt[row[n]]);
      }
  vb->m_nVtxUsed = used;
  m_pGrid = grid;
  return int(used);
}
