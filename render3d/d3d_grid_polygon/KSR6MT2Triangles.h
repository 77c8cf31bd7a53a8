// The marching-tetrahedra polygoniser, CKSR6MT2Triangles ... CKSR6Tetrahedronsqv: three ways to
// split a grid cell into tetrahedra, each tetrahedron cut into at most two triangles at the iso
// level, the published per-tetrahedron methods and the whole-grid driver. Every triangle faces
// the corners below the iso level, whatever the handedness of its tetrahedron.
#pragma once

#include "render3d/d3d_grid_polygon/KSR2Interpolate4IntersectPoints.h"

#include <cstdint>

class CMVBqv;

class CKSR6MT2Triangles : public CKSR2Interpolate4IntersectPoints {
 public:
  // Attribute rule 1 and edge rule 4.
  CKSR6MT2Triangles();
  CKSR6MT2Triangles(const CKSR6MT2Triangles&) = default;
  CKSR6MT2Triangles& operator=(const CKSR6MT2Triangles&) = default;

  // Copies of the m_tetEdgePt records named by row `c` of mt16Edg7TriP, in table order, into
  // out; the number of triangles (0 for c outside 0..15).
  int edgCutPtsTo2Triang(int c, M3DSRP* out);
};

class CKSR6Tetrahedrons00Basic : public CKSR6MT2Triangles {
 public:
  using TetRoutineFn = int (CKSR6Tetrahedrons00Basic::*)(int64_t, int64_t, int64_t, RNDATA4AD*, M3DSRP*);
  CKSR6Tetrahedrons00Basic();
  CKSR6Tetrahedrons00Basic(const CKSR6Tetrahedrons00Basic&) = default;
  CKSR6Tetrahedrons00Basic& operator=(const CKSR6Tetrahedrons00Basic&) = default;

  TetRoutineFn m_fnTetRoutine;

 protected:
  // Per-cell routine 1, 2 or 3; null otherwise.
  static TetRoutineFn routineOf(int n);

  // Triangles of cell (i, j, k) into out (null: m_cellOut) by the bound edge rule; vertex
  // records written (at most 36). A non-null grid becomes m_pGrid, a null one means m_pGrid. A
  // corner is below when its value is less than the grid's iso. The corners are read in place.
  // 01: the six tetrahedra of mt6Tet4VtxTavrent and the case table of the two-triangle split.
  int gridXYZ2tetrahedron01(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);
  // 02: the six tetrahedra of mt6Tet4Vtx through mt16EdgTab and mt16Edg7TriP.
  int gridXYZ2tetrahedron02(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);
  // 03: the five tetrahedra of mt2Orn5Tet4Vtx by the parity of the cell; corners exactly on the
  // level become triangle vertices themselves.
  int gridXYZ2tetrahedron03(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);
};

class CKSR6Tetrahedrons01Tavrent : public CKSR6Tetrahedrons00Basic {
 public:
  CKSR6Tetrahedrons01Tavrent() = default;
  CKSR6Tetrahedrons01Tavrent(const CKSR6Tetrahedrons01Tavrent&) = default;
  CKSR6Tetrahedrons01Tavrent& operator=(const CKSR6Tetrahedrons01Tavrent&) = default;

  // The six tetrahedra of mt6Tet4VtxTavrent over eight corner records in mc8PtID order, each
  // through tetrahedron2triangles01, into out (null: m_cellOut); vertex records written.
  int cub2tetrahedron(const M3DSRP* rec8, double iso, M3DSRP* out = nullptr);
  // Cell (i, j, k) copied into m_corner, then cub2tetrahedron at the grid's iso.
  int origin_gridXYZ2tetrahedron01(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);

 protected:
  // The tetrahedron rec[c0..c3] with the case table of routine 1; cut points snap to an end
  // within 1e-5 of the level (to P on a flat edge), else interpolate the position with P's
  // other fields and value (vP + vQ) / 2. Triangles written.
  int tetrahedron2triangles01(const M3DSRP* rec, double iso, M3DSRP* out, int c0, int c1, int c2, int c3);

 private:
  // As tetrahedron2triangles01 at the level min(|level1|, |level2|).
  int tetrahedron2triangles01HL(const M3DSRP* rec, double level1, double level2, M3DSRP* out, int c0, int c1, int c2,
                                int c3);
};

class CKSR6Tetrahedrons02Melsoar : public CKSR6Tetrahedrons01Tavrent {
 public:
  CKSR6Tetrahedrons02Melsoar() = default;
  CKSR6Tetrahedrons02Melsoar(const CKSR6Tetrahedrons02Melsoar&) = default;
  CKSR6Tetrahedrons02Melsoar& operator=(const CKSR6Tetrahedrons02Melsoar&) = default;

  // Cell (i, j, k) copied into m_corner; each tetrahedron of mt6Tet4Vtx copied into m_tetCorner
  // and cut by tetrahedron2triangles02 at the grid's iso; vertex records written.
  int gridXYZ2tetrahedron02(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);

 protected:
  // Four consecutive records: cut points (1 - mu) P + mu Q, mu = (iso - vP) / (vQ - vP) (0.5 on
  // a flat edge), with the bound attribute rule; triangles written.
  int tetrahedron2triangles02(const M3DSRP* rec4, double iso, M3DSRP* out);
};

class CKSR6Tetrahedrons03Quorvel : public CKSR6Tetrahedrons02Melsoar {
 public:
  CKSR6Tetrahedrons03Quorvel() = default;
  CKSR6Tetrahedrons03Quorvel(const CKSR6Tetrahedrons03Quorvel&) = default;
  CKSR6Tetrahedrons03Quorvel& operator=(const CKSR6Tetrahedrons03Quorvel&) = default;

  // Each tetrahedron of mt2Orn5Tet4Vtx (row by the parity of the cell) copied into m_tetCorner
  // and cut by tetrahedron2triangles03 at the grid's iso; vertex records written.
  int gridXYZ2tetrahedron03(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);

 protected:
  // Four consecutive records split into below, above and on-level corners as routine 3 does;
  // cut points P + mu (Q - P), mu = (iso - vP) / (vQ - vP), with the bound attribute rule.
  // Triangles written.
  int tetrahedron2triangles03(const M3DSRP* rec4, double iso, M3DSRP* out);
};

class CKSR6Tetrahedronsqv : public CKSR6Tetrahedrons03Quorvel {
 public:
  CKSR6Tetrahedronsqv() = default;
  CKSR6Tetrahedronsqv(const CKSR6Tetrahedronsqv&) = default;
  CKSR6Tetrahedronsqv& operator=(const CKSR6Tetrahedronsqv&) = default;

 protected:
  // Binds the routine (polygon mode 3 and 5: routine 1, 4: routine 2), the edge rule and the
  // attribute rule from their mode fields, in that order; 0 at the first field out of range.
  int updateFunctionSelection();
  // The whole grid into vb as a triangle list of its vertex type: the cells are counted first
  // and the buffer made to hold them. Integer volumes are cut at iso - 0.5. 1; 0 for a vertex
  // type outside 0..3 or no buffer; -1 when the buffer cannot be made (0 vertices used).
  int grid2tris(RNDATA4AD* grid, CMVBqv* vb);

 private:
  int gridXYZ2trianglesx(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) override;
};
