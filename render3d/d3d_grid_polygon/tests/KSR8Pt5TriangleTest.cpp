/*
 * Checks how a cube case becomes triangles: the setters copy marked cut points into the output in
 * the order of a table row. With a null output the setters differ, since the third one falls back
 * on the object's own triangle array while the first one returns 0.
 */
#include "render3d/d3d_grid_polygon/KSR8Pt5Triangle.h"

#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "render3d/d3d_grid_polygon/tests/PolyAccess.h"

#include <gtest/gtest.h>

namespace {

// Each cut point slot k is marked by its value k, so the output shows the table order.
void markEdgePoints(PolyAccess& p) {
  for (int k = 0; k < 12; ++k) p.m_edgePt[k] = rec(float(k), 0, 0, float(k));
}

TEST(TriangleSetters, CopyTheCaseRowInTableOrder) {
  using Setter = int (PolyAccess::*)(int, M3DSRP*);
  const Setter setters[] = {&PolyAccess::setTriangle01, &PolyAccess::setTriangle02, &PolyAccess::setTriangle03};
  for (int s = 0; s < 3; ++s) {
    PolyAccess p;
    markEdgePoints(p);
    for (int c : {0, 255}) {
      M3DSRP out[15];
      EXPECT_EQ((p.*setters[s])(c, out), 0) << "setter " << s + 1 << " case " << c;
    }
    for (int c = 1; c < 255; ++c) {
      M3DSRP out[15];
      const int n = (p.*setters[s])(c, out);
      ASSERT_EQ(n, CSRBasic::caseVertexCount(c));
      for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(out[i].value, float(CSRBasic::mc256T16Tri[c][i])) << c;
    }
    M3DSRP out[15];
    // Case 61 has five triangles, so its 15 vertices fill `out` to the last slot.
    EXPECT_EQ((p.*setters[s])(61, out), 15);
  }
}

TEST(TriangleSetters, ThirdSetterWritesTheCubeOutputForNull) {
  PolyAccess p;
  markEdgePoints(p);
  EXPECT_EQ(p.setTriangle03(7, nullptr), 9);
  const int expect[9] = {2, 8, 3, 2, 10, 8, 10, 9, 8};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(p.m_cubeTri[i].value, float(expect[i]));
  EXPECT_EQ(p.setTriangle01(7, nullptr), 0);
  // Case 256 lies past the last table row, 255, and gives no vertices.
  EXPECT_EQ(p.setTriangle01(256, p.m_cellOut), 0);
}

}  // namespace
