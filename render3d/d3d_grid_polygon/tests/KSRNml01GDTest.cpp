/*
 * Checks the normals computed at grid points from differences of neighbouring values. A pass first
 * derives one weight per axis, then applies the stencil chosen by mode to every record, using
 * one-sided differences on the faces. Normals point toward falling values, and the tests compare
 * them with reference tables, hand-worked fields, clamped ranges, overflow and very thin grids.
 * Some tests call a single stencil directly and must then supply weights and index steps
 * themselves.
 */
#include "render3d/d3d_grid_polygon/KSRNml01GD.h"

#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/d3d_grid_polygon/tests/NmlAccess.h"
#include "render3d/d3d_grid_polygon/tests/data/GridNormalsGoldens.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using meshcheck::Grid;

Grid goldenField() {
  using namespace nmlgolden;
  // The field is a flat array with z fastest: point (1, 2, 3) is read at (kNy + 2) * kNz + 3. The
  // voxel sizes and the clamp range are copied into the record below because the weights and the
  // clamped stencil depend on them.
  Grid g(kNx, kNy, kNz, [](int64_t x, int64_t y, int64_t z) { return kField[(x * kNy + y) * kNz + z]; }, 0.0);
  for (int k = 0; k < 3; ++k) g.rec.dVoxel[k] = kVoxel[k];
  g.rec.dLow = kLow;
  g.rec.dHigh = kHigh;
  return g;
}

void expectNormal(const DirectX::XMFLOAT4& n, const double* want, double tol, const char* what) {
  EXPECT_NEAR(n.x, want[0], tol) << what;
  EXPECT_NEAR(n.y, want[1], tol) << what;
  EXPECT_NEAR(n.z, want[2], tol) << what;
  EXPECT_NEAR(n.w, want[3], tol) << what;
}

}  // namespace

TEST(GradientNormals, DefaultsOfTheChain) {
  const CKSRNmlqv n;
  EXPECT_EQ(n.m_bGrdNml, 1);
  EXPECT_EQ(n.m_nTriNmlMode, 0);
  EXPECT_EQ(n.m_nGrdNmlMode, 1);
  EXPECT_EQ(n.m_nCutMode, 0);
  EXPECT_EQ(n.m_nRatioType, 0);
  EXPECT_EQ(n.m_dRatioX, 0.5);
  EXPECT_EQ(n.m_dRatioY, 0.5);
  EXPECT_EQ(n.m_dRatioZ, 0.5);
  EXPECT_EQ(n.m_dRatio, 0.5);
  // A triangle rule is bound from construction, so the slot can be called before a mode has been
  // applied.
  EXPECT_TRUE(n.m_fnTriNml == &NmlAccess::triVectNormalP01);
  EXPECT_EQ(n.m_pWeldIdx, nullptr);
  EXPECT_EQ(n.m_nWeldIdx, 0);
  EXPECT_EQ(n.m_dMergeTol, 3.0);
  EXPECT_EQ(n.m_pDlgTriNmlSet, nullptr);
  EXPECT_EQ(n.m_pDlgNmlGradientThreshold, nullptr);
}

TEST(GradientNormals, AxisWeightsByRatioType) {
  Grid g(3, 3, 3, [](int64_t, int64_t, int64_t) { return 0.0f; }, 0.0);
  // Type 0 takes one over the voxel size: 2, 0.5 and 4 give 0.5, 2 and 0.25. The x result equals
  // the starting weight, so y and z are what show that the weights were set.
  g.rec.dVoxel[0] = 2.0;
  g.rec.dVoxel[1] = 0.5;
  g.rec.dVoxel[2] = 4.0;
  CKSRNmlqv n;
  n.setNormRatioXYZ(0, nullptr);
  EXPECT_EQ(n.m_dRatioX, 0.5);  // no grid: unchanged
  EXPECT_EQ(n.setNormRatioXYZ(0, &g.rec), 1);
  EXPECT_EQ(n.m_dRatioX, 0.5);
  EXPECT_EQ(n.m_dRatioY, 2.0);
  EXPECT_EQ(n.m_dRatioZ, 0.25);
  // Type 1 ignores the voxel sizes and gives all axes the one value in m_dRatio.
  n.m_nRatioType = 1;
  n.m_dRatio = 0.7;
  n.setNormRatioXYZ(0, &g.rec);
  EXPECT_EQ(n.m_dRatioX, 0.7);
  EXPECT_EQ(n.m_dRatioZ, 0.7);
  // An unknown type leaves the weights as they were: y stays at 0.7 although m_dRatio is now 0.1.
  n.m_nRatioType = 5;
  n.m_dRatio = 0.1;
  n.setNormRatioXYZ(0, &g.rec);
  EXPECT_EQ(n.m_dRatioY, 0.7);
}

// Every record of a small anisotropic field, faces included, against numpy.gradient.
TEST(GradientNormals, EveryRecordMatchesTheReference) {
  struct Case {
    int stencil, cut;
    const double* want;
    const char* name;
  };
  const Case cases[] = {{0, 0, nmlgolden::kBasic, "basic"},
                        {1, 0, nmlgolden::kStandard, "standard"},
                        {2, 2, nmlgolden::kClampedBoth, "clamped low-high"}};
  for (const Case& c : cases) {
    Grid g = goldenField();
    CKSRNmlqv n;
    n.m_nGrdNmlMode = c.stencil;
    n.m_nCutMode = c.cut;
    ASSERT_EQ(n.computeNmlDataGrd(&g.rec), 1);
    // The reference has four doubles per record in the grid's own order, so record i starts at 4 *
    // i.
    for (size_t i = 0; i < g.points.size(); ++i) expectNormal(g.points[i].normal, c.want + 4 * i, 2e-5, c.name);
  }
}

TEST(GradientNormals, EdgeCasesOfTheStencils) {
  // A constant grid: zero normal from the basic stencil, (0, 0, 0, 1) from the others.
  for (int stencil = 0; stencil < 3; ++stencil) {
    Grid g(4, 4, 4, [](int64_t, int64_t, int64_t) { return 7.0f; }, 0.0);
    CKSRNmlqv n;
    n.m_nGrdNmlMode = stencil;
    n.computeNmlDataGrd(&g.rec);
    for (const M3DSRP& r : g.points) {
      EXPECT_EQ(r.normal.x, 0.0f);
      EXPECT_EQ(r.normal.z, 0.0f);
      EXPECT_EQ(r.normal.w, stencil == 0 ? 0.0f : 1.0f) << stencil;
    }
  }
  // A ramp along +x gives (-1, 0, 0) everywhere, with any stencil and weights.
  for (int stencil = 0; stencil < 3; ++stencil)
    for (double w : {0.5, 3.0}) {
      Grid g(5, 4, 3, [](int64_t x, int64_t, int64_t) { return float(2 * x); }, 0.0);
      // Values run from 0 to 8, so an upper limit of 100 keeps the clamped stencil from flattening
      // the ramp. The weight cancels out, because only x has a slope and the normal is scaled to
      // length 1.
      g.rec.dHigh = 100.0;
      CKSRNmlqv n;
      n.m_nGrdNmlMode = stencil;
      n.m_nRatioType = 1;
      n.m_dRatio = w;
      n.m_nCutMode = 2;
      n.computeNmlDataGrd(&g.rec);
      for (const M3DSRP& r : g.points) {
        EXPECT_FLOAT_EQ(r.normal.x, -1.0f) << stencil;
        EXPECT_EQ(r.normal.y, 0.0f);
        EXPECT_EQ(r.normal.z, 0.0f);
      }
    }
  // Voxel sizes 1, 1, 2 and equal slopes per grid step in x and z: weights 1, 1, 0.5.
  Grid g(3, 3, 3, [](int64_t x, int64_t, int64_t z) { return float(x + z); }, 0.0);
  // The weighted slopes are 1 in x and 0.5 in z. Dividing by their length, sqrt(1.25), gives 2 /
  // sqrt(5) and 1 / sqrt(5), and the sign is turned toward falling values.
  g.rec.dVoxel[2] = 2.0;
  NmlAccess n;
  n.m_nGrdNmlMode = 0;
  n.computeNmlDataGrd(&g.rec);
  const DirectX::XMFLOAT4 c = g.rec.at(1, 1, 1)->normal;
  EXPECT_NEAR(c.x, -2.0 / std::sqrt(5.0), 1e-6);
  EXPECT_NEAR(c.z, -1.0 / std::sqrt(5.0), 1e-6);
  // The rising-gradient rule has the other sign and w = 0, and writes only its output.
  DirectX::XMFLOAT4 up{};
  const DirectX::XMFLOAT4 before = g.rec.at(1, 1, 1)->normal;
  EXPECT_EQ(n.origin_cmpNmlXYZ_openGL(up, 1, 1, 1, &g.rec), 1);
  EXPECT_NEAR(up.x, -c.x, 1e-6);
  EXPECT_NEAR(up.z, -c.z, 1e-6);
  EXPECT_EQ(up.w, 0.0f);
  EXPECT_EQ(g.rec.at(1, 1, 1)->normal.x, before.x);
}

TEST(GradientNormals, ClampedDifferencesAndZeroGradient) {
  M3DSRP r[2]{};
  r[0].value = 5.0f;
  r[1].value = 1.0f;
  NmlAccess n;
  struct Case {
    int mode;
    float low, high, want;
  } cases[] = {{0, 8.0f, 9.0f, 0.0f},   // low above both values: the pair gives 0
               {0, 2.0f, 9.0f, 3.0f},   // 5 - max(2, 1)
               {1, 0.0f, 3.0f, 2.0f},   // min(3, 5) - 1
               {2, 2.0f, 4.0f, 2.0f},   // 4 - 2
               {7, 2.0f, 4.0f, 4.0f}};  // unclamped
  for (const Case& c : cases) {
    // Mode 0 raises both values to `low`, mode 1 lowers both to `high`, and mode 2 does both
    // before subtracting. Another number subtracts directly, 5 - 1 = 4.
    n.m_nCutMode = c.mode;
    EXPECT_FLOAT_EQ(n.getGradienNormal(0, 1, c.low, c.high, r), c.want) << c.mode;
  }
  // The clamped stencil reports a gradient that the clamp flattens.
  Grid g(3, 3, 3, [](int64_t x, int64_t, int64_t) { return float(x); }, 0.0);
  n.m_nCutMode = 0;
  // The arguments 9 and 3 are the index steps along x and y in a 3 x 3 x 3 grid. With low at 10,
  // above the values 0 to 2, the differences vanish: the call returns 0 but still writes a normal
  // with w = 1. With low at 0 nothing is clamped and it returns 1.
  EXPECT_EQ(n.getNmlPro(g.rec.pData, 1, 1, 1, 9, 3, 10.0f, 20.0f), 0);
  EXPECT_EQ(g.rec.at(1, 1, 1)->normal.w, 1.0f);
  EXPECT_EQ(n.getNmlPro(g.rec.pData, 1, 1, 1, 9, 3, 0.0f, 20.0f), 1);
  EXPECT_FLOAT_EQ(g.rec.at(1, 1, 1)->normal.x, -1.0f);
}

TEST(GradientNormals, OverflowingBasicGradientIsNaN) {
  const float big = std::numeric_limits<float>::max();
  // At the centre the x and y differences are max - (-max), which overflows float, while the z
  // difference is 0. Normalising an infinite length makes the whole vector NaN, z and w included.
  Grid g(3, 3, 3, [&](int64_t x, int64_t y, int64_t) { return x == 0 || y == 0 ? -big : big; }, 0.0);
  NmlAccess n;
  // The stencil is called without the pass that sets the weights, so they are given here; 1 leaves
  // the differences unscaled.
  n.m_dRatioX = n.m_dRatioY = n.m_dRatioZ = 1.0;
  n.getNmlBsc(g.rec.pData, 1, 1, 1, 9, 3);
  const DirectX::XMFLOAT4 r = g.rec.at(1, 1, 1)->normal;
  EXPECT_TRUE(std::isnan(r.x) && std::isnan(r.y) && std::isnan(r.z) && std::isnan(r.w));
}

// Grids too thin for the interior stencil still get their normals from one-sided differences;
// a single point along an axis gives that axis no component.
TEST(GradientNormals, ThinGridsGetNormalsOnTheirFaces) {
  for (int64_t nx : {1, 2}) {
    Grid g(nx, 3, 2, [](int64_t, int64_t y, int64_t z) { return float(3 * y - z); }, 0.0);
    // Marks every record with 9 so that one the pass skipped would show up.
    for (M3DSRP& r : g.points) r.normal = {9.0f, 9.0f, 9.0f, 9.0f};
    CKSRNmlqv n;
    n.computeNmlDataGrd(&g.rec);
    for (const M3DSRP& r : g.points) {
      EXPECT_EQ(r.normal.x, 0.0f);
      // The slopes are 3 in y and -1 in z, of length sqrt(10), and the normal has the opposite
      // signs. With two points along x the difference is 0 as well, since the field does not
      // depend on x.
      EXPECT_NEAR(r.normal.y, -3.0 / std::sqrt(10.0), 1e-6);
      EXPECT_NEAR(r.normal.z, 1.0 / std::sqrt(10.0), 1e-6);
      EXPECT_EQ(r.normal.w, 1.0f);
    }
  }
  CKSRNmlqv n;
  // A null grid returns 1, the same as a completed pass.
  EXPECT_EQ(n.computeNmlDataGrd(nullptr), 1);
}
