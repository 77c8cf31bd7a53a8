/*
 * Checks how a cut point on a cube edge gets its normal, colour and value from the two end
 * records, which modes a fresh polygoniser starts with, and at which level a grid is cut. Two
 * fixed end records feed the attribute tests, so each expected number can be worked out by hand.
 * The user colour switch and its factors are static, hence shared by every polygoniser, and tests
 * that change them hold a guard that resets them on exit.
 */
#include "render3d/d3d_grid_polygon/KSR.h"

#include "render3d/d3d_grid_polygon/tests/PolyAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Writes fixed defaults, not the values found on entry. Being a destructor it also runs when a
// test leaves early; otherwise a user colour left on would change the blends that later tests
// expect.
struct StaticsGuard {
  ~StaticsGuard() {
    CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor = 0;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor = 0.5;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor1 = 0.5;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor2 = 0.5;
  }
};

// Paired with endB: values 2 and 6 give 4 at equal weights, and 0.25 * 2 + 0.75 * 6 = 5 at weights
// 0.25 and 0.75.
M3DSRP endA() {
  M3DSRP a = rec(0, 0, 0, 2.0f);
  a.normal = {1, 0, 0, 0};
  a.color = {1.0f, 0.0f, 0.2f, 1.0f};
  return a;
}
M3DSRP endB() {
  M3DSRP b = rec(1, 0, 0, 6.0f);
  b.normal = {0, 1, 0, 0};
  b.color = {0.0f, 1.0f, 0.6f, 1.0f};
  return b;
}

TEST(KSR, DefaultsAreTheBaseModes) {
  PolyAccess p;
  EXPECT_EQ(p.m_nNmlColorMode, 1);
  EXPECT_EQ(p.m_nEdgePtMode, 0);
  EXPECT_EQ(p.m_nTriangleMode, 0);
  EXPECT_EQ(p.m_nPolygonMode, 0);
  EXPECT_EQ(p.m_bInterpNormal, 1);
  EXPECT_EQ(p.m_bInterpColor, 1);
  EXPECT_EQ(p.m_pGrid, nullptr);
  EXPECT_EQ(p.m_pNml, nullptr);
  for (M3DSRP* c : p.m_pCorner) EXPECT_EQ(c, nullptr);
  // Comparing the stored member pointers shows which rule is selected without running it.
  EXPECT_TRUE(p.m_fnCutPtNmlColor == &PolyAccess::cmpCutPtNmlColor01);
  EXPECT_TRUE(p.m_fnEdgeCutPt == &CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt04);
  EXPECT_TRUE(p.m_fnSetTriangle == &PolyAccess::setTriangle01);
  CKSR base;
  EXPECT_EQ(base.gridXYZ2trianglesx(0, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(base.cleanCube2(), 1);
}

// Colours blend by each end's own weight, so the two cubes that meet an edge from opposite ends
// (weights swapped) give its cut point one colour; the user factor scales the sum.
TEST(KSR, CutPointAttributeRules) {
  StaticsGuard guard;
  PolyAccess p;
  const M3DSRP a = endA(), b = endB();
  struct Case {
    int rule, user;
    double wa, wb;
    float r, g, nx, ny, value;
  };
  // Rule 1 takes normal and value at equal weights whatever wa and wb are, so value stays 4; rule
  // 2 weights them too.
  const Case cases[] = {
      {1, 0, 0.5, 0.5, 0.5f, 0.5f, 0.5f, 0.5f, 4.0f},
      {1, 0, 0.25, 0.75, 0.25f, 0.75f, 0.5f, 0.5f, 4.0f},
      {1, 1, 0.25, 0.75, 0.3f, 0.3f, 0.5f, 0.5f, 4.0f},  // m_dRcolor 0.3 x the sum
      {2, 0, 0.25, 0.75, 0.25f, 0.75f, 0.25f, 0.75f, 5.0f},
      {2, 1, 0.25, 0.75, 0.1f, 0.9f, 0.25f, 0.75f, 5.0f},  // user weights whatever the weights
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rule " << c.rule << " user " << c.user << " wa " << c.wa);
    CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor = c.user;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor = 0.3;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor1 = 0.1;
    CKSR1InterpolateEdgePtNmlColor::m_dRcolor2 = 0.9;
    // Position and extra hold marker values, to show that the rules leave them alone.
    M3DSRP out = rec(7, 8, 9, 0);
    out.extra[0] = 42.0f;
    const int r = c.rule == 1 ? p.cmpCutPtNmlColor01(&a, &b, c.wa, c.wb, &out) : p.cmpCutPtNmlColor02(&a, &b, c.wa, c.wb, &out);
    EXPECT_EQ(r, 1);
    EXPECT_FLOAT_EQ(out.color.x, c.r);
    EXPECT_FLOAT_EQ(out.color.y, c.g);
    EXPECT_FLOAT_EQ(out.normal.x, c.nx);
    EXPECT_FLOAT_EQ(out.normal.y, c.ny);
    EXPECT_FLOAT_EQ(out.value, c.value);
    EXPECT_FLOAT_EQ(out.position.x, 7.0f);
    EXPECT_FLOAT_EQ(out.extra[0], 42.0f);
  }
}

TEST(KSR, WithoutInterpolationOnlyTheValueChanges) {
  PolyAccess p;
  p.m_bInterpNormal = 0;
  p.m_bInterpColor = 0;
  const M3DSRP a = endA(), b = endB();
  for (int rule = 1; rule <= 2; ++rule) {
    M3DSRP out = rec(0, 0, 0, 0);
    out.normal = {9, 9, 9, 9};
    out.color = {8, 8, 8, 8};
    rule == 1 ? p.cmpCutPtNmlColor01(&a, &b, 0.5, 0.5, &out) : p.cmpCutPtNmlColor02(&a, &b, 0.5, 0.5, &out);
    EXPECT_FLOAT_EQ(out.normal.x, 9.0f);
    EXPECT_FLOAT_EQ(out.color.w, 8.0f);
    EXPECT_FLOAT_EQ(out.value, 4.0f);
  }
}

TEST(KSR, GridRecordAttributesUseEqualWeights) {
  StaticsGuard guard;
  M3DSRP pts[2] = {endA(), endB()};
  RNDATA4AD g;
  g.pData = pts;
  g.nx = 2;
  g.ny = g.nz = 1;
  PolyAccess p;
  p.m_pGrid = &g;
  M3DSRP out{};
  EXPECT_EQ(p.cmpCutPtNmlColorID01(out, 0, 1), 1);
  EXPECT_FLOAT_EQ(out.color.x, 0.5f);
  EXPECT_FLOAT_EQ(out.normal.y, 0.5f);
  EXPECT_FLOAT_EQ(out.value, 4.0f);
  CKSR1InterpolateEdgePtNmlColor::m_bUserSetColor = 1;
  CKSR1InterpolateEdgePtNmlColor::m_dRcolor = 0.25;
  p.cmpCutPtNmlColorID01(out, 0, 1);
  // 0.25 * (0.2 + 0.6) = 0.2.
  EXPECT_FLOAT_EQ(out.color.z, 0.2f);
}

// Integer volumes with a whole-number iso are cut half a step below it; anything else at the iso.
TEST(KSR, PolygonLevel) {
  M3DSRP pts[2] = {rec(0, 0, 0, 3.0f), rec(1, 0, 0, 7.0f)};
  RNDATA4AD g;
  g.pData = pts;
  g.nx = 2;
  g.ny = g.nz = 1;
  struct Case {
    float second;
    double iso, level;
  };
  // The half step needs whole values and a whole iso: 3, 7 and iso 5 give 4.5. A fractional iso, a
  // fractional value or a NaN keeps the iso.
  const Case cases[] = {{7.0f, 5.0, 4.5}, {7.0f, 5.5, 5.5}, {7.25f, 5.0, 5.0}, {NAN, 5.0, 5.0}};
  for (const Case& c : cases) {
    pts[1].value = c.second;
    g.dIso = c.iso;
    EXPECT_DOUBLE_EQ(polygonLevel(g), c.level) << c.second << " " << c.iso;
  }
  // dIso is still 5 from the last case; without records the level is the iso itself.
  g.pData = nullptr;
  EXPECT_DOUBLE_EQ(polygonLevel(g), 5.0);
}

}  // namespace
