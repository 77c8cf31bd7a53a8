// Ellipsoid fit, volume, quadratic range and plane sections.
#include "render3d/multi_modal_integration/MIStructure.h"
#include "render3d/multi_modal_integration/tests/data/HeadShapeFitsGoldens.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using E = CMIStructureqv;

double len(const CPoint3Du& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
double absDot(const CPoint3Du& a, const CPoint3Du& b) {
  return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z) / (len(a) * len(b));
}

// Points of the ellipsoid with semi-axes 90, 70, 60 along the columns of a turned frame.
struct Ellipsoid {
  CPoint3Du u[3];
  double l[3] = {90, 70, 60};
  Ellipsoid() {
    const double a = 0.4, b = -0.3;
    const double rz[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
    const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
    double r[3][3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) r[i][j] += rz[i][k] * rx[k][j];
    for (int c = 0; c < 3; ++c) u[c] = {r[0][c], r[1][c], r[2][c]};
  }
  CPoint3Du at(double theta, double phi) const {
    const double c[3] = {l[0] * std::sin(theta) * std::cos(phi), l[1] * std::sin(theta) * std::sin(phi),
                         l[2] * std::cos(theta)};
    return {c[0] * u[0].x + c[1] * u[1].x + c[2] * u[2].x, c[0] * u[0].y + c[1] * u[1].y + c[2] * u[2].y,
            c[0] * u[0].z + c[1] * u[1].z + c[2] * u[2].z};
  }
  double level(const CPoint3Du& p) const {
    double s = 0;
    for (int i = 0; i < 3; ++i) s += std::pow((p.x * u[i].x + p.y * u[i].y + p.z * u[i].z) / l[i], 2);
    return s;
  }
};

// Largest value of x^2/A^2 + y^2/B^2 + z^2/C^2 over the points, for the fitted axis vectors.
double largestLevel(const std::vector<CPoint3Du>& pts, const CPoint3Du* axes) {
  double worst = 0;
  for (const CPoint3Du& p : pts) {
    double s = 0;
    for (int i = 0; i < 3; ++i) {
      const double l = len(axes[i]);
      s += std::pow((p.x * axes[i].x + p.y * axes[i].y + p.z * axes[i].z) / (l * l), 2);
    }
    worst = std::max(worst, s);
  }
  return worst;
}

TEST(MIStructureEllipsoid, SphereGivesThreeOrthogonalAxesNearItsRadius) {
  std::vector<CPoint3Du> pts;
  const int n = 600;
  for (int i = 0; i < n; ++i) {  // Fibonacci sphere of radius 10
    const double z = 1 - (i + 0.5) * 2.0 / n, r = std::sqrt(1 - z * z), phi = i * 2.399963229728653;
    pts.push_back({10 * r * std::cos(phi), 10 * r * std::sin(phi), 10 * z});
  }
  const std::vector<CPoint3Du> given = pts;
  CPoint3Du a[3], c;
  ASSERT_TRUE(E::FitEllipsoidToPoints(&a[0], &a[1], &a[2], &c, pts.data(), n, 100));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(len(a[i]), 10.0, 0.3) << i;
    for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(absDot(a[i], a[j]), 0.0, 1e-9) << i << j;
  }
  // Every point inside or on the surface, and the growth stopped at the first step that holds them.
  const double worst = largestLevel(given, a);
  EXPECT_LE(worst, 1.0 + 1e-12);
  EXPECT_GT(worst, 0.99);
}

TEST(MIStructureEllipsoid, TheGrownEllipsoidEnclosesATurnedCloudAlongItsAxes) {
  const Ellipsoid e;
  std::vector<CPoint3Du> pts;
  for (int i = 1; i < 12; ++i)
    for (int j = 0; j < 16; ++j) pts.push_back(e.at(i * std::numbers::pi / 12, j * std::numbers::pi / 8));
  const std::vector<CPoint3Du> given = pts;
  CPoint3Du a[3], c;
  ASSERT_TRUE(E::FitEllipsoidToPoints(&a[0], &a[1], &a[2], &c, pts.data(), int(pts.size()), 100));
  // The axes are those of the cloud, the first its long one (this sampling crowds the poles,
  // so the cloud spreads more along the third true axis than along the second); the third
  // fitted axis is d2 x d1.
  EXPECT_NEAR(absDot(a[0], e.u[0]), 1.0, 1e-6);
  EXPECT_NEAR(absDot(a[1], e.u[2]), 1.0, 1e-6);
  EXPECT_NEAR(absDot(a[2], e.u[1]), 1.0, 1e-6);
  const CPoint3Du d1 = a[0], d2 = a[1];
  const CPoint3Du x{d2.y * d1.z - d2.z * d1.y, d2.z * d1.x - d2.x * d1.z, d2.x * d1.y - d2.y * d1.x};
  EXPECT_NEAR((x.x * a[2].x + x.y * a[2].y + x.z * a[2].z) / (len(x) * len(a[2])), 1.0, 1e-9);
  const double worst = largestLevel(given, a);
  EXPECT_LE(worst, 1.0 + 1e-12);
  EXPECT_GT(worst, 0.99);
}

TEST(MIStructureEllipsoid, NoisyPointsAreAllInsideAndAgreeWithNumPy) {
  const int n = int(std::size(kEllipsoidNoisyPoints) / 3);
  std::vector<CPoint3Du> pts(n);
  for (int i = 0; i < n; ++i) pts[i] = {kEllipsoidNoisyPoints[3 * i], kEllipsoidNoisyPoints[3 * i + 1], kEllipsoidNoisyPoints[3 * i + 2]};
  const std::vector<CPoint3Du> given = pts;
  CPoint3Du a[3], c;
  ASSERT_TRUE(E::FitEllipsoidToPoints(&a[0], &a[1], &a[2], &c, pts.data(), n, 100));
  const double worst = largestLevel(given, a);
  EXPECT_LE(worst, 1.0 + 1e-12);
  EXPECT_GT(worst, 0.99);
  // The same steps in NumPy (exact eigenvectors for the direction fits; one growth step is
  // 0.1 % of a median, about 0.04 mm).
  for (int i = 0; i < 3; ++i) {
    const CPoint3Du d{kEllipsoidNoisyDirections[3 * i], kEllipsoidNoisyDirections[3 * i + 1], kEllipsoidNoisyDirections[3 * i + 2]};
    EXPECT_NEAR(absDot(a[i], d), 1.0, 1e-8) << i;
    EXPECT_NEAR(len(a[i]), kEllipsoidNoisyLengths[i], 0.1) << i;
  }
}

TEST(MIStructureEllipsoid, KeepPercentageDropsTheFarthestPointsAndCompactsTheArray) {
  const Ellipsoid e;
  std::vector<CPoint3Du> pts;
  for (int i = 0; i < 90; ++i) pts.push_back(e.at(0.2 + i * 0.03, i * 0.7));
  // Ten far points spread through the array.
  for (int i = 0; i < 10; ++i) pts.insert(pts.begin() + i * 9, CPoint3Du{300.0 + i, -200.0, 150.0});
  ASSERT_EQ(pts.size(), 100u);
  CPoint3Du mean;
  for (const CPoint3Du& p : pts) mean = {mean.x + p.x / 100, mean.y + p.y / 100, mean.z + p.z / 100};
  CPoint3Du a1, a2, a3, c;
  ASSERT_TRUE(E::FitEllipsoidToPoints(&a1, &a2, &a3, &c, pts.data(), 100, 90));
  EXPECT_NEAR(c.x, mean.x, 1e-9);  // the centre is the mean of every given point
  // The kept points are compacted to the front (and turned, which keeps their lengths).
  for (int i = 0; i < 90; ++i) EXPECT_LT(len(pts[i]), 100.0) << i;
  EXPECT_LT(len(a1), 150.0);  // the far points are gone from the fit
  EXPECT_GT(len(a1), len(a3));
}

TEST(MIStructureEllipsoid, AFlatCloudEndsWithAThinThirdAxis) {
  std::vector<CPoint3Du> flat;
  for (int i = 0; i < 40; ++i) flat.push_back({50 * std::cos(i * 0.3), 40 * std::sin(i * 0.3), 0.0});
  const std::vector<CPoint3Du> given = flat;
  CPoint3Du a[3], c;
  ASSERT_TRUE(E::FitEllipsoidToPoints(&a[0], &a[1], &a[2], &c, flat.data(), int(flat.size()), 100));
  EXPECT_LE(largestLevel(given, a), 1.0 + 1e-12);
  EXPECT_LT(len(a[2]), 1e-2 * len(a[0]));
  // Nothing to fit: every point at the origin, or none given.
  std::vector<CPoint3Du> origin(5);
  EXPECT_FALSE(E::FitEllipsoidToPoints(&a[0], &a[1], &a[2], &c, origin.data(), 5, 100));
  EXPECT_FALSE(E::FitEllipsoidToPoints(&a[0], &a[1], &a[2], &c, nullptr, 0, 100));
}

TEST(MIStructureEllipsoid, VolumeAndRange) {
  EXPECT_NEAR(E::GetVolume({1, 0, 0}, {0, 2, 0}, {0, 0, 3}), 8 * std::numbers::pi, 1e-12);
  double hi = 99, lo = 99;
  EXPECT_EQ(E::GetRange(0, 1, 1, &hi, &lo), 0);
  EXPECT_EQ(hi, 99);
  EXPECT_EQ(E::GetRange(1, 0, -4, &hi, &lo), 1);
  EXPECT_DOUBLE_EQ(hi, 2);
  EXPECT_DOUBLE_EQ(lo, -2);
  EXPECT_EQ(E::GetRange(-1, 0, 4, &hi, &lo), 1);  // opening downward: still larger first
  EXPECT_DOUBLE_EQ(hi, 2);
  EXPECT_DOUBLE_EQ(lo, -2);
  EXPECT_EQ(E::GetRange(1, 0, 4, &hi, &lo), 0);
  EXPECT_EQ(E::GetRange(1, 2, 1 + 1e-7, &hi, &lo), 1);  // near-zero discriminant counts as 0
  EXPECT_DOUBLE_EQ(hi, -1);
}

TEST(MIStructureEllipsoid, SectionSamplesLieOnTheTurnedEllipsoid) {
  const Ellipsoid e;
  const CPoint3Du a1{e.u[0].x * 90, e.u[0].y * 90, e.u[0].z * 90}, a2{e.u[1].x * 70, e.u[1].y * 70, e.u[1].z * 70},
      a3{e.u[2].x * 60, e.u[2].y * 60, e.u[2].z * 60};
  using Eval = int16_t (*)(CPoint3Du, CPoint3Du, CPoint3Du, double, double, double*, double*, double*, int*);
  // Plane coordinate, abscissa and ordinate of each section.
  struct Case {
    const char* name;
    Eval f;
    int plane, u, v;
  } cases[] = {{"YofX", E::EvaluateYofX, 2, 0, 1}, {"YofZ", E::EvaluateYofZ, 0, 2, 1}, {"ZofX", E::EvaluateZofX, 1, 0, 2}};
  for (const Case& c : cases) {
    for (double value : {0.0, 25.0, -40.0}) {
      double up[400], down[400], ab[400];
      int count = 400;
      ASSERT_EQ(c.f(a1, a2, a3, value, 1.0, up, down, ab, &count), 1) << c.name;
      ASSERT_GT(count, 10) << c.name << value;
      for (int i = 0; i < count; ++i) {
        for (const double* ord : {up, down}) {
          double p[3];
          p[c.plane] = value;
          p[c.u] = ab[i];
          p[c.v] = ord[i];
          EXPECT_NEAR(e.level({p[0], p[1], p[2]}), 1.0, 1e-9) << c.name << value << i;
        }
        EXPECT_GE(up[i], down[i]);
        if (i > 0) EXPECT_NEAR(ab[i] - ab[i - 1], 1.0, 1e-12);
      }
    }
    double up[4], down[4], ab[4];
    int count = 4;
    EXPECT_EQ(c.f(a1, a2, a3, 0.0, 1.0, up, down, ab, &count), 1);
    EXPECT_EQ(count, 4) << c.name;  // stops at the capacity
    count = 4;
    EXPECT_EQ(c.f(a1, a2, a3, 200.0, 1.0, up, down, ab, &count), 0) << c.name;
    EXPECT_EQ(count, 0);
  }
}

}  // namespace
