// CMDXdefine: the colour conversions, format indices and primitive counts as one table each.
#include "render3d/d3d_11/MDXdefine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace DirectX;

namespace {

TEST(CMDXdefine, ColourConversions) {
  struct Case {
    COLORREF colorref;
    unsigned long argb;  // opaque
  };
  // COLORREF keeps red in the low byte, ARGB in bits 16..23.
  const Case cases[] = {
      {0x00FF0000u, 0xFF0000FFu},  // pure blue
      {0x000000FFu, 0xFFFF0000u},  // pure red
      {0x00123456u, 0xFF563412u},
      {0x00000000u, 0xFF000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorref);
    unsigned long argb = 0;
    EXPECT_EQ(CMDXdefine::COLORREF_D3DCOLOR(c.colorref, argb), 1);
    EXPECT_EQ(argb, c.argb);
    EXPECT_EQ(CMDXdefine::colorref2D3DColor(c.colorref), c.argb);
    COLORREF back = 0xDEADBEEFu;
    // The alpha byte is dropped on the way back.
    EXPECT_EQ(CMDXdefine::D3DCOLOR_COLORREF(c.argb & 0x7FFFFFFFu, back), 1);
    EXPECT_EQ(back, c.colorref);
  }

  struct FloatCase {
    XMVECTORF32 rgba;
    unsigned long argb;
  };
  const FloatCase floats[] = {
      {{{{1, 1, 1, 1}}}, 0xFFFFFFFFu},
      {{{{0.5f, 0, 0, 1}}}, 0xFF7F0000u},      // red 127: truncated
      {{{{0, 0.999f, 0.2f, 0}}}, 0x0000FE33u},  // 254.7 -> 254, 51
      {{{{2, 0, 0, 1}}}, 0xFFFE0000u},         // 510 is not clamped, and stays in its byte
  };
  for (const FloatCase& c : floats) EXPECT_EQ(CMDXdefine::colorFloatValue_D3DColor(c.rgba), c.argb) << c.argb;
}

TEST(CMDXdefine, FormatIndices) {
  const struct {
    int in, index, code;
  } cases[] = {{-1, -1, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, -1, 0}, {64, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CMDXdefine::MD3DFVF_INDEX(c.in), c.index) << c.in;
    EXPECT_EQ(CMDXdefine::INDEX_MD3DFVF(c.in), c.code) << c.in;
  }
}

TEST(CMDXdefine, PrimitiveAndVertexCounts) {
  EXPECT_EQ(D3DPT_POINTLIST, 1);
  EXPECT_EQ(D3DPT_TRIANGLEFAN, 6);
  struct Case {
    D3DPRIMITIVETYPE type;
    int64_t n, vertices, primitives;  // vertices of n primitives, primitives of n vertices
  };
  const Case cases[] = {
      {D3DPT_POINTLIST, 7, 7, 7},
      {D3DPT_LINELIST, 5, 10, 2},
      {D3DPT_LINESTRIP, 5, 6, 4},
      {D3DPT_TRIANGLELIST, 7, 21, 2},
      {D3DPT_TRIANGLESTRIP, 2, 4, 0},
      {D3DPT_TRIANGLESTRIP, 5, 7, 3},
      {D3DPT_TRIANGLEFAN, 4, 6, 2},
      {D3DPRIMITIVETYPE(0), 9, 0, 0},
      // Too few vertices make no primitive, and no primitives need no vertices.
      {D3DPT_TRIANGLEFAN, 1, 3, 0},
      {D3DPT_LINESTRIP, 0, 0, 0},
      {D3DPT_TRIANGLESTRIP, 0, 0, 0},
      {D3DPT_TRIANGLELIST, -3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " n " << c.n);
    EXPECT_EQ(CMDXdefine::primitiveCount2vertexCount(c.type, c.n), c.vertices);
    EXPECT_EQ(CMDXdefine::vertexCount2primitiveCount(c.type, c.n), c.primitives);
  }
}

TEST(CMDXdefine, DistanceAndLimits) {
  D3DVTX_PNCd a{{1, 2, 3, 100}, {}, {}}, b{{4, 6, 3, -7}, {}, {}};
  EXPECT_DOUBLE_EQ(CMDXdefine::distanceVectA_B(&a, &b), 5.0);  // w is not a coordinate
  EXPECT_EQ(CMDXdefine::distanceVectA_B(&a, nullptr), 0.0);
  EXPECT_EQ(CMDXdefine::distanceVectA_B(nullptr, &b), 0.0);

  XMVECTOR v = XMVectorSet(-0.5f, 0.25f, 1.5f, 1.0f);
  CMDXdefine::cutVct0_1(v);
  XMFLOAT4 f;
  XMStoreFloat4(&f, v);
  EXPECT_EQ(f.x, 0.0f);
  EXPECT_EQ(f.y, 0.25f);
  EXPECT_EQ(f.z, 1.0f);
  EXPECT_EQ(f.w, 1.0f);
}

}  // namespace
