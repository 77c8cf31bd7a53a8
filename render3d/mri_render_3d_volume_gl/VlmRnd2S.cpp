// The S variant's points, its whole-volume clouds and its cut-away clouds.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2S.h"

#include "afx/MessageBox.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/mri_render_3d_volume_gl/VlmRndCloud.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>

namespace {

// Draws voxels as lit points whose normals are worked out while the batch is open. A drawing
// method picks a set-up colour, a filter and a point routine and passes them to sweep, which sets
// the OpenGL state and lets batch walk the grey window; the cut-away drawings go through hide,
// which does its own set-up and calls batch directly. Merged points pass through dipolePoint or
// samPoint, where emissionSwitch picks the colouring. Material is OpenGL state that lasts from
// point to point, so a routine that changes it per point must also set it for points without a
// colour.
void frontAndBack(std::initializer_list<GLenum> what, const float* rgb) {
  const float c[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
  for (GLenum w : what) glMaterialfv(GL_FRONT_AND_BACK, w, c);
}

// Written as emission where the model gives no colour, so that the glow of the point before does
// not carry over.
constexpr float kNone[3] = {0, 0, 0};

}  // namespace

// The normal goes first because glVertex takes the normal current at that moment. Nothing is
// checked here; the voxel must already lie inside the borders.
int CVlmRnd2SBasic::drawNVfast(INT64 x, INT64 y, INT64 z, INT64 strideX) {
  double n[3];
  fastNml(x, y, z, strideX, n);
  glNormal3dv(n);
  glVertex3d(coordX[x], coordY[y], coordZ[z]);
  return 1;
}

int CVlmRnd2SBasic::drawNVfastDipole(INT64 x, INT64 y, INT64 z, INT64 strideX, bool) {
  // The position comes first, as dipoleColourAt takes no arguments and answers for the point set
  // here.
  setPointPos(x, y, z);
  frontAndBack({GL_EMISSION}, dipoleColourAt() ? pointColor : kNone);
  return drawNVfast(x, y, z, strideX);
}

int CVlmRnd2SBasic::drawNVfastDipoleEColor(INT64 x, INT64 y, INT64 z, INT64 strideX, unsigned long fallback, bool) {
  setPointPos(x, y, z);
  if (dipoleColourAt()) {
    frontAndBack({GL_AMBIENT, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR}, pointColor);
  } else {
    // The whole material is rebuilt, since the four properties written for an earlier coloured
    // point would otherwise stay in force.
    material.initMaterial();
    material.setCurrentColorAmbt(DWORD(fallback));
  }
  return drawNVfast(x, y, z, strideX);
}

int CVlmRnd2SBasic::drawNVfastSam(INT64 x, INT64 y, INT64 z, INT64 strideX) {
  setPointPos(x, y, z);
  // A colour of 1.0 or less in every component is none (its emission would be below 1/256).
  frontAndBack({GL_EMISSION}, samColourAt() ? pointColor : kNone);
  return drawNVfast(x, y, z, strideX);
}

int CVlmRnd2SBasic::drawNVfastSamEColor(INT64 x, INT64 y, INT64 z, INT64 strideX, unsigned long fallback) {
  setPointPos(x, y, z);
  // A component of 0.5 goes in as 128.
  if (samColourAt()) {
    // Back on the image's 0 .. 255 scale (the division by 256 is exact).
    material.setMtColorAll255(pointColor[0] * 256.0f, pointColor[1] * 256.0f, pointColor[2] * 256.0f);
  } else {
    material.initMaterial();
    material.setCurrentColorAmbt(DWORD(fallback));
  }
  return drawNVfast(x, y, z, strideX);
}

// The mark bits are masked off, or a step from unmarked to mark 1 would count as 4096 grey levels.
// With 300 below, 100 above and a span of 1 the result is (300 - 100) / 2 = 100, positive towards
// the darker side. The caller must keep both samples inside the volume.
double CVlmRnd2SBasic::getGradienNormal(INT64 index, INT64 across, INT64 axisStride, INT64 span) const {
  const INT64 c = index + across;
  const int lower = voxels[c - axisStride * span] & 0x0FFF;
  const int upper = voxels[c + axisStride * span] & 0x0FFF;
  return double(lower - upper) / double(2 * span);
}

int CVlmRnd2SBasic::drawNVbest(INT64 x, INT64 y, INT64 z, INT64 strideX, INT64 strideY, INT64 strideZ) {
  if (!voxels || !coordX || !coordY || !coordZ) return 0;
  // An axis of fewer than three voxels has no inner voxel, so every call on such a volume gives 0.
  if (x < 1 || y < 1 || z < 1 || x > nX - 2 || y > nY - 2 || z > nZ - 2) return 0;
  const INT64 index = x * strideX + y * strideY + z * strideZ;
  const INT64 stride[3] = {strideX, strideY, strideZ};
  double n[3];
  for (int a = 0; a < 3; ++a) {
    // The two other axes, taken in turn: for y (a = 1) they are z and x. The samples reach one
    // voxel along two axes at most, so a border of one voxel is enough.
    const INT64 b = stride[(a + 1) % 3], c = stride[(a + 2) % 3];
    n[a] = 0;
    // The five differences are summed, not averaged: a grey falling by 10 per voxel gives 50. This
    // scales all three components alike and leaves the direction as it is.
    for (INT64 across : {INT64(0), -b, b, c, -c}) n[a] += getGradienNormal(index, across, stride[a], 1);
  }
  // Done before normalising because it turns the normal: (4, 4, 4) with sizes 1, 1, 2 becomes (4,
  // 4, 2).
  if (normalSettings && normalSettings->divideByVoxelSize) {
    // A size of 0 (an unset spacing) leaves its component as it is rather than infinite.
    const double size[3] = {voxelSizeX, voxelSizeY, voxelSizeZ};
    for (int a = 0; a < 3; ++a)
      if (size[a] > 0) n[a] /= size[a];
  }
  if (normalSettings && normalSettings->normalise) {
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // In a region of even grey all differences cancel; returning here avoids a division by zero
    // and emits no vertex.
    if (length == 0) return 0;
    for (double& v : n) v /= length;
  }
  glNormal3dv(n);
  glVertex3d(coordX[x], coordY[y], coordZ[z]);
  return 1;
}

COLORREF CVlmRnd3SMkMk::filterColour(unsigned int mark) const {
  switch (mark) {
    case 0x1000: return mark1Color;
    case 0x2000: return mark2Color;
    case 0x3000: return mark3Color;
    default: return marksColor;
  }
}

// `point` runs between glBegin and glEnd, so it may only make calls OpenGL allows there, such as
// material, normal and vertex, and must not open a batch itself.
template <class Keep, class Point>
int CVlmRnd3SMkMk::batch(INT64 low, INT64 high, Keep&& keep, Point&& point) {
  if (!vlmrnd::canWalk(*this)) return 0;
  glBegin(GL_POINTS);
  vlmrnd::walkWindow(*this, 1, 1, low, high, [&](WORD w, INT64 x, INT64 y, INT64 z, INT64) {
    if (keep(w, x, y, z)) point(w, x, y, z);
  });
  glEnd();
  return 1;
}

// A null `colour` is for point routines that set a colour themselves. The data check is made here
// as well as in batch, so that a refused drawing leaves the OpenGL state untouched.
template <class Keep, class Point>
int CVlmRnd3SMkMk::sweep(const COLORREF* colour, bool smoothOff, Keep&& keep, Point&& point) {
  if (!vlmrnd::canWalk(*this)) return 0;
  pointStyle.initGLPoint();
  material.initMaterial();
  if (colour) material.setCurrentColorAmbt(*colour);
  const int drawn = batch(grayLow, grayHigh, keep, point);
  // Has to wait until batch has closed, as glDisable is an error between glBegin and glEnd.
  if (smoothOff) glDisable(GL_POINT_SMOOTH);
  return drawn;
}

// `fallback` counts only with the switch on; with it off, a point without a dipole colour keeps
// the set-up material and gets zero emission.
void CVlmRnd3SMkMk::dipolePoint(INT64 x, INT64 y, INT64 z, COLORREF fallback) {
  if (emissionSwitch)
    drawNVfastDipoleEColor(x, y, z, nY * nZ, fallback, false);
  else
    drawNVfastDipole(x, y, z, nY * nZ, false);
}

void CVlmRnd3SMkMk::samPoint(INT64 x, INT64 y, INT64 z, COLORREF fallback) {
  if (emissionSwitch)
    drawNVfastSamEColor(x, y, z, nY * nZ, fallback);
  else
    drawNVfastSam(x, y, z, nY * nZ);
}

namespace {

constexpr auto kAll = [](WORD, INT64, INT64, INT64) { return true; };

// With `in` false the unmarked voxels pass too: for mark 0x1000 the words 0x0123 and 0x2123 are
// kept and 0x1123 is dropped.
auto markFilter(unsigned int mark, bool in) {
  return [mark, in](WORD w, INT64, INT64, INT64) { return (unsigned(w & 0xF000) == mark) == in; };
}

auto markedFilter(bool marked) {
  return [marked](WORD w, INT64, INT64, INT64) { return ((w & 0xF000) != 0) == marked; };
}

// Asked before sweep, so that the message box never comes up while a batch is open.
bool samOrRefuse(const CFaceVolumSourceImageqv* source) {
  if (source) return true;
  AfxMessageBox(CString("No SAM data available"));
  return false;
}

}  // namespace

int CVlmRnd3SMkMk::drawSAll() {
  return sweep(&basicColor, false, kAll, [&](WORD, INT64 x, INT64 y, INT64 z) { drawNVfast(x, y, z, nY * nZ); });
}

int CVlmRnd3SMkMk::drawSAllLightMks() {
  return sweep(nullptr, true, kAll, [&](WORD w, INT64 x, INT64 y, INT64 z) {
    material.setCurrentColorAmbt(vlmrnd::markColour(*this, w, basicColor));
    drawNVfast(x, y, z, nY * nZ);
  });
}

// With `in` 0 the other voxels are drawn in the colour of the mark left out.
int CVlmRnd3SMkMk::drawSMkMk(unsigned short mark, unsigned short in) {
  const COLORREF c = filterColour(mark);
  return sweep(&c, true, markFilter(mark, in != 0), [&](WORD, INT64 x, INT64 y, INT64 z) { drawNVfast(x, y, z, nY * nZ); });
}

int CVlmRnd3SMkMk::drawSMksAll(int flag) {
  return sweep(&basicColor, false, markedFilter(flag != 0),
               [&](WORD, INT64 x, INT64 y, INT64 z) { drawNVfast(x, y, z, nY * nZ); });
}

int CVlmRnd3SMkMk::drawSDipoleMerge() {
  return sweep(&marksColor, false, kAll, [&](WORD, INT64 x, INT64 y, INT64 z) { dipolePoint(x, y, z, marksColor); });
}

int CVlmRnd3SMkMk::drawSDipoleColorMkMk(unsigned short mark, int in, bool) {
  const COLORREF c = filterColour(mark);
  return sweep(&c, true, markFilter(mark, in != 0), [&](WORD, INT64 x, INT64 y, INT64 z) { dipolePoint(x, y, z, c); });
}

int CVlmRnd3SMkMk::drawSDipoleColorMks(int flag) {
  return sweep(&marksColor, true, markedFilter(flag != 0),
               [&](WORD, INT64 x, INT64 y, INT64 z) { dipolePoint(x, y, z, marksColor); });
}

int CVlmRnd3SMkMk::drawSSamColorAll() {
  if (!samOrRefuse(sourceImage)) return 0;
  return sweep(&basicColor, false, kAll, [&](WORD, INT64 x, INT64 y, INT64 z) { samPoint(x, y, z, basicColor); });
}

int CVlmRnd3SMkMk::drawSSamColorAllLightMks() {
  return sweep(nullptr, true, kAll, [&](WORD w, INT64 x, INT64 y, INT64 z) {
    // The mark colour is a fallback here: it shows with emissionSwitch on, at points the source
    // image gives no colour.
    samPoint(x, y, z, vlmrnd::markColour(*this, w, basicColor));
  });
}

int CVlmRnd3SMkMk::drawSSamColorMkMk(unsigned int mark, bool in) {
  if (!samOrRefuse(sourceImage)) return 0;
  const COLORREF c = filterColour(mark);
  return sweep(&c, true, markFilter(mark, in), [&](WORD, INT64 x, INT64 y, INT64 z) { samPoint(x, y, z, mark1Color); });
}

int CVlmRnd3SMkMk::drawSSamColorMksAll(int flag) {
  return sweep(&marksColor, true, markedFilter(flag != 0),
               [&](WORD, INT64 x, INT64 y, INT64 z) { samPoint(x, y, z, basicColor); });
}

// A window of 0 .. 0 becomes 1 .. 2, and 4094 .. 4095 becomes 4094 .. 4094. `low` has no upper
// limit: 5000 .. 6000 ends as 5000 .. 4094, which holds no grey value.
void CVlmRnd3SSelect::clampMergeWindow(INT64& low, INT64& high) {
  const INT64 l = low < 1 ? 1 : low;
  if (low >= 4094) high = 4093;
  INT64 h = high > l ? high : l + 1;
  if (h > 4094) h = 4094;
  low = l;
  high = h;
}

int CVlmRnd3SSelect::hide(Hide how) {
  if (!selection) {
    AfxMessageBox(CString("Virtual Endoscope is not initialized \n"));
    displayMode = 100;
    return 0;
  }
  pointStyle.initGLPoint();
  material.initMaterial();
  INT64 low = grayLow, high = grayHigh;
  if (how == Hide::Edge) {
    // The edges are drawn before the batch opens, and before the box bounds are read, so they are
    // already there if that read fails and 0 is returned. One material is enough for this kind, as
    // drawNVfast does not change it.
    selectBox.drawSelect(selection);
    selectBox.setNonSelectMtl();
  } else if (how == Hide::Dipole) {
    // Makes OpenGL bring normals to unit length; hide leaves both switches on when it returns.
    glEnable(GL_NORMALIZE);
    glEnable(GL_AUTO_NORMAL);
    clampMergeWindow(low, high);
  }
  vlmrnd::Box b;
  if (!get3DSelectRect(b.xl, b.xh, b.yl, b.yh, b.zl, b.zh)) return 0;
  const COLORREF fallback = selection->m_clrSelect;
  const INT64 strideX = nY * nZ;
  return batch(low, high, [b](WORD, INT64 x, INT64 y, INT64 z) { return b.outside(x, y, z); },
               [&](WORD w, INT64 x, INT64 y, INT64 z) {
                 switch (how) {
                   case Hide::Edge: break;
                   case Hide::ByMark: material.setCurrentColorAmbt(vlmrnd::markColour(*this, w, basicColor)); break;
                   // The material is set again per point because the merge before may have changed
                   // it. The merge routines emit the vertex themselves, so returning avoids a
                   // second one from drawNVfast.
                   case Hide::Dipole: selectBox.setNonSelectMtl(); dipolePoint(x, y, z, fallback); return;
                   case Hide::Sam: selectBox.setNonSelectMtl(); samPoint(x, y, z, fallback); return;
                 }
                 drawNVfast(x, y, z, strideX);
               });
}

int CVlmRnd3SSelect::drawSCubeHide4Edge() { return hide(Hide::Edge); }

int CVlmRnd3SSelect::drawSCubeHide(bool) { return hide(Hide::ByMark); }

// A full window of 0 .. 4095 is drawn as 1 .. 4094, without the two end values.
int CVlmRnd3SSelect::drawSCubeHideMergeDpl() { return hide(Hide::Dipole); }

int CVlmRnd3SSelect::drawSCubeHideMergeSam() { return hide(Hide::Sam); }
