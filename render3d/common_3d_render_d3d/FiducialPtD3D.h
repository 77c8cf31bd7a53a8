// The renderer of one fiducial point in an engine's scene, CFiducialPtD3D ... CFiducialPtD3Dqv:
// the point as a small solid of its kind, size and colour (sphere, cube, cross or pin), drawn with
// the renderer's own basic shapes or the engine's, and the renderer's archive header "FIDPT33D".
//
// The renderer remembers the point it last prepared its shapes for, with that point's size and
// kind, so drawing the same point every frame prepares nothing again.
#pragma once

#include "render3d/d3d_11/MBasicShape.h"
#include "render3d/d3d_11/MMaterial.h"

class CArchive;
class CFiduciaryPtqv;
class CM3Dqv;
class CSphereqv;
class CWnd;

class CFiducialPtD3D : public CMBasicShapeqv {
 public:
  // The material (0.5, 0.5, 0.5) with power 20, current size 1, no engine or point.
  CFiducialPtD3D();
  CFiducialPtD3D(const CFiducialPtD3D&) = delete;
  // Copies the flag, the current size and the material; the shapes, engine and current point
  // stay the target's.
  CFiducialPtD3D& operator=(const CFiducialPtD3D& other);
  ~CFiducialPtD3D();

  // Prepares the shapes of the point's kind at its 3D size s: 1 sphere s, 2 cube s, 3 cross
  // (cylinder s/2 x 2s), 4 pin (ring s thick s/3, stick s/6 x 4s). A given engine is stored;
  // null uses the stored one. Nothing is done again for the point last prepared while its size
  // (within FLT_EPSILON) and kind stay. 0 for a null point, no engine, a kind outside 1..4 or an
  // engine without device; else 1.
  int checkInitFidPts(CFiduciaryPtqv* point, CM3Dqv* engine);
  // The material dialog on the renderer's material; its result.
  int setFiducialMaterial(CWnd* parent);
  // The shapes let go of the device (the next draw prepares them again). 1.
  int releaseD3DAll();

  CMMaterialqv m_material;      // the point's colour is mapped onto it at each draw
  double m_dCurrentSize = 1.0;  // the size the shapes were last prepared for
  int m_nFlag = 0;              // copied by assignment; nothing here reads it
  CM3Dqv* m_pM3Dqv = nullptr;   // the engine last given; not owned
  CFiduciaryPtqv* m_pFidPt = nullptr;  // the point last drawn or prepared; not owned

 protected:
  int m_nCurrentKind = 0;  // the kind the shapes were last prepared for
};

class CFiducialPtD3D3Rend : public CFiducialPtD3D {
 public:
  // Draws the point at its position in its colour with the renderer's own shapes, prepared as
  // checkInitFidPts says; the pin's ring is turned by the point's rotation and its stick hangs
  // 4s along -Y. 1; 0 for a null point, no stored engine or a kind outside 1..4.
  int rendFiducialPt(CFiduciaryPtqv* point);
  // The same with the basic shapes of the engine's render layer at the point's size; the
  // renderer's material also becomes the engine's current material. The shape each draw uses
  // takes the point's colour for that draw and gets its own material back after it. 1; 0 for a
  // null point, no stored engine or a kind outside 1..4. The spheres are not used.
  int drawFiducialPt(CFiduciaryPtqv* point, CSphereqv* head, CSphereqv* brain);

 private:
  // Runs draw() with the shape wearing the renderer's material, then gives its own back.
  template <class Draw>
  void wearMaterial(CShapeT& shape, Draw draw);
};

class CFiducialPtD3D9File : public CFiducialPtD3D3Rend {
 public:
  // Writes the header "FIDPT33D" 20100626 and flushes (1), or reads and checks it: 1 when both
  // match; otherwise "Fiducial point 3D File format error" and 0, the archive left after the
  // tag when the tag is wrong, after the version when the version is. A cut header throws
  // CArchiveException.
  int serialize(CArchive& ar);

 protected:
  // The tag and version 20100626, then a flush.
  static void writeHeader(CArchive& ar, const char* tag);
  // 1 when the tag and then the version match; else the format message and 0.
  static int readHeader(CArchive& ar, const char* tag);

 private:
  int serialize20100626(CArchive& ar);
};

class CFiducialPtD3Dqv : public CFiducialPtD3D9File {};
