/*
 * Checks the constant cube tables of CSRBasic against one another, so that a mistyped entry shows
 * up without a reference mesh. The corner bits of a case number decide which edges are cut, and
 * the edge masks and triangle rows must both follow from them. Literal rows then pin the triangle
 * order, which the masks cannot see. The last test ties edge directions to corner offsets.
 */
#include "render3d/d3d_grid_polygon/SRBasic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The edge table marks exactly the edges whose corners differ in their case bits, and each case's
// triangles use exactly those edges.
TEST(SRBasic, CaseTablesAgreeWithTheCornerBits) {
  for (int c = 0; c < 256; ++c) {
    int cut = 0;
    for (int k = 0; k < 12; ++k) {
      const int a = CSRBasic::mc12EdgID[k][0], b = CSRBasic::mc12EdgID[k][1];
      // Case 1 sets corner 0 alone, so the edges 0, 3 and 8 that end there are cut: 1 + 8 + 256 =
      // 0x109, the second entry of head.
      if (((c >> a) & 1) != ((c >> b) & 1)) cut |= 1 << k;
    }
    EXPECT_EQ(CSRBasic::mc256EdgTab[c], cut) << c;
    EXPECT_EQ(CSRBasic::nCubEdgTabN[c], cut) << c;
    int used = 0;
    for (int n = 0; n < 15 && CSRBasic::mc256T16Tri[c][n] >= 0; ++n) used |= 1 << CSRBasic::mc256T16Tri[c][n];
    EXPECT_EQ(used, cut) << c;
    // The sixteenth entry stays -1 even for five triangles, so a reader that stops at the first
    // negative index ends inside the row.
    EXPECT_EQ(CSRBasic::mc256T16Tri[c][15], -1) << c;
    EXPECT_EQ(CSRBasic::caseVertexCount(c) % 3, 0);
  }
  const int head[18] = {0x000, 0x109, 0x203, 0x30A, 0x406, 0x50F, 0x605, 0x70C, 0x80C,
                        0x905, 0xA0F, 0xB06, 0xC0A, 0xD03, 0xE09, 0xF00, 0x190, 0x099};
  for (int c = 0; c < 18; ++c) EXPECT_EQ(CSRBasic::mc256EdgTab[c], head[c]);
}

TEST(SRBasic, TellingTriangleRows) {
  struct Row {
    int c;
    std::vector<int> tri;
  };
  const Row rows[] = {{0, {}},
                      {1, {0, 8, 3}},
                      {2, {0, 1, 9}},
                      {3, {1, 8, 3, 9, 8, 1}},
                      {7, {2, 8, 3, 2, 10, 8, 10, 9, 8}},
                      {23, {2, 10, 9, 2, 9, 7, 2, 7, 3, 7, 9, 4}},
                      {61, {5, 7, 0, 5, 0, 9, 7, 11, 0, 1, 0, 10, 11, 10, 0}},
                      {253, {0, 9, 1}},
                      {254, {0, 3, 8}},
                      {255, {}}};
  for (const Row& r : rows) {
    std::vector<int> got;
    for (int n = 0; n < 16 && CSRBasic::mc256T16Tri[r.c][n] >= 0; ++n) got.push_back(CSRBasic::mc256T16Tri[r.c][n]);
    EXPECT_EQ(got, r.tri) << "case " << r.c;
  }
  int five = 0;
  for (int c = 0; c < 256; ++c) five += CSRBasic::caseVertexCount(c) == 15;
  EXPECT_GT(five, 0);
  EXPECT_EQ(CSRBasic::caseVertexCount(61), 15);
  // Case numbers just outside 0..255 must count as no vertices.
  EXPECT_EQ(CSRBasic::caseVertexCount(-1), 0);
  EXPECT_EQ(CSRBasic::caseVertexCount(256), 0);
}

// Every edge runs between corners one step apart, along its stated direction.
TEST(SRBasic, EdgesFollowTheCornerOffsets) {
  for (int k = 0; k < 12; ++k) {
    const int* a = CSRBasic::mc8PtID[CSRBasic::mc12EdgID[k][0]];
    const int* b = CSRBasic::mc8PtID[CSRBasic::mc12EdgID[k][1]];
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(float(b[i] - a[i]), CSRBasic::mc12EdgDir[k][i]) << k;
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(CSRBasic::mcg8PtID[i][0], CSRBasic::mc8PtID[i][0]);
    // The second and third offsets trade places here; mcx8PtID also negates the last, so (x, y, z)
    // becomes (x, z, -y).
    EXPECT_EQ(CSRBasic::mcg8PtID[i][1], CSRBasic::mc8PtID[i][2]);
    EXPECT_EQ(CSRBasic::mcg8PtID[i][2], CSRBasic::mc8PtID[i][1]);
    EXPECT_EQ(CSRBasic::mcx8PtID[i][0], CSRBasic::mc8PtID[i][0]);
    EXPECT_EQ(CSRBasic::mcx8PtID[i][1], CSRBasic::mc8PtID[i][2]);
    EXPECT_EQ(CSRBasic::mcx8PtID[i][2], -CSRBasic::mc8PtID[i][1]);
  }
}

}  // namespace
