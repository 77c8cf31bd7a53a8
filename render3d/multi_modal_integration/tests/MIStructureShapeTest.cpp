// Head-shape point set: fields, MRI <-> head switch and outlier removal.
#include "render3d/multi_modal_integration/MIStructure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using S = CMIStructureqv;

TEST(MIStructureShape, DefaultsAndFields) {
  S s;
  EXPECT_EQ(s.getNumPoints(), 0);
  EXPECT_EQ(s.getCoordinates(), S::HEAD);
  EXPECT_EQ(s.getSurfaceType(), S::UNDEFINED);
  EXPECT_EQ(s.getVersion(), S::SHAPE_VERSION_2);
  EXPECT_FALSE(s.hasFidPoints());
  s.setFidPoints({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  EXPECT_TRUE(s.hasFidPoints());
  EXPECT_TRUE(s.fidPointsMatch({1, 2, 3}, {4, 5, 6}, {7, 8, 9}));
  EXPECT_FALSE(s.fidPointsMatch({1, 2, 3}, {4, 5, 6 + 1e-12}, {7, 8, 9}));
  s.setMRIName(CString("Case01"));
  EXPECT_TRUE(s.namesMatch(CString("Case01")));
  EXPECT_FALSE(s.namesMatch(CString("case01")));
  EXPECT_TRUE(s.readHeadShapeFiles(CString("x.shape")));
  EXPECT_FALSE(s.hasFidPoints());
  EXPECT_TRUE(s.saveHeadShapeFile(CString("x.shape")));

  const struct {
    int type;
    const char* name;
  } names[] = {{0, "UNDEFINED"}, {1, "SCALP"}, {2, "CORTICAL_HULL"}, {3, "SKULL"}, {7, "UNDEFINED"}, {-1, "UNDEFINED"}};
  for (const auto& n : names) EXPECT_EQ(S::getSurfaceTypeName(S::ShapeSurfaceType(n.type)), CString(n.name)) << n.type;
  EXPECT_STREQ(S::ShapeCoordinateSystem[0], "MRI");
  EXPECT_STREQ(S::ShapeCoordinateSystem[1], "HEAD");
}

TEST(MIStructureShape, CopyAppendAndEquality) {
  S s;
  const std::vector<CPoint3Du> a{{1, 0, 0}, {0, 1, 0}};
  s.copyData(a, true);
  s.copyData(a, false);
  EXPECT_EQ(s.getNumPoints(), 4);
  s.copyData(s.getShapeData(), false);  // appending its own points
  EXPECT_EQ(s.getNumPoints(), 8);
  EXPECT_EQ(s.getShapeData()[7].y, 1.0);
  std::vector<CPoint3Du> out;
  s.makeDataCopy(out);
  EXPECT_EQ(out.size(), 8u);
  S t(s);
  t.deleteHeadShapeData();
  EXPECT_EQ(s.getNumPoints(), 8);  // the copy owns its points
  EXPECT_TRUE(s == s);
  EXPECT_THROW((void)(s == t), std::logic_error);
  try {
    (void)(s == t);
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Not implemented");
  }
}

TEST(MIStructureShape, CoordinateSwitchUsesTheFrameInMillimetresAndRoundTrips) {
  // Landmarks in voxels of a 0.94 x 0.94 x 1.5 mm grid. In mm the nasion lies straight ahead
  // of the ear midpoint at (100, 150, 120) - (0, 150, 90); in voxels it does not.
  const double dx = double(0.94f), dz = double(1.5f);  // the sizes reach the conversion as float
  const CPoint3Du nasion{100 / dx, 150 / dx, 120 / dz};
  S s;
  s.setDimensions(dx, dx, dz);
  s.setFidPoints(nasion, {0, 70 / dx, 90 / dz}, {0, 230 / dx, 90 / dz});
  s.setCoordinates(S::MRI);  // no points yet: only the system changes
  const std::vector<CPoint3Du> pts{nasion, {10, 20, 30}, {50, 60, 70}};
  s.copyData(pts, true);
  s.setCoordinates(S::MRI);  // already MRI: nothing happens
  EXPECT_EQ(s.getShapeData()[1].x, 10.0);
  s.setCoordinates(S::HEAD);
  EXPECT_EQ(s.getCoordinates(), S::HEAD);
  const CPoint3Du nas = s.getShapeData()[0];
  EXPECT_NEAR(nas.x, std::hypot(100.0, 30.0), 1e-9);
  EXPECT_NEAR(nas.y, 0, 1e-9);
  EXPECT_NEAR(nas.z, 0, 1e-9);
  s.setCoordinates(S::MRI);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(s.getShapeData()[i].x, pts[i].x, 1e-9);
    EXPECT_NEAR(s.getShapeData()[i].y, pts[i].y, 1e-9);
    EXPECT_NEAR(s.getShapeData()[i].z, pts[i].z, 1e-9);
  }
}

TEST(MIStructureShape, CoordinateSwitchWithoutLandmarksOnlyChangesTheSystem) {
  S s;
  s.copyData({{1, 2, 3}}, true);
  s.setDimensions(1, 1, 1);
  s.setCoordinates(S::MRI);
  EXPECT_EQ(s.getCoordinates(), S::MRI);
  EXPECT_EQ(s.getShapeData()[0].z, 3.0);
}

std::vector<CPoint3Du> sphereCap(int n, double r, double noise, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> g(-noise, noise);
  std::vector<CPoint3Du> pts;
  // A regular angle grid, so that many points sit on the same angles (cell borders of a
  // binned test) and at the extreme angles.
  for (int i = 0; i < n; ++i) {
    const double theta = (i % 10) * 0.15, phi = (i / 10) * 2 * std::numbers::pi / (n / 10);
    const double rr = r + (noise > 0 ? g(gen) : 0.0);
    pts.push_back({5 + rr * std::sin(theta) * std::cos(phi), -3 + rr * std::sin(theta) * std::sin(phi), 40 + rr * std::cos(theta)});
  }
  return pts;
}

int gProgressCalls = 0;
std::vector<int> gSteps;
void progress(void* caller, void* step) {
  ++gProgressCalls;
  EXPECT_EQ(caller, &gProgressCalls);
  gSteps.push_back(*static_cast<int32_t*>(step));
}

TEST(MIStructureShape, OutlierRemovalDropsFarPointsAndKeepsTheSurface) {
  std::vector<CPoint3Du> pts = sphereCap(400, 85, 0.5, 3);
  const size_t surface = pts.size();
  pts.insert(pts.begin() + 17, CPoint3Du{5, -3, 40 + 130});      // far outside
  pts.insert(pts.begin() + 200, CPoint3Du{5 + 20, -3, 40 + 10});  // deep inside
  pts.push_back({5 + 60, -3 + 60, 40 + 60});                      // 104 from the centre
  S s;
  s.copyData(pts, true);
  gProgressCalls = 0;
  gSteps.clear();
  s.removeOutliers(progress, &gProgressCalls);
  EXPECT_EQ(size_t(s.getNumPoints()), surface);
  for (const CPoint3Du& p : s.getShapeData())
    EXPECT_NEAR(std::sqrt((p.x - 5) * (p.x - 5) + (p.y + 3) * (p.y + 3) + (p.z - 40) * (p.z - 40)), 85, 3);
  ASSERT_GE(gSteps.size(), 2u);
  EXPECT_EQ(gSteps.front(), 36);
  EXPECT_EQ(gSteps.back(), -1);

  // A noise-free surface keeps every point, border and extreme angles included; no progress
  // function is called when none is given.
  S clean;
  clean.copyData(sphereCap(400, 85, 0.0, 1), true);
  gProgressCalls = 0;
  clean.removeOutliers(nullptr, nullptr);
  EXPECT_EQ(clean.getNumPoints(), 400);
  EXPECT_EQ(gProgressCalls, 0);

  // Too few points to judge: all kept.
  S few;
  few.copyData({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {50, 50, 50}}, true);
  few.removeOutliers(nullptr, nullptr);
  EXPECT_EQ(few.getNumPoints(), 4);
}

}  // namespace
