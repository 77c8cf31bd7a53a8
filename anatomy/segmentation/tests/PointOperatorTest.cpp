// The neighbour-gradient darkening pass, against the NumPy goldens of
// scripts/make_segmentation_edit_goldens.py, with its refusals and the symmetric window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "anatomy/segmentation/tests/PointEditFixture.h"
#include "testsupport/TestSupport.h"

namespace {

using Volume = pointedit::Volume<C3DPtBqv>;
using pointedit::applied;

TEST(PointOperator, WatershedMatchesGoldens) {
  for (const auto& c : editgoldens::kWatershed) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " d " << c.distance << " gradient " << c.gradient
                                      << " threshold " << c.threshold << " reduce " << c.lowReduce);
    Volume v(c.volume);
    const std::vector<WORD> expected = applied(v.words(), c.changes);
    EXPECT_EQ(v.points.gradntNeighbWaterShed(c.distance, c.gradient, c.threshold, c.lowReduce, 99), 1);
    EXPECT_EQ(v.words(), expected);
  }
}

TEST(PointOperator, WatershedRefusesAndLeavesTheVolume) {
  struct Row {
    int distance, gradient, threshold, lowReduce;
  };
  Volume v(3);
  const std::vector<WORD> before = v.words();
  const WORD* block = v.ana.get3DPtData();
  for (const Row& r : {Row{0, 10, 100, 3}, Row{1, 0, 100, 3}, Row{1, 10, 0, 3}, Row{1, 10, 100, 0}, Row{-2, 10, 100, 3},
                       Row{1, -1, 100, 3}, Row{1, 10, -5, 3}, Row{1, 10, 100, -3}}) {
    EXPECT_EQ(v.points.gradntNeighbWaterShed(r.distance, r.gradient, r.threshold, r.lowReduce, 0), 0);
    EXPECT_EQ(v.words(), before);
    EXPECT_EQ(v.ana.get3DPtData(), block);
  }
  C3DPtBqv none;
  EXPECT_EQ(none.gradntNeighbWaterShed(1, 10, 100, 3, 0), 0);
  CAnaDataqv empty;
  none.m_pAnaData = &empty;
  EXPECT_EQ(none.gradntNeighbWaterShed(1, 10, 100, 3, 0), 0);
}

// Bright neighbours on the + side only: a window of -d .. d-1 would miss them all.
TEST(PointOperator, WatershedWindowIsSymmetric) {
  const int n = 5;
  std::vector<WORD> w(n * n * n, 10);
  auto at = [&](int x, int y, int z) -> WORD& { return w[static_cast<size_t>((x * n + y) * n + z)]; };
  at(2, 2, 2) = 0x3000 | 10;
  at(3, 2, 2) = at(2, 3, 2) = at(2, 2, 3) = 100;
  at(0, 0, 0) = 0;       // no tissue, no mark: stays 0
  at(4, 4, 4) = 0x1000;  // a mark without grey keeps its mark
  Volume v(n, n, n, w);
  ASSERT_EQ(v.points.gradntNeighbWaterShed(1, 20, 50, 4, 0), 1);
  const std::vector<WORD> out = v.words();
  auto got = [&](int x, int y, int z) { return out[static_cast<size_t>((x * n + y) * n + z)]; };
  EXPECT_EQ(got(2, 2, 2), 0x3000);      // three bright faces take 12 off grey 10: clamped to 0
  EXPECT_EQ(got(3, 2, 2), 100);         // at or above the threshold: unchanged
  EXPECT_EQ(got(0, 2, 2), 10);          // two steps away from every bright voxel at d = 1
  EXPECT_EQ(got(1, 2, 2), 10 - 2 * 4);  // diagonal to two bright voxels (length 1.41 truncates to 1)
  EXPECT_EQ(got(1, 1, 1), 10);          // (2, 2, 3) is at length 2.45 from it
  EXPECT_EQ(got(0, 0, 0), 0);
  EXPECT_EQ(got(4, 4, 4), 0x1000);
}

}  // namespace
