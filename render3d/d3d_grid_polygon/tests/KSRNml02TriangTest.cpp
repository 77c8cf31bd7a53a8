/*
 * Checks flat triangle normals and the passes that use them on a vertex buffer. Three
 * interchangeable rules compute the unit normal of three points, and a mode field selects which
 * one the buffer pass calls for each whole triangle. Other passes compare a triangle's winding
 * with its stored normals, swap two of its vertices or flip the normals' z. Byte copies taken
 * before and after show what each pass leaves alone.
 */
#include "render3d/d3d_grid_polygon/KSRNml02Triang.h"

#include "render3d/d3d_11/MDXdefine.h"
#include "render3d/d3d_grid_polygon/tests/NmlAccess.h"

#include <gtest/gtest.h>

#include <cmath>

using DirectX::XMFLOAT4;

namespace {

XMFLOAT4 pt(float x, float y, float z) { return {x, y, z, 1.0f}; }

void expect4(const XMFLOAT4& v, float x, float y, float z, float w, const char* what = "") {
  EXPECT_NEAR(v.x, x, 1e-6) << what;
  EXPECT_NEAR(v.y, y, 1e-6) << what;
  EXPECT_NEAR(v.z, z, 1e-6) << what;
  EXPECT_NEAR(v.w, w, 1e-6) << what;
}

// Two triangles, the second one wound the other way round, normals set to `n`.
std::vector<TestVtx> twoTriangles(float nz) {
  // The cross products of the two triangles are (0, 0, 4) and (0, 0, -9), so with equal stored
  // normals exactly one of them disagrees with its winding.
  return {{{0, 0, 0}, {0, 0, nz, 0}}, {{2, 0, 0}, {0, 0, nz, 0}}, {{0, 2, 0}, {0, 0, nz, 0}},
          {{0, 0, 1}, {0, 0, nz, 0}}, {{0, 3, 1}, {0, 0, nz, 0}}, {{3, 0, 1}, {0, 0, nz, 0}}};
}

}  // namespace

// All three rules give unit (p1 - p0) x (p2 - p0), the facing of the polygonisers.
TEST(TriangleNormals, RulesAgreeOnOrdinaryAndThinTriangles) {
  NmlAccess n;
  // The last triangle is 1000 long and about 0.001 high, where float arithmetic loses digits
  // easily. Its cross product is (0, -0.5, 1).
  const XMFLOAT4 tris[][3] = {{pt(0, 0, 0), pt(1, 0, 0), pt(0, 1, 0)},
                              {pt(1, 2, 3), pt(4, -1, 2), pt(0, 5, 7)},
                              {pt(0, 0, 0), pt(1000, 0, 0), pt(500, 0.001f, 0.0005f)}};
  for (const auto& t : tris) {
    XMFLOAT4 r[3];
    n.triVectNormalP01(r[0], t[0], t[1], t[2]);
    n.triVectNormalP02(r[1], t[0], t[1], t[2]);
    n.triVectNormalP03(r[2], t[0], t[1], t[2]);
    const double u[3] = {t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z};
    const double w[3] = {t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z};
    double c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double l = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int k = 0; k < 3; ++k) {
      // The tolerance is wide because the thin triangle is included for the float rules too; the
      // third rule gets a tighter check below.
      EXPECT_NEAR(r[k].x, c[0] / l, 2e-3) << k;
      EXPECT_NEAR(r[k].y, c[1] / l, 2e-3) << k;
      EXPECT_NEAR(r[k].z, c[2] / l, 2e-3) << k;
      EXPECT_EQ(r[k].w, 0.0f);
    }
    // The double rule is exact to float rounding on the thin triangle too.
    EXPECT_NEAR(r[2].z, c[2] / l, 1e-6);
  }
  XMFLOAT4 r;
  n.triVectNormalP02(r, pt(0, 0, 0), pt(1, 0, 0), pt(0, 1, 0));
  expect4(r, 0, 0, 1, 0);
  // The second rule leaves its intermediate vectors in the object, so they describe the most
  // recent call.
  expect4(n.m_vCross, 0, 0, 1, 0);
  expect4(n.m_vEdge01, 1, 0, 0, 0);
  // p1 = p0: unit (p2 - p0); all equal, or on a line: zero.
  n.triVectNormalP02(r, pt(1, 1, 1), pt(1, 1, 1), pt(1, 4, 5));
  expect4(r, 0, 0.6f, 0.8f, 0);
  n.triVectNormalP02(r, pt(1, 1, 1), pt(1, 1, 1), pt(1, 1, 1));
  expect4(r, 0, 0, 0, 0);
  n.triVectNormalP02(r, pt(0, 0, 0), pt(1, 1, 1), pt(2, 2, 2));
  expect4(r, 0, 0, 0, 0);
  n.triVectNormalP01(r, pt(0, 0, 0), pt(1, 1, 1), pt(2, 2, 2));
  expect4(r, 0, 0, 0, 0);
  n.triVectNormalP03(r, pt(0, 0, 0), pt(1, 1, 1), pt(2, 2, 2));
  expect4(r, 0, 0, 0, 0);
  // The record and vertex forms.
  M3DSRP tri[3]{};
  tri[0].position = pt(0, 0, 0);
  tri[1].position = pt(0, 1, 0);
  tri[2].position = pt(1, 0, 0);
  // getTrigNormal returns the normal, while cmpNml4Triang writes it into all three records.
  expect4(n.getTrigNormal(tri), 0, 0, -1, 0);
  EXPECT_EQ(n.cmpNml4Triang(tri), 1);
  for (const M3DSRP& v : tri) expect4(v.normal, 0, 0, -1, 0);
  D3DVTX_PNCd a{}, b{}, c{};
  a.position = pt(0, 0, 0);
  b.position = pt(0, 0, 1);
  c.position = pt(0, 1, 0);
  EXPECT_EQ(n.cmpTriangeNormal4VtxPNC(a, b, c), 1);
  expect4(c.normal, -1, 0, 0, 0);
  // The three-float rule: (p2 - p0) x (p1 - p0), normalised.
  const float p0[3] = {0, 0, 0}, p1[3] = {2, 0, 0}, p2[3] = {0, 2, 0};
  float out[3];
  EXPECT_EQ(n.calculateSRPnml(p0, p1, p2, out), 1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  EXPECT_FLOAT_EQ(out[2], -1.0f);
  // A triangle shrunk to a point returns 1 too, and writes 0 over the earlier -1 instead of
  // dividing by a zero length.
  EXPECT_EQ(n.calculateSRPnml(p0, p0, p0, out), 1);
  EXPECT_EQ(out[2], 0.0f);
}

TEST(TriangleNormals, FlatNormalsIntoEveryVertexType) {
  for (int mode = 0; mode < 3; ++mode)
    for (int type = 0; type <= 3; ++type) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
      // The starting normals have z = 5, which no unit normal has, so a vertex that was not
      // rewritten is noticed.
      std::vector<TestVtx> v = twoTriangles(5.0f);
      v.push_back({{9, 9, 9}, {7, 7, 7, 7}});  // not a whole triangle: left alone
      CMVBqv vb;
      fillBuffer(vb, type, v);
      CKSRNmlqv n;
      n.m_nTriNmlMode = mode;
      ASSERT_EQ(n.computeNmlTriVtx(&vb), 1);
      for (int i = 0; i < 6; ++i) {
        const float* f = vertexOf(vb, i);
        EXPECT_NEAR(f[6], i < 3 ? 1.0f : -1.0f, 1e-6);
        EXPECT_EQ(f[7], 0.0f);
        // The floats after the normal hold the vertex number, and the pass must not touch them.
        // For type 0 the vertex ends at float 8 and the loop is empty.
        for (int k = 8; k < vb.getMVBStride() / 4; ++k) EXPECT_EQ(f[k], float(i));
      }
      EXPECT_EQ(vertexOf(vb, 6)[4], 7.0f);
    }
  CKSRNmlqv n;
  n.m_nTriNmlMode = 1;
  n.computeNmlTriVtx(nullptr);
  EXPECT_TRUE(n.m_fnTriNml == &NmlAccess::triVectNormalP02);  // bound even when refused
  CMVBqv empty;
  EXPECT_EQ(n.computeNmlTriVtx(&empty), 0);
  CMVBqv odd;
  fillBuffer(odd, 1, twoTriangles(1.0f));
  odd.m_nVtxType = 5;
  EXPECT_EQ(n.computeNmlTriVtx(&odd), 0);
  // A mode beyond the known ones still returns 1 and binds the third rule.
  n.m_nTriNmlMode = 9;
  EXPECT_EQ(n.updateNmlTriVtxMode(), 1);
  EXPECT_TRUE(n.m_fnTriNml == &NmlAccess::triVectNormalP03);
}

TEST(TriangleNormals, WindingCheckSwapAndReverse) {
  // Normals +z: the first triangle agrees, the second is turned round, whole.
  CMVBqv vb;
  fillBuffer(vb, 3, twoTriangles(1.0f));
  const std::vector<char> before = bytesOf(vb);
  NmlAccess n;
  ASSERT_EQ(n.checkGridTriNml(&vb), 1);
  EXPECT_EQ(std::memcmp(vertexOf(vb, 0), before.data(), 3 * 64), 0);
  // Turning a triangle round exchanges its second and third vertices with all 64 bytes, so colour
  // and the other attributes move with the position: slot 4 now holds the old vertex 5.
  EXPECT_EQ(std::memcmp(vertexOf(vb, 4), before.data() + 5 * 64, 64), 0);
  EXPECT_EQ(std::memcmp(vertexOf(vb, 5), before.data() + 4 * 64, 64), 0);
  const std::vector<char> fixed = bytesOf(vb);
  // A second run finds both triangles in agreement and changes nothing.
  n.checkGridTriNml(&vb);
  EXPECT_EQ(bytesOf(vb), fixed);
  // Swapping twice restores the buffer.
  EXPECT_EQ(n.swapTriangleVtx(&vb), 1);
  EXPECT_NE(bytesOf(vb), fixed);
  n.swapTriangleVtx(&vb);
  EXPECT_EQ(bytesOf(vb), fixed);
  // The winding test itself, with a NaN counting as agreement.
  const XMFLOAT4 q = {0, 0, -1, 0}, nan = {NAN, 0, 0, 0};
  // The winding gives +z and the normals say -z, so the result is 0; with p1 and p2 exchanged
  // below it is 1.
  EXPECT_EQ(n.mcTraceDirection(pt(0, 0, 0), pt(1, 0, 0), pt(0, 1, 0), q, q, q), 0);
  expect4(n.m_vVtxNmlAvg, 0, 0, -1, 0);
  EXPECT_EQ(n.mcTraceDirection(pt(0, 0, 0), pt(0, 1, 0), pt(1, 0, 0), q, q, q), 1);
  EXPECT_EQ(n.mcTraceDirection(pt(0, 0, 0), pt(1, 0, 0), pt(0, 1, 0), nan, nan, nan), 1);
  // reverseNormalZ: z negated, w 1 even where it was 0; positions kept.
  EXPECT_EQ(n.reverseNormalZ(&vb), 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(vertexOf(vb, i)[6], -1.0f);
    EXPECT_EQ(vertexOf(vb, i)[7], 1.0f);
  }
  EXPECT_EQ(vertexOf(vb, 3)[2], 1.0f);
  // Refusals.
  CMVBqv empty;
  EXPECT_EQ(n.checkGridTriNml(&empty), 0);
  EXPECT_EQ(n.swapTriangleVtx(nullptr), 0);
  EXPECT_EQ(n.reverseNormalZ(&empty), 0);
  const std::vector<char> other = bytesOf(vb);
  vb.m_nVtxType = 4;
  EXPECT_EQ(n.checkGridTriNml(&vb), 0);
  EXPECT_EQ(n.swapTriangleVtx(&vb), 0);
  // For an unknown type reverseNormalZ returns 1, where the other two passes return 0, yet the
  // comparison below shows the bytes unchanged.
  EXPECT_EQ(n.reverseNormalZ(&vb), 1);
  // Puts the type back so that the bytes are read under the same type as when `other` was taken.
  vb.m_nVtxType = 3;
  EXPECT_EQ(bytesOf(vb), other);
}
