#include "render3d/d3d_grid_polygon/KSR8PtXMC01.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/tests/GoldenGrids.h"
#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/d3d_grid_polygon/tests/data/MarchingCubesGoldens.inc"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using meshcheck::Grid;
using meshcheck::P3;

using meshcheck::soupOf;

TEST(ExtendedPass, SpherePhantomIsClosedAndFacesTheLowSide) {
  const double* c = mcgolden::kSphereCentre;
  Grid g = spherePhantom();
  CKSR8PtXMC01 pass;
  CMVBqv vb;
  vb.m_nVtxType = 2;
  ASSERT_EQ(vb.initBuf4triangVtx(10), 1);  // too small: the pass makes room first
  EXPECT_EQ(pass.mc01(&g.rec, &vb), 3 * mcgolden::kSphereFaces);
  const meshcheck::Mesh m = meshcheck::weld(soupOf(vb));
  const meshcheck::Topology t = meshcheck::topology(m);
  EXPECT_EQ(t.vertices, mcgolden::kSphereVertices);
  EXPECT_EQ(t.edges, 13248);
  EXPECT_TRUE(t.eachEdgeOnceEachWay);
  EXPECT_EQ(t.euler(), 2);
  EXPECT_LE(std::fabs(meshcheck::area(m) - mcgolden::kSphereArea) / mcgolden::kSphereArea, 1e-5);
  EXPECT_GE(meshcheck::shareFacing(m, [&](const P3& p) { return P3{c[0] - p[0], c[1] - p[1], c[2] - p[2]}; }), 0.99);
}

TEST(ExtendedPass, EdgeCases) {
  CKSR8PtXMC01 pass;
  CMVBqv vb;
  struct Flat {
    int64_t nx, ny, nz;
  };
  for (const Flat& f : {Flat{1, 4, 4}, Flat{4, 1, 4}, Flat{4, 4, 1}}) {
    Grid g(f.nx, f.ny, f.nz, [](int64_t x, int64_t, int64_t) { return float(x); }, 0.5);
    EXPECT_EQ(pass.mc01(&g.rec, &vb), 0);
    EXPECT_EQ(vb.m_nVtxUsed, 0);
  }
  // Only grid point (0, 0, 1) lies at the iso, and counts as inside (the test is >=): corner 0
  // of the cube spanning z 0..1 in the pass's order, case 1.
  Grid g(2, 2, 2, [](int64_t x, int64_t y, int64_t z) { return x == 0 && y == 0 && z == 1 ? 0.5f : 1.0f; }, 0.5);
  ASSERT_EQ(pass.mc01(&g.rec, &vb), 3);
  const std::vector<P3> v = soupOf(vb);
  // Rule 4 puts each cut point on the end that sits at the iso.
  for (const P3& p : v) {
    EXPECT_NEAR(p[0], 0.0, 1e-6);
    EXPECT_NEAR(p[1], 0.0, 1e-6);
    EXPECT_NEAR(p[2], 1.0, 1e-6);
  }
  vb.m_nVtxType = 7;
  EXPECT_EQ(pass.mc01(&g.rec, &vb), 0);
}

TEST(ExtendedPass, VertexOrderFollowsTheTable) {
  // Point (0, 0, 1) below the iso: case 1 of the cube spanning z 0..1; edges 0 (+x), 8 (+y), 3 (-z).
  Grid g(2, 2, 2, [](int64_t x, int64_t y, int64_t z) { return x == 0 && y == 0 && z == 1 ? 0.0f : 1.0f; }, 0.5);
  CKSR8PtXMC01 pass;
  CMVBqv vb;
  vb.m_nVtxType = 0;
  ASSERT_EQ(pass.mc01(&g.rec, &vb), 3);
  const std::vector<P3> v = soupOf(vb);
  EXPECT_NEAR(v[0][0], 0.5, 1e-6);  // edge 0: corner 0 to corner 1, along x
  EXPECT_NEAR(v[1][1], 0.5, 1e-6);  // edge 8: corner 0 to corner 4, along y
  EXPECT_NEAR(v[2][2], 0.5, 1e-6);  // edge 3: corner 3 to corner 0, along z
}

}  // namespace
