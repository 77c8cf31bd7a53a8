/*
 * Checks where a surface of a given level cuts a grid edge, on short axis-aligned edges whose
 * answers can be worked out by hand. The selectable rules are member function pointers looked up
 * by mode and called on a PolyAccess object; they place the point and pass two weights to the
 * function bound in m_fnCutPtNmlColor, so that is set before the call. The other variants return
 * or fill a record directly, and those without a level argument depend on the grid bound through
 * m_pGrid.
 */
#include "render3d/d3d_grid_polygon/KSR2Interpolate4IntersectPoints.h"

#include "render3d/d3d_grid_polygon/tests/PolyAccess.h"

#include <gtest/gtest.h>

namespace {

using Rule = CKSR2Interpolate4IntersectPoints::EdgeCutPtFn;

// The edge runs from A (0,0,0) to B (4,0,0); normals (1,0,0) and (0,1,0), so the weights the
// rule passes on show in the normal blended by "Norm Color 2".
TEST(EdgeRules, PositionWeightsAndValue) {
  struct Case {
    const char* name;
    int mode;
    float vA, vB;
    // Kept as double because 4 - 5e-8 would round to 4 as a float and the near-B case would become
    // an exact hit.
    double iso;
    float x;       // the cut point's x
    float wa, wb;  // weights passed on
  };
  // Position and weights are separate expectations: rule 1 at iso 1 on values 0 to 4 cuts at x = 1
  // but passes on 0.5 and 0.5, while rule 2 passes 0.75 and 0.25 for the same point.
  const Case cases[] = {
      {"rule 1 interpolates", 0, 0.0f, 4.0f, 1.0, 1.0f, 0.5f, 0.5f},
      {"rule 1 flat edge: midpoint", 0, 2.0f, 2.0f, 2.0, 2.0f, 0.5f, 0.5f},
      {"rule 1 iso at A", 0, 1.0f, 5.0f, 1.0, 0.0f, 0.5f, 0.5f},
      {"rule 2 interpolates", 1, 0.0f, 4.0f, 1.0, 1.0f, 0.75f, 0.25f},
      {"rule 2 flat edge: midpoint", 1, 3.0f, 3.0f, 3.0, 2.0f, 0.5f, 0.5f},
      {"rule 3 flat edge: A", 2, 2.0f, 2.0f, 2.0, 0.0f, 0.5f, 0.5f},
      {"rule 3 iso near B", 2, 0.0f, 4.0f, 4.0 - 5e-8, 4.0f, 0.5f, 0.5f},
      {"rule 3 interpolates", 2, 0.0f, 4.0f, 3.0, 3.0f, 0.5f, 0.5f},
      {"rule 4 zero crossing", 3, -1.0f, 3.0f, 0.0, 1.0f, 0.75f, 0.25f},
      {"rule 4 uses the iso", 3, 100.0f, 3000.0f, 1000.0, 4.0f * 900.0f / 2900.0f, 2000.0f / 2900.0f, 900.0f / 2900.0f},
      {"rule 4 both zero: midpoint", 3, 0.0f, 0.0f, 0.0, 2.0f, 0.5f, 0.5f},
      {"rule 5 midpoint (mode 4)", 4, 0.0f, 4.0f, 1.0, 2.0f, 0.5f, 0.5f},
      {"rule 5 midpoint (mode 5)", 5, 0.0f, 4.0f, 3.0, 2.0f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PolyAccess p;
    p.m_fnCutPtNmlColor = &PolyAccess::cmpCutPtNmlColor02;
    M3DSRP a = rec(0, 0, 0, c.vA), b = rec(4, 0, 0, c.vB);
    a.normal = {1, 0, 0, 0};
    b.normal = {0, 1, 0, 0};
    // Starts at 9, 9, 9 so that a rule which leaves the position unwritten fails the checks.
    M3DSRP out = rec(9, 9, 9, 0);
    const Rule rule = CKSR2Interpolate4IntersectPoints::edgeRuleOfMode(c.mode);
    ASSERT_TRUE(rule);
    EXPECT_EQ((p.*rule)(&a, &b, c.iso, &out), 1);
    EXPECT_NEAR(out.position.x, c.x, 1e-5);
    EXPECT_FLOAT_EQ(out.position.y, 0.0f);
    EXPECT_FLOAT_EQ(out.position.w, 1.0f);
    // The blended normal is expected without rescaling: weights 0.75 and 0.25 arrive as they are,
    // where unit length would give about 0.949 and 0.316.
    EXPECT_NEAR(out.normal.x, c.wa, 1e-6);
    EXPECT_NEAR(out.normal.y, c.wb, 1e-6);
    EXPECT_FLOAT_EQ(out.value, float(c.iso));  // a cut point lies on the surface
  }
  // The valid modes are 0 to 5; a mode on either side yields a null pointer, which must not be
  // called.
  EXPECT_FALSE(CKSR2Interpolate4IntersectPoints::edgeRuleOfMode(6));
  EXPECT_FALSE(CKSR2Interpolate4IntersectPoints::edgeRuleOfMode(-1));
}

// Rule 2 passes the position's own weights: normal and colour blend by the same mu.
TEST(EdgeRules, RuleTwoBlendsAttributesByMu) {
  PolyAccess p;
  p.m_fnCutPtNmlColor = &PolyAccess::cmpCutPtNmlColor02;
  M3DSRP a = rec(0, 0, 0, 10.0f), b = rec(0, 10, 0, 20.0f);
  a.color = {1, 0, 0, 1};
  b.color = {0, 0, 1, 1};
  M3DSRP out{};
  // mu = (12 - 10) / (20 - 10) = 0.2, hence y = 2, red 0.8, blue 0.2, and alpha 0.8 + 0.2 = 1.
  p.twoVtxIso2CutPt02(&a, &b, 12.0, &out);
  EXPECT_NEAR(out.position.y, 2.0f, 1e-6);
  EXPECT_NEAR(out.color.x, 0.8f, 1e-6);
  EXPECT_NEAR(out.color.z, 0.2f, 1e-6);
  EXPECT_NEAR(out.color.w, 1.0f, 1e-6);
}

TEST(EdgeRules, ValueVariants) {
  PolyAccess p;
  const M3DSRP a = rec(0, 0, 0, 1.0f), b = rec(2, 0, 0, 3.0f);
  struct Case {
    const char* name;
    M3DSRP got;
    float x;
  };
  RNDATA4AD g;
  // Interpolate takes no level, so its x of 1.5 comes from here: 2 * (2.5 - 1) / (3 - 1).
  g.dIso = 2.5;
  p.m_pGrid = &g;
  DirectX::XMFLOAT4 ip{};
  p.Interpolate(a.position, 1.0f, b.position, 3.0f, ip);
  M3DSRP ix{};
  p.InterpolateX(a, 0, b, 0, ix);
  // With values 1 to 3 over x 0 to 2, a plain cut lies at x = iso - 1. The 01 flat edge differs by
  // only 1e-6, where dividing would throw the point to about x = 2,000,000; 01s would land at -8
  // if it took the -7.
  const Case cases[] = {
      {"01 interpolates", p.getCutPts4Grid01(2.0, a, b, 1.0, 3.0), 1.0f},
      {"01 snaps to A", p.getCutPts4Grid01(1.000001, a, b, 1.0, 3.0), 0.0f},
      {"01 snaps to B", p.getCutPts4Grid01(3.000001, a, b, 1.0, 3.0), 2.0f},
      {"01 flat edge gives A", p.getCutPts4Grid01(2.0, a, b, 1.0, 1.000001), 0.0f},
      {"01s uses the positive level", p.getCutPts4Grid01s(1.5, -7.0, a, b, 1.0, 3.0), 0.5f},
      {"02 interpolates", p.getCutPts4Grid02(1.5f, a, b), 0.5f},
      {"03 interpolates", p.getCutPts4Grid03(2.5, a, b, 1.0f, 3.0f), 1.5f},
      {"03 flat edge: midpoint", p.getCutPts4Grid03(2.5, a, b, 1.0f, 1.0f), 1.0f},
      {"7 interpolates", p.getCutPts4Grid7(&a, &b, 2.0), 1.0f},
      {"7 flat edge: A", p.getCutPts4Grid7(&a, &a, 2.0), 0.0f},
      {"X midpoint", ix, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got.position.x, c.x, 1e-5) << c.name;
  EXPECT_NEAR(ip.x, 1.5f, 1e-6);
  EXPECT_FLOAT_EQ(p.getCutPts4Grid01(2.0, a, b, 1.0, 3.0).value, 2.0f);
}

// Edge k of cube (x, y, z) in the numbering with x and y exchanged; k = 12 is the point itself.
TEST(EdgeRules, GridCubeEdgeCutPoint) {
  std::vector<M3DSRP> pts(8);
  // z runs fastest, and each value equals its point's index in pts.
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) pts[size_t((x * 2 + y) * 2 + z)] = rec(float(x), float(y), float(z), float(4 * x + 2 * y + z));
  RNDATA4AD g;
  g.pData = pts.data();
  g.nx = g.ny = g.nz = 2;
  g.dIso = 1.0;
  PolyAccess p;
  p.m_pGrid = &g;
  const M3DSRP e0 = p.getCutPts4Grid06(0, 0, 0, 0);  // corner 0 (0,0,0) to corner 1 (0,1,0): values 0 -> 2
  EXPECT_NEAR(e0.position.y, 0.5f, 1e-6);
  EXPECT_NEAR(e0.position.x, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(e0.value, 1.0f);
  // The edge is walked from x = 1 towards 0: (1 - 4) / (0 - 4) = 0.75 of the way, so x = 0.25.
  const M3DSRP e3 = p.getCutPts4Grid06(0, 0, 0, 3);  // corner 3 (1,0,0) to corner 0: values 4 -> 0
  EXPECT_NEAR(e3.position.x, 0.25f, 1e-6);
  const M3DSRP self = p.getCutPts4Grid06(0, 0, 0, 12);
  EXPECT_FLOAT_EQ(self.position.x, 0.0f);
  EXPECT_FLOAT_EQ(self.position.y, 0.0f);
  EXPECT_FLOAT_EQ(self.position.z, 0.0f);
}

}  // namespace
