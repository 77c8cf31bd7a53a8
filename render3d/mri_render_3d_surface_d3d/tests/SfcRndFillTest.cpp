// Filling the render grid from a segmented volume: the layout of the grid, the mark filter, the
// selection, the local averages, the cut-edge frame and colours, and the surface polygonised
// from a filled grid against scikit-image.
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"

#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"
#include "render3d/mri_render_3d_surface_d3d/tests/data/SurfaceRendererGoldens.inc"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using surftest::Volume;

// A renderer whose grid is sized for the volume at the step.
struct Filled {
  Filled(Volume& vol, int step) {
    r.m_nGridStep = step;
    ok = r._a01checkInitRndGrid4AnaData(&vol.v);
  }
  float value(INT64 i, INT64 j, INT64 k) const { return r.m_rndData.at(i, j, k)->value; }
  // How many grid points carry a value.
  int valued() const {
    const RNDATA4AD& g = r.m_rndData;
    int n = 0;
    for (INT64 p = 0; p < g.nx * g.ny * g.nz; ++p) n += g.pData[p].value != 0;
    return n;
  }
  CSfcRndqv r;
  int ok = 0;
};

TEST(SfcRndGrid, GridStateAndSizeFollowTheVolumeAndTheStep) {
  testsupport::MessageBoxRecorder messages;
  CSfcRndqv r;
  EXPECT_EQ(r._c01check4RndGridChange(nullptr), 0);

  Volume one(1, 1, 1, [](INT64, INT64, INT64) { return WORD(100); });
  r.m_nGridStep = 1;
  EXPECT_EQ(r._c01check4RndGridChange(&one.v), 1);  // 3 points per axis: accepted
  ASSERT_EQ(r._a01checkInitRndGrid4AnaData(&one.v), 1);
  EXPECT_EQ(r.m_rndData.nx * r.m_rndData.ny * r.m_rndData.nz, 27);
  EXPECT_EQ(r._c01check4RndGridChange(&one.v), 2);

  r.m_nGridStep = 2;  // 1 / 2 + 2 = 2 points: no grid, and no message
  EXPECT_EQ(r._c01check4RndGridChange(&one.v), 0);
  EXPECT_EQ(r._a01checkInitRndGrid4AnaData(&one.v), 0);
  EXPECT_EQ(messages.count(), 0u);

  Volume big(10, 8, 6, [](INT64, INT64, INT64) { return WORD(100); });
  r.m_nGridStep = 3;
  ASSERT_EQ(r._c01check4RndGridChange(&big.v), 1);
  ASSERT_EQ(r._a01checkInitRndGrid4AnaData(&big.v), 1);
  EXPECT_EQ(r.m_rndData.nx, 5);
  EXPECT_EQ(r.m_rndData.ny, 4);
  EXPECT_EQ(r.m_rndData.nz, 4);
  EXPECT_EQ(r._c01check4RndGridChange(&big.v), 2);
  r.m_nGridStep = 2;  // a new step makes the grid stale: it is freed and made again
  EXPECT_EQ(r._c01check4RndGridChange(&big.v), 1);
  EXPECT_EQ(r.m_rndData.pData, nullptr);

  // Voxels without dimensions.
  big.v.dimY = 0;
  EXPECT_EQ(r._c01check4RndGridChange(&big.v), 0);
  EXPECT_EQ(messages.last(), "Volume surface rendering need volume data!");
  EXPECT_EQ(r._a01checkInitRndGrid4AnaData(&big.v), 0);
  EXPECT_EQ(messages.last(), "There is no grid data for  surface rendering !");
}

TEST(SfcRndGrid, SettingCounterWrapsToOne) {
  CSfcRndqv r;
  EXPECT_EQ(r.changeSetting(), 1);
  r.m_nSettingCount = INT_MAX;
  EXPECT_EQ(r.changeSetting(), 1);
}

// Point i sits on voxel (i - 1) step, in mm from the volume's origin; index 0 and the point past
// a volume whose size the step divides lie outside and stay 0, so the surface closes there.
TEST(SfcRndFill, PointsSitOnTheirVoxelsAndTheBorderStaysEmpty) {
  const double space[3] = {1.0, 2.0, 0.5}, origin[3] = {-4.0, 3.0, 10.0};
  Volume vol(4, 4, 4, [](INT64, INT64, INT64) { return WORD(500); }, 1, 4094, space, origin);
  Filled f(vol, 2);
  ASSERT_EQ(f.ok, 1);
  ASSERT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 1);
  const RNDATA4AD& g = f.r.m_rndData;
  ASSERT_EQ(g.nx, 4);
  const M3DSRP* p = g.at(2, 1, 2);
  EXPECT_FLOAT_EQ(p->position.x, -4.0f + 2 * 1.0f);
  EXPECT_FLOAT_EQ(p->position.y, 3.0f + 0 * 2.0f);
  EXPECT_FLOAT_EQ(p->position.z, 10.0f + 2 * 0.5f);
  EXPECT_EQ(p->value, 500.0f);
  for (INT64 a = 0; a < 4; ++a)
    for (INT64 b = 0; b < 4; ++b) {
      EXPECT_EQ(f.value(0, a, b), 0.0f);
      EXPECT_EQ(f.value(a, 3, b), 0.0f);  // voxel 4 is past the volume
    }
  EXPECT_EQ(f.valued(), 8);
  EXPECT_EQ(f.r.m_dataMriMsi.m_pAnaData, &vol.v);
  EXPECT_EQ(f.r.m_dataMriMsi.m_nVisibleLow, 1);
}

TEST(SfcRndFill, MarkComponentsChooseTheVoxelsKept) {
  // Voxel x carries mark x (0 to 4), grey 100.
  Volume vol(5, 1, 1, [](INT64 x, INT64, INT64) { return WORD(100 | (x << 12)); });
  struct Case {
    INT32 components;
    bool kept[5];
  };
  const Case cases[] = {
      {100, {1, 1, 1, 1, 1}}, {101, {0, 1, 1, 1, 1}}, {102, {0, 1, 1, 1, 0}}, {103, {0, 1, 0, 0, 0}},
      {104, {0, 0, 1, 0, 0}}, {105, {0, 0, 0, 1, 0}}, {106, {0, 0, 0, 0, 1}}, {107, {1, 0, 1, 1, 1}},
      {108, {1, 1, 0, 1, 1}}, {109, {1, 1, 1, 0, 1}}, {110, {1, 1, 1, 1, 0}}, {111, {1, 0, 0, 0, 0}},
      {99, {0, 0, 0, 0, 0}},  {112, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    vol.v.mkComponents = c.components;
    Filled f(vol, 1);
    ASSERT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 1);
    for (INT64 x = 0; x < 5; ++x) EXPECT_EQ(f.value(x + 1, 1, 1), c.kept[x] ? 100.0f : 0.0f) << "mark " << x;
    EXPECT_EQ(f.r.m_dataMriMsi.m_nMarkComponents, c.components);
  }
}

TEST(SfcRndFill, SelectionModeKeepsTheInsideOrTheOutsideOfTheBox) {
  Volume vol(6, 6, 6, [](INT64, INT64, INT64) { return WORD(300); });
  struct Case {
    const char* name;
    INT64 box[6];
    INT32 mode;
    int valued;
  };
  // The selector [1, 3] on each axis gives the inclusive voxel box 1..3: 27 voxels.
  const Case cases[] = {
      {"no selection", {1, 3, 1, 3, 1, 3}, 0, 216},
      {"inside", {1, 3, 1, 3, 1, 3}, 1, 27},
      {"outside", {1, 3, 1, 3, 1, 3}, 2, 216 - 27},
      {"unknown mode keeps nothing", {1, 3, 1, 3, 1, 3}, 3, 0},
      {"inside of a box past the volume", {20, 30, 20, 30, 20, 30}, 1, 0},
      {"outside of a box past the volume", {20, 30, 20, 30, 20, 30}, 2, 216},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vol.selectBox(c.box[0], c.box[1], c.box[2], c.box[3], c.box[4], c.box[5]);
    vol.v.selectorViewMode = c.mode;
    Filled f(vol, 1);
    ASSERT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 1);
    EXPECT_EQ(f.valued(), c.valued);
  }
}

// The visible range cuts the greys; the fat view lifts every kept non-zero grey to the top of
// the range less one, and a kept grey of 0 stays 0.
TEST(SfcRndFill, VisibleRangeAndFatView) {
  const WORD greys[4] = {0, 50, 200, 900};
  Volume vol(4, 1, 1, [&](INT64 x, INT64, INT64) { return greys[x]; }, 0, 500);
  for (int fat : {0, 1}) {
    SCOPED_TRACE(fat);
    Filled f(vol, 1);
    f.r.m_bViewFat = fat;
    ASSERT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 1);
    const float expected[4] = {0, fat ? 499.0f : 50.0f, fat ? 499.0f : 200.0f, 0};
    for (INT64 x = 0; x < 4; ++x) EXPECT_EQ(f.value(x + 1, 1, 1), expected[x]) << x;
    EXPECT_DOUBLE_EQ(f.r.m_rndData.dIso, 0.0);
  }
}

// A constant volume of 100 at step 2: the full window averages to 100, a window clipped by the
// volume's border keeps the full divisor and falls off.
TEST(SfcRndFill, LocalAveragesUseTheFullWindowDivisor) {
  Volume vol(8, 8, 8, [](INT64, INT64, INT64) { return WORD(100); });
  struct Case {
    int mode;
    float corner, inner;
  };
  // Mode 1 at voxel 0: window [0, 1) per axis, 1 of 8 voxels -> 12; at voxel 2: [1, 3), 8 -> 100.
  // Mode 2 at voxel 0: window [0, 2), 8 of 64 -> 12; at voxel 2: [0, 4), 64 -> 100.
  const Case cases[] = {{0, 100, 100}, {1, 12, 100}, {2, 12, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Filled f(vol, 2);
    f.r.m_nLocalAvrg = c.mode;
    ASSERT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 1);
    EXPECT_EQ(f.value(1, 1, 1), c.corner);
    EXPECT_EQ(f.value(2, 2, 2), c.inner);
    EXPECT_EQ(f.r.m_nAvrgModeUsed, c.mode);
  }
  Filled bad(vol, 2);
  bad.r.m_nLocalAvrg = 3;
  EXPECT_EQ(bad.r.anaData2RndGrd_MriMsi(&vol.v, &bad.r.m_dataMriMsi), 0);
  EXPECT_EQ(bad.valued(), 0);

  // At step 1 there is nothing to average: the mode falls back to 0 and is stored.
  Filled one(vol, 1);
  one.r.m_nLocalAvrg = 2;
  ASSERT_EQ(one.r.anaData2RndGrd_MriMsi(&vol.v, &one.r.m_dataMriMsi), 1);
  EXPECT_EQ(one.r.m_nLocalAvrg, 0);
  EXPECT_EQ(one.value(1, 1, 1), 100.0f);
}

TEST(SfcRndFill, CutEdgeKeepsTheFrameOfTheBox) {
  Volume vol(12, 12, 12, [](INT64, INT64, INT64) { return WORD(300); });
  vol.selectBox(4, 8, 4, 8, 4, 8);  // voxel box 4..8: grid box 5..9
  const INT32 saved = CSfcRnd::m_nCutEdgeSz;
  for (INT32 width : {0, 1, 3}) {
    SCOPED_TRACE(width);
    CSfcRnd::m_nCutEdgeSz = width;
    Filled f(vol, 1);
    ASSERT_EQ(f.r.anaData2RndGrd_CutEdge(&vol.v, &f.r.m_dataCutEdge), 1);
    const INT64* b = f.r.m_dataCutEdge.m_cubeGrid.bound;
    ASSERT_EQ(b[0], 5);
    ASSERT_EQ(b[1], 9);
    int expected = 0;
    for (INT64 i = 1; i <= 12; ++i)
      for (INT64 j = 1; j <= 12; ++j)
        for (INT64 k = 1; k <= 12; ++k) {
          auto in = [](INT64 v) { return v >= 5 && v <= 9; };
          auto near = [&](INT64 v) { return std::llabs(v - 5) <= width || std::llabs(v - 9) <= width; };
          const bool on = (near(i) && in(j) && in(k)) || (near(j) && in(i) && in(k)) || (near(k) && in(i) && in(j));
          expected += on;
          EXPECT_EQ(f.value(i, j, k) != 0, on) << i << " " << j << " " << k;
        }
    EXPECT_EQ(f.valued(), expected);
    EXPECT_EQ(f.r.m_dataCutEdge.m_nCutEdgeColorRec, f.r.m_nCutEdgeColor);
  }
  CSfcRnd::m_nCutEdgeSz = saved;
}

// The colour index (brightness + grey) x contrast is clamped to 1 ... the table's last entry.
TEST(SfcRndFill, CutEdgeColoursComeFromTheTableWithTheIndexClamped) {
  Volume vol(3, 3, 3, [](INT64, INT64, INT64) { return WORD(100); });
  struct Case {
    int table;
    INT64 brightness;
    double contrast;
    int index;
  };
  const Case cases[] = {{0, 0, 1.0, 100}, {0, -200, 1.0, 1}, {0, 0, 10.0, 255}, {7, 0, 10.0, 511},
                        {9, 0, 10.0, 767}, {3, 20, 0.5, 60},
                        // A NaN or infinite contrast still gives an index inside the table.
                        {0, 0, std::nan(""), 1}, {0, 0, INFINITY, 255}, {0, 0, -INFINITY, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table * 1000 + c.index);
    vol.v.brightness3D = c.brightness;
    vol.v.contrast3D = c.contrast;
    Filled f(vol, 1);
    f.r.m_nCutEdgeColor = c.table;
    ASSERT_EQ(f.r.anaData2RndGrd_CutEdge(&vol.v, &f.r.m_dataCutEdge), 1);
    int largest = 0;
    const CD3DIndx2ColorVct32::Entry* t = f.r.m_colorTables.getColorArray(c.table, largest);
    ASSERT_NE(t, nullptr);
    const M3DSRP* p = f.r.m_rndData.at(1, 1, 1);  // a corner of the box: on the frame
    ASSERT_NE(p->value, 0.0f);
    EXPECT_EQ(p->color.x, t[c.index].f[0]);
    EXPECT_EQ(p->color.y, t[c.index].f[1]);
    EXPECT_EQ(p->color.z, t[c.index].f[2]);
  }
}

// The three axis planes through the selection's location keep their visible voxels; marks and
// the selection mode are not looked at.
TEST(SfcRndFill, CrossPlanesKeepTheVisibleVoxelsOfThreePlanes) {
  Volume vol(6, 6, 6, [](INT64 x, INT64, INT64) { return WORD(x == 5 ? 20 : 300 | 0x1000); }, 100, 4000);
  vol.v.mkComponents = 111;  // would reject every marked voxel
  vol.v.selectorViewMode = 1;
  Filled f(vol, 1);
  f.r.m_dataMriMsi.m_select.m_nLocX = 2;
  f.r.m_dataMriMsi.m_select.m_nLocY = 3;
  f.r.m_dataMriMsi.m_select.m_nLocZ = 4;
  ASSERT_EQ(f.r.setCntCrossEdge4TriangleNormal(&vol.v, &f.r.m_dataMriMsi), 1);
  int expected = 0;
  for (INT64 x = 0; x < 6; ++x)
    for (INT64 y = 0; y < 6; ++y)
      for (INT64 z = 0; z < 6; ++z) {
        const bool kept = x != 5 && (x == 2 || y == 3 || z == 4);  // grey 20 is below the range
        expected += kept;
        EXPECT_EQ(f.value(x + 1, y + 1, z + 1), kept ? 300.0f : 0.0f) << x << y << z;
      }
  EXPECT_EQ(f.valued(), expected);
  EXPECT_EQ(f.r.m_rndData.at(3, 3, 3)->normal.x, 0.0f);
  EXPECT_EQ(f.r.setCntCrossEdge4TriangleNormal(nullptr, &f.r.m_dataMriMsi), 0);
}

// A moved selection rewrites only grids of exactly dimension / step points; the renderer's own
// grids have two more points per axis and are left as they are.
TEST(SfcRndFill, MovedSelectionLeavesTheRenderersGrid) {
  Volume vol(6, 6, 6, [](INT64, INT64, INT64) { return WORD(300); });
  Filled f(vol, 1);
  ASSERT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 1);
  const int before = f.valued();
  vol.selectBox(1, 3, 1, 3, 1, 3);
  EXPECT_EQ(f.r.updateSelectRngData(&vol.v, &f.r.m_dataMriMsi), 1);
  EXPECT_EQ(f.valued(), before);
  CSfcRndqv empty;
  EXPECT_EQ(empty.updateSelectRngData(&vol.v, &empty.m_dataMriMsi), 0);
}

TEST(SfcRndFill, NoSelectorMeansNoFill) {
  Volume vol(4, 4, 4, [](INT64, INT64, INT64) { return WORD(100); });
  vol.v.set3DSelect(nullptr);
  Filled f(vol, 1);
  EXPECT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 0);
  EXPECT_EQ(f.r.anaData2RndGrd_MriMsi(nullptr, &f.r.m_dataMriMsi), 0);
}

// The golden blob (surfgolden) filled and polygonised as the renderer does, against
// scikit-image's classic marching cubes on the same grid.
struct GoldenCase {
  const char* name;
  int step, average, marks;
  long long low;
  int vertices, faces;
  double area;
  const float* verts;
};

#define SURF_GOLDEN(ns) \
  GoldenCase { #ns, surfgolden::ns::kStep, surfgolden::ns::kAverage, surfgolden::ns::kMarks, surfgolden::ns::kLow, \
               surfgolden::ns::kVertices, surfgolden::ns::kFaces, surfgolden::ns::kArea, surfgolden::ns::kVerts }

TEST(SfcRndFill, PolygonisedGridMatchesScikitImage) {
  const GoldenCase cases[] = {SURF_GOLDEN(Plain), SURF_GOLDEN(TwoStepAverageWithoutMark2)};
  const double* c = surfgolden::kCentre;
  auto word = [&](INT64 x, INT64 y, INT64 z) {
    const double dy = (y - c[1]) * 1.3;
    const double d = std::sqrt((x - c[0]) * (x - c[0]) + dy * dy + (z - c[2]) * (z - c[2]));
    const long long g = std::min<long long>(4095, std::max<long long>(0, (long long)(2400.0 - 90.0 * d)));
    return WORD(g | (x < 6 ? 0x2000 : 0));
  };
  for (const GoldenCase& gc : cases) {
    SCOPED_TRACE(gc.name);
    Volume vol(surfgolden::kDim[0], surfgolden::kDim[1], surfgolden::kDim[2], word, gc.low, surfgolden::kHigh,
               surfgolden::kSpace, surfgolden::kOrigin);
    vol.v.mkComponents = gc.marks;
    Filled f(vol, gc.step);
    ASSERT_EQ(f.ok, 1);
    f.r.m_nLocalAvrg = gc.average;
    ASSERT_EQ(f.r.anaData2RndGrd_MriMsi(&vol.v, &f.r.m_dataMriMsi), 1);
    CMVBqv vb;
    ASSERT_EQ(f.r.m_facePolygon.grid2triangB(&f.r.m_rndData, &f.r.m_nmlMaker, &vb), 1);
    ASSERT_EQ(vb.m_nVtxUsed % 3, 0);
    std::vector<meshcheck::P3> ours;
    const auto* v = static_cast<const D3DVTX_PNCd*>(vb.getBufPtr());
    for (int64_t i = 0; i < vb.m_nVtxUsed; ++i) ours.push_back({v[i].position.x, v[i].position.y, v[i].position.z});
    const meshcheck::Mesh mesh = meshcheck::weld(ours);
    EXPECT_EQ(int64_t(mesh.f.size()), gc.faces);
    EXPECT_EQ(int64_t(mesh.v.size()), gc.vertices);
    EXPECT_NEAR(meshcheck::area(mesh), gc.area, gc.area * 1e-3);
    // Every reference vertex has one of ours within 1e-5 voxel (in mm) on each axis, plus two
    // float steps of the stored reference.
    int missing = 0;
    for (int n = 0; n < gc.vertices; ++n) {
      const float* r = gc.verts + 3 * n;
      bool found = false;
      for (const meshcheck::P3& p : mesh.v) {
        bool close = true;
        for (int a = 0; a < 3; ++a)
          close = close && std::fabs(p[a] - r[a]) <= 1e-5 * gc.step * surfgolden::kSpace[a] + 2.4e-7 * std::fabs(r[a]);
        if (close) {
          found = true;
          break;
        }
      }
      missing += !found;
    }
    EXPECT_EQ(missing, 0);
  }
}

// The renderer's polygoniser on the distance field of a sphere of radius 20: area and enclosed
// volume within 0.5% of the sphere's.
TEST(SfcRndFill, SphereOfRadius20HasTheSpheresAreaAndVolume) {
  const double R = 20.0, c[3] = {24.3, 23.6, 24.8};
  meshcheck::Grid grid(
      50, 50, 50,
      [&](int64_t x, int64_t y, int64_t z) {
        return float(std::sqrt((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]) + (z - c[2]) * (z - c[2])));
      },
      R);
  CSfcRndqv r;
  CMVBqv vb;
  ASSERT_EQ(r.m_facePolygon.grid2triangB(&grid.rec, &r.m_nmlMaker, &vb), 1);
  std::vector<meshcheck::P3> soup;
  const auto* v = static_cast<const D3DVTX_PNCd*>(vb.getBufPtr());
  for (int64_t i = 0; i < vb.m_nVtxUsed; ++i) soup.push_back({v[i].position.x, v[i].position.y, v[i].position.z});
  const meshcheck::Mesh mesh = meshcheck::weld(soup);
  const meshcheck::Topology t = meshcheck::topology(mesh);
  EXPECT_TRUE(t.eachEdgeOnceEachWay);
  EXPECT_EQ(t.euler(), 2);
  // The enclosed volume by the divergence theorem, about the centre.
  double volume = 0;
  for (const auto& f : mesh.f) {
    meshcheck::P3 p[3];
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a) p[k][a] = mesh.v[f[k]][a] - c[a];
    volume += (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) - p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
               p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
              6.0;
  }
  const double area = 4.0 * M_PI * R * R, ball = 4.0 / 3.0 * M_PI * R * R * R;
  EXPECT_NEAR(meshcheck::area(mesh), area, 0.005 * area);
  EXPECT_NEAR(std::fabs(volume), ball, 0.005 * ball);
}

}  // namespace
