// A surfaceless EGL context on Mesa, for headless tests: no display server is needed.
#pragma once

#include "d3d11gl/GLContextProvider.h"

#include <memory>
#include <string>

namespace d3d11gl {

class EglContextProvider final : public GLContextProvider {
 public:
  // A current context of at least OpenGL 3.3 in the profile asked for, or null with the reason
  // in *reason (no EGL display, no surfaceless platform, no such context).
  static std::unique_ptr<EglContextProvider> create(GLProfile profile, std::string* reason);
  ~EglContextProvider() override;
  EglContextProvider(const EglContextProvider&) = delete;
  EglContextProvider& operator=(const EglContextProvider&) = delete;

  bool makeCurrent() override;
  void* getProcAddress(const char* name) override;
  void releaseContext() override;
  bool canPresent() const override { return false; }
  unsigned presentFramebuffer() const override { return 0; }
  GLProfile profile() const override { return profile_; }

 private:
  EglContextProvider(void* display, void* context, GLProfile profile)
      : display_(display), context_(context), profile_(profile) {}
  void* display_;
  void* context_;
  GLProfile profile_;
};

}  // namespace d3d11gl
