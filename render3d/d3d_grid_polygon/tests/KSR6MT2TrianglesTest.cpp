#include "render3d/d3d_grid_polygon/KSR6MT2Triangles.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "render3d/d3d_grid_polygon/tests/GoldenGrids.h"
#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <utility>

namespace {

using meshcheck::Grid;
using meshcheck::P3;

struct TetAccess : CKSR6Tetrahedronsqv {
  using CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColor01;
  using CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColor02;
  using CKSR6Tetrahedrons01Tavrent::tetrahedron2triangles01;
  using CKSR6Tetrahedrons02Melsoar::tetrahedron2triangles02;
  using CKSR6Tetrahedrons03Quorvel::tetrahedron2triangles03;
  using CKSR6Tetrahedronsqv::grid2tris;
  using CKSR6Tetrahedronsqv::updateFunctionSelection;
  static TetRoutineFn routine(int n) { return routineOf(n); }
  // Per-cell routine n (1..3) of the basic layer.
  int cell(int n, int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
    return (this->*routineOf(n))(i, j, k, grid, out);
  }
  // The entry the facade calls.
  int facade(int64_t i, int64_t j, int64_t k, RNDATA4AD* grid, M3DSRP* out) {
    return static_cast<CKSR&>(*this).gridXYZ2trianglesx(i, j, k, grid, out);
  }
};

M3DSRP rec(const P3& p, float value) {
  M3DSRP r{};
  r.position = {float(p[0]), float(p[1]), float(p[2]), 1.0f};
  r.value = value;
  return r;
}

double det3(const P3& a, const P3& b, const P3& c) {
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

P3 sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P3 pos(const M3DSRP& r) { return {r.position.x, r.position.y, r.position.z}; }
double dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The linear function through four corners: its value at p, and its gradient.
struct Linear {
  P3 p0{}, g{};
  double v0 = 0;
  Linear(const P3 p[4], const double v[4]) {
    const P3 e1 = sub(p[1], p[0]), e2 = sub(p[2], p[0]), e3 = sub(p[3], p[0]);
    const double d = det3(e1, e2, e3);
    const double r[3] = {v[1] - v[0], v[2] - v[0], v[3] - v[0]};
    // Rows e1, e2, e3 times g = r, by Cramer's rule.
    const P3 c0 = {e1[0], e2[0], e3[0]}, c1 = {e1[1], e2[1], e3[1]}, c2 = {e1[2], e2[2], e3[2]};
    const P3 rr = {r[0], r[1], r[2]};
    g = {det3(rr, c1, c2) / d, det3(c0, rr, c2) / d, det3(c0, c1, rr) / d};
    p0 = p[0];
    v0 = v[0];
  }
  double at(const P3& p) const { return v0 + dot(g, sub(p, p0)); }
};

// The cell splits with the grid corners of their tetrahedra.
enum class Split { kTavrent, kSix, kFive };

std::vector<std::array<int32_t, 4>> tetsOf(Split s, int64_t i, int64_t j, int64_t k) {
  std::vector<std::array<int32_t, 4>> t;
  if (s == Split::kTavrent)
    for (const auto& r : CSRBasic::mt6Tet4VtxTavrent) t.push_back({r[0], r[1], r[2], r[3]});
  else if (s == Split::kSix)
    for (const auto& r : CSRBasic::mt6Tet4Vtx) t.push_back({r[0], r[1], r[2], r[3]});
  else
    for (const auto& r : CSRBasic::mt2Orn5Tet4Vtx[(i + j + k) & 1]) t.push_back({r[0], r[1], r[2], r[3]});
  return t;
}

P3 cornerPos(int64_t i, int64_t j, int64_t k, int c) {
  return {double(i + CSRBasic::mc8PtID[c][0]), double(j + CSRBasic::mc8PtID[c][1]),
          double(k + CSRBasic::mc8PtID[c][2])};
}

// The piecewise-linear function the split defines on the grid, at p (NaN outside the grid).
double pieceLinear(const Grid& g, Split s, const P3& p) {
  const int64_t n[3] = {g.rec.nx, g.rec.ny, g.rec.nz};
  int64_t c[3];
  for (int a = 0; a < 3; ++a) {
    if (p[a] < 0 || p[a] > double(n[a] - 1)) return NAN;
    c[a] = std::min<int64_t>(int64_t(std::floor(p[a])), n[a] - 2);
  }
  for (const auto& t : tetsOf(s, c[0], c[1], c[2])) {
    P3 q[4];
    double v[4];
    for (int m = 0; m < 4; ++m) {
      q[m] = cornerPos(c[0], c[1], c[2], t[m]);
      v[m] = g.rec.at(int64_t(q[m][0]), int64_t(q[m][1]), int64_t(q[m][2]))->value;
    }
    const double d = det3(sub(q[1], q[0]), sub(q[2], q[0]), sub(q[3], q[0]));
    const P3 r = sub(p, q[0]);
    const double l1 = det3(r, sub(q[2], q[0]), sub(q[3], q[0])) / d;
    const double l2 = det3(sub(q[1], q[0]), r, sub(q[3], q[0])) / d;
    const double l3 = det3(sub(q[1], q[0]), sub(q[2], q[0]), r) / d;
    if (l1 >= -1e-9 && l2 >= -1e-9 && l3 >= -1e-9 && l1 + l2 + l3 <= 1 + 1e-9)
      return (1 - l1 - l2 - l3) * v[0] + l1 * v[1] + l2 * v[2] + l3 * v[3];
  }
  return NAN;
}

// The vertices a closed surface of the split must have: one per distinct tetrahedron edge whose
// ends lie on different sides of the level.
int64_t cutEdges(const Grid& g, Split s) {
  std::set<std::pair<const M3DSRP*, const M3DSRP*>> edges;
  const double iso = g.rec.dIso;
  for (int64_t i = 0; i + 1 < g.rec.nx; ++i)
    for (int64_t j = 0; j + 1 < g.rec.ny; ++j)
      for (int64_t k = 0; k + 1 < g.rec.nz; ++k)
        for (const auto& t : tetsOf(s, i, j, k))
          for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
              const P3 pa = cornerPos(i, j, k, t[a]), pb = cornerPos(i, j, k, t[b]);
              const M3DSRP* ra = g.rec.at(int64_t(pa[0]), int64_t(pa[1]), int64_t(pa[2]));
              const M3DSRP* rb = g.rec.at(int64_t(pb[0]), int64_t(pb[1]), int64_t(pb[2]));
              if ((double(ra->value) < iso) != (double(rb->value) < iso)) edges.insert(std::minmax(ra, rb));
            }
  return int64_t(edges.size());
}

// Each way to polygonise a cell: the selectable routines and the published per-cell drivers.
struct Way {
  const char* name;
  Split split;
  std::function<int(TetAccess&, int64_t, int64_t, int64_t, RNDATA4AD*, M3DSRP*)> run;
};

const Way kWays[] = {
    {"routine 1", Split::kTavrent,
     [](TetAccess& p, int64_t i, int64_t j, int64_t k, RNDATA4AD* g, M3DSRP* o) { return p.cell(1, i, j, k, g, o); }},
    {"routine 2", Split::kSix,
     [](TetAccess& p, int64_t i, int64_t j, int64_t k, RNDATA4AD* g, M3DSRP* o) { return p.cell(2, i, j, k, g, o); }},
    {"routine 3", Split::kFive,
     [](TetAccess& p, int64_t i, int64_t j, int64_t k, RNDATA4AD* g, M3DSRP* o) { return p.cell(3, i, j, k, g, o); }},
    {"origin_gridXYZ2tetrahedron01", Split::kTavrent,
     [](TetAccess& p, int64_t i, int64_t j, int64_t k, RNDATA4AD* g, M3DSRP* o) {
       return p.origin_gridXYZ2tetrahedron01(i, j, k, g, o);
     }},
    {"Melsoar gridXYZ2tetrahedron02", Split::kSix,
     [](TetAccess& p, int64_t i, int64_t j, int64_t k, RNDATA4AD* g, M3DSRP* o) {
       return p.CKSR6Tetrahedrons02Melsoar::gridXYZ2tetrahedron02(i, j, k, g, o);
     }},
    {"Quorvel gridXYZ2tetrahedron03", Split::kFive,
     [](TetAccess& p, int64_t i, int64_t j, int64_t k, RNDATA4AD* g, M3DSRP* o) {
       return p.CKSR6Tetrahedrons03Quorvel::gridXYZ2tetrahedron03(i, j, k, g, o);
     }},
};

std::vector<M3DSRP> soupOfCells(TetAccess& p, const Way& w, Grid& g) {
  std::vector<M3DSRP> soup;
  M3DSRP out[36];
  for (int64_t i = 0; i + 1 < g.rec.nx; ++i)
    for (int64_t j = 0; j + 1 < g.rec.ny; ++j)
      for (int64_t k = 0; k + 1 < g.rec.nz; ++k) {
        const int n = w.run(p, i, j, k, &g.rec, out);
        EXPECT_LE(n, 36);
        EXPECT_EQ(n % 3, 0);
        soup.insert(soup.end(), out, out + n);
      }
  return soup;
}

std::vector<P3> positionsOf(const std::vector<M3DSRP>& soup) {
  return meshcheck::positions(soup.data(), int64_t(soup.size()));
}

// Triangles of the soup whose normal points up the split's function rather than down.
int64_t facingHigh(const Grid& g, Split s, const std::vector<M3DSRP>& soup) {
  int64_t wrong = 0;
  for (size_t t = 0; t + 2 < soup.size(); t += 3) {
    const P3 a = pos(soup[t]), b = pos(soup[t + 1]), c = pos(soup[t + 2]);
    const P3 n = meshcheck::cross(a, b, c);
    const double len = std::sqrt(dot(n, n));
    if (len < 1e-8) continue;
    const double e = 1e-3 / len;
    const P3 m = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    const double up = pieceLinear(g, s, {m[0] + e * n[0], m[1] + e * n[1], m[2] + e * n[2]});
    const double down = pieceLinear(g, s, {m[0] - e * n[0], m[1] - e * n[1], m[2] - e * n[2]});
    wrong += !(up < down);
  }
  return wrong;
}

TEST(TetTables, SplitsTileTheCellAndTheCaseTablesAgree) {
  for (Split s : {Split::kTavrent, Split::kSix, Split::kFive})
    for (int parity = 0; parity < 2; ++parity) {
      double volume = 0;
      for (const auto& t : tetsOf(s, parity, 0, 0)) {
        const P3 p0 = cornerPos(0, 0, 0, t[0]);
        const double d = det3(sub(cornerPos(0, 0, 0, t[1]), p0), sub(cornerPos(0, 0, 0, t[2]), p0),
                              sub(cornerPos(0, 0, 0, t[3]), p0));
        EXPECT_NE(d, 0.0);
        volume += std::fabs(d) / 6;
      }
      EXPECT_DOUBLE_EQ(volume, 1.0) << int(s) << " parity " << parity;
    }
  for (int c = 0; c < 16; ++c) {
    int cut = 0;
    for (int e = 0; e < 6; ++e)
      if (((c >> CSRBasic::mt6Edg2GC[e][0]) & 1) != ((c >> CSRBasic::mt6Edg2GC[e][1]) & 1)) cut |= 1 << e;
    EXPECT_EQ(CSRBasic::mt16EdgTab[c], cut) << c;
    int used = 0, n = 0;
    for (; n < 7 && CSRBasic::mt16Edg7TriP[c][n] >= 0; ++n) used |= 1 << CSRBasic::mt16Edg7TriP[c][n];
    EXPECT_EQ(used, cut) << c;
    const int below = __builtin_popcount(unsigned(c));
    EXPECT_EQ(n, below == 0 || below == 4 ? 0 : below == 2 ? 6 : 3) << c;
  }
}

// Every case of a tetrahedron of either handedness, at a level of 0, a positive level far from
// the values' midpoint and a negative one: the vertices lie on the level of the linear function
// and every triangle faces down its gradient.
TEST(Tetrahedra, EveryCaseOfEitherHandednessFacesTheLowSide) {
  struct Level {
    double iso, low, high;  // corners below take low - u, corners above high + u
  };
  const Level levels[] = {{0.0, -1.0, 1.0}, {1000.0, 100.0, 3000.0}, {-2.0, -5.0, -1.0}};
  const char* names[] = {"tetrahedron2triangles01", "tetrahedron2triangles02", "tetrahedron2triangles03"};
  std::mt19937 rng(55103);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int handed[2] = {0, 0};
  TetAccess p;
  for (const Level& lv : levels)
    for (int c = 0; c < 16; ++c)
      for (int trial = 0; trial < 20; ++trial) {
        P3 q[4];
        double d = 0;
        do {
          for (P3& x : q) x = {u(rng), u(rng), u(rng)};
          d = det3(sub(q[1], q[0]), sub(q[2], q[0]), sub(q[3], q[0]));
        } while (std::fabs(d) < 0.05);
        ++handed[d > 0];
        double v[4];
        M3DSRP r[4];
        for (int m = 0; m < 4; ++m) {
          v[m] = float((c >> m) & 1 ? lv.low - u(rng) : lv.high + u(rng));
          r[m] = rec(q[m], float(v[m]));
        }
        const Linear f(q, v);
        const int below = __builtin_popcount(unsigned(c));
        const int expect = below == 0 || below == 4 ? 0 : below == 2 ? 2 : 1;
        for (int method = 0; method < 3; ++method) {
          SCOPED_TRACE(testing::Message() << names[method] << " case " << c << " iso " << lv.iso);
          M3DSRP out[6];
          const int n = method == 0   ? p.tetrahedron2triangles01(r, lv.iso, out, 0, 1, 2, 3)
                        : method == 1 ? p.tetrahedron2triangles02(r, lv.iso, out)
                                      : p.tetrahedron2triangles03(r, lv.iso, out);
          ASSERT_EQ(n, expect);
          const double scale = lv.high - lv.low + 2;
          for (int m = 0; m < 3 * n; ++m) EXPECT_NEAR(f.at(pos(out[m])), lv.iso, 1e-4 * scale);
          for (int t = 0; t < n; ++t)
            EXPECT_LT(dot(meshcheck::cross(pos(out[3 * t]), pos(out[3 * t + 1]), pos(out[3 * t + 2])), f.g), 0.0);
        }
      }
  EXPECT_GT(handed[0], 0);
  EXPECT_GT(handed[1], 0);
}

// Case 3 writes AD, AC, BD and BD, BC, AC with copies for the shared vertices, the second
// triangle being turned round to face the same side as the first (as written the two wind the
// shared edge AC-BD the same way); the mirror image turns the first instead.
TEST(Tetrahedra, TwoTriangleCaseSharesCopiesOfItsVertices) {
  TetAccess p;
  for (int mirror = 0; mirror < 2; ++mirror) {
    const P3 q[4] = {{0, 0, 0}, {1, 0, 0}, mirror ? P3{0, 0, 1} : P3{0, 1, 0}, mirror ? P3{0, 1, 0} : P3{0, 0, 1}};
    const M3DSRP r[4] = {rec(q[0], 0.0f), rec(q[1], 0.0f), rec(q[2], 1.0f), rec(q[3], 1.0f)};
    M3DSRP out[6];
    ASSERT_EQ(p.tetrahedron2triangles01(r, 0.5, out, 0, 1, 2, 3), 2);
    const auto mid = [&](int a, int b) {
      return P3{(q[a][0] + q[b][0]) / 2, (q[a][1] + q[b][1]) / 2, (q[a][2] + q[b][2]) / 2};
    };
    const P3 AD = mid(0, 3), AC = mid(0, 2), BD = mid(1, 3), BC = mid(1, 2);
    const P3 right[6] = {AD, AC, BD, AC, BC, BD};
    const P3 mirrored[6] = {BD, AC, AD, BD, BC, AC};
    for (int m = 0; m < 6; ++m) EXPECT_EQ(pos(out[m]), (mirror ? mirrored : right)[m]) << mirror << " " << m;
    // The second triangle's shared vertices are byte copies of the first triangle's.
    EXPECT_EQ(std::memcmp(&out[3], &out[mirror ? 0 : 1], sizeof(M3DSRP)), 0);
    EXPECT_EQ(std::memcmp(&out[5], &out[mirror ? 1 : 2], sizeof(M3DSRP)), 0);
  }
}

// A tetrahedron meeting the level at corners: touching gives nothing, the other cases one
// triangle with the corners on the level among its vertices, facing the low side.
TEST(Tetrahedra, CornersOnTheLevel) {
  struct Case {
    float v[4];
    int triangles;
    int onLevel;
  };
  const Case cases[] = {
      {{0, 1, 1, 1}, 0, 0},  {{0, -1, -1, -1}, 0, 0}, {{0, 0, 1, 1}, 0, 0},    {{0, 0, -1, -2}, 0, 0},
      {{0, -1, 1, 2}, 1, 1}, {{2, 0, -1, -3}, 1, 1},  {{0, 0, -1, 1}, 1, 2},   {{0, 0, 0, -1}, 1, 3},
      {{0, 2, 0, 0}, 1, 3},  {{0, 0, 0, 0}, 0, 0},    {{NAN, -1, 1, 1}, 0, 0}, {{-1, 1, -1, 1}, 2, 0},
  };
  const P3 q[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  TetAccess p;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v[0] << " " << c.v[1] << " " << c.v[2] << " " << c.v[3]);
    M3DSRP r[4];
    double v[4];
    for (int m = 0; m < 4; ++m) {
      r[m] = rec(q[m], c.v[m]);
      v[m] = c.v[m];
    }
    M3DSRP out[6];
    ASSERT_EQ(p.tetrahedron2triangles03(r, 0.0, out), c.triangles);
    if (c.triangles != 1) continue;
    int corners = 0;
    for (int m = 0; m < 3; ++m)
      for (int a = 0; a < 4; ++a) corners += v[a] == 0 && std::memcmp(&out[m], &r[a], sizeof(M3DSRP)) == 0;
    EXPECT_EQ(corners, c.onLevel);
    EXPECT_LT(dot(meshcheck::cross(pos(out[0]), pos(out[1]), pos(out[2])), Linear(q, v).g), 0.0);
  }
  // The basic routine 3 on a cell that touches the level at one corner.
  Grid g(
      2, 2, 2, [](int64_t x, int64_t y, int64_t z) { return x + y + z == 0 ? 0.5f : 1.0f; }, 0.5);
  EXPECT_EQ(p.cell(3, 0, 0, 0, &g.rec, nullptr), 0);
}

TEST(Tetrahedra, CellsWithoutASurfaceAndTheStrictTest) {
  struct Case {
    float inside, outside;
    double iso;
    bool cut;
  };
  // Corner 0 takes `inside`, the other seven `outside`.
  const Case cases[] = {{0.0f, 0.0f, 1.0f, false},  {1.0f, 1.0f, 1.0, false},   {0.5f, 1.0f, 0.5, false},
                        {0.4999f, 1.0f, 0.5, true}, {-5.0f, -1.0f, -2.0, true}, {-1.0f, -5.0f, -2.0, true}};
  for (const Way& w : kWays)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << w.name << " " << c.inside << "/" << c.outside << " iso " << c.iso);
      TetAccess p;
      Grid g(
          2, 2, 2, [&](int64_t x, int64_t y, int64_t z) { return x + y + z == 0 ? c.inside : c.outside; }, c.iso);
      const int n = w.run(p, 0, 0, 0, &g.rec, nullptr);
      EXPECT_EQ(n > 0, c.cut);
      EXPECT_EQ(p.m_pGrid, &g.rec);
      EXPECT_EQ(w.run(p, 0, 0, 0, nullptr, nullptr), n);  // null grid: the stored one
    }
}

TEST(Tetrahedra, UpdateFunctionSelection) {
  TetAccess p;
  EXPECT_EQ(p.m_nPolygonMode, 3);
  EXPECT_TRUE(p.m_fnTetRoutine == TetAccess::routine(1));
  EXPECT_TRUE(p.m_fnEdgeCutPt == &CKSR2Interpolate4IntersectPoints::twoVtxIso2CutPt04);
  EXPECT_TRUE(p.m_fnCutPtNmlColor == &TetAccess::cmpCutPtNmlColor01);
  struct Case {
    int polygon, edge, nmlColor, result, routine;
    CKSR2Interpolate4IntersectPoints::EdgeCutPtFn rule;
  };
  using R = CKSR2Interpolate4IntersectPoints;
  const Case cases[] = {
      {3, 0, 0, 1, 1, &R::twoVtxIso2CutPt01}, {4, 1, 1, 1, 2, &R::twoVtxIso2CutPt02},
      {5, 2, 0, 1, 1, &R::twoVtxIso2CutPt03}, {4, 3, 1, 1, 2, &R::twoVtxIso2CutPt04},
      {3, 4, 0, 1, 1, &R::twoVtxIso2CutPt05}, {4, 5, 0, 1, 2, &R::twoVtxIso2CutPt05},
      {4, 6, 0, 0, 2, &R::twoVtxIso2CutPt05},  // the routine stays bound, the rule unchanged
      {3, 1, 2, 0, 1, &R::twoVtxIso2CutPt02},  // attribute mode out of range after the rule
      {2, 0, 0, 0, 1, &R::twoVtxIso2CutPt02},  // polygon mode out of range: nothing changes
      {6, 0, 0, 0, 1, &R::twoVtxIso2CutPt02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.polygon << " " << c.edge << " " << c.nmlColor);
    p.m_nPolygonMode = c.polygon;
    p.m_nEdgePtMode = c.edge;
    p.m_nNmlColorMode = c.nmlColor;
    EXPECT_EQ(p.updateFunctionSelection(), c.result);
    EXPECT_TRUE(p.m_fnTetRoutine == TetAccess::routine(c.routine));
    EXPECT_TRUE(p.m_fnEdgeCutPt == c.rule);
    if (c.result) {
      EXPECT_TRUE(p.m_fnCutPtNmlColor ==
                  (c.nmlColor ? &TetAccess::cmpCutPtNmlColor02 : &TetAccess::cmpCutPtNmlColor01));
    }
  }
}

// The facade's entry gives the bound routine's output; polygon mode 5 that of mode 3.
TEST(Tetrahedra, PolygonModesThroughTheFacadeEntry) {
  Grid g = spherePhantom();
  TetAccess m3, m4, m5, basic;
  m3.m_nPolygonMode = 3;
  m4.m_nPolygonMode = 4;
  m5.m_nPolygonMode = 5;
  for (TetAccess* p : {&m3, &m4, &m5, &basic}) ASSERT_EQ(p->updateFunctionSelection(), 1);
  int64_t cells = 0;
  for (int64_t i = 6; i < 42; i += 3)
    for (int64_t j = 6; j < 42; j += 2)
      for (int64_t k = 0; k + 1 < mcgolden::kSphereN; ++k) {
        M3DSRP a[36], b[36], c[36];
        const int n3 = m3.facade(i, j, k, &g.rec, a);
        ASSERT_EQ(m5.facade(i, j, k, &g.rec, b), n3);
        EXPECT_EQ(std::memcmp(a, b, sizeof(M3DSRP) * size_t(n3)), 0);
        ASSERT_EQ(basic.cell(1, i, j, k, &g.rec, c), n3);
        EXPECT_EQ(std::memcmp(a, c, sizeof(M3DSRP) * size_t(n3)), 0);
        const int n4 = m4.facade(i, j, k, &g.rec, nullptr);
        ASSERT_EQ(basic.cell(2, i, j, k, &g.rec, c), n4);
        EXPECT_EQ(std::memcmp(m4.m_cellOut, c, sizeof(M3DSRP) * size_t(n4)), 0);
        cells += n3 > 0;
      }
  EXPECT_GT(cells, 100);
}

// Every decomposition on the sphere phantom, with every edge rule for the selectable routines:
// one vertex per cut tetrahedron edge after welding, every edge once each way, chi = 2, all
// triangles facing the inside, the vertices on the sphere.
TEST(Tetrahedra, EveryDecompositionIsClosedAndOrientedOnTheSphere) {
  Grid g = spherePhantom();
  const double r = mcgolden::kSphereR;
  const double sphere = 4.0 * M_PI * r * r;
  for (const Way& w : kWays) {
    const int64_t expect = cutEdges(g, w.split);
    const int edgeModes = std::strncmp(w.name, "routine", 7) == 0 ? 4 : 1;
    for (int edge = 0; edge < edgeModes; ++edge) {
      SCOPED_TRACE(testing::Message() << w.name << " edge mode " << edge);
      TetAccess p;
      p.m_fnEdgeCutPt = CKSR2Interpolate4IntersectPoints::edgeRuleOfMode(edge);
      const std::vector<M3DSRP> soup = soupOfCells(p, w, g);
      const meshcheck::Mesh m = meshcheck::weld(positionsOf(soup));
      const meshcheck::Topology t = meshcheck::topology(m);
      EXPECT_EQ(t.vertices, expect);
      EXPECT_TRUE(t.eachEdgeOnceEachWay);
      EXPECT_EQ(t.euler(), 2);
      EXPECT_EQ(meshcheck::shareFacing(m, towardCentre), 1.0);
      EXPECT_LE(std::fabs(meshcheck::area(m) - sphere) / sphere, 0.01);
      double worst = 0;
      for (const P3& v : m.v)
        worst = std::max(worst, std::fabs(std::sqrt(dot(towardCentre(v), towardCentre(v))) - r));
      EXPECT_LT(worst, 0.03);
    }
  }
}

// Every decomposition on the noise volume: closed, consistently wound, and every triangle facing
// down the piecewise-linear function of its split.
TEST(Tetrahedra, EveryDecompositionIsClosedAndOrientedOnNoise) {
  Grid g = meshcheck::noiseVolume();
  for (const Way& w : kWays) {
    SCOPED_TRACE(w.name);
    TetAccess p;
    const std::vector<M3DSRP> soup = soupOfCells(p, w, g);
    // A value lies within 1e-4 of the level here, so its cut points are welded closer.
    const meshcheck::Mesh m = meshcheck::weld(positionsOf(soup), 1e-5);
    const meshcheck::Topology t = meshcheck::topology(m);
    EXPECT_EQ(t.vertices, cutEdges(g, w.split));
    EXPECT_TRUE(t.eachEdgeOnceEachWay);
    EXPECT_EQ(t.euler() % 2, 0);
    EXPECT_GT(t.faces, 1000);
    EXPECT_EQ(facingHigh(g, w.split, soup), 0);
  }
}

// The driver counts the cells first and makes the buffer hold them, in every vertex type.
TEST(Tetrahedra, Grid2trisCountsThenFillsEveryVertexType) {
  Grid g = spherePhantom();
  for (M3DSRP& r : g.points) r.color = {0.25f, 0.5f, 0.75f, 1.0f};
  for (int mode : {3, 4})
    for (int type = 0; type <= 3; ++type) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
      TetAccess p;
      p.m_nPolygonMode = mode;
      ASSERT_EQ(p.updateFunctionSelection(), 1);
      CMVBqv vb;
      vb.m_nVtxType = type;
      ASSERT_EQ(vb.initBuf4triangVtx(10), 1);  // too small
      ASSERT_EQ(p.grid2tris(&g.rec, &vb), 1);
      EXPECT_EQ(p.m_pGrid, &g.rec);
      TetAccess q;
      q.m_nPolygonMode = mode;
      ASSERT_EQ(q.updateFunctionSelection(), 1);
      const std::vector<M3DSRP> soup = soupOfCells(q, kWays[mode - 3], g);
      ASSERT_EQ(vb.m_nVtxUsed, int64_t(soup.size()));
      const int stride = vb.getMVBStride();
      for (size_t i = 0; i < soup.size(); ++i) {
        const float* v = reinterpret_cast<const float*>(static_cast<const char*>(vb.m_pBuf) + i * size_t(stride));
        ASSERT_EQ(std::memcmp(v, &soup[i].position, 32), 0) << i;  // position and normal
        if (type >= 1) {
          EXPECT_FLOAT_EQ(v[8], 0.25f);
        }
        if (type == 3) {
          EXPECT_FLOAT_EQ(v[12], 0.25f);
          EXPECT_FLOAT_EQ(v[14], 0.75f);
        }
      }
    }
  TetAccess p;
  CMVBqv vb;
  vb.m_nVtxType = 4;
  EXPECT_EQ(p.grid2tris(&g.rec, &vb), 0);
  EXPECT_EQ(vb.m_nVtxUsed, 0);
  EXPECT_EQ(p.grid2tris(&g.rec, nullptr), 0);
  Grid flat(1, 5, 5, [](int64_t, int64_t, int64_t) { return 0.0f; }, 1.0);
  vb.m_nVtxType = 1;
  EXPECT_EQ(p.grid2tris(&flat.rec, &vb), 1);
  EXPECT_EQ(vb.m_nVtxUsed, 0);
}

// An integer volume at a whole-number iso is cut between grid points: no zero-area triangles,
// and the surface stays closed and faces the low side (outside a bright ball).
TEST(Tetrahedra, IntegerVolumeIsCutBetweenItsGreyLevels) {
  Grid g = meshcheck::integerBall();
  for (int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    TetAccess p;
    p.m_nPolygonMode = mode;
    ASSERT_EQ(p.updateFunctionSelection(), 1);
    CMVBqv vb;
    vb.m_nVtxType = 0;
    ASSERT_EQ(p.grid2tris(&g.rec, &vb), 1);
    ASSERT_GT(vb.m_nVtxUsed, 0);
    const meshcheck::Mesh m = meshcheck::weld(meshcheck::soupOf(vb));
    int64_t degenerate = 0;
    for (const auto& f : m.f) {
      const P3 n = meshcheck::cross(m.v[f[0]], m.v[f[1]], m.v[f[2]]);
      degenerate += dot(n, n) < 1e-12;
    }
    EXPECT_EQ(degenerate, 0);
    EXPECT_TRUE(meshcheck::topology(m).eachEdgeOnceEachWay);
    EXPECT_EQ(meshcheck::shareFacing(m,
                                     [](const P3& q) {
                                       const P3 t = towardCentre(q);
                                       return P3{-t[0], -t[1], -t[2]};
                                     }),
              1.0);
    EXPECT_EQ(g.rec.dIso, 1000.0);  // the caller's grid keeps its level
  }
}

}  // namespace
