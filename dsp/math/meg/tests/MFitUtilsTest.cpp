// The simplex, the distance transform and the point-set fits, against numpy and brute force.
#include "dsp/math/meg/MFitUtils.h"

#include "dsp/math/meg/tests/FitFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double bowl(double* x) {
  const double a = x[0] - 3, b = x[1] + 1;
  return a * a + 2 * b * b;
}

double rosenbrock(double* x) {
  const double a = 1 - x[0], b = x[1] - x[0] * x[0];
  return a * a + 100 * b * b;
}

int tCalls = 0;
double countingBowl(double* x) {
  ++tCalls;
  return bowl(x);
}

}  // namespace

TEST(CMFitUtils, IntegerPointHelpers) {
  EXPECT_DOUBLE_EQ(CMFitUtils::GetIPointLength({3, 4, 12}), 13.0);
  const CPoint3Di a{1, 0, 0}, b{0, 1, 0}, c{2, 0, 0}, d{0, 0, 3};
  EXPECT_EQ(CMFitUtils::GetIPointMin(a, b).y, 1);  // a tie goes to the second
  EXPECT_EQ(CMFitUtils::GetIPointMin(c, a).x, 1);
  EXPECT_EQ(CMFitUtils::GetIPointMin(c, d, a, d).x, 1);
}

TEST(CMFitUtils, SimplexFindsTheMinimum) {
  double x[2] = {3 + 10 / std::sqrt(2.0), -1 + 10 / std::sqrt(2.0)};
  double steps[2] = {1, 1};
  EXPECT_TRUE(CMFitUtils::DoSimplexMinimization(2, x, steps, 5000, 1e-6, bowl));
  EXPECT_NEAR(x[0], 3, 1e-2);
  EXPECT_NEAR(x[1], -1, 1e-2);

  double r[2] = {-1.2, 1.0};
  double rs[2] = {0.5, 0.5};
  CMFitUtils::DoSimplexMinimization(2, r, rs, 5000, 1e-12, rosenbrock);
  EXPECT_NEAR(r[0], 1, 1e-4);
  EXPECT_NEAR(r[1], 1, 1e-4);

  // maxIter 0 stops after the second iteration, with x at the best vertex.
  double y[2] = {0, 0};
  tCalls = 0;
  EXPECT_FALSE(CMFitUtils::DoSimplexMinimization(2, y, steps, 0, 1e-6, countingBowl));
  EXPECT_LE(tCalls, 3 + 2 * 4);
  EXPECT_LE(bowl(y), bowl(steps));
}

TEST(CMFitUtils, SphereFitAgainstAlgebraicLeastSquares) {
  std::vector<CPoint3Du> pts = fitfix::headPoints(200, 71, {3, -5, 40}, 80);
  CPoint3Du c{0, 0, 50};
  double radius = 70;
  const double residual = CMFitUtils::FitSphereToPoints(&c, &radius, &pts);
  EXPECT_NEAR(c.x, fitfix::kSphereCentre[0], 0.2);
  EXPECT_NEAR(c.y, fitfix::kSphereCentre[1], 0.2);
  EXPECT_NEAR(c.z, fitfix::kSphereCentre[2], 0.2);
  EXPECT_NEAR(radius, fitfix::kSphereRadius, 0.2);
  EXPECT_GT(residual, 0);
  EXPECT_LT(residual, 0.02);  // noise of +-2 on 80
  EXPECT_EQ(CMFitUtils::sPointArray, nullptr);

  // Exactly on a sphere: the radius is the mean distance from the returned centre.
  std::vector<CPoint3Du> exact;
  for (int i = 0; i < 100; ++i) {
    const double t = 0.1 + 1.3 * i / 100.0, f = 2.4 * i;
    exact.push_back({80 * std::sin(t) * std::cos(f), 80 * std::sin(t) * std::sin(f), 40 + 80 * std::cos(t)});
  }
  c = {0, 0, 50};
  const double r0 = CMFitUtils::FitSphereToPoints(&c, &radius, &exact);
  EXPECT_NEAR(c.z, 40, 0.05);
  EXPECT_NEAR(radius, 80, 0.05);
  EXPECT_LT(r0, 1e-3);
  double mean = 0;
  for (const CPoint3Du& p : exact) mean += std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z));
  EXPECT_DOUBLE_EQ(radius, mean / 100);

  std::vector<CPoint3Du> two(exact.begin(), exact.begin() + 2);
  CPoint3Du keep{1, 2, 3};
  double keepR = 9;
  EXPECT_EQ(CMFitUtils::FitSphereToPoints(&keep, &keepR, &two), 0.0);
  EXPECT_EQ(keep.x, 1);
  EXPECT_EQ(keepR, 9);
}

TEST(CMFitUtils, DirectionAgainstTheTopEigenvector) {
  std::vector<CPoint3Du> pts = fitfix::linePoints(100, 81);
  CPoint3Du d;
  const double cost = CMFitUtils::FitVectorToPoints(&d, &pts);
  const double sign = d.x < 0 ? -1 : 1;
  EXPECT_NEAR(sign * d.x, fitfix::kAxis[0], 1e-3);
  EXPECT_NEAR(sign * d.y, fitfix::kAxis[1], 1e-3);
  EXPECT_NEAR(sign * d.z, fitfix::kAxis[2], 1e-3);
  EXPECT_LT(cost, 0.3);
  std::vector<CPoint3Du> onY = {{0, 1, 0}, {0, -3, 0}, {0, 7, 0}};
  CMFitUtils::FitVectorToPoints(&d, &onY);
  EXPECT_NEAR(std::fabs(d.y), 1, 1e-4);
  std::vector<CPoint3Du> one = {{1, 1, 1}};
  CPoint3Du keep{5, 5, 5};
  EXPECT_EQ(CMFitUtils::FitVectorToPoints(&keep, &one), 0.0);
  EXPECT_EQ(keep.x, 5);
}

TEST(CMFitUtils, DistanceTransformIsExact) {
  // A single point: cells of size 1 around it, the cell 3 and 4 cells away holds length 5.
  std::vector<CPoint3Du> single = {{10, 10, 10}};
  ASSERT_TRUE(CMFitUtils::ComputeDistanceTransform(single));
  const double s = CMFitUtils::sGridSpacing;
  EXPECT_EQ(s, 1.0);
  const int cx = static_cast<int>(std::lround((10 - CMFitUtils::sGridOrigin.x) / s));
  const CPoint3Di& cell = CMFitUtils::iArray[((cx + 3) * CMFitUtils::H + cx + 4) * CMFitUtils::D + cx];
  EXPECT_DOUBLE_EQ(CMFitUtils::GetIPointLength(cell), 5.0);

  // Head points with negative coordinates seed the grid, and every cell, the faces included,
  // holds the distance to its nearest seed cell exactly (brute force over the seeds).
  std::vector<CPoint3Du> surface = fitfix::headPoints(300, 75, {-20, -30, -10}, 80);
  ASSERT_TRUE(CMFitUtils::ComputeDistanceTransform(surface));
  const int W = CMFitUtils::W, H = CMFitUtils::H, D = CMFitUtils::D;
  EXPECT_EQ(std::max({W, H, D}), 256);
  std::vector<CPoint3Di> seeds;
  for (const CPoint3Du& p : surface) {
    seeds.push_back({static_cast<int>(std::lround((p.x - CMFitUtils::sGridOrigin.x) / CMFitUtils::sGridSpacing)),
                     static_cast<int>(std::lround((p.y - CMFitUtils::sGridOrigin.y) / CMFitUtils::sGridSpacing)),
                     static_cast<int>(std::lround((p.z - CMFitUtils::sGridOrigin.z) / CMFitUtils::sGridSpacing))});
  }
  double worst = 0;
  int checked = 0;
  for (int x = 0; x < W; x += 17) {
    for (int y = 0; y < H; y += 13) {
      for (int z : {0, D / 3, D - 1}) {
        int64_t best = INT64_MAX;
        for (const CPoint3Di& q : seeds) {
          const int64_t dx = x - q.x, dy = y - q.y, dz = z - q.z;
          best = std::min(best, dx * dx + dy * dy + dz * dz);
        }
        const double got = CMFitUtils::GetIPointLength(CMFitUtils::iArray[(static_cast<int64_t>(x) * H + y) * D + z]);
        worst = std::max(worst, std::fabs(got - std::sqrt(static_cast<double>(best))));
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 500);
  EXPECT_EQ(worst, 0.0);
  CMFitUtils::ReleaseDistanceTransform();
  EXPECT_EQ(CMFitUtils::iArray, nullptr);
  std::vector<CPoint3Du> none;
  EXPECT_FALSE(CMFitUtils::ComputeDistanceTransform(none));
}

TEST(CMFitUtils, PointsMoveOntoTheSurface) {
  // Surface points of a head; the fitted points are some of them shifted by 6 mm and turned
  // by 0.05 rad: both searches bring them back close to the surface.
  std::vector<CPoint3Du> surface = fitfix::headPoints(2000, 171, {0, 0, 40}, 80);
  for (bool useDT : {false, true}) {
    SCOPED_TRACE(useDT);
    std::vector<CPoint3Du> pts;
    const double params[6] = {-6, 3, -2, 0.05, -0.03, 0.02};
    for (size_t i = 0; i < surface.size(); i += 40) pts.push_back(CMFitUtils::MovePoint(surface[i], params));
    double before = 0;
    for (const CPoint3Du& p : pts) {
      double best = 1e12;
      for (const CPoint3Du& s : surface) best = std::min(best, CVector03Meg::Get_Distance(p, s));
      before += best / pts.size();
    }
    const double after = CMFitUtils::FitPointsToSurface(surface, pts, useDT);
    EXPECT_LT(after, before / 3) << before;
    EXPECT_EQ(CMFitUtils::iArray, nullptr);
    EXPECT_EQ(CMFitUtils::sSurfaceArray, nullptr);
  }
}

TEST(CMFitUtils, CostsAndDivisorsOfEmptyOrCentredSets) {
  // Only a missing set gives the direction cost 0; the mean over an empty set is 0/0.
  std::vector<CPoint3Du> empty;
  double v[3] = {1, 0, 0};
  CMFitUtils::sPointArray = nullptr;
  EXPECT_EQ(CMFitUtils::FitVector(v), 0.0);
  CMFitUtils::sPointArray = &empty;
  EXPECT_TRUE(std::isnan(CMFitUtils::FitVector(v)));
  EXPECT_EQ(CMFitUtils::FitSphere(v), 0.0);
  CMFitUtils::sPointArray = nullptr;

  // The divisors are the sets' own: the square root of the summed distances from the origin,
  // and the number of fitted points.
  std::vector<CPoint3Du> atOrigin(3, CPoint3Du{0, 0, 0});
  CPoint3Du c{0, 0, 50};
  double radius = 70;
  EXPECT_EQ(CMFitUtils::FitSphereToPoints(&c, &radius, &atOrigin), 0.0);
  EXPECT_EQ(CMFitUtils::sNormalizationFactor, 0.0);
  EXPECT_EQ(radius, 50.0);
  std::vector<CPoint3Du> surface = {{1, 2, 3}};
  EXPECT_EQ(CMFitUtils::FitPointsToSurface(surface, empty, false), 0.0);
  EXPECT_EQ(CMFitUtils::sNormalizationFactor, 0.0);
}
