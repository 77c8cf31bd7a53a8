// CMeshMaker7Render2RawColor: the drawings of the mesh with the fixed normal and grey colours
// from the volume.
#pragma once

#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"

class CMeshMaker7Render2RawColor : public CMeshMaker7Render1Std {
 public:
  int rendRawColorAll();
  int rendRawColorAllDplMerge();
  int rendRawColorAllSamMerge();
  int rendRawColorCubeHideMore();
  int rendRawColorCubeHideMoreDplMerge();
  int rendRawColorCubeHideMoreSamMerge();
  int rendRawColorCubeEdgeGrayScale();
  int rendRawColorCubeEdgeGrayScaleDplMerge();
  int rendRawColorCubeEdgeGrayScaleSamMerge();
  // Each cube's mark colour as GL ambient and current colour, then the grey kernel.
  int rendRawColorLightMks();
  int rendRawColorCubeHideLightMks();
};
