// The drawings of the mesh with a normal grid, and the normal grid itself.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render2NmlNml.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>
#include <new>

// Keeps one precomputed normal per grid point and draws the mesh with them. The grid must exist
// before initNml4SfcRnd fills the normals; after a selection refill, updateSelectRngNml renews
// just the normals near the rewritten region. Most drawings pass a kernel from nmlKernel to a
// shared cube walk, which calls it for its cubes, and they return 0 while the normal grid is
// missing. The edge grey-scale drawings go without that kernel. Copies get their own normal array,
// and a failed allocation leaves the pointer null.
CMeshMaker7Render2NmlNml::CMeshMaker7Render2NmlNml(const CMeshMaker7Render2NmlNml& other)
    : CMeshMaker7Render1Std(other) {
  copyNormals(other);
}

CMeshMaker7Render2NmlNml& CMeshMaker7Render2NmlNml::operator=(const CMeshMaker7Render2NmlNml& other) {
  // Without this test a self-assignment would free the normals it is about to copy.
  if (this == &other) return *this;
  CMeshMaker7Render1Std::operator=(other);
  // copyNormals overwrites the pointer without freeing it, so the old array has to go first.
  cleanSfcRndNmlData();
  copyNormals(other);
  return *this;
}

CMeshMaker7Render2NmlNml::~CMeshMaker7Render2NmlNml() { cleanSfcRndNmlData(); }

void CMeshMaker7Render2NmlNml::copyNormals(const CMeshMaker7Render2NmlNml& other) {
  // The count comes from the source object, whose sizes describe the array being read.
  const INT64 n = other.m_nGridX * other.m_nGridY * other.m_nGridZ;
  if (!other.m_pNmlGrid || n <= 0) return;
  m_pNmlGrid = new (std::nothrow) XYZf[size_t(n)];
  if (m_pNmlGrid) std::copy(other.m_pNmlGrid, other.m_pNmlGrid + n, m_pNmlGrid);
}

void CMeshMaker7Render2NmlNml::storeNormal(INT64 x, INT64 y, INT64 z) {
  // The same layout as the grid, with m_nGridPlane points per x step: with 4 by 5 points in a
  // plane, (1, 2, 3) is 20 + 10 + 3 = 33.
  getNmlStd4SfcNml(m_pGrid, m_pNmlGrid[x * m_nGridPlane + y * m_nGridZ + z], x, y, z);
}

int CMeshMaker7Render2NmlNml::initNml4SfcRnd() {
  // Freed before the tests, so a failure leaves no normals of an earlier grid behind.
  cleanSfcRndNmlData();
  if (!m_pGrid) return 0;
  const INT64 n = m_nGridX * m_nGridY * m_nGridZ;
  // Value-initialised: the points the normal rule cannot reach stay zero.
  XYZf* normals = n > 0 ? new (std::nothrow) XYZf[size_t(n)]() : nullptr;
  if (!normals) {
    AfxMessageBox(CString("Need more memory!"));
    return 0;
  }
  m_pNmlGrid = normals;
  // Every point one inside each face: the corners of every drawn cube, the last ones included.
  for (INT64 x = 1; x + 1 < m_nGridX; ++x)
    for (INT64 y = 1; y + 1 < m_nGridY; ++y)
      for (INT64 z = 1; z + 1 < m_nGridZ; ++z) storeNormal(x, y, z);
  return 1;
}

int CMeshMaker7Render2NmlNml::cleanSfcRndNmlData() {
  delete[] m_pNmlGrid;
  m_pNmlGrid = nullptr;
  return 1;
}

int CMeshMaker7Render2NmlNml::updateSelectRngNml() {
  if (!m_pNmlGrid || !m_pGrid) return 0;
  const INT64* r = m_cubeUpdated.bound;
  const INT64 size[3] = {m_nGridX, m_nGridY, m_nGridZ};
  INT64 lo[3], hi[3];
  // The normals one point around the region read its values too.
  for (int a = 0; a < 3; ++a) {
    // The region's upper bounds are exclusive: 10 to 20 becomes 9 to 21, which covers points 9 to
    // 20. The limits 1 and size - 1 keep to the points initNml4SfcRnd computes, so the outer faces
    // stay zero.
    lo[a] = std::max<INT64>(r[2 * a] - 1, 1);
    hi[a] = std::min<INT64>(r[2 * a + 1] + 1, size[a] - 1);
  }
  for (INT64 x = lo[0]; x < hi[0]; ++x)
    for (INT64 y = lo[1]; y < hi[1]; ++y)
      for (INT64 z = lo[2]; z < hi[2]; ++z) storeNormal(x, y, z);
  return 1;
}

// The return type is deduced, so this definition has to stay above its first use in drawNml.
auto CMeshMaker7Render2NmlNml::nmlKernel(int merge) {
  return [this, merge](INT64 i, INT64 j, INT64 k) {
    if (merge == 2) rndTrianglateCubeNmlDplMerge(m_pGrid, m_pNmlGrid, i, j, k);
    else if (merge == 1) rndTrianglateCubeNmlSamMerge(m_pGrid, m_pNmlGrid, i, j, k);
    else rndTrianglateCubeNml0(m_pGrid, m_pNmlGrid, i, j, k);
  };
}

int CMeshMaker7Render2NmlNml::drawNml(Cubes cubes, int merge) {
  // The kernel reads the normal grid: without one there is nothing to draw with.
  if (!m_pNmlGrid) return 0;
  return drawCubes(cubes, nmlKernel(merge), merge != 0);
}

int CMeshMaker7Render2NmlNml::rendNmlAll() { return drawNml(Cubes::All, 0); }
int CMeshMaker7Render2NmlNml::rendNmlAllDplMerge() { return drawNml(Cubes::All, 2); }
int CMeshMaker7Render2NmlNml::rendNmlAllSamMerge() { return drawNml(Cubes::All, 1); }
int CMeshMaker7Render2NmlNml::rendNmlCubeHideMore() { return drawNml(Cubes::HideMore, 0); }
int CMeshMaker7Render2NmlNml::rendNmlCubeHideMoreDplMerge() { return drawNml(Cubes::HideMore, 2); }
int CMeshMaker7Render2NmlNml::rendNmlCubeHideMoreSamMerge() { return drawNml(Cubes::HideMore, 1); }
int CMeshMaker7Render2NmlNml::rendNmlCubeEdgeGrayScale() { return drawEdgeGrayScale(0); }
int CMeshMaker7Render2NmlNml::rendNmlCubeEdgeGrayScaleDplMerge() { return drawEdgeGrayScale(2); }
int CMeshMaker7Render2NmlNml::rendNmlCubeEdgeGrayScaleSamMerge() { return drawEdgeGrayScale(1); }

int CMeshMaker7Render2NmlNml::rendNmlCubeCrossEdgeGrayScale() {
  const WORD* voxels = voxelsOrSay();
  if (!voxels || !m_pNmlGrid) return 0;
  rereadGrayScale();
  applyMeshMaterial();
  const CubeWalk walk = cubeWalk();
  // The kernel is made once, outside the walk. All early returns lie above glBegin, so the GL
  // block is closed on every path.
  auto kernel = nmlKernel(0);
  glBegin(GL_TRIANGLES);
  forEachCube(walk, Cubes::All, [&](INT64 i, INT64 j, INT64 k) {
    if (walk.onPlane(i, j, k)) {
      greyCube(0, i, j, k);
      // Leaves the callback for this cube alone; the walk goes on with the next.
      return;
    }
    const unsigned code = markCode(voxels, i, j, k);
    if (code < 1 || code > 3) return;
    setMarkColour(code, MarkFallback::Keep, false);
    kernel(i, j, k);
  });
  glEnd();
  return 1;
}

int CMeshMaker7Render2NmlNml::rendNmlLightMks() {
  // This drawing bypasses drawNml, so it needs its own test before the kernel may read the
  // normals.
  if (!m_pNmlGrid) return 0;
  return drawByMarks(Cubes::All, MarkFallback::Basic, false, nmlKernel(0));
}
int CMeshMaker7Render2NmlNml::rendNmlCubeHideLightMks() {
  if (!m_pNmlGrid) return 0;
  return drawByMarks(Cubes::HideMore, MarkFallback::Basic, false, nmlKernel(0));
}
