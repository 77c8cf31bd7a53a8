// CMeshMaker7Render2NmlVtx: the drawings of the mesh with the vertex position as its normal.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"

class CMeshMaker7Render2NmlVtx : public CMeshMaker7Render1Std {
 public:
  int rendNmlVtxAll();
  int rendNmlVtxAllDplMerge();
  int rendNmlVtxAllSamMerge();
  int rendNmlVtxCubeHideMore();
  int rendNmlVtxCubeHideMoreDplMerge();
  int rendNmlVtxCubeHideMoreSamMerge();
  int rendNmlVtxCubeEdgeGrayScale();
  int rendNmlVtxCubeEdgeGrayScaleDplMerge();
  int rendNmlVtxCubeEdgeGrayScaleSamMerge();
  int rendNmlVtxLightMks();
  int rendNmlVtxCubeHideLightMks();
};
