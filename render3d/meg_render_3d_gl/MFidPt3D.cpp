// The fiducial point renderer and its archive.
#include "render3d/meg_render_3d_gl/MFidPt3D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/geometry/FiduciaryPt.h"
#include "render3d/gl/GLObject.h"
#include "render3d/gl/GLShapes.h"
#include "render3d/meg_render_3d_gl/GlMaterialCopy.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Draws one fiducial point as a sphere, cube or GL point and archives the material and point style
// behind a tag and version. Drawing and archiving share the material and point members, so drawing
// changes what a later store writes. The header check takes its tag as an argument, which lets a
// derived renderer put its own header in front of this record.
constexpr const char* kTag = "FIDPT3D";

// A colour component in 0..1 as a byte value; one that is not a number counts as 0.
float byteOf(double c) { return static_cast<float>(std::clamp(std::isnan(c) ? 0.0 : c, 0.0, 1.0) * 255.0); }

}  // namespace

CMFidPt3D& CMFidPt3D::operator=(const CMFidPt3D& other) {
  point = other.point;
  // Plain assignment would keep the target's current colour, blending and colour-material
  // settings.
  copyWholeMaterial(material, other.material);
  currentPoint = other.currentPoint;
  return *this;
}

int CMFidPt3D3Rend::drawFiducialPt(CFiduciaryPtqv* pt) {
  currentPoint = pt;
  if (!pt) return 0;
  // Components are clamped before scaling: 0.5 gives 127.5 and 1.5 gives 255.
  const float r = byteOf(pt->colorRGBA[0]), g = byteOf(pt->colorRGBA[1]), b = byteOf(pt->colorRGBA[2]);
  // The reset has to come before the colour calls, or it would undo them.
  material.setMaterialAll2Default();
  material.setMtColorAll255(r, g, b);
  material.setMtColorAbmtEmsn255(r, g, b);
  const double x = pt->posXYZ[0], y = pt->posXYZ[1], z = pt->posXYZ[2];
  const double size = std::isfinite(pt->size3D) ? pt->size3D : 0.0;
  switch (pt->ptShape) {
    case 1:
      _b01drawSphere(x, y, z, size);
      break;
    case 2:
      _b02drawCube(x, y, z, size);
      break;
    case 4:
      // Shape 4 has no mark, but the material calls above have already run and the result is still
      // 1.
      break;
    default:
      point.setPointSize(static_cast<float>(size));
      // The style is applied before glBegin, since OpenGL does not allow the point size to change
      // between glBegin and glEnd.
      point.initGLPoint();
      glBegin(GL_POINTS);
      glNormal3d(0, 0, 0);
      glVertex3d(x, y, z);
      glEnd();
      glDisable(GL_POINT_SMOOTH);
      break;
  }
  return 1;
}

int CMFidPt3D3Rend::setFiducialMaterial(CWnd* parent) { return material.setMaterialAmbientDiffuse(parent); }

int CMFidPt3D3Rend::_b01drawSphere(double x, double y, double z, double r) { return glDrawSphere(x, y, z, r); }

int CMFidPt3D3Rend::_b02drawCube(double x, double y, double z, double h) {
  glDrawCube(x, y, z, h);
  return 1;
}

int CMFidPt3D3Rend::_b04drawLine(double x1, double y1, double z1, double x2, double y2, double z2, double width) {
  const double a[3] = {x1, y1, z1}, b[3] = {x2, y2, z2};
  glDrawSegment(GL_LINE_LOOP, a, b, width);
  return 1;
}

void CMFidPt3D9File::formatError() { AfxMessageBox("Fiducial point 3D File format error", MB_OK); }

int CMFidPt3D9File::header(CArchive& ar, const char* tag) {
  if (ar.IsStoring()) {
    ar << CString(tag) << kVersion;
    return 1;
  }
  CString text;
  ar >> text;
  int version = 0;
  // Read only after a matching tag; otherwise version stays 0, which differs from kVersion, so the
  // single test below covers both failures.
  if (text == CString(tag)) ar >> version;
  if (version == kVersion) return 1;
  formatError();
  return 0;
}

int CMFidPt3D9File::serialize(CArchive& ar) { return header(ar, kTag) ? serialize20100626(ar) : 0; }

int CMFidPt3D9File::serialize20100626(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!material.Serialize(ar) || !point.serialize(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CGLmaterialqv1Face m(material);
  CGLPointqv p(point);
  // Reads in the order in which storing wrote, material and then point; a failed material stops
  // before the point is read.
  if (!m.Serialize(ar) || !p.serialize(ar)) return 0;
  copyWholeMaterial(material, m);
  point = p;
  return 1;
}
