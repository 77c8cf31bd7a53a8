// The cross-channel spectrum vertex set: sizing, positions outside the set, and normals that
// stay within the filled strips.
#include "render3d/meg_spectrum_show_3d_cc_d3d/OneSpctmCxC3DVtx.h"

#include "render3d/d3d_11/MDXdefine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

D3DVTX_PNCd* verts(COneSpctmCxC3DVtx& v, int64_t s) { return static_cast<D3DVTX_PNCd*>(v.m_pStrips[s].m_pBuf); }

// Fills every strip with the pairs of y = a x + b z at x = k, z = s and s + 1.
void fillPlane(COneSpctmCxC3DVtx& v, int64_t T, float a, float b) {
  for (int64_t s = 0; s < v.m_stripCount; ++s) {
    D3DVTX_PNCd* p = verts(v, s);
    for (int64_t k = 0; k < T; ++k) {
      p[2 * k].position = {float(k), a * k + b * s, float(s), 1};
      p[2 * k + 1].position = {float(k), a * k + b * (s + 1), float(s + 1), 1};
      p[2 * k].normal = p[2 * k + 1].normal = {9, 9, 9, 9};
    }
    v.m_pStrips[s].m_nVtxUsed = 2 * T;
  }
}

TEST(CxcVertexSet, SizesAndKeepsItsStrips) {
  COneSpctmCxC3DVtx v;
  EXPECT_EQ(v.checkInitVtxBuf(1, 5), nullptr);
  EXPECT_EQ(v.checkInitVtxBuf(5, 1), nullptr);
  CMVBqv* strips = v.checkInitVtxBuf(4, 3);
  ASSERT_NE(strips, nullptr);
  EXPECT_EQ(v.m_stripCount, 2);
  EXPECT_EQ(strips[1].m_nVtxCount, 8);
  EXPECT_EQ(v.checkInitVtxBuf(4, 3), strips);
  EXPECT_EQ(v.checkInitVtxBuf(6, 4)[2].m_nVtxCount, 12);
  EXPECT_EQ(v.m_stripCount, 3);
  EXPECT_EQ(v.checkInitVtxBuf(0, 0), nullptr);
  EXPECT_EQ(v.m_stripCount, 0);
  EXPECT_EQ(v._01LockAll(), 0);
}

TEST(CxcVertexSet, PositionOutsideTheSetIsTheOrigin) {
  COneSpctmCxC3DVtx v;
  const auto expectOrigin = [&](int64_t k, int64_t s) {
    DirectX::XMFLOAT4 p;
    DirectX::XMStoreFloat4(&p, v.posTimFrq(k, s));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(p.w, 1);
  };
  expectOrigin(0, 0);  // no buffers
  ASSERT_NE(v.checkInitVtxBuf(3, 3), nullptr);
  fillPlane(v, 3, 1, 2);
  v.m_pStrips[1].m_nVtxUsed = 2;
  for (auto [k, s] : {std::pair<int64_t, int64_t>{-1, 0}, {6, 0}, {2, 1}, {0, 2}, {0, -1}}) expectOrigin(k, s);
  DirectX::XMFLOAT4 p;
  DirectX::XMStoreFloat4(&p, v.posTimFrq(5, 0));
  EXPECT_EQ(p.y, 2 + 2);
  EXPECT_EQ(v.setNml4TimFrq(2, 1, DirectX::XMVectorZero()), 0);
  EXPECT_EQ(v.setNml4TimFrq(1, 1, DirectX::XMVectorZero()), 1);
}

// Both normal computations on a plane y = x + 2 z give its normal (-1, 1, -2) / sqrt 6 at every
// vertex, also for a single strip and at the last strip, and both copies of a point agree.
TEST(CxcVertexSet, NormalsOfAPlaneIncludingASingleStripAndTheEdges) {
  for (int64_t F : {2, 4})
    for (int method : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "F " << F << " method " << method);
      COneSpctmCxC3DVtx v;
      ASSERT_NE(v.checkInitVtxBuf(5, F), nullptr);
      fillPlane(v, 5, 1, 2);
      ASSERT_EQ(method ? v.normalAll() : v.normalOptim(), 1);
      const float s6 = std::sqrt(6.0f);
      for (int64_t s = 0; s < v.m_stripCount; ++s)
        for (int64_t k = 0; k < 10; ++k) {
          const DirectX::XMFLOAT4& n = verts(v, s)[k].normal;
          EXPECT_NEAR(n.x, -1 / s6, 1e-5);
          EXPECT_NEAR(n.y, 1 / s6, 1e-5);
          EXPECT_NEAR(n.z, -2 / s6, 1e-5);
          EXPECT_EQ(n.w, 0);
        }
    }
}

TEST(CxcVertexSet, NormalsSkipEmptyStripsAndUnusedVertices) {
  COneSpctmCxC3DVtx v;
  EXPECT_EQ(v.normalOptim(), 0);
  ASSERT_NE(v.checkInitVtxBuf(4, 4), nullptr);
  fillPlane(v, 4, 0, 0);
  v.m_pStrips[0].m_nVtxUsed = 0;
  v.m_pStrips[2].m_nVtxUsed = 6;
  ASSERT_EQ(v.normalAll(), 1);
  EXPECT_EQ(verts(v, 0)[0].normal.x, 9);  // an empty strip is not touched
  EXPECT_EQ(verts(v, 2)[6].normal.x, 9);  // nor a vertex past a strip's used ones
  EXPECT_NEAR(verts(v, 1)[0].normal.y, 1, 1e-6);
  EXPECT_NEAR(verts(v, 2)[5].normal.y, 1, 1e-6);
  for (int64_t s = 0; s < 3; ++s) v.m_pStrips[s].m_nVtxUsed = 0;
  EXPECT_EQ(v.normalOptim(), 0);
}

}  // namespace
