// The basic-shape toolkit: preparing the member shapes once, and placing and sizing them per draw.
#include "render3d/d3d_11/MBasicShape.h"

#include "render3d/d3d_11/M3Dqv.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

using namespace DirectX;

namespace {

constexpr double kMinLength = 1.1754943508222875e-38;  // FLT_MIN
// Compared with squared axis lengths in float, while kMinLength is compared with plain lengths in
// double.
constexpr float kMinSquare = 1.1754944e-38f;
// The smallest scale factor: a zero size draws a flat solid whose normals stay finite.
constexpr float kTinyScale = 1e-6f;

// Zero passes, because sizeScale and unitOf later replace it with a tiny positive factor.
bool validSizes(std::initializer_list<float> sizes) {
  return std::all_of(sizes.begin(), sizes.end(), [](float s) { return s >= 0; });  // NaN is refused too
}

// The member meshes have unit size, so a size is its own factor: a cylinder of diameter 2 and
// height 0 gets (2, 1e-6, 2).
XMMATRIX sizeScale(float x, float y, float z) {
  return XMMatrixScaling(std::max(x, kTinyScale), std::max(y, kTinyScale), std::max(z, kTinyScale));
}

// The divisor that brings a size to 1, or its companion when the size itself is about zero.
float unitOf(float size, float companion) { return size > kTinyScale ? size : std::max(companion, kTinyScale); }

bool finite3(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

}  // namespace

XMMATRIX basicshape::rotationAbout(double ax, double ay, double az, double angle) {
  // Normalised in double, so that a tiny axis does not underflow in float.
  const double length = std::sqrt(ax * ax + ay * ay + az * az);
  // Written as !(length > 0) so that NaN is caught along with zero. The finite test catches an
  // overflowed length, which would otherwise bring the axis down to zero or NaN.
  if (!(length > 0) || !std::isfinite(length)) return XMMatrixIdentity();
  // XMMatrixRotationNormal expects a unit axis and does not normalise it, hence the division here.
  return XMMatrixRotationNormal(XMVectorSet(float(ax / length), float(ay / length), float(az / length), 0.0f),
                                float(angle));
}

XMMATRIX basicshape::turnYOnto(double dx, double dy, double dz) {
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // This is Y x d. For d = (3, 0, 0) the axis is (0, 0, -3) and the angle acos(0), a quarter turn
  // that takes +Y to +X.
  const double ax = dz, az = -dx;
  // A direction parallel to Y, up or down, leaves no axis to turn about and gets the identity.
  if ((ax == 0 && az == 0) || !std::isfinite(ax) || !std::isfinite(az) || !std::isfinite(dy)) {
    return XMMatrixIdentity();
  }
  // The squares of tiny components can underflow to a zero length, so the divisor has a floor. The
  // clamp keeps the quotient in the range of acos, outside which the result is NaN.
  return rotationAbout(ax, 0, az, std::acos(std::clamp(dy / std::max(kMinLength, length), -1.0, 1.0)));
}

// --- vector functions

double CMBasicShape::twoPts2AxisAngle(double x1, double y1, double z1, double x2, double y2, double z2, double out[4],
                                      double& angle) {
  // With dz never zero, a segment parallel to Y still has an axis. From (0, 0, 0) to (0, -5, 0)
  // the axis is (0.0001, 0, 0) and the angle is almost pi, so the solid is turned over. Two equal
  // points count as a segment 0.0001 long.
  if (std::fabs(z2 - z1) <= 0) z2 += 0.0001;
  const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The negated test refuses NaN too. Neither out nor angle is touched here, so a caller that
  // reads them afterwards must have initialised them.
  if (!(length >= kMinLength)) return 0;
  out[0] = dz;
  out[1] = 0;
  out[2] = -dx;
  out[3] = length;
  angle = std::acos(dy / std::max(length, kMinLength));
  return angle * 57.29577951308232;
}

double CMBasicShape::dotProduct(const double* a, const double* b) { return CShapeTqv2PtLine::dotProduct(a, b); }

void CMBasicShape::crossProduct(const double* a, const double* b, double* out) {
  CShapeTqv2PtLine::crossProduct(a, b, out);
}

double CMBasicShape::vectorMagnitude(double x, double y, double z) {
  return CShapeTqv2PtLine::vectorMagnitude(x, y, z);
}

// Example: (0, 0, 0) to (3, 4, 0) gives a length of about 5, a turn of about 36.87 degrees about
// nearly -Z, and the midpoint (1.5, 2, 0.00005).
CMBasicShape::Segment CMBasicShape::segmentOf(float x1, float y1, float z1, float x2, float y2, float z2) {
  Segment s;
  s.turn = XMMatrixIdentity();
  // The same lift as in twoPts2AxisAngle, done here because that function changes its own copy of
  // z2, and the midpoint must belong to the segment that was measured. It is added in double: at z
  // = 5000 a float could not hold the extra 0.0001.
  const double z2lifted = z2 == z1 ? double(z2) + 0.0001 : double(z2);
  double axis[4] = {}, angle = 0;
  twoPts2AxisAngle(x1, y1, z1, x2, y2, z2lifted, axis, angle);
  // axis starts as zeros, so a segment refused by twoPts2AxisAngle is seen here as length 0 and
  // returned with ok false and an identity turn.
  if (!(axis[3] >= kMinLength)) return s;
  s.ok = true;
  s.length = float(axis[3]);
  s.turn = zeroTurn(float(axis[0]), float(axis[1]), float(axis[2]), float(angle));
  s.mid[0] = float((double(x1) + x2) / 2);
  s.mid[1] = float((double(y1) + y2) / 2);
  s.mid[2] = float((double(z1) + z2lifted) / 2);
  return s;
}

// The most permissive of the three guards: a tiny axis still turns, since rotationAbout normalises
// in double, and negative angles are accepted. segmentOf relies on it for its own axes.
XMMATRIX CMBasicShape::zeroTurn(float ax, float ay, float az, float angle) {
  if ((ax == 0 && ay == 0 && az == 0) || !finite3(ax, ay, az)) return XMMatrixIdentity();
  return basicshape::rotationAbout(ax, ay, az, angle);
}

XMMATRIX CMBasicShape::magnitudeTurn(float ax, float ay, float az, float angle) {
  // An axis of (1e-20, 0, 0) has a square of 1e-40, below the limit, and gives no turn here
  // although zeroTurn would turn. The negated comparisons refuse NaN; finite3 is needed for
  // infinity, which passes them.
  if (!(ax * ax + ay * ay + az * az >= kMinSquare) || !(std::fabs(angle) >= kMinSquare) || !finite3(ax, ay, az)) {
    return XMMatrixIdentity();
  }
  return basicshape::rotationAbout(ax, ay, az, angle);
}

XMMATRIX CMBasicShape::positiveTurn(float ax, float ay, float az, float angle) {
  // A negative angle leaves the solid unturned instead of turning it the other way.
  if (!(ax * ax + ay * ay + az * az >= kMinSquare) || !(angle > 0) || !finite3(ax, ay, az)) return XMMatrixIdentity();
  return basicshape::rotationAbout(ax, ay, az, angle);
}

// --- preparing the shapes

bool CMBasicShape::engineReady() const {
  return m_pEngine && m_pEngine->m_pd3dDevice && m_pEngine->m_pImmediateContext;
}

// Dereferences m_pEngine, so engineReady must have been checked first. Comparing deviceMade with
// the current device makes a shape count as unprepared after the engine gets a new device or after
// releaseAll clears the pointer.
bool CMBasicShape::isPrepared(const CShapeT& shape, int kind) const {
  return shape.engine == m_pEngine && shape.deviceMade && shape.deviceMade == m_pEngine->m_pd3dDevice.Get() &&
         shape.nShapeKind == kind && shape.hasVtxShape();
}

// Builds no mesh and reports no result: callers make the mesh next and then, for the member
// shapes, ask isPrepared whether it worked.
void CMBasicShape::prepare(CShapeT& shape, const CMMaterialqv* material) {
  shape.engine = m_pEngine;
  // Pointers into the engine, not copies, so the shape follows the engine's current light and
  // matrix, and the engine must outlive its use.
  shape.light = &m_pEngine->m_light;
  shape.camera = &m_pEngine->m_worldViewProj;
  if (material) assignMaterial(shape, material);
  // Comes last because the engine binding and the material have to be in place before the content
  // is loaded.
  shape.LoadContent(0, -1);
}

void CMBasicShape::assignMaterial(CShapeT& shape, const CMMaterialqv* material) {
  shape.material = *material;  // the values; the shape keeps its own buffer and engine
}

void CMBasicShape::giveMaterial(CShapeT& shape, const CMMaterialqv* material) {
  assignMaterial(shape, material);
  if (shape.material.m_pConstBuf) shape.material.constBufPxlShadUpdate(0, 1);
}

// An already prepared cube ignores the material. readySphere and readyCylinder work the same way.
bool CMBasicShape::readyCube(const CMMaterialqv* material) {
  if (!isPrepared(m_shapeCube, kShapeCube)) {
    prepare(m_shapeCube, material);
    m_shapeCube.mkCube(1.0f);
  }
  // Asked again because loading or mesh building may have failed. The caller then skips the draw,
  // and the next call tries once more.
  return isPrepared(m_shapeCube, kShapeCube);
}

bool CMBasicShape::readySphere(const CMMaterialqv* material) {
  if (!isPrepared(m_shapeSphere, kShapeSphere)) {
    prepare(m_shapeSphere, material);
    m_shapeSphere.mkSphere(1.0f);
  }
  return isPrepared(m_shapeSphere, kShapeSphere);
}

bool CMBasicShape::readyCylinder(const CMMaterialqv* material) {
  if (!isPrepared(m_shapeCylinder, kShapeCylinder)) {
    prepare(m_shapeCylinder, material);
    m_shapeCylinder.mkCylinder(1.0f, 1.0f);
  }
  return isPrepared(m_shapeCylinder, kShapeCylinder);
}

// One unit mesh cannot serve every torus, since unequal factors would distort the tube's round
// section. The mesh therefore keeps the ratio and a uniform scale the size: (6, 3) and (12, 6)
// share the mesh (1, 0.5) with scales 6 and 12.
bool CMBasicShape::readyTorus(float diameter, float thickness, float& scale, const CMMaterialqv* material) {
  scale = unitOf(diameter, thickness);
  const float d = diameter / scale, t = thickness / scale;
  if (!isPrepared(m_shapeTorus, kShapeTorus)) {
    prepare(m_shapeTorus, material);
    m_shapeTorus.mkTorus(d, t);
  } else if (!m_shapeTorus.sameSize(t, d)) {
    // The content stays loaded and just the mesh is replaced. Draws that alternate between two
    // proportions rebuild it at each change.
    m_shapeTorus.mkTorus(d, t);
  }
  return isPrepared(m_shapeTorus, kShapeTorus);
}

bool CMBasicShape::readyArrow(const float sizes[4], XMMATRIX& scale, const CMMaterialqv* material) {
  // The arrow is round about Y, so widths and lengths can scale separately. Sizes {2, 20, 4, 2}
  // give across 2, along 20 and the mesh {1, 1, 2, 0.1}; {3, 50, 6, 5} gives the same mesh.
  const float across = unitOf(sizes[0], sizes[2]), along = unitOf(sizes[1], sizes[3]);
  const float mesh[4] = {sizes[0] / across, sizes[1] / along, sizes[2] / across, sizes[3] / along};
  scale = XMMatrixScaling(across, along, across);
  // An exact comparison: a ratio that differs in its last bit merely costs a rebuild. The initial
  // -1 values match no valid sizes, whose ratios are not negative.
  const bool fits = std::equal(mesh, mesh + 4, m_arrowMesh);
  if (!isPrepared(m_shapeArrow, kShapeArrow)) {
    // No early return on this path even when the ratios fit, because the recorded mesh may belong
    // to an earlier device.
    prepare(m_shapeArrow, material);
  } else if (fits) {
    return true;
  }
  m_shapeArrow.mkArrow(mesh[0], mesh[1], mesh[2], mesh[3]);
  std::copy(mesh, mesh + 4, m_arrowMesh);
  return isPrepared(m_shapeArrow, kShapeArrow);
}

int CMBasicShape::put(CShapeT& shape, FXMMATRIX scale, CXMMATRIX rotate, float x, float y, float z) {
  // The reset has to come before the three assignments, or it would undo them.
  shape.resetMtxRTS();
  shape.mtxScale = scale;
  shape.mtxRotate = rotate;
  shape.mtxTranslate = XMMatrixTranslation(x, y, z);
  // The shape renders at once unless the batch accepts it.
  if (!m_batch.take(shape)) shape.OnRender();
  return 0;
}

int CMBasicShape::drawCube(float edge, float x, float y, float z) {
  if (!engineReady()) return E_FAIL;
  // A refused size and a shape that could not be prepared both return 0, so 0 does not prove that
  // something was drawn. The other solids follow the same order of checks.
  if (!validSizes({edge}) || !readyCube(nullptr)) return 0;
  return put(m_shapeCube, sizeScale(edge, edge, edge), XMMatrixIdentity(), x, y, z);
}

int CMBasicShape::drawSphere(float diameter, float x, float y, float z) {
  if (!engineReady()) return E_FAIL;
  if (!validSizes({diameter}) || !readySphere(nullptr)) return 0;
  return put(m_shapeSphere, sizeScale(diameter, diameter, diameter), XMMatrixIdentity(), x, y, z);
}

int CMBasicShape::drawCylinder(float diameter, float height, FXMMATRIX rotate, float x, float y, float z) {
  if (!engineReady()) return E_FAIL;
  if (!validSizes({diameter, height}) || !readyCylinder(nullptr)) return 0;
  return put(m_shapeCylinder, sizeScale(diameter, height, diameter), rotate, x, y, z);
}

int CMBasicShape::drawTorus(float diameter, float thickness, FXMMATRIX rotate, float x, float y, float z) {
  if (!engineReady()) return E_FAIL;
  float scale = 1;
  if (!validSizes({diameter, thickness}) || !readyTorus(diameter, thickness, scale, nullptr)) return 0;
  // No sizeScale is needed, since unitOf already keeps the factor at kTinyScale or more.
  return put(m_shapeTorus, XMMatrixScaling(scale, scale, scale), rotate, x, y, z);
}

int CMBasicShape::drawArrow(float shaftDiameter, float shaftLength, float headDiameter, float headLength,
                            FXMMATRIX rotate, float x, float y, float z) {
  if (!engineReady()) return E_FAIL;
  const float sizes[4] = {shaftDiameter, shaftLength, headDiameter, headLength};
  XMMATRIX scale = XMMatrixIdentity();
  if (!validSizes({sizes[0], sizes[1], sizes[2], sizes[3]}) || !readyArrow(sizes, scale, nullptr)) return 0;
  return put(m_shapeArrow, scale, rotate, x, y, z);
}

// --- builders

int CMBasicShape::makeMLine(float diameter, float height, int, int, CMMaterialqv* material) {
  if (!engineReady()) return E_FAIL;
  if (!validSizes({diameter, height})) return 0;
  // A fresh shape takes the material through prepare; a prepared one would ignore it there, so it
  // is handed over directly.
  if (isPrepared(m_shapeCylinder, kShapeCylinder)) {
    if (material) giveMaterial(m_shapeCylinder, material);
  } else {
    readyCylinder(material);
  }
  // Recorded even if preparing failed, since a later draw prepares the shape again.
  m_builtCylinder = {true, {diameter, height}};
  return 0;
}

// Shares the cylinder and its recorded sizes with makeMLine, so whichever builder ran last sizes
// both the lines and the cross.
int CMBasicShape::makeMCross(float diameter, float height, int, int, CMMaterialqv* material) {
  if (!engineReady()) return E_FAIL;
  if (!validSizes({diameter, height})) return 0;
  readyCylinder(material);
  m_builtCylinder = {true, {diameter, height}};
  return 0;
}

int CMBasicShape::makeMCube(float x, float y, float z, CMMaterialqv* material) {
  if (!engineReady()) return E_FAIL;
  // The check applies to the mean, not to the three values: (1, 2, 6) gives an edge of 3.
  const float edge = (x + y + z) / 3;
  if (!validSizes({edge})) return 0;
  readyCube(material);
  m_builtCube = {true, {edge}};
  return 0;
}

int CMBasicShape::makeMSphere(float diameter, unsigned, unsigned, CMMaterialqv* material) {
  if (!engineReady()) return E_FAIL;
  if (!validSizes({diameter})) return 0;
  readySphere(material);
  m_builtSphere = {true, {diameter}};
  return 0;
}

int CMBasicShape::makeMTorus(float thickness, float diameter, unsigned, unsigned, CMMaterialqv* material) {
  if (!engineReady()) return E_FAIL;
  if (!validSizes({thickness, diameter})) return 0;
  // Read before readyTorus, which may prepare the shape itself; a torus prepared just now already
  // has the material and needs no second upload.
  const bool wasPrepared = isPrepared(m_shapeTorus, kShapeTorus);
  float scale = 1;
  readyTorus(diameter, thickness, scale, material);
  if (wasPrepared && material) giveMaterial(m_shapeTorus, material);
  // Stored diameter first, the reverse of the parameter order; fs03TorusRr reads v[0] as the
  // diameter.
  m_builtTorus = {true, {diameter, thickness}};
  return 0;
}

int CMBasicShape::makeMArrow(float shaftDiameter, float shaftLength, float headDiameter, float headLength, unsigned,
                             unsigned, CMMaterialqv* material) {
  if (!engineReady()) return E_FAIL;
  const float sizes[4] = {shaftDiameter, shaftLength, headDiameter, headLength};
  if (!validSizes({sizes[0], sizes[1], sizes[2], sizes[3]})) return 0;
  XMMATRIX scale;
  // The scale is dropped here because drawArrow works it out again. The call serves to have a mesh
  // of these proportions ready.
  readyArrow(sizes, scale, material);
  m_builtArrow = {true, {sizes[0], sizes[1], sizes[2], sizes[3]}};
  return 0;
}

std::array<CShapeT*, 8> CMBasicShape::allShapes() {
  // A new member shape must be added here, or releaseAll and setShapeMatUse will pass it by.
  return {&m_shapeArrow,    &m_shapeTorus,   &m_shapeSphere,    &m_shapeCube,
          &m_shapeCylinder, &m_shape2PtLine, &m_shapeArrowXYZ, &m_shapeSelector};
}

int CMBasicShape::releaseAll() {
  for (CShapeT* s : allShapes()) s->deviceMade = nullptr;
  // The axis cross has its own test for being up to date, so its remembered device is cleared as
  // well.
  m_crossDevice = nullptr;
  m_batch.release();
  return 1;
}

int CMBasicShape::setShapeMatUse(int use) {
  for (CShapeT* s : allShapes()) s->bMaterial = use;
  return 1;
}

template <class Make>
int CMBasicShape::drawCallersShape(CShapeTqv** shape, int kind, Make make) {
  // Tested before the engine, so a null shape gives 0 even when no engine is set.
  if (!shape || !*shape) return 0;
  if (!engineReady()) return E_FAIL;
  CShapeTqv& s = **shape;
  if (!isPrepared(s, kind)) {
    prepare(s, nullptr);
    // The size goes into the mesh and the scale stays the identity, so later calls with another
    // size keep drawing the first mesh while the shape stays prepared.
    make(s);
  }
  return put(s, XMMatrixIdentity(), XMMatrixIdentity(), 0, 0, 0);
}

// --- standard drawing

int CMBasicShape01std::_b00drawLinePts(float x1, float y1, float z1, float x2, float y2, float z2, float) {
  if (!engineReady()) return E_FAIL;
  const Segment seg = segmentOf(x1, y1, z1, x2, y2, z2);
  if (!seg.ok) return 0;
  CShapeTqv2PtLine& line = m_shape2PtLine;
  if (!isPrepared(line, kShapeCylinder)) {
    prepare(line, nullptr);
    line.mkCylinder(1.0f, 1.0f);
    if (!isPrepared(line, kShapeCylinder)) return 0;
  }
  // Read at each draw, so a changed line diameter takes effect without a new mesh. The width
  // argument is not used.
  const float d = line.fLineDiameter;
  return put(line, sizeScale(d, seg.length, d), seg.turn, seg.mid[0], seg.mid[1], seg.mid[2]);
}

int CMBasicShape01std::_b01drawSphere(float diameter, unsigned, unsigned, CShapeTqv** shape) {
  return drawCallersShape(shape, kShapeSphere, [diameter](CShapeTqv& s) { s.mkSphere(diameter); });
}

int CMBasicShape01std::_b02drawCube(float x, float y, float z, CShapeTqv** shape) {
  return drawCallersShape(shape, kShapeCube, [edge = (x + y + z) / 3](CShapeTqv& s) { s.mkCube(edge); });
}

int CMBasicShape01std::_b02drawCubeXYZ(float x, float y, float z, float edge) { return drawCube(edge, x, y, z); }

int CMBasicShape01std::_b03drawSelectMark(float x, float y, float z, float edge) { return drawCube(edge, x, y, z); }

int CMBasicShape01std::_b04drawSphereCross(float x, float y, float z, float halfLength, float thickness, float r,
                                           float g, float b, float a, XMMATRIX*) {
  if (!engineReady()) return E_FAIL;
  // A half length of 10 and a thickness of 1 give a shaft of 1 x 20 and a head of 2 x 2.
  const float sizes[4] = {thickness, 2 * halfLength, 2 * thickness, 2 * halfLength / 10};
  if (!validSizes({sizes[0], sizes[1], sizes[2], sizes[3]})) return 0;
  CShapeTqvArrowXYZ& cross = m_shapeArrowXYZ;
  ID3D11Device* device = m_pEngine->m_pd3dDevice.Get();
  // Made again only when its sizes, engine or device changed.
  if (cross.engine != m_pEngine || m_crossDevice != device || cross.deviceMade != device ||
      !std::equal(sizes, sizes + 4, m_crossSizes)) {
    cross.engine = m_pEngine;
    cross.light = &m_pEngine->m_light;
    cross.camera = &m_pEngine->m_worldViewProj;
    // These sizes are built into the cross instead of going into a scale, and LoadContent takes no
    // arguments, so the fields must be set before it runs.
    cross.fShaftDiameter = sizes[0];
    cross.fShaftLength = sizes[1];
    cross.fHeadDiameter = sizes[2];
    cross.fHeadLength = sizes[3];
    cross.LoadContent();
    std::copy(sizes, sizes + 4, m_crossSizes);
    m_crossDevice = device;
  }
  XMVECTORF32 colour;
  colour.v = XMVectorSet(r, g, b, a);
  // Does not go through put, so the cross is not handed to the batch even while one gathers.
  cross.OnRenderT(x, y, z, colour);
  return 0;
}

int CMBasicShape01std::_b06drawTorusRr(float px, float py, float pz, float ax, float ay, float az, float angle,
                                       float thickness, float diameter) {
  return drawTorus(diameter, thickness, magnitudeTurn(ax, ay, az, angle), px, py, pz);
}

int CMBasicShape01std::_b07drawCylinder1Rr(float px, float py, float pz, float ax, float ay, float az, float angle,
                                           float thickness, float diameter, float) {
  // Draws the same torus as _b06drawTorusRr; the last parameter is not used.
  return _b06drawTorusRr(px, py, pz, ax, ay, az, angle, thickness, diameter);
}

int CMBasicShape01std::_b08drawCylinder2Arrow(float x1, float y1, float z1, float x2, float y2, float z2,
                                              float shaftDiameter, float headDiameter) {
  if (!engineReady()) return E_FAIL;
  const Segment seg = segmentOf(x1, y1, z1, x2, y2, z2);
  if (!seg.ok) return 0;
  // The segment gives direction and midpoint but not length: on one 100 long, the default arrow of
  // 20 spans from 40 to 60.
  const float length = float(m_dStdArrowLength);
  drawArrow(shaftDiameter, length, headDiameter, length / 10, seg.turn, seg.mid[0], seg.mid[1], seg.mid[2]);
  return m_nStatus;
}

// --- drawing for sensor displays

int CMBasicShape02Meg::bs00LineCylindPO_Rr(float px, float py, float pz, float diameter, float ax, float ay,
                                           float az, float angle, float length) {
  return drawCylinder(diameter, length, magnitudeTurn(ax, ay, az, angle), px, py, pz);
}

int CMBasicShape02Meg::bs00LineCylindPO_Rd(float px, float py, float pz, float diameter, float ax, float ay,
                                           float az, float angle, float length) {
  return bs00LineCylindPO_Rr(px, py, pz, diameter, ax, ay, az, degrees2radians(angle), length);
}

int CMBasicShape02Meg::bs00LineCylindPOD_Rr(float px, float py, float pz, float diameter, float ax, float ay,
                                            float az, float angle, float length, float dx, float dy, float dz) {
  // With a unit D along the turned Y axis, P becomes the cylinder's end: P = (0, 0, 0), D = (0, 1,
  // 0) and length 10 put the centre at (0, 5, 0). D is neither normalised nor checked against the
  // turn, so the caller must keep them consistent.
  const float h = length / 2;
  return bs00LineCylindPO_Rr(px + dx * h, py + dy * h, pz + dz * h, diameter, ax, ay, az, angle, length);
}

int CMBasicShape02Meg::bs00LineCylindPOD_Rd(float px, float py, float pz, float diameter, float ax, float ay,
                                            float az, float angle, float length, float dx, float dy, float dz) {
  return bs00LineCylindPOD_Rr(px, py, pz, diameter, ax, ay, az, degrees2radians(angle), length, dx, dy, dz);
}

int CMBasicShape02Meg::bs01Cube(float x, float y, float z, float edge) { return drawCube(edge, x, y, z); }

int CMBasicShape02Meg::bs02Sphere(float x, float y, float z, float diameter) {
  return drawSphere(diameter, x, y, z);
}

int CMBasicShape02Meg::bs03TorusRr(float px, float py, float pz, float diameter, float ax, float ay, float az,
                                   float angle) {
  return _b06drawTorusRr(px, py, pz, ax, ay, az, angle, diameter / 2, diameter);
}

int CMBasicShape02Meg::bs03TorusRd(float px, float py, float pz, float diameter, float ax, float ay, float az,
                                   float angle) {
  return bs03TorusRr(px, py, pz, diameter, ax, ay, az, degrees2radians(angle));
}

int CMBasicShape02Meg::bs04ArrowPOD_Rr(float px, float py, float pz, float diameter, float ax, float ay, float az,
                                       float angle, float length, float, float, float) {
  // P stays the centre here, unlike in bs00LineCylindPOD_Rr, which moves it along the direction.
  return drawArrow(diameter, length, 2 * diameter, length / 10, magnitudeTurn(ax, ay, az, angle), px, py, pz);
}

int CMBasicShape02Meg::bs04ArrowPOD_Rd(float px, float py, float pz, float diameter, float ax, float ay, float az,
                                       float angle, float length, float dx, float dy, float dz) {
  return bs04ArrowPOD_Rr(px, py, pz, diameter, ax, ay, az, degrees2radians(angle), length, dx, dy, dz);
}

int CMBasicShape02Meg::bs04ArrowP2R(float x1, float y1, float z1, float x2, float y2, float z2, float diameter) {
  if (!engineReady()) return E_FAIL;
  const Segment seg = segmentOf(x1, y1, z1, x2, y2, z2);
  if (!seg.ok) return 0;
  // The proportions are the same for any positive diameter and length, so apart from rounding
  // these arrows share one mesh.
  drawArrow(diameter, seg.length, 2 * diameter, seg.length / 10, seg.turn, seg.mid[0], seg.mid[1], seg.mid[2]);
  // The draw's own result is dropped; callers get the public m_nStatus, which is 0 unless set from
  // outside.
  return m_nStatus;
}

// --- drawing for source images at the standard sizes

int CMBasicShape03MSI::fs00LineCylindP2(float x1, float y1, float z1, float x2, float y2, float z2) {
  if (!engineReady()) return E_FAIL;
  const Segment seg = segmentOf(x1, y1, z1, x2, y2, z2);
  if (!seg.ok) return 0;
  // Just the builder's diameter is used, as the segment sets the length. The fallback of 3 differs
  // from the 2 in fs00LineCylindPOD_Rr.
  const float diameter = m_builtCylinder.set ? m_builtCylinder.v[0] : 3.0f;
  drawCylinder(diameter, seg.length, seg.turn, seg.mid[0], seg.mid[1], seg.mid[2]);
  return m_nStatus;
}

int CMBasicShape03MSI::fs00LineCylindPO_Rr(float px, float py, float pz, float ax, float ay, float az, float angle) {
  // A zero direction removes the offset, so the cylinder is centred at P.
  return fs00LineCylindPOD_Rr(px, py, pz, ax, ay, az, angle, 0, 0, 0);
}

int CMBasicShape03MSI::fs00LineCylindPO_Rd(float px, float py, float pz, float ax, float ay, float az, float angle) {
  return fs00LineCylindPO_Rr(px, py, pz, ax, ay, az, degrees2radians(angle));
}

int CMBasicShape03MSI::fs00LineCylindPOD_Rr(float px, float py, float pz, float ax, float ay, float az, float angle,
                                            float dx, float dy, float dz) {
  const float diameter = m_builtCylinder.set ? m_builtCylinder.v[0] : 2.0f;
  const float height = m_builtCylinder.set ? m_builtCylinder.v[1] : 20.0f;
  // The offset follows the builder's height: with 30 recorded and D = (1, 0, 0), the centre moves
  // by 15 along x.
  const float h = height / 2;
  return drawCylinder(diameter, height, zeroTurn(ax, ay, az, angle), px + dx * h, py + dy * h, pz + dz * h);
}

int CMBasicShape03MSI::fs00LineCylindPOD_Rd(float px, float py, float pz, float ax, float ay, float az, float angle,
                                            float dx, float dy, float dz) {
  return fs00LineCylindPOD_Rr(px, py, pz, ax, ay, az, degrees2radians(angle), dx, dy, dz);
}

int CMBasicShape03MSI::fs01Cube(float x, float y, float z) {
  return bs01Cube(x, y, z, m_builtCube.set ? m_builtCube.v[0] : float(m_dStdSize));
}

int CMBasicShape03MSI::fs01CubeDx11(const XMVECTOR& position) {
  return fs01Cube(XMVectorGetX(position), XMVectorGetY(position), XMVectorGetZ(position));
}

int CMBasicShape03MSI::fs02Sphere(float x, float y, float z) {
  return bs02Sphere(x, y, z, m_builtSphere.set ? m_builtSphere.v[0] : float(m_dStdSize));
}

int CMBasicShape03MSI::fs02SphereDx11(const XMVECTOR& position) {
  return fs02Sphere(XMVectorGetX(position), XMVectorGetY(position), XMVectorGetZ(position));
}

int CMBasicShape03MSI::fs03TorusRr(float px, float py, float pz, float ax, float ay, float az, float angle) {
  const float diameter = m_builtTorus.set ? m_builtTorus.v[0] : 6.0f;
  // The fallback 6 x 3 has the same proportions as the bs03TorusRr torus, so both can use one
  // mesh.
  const float thickness = m_builtTorus.set ? m_builtTorus.v[1] : 3.0f;
  return drawTorus(diameter, thickness, positiveTurn(ax, ay, az, angle), px, py, pz);
}

int CMBasicShape03MSI::fs03TorusRd(float px, float py, float pz, float ax, float ay, float az, float angle) {
  return fs03TorusRr(px, py, pz, ax, ay, az, degrees2radians(angle));
}

int CMBasicShape03MSI::fs04ArrowPOD_Rr(float px, float py, float pz, float ax, float ay, float az, float angle,
                                       float dx, float dy, float dz) {
  const float d = float(m_dStdSize), length = float(m_dStdArrowLength);
  // With the default members this is {2, 20, 4, 2}. A builder's sizes replace all four together.
  const float standard[4] = {d, length, 2 * d, length / 10};
  const float* s = m_builtArrow.set ? m_builtArrow.v : standard;
  const float h = s[1] / 2;
  return drawArrow(s[0], s[1], s[2], s[3], zeroTurn(ax, ay, az, angle), px + dx * h, py + dy * h, pz + dz * h);
}

int CMBasicShape03MSI::fs04ArrowPOD_Rd(float px, float py, float pz, float ax, float ay, float az, float angle,
                                       float dx, float dy, float dz) {
  return fs04ArrowPOD_Rr(px, py, pz, ax, ay, az, degrees2radians(angle), dx, dy, dz);
}

int CMBasicShape03MSI::fs04ArrowP2(float x1, float y1, float z1, float x2, float y2, float z2) {
  // Takes just the shaft diameter from the builder; bs04ArrowP2R derives the lengths and the head
  // from the segment and that diameter.
  return bs04ArrowP2R(x1, y1, z1, x2, y2, z2, m_builtArrow.set ? m_builtArrow.v[0] : float(m_dStdSize));
}

int CMBasicShape03MSI::fs06CrossLC(float x, float y, float z) {
  if (!engineReady()) return E_FAIL;
  // makeMCross leaves its sizes recorded, so after this the fs00 cylinders also draw with diameter
  // 1, and height 20 where they use one, instead of their own fallbacks.
  if (!m_builtCylinder.set && makeMCross(1.0f, 20.0f, 16, 16, nullptr) != 0) return E_FAIL;
  return drawCylinder(m_builtCylinder.v[0], m_builtCylinder.v[1], XMMatrixIdentity(), x, y, z);
}
