// The stimulus window: a frameless, top-most, full-screen QWindow (a plain window surface, not
// a widget, so that the swap goes straight to the screen) with an OpenGL 3.3 core context and
// swap interval 1.
#include "stimulus/d3d/StimOutput.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>
#include <QWindow>

#include <mutex>

struct CStimWindowOutput::Impl {
  QWindow window;
  QOpenGLContext context;
  // The context's thread: it changes hands between the window's thread (the idle sign) and the
  // run thread (the stimuli), so it is looked at and moved only under this lock.
  std::mutex owner;
};

std::unique_ptr<CStimWindowOutput> CStimWindowOutput::create(int screenIndex, std::string* reason) {
  std::string local;
  std::string& why = reason ? *reason : local;
  if (!qGuiApp) {
    why = "no Qt application";
    return nullptr;
  }
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    why = "the Qt platform has no window surfaces for OpenGL";
    return nullptr;
  }
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) {
    why = "no screen";
    return nullptr;
  }
  QScreen* screen = (screenIndex >= 0 && screenIndex < screens.size()) ? screens[screenIndex] : screens.front();
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setSwapInterval(1);
  auto impl = std::make_unique<Impl>();
  impl->window.setSurfaceType(QSurface::OpenGLSurface);
  impl->window.setFormat(format);
  // The keys and the mouse go to the program's own stimulus window below it, which takes the
  // operator's start and stop keys and the responses.
  impl->window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                        Qt::WindowDoesNotAcceptFocus);
  impl->window.setScreen(screen);
  impl->window.setGeometry(screen->geometry());
  impl->window.setWindowStates(Qt::WindowFullScreen);
  impl->window.show();  // not activated: the window takes no focus
  impl->context.setFormat(format);
  impl->context.setScreen(screen);
  if (!impl->context.create()) {
    why = "Qt gives no OpenGL 3.3 window context";
    return nullptr;
  }
  const QSurfaceFormat got = impl->context.format();
  if (got.majorVersion() * 10 + got.minorVersion() < 33) {
    why = "the window's OpenGL context is older than 3.3";
    return nullptr;
  }
  std::unique_ptr<CStimWindowOutput> out(new CStimWindowOutput(std::move(impl)));
  if (!out->makeCurrent()) {
    why = "the window's context cannot be made current";
    return nullptr;
  }
  return out;
}

CStimWindowOutput::CStimWindowOutput(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

CStimWindowOutput::~CStimWindowOutput() {
  if (m_impl->context.thread() == nullptr) m_impl->context.moveToThread(QThread::currentThread());
  if (m_impl->context.thread() == QThread::currentThread()) m_impl->context.doneCurrent();
}

bool CStimWindowOutput::makeCurrent() {
  // Qt aborts the program when a context is made current on a thread it does not belong to. A
  // context without a thread (released after a present) is pulled by the calling thread; one
  // that another thread holds is refused.
  std::lock_guard<std::mutex> lock(m_impl->owner);
  QThread* here = QThread::currentThread();
  QThread* holder = m_impl->context.thread();
  if (holder != here) {
    if (holder != nullptr) return false;
    m_impl->context.moveToThread(here);
  }
  return m_impl->context.makeCurrent(&m_impl->window);
}

void* CStimWindowOutput::getProcAddress(const char* name) {
  return reinterpret_cast<void*>(m_impl->context.getProcAddress(name));
}

unsigned CStimWindowOutput::presentFramebuffer() const { return m_impl->context.defaultFramebufferObject(); }

void CStimWindowOutput::afterPresent() {
  m_impl->context.swapBuffers(&m_impl->window);
  // A frame is complete: the context is let go, so that the next frame may be drawn on another
  // thread (the run thread after the sign, the window's thread after a run).
  std::lock_guard<std::mutex> lock(m_impl->owner);
  if (m_impl->context.thread() != QThread::currentThread()) return;
  m_impl->context.doneCurrent();
  m_impl->context.moveToThread(nullptr);
}

int CStimWindowOutput::width() const {
  return int(m_impl->window.width() * m_impl->window.devicePixelRatio());
}

int CStimWindowOutput::height() const {
  return int(m_impl->window.height() * m_impl->window.devicePixelRatio());
}

void CStimWindowOutput::raise() {
  if (!m_impl->window.isVisible()) m_impl->window.show();
  m_impl->window.raise();
}

void CStimWindowOutput::hide() { m_impl->window.hide(); }

bool CStimWindowOutput::swapIsThrottled() const {
  // Xvfb lists swap control but never waits for a vertical blank. Its screens carry no monitor
  // data (EDID), which every real monitor does; on such a screen frames are timed on the
  // virtual vertical blank.
  const QScreen* screen = m_impl->window.screen();
  if (!screen || m_impl->context.format().swapInterval() < 1) return false;
  return !(screen->manufacturer().isEmpty() && screen->model().isEmpty());
}

void CStimWindowOutput::releaseContext() {
  std::lock_guard<std::mutex> lock(m_impl->owner);
  if (m_impl->context.thread() != QThread::currentThread()) return;
  m_impl->context.doneCurrent();
  m_impl->context.moveToThread(nullptr);
}

bool CStimWindowOutput::moveContextToCurrentThread() { return makeCurrent(); }
