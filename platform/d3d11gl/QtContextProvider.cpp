// The Qt context provider: QOpenGLContext::getProcAddress gives the entry points, so the layer
// loads GL the same way on Qt and on EGL.
#include "d3d11gl/QtContextProvider.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace d3d11gl {

// The context and surface of a provider that makes its own. Whether a provider has one of these is
// also what tells the offscreen kind from the kind that borrows a caller's context.
struct QtContextProvider::Owned {
  // Members are destroyed in reverse order, so with the surface declared first the context goes
  // before the surface it was made current on.
  QOffscreenSurface surface;
  QOpenGLContext context;
};

QtContextProvider::QtContextProvider(QOpenGLContext* context, QSurface* surface, GLProfile profile,
                                     bool isWindowSurface)
    : context_(context), surface_(surface), profile_(profile), windowSurface_(isWindowSurface) {}

std::unique_ptr<QtContextProvider> QtContextProvider::createOffscreen(GLProfile profile, std::string* reason) {
  std::string local;
  std::string& why = reason ? *reason : local;
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(profile == GLProfile::Core ? QSurfaceFormat::CoreProfile
                                               : QSurfaceFormat::CompatibilityProfile);
  // Without this option Qt asks for a forward-compatible context, which Mesa makes a core one.
  if (profile == GLProfile::Compatibility) format.setOption(QSurfaceFormat::DeprecatedFunctions);
  // The default constructor is private, so make_unique cannot reach it. From here on an early
  // return destroys the half-made provider together with its Owned.
  std::unique_ptr<QtContextProvider> provider(new QtContextProvider());
  provider->owned_ = std::make_unique<Owned>();
  Owned& o = *provider->owned_;
  o.context.setFormat(format);
  if (!o.context.create()) {
    why = "Qt gives no OpenGL 3.3 context on this platform";
    return nullptr;
  }
  // A successful create may still give another version or profile than the one asked for, so the
  // result is checked. Major times ten plus minor orders the versions: 3.2 gives 32 and is
  // refused, 3.3 gives 33 and 4.0 gives 40, which pass.
  const QSurfaceFormat got = o.context.format();
  if (got.majorVersion() * 10 + got.minorVersion() < 33) {
    why = "Qt's OpenGL context is older than 3.3";
    return nullptr;
  }
  if (profile == GLProfile::Compatibility && got.profile() == QSurfaceFormat::CoreProfile) {
    why = "Qt gives a core OpenGL context where a compatibility one was asked for";
    return nullptr;
  }
  // The surface takes the format the context really got, not the one requested, so that the two
  // match when made current together.
  o.surface.setFormat(got);
  o.surface.create();
  if (!o.surface.isValid()) {
    why = "Qt gives no offscreen surface";
    return nullptr;
  }
  provider->context_ = &o.context;
  provider->surface_ = &o.surface;
  provider->profile_ = profile;
  if (!provider->makeCurrent()) {
    why = "Qt's OpenGL context cannot be made current";
    return nullptr;
  }
  return provider;
}

// Only an owned context is released, and only if it is the current one; a borrowed context, or
// another one that is current on this thread, is left as it is.
QtContextProvider::~QtContextProvider() {
  if (owned_ && QOpenGLContext::currentContext() == &owned_->context) owned_->context.doneCurrent();
}

// Skips the switch when the context is already current, which makes it cheap to call before GL
// work.
bool QtContextProvider::makeCurrent() {
  if (QOpenGLContext::currentContext() == context_) return true;
  return context_->makeCurrent(surface_);
}

void* QtContextProvider::getProcAddress(const char* name) {
  return reinterpret_cast<void*>(context_->getProcAddress(name));
}

bool QtContextProvider::canPresent() const { return !owned_; }

// Asked of Qt each time instead of being stored, because a widget's framebuffer object can be
// replaced, for example when the widget is resized.
unsigned QtContextProvider::presentFramebuffer() const { return context_->defaultFramebufferObject(); }

void QtContextProvider::afterPresent() {
  if (windowSurface_) context_->swapBuffers(surface_);
}

}  // namespace d3d11gl
