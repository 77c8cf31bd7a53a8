#include "render3d/d3d_grid_polygon/KSRNml04SmoothNorm.h"

#include "render3d/d3d_grid_polygon/SmoothData.h"
#include "render3d/d3d_grid_polygon/tests/NmlAccess.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Smoothing data for vb with cubes cx * cy * cz and the runs (cube, first, count).
struct Run {
  int64_t cube, first;
  int32_t count;
};
void makeData(CSmoothDataqv& sd, CMVBqv& vb, int64_t cx, int64_t cy, int64_t cz, const std::vector<Run>& runs) {
  ASSERT_EQ(sd.checkInitPSBuf(cx, cy, cz), 1);
  for (int64_t i = 0; i < cx * cy * cz; ++i) {
    sd.m_pCubeStart[i] = 0;
    sd.m_pCubeCount[i] = 0;
  }
  for (const Run& r : runs) {
    sd.m_pCubeStart[r.cube] = r.first;
    sd.m_pCubeCount[r.cube] = r.count;
  }
  sd.m_pVB = &vb;
  sd.m_nVtxUsed = vb.m_nVtxUsed;
}

// A triangle with its first vertex at p, the other two far away (100 units along x and y).
void addTriangle(std::vector<TestVtx>& v, float x, float y, float z, const float n[4]) {
  v.push_back({{x, y, z}, {n[0], n[1], n[2], n[3]}});
  v.push_back({{x + 100, y, z}, {0, 0, 1, 0}});
  v.push_back({{x, y + 100, z}, {0, 0, 1, 0}});
}

const float kX[4] = {1, 0, 0, 0}, kY[4] = {0, 1, 0, 0}, kZ[4] = {0, 0, 2, 0};

}  // namespace

TEST(NormalSmoothing, RefusesDataMadeForAnotherBufferState) {
  std::vector<TestVtx> v;
  addTriangle(v, 0, 0, 0, kX);
  addTriangle(v, 0, 0, 0, kY);
  CMVBqv vb, other;
  fillBuffer(vb, 1, v);
  fillBuffer(other, 1, v);
  CSmoothDataqv sd;
  makeData(sd, vb, 1, 1, 2, {{0, 0, 3}, {1, 3, 3}});
  const std::vector<char> before = bytesOf(vb);
  CKSRNmlqv n;
  EXPECT_EQ(n.nmlAvg7Cubes(&other, &sd), 0);
  EXPECT_EQ(n.nmlAvg7Cubes(&vb, nullptr), 0);
  vb.m_nVtxUsed = 3;
  EXPECT_EQ(n.nmlAvg7Cubes(&vb, &sd), 0);
  vb.m_nVtxUsed = 6;
  EXPECT_EQ(bytesOf(vb), before);
  EXPECT_EQ(n.nmlAvg7CubesPN(&vb, &sd), 0);    // type 1 is not the PN variant's
  EXPECT_EQ(n.nmlAvg7CubesPNCC(&vb, &sd), 0);
  EXPECT_EQ(bytesOf(vb), before);
  EXPECT_EQ(n.nmlAvg7CubesPNC(&vb, &sd), 1);
  EXPECT_NE(bytesOf(vb), before);
}

// Two coincident vertices in neighbouring cubes both get the average of the normals they had:
// the result does not depend on which is visited first.
TEST(NormalSmoothing, CoincidentVerticesInNeighbouringCubes) {
  for (int type : {0, 2, 3}) {
    std::vector<TestVtx> v;
    addTriangle(v, 0.5f, 0.5f, 0.5f, kX);
    addTriangle(v, 0.5f, 0.5f, 0.5f, kY);
    addTriangle(v, 50, 50, 50, kZ);
    CMVBqv vb;
    fillBuffer(vb, type, v);
    CSmoothDataqv sd;
    makeData(sd, vb, 2, 1, 1, {{0, 0, 3}, {1, 3, 6}});
    CKSRNmlqv n;
    n.m_dMergeTol = 0.01;
    ASSERT_EQ(n.nmlAvg7Cubes(&vb, &sd), 1);
    for (int i : {0, 3}) {
      EXPECT_NEAR(vertexOf(vb, i)[4], std::sqrt(0.5), 1e-6) << type;
      EXPECT_NEAR(vertexOf(vb, i)[5], std::sqrt(0.5), 1e-6) << type;
    }
    // A vertex with nothing near keeps its normal as it was, not even normalised.
    EXPECT_EQ(vertexOf(vb, 6)[6], 2.0f);
    // Colours are not touched.
    if (type) {
      EXPECT_EQ(vertexOf(vb, 6)[8], 6.0f);
    }
  }
}

// Neighbours are found per axis: the cube after the last along z is not the first of the next
// row, although their linear indices follow each other.
TEST(NormalSmoothing, NeighboursDoNotWrapRows) {
  std::vector<TestVtx> v;
  addTriangle(v, 0.5f, 0.5f, 1.5f, kX);  // cube (0, 0, 1), the end of its row
  addTriangle(v, 0.5f, 1.5f, 0.5f, kY);  // cube (0, 1, 0), linear index 2
  addTriangle(v, 0.5f, 1.5f, 1.5f, kZ);  // cube (0, 1, 1), a face neighbour of both
  CMVBqv vb;
  fillBuffer(vb, 1, v);
  CSmoothDataqv sd;
  makeData(sd, vb, 1, 2, 2, {{1, 0, 3}, {2, 3, 3}, {3, 6, 3}});
  CKSRNmlqv n;
  n.m_dMergeTol = 1.0;  // the far corners of the triangles stay out of reach
  ASSERT_EQ(n.nmlAvg7Cubes(&vb, &sd), 1);
  // (0, 0, 1) meets only (0, 1, 1): x + z.
  EXPECT_NEAR(vertexOf(vb, 0)[4], 1 / std::sqrt(5.0), 1e-6);
  EXPECT_EQ(vertexOf(vb, 0)[5], 0.0f);
  EXPECT_NEAR(vertexOf(vb, 0)[6], 2 / std::sqrt(5.0), 1e-6);
  // (0, 1, 1) meets both.
  EXPECT_NEAR(vertexOf(vb, 6)[4], 1 / std::sqrt(6.0), 1e-6);
  EXPECT_NEAR(vertexOf(vb, 6)[5], 1 / std::sqrt(6.0), 1e-6);
}

// The merge tolerance counts in voxels of the smoothing data, so a grid in millimetres smooths
// as the same grid in voxels does.
TEST(NormalSmoothing, ToleranceScalesWithTheVoxelSize) {
  for (double voxel : {1.0, 0.25, 4.0}) {
    std::vector<TestVtx> v;
    const float s = float(voxel);
    addTriangle(v, 0.5f * s, 0, 0, kX);
    addTriangle(v, 1.5f * s, 0, 0, kY);
    CMVBqv vb;
    fillBuffer(vb, 1, v);
    CSmoothDataqv sd;
    makeData(sd, vb, 2, 1, 1, {{0, 0, 3}, {1, 3, 3}});
    for (double& d : sd.m_dVoxel) d = voxel;
    CKSRNmlqv n;
    n.m_dMergeTol = 1.0;
    ASSERT_EQ(n.nmlAvg7Cubes(&vb, &sd), 1);
    EXPECT_NEAR(vertexOf(vb, 0)[4], std::sqrt(0.5), 1e-6) << voxel;
    n.m_dMergeTol = 0.9;
    fillBuffer(vb, 1, v);
    sd.m_nVtxUsed = vb.m_nVtxUsed;
    ASSERT_EQ(n.nmlAvg7Cubes(&vb, &sd), 1);
    EXPECT_EQ(vertexOf(vb, 0)[4], 1.0f) << voxel;
  }
}

TEST(NormalSmoothing, OwnCubeSkipsOwnTriangleAndDamagedRuns) {
  std::vector<TestVtx> v;
  addTriangle(v, 0, 0, 0, kX);
  addTriangle(v, 0, 0, 0, kY);
  CMVBqv vb;
  fillBuffer(vb, 1, v);
  CSmoothDataqv sd;
  makeData(sd, vb, 1, 1, 2, {{0, 0, 6}, {1, 4, 500}});  // the second run passes the buffer's end
  CKSRNmlqv n;
  n.m_dMergeTol = 0.5;
  ASSERT_EQ(n.nmlAvg7Cubes(&vb, &sd), 1);
  // Both triangles' first vertices meet each other, in either order; the far corners of one
  // triangle do not meet their own first vertex.
  EXPECT_NEAR(vertexOf(vb, 0)[4], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(vertexOf(vb, 3)[4], std::sqrt(0.5), 1e-6);
  EXPECT_EQ(vertexOf(vb, 1)[6], 1.0f);
}

TEST(NormalSmoothing, WeldsOfSharedPositions) {
  struct Case {
    const char* name;
    int (NmlAccess::*weld)(CMVBqv*);
  } cases[] = {{"nmlAreaProject", &NmlAccess::nmlAreaProject}, {"nmlAreaProject01", &NmlAccess::nmlAreaProject01}};
  for (const Case& c : cases) {
    std::vector<TestVtx> v = {{{0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0}, {0, 0, 3, 0}}, {{0, 1, 0}, {0, 0, 1, 0}},
                              {{0, 0, 0}, {0, 1, 0, 0}}, {{0, 1, 0}, {0, 0, 1, 0}}, {{5, 5, 5}, {0, 2, 0, 0}}};
    CMVBqv vb;
    fillBuffer(vb, 0, v);
    NmlAccess n;
    ASSERT_EQ((n.*c.weld)(&vb), 1) << c.name;
    for (int i : {0, 3}) {
      EXPECT_NEAR(vertexOf(vb, i)[4], std::sqrt(0.5), 1e-6) << c.name;
      EXPECT_NEAR(vertexOf(vb, i)[5], std::sqrt(0.5), 1e-6) << c.name;
    }
    EXPECT_EQ(vertexOf(vb, 2)[6], 1.0f);
    EXPECT_EQ(vertexOf(vb, 1)[6], 3.0f);  // alone: not normalised
    EXPECT_EQ(vertexOf(vb, 5)[5], 2.0f);
    EXPECT_EQ(n.m_nWeldIdx, 6);
    CMVBqv empty;
    EXPECT_EQ((n.*c.weld)(&empty), 0);
    // Without shared positions nothing changes.
    CMVBqv apart;
    fillBuffer(apart, 3, {{{0, 0, 0}, {0, 0, 3, 0}}, {{1, 0, 0}, {0, 2, 0, 0}}, {{0, 1, 0}, {4, 0, 0, 1}}});
    const std::vector<char> before = bytesOf(apart);
    ASSERT_EQ((n.*c.weld)(&apart), 1);
    EXPECT_EQ(bytesOf(apart), before) << c.name;
    EXPECT_EQ(n.m_nWeldIdx, 3);
  }
  // Within tolerance, from the next triangle on.
  std::vector<TestVtx> v = {{{0, 0, 0}, {1, 0, 0, 0}}, {{9, 0, 0}, {0, 1, 0, 0}}, {{9, 9, 9}, {0, 0, 1, 0}},
                            {{0.2f, 0, 0}, {0, 1, 0, 0}}, {{50, 0, 0}, {0, 0, 1, 0}}, {{0, 0, 0}, {0, 0, 1, 0}}};
  CMVBqv vb;
  fillBuffer(vb, 2, v);
  NmlAccess n;
  n.m_dMergeTol = 0.5;
  ASSERT_EQ(n.nmlAreaProject02(&vb, 1.0), 1);
  EXPECT_NEAR(vertexOf(vb, 0)[4], std::sqrt(0.5), 1e-6);  // welded with vertex 3
  EXPECT_NEAR(vertexOf(vb, 3)[5], std::sqrt(0.5), 1e-6);  // copied from vertex 0
  EXPECT_EQ(vertexOf(vb, 1)[5], 1.0f);
  // A tolerance set in mm on a fine grid welds within that many mm, not that many voxels.
  {
    const double fine[3] = {0.25, 0.25, 0.25};
    NmlAccess w;
    w.setMergeTolMm(1.0, fine);  // 4 voxels
    std::vector<TestVtx> f = {{{0, 0, 0}, {1, 0, 0, 0}}, {{90, 0, 0}, {0, 1, 0, 0}}, {{90, 90, 90}, {0, 0, 1, 0}},
                              {{2, 0, 0}, {0, 1, 0, 0}}, {{0.5f, 0, 0}, {0, 0, 1, 0}}, {{60, 0, 0}, {0, 0, 1, 0}}};
    CMVBqv fb;
    fillBuffer(fb, 0, f);
    ASSERT_EQ(w.nmlAreaProject02(&fb, 10.0, fine), 1);
    EXPECT_NEAR(vertexOf(fb, 0)[4], std::sqrt(0.5), 1e-6);  // with vertex 4, 0.5 mm away
    EXPECT_EQ(vertexOf(fb, 0)[5], 0.0f);                    // not with vertex 3, 2 mm away
    EXPECT_EQ(vertexOf(fb, 3)[5], 1.0f);
  }
  EXPECT_EQ(n.initNmlAreaProjBuff(0), 1);
  EXPECT_EQ(n.m_pWeldIdx, nullptr);
}

TEST(NormalSmoothing, PolygonAreas) {
  NmlAccess n;
  double x[6] = {0, 1, 1, 0}, y[6] = {0, 0, 1, 1};
  EXPECT_DOUBLE_EQ(n._01findArea(4, x, y), 1.0);
  EXPECT_EQ(x[4], 0.0);
  EXPECT_EQ(y[5], 0.0);
  EXPECT_DOUBLE_EQ(n._01findAreax(4, x, y), 1.0);
  double xr[6] = {0, 0, 1, 1}, yr[6] = {0, 1, 1, 0};
  EXPECT_DOUBLE_EQ(n._01findArea(4, xr, yr), -1.0);
  // A rectangle of sides 2 sqrt(2) and 3 in the plane x + z = 1.
  double px[6] = {0, 2, 2, 0}, py[6] = {0, 0, 3, 3}, pz[6] = {1, -1, -1, 1};
  double nx, ny, nz;
  const double l = n._03findNormal3D(4, px, py, pz, nx, ny, nz);
  EXPECT_NEAR(nx, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(ny, 0.0, 1e-12);
  EXPECT_NEAR(nz, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(n._02findArea3D(4, px, py, pz, nx, ny, nz), 6.0 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(l, 6.0 * std::sqrt(2.0), 1e-9);
  double zx[6] = {0, 1, 2}, zy[6] = {0, 1, 2}, zz[6] = {0, 1, 2};
  EXPECT_EQ(n._03findNormal3D(3, zx, zy, zz, nx, ny, nz), 0.0);
  EXPECT_EQ(nx, 0.0);
}
