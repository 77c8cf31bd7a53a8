// The source network drawn on EGL with the lights off, so a pixel shows the emission its
// material takes: one scene unit a pixel, x to the right and y up on a 64 x 48 frame.
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"

#include "render3d/d3d_11/tests/ShapePixelScene.h"
#include "render3d/source_coherence_show_3d_d3d/tests/SrcNetFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using srcnettest::addItem;

namespace {

class SrcNetPixels : public shapetest::PixelScene {
 protected:
  void SetUp() override {
    shapetest::PixelScene::SetUp();
    if (IsSkipped()) return;
    r.srcCohFace = &set;
    r.showHubs = 0;
    r.thresholdPositive = 0.5;
    r.thresholdNegative = -0.5;
    set.linkSize3D = 4.0;
    set.crntSlice = 0;
  }
  void draw() {
    beginFrame();
    for (MeLIGHT11& light : engine->m_light.m_light.meLit) light.bOnOff = 0;
    engine->m_light.setGlobalAmbient(0, 0, 0);
    ASSERT_EQ(r.rendCCSrcFibers(engine.get()), 1);
    readBack();
  }
  // The pixel matches the colour (0..1 channels) to within one step of 8 bits.
  static bool near(std::uint32_t p, const double* rgb) {
    const int want[3] = {int(rgb[0] * 255 + 0.5), int(rgb[1] * 255 + 0.5), int(rgb[2] * 255 + 0.5)};
    return std::abs(red(p) - want[0]) <= 1 && std::abs(green(p) - want[1]) <= 1 && std::abs(blue(p) - want[2]) <= 1;
  }

  CSrcCohFaceqv set;
  CSrcNet3Drenderqv r;
};

TEST_P(SrcNetPixels, AGradedLinkRunsBetweenItsPointsInTheTableColour) {
  addItem(set, {-20, 0, 0}, {20, 0, 0}, {0.9});
  r.gradedColor = 1;
  r.ratioPositive = 0.01;  // entry 40 above the threshold
  draw();
  const double* entry = engine->m_index2Color.rgbaRedYellow[40];
  for (int x : {-18, -10, 0, 10, 18}) EXPECT_TRUE(near(at(x, 0), entry)) << x << ": " << std::hex << at(x, 0);
  for (int x : {-30, 25}) EXPECT_FALSE(drawn(x, 0)) << "beyond the ends: " << x;
  EXPECT_FALSE(drawn(0, 6)) << "4 units wide";
  EXPECT_FALSE(drawn(0, -6));
}

TEST_P(SrcNetPixels, LinksBelowTheThresholdAndHiddenItemsAreNotDrawn) {
  addItem(set, {-20, 10, 0}, {20, 10, 0}, {0.4});  // inside the thresholds
  CSrcCohDataqv* hidden = addItem(set, {-20, -10, 0}, {20, -10, 0}, {0.9});
  hidden->show = false;
  addItem(set, {-20, 0, 0}, {20, 0, 0}, {-0.9});
  // With the lights off only the emission shows: give each sign material one of its own.
  r.linkMaterialPositive.m_mat.Emissive = {1, 0, 0, 1};
  r.linkMaterialNegative.m_mat.Emissive = {0, 0, 1, 1};
  draw();
  EXPECT_FALSE(drawn(0, 10));
  EXPECT_FALSE(drawn(0, -10));
  ASSERT_TRUE(drawn(0, 0));
  EXPECT_EQ(red(at(0, 0)), 0) << "the negative material, not the positive";
  EXPECT_EQ(blue(at(0, 0)), 255);
}

TEST_P(SrcNetPixels, HubsSitAtBothPointsAndOnlyTheCurrentItemWhenAsked) {
  addItem(set, {-20, 12, 0}, {20, 12, 0}, {0.9});
  addItem(set, {-20, -12, 0}, {20, -12, 0}, {0.9});
  set.setCohDataIDCrnt(1);
  set.hubSize3D = 3.0;
  r.showHubs = 1;
  r.showLinks = 0;
  r.lociShapeKind = 0;  // cubes of edge 3
  r.lociMaterial.mapFrgba2Material(0.0f, 1.0f, 0.0f, 1.0f);
  draw();
  for (int x : {-20, 20})
    for (int y : {12, -12}) EXPECT_TRUE(drawn(x, y)) << x << "," << y;
  EXPECT_FALSE(drawn(0, 12)) << "no links";
  EXPECT_GT(green(at(-20, 12)), 200);
  EXPECT_EQ(r.lociRebuild, 0) << "built on the device";

  r.showActiveOnly = 1;
  draw();
  EXPECT_FALSE(drawn(-20, 12)) << "not the current item";
  EXPECT_TRUE(drawn(-20, -12));
  EXPECT_TRUE(drawn(20, -12)) << "x grows to the right";
}

TEST_P(SrcNetPixels, AWeightedArrowGrowsWithTheValue) {
  addItem(set, {-25, 0, 0}, {25, 0, 0}, {2.0});
  set.linkSize3D = 1.0;
  set.linkSizeMax3D = 9.0;
  addItem(set, {0, -25, 0}, {0, -24, 0}, {-2.0});  // sets the range end
  r.sizeLinks = 1;
  r.directLinks = 1;
  r.gradedColor = 1;
  r.ratioPositive = 0.01;
  draw();
  // |2.0| is the range end: the largest thickness, 9 units.
  EXPECT_TRUE(drawn(-5, 3));
  EXPECT_TRUE(drawn(-5, -4));
  EXPECT_FALSE(drawn(-5, 7));
}

INSTANTIATE_TEST_SUITE_P(Profiles, SrcNetPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
