// The whole-grid passes against the per-record and per-cube routines they are built from: the
// gradient normals of the whole grid against each record's stencil, and the drivers' meshes
// against a cube-by-cube walk. The results must agree bit for bit.
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"
#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/d3d_grid_polygon/tests/NmlAccess.h"
#include "render3d/d3d_grid_polygon/tests/PolyAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

using meshcheck::Grid;

struct StencilAccess : NmlAccess {
  using CKSRNml01GD::getNmlFace;
};

// Noise in [-2, 2) with plateaus (whole numbers on some rows) and zero differences, so that
// signed zeros, ties and clamps all occur.
float noiseAt(int64_t x, int64_t y, int64_t z) {
  uint32_t s = uint32_t((x * 73856093) ^ (y * 19349663) ^ (z * 83492791));
  s = s * 1103515245u + 12345u;
  const float u = float(s >> 8) / 16777216.0f * 4.0f - 2.0f;
  return (y % 3 == 0) ? std::round(u) : u;
}

// A noisy ball: values on both sides of `iso` all through, some exactly on it, a NaN, and a
// plateau of whole numbers; gradient normals and colours set so that every field shows.
Grid noisyBall(int64_t nx, int64_t ny, int64_t nz, double iso) {
  Grid g(nx, ny, nz, [&](int64_t x, int64_t y, int64_t z) {
    const double d = std::sqrt(double((2 * x - nx) * (2 * x - nx) + (2 * y - ny) * (2 * y - ny) + (2 * z - nz) * (2 * z - nz)));
    const float v = float(0.25 * d) + 0.8f * noiseAt(x, y, z);
    return (x + y + z) % 11 == 0 ? float(iso) : v;
  }, iso);
  g.points[g.points.size() / 2].value = std::numeric_limits<float>::quiet_NaN();
  for (size_t i = 0; i < g.points.size(); ++i) {
    M3DSRP& p = g.points[i];
    p.normal = {noiseAt(int64_t(i), 1, 2), noiseAt(int64_t(i), 3, 4), noiseAt(int64_t(i), 5, 6), 0.0f};
    p.color = {float(i % 7) / 7.0f, float(i % 5) / 5.0f, 0.5f, 1.0f};
    p.extra[0] = float(i);
  }
  return g;
}

// The grid with its iso replaced by the passes' level.
RNDATA4AD levelOf(const Grid& g) {
  RNDATA4AD level = g.rec;
  level.dIso = polygonLevel(g.rec);
  return level;
}

// The bytes a buffer of vertex type 3 holds for records r.
std::vector<char> bytesOfRecords(const std::vector<M3DSRP>& r) {
  std::vector<char> out(r.size() * 64);
  for (size_t i = 0; i < r.size(); ++i) gridpass::writeVertex(out.data() + i * 64, 3, r[i]);
  return out;
}

}  // namespace

// The scan's cases, vertex count and cut edges against caseOf at every cube and a count of the
// grid edges, on grids with NaN, values on the level and thin axes.
TEST(WholeGridPass, CubeScanMatchesTheCaseOfEveryCube) {
  struct Shape {
    int64_t nx, ny, nz;
  };
  const Shape shapes[] = {{9, 7, 11}, {2, 2, 2}, {1, 5, 6}, {5, 1, 4}, {6, 5, 1}, {3, 4, 19}};
  for (const Shape& sh : shapes) {
    const Grid g = noisyBall(sh.nx, sh.ny, sh.nz, 1.0);
    const double level = g.rec.dIso;
    gridpass::CubeCases cases;
    ASSERT_TRUE(cases.scan(g.rec, level, true));
    const bool cubes = sh.nx > 1 && sh.ny > 1 && sh.nz > 1;
    ASSERT_EQ(cases.covers(g.rec), cubes);
    int64_t vertices = 0, cut = 0;
    const auto below = [&](int64_t x, int64_t y, int64_t z) { return double(g.rec.at(x, y, z)->value) <= level; };
    for (int64_t x = 0; x < sh.nx; ++x)
      for (int64_t y = 0; y < sh.ny; ++y)
        for (int64_t z = 0; z < sh.nz; ++z) {
          cut += x + 1 < sh.nx && below(x + 1, y, z) != below(x, y, z);
          cut += y + 1 < sh.ny && below(x, y + 1, z) != below(x, y, z);
          cut += z + 1 < sh.nz && below(x, y, z + 1) != below(x, y, z);
          if (x + 1 == sh.nx || y + 1 == sh.ny || z + 1 == sh.nz) continue;
          const M3DSRP* corners[8];
          for (int i = 0; i < 8; ++i)
            corners[i] = g.rec.at(x + CSRBasic::mc8PtID[i][0], y + CSRBasic::mc8PtID[i][1], z + CSRBasic::mc8PtID[i][2]);
          const int c = gridpass::caseOf(corners, level);
          vertices += CSRBasic::caseVertexCount(c);
          const size_t at = size_t((x * (sh.ny - 1) + y) * (sh.nz - 1) + z);
          EXPECT_EQ(int(cases.cases[at]), c == 255 ? 0 : c) << x << " " << y << " " << z;
        }
    EXPECT_EQ(cases.vertices, vertices);
    EXPECT_EQ(cases.cutEdges, cut);
    EXPECT_EQ(gridpass::countVertices(g.rec, level), vertices);
    gridpass::CubeCases counted;
    ASSERT_TRUE(counted.scan(g.rec, level, false));
    EXPECT_TRUE(counted.cases.empty());
    EXPECT_EQ(counted.vertices, vertices);
  }
}

// The soup of grid2tris, which visits only the cut cubes, against the bound routine called on
// every cube in order: the same records in the same order for every routine, edge rule and
// attribute rule, and the working corners of the last cube afterwards.
TEST(WholeGridPass, SoupMatchesTheWalkOverEveryCube) {
  for (int routine = 0; routine < 3; ++routine)
    for (int edge = 0; edge < 5; ++edge)
      for (int attr = 0; attr < 2; ++attr) {
        Grid g = noisyBall(10, 8, 13, 1.0);
        PolyAccess poly;
        poly.m_nPolygonMode = routine;
        poly.m_nEdgePtMode = edge;
        poly.m_nNmlColorMode = attr;
        ASSERT_EQ(poly.updateFunctionSelection(), 1);
        RNDATA4AD level = levelOf(g);
        std::vector<M3DSRP> walk;
        for (int64_t x = 0; x + 1 < g.rec.nx; ++x)
          for (int64_t y = 0; y + 1 < g.rec.ny; ++y)
            for (int64_t z = 0; z + 1 < g.rec.nz; ++z) {
              const int n = poly.gridXYZ2trianglesx(x, y, z, &level, nullptr);
              walk.insert(walk.end(), poly.m_cubeTri, poly.m_cubeTri + std::max(n, 0));
            }
        const std::vector<M3DSRP*> lastCorners(poly.m_pCorner, poly.m_pCorner + 8);

        PolyAccess fast = poly;
        fast.m_pCorner[0] = nullptr;
        CMVBqv vb;
        vb.m_nVtxType = 3;
        ASSERT_EQ(fast.grid2tris(&g.rec, &vb), 1);
        ASSERT_EQ(vb.m_nVtxUsed, int64_t(walk.size())) << routine << " " << edge << " " << attr;
        EXPECT_EQ(bytesOf(vb), bytesOfRecords(walk)) << routine << " " << edge << " " << attr;
        EXPECT_EQ(std::vector<M3DSRP*>(fast.m_pCorner, fast.m_pCorner + 8), lastCorners);
        EXPECT_EQ(fast.m_pGrid, &g.rec);
      }
}

// The shared-vertex mesh against the first way it was made: every grid edge slot of two planes
// cleared at each slab, all cubes visited.
TEST(WholeGridPass, MeshMatchesTheWalkWithClearedSlots) {
  for (int edge = 0; edge < 5; ++edge) {
    Grid g = noisyBall(11, 9, 12, 1.0);
    PolyAccess poly;
    poly.m_nEdgePtMode = edge;
    ASSERT_EQ(poly.updateFunctionSelection(), 1);
    const RNDATA4AD& r = g.rec;
    const double level = polygonLevel(r);
    struct EdgeSlot {
      int dir, bx, by, bz;
    };
    const EdgeSlot kSlot[12] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {1, 1, 0, 1},
                                {0, 0, 1, 1}, {1, 0, 0, 1}, {2, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 1, 0}, {2, 0, 1, 0}};
    const size_t plane = size_t(r.ny * r.nz);
    std::vector<int64_t> yz[2][2], xs;
    std::vector<M3DSRP> vertices;
    std::vector<uint32_t> indices;
    for (int64_t x = 0; x + 1 < r.nx; ++x) {
      if (x == 0) {
        for (auto& side : yz)
          for (auto& v : side) v.assign(plane, -1);
      } else {
        std::swap(yz[0], yz[1]);
        for (auto& v : yz[1]) v.assign(plane, -1);
      }
      xs.assign(plane, -1);
      for (int64_t y = 0; y + 1 < r.ny; ++y)
        for (int64_t z = 0; z + 1 < r.nz; ++z) {
          const M3DSRP* corners[8];
          for (int i = 0; i < 8; ++i)
            corners[i] = r.at(x + CSRBasic::mc8PtID[i][0], y + CSRBasic::mc8PtID[i][1], z + CSRBasic::mc8PtID[i][2]);
          const int32_t* row = CSRBasic::mc256T16Tri[gridpass::caseOf(corners, level)];
          for (int n = 0; n < 15 && row[n] >= 0; ++n) {
            const EdgeSlot& s = kSlot[row[n]];
            const size_t at = size_t((y + s.by) * r.nz + z + s.bz);
            int64_t& slot = s.dir == 0 ? xs[at] : yz[s.bx][s.dir - 1][at];
            if (slot < 0) {
              const M3DSRP* a = corners[CSRBasic::mc12EdgID[row[n]][0]];
              M3DSRP cut = *a;
              (poly.*poly.m_fnEdgeCutPt)(a, corners[CSRBasic::mc12EdgID[row[n]][1]], level, &cut);
              slot = int64_t(vertices.size());
              vertices.push_back(cut);
            }
            indices.push_back(uint32_t(slot));
          }
        }
    }
    std::vector<M3DSRP> meshVertices;
    std::vector<uint32_t> meshIndices;
    ASSERT_EQ(poly.grid2mesh(&g.rec, meshVertices, meshIndices), 1);
    ASSERT_EQ(meshVertices.size(), vertices.size()) << edge;
    EXPECT_EQ(bytesOfRecords(meshVertices), bytesOfRecords(vertices)) << edge;
    EXPECT_EQ(meshIndices, indices) << edge;
  }
}

// The facade's soup and cube runs, counted by the scan and filled from the cut cells, against
// the active polygoniser called on every cell in order, for the three cube modes and for
// gradient and flat normals.
TEST(WholeGridPass, FacadeMatchesTheWalkOverEveryCell) {
  for (int mode = 0; mode < 3; ++mode)
    for (int gradient = 0; gradient < 2; ++gradient) {
      Grid g = noisyBall(9, 10, 8, 1.0);
      CFaceGridPolygonqv face;
      ASSERT_EQ(face.setPolygonMode(mode), 1);
      CKSRNmlqv nml;
      nml.m_bGrdNml = gradient;
      CMVBqv vb;
      vb.m_nVtxType = 3;
      CSmoothDataqv sd;
      ASSERT_EQ(face.grid2triangSD(&g.rec, &nml, &vb, &sd), 1);

      // The walk, with the polygoniser as the pass left it and the normals the pass made.
      RNDATA4AD level = levelOf(g);
      CFaceGridPolygon::CubePolygons& poly = face.m_cubePolygons;
      std::vector<M3DSRP> walk;
      std::vector<int64_t> start;
      std::vector<int32_t> count;
      for (int64_t i = 0; i + 1 < g.rec.nx; ++i)
        for (int64_t j = 0; j + 1 < g.rec.ny; ++j)
          for (int64_t k = 0; k + 1 < g.rec.nz; ++k) {
            const int n = std::max(poly.gridXYZ2trianglesx(i, j, k, &level, poly.m_cellOut), 0);
            start.push_back(int64_t(walk.size()));
            count.push_back(n);
            walk.insert(walk.end(), poly.m_cellOut, poly.m_cellOut + n);
          }
      CMVBqv want;
      want.m_nVtxType = 3;
      want.initBuf4triangVtx(int64_t(walk.size()));
      want.m_nVtxUsed = int64_t(walk.size());
      const std::vector<char> wantBytes = bytesOfRecords(walk);
      std::memcpy(want.m_pBuf, wantBytes.data(), wantBytes.size());
      if (!gradient) nml.computeNmlTriVtx(&want);

      ASSERT_EQ(vb.m_nVtxUsed, want.m_nVtxUsed) << mode << " " << gradient;
      EXPECT_EQ(bytesOf(vb), bytesOf(want)) << mode << " " << gradient;
      ASSERT_EQ(sd.m_nCx * sd.m_nCy * sd.m_nCz, int64_t(start.size()));
      EXPECT_EQ(std::vector<int64_t>(sd.m_pCubeStart, sd.m_pCubeStart + start.size()), start);
      EXPECT_EQ(std::vector<int32_t>(sd.m_pCubeCount, sd.m_pCubeCount + count.size()), count);
    }
}

// The whole-grid pass gives every record the bits its own stencil (or face rule) gives it, for
// every stencil, clamp mode and weight, on grids thin along each axis too.
TEST(WholeGridPass, GradientNormalsMatchTheRecordStencils) {
  struct Shape {
    int64_t nx, ny, nz;
  };
  // The last two are long along z, so the interior goes in several bands of rows.
  const Shape shapes[] = {{7, 6, 9}, {3, 5, 4}, {2, 6, 5}, {6, 1, 5}, {5, 4, 3}, {4, 5, 2048}, {3, 9, 1500}};
  for (const Shape& sh : shapes)
    for (int mode = 0; mode < 4; ++mode)
      for (int cut = 0; cut < 4; ++cut) {
        Grid fast(sh.nx, sh.ny, sh.nz, noiseAt, 0.0);
        fast.rec.dVoxel[0] = 0.5;
        fast.rec.dVoxel[1] = 2.0;
        fast.rec.dVoxel[2] = 1.0 / 3.0;
        fast.rec.dLow = -0.75;
        fast.rec.dHigh = 1.25;
        Grid slow = fast;
        slow.rec.pData = slow.points.data();
        fast.points[3].value = std::numeric_limits<float>::quiet_NaN();
        slow.points[3].value = std::numeric_limits<float>::quiet_NaN();

        StencilAccess n;
        n.m_nGrdNmlMode = mode;
        n.m_nCutMode = cut;
        ASSERT_EQ(n.computeNmlDataGrd(&fast.rec), 1);

        StencilAccess ref = n;
        const RNDATA4AD& g = slow.rec;
        const float low = float(g.dLow), high = float(g.dHigh);
        for (int64_t x = 0; x < g.nx; ++x)
          for (int64_t y = 0; y < g.ny; ++y)
            for (int64_t z = 0; z < g.nz; ++z) {
              const bool face = x == 0 || y == 0 || z == 0 || x == g.nx - 1 || y == g.ny - 1 || z == g.nz - 1;
              if (face)
                ref.getNmlFace(g, x, y, z, low, high);
              else if (mode == 1)
                ref.getNmlStd(g.pData, x, y, z, g.ny * g.nz, g.nz);
              else if (mode == 2)
                ref.getNmlPro(g.pData, x, y, z, g.ny * g.nz, g.nz, low, high);
              else
                ref.getNmlBsc(g.pData, x, y, z, g.ny * g.nz, g.nz);
            }
        for (size_t i = 0; i < fast.points.size(); ++i)
          ASSERT_EQ(std::memcmp(&fast.points[i].normal, &slow.points[i].normal, 16), 0)
              << "stencil " << mode << " cut " << cut << " record " << i;
      }
}

// The normals at the corners of the cut cubes only: the whole-grid pass's bits there, every
// other record untouched, for every stencil and clamp mode, on one worker and on several.
TEST(WholeGridPass, CutCornerNormalsMatchTheWholeGridPass) {
  struct Shape {
    int64_t nx, ny, nz;
  };
  const Shape shapes[] = {{9, 7, 11}, {2, 2, 2}, {3, 5, 4}, {40, 6, 9}};
  for (const Shape& sh : shapes)
    for (int workers : {1, 4})
      for (int mode = 0; mode < 4; ++mode)
        for (int cut = 0; cut < 4; ++cut) {
          gridpass::setWorkerCount(workers);
          Grid whole = noisyBall(sh.nx, sh.ny, sh.nz, 1.0);
          whole.rec.dVoxel[1] = 2.0;
          whole.rec.dLow = -0.75;
          whole.rec.dHigh = 1.25;
          Grid sparse = whole;
          sparse.rec.pData = sparse.points.data();
          StencilAccess n;
          n.m_nGrdNmlMode = mode;
          n.m_nCutMode = cut;
          StencilAccess m = n;
          ASSERT_EQ(n.computeNmlDataGrd(&whole.rec), 1);
          gridpass::CubeCases cases;
          ASSERT_TRUE(cases.scan(sparse.rec, 1.0, true));
          ASSERT_EQ(m.computeNmlDataGrdAt(&sparse.rec, cases.cases), 1);
          const Grid before = noisyBall(sh.nx, sh.ny, sh.nz, 1.0);
          const RNDATA4AD& g = sparse.rec;
          for (int64_t x = 0; x < g.nx; ++x)
            for (int64_t y = 0; y < g.ny; ++y)
              for (int64_t z = 0; z < g.nz; ++z) {
                bool corner = false;
                for (int64_t a = std::max<int64_t>(0, x - 1); a <= std::min(x, g.nx - 2); ++a)
                  for (int64_t b = std::max<int64_t>(0, y - 1); b <= std::min(y, g.ny - 2); ++b)
                    for (int64_t c = std::max<int64_t>(0, z - 1); c <= std::min(z, g.nz - 2); ++c)
                      corner = corner || cases.cases[size_t((a * (g.ny - 1) + b) * (g.nz - 1) + c)] != 0;
                const M3DSRP& want = corner ? *whole.rec.at(x, y, z) : *before.rec.at(x, y, z);
                ASSERT_EQ(std::memcmp(&g.at(x, y, z)->normal, &want.normal, 16), 0)
                    << "stencil " << mode << " cut " << cut << " workers " << workers << " at " << x << " " << y << " "
                    << z << (corner ? " (corner)" : " (left alone)");
              }
        }
  gridpass::setWorkerCount(0);
  // Cases that do not cover the grid's cubes write nothing.
  Grid g = noisyBall(5, 4, 3, 1.0);
  const Grid before = g;
  CKSRNmlqv n;
  EXPECT_EQ(n.computeNmlDataGrdAt(&g.rec, std::vector<uint8_t>(5, 1)), 0);
  EXPECT_EQ(bytesOfRecords(g.points), bytesOfRecords(before.points));
}

// Split over workers, the scan and the facade's passes give what one worker gives, whatever
// the number of planes per worker.
TEST(WholeGridPass, WorkersGiveWhatOneWorkerGives) {
  struct Shape {
    int64_t nx, ny, nz;
  };
  const Shape shapes[] = {{41, 9, 10}, {9, 10, 8}, {2, 6, 7}, {1, 5, 6}, {13, 1, 4}};
  for (const Shape& sh : shapes) {
    struct Result {
      gridpass::CubeCases cases;
      std::vector<char> soup, smoothed;
      std::vector<int64_t> start;
      std::vector<M3DSRP> points;
      int results[2] = {0, 0};
    };
    const auto run = [&](int workers) {
      gridpass::setWorkerCount(workers);
      Grid g = noisyBall(sh.nx, sh.ny, sh.nz, 1.0);
      Result r;
      r.cases.scan(g.rec, 1.0, true);
      CFaceGridPolygonqv face;
      CKSRNmlqv nml;
      CMVBqv vb, vbSd;
      vb.m_nVtxType = 3;
      vbSd.m_nVtxType = 1;
      CSmoothDataqv sd;
      r.results[0] = face.grid2triangB(&g.rec, &nml, &vb);
      r.soup = bytesOf(vb);
      r.results[1] = face.grid2triangSD(&g.rec, &nml, &vbSd, &sd);
      r.smoothed = bytesOf(vbSd);
      if (sd.m_pCubeStart) r.start.assign(sd.m_pCubeStart, sd.m_pCubeStart + sd.m_nCx * sd.m_nCy * sd.m_nCz);
      r.points = g.points;
      return r;
    };
    const Result one = run(1);
    EXPECT_EQ(one.results[0], 1) << sh.nx;
    for (int workers : {3, 16}) {
      const Result many = run(workers);
      EXPECT_EQ(many.cases.cases, one.cases.cases) << sh.nx << " workers " << workers;
      EXPECT_EQ(many.cases.vertices, one.cases.vertices) << sh.nx << " workers " << workers;
      EXPECT_EQ(many.cases.cutEdges, one.cases.cutEdges) << sh.nx << " workers " << workers;
      EXPECT_EQ(many.results[0], one.results[0]) << sh.nx << " workers " << workers;
      EXPECT_EQ(many.results[1], one.results[1]) << sh.nx << " workers " << workers;
      EXPECT_EQ(many.soup, one.soup) << sh.nx << " workers " << workers;
      EXPECT_EQ(many.smoothed, one.smoothed) << sh.nx << " workers " << workers;
      EXPECT_EQ(many.start, one.start) << sh.nx << " workers " << workers;
      EXPECT_EQ(bytesOfRecords(many.points), bytesOfRecords(one.points)) << sh.nx << " workers " << workers;
    }
  }
  gridpass::setWorkerCount(0);
}
