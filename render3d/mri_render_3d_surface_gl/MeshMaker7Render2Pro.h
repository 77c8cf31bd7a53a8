// CMeshMaker7Render2Pro: the drawings of the mesh with gradient normals computed at each vertex
// while drawing. Every drawing applies the mesh material, walks its cubes inside one
// glBegin(GL_TRIANGLES) and returns 1 (0 without a volume where it reads one).
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"

class CMeshMaker7Render2Pro : public CMeshMaker7Render1Std {
 public:
  int rendAll();
  int rendAllDplMerge();
  int rendAllSamMerge();
  int rendCubeHideMore();
  int rendCubeHideMoreDplMerge();
  int rendCubeHideMoreSamMerge();
  int rendCubeEdgeGrayScale();
  int rendCubeEdgeGrayScaleDplMerge();
  int rendCubeEdgeGrayScaleSamMerge();
  // Off-plane cubes by their mark with the gradient kernel, then the plane cubes grey.
  int rendCubeCrossEdgeGrayScale();
  int rendCubeCrossEdgeGrayScaleDplMerge();
  int rendCubeCrossEdgeGrayScaleSamMerge();
  int rendLightMks();
  int rendCubeHideLightMks();
  int rendMks();

 private:
  // CrossEdgeGrayScale with the kernels of merge `merge` (0 none, 1 sources, 2 dipoles).
  int drawCrossEdge(int merge);
};
