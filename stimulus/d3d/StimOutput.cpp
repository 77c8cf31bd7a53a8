// The headless output: an EGL context of the Direct3D layer with a framebuffer object as its
// screen.
#include "stimulus/d3d/StimOutput.h"

#include "d3d11gl/EglContextProvider.h"

#include <GL/glcorearb.h>

// Stands in for a window by giving presented frames a renderbuffer to land in, and reads them back
// as pixels. The EGL context comes first, because the GL functions are looked up through it and
// the framebuffer and renderbuffer names belong to it. Reading back and tearing down each make
// that context current before they touch those names, and give up if that fails.
struct CStimHeadlessOutput::Impl {
  std::unique_ptr<d3d11gl::EglContextProvider> egl;
  unsigned renderbuffer = 0;
};

namespace {
// A failed lookup stays null through the cast, so callers test the typed pointer before they call
// it.
template <class F>
F proc(d3d11gl::GLContextProvider& p, const char* name) {
  return reinterpret_cast<F>(p.getProcAddress(name));
}
}  // namespace

std::unique_ptr<CStimHeadlessOutput> CStimHeadlessOutput::create(int width, int height, std::string* reason) {
  std::string local;
  // Binding to a local string when the caller passes null lets each failure path write its reason
  // without a test.
  std::string& why = reason ? *reason : local;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    why = "the output size is out of range";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->egl = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Core, &why);
  if (!impl->egl) return nullptr;
  d3d11gl::EglContextProvider& egl = *impl->egl;
  auto genFramebuffers = proc<PFNGLGENFRAMEBUFFERSPROC>(egl, "glGenFramebuffers");
  auto genRenderbuffers = proc<PFNGLGENRENDERBUFFERSPROC>(egl, "glGenRenderbuffers");
  auto bindRenderbuffer = proc<PFNGLBINDRENDERBUFFERPROC>(egl, "glBindRenderbuffer");
  auto renderbufferStorage = proc<PFNGLRENDERBUFFERSTORAGEPROC>(egl, "glRenderbufferStorage");
  auto bindFramebuffer = proc<PFNGLBINDFRAMEBUFFERPROC>(egl, "glBindFramebuffer");
  auto framebufferRenderbuffer = proc<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(egl, "glFramebufferRenderbuffer");
  auto checkStatus = proc<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(egl, "glCheckFramebufferStatus");
  if (!genFramebuffers || !genRenderbuffers || !bindRenderbuffer || !renderbufferStorage || !bindFramebuffer ||
      !framebufferRenderbuffer || !checkStatus) {
    why = "the context lacks framebuffer objects";
    return nullptr;
  }
  GLuint fbo = 0, rb = 0;
  genFramebuffers(1, &fbo);
  genRenderbuffers(1, &rb);
  bindRenderbuffer(GL_RENDERBUFFER, rb);
  renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  bindFramebuffer(GL_FRAMEBUFFER, fbo);
  framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
  // Must be read while fbo is still bound; after the unbind below, the answer would concern
  // framebuffer 0.
  const GLenum status = checkStatus(GL_FRAMEBUFFER);
  bindFramebuffer(GL_FRAMEBUFFER, 0);
  impl->renderbuffer = rb;
  // From here the output object owns the context and both GL names, so the return for an
  // incomplete framebuffer also deletes them through the destructor.
  std::unique_ptr<CStimHeadlessOutput> out(new CStimHeadlessOutput(std::move(impl), width, height));
  out->m_fbo = fbo;
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    why = "the output framebuffer is incomplete";
    return nullptr;
  }
  return out;
}

CStimHeadlessOutput::CStimHeadlessOutput(std::unique_ptr<Impl> impl, int width, int height)
    : m_impl(std::move(impl)), m_width(width), m_height(height) {}

CStimHeadlessOutput::~CStimHeadlessOutput() {
  d3d11gl::EglContextProvider& egl = *m_impl->egl;
  // Without its own context current, the deletes would act on whichever context is, where the same
  // numbers may name other objects.
  if (!egl.makeCurrent()) return;
  if (auto del = proc<PFNGLDELETEFRAMEBUFFERSPROC>(egl, "glDeleteFramebuffers")) del(1, &m_fbo);
  if (auto del = proc<PFNGLDELETERENDERBUFFERSPROC>(egl, "glDeleteRenderbuffers")) del(1, &m_impl->renderbuffer);
}

bool CStimHeadlessOutput::makeCurrent() { return m_impl->egl->makeCurrent(); }

void CStimHeadlessOutput::releaseContext() { m_impl->egl->releaseContext(); }

void* CStimHeadlessOutput::getProcAddress(const char* name) { return m_impl->egl->getProcAddress(name); }

std::vector<uint8_t> CStimHeadlessOutput::screenPixels() {
  std::vector<uint8_t> out;
  d3d11gl::EglContextProvider& egl = *m_impl->egl;
  // An empty vector tells the caller that nothing could be read.
  if (!egl.makeCurrent()) return out;
  auto bindFramebuffer = proc<PFNGLBINDFRAMEBUFFERPROC>(egl, "glBindFramebuffer");
  auto readPixels = proc<PFNGLREADPIXELSPROC>(egl, "glReadPixels");
  auto pixelStorei = proc<PFNGLPIXELSTOREIPROC>(egl, "glPixelStorei");
  auto readBuffer = proc<PFNGLREADBUFFERPROC>(egl, "glReadBuffer");
  auto bindBuffer = proc<PFNGLBINDBUFFERPROC>(egl, "glBindBuffer");
  if (!bindFramebuffer || !readPixels || !pixelStorei || !readBuffer || !bindBuffer) return out;
  const size_t rowBytes = size_t(m_width) * 4;
  std::vector<uint8_t> rows(rowBytes * size_t(m_height));
  bindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
  readBuffer(GL_COLOR_ATTACHMENT0);
  // With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer
  // instead of writing to rows.
  bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Alignment 1 and row length 0 pack the rows without gaps, which the rowBytes arithmetic below
  // relies on.
  pixelStorei(GL_PACK_ALIGNMENT, 1);
  pixelStorei(GL_PACK_ROW_LENGTH, 0);
  readPixels(0, 0, m_width, m_height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's first row is the bottom one.
  out.resize(rows.size());
  // With a height of 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
  for (int y = 0; y < m_height; ++y)
    std::copy_n(rows.data() + size_t(m_height - 1 - y) * rowBytes, rowBytes, out.data() + size_t(y) * rowBytes);
  return out;
}
