// The grid polygonising facade CFaceGridPolygon ... CFaceGridPolygonqv: one marching-cubes and
// one marching-tetrahedra polygoniser, the polygon mode that picks one of them, and the
// whole-grid passes into a caller's vertex buffer, with or without the per-cell record that the
// normal smoothing reads.
#pragma once

#include "render3d/d3d_grid_polygon/KSR6MT2Triangles.h"
#include "render3d/d3d_grid_polygon/KSR8PtMarchCube.h"

#include <cstdint>

class CMVBqv;
class CKSRNmlqv;
class CSmoothDataqv;
class CWnd;
class CDlgPolygonGridData2Triangles;

class CFaceGridPolygon {
 public:
  // The polygonisers with their rebinding opened to the facade.
  struct CubePolygons : CKSR8PtMarchCubeqv {
    using CKSR8PtMarchCubeqv::grid2tris;
    using CKSR8PtMarchCubeqv::updateFunctionSelection;
  };
  struct TetPolygons : CKSR6Tetrahedronsqv {
    using CKSR6Tetrahedronsqv::grid2tris;
    using CKSR6Tetrahedronsqv::updateFunctionSelection;
  };

  CFaceGridPolygon();
  CFaceGridPolygon(const CFaceGridPolygon&) = default;
  CFaceGridPolygon& operator=(const CFaceGridPolygon&) = default;
  ~CFaceGridPolygon() = default;

  // Stores the mode; 0..2 go to the cube polygoniser, 3..5 to the tetrahedra polygoniser, whose
  // routines are rebound. 1; 0 for any other mode (stored all the same).
  int setPolygonMode(int mode);
  // Re-applies the stored mode and gives the polygoniser it selects; null outside 0..5.
  CKSR2Interpolate4IntersectPoints* getActivePolygons();

  // The whole grid into vb at polygonLevel(grid), as a triangle list of the buffer's vertex type.
  // The triangles are counted first and the buffer made to hold them, so the surface is never
  // cut short. Gradient normals from the grid when nml's m_bGrdNml is set, else flat triangle
  // normals. 1; 0 without a buffer or normals object, for a vertex type outside 0..3, a mode
  // outside 0..5 or a buffer that cannot be made (then no vertex is used).
  int grid2triangB(RNDATA4AD* grid, CKSRNmlqv* nml, CMVBqv* vb);

  int m_nPolygonMode;
  CubePolygons m_cubePolygons;
  TetPolygons m_tetPolygons;

 protected:
  // The active polygoniser's cell (i, j, k) without rebinding; its vertex count, 0 outside 0..5.
  int gridXYZ2trianglesx(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out);
  // The active polygoniser's own whole-grid driver after rebinding; 0 outside 0..5.
  int grid2tris(RNDATA4AD* grid, CMVBqv* vb);
  // The pass of grid2triangB; with sd, every cell's first vertex and count are recorded too.
  int polygonise(RNDATA4AD* grid, CKSRNmlqv* nml, CMVBqv* vb, CSmoothDataqv* sd);
};

class CFaceGridPolygon02Smooth : public CFaceGridPolygon {
 public:
  CFaceGridPolygon02Smooth() = default;
  CFaceGridPolygon02Smooth(const CFaceGridPolygon02Smooth&) = default;
  CFaceGridPolygon02Smooth& operator=(const CFaceGridPolygon02Smooth&) = default;

  // As grid2triangB, and sd records for cell c = (i nJ + j) nK + k its first vertex and count
  // (0 for an empty cell), the buffer, its vertices used and the grid's voxel sizes. 0 also when
  // the grid has no cell (the cell arrays cannot be sized); sd is left as it was on the early
  // failures.
  int grid2triangSD(RNDATA4AD* grid, CKSRNmlqv* nml, CMVBqv* vb, CSmoothDataqv* sd);
};

class CFaceGridPolygonqv : public CFaceGridPolygon02Smooth {
 public:
  CFaceGridPolygonqv() = default;
  // A copy has the settings and no dialog of its own.
  CFaceGridPolygonqv(const CFaceGridPolygonqv& other) : CFaceGridPolygon02Smooth(other) {}
  CFaceGridPolygonqv& operator=(const CFaceGridPolygonqv& other) {
    CFaceGridPolygon02Smooth::operator=(other);
    return *this;
  }
  ~CFaceGridPolygonqv();

  // Opens the modeless settings dialog on this facade (made on the first call), with the
  // current settings loaded. 1.
  int showDlgPolygonGrid2Triangles(CWnd* parent);

  CDlgPolygonGridData2Triangles* m_pDlgPolygonGrid2Triangles = nullptr;  // owned
};
