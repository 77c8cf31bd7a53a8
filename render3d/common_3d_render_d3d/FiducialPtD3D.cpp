// One fiducial point drawn as a solid of its kind, and the renderer's archive header.
#include "render3d/common_3d_render_d3d/FiducialPtD3D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/geometry/FiduciaryPt.h"
#include "render3d/d3d_11/M3Dqv.h"

#include <cmath>

namespace {

// Draws one fiducial point as a solid in two ways and reads or writes the renderer's tag and
// version. rendFiducialPt has checkInitFidPts size the renderer's own shapes, which are kept while
// point, size and kind stay the same. drawFiducialPt skips that step and borrows the engine's
// shapes, lending them its colour for one draw. Both map the point's colour onto the shared
// m_material first, and both need an engine already stored in m_pM3Dqv.
constexpr double kSameSize = 1.1920928955078125e-7;  // FLT_EPSILON
constexpr int kVersion = 20100626;

enum : int { kSphere = 1, kCube = 2, kCross = 3, kPin = 4 };

// The kind is compared as unsigned, so 0 fails the lower bound and 0xFFFFFFFF the upper one
// instead of passing as -1.
bool drawnKind(unsigned kind) { return kind >= kSphere && kind <= kPin; }

}  // namespace

CFiducialPtD3D::CFiducialPtD3D() { m_material.initMaterialDAS(0.5f, 0.5f, 0.5f); }

CFiducialPtD3D& CFiducialPtD3D::operator=(const CFiducialPtD3D& other) {
  if (this == &other) return *this;
  m_nFlag = other.m_nFlag;
  m_dCurrentSize = other.m_dCurrentSize;
  m_material = other.m_material;
  return *this;
}

CFiducialPtD3D::~CFiducialPtD3D() {
  releaseAll();
  m_pM3Dqv = nullptr;
  m_pFidPt = nullptr;
}

int CFiducialPtD3D::checkInitFidPts(CFiduciaryPtqv* point, CM3Dqv* engine) {
  if (!point) return 0;
  // Stored before the kind is judged, so a point of an undrawn kind still leaves its engine behind
  // for later calls with null.
  if (engine) m_pM3Dqv = engine;
  if (!m_pM3Dqv) return 0;
  m_pEngine = m_pM3Dqv;
  const double s = point->size3D;
  const int kind = int(point->ptShape);
  // The kind belongs to the test because cross and pin size the same cylinder: at size 10 the
  // cross needs 5 x 20 and the pin's stick 10/6 x 40. The tolerance is absolute, so 12 and 12 +
  // 1e-7 count as one size.
  if (point == m_pFidPt && std::fabs(m_dCurrentSize - s) <= kSameSize && kind == m_nCurrentKind) return 1;
  if (!drawnKind(point->ptShape)) return 0;

  // The shapes are shared by every point this renderer draws, so they follow each new point.
  const float f = float(s);
  // The make calls report success as 0, the reverse of this method's own 1.
  int hr = 0;
  switch (kind) {
    case kSphere: hr = makeMSphere(f, 16, 16, &m_material); break;
    case kCube: hr = makeMCube(f, f, f, &m_material); break;
    case kCross: hr = makeMCross(f / 2, 2 * f, 16, 16, &m_material); break;
    case kPin:
      hr = makeMTorus(f / 3, f, 16, 16, &m_material);
      // The stick is made only after the ring succeeded, so a failed ring is not hidden by the
      // stick's result.
      if (hr == 0) hr = makeMLine(f / 6, 4 * f, 16, 16, &m_material);
      break;
  }
  if (hr != 0) {
    // Not prepared: the next call tries again.
    m_pFidPt = nullptr;
    return 0;
  }
  m_dCurrentSize = s;
  m_pFidPt = point;
  m_nCurrentKind = kind;
  return 1;
}

int CFiducialPtD3D::setFiducialMaterial(CWnd* parent) { return m_material.setUpMaterial(parent); }

int CFiducialPtD3D::releaseD3DAll() { return releaseAll(); }

// --- drawing

int CFiducialPtD3D3Rend::rendFiducialPt(CFiduciaryPtqv* point) {
  if (!point || !m_pM3Dqv) return 0;
  if (!checkInitFidPts(point, m_pM3Dqv)) return 0;
  const double* c = point->colorRGBA;
  // Mapped at each draw, since the colour is not part of what checkInitFidPts compares: a
  // recoloured point shows its new colour without new shapes.
  m_material.mapFrgba2Material(float(c[0]), float(c[1]), float(c[2]), float(c[3]));

  const float x = float(point->posXYZ[0]), y = float(point->posXYZ[1]), z = float(point->posXYZ[2]);
  switch (int(point->ptShape)) {
    case kSphere:
      giveMaterial(m_shapeSphere, &m_material);
      fs02Sphere(x, y, z);
      break;
    case kCube:
      giveMaterial(m_shapeCube, &m_material);
      fs01Cube(x, y, z);
      break;
    case kCross:
      giveMaterial(m_shapeCylinder, &m_material);
      fs06CrossLC(x, y, z);
      break;
    case kPin: {
      const double* a = point->rotAxis;
      giveMaterial(m_shapeTorus, &m_material);
      fs03TorusRr(x, y, z, float(a[0]), float(a[1]), float(a[2]), float(point->rotRadian));
      giveMaterial(m_shapeCylinder, &m_material);
      // The end must lie as far away as the stick was made long, 4 sizes: size 10 at y = 50 ends
      // at y = 10.
      fs00LineCylindP2(x, y, z, x, float(y - 4 * m_dCurrentSize), z);
      break;
    }
  }
  return 1;
}

template <class Draw>
void CFiducialPtD3D3Rend::wearMaterial(CShapeT& shape, Draw draw) {
  // The engine's shapes are shared with every other caller: each gets its own colour back.
  const CMMaterialqv own = shape.material;
  assignMaterial(shape, &m_material);
  draw();
  assignMaterial(shape, &own);
}

int CFiducialPtD3D3Rend::drawFiducialPt(CFiduciaryPtqv* point, CSphereqv*, CSphereqv*) {
  // Recorded before the checks, so a null point clears it although the call returns 0.
  m_pFidPt = point;
  if (!point || !m_pM3Dqv) return 0;
  const double* c = point->colorRGBA;
  m_material.mapFrgba2Material(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
  m_pM3Dqv->setMaterial(&m_material);

  CMBasicShapeqv& shapes = *m_pM3Dqv->m_basicShape;
  const float x = float(point->posXYZ[0]), y = float(point->posXYZ[1]), z = float(point->posXYZ[2]);
  const float s = float(point->size3D);
  switch (int(point->ptShape)) {
    case kSphere: wearMaterial(shapes.m_shapeSphere, [&] { shapes.bs02Sphere(x, y, z, s); }); break;
    case kCube: wearMaterial(shapes.m_shapeCube, [&] { shapes.bs01Cube(x, y, z, s); }); break;
    case kPin: {
      // The standard ring turned with the point's rotation, and the line from P 4s down.
      const double* a = point->rotAxis;
      wearMaterial(shapes.m_shapeTorus, [&] {
        shapes.fs03TorusRr(x, y, z, float(a[0]), float(a[1]), float(a[2]), float(point->rotRadian));
      });
      // Only the line's length follows the size here, the ring gets none: s = 9 at y = 50 ends at
      // y = 14.
      wearMaterial(shapes.m_shape2PtLine, [&] { shapes._b00drawLinePts(x, y, z, x, y - 4 * s, z, s / 2); });
      break;
    }
    default: return 0;  // the cross and the GL point have no engine shape here
  }
  return 1;
}

// --- archive header

void CFiducialPtD3D9File::writeHeader(CArchive& ar, const char* tag) {
  ar << CString(tag) << kVersion;
  ar.Flush();
}

int CFiducialPtD3D9File::readHeader(CArchive& ar, const char* tag) {
  // The version is read only after the tag matched.
  CString text;
  ar >> text;
  // Starts at 0, which never equals kVersion, so the one test below catches a wrong tag as well as
  // a wrong version.
  int version = 0;
  if (text == CString(tag)) ar >> version;
  if (version == kVersion) return 1;
  AfxMessageBox("Fiducial point 3D File format error", MB_OK);
  return 0;
}

int CFiducialPtD3D9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    writeHeader(ar, "FIDPT33D");
    return serialize20100626(ar);
  }
  if (!readHeader(ar, "FIDPT33D")) return 0;
  return serialize20100626(ar);
}

// Nothing follows the version in this format, so storing and loading both succeed without touching
// the archive.
int CFiducialPtD3D9File::serialize20100626(CArchive&) { return 1; }
