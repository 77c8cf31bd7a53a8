// An engine on a window of its own (surfaceless EGL, core profile) with a camera and world set
// by the test, for the picks; skipped, with the reason, where EGL has no context.
#pragma once

#include "render3d/d3d_11/tests/EngineOnProvider.h"

#include <gtest/gtest.h>

#include <QCursor>

#include <memory>

namespace picktest {

using namespace DirectX;

class PickScene : public ::testing::Test {
 protected:
  void SetUp() override { open(64, 48); }
  void TearDown() override { close(); }

  // A new window of that size and an engine initialised on it, with the MEG camera
  // (eye (0, 0, -512) looking along +z, near 1, far 1024) and the identity world.
  void open(int width, int height) {
    close();
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Core, &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(provider.get());
    window = std::make_unique<CWnd>();
    enginetest::makeWindow(*window, width, height);
    engine = std::make_unique<CM3Dqv>();
    ASSERT_EQ(enginetest::initCore(*engine, window.get()), 0);
    ASSERT_NE(engine->getBackBuffSurfDesc(), nullptr);
    engine->camera().initCamera4MEG(window.get());
    XMFLOAT4X4 identity;
    XMStoreFloat4x4(&identity, XMMatrixIdentity());
    engine->arcBall().setWorldMtxRT(identity);
  }
  void close() {
    if (window && CWnd::GetCapture() == window.get()) ReleaseCapture();
    engine.reset();
    window.reset();
    d3d11gl::setCurrentProvider(nullptr);
    provider.reset();
  }
  // The cursor on the client point, and the mouse captured by the window.
  void holdMouseAt(CPoint client) {
    POINT p{client.x, client.y};
    window->ClientToScreen(&p);
    QCursor::setPos(p.x, p.y);
    window->SetCapture();
  }

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  std::unique_ptr<CWnd> window;
  std::unique_ptr<CM3Dqv> engine;
};

}  // namespace picktest
