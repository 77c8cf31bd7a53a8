// The selection-box procedures: centre cross, box faces and the normal-lit shell.
#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>
#include <vector>

// Draws sampled voxels as a single GL_POINTS batch in one of three forms: centre planes, box faces
// or a hollow lit shell. The drawCube methods only choose a Merge or Shell value; centreCross(),
// boxFaces() and shell() do the work. Each of these calls begin() first, because later steps
// dereference `selection`, and makes its checks before glBegin, so a return of 0 leaves no batch
// open. A voxel word holds the grey in its low 12 bits and a mark code in its top 4, and a sample
// is drawn only if its grey lies within grayLow..grayHigh.
bool CVlmRnd1Rnd::begin() {
  if (!selection) {
    AfxMessageBox(CString("3DSelectqv is not initialized \n"));
    displayMode = 100;
    return false;
  }
  return true;
}

// The steps must be positive because the sampling loops add them to their index: with a step of 0
// they would never end.
bool CVlmRnd1Rnd::canDraw() const {
  return voxels && coordX && coordY && coordZ && nX > 0 && nY > 0 && nZ > 0 && stepX > 0 && stepY > 0 && stepZ > 0;
}

// Dereferences `selection`, so it may run only after begin() has returned true. The colour is set
// last so that initMaterial() cannot replace it.
void CVlmRnd1Rnd::selectionMaterial() {
  material.initMaterial();
  material.setCurrentColorAmbt(selection->m_clrNonSelect);
}

// Takes voxel indices, not coordinates, and runs between the caller's glBegin and glEnd.
void CVlmRnd1Rnd::rawPoint(Merge merge, unsigned short gray, INT64 x, INT64 y, INT64 z) {
  switch (merge) {
    case Merge::None: rndRawColorPt(gray, x, y, z); break;
    case Merge::Dipole: rndRawColorPtDplMerge(gray, x, y, z); break;
    case Merge::Sam: rndRawColorPtSamMerge(gray, x, y, z); break;
  }
}

int CVlmRnd1Rnd::centreCross(Merge merge) {
  if (!begin() || !canDraw()) return 0;
  pointStyle.initGLPoint();
  selectionMaterial();
  // The planes through the box's centre in voxel indices, as the volume maps the box's ends.
  INT64 cx = selection->m_nLocX, cy = selection->m_nLocY, cz = selection->m_nLocZ;
  // Without `anaData` the selection's own location stands as the centre.
  if (anaData) anaData->get3DSelectCentre(cx, cy, cz);
  glBegin(GL_POINTS);
  for (INT64 x = 0; x < nX; x += stepX)
    for (INT64 y = 0; y < nY; y += stepY)
      for (INT64 z = 0; z < nZ; z += stepZ) {
        // z runs fastest: with nY = 4 and nZ = 5, voxel (2, 3, 1) is word (2 * 4 + 3) * 5 + 1 =
        // 56. The mask removes the mark code, so 0x2123 is tested as grey 0x123.
        const unsigned short g = voxels[(x * nY + y) * nZ + z] & 0x0FFF;
        if (g < grayLow || g > grayHigh) continue;
        // One combined test, so a voxel where two planes meet is drawn once.
        if (x == cx || y == cy || z == cz) rawPoint(merge, g, x, y, z);
      }
  glEnd();
  return 1;
}

int CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScale() { return centreCross(Merge::None); }
int CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScaleDipole() { return centreCross(Merge::Dipole); }
int CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScaleSAM() { return centreCross(Merge::Sam); }

int CVlmRnd1Rnd::boxFaces(Merge merge) {
  if (!begin() || !canDraw()) return 0;
  pointStyle.initGLPoint();
  if (merge == Merge::Sam)
    selectBox.setNonSelectMtl();
  else
    selectionMaterial();
  INT64 xl, xh, yl, yh, zl, zh;
  if (!get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  // Every procedure runs up to the high bounds included, never past the last voxel. A sample
  // lies on a low face within one step above the bound, and on a high face when it is the last
  // sample at or below the bound, so that every face appears at any step.
  const INT64 xe = std::min(xh, nX - 1), ye = std::min(yh, nY - 1), ze = std::min(zh, nZ - 1);
  // With low = 10, high = 20 and step = 3 the samples are 10, 13, 16 and 19. 10 and 13 count as
  // the low face (distances 0 and 3), 19 as the high face (distance 1), and 16 as neither, since 4
  // is not below 3.
  auto onFace = [](INT64 v, INT64 low, INT64 high, INT64 step) {
    return (v - low >= 0 && v - low <= step) || (high - v >= 0 && high - v < step);
  };
  glBegin(GL_POINTS);
  for (INT64 x = xl; x <= xe; x += stepX)
    for (INT64 y = yl; y <= ye; y += stepY)
      for (INT64 z = zl; z <= ze; z += stepZ) {
        const unsigned short g = voxels[(x * nY + y) * nZ + z] & 0x0FFF;
        if (g < grayLow || g > grayHigh) continue;
        const bool inX = xl < x && x < xh, inY = yl < y && y < yh, inZ = zl < z && z < zh;
        bool drawn;
        // The first axis that matches decides alone. At x = xl and y = yl the x branch is taken,
        // inY is false, and the sample is not drawn.
        if (onFace(x, xl, xh, stepX))
          drawn = inY && inZ;
        else if (onFace(y, yl, yh, stepY))
          drawn = inX && inZ;
        else if (onFace(z, zl, zh, stepZ))
          drawn = inX && inY;
        else
          drawn = false;
        if (drawn) rawPoint(merge, g, x, y, z);
      }
  glEnd();
  return 1;
}

int CVlmRnd1Rnd::drawCubeEdgeGrayScale() { return boxFaces(Merge::None); }
int CVlmRnd1Rnd::drawCubeEdgeGrayScaleDipole() { return boxFaces(Merge::Dipole); }
int CVlmRnd1Rnd::drawCubeEdgeGrayScaleSAM() { return boxFaces(Merge::Sam); }

int CVlmRnd1Rnd::shell(Shell mode) {
  if (!begin()) return 0;
  // These are the selection's sizes, not sample counts; with steps above 1 a region that passes
  // can still give 6 samples or fewer on an axis.
  if (selection->m_nSizeX < 6 || selection->m_nSizeY < 6 || selection->m_nSizeZ < 6) {
    AfxMessageBox(CString("The selected region is too small!"));
    return 0;
  }
  if (!canDraw()) return 0;
  pointStyle.initGLPoint();
  selectionMaterial();
  const COLORREF second = selection->m_clrNonSelect;
  if (mode == Shell::Dipole || mode == Shell::Sam) {
    if (emissionSwitch) {
      baseColor[0] = float(material.emission.red);
      baseColor[1] = float(material.emission.green);
      baseColor[2] = float(material.emission.blue);
    } else {
      // A COLORREF keeps red in its lowest byte, then green, then blue: 0x0080FF gives 255 / 256 =
      // 0.996, 128 / 256 = 0.5 and 0.
      baseColor[0] = float(second & 0xFF) / 256.0f;
      baseColor[1] = float((second >> 8) & 0xFF) / 256.0f;
      baseColor[2] = float((second >> 16) & 0xFF) / 256.0f;
    }
  }
  INT64 xl, xh, yl, yh, zl, zh;
  INT64 cx = 0, cy = 0, cz = 0;
  if (!get3DSelectSamples(xl, xh, yl, yh, zl, zh, cx, cy, cz)) return 0;
  std::vector<unsigned short> copy;
  try {
    copy.resize(size_t(cx * cy * cz));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Hollowing writes zeros, so it works on a copy and leaves `voxels` unchanged. Whole words are
  // copied because LightByMark needs the mark code later.
  for (INT64 i = 0; i < cx; ++i)
    for (INT64 j = 0; j < cy; ++j)
      for (INT64 k = 0; k < cz; ++k)
        copy[size_t((i * cy + j) * cz + k)] =
            voxels[((xl + i * stepX) * nY + (yl + j * stepY)) * nZ + (zl + k * stepZ)];
  // Keeps three samples at each end of an axis: with cx = 10, indices 0..2 and 7..9 stay and 3..6
  // are cleared. A cleared sample has grey 0 and fails the window test below whenever grayLow is
  // above 0. With 6 samples or fewer on an axis there is no interior to clear.
  if (cx > 6 && cy > 6 && cz > 6)
    for (INT64 i = 3; i < cx - 3; ++i)
      for (INT64 j = 3; j < cy - 3; ++j)
        for (INT64 k = 3; k < cz - 3; ++k) copy[size_t((i * cy + j) * cz + k)] = 0;

  const double s = normalScale();
  // Without settings the threshold is 0, which no grey value falls below, so Light then drops
  // nothing by it.
  const INT64 threshold = normalSettings ? normalSettings->normalThreshold : 0;
  glBegin(GL_POINTS);
  for (INT64 i = 0; i < cx; ++i)
    for (INT64 j = 0; j < cy; ++j)
      for (INT64 k = 0; k < cz; ++k) {
        const unsigned short word = copy[size_t((i * cy + j) * cz + k)];
        const unsigned short g = word & 0x0FFF;
        if (g < grayLow || g > grayHigh) continue;
        if (mode == Shell::Light && g < threshold) continue;
        const INT64 x = xl + i * stepX, y = yl + j * stepY, z = zl + k * stepZ;
        // Any code other than 1 to 3, including 0 for unmarked, takes the basic colour.
        if (mode == Shell::LightByMark) {
          const unsigned short mark = word & 0xF000;
          material.setCurrentColorAmbt(mark == 0x3000   ? mark3Color
                                       : mark == 0x2000 ? mark2Color
                                       : mark == 0x1000 ? mark1Color
                                                        : basicColor);
        }
        double n[3];
        // Works in sample indices and counts of the copy; x, y and z index the full volume and
        // would be wrong here.
        fastNmlBorder(i, j, k, cx, cy, cz, s, copy.data(), n);
        switch (mode) {
          case Shell::Light:
          case Shell::LightByMark:
            // OpenGL attaches the current normal to a vertex when glVertex is issued, so the
            // normal must come first.
            glNormal3dv(n);
            glVertex3d(coordX[x], coordY[y], coordZ[z]);
            break;
          case Shell::Dipole: rndPtNmlDplMerge(n, x, y, z); break;
          case Shell::Sam: rndPtNmlSamMerge(n, x, y, z); break;
        }
      }
  glEnd();
  return 1;
}

int CVlmRnd1Rnd::drawCubeEdgeNmlLightMkMk(bool colourByMark) {
  return shell(colourByMark ? Shell::LightByMark : Shell::Light);
}
int CVlmRnd1Rnd::drawCubeEdgeNmlMergeDpl() { return shell(Shell::Dipole); }
int CVlmRnd1Rnd::drawCubeEdgeNmlMergeSAM() { return shell(Shell::Sam); }
