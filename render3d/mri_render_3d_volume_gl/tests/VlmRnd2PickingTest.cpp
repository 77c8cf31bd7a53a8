// The pick ray walk: through every pixel of a one-voxel-per-pixel view, each pick procedure
// finds the nearest voxel its drawing counterpart shows there (caught in feedback mode).
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Picking.h"

#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace volgltest;

namespace {

class PickingProbe : public CVlmRnd2Picking {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeEdgeNmlLightMkMk;
  using CVlmRnd2Picking::pickAll;
  using CVlmRnd2Picking::pickCubeCrossEdgeGrayscale;
  using CVlmRnd2Picking::pickCubeEdgeGrayscale;
  using CVlmRnd2Picking::pickCubeEdgeNml;
  using CVlmRnd2Picking::pickCubeHide;
  using CVlmRnd2Picking::pickMkMk;
  using CVlmRnd2Picking::pickMksAll;
};

constexpr int kN = 24;

// Mark code (x + 2y + z) % 5 (times 0x1000), grey 1 + (x * y + z) % 50 with a hole of grey
// 0 (below the window 1 .. 4095); selection 8 .. 16 on every axis.
unsigned short word(INT64 x, INT64 y, INT64 z) {
  if ((x + y * z) % 7 == 3) return 0;
  return (unsigned short)((((x + 2 * y + z) % 5) << 12) | (1 + (x * y + z) % 50));
}

class VlmRnd2PickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    target = Target::make(&reason);
    if (!target) GTEST_SKIP() << "no OpenGL context: " << reason;
    fillVolume(volume, kN, kN, kN, word);
    volume.visibleMin3D = 1;
    select.m_nLocX = select.m_nLocY = select.m_nLocZ = 12;
    select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 8;
    volume.set3DSelect(&select);
  }
  void load(int step) {
    volume.rendStepX = volume.rendStepY = volume.rendStepZ = step;
    ASSERT_EQ(r.setVlmRndData(&volume, nullptr, nullptr), 1);
  }
  // For every pixel (x, y) of the volume's extent, the voxel `pick` finds through its centre
  // (z -1 for none).
  std::map<std::pair<int, int>, int> picks(const std::function<int()>& pick) {
    std::map<std::pair<int, int>, int> m;
    for (int x = 0; x < kN; ++x)
      for (int y = 0; y < kN; ++y) {
        EXPECT_EQ(r.setPickRayWindow(x + 0.5, y + 0.5), 1);
        EXPECT_EQ(pick(), 1);
        if (!r.picked) continue;
        EXPECT_EQ(r.pickedX, x);
        EXPECT_EQ(r.pickedY, y);
        m[{x, y}] = int(r.pickedZ);
      }
    return m;
  }
  // The nearest (largest z) voxel of each pixel among the points of a drawing, or among the
  // voxels `keep` accepts.
  static std::map<std::pair<int, int>, int> nearest(const std::vector<Point>& points) {
    std::map<std::pair<int, int>, int> m;
    for (const Point& p : points) {
      auto [it, fresh] = m.insert({{p.x, p.y}, p.z});
      if (!fresh) it->second = std::max(it->second, p.z);
    }
    return m;
  }
  std::map<std::pair<int, int>, int> nearestInner(const std::function<bool(unsigned short)>& keep, int step) const {
    std::vector<Point> points;
    for (int x = 1; x <= kN - 2; x += step)
      for (int y = 1; y <= kN - 2; y += step)
        for (int z = 1; z <= kN - 2; z += step) {
          const unsigned short w = word(x, y, z);
          if ((w & 0x0FFF) >= 1 && keep(w)) points.push_back({x, y, z, 0, 0, 0});
        }
    return nearest(points);
  }

  std::unique_ptr<Target> target;
  CAnaDataqv volume;
  C3DSelectqv select;
  PickingProbe r;
};

// Picking finds exactly what the selection-box drawings show, at steps 1 and 2, and with a
// window of grey 0 .. 30, where the hollowed inside of the shell counts as grey 0 and shows
// through the shell voxels above the window.
TEST_F(VlmRnd2PickingTest, PicksWhatTheBoxDrawingsShow) {
  for (auto [step, minGrey, maxGrey] : {std::tuple{1, 1, 4095}, std::tuple{2, 1, 4095}, std::tuple{1, 0, 30},
                                        std::tuple{2, 0, 30}}) {
    volume.visibleMin3D = minGrey;
    volume.visibleMax3D = maxGrey;
    load(step);
    const std::tuple<const char*, std::function<int()>, std::function<int()>> pairs[] = {
        {"cross", [&] { return r.pickCubeCrossEdgeGrayscale(); }, [&] { return r.drawCubeCenterCrossEdgeGrayScale(); }},
        {"faces", [&] { return r.pickCubeEdgeGrayscale(); }, [&] { return r.drawCubeEdgeGrayScale(); }},
        {"shell", [&] { return r.pickCubeEdgeNml(); }, [&] { return r.drawCubeEdgeNmlLightMkMk(true); }},
    };
    for (const auto& [what, pick, draw] : pairs) {
      const auto drawn = nearest(feedbackPoints(draw));
      ASSERT_FALSE(drawn.empty()) << what;
      EXPECT_EQ(picks(pick), drawn) << what << " at step " << step << " from grey " << minGrey;
    }
  }
}

TEST_F(VlmRnd2PickingTest, PicksTheNearestVoxelOfEachVolumeMode) {
  for (int step : {1, 2}) {
    load(step);
    const std::tuple<const char*, std::function<int()>, std::function<bool(unsigned short)>> cases[] = {
        {"all", [&] { return r.pickAll(); }, [](unsigned short) { return true; }},
        {"mark 2", [&] { return r.pickMkMk(0x2000, true); }, [](unsigned short w) { return (w & 0xF000) == 0x2000; }},
        {"not mark 2", [&] { return r.pickMkMk(0x2000, false); },
         [](unsigned short w) { return (w & 0xF000) != 0x2000; }},
        {"marked", [&] { return r.pickMksAll(true); }, [](unsigned short w) { return w > 0x0FFF; }},
        {"unmarked", [&] { return r.pickMksAll(false); }, [](unsigned short w) { return w <= 0x0FFF; }},
    };
    for (const auto& [what, pick, keep] : cases)
      EXPECT_EQ(picks(pick), nearestInner(keep, step)) << what << " at step " << step;
  }
  // Outside the box 8 .. 16, bounds counting as inside.
  load(1);
  std::vector<Point> outside;
  for (int x = 1; x <= kN - 2; ++x)
    for (int y = 1; y <= kN - 2; ++y)
      for (int z = 1; z <= kN - 2; ++z)
        if ((word(x, y, z) & 0x0FFF) >= 1 && !(x >= 8 && x <= 16 && y >= 8 && y <= 16 && z >= 8 && z <= 16))
          outside.push_back({x, y, z, 0, 0, 0});
  EXPECT_EQ(picks([&] { return r.pickCubeHide(); }), nearest(outside));
}

// An oblique ray enters the grid from outside and stops at the first voxel in the window.
TEST_F(VlmRnd2PickingTest, ObliqueRayStopsAtTheFirstVoxelInTheWindow) {
  CAnaDataqv v;
  fillVolume(v, 8, 8, 8, [](INT64 x, INT64 y, INT64 z) { return (unsigned short)(x == 5 && y == 3 && z == 4 ? 900 : 0); });
  v.visibleMin3D = 1;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  const double origin[3] = {-5, 3, 4 - 10.0 / 3}, direction[3] = {3, 0, 1};  // through (5, 3, 4)
  r.setPickRay(origin, direction);
  EXPECT_EQ(r.pickAll(), 1);
  ASSERT_TRUE(r.picked);
  EXPECT_EQ(std::make_tuple(r.pickedX, r.pickedY, r.pickedZ), std::make_tuple(INT64(5), INT64(3), INT64(4)));
  const double away[3] = {-3, 0, -1};  // the ray points away: nothing behind its origin counts
  r.setPickRay(origin, away);
  EXPECT_EQ(r.pickAll(), 1);
  EXPECT_FALSE(r.picked);
}

// A ray without a direction meets nothing and ends at once, also when it starts in a voxel
// outside the window.
TEST_F(VlmRnd2PickingTest, ARayWithoutADirectionPicksNothing) {
  CAnaDataqv v;
  fillVolume(v, 8, 8, 8, [](INT64 x, INT64, INT64) { return (unsigned short)(x == 6 ? 900 : 0); });
  v.visibleMin3D = 1;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  const double origin[3] = {3, 3, 3}, none[3] = {0, 0, 0};
  r.setPickRay(origin, none);
  EXPECT_EQ(r.pickAll(), 1);
  EXPECT_FALSE(r.picked);
  // The hit point lies on the ray inside the voxel found.
  const double along[3] = {1, 0, 0};
  r.setPickRay(origin, along);
  EXPECT_EQ(r.pickAll(), 1);
  ASSERT_TRUE(r.picked);
  EXPECT_EQ(r.pickedX, 6);
  EXPECT_GT(r.pickedPoint[0], 5.5);
  EXPECT_LT(r.pickedPoint[0], 6.5);
  EXPECT_EQ(r.pickedPoint[1], 3);
  EXPECT_EQ(r.pickedPoint[2], 3);
}

TEST_F(VlmRnd2PickingTest, BoxModesRefuseWithoutASelection) {
  volume.set3DSelect(nullptr);
  load(1);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(r.pickCubeEdgeGrayscale(), 0);
  EXPECT_EQ(r.pickCubeEdgeNml(), 0);
  EXPECT_EQ(r.pickCubeHide(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  r.displayMode = 21;
  EXPECT_EQ(r.pickCubeCrossEdgeGrayscale(), 0);
  EXPECT_EQ(r.displayMode, 100u);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("3DSelectqv is not initialized \n"));
}

}  // namespace
