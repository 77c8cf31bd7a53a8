// The basic-shape toolkit: the vector functions and segment directions, E_FAIL without an
// engine, and its draws on an EGL engine: positions, turns and sizes per call (a mesh built once
// and scaled), the builders' sizes for the standard draws, and drawing again after releaseAll.
#include "render3d/d3d_11/MBasicShape.h"

#include "render3d/d3d_11/tests/ShapePixelScene.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace DirectX;
using shapetest::origin;
using shapetest::turned;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The diagonal of a scale matrix.
XMFLOAT3 scaleOf(FXMMATRIX m) { return turned(m, 1, 1, 1); }

void expectNear(const XMFLOAT3& a, float x, float y, float z, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, x, tol);
  EXPECT_NEAR(a.y, y, tol);
  EXPECT_NEAR(a.z, z, tol);
}

// The toolkit's vector functions are the two-point line's.
TEST(CMBasicShape, VectorFunctionsAreTheLinesOnes) {
  const double v[][3] = {{1, 2, 3}, {-4, 5, 0.5}, {0, 0, 0}, {1e300, -2, 7}};
  for (const auto& a : v) {
    for (const auto& b : v) {
      EXPECT_EQ(CMBasicShape::dotProduct(a, b), CShapeTqv2PtLine::dotProduct(a, b));
      double mine[3], line[3];
      CMBasicShape::crossProduct(a, b, mine);
      CShapeTqv2PtLine::crossProduct(a, b, line);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(mine[k], line[k]);
    }
    EXPECT_EQ(CMBasicShape::vectorMagnitude(a[0], a[1], a[2]), CShapeTqv2PtLine::vectorMagnitude(a[0], a[1], a[2]));
  }
  EXPECT_DOUBLE_EQ(CMBasicShape::vectorMagnitude(3, -4, 12), 13);
}

TEST(CMBasicShape, TwoPointsToAxisAndAngle) {
  struct Case {
    const char* name;
    double p[6];
    double axis[4];
    double angle;  // radians
  };
  const Case cases[] = {
      {"along +z", {0, 0, 0, 0, 0, 10}, {10, 0, 0, 10}, kPi / 2},
      {"down and a little +z", {0, 5, 0, 0, -5, 1}, {1, 0, 0, std::sqrt(101.0)}, std::acos(-10 / std::sqrt(101.0))},
      {"equal z lifted", {1, 2, 3, 5, 6, 3}, {0.0001, 0, -4, std::sqrt(32 + 1e-8)}, std::acos(4 / std::sqrt(32 + 1e-8))},
      {"one point lifted", {7, 7, 7, 7, 7, 7}, {0.0001, 0, 0, 0.0001}, kPi / 2},
      {"upwards", {0, 0, 0, 0, 10, 0}, {0.0001, 0, 0, std::sqrt(100 + 1e-8)}, std::acos(10 / std::sqrt(100 + 1e-8))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double out[4] = {}, angle = 0;
    const double degrees = CMBasicShape::twoPts2AxisAngle(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], out, angle);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k], c.axis[k], 1e-12) << k;
    EXPECT_NEAR(angle, c.angle, 1e-9);
    EXPECT_NEAR(degrees, c.angle * 57.29577951308232, 1e-7);
  }
  // Shorter than FLT_MIN: nothing written, 0.
  double out[4] = {9, 9, 9, 9}, angle = 9;
  EXPECT_EQ(CMBasicShape::twoPts2AxisAngle(0, 0, 0, 0, 0, 1e-39, out, angle), 0.0);
  EXPECT_EQ(out[0], 9.0);
  EXPECT_EQ(out[3], 9.0);
  EXPECT_EQ(angle, 9.0);
}

TEST(CMBasicShape, EveryOperationRefusesWithoutAnEngine) {
  CMBasicShapeqv s;
  CShapeTqv mine;
  CShapeTqv* none = nullptr;
  CShapeTqv* some = &mine;
  const XMVECTOR p = XMVectorSet(1, 2, 3, 1);
  const std::vector<std::pair<const char*, std::function<int()>>> ops = {
      {"makeMLine", [&] { return s.makeMLine(1, 2, 3, 3, nullptr); }},
      {"makeMCross", [&] { return s.makeMCross(1, 2, 3, 3, nullptr); }},
      {"makeMCube", [&] { return s.makeMCube(1, 2, 3, nullptr); }},
      {"makeMSphere", [&] { return s.makeMSphere(1, 3, 3, nullptr); }},
      {"makeMTorus", [&] { return s.makeMTorus(1, 2, 3, 3, nullptr); }},
      {"makeMArrow", [&] { return s.makeMArrow(1, 2, 3, 4, 3, 3, nullptr); }},
      {"_b00drawLinePts", [&] { return s._b00drawLinePts(0, 0, 0, 1, 1, 1, 1); }},
      {"_b01drawSphere", [&] { return s._b01drawSphere(1, 3, 3, &some); }},
      {"_b02drawCube", [&] { return s._b02drawCube(1, 1, 1, &some); }},
      {"_b02drawCubeXYZ", [&] { return s._b02drawCubeXYZ(0, 0, 0, 1); }},
      {"_b03drawSelectMark", [&] { return s._b03drawSelectMark(0, 0, 0, 1); }},
      {"_b04drawSphereCross", [&] { return s._b04drawSphereCross(0, 0, 0, 5, 1, 1, 1, 1, 1, nullptr); }},
      {"_b06drawTorusRr", [&] { return s._b06drawTorusRr(0, 0, 0, 1, 0, 0, 1, 1, 2); }},
      {"_b07drawCylinder1Rr", [&] { return s._b07drawCylinder1Rr(0, 0, 0, 1, 0, 0, 1, 1, 2, 0); }},
      {"_b08drawCylinder2Arrow", [&] { return s._b08drawCylinder2Arrow(0, 0, 0, 1, 1, 1, 1, 2); }},
      {"bs00LineCylindPO_Rr", [&] { return s.bs00LineCylindPO_Rr(0, 0, 0, 1, 1, 0, 0, 1, 5); }},
      {"bs00LineCylindPO_Rd", [&] { return s.bs00LineCylindPO_Rd(0, 0, 0, 1, 1, 0, 0, 1, 5); }},
      {"bs00LineCylindPOD_Rr", [&] { return s.bs00LineCylindPOD_Rr(0, 0, 0, 1, 1, 0, 0, 1, 5, 0, 1, 0); }},
      {"bs00LineCylindPOD_Rd", [&] { return s.bs00LineCylindPOD_Rd(0, 0, 0, 1, 1, 0, 0, 1, 5, 0, 1, 0); }},
      {"bs01Cube", [&] { return s.bs01Cube(0, 0, 0, 1); }},
      {"bs02Sphere", [&] { return s.bs02Sphere(0, 0, 0, 1); }},
      {"bs03TorusRr", [&] { return s.bs03TorusRr(0, 0, 0, 1, 1, 0, 0, 1); }},
      {"bs03TorusRd", [&] { return s.bs03TorusRd(0, 0, 0, 1, 1, 0, 0, 1); }},
      {"bs04ArrowPOD_Rr", [&] { return s.bs04ArrowPOD_Rr(0, 0, 0, 1, 1, 0, 0, 1, 5, 0, 1, 0); }},
      {"bs04ArrowPOD_Rd", [&] { return s.bs04ArrowPOD_Rd(0, 0, 0, 1, 1, 0, 0, 1, 5, 0, 1, 0); }},
      {"bs04ArrowP2R", [&] { return s.bs04ArrowP2R(0, 0, 0, 1, 1, 1, 1); }},
      {"fs00LineCylindP2", [&] { return s.fs00LineCylindP2(0, 0, 0, 1, 1, 1); }},
      {"fs00LineCylindPO_Rr", [&] { return s.fs00LineCylindPO_Rr(0, 0, 0, 1, 0, 0, 1); }},
      {"fs00LineCylindPO_Rd", [&] { return s.fs00LineCylindPO_Rd(0, 0, 0, 1, 0, 0, 1); }},
      {"fs00LineCylindPOD_Rr", [&] { return s.fs00LineCylindPOD_Rr(0, 0, 0, 1, 0, 0, 1, 0, 1, 0); }},
      {"fs00LineCylindPOD_Rd", [&] { return s.fs00LineCylindPOD_Rd(0, 0, 0, 1, 0, 0, 1, 0, 1, 0); }},
      {"fs01Cube", [&] { return s.fs01Cube(0, 0, 0); }},
      {"fs01CubeDx11", [&] { return s.fs01CubeDx11(p); }},
      {"fs02Sphere", [&] { return s.fs02Sphere(0, 0, 0); }},
      {"fs02SphereDx11", [&] { return s.fs02SphereDx11(p); }},
      {"fs03TorusRr", [&] { return s.fs03TorusRr(0, 0, 0, 1, 0, 0, 1); }},
      {"fs03TorusRd", [&] { return s.fs03TorusRd(0, 0, 0, 1, 0, 0, 1); }},
      {"fs04ArrowPOD_Rr", [&] { return s.fs04ArrowPOD_Rr(0, 0, 0, 1, 0, 0, 1, 0, 1, 0); }},
      {"fs04ArrowPOD_Rd", [&] { return s.fs04ArrowPOD_Rd(0, 0, 0, 1, 0, 0, 1, 0, 1, 0); }},
      {"fs04ArrowP2", [&] { return s.fs04ArrowP2(0, 0, 0, 1, 1, 1); }},
      {"fs06CrossLC", [&] { return s.fs06CrossLC(0, 0, 0); }},
  };
  for (const auto& [name, op] : ops) EXPECT_EQ(op(), E_FAIL) << name;
  // Nothing was bound or built.
  EXPECT_FALSE(s.m_shapeCylinder.engine);
  EXPECT_FALSE(mine.engine);
  EXPECT_FALSE(s.m_shapeSphere.meshSphere);
  // A null caller's shape is answered first.
  EXPECT_EQ(s._b01drawSphere(1, 3, 3, &none), 0);
  EXPECT_EQ(s._b02drawCube(1, 1, 1, nullptr), 0);

  EXPECT_EQ(s.setShapeMatUse(0), 1);
  EXPECT_EQ(s.m_shapeSelector.bMaterial, 0);
  EXPECT_EQ(s.m_shapeArrowXYZ.bMaterial, 0);
  EXPECT_EQ(s.releaseAll(), 1);
  EXPECT_EQ(s.m_nStatus, 0);
  EXPECT_EQ(s.m_dStdSize, 2.0);
  EXPECT_EQ(s.m_dStdArrowLength, 20.0);
  EXPECT_EQ(s.m_shapeTorus.fTorusDiameter, 12.0f);
  EXPECT_EQ(s.m_shape2PtLine.fLineDiameter, 3.0f);
}

class BasicShapes : public shapetest::PixelScene {
 protected:
  void SetUp() override {
    PixelScene::SetUp();
    if (IsSkipped()) return;
    beginFrame();
    shapes.m_pEngine = engine.get();
  }
  CMBasicShapeqv shapes;
};

// Each call draws at its own sizes with the mesh built at the first one.
TEST_P(BasicShapes, LaterCallsDrawAtTheirOwnSizesWithTheFirstMesh) {
  ASSERT_EQ(shapes._b00drawLinePts(-5, 0, 0, 5, 0, 0, 1), 0);
  const CMeshTqv* line = shapes.m_shape2PtLine.meshCylinder.get();
  ASSERT_TRUE(line);
  beginFrame();
  ASSERT_EQ(shapes._b00drawLinePts(-15, 10, 0, 15, 10, 0, 1), 0);
  readBack();
  EXPECT_EQ(shapes.m_shape2PtLine.meshCylinder.get(), line);
  EXPECT_TRUE(drawn(-14, 10));
  EXPECT_TRUE(drawn(13, 10));
  EXPECT_TRUE(drawn(0, 9));
  EXPECT_FALSE(drawn(0, 12));  // the line diameter is 3
  EXPECT_FALSE(drawn(17, 10));
  EXPECT_FALSE(drawn(0, 0));

  beginFrame();
  ASSERT_EQ(shapes.bs02Sphere(-15, 0, 0, 4), 0);
  const CMeshTqv* sphere = shapes.m_shapeSphere.meshSphere.get();
  ASSERT_EQ(shapes.bs02Sphere(10, 0, 0, 14), 0);
  readBack();
  EXPECT_EQ(shapes.m_shapeSphere.meshSphere.get(), sphere);
  EXPECT_TRUE(drawn(-16, 0));
  EXPECT_FALSE(drawn(-18, 0));
  EXPECT_TRUE(drawn(4, 0));
  EXPECT_TRUE(drawn(15, 0));
  EXPECT_FALSE(drawn(18, 0));

  // The cylinder's diameter and length follow each call too.
  beginFrame();
  shapes.bs00LineCylindPO_Rr(-10, 0, 0, 2, 0, 0, 0, 0, 10);
  shapes.bs00LineCylindPO_Rr(10, 0, 0, 6, 0, 0, 0, 0, 30);
  readBack();
  EXPECT_TRUE(drawn(-10, 4));
  EXPECT_FALSE(drawn(-10, 6));
  EXPECT_FALSE(drawn(-12, 0));
  EXPECT_TRUE(drawn(10, 14));
  EXPECT_TRUE(drawn(12, 0));
}

TEST_P(BasicShapes, PositionsAndTurns) {
  // A 20-long cylinder from P along D.
  ASSERT_EQ(shapes.fs00LineCylindPOD_Rr(10, 0, 0, 0, 0, 0, 1, 0, 1, 0), 0);
  const CShapeTqv& cyl = shapes.m_shapeCylinder;
  expectNear(origin(cyl.mtxTranslate), 10, 10, 0);
  expectNear(scaleOf(cyl.mtxScale), 2, 20, 2);
  readBack();
  EXPECT_TRUE(drawn(10, 1));
  EXPECT_TRUE(drawn(10, 18));
  EXPECT_FALSE(drawn(10, -2));
  EXPECT_FALSE(drawn(10, 21));

  // Equal z: lifted, so an arrow to below points down and one upwards stays upright.
  ASSERT_EQ(shapes.bs04ArrowP2R(0, 10, 0, 0, 0, 0, 1), 0);
  const CShapeTqv& arrow = shapes.m_shapeArrow;
  const XMFLOAT3 down = turned(arrow.mtxRotate, 0, 1, 0);
  expectNear(down, 0, -1, 0, 1e-4f);
  EXPECT_GT(down.z, 0);  // turned about +x, by a little less than half a turn
  expectNear(origin(arrow.mtxTranslate), 0, 5, 0.00005f);
  expectNear(scaleOf(arrow.mtxScale), 1, 10, 1);
  shapes.bs04ArrowP2R(0, 0, 0, 0, 10, 0, 1);
  expectNear(turned(arrow.mtxRotate, 0, 1, 0), 0, 1, 0, 1e-4f);

  // Degrees: a right angle about +z turns +y onto -x.
  shapes.bs04ArrowPOD_Rd(0, 0, 0, 1, 0, 0, 1, 90, 10, 0, 0, 0);
  expectNear(turned(arrow.mtxRotate, 0, 1, 0), -1, 0, 0, 1e-5f);
  shapes.bs00LineCylindPO_Rd(0, 0, 0, 1, 1, 0, 0, 90, 10);
  expectNear(turned(cyl.mtxRotate, 0, 1, 0), 0, 0, 1, 1e-5f);

  // The angle guards: a negative angle turns the torus of _b06 but not the standard one.
  const CShapeTqvTorus& torus = shapes.m_shapeTorus;
  shapes._b06drawTorusRr(0, 0, 0, 1, 0, 0, -1, 1, 4);
  expectNear(turned(torus.mtxRotate, 0, 1, 0), 0, std::cos(1.0f), -std::sin(1.0f), 1e-5f);
  shapes.fs03TorusRr(0, 0, 0, 1, 0, 0, -1);
  expectNear(turned(torus.mtxRotate, 0, 1, 0), 0, 1, 0);
  shapes.fs03TorusRr(0, 0, 0, 1, 0, 0, 1);
  expectNear(turned(torus.mtxRotate, 0, 1, 0), 0, std::cos(1.0f), std::sin(1.0f), 1e-5f);
  // The magnitude test: a tiny angle or axis leaves it unturned; the zero test turns by any axis.
  shapes._b06drawTorusRr(0, 0, 0, 1, 0, 0, 1e-39f, 1, 4);
  expectNear(turned(torus.mtxRotate, 0, 1, 0), 0, 1, 0);
  shapes.fs00LineCylindPO_Rr(0, 0, 0, 1e-20f, 0, 0, 1);
  expectNear(turned(cyl.mtxRotate, 0, 1, 0), 0, std::cos(1.0f), std::sin(1.0f), 1e-5f);
  shapes.bs00LineCylindPO_Rr(0, 0, 0, 1, 1e-20f, 0, 0, 1, 5);
  expectNear(turned(cyl.mtxRotate, 0, 1, 0), 0, 1, 0);

  // A zero-length segment draws nothing and builds nothing.
  CMBasicShapeqv fresh;
  fresh.m_pEngine = engine.get();
  EXPECT_EQ(fresh.bs04ArrowP2R(1, 1, 0, 1, 1, 1e-39f, 1), 0);
  EXPECT_FALSE(fresh.m_shapeArrow.engine);
  EXPECT_EQ(fresh._b00drawLinePts(1, 1, 0, 1, 1, 1e-39f, 1), 0);
  EXPECT_FALSE(fresh.m_shape2PtLine.meshCylinder);
}

// The standard draws use the sizes a builder last gave the shape, else the standard sizes.
TEST_P(BasicShapes, BuildersSizeTheStandardDraws) {
  shapes.fs02Sphere(0, 0, 0);
  expectNear(scaleOf(shapes.m_shapeSphere.mtxScale), 2, 2, 2);
  EXPECT_EQ(shapes.makeMSphere(8, 16, 16, nullptr), 0);
  const XMVECTOR p = XMVectorSet(3, 4, 5, 1);
  shapes.fs02SphereDx11(p);
  expectNear(scaleOf(shapes.m_shapeSphere.mtxScale), 8, 8, 8);
  expectNear(origin(shapes.m_shapeSphere.mtxTranslate), 3, 4, 5);

  EXPECT_EQ(shapes.makeMCube(1, 2, 6, nullptr), 0);
  shapes.fs01Cube(0, 0, 0);
  expectNear(scaleOf(shapes.m_shapeCube.mtxScale), 3, 3, 3);

  // The cross: made 1 x 20 when no builder sized the cylinder, the builder's sizes otherwise.
  shapes.fs06CrossLC(1, 2, 3);
  expectNear(scaleOf(shapes.m_shapeCylinder.mtxScale), 1, 20, 1);
  shapes.makeMCross(4, 8, 16, 16, nullptr);
  shapes.fs06CrossLC(1, 2, 3);
  expectNear(scaleOf(shapes.m_shapeCylinder.mtxScale), 4, 8, 4);
  // A two-point standard cylinder takes the builder's diameter and its own length.
  shapes.fs00LineCylindP2(0, 0, 0, 0, 12, 0);
  expectNear(scaleOf(shapes.m_shapeCylinder.mtxScale), 4, 12, 4, 1e-3f);

  // The torus mesh is built again only for other proportions; the material alone is updated.
  EXPECT_EQ(shapes.makeMTorus(2, 6, 16, 16, nullptr), 0);
  const CMeshTqv* ring = shapes.m_shapeTorus.meshTorus.get();
  ASSERT_TRUE(ring);
  EXPECT_FLOAT_EQ(shapes.m_shapeTorus.fTorusThickness, 1 / 3.0f);
  shapes.makeMTorus(3, 6, 16, 16, nullptr);
  EXPECT_FLOAT_EQ(shapes.m_shapeTorus.fTorusThickness, 0.5f);
  EXPECT_FLOAT_EQ(shapes.m_shapeTorus.fTorusDiameter, 1.0f);
  ring = shapes.m_shapeTorus.meshTorus.get();
  CMMaterialqv blue;
  blue.initMaterialDAS(0, 0, 1);
  shapes.makeMTorus(3, 6, 16, 16, &blue);
  EXPECT_EQ(shapes.m_shapeTorus.meshTorus.get(), ring);
  EXPECT_FLOAT_EQ(shapes.m_shapeTorus.material.m_mat.Diffuse.z, 1.0f);
  // The shape keeps its own buffer and engine link.
  EXPECT_NE(shapes.m_shapeTorus.material.m_pConstBuf.Get(), blue.m_pConstBuf.Get());
  EXPECT_TRUE(shapes.m_shapeTorus.material.m_pConstBuf);
  shapes.makeMTorus(6, 12, 16, 16, nullptr);  // the same proportions, twice the size
  EXPECT_EQ(shapes.m_shapeTorus.meshTorus.get(), ring);
  shapes.fs03TorusRr(0, 0, 0, 0, 0, 0, 0);
  expectNear(scaleOf(shapes.m_shapeTorus.mtxScale), 12, 12, 12);

  // A negative size does nothing.
  EXPECT_EQ(shapes.makeMSphere(-1, 16, 16, nullptr), 0);
  shapes.fs02Sphere(0, 0, 0);
  expectNear(scaleOf(shapes.m_shapeSphere.mtxScale), 8, 8, 8);
  CMBasicShapeqv fresh;
  fresh.m_pEngine = engine.get();
  EXPECT_EQ(fresh.bs02Sphere(0, 0, 0, -2), 0);
  EXPECT_FALSE(fresh.m_shapeSphere.engine);
}

TEST_P(BasicShapes, ReleaseAllLetsTheNextDrawPrepareAgain) {
  ASSERT_EQ(shapes.bs01Cube(0, 0, 0, 10), 0);
  readBack();
  ASSERT_TRUE(drawn(0, 0));
  EXPECT_EQ(shapes.releaseAll(), 1);
  EXPECT_FALSE(shapes.m_shapeCube.deviceMade);
  EXPECT_TRUE(shapes.m_shapeCube.meshCube);
  beginFrame();
  ASSERT_EQ(shapes.bs01Cube(0, 0, 0, 10), 0);
  readBack();
  EXPECT_TRUE(drawn(0, 0));
  EXPECT_TRUE(drawn(4, 4));
  EXPECT_FALSE(drawn(6, 0));
}

TEST_P(BasicShapes, OwnMaterialOrTheEnginesOne) {
  CMMaterialqv leaf;
  leaf.initMaterialDAS(0, 1, 0);
  ASSERT_EQ(shapes.makeMCube(10, 10, 10, &leaf), 0);
  shapes.fs01Cube(-10, 0, 0);
  // Switched off, the material the engine has bound applies, also to a shape prepared now.
  engine->m_material.initMaterialDAS(1, 0, 0);
  ASSERT_EQ(engine->materialShadeMake(1), 0);
  EXPECT_EQ(shapes.setShapeMatUse(0), 1);
  ASSERT_EQ(shapes.makeMSphere(10, 16, 16, &leaf), 0);
  shapes.fs02Sphere(10, 0, 0);
  readBack();
  EXPECT_GT(green(at(-10, 0)), 0);
  EXPECT_EQ(red(at(-10, 0)), 0);
  EXPECT_GT(red(at(10, 0)), 0);
  EXPECT_EQ(green(at(10, 0)), 0);
}

TEST_P(BasicShapes, CallersShapesAndTheAxisCross) {
  CShapeTqv own;
  CShapeTqv* mine = &own;
  ASSERT_EQ(shapes._b01drawSphere(10, 16, 16, &mine), 0);
  EXPECT_EQ(own.engine, engine.get());
  EXPECT_EQ(own.nShapeKind, kShapeSphere);
  readBack();
  EXPECT_TRUE(drawn(0, 0));
  EXPECT_TRUE(drawn(-4, 0));
  EXPECT_FALSE(drawn(6, 0));

  // The cross in one colour at P; made again only when its sizes change.
  beginFrame();
  ASSERT_EQ(shapes._b04drawSphereCross(-10, 5, 0, 8, 2, 0, 1, 0, 1, nullptr), 0);
  const CMeshTqv* arm = shapes.m_shapeArrowXYZ.axisMesh[0][0].get();
  ASSERT_TRUE(arm);
  EXPECT_EQ(shapes.m_shapeArrowXYZ.fShaftLength, 16.0f);
  EXPECT_FLOAT_EQ(shapes.m_shapeArrowXYZ.fHeadLength, 1.6f);
  readBack();
  for (auto [x, y] : {std::pair{-10 + 6, 5}, {-10 - 7, 5}, {-10, 5 + 6}, {-10, 5 - 7}}) {
    ASSERT_TRUE(drawn(x, y)) << x << ", " << y;
    EXPECT_GT(green(at(x, y)), 0);
    EXPECT_EQ(red(at(x, y)), 0);
  }
  EXPECT_FALSE(drawn(-10 + 5, 5 + 5));
  shapes._b04drawSphereCross(10, 5, 0, 8, 2, 1, 0, 0, 1, nullptr);
  EXPECT_EQ(shapes.m_shapeArrowXYZ.axisMesh[0][0].get(), arm);
  shapes._b04drawSphereCross(10, 5, 0, 4, 2, 1, 0, 0, 1, nullptr);
  EXPECT_EQ(shapes.m_shapeArrowXYZ.fShaftLength, 8.0f);
  EXPECT_TRUE(shapes.m_shapeArrowXYZ.axisMesh[0][0]);
}

// A grid of 130 tori over the window, each with an arrow beside it, every shape in a colour of
// its own; the arrow mesh is rebuilt to other proportions half way, while a batch may hold
// copies of the old one.
void drawGrid(CMBasicShapeqv& shapes) {
  const auto colour = [](CShapeT& shape, int i) {
    CMMaterialqv m;
    m.initMaterialDAS(float(i % 5) / 4, float(i % 7) / 6, float(i % 3) / 2);
    shape.material.m_mat = m.m_mat;
  };
  ASSERT_EQ(shapes.makeMTorus(1.0f, 3.0f, 16, 16, nullptr), 0);
  ASSERT_EQ(shapes.makeMArrow(0.5f, 3.0f, 1.2f, 1.0f, 16, 16, nullptr), 0);
  for (int i = 0; i < 130; ++i) {
    const float x = -30 + 4.6f * float(i % 13), y = -22 + 4.4f * float(i / 13);
    colour(shapes.m_shapeTorus, i);
    shapes.fs03TorusRr(x, y, 0, 1, 0.2f, 0, 1.2f);
    colour(shapes.m_shapeArrow, i + 50);
    shapes.fs04ArrowPOD_Rr(x + 1.8f, y - 1, 0, 0, 0, 1, 0.7f, 0, 1, 0);
    if (i == 70) ASSERT_EQ(shapes.makeMArrow(0.4f, 3.0f, 1.5f, 1.2f, 16, 16, nullptr), 0);
  }
}

// Gathered and drawn together, the grid is the grid drawn shape by shape, pixel for pixel, with
// lighting per vertex and per pixel, in a call per mesh and block of 60: the tori's 130 copies in
// 3 calls, the arrows' two meshes, old and new, in 2 x (2 + 1). Shapes that use the engine's
// material are not gathered.
TEST_P(BasicShapes, ABatchDrawsTheShapesInAFewCallsAsTheyDrawOneByOne) {
  struct Case {
    const char* name;
    int shading;
    int ownMaterial;
    int calls;
  };
  const Case cases[] = {
      {"lit per vertex", 1, 1, 3 + 2 * (2 + 1)},
      {"lit per pixel", 2, 1, 3 + 2 * (2 + 1)},
      {"the engine's material", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->m_light.m_light.shadeType = c.shading;
    shapes.setShapeMatUse(c.ownMaterial);
    std::vector<std::uint32_t> pictures[2];
    DirectX::XMFLOAT4X4 lastWorld[2];
    for (const bool batched : {false, true}) {
      beginFrame();
      if (batched) shapes.beginBatch();
      drawGrid(shapes);
      if (batched) EXPECT_EQ(shapes.endBatch(), c.calls);
      readBack();
      pictures[batched] = frame;
      lastWorld[batched] = shapes.m_shapeArrow.wvpRecord.mWorld;
    }
    EXPECT_GT(drawnCount(), 1000);
    int differ = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i) differ += pictures[0][i] != pictures[1][i];
    EXPECT_EQ(differ, 0);
    // The shapes keep the record of their last draw, as after drawing one by one.
    EXPECT_EQ(std::memcmp(&lastWorld[0], &lastWorld[1], sizeof lastWorld[0]), 0);
  }
  // Not gathering, endBatch draws nothing.
  EXPECT_EQ(shapes.endBatch(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, BasicShapes,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
