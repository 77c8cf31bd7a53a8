// The one-spectrum vertex set: strip sizing and reuse, joining into one strip, bounds of the
// vertex access.
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"

#include "render3d/d3d_11/MDXdefine.h"

#include <gtest/gtest.h>

namespace {

D3DVTX_PNCd* verts(CMVBqv& b) { return static_cast<D3DVTX_PNCd*>(b.getBufPtr()); }

TEST(OneSpctm3DVtx, GridsWithoutTwoPointsOnBothAxesHaveNoStrips) {
  COneSpctm3DVtx v;
  ASSERT_NE(v.checkInitVtxBuf(5, 5), nullptr);
  for (auto [t, f] : {std::pair<int64_t, int64_t>{1, 10}, {10, 1}, {0, 0}}) {
    EXPECT_EQ(v.checkInitVtxBuf(t, f), nullptr) << t << "x" << f;
    EXPECT_EQ(v.m_pStrips, nullptr);
    EXPECT_EQ(v.m_timePt, 0);
    EXPECT_EQ(v.m_freqPt, 0);
  }
}

TEST(OneSpctm3DVtx, StripsAreKeptForTheSameGridAndRebuiltForAnother) {
  COneSpctm3DVtx v;
  CMVBqv* a = v.checkInitVtxBuf(100, 50);
  ASSERT_NE(a, nullptr);
  void* block = a[0].getBufPtr();
  EXPECT_EQ(v.checkInitVtxBuf(100, 50), a);
  EXPECT_EQ(a[0].getBufPtr(), block);
  CMVBqv* b = v.checkInitVtxBuf(100, 60);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(v.m_stripCount, 59);
  for (int64_t f = 0; f < 59; ++f) {
    EXPECT_EQ(b[f].m_nVtxCount, 200);
    EXPECT_EQ(b[f].m_nVtxType, 1);
    EXPECT_EQ(b[f].getMVBStride(), int(sizeof(D3DVTX_PNCd)));
  }
  EXPECT_EQ(v.clean(), 1);
  EXPECT_EQ(v.m_pStrips, nullptr);
  EXPECT_EQ(v.m_stripCount, 0);
}

// Strips of 10, 2 and 10 vertices: the short one is skipped, two bridging vertices join the
// others, and the buffer has room for 24.
TEST(OneSpctm3DVtx, CombinedStripBridgesTheFilledStrips) {
  COneSpctm3DVtx v;
  CMVBqv* s = v.checkInitVtxBuf(5, 4);
  ASSERT_NE(s, nullptr);
  const int64_t used[3] = {10, 2, 10};
  for (int f = 0; f < 3; ++f) {
    for (int k = 0; k < used[f]; ++k) verts(s[f])[k].position = {float(k), float(f), 0, 1};
    s[f].m_nVtxUsed = used[f];
  }
  ASSERT_EQ(v.combineVb4Spctm(), 22);
  EXPECT_EQ(v.m_combined.m_nVtxUsed, 22);
  EXPECT_EQ(v.m_combined.m_nVtxCount, 24);
  const D3DVTX_PNCd* c = verts(v.m_combined);
  auto at = [&](int i) { return std::pair<float, float>{c[i].position.x, c[i].position.y}; };
  EXPECT_EQ(at(9), std::make_pair(9.f, 0.f));
  EXPECT_EQ(at(10), std::make_pair(9.f, 0.f));   // last of strip 0 again
  EXPECT_EQ(at(11), std::make_pair(0.f, 2.f));   // first of strip 2 ahead
  EXPECT_EQ(at(12), std::make_pair(0.f, 2.f));
  EXPECT_EQ(at(21), std::make_pair(9.f, 2.f));

  // One filled strip is copied alone; without filled strips or with one strip nothing is joined.
  for (int f = 0; f < 3; ++f) s[f].m_nVtxUsed = f == 0 ? 10 : 2;
  EXPECT_EQ(v.combineVb4Spctm(), 10);
  s[0].m_nVtxUsed = 2;
  EXPECT_EQ(v.combineVb4Spctm(), 0);
  COneSpctm3DVtx single;
  ASSERT_NE(single.checkInitVtxBuf(5, 2), nullptr);
  single.m_pStrips[0].m_nVtxUsed = 10;
  EXPECT_EQ(single.combineVb4Spctm(), 0);
}

TEST(OneSpctm3DVtx, VertexAccessStaysInsideTheUsedVertices) {
  COneSpctm3DVtx v;
  CMVBqv* s = v.checkInitVtxBuf(4, 3);
  ASSERT_NE(s, nullptr);
  verts(s[1])[2].position = {1, 2, 3, 1};
  s[1].m_nVtxUsed = 2;
  DirectX::XMVECTOR p;
  EXPECT_TRUE(v.getPosTF(2, 1, &p));
  EXPECT_EQ(DirectX::XMVectorGetY(p), 2.0f);
  EXPECT_FALSE(v.getPosTF(4, 1, &p));
  EXPECT_FALSE(v.getPosTF(0, 2, &p));  // strip index beyond the strips
  EXPECT_FALSE(v.getPosTF(0, 0, nullptr));
  // Vertex 2 lies beyond the strip's used count.
  EXPECT_EQ(DirectX::XMVectorGetY(v.posTimFrq(2, 1)), 0.0f);
  EXPECT_EQ(v.setNml4TimFrq(2, 1, DirectX::XMVectorSet(0, 1, 0, 0)), 0);
  EXPECT_EQ(v.setNml4TimFrq(1, 1, DirectX::XMVectorSet(0, 1, 0, 0)), 1);
  EXPECT_EQ(verts(s[1])[1].normal.y, 1.0f);
  const DirectX::XMVECTOR c =
      COneSpctm3DVtx::cross(DirectX::XMVectorSet(1, 0, 0, 7), DirectX::XMVectorSet(0, 1, 0, 7));
  EXPECT_EQ(DirectX::XMVectorGetZ(c), 1.0f);
  EXPECT_EQ(DirectX::XMVectorGetW(c), 0.0f);
}

TEST(OneSpctm3DVtx, NormalsNeedFilledStrips) {
  COneSpctm3DVtx v;
  EXPECT_EQ(v.normalOptim(), 0);
  EXPECT_EQ(v.normalAll(), 0);
}

}  // namespace
