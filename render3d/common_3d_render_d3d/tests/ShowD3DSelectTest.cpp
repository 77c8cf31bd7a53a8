// The selection overlays: defaults and colours, the refusals, the box of a selection (half sizes
// in floating point, times the resolution) drawn as its outline in the box colour, the box from
// six bounds, and the sphere placed by its own translation with the engine's world left alone.
#include "render3d/common_3d_render_d3d/ShowD3DSelect.h"

#include "render3d/common_3d_render_d3d/tests/FiducialScene.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace DirectX;
using shapetest::origin;

namespace {

C3DSelectqv selection(INT64 x, INT64 y, INT64 z, INT64 nx, INT64 ny, INT64 nz, double rx = 1, double ry = 1,
                      double rz = 1) {
  C3DSelectqv s;
  s.m_nLocX = x;
  s.m_nLocY = y;
  s.m_nLocZ = z;
  s.m_nSizeX = nx;
  s.m_nSizeY = ny;
  s.m_nSizeZ = nz;
  s.m_dResX = rx;
  s.m_dResY = ry;
  s.m_dResZ = rz;
  return s;
}

bool isIdentity(FXMMATRIX m) {
  XMFLOAT4X4 a, b;
  XMStoreFloat4x4(&a, m);
  XMStoreFloat4x4(&b, XMMatrixIdentity());
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(CShowD3DSelect, DefaultsColoursAndRelease) {
  CShowD3DSelectqv s;
  EXPECT_FLOAT_EQ(s.material.m_mat.Ambient.x, 0.6f);
  EXPECT_FLOAT_EQ(s.material.m_mat.Diffuse.y, 0.6f);
  EXPECT_FLOAT_EQ(s.material.m_mat.Specular.z, 0.6f);
  EXPECT_FLOAT_EQ(s.material.m_mat.SpecularPower, 90.0f);
  EXPECT_EQ(s.m_dSizeValue, 2.0);
  EXPECT_FALSE(s.m_pM3Dqv);
  EXPECT_FALSE(s.m_p3DSelect);
  EXPECT_FALSE(s.m_pSphere);

  // Both colour setters set the box colour, which loading the content turns into the material.
  s.initMaterialColorRef(0x000000FF);
  EXPECT_EQ(s.nSelectColor, 0x000000FFu);
  EXPECT_FLOAT_EQ(s.material.m_mat.Diffuse.x, 255 / 256.0f);
  EXPECT_FLOAT_EQ(s.material.m_mat.SpecularPower, 20.0f);
  s.initMaterialColorD3D(0xFF2040C0);  // alpha, red 0x20, green 0x40, blue 0xC0
  EXPECT_EQ(s.nSelectColor, 0x00C04020u);
  EXPECT_FLOAT_EQ(s.material.m_mat.Diffuse.x, 0x20 / 256.0f);
  EXPECT_FLOAT_EQ(s.material.m_mat.Diffuse.z, 0xC0 / 256.0f);

  s.setRotateTranslate(1, 2, 3, 10, 20, 30, 1);
  s.mtxScale = XMMatrixScaling(2, 2, 2);
  EXPECT_EQ(s.releaseAll(), 1);
  EXPECT_TRUE(isIdentity(s.mtxRotate));
  EXPECT_TRUE(isIdentity(s.mtxTranslate));
  EXPECT_TRUE(isIdentity(s.mtxScale));
}

TEST(CShowD3DSelect, RefusalsWithoutSelectionBoundsOrEngine) {
  CShowD3DSelectqv s;
  double bounds[6] = {-1, 1, -1, 1, -1, 1};
  C3DSelectqv shown = selection(0, 0, 0, 4, 4, 4);
  C3DSelectqv hidden = shown;
  hidden.m_bShown = 0;
  EXPECT_EQ(s.drawSelect(nullptr, nullptr), 0);
  EXPECT_EQ(s.drawSelectSphere(nullptr, nullptr), 0);
  EXPECT_EQ(s.drawSelect(&hidden, nullptr), 0);
  EXPECT_EQ(s.drawSelect(&shown, nullptr), 0);  // stored, but no engine
  EXPECT_EQ(s.m_p3DSelect, &shown);
  EXPECT_EQ(s.drawSelectSphere(&shown, nullptr), 0);
  EXPECT_EQ(s.drawSelectROI(6, bounds, nullptr), 0);
  EXPECT_EQ(s.drawSelectROI(5, bounds, nullptr), 0);
  EXPECT_EQ(s.drawSelectROISphere(6, nullptr, nullptr), 0);
  EXPECT_FALSE(s.engine);
  EXPECT_FALSE(s.m_pSphere);
}

class ShowSelect : public fidtest::FiducialScene {
 protected:
  void expectBox(const CShapeTqvSelector3D& s, std::initializer_list<double> box) {
    const double got[6] = {s.dXmin, s.dXmax, s.dYmin, s.dYmax, s.dZmin, s.dZmax};
    int k = 0;
    for (double v : box) EXPECT_DOUBLE_EQ(got[k++], v) << k;
  }
};

TEST_P(ShowSelect, TheBoxOfASelection) {
  struct Case {
    const char* name;
    C3DSelectqv select;
    std::initializer_list<double> box;
  };
  const Case cases[] = {
      {"size 4", selection(10, 20, 30, 4, 4, 4), {8, 12, 18, 22, 28, 32}},
      {"odd size: halves not truncated", selection(10, 20, 30, 5, 5, 5), {7.5, 12.5, 17.5, 22.5, 27.5, 32.5}},
      {"resolution per axis", selection(-2, 0, 7, 3, 4, 5, 2, 0.5, 1.5), {-7, -1, -1, 1, 6.75, 14.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CShowD3DSelectqv s;
    C3DSelectqv select = c.select;
    EXPECT_EQ(s.drawSelect(&select, engine.get()), 0);
    expectBox(s, c.box);
    EXPECT_EQ(s.engine, engine.get());
    EXPECT_EQ(s.light, &engine->m_light);
    EXPECT_EQ(s.camera, &engine->m_worldViewProj);
    EXPECT_TRUE(s.edgeMesh[0]);
  }
}

TEST_P(ShowSelect, TheOutlineInTheBoxColour) {
  CShowD3DSelectqv s;
  s.fEdgeDiameter = 2;
  s.initMaterialColorRef(0x000000FF);
  C3DSelectqv select = selection(0, 0, 0, 40, 30, 20);
  ASSERT_EQ(s.drawSelect(&select, engine.get()), 0);
  readBack();
  for (auto [x, y] : {std::pair{0, -16}, {0, 14}, {-21, 0}, {19, 0}, {-21, -16}}) {
    EXPECT_TRUE(inColour(at(x, y), kRed)) << x << ", " << y << ": " << red(at(x, y)) << " " << green(at(x, y));
  }
  for (auto [x, y] : {std::pair{0, 0}, {10, 5}, {-23, 0}, {0, 17}}) EXPECT_FALSE(drawn(x, y)) << x << ", " << y;

  // Later frames use the stored selection and engine; a selection not shown is not drawn.
  beginFrame();
  ASSERT_EQ(s.drawSelect(nullptr, nullptr), 0);
  readBack();
  EXPECT_TRUE(drawn(0, -16));
  select.m_bShown = 0;
  beginFrame();
  EXPECT_EQ(s.drawSelect(nullptr, nullptr), 0);
  readBack();
  EXPECT_EQ(drawnCount(), 0);
}

TEST_P(ShowSelect, TheBoxFromSixBoundsIsMadeButNotDrawn) {
  CShowD3DSelectqv s;
  s.fEdgeDiameter = 2;
  double bounds[6] = {-20, 20, -15, 15, -10, 10};
  EXPECT_EQ(s.drawSelectROI(5, bounds, engine.get()), 0);
  EXPECT_FALSE(s.engine);
  EXPECT_EQ(s.drawSelectROI(6, bounds, engine.get()), 0);
  expectBox(s, {-20, 20, -15, 15, -10, 10});
  readBack();
  EXPECT_EQ(drawnCount(), 0);
  beginFrame();
  ASSERT_EQ(s.onRender(), 0);
  readBack();
  EXPECT_TRUE(drawn(0, -16));
  EXPECT_FALSE(drawn(0, 0));
}

// The sphere is placed by its own translation: the engine's world and its arc ball's matrix stay
// as they were, and a second call in the same frame does not move it again.
TEST_P(ShowSelect, TheSphereAboutTheBoxCentre) {
  CShowD3DSelectqv s;
  const XMFLOAT4X4 arcBall = *engine->m_worldViewProj.m_arcBall.getWorldMtxRT();
  const XMMATRIX world = engine->m_World;
  double bounds[6] = {-5, 7, -4, 8, -3, 9};  // centre (1, 2, 3), extents 12
  ASSERT_EQ(s.drawSelectROISphere(6, bounds, engine.get()), 1);
  ASSERT_TRUE(s.m_pSphere);
  const CShapeTqv* sphere = s.m_pSphere.get();
  ASSERT_EQ(s.drawSelectROISphere(6, bounds, nullptr), 1);
  EXPECT_EQ(s.m_pSphere.get(), sphere);  // the same diameter: not made again
  EXPECT_EQ(sphere->nShapeKind, kShapeSphere);
  EXPECT_EQ(sphere->engine, engine.get());
  EXPECT_EQ(sphere->camera, &engine->m_worldViewProj);
  EXPECT_EQ(sphere->light, &engine->m_light);
  const XMFLOAT3 c = origin(sphere->mtxTranslate);
  EXPECT_FLOAT_EQ(c.x, 1);
  EXPECT_FLOAT_EQ(c.y, 2);
  EXPECT_FLOAT_EQ(c.z, 3);
  EXPECT_EQ(std::memcmp(engine->m_worldViewProj.m_arcBall.getWorldMtxRT(), &arcBall, sizeof arcBall), 0);
  EXPECT_EQ(std::memcmp(&engine->m_World, &world, sizeof world), 0);
  EXPECT_FALSE(s.edgeMesh[0]);  // the selector itself is not made

  // Another size makes a new sphere; the owner draws it at the centre, diameter 24 * 3 / 6.
  double wide[6] = {-2, 22, -7, 17, -12, 12};
  ASSERT_EQ(s.drawSelectROISphere(6, wide, nullptr), 1);
  s.m_pSphere->OnRender();
  readBack();
  EXPECT_TRUE(drawn(10, 5));
  EXPECT_TRUE(drawn(10 - 5, 5));
  EXPECT_TRUE(drawn(10 + 4, 5));
  EXPECT_FALSE(drawn(10 + 7, 5));
  EXPECT_FALSE(drawn(0, 0));

  // From a selection: the centre and the mean extent / 2.
  C3DSelectqv select = selection(10, 20, 30, 4, 6, 8);
  ASSERT_EQ(s.drawSelectSphere(&select, nullptr), 1);
  const XMFLOAT3 at = origin(s.m_pSphere->mtxTranslate);
  EXPECT_FLOAT_EQ(at.x, 10);
  EXPECT_FLOAT_EQ(at.y, 20);
  EXPECT_FLOAT_EQ(at.z, 30);
  EXPECT_EQ(s.m_p3DSelect, &select);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShowSelect,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
