// The marching-tetrahedra routines and their whole-grid driver.
#include "render3d/d3d_grid_polygon/KSR6MT2Triangles.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Tet = const M3DSRP* const[4];

M3DSRP* cornerOf(const RNDATA4AD& g, int64_t i, int64_t j, int64_t k, int c) {
  return g.at(i + CSRBasic::mc8PtID[c][0], j + CSRBasic::mc8PtID[c][1], k + CSRBasic::mc8PtID[c][2]);
}

// Bit n set when corner n lies below the level (signed; a NaN value is never below).
int tetCase(Tet c, double iso) {
  int k = 0;
  for (int n = 0; n < 4; ++n)
    if (double(c[n]->value) < iso) k |= 1 << n;
  return k;
}

// Turns every triangle of tri[0, nVtx) that faces the high side of tetrahedron c round, so that
// all face its lowest corner rather than its highest. The case tables are written for one
// handedness of the tetrahedron, and the cell splits mix both.
int faceBelow(M3DSRP* tri, int nVtx, Tet c) {
  if (nVtx == 0) return 0;
  int lo = 0, hi = 0;
  for (int n = 1; n < 4; ++n) {
    if (c[n]->value < c[lo]->value) lo = n;
    if (c[n]->value > c[hi]->value) hi = n;
  }
  const DirectX::XMFLOAT4& l = c[lo]->position;
  const DirectX::XMFLOAT4& h = c[hi]->position;
  const double d[3] = {double(l.x) - h.x, double(l.y) - h.y, double(l.z) - h.z};
  for (int t = 0; t + 2 < nVtx; t += 3) {
    const DirectX::XMFLOAT4& a = tri[t].position;
    const DirectX::XMFLOAT4& b = tri[t + 1].position;
    const DirectX::XMFLOAT4& e = tri[t + 2].position;
    const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double w[3] = {double(e.x) - a.x, double(e.y) - a.y, double(e.z) - a.z};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] < 0) std::swap(tri[t], tri[t + 2]);
  }
  return nVtx;
}

// The two-triangle split of routine 1 by case (a case and its complement alike): per output
// vertex the corners (P, Q) of a cut, or {-1, m} for a copy of the vertex m of this tetrahedron.
struct SplitRow {
  int nVtx;
  int8_t v[6][2];
};
constexpr int8_t A = 0, B = 1, C = 2, D = 3, CP = -1;
const SplitRow kSplit[8] = {
    {0, {}},
    {3, {{A, B}, {A, C}, {A, D}}},
    {3, {{B, A}, {B, D}, {B, C}}},
    {6, {{A, D}, {A, C}, {B, D}, {CP, 2}, {B, C}, {CP, 1}}},
    {3, {{C, A}, {C, B}, {C, D}}},
    {6, {{A, B}, {C, D}, {A, D}, {CP, 0}, {B, C}, {CP, 1}}},
    {6, {{A, B}, {B, D}, {C, D}, {CP, 0}, {A, C}, {CP, 2}}},
    {3, {{D, A}, {D, C}, {D, B}}},
};

// Routine 1's split of tetrahedron c into out with cut(P, Q, out); vertex records written.
template <class Cut>
int splitTet(Tet c, double iso, M3DSRP* out, Cut&& cut) {
  const int k = tetCase(c, iso);
  const SplitRow& row = kSplit[k < 8 ? k : 15 - k];
  for (int n = 0; n < row.nVtx; ++n) {
    if (row.v[n][0] == CP)
      out[n] = out[row.v[n][1]];
    else
      cut(c[row.v[n][0]], c[row.v[n][1]], &out[n]);
  }
  return faceBelow(out, row.nVtx, c);
}

// Tetrahedron c through mt16EdgTab and mt16Edg7TriP: the cut points into self.m_tetEdgePt,
// the triangles into out; vertex records written.
template <class Cut>
int tableTet(CKSR6MT2Triangles& self, Tet c, double iso, M3DSRP* out, Cut&& cut) {
  const int k = tetCase(c, iso);
  const int edges = CSRBasic::mt16EdgTab[k];
  if (edges == 0) return 0;
  for (int e = 0; e < 6; ++e)
    if (edges & (1 << e)) cut(c[CSRBasic::mt6Edg2GC[e][0]], c[CSRBasic::mt6Edg2GC[e][1]], &self.m_tetEdgePt[e]);
  return faceBelow(out, 3 * self.edgCutPtsTo2Triang(k, out), c);
}

// Tetrahedron c by its lists of corners below, above and on the level (each in corner order);
// vertex records written. A tetrahedron with a NaN corner, or all four on the level, gives none.
template <class Cut>
int listTet(Tet c, double iso, M3DSRP* out, Cut&& cut) {
  const M3DSRP* below[4];
  const M3DSRP* above[4];
  const M3DSRP* on[4];
  int nb = 0, na = 0, no = 0;
  for (int n = 0; n < 4; ++n) {
    const double v = c[n]->value;
    if (iso > v)
      below[nb++] = c[n];
    else if (v > iso)
      above[na++] = c[n];
    else if (v == iso)
      on[no++] = c[n];
  }
  if (nb + na + no != 4 || no == 4) return 0;
  int n = 0;
  if (no == 3) {
    for (int m = 0; m < 3; ++m) out[n++] = *on[m];
  } else if (nb == 0 || na == 0) {
    return 0;  // the level only touches the tetrahedron, at a corner or along an edge
  } else if (no == 0 && nb == 2) {
    cut(below[0], above[0], &out[0]);
    cut(below[0], above[1], &out[1]);
    cut(below[1], above[0], &out[2]);
    out[3] = out[1];
    out[4] = out[2];
    cut(below[1], above[1], &out[5]);
    n = 6;
  } else {
    // One triangle: the on-level corners, then a cut for every pair of below and above.
    for (int m = 0; m < no; ++m) out[n++] = *on[m];
    for (int b = 0; b < nb; ++b)
      for (int a = 0; a < na; ++a) cut(below[b], above[a], &out[n++]);
  }
  return faceBelow(out, n, c);
}

// Keeps a non-null grid as m_pGrid; the output to write to (null out: m_cellOut), or null
// without a grid.
M3DSRP* startCell(CKSR& self, RNDATA4AD* grid, M3DSRP* out) {
  if (grid) self.m_pGrid = grid;
  if (!self.m_pGrid || !self.m_pGrid->pData) return nullptr;
  return out ? out : self.m_cellOut;
}

// A per-cell routine: m_pCorner pointed at the corners of cell (i, j, k), then each tetrahedron
// of `tets`, its corners in m_pTetCorner, cut by tet(corners, iso, out, cut) with the bound edge
// rule; vertex records written. The fields the rules leave alone are those of the first end,
// so that no stale record reaches the output.
template <size_t N, class TetFn>
int eachTetrahedron(CKSR6Tetrahedrons00Basic& self, int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out,
                    const int32_t (&tets)[N][4], TetFn&& tet) {
  M3DSRP* dst = startCell(self, grid, out);
  if (!dst) return 0;
  const double iso = self.m_pGrid->dIso;
  const auto cut = [&](const M3DSRP* p, const M3DSRP* q, M3DSRP* o) {
    *o = *p;
    (self.*self.m_fnEdgeCutPt)(p, q, iso, o);
  };
  for (int c = 0; c < 8; ++c) self.m_pCorner[c] = cornerOf(*self.m_pGrid, i, j, k, c);
  int n = 0;
  for (const auto& t : tets) {
    for (int q = 0; q < 4; ++q) self.m_pTetCorner[q] = self.m_pCorner[t[q]];
    n += tet(self.m_pTetCorner, iso, dst + n, cut);
  }
  return n;
}

}  // namespace

CKSR6MT2Triangles::CKSR6MT2Triangles() {
  m_fnCutPtNmlColor = &CKSR6MT2Triangles::cmpCutPtNmlColor01;
  m_fnEdgeCutPt = &CKSR6MT2Triangles::twoVtxIso2CutPt04;
}

int CKSR6MT2Triangles::edgCutPtsTo2Triang(int c, M3DSRP* out) {
  if (c < 0 || c > 15 || !out) return 0;
  const int32_t* row = CSRBasic::mt16Edg7TriP[c];
  int t = 0;
  for (; t < 2 && row[3 * t] >= 0; ++t)
    for (int m = 0; m < 3; ++m) out[3 * t + m] = m_tetEdgePt[row[3 * t + m]];
  return t;
}

CKSR6Tetrahedrons00Basic::CKSR6Tetrahedrons00Basic()
    : m_fnTetRoutine(&CKSR6Tetrahedrons00Basic::gridXYZ2tetrahedron01) {
  m_nPolygonMode = 3;
}

CKSR6Tetrahedrons00Basic::TetRoutineFn CKSR6Tetrahedrons00Basic::routineOf(int n) {
  switch (n) {
    case 1: return &CKSR6Tetrahedrons00Basic::gridXYZ2tetrahedron01;
    case 2: return &CKSR6Tetrahedrons00Basic::gridXYZ2tetrahedron02;
    case 3: return &CKSR6Tetrahedrons00Basic::gridXYZ2tetrahedron03;
    default: return nullptr;
  }
}

int CKSR6Tetrahedrons00Basic::gridXYZ2tetrahedron01(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
  return eachTetrahedron(*this, i, j, k, grid, out, CSRBasic::mt6Tet4VtxTavrent,
                         [](Tet c, double iso, M3DSRP* o, const auto& cut) { return splitTet(c, iso, o, cut); });
}

int CKSR6Tetrahedrons00Basic::gridXYZ2tetrahedron02(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
  return eachTetrahedron(
      *this, i, j, k, grid, out, CSRBasic::mt6Tet4Vtx,
      [this](Tet c, double iso, M3DSRP* o, const auto& cut) { return tableTet(*this, c, iso, o, cut); });
}

int CKSR6Tetrahedrons00Basic::gridXYZ2tetrahedron03(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
  return eachTetrahedron(*this, i, j, k, grid, out, CSRBasic::mt2Orn5Tet4Vtx[(i + j + k) & 1],
                         [](Tet c, double iso, M3DSRP* o, const auto& cut) { return listTet(c, iso, o, cut); });
}

int CKSR6Tetrahedrons01Tavrent::tetrahedron2triangles01(const M3DSRP* rec, double iso, M3DSRP* out, int c0, int c1,
                                                        int c2, int c3) {
  const M3DSRP* const c[4] = {&rec[c0], &rec[c1], &rec[c2], &rec[c3]};
  const auto cut = [&](const M3DSRP* p, const M3DSRP* q, M3DSRP* o) {
    *o = getCutPts4Grid01(iso, *p, *q, p->value, q->value);
  };
  return splitTet(c, iso, out, cut) / 3;
}

int CKSR6Tetrahedrons01Tavrent::tetrahedron2triangles01HL(const M3DSRP* rec, double level1, double level2, M3DSRP* out,
                                                          int c0, int c1, int c2, int c3) {
  return tetrahedron2triangles01(rec, std::min(std::fabs(level1), std::fabs(level2)), out, c0, c1, c2, c3);
}

int CKSR6Tetrahedrons01Tavrent::cub2tetrahedron(const M3DSRP* rec8, double iso, M3DSRP* out) {
  M3DSRP* dst = out ? out : m_cellOut;
  int n = 0;
  for (const auto& t : CSRBasic::mt6Tet4VtxTavrent)
    n += 3 * tetrahedron2triangles01(rec8, iso, dst + n, t[0], t[1], t[2], t[3]);
  return n;
}

int CKSR6Tetrahedrons01Tavrent::origin_gridXYZ2tetrahedron01(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid,
                                                             M3DSRP* out) {
  if (!startCell(*this, grid, out)) return 0;
  for (int c = 0; c < 8; ++c) m_corner[c] = *cornerOf(*m_pGrid, i, j, k, c);
  return cub2tetrahedron(m_corner, m_pGrid->dIso, out);
}

int CKSR6Tetrahedrons02Melsoar::tetrahedron2triangles02(const M3DSRP* rec4, double iso, M3DSRP* out) {
  const M3DSRP* const c[4] = {&rec4[0], &rec4[1], &rec4[2], &rec4[3]};
  const auto cut = [&](const M3DSRP* p, const M3DSRP* q, M3DSRP* o) {
    *o = *p;
    twoVtxIso2CutPt02(p, q, iso, o);
  };
  return tableTet(*this, c, iso, out, cut) / 3;
}

int CKSR6Tetrahedrons02Melsoar::gridXYZ2tetrahedron02(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
  M3DSRP* dst = startCell(*this, grid, out);
  if (!dst) return 0;
  for (int c = 0; c < 8; ++c) m_corner[c] = *cornerOf(*m_pGrid, i, j, k, c);
  int n = 0;
  for (const auto& t : CSRBasic::mt6Tet4Vtx) {
    for (int q = 0; q < 4; ++q) m_tetCorner[q] = m_corner[t[q]];
    n += 3 * tetrahedron2triangles02(m_tetCorner, m_pGrid->dIso, dst + n);
  }
  return n;
}

// The cut of an edge from below to above at mu = (iso - vP) / (vQ - vP), not at the weights of
// the magnitudes, which place it right only for a level of 0.
int CKSR6Tetrahedrons03Quorvel::tetrahedron2triangles03(const M3DSRP* rec4, double iso, M3DSRP* out) {
  const M3DSRP* const c[4] = {&rec4[0], &rec4[1], &rec4[2], &rec4[3]};
  const auto cut = [&](const M3DSRP* p, const M3DSRP* q, M3DSRP* o) {
    *o = *p;
    twoVtxIso2CutPt02(p, q, iso, o);
  };
  return listTet(c, iso, out, cut) / 3;
}

int CKSR6Tetrahedrons03Quorvel::gridXYZ2tetrahedron03(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
  M3DSRP* dst = startCell(*this, grid, out);
  if (!dst) return 0;
  int n = 0;
  for (const auto& t : CSRBasic::mt2Orn5Tet4Vtx[(i + j + k) & 1]) {
    for (int q = 0; q < 4; ++q) m_tetCorner[q] = *cornerOf(*m_pGrid, i, j, k, t[q]);
    n += 3 * tetrahedron2triangles03(m_tetCorner, m_pGrid->dIso, dst + n);
  }
  return n;
}

int CKSR6Tetrahedronsqv::gridXYZ2trianglesx(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
  return (this->*m_fnTetRoutine)(i, j, k, grid, out);
}

int CKSR6Tetrahedronsqv::updateFunctionSelection() {
  switch (m_nPolygonMode) {
    case 3:
    case 5: m_fnTetRoutine = routineOf(1); break;
    case 4: m_fnTetRoutine = routineOf(2); break;
    default: return 0;
  }
  const EdgeCutPtFn edge = edgeRuleOfMode(m_nEdgePtMode);
  if (!edge) return 0;
  m_fnEdgeCutPt = edge;
  if (m_nNmlColorMode == 0)
    m_fnCutPtNmlColor = &CKSR6Tetrahedronsqv::cmpCutPtNmlColor01;
  else if (m_nNmlColorMode == 1)
    m_fnCutPtNmlColor = &CKSR6Tetrahedronsqv::cmpCutPtNmlColor02;
  else
    return 0;
  return 1;
}

int CKSR6Tetrahedronsqv::grid2tris(RNDATA4AD* grid, CMVBqv* vb) {
  if (!vb) return 0;
  vb->m_nVtxUsed = 0;
  const int type = vb->m_nVtxType;
  const int stride = gridpass::strideOf(type);
  if (stride == 0) return 0;
  if (!grid || !grid->pData || grid->nx < 2 || grid->ny < 2 || grid->nz < 2) return 1;
  RNDATA4AD level = *grid;
  level.dIso = polygonLevel(*grid);
  const auto eachCell = [&](auto&& take) {
    for (int64_t i = 0; i + 1 < grid->nx; ++i)
      for (int64_t j = 0; j + 1 < grid->ny; ++j)
        for (int64_t k = 0; k + 1 < grid->nz; ++k) {
          const int n = (this->*m_fnTetRoutine)(i, j, k, &level, nullptr);
          if (n > 0 && !take(n)) return false;
        }
    return true;
  };
  // Count, then make the buffer hold the whole surface, so that none is ever cut short.
  int64_t need = 0;
  eachCell([&](int n) {
    need += n;
    return true;
  });
  m_pGrid = grid;
  if (!gridpass::makeRoom(*vb, need)) return -1;
  char* dst = static_cast<char*>(vb->m_pBuf);
  int64_t used = 0;
  const bool whole = eachCell([&](int n) {
    if (used + n > vb->m_nVtxCount) return false;
    for (int m = 0; m < n; ++m) gridpass::writeVertex(dst + (used + m) * stride, type, m_cellOut[m]);
    used += n;
    return true;
  });
  vb->m_nVtxUsed = used;
  m_pGrid = grid;
  return whole ? 1 : -1;
}
