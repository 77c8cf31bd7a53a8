// The position-lit point clouds by mark and the cut-away view.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2MKMk.h"

#include "afx/MessageBox.h"
#include "render3d/mri_render_3d_volume_gl/VlmRndCloud.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>

using vlmrnd::walkWindow;

namespace {

// Draws the volume as point clouds, choosing voxels by mark code or by their position relative to
// the selection box. Each draw method hands cloud() a starting colour, a `keep` test and a `point`
// routine; cloud() sets up the style, opens the batch, walks the voxels and closes it. The dipole
// and source-image variants also load `baseColor` through toBase() before they call cloud(). The
// mark code is the top 4 bits of a word, so 0x1123 is marked and 0x0123 is not.
bool hasMark(WORD w) { return (w & 0xF000) != 0; }
// Both sides are masked, so `mark` must carry its code in the top 4 bits: 0x2000 matches 0x2123,
// while a plain 2 masks to 0 and matches the unmarked voxels.
bool isMark(WORD w, unsigned short mark) { return (w & 0xF000) == (mark & 0xF000); }

}  // namespace

COLORREF CVlmRnd2MKMk::colourOfMark(unsigned short mark) const { return vlmrnd::markColour(*this, mark, basicColor); }

// The normal is the vector from the coordinate origin to the voxel, passed at full length: a voxel
// at (3, 4, 0) gets a normal of length 5. It is set before the vertex, which takes up the current
// normal.
void CVlmRnd2MKMk::positionPoint(INT64 x, INT64 y, INT64 z) {
  glNormal3f(float(coordX[x]), float(coordY[y]), float(coordZ[z]));
  glVertex3d(coordX[x], coordY[y], coordZ[z]);
}

// `keep` and `point` both run inside the open batch, so they may issue only calls that OpenGL
// allows between glBegin and glEnd. The walk test comes before any GL state is touched.
template <class Keep, class Point>
int CVlmRnd2MKMk::cloud(COLORREF colour, Keep&& keep, Point&& point) {
  if (!vlmrnd::canWalk(*this)) return 0;
  pointStyle.initGLPoint();
  material.initMaterial();
  material.setCurrentColorAmbt(colour);
  glBegin(GL_POINTS);
  walkWindow(*this, 0, 0, [&](WORD w, INT64 x, INT64 y, INT64 z, INT64) {
    if (keep(w, x, y, z)) point(w, x, y, z);
  });
  glEnd();
  return 1;
}

namespace {
// Has the parameter list cloud() uses for `keep`, and accepts whatever voxel the walk delivers.
constexpr auto kAll = [](WORD, INT64, INT64, INT64) { return true; };
}

int CVlmRnd2MKMk::drawMAll() {
  return cloud(basicColor, kAll, [this](WORD, INT64 x, INT64 y, INT64 z) { positionPoint(x, y, z); });
}

int CVlmRnd2MKMk::drawMAllLightMk() {
  return cloud(basicColor, kAll, [this](WORD w, INT64 x, INT64 y, INT64 z) {
    // Replaces the starting colour before each vertex, so after the batch the current colour is
    // that of the last voxel drawn.
    material.setCurrentColorAmbt(vlmrnd::markColour(*this, w, basicColor));
    positionPoint(x, y, z);
  });
}

int CVlmRnd2MKMk::drawMMKS(bool marked) {
  // Comparing with `marked` lets one test serve both cases: true keeps words with a code, false
  // keeps those without.
  return cloud(
      marksColor, [marked](WORD w, INT64, INT64, INT64) { return hasMark(w) == marked; },
      [this](WORD, INT64 x, INT64 y, INT64 z) { positionPoint(x, y, z); });
}

// With mark = 0x2000 and inside = false, 0x1123 and 0x0123 are kept and 0x2123 is dropped, yet all
// are drawn in the colour of mark 2.
int CVlmRnd2MKMk::drawMMkMk(unsigned short mark, bool inside) {
  return cloud(
      colourOfMark(mark), [=](WORD w, INT64, INT64, INT64) { return isMark(w, mark) == inside; },
      [this](WORD, INT64 x, INT64 y, INT64 z) { positionPoint(x, y, z); });
}

int CVlmRnd2MKMk::drawMDipoleColorAll(bool) {
  vlmrnd::toBase(basicColor, baseColor);
  return cloud(basicColor, kAll, [this](WORD, INT64 x, INT64 y, INT64 z) { rndPtVtxDplMerge(x, y, z); });
}

int CVlmRnd2MKMk::drawMDipoleColorMkMk(unsigned short mark, bool inside) {
  const COLORREF c = colourOfMark(mark);
  vlmrnd::toBase(c, baseColor);
  return cloud(
      c, [=](WORD w, INT64, INT64, INT64) { return isMark(w, mark) == inside; },
      [this](WORD, INT64 x, INT64 y, INT64 z) { rndPtVtxDplMerge(x, y, z); });
}

int CVlmRnd2MKMk::drawMDipoleColorMkS(bool marked) {
  // Tested before toBase(), so a refusal leaves `baseColor` as it was.
  if (!dipoleFace) {
    AfxMessageBox(CString("No dipole data available"));
    return 0;
  }
  vlmrnd::toBase(marksColor, baseColor);
  return cloud(
      marksColor, [marked](WORD w, INT64, INT64, INT64) { return hasMark(w) == marked; },
      [this](WORD, INT64 x, INT64 y, INT64 z) { rndPtVtxDplMerge(x, y, z); });
}

namespace {
// Only tests the pointer; callers return 0 on false before changing `baseColor` or opening a
// batch.
bool samOrRefuse(const CFaceVolumSourceImageqv* source) {
  if (source) return true;
  AfxMessageBox(CString("No SAM data available"));
  return false;
}
}  // namespace

int CVlmRnd2MKMk::drawMSamColorAll() {
  if (!samOrRefuse(sourceImage)) return 0;
  vlmrnd::toBase(basicColor, baseColor);
  return cloud(basicColor, kAll, [this](WORD, INT64 x, INT64 y, INT64 z) { rndPtVtxSamMerge(x, y, z); });
}

int CVlmRnd2MKMk::drawMSamColorMkMk(unsigned short mark, bool inside) {
  if (!samOrRefuse(sourceImage)) return 0;
  const COLORREF c = colourOfMark(mark);
  vlmrnd::toBase(c, baseColor);
  return cloud(
      c, [=](WORD w, INT64, INT64, INT64) { return isMark(w, mark) == inside; },
      [this](WORD, INT64 x, INT64 y, INT64 z) { rndPtVtxSamMerge(x, y, z); });
}

int CVlmRnd2MKMk::drawMSamColorMkS(bool marked) {
  if (!samOrRefuse(sourceImage)) return 0;
  vlmrnd::toBase(marksColor, baseColor);
  return cloud(
      marksColor, [marked](WORD w, INT64, INT64, INT64) { return hasMark(w) == marked; },
      [this](WORD, INT64 x, INT64 y, INT64 z) { rndPtVtxSamMerge(x, y, z); });
}

int CVlmRnd3Select::drawMcubeHide(bool colourByMark) {
  vlmrnd::Box b;
  if (!get3DSelectRect(b.xl, b.xh, b.yl, b.yh, b.zl, b.zh)) return 0;
  // The box is captured by value, so the test does not depend on the local `b`.
  const auto outside = [b](WORD, INT64 x, INT64 y, INT64 z) { return b.outside(x, y, z); };
  if (colourByMark)
    return cloud(basicColor, outside, [this](WORD w, INT64 x, INT64 y, INT64 z) {
      material.setCurrentColorAmbt(vlmrnd::markColour(*this, w, basicColor));
      positionPoint(x, y, z);
    });
  return cloud(selection->m_clrNonSelect, outside,
               [this](WORD, INT64 x, INT64 y, INT64 z) { positionPoint(x, y, z); });
}

int CVlmRnd3Select::hideMerged(Merge merge) {
  // Must come first, since the selection's colour is read through this pointer below.
  if (!selection) {
    AfxMessageBox(CString("Virtual Endoscope is not initialized \n"));
    displayMode = 100;
    return 0;
  }
  vlmrnd::Box b;
  if (!get3DSelectRect(b.xl, b.xh, b.yl, b.yh, b.zl, b.zh)) return 0;
  const COLORREF c = selection->m_clrNonSelect;
  vlmrnd::toBase(c, baseColor);
  return cloud(
      c, [b](WORD, INT64 x, INT64 y, INT64 z) { return b.outside(x, y, z); },
      [this, merge](WORD, INT64 x, INT64 y, INT64 z) {
        // Merge here is this class's own enum, which hides the base class's and has no None, so
        // the else branch means Sam.
        if (merge == Merge::Dipole)
          rndPtVtxDplMerge(x, y, z);
        else
          rndPtVtxSamMerge(x, y, z);
      });
}

int CVlmRnd3Select::drawMCubeHideMergeDpl(bool) { return hideMerged(Merge::Dipole); }
int CVlmRnd3Select::drawMCubeHideMergeSam() { return hideMerged(Merge::Sam); }
