/*
 * Tests the per-cube run arrays of the smoothing data, the release of its triangle sets, and the
 * small vector helpers used beside them. The first test takes one object through refusal,
 * preparation, copying, a changed vertex buffer and an overflow, so its steps depend on their
 * order. The other two build their own input and share no state with it.
 */
#include "render3d/d3d_grid_polygon/SmoothData.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/M3DUt.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

TEST(SmoothData, PreparesReleasesAndCopiesItsCubeArrays) {
  testsupport::MessageBoxRecorder boxes;
  CSmoothDataqv sd;
  EXPECT_EQ(sd.checkInitPSBuf(0, 5, 5), 0);
  EXPECT_EQ(sd.m_pCubeStart, nullptr);
  EXPECT_EQ(sd.m_nCx, 0);
  // A zero count is refused quietly, unlike the overflow further down, which shows a message.
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(sd.checkInitPSBuf(2, 3, 4), 1);
  EXPECT_EQ(sd.m_nCx * sd.m_nCy * sd.m_nCz, 24);
  for (int i = 0; i < 24; ++i) {
    sd.m_pCubeStart[i] = 3 * i;
    sd.m_pCubeCount[i] = i % 4;
  }
  CMVBqv vb;
  vb.m_nVtxUsed = 9;
  sd.m_pVB = &vb;
  sd.m_nVtxUsed = 9;
  // Runs start as high as 69 while the buffer holds 9 vertices, and the check still gives 1: it
  // goes by the buffer and its vertex count, not by the runs.
  EXPECT_EQ(sd.checkSmoothDataSanity(&vb), 1);
  EXPECT_EQ(sd.checkSmoothDataSanity(nullptr), 0);
  // A copy owns its own arrays with the same contents.
  CSmoothDataqv copy = sd;
  EXPECT_NE(copy.m_pCubeStart, sd.m_pCubeStart);
  EXPECT_EQ(copy.m_pCubeStart[23], 69);
  EXPECT_EQ(copy.m_pCubeCount[23], 3);
  EXPECT_EQ(copy.checkSmoothDataSanity(&vb), 1);
  // With 12 vertices in the buffer against the 9 recorded, the data no longer belongs to its
  // contents.
  vb.m_nVtxUsed = 12;
  EXPECT_EQ(sd.checkSmoothDataSanity(&vb), 0);
  // Prepared again: fresh arrays, not made for any buffer.
  ASSERT_EQ(sd.checkInitPSBuf(2, 3, 4), 1);
  EXPECT_EQ(sd.m_pVB, nullptr);
  EXPECT_EQ(sd.m_nVtxUsed, 0);
  // Counts whose product overflows are refused with the message, and the data stays empty.
  EXPECT_EQ(sd.checkInitPSBuf(int64_t(1) << 40, int64_t(1) << 40, 1), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Initialize triangle smooth data error!"));
  EXPECT_EQ(sd.m_pCubeStart, nullptr);
  EXPECT_EQ(sd.m_pCubeCount, nullptr);
  EXPECT_EQ(sd.m_nCx, 0);
  EXPECT_EQ(sd.cleanPSBuf(), 1);
  CSmoothDataqv empty;
  EXPECT_EQ(empty.checkSmoothDataSanity(nullptr), 0);
}

TEST(SmoothData, TriangleSetsAreReleased) {
  CSmoothDataqv sd;
  sd.m_nTriSets = 2;
  // The pointer array comes from malloc and the set from new, so cleanTriSets must release them
  // with free and delete respectively.
  sd.m_pTriSets = static_cast<SMOOTHTRISET**>(std::malloc(2 * sizeof(SMOOTHTRISET*)));
  sd.m_pTriSets[0] = new SMOOTHTRISET{3, new float[12]};
  // A null entry among the sets must be tolerated.
  sd.m_pTriSets[1] = nullptr;
  EXPECT_EQ(sd.cleanTriSets(), 0);
  EXPECT_EQ(sd.m_pTriSets, nullptr);
  EXPECT_EQ(sd.m_nTriSets, 0);
  EXPECT_EQ(sd.grid2tris02(), 0);
}

TEST(VectorUtilities, OrientationIntersectionAndPolygon) {
  using namespace DirectX;
  CM3DUt u;
  const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  EXPECT_EQ(u.isClockWise(a, a, a), 0);
  EXPECT_EQ(u.isClockWise(a, b, c), 1);
  // Both windings give 1; the 0 above comes from three equal corners.
  EXPECT_EQ(u.isClockWise(c, b, a), 1);
  XMVECTOR out;
  EXPECT_EQ(u.cross2c(XMVectorSet(2, 3, 0, 0), XMVectorSet(5, 7, 0, 0), out), 1);
  // The planar cross product 2 * 7 - 3 * 5 = -1 arrives in w.
  EXPECT_EQ(XMVectorGetW(out), -1.0f);
  // 4 + 10 + 18 = 32; counting w would add 81.
  EXPECT_EQ(u.dot(XMVectorSet(1, 2, 3, 9), XMVectorSet(4, 5, 6, 9)), 32.0f);
  const XMVECTOR p1 = XMVectorSet(0, 0, 0, 1), p2 = XMVectorSet(0, 0, 2, 1), p3 = XMVectorSet(0, 0, 1, 1),
                 n = XMVectorSet(0, 0, 1, 0);
  float t = -1;
  EXPECT_TRUE(u.getIntersect(&p1, &p2, &p3, &n, &out, &t));
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_FLOAT_EQ(XMVectorGetZ(out), 1.0f);
  const XMVECTOR far = XMVectorSet(0, 0, 5, 1), side = XMVectorSet(1, 0, 0, 0);
  EXPECT_FALSE(u.getIntersect(&p1, &p2, &far, &n, &out, &t));
  // The parameter is written even on a miss: the plane z = 5 against a segment of length 2 gives 5
  // / 2.
  EXPECT_FLOAT_EQ(t, 2.5f);
  EXPECT_FALSE(u.getIntersect(&p1, &p2, &p3, &side, &out, &t));
  const XMVECTOR square[4] = {XMVectorSet(0, 0, 0, 1), XMVectorSet(2, 0, 0, 1), XMVectorSet(2, 2, 0, 1),
                              XMVectorSet(0, 2, 0, 1)};
  EXPECT_EQ(u.pointInPolygon(XMVectorSet(1, 1, 0, 1), square, 4), 1);
  EXPECT_EQ(u.pointInPolygon(XMVectorSet(3, 1, 0, 1), square, 4), 0);
  // A point on the border counts as inside.
  EXPECT_EQ(u.pointInPolygon(XMVectorSet(2, 1, 0, 1), square, 4), 1);
  // With a single vertex the answer is 1, although the same point lies outside the square.
  EXPECT_EQ(u.pointInPolygon(XMVectorSet(3, 1, 0, 1), square, 1), 1);
}
