// The normal field of the X variant and its point clouds.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2X.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/mri_render_3d_volume_gl/VlmRndCloud.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>

// Computes a normal for every inner voxel once, into memory the volume provides, and draws point
// clouds that look the normals up instead of working them out again. initNormal4AnaData has to
// succeed before any drawing, because the clouds return 0 while normalField is null. Most drawings
// are a colour, an emit kind and a filter handed to cloud, which sets the state and emits one
// GL_POINTS batch. The cut-away drawings reach cloud through hide, which adds the selection box as
// the filter.
int CVlmRnd2XBasic::initNormal4AnaData(CAnaDataqv* volume) {
  if (!volume) return 0;
  // Voxels and sizes are taken over first, as fastNml below is given only indices and a stride.
  voxels = volume->get3DPtData();
  nX = volume->dimX;
  nY = volume->dimY;
  nZ = volume->dimZ;
  // Three doubles per voxel in the order of the voxel words: with nY = 4 and nZ = 5, voxel (1, 2,
  // 3) is word 33 and its normal starts at double 99. The loops do not write the entries of border
  // voxels.
  double* field = volume->initPLxyzAllocateNmlSpaceParam();
  if (!field) return 0;
  // Every voxel with a neighbour on both sides of every axis, N - 2 included.
  if (voxels)
    for (INT64 x = 1; x <= nX - 2; ++x)
      for (INT64 y = 1; y <= nY - 2; ++y)
        for (INT64 z = 1; z <= nZ - 2; ++z) fastNml(x, y, z, nY * nZ, field + 3 * ((x * nY + y) * nZ + z));
  normalObject = volume->get3Dxyz2liqv(false, false);
  // The coordinate arrays come from this object; without it the three pointers stay as they were
  // and the result is still 1.
  if (normalObject) {
    normalObject->setVlmRndNmlInitStatus(true);
    normalObject->getPLxyz(&coordX, &coordY, &coordZ);
  }
  // Set after the fill, since cloud takes a normalField that is not null as ready for drawing.
  normalField = field;
  return 1;
}

template <class Keep>
int CVlmRnd2XMkMk::cloud(COLORREF colour, Emit emit, Keep&& keep) {
  if (!vlmrnd::canWalk(*this) || !normalField) return 0;
  pointStyle.initGLPoint();
  material.initMaterial();
  material.setCurrentColorAmbt(colour);
  // The merge routines take no colour argument, so the colour is left in baseColor as floats
  // before the batch begins.
  if (emit == Emit::Dipole || emit == Emit::Sam) vlmrnd::toBase(colour, baseColor);
  glBegin(GL_POINTS);
  vlmrnd::walkWindow(*this, 1, 1, [&](WORD w, INT64 x, INT64 y, INT64 z, INT64 i) {
    if (!keep(w, x, y, z)) return;
    const double* n = normalField + 3 * i;
    // The merge kinds return because their routines emit the whole point; going on would add a
    // second vertex. The other two kinds break to the shared normal and vertex below.
    switch (emit) {
      case Emit::Dipole: rndPtNmlDplMerge(n, x, y, z); return;
      case Emit::Sam: rndPtNmlSamMerge(n, x, y, z); return;
      case Emit::ByMark: material.setCurrentColorAmbt(vlmrnd::markColour(*this, w, basicColor)); break;
      case Emit::Plain: break;
    }
    glNormal3dv(n);
    glVertex3d(coordX[x], coordY[y], coordZ[z]);
  });
  glEnd();
  return 1;
}

namespace {

constexpr auto kAll = [](WORD, INT64, INT64, INT64) { return true; };

// Mark `mark` (in) or every other mark value; the any-mark value stands for marked/unmarked.
auto markFilter(unsigned short mark, bool in) {
  return [mark, in](WORD w, INT64, INT64, INT64) {
    const unsigned short m = w & 0xF000;
    // For mark 0x2000 with `in` false, the word 0x1050 has m = 0x1000; the comparison is false,
    // which equals `in`, so the voxel is kept.
    return (mark == CVlmRnd2XMkMk::kAnyMark ? m != 0 : m == mark) == in;
  };
}

auto markedFilter(bool marked) {
  return [marked](WORD w, INT64, INT64, INT64) { return ((w & 0xF000) != 0) == marked; };
}

// Callers ask this before cloud, so no message box appears inside an open batch.
bool dipoleOrRefuse(const CDipoleFaceqv* dipoles) {
  if (dipoles) return true;
  AfxMessageBox(CString("There is no dipole!"));
  return false;
}

bool samOrRefuse(const CFaceVolumSourceImageqv* source) {
  if (source) return true;
  AfxMessageBox(CString("No SAM data available"));
  return false;
}

}  // namespace

int CVlmRnd2XMkMk::drawXAll() { return cloud(basicColor, Emit::Plain, kAll); }

int CVlmRnd2XMkMk::drawXAllLightMks() {
  // The colours as the volume holds them now, as float triples: basic, marks 1 to 3.
  unsigned long colour[5] = {basicColor, mark1Color, mark2Color, mark3Color, marksColor};
  // The basic colour is passed last but kept at index 0, so that indices 1 to 3 match the mark
  // numbers. Without anaData the members' colours stand.
  if (anaData) anaData->getMkColors(colour[1], colour[2], colour[3], colour[4], colour[0]);
  float markColours[4][3];
  // The fifth entry, the marks colour, only receives its output and is not converted.
  for (int i = 0; i < 4; ++i) vlmrnd::toBase(COLORREF(colour[i]), markColours[i]);
  if (!vlmrnd::canWalk(*this) || !normalField) return 0;
  pointStyle.initGLPoint();
  material.initMaterial();
  material.setCurrentColorAmbt(COLORREF(colour[0]));
  glBegin(GL_POINTS);
  vlmrnd::walkWindow(*this, 1, 1, [&](WORD w, INT64 x, INT64 y, INT64 z, INT64 i) {
    const unsigned short m = w & 0xF000;
    // Codes from 0x4000 up fall to entry 0, the basic colour.
    const float* c = markColours[m == 0x1000 ? 1 : m == 0x2000 ? 2 : m == 0x3000 ? 3 : 0];
    const float a[4] = {c[0], c[1], c[2], 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
    glColor3fv(c);
    glNormal3dv(normalField + 3 * i);
    glVertex3d(coordX[x], coordY[y], coordZ[z]);
  });
  glEnd();
  return 1;
}

// A mark without a colour of its own falls back to basicColor here, but to marksColor in the
// merged drawings by mark.
int CVlmRnd2XMkMk::drawXMkMk(unsigned short mark, unsigned short in) {
  return cloud(vlmrnd::markColour(*this, mark, basicColor), Emit::Plain, markFilter(mark, in != 0));
}

int CVlmRnd2XMkMk::drawXMksAll(int flag) { return cloud(basicColor, Emit::Plain, markedFilter(flag != 0)); }

int CVlmRnd2XMkMk::drawXDipoleColorAll(bool) {
  if (!dipoleOrRefuse(dipoleFace)) return 0;
  return cloud(basicColor, Emit::Dipole, kAll);
}

int CVlmRnd2XMkMk::drawXDipoleColorMkMk(unsigned short mark, int in, bool) {
  if (!dipoleOrRefuse(dipoleFace)) return 0;
  return cloud(vlmrnd::markColour(*this, mark, marksColor), Emit::Dipole, markFilter(mark, in != 0));
}

int CVlmRnd2XMkMk::drawXSamColorAll() {
  if (!samOrRefuse(sourceImage)) return 0;
  return cloud(basicColor, Emit::Sam, kAll);
}

int CVlmRnd2XMkMk::drawXSamColorMkMk(unsigned short mark, bool in, bool) {
  if (!samOrRefuse(sourceImage)) return 0;
  return cloud(vlmrnd::markColour(*this, mark, marksColor), Emit::Sam, markFilter(mark, in));
}

int CVlmRnd2XMkMk::drawXSamColorMksAll(bool flag) {
  if (!samOrRefuse(sourceImage)) return 0;
  return cloud(basicColor, Emit::Sam, markedFilter(flag));
}

int CVlmRnd2XMkMk::drawXLowFillReverse() {
  // The code is compared as a whole, not as a bit: 0x4000 passes, 0x5000 does not.
  return cloud(basicColor, Emit::Plain, [](WORD w, INT64, INT64, INT64) { return (w & 0xF000) == 0x4000; });
}

// Without a selection it shows the caller's message and sets displayMode to 100; a box that cannot
// be read gives 0 silently. Both cases end before cloud changes any OpenGL state.
int CVlmRnd3XSelect::hide(Emit emit, COLORREF colour, const char* missing) {
  if (!selection) {
    AfxMessageBox(CString(missing));
    displayMode = 100;
    return 0;
  }
  vlmrnd::Box b;
  if (!get3DSelectRect(b.xl, b.xh, b.yl, b.yh, b.zl, b.zh)) return 0;
  return cloud(colour, emit, [b](WORD, INT64 x, INT64 y, INT64 z) { return b.outside(x, y, z); });
}

int CVlmRnd3XSelect::drawXCubeHide(bool lightMarks) {
  return hide(lightMarks ? Emit::ByMark : Emit::Plain, basicColor, "Virtual Endoscope is not initialized \n");
}

int CVlmRnd3XSelect::drawXCubeHideMergeDipole() {
  // The colour is read before hide can test the selection, hence the null test here; the 0 is
  // never drawn with, as hide then returns first.
  return hide(Emit::Dipole, selection ? selection->m_clrNonSelect : 0, "Virtual Endoscope is not initialized \n");
}

int CVlmRnd3XSelect::drawXCubeHideMergeSAM() {
  return hide(Emit::Sam, selection ? selection->m_clrNonSelect : 0, "Selection is not initialized \n");
}
