// The engine layers' matrix work: the world from the arc ball (a left drag reaches the
// engine's world), the camera's view and projection into the engine and back, reshapes and
// viewports.
#include "render3d/d3d_11/M3Dqv.h"

#include "render3d/d3d_11/tests/EngineMatrixTest.h"

#include "afx/String.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <cstring>

using namespace DirectX;
using enginetest::sameMatrix;

namespace {

XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 f;
  XMStoreFloat4x4(&f, m);
  return f;
}

TEST(M3D02Rsc03Coordinates, WorldFollowsTheArcBallAndItsDrags) {
  CM3Dqv engine;
  CTRSmArchBallqv& ball = engine.arcBall();
  ball.SetWindow(400, 400, 1.0f);
  EXPECT_EQ(engine.setWorldTRS(nullptr), 1);
  EXPECT_TRUE(sameMatrix(stored(engine.m_World), glm::mat4(1)));

  ball.setTransltWorld(0, 0, 25);
  ball.OnBegin(200, 200);
  ball.OnMove(400, 200);  // centre to rim: a half turn
  ball.OnEnd();
  engine.setWorldTRS(nullptr);
  const glm::vec4 front = enginetest::transformRow(stored(engine.m_World), glm::vec4(0, 0, -10, 1));
  EXPECT_NEAR(front.z, 10.0f + 25.0f, 1e-4);
  EXPECT_TRUE(sameMatrix(stored(engine.m_World), *ball.getWorldMtxRT()));

  // Another arc ball given to the engine sets the world in its place.
  CTRSmArchBallqv other;
  other.setTransltWorld(7, 0, 0);
  engine.setWorldTRS(&other);
  EXPECT_TRUE(sameMatrix(stored(engine.m_World), stored(XMMatrixTranslation(7, 0, 0))));

  EXPECT_EQ(engine.resetWorldArchBall(), 0);
  engine.setWorldTRS(nullptr);
  EXPECT_TRUE(sameMatrix(stored(engine.m_World), glm::mat4(1)));
  EXPECT_EQ(engine._03InitArcball4MouseMove(nullptr, 0.7f), 1);
  EXPECT_FLOAT_EQ(ball.GetRadius(), 0.7f);
}

TEST(M3D02Rsc03Coordinates, ViewsReachTheEnginesOwnCameraAndArcBall) {
  // What a view edits through the two accessors is what the next frame's world and view use.
  CM3Dqv engine;
  engine.getArcball4AllRotateTranslate()->setTransltWorld(0, 3, 0);
  engine.setWorldTRS(nullptr);
  EXPECT_TRUE(sameMatrix(stored(engine.m_World), stored(XMMatrixTranslation(0, 3, 0))));
  EXPECT_EQ(engine.getCamera(), &engine.camera());
}

TEST(M3D02Rsc03Coordinates, CameraIntoTheEngineAndBack) {
  CM3Dqv engine;
  CETUPcameraqv& camera = engine.camera();
  EXPECT_EQ(engine.setVPCamera(nullptr), 0);
  EXPECT_TRUE(sameMatrix(stored(engine.m_View), camera.viewMatrix()));
  EXPECT_TRUE(sameMatrix(stored(engine.m_Projection), glm::perspectiveLH_ZO(0.7853982f, 1.0f, 1.0f, 1024.0f)));

  EXPECT_EQ(engine.addViewDistanceZ(112.0f), 0);
  EXPECT_TRUE(
      sameMatrix(stored(engine.m_View), glm::lookAtLH(glm::vec3(0, 0, -400), glm::vec3(0), glm::vec3(0, 1, 0))));

  // A view's own camera; setView and setProject copy one matrix each of the engine's camera.
  CETUPcameraqv own;
  own.setViewPtZ(-100.0f);
  EXPECT_EQ(engine.setVPCamera(&own), 0);
  EXPECT_TRUE(sameMatrix(stored(engine.m_View), own.viewMatrix()));
  engine.m_Projection = XMMatrixIdentity();
  EXPECT_EQ(engine.setView(), 0);
  EXPECT_TRUE(sameMatrix(stored(engine.m_View), camera.viewMatrix()));
  EXPECT_TRUE(sameMatrix(stored(engine.m_Projection), glm::mat4(1)));
  EXPECT_EQ(engine.setProject(), 0);
  EXPECT_TRUE(sameMatrix(stored(engine.m_Projection), camera.projMatrix()));

  // Back from the engine: its world into the ball, view and projection into the camera, and
  // the camera's eye into the light block when it follows the camera.
  engine.m_World = XMMatrixRotationY(0.4f) * XMMatrixTranslation(1, 2, 3);
  engine.m_View = XMMatrixTranslation(0, 0, 99);
  engine.m_Projection = XMMatrixScaling(2, 2, 1);
  XMFLOAT4& lightEye = engine.m_light.m_light.eyePosition;
  lightEye = XMFLOAT4(7, 7, 7, 7);
  const XMFLOAT3 eye = camera.eye();
  EXPECT_EQ(engine.getWorldViewProjMtx4Devic(), 1);
  EXPECT_TRUE(sameMatrix(*engine.arcBall().getWorldMtxRT(), stored(engine.m_World)));
  EXPECT_TRUE(sameMatrix(camera.viewMatrix(), stored(engine.m_View)));
  EXPECT_TRUE(sameMatrix(camera.projMatrix(), stored(engine.m_Projection)));
  EXPECT_EQ(lightEye.x, 7.0f);
  engine.m_light.m_bEyeFollowCamera = 1;
  engine.getWorldViewProjMtx4Devic();
  EXPECT_EQ(lightEye.z, eye.z);
  EXPECT_EQ(lightEye.z, -400.0f);
  EXPECT_EQ(lightEye.w, 1.0f);
}

TEST(M3D02Rsc03Coordinates, ReshapeViewportAndNormalise) {
  CM3Dqv engine;
  CETUPcameraqv& camera = engine.camera();
  EXPECT_EQ(engine.reshape(640, 0), 0);
  const float expected[6] = {0, 0, 640, 0, 0, 1};
  EXPECT_EQ(std::memcmp(&engine.m_viewport, expected, sizeof expected), 0);
  EXPECT_EQ(camera.aspect(), 640.0f);
  EXPECT_EQ(camera.clientRect().bottom, 1);

  // Without a window the camera keeps its viewport and so does the engine; the answer is
  // E_FAIL either way.
  const D3D11_VIEWPORT before = engine.m_viewport;
  EXPECT_EQ(engine.setViewPort(nullptr), E_FAIL);
  EXPECT_EQ(std::memcmp(&engine.m_viewport, &before, sizeof before), 0);

  EXPECT_EQ(engine._03InitCamera4MEG(nullptr), 0);
  EXPECT_EQ(camera.aspect(), 1.0f);
  EXPECT_EQ(engine.m_iNormalize, 1);
  EXPECT_EQ(engine.switchRSnormalize(), 0);
  EXPECT_EQ(engine.m_iNormalize, 0);
  engine.switchRSnormalize();
  EXPECT_EQ(engine.m_iNormalize, 1);
}

// With a window of 200 x 100 client pixels: the ball's size and mouse capture, the camera's
// preset rectangle and viewport.
TEST(M3D02Rsc03Coordinates, WindowSizesReachTheBallAndTheCamera) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("view").GetString(), WS_POPUP | WS_VISIBLE, 0, 0,
                              200, 100, nullptr, 0));
  CM3Dqv engine;
  engine.m_pWnd = &window;  // the render window
  CTRSmArchBallqv& ball = engine.arcBall();
  EXPECT_EQ(engine._03InitArcball4MouseMove(nullptr, 0.8f), 1);
  EXPECT_EQ(ball.GetWidth(), 200);
  EXPECT_EQ(ball.GetHeight(), 100);
  EXPECT_FLOAT_EQ(ball.GetRadius(), 0.8f);
  ball.Init();  // the stored window's size again
  EXPECT_EQ(ball.GetWidth(), 200);
  EXPECT_FLOAT_EQ(ball.GetRadius(), 0.9f);

  const HWND hwnd = window.GetSafeHwnd();
  ball.HandleMouseMessages(hwnd, 0x0201, 0x0001, (50 << 16) | 100);
  EXPECT_EQ(CWnd::GetCapture(), &window);
  EXPECT_TRUE(ball.IsBeingDragged());
  ball.HandleMouseMessages(hwnd, 0x0202, 0, (50 << 16) | 100);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_FALSE(ball.IsBeingDragged());

  // Losing the capture to another window ends the drag and leaves that window its capture.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), CString("other").GetString(), WS_POPUP | WS_VISIBLE, 300, 0,
                             50, 50, nullptr, 0));
  ball.HandleMouseMessages(hwnd, 0x0201, 0x0001, (50 << 16) | 100);
  other.SetCapture();
  ball.HandleMouseMessages(hwnd, 0x0215, 0, reinterpret_cast<LPARAM>(other.GetSafeHwnd()));
  EXPECT_FALSE(ball.IsBeingDragged());
  EXPECT_EQ(CWnd::GetCapture(), &other);
  ReleaseCapture();
  other.DestroyWindow();

  CETUPcameraqv& camera = engine.camera();
  engine._03InitCamera4MEG(nullptr);
  EXPECT_EQ(camera.clientRect().right, 200);
  EXPECT_EQ(camera.clientRect().bottom, 100);
  EXPECT_EQ(camera.aspect(), 2.0f);
  EXPECT_TRUE(sameMatrix(camera.projMatrix(), glm::perspectiveLH_ZO(0.7853982f, 2.0f, 1.0f, 1024.0f)));
  // The camera takes the window's viewport; the engine, without a context, keeps its own.
  const D3D11_VIEWPORT before = engine.m_viewport;
  EXPECT_EQ(engine.setViewPort(nullptr), E_FAIL);
  const float expected[6] = {0, 0, 200, 100, 0, 1};
  EXPECT_EQ(std::memcmp(&camera.viewport(), expected, sizeof expected), 0);
  EXPECT_EQ(std::memcmp(&engine.m_viewport, &before, sizeof before), 0);
  camera.initCameraStd(&window, 400.0f);
  EXPECT_EQ(camera.aspect(), 2.0f);
  window.DestroyWindow();
}

}  // namespace
