// The cube walks and drawing frame of the render variants, and GL selection picking.
#include "render3d/mri_render_3d_surface_gl/MeshMaker6Picking.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>

CMeshMaker6Picking::CubeWalk CMeshMaker6Picking::cubeWalk() const {
  CubeWalk walk;
  // Without a grid (freed by a settings check) nothing is walked.
  if (m_pGrid) {
    walk.end[0] = m_nGridX - 2;
    walk.end[1] = m_nGridY - 2;
    walk.end[2] = m_nGridZ - 2;
  }
  INT64* b = walk.box;
  getCubeSelectShift(b[0], b[1], b[2], b[3], b[4], b[5]);
  walk.plane[0] = m_select.m_nLocX / std::max<INT64>(m_nStepX, 1);
  walk.plane[1] = m_select.m_nLocY / std::max<INT64>(m_nStepY, 1);
  walk.plane[2] = m_select.m_nLocZ / std::max<INT64>(m_nStepZ, 1);
  return walk;
}

bool CMeshMaker6Picking::takes(const CubeWalk& walk, Cubes cubes, INT64 i, INT64 j, INT64 k) {
  switch (cubes) {
    case Cubes::All: return true;
    case Cubes::HideMore: return walk.outsideBox(i, j, k);
    case Cubes::EdgeGrayScale: return walk.onBoxFace(i, j, k);
    case Cubes::CrossEdge: return walk.onPlane(i, j, k);
    case Cubes::OffPlane: return !walk.onPlane(i, j, k);
  }
  return false;
}

unsigned CMeshMaker6Picking::markCode(const WORD* voxels, INT64 i, INT64 j, INT64 k) const {
  const INT64 x = i * m_nStepX, y = j * m_nStepY, z = k * m_nStepZ;
  const CAnaDataqv& v = *m_pAnaData;
  // A volume resized since the grid was built: no mark outside it.
  if (x >= v.dimX || y >= v.dimY || z >= v.dimZ) return 0;
  return unsigned(voxels[(x * v.dimY + y) * v.dimZ + z]) >> 12;
}

void CMeshMaker6Picking::applyMeshMaterial() {
  m_material.initMaterial();
  m_material.setMtColorAmbientC(m_rgbMesh);
}

void CMeshMaker6Picking::rereadGrayScale() {
  if (m_pAnaData) m_pAnaData->get3DGrayLevelRule(m_dGrayContrast, m_dGrayBright);
}

void CMeshMaker6Picking::greyCube(int merge, INT64 i, INT64 j, INT64 k) {
  if (merge == 2) rndTrgCubeRawColorNmlDplMerge(m_pGrid, i, j, k);
  else if (merge == 1) rndTrgCubeRawColorNmlSamMerge(m_pGrid, i, j, k);
  else rndTrgCubeRawColorNml0(m_pGrid, i, j, k);
}

int CMeshMaker6Picking::drawGrey(Cubes cubes, int merge) {
  return drawCubes(cubes, greyKernel(merge));
}

int CMeshMaker6Picking::drawEdgeGrayScale(int merge) {
  rereadGrayScale();
  return drawGrey(Cubes::EdgeGrayScale, merge);
}

void CMeshMaker6Picking::setMarkColour(unsigned code, MarkFallback other, bool plainGl) {
  unsigned long mark[3], marks, basic;
  m_pAnaData->getMkColors(mark[0], mark[1], mark[2], marks, basic);
  unsigned long colour;
  if (code >= 1 && code <= 3) colour = mark[code - 1];
  else if (other == MarkFallback::Basic) colour = basic;
  else if (other == MarkFallback::Marks) colour = marks;
  else return;
  if (!plainGl) {
    m_material.setCurrentColorAmbt(DWORD(colour));
    return;
  }
  const float rgba[4] = {float(colour & 0xFF) / 256.0f, float((colour >> 8) & 0xFF) / 256.0f,
                         float((colour >> 16) & 0xFF) / 256.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, rgba);
  glColor4fv(rgba);
}

const WORD* CMeshMaker6Picking::voxelsOrSay() const {
  const WORD* voxels = m_pAnaData ? m_pAnaData->get3DPtData() : nullptr;
  if (!voxels) AfxMessageBox(CString("No valume data for surface rendering"));
  return voxels;
}

int CMeshMaker6Picking::picking(CAnaDataqv* volume) {
  if (!volume) return 0;
  m_pAnaData = volume;
  if (!m_pGrid) return 0;
  const unsigned set = m_nMeshMakePt;
  if (set == 31) return pickingCubeCrossEdgeGrayScale();
  if (isBoxSet(set)) {
    pickingCubeHideMore();
    return pickingCubeEdgeGrayScale();
  }
  if (set == 21) return pickingCubeEdgeGrayScale();
  return 0;
}

int CMeshMaker6Picking::pickingAll() { return pickCubes(Cubes::All); }
int CMeshMaker6Picking::pickingCubeHideMore() { return pickCubes(Cubes::HideMore); }
// Only the cubes the edge drawing draws: a cube on the plane of a box face but outside the box
// on another axis is not drawn, so it is not named either.
int CMeshMaker6Picking::pickingCubeEdgeGrayScale() { return pickCubes(Cubes::EdgeGrayScale); }
int CMeshMaker6Picking::pickingCubeCrossEdgeGrayScale() { return pickCubes(Cubes::CrossEdge); }

bool CMeshMaker6Picking::crossed(INT64 i, INT64 j, INT64 k) const {
  const unsigned short* p = m_pGrid + i * m_nGridPlane + j * m_nGridZ + k;
  const INT64 dx = m_nGridPlane, dy = m_nGridZ;
  const unsigned short c[8] = {p[0], p[1], p[dy], p[dy + 1], p[dx], p[dx + 1], p[dx + dy], p[dx + dy + 1]};
  const bool below = c[0] <= m_nIsoLow;
  for (int n = 1; n < 8; ++n)
    if ((c[n] <= m_nIsoLow) != below) return true;
  return false;
}

int CMeshMaker6Picking::pickCubes(Cubes cubes) {
  const CubeWalk walk = cubeWalk();
  for (INT64 i = 1; i < walk.end[0]; ++i) {
    glPushName(GLuint(i));
    for (INT64 j = 1; j < walk.end[1]; ++j) {
      glPushName(GLuint(j));
      for (INT64 k = 1; k < walk.end[2]; ++k) {
        // A cube the surface does not cross emits nothing and cannot be hit: its names are
        // left out, which keeps the hit records as they are and the pick fast.
        if (!takes(walk, cubes, i, j, k) || !crossed(i, j, k)) continue;
        glPushName(GLuint(k));
        glBegin(GL_TRIANGLES);
        trianglateCubePicking(i, j, k);
        glEnd();
        glPopName();
      }
      glPopName();
    }
    glPopName();
  }
  return 1;
}
