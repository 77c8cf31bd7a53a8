/*
 * Checks the ray tests for triangles and boxes in three ways: tables of cases with exact answers,
 * a comparison with GLM, and seeded rays compared with stored reference results. The seeded tests
 * draw their geometry again from a SplitMix generator, so the order and ranges of the draws must
 * stay in step with the stored tables. That geometry stays in integers until the grid helper turns
 * it into vectors. Distances are in units of the ray's direction, which need not have length 1.
 */
#include "dxmath/DirectXCollision.h"
#include "dxmath/tests/SplitMix.h"

#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtx/intersect.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace DirectX;

namespace {

#include "data/RayGoldens.inc"

// The seeded rays of scripts/make_dxmath_ray_goldens.py, drawn in the same order: integers,
// turned into coordinates by the exact factor 2^-18.
using RayFixture = dxmathtest::SplitMix;

// The integers drawn below stay under 2^24 in magnitude, so the conversion to float is exact and
// the power of two only shifts the exponent: 131072 becomes 0.5.
XMVECTOR grid(const int64_t (&p)[3]) {
  const float k = 1.0f / float(1 << 18);
  return XMVectorSet(float(p[0]) * k, float(p[1]) * k, float(p[2]) * k, 0.0f);
}

struct Ray {
  XMVECTOR origin, direction;
};

struct TriangleCase {
  const char* name;
  XMVECTOR origin, direction;
  bool hit;
  // Compared exactly, and on a miss as well, where it must be 0.
  float dist;
};

// With legs of length 4 on the axes, a point of the plane has u = x / 4 and v = y / 4, so (1, 1)
// lies at u = v = 0.25 and (2, 2) on the edge u + v = 1.
const XMVECTOR kA = XMVectorSet(0, 0, 0, 0);
const XMVECTOR kB = XMVectorSet(4, 0, 0, 0);
const XMVECTOR kC = XMVectorSet(0, 4, 0, 0);

}  // namespace

TEST(TriangleTests, ExactCasesOfTheTwoSidedRayTest) {
  // The triangle (0,0,0), (4,0,0), (0,4,0) in the plane z = 0; small integers keep every
  // product exact, so edges and corners are decided exactly.
  const TriangleCase cases[] = {
      {"front face", XMVectorSet(1, 1, -2, 0), XMVectorSet(0, 0, 1, 0), true, 2.0f},
      {"back face counts too", XMVectorSet(1, 1, 3, 0), XMVectorSet(0, 0, -1, 0), true, 3.0f},
      {"slanted", XMVectorSet(-1, 1, -2, 0), XMVectorSet(1, 0, 1, 0), true, 2.0f},
      {"distance in units of the direction", XMVectorSet(1, 1, -2, 0), XMVectorSet(0, 0, 4, 0), true, 0.5f},
      {"triangle behind the origin", XMVectorSet(1, 1, 2, 0), XMVectorSet(0, 0, 1, 0), false, 0.0f},
      {"behind, back face", XMVectorSet(1, 1, -2, 0), XMVectorSet(0, 0, -1, 0), false, 0.0f},
      {"origin on the triangle", XMVectorSet(1, 1, 0, 0), XMVectorSet(0, 0, 1, 0), true, 0.0f},
      {"edge u = 0", XMVectorSet(0, 2, -1, 0), XMVectorSet(0, 0, 1, 0), true, 1.0f},
      {"edge v = 0", XMVectorSet(2, 0, -1, 0), XMVectorSet(0, 0, 1, 0), true, 1.0f},
      {"edge u + v = 1", XMVectorSet(2, 2, -1, 0), XMVectorSet(0, 0, 1, 0), true, 1.0f},
      {"edge u + v = 1 from the other side", XMVectorSet(2, 2, 1, 0), XMVectorSet(0, 0, -1, 0), true, 1.0f},
      {"edge u = 0 from the other side", XMVectorSet(0, 2, 1, 0), XMVectorSet(0, 0, -1, 0), true, 1.0f},
      {"edge v = 0 from the other side", XMVectorSet(2, 0, 1, 0), XMVectorSet(0, 0, -1, 0), true, 1.0f},
      {"corner", XMVectorSet(4, 0, -5, 0), XMVectorSet(0, 0, 1, 0), true, 5.0f},
      {"corner from the other side", XMVectorSet(0, 4, 2, 0), XMVectorSet(0, 0, -1, 0), true, 2.0f},
      {"just outside the hypotenuse", XMVectorSet(2, 2.0001f, -1, 0), XMVectorSet(0, 0, 1, 0), false, 0.0f},
      {"outside beyond a corner", XMVectorSet(-1, -1, -1, 0), XMVectorSet(0, 0, 1, 0), false, 0.0f},
      {"parallel above the plane", XMVectorSet(1, 1, 1, 0), XMVectorSet(1, 0, 0, 0), false, 0.0f},
      {"parallel inside the plane", XMVectorSet(-1, 1, 0, 0), XMVectorSet(1, 0, 0, 0), false, 0.0f},
      {"zero direction", XMVectorSet(1, 1, -1, 0), XMVectorZero(), false, 0.0f},
      {"w of the inputs is ignored", XMVectorSet(1, 1, -2, 7), XMVectorSet(0, 0, 1, -3), true, 2.0f},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a miss that left the distance unwritten would fail the second check.
    float dist = -1.0f;
    EXPECT_EQ(TriangleTests::Intersects(c.origin, c.direction, kA, kB, kC, dist), c.hit) << c.name;
    EXPECT_EQ(dist, c.dist) << c.name;
  }
}

TEST(TriangleTests, DegenerateTrianglesNeverHit) {
  // The ray crosses z = 0 at (1, 0, 0), which lies on the segments that the last two cases
  // collapse to. Their miss therefore comes from the zero determinant, not from the ray's
  // position.
  const XMVECTOR o = XMVectorSet(1, 0, -1, 0), d = XMVectorSet(0, 0, 1, 0);
  const struct {
    const char* name;
    XMVECTOR a, b, c;
  } cases[] = {
      {"a point", kA, kA, kA},
      {"two equal corners", kA, kB, kB},
      {"collinear corners", kA, XMVectorSet(1, 0, 0, 0), XMVectorSet(3, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    float dist = -1.0f;
    EXPECT_FALSE(TriangleTests::Intersects(o, d, c.a, c.b, c.c, dist)) << c.name;
    EXPECT_EQ(dist, 0.0f) << c.name;
  }
}

TEST(TriangleTests, OnlyADeterminantBelow1e20CountsAsParallel) {
  // Triangles of edge 2^-20 and 2^-40 (exact), hit through their inside along +z: the
  // determinant is the product of the edges, 2^-40 (about 9e-13, still a hit) and 2^-80
  // (about 8e-25, taken as parallel).
  for (const int e : {20, 40})
    for (const float side : {-1.0f, 1.0f}) {  // both signs of the determinant
      // ldexp yields an exact power of two, so the determinant is exact too.
      const float edge = std::ldexp(1.0f, -e);
      float dist = -1.0f;
      // Starting at z = side and moving by -side reaches the plane at distance 1 from either side,
      // and edge / 4 on both axes is u = v = 0.25, well inside.
      const bool hit = TriangleTests::Intersects(XMVectorSet(edge / 4, edge / 4, side, 0), XMVectorSet(0, 0, -side, 0),
                                                 kA, XMVectorSet(edge, 0, 0, 0), XMVectorSet(0, edge, 0, 0), dist);
      EXPECT_EQ(hit, e == 20) << e << " " << side;
      EXPECT_EQ(dist, e == 20 ? 1.0f : 0.0f) << e << " " << side;
    }
}

TEST(TriangleTests, AgreesWithGlmExceptBehindTheOrigin) {
  // GLM's test (double here) reports a hit at a negative distance where ours reports none;
  // in front of the origin both give the same distance.
  const glm::dvec3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
  // GLM also returns barycentric coordinates; only its distance is compared.
  glm::dvec2 bary;
  double glmDist = 0.0;
  ASSERT_TRUE(glm::intersectRayTriangle(glm::dvec3(1, 1, 2), glm::dvec3(0, 0, 1), a, b, c, bary, glmDist));
  // The plane z = 0 lies two direction lengths behind the origin at z = 2.
  EXPECT_EQ(glmDist, -2.0);
  float dist = 0.0f;
  EXPECT_FALSE(TriangleTests::Intersects(XMVectorSet(1, 1, 2, 0), XMVectorSet(0, 0, 1, 0), kA, kB, kC, dist));

  // At distance 3 this ray reaches (1.6, 0.8, 0), which is u = 0.4 and v = 0.2.
  ASSERT_TRUE(glm::intersectRayTriangle(glm::dvec3(1, 0.5, 3), glm::dvec3(0.2, 0.1, -1), a, b, c, bary, glmDist));
  ASSERT_TRUE(TriangleTests::Intersects(XMVectorSet(1, 0.5f, 3, 0), XMVectorSet(0.2f, 0.1f, -1, 0), kA, kB, kC, dist));
  // 0.2f and 0.1f are not the doubles given to GLM, so the two distances may differ by rounding.
  EXPECT_NEAR(dist, glmDist, 1e-6);
}

// Each ray is built backwards from a chosen point of the triangle's plane, so its distance is a
// known integer.
TEST(TriangleTests, MatchesNumpyOnSeededRays) {
  // Adding, dropping or reordering a draw would shift all later rays away from their reference
  // characters.
  RayFixture rng(54001);
  // The table is stored in pieces; joined, character i belongs to ray i.
  const std::string golden = [] {
    std::string all;
    for (const char* line : kTriangleRayGoldens) all += line;
    return all;
  }();
  ASSERT_EQ(golden.size(), 100000u);
  int compared = 0, hits = 0, misses = 0, wrong = 0;
  double worst = 0.0;
  for (size_t i = 0; i < golden.size(); ++i) {
    int64_t v0[3], e1[3], e2[3], d[3];
    rng.point(-(1 << 18), 1 << 18, v0);
    rng.point(-1024, 1024, e1);
    rng.point(-1024, 1024, e2);
    int64_t a, b;
    // About 60 of 100 rays aim at a point inside the triangle or on its edge. The weights a and b
    // count in 256ths of the edges.
    if (rng.integer(0, 99) < 60) {
      a = rng.integer(0, 256);
      b = rng.integer(0, 256);
      // A point in the far half of the parallelogram is folded back into the triangle: (200, 100)
      // has the sum 300 and becomes (56, 156) with the sum 212.
      if (a + b > 256) {
        a = 256 - a;
        b = 256 - b;
      }
    } else {
      // These weights run from -0.25 to 1.25, so the points fall on both sides of the edges.
      a = rng.integer(-64, 320);
      b = rng.integer(-64, 320);
    }
    rng.point(-(1 << 17), 1 << 17, d);
    const int64_t m = rng.integer(1, 3);
    const bool behind = rng.integer(0, 3) == 0;
    int64_t p1[3], p2[3], origin[3];
    for (int k = 0; k < 3; ++k) {
      // The real edges are 256 times e1 and e2, so weights in 256ths need no division and the
      // target below is an exact integer point.
      p1[k] = v0[k] + 256 * e1[k];
      p2[k] = v0[k] + 256 * e2[k];
      const int64_t target = v0[k] + a * e1[k] + b * e2[k];
      // Going back m steps of d puts the hit at distance m. With behind set, the target lies at
      // -m, which must count as a miss.
      origin[k] = target + (behind ? m : -m) * d[k];
    }
    const char want = golden[i];
    // Skipped only after all draws of this ray, so that the generator stays in step.
    if (want == '?') continue;
    float dist = -1.0f;
    const bool hit = TriangleTests::Intersects(grid(origin), grid(d), grid(v0), grid(p1), grid(p2), dist);
    ++compared;
    // '0' stands for a miss, and another digit for a hit at that distance.
    if (hit != (want != '0')) {
      // Only the first ten disagreements are printed; the total is checked after the loop.
      if (++wrong <= 10) ADD_FAILURE() << "ray " << i << ": hit " << hit << ", NumPy '" << want << "'";
      continue;
    }
    if (hit) {
      ++hits;
      // Single-precision rounding of the dot products relative to the determinant: about
      // FLT_EPSILON (|s| + |e1| + |e2|)^2 |d| / |det|, at least 1e-5 of the distance.
      double sn = 0, e1n = 0, e2n = 0, dn = 0, n[3];
      for (int k = 0; k < 3; ++k) {
        sn += double(origin[k] - v0[k]) * double(origin[k] - v0[k]);
        // 65536 is 256 squared, the factor between the stored and the real squared edge length.
        // The determinant below carries it for the product of both edges.
        e1n += 65536.0 * double(e1[k] * e1[k]);
        e2n += 65536.0 * double(e2[k] * e2[k]);
        dn += double(d[k]) * double(d[k]);
      }
      // The cross product is taken in integers, so the reference determinant does not suffer from
      // cancellation here.
      n[0] = double(e1[1] * e2[2] - e1[2] * e2[1]);
      n[1] = double(e1[2] * e2[0] - e1[0] * e2[2]);
      n[2] = double(e1[0] * e2[1] - e1[1] * e2[0]);
      const double det = 65536.0 * std::fabs(n[0] * double(d[0]) + n[1] * double(d[1]) + n[2] * double(d[2]));
      const double cond = std::pow(std::sqrt(sn) + std::sqrt(e1n) + std::sqrt(e2n), 2) * std::sqrt(dn) / det;
      const int distance = want - '0';
      const double err = std::fabs(dist - distance) / distance;
      // Kept as a share of the tolerance, so a value above 1 would mean a failed ray.
      worst = std::max(worst, err / std::max(1e-5, FLT_EPSILON * cond));
      EXPECT_LE(err, std::max(1e-5, FLT_EPSILON * cond)) << "ray " << i << ", condition " << cond;
    } else {
      ++misses;
      EXPECT_EQ(dist, 0.0f) << "ray " << i;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The fixture must exercise both outcomes on nearly all rays.
  EXPECT_GT(compared, 97000);
  EXPECT_GT(hits, 45000);
  EXPECT_GT(misses, 45000);
  RecordProperty("worst_distance_error_over_tolerance", std::to_string(worst));
}

TEST(BoundingBox, CreateFromPointsTakesMinimumAndMaximum) {
  BoundingBox box;
  EXPECT_EQ(box.Extents.x, 1.0f);
  // Neither point is the lower corner in all axes. In x, 4 and -2 give the centre 1 and the half
  // size 3.
  BoundingBox::CreateFromPoints(box, XMVectorSet(4, -2, 10, 0), XMVectorSet(-2, 6, 0, 0));
  EXPECT_EQ(box.Center.x, 1.0f);
  EXPECT_EQ(box.Center.y, 2.0f);
  EXPECT_EQ(box.Center.z, 5.0f);
  EXPECT_EQ(box.Extents.x, 3.0f);
  EXPECT_EQ(box.Extents.y, 4.0f);
  EXPECT_EQ(box.Extents.z, 5.0f);
}

TEST(BoundingBox, ExactCasesOfTheSlabTest) {
  // The box [-1, 1] x [-2, 2] x [0, 4].
  BoundingBox box;
  BoundingBox::CreateFromPoints(box, XMVectorSet(-1, -2, 0, 0), XMVectorSet(1, 2, 4, 0));
  const struct {
    const char* name;
    XMVECTOR origin, direction;
    bool hit;
    // Entry distance: from z = 10 along -2 the face z = 4 is met at (10 - 4) / 2 = 3. From inside
    // it is negative, as the entry face lies behind the origin.
    float dist;
  } cases[] = {
      {"straight in", XMVectorSet(0, 0, -3, 0), XMVectorSet(0, 0, 1, 0), true, 3.0f},
      {"from the far side", XMVectorSet(0, 0, 10, 0), XMVectorSet(0, 0, -2, 0), true, 3.0f},
      {"slanted through a face", XMVectorSet(-3, 0, 1, 0), XMVectorSet(1, 0.5f, 0, 0), true, 2.0f},
      {"box behind the origin", XMVectorSet(0, 0, 6, 0), XMVectorSet(0, 0, 1, 0), false, 0.0f},
      {"origin inside: negative entry", XMVectorSet(0, 0, 1, 0), XMVectorSet(0, 0, 1, 0), true, -1.0f},
      {"origin on the exit face", XMVectorSet(0, 0, 4, 0), XMVectorSet(0, 0, 1, 0), true, -4.0f},
      {"passing beside", XMVectorSet(2, 0, -3, 0), XMVectorSet(0, 0, 1, 0), false, 0.0f},
      {"grazing an edge", XMVectorSet(-3, 2, 2, 0), XMVectorSet(1, 0, 0, 0), true, 2.0f},
      {"missing a corner", XMVectorSet(-3, 0, -1, 0), XMVectorSet(1, 0, 0.2f, 0), false, 0.0f},
      {"parallel, outside its slab", XMVectorSet(0, 3, -3, 0), XMVectorSet(0, 0, 1, 0), false, 0.0f},
      {"parallel, on the slab's upper face", XMVectorSet(1, 0, -3, 0), XMVectorSet(0, 0, 1, 0), true, 3.0f},
      {"parallel, on the slab's lower face", XMVectorSet(0, -2, -3, 0), XMVectorSet(0, 0, 1, 0), true, 3.0f},
      // Leaving the x slab at once, but |1e-21| counts as parallel, and on the face is inside.
      {"below the parallel epsilon", XMVectorSet(1, 0, -3, 0), XMVectorSet(1e-21f, 0, 1, 0), true, 3.0f},
  };
  for (const auto& c : cases) {
    // -1 would not do as a marker here, since one case expects it.
    float dist = -99.0f;
    EXPECT_EQ(box.Intersects(c.origin, c.direction, dist), c.hit) << c.name;
    EXPECT_EQ(dist, c.dist) << c.name;
  }
  // A zero direction inside the box meets it everywhere; the entry is the lowest float.
  float dist = 0.0f;
  EXPECT_TRUE(box.Intersects(XMVectorSet(0, 0, 1, 0), XMVectorZero(), dist));
  EXPECT_EQ(dist, -FLT_MAX);
  // With no direction all three axes count as parallel, and z = 5 is outside the slab 0..4.
  EXPECT_FALSE(box.Intersects(XMVectorSet(0, 0, 5, 0), XMVectorZero(), dist));
}

TEST(BoundingBox, MatchesNumpyOnSeededRays) {
  RayFixture rng(54002);
  int hits = 0, misses = 0, insides = 0;
  for (size_t i = 0; i < std::size(kBoxRayGoldens); ++i) {
    int64_t c1[3], c2[3], lo[3], hi[3], origin[3], target[3], d[3];
    rng.point(-(1 << 18), 1 << 18, c1);
    rng.point(-(1 << 18), 1 << 18, c2);
    for (int k = 0; k < 3; ++k) {
      // The sorted corners only place the origin and the target; the box itself is built from the
      // unsorted pair.
      lo[k] = std::min(c1[k], c2[k]);
      hi[k] = std::max(c1[k], c2[k]);
    }
    // About one ray in ten starts inside the box, which gives the negative entries counted below.
    if (rng.integer(0, 9) == 0) {
      for (int k = 0; k < 3; ++k) origin[k] = rng.integer(lo[k], hi[k]);
    } else {
      rng.point(-(1 << 19), 1 << 19, origin);
    }
    // The target range is the box widened by a quarter on each side, for example -100..500 for
    // 0..400, so some rays pass close by.
    for (int k = 0; k < 3; ++k) target[k] = rng.integer(lo[k] - (hi[k] - lo[k]) / 4, hi[k] + (hi[k] - lo[k]) / 4);
    for (int k = 0; k < 3; ++k) d[k] = target[k] - origin[k];
    // About a quarter of the rays are turned round to point away from their target.
    if (rng.integer(0, 3) == 0)
      for (int64_t& c : d) c = -c;
    // Zeroing one or two components exercises the parallel branch. How many numbers are drawn
    // depends on the branch taken, so it must stay as it is.
    const int64_t flat = rng.integer(0, 7);
    if (flat == 0) {
      d[rng.integer(0, 2)] = 0;
    } else if (flat == 1) {
      const int64_t keep = rng.integer(0, 2);
      for (int k = 0; k < 3; ++k)
        if (k != keep) d[k] = 0;
    }
    const std::string want = kBoxRayGoldens[i];
    if (want == "?") continue;
    BoundingBox box;
    BoundingBox::CreateFromPoints(box, grid(c1), grid(c2));
    float dist = -99.0f;
    const bool hit = box.Intersects(grid(origin), grid(d), dist);
    if (want == "miss") {
      ++misses;
      EXPECT_FALSE(hit) << "ray " << i;
      EXPECT_EQ(dist, 0.0f) << "ray " << i;
    } else {
      ++hits;
      // The number follows a prefix of four characters.
      const double enter = std::strtod(want.c_str() + 4, nullptr);
      insides += enter < 0;
      EXPECT_TRUE(hit) << "ray " << i;
      // Absolute up to a distance of 1 and relative beyond it: an entry at 50 may be off by 5e-5.
      EXPECT_NEAR(dist, enter, 1e-6 * std::max(1.0, std::fabs(enter))) << "ray " << i;
    }
  }
  // Guards against a table that leaves one of the outcomes nearly untested.
  EXPECT_GT(hits, 1000);
  EXPECT_GT(misses, 1000);
  EXPECT_GT(insides, 100);
}
