// The whole-grid mesh against scikit-image's classic marching cubes, its vertex sharing and
// sizing, and the 4-point (tetrahedral) fit against an analytic sphere.
#include "render3d/mri_render_3d_surface_gl/MeshMaker3Fit8Pt.h"
#include "render3d/mri_render_3d_surface_gl/MeshMaker4Fit4Pt.h"
#include "render3d/mri_render_3d_surface_gl/tests/data/MeshFitGoldens.inc"

#include "core/geometry/Sphere.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace {

// A maker that owns an n[0] x n[1] x n[2] grid filled from `value(x, y, z)`.
template <class Maker>
void setGrid(Maker& m, INT64 nx, INT64 ny, INT64 nz, const std::function<unsigned short(INT64, INT64, INT64)>& value) {
  delete[] m.m_pGrid;
  m.m_pGrid = new unsigned short[size_t(nx * ny * nz)];
  m.m_nGridX = nx;
  m.m_nGridY = ny;
  m.m_nGridZ = nz;
  m.m_nGridPlane = ny * nz;
  m.m_dCellX = m.m_dCellY = m.m_dCellZ = 1;
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) m.m_pGrid[x * ny * nz + y * nz + z] = value(x, y, z);
}

// Odd words falling by 100 per unit of distance from the centre; the level is even.
unsigned short ballWord(INT64 x, INT64 y, INT64 z, const double* centre) {
  const double dx = double(x) - centre[0], dy = double(y) - centre[1], dz = double(z) - centre[2];
  return static_cast<unsigned short>(2 * std::floor((30.0 - std::sqrt(dx * dx + dy * dy + dz * dz)) * 50.0) + 1);
}

using Vec = std::array<double, 3>;
Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& u, const Vec& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}
double dot(const Vec& u, const Vec& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

Vec pointOf(const CMeshMaker3Fit8Pt& m, UINT64 id) {
  const POINT3DID& p = m.m_pPoints[id];
  return {p.x, p.y, p.z};
}

TEST(MeshFit8Pt, BallMatchesClassicMarchingCubesAndIsClosed) {
  using namespace meshfitgolden;
  CMeshMaker3Fit8Pt m;
  setGrid(m, kN, kN, kN, [](INT64 x, INT64 y, INT64 z) { return ballWord(x, y, z, kCentre); });
  // Cells and origin of a real volume: the mesh is in mm, the golden in grid units.
  const double cell[3] = {1.25, 1.0, 1.5};
  CSphereqv origin;
  origin.centreX = -3;
  origin.centreY = 2;
  origin.centreZ = 1.5;
  const double o[3] = {origin.centreX, origin.centreY, origin.centreZ};
  m.m_dCellX = cell[0];
  m.m_dCellY = cell[1];
  m.m_dCellZ = cell[2];
  m.m_pOrigin = &origin;
  m.m_nIsoLow = kLevel;
  ASSERT_EQ(m.makeMeshCubeSmooth(), 1);

  ASSERT_EQ(int(m.m_nPtCount), kVertices);
  ASSERT_EQ(int(m.m_nTriCount), kFaces);
  EXPECT_EQ(m.m_nTriCapacity, m.m_nTriCount);
  EXPECT_EQ(m.m_nPtCapacity, UINT32(3 * kN * kN * kN));
  EXPECT_EQ(m.m_nNmlCount, UINT64(3 * kN * kN * kN));

  // Every golden vertex is met by exactly one vertex of ours within 1e-5 voxel, found through
  // the grid edge it lies on.
  std::map<std::array<long, 3>, std::vector<Vec>> golden;
  for (int v = 0; v < kVertices; ++v) {
    const Vec g = {kVerts[3 * v], kVerts[3 * v + 1], kVerts[3 * v + 2]};
    golden[{long(std::floor(g[0])), long(std::floor(g[1])), long(std::floor(g[2]))}].push_back(g);
  }
  std::set<UINT64> ids;
  for (UINT32 t = 0; t < m.m_nTriCount; ++t)
    for (UINT64 id : m.m_pTriangles[t].pointID) ids.insert(id);
  ASSERT_EQ(ids.size(), size_t(kVertices)) << "every added point is used by a triangle";
  int matched = 0;
  double worst = 0;
  for (UINT64 id : ids) {
    ASSERT_EQ(m.m_pPoints[id].id, id);
    Vec p = pointOf(m, id);
    for (int a = 0; a < 3; ++a) p[a] = (p[a] - o[a]) / cell[a];  // grid units
    double best = 1e9;
    for (int dx = -1; dx <= 0; ++dx)
      for (int dy = -1; dy <= 0; ++dy)
        for (int dz = -1; dz <= 0; ++dz) {
          const auto it = golden.find({long(std::floor(p[0] + 1e-6)) + dx,
                                       long(std::floor(p[1] + 1e-6)) + dy, long(std::floor(p[2] + 1e-6)) + dz});
          if (it == golden.end()) continue;
          for (const Vec& g : it->second)
            best = std::min(best, std::max({std::abs(g[0] - p[0]), std::abs(g[1] - p[1]), std::abs(g[2] - p[2])}));
        }
    worst = std::max(worst, best);
    if (best <= 1e-5) ++matched;
  }
  EXPECT_EQ(matched, kVertices) << "worst distance " << worst << " voxel";

  // Area in grid units within 0.1 %, and closed: every edge in exactly two triangles, V - E + F = 2.
  double area = 0;
  std::map<std::pair<UINT64, UINT64>, int> edges;
  for (UINT32 t = 0; t < m.m_nTriCount; ++t) {
    const UINT64* id = m.m_pTriangles[t].pointID;
    Vec p[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = pointOf(m, id[k]);
      for (int a = 0; a < 3; ++a) p[k][a] = (p[k][a] - o[a]) / cell[a];
    }
    const Vec c = cross(sub(p[1], p[0]), sub(p[2], p[0]));
    area += 0.5 * std::sqrt(dot(c, c));
    for (int k = 0; k < 3; ++k) ++edges[std::minmax(id[k], id[(k + 1) % 3])];
  }
  EXPECT_NEAR(area, kArea, 1e-3 * kArea);
  for (const auto& [edge, count] : edges) ASSERT_EQ(count, 2) << "edge " << edge.first << "-" << edge.second;
  EXPECT_EQ(int(m.m_nPtCount) - int(edges.size()) + int(m.m_nTriCount), 2);

  // Smooth normals: unit length, along the radius, all on the same side.
  int inward = 0, outward = 0;
  for (UINT64 id : ids) {
    const float* n = m.m_pVtxNml[id];
    const Vec nv = {n[0], n[1], n[2]};
    EXPECT_NEAR(dot(nv, nv), 1.0, 1e-5);
    Vec r = pointOf(m, id);
    for (int a = 0; a < 3; ++a) r[a] = (r[a] - o[a]) / cell[a] - kCentre[a];
    // In mm the radius is stretched by the cells; compare in mm.
    const Vec rm = {r[0] / cell[0], r[1] / cell[1], r[2] / cell[2]};
    const double c = dot(nv, rm) / std::sqrt(dot(rm, rm));
    if (c < -0.9) ++inward;
    if (c > 0.9) ++outward;
  }
  EXPECT_EQ(outward, kVertices) << inward << " inward";
}

// The cubes are walked z slowest, then y, then x: a cube's triangles have their vertices on its
// planes z and z + 1, so no triangle's highest plane lies below the lowest plane of a triangle
// before it less one. (A walk with x slowest starts each row of y at z 0 again.)
TEST(MeshFit8Pt, TrianglesComeInSlabsOfZ) {
  using namespace meshfitgolden;
  CMeshMaker3Fit8Pt m;
  setGrid(m, kN, kN, kN, [](INT64 x, INT64 y, INT64 z) { return ballWord(x, y, z, kCentre); });
  m.m_nIsoLow = kLevel;
  ASSERT_EQ(m.makeMeshCubeSmooth(), 1);
  ASSERT_GT(m.m_nTriCount, 0u);
  const UINT64 planeSlots = UINT64(kN) * UINT64(kN);
  INT64 reached = 0;  // the highest lowest plane so far
  for (UINT32 t = 0; t < m.m_nTriCount; ++t) {
    INT64 low = INT64(1) << 40, high = -1;
    for (UINT64 id : m.m_pTriangles[t].pointID) {
      const INT64 plane = INT64((id / 3) / planeSlots);
      low = std::min(low, plane);
      high = std::max(high, plane);
    }
    ASSERT_LE(high - low, 1) << t;
    ASSERT_GE(high, reached - 1) << "triangle " << t;
    reached = std::max(reached, low);
  }
  EXPECT_GT(reached, 1);
}

TEST(MeshFit8Pt, NoSurfaceGivesEmptyMeshWithZeroNormals) {
  CMeshMaker3Fit8Pt m;
  setGrid(m, 4, 5, 3, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  m.m_nIsoLow = 100;
  ASSERT_EQ(m.makeMeshCubeSmooth(), 1);
  EXPECT_EQ(m.m_nPtCount, 0u);
  EXPECT_EQ(m.m_nTriCount, 0u);
  ASSERT_NE(m.m_pVtxNml, nullptr);
  ASSERT_EQ(m.m_nNmlCount, UINT64(3 * 4 * 5 * 3));
  for (UINT64 i = 0; i < m.m_nNmlCount; ++i)
    for (int d = 0; d < 3; ++d) ASSERT_EQ(m.m_pVtxNml[i][d], 0.0f);
  EXPECT_EQ(m.cleanCube2(), 1);
  EXPECT_EQ(m.m_pVtxNml, nullptr);
  EXPECT_EQ(m.m_nNmlCount, 0u);
  EXPECT_EQ(m.m_nPtCapacity, 0u);

  CMeshMaker3Fit8Pt none;
  EXPECT_EQ(none.makeMeshCubeSmooth(), 0) << "no grid";
}

// Cubes that share a face name its four edges with the same ids.
TEST(MeshFit8Pt, NeighbouringCubesShareEdgeIds) {
  CMeshMaker3Fit8Pt m;
  m.m_nGridX = 5;
  m.m_nGridY = 4;
  m.m_nGridZ = 6;
  struct Case {
    int d[3];
    std::array<std::pair<int, int>, 4> shared;  // edge of the cube, edge of the neighbour
  };
  const Case cases[] = {
      {{1, 0, 0}, {{{2, 0}, {11, 8}, {6, 4}, {10, 9}}}},
      {{0, 1, 0}, {{{1, 3}, {9, 8}, {5, 7}, {10, 11}}}},
      {{0, 0, 1}, {{{4, 0}, {5, 1}, {6, 2}, {7, 3}}}},
  };
  for (const Case& c : cases)
    for (const auto& [mine, theirs] : c.shared)
      EXPECT_EQ(m.getEdgeID(1, 1, 2, mine), m.getEdgeID(1 + c.d[0], 1 + c.d[1], 2 + c.d[2], theirs))
          << "neighbour " << c.d[0] << c.d[1] << c.d[2] << " edge " << mine;
  EXPECT_EQ(m.getVertexID(2, 3, 1), UINT64(3 * (2 + 5 * (3 + 4 * 1))));
  EXPECT_EQ(m.getEdgeID(2, 3, 1, 8), INT64(m.getVertexID(2, 3, 1) + 2));
  EXPECT_EQ(m.getEdgeID(0, 0, 0, 12), -1);
  EXPECT_EQ(m.getEdgeID(0, 0, 0, -1), -1);

  // Two cubes along x with the surface through their shared face: the mesh uses the face's
  // points in both cubes and stores each once.
  CMeshMaker3Fit8Pt two;
  setGrid(two, 3, 2, 2, [](INT64, INT64 y, INT64) { return static_cast<unsigned short>(y ? 300 : 100); });
  two.m_nIsoLow = 200;
  ASSERT_EQ(two.makeMeshCubeSmooth(), 1);
  EXPECT_EQ(two.m_nPtCount, 6u);  // the y edges at x = 0, 1, 2 and z = 0, 1
  EXPECT_EQ(two.m_nTriCount, 4u);
  std::set<UINT64> first, second;
  for (UINT32 t = 0; t < two.m_nTriCount; ++t)
    for (UINT64 id : two.m_pTriangles[t].pointID) (t < 2 ? first : second).insert(id);
  const std::set<UINT64> face = {UINT64(two.getEdgeID(1, 0, 0, 0)), UINT64(two.getEdgeID(1, 0, 0, 4))};
  for (UINT64 id : face) {
    EXPECT_TRUE(first.count(id)) << id;
    EXPECT_TRUE(second.count(id)) << id;
    EXPECT_FLOAT_EQ(two.m_pPoints[id].y, 0.5f);
  }
}

// A grid where every cube makes four triangles: the spec'd cap of one triangle per cube would
// keep a quarter of them; the mesh keeps all, and every triangle names stored points.
TEST(MeshFit8Pt, MoreTrianglesThanCubesAreAllKept) {
  CMeshMaker3Fit8Pt m;
  setGrid(m, 6, 5, 4, [](INT64 x, INT64 y, INT64 z) { return static_cast<unsigned short>((x + y + z) % 2 ? 900 : 100); });
  m.m_nIsoLow = 500;
  ASSERT_EQ(m.makeMeshCubeSmooth(), 1);
  const UINT32 cubes = 5 * 4 * 3;
  EXPECT_EQ(m.m_nTriCount, 4 * cubes);
  EXPECT_EQ(m.m_nTriCapacity, m.m_nTriCount);
  for (UINT32 t = 0; t < m.m_nTriCount; ++t)
    for (UINT64 id : m.m_pTriangles[t].pointID) {
      ASSERT_LT(id, m.m_nPtCapacity);
      ASSERT_EQ(m.m_pPoints[id].id, id);
      ASSERT_FLOAT_EQ(m.m_pVtxNml[id][0] * m.m_pVtxNml[id][0] + m.m_pVtxNml[id][1] * m.m_pVtxNml[id][1] +
                          m.m_pVtxNml[id][2] * m.m_pVtxNml[id][2],
                      1.0f);
    }
  // Every edge of the grid is cut, each stored once.
  EXPECT_EQ(m.m_nPtCount, UINT32(5 * 5 * 4 + 6 * 4 * 4 + 6 * 5 * 3));

  // A copy holds the same mesh in arrays of its own.
  CMeshMaker3Fit8Pt copy(m);
  ASSERT_EQ(copy.m_nTriCount, m.m_nTriCount);
  EXPECT_NE(copy.m_pTriangles, m.m_pTriangles);
  const UINT64 id = m.m_pTriangles[7].pointID[1];
  EXPECT_EQ(copy.m_pTriangles[7].pointID[1], id);
  EXPECT_EQ(copy.m_pPoints[id].x, m.m_pPoints[id].x);
  EXPECT_EQ(copy.m_pVtxNml[id][2], m.m_pVtxNml[id][2]);
}

// Words above 32767 are grid values like any other: the edge point stays on its edge.
TEST(MeshFit8Pt, HighWordsInterpolateOnTheirEdge) {
  CMeshMaker3Fit8Pt m;
  setGrid(m, 2, 2, 2, [](INT64 x, INT64 y, INT64 z) { return static_cast<unsigned short>(x + y + z ? 40000 : 1000); });
  m.m_nIsoLow = 20000;
  ASSERT_EQ(m.makeMeshCubeSmooth(), 1);
  ASSERT_EQ(m.m_nPtCount, 3u);
  const float t = float((20000.0 - 1000.0) / (40000.0 - 1000.0));
  const POINT3DID& px = m.m_pPoints[m.getEdgeID(0, 0, 0, 3)];
  const POINT3DID& py = m.m_pPoints[m.getEdgeID(0, 0, 0, 0)];
  const POINT3DID& pz = m.m_pPoints[m.getEdgeID(0, 0, 0, 8)];
  EXPECT_FLOAT_EQ(px.x, t);
  EXPECT_FLOAT_EQ(py.y, t);
  EXPECT_FLOAT_EQ(pz.z, t);
  EXPECT_EQ(px.y, 0.0f);
  EXPECT_EQ(px.z, 0.0f);
}

class Fit4Pt : public CMeshMaker4Fit4Pt {};

TEST(MeshFit4Pt, SphereAreaAndVolumeMatchAnalytic) {
  constexpr INT64 n = 48;
  constexpr double R = 20.0;
  const double centre[3] = {23.7, 24.2, 23.4};
  Fit4Pt m;
  setGrid(m, n, n, n, [&](INT64 x, INT64 y, INT64 z) {
    const double dx = double(x) - centre[0], dy = double(y) - centre[1], dz = double(z) - centre[2];
    return static_cast<unsigned short>(2 * std::floor((60.0 - std::sqrt(dx * dx + dy * dy + dz * dz)) * 50.0) + 1);
  });
  m.m_nIsoLow = static_cast<unsigned short>(2 * std::floor((60.0 - R) * 50.0));
  std::vector<float> vertices, normals, cube(Fit4Pt::kFit4PtFloatsPerCube), cubeNml(Fit4Pt::kFit4PtFloatsPerCube);
  for (INT64 x = 0; x + 1 < n; ++x)
    for (INT64 y = 0; y + 1 < n; ++y)
      for (INT64 z = 0; z + 1 < n; ++z) {
        INT64 count = 0;
        ASSERT_EQ(m.check8PtCube(x, y, z, m.m_pGrid, 0, cube.data(), cubeNml.data(), &count), 1);
        ASSERT_LE(count, Fit4Pt::kFit4PtFloatsPerCube);
        ASSERT_EQ(count % 9, 0);
        vertices.insert(vertices.end(), cube.begin(), cube.begin() + count);
        normals.insert(normals.end(), cubeNml.begin(), cubeNml.begin() + count);
      }
  ASSERT_FALSE(vertices.empty());
  double area = 0, volume = 0;
  int outward = 0, triangles = 0;
  for (size_t t = 0; t < vertices.size(); t += 9, ++triangles) {
    Vec p[3];
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a) p[k][a] = vertices[t + 3 * size_t(k) + size_t(a)] - centre[a];
    const Vec c = cross(sub(p[1], p[0]), sub(p[2], p[0]));
    area += 0.5 * std::sqrt(dot(c, c));
    volume += dot(p[0], cross(p[1], p[2])) / 6.0;
    const Vec mid = {p[0][0] + p[1][0] + p[2][0], p[0][1] + p[1][1] + p[2][1], p[0][2] + p[1][2] + p[2][2]};
    if (dot(c, mid) > 0) ++outward;
  }
  const double pi = std::numbers::pi;
  EXPECT_NEAR(area / (4 * pi * R * R), 1.0, 5e-3);
  EXPECT_EQ(outward == triangles || outward == 0, true) << outward << " of " << triangles << " face outwards";
  EXPECT_NEAR(std::abs(volume) / (4.0 / 3.0 * pi * R * R * R), 1.0, 5e-3);
  // The gradient normals point from the bright inside outwards.
  int radial = 0;
  for (size_t v = 0; v < vertices.size(); v += 3) {
    const Vec r = {vertices[v] - centre[0], vertices[v + 1] - centre[1], vertices[v + 2] - centre[2]};
    const Vec nv = {normals[v], normals[v + 1], normals[v + 2]};
    if (dot(r, nv) > 0.8 * std::sqrt(dot(r, r) * dot(nv, nv))) ++radial;
  }
  EXPECT_EQ(radial, int(vertices.size() / 3));

}

TEST(MeshFit4Pt, TetrahedronCasesAndCubeBounds) {
  Fit4Pt m;
  setGrid(m, 3, 3, 3, [](INT64 x, INT64 y, INT64 z) { return static_cast<unsigned short>(100 * (x + y + z)); });
  CSphereqv origin;
  origin.centreX = 10;
  origin.centreY = 20;
  origin.centreZ = 30;
  m.m_pOrigin = &origin;
  m.m_dCellX = 2;
  m.m_nIsoLow = 150;
  const XYZu corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
  struct Case {
    unsigned short values[4];
    int floats;  // appended to each array
  };
  const Case cases[] = {
      {{200, 200, 200, 200}, 0},  // all above
      {{100, 100, 100, 150}, 0},  // all at or below
      {{150, 200, 200, 200}, 9},  // one at the level: one triangle
      {{200, 100, 200, 200}, 9},
      {{100, 100, 200, 200}, 18},  // two and two: a quad
      {{100, 200, 100, 100}, 9},  // three below
  };
  for (const Case& c : cases) {
    float v[18] = {}, nml[18] = {};
    INT64 count = 0;
    EXPECT_EQ(m.check4PtTetrahedron(corners, c.values, v, nml, &count), c.floats ? 1 : 0);
    EXPECT_EQ(count, c.floats) << c.values[0] << " " << c.values[1] << " " << c.values[2] << " " << c.values[3];
  }
  // One corner at the level: the triangle's vertex on edge (0, 1) lies on corner 0, in mm.
  {
    const unsigned short values[4] = {150, 200, 200, 200};
    float v[9] = {}, nml[9] = {};
    INT64 count = 0;
    ASSERT_EQ(m.check4PtTetrahedron(corners, values, v, nml, &count), 1);
    EXPECT_FLOAT_EQ(v[0], 10.0f);
    EXPECT_FLOAT_EQ(v[1], 20.0f);
    EXPECT_FLOAT_EQ(v[2], 30.0f);
    XYZf n;
    m.getNormalStd(n, 0, 0, 0);
    EXPECT_FLOAT_EQ(nml[0], n.x);
    EXPECT_FLOAT_EQ(nml[1], n.y);
    EXPECT_FLOAT_EQ(nml[2], n.z);
  }
  // Counts accumulate across calls; a cube outside the grid appends nothing.
  std::vector<float> v(2 * Fit4Pt::kFit4PtFloatsPerCube), nml(v.size());
  INT64 count = 0;
  ASSERT_EQ(m.check8PtCube(0, 0, 0, m.m_pGrid, 7, v.data(), nml.data(), &count), 1);
  const INT64 first = count;
  EXPECT_GT(first, 0);
  ASSERT_EQ(m.check8PtCube(0, 1, 0, m.m_pGrid, 7, v.data(), nml.data(), &count), 1);
  EXPECT_GT(count, first);
  const INT64 before = count;
  for (const auto& p : {std::array<INT64, 3>{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {-1, 0, 0}})
    EXPECT_EQ(m.check8PtCube(p[0], p[1], p[2], m.m_pGrid, 0, v.data(), nml.data(), &count), 0);
  EXPECT_EQ(count, before);
}

}  // namespace

// The mesh made over several workers is the one a single walk makes: the same triangles in the
// same order, the same points and normal bits in every slot a triangle names, and the same
// added slots (a copy carries exactly those).
TEST(MeshFit, WorkersMakeTheMeshOneWorkerMakes) {
  const auto word = [](INT64 x, INT64 y, INT64 z) {
    const double d = std::sqrt(double((x - 18) * (x - 18) + (y - 9) * (y - 9) + (z - 11) * (z - 11)));
    const unsigned noise = unsigned((x * 73856093) ^ (y * 19349663) ^ (z * 83492791)) % 7;
    return static_cast<unsigned short>(2000 - 100 * d + 10 * noise);
  };
  struct Mesh {
    std::vector<std::array<UINT64, 3>> triangles;
    std::vector<std::array<float, 6>> corners;  // position and normal of each triangle vertex
    UINT32 points = 0;
  };
  const auto make = [&](int workers) {
    gridpass::setWorkerCount(workers);
    CMeshMaker3Fit8Pt m;
    setGrid(m, 37, 20, 23, word);
    m.m_nIsoLow = 1300;
    EXPECT_EQ(m.makeMeshCubeSmooth(), 1);
    const CMeshMaker3Fit8Pt copy(m);  // carries the points of the added slots only
    Mesh out;
    out.points = m.m_nPtCount;
    for (UINT32 t = 0; t < m.m_nTriCount; ++t) {
      const UINT64* id = m.m_pTriangles[t].pointID;
      out.triangles.push_back({id[0], id[1], id[2]});
      for (int k = 0; k < 3; ++k) {
        const POINT3DID& p = copy.m_pPoints[id[k]];
        const float* n = copy.m_pVtxNml[id[k]];
        EXPECT_EQ(p.id, id[k]);
        out.corners.push_back({p.x, p.y, p.z, n[0], n[1], n[2]});
      }
    }
    return out;
  };
  const Mesh one = make(1);
  ASSERT_GT(one.triangles.size(), 500u);
  for (int workers : {3, 16}) {
    const Mesh many = make(workers);
    EXPECT_EQ(many.points, one.points) << workers;
    EXPECT_EQ(many.triangles, one.triangles) << workers;
    ASSERT_EQ(many.corners.size(), one.corners.size()) << workers;
    for (size_t i = 0; i < one.corners.size(); ++i)
      ASSERT_EQ(std::memcmp(many.corners[i].data(), one.corners[i].data(), sizeof(float) * 6), 0)
          << "corner " << i << " on " << workers << " workers";
  }
  gridpass::setWorkerCount(0);
}
