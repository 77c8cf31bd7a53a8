// The selection box: its twelve edges from the bounds and the edge width, its material from the
// box colour, the edges made again only on change, and the outline drawn on an EGL engine.
#include "render3d/d3d_11/ShapeTqvSelector3D.h"

#include "render3d/d3d_11/tests/ShapePixelScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DirectX;
using shapetest::origin;
using shapetest::turned;

namespace {

TEST(CShapeTqvSelector3D, DefaultsAndTheMaterialFromTheBoxColour) {
  CShapeTqvSelector3D s;
  EXPECT_EQ(s.nSelectColor, 0x007D7D7Du);
  EXPECT_EQ(s.fEdgeDiameter, 10.0f);
  EXPECT_EQ(s.dXmin, -135.0);
  EXPECT_EQ(s.dYmax, 144.5);
  EXPECT_EQ(s.dZmin, -148.0);
  const MeMaterial4CB& m = s.material.m_mat;
  EXPECT_FLOAT_EQ(m.Ambient.x, 0.48828125f);
  EXPECT_FLOAT_EQ(m.Specular.z, 0.48828125f);
  EXPECT_FLOAT_EQ(m.Diffuse.w, 1.0f);
  EXPECT_FLOAT_EQ(m.Emissive.w, 0.0f);
  EXPECT_FLOAT_EQ(m.SpecularPower, 20.0f);

  // Red in the low byte, divided by 256.
  EXPECT_EQ(s.initMaterialColorDAS(0x00FF0000), 0);
  EXPECT_EQ(s.nSelectColor, 0x00FF0000u);
  EXPECT_FLOAT_EQ(m.Diffuse.x, 0.0f);
  EXPECT_FLOAT_EQ(m.Diffuse.y, 0.0f);
  EXPECT_FLOAT_EQ(m.Diffuse.z, 0.99609375f);
  EXPECT_FLOAT_EQ(m.Ambient.w, 1.0f);
  EXPECT_EQ(m.nColorEnhance, 0);
  EXPECT_EQ(m.bUseTexture, 0);

  // Nothing to draw with: refused.
  EXPECT_EQ(s.loadContent(), E_FAIL);
  EXPECT_EQ(s.onRender(), E_FAIL);
  EXPECT_EQ(s.makeSelect(), 0);
  EXPECT_FALSE(s.edgeMesh[0]);
}

class Selector3D : public shapetest::PixelScene {};

TEST_P(Selector3D, TwelveEdgesFromTheBoundsAlongTheBoxAndRemadeOnlyOnChange) {
  init();
  CShapeTqvSelector3D s;
  shapetest::bind(s, *engine);
  ASSERT_EQ(s.makeSelectLines(-20, 20, -15, 15, -10, 10), 0);
  // Edge i from `from` to `to`, as the corners of the box table say.
  struct Edge {
    float from[3], to[3];
  };
  const Edge edges[12] = {
      {{-20, -15, 10}, {20, -15, 10}},  {{20, -15, 10}, {20, 15, 10}},   {{20, 15, 10}, {-20, 15, 10}},
      {{-20, 15, 10}, {-20, -15, 10}},  {{-20, -15, -10}, {20, -15, -10}}, {{20, -15, -10}, {20, 15, -10}},
      {{20, 15, -10}, {-20, 15, -10}},  {{-20, 15, -10}, {-20, -15, -10}}, {{-20, 15, -10}, {-20, 15, 10}},
      {{20, 15, -10}, {20, 15, 10}},    {{-20, -15, -10}, {-20, -15, 10}}, {{20, -15, -10}, {20, -15, 10}},
  };
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const Edge& e = edges[i];
    ASSERT_TRUE(s.edgeMesh[i]);
    EXPECT_TRUE(s.edgeMesh[i]->hasVtx());
    const XMFLOAT3 mid = origin(s.edgeTranslate[i]);
    EXPECT_NEAR(mid.x, (e.from[0] + e.to[0]) / 2, 1e-4);
    EXPECT_NEAR(mid.y, (e.from[1] + e.to[1]) / 2, 1e-4);
    EXPECT_NEAR(mid.z, (e.from[2] + e.to[2]) / 2, 1e-4);  // the faces' edges are lifted by 0.0001 in z
    float d[3] = {e.to[0] - e.from[0], e.to[1] - e.from[1], e.to[2] - e.from[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const XMFLOAT3 y = turned(s.edgeRotate[i], 0, 1, 0);
    EXPECT_NEAR(y.x, d[0] / length, 1e-4);
    EXPECT_NEAR(y.y, d[1] / length, 1e-4);
    EXPECT_NEAR(y.z, d[2] / length, 1e-4);
  }
  EXPECT_EQ(s.nShapeKind, kShapeNone);

  // The same box and width again, at every frame as the region selector does: nothing is made.
  const CMeshTqv* first[12];
  for (int i = 0; i < 12; ++i) first[i] = s.edgeMesh[i].get();
  ASSERT_EQ(s.loadContent(), 0);
  const ID3D11VertexShader* shader = s.vertexShader.Get();
  ASSERT_TRUE(shader);
  for (int frame = 0; frame < 2; ++frame) {
    s.setSelectXYZ(-20, 20, -15, 15, -10, 10);
    EXPECT_EQ(s.makeSelect(), 0);
    EXPECT_EQ(s.loadContent(), 0);
  }
  EXPECT_EQ(s.vertexShader.Get(), shader);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.edgeMesh[i].get(), first[i]) << i;

  // Another width, or another box, makes them again.
  s.fEdgeDiameter = 4;
  s.makeSelect();
  for (int i = 0; i < 12; ++i) EXPECT_NE(s.edgeMesh[i].get(), first[i]) << i;
  s.makeSelectLines(-20, 21, -15, 15, -10, 10);
  EXPECT_NEAR(origin(s.edgeTranslate[0]).x, 0.5f, 1e-5);
}

// Making an edge returns the selector's last creation result and leaves it as it was; a
// too-short edge gives 0.
TEST_P(Selector3D, AnEdgeReturnsTheSelectorsLastCreationResult) {
  init();
  struct Open : CShapeTqvSelector3D {
    using CShapeTqvSelector3D::bs00LineCylindCrsDot;
  } s;
  shapetest::bind(s, *engine);
  s.hrLast = E_OUTOFMEMORY;
  EXPECT_EQ(s.bs00LineCylindCrsDot(0, 0, 0, 0, 10, 0, 0, 3), E_OUTOFMEMORY);
  EXPECT_TRUE(s.edgeMesh[3]);
  EXPECT_EQ(s.hrLast, E_OUTOFMEMORY);
  EXPECT_EQ(s.bs00LineCylindCrsDot(0, 0, 0, 0, 0, 1e-39f, 0, 4), 0);
  EXPECT_EQ(s.hrLast, E_OUTOFMEMORY);
}

TEST_P(Selector3D, FlatBoxesGiveLiftedEdgesAndTooShortEdgesStayEmpty) {
  init();
  CShapeTqvSelector3D s;
  shapetest::bind(s, *engine);
  // x min = x max: the edges along x are 0.0001 long, along +z (the lift).
  s.makeSelectLines(5, 5, -15, 15, -10, 10);
  for (int i : {0, 2, 4, 6}) {
    ASSERT_TRUE(s.edgeMesh[i]) << i;
    const XMFLOAT3 y = turned(s.edgeRotate[i], 0, 1, 0);
    EXPECT_NEAR(y.z, 1.0f, 1e-5) << i;
  }
  // z min = z max: the edges along z are 0.0001 long, lifted the same way.
  s.makeSelectLines(-20, 20, -15, 15, 3, 3);
  for (int i = 8; i < 12; ++i) {
    ASSERT_TRUE(s.edgeMesh[i]) << i;
    EXPECT_NEAR(turned(s.edgeRotate[i], 0, 1, 0).z, 1.0f, 1e-5) << i;
    EXPECT_NEAR(origin(s.edgeTranslate[i]).z, 3.00005f, 1e-5) << i;
  }
  // A box whose z extent is below FLT_MIN, collapsed in x and y: the four edges along z are too
  // short and stay empty; the others are lifted.
  CShapeTqvSelector3D t;
  shapetest::bind(t, *engine);
  t.makeSelectLines(0, 0, 0, 0, 0, 1e-39);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(t.edgeMesh[i]) << i;
  for (int i = 8; i < 12; ++i) EXPECT_FALSE(t.edgeMesh[i]) << i;
  // A short edge keeps what an earlier make gave it.
  s.makeSelectLines(0, 0, 0, 0, 0, 1e-39);
  for (int i = 8; i < 12; ++i) EXPECT_TRUE(s.edgeMesh[i]) << i;
  beginFrame();
  ASSERT_EQ(t.loadContent(), 0);
  EXPECT_EQ(t.onRender(), 0);  // the empty edges are skipped
}

TEST_P(Selector3D, OnRenderDrawsTheStoredOutlineInTheBoxColour) {
  beginFrame();
  CShapeTqvSelector3D s;
  shapetest::bind(s, *engine);
  s.fEdgeDiameter = 2;
  s.nSelectColor = 0x000000FF;  // red
  s.setSelectXYZ(-20, 20, -15, 15, -10, 10);
  ASSERT_EQ(s.loadContent(), 0);
  EXPECT_FLOAT_EQ(s.material.m_mat.Diffuse.x, 255 / 256.0f);
  EXPECT_EQ(s.nSelectColor, 0x000000FFu);
  ASSERT_EQ(s.onRender(), 0);
  readBack();
  for (auto [x, y] : {std::pair{0, -16}, {0, 14}, {-21, 0}, {19, 0}, {-21, -16}}) {
    EXPECT_TRUE(drawn(x, y)) << x << ", " << y;
    EXPECT_GT(red(at(x, y)), 0);
    EXPECT_EQ(green(at(x, y)), 0);
    EXPECT_EQ(blue(at(x, y)), 0);
  }
  for (auto [x, y] : {std::pair{0, 0}, {10, 5}, {-23, 0}, {0, 17}}) EXPECT_FALSE(drawn(x, y)) << x << ", " << y;
  // After the last edge the shape's matrices hold its values.
  EXPECT_NEAR(origin(s.mtxTranslate).x, 20.0f, 1e-4);

  // A new box that is only stored still draws the old one.
  beginFrame();
  s.setSelectXYZ(-5, 5, -5, 5, -5, 5);
  ASSERT_EQ(s.onRender(), 0);
  readBack();
  EXPECT_TRUE(drawn(0, -16));
  EXPECT_FALSE(drawn(0, -6));
  beginFrame();
  s.loadContent();
  s.onRender();
  readBack();
  EXPECT_FALSE(drawn(0, -16));
  EXPECT_TRUE(drawn(0, -6));

  // Resources of another device are not drawn with.
  s.deviceMade = nullptr;
  EXPECT_EQ(s.onRender(), E_FAIL);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Selector3D,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
