// CMeshMaker7Render2NmlNml: the drawings of the mesh with the gradient normals precomputed once
// per grid point (the normal grid).
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"

class CMeshMaker7Render2NmlNml : public CMeshMaker7Render1Std {
 public:
  CMeshMaker7Render2NmlNml() = default;
  // The normal grid is copied, never shared.
  CMeshMaker7Render2NmlNml(const CMeshMaker7Render2NmlNml& other);
  CMeshMaker7Render2NmlNml& operator=(const CMeshMaker7Render2NmlNml& other);
  ~CMeshMaker7Render2NmlNml() override;

  // Builds the normal grid from the grid; "Need more memory!" and 0 when it cannot be had.
  int initNml4SfcRnd();
  // Frees the normal grid. 1.
  int cleanSfcRndNmlData();
  // Recomputes the normals of the region the last selection refill rewrote; 0 without a
  // normal grid.
  int updateSelectRngNml();

  int rendNmlAll();
  int rendNmlAllDplMerge();
  int rendNmlAllSamMerge();
  int rendNmlCubeHideMore();
  int rendNmlCubeHideMoreDplMerge();
  int rendNmlCubeHideMoreSamMerge();
  int rendNmlCubeEdgeGrayScale();
  int rendNmlCubeEdgeGrayScaleDplMerge();
  int rendNmlCubeEdgeGrayScaleSamMerge();
  // Plane cubes grey; other cubes of mark 1, 2 or 3 in that mark's colour, the rest skipped.
  int rendNmlCubeCrossEdgeGrayScale();
  int rendNmlLightMks();
  int rendNmlCubeHideLightMks();

  XYZf* m_pNmlGrid = nullptr;  // owned; one normal per grid point, indexed like the grid

 private:
  // The normal of grid point (x, y, z) into the normal grid.
  void storeNormal(INT64 x, INT64 y, INT64 z);
  void copyNormals(const CMeshMaker7Render2NmlNml& other);
  // The normal-grid kernel of merge `merge` (0 none, 1 sources, 2 dipoles) as a cube callback.
  auto nmlKernel(int merge);
  // All or HideMore with the normal-grid kernel; 0 without a normal grid.
  int drawNml(Cubes cubes, int merge);
};
