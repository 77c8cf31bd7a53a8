// Deduplication and the hull on sets whose answer is known by construction: repeats, sets with no
// hull, coplanar faces and collinear edges, non-finite points, and random sets in any order.
#include "outside/common_convex_hull/ConvexHull3D.h"

#include "outside/common_convex_hull/tests/HullChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<R3> records(const std::vector<std::array<double, 3>>& xyz) {
  std::vector<R3> p;
  for (size_t i = 0; i < xyz.size(); ++i)
    p.push_back(R3{int(i), float(xyz[i][0]), float(xyz[i][1]), float(xyz[i][2]), int(100 + i)});
  return p;
}

std::vector<R3> grid(int n, double step) {
  std::vector<std::array<double, 3>> xyz;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) xyz.push_back({i * step, j * step, k * step});
  return records(xyz);
}

TEST(DeDuplicateR3, KeepsTheFirstRecordOfEachPosition) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<R3> in = {
      {0, 1, 2, 3, 10}, {1, 4, 5, 6, 11}, {2, 1, 2, 3, 12}, {3, 0.0f, 0, 0, 13},
      {4, -0.0f, 0, 0, 14}, {5, nan, 0, 0, 15}, {6, nan, 0, 0, 16}, {7, 4, 5, 6, 17}, {8, 1, 2, 3.0000002f, 18},
  };
  std::vector<int> index;
  std::vector<R3> out;
  ASSERT_EQ(de_duplicateR3(in, index, out), 6);
  // Kept in input order: the first of (1,2,3), (4,5,6), the zero (signed zeros are one position),
  // both NaN records (a NaN equals nothing) and the point one float step away.
  const int keptIds[] = {0, 1, 3, 5, 6, 8};
  ASSERT_EQ(out.size(), 6u);
  for (size_t k = 0; k < out.size(); ++k) {
    EXPECT_EQ(out[k].id, keptIds[k]);
    EXPECT_EQ(out[k].lr, 10 + keptIds[k]) << "the label follows the record kept";
  }
  EXPECT_EQ(index, (std::vector<int>{0, 1, 0, 2, 2, 3, 4, 1, 5}));
  ASSERT_EQ(de_duplicateR3({}, index, out), 0);
  EXPECT_TRUE(index.empty());
  EXPECT_TRUE(out.empty());
}

TEST(NewtonAppleHull3D, SetsWithoutAVolumeGiveNoTriangles) {
  std::vector<std::array<double, 3>> flat, tilted, line, repeats;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int i = 0; i < 50; ++i) {
    const double s = u(rng), t = u(rng);
    flat.push_back({s, t, 0.25});
    // The plane x + 2y + 3z = 1, tilted against every axis: only float rounding leaves it.
    tilted.push_back({s, t, (1 - s - 2 * t) / 3});
    line.push_back({1 + s, 2 + 2 * s, 3 - s});
    repeats.push_back({0.5, -0.25, 2});
  }
  const struct {
    const char* what;
    std::vector<R3> points;
  } cases[] = {
      {"no point", {}},
      {"three points", records({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})},
      {"one point repeated", records(repeats)},
      {"collinear", records(line)},
      {"flat", records(flat)},
      {"flat to float rounding", records(tilted)},
      {"four finite of them flat", [] {
         auto p = records({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}});
         p[4].z = std::numeric_limits<float>::infinity();
         return p;
       }()},
  };
  for (const auto& c : cases) {
    std::vector<Tri> tris(3);
    EXPECT_EQ(NewtonApple_hull_3D(c.points, tris), 0) << c.what;
    EXPECT_TRUE(tris.empty()) << c.what;
  }
}

// Coplanar faces, collinear edges and repeats: only the true corners are corners, and area and
// volume are exact.
TEST(NewtonAppleHull3D, DegenerateSetsKeepOnlyTheTrueCorners) {
  auto cubeWithRepeats = grid(4, 1.0);
  const auto again = grid(4, 1.0);
  cubeWithRepeats.insert(cubeWithRepeats.end(), again.begin(), again.end());
  auto octahedron = records({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                             // edge midpoints, face centres and the centre
                             {0.5, 0.5, 0}, {-0.5, 0, 0.5}, {0, -0.5, -0.5}, {0.25, 0.25, 0.5}, {0, 0, 0}});
  const struct {
    const char* what;
    std::vector<R3> points;
    std::vector<int> corners;
    double area, volume;
  } cases[] = {
      {"4x4x4 grid", grid(4, 1.0), {0, 3, 12, 15, 48, 51, 60, 63}, 54.0, 27.0},
      {"the grid twice", cubeWithRepeats, {0, 3, 12, 15, 48, 51, 60, 63}, 54.0, 27.0},
      {"octahedron with points on its edges and faces", octahedron, {0, 1, 2, 3, 4, 5}, 4 * std::sqrt(3.0), 4.0 / 3},
  };
  for (const auto& c : cases) {
    std::vector<Tri> tris;
    NewtonApple_hull_3D(c.points, tris);
    const auto m = hulltest::checkHull(c.points, tris, c.what);
    EXPECT_EQ(m.corners, c.corners) << c.what;
    EXPECT_NEAR(m.area, c.area, 1e-12 * c.area) << c.what;
    EXPECT_NEAR(m.volume, c.volume, 1e-12 * c.volume) << c.what;
  }
}

// A cone over points exactly on the plane 3x + 5y + z = 0, with coordinates whose products
// need more bits than double has: the rounded determinant calls many of the face's points
// beyond it, the exact one keeps only the apex and the corners of the face's polygon.
TEST(NewtonAppleHull3D, ExactlyCoplanarPointsOfAFaceAreNoCorners) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int64_t> grid(0, (int64_t(1) << 19) - 1);
  const double step = 0x1p-19;  // x and y in [1, 2) on this step: 20-bit mantissas
  std::vector<std::array<int64_t, 2>> xy;
  std::vector<std::array<double, 3>> xyz;
  for (int i = 0; i < 300; ++i) {
    const int64_t ix = grid(rng) + (int64_t(1) << 19), iy = grid(rng) + (int64_t(1) << 19);
    xy.push_back({ix, iy});
    const double x = double(ix) * step, y = double(iy) * step;
    xyz.push_back({x, y, -(3 * x + 5 * y)});  // exact in float: a multiple of 2^-19 below 16
  }
  xyz.push_back({1.5, 1.5, 10.0});  // the apex, beyond the plane
  auto points = records(xyz);
  for (size_t i = 0; i + 1 < xyz.size(); ++i) ASSERT_EQ(double(points[i].z), xyz[i][2]) << "not on the plane in float";

  // The polygon's corners, by a monotone chain on the integer grid.
  std::vector<int> order(xy.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return xy[size_t(a)] < xy[size_t(b)]; });
  auto turn = [&](int o, int a, int b) {
    const auto &p = xy[size_t(o)], &q = xy[size_t(a)], &r = xy[size_t(b)];
    return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
  };
  std::vector<int> chain;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t base = chain.size();
    for (int i : order) {
      while (chain.size() >= base + 2 && turn(chain[chain.size() - 2], chain.back(), i) <= 0) chain.pop_back();
      chain.push_back(i);
    }
    chain.pop_back();
    std::reverse(order.begin(), order.end());
  }
  std::vector<int> expected(chain.begin(), chain.end());
  expected.push_back(int(xyz.size()) - 1);
  std::sort(expected.begin(), expected.end());

  std::vector<Tri> tris;
  ASSERT_GT(NewtonApple_hull_3D(points, tris), 0);
  const auto m = hulltest::checkHull(points, tris, "cone over a coplanar face");
  EXPECT_EQ(m.corners, expected);
}

TEST(NewtonAppleHull3D, LeavesOutPointsWithoutFiniteCoordinates) {
  auto points = grid(3, 2.0);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  points.insert(points.begin() + 5, R3{90, nan, 1, 1, 0});
  points.push_back(R3{91, 1, -inf, 1, 0});
  std::vector<Tri> tris;
  ASSERT_GT(NewtonApple_hull_3D(points, tris), 0);
  const auto m = hulltest::checkHull(points, tris, "grid with non-finite points");
  EXPECT_EQ(m.corners.size(), 8u);
  EXPECT_TRUE(std::none_of(m.corners.begin(), m.corners.end(), [](int i) { return i == 5 || i == 28; }));
  EXPECT_NEAR(m.volume, 64.0, 1e-12);
}

// The same set in any order has the same hull.
TEST(NewtonAppleHull3D, RandomSetsDoNotDependOnTheOrder) {
  std::mt19937 rng(20261230);
  std::normal_distribution<double> g;
  std::uniform_real_distribution<double> u(0, 1);
  const struct {
    const char* what;
    int n;
    double shell;  // radial spread, relative: 0 puts every point on the sphere
    double height;  // z scale: a small one flattens the set to a slab just thicker than flat
  } cases[] = {{"ball", 400, 1.0, 1.0}, {"sphere", 300, 0.0, 1.0}, {"thin shell", 300, 1e-4, 1.0},
               {"slab", 300, 1.0, 1e-5}};
  for (const auto& c : cases) {
    std::vector<std::array<double, 3>> xyz;
    for (int i = 0; i < c.n; ++i) {
      std::array<double, 3> v{g(rng), g(rng), g(rng)};
      const double r = std::sqrt(hulltest::dot(v, v));
      const double radius = 0.1 * (1 - c.shell * u(rng)) / r;
      xyz.push_back({v[0] * radius, v[1] * radius, v[2] * radius * c.height});
    }
    auto points = records(xyz);
    std::vector<Tri> tris;
    NewtonApple_hull_3D(points, tris);
    const auto m = hulltest::checkHull(points, tris, c.what);
    if (c.shell == 0 && c.height == 1) {
      EXPECT_EQ(m.corners.size(), size_t(c.n)) << "every point of a sphere is a corner";
    }

    std::vector<int> order(points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<R3> shuffled;
    for (int i : order) shuffled.push_back(points[size_t(i)]);
    NewtonApple_hull_3D(shuffled, tris);
    const auto s = hulltest::checkHull(shuffled, tris, std::string(c.what) + " shuffled");
    std::vector<int> back;
    for (int i : s.corners) back.push_back(order[size_t(i)]);
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, m.corners) << c.what;
    EXPECT_NEAR(s.area, m.area, 1e-12 * m.area) << c.what;
    EXPECT_NEAR(s.volume, m.volume, 1e-12 * m.volume) << c.what;
  }
}

}  // namespace
