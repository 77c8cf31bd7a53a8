// The drawings of the mesh with the fixed normal and grey colours from the volume.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2RawColor.h"

int CMeshMaker7Render2RawColor::rendRawColorAll() { return drawCubes(Cubes::All, greyKernel(0)); }
int CMeshMaker7Render2RawColor::rendRawColorAllDplMerge() { return drawCubes(Cubes::All, greyKernel(2), true); }
int CMeshMaker7Render2RawColor::rendRawColorAllSamMerge() { return drawCubes(Cubes::All, greyKernel(1), true); }
int CMeshMaker7Render2RawColor::rendRawColorCubeHideMore() { return drawCubes(Cubes::HideMore, greyKernel(0)); }
int CMeshMaker7Render2RawColor::rendRawColorCubeHideMoreDplMerge() {
  return drawCubes(Cubes::HideMore, greyKernel(2), true);
}
int CMeshMaker7Render2RawColor::rendRawColorCubeHideMoreSamMerge() {
  return drawCubes(Cubes::HideMore, greyKernel(1), true);
}
int CMeshMaker7Render2RawColor::rendRawColorCubeEdgeGrayScale() { return drawEdgeGrayScale(0); }
int CMeshMaker7Render2RawColor::rendRawColorCubeEdgeGrayScaleDplMerge() { return drawEdgeGrayScale(2); }
int CMeshMaker7Render2RawColor::rendRawColorCubeEdgeGrayScaleSamMerge() { return drawEdgeGrayScale(1); }
// The mark colour goes to the ambient and current colour with plain GL calls; the grey kernel
// then gives every vertex its grey material.
int CMeshMaker7Render2RawColor::rendRawColorLightMks() {
  return drawByMarks(Cubes::All, MarkFallback::Basic, true, greyKernel(0));
}
int CMeshMaker7Render2RawColor::rendRawColorCubeHideLightMks() {
  return drawByMarks(Cubes::HideMore, MarkFallback::Basic, true, greyKernel(0));
}
