// The raw-colour passes over the volume.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Raw.h"

#include "afx/MessageBox.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>

// Turns a choice of voxels, colour and point kind into one GL_POINTS batch. The drawing methods
// hold no loop of their own: each fills a RawPass and returns what rawPass gives. There the data
// checks and the box lookup come first, then point style and material, then the walk, in which a
// voxel must pass the grey window, the mark filter and the box before it is drawn. Mark codes stay
// in the top four bits of the word, so mark 1 is 0x1000, not 1.
COLORREF CVlmRnd2RMkMk::markColour(unsigned short mark) const {
  switch (mark) {
    case 0x1000: return mark1Color;
    case 0x2000: return mark2Color;
    case 0x3000: return mark3Color;
    default: return basicColor;
  }
}

int CVlmRnd2RMkMk::rawPass(const RawPass& pass) {
  if (pass.needsSam && !sourceImage) {
    AfxMessageBox(CString("No SAM data available"));
    return 0;
  }
  // A step of 0 would keep the loops below from ever ending.
  if (!voxels || !coordX || !coordY || !coordZ || stepX < 1 || stepY < 1 || stepZ < 1) return 0;
  INT64 xl = 0, xh = -1, yl = 0, yh = -1, zl = 0, zh = -1;
  // Read before glBegin, so that a failure can return without leaving a batch open.
  if (pass.cutBox && !get3DSelectRect(xl, xh, yl, yh, zl, zh)) return 0;
  pointStyle.initGLPoint();
  material.initMaterial();
  material.setCurrentColorAmbt(pass.colour);
  float markTriples[4][3];  // basic, mark 1, mark 2, mark 3
  if (pass.lightMarks) {
    const COLORREF c[4] = {basicColor, mark1Color, mark2Color, mark3Color};
    // A COLORREF holds red in its lowest byte, so shifts of 0, 8 and 16 give red, green and blue;
    // 0xFF becomes 0.99609375.
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < 3; ++k) markTriples[i][k] = float((c[i] >> (8 * k)) & 0xFF) / 256.0f;
  }
  // The inner range keeps one voxel off each border, index n - 2 included.
  const INT64 first = pass.inner ? 1 : 0;
  // With nX = 10 and stepX = 3 the full range visits x = 0, 3, 6, 9 and the inner one 1, 4, 7.
  const INT64 endX = pass.inner ? nX - 1 : nX, endY = pass.inner ? nY - 1 : nY, endZ = pass.inner ? nZ - 1 : nZ;
  const RawFilter& f = pass.filter;
  glBegin(GL_POINTS);
  for (INT64 x = first; x < endX; x += stepX)
    for (INT64 y = first; y < endY; y += stepY)
      for (INT64 z = first; z < endZ; z += stepZ) {
        // z runs fastest: with nY = 4 and nZ = 5, voxel (1, 2, 3) is word (1 * 4 + 2) * 5 + 3 =
        // 33.
        const unsigned short word = voxels[(x * nY + y) * nZ + z];
        const unsigned short g = word & 0x0FFF;
        if (g < grayLow || g > grayHigh) continue;
        const unsigned short mark = word & 0xF000;
        // Inside this switch `continue` drops the voxel, while `break` only leaves the switch and
        // lets it go on to the box test.
        switch (f.kind) {
          case RawFilter::All: break;
          case RawFilter::AboveGrey:
            // For a 16-bit word this is the same test as a mark code other than 0.
            if ((word > 0x0FFF) != f.keep) continue;
            break;
          case RawFilter::MarkCode:
            if ((mark == f.mark) != f.keep) continue;
            break;
          case RawFilter::AnyMark:
            if ((mark != 0) != f.keep) continue;
            break;
        }
        if (pass.cutBox && xl <= x && x <= xh && yl <= y && y <= yh && zl <= z && z <= zh) continue;
        if (pass.lightMarks) {
          // Codes from 0x4000 up share the basic colour with unmarked voxels.
          const float* t = markTriples[mark == 0x3000 ? 3 : mark == 0x2000 ? 2 : mark == 0x1000 ? 1 : 0];
          const GLfloat ambient[4] = {t[0], t[1], t[2], 1.0f};
          // glMaterial and glColor are among the few calls OpenGL allows between glBegin and
          // glEnd.
          glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
          glColor3fv(t);
        }
        switch (pass.point) {
          case RawPoint::Grey: rndRawColorPt(g, x, y, z); break;
          case RawPoint::Dipole: rndRawColorPtDplMerge(g, x, y, z); break;
          case RawPoint::Sam: rndRawColorPtSamMerge(g, x, y, z); break;
        }
      }
  glEnd();
  return 1;
}

// Fields left out keep the defaults of RawPass; those named must follow its declaration order.
int CVlmRnd2RMkMk::drawRRawColorAll() { return rawPass({.colour = basicColor}); }

int CVlmRnd2RMkMk::drawRRawColorAllLightMks() { return rawPass({.colour = basicColor, .lightMarks = true}); }

int CVlmRnd2RMkMk::drawRRawColorMKsAll(int marked) {
  return rawPass({.colour = basicColor, .inner = true, .filter = {RawFilter::AboveGrey, 0, marked != 0}});
}

// With `inside` false the colour is still that of the excluded mark: 0x1000 and false sets mark
// 1's colour for all the other voxels.
int CVlmRnd2RMkMk::drawRRawColorMkMk(unsigned short mark, bool inside) {
  return rawPass({.colour = markColour(mark), .filter = {RawFilter::MarkCode, mark, inside}});
}

int CVlmRnd2RMkMk::drawRDipoleRawAll() { return rawPass({.colour = basicColor, .point = RawPoint::Dipole}); }

int CVlmRnd2RMkMk::drawRDipoleRawMarksAll(bool marked) {
  return rawPass({.colour = basicColor, .point = RawPoint::Dipole, .filter = {RawFilter::AnyMark, 0, marked}});
}

int CVlmRnd2RMkMk::drawRDipoleRawMkMk(unsigned short mark, bool inside) {
  return rawPass(
      {.colour = markColour(mark), .point = RawPoint::Dipole, .filter = {RawFilter::MarkCode, mark, inside}});
}

int CVlmRnd2RMkMk::drawRSamRawAll() {
  return rawPass({.colour = basicColor, .inner = true, .point = RawPoint::Sam, .needsSam = true});
}

int CVlmRnd2RMkMk::drawRSamRawMarksAll(int marked) {
  return rawPass({.colour = marksColor,
                  .inner = true,
                  .point = RawPoint::Sam,
                  .filter = {RawFilter::AnyMark, 0, marked != 0},
                  .needsSam = true});
}

int CVlmRnd2RMkMk::drawRSamRawMkMk(unsigned short mark, bool inside) {
  return rawPass({.colour = markColour(mark),
                  .inner = true,
                  .point = RawPoint::Sam,
                  .filter = {RawFilter::MarkCode, mark, inside},
                  .needsSam = true});
}

// The null test only protects the read of the colour while the argument is built; whether there is
// a box is decided in rawPass.
int CVlmRnd3RSelect::drawRawCubeHide() {
  return rawPass({.colour = selection ? selection->m_clrNonSelect : 0, .cutBox = true});
}

int CVlmRnd3RSelect::drawRawCubeHideDipoleMerge() {
  return rawPass({.colour = selection ? selection->m_clrNonSelect : 0, .point = RawPoint::Dipole, .cutBox = true});
}

int CVlmRnd3RSelect::drawRawCubeHideSamMerge() {
  return rawPass({.colour = selection ? selection->m_clrNonSelect : 0, .point = RawPoint::Sam, .cutBox = true});
}

int CVlmRnd3RSelect::drawRawCubeHideLightMks() {
  return rawPass({.colour = basicColor, .cutBox = true, .lightMarks = true});
}
