// Where the Direct3D layer gets its OpenGL context: a Qt context in the program, a surfaceless
// EGL context in the tests. The layer makes every GL call through the provider's context.
#pragma once

#include <string>

namespace d3d11gl {

enum class GLProfile { Core, Compatibility };

class GLContextProvider {
 public:
  virtual ~GLContextProvider() = default;
  // Makes the context current on the calling thread; false when that fails.
  virtual bool makeCurrent() = 0;
  // A GL entry point of the current context, or null.
  virtual void* getProcAddress(const char* name) = 0;
  // True when Present has a framebuffer to show the frame in; false (surfaceless) keeps the
  // frame in the back buffer only, for read-back.
  virtual bool canPresent() const = 0;
  // The GL framebuffer name that Present blits into (Qt widgets draw into their own).
  virtual unsigned presentFramebuffer() const = 0;
  // Called after Present's blit: swaps a window surface's buffers; nothing for a widget.
  virtual void afterPresent() {}
  // Lets the context go when the calling thread holds it, so that another thread (a run thread
  // after the preparations) can make it current; nothing for a context that is not held.
  virtual void releaseContext() {}
  virtual GLProfile profile() const = 0;
};

}  // namespace d3d11gl
