// The OpenGL renderer of one fiducial point, CMFidPt3D ... CMFidPt3Dqv: the point as a sphere,
// a cube or a GL point at its own position in its colour, and the renderer's archive "FIDPT3D"
// (material and point style).
#pragma once

#include "render3d/gl/GLPoint.h"
#include "render3d/gl/GLmaterialqv.h"

class CArchive;
class CFiduciaryPtqv;
class CWnd;

class CMFidPt3D {
 public:
  CMFidPt3D() = default;
  // Both copy every member: the material whole and the current point's address.
  CMFidPt3D(const CMFidPt3D& other) = default;
  CMFidPt3D& operator=(const CMFidPt3D& other);
  virtual ~CMFidPt3D() = default;

  CGLPointqv point;                     // style of the GL-point marks
  CGLmaterialqv1Face material;          // material of the marks
  CFiduciaryPtqv* currentPoint = nullptr;  // the point last drawn; not owned, not archived
};

class CMFidPt3D3Rend : public CMFidPt3D {
 public:
  // Stores the point; 0 for null. The material is reset and takes the point's colour (each
  // component held in 0..1, times 255) for all its colours, then for ambient and emission. By
  // the point's kind: 1 a sphere of radius size, 2 a cube of half edge size, 4 nothing, any
  // other a GL point of that size (held in the supported range) with normal (0, 0, 0), point
  // smoothing disabled after it. Every mark is drawn at the point's position in the current
  // model-view frame; a size that is not a finite number counts as 0. 1.
  int drawFiducialPt(CFiduciaryPtqv* pt);
  // The material's ambient and diffuse dialog; its result.
  int setFiducialMaterial(CWnd* parent);

 private:
  int _b01drawSphere(double x, double y, double z, double r);
  int _b02drawCube(double x, double y, double z, double h);
  int _b04drawLine(double x1, double y1, double z1, double x2, double y2, double z2, double width);
};

class CMFidPt3D9File : public CMFidPt3D3Rend {
 public:
  static constexpr int kVersion = 20100626;

  // Stores "FIDPT3D", the version, the material and the point style, flushing only when all
  // were written. Loads them into a copy that replaces the renderer's only when everything was
  // read and the style is sound (smoothing 0 or 1, a finite size above 0). A wrong tag, version
  // or style shows "Fiducial point 3D File format error"; those and a failed material give 0 and
  // leave the renderer as it was. A record cut short throws CArchiveException, also leaving it.
  int serialize(CArchive& ar);

 protected:
  // Storing: writes the tag and the version, 1. Loading: 1 when the next tag and then the
  // version match; else the format message and 0.
  static int header(CArchive& ar, const char* tag);
  static void formatError();

 private:
  int serialize20100626(CArchive& ar);
};

class CMFidPt3Dqv : public CMFidPt3D9File {};
