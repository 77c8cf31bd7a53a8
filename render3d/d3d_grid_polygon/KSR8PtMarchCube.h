// The marching-cubes polygoniser, CKSR8PtMarchCube00Basic ... CKSR8PtMarchCubeqv: the three
// selectable per-cube routines, the explicit-corner, per-id and ported variants, and the
// whole-grid drivers. Every triangle faces the corners below the iso level.
#pragma once

#include "render3d/d3d_grid_polygon/KSR8Pt5Triangle.h"

#include <cstdint>
#include <vector>

class CMVBqv;

// One cube's triangles from grid2trisx; the caller owns both the set and its array (new[]).
struct TRISETS {
  int32_t nVtx = 0;
  M3DSRP* pVtx = nullptr;
};

class CKSR8PtMarchCube00Basic : public CKSR8Pt5Triangle {
 public:
  using CubeRoutineFn = int (CKSR8PtMarchCube00Basic::*)(int64_t, int64_t, int64_t, RNDATA4AD*, M3DSRP*);
  CKSR8PtMarchCube00Basic();
  CKSR8PtMarchCube00Basic(const CKSR8PtMarchCube00Basic&) = default;
  CKSR8PtMarchCube00Basic& operator=(const CKSR8PtMarchCube00Basic&) = default;

  // Triangles of cube (x, y, z) into out (null: m_cubeTri); vertices written. A non-null grid
  // becomes m_pGrid, a null one means m_pGrid. Corner i counts as inside when its value is at
  // most the grid's iso. 01 keeps the corner pointers in m_pCorner, 02 copies the corners into
  // m_corner, 03 hands the grid's records straight to the edge rule.
  int gridXYZ2triangles01(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out);
  int gridXYZ2triangles02(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out);
  int gridXYZ2triangles03(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out);

  CubeRoutineFn m_fnCubeRoutine;

 protected:
  // Cut points of the case's edges by the bound edge rule, then the bound triangle setter.
  int cubeTriangles(const M3DSRP* const corners[8], double iso, M3DSRP* out);
};

class CKSR8PtMarchCube01Std : public CKSR8PtMarchCube00Basic {
 public:
  CKSR8PtMarchCube01Std() = default;
  CKSR8PtMarchCube01Std(const CKSR8PtMarchCube01Std&) = default;
  CKSR8PtMarchCube01Std& operator=(const CKSR8PtMarchCube01Std&) = default;

  // Explicit corners (null: m_corner) into out (null: m_cubeTri); inside when iso > value. Cut
  // points snap to an end within 1e-5 of the iso, to A on a flat edge, else interpolate the
  // position and take A's other fields, value (vA + vB) / 2; setTriangle02 always.
  int grid2Triang3(const M3DSRP* corners, double iso, M3DSRP* out);
  // The cube at element a*strideA + b*strideB + c of m_pGrid, X along c, Y along a, Z along b.
  int gridDPxyz2triangles01(int64_t a, int64_t b, int64_t c, int64_t strideA, int64_t strideB, float iso);
};

class CKSR8PtMarchCube02Std : public CKSR8PtMarchCube01Std {
 public:
  CKSR8PtMarchCube02Std() = default;
  CKSR8PtMarchCube02Std(const CKSR8PtMarchCube02Std&) = default;
  CKSR8PtMarchCube02Std& operator=(const CKSR8PtMarchCube02Std&) = default;

  // The cube whose lowest corner is record `id` of m_pGrid; corners above the iso (strict) set
  // the case bits, so each triangle is written in reverse table order to face the low side.
  int gridID2Triangle01(int64_t id, M3DSRP* out);
};

class CKSR8PtMarchCube03Melsoar : public CKSR8PtMarchCube02Std {
 public:
  CKSR8PtMarchCube03Melsoar() = default;
  CKSR8PtMarchCube03Melsoar(const CKSR8PtMarchCube03Melsoar&) = default;
  CKSR8PtMarchCube03Melsoar& operator=(const CKSR8PtMarchCube03Melsoar&) = default;

 protected:
  // The cube at a*strideA + b*strideB + c of m_pGrid with X along c, Y along b, Z along a: a
  // mirror image of mc8PtID, so its triangles are turned round to face the low side.
  int Melsoar_grid2triangle(int64_t a, int64_t b, int64_t c, int64_t strideA, int64_t strideB, float iso);
  // Explicit corners in mc8PtID order, inside when iso > value; positions only.
  int grid2Triang3T(const M3DSRP* corners, double iso, M3DSRP* out);
  // Corners in mcg8PtID order (a mirror image of mc8PtID), so also turned round; reads m_pGrid.
  int origin_gridXYZ2triangles02(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out);
};

class CKSR8PtMarchCubeqv : public CKSR8PtMarchCube03Melsoar {
 public:
  CKSR8PtMarchCubeqv() = default;
  CKSR8PtMarchCubeqv(const CKSR8PtMarchCubeqv&) = default;
  CKSR8PtMarchCubeqv& operator=(const CKSR8PtMarchCubeqv&) = default;

  int gridXYZ2trianglesx(int64_t x, int64_t y, int64_t z, RNDATA4AD* grid, M3DSRP* out) override;

  // Every cube's triangles into its own set: sets has (nx-1)(ny-1)(nz-1) entries, cube
  // (x, y, z) at (x (ny-1) + y)(nz-1) + z, cleared by the caller. 0 when an allocation fails.
  int grid2trisx(RNDATA4AD* grid, TRISETS** sets);

  // The whole grid as shared vertices, one per cut grid edge, and index triples (counted
  // first, then filled). 1; 0 without a grid or above 2^32 vertices.
  int grid2mesh(RNDATA4AD* grid, std::vector<M3DSRP>& vertices, std::vector<uint32_t>& indices);

 protected:
  // Binds the cube routine, edge rule, normal-and-colour rule and triangle setter from their
  // mode fields, in that order; 0 at the first field out of range.
  int updateFunctionSelection();
  // The whole grid into vb as a triangle list of its vertex type: the vertices are counted
  // first and the buffer made to hold them. Integer volumes are cut at iso - 0.5. 1; 0 for a
  // vertex type outside 0..3; -1 when the buffer cannot be made (0 vertices used).
  int grid2tris(RNDATA4AD* grid, CMVBqv* vb);
};
