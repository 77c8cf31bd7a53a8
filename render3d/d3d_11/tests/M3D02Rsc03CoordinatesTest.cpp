// The engine layers' matrix work: the world from the arc ball (a left drag reaches the
// engine's world), the camera's view and projection into the engine and back, reshapes and
// viewports.
#include "render3d/d3d_11/M3D02Rsc03Coordinates.h"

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

TEST(M3D02Rsc03Coordinates, WorldFollowsTheArcBallAndItsDrags) {
  M3DWorldViewProj engine;
  CTRSmArchBallqv ball;
  ball.SetWindow(400, 400, 1.0f);
  EXPECT_EQ(m3dlayers::setWorldTRS(ball, engine), 1);
  EXPECT_TRUE(sameMatrix(engine.world, glm::mat4(1)));

  ball.setTransltWorld(0, 0, 25);
  ball.OnBegin(200, 200);
  ball.OnMove(400, 200);  // centre to rim: a half turn
  ball.OnEnd();
  m3dlayers::setWorldTRS(ball, engine);
  const glm::vec4 front = enginetest::transformRow(engine.world, glm::vec4(0, 0, -10, 1));
  EXPECT_NEAR(front.z, 10.0f + 25.0f, 1e-4);
  EXPECT_TRUE(sameMatrix(engine.world, *ball.getWorldMtxRT()));

  EXPECT_EQ(m3dlayers::resetWorldArchBall(ball), 0);
  m3dlayers::setWorldTRS(ball, engine);
  EXPECT_TRUE(sameMatrix(engine.world, glm::mat4(1)));
  EXPECT_EQ(m3dlayers::initArcball4MouseMove(ball, nullptr, nullptr, 0.7f), 1);
  EXPECT_FLOAT_EQ(ball.GetRadius(), 0.7f);
}

TEST(M3D02Rsc03Coordinates, CameraIntoTheEngineAndBack) {
  M3DWorldViewProj engine;
  CETUPcameraqv camera;
  EXPECT_EQ(m3dlayers::setVPCamera(camera, engine), 0);
  EXPECT_TRUE(sameMatrix(engine.view, camera.viewMatrix()));
  EXPECT_TRUE(sameMatrix(engine.project, glm::perspectiveLH_ZO(0.7853982f, 1.0f, 1.0f, 1024.0f)));

  EXPECT_EQ(m3dlayers::addViewDistanceZ(camera, 112.0f, engine), 0);
  EXPECT_TRUE(sameMatrix(engine.view, glm::lookAtLH(glm::vec3(0, 0, -400), glm::vec3(0), glm::vec3(0, 1, 0))));

  // setView and setProject copy one matrix each.
  M3DWorldViewProj other;
  EXPECT_EQ(m3dlayers::setView(camera, other), 0);
  EXPECT_TRUE(sameMatrix(other.view, camera.viewMatrix()));
  EXPECT_TRUE(sameMatrix(other.project, glm::mat4(1)));
  EXPECT_EQ(m3dlayers::setProject(camera, other), 0);
  EXPECT_TRUE(sameMatrix(other.project, camera.projMatrix()));

  // Back from the engine: its world into the ball, view and projection into the camera, and
  // the camera's eye into the light block when it follows the camera.
  XMStoreFloat4x4(&engine.world, XMMatrixRotationY(0.4f) * XMMatrixTranslation(1, 2, 3));
  XMStoreFloat4x4(&engine.view, XMMatrixTranslation(0, 0, 99));
  XMStoreFloat4x4(&engine.project, XMMatrixScaling(2, 2, 1));
  CTRSmArchBallqv ball;
  XMFLOAT4 lightEye(7, 7, 7, 7);
  EXPECT_EQ(m3dlayers::getWorldViewProjMtx4Devic(engine, ball, camera, false, lightEye), 1);
  EXPECT_TRUE(sameMatrix(*ball.getWorldMtxRT(), engine.world));
  EXPECT_TRUE(sameMatrix(camera.viewMatrix(), engine.view));
  EXPECT_TRUE(sameMatrix(camera.projMatrix(), engine.project));
  EXPECT_EQ(lightEye.x, 7.0f);
  m3dlayers::getWorldViewProjMtx4Devic(engine, ball, camera, true, lightEye);
  EXPECT_EQ(lightEye.z, -400.0f);
  EXPECT_EQ(lightEye.w, 1.0f);
}

TEST(M3D02Rsc03Coordinates, ReshapeViewportAndNormalise) {
  M3DWorldViewProj engine;
  CETUPcameraqv camera;
  EXPECT_EQ(m3dlayers::reshape(camera, 640, 0, engine), 0);
  const float expected[6] = {0, 0, 640, 0, 0, 1};
  EXPECT_EQ(std::memcmp(&engine.viewport, expected, sizeof expected), 0);
  EXPECT_EQ(camera.aspect(), 640.0f);
  EXPECT_EQ(camera.clientRect().bottom, 1);

  // Without a window the camera keeps its viewport and so does the engine; the answer is
  // E_FAIL either way.
  const CameraViewport before = engine.viewport;
  EXPECT_EQ(m3dlayers::setViewPort(camera, nullptr, nullptr, engine), E_FAIL);
  EXPECT_EQ(std::memcmp(&engine.viewport, &before, sizeof before), 0);

  EXPECT_EQ(m3dlayers::initCamera4MEG(camera, nullptr, nullptr), 0);
  EXPECT_EQ(camera.aspect(), 1.0f);
  EXPECT_EQ(m3dlayers::switchRSnormalize(engine), 0);
  EXPECT_EQ(engine.normalize, 1);
  m3dlayers::switchRSnormalize(engine);
  EXPECT_EQ(engine.normalize, 0);
}

// With a window of 200 x 100 client pixels: the ball's size and mouse capture, the camera's
// preset rectangle and viewport.
TEST(M3D02Rsc03Coordinates, WindowSizesReachTheBallAndTheCamera) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("view").GetString(), WS_POPUP | WS_VISIBLE, 0, 0,
                              200, 100, nullptr, 0));
  CTRSmArchBallqv ball;
  EXPECT_EQ(m3dlayers::initArcball4MouseMove(ball, nullptr, &window, 0.8f), 1);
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

  CETUPcameraqv camera;
  M3DWorldViewProj engine;
  m3dlayers::initCamera4MEG(camera, nullptr, &window);
  EXPECT_EQ(camera.clientRect().right, 200);
  EXPECT_EQ(camera.clientRect().bottom, 100);
  EXPECT_EQ(camera.aspect(), 2.0f);
  EXPECT_TRUE(sameMatrix(camera.projMatrix(), glm::perspectiveLH_ZO(0.7853982f, 2.0f, 1.0f, 1024.0f)));
  EXPECT_EQ(m3dlayers::setViewPort(camera, &window, nullptr, engine), E_FAIL);
  const float expected[6] = {0, 0, 200, 100, 0, 1};
  EXPECT_EQ(std::memcmp(&engine.viewport, expected, sizeof expected), 0);
  EXPECT_EQ(std::memcmp(&camera.viewport(), expected, sizeof expected), 0);
  camera.initCameraStd(&window, 400.0f);
  EXPECT_EQ(camera.aspect(), 2.0f);
  window.DestroyWindow();
}

}  // namespace
