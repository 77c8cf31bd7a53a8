// Shared by the renderer tests: a 64 x 64 colour and depth target on a compatibility context,
// light off, with an orthographic view of one unit per pixel in which the point (x, y, z) lands
// on pixel (x + 32, y + 32) for -100 < z < 100; its pixels read back.
#pragma once

#include "d3d11gl/EglContextProvider.h"
#include "render3d/gl/tests/GlFboTarget.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace glfidtest {

using Rgb = std::array<int, 3>;

class Scene {
 public:
  static constexpr int kSize = 64;

  // Null (with the reason) without a compatibility context.
  static std::unique_ptr<Scene> make(std::string* reason) {
    auto provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, reason);
    return provider ? std::unique_ptr<Scene>(new Scene(std::move(provider))) : nullptr;
  }

  void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void read() {
    glFinish();
    pixels_.assign(size_t(kSize) * kSize * 4, 0);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  // The pixel of scene point (x, y).
  Rgb at(int x, int y) const {
    const size_t i = (size_t(y + 32) * kSize + size_t(x + 32)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  bool lit(int x, int y) const { return at(x, y) != Rgb{0, 0, 0}; }
  int litCount() const {
    int n = 0;
    for (int y = -32; y < 32; ++y)
      for (int x = -32; x < 32; ++x) n += lit(x, y);
    return n;
  }

 private:
  explicit Scene(std::unique_ptr<d3d11gl::EglContextProvider> p)
      : provider_(std::move(p)), target_(std::make_unique<gltest::FboTarget>(*provider_, kSize)) {
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-32.5, 31.5, -32.5, 31.5, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    clear();
  }

  std::unique_ptr<d3d11gl::EglContextProvider> provider_;
  std::unique_ptr<gltest::FboTarget> target_;  // released before the context
  std::vector<unsigned char> pixels_;
};

#define GLFID_SCENE_OR_SKIP(var)                     \
  std::string var##Reason;                           \
  auto var = ::glfidtest::Scene::make(&var##Reason); \
  if (!var) GTEST_SKIP() << "no OpenGL context: " << var##Reason

// The byte a colour component c in 0..1 becomes after the marks' scaling (c * 255 / 256).
inline int markByte(double c) { return int(c * 255.0 / 256.0 * 255.0 + 0.5); }

}  // namespace glfidtest
