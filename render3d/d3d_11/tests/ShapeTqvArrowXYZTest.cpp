// The coordinate axes: three arrow pairs of the four sizes, drawn along +X in red, +Y in green
// and +Z in blue, or all in one colour at a given point.
#include "render3d/d3d_11/ShapeTqvArrowXYZ.h"

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MeshGeometry.h"
#include "render3d/d3d_11/tests/EngineMatrixTest.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/d3d_11/tests/ShapeScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

using namespace DirectX;
using enginetest::sameMatrix;
using shapetest::f4x4;

namespace {

enum class Hue { Red, Green, Blue, Yellow, None };

Hue hueOf(std::uint32_t pixel) {
  const shapetest::Rgb c = shapetest::rgbOf(pixel);
  const auto high = [](int v) { return v > 150; };
  const auto low = [](int v) { return v < 40; };
  if (high(c.r) && high(c.g) && low(c.b)) return Hue::Yellow;
  if (high(c.r) && low(c.g) && low(c.b)) return Hue::Red;
  if (low(c.r) && high(c.g) && low(c.b)) return Hue::Green;
  if (low(c.r) && low(c.g) && high(c.b)) return Hue::Blue;
  return Hue::None;
}

}  // namespace

class AxesOnEngine : public shapetest::EngineReady {
 protected:
  void SetUp() override {
    shapetest::EngineReady::SetUp();
    if (!IsSkipped()) shapetest::bind(axes, *engine);
  }
  std::vector<std::uint32_t> draw(FXMMATRIX world, const std::function<void()>& render) {
    shapetest::beginFrame(*engine, world);
    render();
    return shapetest::framePixels(*engine);
  }
  CShapeTqvArrowXYZ axes;
};

TEST_P(AxesOnEngine, LoadContentMakesThreeArrowsOfTheFourSizesAndABlueMaterial) {
  EXPECT_EQ(axes.fShaftDiameter, 10.0f);
  EXPECT_EQ(axes.fShaftLength, 300.0f);
  EXPECT_EQ(axes.fHeadDiameter, 20.0f);
  EXPECT_EQ(axes.fHeadLength, 30.0f);
  EXPECT_TRUE(axes.LoadContent());
  EXPECT_EQ(axes.deviceMade, engine->m_pd3dDevice.Get());
  d3dmesh::MeshGeometry head, shaft;
  d3dmesh::arrow(head, shaft, 10, 300, 20, 30, 32, true);
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(pair);
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(axes.axisMesh[pair][k]);
      const shapetest::MeshData m = shapetest::readMesh(*engine, *axes.axisMesh[pair][k]);
      const d3dmesh::MeshGeometry& g = k == 0 ? head : shaft;
      ASSERT_EQ(m.vertices.size(), g.vertices.size());
      EXPECT_EQ(m.indices, g.indices);
      EXPECT_EQ(std::memcmp(m.vertices.data(), g.vertices.data(), g.vertices.size() * sizeof(D3DVTX_PNT)), 0);
      float lo = 1e9f, hi = -1e9f;
      for (const D3DVTX_PNT& v : m.vertices) {
        lo = std::min(lo, v.position.y);
        hi = std::max(hi, v.position.y);
      }
      EXPECT_NEAR(lo, k == 0 ? 150 : -150, 1e-4);  // the shaft is centred, the head beyond it
      EXPECT_NEAR(hi, k == 0 ? 180 : 150, 1e-4);
    }
  }
  EXPECT_EQ(axes.hasVtxShape(), 0);  // the axes are no mesh of a kind
  const MeMaterial4CB& m = axes.material.m_mat;
  EXPECT_EQ(m.Emissive.z, 0.5f);
  EXPECT_EQ(m.Diffuse.z, 1.0f);
  EXPECT_EQ(m.Diffuse.x, 0.0f);
  EXPECT_EQ(m.SpecularPower, 128.0f);
  EXPECT_EQ(m.bUseTexture, 0);

  // New sizes take effect with the next make.
  axes.make3DirAxes(4, 100, 8, 10);
  const shapetest::MeshData s = shapetest::readMesh(*engine, *axes.axisMesh[2][1]);
  float hi = -1e9f;
  for (const D3DVTX_PNT& v : s.vertices) hi = std::max(hi, v.position.y);
  EXPECT_NEAR(hi, 50, 1e-4);
}

TEST_P(AxesOnEngine, TheArrowsPointAlongXYAndZInTheirColours) {
  axes.fShaftDiameter = 16;  // 8 pixels wide
  axes.LoadContent();
  auto p = draw(XMMatrixIdentity(), [&] { axes.OnRender(); });
  EXPECT_EQ(hueOf(shapetest::at(p, 40, 0)), Hue::Red);
  EXPECT_EQ(hueOf(shapetest::at(p, -40, 0)), Hue::Red);  // the shaft runs through the origin
  EXPECT_EQ(hueOf(shapetest::at(p, 0, 40)), Hue::Green);
  EXPECT_FALSE(shapetest::lit(shapetest::at(p, 40, 40)));
  // After the pass the matrices hold the last block: a quarter turn about X, and the world.
  EXPECT_TRUE(sameMatrix(f4x4(axes.mtxRotate), f4x4(XMMatrixRotationX(1.5707964f)), 0));
  EXPECT_TRUE(sameMatrix(f4x4(axes.mtxTranslate), f4x4(engine->m_World), 0));
  EXPECT_TRUE(sameMatrix(axes.wvpRecord.mObjSRTworld, f4x4(XMMatrixRotationX(1.5707964f) * engine->m_World)));

  // Turned a quarter about Y, +Z comes to the right and +X goes into the screen.
  p = draw(XMMatrixRotationY(XM_PIDIV2), [&] { axes.OnRender(); });
  EXPECT_EQ(hueOf(shapetest::at(p, 40, 0)), Hue::Blue);
  EXPECT_EQ(hueOf(shapetest::at(p, 0, 40)), Hue::Green);

  // Without the own material every arrow has the colour last uploaded at b1 (the blue one).
  axes.bMaterial = 0;
  p = draw(XMMatrixIdentity(), [&] { axes.OnRender(); });
  EXPECT_EQ(hueOf(shapetest::at(p, 40, 0)), Hue::Blue);
  EXPECT_EQ(hueOf(shapetest::at(p, 0, 40)), Hue::Blue);
}

TEST_P(AxesOnEngine, OnRenderTDrawsAllThreeInOneColourAtThePoint) {
  axes.fShaftDiameter = 16;
  axes.LoadContent();
  const XMVECTORF32 yellow = {{{1, 1, 0, 1}}};
  auto p = draw(XMMatrixIdentity(), [&] { axes.OnRenderT(0, 0, 0, yellow); });
  EXPECT_EQ(hueOf(shapetest::at(p, 40, 0)), Hue::Yellow);
  EXPECT_EQ(hueOf(shapetest::at(p, 0, 40)), Hue::Yellow);
  const MeMaterial4CB& m = axes.material.m_mat;
  EXPECT_EQ(m.Emissive.w, 0.0f);
  EXPECT_EQ(m.Ambient.y, 1.0f);
  EXPECT_EQ(m.Specular.z, 0.0f);
  EXPECT_EQ(m.SpecularPower, 20.0f);
  EXPECT_EQ(axes.fColor[1], 1.0f);

  // At (30, 20): the X arrow runs along y = 20, the Y arrow along x = 30, in the engine's world.
  p = draw(XMMatrixTranslation(0, -10, 0), [&] { axes.OnRenderT(30, 30, 0, yellow); });
  EXPECT_EQ(hueOf(shapetest::at(p, -40, 20)), Hue::Yellow);
  EXPECT_EQ(hueOf(shapetest::at(p, 30, -30)), Hue::Yellow);
  EXPECT_FALSE(shapetest::lit(shapetest::at(p, -40, 0)));
}

INSTANTIATE_TEST_SUITE_P(Profiles, AxesOnEngine,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);
