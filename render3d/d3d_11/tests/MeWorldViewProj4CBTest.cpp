// The b0 record: its bytes and offsets, its initial values, the world-view-projection product
// and the object transform S x R x T x W, checked against GLM.
#include "render3d/d3d_11/MeWorldViewProj4CB.h"

#include "render3d/d3d_11/tests/EngineMatrixTest.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <cstddef>
#include <cstring>

using namespace DirectX;
using enginetest::fromGlm;
using enginetest::sameMatrix;

namespace {

// The shader block's offsets.
TEST(MeWorldViewProj4CB, FieldsSitAtTheShaderBlockOffsets) {
  struct Field {
    const char* name;
    size_t offset, expected;
  };
  const Field fields[] = {
      {"mWorld", offsetof(MeWorldViewProj4CB, mWorld), 0},
      {"mView", offsetof(MeWorldViewProj4CB, mView), 64},
      {"mProject", offsetof(MeWorldViewProj4CB, mProject), 128},
      {"mWorldViewProj", offsetof(MeWorldViewProj4CB, mWorldViewProj), 192},
      {"mInvTrnsWorldviewProj", offsetof(MeWorldViewProj4CB, mInvTrnsWorldviewProj), 256},
      {"mObjSRTworld", offsetof(MeWorldViewProj4CB, mObjSRTworld), 320},
      {"mObjInversTranspSRTworld", offsetof(MeWorldViewProj4CB, mObjInversTranspSRTworld), 384},
      {"mObjSRTworldViewProject", offsetof(MeWorldViewProj4CB, mObjSRTworldViewProject), 448},
      {"fObjTrnslt", offsetof(MeWorldViewProj4CB, fObjTrnslt), 512},
      {"fObjRotate", offsetof(MeWorldViewProj4CB, fObjRotate), 528},
      {"fObjScale", offsetof(MeWorldViewProj4CB, fObjScale), 544},
      {"bRotatValuDeg", offsetof(MeWorldViewProj4CB, bRotatValuDeg), 560},
      {"bObjTrnslt", offsetof(MeWorldViewProj4CB, bObjTrnslt), 564},
      {"bObjRotate", offsetof(MeWorldViewProj4CB, bObjRotate), 568},
      {"bObjScale", offsetof(MeWorldViewProj4CB, bObjScale), 572},
  };
  for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
  EXPECT_EQ(sizeof(MeWorldViewProj4CB), 576u);
}

// The uploaded bytes after init: eight identities, then the vectors and switches.
TEST(MeWorldViewProj4CB, InitWritesTheIdentitiesAndDefaultsByteForByte) {
  MeWorldViewProj4CB rec;
  std::memset(&rec, 0xCD, sizeof rec);
  EXPECT_EQ(rec.init(), 1);
  float f[144];
  std::memcpy(f, &rec, sizeof f);
  for (int m = 0; m < 8; ++m)
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f[16 * m + i], i % 5 == 0 ? 1.0f : 0.0f) << "matrix " << m << " element " << i;
  const float vectors[12] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(f + 128, vectors, sizeof vectors), 0);
  int32_t flags[4];
  std::memcpy(flags, reinterpret_cast<const char*>(&rec) + 560, sizeof flags);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], 0);
  EXPECT_EQ(flags[3], 0);
}

struct Scene {
  glm::mat4 world, view, proj;
};

Scene sampleScene() {
  Scene s;
  // World: a turn, a scale and a move, so that no factor commutes with another.
  s.world = glm::translate(glm::mat4(1), glm::vec3(12, -7, 30)) * glm::rotate(glm::mat4(1), 0.7f, glm::vec3(1, 2, 3)) *
            glm::scale(glm::mat4(1), glm::vec3(1.5f, 0.8f, 1.2f));
  s.view = glm::lookAtLH(glm::vec3(40, 60, -512), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
  s.proj = glm::perspectiveLH_ZO(0.7853982f, 4.0f / 3.0f, 1.0f, 1024.0f);
  return s;
}

MeWorldViewProj4CB recordOf(const Scene& s) {
  MeWorldViewProj4CB rec;
  rec.init();
  rec.mWorld = fromGlm(s.world);
  rec.mView = fromGlm(s.view);
  rec.mProject = fromGlm(s.proj);
  return rec;
}

TEST(MeWorldViewProj4CB, WorldViewProjAndItsInverseTransposeMatchGlm) {
  MeWorldViewProj4CB identity;
  identity.init();
  identity.updateWorldViewProj();
  EXPECT_TRUE(sameMatrix(identity.mWorldViewProj, glm::mat4(1)));
  EXPECT_TRUE(sameMatrix(identity.mInvTrnsWorldviewProj, glm::mat4(1)));

  const Scene s = sampleScene();
  MeWorldViewProj4CB rec = recordOf(s);
  const MeWorldViewProj4CB before = rec;
  rec.updateWorldViewProj();
  // Row vectors: world first; GLM's column form applies the rightmost first.
  const glm::dmat4 wvp = glm::dmat4(s.proj) * glm::dmat4(s.view) * glm::dmat4(s.world);
  EXPECT_TRUE(sameMatrix(rec.mWorldViewProj, wvp));
  // Which matrix is inverted and transposed, on a scene whose product is well conditioned in
  // float (the engine's 1..1024 depth range makes it ill-conditioned; dxmath's own tests check
  // the inverse's accuracy).
  Scene small = s;
  small.world = glm::rotate(glm::mat4(1), 0.7f, glm::vec3(1, 2, 3)) * glm::scale(glm::mat4(1), glm::vec3(1.5f, 0.8f, 1.2f));
  small.view = glm::lookAtLH(glm::vec3(1, 2, -5), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
  small.proj = glm::perspectiveLH_ZO(1.0f, 1.25f, 1.0f, 10.0f);
  MeWorldViewProj4CB wellConditioned = recordOf(small);
  wellConditioned.updateWorldViewProj();
  const glm::dmat4 smallWvp = glm::dmat4(small.proj) * glm::dmat4(small.view) * glm::dmat4(small.world);
  EXPECT_TRUE(sameMatrix(wellConditioned.mInvTrnsWorldviewProj, glm::transpose(glm::inverse(smallWvp))));
  // Nothing else moves.
  EXPECT_EQ(std::memcmp(&rec.mObjSRTworld, &before.mObjSRTworld, 576 - 320), 0);
  EXPECT_EQ(std::memcmp(&rec, &before, 192), 0);
}

// The object transform for every combination of switches: scale, then rotation about X, Y, Z,
// then translation, then the world, each factor left out while its switch is off.
TEST(MeWorldViewProj4CB, ObjectTransformIsScaleRotateTranslateThenWorld) {
  const Scene s = sampleScene();
  const glm::vec3 scale(2.0f, 0.5f, 3.0f), angles(30.0f, -45.0f, 60.0f), move(5.0f, -9.0f, 14.0f);
  struct Case {
    int scale, rotate, translate, degrees;
  };
  const Case cases[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1},
                        {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " rotate " << c.rotate << " translate "
                                      << c.translate << " degrees " << c.degrees);
    MeWorldViewProj4CB rec = recordOf(s);
    rec.fObjScale = XMFLOAT4(scale.x, scale.y, scale.z, 7.0f);  // w is not read
    rec.fObjRotate = XMFLOAT4(angles.x, angles.y, angles.z, 7.0f);
    rec.fObjTrnslt = XMFLOAT4(move.x, move.y, move.z, 7.0f);
    rec.bObjScale = c.scale;
    rec.bObjRotate = c.rotate;
    rec.bObjTrnslt = c.translate;
    rec.bRotatValuDeg = c.degrees;
    const MeWorldViewProj4CB before = rec;
    EXPECT_EQ(rec.updateObjSRT(), 1);

    const float k = c.degrees ? 0.017453292f : 1.0f;
    glm::dmat4 m(1);  // column form, built from the right: the first factor applied is rightmost
    const glm::dmat4 one(1);
    const double kd = k;
    if (c.scale) m = glm::scale(one, glm::dvec3(scale)) * m;
    if (c.rotate) {
      m = glm::rotate(one, angles.x * kd, glm::dvec3(1, 0, 0)) * m;
      m = glm::rotate(one, angles.y * kd, glm::dvec3(0, 1, 0)) * m;
      m = glm::rotate(one, angles.z * kd, glm::dvec3(0, 0, 1)) * m;
    }
    if (c.translate) m = glm::translate(one, glm::dvec3(move)) * m;
    m = glm::dmat4(s.world) * m;
    EXPECT_TRUE(sameMatrix(rec.mObjSRTworld, m));
    EXPECT_TRUE(sameMatrix(rec.mObjInversTranspSRTworld, glm::transpose(glm::inverse(m))));
    EXPECT_TRUE(sameMatrix(rec.mObjSRTworldViewProject, glm::dmat4(s.proj) * glm::dmat4(s.view) * m));
    // The first five matrices and the inputs stay as they were.
    EXPECT_EQ(std::memcmp(&rec, &before, 320), 0);
    EXPECT_EQ(std::memcmp(&rec.fObjTrnslt, &before.fObjTrnslt, 64), 0);
  }
}

// The record's own cases: a uniform scale of 2 doubles the world's first three rows; a quarter
// turn about Z in degrees is RotationZ(pi/2) before the world; a point is moved, then placed.
TEST(MeWorldViewProj4CB, ObjectTransformEdgeCases) {
  const Scene s = sampleScene();
  MeWorldViewProj4CB rec = recordOf(s);
  rec.bObjScale = 1;
  rec.fObjScale = XMFLOAT4(2, 2, 2, 1);
  rec.updateObjSRT();
  XMFLOAT4X4 doubled = rec.mWorld;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) doubled.m[i][j] *= 2.0f;
  EXPECT_TRUE(sameMatrix(rec.mObjSRTworld, doubled));

  rec = recordOf(s);
  rec.bObjRotate = 1;
  rec.fObjRotate = XMFLOAT4(0, 0, 90, 1);
  rec.updateObjSRT();
  XMFLOAT4X4 expected;
  XMStoreFloat4x4(&expected, XMMatrixRotationZ(XM_PIDIV2) * XMLoadFloat4x4(&rec.mWorld));
  EXPECT_TRUE(sameMatrix(rec.mObjSRTworld, expected, 1e-5));

  // With an identity world: (1, 0, 0) scaled by 2 to (2, 0, 0), turned a quarter about Z to
  // (0, 2, 0), moved by (10, 20, 30).
  MeWorldViewProj4CB unit;
  unit.init();
  unit.bObjScale = unit.bObjRotate = unit.bObjTrnslt = 1;
  unit.fObjScale = XMFLOAT4(2, 2, 2, 1);
  unit.fObjRotate = XMFLOAT4(0, 0, 90, 1);
  unit.fObjTrnslt = XMFLOAT4(10, 20, 30, 1);
  unit.updateObjSRT();
  const glm::vec4 p = enginetest::transformRow(unit.mObjSRTworld, glm::vec4(1, 0, 0, 1));
  EXPECT_NEAR(p.x, 10.0f, 1e-5);
  EXPECT_NEAR(p.y, 22.0f, 1e-5);
  EXPECT_NEAR(p.z, 30.0f, 1e-5);
}

}  // namespace
