/*
 * Checks the pick classes in two ways: the ray and triangle arithmetic against tables of expected
 * results and hand-worked cases, and whole picks against a scene with known distances. The random
 * rays must be drawn in the same order as the table was made, so the generator's calls are part of
 * the test data. The scene tests get engine and window from PickScene, whose default eye is at z =
 * -512 looking along +z; a centre hit at depth z therefore lies at distance z + 512. Several tests
 * reuse one pick object, and its stored engine and rays carry over from call to call.
 */
#include "render3d/d3d_pick/D3DPick.h"

#include "dxmath/tests/SplitMix.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/MeshT.h"
#include "render3d/d3d_pick/tests/PickScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "render3d/d3d_pick/tests/data/PickGoldens.inc"

namespace {

using namespace DirectX;
using picktest::PickScene;

// The generator of scripts/make_pick_goldens.py, draw for draw.
using PickRng = dxmathtest::SplitMix;

// The corners and the origin are points and the direction is not normalised; all five have w = 0.
struct TriangleRay {
  XMVECTOR v0, v1, v2, origin, direction;
};

XMVECTOR grid(const int64_t (&p)[3]) {
  // Grid units are 2^-20. The bounds in triangleRay keep each coordinate below 2^24 in size, so
  // the conversion to float and the scaling are both exact and the test sees the very numbers that
  // were drawn.
  const float k = 1.0f / float(1 << 20);
  return XMVectorSet(float(p[0]) * k, float(p[1]) * k, float(p[2]) * k, 0.0f);
}

TriangleRay triangleRay(PickRng& rng) {
  // The scale is a power of two from 256 up, which makes each edge component a multiple of 256 and
  // lets weights counted in 256ths divide without remainder.
  const int64_t size = int64_t(1) << (8 + rng.integer(0, 4));
  int64_t v0[3], e1[3], e2[3], d[3], jitter[3];
  rng.point(-(1 << 22), 1 << 22, v0);
  rng.point(-512, 512, e1);
  rng.point(-512, 512, e2);
  for (int i = 0; i < 3; ++i) e1[i] *= size, e2[i] *= size;
  int64_t a, b;
  // About 60 in 100 rays aim inside the triangle. Weights whose sum passes 256 are folded back
  // over the diagonal: (200, 100) becomes (56, 156), with sum 212.
  if (rng.integer(0, 99) < 60) {
    a = rng.integer(0, 256);
    b = rng.integer(0, 256);
    if (a + b > 256) a = 256 - a, b = 256 - b;
  } else {
    // The others take weights from -0.25 to 1.25, so they aim at the edges' surroundings and often
    // just outside.
    a = rng.integer(-64, 320);
    b = rng.integer(-64, 320);
  }
  rng.point(-512, 512, d);
  for (int64_t& c : d) c *= size;
  // About one ray in eight gets the first edge plus a small offset as its direction, so it runs
  // almost in the triangle's plane, where the parallel limit decides.
  if (rng.integer(0, 7) == 0) {
    int64_t off[3];
    rng.point(-(size >> 4), size >> 4, off);
    for (int i = 0; i < 3; ++i) d[i] = e1[i] + off[i];
  }
  const int64_t m = rng.integer(1, 3);
  const bool behind = rng.integer(0, 3) == 0;
  rng.point(-(size >> 2), size >> 2, jitter);
  int64_t origin[3], v1[3], v2[3];
  for (int i = 0; i < 3; ++i) {
    const int64_t target = v0[i] + (a * e1[i] + b * e2[i]) / 256;  // exact: the edges are multiples of 256
    // Before the jitter, the origin lies m directions in front of the target, so t is m; for a ray
    // marked behind it is -m, which must be a miss. The jitter then moves the meeting point off
    // the exact 256ths.
    origin[i] = target + (behind ? 1 : -1) * m * d[i] + jitter[i];
    v1[i] = v0[i] + e1[i];
    v2[i] = v0[i] + e2[i];
  }
  return {grid(v0), grid(v1), grid(v2), grid(origin), grid(d)};
}

TEST(CalcRayTriangIntersect, AgreesWithTheSolvedSystemOnRandomRays) {
  PickRng rng(55150);
  CD3DPickqv pick;
  size_t next = 0;
  int compared = 0;
  for (int i = 0; i < 10000; ++i) {
    // Drawn for each index, even for rays that are not judged later, because skipping a draw would
    // shift all rays after it against the table.
    const TriangleRay r = triangleRay(rng);
    const char mark = kTriangleRayMarks[i / 100][i % 100];
    // The value -7 cannot be a valid t, so a write on a miss shows up.
    float t = -7.0f, u = -7.0f, v = -7.0f;
    const bool hit = pick.calcRayTriangIntersect(r.origin, r.direction, r.v0, r.v1, r.v2, &t, &u, &v);
    // A ray marked '?' is not judged and takes no row of the hit table; next must therefore
    // advance only on judged hits.
    if (mark == '?') continue;
    ++compared;
    ASSERT_EQ(hit, mark == '1') << "ray " << i;
    if (!hit) {
      EXPECT_EQ(t, -7.0f) << "a miss writes nothing, ray " << i;
      continue;
    }
    // Stops before reading past the table if there are more hits than rows.
    ASSERT_LT(next, std::size(kTriangleRayHits));
    const double* want = kTriangleRayHits[next++];
    // The tolerance is relative above 1 and absolute below: t = 3 may be off by 3e-5, t = 0.1 by
    // 1e-5.
    EXPECT_NEAR(t, want[0], 1e-5 * std::max(1.0, std::fabs(want[0]))) << "ray " << i;
    EXPECT_NEAR(u, want[1], 1e-5) << "ray " << i;
    EXPECT_NEAR(v, want[2], 1e-5) << "ray " << i;
  }
  // Together with the check in the loop this proves that each row was used exactly once.
  EXPECT_EQ(next, std::size(kTriangleRayHits));
  // Guards against a table so full of '?' that the test would pass while comparing little.
  EXPECT_GT(compared, 8000);
}

TEST(CalcRayTriangIntersect, ExactCases) {
  struct Case {
    const char* name;
    float scale;  // of the triangle (0,0,5) (1,0,5) (0,1,5)
    XMVECTOR origin, direction;
    bool hit;
    float t, u, v;
  };
  const Case cases[] = {
      {"inside, front", 1.0f, XMVectorSet(0.25f, 0.25f, 0, 1), XMVectorSet(0, 0, 1, 0), true, 5.0f, 0.25f, 0.25f},
      {"inside, back", 1.0f, XMVectorSet(0.25f, 0.5f, 10, 1), XMVectorSet(0, 0, -1, 0), true, 5.0f, 0.25f, 0.5f},
      {"on the edge u = 0", 1.0f, XMVectorSet(0, 0.5f, 0, 1), XMVectorSet(0, 0, 1, 0), true, 5.0f, 0.0f, 0.5f},
      {"on a corner", 1.0f, XMVectorSet(1, 0, 0, 1), XMVectorSet(0, 0, 1, 0), true, 5.0f, 1.0f, 0.0f},
      {"outside", 1.0f, XMVectorSet(0.75f, 0.5f, 0, 1), XMVectorSet(0, 0, 1, 0), false, 0, 0, 0},
      {"behind the origin", 1.0f, XMVectorSet(0.25f, 0.25f, 10, 1), XMVectorSet(0, 0, 1, 0), false, 0, 0, 0},
      {"in the plane", 1.0f, XMVectorSet(-1, 0.25f, 5, 1), XMVectorSet(1, 0, 0, 0), false, 0, 0, 0},
      {"nearly in the plane", 1.0f, XMVectorSet(-1, 0.25f, 5.00001f, 1), XMVectorSet(1, 0, -0.00002f, 0), false, 0, 0,
       0},
      {"tiny triangle", 1e-3f, XMVectorSet(0.25e-3f, 0.25e-3f, 0, 1), XMVectorSet(0, 0, 1, 0), true, 5.0f, 0.25f,
       0.25f},
      {"steep but not parallel", 1.0f, XMVectorSet(-1, 0.25f, 4.9375f, 1), XMVectorSet(1, 0, 0.0625f, 0), true, 1.0f, 0.0f,
       0.25f},
  };
  CD3DPickqv pick;
  for (const Case& c : cases) {
    const XMVECTOR a = XMVectorSet(0, 0, 5, 0);
    // Only the edges shrink with the scale; the depth stays 5. At 1e-3 the cross product of the
    // edges is just 1e-6 long, so a limit on the raw determinant would call the triangle parallel,
    // while the cosine is still 1.
    const XMVECTOR b = XMVectorSet(c.scale, 0, 5, 0);
    const XMVECTOR d = XMVectorSet(0, c.scale, 5, 0);
    float t = 0, u = 0, v = 0;
    // Here d is the third corner, not a direction. The steep case can be followed by hand: from
    // (-1, 0.25, 4.9375) along (1, 0, 0.0625), t = 1 reaches (0, 0.25, 5), which is u = 0 and v =
    // 0.25.
    ASSERT_EQ(pick.calcRayTriangIntersect(c.origin, c.direction, a, b, d, &t, &u, &v), c.hit) << c.name;
    if (!c.hit) continue;
    EXPECT_NEAR(t, c.t, 1e-5) << c.name;
    EXPECT_NEAR(u, c.u, 1e-4) << c.name;
    EXPECT_NEAR(v, c.v, 1e-4) << c.name;
  }
}

TEST(NormPixel2Frustum, ScalesByTheTrueAspect) {
  CD3DPickqv pick;
  float fx = 9, fy = 9;
  EXPECT_EQ(pick.normPixel2Frustum(0, 10, 1, 1, fx, fy), 0);
  EXPECT_EQ(pick.normPixel2Frustum(10, -1, 1, 1, fx, fy), 0);
  // A refused size must leave the outputs alone.
  EXPECT_EQ(fx, 9.0f);
  ASSERT_EQ(pick.normPixel2Frustum(200, 100, 150, 25, fx, fy), 1);
  // (150 / 100 - 1) / (200 / 100) = 0.25, and below 1 - 25 / 50 = 0.5.
  EXPECT_FLOAT_EQ(fx, 0.25f);
  EXPECT_FLOAT_EQ(fy, 0.5f);
  // A window taller than wide: fx stays finite.
  ASSERT_EQ(pick.normPixel2Frustum(100, 200, 100, 0, fx, fy), 1);
  // (100 / 50 - 1) / (100 / 200) = 2. The aspect has to be a float division: in integers 100 / 200
  // is 0 and fx would be infinite.
  EXPECT_FLOAT_EQ(fx, 2.0f);
  EXPECT_FLOAT_EQ(fy, 1.0f);
}

TEST(PickRay, RefusedWithoutEngineOrBackBuffer) {
  CD3DPickqv pick;
  EXPECT_EQ(pick.m_hr, E_NOTIMPL);
  EXPECT_EQ(pick.pickRay4MousePoint01WV(CPoint(1, 1)), 0);
  EXPECT_EQ(pick.pickRay4MousePoint02V(CPoint(1, 1)), 0);
  EXPECT_EQ(pick.pickRay4MousePoint03VWP(nullptr, CPoint(1, 1)), 0);
  CM3Dqv engine;  // never made a surface: no back buffer
  EXPECT_EQ(pick.setM3Dqv(&engine), 1);
  EXPECT_EQ(pick.pickRay4MousePoint01WV(CPoint(1, 1)), 0);
  float x = 3;
  CMVBqv buffer;
  // A null engine leaves the stored one in use, so this call meets the engine without a surface.
  // The one variable serves as all four outputs, and its 3 must survive.
  EXPECT_EQ(pick.pickClosePoint02(nullptr, &buffer, CPoint(1, 1), &x, &x, &x, &x), 0);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(pick.crossMeshWorldModel01(nullptr, nullptr), 0);
  XMVECTOR origin = XMVectorSet(1, 2, 3, 4), direction = origin;
  // calcRay needs only an engine, so it answers 1 where the pick rays above answer 0, and origin
  // keeps its values.
  EXPECT_EQ(pick.calcRay(0, 0, origin, direction), 1);
  EXPECT_EQ(XMVectorGetX(origin), 1.0f);
  EXPECT_EQ(XMVectorGetX(pick.calcDir(0, 0)), 0.0f);
}

// Compares x, y and z only; callers that care about w check it themselves. The vector4_f32 member
// exists in DirectXMath's build without intrinsics.
void expectVector(FXMVECTOR got, const double* want, double tolerance, const char* what, int camera, int ray) {
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(got.vector4_f32[k], want[k], tolerance) << what << " " << k << ", camera " << camera << " ray " << ray;
}

TEST_F(PickScene, PixelRaysUnprojectThroughTheInverseWorldViewProjection) {
  for (int c = 0; c < int(std::size(kPickCameras)); ++c) {
    const PickCamera& cam = kPickCameras[c];
    open(cam.width, cam.height);
    // A skip raised inside open ends only that function, so the test has to leave by itself before
    // it touches the engine.
    if (IsSkipped()) return;
    CETUPcameraqv& camera = engine->camera();
    // The table's matrices are set after this call, so they are the ones the camera ends up with.
    // The near distance given here is the one the end point is checked against.
    camera.SetProjParams(cam.fov, float(cam.width) / float(cam.height), cam.nearPlane, cam.farPlane);
    XMFLOAT4X4 world(cam.world), view(cam.view), proj(cam.proj);
    camera.setViewMatrix(view);
    camera.setProjMatrix(proj);
    engine->arcBall().setWorldMtxRT(world);
    CD3DPickqv pick;
    pick.setM3Dqv(engine.get());
    // Float spacing grows with size, so the origin's tolerance follows the eye's largest
    // coordinate but never drops below 1e-6; an eye at 500 is allowed 5e-4.
    const double eyeScale = std::max({1.0, std::fabs(cam.eye[0]), std::fabs(cam.eye[1]), std::fabs(cam.eye[2])});
    for (int r = 0; r < cam.rays; ++r) {
      const PickPixelRay& ray = cam.ray[r];
      ASSERT_EQ(pick.pickRay4MousePoint01WV(CPoint(ray.x, ray.y)), 1);
      expectVector(pick.m_vPickRayDir, ray.direction, 1e-6, "direction", c, r);
      expectVector(pick.m_vPickRayOrig, cam.eye, 1e-6 * eyeScale, "origin", c, r);
      // w = 1 marks a point that translations move, w = 0 a direction that they do not.
      EXPECT_EQ(XMVectorGetW(pick.m_vPickRayOrig), 1.0f);
      EXPECT_EQ(XMVectorGetW(pick.m_vPickRayDir), 0.0f);
      // The end point lies the near distance along the ray itself, not at that depth; the two
      // agree only for the centre ray.
      const XMVECTOR end = XMVectorAdd(pick.m_vPickRayOrig, XMVectorScale(pick.m_vPickRayDir, cam.nearPlane));
      for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(pick.m_vPickRayEnd.vector4_f32[k], end.vector4_f32[k]);
      // The model matrix in place of the world gives the same ray.
      const XMMATRIX model = XMLoadFloat4x4(&world);
      // This overwrites the ray fields of the previous call, so the checks on those must come
      // first.
      ASSERT_EQ(pick.pickRay4MousePoint03VWP(&model, CPoint(ray.x, ray.y)), 1);
      expectVector(pick.m_vPickRayDir, ray.direction, 1e-6, "model direction", c, r);
    }
  }
}

TEST_F(PickScene, CentreRayRunsAlongTheViewingAxis) {
  // The MEG camera and a world turned a quarter about y: the view axis +z becomes -x in the model.
  XMFLOAT4X4 world;
  XMStoreFloat4x4(&world, XMMatrixRotationY(XM_PIDIV2));
  engine->arcBall().setWorldMtxRT(world);
  CD3DPickqv pick;
  pick.setM3Dqv(engine.get());
  // At the centre pixel both offsets from the axis are zero, so the field of view has no influence
  // on the expected direction.
  ASSERT_EQ(pick.pickRay4MousePoint01WV(CPoint(32, 24)), 1);
  // The quarter turn carries -x to +z, and the ray goes through the inverse, which takes +z back
  // to -x.
  EXPECT_NEAR(XMVectorGetX(pick.m_vPickRayDir), -1.0f, 1e-6);
  EXPECT_NEAR(XMVectorGetY(pick.m_vPickRayDir), 0.0f, 1e-6);
  EXPECT_NEAR(XMVectorGetZ(pick.m_vPickRayDir), 0.0f, 1e-6);
  // The view-only ray ignores the world: +z from the eye.
  ASSERT_EQ(pick.pickRay4MousePoint02V(CPoint(32, 24)), 1);
  EXPECT_NEAR(XMVectorGetZ(pick.m_vPickRayDirV), 1.0f, 1e-6);
  EXPECT_NEAR(XMVectorGetZ(pick.m_vPickRayOrigV), -512.0f, 1e-4);
}

// A vertex buffer of the given type holding the triangles (three corners each, x y z).
std::unique_ptr<CMVBqv> vertexBuffer(int type, const std::vector<XMFLOAT3>& corners, int64_t used = -1) {
  auto buffer = std::make_unique<CMVBqv>();
  // The type fixes the stride, so it is set before the block is made and the stride is read.
  buffer->m_nVtxType = type;
  EXPECT_EQ(buffer->initBuf4triangVtx(int64_t(corners.size())), 1);
  const int stride = buffer->getMVBStride();
  auto* bytes = static_cast<unsigned char*>(buffer->getBufPtr());
  for (size_t i = 0; i < corners.size(); ++i) {
    // Only the four position floats are written; whatever else a vertex type holds plays no part
    // in the picks.
    const float p[4] = {corners[i].x, corners[i].y, corners[i].z, 1.0f};
    std::memcpy(bytes + i * stride, p, sizeof p);
  }
  // A negative argument means all corners, so a test that wants a negative used count must set the
  // field afterwards.
  buffer->m_nVtxUsed = used < 0 ? int64_t(corners.size()) : used;
  return buffer;
}

// A triangle around the z axis at depth z (the MEG camera's eye is at z = -512), of half size h.
void addTriangle(std::vector<XMFLOAT3>& corners, float z, float x = 0.0f, float h = 10.0f) {
  // On the axis this triangle has the weights u = 0.25 and v = 0.5 for any h: from (-h, -h), v =
  // 0.5 lifts y to 0 and moves x to -h / 2, and u = 0.25 adds the missing h / 2.
  corners.push_back({x - h, -h, z});
  corners.push_back({x + h, -h, z});
  corners.push_back({x, h, z});
}

// Picks on vertex buffers with the cursor held at the centre of the view.
class BufferPick : public PickScene {
 protected:
  void SetUp() override {
    PickScene::SetUp();
    // A skip in the base SetUp does not return from this one, and without the check the engine
    // would be used although it may not be there.
    if (IsSkipped()) return;
    pick.setM3Dqv(engine.get());
  }
  int pickAllAtCentre(CMVBqv* buffer, int allHits) {
    pick.m_bAllHits = allHits;
    // pickAllPoint01 reads the cursor and needs the capture, so the mouse is placed before the
    // pick.
    holdMouseAt(CPoint(32, 24));
    return pick.pickAllPoint01(buffer, window.get());
  }
  CD3DPickqv pick;
};

TEST_F(BufferPick, AllHitsWalkTheListAndRefuseHitsBeforeTheNearPlane) {
  std::vector<XMFLOAT3> corners;
  addTriangle(corners, -600);    // behind the eye
  addTriangle(corners, -511.5);  // between the eye and the near plane
  addTriangle(corners, 100);
  addTriangle(corners, 40, 50);  // off the ray
  addTriangle(corners, -20);
  // The vertex types are run over the same corners, so a wrong stride would show as other faces or
  // distances.
  for (int type = 0; type <= 3; ++type) {
    auto buffer = vertexBuffer(type, corners);
    ASSERT_EQ(pickAllAtCentre(buffer.get(), 0), 1) << "type " << type;
    ASSERT_EQ(pick.m_nHits, 1) << "type " << type;
    // Faces are numbered by their place in the whole list, refused ones included: the triangle at
    // z = -20 is number 4, at distance 512 - 20 = 492.
    EXPECT_EQ(pick.m_hits[0].nFace, 4);
    EXPECT_NEAR(pick.m_hits[0].fDist, 492.0f, 1e-3);
    EXPECT_NEAR(pick.m_hits[0].fU, 0.25f, 1e-4);
    EXPECT_NEAR(pick.m_hits[0].fV, 0.5f, 1e-4);
    ASSERT_EQ(pickAllAtCentre(buffer.get(), 1), 1);
    ASSERT_EQ(pick.m_nHits, 2) << "type " << type;
    // The records follow the list and are not sorted: face 2 at distance 612 comes before face 4
    // at 492.
    EXPECT_EQ(pick.m_hits[0].nFace, 2);
    EXPECT_EQ(pick.m_hits[1].nFace, 4);
  }
}

TEST_F(BufferPick, AllHitsKeepSixteenInWalkOrder) {
  std::vector<XMFLOAT3> corners;
  // The depths fall from 100 to 5, so each triangle is nearer than the one before. The four
  // dropped at the end are thus the nearest ones, and a full list need not hold the closest hit.
  for (int i = 0; i < 20; ++i) addTriangle(corners, 100.0f - 5.0f * i);
  auto buffer = vertexBuffer(0, corners);
  ASSERT_EQ(pickAllAtCentre(buffer.get(), 1), 1);
  ASSERT_EQ(pick.m_nHits, CD3DPick::kMaxHits);
  for (int i = 0; i < CD3DPick::kMaxHits; ++i) EXPECT_EQ(pick.m_hits[i].nFace, i);
}

TEST_F(BufferPick, AllHitsNeedCaptureWindowAndBuffer) {
  std::vector<XMFLOAT3> corners;
  addTriangle(corners, 0);
  auto buffer = vertexBuffer(0, corners);
  // Must run before holdMouseAt, as the refusal depends on the mouse not being captured yet.
  EXPECT_EQ(pick.pickAllPoint01(buffer.get(), window.get()), 0) << "no capture";
  holdMouseAt(CPoint(32, 24));
  EXPECT_EQ(pick.pickAllPoint01(nullptr, window.get()), 0);
  EXPECT_EQ(pick.pickAllPoint01(buffer.get(), nullptr), 0);
  EXPECT_EQ(pick.pickRay4MousePoint(window.get()), 1);
  EXPECT_NEAR(XMVectorGetZ(pick.m_vPickRayDir), 1.0f, 1e-6);
}

TEST_F(BufferPick, FiveVerticesMakeOneTriangle) {
  // Vertices 0-2 are off the ray; the strip triangle of vertices 2-4 would be hit.
  std::vector<XMFLOAT3> corners = {{-30, -10, 0}, {-20, -30, 0}, {-10, -10, 0}, {10, -10, 0}, {0, 10, 0}};
  auto buffer = vertexBuffer(0, corners);
  // pickAllPoint01 returns 1 once the walk was made, even with nothing hit; only the count tells.
  // pickClosePoint02 below returns 0 for the same miss.
  ASSERT_EQ(pickAllAtCentre(buffer.get(), 1), 1);
  EXPECT_EQ(pick.m_nHits, 0);
  float x = 5;
  EXPECT_EQ(pick.pickClosePoint02(nullptr, buffer.get(), CPoint(32, 24), &x, &x, &x, &x), 0);
  EXPECT_EQ(x, 5.0f);
}

TEST_F(PickScene, ClosePointIsTheHitPointOnTheRay) {
  std::vector<XMFLOAT3> corners;
  // The half size of 80 is large enough for the ray of an off-centre pixel to hit.
  addTriangle(corners, 100, 0, 80);
  addTriangle(corners, -600, 0, 80);  // behind the eye
  addTriangle(corners, -20, 0, 80);
  addTriangle(corners, 30, 0, 80);
  CD3DPickqv pick;
  // Off the centre: the hit is not the triangle's first corner.
  for (int type = 0; type <= 3; ++type) {
    auto buffer = vertexBuffer(type, corners);
    float x = 0, y = 0, z = 0, d = 0;
    ASSERT_EQ(pick.pickClosePoint02(engine.get(), buffer.get(), CPoint(34, 23), &x, &y, &z, &d), 1) << type;
    EXPECT_EQ(pick.m_pM3D, engine.get());
    // Built from the pick's own ray and distance, so it shows that point and distance belong
    // together; the depth of -20 shows that the nearest triangle won.
    const XMVECTOR want = XMVectorAdd(pick.m_vPickRayOrig, XMVectorScale(pick.m_vPickRayDir, d));
    EXPECT_NEAR(x, XMVectorGetX(want), 1e-3);
    EXPECT_NEAR(y, XMVectorGetY(want), 1e-3);
    EXPECT_NEAR(z, -20.0f, 1e-3);
    EXPECT_GT(x, 0.0f);
    XMVECTOR point = XMVectorZero();
    float d3 = 0;
    // Relies on the engine stored by the call above.
    ASSERT_EQ(pick.pickClosePoint03(nullptr, buffer.get(), CPoint(34, 23), &point, &d3), 1);
    EXPECT_FLOAT_EQ(d3, d);
    EXPECT_FLOAT_EQ(XMVectorGetX(point), x);
    EXPECT_GE(pick.m_nHits, 1);
  }
  // A miss: 0, outputs untouched, count 0.
  auto buffer = vertexBuffer(1, corners);
  XMVECTOR point = XMVectorSet(7, 7, 7, 7);
  float d = 7;
  // The corner pixel's ray spreads far enough to pass outside all four triangles.
  EXPECT_EQ(pick.pickClosePoint03(nullptr, buffer.get(), CPoint(0, 0), &point, &d), 0);
  EXPECT_EQ(XMVectorGetX(point), 7.0f);
  EXPECT_EQ(d, 7.0f);
  EXPECT_EQ(pick.m_nHits, 0);
}

TEST_F(PickScene, UsedVerticesNeverPassTheBlock) {
  std::vector<XMFLOAT3> corners;
  addTriangle(corners, 0);
  // The buffer claims 3000 vertices but was made for 3; the walk must stop at the block's end and
  // still find the one triangle.
  auto buffer = vertexBuffer(0, corners, 3000);
  CD3DPickqv pick;
  float d = 0;
  XMVECTOR point;
  EXPECT_EQ(pick.pickClosePoint03(engine.get(), buffer.get(), CPoint(32, 24), &point, &d), 1);
  EXPECT_NEAR(d, 512.0f, 1e-3);
  // A negative count is treated as zero triangles, hence a miss.
  buffer->m_nVtxUsed = -5;
  EXPECT_EQ(pick.pickClosePoint03(engine.get(), buffer.get(), CPoint(32, 24), &point, &d), 0);
}

TEST_F(PickScene, BoxOnTheRay) {
  CD3DPickqv pick;
  pick.setM3Dqv(engine.get());
  // crossBox has no point argument and tests the stored ray, so the ray must be made first.
  ASSERT_EQ(pick.pickRay4MousePoint01WV(CPoint(32, 24)), 1);
  struct Case {
    XMVECTOR a, b;
    int hit;
  } cases[] = {
      {XMVectorSet(10, 10, 10, 0), XMVectorSet(-10, -10, -10, 0), 1},
      {XMVectorSet(20, 10, 10, 0), XMVectorSet(30, -10, -10, 0), 0},
      {XMVectorSet(-5, -5, -520, 0), XMVectorSet(5, 5, -500, 0), 1},  // around the eye
      {XMVectorSet(-5, -5, -700, 0), XMVectorSet(5, 5, -600, 0), 0},  // behind it
  };
  // The first box gives its larger corner first, so the corners may come in either order. The
  // third holds the eye at z = -512 between -520 and -500 and still counts as met.
  for (const Case& c : cases) EXPECT_EQ(pick.crossBox(&c.a, &c.b), c.hit);
  EXPECT_EQ(pick.crossBox(nullptr, &cases[0].b), 0);
  EXPECT_EQ(pick.crossSphere(&cases[0].a, 5.0f), 0);
  EXPECT_EQ(pick.crossPlaneLine(), 0);
}

class PickMesh : public PickScene {
 protected:
  void SetUp() override {
    PickScene::SetUp();
    if (IsSkipped()) return;
    cube = CMeshTqv::CreateCube(engine->m_pImmediateContext.Get(), 20.0f, false);
    // A fatal failure in SetUp keeps the test body from running with a null cube.
    ASSERT_TRUE(cube);
    pick.setM3Dqv(engine.get());
  }
  // The mesh's buffers go before the device's context.
  void TearDown() override {
    cube.reset();
    PickScene::TearDown();
  }
  std::unique_ptr<CMeshTqv> cube;
  CD3DPickqv pick;
};

TEST_F(PickMesh, ModelPlacedMeshesAreHitAtTheirDistance) {
  struct Case {
    const char* name;
    XMMATRIX model;
    CPoint point;
    int hit;
    float dist;
  } cases[] = {
      {"at the origin", XMMatrixIdentity(), CPoint(32, 24), 1, 502.0f},
      {"moved away", XMMatrixTranslation(0, 0, 100), CPoint(32, 24), 1, 602.0f},
      {"aside", XMMatrixTranslation(40, 0, 0), CPoint(32, 24), 0, 0.0f},
      {"turned and moved", XMMatrixMultiply(XMMatrixRotationY(0.5f), XMMatrixTranslation(0, 0, 200)), CPoint(32, 24), 1,
       0.0f},
      {"behind the eye", XMMatrixTranslation(0, 0, -700), CPoint(32, 24), 0, 0.0f},
  };
  for (const Case& c : cases) {
    // Reset so that a distance left by the previous case cannot pass for this one.
    pick.m_fHitDist = -1.0f;
    ASSERT_EQ(pick.crossMeshWorldModel02(cube.get(), &c.model, c.point), c.hit) << c.name;
    EXPECT_EQ(pick.m_bHit, c.hit) << c.name;
    if (!c.hit) {
      EXPECT_EQ(pick.m_nHits, 0) << c.name;
      continue;
    }
    // A distance of 0 in a hit case means it is worked out here. The centre is 512 + 200 = 712
    // away, and the face turned by 0.5 is met 10 / cos(0.5), about 11.4, before it, giving about
    // 700.6.
    const float want = c.dist ? c.dist : 712.0f - 10.0f / std::cos(0.5f);
    EXPECT_NEAR(pick.m_fHitDist, want, 1e-3) << c.name;
    ASSERT_EQ(pick.m_nHits, 1) << c.name;
    EXPECT_FLOAT_EQ(pick.m_hits[0].fDist, pick.m_fHitDist) << c.name;
    // The view-only ray against the same placement finds the same distance.
    ASSERT_EQ(pick.pickRay4MousePoint02V(c.point), 1);
    ASSERT_EQ(pick.crossMeshWorldModel01(cube.get(), &c.model), 1) << c.name;
    EXPECT_NEAR(pick.m_fHitDist, want, 1e-3) << c.name;
  }
}

TEST_F(PickMesh, TheNearerOfTwoOverlappingMeshesWins) {
  const XMMATRIX nearer = XMMatrixTranslation(3, 0, -50);
  const XMMATRIX farther = XMMatrixTranslation(-3, 0, 50);
  ASSERT_EQ(pick.crossMeshWorldModel02(cube.get(), &farther, CPoint(32, 24)), 1);
  // Saved at once, because the next mesh test overwrites m_fHitDist; choosing between meshes is
  // left to the caller. The front faces are at z = 40 and z = -60, so the distances are 552 and
  // 452.
  const float far = pick.m_fHitDist;
  ASSERT_EQ(pick.crossMeshWorldModel02(cube.get(), &nearer, CPoint(32, 24)), 1);
  EXPECT_LT(pick.m_fHitDist, far);
  EXPECT_NEAR(far - pick.m_fHitDist, 100.0f, 1e-3);
}

TEST_F(PickMesh, AllHitsRecordFrontAndBackFaces) {
  pick.m_bAllHits = 1;
  // Off the faces' diagonals, through the front and the back face only.
  ASSERT_EQ(pick.pickRay4MousePoint01WV(CPoint(33, 24)), 1);
  float farPlane = 0;
  ASSERT_EQ(pick.crossMeshWorldTR(cube.get(), nullptr, &farPlane), 1);
  EXPECT_EQ(farPlane, 1024.0f);
  ASSERT_EQ(pick.m_nHits, 2);
  EXPECT_NEAR(std::min(pick.m_hits[0].fDist, pick.m_hits[1].fDist), pick.m_fHitDist, 1e-6);
  // The ray is slightly oblique, so its path between the faces is a little longer than the cube's
  // 20, hence the wide tolerance.
  EXPECT_NEAR(std::fabs(pick.m_hits[0].fDist - pick.m_hits[1].fDist), 20.0f, 0.1f);
  // The stored inverse model carries the ray: the cube at x = 40 is met by the ray at x = 0 only
  // when the ray is carried by its inverse.
  pick.m_bAllHits = 0;
  const XMMATRIX aside = XMMatrixTranslation(40, 0, 0);
  ASSERT_EQ(pick.crossMeshWorldModel01(cube.get(), &aside), 0);
  // Replaces the inverse stored by the call above; with the identity the ray reaches the cube at
  // the origin unchanged.
  pick.m_mtxModelInv = XMMatrixIdentity();
  EXPECT_EQ(pick.crossMeshWorldI(cube.get()), 1);
  EXPECT_EQ(pick.m_nHits, 1);
  EXPECT_EQ(pick.crossMeshWorldI(nullptr), 0);
  EXPECT_EQ(pick.crossMeshWorldTR(nullptr, nullptr, &farPlane), 0);
}

}  // namespace
