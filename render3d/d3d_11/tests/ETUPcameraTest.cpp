// The camera: constructed state, look-at views and perspective projections against GLM, the
// refused views, distance limits, presets, reshape, the frustum, the OpenGL convention and
// the translation-rotation form of a view.
#include "render3d/d3d_11/ETUPcamera.h"

#include "render3d/d3d_11/tests/EngineMatrixTest.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <cstring>
#include <limits>

using namespace DirectX;
using enginetest::sameMatrix;

namespace {

// The tests set up a camera, read its matrices back and compare them with ones GLM computes in
// double precision from the same eye, target, up vector and projection values. The two helpers
// here build those expected matrices, and sameMatrix compares element by element with a tolerance
// that grows with the largest expected element. Most cases start from a newly constructed camera,
// so its state (eye at z = -512, near 1, far 1024) is the starting point behind many expected
// numbers. Return values are checked beside the state, since some calls return 0 and still change
// the camera.
glm::dmat4 lookAt(XMFLOAT3 e, XMFLOAT3 a, XMFLOAT3 u) {
  return glm::lookAtLH(glm::dvec3(e.x, e.y, e.z), glm::dvec3(a.x, a.y, a.z), glm::dvec3(u.x, u.y, u.z));
}

// The expected projection is left-handed with depth from 0 to 1, as Direct3D uses it. The field of
// view is the vertical angle in radians and the aspect is width over height.
glm::dmat4 perspective(double fov, double aspect, double n, double f) { return glm::perspectiveLH_ZO(fov, aspect, n, f); }

TEST(ETUPcamera, ConstructedCameraIsTheMegPreset) {
  CETUPcameraqv cam;
  EXPECT_EQ(cam.eye().z, -512.0f);
  EXPECT_EQ(cam.lookAt().z, 0.0f);
  EXPECT_EQ(cam.up().y, 1.0f);
  EXPECT_FLOAT_EQ(cam.fov(), 0.7853982f);
  EXPECT_EQ(cam.fovDegrees(), 45.0f);
  EXPECT_EQ(cam.aspect(), 1.0f);
  EXPECT_EQ(cam.nearPlane(), 1.0f);
  EXPECT_EQ(cam.farPlane(), 1024.0f);
  EXPECT_EQ(cam.distanceLimit(), 1);
  EXPECT_EQ(cam.openGL(), 0);
  EXPECT_EQ(cam.clientRect().right, 600);
  EXPECT_EQ(cam.clientRect().bottom, 600);
  const CameraViewport vp = cam.viewport();
  // The comparison below is bytewise over sizeof vp, so CameraViewport has to consist of exactly
  // these six floats in this order. The 400 here is independent of the client rectangle's 600.
  const float expectedViewport[6] = {0, 0, 400, 600, 0, 1};
  EXPECT_EQ(std::memcmp(&vp, expectedViewport, sizeof vp), 0);
  EXPECT_TRUE(sameMatrix(cam.viewMatrix(), lookAt({0, 0, -512}, {0, 0, 0}, {0, 1, 0})));
  EXPECT_TRUE(sameMatrix(cam.projMatrix(), perspective(0.7853982, 1.0, 1.0, 1024.0)));
  // The camera's world matrix is the inverse of its view matrix, so its last row holds the eye
  // position, here (0, 0, -512).
  EXPECT_TRUE(sameMatrix(cam.cameraWorld(), glm::inverse(lookAt({0, 0, -512}, {0, 0, 0}, {0, 1, 0}))));
}

TEST(ETUPcamera, ViewsMatchGlmLookAtLH) {
  struct Case {
    XMFLOAT3 eye, at, up;
  };
  // The up vector must not be parallel to the viewing direction. The third case looks almost
  // straight down, so it takes z as up instead of y. The fourth has an up vector of length about
  // 0.97, which shows that up need not be normalised for the view.
  const Case cases[] = {
      {{0, 0, -300}, {0, 0, 0}, {0, 1, 0}},      {{120, -40, 250}, {10, 20, 30}, {0, 1, 0}},
      {{5, 700, 1}, {0, 0, 0}, {0, 0, 1}},       {{-3, 2, -9}, {4, -1, 6}, {0.3f, 0.9f, -0.2f}},
      {{1e3f, 1e3f, 1e3f}, {0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    CETUPcamera cam;
    ASSERT_EQ(cam.SetViewParams(c.eye, c.at, c.up), 1);
    const glm::dmat4 v = lookAt(c.eye, c.at, c.up);
    EXPECT_TRUE(sameMatrix(cam.viewMatrix(), v));
    EXPECT_TRUE(sameMatrix(cam.cameraWorld(), glm::inverse(v), 1e-5));
    const glm::dvec3 dir = glm::normalize(glm::dvec3(c.at.x - c.eye.x, c.at.y - c.eye.y, c.at.z - c.eye.z));
    EXPECT_NEAR(cam.lookDirection().x, dir.x, 1e-6);
    EXPECT_NEAR(cam.lookDirection().y, dir.y, 1e-6);
    EXPECT_NEAR(cam.lookDirection().z, dir.z, 1e-6);
    // The right axis is the plain cross product of up and direction and is not normalised. In the
    // second case the direction is (-110, 60, -220) / 253.2, which gives a right axis of length
    // about 0.97, so code that needs a unit vector has to normalise it.
    const glm::dvec3 right = glm::cross(glm::dvec3(c.up.x, c.up.y, c.up.z), dir);
    EXPECT_NEAR(cam.rightAxis().x, right.x, 1e-6);
    EXPECT_NEAR(cam.rightAxis().y, right.y, 1e-6);
    EXPECT_NEAR(cam.rightAxis().z, right.z, 1e-6);
    // buildView from the stored points gives the same view.
    const XMFLOAT4X4 stored = cam.viewMatrix();
    // Overwriting the view with the identity first makes sure that the match below comes from
    // buildView and not from a matrix left in place. It also shows that identityView keeps the
    // stored eye, look-at and up vectors.
    cam.identityView();
    cam.buildView();
    EXPECT_TRUE(sameMatrix(cam.viewMatrix(), stored));
  }
}

TEST(ETUPcamera, DegenerateViewsAreRefusedAndChangeNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    XMFLOAT3 eye, at, up;
  };
  // Each case leaves no usable axis: a zero or infinite vector cannot be normalised, and the view
  // would fill with invalid numbers.
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, {0, 1, 0}},          // eye on the look-at point
      {{0, 0, -10}, {inf, 0, 0}, {0, 1, 0}},      // infinite direction
      {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}},        // no up
      {{0, 0, -10}, {0, 0, 0}, {0, -inf, 0}},     // infinite up
  };
  for (const Case& c : cases) {
    CETUPcamera cam;
    const XMFLOAT4X4 before = cam.viewMatrix();
    EXPECT_EQ(cam.SetViewParams(c.eye, c.at, c.up), 0);
    // The bytewise comparison catches even a tiny change in the matrix. The eye is checked as
    // well, because a refused call that kept the new points would make a later buildView produce
    // the refused view.
    EXPECT_EQ(std::memcmp(&before, &cam.viewMatrix(), sizeof before), 0);
    EXPECT_EQ(cam.eye().z, -512.0f);
  }
}

TEST(ETUPcamera, ProjectionsMatchGlmPerspectiveLH) {
  // The last case has a near distance of 0, which is accepted: the depth scale is 1 / (1 - 0) = 1
  // and the offset is 0, so the matrix stays finite.
  const float cases[][4] = {{0.7853982f, 1.0f, 1.0f, 1024.0f},
                            {1.2f, 16.0f / 9.0f, 0.5f, 300.0f},
                            {0.3f, 0.75f, 10.0f, 20.0f},
                            {XM_PIDIV2, 1.0f, 0.0f, 1.0f}};
  for (const auto& c : cases) {
    CETUPcamera cam;
    EXPECT_EQ(cam.SetProjParams(c[0], c[1], c[2], c[3]), 1);
    EXPECT_TRUE(sameMatrix(cam.projMatrix(), perspective(c[0], c[1], c[2], c[3])));
  }
  // Near and far depth map to 0 and 1.
  CETUPcamera cam;
  // With near 2 and far 50 the depth scale is 50 / 48 = 1.0417 and the offset -2.0833. Depth 2
  // gives 0 / 2 = 0 and depth 50 gives 50 / 50 = 1. The division by w is needed because w carries
  // the depth in front of the camera.
  cam.SetProjParams(1.0f, 1.0f, 2.0f, 50.0f);
  const glm::vec4 nearPt = enginetest::transformRow(cam.projMatrix(), glm::vec4(0, 0, 2, 1));
  const glm::vec4 farPt = enginetest::transformRow(cam.projMatrix(), glm::vec4(0, 0, 50, 1));
  EXPECT_NEAR(nearPt.z / nearPt.w, 0.0f, 1e-6);
  EXPECT_NEAR(farPt.z / farPt.w, 1.0f, 1e-6);
}

TEST(ETUPcamera, DistanceChangesStayBetweenNearAndFar) {
  struct Case {
    int openGL, limit;
    float start, dz, expected;
  };
  // Without OpenGL the limited eye stays on the negative z axis between -far and -near: -512 + 600
  // = 88 has crossed the origin and becomes -1, and -512 - 600 = -1112 becomes -1024. With OpenGL
  // the lower bound is 0, and 5020 passes although the far distance is 1024.
  const Case cases[] = {
      {0, 1, -512, 100, -412},   // plain move
      {0, 1, -512, 600, -1},     // behind the origin: 0, then the near distance
      {0, 1, -512, 511.5f, -1},  // closer than near
      {0, 1, -512, -600, -1024}, // beyond the far plane
      {0, 0, -512, 600, 88},     // no limit
      {1, 1, 20, -50, 0},        // OpenGL: stays on the positive side
      {1, 1, 20, 5000, 5020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " dz " << c.dz);
    CETUPcamera cam;
    cam.setViewPtZ(c.start);
    cam.setDistanceLimit(c.limit);
    if (c.openGL) cam.setViewMtx4PortOpenGL(false);
    // The result is 1 for limited moves too, even where the eye ends on the origin, so a caller
    // has to read eye() to learn how far the camera really moved.
    EXPECT_EQ(cam.addViewDistanceZ(c.dz), 1);
    EXPECT_FLOAT_EQ(cam.eye().z, c.expected);
    // At 0 the eye lies on the look-at point and there is no direction to build an expected view
    // from. In the last OpenGL case the expected view is the plain look-at, without the negated
    // third row, although the switch is on.
    if (c.expected != 0.0f) EXPECT_TRUE(sameMatrix(cam.viewMatrix(), lookAt({0, 0, c.expected}, {0, 0, 0}, {0, 1, 0})));
  }
}

TEST(ETUPcamera, PresetsAndReshape) {
  CETUPcamera cam;
  // The eye is put at minus half the far distance, here -300 / 2 = -150. With a null pointer the
  // call returns 0 and yet sets the view and the projection, so 0 does not mean that the camera is
  // unchanged.
  EXPECT_EQ(cam.initCameraStd(nullptr, 300.0f), 0);
  EXPECT_EQ(cam.eye().z, -150.0f);
  EXPECT_EQ(cam.farPlane(), 300.0f);
  EXPECT_EQ(cam.nearPlane(), 1.0f);
  EXPECT_TRUE(sameMatrix(cam.projMatrix(), perspective(0.7853982, 1.0, 1.0, 300.0)));

  // The arguments are the eye's z, the field of view in radians, the aspect, the near distance and
  // the far distance.
  EXPECT_EQ(cam.initCameraPro(-80.0f, 1.0f, 2.0f, 5.0f, 500.0f), 1);
  EXPECT_EQ(cam.eye().z, -80.0f);
  EXPECT_TRUE(sameMatrix(cam.projMatrix(), perspective(1.0, 2.0, 5.0, 500.0)));

  // Height 0 is taken as 1 for the rectangle and the aspect.
  EXPECT_EQ(cam.reshape(800.0f, 0.0f), 1);
  EXPECT_EQ(cam.aspect(), 800.0f);
  EXPECT_EQ(cam.clientRect().right, 800);
  EXPECT_EQ(cam.clientRect().bottom, 1);
  EXPECT_TRUE(sameMatrix(cam.projMatrix(), perspective(1.0, 800.0, 5.0, 500.0)));
  cam.reshape(640.0f, 480.0f);
  EXPECT_FLOAT_EQ(cam.aspect(), 640.0f / 480.0f);

  // The preset replaces what the calls before left behind: the eye returns from -80 to -512 and
  // the aspect from 4/3 to 1.
  EXPECT_EQ(cam.initCamera4MEG(nullptr), 0);
  EXPECT_EQ(cam.eye().z, -512.0f);
  EXPECT_EQ(cam.aspect(), 1.0f);
  EXPECT_EQ(cam.setViewport(nullptr), E_FAIL);
}

// The six planes keep a point inside (all >= 0) and put points beyond each side outside.
TEST(ETUPcamera, FrustumPlanes) {
  CETUPcamera cam;
  cam.SetViewParams({30, -20, -400}, {0, 0, 0}, {0, 1, 0});
  cam.SetProjParams(0.9f, 1.5f, 10.0f, 900.0f);
  // The planes come from the current view and projection, so this call follows both setters; the
  // planes have to be computed again after either changes.
  EXPECT_EQ(cam.getViewFrustum(), 0);
  // Only the sign of this value is used, so the planes need not be normalised: positive means
  // inside, as the normals point into the frustum.
  auto side = [&](int plane, glm::dvec3 p) {
    const XMFLOAT4& f = cam.frustum()[plane];
    return f.x * p.x + f.y * p.y + f.z * p.z + f.w;
  };
  for (int i = 0; i < 6; ++i) EXPECT_GT(side(i, {0, 0, 0}), 0.0) << "plane " << i;
  // Points in camera coordinates (x right, y up, z ahead), taken to the world by the camera.
  const glm::dmat4 toWorld = glm::inverse(lookAt({30, -20, -400}, {0, 0, 0}, {0, 1, 0}));
  auto world = [&](double x, double y, double z) { return glm::dvec3(toWorld * glm::dvec4(x, y, z, 1)); };
  // Half the field of view is 0.45, so at depth 400 the half height is 0.483 * 400 = 193.2 and the
  // half width 289.8.
  const double h = std::tan(0.45) * 400.0, w = h * 1.5;  // half sizes at depth 400
  // The plane order is left, right, top, bottom, near, far. Each point breaks one limit only: the
  // side points lie 10% outside at depth 400, well between 10 and 900, and the last two lie on the
  // axis at depths 5 and 1000. A swapped pair of planes would therefore be noticed.
  const struct {
    int plane;
    glm::dvec3 out;
  } cases[] = {{0, world(-w * 1.1, 0, 400)}, {1, world(w * 1.1, 0, 400)}, {2, world(0, h * 1.1, 400)},
               {3, world(0, -h * 1.1, 400)}, {4, world(0, 0, 5)},         {5, world(0, 0, 1000)}};
  for (const auto& c : cases) {
    EXPECT_LT(side(c.plane, c.out), 0.0) << "plane " << c.plane;
    for (int i = 0; i < 6; ++i)
      if (i != c.plane) EXPECT_GT(side(i, c.out), 0.0) << "plane " << i << " for the point beyond " << c.plane;
  }
}

TEST(ETUPcamera, OpenGLConventionNegatesTheThirdViewRow) {
  CETUPcamera cam;
  cam.SetViewParams({10, 20, -300}, {0, 5, 0}, {0, 1, 0});
  const glm::dmat4 v = lookAt({10, 20, -300}, {0, 5, 0}, {0, 1, 0});
  glm::dmat4 negated = v;
  // GLM's first index is the column, stored where the engine keeps its row, so this negates the
  // engine's third row, the factors of a point's world z. The result shows (x, y, z) where the
  // plain view shows (x, y, -z).
  for (int c = 0; c < 4; ++c) negated[2][c] = -negated[2][c];
  // The argument works the other way round from what the name suggests: false turns the OpenGL
  // convention on and true turns it off.
  EXPECT_EQ(cam.setViewMtx4PortOpenGL(false), 1);
  EXPECT_EQ(cam.openGL(), 1);
  EXPECT_TRUE(sameMatrix(cam.viewMatrix(), negated));
  // buildView honours the switch; SetViewParams does not.
  cam.buildView();
  EXPECT_TRUE(sameMatrix(cam.viewMatrix(), negated));
  EXPECT_TRUE(sameMatrix(cam.cameraWorld(), glm::inverse(negated), 1e-5));
  // With the switch still on, SetViewParams writes the plain view. Code that needs the negated row
  // has to call buildView or setViewMtx4PortOpenGL afterwards.
  cam.SetViewParams({10, 20, -300}, {0, 5, 0}, {0, 1, 0});
  EXPECT_TRUE(sameMatrix(cam.viewMatrix(), v));
  EXPECT_EQ(cam.setViewMtx4PortOpenGL(true), 1);
  EXPECT_EQ(cam.openGL(), 0);
  EXPECT_TRUE(sameMatrix(cam.viewMatrix(), v));
}

// A look-at view split into translation and rotation and rebuilt is the same view.
TEST(ETUPcamera, LookAtToTranslationRotationAndBack) {
  struct Case {
    XMFLOAT3 eye, at, up;
  };
  const Case cases[] = {{{0, 0, -512}, {0, 0, 0}, {0, 1, 0}},
                        {{120, -40, 250}, {10, 20, 30}, {0, 1, 0}},
                        {{-3, 2, -9}, {4, -1, 6}, {0.3f, 0.9f, -0.2f}},
                        {{7, 300, 8}, {0, 0, 0}, {0, 0, 1}}};
  for (const Case& c : cases) {
    CETUPcamera cam;
    XMVECTOR t, q;
    EXPECT_EQ(cam.setLookAt2TR(XMLoadFloat3(&c.eye), XMLoadFloat3(&c.at), XMLoadFloat3(&c.up), t, q), 1);
    // The translation is the eye position itself, not the last row of the view matrix, and
    // transRotat2ViewMtx expects it in that form.
    EXPECT_EQ(XMVectorGetX(t), c.eye.x);
    EXPECT_NEAR(XMVectorGetX(XMQuaternionLength(q)), 1.0f, 1e-6);
    XMMATRIX m;
    EXPECT_EQ(cam.transRotat2ViewMtx(t, q, m), 1);
    XMFLOAT4X4 rebuilt;
    XMStoreFloat4x4(&rebuilt, m);
    EXPECT_TRUE(sameMatrix(rebuilt, lookAt(c.eye, c.at, c.up), 1e-5));
  }
  // The OpenGL convention looks the other way.
  CETUPcamera gl;
  gl.setViewMtx4PortOpenGL(false);
  XMVECTOR t, q;
  gl.setLookAt2TR(XMVectorSet(0, 0, -50, 0), XMVectorSet(0, 0, 0, 0), XMVectorSet(0, 1, 0, 0), t, q);
  XMMATRIX m;
  gl.transRotat2ViewMtx(t, q, m);
  XMFLOAT4X4 rebuilt;
  XMStoreFloat4x4(&rebuilt, m);
  // The rebuilt camera keeps its place at z = -50 but faces -z instead of +z. The look-at point 0
  // is mirrored about the eye: 2 * -50 - 0 = -100.
  EXPECT_TRUE(sameMatrix(rebuilt, lookAt({0, 0, -50}, {0, 0, -100}, {0, 1, 0}), 1e-5));
}

TEST(ETUPcamera, IdentitiesAndCopies) {
  CETUPcamera cam;
  EXPECT_EQ(cam.identityView(), 1);
  EXPECT_TRUE(sameMatrix(cam.viewMatrix(), glm::mat4(1)));
  // The projection must still hold its perspective here, which proves that identityView resets the
  // view alone.
  EXPECT_FALSE(sameMatrix(cam.projMatrix(), glm::mat4(1)));
  EXPECT_EQ(cam.identityProject(), 1);
  EXPECT_TRUE(sameMatrix(cam.projMatrix(), glm::mat4(1)));
  CETUPcamera other;
  EXPECT_EQ(other.identityViewProject(), 1);
  EXPECT_TRUE(sameMatrix(other.viewMatrix(), glm::mat4(1)));
  EXPECT_TRUE(sameMatrix(other.projMatrix(), glm::mat4(1)));

  CETUPcameraqv a;
  a.addViewDistanceZ(100);
  // The copy takes over the moved eye at -412 and then goes its own way: another 100 brings it to
  // -312 while the source stays at -412.
  CETUPcameraqv b = a;
  b.addViewDistanceZ(100);
  EXPECT_EQ(a.eye().z, -412.0f);
  EXPECT_EQ(b.eye().z, -312.0f);
}

}  // namespace
