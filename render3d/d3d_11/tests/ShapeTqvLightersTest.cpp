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
  EXPECT_EQ(shape.makeLighter8(&marks), shape.hrLast);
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
  EXPECT_EQ(shape.makeLighter8(&marks), 0);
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
  EXPECT_EQ(shape.makeLighter8(&marks), 0);
  readBack();
  EXPECT_FALSE(drawn(-10, 0));
  EXPECT_TRUE(drawn(10, 0));
  EXPECT_EQ(shape.makeLighter8(nullptr), E_FAIL);
  CShapeTqvLighters unbound;
  EXPECT_EQ(unbound.makeLighter8(&marks), E_FAIL);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Lighters,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
