// The drawings of the mesh with the vertex position as normal.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2NmlVtx.h"

namespace {
// Draws the mesh with kernels that take the vertex position as normal, so no normal grid has to be
// prepared. vtxKernel turns a merge number into a cube callback: 2 picks the dipole kernel, 1 the
// source-image kernel, any other value the plain one. The callback refers to the mesh maker
// instead of copying it, so it must not outlive it. The public methods pair such a callback with a
// set of cubes.
auto vtxKernel(CMeshMaker7Render2NmlVtx& m, int merge) {
  return [&m, merge](INT64 i, INT64 j, INT64 k) {
    if (merge == 2) m.trianglateCubeRndVtxDplMerge(i, j, k);
    else if (merge == 1) m.trianglateCubeRndVtxSamMerge(i, j, k);
    else m.trianglateCubeRndVtx0(i, j, k);
  };
}
}  // namespace

int CMeshMaker7Render2NmlVtx::rendNmlVtxAll() { return drawCubes(Cubes::All, vtxKernel(*this, 0)); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxAllDplMerge() { return drawCubes(Cubes::All, vtxKernel(*this, 2), true); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxAllSamMerge() { return drawCubes(Cubes::All, vtxKernel(*this, 1), true); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideMore() { return drawCubes(Cubes::HideMore, vtxKernel(*this, 0)); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideMoreDplMerge() {
  return drawCubes(Cubes::HideMore, vtxKernel(*this, 2), true);
}
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideMoreSamMerge() {
  return drawCubes(Cubes::HideMore, vtxKernel(*this, 1), true);
}
// The edge drawings hand over just the merge number and do not use vtxKernel.
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeEdgeGrayScale() { return drawEdgeGrayScale(0); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeEdgeGrayScaleDplMerge() { return drawEdgeGrayScale(2); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeEdgeGrayScaleSamMerge() { return drawEdgeGrayScale(1); }
int CMeshMaker7Render2NmlVtx::rendNmlVtxLightMks() {
  return drawByMarks(Cubes::All, MarkFallback::Basic, false, vtxKernel(*this, 0));
}
int CMeshMaker7Render2NmlVtx::rendNmlVtxCubeHideLightMks() {
  return drawByMarks(Cubes::HideMore, MarkFallback::Basic, false, vtxKernel(*this, 0));
}
