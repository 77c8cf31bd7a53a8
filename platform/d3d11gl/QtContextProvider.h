// The program's GL context from Qt: either a widget's own context (QOpenGLWidget), or a context
// of its own on an offscreen surface.
#pragma once

#include "d3d11gl/GLContextProvider.h"

#include <memory>
#include <string>

class QOpenGLContext;
class QSurface;

namespace d3d11gl {

class QtContextProvider final : public GLContextProvider {
 public:
  // Uses a context and surface that the caller keeps alive (e.g. a QOpenGLWidget's, from its
  // initializeGL on). Present blits into the context's default framebuffer object, which for a
  // widget is the widget's own; a window surface (isWindowSurface) is swapped after the blit.
  QtContextProvider(QOpenGLContext* context, QSurface* surface, GLProfile profile, bool isWindowSurface);
  // A context of at least OpenGL 3.3 of its own on an offscreen surface, or null with the
  // reason (Qt's offscreen platform has no GL context). Present keeps the frame for read-back.
  static std::unique_ptr<QtContextProvider> createOffscreen(GLProfile profile, std::string* reason);
  ~QtContextProvider() override;
  QtContextProvider(const QtContextProvider&) = delete;
  QtContextProvider& operator=(const QtContextProvider&) = delete;

  bool makeCurrent() override;
  void* getProcAddress(const char* name) override;
  bool canPresent() const override;
  unsigned presentFramebuffer() const override;
  void afterPresent() override;
  GLProfile profile() const override { return profile_; }

 private:
  struct Owned;
  QtContextProvider() = default;
  QOpenGLContext* context_ = nullptr;
  QSurface* surface_ = nullptr;
  GLProfile profile_ = GLProfile::Compatibility;
  bool windowSurface_ = false;
  std::unique_ptr<Owned> owned_;
};

}  // namespace d3d11gl
