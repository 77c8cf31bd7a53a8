// Surfaceless EGL on Mesa: eglGetDisplay(EGL_DEFAULT_DISPLAY) needs a display server, so the
// display comes from the surfaceless platform, and the context is made current without a surface.
#include "d3d11gl/EglContextProvider.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace d3d11gl {

namespace {

// The surfaceless display, initialised once per process. It is never terminated: terminating
// would destroy the contexts of every other provider on the same display.
EGLDisplay surfacelessDisplay(std::string* reason) {
  // These statics keep the outcome of the first call, so later calls return the same display or
  // repeat the same failure text.
  static EGLDisplay display = EGL_NO_DISPLAY;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failure is remembered and not tried again.
    tried = true;
    // Without a display this asks for the client extensions, and the answer can be null, from
    // which no std::string may be built.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const std::string ext = clientExtensions ? clientExtensions : "";
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Both tests are needed: eglGetProcAddress may return a non-null pointer for a function that
    // the implementation does not support.
    if (ext.find("EGL_MESA_platform_surfaceless") == std::string::npos || !getPlatformDisplay) {
      failure = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
    } else {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      EGLint major = 0, minor = 0;
      if (d == EGL_NO_DISPLAY) {
        failure = "no EGL display on the surfaceless platform";
      } else if (!eglInitialize(d, &major, &minor)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", unsigned(eglGetError()));
        failure = std::string("eglInitialize failed on the surfaceless display (error ") + code + ")";
      } else {
        // Stored only after eglInitialize succeeds, so callers never receive an uninitialised
        // display.
        display = d;
      }
    }
  }
  if (display == EGL_NO_DISPLAY && reason) *reason = failure;
  return display;
}

}  // namespace

std::unique_ptr<EglContextProvider> EglContextProvider::create(GLProfile profile, std::string* reason) {
  std::string local;
  // Lets each failure below write its text without testing reason for null.
  std::string& why = reason ? *reason : local;
  EGLDisplay display = surfacelessDisplay(&why);
  if (display == EGL_NO_DISPLAY) return nullptr;
  const char* ext = eglQueryString(display, EGL_EXTENSIONS);
  if (!ext || std::string(ext).find("EGL_KHR_surfaceless_context") == std::string::npos) {
    why = "EGL display has no surfaceless contexts (EGL_KHR_surfaceless_context)";
    return nullptr;
  }
  // Must precede eglCreateContext, which makes a context for the API bound on the calling thread;
  // the default there is OpenGL ES.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    why = "EGL has no desktop OpenGL API";
    return nullptr;
  }
  // Surface type 0 asks for no surface support. Left out, it would default to EGL_WINDOW_BIT and
  // drop configurations that cannot draw to windows.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so count has to be checked as well.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
    why = "EGL has no OpenGL configuration without a surface";
    return nullptr;
  }
  const EGLint mask = profile == GLProfile::Core ? EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT
                                                 : EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, mask, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    why = std::string("EGL gives no OpenGL 3.3 ") +
          (profile == GLProfile::Core ? "core" : "compatibility") + " context";
    return nullptr;
  }
  // The provider owns the context from here on, so if makeCurrent fails, returning null destroys
  // the context through the destructor.
  std::unique_ptr<EglContextProvider> provider(new EglContextProvider(display, context, profile));
  if (!provider->makeCurrent()) {
    why = "the EGL context cannot be made current without a surface";
    return nullptr;
  }
  return provider;
}

EglContextProvider::~EglContextProvider() {
  // A context that is still current is only marked for deletion by eglDestroyContext, so it is
  // released first on this thread.
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
}

bool EglContextProvider::makeCurrent() {
  if (eglGetCurrentContext() == context_) return true;
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

void EglContextProvider::releaseContext() {
  // The comparison leaves another provider's context current if that is the one this thread holds.
  if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* EglContextProvider::getProcAddress(const char* name) {
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace d3d11gl
