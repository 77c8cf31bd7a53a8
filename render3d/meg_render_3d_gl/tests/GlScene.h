// Shared by the renderer tests: a 64 x 64 colour and depth target on a compatibility context,
// light off, with an orthographic view of one unit per pixel in which the point (x, y, z) lands
// on pixel (x + 32, y + 32) for -100 < z < 100; its pixels read back.
#pragma once

#include "d3d11gl/tests/GlTestContext.h"

#include <GL/gl.h>
#include <GL/glext.h>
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
  ~Scene() {
    bindF_(GL_FRAMEBUFFER, 0);
    deleteR_(2, rbo_);
    deleteF_(1, &fbo_);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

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
  explicit Scene(std::unique_ptr<d3d11gl::EglContextProvider> p) : provider_(std::move(p)) {
    load(genF_, "glGenFramebuffers");
    load(bindF_, "glBindFramebuffer");
    load(deleteF_, "glDeleteFramebuffers");
    load(genR_, "glGenRenderbuffers");
    load(bindR_, "glBindRenderbuffer");
    load(storageR_, "glRenderbufferStorage");
    load(attachR_, "glFramebufferRenderbuffer");
    load(deleteR_, "glDeleteRenderbuffers");
    genF_(1, &fbo_);
    bindF_(GL_FRAMEBUFFER, fbo_);
    genR_(2, rbo_);
    const GLenum formats[2] = {GL_RGBA8, GL_DEPTH_COMPONENT24};
    const GLenum points[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    for (int i = 0; i < 2; ++i) {
      bindR_(GL_RENDERBUFFER, rbo_[i]);
      storageR_(GL_RENDERBUFFER, formats[i], kSize, kSize);
      attachR_(GL_FRAMEBUFFER, points[i], GL_RENDERBUFFER, rbo_[i]);
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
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
  template <class F>
  void load(F& f, const char* name) {
    f = reinterpret_cast<F>(provider_->getProcAddress(name));
  }

  std::unique_ptr<d3d11gl::EglContextProvider> provider_;
  PFNGLGENFRAMEBUFFERSPROC genF_ = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindF_ = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteF_ = nullptr;
  PFNGLGENRENDERBUFFERSPROC genR_ = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindR_ = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC storageR_ = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC attachR_ = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteR_ = nullptr;
  GLuint fbo_ = 0;
  GLuint rbo_[2] = {0, 0};
  std::vector<unsigned char> pixels_;
};

#define GLFID_SCENE_OR_SKIP(var)          \
  std::string var##Reason;                \
  auto var = ::glfidtest::Scene::make(&var##Reason); \
  if (!var) GTEST_SKIP() << "no OpenGL context: " << var##Reason

// The byte a colour component c in 0..1 becomes after the marks' scaling (c * 255 / 256).
inline int markByte(double c) { return int(c * 255.0 / 256.0 * 255.0 + 0.5); }

}  // namespace glfidtest
