// A complete engine on a window of its own, on a surfaceless EGL context of each profile; the
// test is skipped, with the reason, where EGL has no display or no such context.
#pragma once

#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// The engine's core initialisation on the window; 0 when it has become a Direct3D surface.
inline int initCore(CM3Dqv& e, CWnd* wnd) { return e.rend00Init3DCore(false, wnd, nullptr); }

// A top-level window whose client area is the Direct3D surface.
inline void makeWindow(CWnd& w, int width, int height) {
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), CString("3d").GetString(), WS_POPUP, 0, 0, width, height,
                         nullptr, 0));
}

// Every pixel of a 2D RGBA8 texture through a STAGING copy, rows bottom-up; empty when the copy
// cannot be made or mapped.
inline std::vector<uint32_t> pixels(ID3D11Device* d, ID3D11DeviceContext* c, ID3D11Texture2D* texture) {
  const std::vector<uint8_t> bytes = d3d11gltest::readTexture(d, c, texture, 4);
  std::vector<uint32_t> out(bytes.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

class EngineOnProvider : public ::testing::TestWithParam<d3d11gl::GLProfile> {
 protected:
  void SetUp() override {
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(GetParam(), &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(provider.get());
    makeWindow(window, 64, 48);
    engine = std::make_unique<CM3Dqv>();
  }
  void TearDown() override {
    engine.reset();
    d3d11gl::setCurrentProvider(nullptr);
  }
  void init() { ASSERT_EQ(initCore(*engine, &window), 0) << (messages.count() ? messages.last().toUtf8() : ""); }

  testsupport::MessageBoxRecorder messages;
  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  CWnd window;
  std::unique_ptr<CM3Dqv> engine;
};

}  // namespace enginetest
