// The hull against scipy.spatial.ConvexHull (qhull) on sensor layouts read from the test
// recordings, a 10-20 set with repeated positions, a geodesic electrode net, random caps and
// degenerate sets (tests/data/ConvexHullGoldens.inc, scripts/make_convex_hull_goldens.py).
#include "outside/common_convex_hull/ConvexHull3D.h"

#include "outside/common_convex_hull/tests/HullChecks.h"
#include "outside/common_convex_hull/tests/data/ConvexHullGoldens.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(ConvexHullGolden, SameCornersAreaAndVolumeAsQhull) {
  for (const hullgolden::Set& set : hullgolden::kSets) {
    SCOPED_TRACE(set.name);
    // As the sensor control fills them: running number and a channel label of its own.
    std::vector<R3> points;
    for (int i = 0; i < set.points; ++i)
      points.push_back(R3{i, set.xyz[3 * i], set.xyz[3 * i + 1], set.xyz[3 * i + 2], 1000 + i});
    std::vector<int> index;
    std::vector<R3> unique;
    ASSERT_EQ(de_duplicateR3(points, index, unique), set.kept);
    for (int i = 0; i < set.points; ++i) {
      // Each input point maps to a record at its position, and that record is the position's first.
      const R3& kept = unique[size_t(index[size_t(i)])];
      EXPECT_TRUE(kept.x == points[i].x && kept.y == points[i].y && kept.z == points[i].z) << "point " << i;
      EXPECT_LE(kept.id, i);
      EXPECT_EQ(kept.lr, 1000 + kept.id);
    }

    std::vector<Tri> tris;
    ASSERT_EQ(NewtonApple_hull_3D(unique, tris), set.facets);
    const hulltest::Measures m = hulltest::checkHull(unique, tris, set.name);
    EXPECT_EQ(m.corners, std::vector<int>(set.corners, set.corners + set.cornerCount));
    EXPECT_NEAR(m.area, set.area, 1e-9 * set.area);
    EXPECT_NEAR(m.volume, set.volume, 1e-9 * set.volume);
    // Through the float record, against the positions as read.
    EXPECT_NEAR(m.area, set.areaAsRead, 1e-6 * set.areaAsRead);
    EXPECT_NEAR(m.volume, set.volumeAsRead, 1e-6 * set.volumeAsRead);
  }
}

}  // namespace
