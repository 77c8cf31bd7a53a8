// The drawings of the mesh with the vertex position as normal.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2NmlVtx.h"

int CMeshMaker7Render2NmlVtx::rendNmlVtxAll() { return drawCubes(Cubes::All, vtxKernel(0)); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxAllDplMerge() { return drawCubes(Cubes::All, vtxKernel(2), true); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxAllSamMerge() { return drawCubes(Cubes::All, vtxKernel(1), true); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideMore() { return drawCubes(Cubes::HideMore, vtxKernel(0)); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideMoreDplMerge() {
  return drawCubes(Cubes::HideMore, vtxKernel(2), true);
}
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideMoreSamMerge() {
  return drawCubes(Cubes::HideMore, vtxKernel(1), true);
}
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeEdgeGrayScale() { return drawEdgeGrayScale(0); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeEdgeGrayScaleDplMerge() { return drawEdgeGrayScale(2); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeEdgeGrayScaleSamMerge() { return drawEdgeGrayScale(1); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxLightMks() {
  return drawByMarks(Cubes::All, MarkFallback::Basic, false, vtxKernel(0));
}
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideLightMks() {
  return drawByMarks(Cubes::HideMore, MarkFallback::Basic, false, vtxKernel(0));
}
