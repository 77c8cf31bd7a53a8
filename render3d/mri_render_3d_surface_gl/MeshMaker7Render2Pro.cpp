// The drawings of the mesh with gradient normals computed while drawing.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2Pro.h"

#include "anatomy/analysis_data/AnaData9File.h"

namespace {
// The kernel of each merge, as a cube callback of `m`.
auto proKernel(CMeshMaker7Render2Pro& m, int merge) {
  // The mesh maker is captured by reference and the merge by value, so the callback is valid as
  // long as the mesh maker lives. Any merge other than 1 or 2 gets the plain kernel.
  return [&m, merge](INT64 i, INT64 j, INT64 k) {
    if (merge == 2) m.trianglateCubeRnd0DplMerge(i, j, k);
    else if (merge == 1) m.trianglateCubeRnd0SamMerge(i, j, k);
    else m.trianglateCubeRnd0(i, j, k);
  };
}
}  // namespace

int CMeshMaker7Render2Pro::rendAll() { return drawCubes(Cubes::All, proKernel(*this, 0)); }
int CMeshMaker7Render2Pro::rendAllDplMerge() { return drawCubes(Cubes::All, proKernel(*this, 2), true); }
int CMeshMaker7Render2Pro::rendAllSamMerge() { return drawCubes(Cubes::All, proKernel(*this, 1), true); }
int CMeshMaker7Render2Pro::rendCubeHideMore() { return drawCubes(Cubes::HideMore, proKernel(*this, 0)); }
int CMeshMaker7Render2Pro::rendCubeHideMoreDplMerge() { return drawCubes(Cubes::HideMore, proKernel(*this, 2), true); }
int CMeshMaker7Render2Pro::rendCubeHideMoreSamMerge() { return drawCubes(Cubes::HideMore, proKernel(*this, 1), true); }
// Goes without proKernel: the shared edge drawing receives just the merge number.
int CMeshMaker7Render2Pro::rendCubeEdgeGrayScale() { return drawEdgeGrayScale(0); }
int CMeshMaker7Render2Pro::rendCubeEdgeGrayScaleDplMerge() { return drawEdgeGrayScale(2); }
int CMeshMaker7Render2Pro::rendCubeEdgeGrayScaleSamMerge() { return drawEdgeGrayScale(1); }
int CMeshMaker7Render2Pro::rendCubeCrossEdgeGrayScale() { return drawCrossEdge(0); }
int CMeshMaker7Render2Pro::rendCubeCrossEdgeGrayScaleDplMerge() { return drawCrossEdge(2); }
int CMeshMaker7Render2Pro::rendCubeCrossEdgeGrayScaleSamMerge() { return drawCrossEdge(1); }

int CMeshMaker7Render2Pro::rendLightMks() {
  return drawByMarks(Cubes::All, MarkFallback::Basic, false, proKernel(*this, 0));
}
int CMeshMaker7Render2Pro::rendCubeHideLightMks() {
  return drawByMarks(Cubes::HideMore, MarkFallback::Basic, false, proKernel(*this, 0));
}
int CMeshMaker7Render2Pro::rendMks() { return drawByMarks(Cubes::All, MarkFallback::Marks, false, proKernel(*this, 0)); }

int CMeshMaker7Render2Pro::drawCrossEdge(int merge) {
  const WORD* voxels = voxelsOrSay();
  // Left before glBegin, so no GL block stays open.
  if (!voxels) return 0;
  applyMeshMaterial();
  const CubeWalk walk = cubeWalk();
  auto kernel = proKernel(*this, merge);
  // Cubes off the planes in the colour of their mark; others keep the colour last set, from
  // the marks colour on.
  unsigned long mark[3], marks, basic;
  m_pAnaData->getMkColors(mark[0], mark[1], mark[2], marks, basic);
  // Set before the walk so that cubes without a colour of their own have a defined one from the
  // start. Of the five colours fetched, just this one is used here.
  m_material.setCurrentColorAmbt(DWORD(marks));
  glBegin(GL_TRIANGLES);
  forEachCube(walk, Cubes::OffPlane, [&](INT64 i, INT64 j, INT64 k) {
    // With Keep, a cube's colour can depend on the cubes walked before it, so changing the walk
    // order can change the picture.
    setMarkColour(markCode(voxels, i, j, k), MarkFallback::Keep, false);
    kernel(i, j, k);
  });
  // The plane cubes come second because the grey kernel sets its own material; drawn first, it
  // would leave grey behind for off-plane cubes that keep the last colour.
  forEachCube(walk, Cubes::CrossEdge, greyKernel(merge));
  glEnd();
  return 1;
}
