/*
 * Checks marching cubes from a single cube up to whole grids. Tests that go through the bound
 * routines first set the mode fields and then call updateFunctionSelection, which turns those
 * fields into function slots. One-cube grids pin down vertex counts, cut positions and the inside
 * test. Larger grids run through the passes that fill a buffer, a set per cube or an indexed mesh,
 * and the result is checked for closure, facing and stored reference counts.
 */
#include "render3d/d3d_grid_polygon/KSR8PtMarchCube.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "render3d/d3d_grid_polygon/tests/GoldenGrids.h"
#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/d3d_grid_polygon/tests/PolyAccess.h"
#include "render3d/d3d_grid_polygon/tests/SpherePhantom.h"
#include "render3d/d3d_grid_polygon/tests/data/MarchingCubesGoldens.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using meshcheck::Grid;
using meshcheck::P3;

// One cube whose corner i (mc8PtID order) has value 0 when bit i of `c` is set, else 1.
Grid caseCube(int c, float inside = 0.0f, float outside = 1.0f, double iso = 0.5) {
  return Grid(
      2, 2, 2,
      [&](int64_t x, int64_t y, int64_t z) {
        // Finds which corner number the grid point has. For c = 5 (binary 101) corners 0 and 2
        // take `inside` and the other six take `outside`.
        for (int i = 0; i < 8; ++i)
          if (CSRBasic::mc8PtID[i][0] == x && CSRBasic::mc8PtID[i][1] == y && CSRBasic::mc8PtID[i][2] == z)
            return (c >> i) & 1 ? inside : outside;
        return outside;
      },
      iso);
}

using meshcheck::noiseVolume;

// The polygoniser as the facade sets it up by default: routine of `mode`, edge rule 1,
// "Norm Color 2", setter 1.
std::unique_ptr<PolyAccess> facadeDefault(int mode) {
  auto p = std::make_unique<PolyAccess>();
  // The mode has to be stored before updateFunctionSelection runs, because a cube goes through the
  // bound slot and not through this field.
  p->m_nPolygonMode = mode;
  EXPECT_EQ(p->updateFunctionSelection(), 1);
  return p;
}

TEST(MarchCube, EveryCaseGivesItsTableTrianglesInEachRoutine) {
  for (int mode = 0; mode < 3; ++mode) {
    auto p = facadeDefault(mode);
    for (int c = 0; c < 256; ++c) {
      Grid g = caseCube(c);
      M3DSRP out[15];
      const int n = p->gridXYZ2trianglesx(0, 0, 0, &g.rec, out);
      ASSERT_EQ(n, CSRBasic::caseVertexCount(c)) << "mode " << mode << " case " << c;
      for (int i = 0; i < n; ++i) {
        // Every cut point is the midpoint of a cube edge.
        const float* pos = &out[i].position.x;
        // Corner values 0 and 1 with iso 0.5 put the cut halfway, so the coordinate along the cut
        // edge is 0.5 and the other two stay at 0 or 1. A count of 0 or 2 would mean a point off
        // the edges or at the wrong place.
        int halves = 0;
        for (int k = 0; k < 3; ++k) halves += pos[k] == 0.5f;
        EXPECT_EQ(halves, 1) << "mode " << mode << " case " << c;
        EXPECT_FLOAT_EQ(out[i].value, 0.5f);
      }
    }
  }
}

// The case test is signed (a value at or below the iso is inside); NaN is never inside.
TEST(MarchCube, SignedInsideTest) {
  struct Case {
    float value;
    double iso;
    bool inside;
  };
  // The value -1.5 against iso -2 tells a signed test from one on magnitudes: -1.5 is above -2 and
  // so outside, though its magnitude is smaller. The pair -2, -2 pins down that equality counts as
  // inside.
  const Case cases[] = {{1.5f, -2.0, false}, {-1.5f, -2.0, false}, {-2.5f, -2.0, true}, {2.5f, -2.0, false},
                        {-2.0f, -2.0, true}, {NAN, 0.0, false},    {-1e30f, 0.0, true}};
  for (int mode = 0; mode < 3; ++mode) {
    auto p = facadeDefault(mode);
    for (const Case& c : cases) {
      // Corner 0 takes the value, the other corners lie far above every iso.
      Grid g(2, 2, 2, [&](int64_t x, int64_t y, int64_t z) { return x + y + z == 0 ? c.value : 100.0f; }, c.iso);
      // One inside corner is cut off by a single triangle, hence 3 vertices; with no inside corner
      // the count is 0. The count comes back even though no output array is passed.
      const int n = p->gridXYZ2trianglesx(0, 0, 0, &g.rec, nullptr);
      EXPECT_EQ(n, c.inside ? 3 : 0) << "mode " << mode << " value " << c.value << " iso " << c.iso;
    }
  }
}

TEST(MarchCube, RoutinesKeepTheGridAndTheirCorners) {
  Grid g = caseCube(1);
  auto p = facadeDefault(0);
  EXPECT_EQ(p->gridXYZ2trianglesx(0, 0, 0, &g.rec, nullptr), 3);
  // The routine stores the address of the grid record, not a copy, so the record must stay alive
  // for as long as later calls pass a null grid.
  EXPECT_EQ(p->m_pGrid, &g.rec);
  // In this routine the corner slots point straight at the grid's own records; corner 6 is the one
  // at (1, 1, 1).
  EXPECT_EQ(p->m_pCorner[6], g.rec.at(1, 1, 1));
  EXPECT_EQ(p->gridXYZ2trianglesx(0, 0, 0, nullptr, nullptr), 3);  // null: the stored grid
  // The triangle of case 1 in table order: edges 0, 8, 3.
  EXPECT_FLOAT_EQ(p->m_cubeTri[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(p->m_cubeTri[1].position.z, 0.5f);
  EXPECT_FLOAT_EQ(p->m_cubeTri[2].position.y, 0.5f);
  // The second routine holds its corners as records in m_corner instead of pointers, so position
  // and value are read from there.
  auto q = facadeDefault(1);
  q->gridXYZ2trianglesx(0, 0, 0, &g.rec, nullptr);
  EXPECT_FLOAT_EQ(q->m_corner[6].position.x, 1.0f);
  EXPECT_FLOAT_EQ(q->m_corner[6].value, 1.0f);
  EXPECT_FLOAT_EQ(q->m_corner[0].value, 0.0f);
}

TEST(MarchCube, UpdateFunctionSelection) {
  PolyAccess p;
  // A new object already has an edge rule bound, the fourth one. The first updateFunctionSelection
  // replaces it with the rule that m_nEdgePtMode names, so cutting cubes before that call uses a
  // different rule.
  EXPECT_TRUE(p.m_fnEdgeCutPt == &CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt04);
  EXPECT_EQ(p.updateFunctionSelection(), 1);
  EXPECT_TRUE(p.m_fnCubeRoutine == &CKSR8PtMarchCube00Basic::gridXYZ2triangles01);
  EXPECT_TRUE(p.m_fnEdgeCutPt == &CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt01);
  EXPECT_TRUE(p.m_fnCutPtNmlColor == &PolyAccess::cmpCutPtNmlColor02);
  EXPECT_TRUE(p.m_fnSetTriangle == &PolyAccess::setTriangle01);

  // A field out of range stops the binding there; the slots before it keep their new values.
  p.m_nPolygonMode = 2;
  p.m_nEdgePtMode = 5;
  // Normal-colour mode 2 is the field out of range here. The cube and edge slots are bound before
  // it and change; the setter slot comes after it, so m_nTriangleMode = 2 has no effect.
  p.m_nNmlColorMode = 2;
  p.m_nTriangleMode = 2;
  EXPECT_EQ(p.updateFunctionSelection(), 0);
  EXPECT_TRUE(p.m_fnCubeRoutine == &CKSR8PtMarchCube00Basic::gridXYZ2triangles03);
  EXPECT_TRUE(p.m_fnEdgeCutPt == &CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt05);
  EXPECT_TRUE(p.m_fnCutPtNmlColor == &PolyAccess::cmpCutPtNmlColor02);
  EXPECT_TRUE(p.m_fnSetTriangle == &PolyAccess::setTriangle01);
  // The cube routine is the first slot to be bound, so a bad polygon mode stops the call before
  // anything changes and the routine of mode 2 stays in place.
  p.m_nPolygonMode = 3;
  EXPECT_EQ(p.updateFunctionSelection(), 0);
  EXPECT_TRUE(p.m_fnCubeRoutine == &CKSR8PtMarchCube00Basic::gridXYZ2triangles03);
}

// The buffer is sized by the count first, so no surface is ever cut short.
TEST(MarchCube, Grid2trisCountsThenFillsEveryVertexType) {
  // Case 61 gives 15 vertices from the grid's single cube, the largest count a cube's output array
  // has room for in these tests.
  Grid g = caseCube(61);
  for (M3DSRP& r : g.points) r.color = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int type = 0; type <= 3; ++type) {
    auto p = facadeDefault(0);
    CMVBqv vb;
    vb.m_nVtxType = type;
    // Room for 2 vertices is too little on purpose: the pass has to enlarge the buffer to hold 15.
    ASSERT_EQ(vb.initBuf4triangVtx(2), 1);
    EXPECT_EQ(p->grid2tris(&g.rec, &vb), 1) << type;
    ASSERT_EQ(vb.m_nVtxUsed, 15) << type;
    ASSERT_GE(vb.m_nVtxCount, 15);
    const int stride = vb.getMVBStride();
    for (int i = 0; i < 15; ++i) {
      const float* v = reinterpret_cast<const float*>(static_cast<const char*>(vb.m_pBuf) + i * stride);
      // With one cube in the grid, m_cubeTri still holds that cube's triangles after the pass, so
      // the buffer can be compared with it vertex by vertex.
      EXPECT_FLOAT_EQ(v[0], p->m_cubeTri[i].position.x);
      EXPECT_FLOAT_EQ(v[3], 1.0f);
      // Colour starts at float 8 for types 1 and up. Type 3 has it a second time from float 12,
      // which puts the 0.75 at float 14. All corners share one colour, so interpolation along an
      // edge cannot change it.
      if (type >= 1) {
        EXPECT_FLOAT_EQ(v[8], 0.25f);
      }
      if (type == 3) {
        EXPECT_FLOAT_EQ(v[12], 0.25f);
        EXPECT_FLOAT_EQ(v[14], 0.75f);
      }
    }
  }
  auto p = facadeDefault(0);
  CMVBqv vb;
  // An unknown vertex type and a null buffer are both refused with 0.
  vb.m_nVtxType = 4;
  EXPECT_EQ(p->grid2tris(&g.rec, &vb), 0);
  EXPECT_EQ(p->grid2tris(&g.rec, nullptr), 0);
  // A single point along x leaves no cube to visit. That is a success with an empty buffer, unlike
  // the refusals above.
  Grid flat(1, 5, 5, [](int64_t, int64_t, int64_t) { return 0.0f; }, 1.0);
  vb.m_nVtxType = 1;
  EXPECT_EQ(p->grid2tris(&flat.rec, &vb), 1);
  EXPECT_EQ(vb.m_nVtxUsed, 0);
}

TEST(MarchCube, Grid2trisxFillsOneSetPerNonEmptyCube) {
  Grid g = spherePhantom();
  auto p = facadeDefault(0);
  const int64_t n = mcgolden::kSphereN - 1;
  // One slot per cube, and n points minus one cubes along each axis. Slots run with z fastest:
  // cube (x, y, z) is at (x * n + y) * n + z. They start as null because an empty cube leaves its
  // slot null.
  std::vector<TRISETS*> sets(size_t(n * n * n), nullptr);
  ASSERT_EQ(p->grid2trisx(&g.rec, sets.data()), 1);
  int64_t total = 0;
  for (int64_t x = 0; x < n; ++x)
    for (int64_t y = 0; y < n; ++y)
      for (int64_t z = 0; z < n; ++z) {
        TRISETS* s = sets[size_t((x * n + y) * n + z)];
        M3DSRP out[15];
        // The same routine is run again on the single cube, so the stored vertices must match byte
        // for byte and not just within a tolerance.
        const int expect = p->gridXYZ2trianglesx(x, y, z, &g.rec, out);
        if (!expect) {
          EXPECT_EQ(s, nullptr);
          continue;
        }
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->nVtx, expect);
        EXPECT_EQ(std::memcmp(s->pVtx, out, sizeof(M3DSRP) * size_t(expect)), 0);
        total += s->nVtx;
        // The sets belong to the caller after the pass. The vertex array goes first, since its
        // address is held in the set.
        delete[] s->pVtx;
        delete s;
      }
  EXPECT_EQ(total, 3 * mcgolden::kSphereFaces);
}

// The sphere phantom against scikit-image: counts, area, closure and facing.
TEST(MarchCube, SpherePhantomMatchesTheReference) {
  Grid g = spherePhantom();
  auto p = facadeDefault(0);
  std::vector<M3DSRP> vtx;
  std::vector<uint32_t> idx;
  ASSERT_EQ(p->grid2mesh(&g.rec, vtx, idx), 1);
  const meshcheck::Mesh m = meshcheck::fromShared(vtx, idx);
  const meshcheck::Topology t = meshcheck::topology(m);
  EXPECT_EQ(t.vertices, mcgolden::kSphereVertices);
  EXPECT_EQ(t.vertices, 4418);
  // The three counts fit together: in a closed mesh each edge has two faces, so 3 * 8832 / 2 =
  // 13248 edges, and 4418 - 13248 + 8832 = 2, the Euler number of a sphere.
  EXPECT_EQ(t.faces, 8832);
  EXPECT_EQ(t.edges, 13248);
  EXPECT_TRUE(t.eachEdgeOnceEachWay);
  EXPECT_EQ(t.euler(), 2);
  const double a = meshcheck::area(m);
  // The bound against the reference mesh is tight because both are made of triangles. The bound
  // against the ideal sphere is 0.5 percent, as flat faces only approximate a curved surface.
  EXPECT_LE(std::fabs(a - mcgolden::kSphereArea) / mcgolden::kSphereArea, 1e-5);
  const double sphere = 4.0 * M_PI * mcgolden::kSphereR * mcgolden::kSphereR;
  EXPECT_LE(std::fabs(a - sphere) / sphere, 0.005);
  EXPECT_GE(meshcheck::shareFacing(m, towardCentre), 0.99);
  // Each vertex lies on a vertex of the reference.
  int64_t unmatched = 0;
  for (const P3& v : m.v) {
    bool found = false;
    // Compares each vertex with the reference by position, not by index, because the two meshes
    // may number their vertices differently.
    for (int i = 0; i < mcgolden::kSphereVerticesClassic && !found; ++i) {
      const float* r = &mcgolden::kSphereVerts[3 * i];
      found = std::fabs(r[0] - v[0]) < 1e-4 && std::fabs(r[1] - v[1]) < 1e-4 && std::fabs(r[2] - v[2]) < 1e-4;
    }
    unmatched += !found;
  }
  EXPECT_EQ(unmatched, 0);
}

// The soup each per-cube routine writes through grid2tris welds to the same closed surface.
TEST(MarchCube, SphereSoupOfEveryRoutineAndEdgeRule) {
  Grid g = spherePhantom();
  for (int mode = 0; mode < 3; ++mode)
    for (int edge = 0; edge < 4; ++edge) {
      SCOPED_TRACE(testing::Message() << "routine " << mode << " edge mode " << edge);
      PolyAccess p;
      p.m_nPolygonMode = mode;
      p.m_nEdgePtMode = edge;
      ASSERT_EQ(p.updateFunctionSelection(), 1);
      CMVBqv vb;
      vb.m_nVtxType = 1;
      ASSERT_EQ(p.grid2tris(&g.rec, &vb), 1);
      ASSERT_EQ(vb.m_nVtxUsed, 3 * mcgolden::kSphereFaces);
      std::vector<P3> soup;
      for (int64_t i = 0; i < vb.m_nVtxUsed; ++i) {
        // A type 1 vertex takes 48 bytes, twelve floats, with the position in the first three.
        const float* v = reinterpret_cast<const float*>(static_cast<const char*>(vb.m_pBuf) + i * 48);
        soup.push_back({v[0], v[1], v[2]});
      }
      // The buffer repeats a vertex for each triangle that uses it, so neighbours share no
      // indices. Closure can be tested only after equal positions have been merged, which requires
      // adjoining cubes to cut a shared edge at matching points.
      const meshcheck::Mesh m = meshcheck::weld(soup);
      const meshcheck::Topology t = meshcheck::topology(m);
      EXPECT_EQ(t.vertices, mcgolden::kSphereVertices);
      EXPECT_TRUE(t.eachEdgeOnceEachWay);
      EXPECT_EQ(t.euler(), 2);
      EXPECT_GE(meshcheck::shareFacing(m, towardCentre), 0.99);
    }
}

TEST(MarchCube, NoiseIsClosedAndConsistentlyWound) {
  Grid g = noiseVolume();
  auto p = facadeDefault(0);
  std::vector<M3DSRP> vtx;
  std::vector<uint32_t> idx;
  ASSERT_EQ(p->grid2mesh(&g.rec, vtx, idx), 1);
  const meshcheck::Topology t = meshcheck::topology(meshcheck::fromShared(vtx, idx));
  EXPECT_EQ(t.vertices, mcgolden::kNoiseVerticesClassic);
  EXPECT_TRUE(t.eachEdgeOnceEachWay);
  // The number of pieces and handles in the noise surface is not fixed, but a closed orientable
  // surface has Euler number 2 - 2 * handles for each piece, so the sum is even.
  EXPECT_EQ(t.euler() % 2, 0);
  // The soup of routine 2 welds to the same surface.
  auto q = facadeDefault(1);
  CMVBqv vb;
  vb.m_nVtxType = 0;
  ASSERT_EQ(q->grid2tris(&g.rec, &vb), 1);
  std::vector<P3> soup;
  for (int64_t i = 0; i < vb.m_nVtxUsed; ++i) {
    // Type 0 vertices take 32 bytes, hence a smaller step than for type 1.
    const float* v = reinterpret_cast<const float*>(static_cast<const char*>(vb.m_pBuf) + i * 32);
    soup.push_back({v[0], v[1], v[2]});
  }
  const meshcheck::Topology s = meshcheck::topology(meshcheck::weld(soup));
  EXPECT_EQ(s.vertices, t.vertices);
  EXPECT_EQ(s.faces, t.faces);
  EXPECT_TRUE(s.eachEdgeOnceEachWay);
}

// An integer volume at a whole-number iso is cut between grid points: no zero-area triangles.
TEST(MarchCube, IntegerVolumeIsCutBetweenItsGreyLevels) {
  Grid g = meshcheck::integerBall();
  auto p = facadeDefault(0);
  std::vector<M3DSRP> vtx;
  std::vector<uint32_t> idx;
  ASSERT_EQ(p->grid2mesh(&g.rec, vtx, idx), 1);
  const meshcheck::Mesh m = meshcheck::fromShared(vtx, idx);
  int64_t degenerate = 0;
  for (const auto& f : m.f) {
    const P3 n = meshcheck::cross(m.v[f[0]], m.v[f[1]], m.v[f[2]]);
    // The squared length of the cross product is four times the squared area, so 1e-12 counts
    // triangles with an area below 5e-7.
    degenerate += n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < 1e-12;
  }
  EXPECT_EQ(degenerate, 0);
  EXPECT_TRUE(meshcheck::topology(m).eachEdgeOnceEachWay);
  // 999.5 lies midway between two whole grey levels, so a cut never lands on a grid point, where
  // several edges would give the same position and collapse a triangle.
  for (const M3DSRP& v : vtx) EXPECT_FLOAT_EQ(v.value, 999.5f);
  // The below-iso side is outside the bright ball here.
  EXPECT_GE(meshcheck::shareFacing(m, [](const P3& q) { return P3{-towardCentre(q)[0], -towardCentre(q)[1], -towardCentre(q)[2]}; }),
            0.99);
}

// The uncalled variants write their triangles facing the low side as well.
TEST(MarchCube, VariantsFaceTheLowSide) {
  Grid g = spherePhantom();
  const int64_t n = mcgolden::kSphereN;
  // Index steps for one move along y (s) and along x (t); z moves by 1. Point (1, 2, 3) is at t +
  // 2 * s + 3.
  const int64_t s = n, t = n * n;
  struct Variant {
    const char* name;
    std::function<int(PolyAccess&, int64_t, int64_t, int64_t, M3DSRP*)> run;
  };
  const Variant variants[] = {
      {"gridDPxyz2triangles01",
       [&](PolyAccess& p, int64_t x, int64_t y, int64_t z, M3DSRP* out) {
         // This variant leaves its triangles in m_cubeTri, so they are copied out to give all
         // variants the same form of result.
         const int k = p.gridDPxyz2triangles01(x, y, z, t, s, float(mcgolden::kSphereR));
         std::memcpy(out, p.m_cubeTri, sizeof(M3DSRP) * size_t(k));
         return k;
       }},
      {"gridID2Triangle01", [&](PolyAccess& p, int64_t x, int64_t y, int64_t z,
                                M3DSRP* out) { return p.gridID2Triangle01((x * n + y) * n + z, out); }},
      {"Melsoar_grid2triangle",
       [&](PolyAccess& p, int64_t x, int64_t y, int64_t z, M3DSRP* out) {
         const int k = p.Melsoar_grid2triangle(x, y, z, t, s, float(mcgolden::kSphereR));
         std::memcpy(out, p.m_cubeTri, sizeof(M3DSRP) * size_t(k));
         return k;
       }},
      {"origin_gridXYZ2triangles02", [&](PolyAccess& p, int64_t x, int64_t y, int64_t z,
                                         M3DSRP* out) { return p.origin_gridXYZ2triangles02(x, y, z, nullptr, out); }},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    PolyAccess p;
    // The grid is stored by hand because the variants are given none: one passes null and the
    // others have no grid argument. The function slots keep their starting values.
    p.m_pGrid = &g.rec;
    std::vector<P3> soup;
    M3DSRP out[15];
    // Stops one point short of the end on each axis, since a cube reaches from x to x + 1.
    for (int64_t x = 0; x + 1 < n; ++x)
      for (int64_t y = 0; y + 1 < n; ++y)
        for (int64_t z = 0; z + 1 < n; ++z) {
          const int k = v.run(p, x, y, z, out);
          const auto pos = meshcheck::positions(out, k);
          soup.insert(soup.end(), pos.begin(), pos.end());
        }
    const meshcheck::Mesh m = meshcheck::weld(soup);
    const meshcheck::Topology top = meshcheck::topology(m);
    EXPECT_EQ(top.faces, mcgolden::kSphereFaces);
    EXPECT_TRUE(top.eachEdgeOnceEachWay);
    EXPECT_GE(meshcheck::shareFacing(m, towardCentre), 0.99);
  }
}

TEST(MarchCube, ExplicitCornerRoutineSnapsAndIsStrict) {
  PolyAccess p;
  M3DSRP c8[8];
  for (int i = 0; i < 8; ++i)
    c8[i] = rec(float(CSRBasic::mc8PtID[i][0]), float(CSRBasic::mc8PtID[i][1]), float(CSRBasic::mc8PtID[i][2]), 1.0f);
  c8[0].value = 0.0f;
  // Corner 0 is 0 and the others are 1. At iso 0 the strict test finds no corner inside, unlike
  // the bound routines, where equality counts as inside.
  EXPECT_EQ(p.grid2Triang3(c8, 0.0, nullptr), 0);  // equal to the iso: not inside (strict)
  EXPECT_EQ(p.grid2Triang3(c8, 1e-6, nullptr), 3);  // the iso within 1e-5 of corner 0: copies of it
  // The coordinates here are not negative, so a sum of 0 means that each one is 0 and the vertex
  // sits on corner 0.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p.m_cubeTri[i].position.x + p.m_cubeTri[i].position.y + p.m_cubeTri[i].position.z, 0.0f);
  EXPECT_EQ(p.grid2Triang3(c8, 0.5, nullptr), 3);
  // An iso of 0.5 is too far from either end to snap, so the first vertex lies halfway along x.
  EXPECT_FLOAT_EQ(p.m_cubeTri[0].position.x, 0.5f);
  EXPECT_FLOAT_EQ(p.m_cubeTri[0].value, 0.5f);
}

}  // namespace
