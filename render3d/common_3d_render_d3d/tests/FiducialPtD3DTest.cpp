// The point renderer: defaults and assignment, the refusals, the shapes prepared per kind and
// size (and only when the point, its size or its kind change), markers drawn at their place in
// their colour with the renderer's and with the engine's shapes, and the "FIDPT33D" header.
#include "render3d/common_3d_render_d3d/FiducialPtD3D.h"

#include "afx/Archive.h"
#include "core/geometry/FiduciaryPt.h"
#include "render3d/d3d_11/DlgM3DMaterialSetup.h"
#include "render3d/common_3d_render_d3d/tests/FiducialScene.h"
#include "render3d/common_3d_render_d3d/tests/HeaderChecks.h"
#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DirectX;
using fidtest::point;
using fidtest::scaleOf;
using shapetest::origin;
using shapetest::turned;

namespace {

void expectNear(const XMFLOAT3& a, float x, float y, float z, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, x, tol);
  EXPECT_NEAR(a.y, y, tol);
  EXPECT_NEAR(a.z, z, tol);
}

TEST(CFiducialPtD3D, DefaultsAndAssignmentKeepsShapesEngineAndPoint) {
  CFiducialPtD3Dqv r;
  EXPECT_FLOAT_EQ(r.m_material.m_mat.Ambient.x, 0.5f);
  EXPECT_FLOAT_EQ(r.m_material.m_mat.Diffuse.y, 0.5f);
  EXPECT_FLOAT_EQ(r.m_material.m_mat.Specular.z, 0.5f);
  EXPECT_FLOAT_EQ(r.m_material.m_mat.Specular.w, 1.0f);
  EXPECT_FLOAT_EQ(r.m_material.m_mat.SpecularPower, 20.0f);
  EXPECT_EQ(r.m_dCurrentSize, 1.0);
  EXPECT_EQ(r.m_nFlag, 0);
  EXPECT_FALSE(r.m_pM3Dqv);
  EXPECT_FALSE(r.m_pFidPt);

  CFiduciaryPtqv p, q;
  CM3Dqv e;
  CFiducialPtD3Dqv source;
  source.m_nFlag = 7;
  source.m_dCurrentSize = 4.5;
  source.m_material.initMaterialDAS(0.1f, 0.2f, 0.3f);
  source.m_pM3Dqv = &e;
  source.m_pFidPt = &q;
  r.m_pFidPt = &p;
  r = source;
  EXPECT_EQ(r.m_nFlag, 7);
  EXPECT_EQ(r.m_dCurrentSize, 4.5);
  EXPECT_FLOAT_EQ(r.m_material.m_mat.Diffuse.y, 0.2f);
  EXPECT_FALSE(r.m_pM3Dqv);
  EXPECT_EQ(r.m_pFidPt, &p);
}

TEST(CFiducialPtD3D, TheMaterialDialogEditsTheRenderersMaterial) {
  CFiducialPtD3Dqv r;
  EXPECT_EQ(r.setFiducialMaterial(nullptr), 1);
  auto* dlg = dynamic_cast<CDlgM3DMaterialSetup*>(r.m_material.m_pDlgMaterialSetup.get());
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->m_pMaterial, &r.m_material);
}

TEST(CFiducialPtD3D, RefusalsWithoutPointEngineOrDrawnKind) {
  CFiducialPtD3Dqv r;
  CFiduciaryPtqv p = point(1, 0, 0, 0, 10, 1, 0, 0);
  EXPECT_EQ(r.checkInitFidPts(nullptr, nullptr), 0);
  EXPECT_EQ(r.checkInitFidPts(&p, nullptr), 0);
  EXPECT_EQ(r.rendFiducialPt(&p), 0);
  EXPECT_EQ(r.drawFiducialPt(&p, nullptr, nullptr), 0);
  EXPECT_EQ(r.rendFiducialPt(nullptr), 0);
  EXPECT_FALSE(r.m_shapeSphere.engine);
  EXPECT_EQ(r.releaseD3DAll(), 1);
}

class FiducialPt : public fidtest::FiducialScene {};

// Each kind prepares its shapes at the point's size and draws them at the point.
TEST_P(FiducialPt, EachKindDrawsItsShapesAtThePointsSize) {
  CFiducialPtD3Dqv r;
  CFiduciaryPtqv sphere = point(1, 3, -2, 1, 10, 1, 0, 0);
  // A null point is refused before the engine is looked at.
  ASSERT_EQ(r.checkInitFidPts(nullptr, engine.get()), 0);
  EXPECT_FALSE(r.m_pM3Dqv);
  ASSERT_EQ(r.checkInitFidPts(&sphere, engine.get()), 1);
  EXPECT_EQ(r.m_pM3Dqv, engine.get());
  ASSERT_EQ(r.rendFiducialPt(&sphere), 1);
  expectNear(scaleOf(r.m_shapeSphere.mtxScale), 10, 10, 10);
  expectNear(origin(r.m_shapeSphere.mtxTranslate), 3, -2, 1);
  EXPECT_EQ(r.m_dCurrentSize, 10.0);
  EXPECT_EQ(r.m_pFidPt, &sphere);
  EXPECT_EQ(r.m_pEngine, engine.get());

  // A second point of the same size is prepared too (its cube is not the standard one).
  CFiduciaryPtqv cube = point(2, -4, 5, 0, 10, 0, 1, 0);
  ASSERT_EQ(r.rendFiducialPt(&cube), 1);
  expectNear(scaleOf(r.m_shapeCube.mtxScale), 10, 10, 10);
  expectNear(origin(r.m_shapeCube.mtxTranslate), -4, 5, 0);

  CFiduciaryPtqv cross = point(3, 1, 2, 3, 8, 0, 0, 1);
  ASSERT_EQ(r.rendFiducialPt(&cross), 1);
  expectNear(scaleOf(r.m_shapeCylinder.mtxScale), 4, 16, 4);
  expectNear(origin(r.m_shapeCylinder.mtxTranslate), 1, 2, 3);

  // The pin of size 10 at (0, 50, 0): a ring 10 across and 10/3 thick there, turned by the
  // point's rotation, and a stick 10/6 thick from there down to (0, 10, 0).
  CFiduciaryPtqv pin = point(4, 0, 50, 0, 10, 1, 1, 0);
  pin.setFidPtDirRxy(1, 0, 0);  // a quarter turn of +Y onto +X
  ASSERT_EQ(r.rendFiducialPt(&pin), 1);
  const CShapeTqvTorus& ring = r.m_shapeTorus;
  EXPECT_NEAR(ring.fTorusThickness / ring.fTorusDiameter, 1 / 3.0f, 1e-6f);
  expectNear(scaleOf(ring.mtxScale), 10 * ring.fTorusDiameter, 10 * ring.fTorusDiameter, 10 * ring.fTorusDiameter);
  expectNear(origin(ring.mtxTranslate), 0, 50, 0);
  expectNear(turned(ring.mtxRotate, 0, 1, 0), 1, 0, 0, 1e-5f);
  const CShapeTqv& stick = r.m_shapeCylinder;
  expectNear(scaleOf(stick.mtxScale), 10 / 6.0f, 40, 10 / 6.0f, 1e-3f);
  expectNear(origin(stick.mtxTranslate), 0, 30, 0, 1e-3f);
  expectNear(turned(stick.mtxRotate, 0, 1, 0), 0, -1, 0, 1e-3f);

  // Other kinds: nothing drawn, 0.
  for (unsigned kind : {0u, 5u, 0xFFFFFFFFu}) {
    CFiduciaryPtqv other = point(kind, 0, 0, 0, 10, 1, 1, 1);
    EXPECT_EQ(r.checkInitFidPts(&other, nullptr), 0) << kind;
    EXPECT_EQ(r.rendFiducialPt(&other), 0) << kind;
    EXPECT_EQ(r.drawFiducialPt(&other, nullptr, nullptr), 0) << kind;
  }
}

// The same point again at the same size and kind prepares nothing; a new size or kind does.
TEST_P(FiducialPt, TheSamePointIsPreparedOnce) {
  CFiducialPtD3Dqv r;
  CFiduciaryPtqv p = point(1, 0, 0, 0, 10, 1, 0, 0);
  ASSERT_EQ(r.checkInitFidPts(&p, engine.get()), 1);
  // Sized by hand after the preparation: a second preparation would size the sphere again.
  ASSERT_EQ(r.makeMSphere(3, 16, 16, nullptr), 0);
  ASSERT_EQ(r.rendFiducialPt(&p), 1);
  ASSERT_EQ(r.rendFiducialPt(&p), 1);
  expectNear(scaleOf(r.m_shapeSphere.mtxScale), 3, 3, 3);

  p.size3D = 12;
  ASSERT_EQ(r.rendFiducialPt(&p), 1);
  expectNear(scaleOf(r.m_shapeSphere.mtxScale), 12, 12, 12);
  EXPECT_EQ(r.m_dCurrentSize, 12.0);
  // Within FLT_EPSILON of the size is the same size.
  r.makeMSphere(3, 16, 16, nullptr);
  p.size3D = 12 + 1e-7;
  r.rendFiducialPt(&p);
  expectNear(scaleOf(r.m_shapeSphere.mtxScale), 3, 3, 3);

  // The kind changed in place: a cross of this size, not the pin's stick.
  p.size3D = 10;
  p.ptShape = 4;
  ASSERT_EQ(r.rendFiducialPt(&p), 1);
  p.ptShape = 3;
  ASSERT_EQ(r.rendFiducialPt(&p), 1);
  expectNear(scaleOf(r.m_shapeCylinder.mtxScale), 5, 20, 5);
}

TEST_P(FiducialPt, MarkersAtTheirPlaceInTheirColour) {
  CFiducialPtD3Dqv r;
  CFiduciaryPtqv red = point(1, -14, 6, 0, 12, 1, 0, 0);
  CFiduciaryPtqv blue = point(2, 14, -6, 0, 10, 0, 0, 1);
  ASSERT_EQ(r.checkInitFidPts(&red, engine.get()), 1);
  ASSERT_EQ(r.rendFiducialPt(&red), 1);
  ASSERT_EQ(r.rendFiducialPt(&blue), 1);
  readBack();
  expectMarker(-14, 6, 5, kRed);
  expectMarker(14, -6, 4, kBlue);
  EXPECT_FALSE(drawn(-14, 13));
  EXPECT_FALSE(drawn(20, -6));
  EXPECT_FALSE(drawn(0, 0));

  // After releaseD3DAll the next draw prepares the shapes again and draws.
  EXPECT_EQ(r.releaseD3DAll(), 1);
  EXPECT_FALSE(r.m_shapeSphere.deviceMade);
  beginFrame();
  ASSERT_EQ(r.rendFiducialPt(&red), 1);
  readBack();
  expectMarker(-14, 6, 5, kRed);
}

// The engine's shapes draw the point at its size in its colour, and get their own colour back.
TEST_P(FiducialPt, TheEnginesShapesDrawThePointInItsColour) {
  CFiducialPtD3Dqv r;
  r.m_pM3Dqv = engine.get();  // as checkInitFidPts or a set renderer leave it
  CMBasicShapeqv& shapes = *engine->m_basicShape;
  CMMaterialqv grey;
  grey.initMaterialDAS(0.3f, 0.3f, 0.3f);
  ASSERT_EQ(shapes.makeMSphere(2, 16, 16, &grey), 0);

  CFiduciaryPtqv green = point(1, -14, 6, 0, 12, 0, 1, 0);
  CFiduciaryPtqv red = point(3, 14, -6, 0, 6, 1, 0, 0);
  ASSERT_EQ(r.drawFiducialPt(&green, nullptr, nullptr), 1);
  EXPECT_EQ(r.m_pFidPt, &green);
  EXPECT_FLOAT_EQ(engine->m_material.m_mat.Emissive.y, 1.0f);  // the renderer's material
  EXPECT_FLOAT_EQ(engine->m_material.m_mat.Diffuse.x, 0.5f);
  // The cross has no engine shape: nothing drawn, 0, the material still made current.
  EXPECT_EQ(r.drawFiducialPt(&red, nullptr, nullptr), 0);
  EXPECT_EQ(r.m_pFidPt, &red);
  EXPECT_FLOAT_EQ(engine->m_material.m_mat.Emissive.x, 1.0f);
  readBack();
  expectMarker(-14, 6, 5, kGreen);
  EXPECT_FALSE(drawn(14, -6));
  expectNear(scaleOf(shapes.m_shapeSphere.mtxScale), 12, 12, 12);
  EXPECT_FLOAT_EQ(shapes.m_shapeSphere.material.m_mat.Diffuse.x, 0.3f);
  EXPECT_FLOAT_EQ(shapes.m_shapeSphere.material.m_mat.Emissive.y, 0.0f);
  // The renderer's own shapes were not used.
  EXPECT_FALSE(r.m_shapeSphere.engine);

  // The pin: the standard ring (6 x 3, whatever the point's size) turned at P, and the line from
  // P to 4s below it, of the line's own diameter.
  CFiduciaryPtqv pin = point(4, 0, 50, 0, 9, 1, 1, 1);
  ASSERT_EQ(r.drawFiducialPt(&pin, nullptr, nullptr), 1);
  const XMFLOAT3 ring = scaleOf(shapes.m_shapeTorus.mtxScale);
  EXPECT_NEAR(shapes.m_shapeTorus.fTorusThickness / shapes.m_shapeTorus.fTorusDiameter, 0.5f, 1e-6f);
  expectNear(origin(shapes.m_shapeTorus.mtxTranslate), 0, 50, 0);
  const float line = shapes.m_shape2PtLine.fLineDiameter;
  expectNear(scaleOf(shapes.m_shape2PtLine.mtxScale), line, 36, line);
  expectNear(origin(shapes.m_shape2PtLine.mtxTranslate), 0, 32, 0);
  CFiduciaryPtqv big = point(4, 0, 50, 0, 20, 1, 1, 1);
  ASSERT_EQ(r.drawFiducialPt(&big, nullptr, nullptr), 1);
  expectNear(scaleOf(shapes.m_shapeTorus.mtxScale), ring.x, ring.y, ring.z);
  expectNear(scaleOf(shapes.m_shape2PtLine.mtxScale), line, 80, line);
}

// --- the "FIDPT33D" header

int load(CArchive& ar) {
  CFiducialPtD3Dqv r;
  return r.serialize(ar);
}

testsupport::Bytes header(const char* tag = "FIDPT33D", int version = 20100626) {
  testsupport::Bytes b;
  b.str(tag).i32(version);
  return b;
}

TEST(CFiducialPtD3D9File, StoresTheHeaderAndReadsItBack) {
  CFiducialPtD3Dqv r;
  int result = 0;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, header().b);
  // FF FE FF, 8 characters, "F" ... then 20100626 = 0x0132B612.
  ASSERT_EQ(bytes.size(), 4u + 16 + 4);
  EXPECT_EQ(bytes[3], 8);
  EXPECT_EQ(bytes[4], 'F');
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(bytes[20], 0x12);
  EXPECT_EQ(bytes[23], 0x01);

  fidtest::expectLoaded(bytes, load);
}

TEST(CFiducialPtD3D9File, AWrongHeaderIsRefusedWhereItGoesWrong) {
  struct Case {
    const char* name;
    testsupport::Bytes bytes;
    ULONGLONG left;  // bytes not read
  };
  const Case cases[] = {
      {"other tag", header("FIDPT3D"), 4},
      {"tag in lower case", header("fidpt33d"), 4},
      {"the set's tag", header("FID3DRENDERX"), 4},
      {"other version", header("FIDPT33D", 20100627), 0},
      {"version 0", header("FIDPT33D", 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fidtest::expectRefused(c.bytes.b, c.left, load);
  }
  // The single-byte string form of older writers reads as the same tag.
  testsupport::Bytes old;
  old.str8("FIDPT33D").i32(20100626);
  fidtest::expectLoaded(old.b, load);
}

INSTANTIATE_TEST_SUITE_P(Profiles, FiducialPt,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
