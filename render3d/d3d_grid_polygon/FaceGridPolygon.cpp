// The grid polygonising facade.
#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/DlgPolygonGridData2Triangles.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

void setDefaults(CKSR& p, int polygonMode) {
  p.m_nNmlColorMode = 1;
  p.m_nEdgePtMode = 0;
  p.m_nTriangleMode = 0;
  p.m_nPolygonMode = polygonMode;
  p.m_bInterpNormal = 1;
  p.m_bInterpColor = 1;
  p.m_pGrid = nullptr;
  p.m_pNml = nullptr;
  for (M3DSRP*& c : p.m_pCorner) c = nullptr;
  for (M3DSRP*& c : p.m_pTetCorner) c = nullptr;
}

}  // namespace

CFaceGridPolygon::CFaceGridPolygon() : m_nPolygonMode(0) {
  setDefaults(m_cubePolygons, 0);
  setDefaults(m_tetPolygons, 3);
}

int CFaceGridPolygon::setPolygonMode(int mode) {
  m_nPolygonMode = mode;
  if (mode >= 0 && mode <= 2) {
    m_cubePolygons.m_nPolygonMode = mode;
    m_cubePolygons.updateFunctionSelection();
    return 1;
  }
  if (mode >= 3 && mode <= 5) {
    m_tetPolygons.m_nPolygonMode = mode;
    m_tetPolygons.updateFunctionSelection();
    return 1;
  }
  return 0;
}

CKSR2Interpolate4IntersectPoints* CFaceGridPolygon::getActivePolygons() {
  if (!setPolygonMode(m_nPolygonMode)) return nullptr;
  if (m_nPolygonMode <= 2) return &m_cubePolygons;
  return &m_tetPolygons;
}

int CFaceGridPolygon::gridXYZ2trianglesx(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
  if (m_nPolygonMode >= 0 && m_nPolygonMode <= 2) return m_cubePolygons.gridXYZ2trianglesx(i, j, k, grid, out);
  if (m_nPolygonMode >= 3 && m_nPolygonMode <= 5)
    return static_cast<CKSR&>(m_tetPolygons).gridXYZ2trianglesx(i, j, k, grid, out);
  return 0;
}

int CFaceGridPolygon::grid2tris(RNDATA4AD* grid, CMVBqv* vb) {
  if (!getActivePolygons()) return 0;
  if (m_nPolygonMode <= 2) return m_cubePolygons.grid2tris(grid, vb);
  return m_tetPolygons.grid2tris(grid, vb);
}

int CFaceGridPolygon::grid2triangB(RNDATA4AD* grid, CKSRNmlqv* nml, CMVBqv* vb) {
  return polygonise(grid, nml, vb, nullptr);
}

int CFaceGridPolygon::polygonise(RNDATA4AD* grid, CKSRNmlqv* nml, CMVBqv* vb, CSmoothDataqv* sd) {
  CKSR2Interpolate4IntersectPoints* active = getActivePolygons();
  if (!active || !nml || !vb) return 0;
  const int type = vb->m_nVtxType;
  const int stride = gridpass::strideOf(type);
  if (stride == 0) return 0;
  active->m_pNml = nml;
  const bool gradient = nml->m_bGrdNml != 0;
  active->m_bInterpNormal = gradient ? 1 : 0;
  active->m_bInterpColor = type == 0 ? 0 : 1;

  const bool cells = grid && grid->pData && grid->nx > 1 && grid->ny > 1 && grid->nz > 1;
  const int64_t nI = cells ? grid->nx - 1 : 0, nJ = cells ? grid->ny - 1 : 0, nK = cells ? grid->nz - 1 : 0;
  if (sd && !sd->checkInitPSBuf(nI, nJ, nK)) return 0;

  // Integer volumes are cut half a step below an integer iso, never on their grid points.
  RNDATA4AD level{};
  if (cells) {
    level = *grid;
    level.dIso = polygonLevel(*grid);
  }
  M3DSRP* const cellOut = active->m_cellOut;
  // The cube polygoniser's own routines write nothing for a cell whose case has no cut edge and
  // as many vertices as the case table gives for the others: then one scan counts the cells and
  // keeps their cases, and only the cut cells are polygonised.
  gridpass::CubeCases cases;
  const bool sparse = cells && m_nPolygonMode <= 2 && gridpass::skipsUncutCubes(m_cubePolygons, true) &&
                      cases.scan(level, level.dIso, true) && cases.covers(level);
  // The cells read the gradient normals of their corners only, so with the cut cells known
  // only those corners get one.
  if (gradient && !(sparse && nml->computeNmlDataGrdAt(grid, cases.cases))) nml->computeNmlDataGrd(grid);
  const auto eachCell = [&](auto&& take) {
    for (int64_t i = 0; i < nI; ++i)
      for (int64_t j = 0; j < nJ; ++j)
        for (int64_t k = 0; k < nK; ++k)
          if (!take((i * nJ + j) * nK + k, gridXYZ2trianglesx(i, j, k, &level, cellOut))) return false;
    return true;
  };
  // Count, then make the buffer hold the whole surface.
  int64_t need = 0;
  if (sparse)
    need = cases.vertices;
  else
    eachCell([&](int64_t, int n) {
      need += n > 0 ? n : 0;
      return true;
    });
  vb->m_nVtxUsed = 0;
  // When the scan stands in for the count, or the fill skips the last cell, that cell is visited
  // all the same, so the polygoniser's working records end as a visit of every cell leaves them.
  const auto visitLast = [&](bool skipped) {
    if (sparse && skipped) gridXYZ2trianglesx(nI - 1, nJ - 1, nK - 1, &level, cellOut);
  };
  if (!gridpass::makeRoom(*vb, need)) {
    visitLast(true);
    active->m_pGrid = grid;
    if (sd) sd->cleanPSBuf();
    return 0;
  }
  char* const dst = static_cast<char*>(vb->m_pBuf);
  int64_t used = 0;
  const auto fill = [&](int64_t c, int n) {
    if (n < 0) n = 0;
    if (sd) {
      sd->m_pCubeStart[c] = used;
      sd->m_pCubeCount[c] = n;
    }
    if (used + n > vb->m_nVtxCount) return false;  // a routine that disagrees with its count
    for (int m = 0; m < n; ++m) gridpass::writeVertex(dst + (used + m) * stride, type, cellOut[m]);
    used += n;
    return true;
  };
  bool whole = true;
  // The cut cells' planes split over the workers, each range with a copy of the cube
  // polygoniser, writing at its planes' offsets from the scan: the soup and cube runs one walk
  // makes. A count that disagrees with the scan leaves the work to the walk below.
  const int64_t parts = sparse ? std::max<int64_t>(1, std::min<int64_t>(gridpass::workerCount(), nI / 4)) : 1;
  bool split = false;
  if (parts > 1) {
    std::vector<int64_t> planeStart(size_t(nI) + 1, 0);
    for (int64_t i = 0; i < nI; ++i) planeStart[size_t(i) + 1] = planeStart[size_t(i)] + cases.planeVertices[size_t(i)];
    std::atomic<bool> agreed{planeStart[size_t(nI)] <= vb->m_nVtxCount};
    const uint8_t* cc = cases.cases.data();
    gridpass::forRanges(parts, 1, [&](int64_t p0, int64_t p1) {
      for (int64_t part = p0; part < p1 && agreed.load(std::memory_order_relaxed); ++part) {
        const int64_t i0 = nI * part / parts, i1 = nI * (part + 1) / parts;
        CFaceGridPolygon::CubePolygons local = m_cubePolygons;
        for (int64_t i = i0; i < i1; ++i) {
          int64_t at = planeStart[size_t(i)];
          for (int64_t j = 0, c = i * nJ * nK; j < nJ; ++j)
            for (int64_t k = 0; k < nK; ++k, ++c) {
              int n = cc[c] ? local.gridXYZ2trianglesx(i, j, k, &level, local.m_cellOut) : 0;
              if (n < 0) n = 0;
              if (sd) {
                sd->m_pCubeStart[c] = at;
                sd->m_pCubeCount[c] = n;
              }
              if (at + n > planeStart[size_t(i) + 1]) {
                agreed.store(false);
                return;
              }
              for (int m = 0; m < n; ++m) gridpass::writeVertex(dst + (at + m) * stride, type, local.m_cellOut[m]);
              at += n;
            }
          if (at != planeStart[size_t(i) + 1]) {
            agreed.store(false);
            return;
          }
        }
      }
    });
    split = agreed.load();
    if (split) {
      used = planeStart[size_t(nI)];
      visitLast(true);  // the working records as the walk leaves them
    }
  }
  if (split) {
  } else if (!sparse) {
    whole = eachCell(fill);
  } else if (sd) {
    const uint8_t* cc = cases.cases.data();
    for (int64_t i = 0, c = 0; i < nI && whole; ++i)
      for (int64_t j = 0; j < nJ && whole; ++j)
        for (int64_t k = 0; k < nK; ++k, ++c)
          if (!fill(c, cc[c] ? gridXYZ2trianglesx(i, j, k, &level, cellOut) : 0)) {
            whole = false;
            break;
          }
  } else {
    whole = gridpass::eachCutCube(cases, level, [&](int64_t i, int64_t j, int64_t k, int) {
      return fill((i * nJ + j) * nK + k, gridXYZ2trianglesx(i, j, k, &level, cellOut));
    });
  }
  if (whole && !split) visitLast(cases.cases.empty() || cases.cases.back() == 0);
  vb->m_nVtxUsed = used;
  active->m_pGrid = grid;
  if (!whole) ++vb->m_nVtxPerCell;
  if (!gradient) nml->computeNmlTriVtx(vb);
  if (sd) {
    sd->m_pVB = vb;
    sd->m_nVtxUsed = used;
    for (int a = 0; a < 3; ++a) sd->m_dVoxel[a] = grid->dVoxel[a];
  }
  return whole ? 1 : 0;
}

int CFaceGridPolygon02Smooth::grid2triangSD(RNDATA4AD* grid, CKSRNmlqv* nml, CMVBqv* vb, CSmoothDataqv* sd) {
  if (!sd) return 0;
  return polygonise(grid, nml, vb, sd);
}

CFaceGridPolygonqv::~CFaceGridPolygonqv() { delete m_pDlgPolygonGrid2Triangles; }

int CFaceGridPolygonqv::showDlgPolygonGrid2Triangles(CWnd* parent) {
  if (!m_pDlgPolygonGrid2Triangles) {
    m_pDlgPolygonGrid2Triangles = new CDlgPolygonGridData2Triangles();
    m_pDlgPolygonGrid2Triangles->Create(CDlgPolygonGridData2Triangles::IDD, nullptr);
  }
  CDlgPolygonGridData2Triangles& dlg = *m_pDlgPolygonGrid2Triangles;
  dlg.m_pFace = this;
  dlg.m_pParent = parent;
  dlg.ShowWindow(SW_SHOWNORMAL);
  dlg.loadSettings();
  dlg.SetForegroundWindow();
  return 1;
}
