// Shared by the GL tests: a colour and depth target of size x size pixels bound while alive. A
// surfaceless context has no frame buffer of its own, and draws (feedback ones too) are dropped
// without one.
#pragma once

#include "d3d11gl/EglContextProvider.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace gltest {

class FboTarget {
 public:
  FboTarget(d3d11gl::EglContextProvider& ctx, int size) {
    load(ctx, genF_, "glGenFramebuffers");
    load(ctx, bindF_, "glBindFramebuffer");
    load(ctx, deleteF_, "glDeleteFramebuffers");
    load(ctx, genR_, "glGenRenderbuffers");
    load(ctx, bindR_, "glBindRenderbuffer");
    load(ctx, storageR_, "glRenderbufferStorage");
    load(ctx, attachR_, "glFramebufferRenderbuffer");
    load(ctx, deleteR_, "glDeleteRenderbuffers");
    genF_(1, &fbo_);
    bindF_(GL_FRAMEBUFFER, fbo_);
    genR_(2, rbo_);
    const GLenum formats[2] = {GL_RGBA8, GL_DEPTH_COMPONENT24};
    const GLenum points[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    for (int i = 0; i < 2; ++i) {
      bindR_(GL_RENDERBUFFER, rbo_[i]);
      storageR_(GL_RENDERBUFFER, formats[i], size, size);
      attachR_(GL_FRAMEBUFFER, points[i], GL_RENDERBUFFER, rbo_[i]);
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
  }
  ~FboTarget() {
    bindF_(GL_FRAMEBUFFER, 0);
    deleteR_(2, rbo_);
    deleteF_(1, &fbo_);
  }
  FboTarget(const FboTarget&) = delete;
  FboTarget& operator=(const FboTarget&) = delete;

 private:
  template <class F>
  static void load(d3d11gl::EglContextProvider& ctx, F& f, const char* name) {
    f = reinterpret_cast<F>(ctx.getProcAddress(name));
  }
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
};

}  // namespace gltest
