// The selection-box procedures: which voxels the centre cross, the box faces and the lit shell
// emit (caught in feedback mode), their colours, and their refusals.
#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"

#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace volgltest;

namespace {

using Voxel = std::tuple<int, int, int>;

std::set<Voxel> voxelsOf(const std::vector<Point>& points) {
  std::set<Voxel> s;
  for (const Point& p : points) s.insert({p.x, p.y, p.z});
  return s;
}

// A 40^3 volume of grey 1000 with a selection of size 10 about (25, 25, 25): the box 20 .. 30.
class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    target = Target::make(&reason);
    if (!target) GTEST_SKIP() << "no OpenGL context: " << reason;
    fillVolume(volume, 40, 40, 40, [](INT64, INT64, INT64) { return 1000; });
    select.m_nLocX = select.m_nLocY = select.m_nLocZ = 25;
    select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 10;
    volume.set3DSelect(&select);
  }
  void load() { ASSERT_EQ(r.setVlmRndData(&volume, nullptr, nullptr), 1); }
  std::vector<Point> draw(int (Probe::*procedure)(), int* result = nullptr) {
    return feedbackPoints([&] { return (r.*procedure)(); }, result);
  }

  std::unique_ptr<Target> target;
  CAnaDataqv volume;
  C3DSelectqv select;
  Probe r;
};

TEST_F(BoxTest, EveryProcedureRefusesWithoutASelection) {
  volume.set3DSelect(nullptr);
  load();
  const std::pair<const char*, std::function<int()>> procedures[] = {
      {"cross", [&] { return r.drawCubeCenterCrossEdgeGrayScale(); }},
      {"cross dipole", [&] { return r.drawCubeCenterCrossEdgeGrayScaleDipole(); }},
      {"cross sam", [&] { return r.drawCubeCenterCrossEdgeGrayScaleSAM(); }},
      {"faces", [&] { return r.drawCubeEdgeGrayScale(); }},
      {"faces dipole", [&] { return r.drawCubeEdgeGrayScaleDipole(); }},
      {"faces sam", [&] { return r.drawCubeEdgeGrayScaleSAM(); }},
      {"shell", [&] { return r.drawCubeEdgeNmlLightMkMk(false); }},
      {"shell marks", [&] { return r.drawCubeEdgeNmlLightMkMk(true); }},
      {"shell dipole", [&] { return r.drawCubeEdgeNmlMergeDpl(); }},
      {"shell sam", [&] { return r.drawCubeEdgeNmlMergeSAM(); }},
  };
  for (const auto& [what, procedure] : procedures) {
    r.displayMode = 21;
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    EXPECT_TRUE(feedbackPoints(procedure, &result).empty()) << what;
    EXPECT_EQ(result, 0) << what;
    EXPECT_EQ(r.displayMode, 100u) << what;
    ASSERT_EQ(boxes.count(), 1u) << what;
    EXPECT_EQ(boxes.last(), CString("3DSelectqv is not initialized \n")) << what;
  }
}

TEST_F(BoxTest, FacesIncludeBothBoundsInEveryProcedure) {
  load();
  for (auto procedure : {&Probe::drawCubeEdgeGrayScale, &Probe::drawCubeEdgeGrayScaleDipole,
                         &Probe::drawCubeEdgeGrayScaleSAM}) {
    int result = 0;
    const std::vector<Point> points = draw(procedure, &result);
    EXPECT_EQ(result, 1);
    const std::set<Voxel> s = voxelsOf(points);
    EXPECT_EQ(s.size(), points.size());
    // x faces at 20, 21 and 30 with y, z strictly inside (3 * 9 * 9); y faces with x in 22 .. 29
    // (3 * 8 * 9); z faces with x and y in 22 .. 29 (3 * 8 * 8).
    EXPECT_EQ(points.size(), 243u + 216u + 192u);
    for (Voxel v : {Voxel{20, 25, 25}, Voxel{21, 25, 25}, Voxel{30, 25, 25}, Voxel{25, 30, 25}, Voxel{25, 25, 30},
                    Voxel{25, 21, 25}, Voxel{29, 29, 30}})
      EXPECT_EQ(s.count(v), 1u) << std::get<0>(v) << "," << std::get<1>(v) << "," << std::get<2>(v);
    // Not on a face, on an edge of the box, or outside it.
    for (Voxel v : {Voxel{22, 25, 25}, Voxel{29, 25, 25}, Voxel{20, 20, 25}, Voxel{30, 30, 25}, Voxel{31, 25, 25}})
      EXPECT_EQ(s.count(v), 0u) << std::get<0>(v) << "," << std::get<1>(v) << "," << std::get<2>(v);
    // The grey level as colour: no dipole or source image is there to merge.
    EXPECT_NEAR(points.front().r, 1000.0 / 4096, 1.0 / 255);
  }
}

TEST_F(BoxTest, FacesAtStepThreeKeepTheHighFaces) {
  volume.rendStepX = volume.rendStepY = volume.rendStepZ = 3;
  load();
  const std::set<Voxel> s = voxelsOf(draw(&Probe::drawCubeEdgeGrayScaleDipole));
  // Samples 20, 23, 26, 29: the low face within one step of 20, the high face at the last
  // sample below 30.
  std::set<int> xFaces;
  for (const auto& [x, y, z] : s)
    if (y == 26 && z == 26) xFaces.insert(x);
  EXPECT_EQ(xFaces, (std::set<int>{20, 23, 29}));
  for (const auto& [x, y, z] : s) {
    EXPECT_EQ((x - 20) % 3, 0);
    EXPECT_EQ((z - 20) % 3, 0);
  }
}

TEST_F(BoxTest, FacesStopAtTheLastVoxel) {
  select.m_nLocX = 38;  // the box reaches past the volume: x 33 .. 40
  load();
  int result = 0;
  const std::vector<Point> points = draw(&Probe::drawCubeEdgeGrayScale, &result);
  EXPECT_EQ(result, 1);
  ASSERT_FALSE(points.empty());
  for (const Point& p : points) EXPECT_LE(p.x, 39);
}

TEST_F(BoxTest, CentreCrossDrawsTheThreePlanesInTheWindow) {
  fillVolume(volume, 16, 16, 16, [](INT64, INT64, INT64 z) { return z == 7 ? 3000 : 1000; });
  volume.visibleMax3D = 2000;
  select.m_nLocX = 5;
  select.m_nLocY = 6;
  select.m_nLocZ = 7;
  load();
  for (auto procedure : {&Probe::drawCubeCenterCrossEdgeGrayScale, &Probe::drawCubeCenterCrossEdgeGrayScaleDipole,
                         &Probe::drawCubeCenterCrossEdgeGrayScaleSAM}) {
    int result = 0;
    const std::vector<Point> points = draw(procedure, &result);
    EXPECT_EQ(result, 1);
    // The plane z = 7 is outside the window: the planes x = 5 and y = 6 on 15 slices.
    EXPECT_EQ(points.size(), 15u * 31u);
    for (const Point& p : points) {
      EXPECT_TRUE(p.x == 5 || p.y == 6);
      EXPECT_NE(p.z, 7);
    }
  }
  volume.visibleMax3D = 4095;
  volume.rendStepX = 2;
  load();
  // No sampled x is 5: the planes y = 6 and z = 7 on 8 sampled slices of x.
  EXPECT_EQ(draw(&Probe::drawCubeCenterCrossEdgeGrayScale).size(), 8u * 31u);
}

// The box's location is in its own resolution units (millimetres here): with voxels of 2 mm the
// planes run through voxels 5 and 6 (10 and 12 mm), not through voxels 10 and 12.
TEST_F(BoxTest, CentreCrossRunsThroughTheBoxCentreForVoxelsOfAnySize) {
  fillVolume(volume, 16, 16, 16, [](INT64, INT64, INT64) { return 1000; });
  volume.spaceX = volume.spaceY = volume.spaceZ = 2.0;
  select.m_nLocX = 10;
  select.m_nLocY = 12;
  select.m_nLocZ = 40;  // past the volume: no z plane
  load();
  INT64 cx = 0, cy = 0, cz = 0;
  ASSERT_EQ(volume.get3DSelectCentre(cx, cy, cz), 1);
  EXPECT_EQ(cx, 5);
  EXPECT_EQ(cy, 6);
  EXPECT_EQ(cz, 20);
  const std::vector<Point> points = draw(&Probe::drawCubeCenterCrossEdgeGrayScale);
  EXPECT_EQ(points.size(), 16u * 31u);
  for (const Point& p : points) EXPECT_TRUE(p.x == 10 || p.y == 12) << p.x << " " << p.y << " " << p.z;
}

TEST_F(BoxTest, ShellRefusesASmallSelection) {
  select.m_nSizeY = 5;
  load();
  for (auto procedure : {&Probe::drawCubeEdgeNmlMergeDpl, &Probe::drawCubeEdgeNmlMergeSAM}) {
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    EXPECT_TRUE(draw(procedure, &result).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes.last(), CString("The selected region is too small!"));
  }
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(r.drawCubeEdgeNmlLightMkMk(true), 0);
  EXPECT_EQ(boxes.last(), CString("The selected region is too small!"));
}

TEST_F(BoxTest, ShellIsHollowedToThreeSamples) {
  volume.visibleMin3D = 1;  // the hollowed core has grey 0
  // Half the box below the normal threshold, and marks on one plane.
  fillVolume(volume, 40, 40, 40, [](INT64 x, INT64, INT64 z) {
    return (unsigned short)((z < 25 ? 1000 : 2000) | (x == 20 ? 0x1000 : 0));
  });
  volume.visibleMin3D = 1;
  volume.rawVtxNmls.normalThreshold = 1500;
  struct Case {
    const char* what;
    int steps[3];
    size_t count;
  } cases[] = {
      // 11 samples per axis, bounds included; the core of 5^3 hollowed.
      {"step 1", {1, 1, 1}, 11u * 11 * 11 - 5 * 5 * 5},
      // 6 samples along x: nothing hollowed.
      {"step 2 in x", {2, 1, 1}, 6u * 11 * 11},
      // 4 samples (0, 3, 6, 9 from the low bound) per axis.
      {"step 3", {3, 3, 3}, 4u * 4 * 4},
  };
  for (const Case& c : cases) {
    volume.rendStepX = c.steps[0];
    volume.rendStepY = c.steps[1];
    volume.rendStepZ = c.steps[2];
    load();
    const std::vector<Point> all = feedbackPoints([&] { return r.drawCubeEdgeNmlLightMkMk(true); });
    EXPECT_EQ(all.size(), c.count) << c.what;
    EXPECT_EQ(voxelsOf(all).size(), all.size()) << c.what;
    const std::vector<Point> merged = feedbackPoints([&] { return r.drawCubeEdgeNmlMergeSAM(); });
    EXPECT_EQ(merged.size(), c.count) << c.what;
    // Above the threshold only: the samples with z >= 25.
    size_t above = 0;
    for (const Point& p : all) above += p.z >= 25;
    const std::vector<Point> lit = feedbackPoints([&] { return r.drawCubeEdgeNmlLightMkMk(false); });
    EXPECT_EQ(lit.size(), above) << c.what;
    for (const Point& p : lit) EXPECT_GE(p.z, 25) << c.what;
  }
  // Colour by mark: mark 1 in its colour (red), the rest in the basic colour (black).
  volume.rendStepX = volume.rendStepY = volume.rendStepZ = 1;
  load();
  for (const Point& p : feedbackPoints([&] { return r.drawCubeEdgeNmlLightMkMk(true); })) {
    if (p.x == 20)
      EXPECT_FLOAT_EQ(p.r, 255.0f / 256) << p.y << "," << p.z;
    else
      EXPECT_EQ(p.r, 0.0f);
  }
}

TEST_F(BoxTest, MergedShellBaseColourFromTheSelectionOrTheEmission) {
  select.m_clrNonSelect = 0x804020;
  load();
  ASSERT_EQ(r.drawCubeEdgeNmlMergeDpl(), 1);
  EXPECT_EQ(r.baseColor[0], 0x20 / 256.0f);
  EXPECT_EQ(r.baseColor[1], 0x40 / 256.0f);
  EXPECT_EQ(r.baseColor[2], 0x80 / 256.0f);
  load();
  r.emissionSwitch = 1;
  r.material.emission = CGrgba(0.1, 0.2, 0.3, 1.0);
  ASSERT_EQ(r.drawCubeEdgeNmlMergeSAM(), 1);
  EXPECT_EQ(r.baseColor[0], 0.1f);
  EXPECT_EQ(r.baseColor[2], 0.3f);
  // The merged points carry it as emission.
  float got[4];
  glGetMaterialfv(GL_FRONT, GL_EMISSION, got);
  EXPECT_EQ(got[1], 0.2f);
}

// Lit by a light along +x, the shell's border normals point out of the box: the middle of the
// high x face faces the light, the middle of the low x face turns away from it.
TEST_F(BoxTest, ShellNormalsPointOutOfTheBox) {
  volume.visibleMin3D = 1;
  load();
  const float off[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, alongX[4] = {1, 0, 0, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, off);
  glLightfv(GL_LIGHT0, GL_AMBIENT, off);
  glLightfv(GL_LIGHT0, GL_SPECULAR, off);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_POSITION, alongX);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glDisable(GL_COLOR_MATERIAL);
  const std::vector<Point> points = feedbackPoints([&] { return r.drawCubeEdgeNmlLightMkMk(false); });
  glDisable(GL_LIGHTING);
  int seen = 0;
  for (const Point& p : points) {
    if (p.y != 25 || p.z != 25) continue;
    if (p.x == 30) {
      EXPECT_NEAR(p.r, 0.8f, 1e-5);  // the default diffuse 0.8, the normal along +x
      ++seen;
    }
    if (p.x == 20) {
      EXPECT_EQ(p.r, 0.0f);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 2);
}

}  // namespace
