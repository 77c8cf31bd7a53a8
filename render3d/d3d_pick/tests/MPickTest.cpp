/*
 * Checks the rays and hit tests of CMPickqv, first with no engine attached, then against an engine
 * on a 64 by 48 window. The fixture lets PickScene open the window, engine and MEG camera, then
 * hands the engine to the pick as a raw pointer. The world stays the identity, so triangle
 * coordinates can be read as scene coordinates.
 */
#include "render3d/d3d_pick/MPick.h"

#include "render3d/d3d_11/MeshT.h"
#include "render3d/d3d_pick/tests/PickScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace DirectX;
using picktest::PickScene;

TEST(MPick, RefusesWithoutEngine) {
  CMPickqv pick;
  EXPECT_EQ(pick.m_llReserved, 0);
  XMVECTOR v = XMVectorZero();
  XMFLOAT3 a{0, 0, 1}, b, c;
  const XMVECTOR tri[3] = {v, v, v};
  EXPECT_EQ(pick.get3DRay4MousePt(CPoint(1, 1), &v), E_FAIL);
  EXPECT_EQ(pick.getRayPosOrn(&a, &b, &c), E_FAIL);
  EXPECT_EQ(pick.testRayMeshIntersect(&v, &v, nullptr), E_FAIL);
  EXPECT_EQ(pick.testRayVertexIntersect(&v, &v, tri), E_FAIL);
  XMFLOAT4X4 m;
  XMStoreFloat4x4(&m, XMMatrixIdentity());
  // Without an engine this call answers 0, the same as a miss, where the four above answer E_FAIL.
  EXPECT_EQ(pick.testPickDx11(m, m, a), 0);
  CMPickqv copy;
  CM3Dqv engine;
  pick.m_pM3D = &engine;
  copy = pick;
  EXPECT_EQ(copy.m_pM3D, &engine);
}

class MPickScene : public PickScene {
 protected:
  void SetUp() override {
    PickScene::SetUp();
    // GTEST_SKIP in open() leaves only that function, so the skip has to be asked for again here.
    if (IsSkipped()) return;
    pick.m_pM3D = engine.get();
  }
  CMPickqv pick;
};

TEST_F(MPickScene, ViewSpaceRayOfAPoint) {
  const XMFLOAT4X4& p = engine->camera().projMatrix();
  ASSERT_EQ(engine->camera().viewportWidth(), 64.0f);
  ASSERT_EQ(engine->camera().viewportHeight(), 48.0f);
  XMVECTOR out;
  ASSERT_EQ(pick.get3DRay4MousePt(CPoint(48, 12), &out), S_OK);
  // Pixel (48, 12) gives 2 * 48 / 64 - 1 = 0.5 across and 1 - 2 * 12 / 48 = 0.5 up, as window y
  // runs downwards; dividing by the projection's scale puts the point on the plane z = 1.
  EXPECT_FLOAT_EQ(XMVectorGetX(out), 0.5f / p._11);
  EXPECT_FLOAT_EQ(XMVectorGetY(out), 0.5f / p._22);
  EXPECT_EQ(XMVectorGetZ(out), 1.0f);
  EXPECT_EQ(XMVectorGetW(out), 1.0f);
  EXPECT_EQ(pick.get3DRay4MousePt(CPoint(1, 1), nullptr), E_FAIL);
}

TEST_F(MPickScene, RayPositionAndOrientationInTheScene) {
  // A view turned a quarter about y with the eye at (3, 4, 5).
  const XMMATRIX view = XMMatrixMultiply(XMMatrixTranslation(-3, -4, -5), XMMatrixRotationY(-XM_PIDIV2));
  XMFLOAT4X4 v;
  XMStoreFloat4x4(&v, view);
  engine->camera().setViewMatrix(v);
  const XMFLOAT3 viewDir{0, 0, 1};
  XMFLOAT3 origin, dir;
  ASSERT_EQ(pick.getRayPosOrn(&viewDir, &origin, &dir), S_OK);
  EXPECT_NEAR(origin.x, 3.0f, 1e-5);
  EXPECT_NEAR(origin.y, 4.0f, 1e-5);
  EXPECT_NEAR(origin.z, 5.0f, 1e-5);
  const XMVECTOR want = XMVector3TransformNormal(XMVectorSet(0, 0, 1, 0), XMMatrixInverse(nullptr, view));
  EXPECT_NEAR(dir.x, XMVectorGetX(want), 1e-6);
  EXPECT_NEAR(dir.z, XMVectorGetZ(want), 1e-6);
  // The quarter turn lays the view axis along the scene's x axis; the sign is settled by the
  // comparison with want.
  EXPECT_NEAR(std::fabs(dir.x), 1.0f, 1e-6);
}

TEST_F(MPickScene, SingleTestsCarryTheViewRayIntoTheScene) {
  // The MEG view: eye at z = -512 looking along +z; view space origin (0, 0, 0), w = 2.
  const XMVECTOR origin = XMVectorSet(0, 0, 0, 2);
  const XMVECTOR ahead = XMVectorSet(0, 0, 3, 0);
  const XMVECTOR back = XMVectorSet(0, 0, -3, 0);
  // Both triangles lie in z = 0, 512 in front of the eye. The first surrounds the view axis; the
  // second starts at x = 20, so the ray passes it.
  const XMVECTOR tri[3] = {XMVectorSet(-10, -10, 0, 0), XMVectorSet(10, -10, 0, 0), XMVectorSet(0, 10, 0, 0)};
  const XMVECTOR aside[3] = {XMVectorSet(20, -10, 0, 0), XMVectorSet(40, -10, 0, 0), XMVectorSet(30, 10, 0, 0)};
  EXPECT_EQ(pick.testRayVertexIntersect(&origin, &ahead, tri), 1);
  EXPECT_EQ(pick.testRayVertexIntersect(&origin, &back, tri), 0);
  EXPECT_EQ(pick.testRayVertexIntersect(&origin, &ahead, aside), 0);
  std::unique_ptr<CMeshTqv> cube = CMeshTqv::CreateCube(engine->m_pImmediateContext.Get(), 20.0f, false);
  ASSERT_TRUE(cube);
  EXPECT_EQ(pick.testRayMeshIntersect(&origin, &ahead, cube.get()), 1);
  EXPECT_EQ(pick.testRayMeshIntersect(&origin, &back, cube.get()), 0);
  // With an engine attached a null mesh counts as a miss, not as E_FAIL.
  EXPECT_EQ(pick.testRayMeshIntersect(&origin, &ahead, nullptr), 0);
  cube.reset();  // before the device's context
}

TEST_F(MPickScene, SelfTestHitsTheBuiltInTriangleAtTheCentre) {
  XMFLOAT4X4 view, proj;
  XMStoreFloat4x4(&view, XMMatrixTranslation(0, 0, 5));  // eye at z = -5
  proj = engine->camera().projMatrix();
  // (32, 24) is the middle of the 64 by 48 window, so this ray runs along the view axis.
  EXPECT_EQ(pick.testPickDx11(proj, view, XMFLOAT3(32, 24, 0)), 1);
  EXPECT_EQ(pick.testPickDx11(proj, view, XMFLOAT3(0, 0, 0)), 0);
}

}  // namespace
