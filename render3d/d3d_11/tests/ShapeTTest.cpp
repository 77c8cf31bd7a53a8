// The shapes: their per-object transforms and viewpoint, the meshes of every kind read back from
// the device, the two-point line, the pixels of a drawn lit cube, and drawing refused on another
// device.
#include "render3d/d3d_11/ShapeT.h"

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MeshGeometry.h"
#include "render3d/d3d_11/tests/EngineMatrixTest.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/d3d_11/tests/ShapeScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace DirectX;
using enginetest::sameMatrix;
using shapetest::f4x4;
using shapetest::MeshData;

namespace {

// The w argument only chooses the kind of transform and is not multiplied in. Exactly 1 treats p
// as a point, so the translation row counts; another value treats it as a direction. Under a
// translation by (5, -6, 7), the origin goes to (5, -6, 7) with the default and stays (0, 0, 0)
// with w 0.
XMFLOAT3 rowTimes(const XMFLOAT3& p, FXMMATRIX m, float w = 1.0f) {
  XMFLOAT3 out;
  XMStoreFloat3(&out, w == 1.0f ? XMVector3TransformCoord(XMLoadFloat3(&p), m)
                                : XMVector3TransformNormal(XMLoadFloat3(&p), m));
  return out;
}

// The protected steps of the base, for the tests.
struct ShapeProbe : CShapeTqv {
  using CShapeT::cameraPosition2world;
  using CShapeT::LookAtMatrix;
  using CShapeT::makeObjectsDefault;
};

// Adds a . (b x c) / 6, the signed volume of the tetrahedron between the origin and each triangle.
// For a closed mesh the sum does not depend on where the origin lies, and it is positive when the
// faces wind clockwise seen from outside in left-handed axes. The triangle (1,0,0), (0,1,0),
// (0,0,1) adds 1/6.
double signedVolume(const MeshData& m) {
  double v = 0;
  // Written as k + 2 < size so that an empty index list ends the loop at once instead of wrapping
  // an unsigned subtraction; one or two left-over indices are ignored.
  for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
    const XMFLOAT4& a = m.vertices[m.indices[k]].position;
    const XMFLOAT4& b = m.vertices[m.indices[k + 1]].position;
    const XMFLOAT4& c = m.vertices[m.indices[k + 2]].position;
    v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
          double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6;
  }
  return v;
}

// The mesh holds exactly the generator's vertices and indices.
::testing::AssertionResult holds(const MeshData& m, const d3dmesh::MeshGeometry& g) {
  // The sizes must be compared before the memcmp below, which reads g.vertices.size() elements
  // from both arrays.
  if (m.vertices.size() != g.vertices.size() || m.indices != g.indices)
    return ::testing::AssertionFailure() << m.vertices.size() << " vertices and " << m.indices.size()
                                         << " indices, expected " << g.vertices.size() << " and " << g.indices.size();
  // This is a comparison of bytes without tolerance, so even 0 and -0 in one coordinate count as
  // different vertices.
  if (std::memcmp(m.vertices.data(), g.vertices.data(), g.vertices.size() * sizeof(D3DVTX_PNT)) != 0)
    return ::testing::AssertionFailure() << "other vertices";
  return ::testing::AssertionSuccess();
}

// Bounds of a mesh about the Y axis and the origin. The minima start at the largest float and the
// maxima at or below the smallest possible value, so the first vertex replaces them; an empty mesh
// keeps these values and fails the range checks.
struct Extent {
  float minY = FLT_MAX, maxY = -FLT_MAX, maxRadius = 0, minLength = FLT_MAX, maxLength = 0;
};

Extent extentOf(const MeshData& m) {
  Extent e;
  for (const D3DVTX_PNT& v : m.vertices) {
    const XMFLOAT4& p = v.position;
    e.minY = std::min(e.minY, p.y);
    e.maxY = std::max(e.maxY, p.y);
    // The radius is the distance from the Y axis and leaves y out, whereas the length below is the
    // distance from the origin.
    e.maxRadius = std::max(e.maxRadius, std::sqrt(p.x * p.x + p.z * p.z));
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    e.minLength = std::min(e.minLength, length);
    e.maxLength = std::max(e.maxLength, length);
  }
  return e;
}

}  // namespace

TEST(CShapeT, ANewShapeIsUnboundEmptyAndInTheEngineFrame) {
  CShapeTqvTorus torus;
  const CShapeT& s = torus;
  EXPECT_EQ(s.nShapeKind, -1);
  EXPECT_EQ(s.hasVtxShape(), 0);
  EXPECT_EQ(s.nShaderIndex, 4);
  EXPECT_EQ(s.bMaterial, 1);
  EXPECT_FLOAT_EQ(s.fColor[0], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(s.fColor[3], 1.0f);
  EXPECT_FALSE(s.engine || s.light || s.camera || s.deviceMade);
  for (const XMMATRIX* m : {&s.mtxRotate, &s.mtxTranslate, &s.mtxScale})
    EXPECT_TRUE(sameMatrix(f4x4(*m), f4x4(XMMatrixIdentity()), 0));
  EXPECT_EQ(torus.fTorusDiameter, 12.0f);
  EXPECT_EQ(torus.fTorusThickness, 6.0f);
  EXPECT_EQ(CShapeTqv2PtLine().fLineDiameter, 3.0f);

  // Without an engine nothing is made and nothing is drawn, and nothing breaks.
  CShapeTqv cube;
  // LoadContent reports success even with no engine, so its result does not prove that resources
  // exist; deviceMade staying null shows that none were made.
  EXPECT_TRUE(cube.LoadContent(1, 0));
  EXPECT_EQ(cube.deviceMade, nullptr);
  // Without an engine mkCube returns 0 but still records kind 0. hasVtxShape looks for the mesh of
  // that kind and so keeps answering 0. A negative size, tested further down, leaves the kind
  // alone as well.
  EXPECT_EQ(cube.mkCube(60), 0);
  EXPECT_EQ(cube.nShapeKind, 0);
  EXPECT_EQ(cube.hasVtxShape(), 0);
  cube.OnRender();
  EXPECT_EQ(cube.drwCube(0, 0, 0, 0, 0, 0, 0), 0);

  CShapeTqvWall wall;
  EXPECT_EQ(wall.wallLoad(), 1);
  EXPECT_EQ(wall.wallUpdate(), 0);
  EXPECT_EQ(wall.wallRender(), 0);
}

TEST(CShapeT, SetRotateTranslateTurnsAboutXThenYThenZAndKeepsTheScale) {
  CShapeTqv s;
  s.mtxScale = XMMatrixScaling(2, 3, 4);
  // The last argument 1 means degrees and 0 means radians, so 90 here and 1.5707964 below must
  // give the same rotation. The drw calls read their flag the other way round.
  EXPECT_EQ(s.setRotateTranslate(5, -6, 7, 90, 0, 0, 1), 1);
  const XMFLOAT4X4 degrees = f4x4(s.mtxRotate);
  s.setRotateTranslate(5, -6, 7, 1.5707964f, 0, 0, 0);
  EXPECT_TRUE(sameMatrix(f4x4(s.mtxRotate), degrees));
  EXPECT_TRUE(sameMatrix(f4x4(s.mtxTranslate), f4x4(XMMatrixTranslation(5, -6, 7)), 0));
  EXPECT_TRUE(sameMatrix(f4x4(s.mtxScale), f4x4(XMMatrixScaling(2, 3, 4)), 0));

  // X first: +Y turned a quarter about X is +Z, then a quarter about Y is +X, then about Z +Y.
  s.setRotateTranslate(0, 0, 0, 90, 90, 90, 1);
  // Passing w 0 transforms a direction. The order shows in the result: +Y goes to +Z, +X and back
  // to +Y, while another order of the three quarter turns would in general end on another axis.
  const XMFLOAT3 y = rowTimes({0, 1, 0}, s.mtxRotate, 0);
  EXPECT_NEAR(y.x, 0, 1e-6);
  EXPECT_NEAR(y.y, 1, 1e-6);
  EXPECT_NEAR(y.z, 0, 1e-6);
  const XMFLOAT3 x = rowTimes({1, 0, 0}, s.mtxRotate, 0);  // X stays, about Y to -Z, about Z stays
  EXPECT_NEAR(x.z, -1, 1e-6);

  // The scale of (2, 3, 4) survived both setRotateTranslate calls, so this reset is what returns
  // it to the identity along with the other two matrices.
  EXPECT_EQ(s.resetMtxRTS(), 0);
  for (const XMMATRIX* m : {&s.mtxRotate, &s.mtxTranslate, &s.mtxScale})
    EXPECT_TRUE(sameMatrix(f4x4(*m), f4x4(XMMatrixIdentity()), 0));
}

TEST(CShapeT, TheFixedViewpointFollowsTheCameraConvention) {
  ShapeProbe s;
  EXPECT_EQ(s.cameraPosition2world(), 1);  // no camera: nothing to write

  CWorldViewProject4CameraArcBallqv camera;
  s.camera = &camera;
  struct Case {
    bool direct3D;
    XMFLOAT4 quaternion;  // up to sign
  };
  // The quaternions are stored x, y, z, w. (0, 0, 0, 1) is no turn, and (0, 1, 0, 0) is a half
  // turn about Y, since sin 90 is 1 and cos 90 is 0.
  const Case cases[] = {{true, {0, 0, 0, 1}}, {false, {0, 1, 0, 0}}};  // along +z; turned about Y onto -z
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direct3D ? "Direct3D" : "OpenGL");
    camera.m_camera.setViewMtx4PortOpenGL(c.direct3D);
    // Both poses are filled with 9 before each case, so values left from the previous case or from
    // construction cannot pass for values written by the call.
    camera.m_arcBall.m_pose[0] = camera.m_arcBall.m_pose[1] = {9, 9, 9, 9};
    EXPECT_EQ(s.cameraPosition2world(), 1);
    // Pose 0 receives the eye position and pose 1 the orientation. The eye is the same under both
    // conventions; only the orientation differs.
    const XMFLOAT4& eye = camera.m_arcBall.m_pose[0];
    const XMFLOAT4& q = camera.m_arcBall.m_pose[1];
    EXPECT_EQ(eye.x, 0.0f);
    EXPECT_EQ(eye.y, 5.0f);
    EXPECT_EQ(eye.z, -20.0f);
    EXPECT_EQ(eye.w, 1.0f);
    // q and -q describe the same rotation, so the sign is fixed before comparing. Each expected
    // quaternion has a single component of 1, which makes the sum a usable sign: (0, -1, 0, 0)
    // sums to -1 and becomes (0, 1, 0, 0).
    const float sign = (q.x + q.y + q.z + q.w) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * q.x, c.quaternion.x, 1e-6);
    EXPECT_NEAR(sign * q.y, c.quaternion.y, 1e-6);
    EXPECT_NEAR(sign * q.z, c.quaternion.z, 1e-6);
    EXPECT_NEAR(sign * q.w, c.quaternion.w, 1e-6);
  }

  // The frame's rows: right, up, forward, eye; a zero direction gives zero axes.
  const XMMATRIX m = ShapeProbe::LookAtMatrix(XMVectorSet(1, 2, 3, 1), XMVectorSet(0, 0, 5, 0), XMVectorSet(0, 1, 0, 0));
  // The second argument is a direction, not a target point: (0, 0, 5) is normalised to the third
  // row (0, 0, 1), whatever the eye position is.
  EXPECT_TRUE(sameMatrix(f4x4(m), f4x4(XMMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1)), 1e-7));
  // Normalising a zero vector must not bring NaN into the frame. The comparison below has
  // tolerance 0, so the three axis rows have to be plain zeros while the eye row is still filled.
  const XMMATRIX zero = ShapeProbe::LookAtMatrix(XMVectorSet(1, 2, 3, 1), XMVectorZero(), XMVectorSet(0, 1, 0, 0));
  EXPECT_TRUE(sameMatrix(f4x4(zero), f4x4(XMMATRIX(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1)), 0));
}

TEST(CShapeTqvTorus, SameSizeTakesTheThicknessFirst) {
  CShapeTqvTorus t;  // unbound: the mesh cannot be made, the sizes are kept all the same
  EXPECT_EQ(t.mkTorus(12, 6), 0);
  // The arguments run thickness, diameter, the reverse of mkTorus(diameter, thickness). The stored
  // 12 and 6 therefore match sameSize(6, 12) and not sameSize(12, 6).
  EXPECT_EQ(t.sameSize(6, 12), 1);
  EXPECT_EQ(t.sameSize(12, 6), 0);
  // A difference of 0.00001 already counts as another size, so the comparison has no tolerance of
  // that order.
  EXPECT_EQ(t.sameSize(6.00001f, 12), 0);
  EXPECT_EQ(t.mkTorus(-1, 6), 0);  // refused: the sizes stay
  EXPECT_EQ(t.fTorusDiameter, 12.0f);
}

TEST(CShapeTqv2PtLine, VectorOperations) {
  const double a[3] = {1, 2, 3}, b[3] = {-4, 5, 0.5};
  EXPECT_DOUBLE_EQ(CShapeTqv2PtLine::dotProduct(a, b), -4 + 10 + 1.5);
  double out[3];
  CShapeTqv2PtLine::crossProduct(a, b, out);
  // With these operands the cross product is (-14, -12.5, 13) and the dot product above is 7.5.
  EXPECT_DOUBLE_EQ(out[0], 2 * 0.5 - 3 * 5);
  EXPECT_DOUBLE_EQ(out[1], 3 * -4 - 1 * 0.5);
  EXPECT_DOUBLE_EQ(out[2], 1 * 5 - 2 * -4);
  double same[3] = {1, 2, 3};
  // Here an operand is also the output, so crossProduct must finish reading the inputs that it
  // still needs before it writes over them.
  CShapeTqv2PtLine::crossProduct(same, b, same);  // the result may overwrite an operand
  EXPECT_DOUBLE_EQ(same[0], out[0]);
  EXPECT_DOUBLE_EQ(same[2], out[2]);
  EXPECT_DOUBLE_EQ(CShapeTqv2PtLine::vectorMagnitude(2, -3, 6), 7);
}

TEST(CShapeTqv2PtLine, TurnsYOntoTheSegmentAndMovesToItsMiddle) {
  struct Case {
    const char* name;
    float p1[3], p2[3];
    XMFLOAT3 middle;
  };
  const Case cases[] = {
      {"along z", {0, 0, 0}, {0, 0, 10}, {0, 0, 5}},
      {"down y", {0, 5, 0}, {0, -5, 1}, {0, 0, 0.5f}},
      {"equal z", {1, 2, 3}, {5, 6, 3}, {3, 4, 3.00005f}},  // the second z raised to 3.0001
      {"one point", {2, 2, 2}, {2, 2, 2}, {2, 2, 2.00005f}},  // a step of 0.0001 along z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeTqv2PtLine s;
    // A scale other than the identity makes it visible that placing the line leaves mtxScale
    // alone, which the last check of the loop confirms.
    s.mtxScale = XMMatrixScaling(1, 2, 1);
    EXPECT_EQ(s.lineCylindCrsDot(c.p1[0], c.p1[1], c.p1[2], c.p2[0], c.p2[1], c.p2[2], 99), s.hrLast);
    // The kind becomes cylinder although the shape has no engine, so the matrices can be tested
    // here without a mesh.
    EXPECT_EQ(s.nShapeKind, kShapeCylinder);
    // Repeats the parting of equal z values in the expected result, with the sum taken in double
    // and then rounded to float. For "one point" the segment becomes (0, 0, 0.0001), which gives a
    // direction along +Z instead of a division by zero.
    const float z2 = c.p2[2] == c.p1[2] ? float(double(c.p2[2]) + 0.0001) : c.p2[2];
    const XMFLOAT3 d = {c.p2[0] - c.p1[0], c.p2[1] - c.p1[1], z2 - c.p1[2]};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The cylinder mesh stands along Y, so the image of +Y under the rotation must be the unit
    // vector from the first point to the second.
    const XMFLOAT3 y = rowTimes({0, 1, 0}, s.mtxRotate, 0);
    EXPECT_NEAR(y.x, d.x / length, 1e-5);
    EXPECT_NEAR(y.y, d.y / length, 1e-5);
    EXPECT_NEAR(y.z, d.z / length, 1e-5);
    // The origin is the centre of the cylinder, so the translation alone has to carry it to the
    // middle of the segment. For "down y" that is (0, 0, 0.5).
    const XMFLOAT3 m = rowTimes({0, 0, 0}, s.mtxTranslate);
    EXPECT_NEAR(m.x, c.middle.x, 1e-6);
    EXPECT_NEAR(m.y, c.middle.y, 1e-6);
    EXPECT_NEAR(m.z, c.middle.z, 1e-6);
    EXPECT_TRUE(sameMatrix(f4x4(s.mtxScale), f4x4(XMMatrixScaling(1, 2, 1)), 0));
  }

  // The down-y case turns about +X by acos(-10 / sqrt(101)).
  CShapeTqv2PtLine s;
  s.lineCylindCrsDot(0, 5, 0, 0, -5, 1, 0);
  // The axis is +Y x d with d = (0, -10, 1), which gives (1, 0, 0), hence a turn about X. The
  // angle is about 174.3 degrees and takes +Y to (0, -0.995, 0.0995).
  EXPECT_TRUE(sameMatrix(f4x4(s.mtxRotate), f4x4(XMMatrixRotationX(std::acos(-10 / std::sqrt(101.0f)))), 1e-6));

  // Closer than FLT_MIN (z differs by a denormal, so it is not parted): refused, nothing changes.
  CShapeTqv2PtLine t;
  // Starts from a rotation other than the identity, so that a reset by the refused call would show
  // up as a change.
  t.setRotateTranslate(1, 2, 3, 10, 20, 30, 1);
  const XMFLOAT4X4 r = f4x4(t.mtxRotate);
  // The z values 0 and 1e-39 are not equal, so the step of 0.0001 is not applied, and the length
  // stays below FLT_MIN, about 1.18e-38. The call returns 0 before it touches the kind or the
  // matrices.
  EXPECT_EQ(t.lineCylindCrsDot(0, 0, 0, 0, 0, 1e-39f, 0), 0);
  EXPECT_EQ(t.nShapeKind, -1);
  EXPECT_TRUE(sameMatrix(f4x4(t.mtxRotate), r, 0));
}

// Fixture of the tests that need a device. EngineReady initialises the engine before each test
// unless the setup has skipped it, and the test parameter is the GL profile.
class ShapeOnEngine : public shapetest::EngineReady {
 protected:
  // A missing mesh is recorded as a failure and read as empty, so the test goes on to its other
  // cases without dereferencing null.
  MeshData read(const std::unique_ptr<CMeshTqv>& mesh) {
    EXPECT_TRUE(mesh);
    return mesh ? shapetest::readMesh(*engine, *mesh) : MeshData{};
  }
};

TEST_P(ShapeOnEngine, EveryKindHoldsItsGeneratorsMeshAndItsSizes) {
  CShapeTqvTorus s;
  shapetest::bind(s, *engine);
  struct Case {
    const char* name;
    std::function<void()> make;
    int kind;
    // Points at the owning slot rather than at the mesh, because the table is built before make()
    // fills the slot.
    std::unique_ptr<CMeshTqv>* slot;
    d3dmesh::MeshGeometry geometry;
    float minY, maxY, radius;  // of the mesh about +Y
  };
  // One generator call yields both parts of the arrow, so they are made ahead of the table and
  // checked as two cases.
  d3dmesh::MeshGeometry head, shaft;
  d3dmesh::arrow(head, shaft, 10, 300, 20, 30, 32, false);
  // The ranges follow from sizes given as diameters. The cube's corners lie sqrt(30 * 30 + 30 *
  // 30) from the Y axis. The torus has its ring at radius 40 / 2 and a tube of radius 20 / 2, so
  // it reaches 30 outward and 10 up and down. The arrow's shaft is centred and spans -150 to 150,
  // with its head of height 30 on top, up to 180.
  Case cases[] = {
      {"cube", [&] { s.mkCube(60); }, 0, &s.meshCube, d3dmesh::box(60, 60, 60, false, false), -30, 30,
       std::sqrt(2.0f) * 30},
      {"sphere", [&] { s.mkSphere(20); }, 1, &s.meshSphere, d3dmesh::sphere(20, 16, false), -10, 10, 10},
      {"cone", [&] { s.mkCone(20, 30); }, 2, &s.meshCone, d3dmesh::cone(20, 30, 32, false), -15, 15, 10},
      {"cylinder", [&] { s.mkCylinder(20, 30); }, 3, &s.meshCylinder, d3dmesh::cylinder(20, 30, 32, false), -15, 15,
       10},
      {"arrow head", [&] { s.mkArrow(10, 300, 20, 30); }, 4, &s.meshArrow[0], head, 150, 180, 10},
      {"arrow shaft", [&] { s.mkArrow(10, 300, 20, 30); }, 4, &s.meshArrow[1], shaft, -150, 150, 5},
      {"torus", [&] { s.mkTorus(40, 20); }, 5, &s.meshTorus, d3dmesh::torus(40, 20, 32, false), -10, 10, 30},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All the cases work on one shape. Each make call fills its own slot and moves the kind, while
    // meshes made earlier stay in their slots.
    c.make();
    EXPECT_EQ(s.nShapeKind, c.kind);
    EXPECT_EQ(s.hasVtxShape(), 1);
    const MeshData m = read(*c.slot);
    EXPECT_TRUE(holds(m, c.geometry));
    const Extent e = extentOf(m);
    EXPECT_NEAR(e.minY, c.minY, 1e-4);
    EXPECT_NEAR(e.maxY, c.maxY, 1e-4);
    EXPECT_NEAR(e.maxRadius, c.radius, 1e-4);
    EXPECT_GT(signedVolume(m), 0.0) << "faces outward in the engine's clockwise-front convention";
  }
  // The sphere made several cases ago is still held. Its smallest and largest vertex distances are
  // both 10, so each vertex lies on the surface, which the Y range and radius alone would not
  // show.
  const Extent sphere = extentOf(read(s.meshSphere));
  EXPECT_NEAR(sphere.minLength, 10, 1e-4);
  EXPECT_NEAR(sphere.maxLength, 10, 1e-4);
  EXPECT_EQ(s.fTorusDiameter, 40.0f);

  // A negative size keeps the mesh and the kind.
  const CMeshTqv* cube = s.meshCube.get();
  EXPECT_EQ(s.mkCube(-1), 0);
  EXPECT_EQ(s.meshCube.get(), cube);
  // The kind is still 5 from the torus, the last shape made; a refused mkCube does not switch it
  // to 0.
  EXPECT_EQ(s.nShapeKind, 5);
  EXPECT_EQ(s.mkCone(20, -1), 0);
  EXPECT_EQ(s.mkArrow(1, 1, -1, 1), 0);
  EXPECT_EQ(s.nShapeKind, 5);
}

TEST_P(ShapeOnEngine, LoadContentMakesTheResourcesAndDefaultMeshesWithoutChangingTheKind) {
  ShapeProbe s;
  shapetest::bind(s, *engine);
  // The second argument names the kind whose default mesh is made, here 4, the arrow. The arrow's
  // meshes then exist while the kind stays -1, so hasVtxShape answers 0 until a caller sets the
  // kind.
  EXPECT_TRUE(s.LoadContent(1, 4));
  EXPECT_EQ(s.deviceMade, engine->m_pd3dDevice.Get());
  EXPECT_TRUE(s.samplerLinear && s.cbWorldViewProj && s.vertexShader && s.pixelShader && s.inputLayout);
  EXPECT_TRUE(s.srvColorA && s.srvColorB);
  EXPECT_TRUE(s.material.m_pConstBuf);
  EXPECT_EQ(s.material.m_mat.bUseTexture, 0);
  EXPECT_TRUE(s.light->m_pConstBuf);
  EXPECT_TRUE(s.meshArrow[0] && s.meshArrow[1]);
  EXPECT_EQ(s.nShapeKind, -1);
  EXPECT_EQ(s.hasVtxShape(), 0);
  s.nShapeKind = kShapeArrow;
  EXPECT_EQ(s.hasVtxShape(), 1);
  s.meshArrow[0].reset();
  EXPECT_EQ(s.hasVtxShape(), 0);  // the arrow answers by its first mesh
  // A kind outside 0 to 5 has no mesh slot and is answered with 0. The value 7 also serves as a
  // marker: the last check of the test shows that makeObjectsDefault never replaced it.
  s.nShapeKind = 7;
  EXPECT_EQ(s.hasVtxShape(), 0);

  struct Case {
    int kind;
    std::unique_ptr<CMeshTqv>* slot;
    d3dmesh::MeshGeometry geometry;
  };
  const Case cases[] = {
      {0, &s.meshCube, d3dmesh::box(1, 1, 1, false, false)},
      {1, &s.meshSphere, d3dmesh::sphere(1, 16, false)},
      {2, &s.meshCone, d3dmesh::cone(1, 1, 32, false)},
      {3, &s.meshCylinder, d3dmesh::cylinder(0.5f, 3, 32, false)},
      {5, &s.meshTorus, d3dmesh::torus(1, 0.33f, 32, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Returns 0 for a kind that it can make and 1 for an unknown one, as 6 and -1 show below.
    EXPECT_EQ(s.makeObjectsDefault(c.kind), 0);
    EXPECT_TRUE(holds(read(*c.slot), c.geometry));
  }
  d3dmesh::MeshGeometry head, shaft;
  d3dmesh::arrow(head, shaft, 0.5f, 3, 1, 1, 32, false);
  EXPECT_EQ(s.makeObjectsDefault(4), 0);
  EXPECT_TRUE(holds(read(s.meshArrow[0]), head));
  EXPECT_TRUE(holds(read(s.meshArrow[1]), shaft));
  EXPECT_EQ(s.makeObjectsDefault(6), 1);
  EXPECT_EQ(s.makeObjectsDefault(-1), 1);
  EXPECT_EQ(s.nShapeKind, 7);
}

TEST_P(ShapeOnEngine, TheLineCylinderSpansItsTwoPoints) {
  CShapeTqv2PtLine s;
  shapetest::bind(s, *engine);
  s.fLineDiameter = 4;
  const XMFLOAT3 p1 = {-10, 20, 5}, p2 = {30, -4, 17};
  s.lineCylindCrsDot(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, 0);
  const MeshData m = read(s.meshCylinder);
  // The segment is (40, -24, 12), so the length is sqrt(2320), about 48.17.
  const float length = std::sqrt(40.f * 40 + 24 * 24 + 12 * 12);
  EXPECT_TRUE(holds(m, d3dmesh::cylinder(4, length, 32, true)));  // the right-handed winding
  // Placed with S x R x T, the cap centres are the two points and the wall keeps the diameter.
  const XMMATRIX place = s.mtxScale * s.mtxRotate * s.mtxTranslate;
  // The mesh is centred on the origin, so its cap centres lie at y -length / 2 and +length / 2.
  // The translation goes to the middle (10, 8, 11), and half the segment, (20, -12, 6), leads from
  // there back to p1 and on to p2.
  const XMFLOAT3 low = rowTimes({0, -length / 2, 0}, place), high = rowTimes({0, length / 2, 0}, place);
  EXPECT_NEAR(low.x, p1.x, 1e-4);
  EXPECT_NEAR(low.y, p1.y, 1e-4);
  EXPECT_NEAR(low.z, p1.z, 1e-4);
  EXPECT_NEAR(high.x, p2.x, 1e-4);
  EXPECT_NEAR(high.y, p2.y, 1e-4);
  EXPECT_NEAR(high.z, p2.z, 1e-4);

  // A refused segment keeps the previous cylinder.
  const CMeshTqv* before = s.meshCylinder.get();
  EXPECT_EQ(s.lineCylindCrsDot(0, 0, 0, 0, 0, 1e-39f, 0), 0);
  EXPECT_EQ(s.meshCylinder.get(), before);
}

TEST_P(ShapeOnEngine, TheRecordPlacesTheShapeInTheEngineWorld) {
  CShapeTqv s;
  shapetest::bind(s, *engine);
  // Kind -1 asks for no default mesh; the sphere comes from mkSphere on the next line.
  s.LoadContent(0, -1);
  s.mkSphere(10);
  shapetest::beginFrame(*engine, XMMatrixRotationY(0.3f) * XMMatrixTranslation(1, 2, 3));
  // Copies taken before drawing, so the expected matrices do not depend on what OnRender may do to
  // the engine's own.
  const XMMATRIX world = engine->m_World, vp = engine->m_View * engine->m_Projection;

  // resetMtxRTS: the shape sits exactly in the engine's world frame.
  s.resetMtxRTS();
  s.OnRender();
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mWorld, f4x4(world)));
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mView, f4x4(engine->m_View), 0));
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mProject, f4x4(engine->m_Projection), 0));

  s.mtxScale = XMMatrixScaling(2, 3, 4);
  s.setRotateTranslate(5, 6, 7, 10, 20, 30, 1);
  s.OnRender();
  // Vectors are rows, so the leftmost matrix acts first: scale, rotation, translation, then the
  // engine's world. Swapping any two factors would change the product for these values.
  const XMMATRIX placed = s.mtxScale * s.mtxRotate * s.mtxTranslate * world;
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mWorld, f4x4(placed)));
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mObjSRTworld, f4x4(placed)));
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mWorldViewProj, f4x4(placed * vp), 1e-5));
  // Despite its name, this member holds the inverse transpose of the world matrix alone, without
  // view or projection. It is the matrix that turns normals correctly under the uneven scale (2,
  // 3, 4).
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mInvTrnsWorldviewProj, f4x4(XMMatrixTranspose(XMMatrixInverse(nullptr, placed))),
                         1e-5));

  // The immediate path: its own angles (degrees unless the radians flag), the shape's matrices
  // and the record's object matrices untouched.
  const XMFLOAT4X4 object = s.wvpRecord.mObjSRTworld, rotate = f4x4(s.mtxRotate);
  struct Case {
    int radians;
    float angle;
  };
  // With flag 0 the 90 is degrees and gives a quarter turn; with flag 1 the same number is taken
  // as 90 radians. The shape's scale (2, 3, 4) is absent from the expected matrix, so the
  // immediate path does not apply it.
  for (const Case c : {Case{0, XM_PIDIV2}, Case{1, 90.0f}}) {
    SCOPED_TRACE(c.radians);
    EXPECT_EQ(s.drwSphere(1, 2, 3, 90, 0, 0, c.radians), 0);
    EXPECT_TRUE(sameMatrix(s.wvpRecord.mWorld, f4x4(XMMatrixRotationX(c.angle) * XMMatrixTranslation(1, 2, 3) * world),
                           1e-5));
    EXPECT_TRUE(sameMatrix(s.wvpRecord.mObjSRTworld, object, 0));
    EXPECT_TRUE(sameMatrix(f4x4(s.mtxRotate), rotate, 0));
  }
  // The immediate path's rotation is roll about Z, then pitch about X, then yaw about Y.
  s.drwSphere(0, 0, 0, 10, 20, 30, 0);
  // The angles are passed as x, y, z = 10, 20, 30, but the turn about Z acts first. This differs
  // from setRotateTranslate, which turns about X, Y and then Z, so the same three angles give
  // different results on the two paths.
  EXPECT_TRUE(sameMatrix(s.wvpRecord.mWorld,
                         f4x4(XMMatrixRotationZ(30 * 0.017453292f) * XMMatrixRotationX(10 * 0.017453292f) *
                              XMMatrixRotationY(20 * 0.017453292f) * world),
                         1e-5));
}

// Lit by one white directional light, without specular, a cube shows each visible face in the
// colour its normal gives, turned by the inverse transpose of its world (here squashed).
TEST_P(ShapeOnEngine, ALitCubeShowsOneColourPerFace) {
  MeLIGHT& block = engine->m_light.m_light;
  // Every light is switched off first, so the expected colours depend on light 0 and the global
  // ambient alone.
  for (MeLIGHT11& l : block.meLit) l.bOnOff = 0;
  MeLIGHT11& l = block.meLit[0];
  l.bOnOff = 1;
  l.Type = 0;
  l.Diffuse = {1, 1, 1, 1};
  l.Specular = {0, 0, 0, 0};
  const XMVECTOR toward = XMVector3Normalize(XMVectorSet(1, 2, 3, 0));  // where the light shines
  XMStoreFloat4(&l.Direction, toward);
  block.globalAmbient = {0.2f, 0.2f, 0.2f, 1};
  // The faces are flat and the light is directional, so shading by vertex and by pixel must give
  // the same colour over a whole face, and one set of expected colours serves both.
  for (int shading : {1, 2}) {
    SCOPED_TRACE(shading == 1 ? "per vertex" : "per pixel");
    block.shadeType = shading;
    CShapeTqv cube;
    shapetest::bind(cube, *engine);
    cube.material.initMaterialDA(1.0f, 0.6f, 0.2f);
    cube.LoadContent(0, -1);
    cube.mkCube(60);
    cube.setRotateTranslate(0, 0, 0, 30, 45, 0, 1);
    // The uneven world scale separates the two ways of turning normals: the inverse transpose
    // scales x by 0.8 and y by 1.25, the opposite of what happens to positions.
    const XMMATRIX world = XMMatrixScaling(1.25f, 0.8f, 1.0f);
    shapetest::beginFrame(*engine, world);
    cube.OnRender();
    const auto p = shapetest::framePixels(*engine);
    ASSERT_EQ(p.size(), size_t(shapetest::kWidth * shapetest::kHeight));
    const XMMATRIX normalMatrix = XMMatrixTranspose(XMMatrixInverse(nullptr, cube.mtxRotate * world));

    // The faces that look at the camera (turned normal with z < 0) and their colours.
    std::vector<shapetest::Rgb> expected;
    const XMFLOAT3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const XMFLOAT3& n : normals) {
      XMFLOAT3 t;
      XMStoreFloat3(&t, XMVector3Normalize(XMVector3TransformNormal(XMLoadFloat3(&n), normalMatrix)));
      // The camera looks along +z, so a face is visible when its turned normal has negative z. The
      // small margin also drops faces seen edge on. The faces left here are +X, -Y and -Z.
      if (t.z > -0.01f) continue;
      // Direction holds the way the light travels, so a face is lit when its normal points against
      // it; the negated dot product is clamped at 0 for faces turned away.
      const float k = std::max(0.0f, -XMVectorGetX(XMVector3Dot(XMLoadFloat3(&t), toward)));
      const float light = 0.2f + k;
      // Only red can exceed full intensity: the light is at most 1.2, which green and blue scale
      // by 0.6 and 0.2. For the three visible faces red comes to about 168, 255 and 124, far
      // enough apart for the tolerance of 2 below.
      expected.push_back({int(std::lround(255 * std::min(1.0f, light))), int(std::lround(255 * 0.6f * light)),
                          int(std::lround(255 * 0.2f * light))});
    }
    ASSERT_EQ(expected.size(), 3u);
    std::vector<int> count(expected.size(), 0);
    int strays = 0;
    for (uint32_t pixel : p) {
      // Black is the background. A face cannot be mistaken for it, because ambient light alone
      // already gives about (51, 31, 10).
      if (!shapetest::lit(pixel)) continue;
      const shapetest::Rgb c = shapetest::rgbOf(pixel);
      bool matched = false;
      for (size_t f = 0; f < expected.size(); ++f) {
        const shapetest::Rgb& e = expected[f];
        if (std::abs(c.r - e.r) <= 2 && std::abs(c.g - e.g) <= 2 && std::abs(c.b - e.b) <= 2) {
          ++count[f];
          matched = true;
          break;
        }
      }
      // A lit pixel that fits none of the faces is a stray, such as a colour from a hidden face or
      // a gradient across a face.
      if (!matched) ++strays;
    }
    EXPECT_EQ(strays, 0);
    for (size_t f = 0; f < expected.size(); ++f) EXPECT_GT(count[f], 20) << "face " << f;
  }
}

// Scale, then rotation, then translation, then the engine's world: the silhouette of a cube
// stretched along x and turned a quarter about z is tall, and its centre follows the world.
TEST_P(ShapeOnEngine, TheSilhouetteFollowsScaleRotateTranslateAndTheWorld) {
  struct Case {
    const char* name;
    XMMATRIX world;
    float cx, cy, width, height;  // scene units
  };
  // The cube of 30 stretched to 60 x 30 becomes 30 x 60 after its quarter turn and sits at x 20.
  // The second world turns the whole placement again, so the centre moves to (0, 20) and the
  // silhouette lies flat.
  const Case cases[] = {
      {"world identity", XMMatrixIdentity(), 20, 0, 30, 60},
      {"world turned", XMMatrixRotationZ(XM_PIDIV2), 0, 20, 60, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShapeTqv cube;
    shapetest::bind(cube, *engine);
    cube.LoadContent(0, -1);
    cube.mkCube(30);
    cube.mtxScale = XMMatrixScaling(2, 1, 1);
    cube.setRotateTranslate(20, 0, 0, 0, 0, 90, 1);
    shapetest::beginFrame(*engine, c.world);
    cube.OnRender();
    const auto p = shapetest::framePixels(*engine);
    // The bounds start outside the window, so the first lit pixel sets them. maxCol stays -1 when
    // nothing is lit, and the assertion after the loop then stops before the sizes are computed.
    int minCol = 1 << 20, maxCol = -1, minRow = 1 << 20, maxRow = -1;
    for (int row = 0; row < shapetest::kHeight; ++row)
      for (int col = 0; col < shapetest::kWidth; ++col)
        if (shapetest::lit(p[size_t(row) * shapetest::kWidth + col])) {
          minCol = std::min(minCol, col);
          maxCol = std::max(maxCol, col);
          minRow = std::min(minRow, row);
          maxRow = std::max(maxRow, row);
        }
    ASSERT_GE(maxCol, 0) << "nothing drawn";
    const float u = shapetest::kUnitsPerPixel;
    // Both end columns count, hence the + 1. Columns 35 to 49 are 15 pixels, or 30 units; the
    // tolerance allows two pixels for edges that fall inside a pixel.
    EXPECT_NEAR((maxCol + 1 - minCol) * u, c.width, 2 * u);
    EXPECT_NEAR((maxRow + 1 - minRow) * u, c.height, 2 * u);
    // The middle is taken between the outer pixel edges and measured from the window's centre.
    // Columns 35 to 49 give (42.5 - 32) * 2 = 21, within one pixel of 20. Rows count from the
    // bottom, so a positive cy needs no flip.
    EXPECT_NEAR(((minCol + maxCol + 1) / 2.0f - shapetest::kWidth / 2) * u, c.cx, u);
    EXPECT_NEAR(((minRow + maxRow + 1) / 2.0f - shapetest::kHeight / 2) * u, c.cy, u);
  }
}

TEST_P(ShapeOnEngine, NothingIsDrawnWithResourcesOfAnotherDevice) {
  CShapeTqv cube;
  shapetest::bind(cube, *engine);
  cube.LoadContent(0, -1);
  cube.mkCube(40);
  // Each call clears and draws a fresh frame, so pixels of an earlier draw cannot be counted
  // again.
  const auto drawn = [&] {
    shapetest::beginFrame(*engine, XMMatrixIdentity());
    cube.OnRender();
    const auto p = shapetest::framePixels(*engine);
    return std::count_if(p.begin(), p.end(), shapetest::lit);
  };
  EXPECT_GT(drawn(), 100);

  ID3D11Device* made = cube.deviceMade;
  cube.deviceMade = nullptr;  // cleared by a caller
  EXPECT_EQ(drawn(), 0);

  // The engine makes a new device: the shape waits for LoadContent.
  cube.deviceMade = made;
  CWnd second;
  enginetest::makeWindow(second, shapetest::kWidth, shapetest::kHeight);
  CM3Dqv other;
  ASSERT_EQ(enginetest::initCore(other, &second), 0);
  // The refusal depends on comparing device pointers, so the rest of the test has meaning only if
  // the second engine got a device of its own.
  ASSERT_NE(other.m_pd3dDevice.Get(), made);
  // Only the engine, light and camera pointers move to the other engine. The mesh, the shaders and
  // deviceMade still belong to the first device, and OnRender must then draw nothing.
  shapetest::bind(cube, other);
  const auto drawnOnOther = [&] {
    shapetest::beginFrame(other, XMMatrixIdentity());
    cube.OnRender();
    const auto p = shapetest::framePixels(other);
    return std::count_if(p.begin(), p.end(), shapetest::lit);
  };
  EXPECT_EQ(drawnOnOther(), 0);
  // LoadContent makes the resources again and updates deviceMade. The cube mesh is made anew by
  // mkCube, since kind -1 asks for no default mesh.
  cube.LoadContent(0, -1);
  cube.mkCube(40);
  EXPECT_EQ(cube.deviceMade, other.m_pd3dDevice.Get());
  EXPECT_GT(drawnOnOther(), 100);
}

// Runs each TEST_P above once per GL profile, and profileName supplies the suffix of the test
// names. The plain TEST cases need no device and run once.
INSTANTIATE_TEST_SUITE_P(Profiles, ShapeOnEngine,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);
