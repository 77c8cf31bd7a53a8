// The polygonising facade on the sphere phantom with every polygon mode, gradient and flat
// normals, the smoothing record, the buffer made to hold the surface, and its failures.
#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"
#include "render3d/d3d_grid_polygon/tests/SpherePhantom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>

namespace {

using meshcheck::P3;

double dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

const float* vertexOf(const CMVBqv& vb, int64_t i) {
  return reinterpret_cast<const float*>(static_cast<const char*>(vb.m_pBuf) + i * vb.getMVBStride());
}
P3 xyz(const float* f) { return {f[0], f[1], f[2]}; }

std::vector<P3> soup(const CMVBqv& vb) {
  std::vector<P3> out;
  for (int64_t i = 0; i < vb.m_nVtxUsed; ++i) out.push_back(xyz(vertexOf(vb, i)));
  return out;
}

// Share of the non-degenerate triangles whose summed vertex normals point to the sphere's centre.
double shareNormalsInward(const CMVBqv& vb) {
  int64_t good = 0, all = 0;
  for (int64_t t = 0; t + 2 < vb.m_nVtxUsed; t += 3) {
    const P3 face = meshcheck::cross(xyz(vertexOf(vb, t)), xyz(vertexOf(vb, t + 1)), xyz(vertexOf(vb, t + 2)));
    if (dot(face, face) < 1e-18) continue;
    P3 n{}, c{};
    for (int v = 0; v < 3; ++v)
      for (int a = 0; a < 3; ++a) {
        n[a] += vertexOf(vb, t + v)[4 + a];
        c[a] += vertexOf(vb, t + v)[a] / 3.0;
      }
    ++all;
    good += dot(n, towardCentre(c)) > 0;
  }
  return all ? double(good) / double(all) : 0.0;
}

struct ModeCase {
  int mode;
  const char* name;
};

class FacadeModes : public ::testing::TestWithParam<ModeCase> {};

}  // namespace

// Every polygon mode gives a closed, consistently wound sphere facing its centre, with flat and
// with gradient normals; the marching cubes give the goldens' triangle count.
TEST_P(FacadeModes, PolygonisesTheSphere) {
  const ModeCase c = GetParam();
  for (int gradient : {0, 1}) {
    SCOPED_TRACE(gradient ? "gradient normals" : "flat normals");
    meshcheck::Grid g = spherePhantom();
    CFaceGridPolygonqv face;
    ASSERT_EQ(face.setPolygonMode(c.mode), 1);
    CKSRNmlqv nml;
    nml.m_bGrdNml = gradient;
    CMVBqv vb;  // no block yet: the facade makes it as large as the surface
    ASSERT_EQ(face.grid2triangB(&g.rec, &nml, &vb), 1);
    ASSERT_GT(vb.m_nVtxUsed, 0);
    EXPECT_EQ(vb.m_nVtxUsed % 3, 0);
    EXPECT_LE(vb.m_nVtxUsed, vb.m_nVtxCount);
    if (c.mode <= 2) EXPECT_EQ(vb.m_nVtxUsed, 3 * mcgolden::kSphereFaces);
    const meshcheck::Mesh m = meshcheck::weld(soup(vb));
    const meshcheck::Topology t = meshcheck::topology(m);
    EXPECT_TRUE(t.eachEdgeOnceEachWay);
    EXPECT_EQ(t.euler(), 2);
    EXPECT_GE(meshcheck::shareFacing(m, towardCentre), 0.99);
    EXPECT_GE(shareNormalsInward(vb), 0.99);
    const CKSR* active = face.getActivePolygons();
    EXPECT_EQ(active->m_bInterpNormal, gradient);
    EXPECT_EQ(active->m_pGrid, &g.rec);  // never the pass's own copy of the grid
    EXPECT_EQ(active->m_pNml, &nml);
  }
}

INSTANTIATE_TEST_SUITE_P(Facade, FacadeModes,
                         ::testing::Values(ModeCase{0, "MarchCube1"}, ModeCase{1, "MarchCube2"},
                                           ModeCase{2, "MarchCube3"}, ModeCase{3, "MarchTetr1"},
                                           ModeCase{4, "MarchTetr2"}, ModeCase{5, "MarchTetr3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With smoothing the per-cell record is the run of each cell: counts sum to the vertices used,
// each first vertex is the sum of the counts before it, empty cells count 0; the buffer, its
// vertices used and the voxel sizes are recorded, and the smoothing then runs on it.
TEST(FaceGridPolygon, SmoothingRecordsEveryCell) {
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    meshcheck::Grid g = spherePhantom();
    g.rec.dVoxel[0] = 1.0;
    g.rec.dVoxel[1] = 1.25;
    g.rec.dVoxel[2] = 0.75;
    CFaceGridPolygonqv face;
    face.setPolygonMode(mode);
    CKSRNmlqv nml;
    nml.m_bGrdNml = 1;
    CMVBqv vb;
    CSmoothDataqv sd;
    ASSERT_EQ(face.grid2triangSD(&g.rec, &nml, &vb, &sd), 1);
    const int64_t cells = int64_t(mcgolden::kSphereN - 1) * (mcgolden::kSphereN - 1) * (mcgolden::kSphereN - 1);
    ASSERT_EQ(sd.m_nCx * sd.m_nCy * sd.m_nCz, cells);
    int64_t sum = 0, empty = 0;
    for (int64_t c = 0; c < cells; ++c) {
      ASSERT_EQ(sd.m_pCubeStart[c], sum) << "cell " << c;
      sum += sd.m_pCubeCount[c];
      empty += sd.m_pCubeCount[c] == 0;
    }
    EXPECT_EQ(sum, vb.m_nVtxUsed);
    EXPECT_GT(empty, cells / 2);
    EXPECT_EQ(sd.m_pVB, &vb);
    EXPECT_EQ(sd.m_nVtxUsed, vb.m_nVtxUsed);
    EXPECT_EQ(sd.m_dVoxel[1], 1.25);
    EXPECT_EQ(sd.m_dVoxel[2], 0.75);
    EXPECT_EQ(sd.checkSmoothDataSanity(&vb), 1);
    ASSERT_EQ(nml.nmlAvg7Cubes(&vb, &sd), 1);
    EXPECT_GE(shareNormalsInward(vb), 0.99);
  }
}

// An integer volume with an integer iso is cut half a step lower, so no triangle has zero area.
TEST(FaceGridPolygon, IntegerVolumeGivesNoDegenerateTriangles) {
  meshcheck::Grid g = spherePhantom();
  for (M3DSRP& p : g.points) p.value = std::round(p.value);
  g.rec.dIso = 15.0;
  CFaceGridPolygonqv face;
  CKSRNmlqv nml;
  CMVBqv vb;
  ASSERT_EQ(face.grid2triangB(&g.rec, &nml, &vb), 1);
  ASSERT_GT(vb.m_nVtxUsed, 0);
  int64_t degenerate = 0;
  for (int64_t t = 0; t < vb.m_nVtxUsed; t += 3) {
    const P3 n = meshcheck::cross(xyz(vertexOf(vb, t)), xyz(vertexOf(vb, t + 1)), xyz(vertexOf(vb, t + 2)));
    degenerate += dot(n, n) < 1e-12;
  }
  EXPECT_EQ(degenerate, 0);
  EXPECT_EQ(g.rec.dIso, 15.0);  // the caller's grid keeps its iso
}

// Every vertex type is written in its layout: type 0 without colour, 1 and 2 with it, 3 with
// the colour twice; the colours are interpolated for 1..3 only. A block that holds the surface is
// kept; one too small is made larger.
TEST(FaceGridPolygon, VertexLayoutsAndBufferSizing) {
  meshcheck::Grid g = spherePhantom();
  for (M3DSRP& p : g.points) p.color = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int type : {0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    CFaceGridPolygonqv face;
    CKSRNmlqv nml;
    CMVBqv vb;
    vb.m_nVtxType = type;
    ASSERT_EQ(vb.initBuf4triangVtx(10), 1);  // far too small
    ASSERT_EQ(face.grid2triangB(&g.rec, &nml, &vb), 1);
    EXPECT_EQ(vb.m_nVtxUsed, 3 * mcgolden::kSphereFaces);
    EXPECT_EQ(vb.m_nVtxPerCell, 4);
    EXPECT_EQ(face.getActivePolygons()->m_bInterpColor, type == 0 ? 0 : 1);
    const float* v = vertexOf(vb, vb.m_nVtxUsed - 1);
    if (type >= 1) EXPECT_FLOAT_EQ(v[9], 0.5f);
    if (type == 3) EXPECT_EQ(std::memcmp(v + 8, v + 12, 16), 0);
    // A second pass keeps the block that now holds the surface.
    const void* block = vb.m_pBuf;
    ASSERT_EQ(face.grid2triangB(&g.rec, &nml, &vb), 1);
    EXPECT_EQ(vb.m_pBuf, block);
  }
}

// The failures leave the buffer without vertices used (or untouched) and give 0.
TEST(FaceGridPolygon, Failures) {
  meshcheck::Grid g = spherePhantom();
  CKSRNmlqv nml;
  {
    CFaceGridPolygonqv face;
    EXPECT_EQ(face.setPolygonMode(6), 0);
    EXPECT_EQ(face.m_nPolygonMode, 6);
    EXPECT_EQ(face.getActivePolygons(), nullptr);
    CMVBqv vb;
    vb.initBuf4triangVtx(6);
    vb.m_nVtxUsed = 6;
    EXPECT_EQ(face.grid2triangB(&g.rec, &nml, &vb), 0);
    EXPECT_EQ(vb.m_nVtxUsed, 6);
    EXPECT_EQ(face.setPolygonMode(-1), 0);
  }
  CFaceGridPolygonqv face;
  CMVBqv vb;
  EXPECT_EQ(face.grid2triangB(&g.rec, &nml, nullptr), 0);
  EXPECT_EQ(face.grid2triangB(&g.rec, nullptr, &vb), 0);
  vb.m_nVtxType = 7;
  EXPECT_EQ(face.grid2triangB(&g.rec, &nml, &vb), 0);
  CSmoothDataqv sd;
  EXPECT_EQ(face.grid2triangSD(&g.rec, &nml, &vb, nullptr), 0);
  EXPECT_EQ(sd.m_pVB, nullptr);
}

// A grid with one point along an axis has no cells: the plain pass writes nothing and succeeds,
// the smoothing pass cannot size its cell arrays and fails.
TEST(FaceGridPolygon, GridWithoutCells) {
  struct Case {
    int64_t nx, ny, nz;
  };
  for (const Case& c : {Case{1, 8, 8}, Case{8, 1, 8}, Case{8, 8, 1}}) {
    SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << "x" << c.nz);
    meshcheck::Grid g(c.nx, c.ny, c.nz, [](int64_t x, int64_t, int64_t) { return float(x); }, 0.5);
    for (int gradient : {0, 1}) {
      CFaceGridPolygonqv face;
      CKSRNmlqv nml;
      nml.m_bGrdNml = gradient;
      CMVBqv vb;
      vb.initBuf4triangVtx(6);
      vb.m_nVtxUsed = 6;
      EXPECT_EQ(face.grid2triangB(&g.rec, &nml, &vb), 1);
      EXPECT_EQ(vb.m_nVtxUsed, 0);
      CSmoothDataqv sd;
      EXPECT_EQ(face.grid2triangSD(&g.rec, &nml, &vb, &sd), 0);
      EXPECT_EQ(sd.m_pVB, nullptr);
    }
  }
}

// The defaults of both polygonisers, and copies that carry the modes but no dialog.
TEST(FaceGridPolygon, DefaultsAndCopies) {
  CFaceGridPolygonqv face;
  EXPECT_EQ(face.m_nPolygonMode, 0);
  for (const CKSR* p : {static_cast<const CKSR*>(&face.m_cubePolygons), static_cast<const CKSR*>(&face.m_tetPolygons)}) {
    EXPECT_EQ(p->m_nNmlColorMode, 1);
    EXPECT_EQ(p->m_nEdgePtMode, 0);
    EXPECT_EQ(p->m_nTriangleMode, 0);
    EXPECT_EQ(p->m_bInterpNormal, 1);
    EXPECT_EQ(p->m_bInterpColor, 1);
    EXPECT_EQ(p->m_pGrid, nullptr);
    EXPECT_EQ(p->m_pNml, nullptr);
  }
  EXPECT_EQ(face.m_cubePolygons.m_nPolygonMode, 0);
  EXPECT_EQ(face.m_tetPolygons.m_nPolygonMode, 3);
  EXPECT_EQ(face.getActivePolygons(), static_cast<CKSR2Interpolate4IntersectPoints*>(&face.m_cubePolygons));

  face.setPolygonMode(4);
  face.m_tetPolygons.m_nEdgePtMode = 2;
  face.showDlgPolygonGrid2Triangles(nullptr);
  CFaceGridPolygonqv copy(face);
  EXPECT_EQ(copy.m_nPolygonMode, 4);
  EXPECT_EQ(copy.m_tetPolygons.m_nPolygonMode, 4);
  EXPECT_EQ(copy.m_tetPolygons.m_nEdgePtMode, 2);
  EXPECT_EQ(copy.m_pDlgPolygonGrid2Triangles, nullptr);
  CFaceGridPolygonqv assigned;
  assigned.showDlgPolygonGrid2Triangles(nullptr);
  CDlgPolygonGridData2Triangles* own = assigned.m_pDlgPolygonGrid2Triangles;
  assigned = face;
  EXPECT_EQ(assigned.m_nPolygonMode, 4);
  EXPECT_EQ(assigned.m_pDlgPolygonGrid2Triangles, own);
  EXPECT_EQ(copy.getActivePolygons(), static_cast<CKSR2Interpolate4IntersectPoints*>(&copy.m_tetPolygons));
}
