// The marching-cubes per-cube routines and whole-grid drivers.
#include "render3d/d3d_grid_polygon/KSR8PtMarchCube.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {

// The record is read in place. The order table is a parameter because origin_gridXYZ2triangles02
// numbers its corners by mcg8PtID.
const M3DSRP* cornerOf(const RNDATA4AD& g, int64_t x, int64_t y, int64_t z, const int32_t (*order)[3], int i) {
  return g.at(x + order[i][0], y + order[i][1], z + order[i][2]);
}

// Turns each of the n / 3 triangles at tri the other way round.
int reverseWinding(M3DSRP* tri, int n) {
  // (p, q, r) becomes (r, q, p), which flips the facing; n passes through, so a setter's count can
  // be wrapped directly.
  for (int i = 0; i + 2 < n; i += 3) std::swap(tri[i], tri[i + 2]);
  return n;
}

}  // namespace

// An uncut cube may be skipped only when a visit would give no triangles: these three routines
// return 0 on an empty edge mask, before the setter runs. With setter true the bound setter must
// also be one of the three that setterOfMode gives.
bool gridpass::skipsUncutCubes(const CKSR8PtMarchCube00Basic& poly, bool setter) {
  using P = CKSR8PtMarchCube00Basic;
  const P::CubeRoutineFn f = poly.m_fnCubeRoutine;
  if (f != &P::gridXYZ2triangles01 && f != &P::gridXYZ2triangles02 && f != &P::gridXYZ2triangles03) return false;
  if (!setter) return true;
  for (int mode = 0; mode < 3; ++mode)
    if (poly.m_fnSetTriangle == P::setterOfMode(mode)) return true;
  return false;
}

CKSR8PtMarchCube00Basic::CKSR8PtMarchCube00Basic() : m_fnCubeRoutine(&CKSR8PtMarchCube00Basic::gridXYZ2triangles01) {}

int CKSR8PtMarchCube00Basic::cubeTriangles(const M3DSRP* const corners[8], double iso, M3DSRP* out) {
  const int c = gridpass::caseOf(corners, iso);
  const int edges = CSRBasic::mc256EdgTab[c];
  if (edges == 0) return 0;
  // Bit k of the mask stands for edge k. Uncut edges keep their records from earlier cubes in
  // m_edgePt; the setter must therefore get the same case c, whose row names only edges cut here.
  for (int k = 0; k < 12; ++k)
    if (edges & (1 << k))
      (this->*m_fnEdgeCutPt)(corners[CSRBasic::mc12EdgID[k][0]], corners[CSRBasic::mc12EdgID[k][1]], iso,
                             &m_edgePt[k]);
  return (this->*m_fnSetTriangle)(c, out ? out : m_cubeTri);
}

// Signed case test: with |iso| >= |value| a negative lobe's edges (-1 to -3 at iso 2) would be cut
// by the signed edge rule at mu = -1.5, off the edge.
int CKSR8PtMarchCube00Basic::gridXYZ2triangles01(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out) {
  // The pointer stays in m_pGrid after the call, so a driver that passes a local copy has to put
  // its own grid back.
  if (grid) m_pGrid = grid;
  if (!m_pGrid || !m_pGrid->pData) return 0;
  for (int i = 0; i < 8; ++i) m_pCorner[i] = const_cast<M3DSRP*>(cornerOf(*m_pGrid, x, y, z, CSRBasic::mc8PtID, i));
  return cubeTriangles(m_pCorner, m_pGrid->dIso, out);
}

int CKSR8PtMarchCube00Basic::gridXYZ2triangles02(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out) {
  if (grid) m_pGrid = grid;
  if (!m_pGrid || !m_pGrid->pData) return 0;
  const M3DSRP* corners[8];
  // The cube is cut from copies in m_corner, so the pointers given to cubeTriangles do not lead
  // into the grid.
  for (int i = 0; i < 8; ++i) {
    m_corner[i] = *cornerOf(*m_pGrid, x, y, z, CSRBasic::mc8PtID, i);
    corners[i] = &m_corner[i];
  }
  return cubeTriangles(corners, m_pGrid->dIso, out);
}

int CKSR8PtMarchCube00Basic::gridXYZ2triangles03(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out) {
  if (grid) m_pGrid = grid;
  if (!m_pGrid || !m_pGrid->pData) return 0;
  const M3DSRP* corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = cornerOf(*m_pGrid, x, y, z, CSRBasic::mc8PtID, i);
  return cubeTriangles(corners, m_pGrid->dIso, out);
}

// Cuts with getCutPts4Grid01 and setTriangle02, whatever edge rule and setter are bound. The test
// is strict: at iso 2 the values 1, 2 and 3 give the bits 1, 0 and 0.
int CKSR8PtMarchCube01Std::grid2Triang3(const M3DSRP* corners, double iso, M3DSRP* out) {
  const M3DSRP* c8 = corners ? corners : m_corner;
  int c = 0;
  for (int i = 0; i < 8; ++i)
    if (iso > double(c8[i].value)) c |= 1 << i;
  const int edges = CSRBasic::mc256EdgTab[c];
  if (edges == 0) return 0;
  for (int k = 0; k < 12; ++k)
    if (edges & (1 << k)) {
      const M3DSRP& a = c8[CSRBasic::mc12EdgID[k][0]];
      const M3DSRP& b = c8[CSRBasic::mc12EdgID[k][1]];
      m_edgePt[k] = getCutPts4Grid01(iso, a, b, a.value, b.value);
    }
  return setTriangle02(c, out ? out : m_cubeTri);
}

int CKSR8PtMarchCube01Std::gridDPxyz2triangles01(int64_t a, int64_t b, int64_t c, int64_t strideA, int64_t strideB,
                                                 float iso) {
  if (!m_pGrid || !m_pGrid->pData) return 0;
  // (da, db, dc) of corners 0..7: X along c, Y along a, Z along b.
  static const int kOff[8][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
  // With strideA 12, strideB 4 and (a, b, c) = (1, 2, 0), corner 2 is record 2 * 12 + 2 * 4 + 1 =
  // 33. The indices a + 1, b + 1 and c + 1 must lie in the grid. The axis order (c, a, b) is an
  // even permutation, so the winding needs no turn.
  for (int i = 0; i < 8; ++i)
    m_corner[i] = m_pGrid->pData[(a + kOff[i][0]) * strideA + (b + kOff[i][1]) * strideB + c + kOff[i][2]];
  return grid2Triang3(m_corner, iso, m_cubeTri);
}

int CKSR8PtMarchCube02Std::gridID2Triangle01(int64_t id, M3DSRP* out) {
  if (!m_pGrid || !m_pGrid->pData) return 0;
  const int64_t s = m_pGrid->nz, t = m_pGrid->ny * m_pGrid->nz;
  // The id is x * t + y * s + z, for a cube that is not on the last layer of an axis. With ny 3
  // and nz 4, cube (1, 0, 2) has id 14 and its corners are 30, 31, 19, 18, 26, 27, 15, 14.
  const int64_t ids[8] = {id + s + t, id + s + t + 1, id + s + 1, id + s, id + t, id + t + 1, id + 1, id};
  const float iso = float(m_pGrid->dIso);
  int c = 0;
  // A set bit means above the iso here, the opposite of grid2Triang3. The complementary case winds
  // its triangles the other way, hence the reverseWinding at the end.
  for (int i = 0; i < 8; ++i)
    if (m_pGrid->pData[ids[i]].value > iso) c |= 1 << i;
  if (c == 0 || c == 255) return 0;
  const int edges = CSRBasic::mc256EdgTab[c];
  for (int k = 0; k < 12; ++k) {
    if (!(edges & (1 << k))) continue;
    // The two values of a cut edge always differ.
    m_edgePt[k] = getCutPts4Grid02(iso, m_pGrid->pData[ids[CSRBasic::mc12EdgID[k][0]]],
                                   m_pGrid->pData[ids[CSRBasic::mc12EdgID[k][1]]]);
  }
  M3DSRP* dst = out ? out : m_cubeTri;
  return reverseWinding(dst, setTriangle02(c, dst));
}

int CKSR8PtMarchCube03Melsoar::Melsoar_grid2triangle(int64_t a, int64_t b, int64_t c, int64_t strideA, int64_t strideB,
                                                     float iso) {
  if (!m_pGrid || !m_pGrid->pData) return 0;
  // mc8PtID with X along c, Y along b and Z along a.
  for (int i = 0; i < 8; ++i)
    m_corner[i] = m_pGrid->pData[(a + CSRBasic::mc8PtID[i][2]) * strideA + (b + CSRBasic::mc8PtID[i][1]) * strideB + c +
                                 CSRBasic::mc8PtID[i][0]];
  // X, Y and Z run along c, b and a, a mirrored order, so the table's triangles must be turned.
  // The inner call fills m_cubeTri before reverseWinding starts, since its count is an argument.
  return reverseWinding(m_cubeTri, grid2Triang3T(m_corner, iso, m_cubeTri));
}

int CKSR8PtMarchCube03Melsoar::grid2Triang3T(const M3DSRP* corners, double iso, M3DSRP* out) {
  int c = 0;
  for (int i = 0; i < 8; ++i)
    if (iso > double(corners[i].value)) c |= 1 << i;
  const int edges = CSRBasic::mc256EdgTab[c];
  if (edges == 0) return 0;
  for (int k = 0; k < 12; ++k) {
    if (!(edges & (1 << k))) continue;
    const M3DSRP& a = corners[CSRBasic::mc12EdgID[k][0]];
    const M3DSRP& b = corners[CSRBasic::mc12EdgID[k][1]];
    m_edgePt[k] = getCutPts4Grid03(iso, a, b, a.value, b.value);
  }
  return setTriangle02(c, out ? out : m_cubeTri);
}

// The grid argument is ignored; the cube comes from m_pGrid, which has to be set beforehand.
int CKSR8PtMarchCube03Melsoar::origin_gridXYZ2triangles02(int64_t x, int64_t y, int64_t z, RNDATA4AD*, M3DSRP* out) {
  if (!m_pGrid || !m_pGrid->pData) return 0;
  for (int i = 0; i < 8; ++i) m_corner[i] = *cornerOf(*m_pGrid, x, y, z, CSRBasic::mcg8PtID, i);
  const float iso = float(m_pGrid->dIso);
  // A value equal to the iso sets its bit here, unlike in grid2Triang3T: at iso 2 the value 2
  // counts as below.
  int c = 0;
  for (int i = 0; i < 8; ++i)
    if (iso >= m_corner[i].value) c |= 1 << i;
  const int edges = CSRBasic::mc256EdgTab[c];
  if (edges == 0) return 0;
  for (int k = 0; k < 12; ++k) {
    if (!(edges & (1 << k))) continue;
    m_edgePt[k] = getCutPts4Grid7(&m_corner[CSRBasic::mc12EdgID[k][0]], &m_corner[CSRBasic::mc12EdgID[k][1]], iso);
  }
  M3DSRP* dst = out ? out : m_cubeTri;
  return reverseWinding(dst, setTriangle03(c, dst));
}

int CKSR8PtMarchCubeqv::gridXYZ2trianglesx(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out) {
  return (this->*m_fnCubeRoutine)(x, y, z, grid, out);
}

// Stops at the first mode out of range and keeps what is already bound: polygon mode 1 with edge
// mode 9 returns 0, with gridXYZ2triangles02 in place.
int CKSR8PtMarchCubeqv::updateFunctionSelection() {
  static const CubeRoutineFn kCube[3] = {&CKSR8PtMarchCube00Basic::gridXYZ2triangles01,
                                         &CKSR8PtMarchCube00Basic::gridXYZ2triangles02,
                                         &CKSR8PtMarchCube00Basic::gridXYZ2triangles03};
  if (m_nPolygonMode < 0 || m_nPolygonMode > 2) return 0;
  m_fnCubeRoutine = kCube[m_nPolygonMode];
  const EdgeCutPtFn edge = edgeRuleOfMode(m_nEdgePtMode);
  if (!edge) return 0;
  m_fnEdgeCutPt = edge;
  if (m_nNmlColorMode == 0)
    m_fnCutPtNmlColor = &CKSR8PtMarchCubeqv::cmpCutPtNmlColor01;
  else if (m_nNmlColorMode == 1)
    m_fnCutPtNmlColor = &CKSR8PtMarchCubeqv::cmpCutPtNmlColor02;
  else
    return 0;
  const SetTriangleFn set = setterOfMode(m_nTriangleMode);
  if (!set) return 0;
  m_fnSetTriangle = set;
  return 1;
}

int CKSR8PtMarchCubeqv::grid2tris(RNDATA4AD* grid, CMVBqv* vb) {
  RNDATA4AD level;
  gridpass::CubeCases cases;
  const bool sparse = gridpass::skipsUncutCubes(*this, false);
  const int start = gridpass::startPass(grid, vb, level, sparse ? &cases : nullptr);
  // Only 1 goes on; 2 ends the pass as a success, and other values reach the caller unchanged.
  if (start != 1) return start == 2 ? 1 : start;
  const int type = vb->m_nVtxType;
  const int stride = gridpass::strideOf(type);
  char* dst = static_cast<char*>(vb->m_pBuf);
  int64_t used = 0;
  int result = 1;
  // Room is tested for the whole cube before its first write: with 12 used, 9 new and room for 20,
  // the pass stops and nothing of that cube is written.
  const auto take = [&](int64_t x, int64_t y, int64_t z) {
    const int n = (this->*m_fnCubeRoutine)(x, y, z, &level, nullptr);
    if (n <= 0) return true;
    if (used + n > vb->m_nVtxCount) {  // a rebound routine that disagrees with the count
      result = -1;
      return false;
    }
    for (int i = 0; i < n; ++i) gridpass::writeVertex(dst + (used + i) * stride, type, m_cubeTri[i]);
    used += n;
    return true;
  };
  if (cases.covers(*grid)) {
    // Only the cubes the surface cuts; the last cube is visited too, so the routine's working
    // records end as a visit of every cube leaves them.
    const int64_t lx = grid->nx - 2, ly = grid->ny - 2, lz = grid->nz - 2;
    // Overwritten at each visit, so it ends true only if the final visit was to the last cube.
    bool last = false;
    gridpass::eachCutCube(cases, *grid, [&](int64_t x, int64_t y, int64_t z, int) {
      last = x == lx && y == ly && z == lz;
      return take(x, y, z);
    });
    if (result == 1 && !last) take(lx, ly, lz);
  } else {
    for (int64_t x = 0; x + 1 < grid->nx && result == 1; ++x)
      for (int64_t y = 0; y + 1 < grid->ny && result == 1; ++y)
        for (int64_t z = 0; z + 1 < grid->nz && take(x, y, z); ++z) {
        }
  }
  vb->m_nVtxUsed = used;
  // The built-in routines leave the address of the local level in m_pGrid, which must not outlive
  // this call.
  m_pGrid = grid;
  return result;
}

int CKSR8PtMarchCubeqv::grid2trisx(RNDATA4AD* grid, TRISETS** sets) {
  if (!grid || !sets || !grid->pData) return 0;
  RNDATA4AD level = *grid;
  level.dIso = polygonLevel(*grid);
  const auto fill = [&]() {
    int64_t cube = 0;
    for (int64_t x = 0; x + 1 < grid->nx; ++x)
      for (int64_t y = 0; y + 1 < grid->ny; ++y)
        for (int64_t z = 0; z + 1 < grid->nz; ++z, ++cube) {
          // The counter also advances past cubes without triangles, so a set sits at x (ny - 1)(nz
          // - 1) + y (nz - 1) + z: in a 3 x 3 x 3 grid, cube (1, 0, 1) fills sets[5]. Entries of
          // empty cubes are not written, so the caller has to clear the array first to tell them
          // apart.
          const int n = (this->*m_fnCubeRoutine)(x, y, z, &level, nullptr);
          if (n <= 0) continue;
          TRISETS* set = new (std::nothrow) TRISETS;
          // Stored before its vertices are allocated, so the caller can still reach the set if
          // that allocation fails.
          sets[cube] = set;
          if (!set) return 0;
          set->pVtx = new (std::nothrow) M3DSRP[size_t(n)];
          if (!set->pVtx) return 0;
          for (int i = 0; i < n; ++i) set->pVtx[i] = m_cubeTri[i];
          set->nVtx = n;
        }
    return 1;
  };
  const int result = fill();
  m_pGrid = grid;
  return result;
}

// Builds a mesh with shared vertices: the bound edge rule cuts each crossed grid edge once, and
// the triangles come straight from mc256T16Tri, so the bound cube routine and setter play no part.
// Both vectors are emptied first and are still empty on a result of 0.
int CKSR8PtMarchCubeqv::grid2mesh(RNDATA4AD* grid, std::vector<M3DSRP>& vertices, std::vector<uint32_t>& indices) {
  vertices.clear();
  indices.clear();
  if (!grid || !grid->pData) return 0;
  m_pGrid = grid;
  const RNDATA4AD& g = *grid;
  if (g.nx < 2 || g.ny < 2 || g.nz < 2) return 1;
  const double level = polygonLevel(g);

  // Count in one scan: one vertex per grid edge whose ends lie on different sides, one index per
  // triangle vertex of the table; the cube cases are kept for the fill.
  gridpass::CubeCases cases;
  const bool kept = cases.scan(g, level, true);
  const int64_t nVtx = cases.cutEdges;
  if (nVtx > int64_t(std::numeric_limits<uint32_t>::max())) return 0;
  vertices.reserve(size_t(nVtx));
  indices.reserve(size_t(cases.vertices));

  // Fill: the cut point of a grid edge is made by the first cube that meets it and kept in the
  // slot of that edge. The y and z edges of planes x and x + 1 and the x edges between them are
  // live; a slot holds a vertex of this mesh only when the vertex was made while its plane was
  // live (by the cubes of slab x - 1 or x for plane x, of slab x for plane x + 1 and the x
  // edges), so the slots need no clearing between slabs.
  struct EdgeSlot {
    // dir is the axis of the edge (0 x, 1 y, 2 z) and (bx, by, bz) the offset of its lower end:
    // entry 10, {2, 1, 1, 0}, is the z edge at (x + 1, y + 1, z).
    int dir, bx, by, bz;
  };
  static const EdgeSlot kSlot[12] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0},
                                     {0, 0, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1},
                                     {2, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 1, 0}, {2, 0, 1, 0}};
  const size_t plane = size_t(g.ny * g.nz);
  // The first index is the parity of the plane, the second 0 for y edges and 1 for z edges. The
  // initial -1 is below any live start, so a slot begins as unused.
  std::vector<int64_t> yz[2][2] = {{std::vector<int64_t>(plane, -1), std::vector<int64_t>(plane, -1)},
                                   {std::vector<int64_t>(plane, -1), std::vector<int64_t>(plane, -1)}};
  std::vector<int64_t> xs(plane, -1);
  int64_t slabStart = 0, prevStart = 0, slab = -1;
  const M3DSRP* corners[8];
  const auto cube = [&](int64_t x, int64_t y, int64_t z, int c) {
    // Cubes must come in ascending x. If slab 2 began at vertex 40 and 65 exist now, slab 3 gets
    // prevStart 40, which keeps the shared plane live, and slabStart 65. After a skipped slab both
    // are 65, so no older slot counts.
    if (x != slab) {
      prevStart = x == slab + 1 ? slabStart : int64_t(vertices.size());
      slabStart = int64_t(vertices.size());
      slab = x;
    }
    for (int i = 0; i < 8; ++i) corners[i] = cornerOf(g, x, y, z, CSRBasic::mc8PtID, i);
    const int32_t* row = CSRBasic::mc256T16Tri[c];
    for (int n = 0; n < 15 && row[n] >= 0; ++n) {
      const int k = row[n];
      const EdgeSlot& s = kSlot[k];
      const size_t at = size_t((y + s.by) * g.nz + z + s.bz);
      // Neighbouring cubes meet in one slot: with nz 5, edge 10 of cube (3, 1, 2) and edge 11 of
      // cube (4, 1, 2) both lead to yz[0][1][12].
      int64_t& slot = s.dir == 0 ? xs[at] : yz[(x + s.bx) & 1][s.dir - 1][at];
      const int64_t live = s.dir != 0 && s.bx == 0 ? prevStart : slabStart;
      // A smaller index was left by an older plane or slab that used the same slot, so the cut is
      // made anew.
      if (slot < live) {
        // Starting from the first end's record gives the fields that the edge rule leaves alone a
        // defined value.
        M3DSRP cut = *corners[CSRBasic::mc12EdgID[k][0]];
        (this->*m_fnEdgeCutPt)(corners[CSRBasic::mc12EdgID[k][0]], corners[CSRBasic::mc12EdgID[k][1]], level, &cut);
        slot = int64_t(vertices.size());
        vertices.push_back(cut);
      }
      indices.push_back(uint32_t(slot));
    }
    return true;
  };
  if (kept) {
    gridpass::eachCutCube(cases, g, cube);
  } else {
    // Without kept cases each one is computed again at the same level; an uncut cube has an empty
    // row and adds nothing.
    for (int64_t x = 0; x + 1 < g.nx; ++x)
      for (int64_t y = 0; y + 1 < g.ny; ++y)
        for (int64_t z = 0; z + 1 < g.nz; ++z) {
          for (int i = 0; i < 8; ++i) corners[i] = cornerOf(g, x, y, z, CSRBasic::mc8PtID, i);
          cube(x, y, z, gridpass::caseOf(corners, level));
        }
  }
  return 1;
}
