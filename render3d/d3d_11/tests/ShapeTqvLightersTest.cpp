// The light markers: one marker for each switched-on light of a light block, a cone for
// directional and spot lights and a sphere for point lights, at the light's position.
#include "render3d/d3d_11/ShapeTqvLighters.h"

#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/tests/ShapePixelScene.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace DirectX;

namespace {

class Lighters : public shapetest::PixelScene {
 protected:
  void SetUp() override {
    PixelScene::SetUp();
    if (IsSkipped()) return;
    beginFrame();
    marks.initLight();
    marks.m_light.meLit[0].bOnOff = 0;  // every light off
    shapetest::bind(shape, *engine);
    shape.material.initMaterialDAS(0.2f, 0.2f, 0.2f);
  }
  void light(int i, int type, float x, float y, float dx, float dy) {
    MeLIGHT11& l = marks.m_light.meLit[i];
    l.bOnOff = 1;
    l.Type = type;
    l.Position = XMFLOAT4(x, y, 0, 1);
    l.Direction = XMFLOAT4(dx, dy, 0, 1);
  }

  CMLightqv marks;
  CShapeTqvLighters shape;
};

TEST_P(Lighters, AllLightsOffDrawNothing) {
  shape.mkCone(6, 6);
  shape.mkSphere(6);
  EXPECT_EQ(shape.makeLighter8(marks), shape.hrLast);
  EXPECT_TRUE(shape.vertexShader);  // the resources are made all the same
  readBack();
  EXPECT_EQ(drawnCount(), 0);
}

TEST_P(Lighters, ConesForDirectionalAndSpotSpheresForPointLightsNoneForOtherTypes) {
  shape.mkCone(6, 8);
  shape.mkSphere(6);
  light(1, 1, 10, 8, 0, 1);     // point
  light(3, 0, -12, -8, 0, 1);   // directional, cone upright
  light(5, 2, 14, -10, 1, 0);   // spot, cone turned onto +x
  light(6, 3, -14, 12, 0, 1);   // no such type
  const MeMaterial4CB before = shape.material.m_mat;
  EXPECT_EQ(shape.makeLighter8(marks), 0);
  readBack();
  EXPECT_TRUE(drawn(10, 8));
  EXPECT_TRUE(drawn(-12, -8));
  EXPECT_TRUE(drawn(14, -10));
  EXPECT_FALSE(drawn(-14, 12));
  EXPECT_FALSE(drawn(0, 0));
  // Red emission on the grey material.
  EXPECT_GT(red(at(10, 8)), green(at(10, 8)) + 40);
  EXPECT_EQ(std::memcmp(&before, &shape.material.m_mat, sizeof before), 0);
  // The sphere is round, the upright cone narrows upwards, the turned one narrows towards +x.
  EXPECT_TRUE(drawn(10 - 2, 8) && drawn(10 + 1, 8) && drawn(10, 8 - 2) && drawn(10, 8 + 1));
  EXPECT_TRUE(drawn(-12 - 2, -8 - 3) && drawn(-12 + 1, -8 - 3));
  EXPECT_FALSE(drawn(-12 - 2, -8 + 3));
  EXPECT_TRUE(drawn(14 - 3, -10 - 2) && drawn(14 - 3, -10 + 1));
  EXPECT_FALSE(drawn(14 + 3, -10 - 2));
}

TEST_P(Lighters, AKindWithoutItsMeshIsSkippedAndNoLightSetIsRefused) {
  shape.mkSphere(6);
  light(0, 0, -10, 0, 0, 1);
  light(1, 1, 10, 0, 0, 1);
  EXPECT_EQ(shape.makeLighter8(marks), 0);
  readBack();
  EXPECT_FALSE(drawn(-10, 0));
  EXPECT_TRUE(drawn(10, 0));
  CShapeTqvLighters unbound;
  EXPECT_EQ(unbound.makeLighter8(marks), E_FAIL);
}

// The markers write the world, its inverse transpose and the world-view-projection of the b0
// record; the object matrices stay, and a shape without a light set is not given one.
TEST_P(Lighters, OnlyTheMarkerMatricesOfTheRecordAreWrittenAndTheLightBindingStays) {
  shape.mkSphere(6);
  light(2, 1, 10, -4, 0, 1);
  const XMFLOAT4X4 sentinel(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1);
  shape.wvpRecord.mObjSRTworld = shape.wvpRecord.mObjInversTranspSRTworld =
      shape.wvpRecord.mObjSRTworldViewProject = sentinel;
  shape.light = nullptr;
  EXPECT_EQ(shape.makeLighter8(marks), 0);
  EXPECT_EQ(shape.light, nullptr);
  readBack();
  EXPECT_TRUE(drawn(10, -4));
  for (const XMFLOAT4X4* m : {&shape.wvpRecord.mObjSRTworld, &shape.wvpRecord.mObjInversTranspSRTworld,
                              &shape.wvpRecord.mObjSRTworldViewProject})
    EXPECT_EQ(std::memcmp(m, &sentinel, sizeof sentinel), 0);
  XMFLOAT4X4 world;
  XMStoreFloat4x4(&world, XMMatrixTranslation(10, -4, 0) * engine->m_World);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(shape.wvpRecord.mWorld.m[r][c], world.m[r][c], 1e-6) << r << c;
}

INSTANTIATE_TEST_SUITE_P(Profiles, Lighters,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
