// Shared by the tests of the OpenGL views: a shown window of a given client size to paint into,
// a fixture on the shared compatibility context, and the matrices OpenGL holds.
#pragma once

#include "afxui/afxui.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/EglContextProvider.h"
#include "testsupport/TestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace glviewtest {

// A shown window of a given client size for a view to paint.
class ViewWindow : public CDialog {
 public:
  ViewWindow(int width, int height, const char* caption = "GL view")
      : CDialog(afxui::DialogTemplate{.id = 0, .caption = caption, .cx = 80, .cy = 40, .controls = {}}) {
    Create(0u);
    ShowWindow(SW_SHOW);
    testsupport::resizeClient(*this, width, height);
  }
};

// Tests on the shared compatibility context: an EGL provider made the current one.
class OnSharedContext : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(provider.get());
  }
  void TearDown() override { d3d11gl::setCurrentProvider(nullptr); }

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
};

// The current matrix `which` (GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX).
inline std::array<double, 16> matrix(GLenum which) {
  std::array<double, 16> m{};
  glGetDoublev(which, m.data());
  return m;
}

}  // namespace glviewtest
