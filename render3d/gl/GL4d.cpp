// The OpenGL view base: the shared context and a view's framebuffer, projection, clear colour,
// and the frame through the CPU into the window.
#include "render3d/gl/GL4d.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/DCHandles.h"
#include "afxui/Wnd.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/GLContextProvider.h"
#include "render3d/gl/GLUqv.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <string>
#include <vector>

// A view's rendering context: its framebuffer (RGBA8 colour, 24-bit depth with 8-bit stencil) on
// the provider's context, and the framebuffer calls, which come from the provider.
struct HGLRC__ {
  d3d11gl::GLContextProvider* provider = nullptr;
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLBINDBUFFERPROC bindBuffer = nullptr;
  // The Direct3D layer shares the context: what it leaves bound or set is undone before a frame.
  PFNGLUSEPROGRAMPROC useProgram = nullptr;
  PFNGLBINDVERTEXARRAYPROC bindVertexArray = nullptr;
  PFNGLCLIPCONTROLPROC clipControl = nullptr;  // GL 4.5; absent on older contexts
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depthStencil = 0;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> frame;  // the last frame read back

  template <class F>
  bool load(F& f, const char* name) {
    f = reinterpret_cast<F>(provider->getProcAddress(name));
    return f != nullptr;
  }

  bool loadAll() {
    return load(genFramebuffers, "glGenFramebuffers") && load(deleteFramebuffers, "glDeleteFramebuffers") &&
           load(bindFramebuffer, "glBindFramebuffer") && load(genRenderbuffers, "glGenRenderbuffers") &&
           load(deleteRenderbuffers, "glDeleteRenderbuffers") && load(bindRenderbuffer, "glBindRenderbuffer") &&
           load(renderbufferStorage, "glRenderbufferStorage") &&
           load(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(checkFramebufferStatus, "glCheckFramebufferStatus") && load(bindBuffer, "glBindBuffer") &&
           load(useProgram, "glUseProgram") && load(bindVertexArray, "glBindVertexArray") &&
           (load(clipControl, "glClipControl") || true);
  }

  // The fixed-function defaults that the Direct3D layer changes: no program or vertex array,
  // depth -1..1 with the usual range, counter-clockwise front faces, filled polygons, no depth
  // clamp or polygon offset, no scissor.
  void undoSharedState() {
    useProgram(0);
    bindVertexArray(0);
    bindBuffer(GL_ARRAY_BUFFER, 0);
    bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (clipControl) clipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    glDepthRange(0.0, 1.0);
    glFrontFace(GL_CCW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_CLAMP);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
  }

  // Storage of w x h for both buffers (kept when the size is the same); the framebuffer is left
  // bound. False when it is not complete.
  bool fit(int w, int h) {
    if (!framebuffer) {
      genFramebuffers(1, &framebuffer);
      genRenderbuffers(1, &colour);
      genRenderbuffers(1, &depthStencil);
    }
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (w != width || h != height) {
      bindRenderbuffer(GL_RENDERBUFFER, colour);
      renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      bindRenderbuffer(GL_RENDERBUFFER, depthStencil);
      renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      bindRenderbuffer(GL_RENDERBUFFER, 0);
      framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
      framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
      width = w;
      height = h;
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }

  // Frees the GL objects while their context is still the current provider's.
  void release() {
    if (framebuffer && provider == d3d11gl::currentProvider() && provider->makeCurrent()) {
      bindFramebuffer(GL_FRAMEBUFFER, 0);
      deleteFramebuffers(1, &framebuffer);
      deleteRenderbuffers(1, &colour);
      deleteRenderbuffers(1, &depthStencil);
    }
    framebuffer = colour = depthStencil = 0;
  }
};

namespace {

// The size to draw a DC in: the DC's own, else the window's client area, else what the view
// has; at least 1 x 1.
void targetSize(HDC hdc, CWnd* window, const HGLRC__* rc, int& w, int& h) {
  w = h = 0;
  if (CDC* dc = CDC::FromHandle(hdc)) {
    w = dc->GetDeviceCaps(HORZRES);
    h = dc->GetDeviceCaps(VERTRES);
  }
  if ((w <= 0 || h <= 0) && window && window->GetSafeHwnd()) {
    CRect client;
    window->GetClientRect(&client);
    w = client.Width();
    h = client.Height();
  }
  if ((w <= 0 || h <= 0) && rc) {
    w = rc->width;
    h = rc->height;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
}

// The renderers that draw on the CPU.
bool softwareRenderer(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software", "software"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}

// An implementation string, or null after a GL error.
const char* glText(GLenum name) {
  while (glGetError() != GL_NO_ERROR) {
  }
  const GLubyte* s = glGetString(name);
  if (glGetError() != GL_NO_ERROR) return nullptr;
  return reinterpret_cast<const char*>(s);
}

}  // namespace

namespace glview {

int paintFrame(HDC hdc, CWnd* window, const void* bgraBottomUp, int width, int height) {
  if (!bgraBottomUp || width <= 0 || height <= 0) return 0;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: the bottom row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const DWORD w = DWORD(width), h = DWORD(height);
  if (CDC::FromHandle(hdc))
    return SetDIBitsToDevice(hdc, 0, 0, w, h, 0, 0, 0, h, bgraBottomUp, &info, DIB_RGB_COLORS) > 0;
  if (!window || !window->GetSafeHwnd()) return 0;
  CClientDC dc(window);
  return dc.SetDIBitsToDevice(0, 0, w, h, 0, 0, 0, h, bgraBottomUp, &info, DIB_RGB_COLORS) > 0;
}

void presentToWindow(HWND window, const void* bgraBottomUp, int width, int height) {
  paintFrame(nullptr, CWnd::FromHandle(window), bgraBottomUp, width, height);
}

}  // namespace glview

CGL4d::CGL4d() = default;

CGL4d::~CGL4d() {
  if (renderContext) killGLCurrentContext();
}

int CGL4d::setWindowPixelFormat(HDC hdc) {
  if (!CDC::FromHandle(hdc)) {
    AfxMessageBox("OpenGL: set pixel format error");
    return 0;
  }
  pixelFormat = 1;
  return 1;
}

int CGL4d::createViewGLContext(HDC hdc) {
  d3d11gl::GLContextProvider* provider = d3d11gl::currentProvider();
  auto rc = std::make_unique<HGLRC__>();
  rc->provider = provider;
  if (!provider || !provider->makeCurrent() || !rc->loadAll()) {
    AfxMessageBox("Create context error");
    return 0;
  }
  renderContext = rc.release();
  int w = 0, h = 0;
  targetSize(hdc, viewWindow, nullptr, w, h);
  if (!renderContext->fit(w, h)) {
    AfxMessageBox("Make current context error");
    return 0;
  }
  renderContext->undoSharedState();
  return 1;
}

int CGL4d::setViewGLContextCurrent(HDC hdc) {
  if (renderContext && renderContext->provider != d3d11gl::currentProvider()) {
    // The shared context was replaced: the framebuffer went with the old one.
    killGLCurrentContext();
  }
  if (!renderContext) return createViewGLContext(hdc);
  int w = 0, h = 0;
  targetSize(hdc, viewWindow, renderContext, w, h);
  if (!renderContext->provider->makeCurrent() || !renderContext->fit(w, h)) {
    AfxMessageBox("Make current context error");
    return 0;
  }
  renderContext->undoSharedState();
  return 1;
}

int CGL4d::killGLCurrentContext() {
  if (renderContext) {
    renderContext->release();
    delete renderContext;
    renderContext = nullptr;
  }
  return 1;
}

int CGL4d::glSwapBuffers(HDC hdc) {
  glFinish();
  HGLRC__* rc = renderContext;
  if (!rc || !rc->framebuffer || !rc->provider->makeCurrent()) return 0;
  rc->frame.resize(size_t(rc->width) * size_t(rc->height) * 4);
  rc->bindFramebuffer(GL_READ_FRAMEBUFFER, rc->framebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  rc->bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, rc->width, rc->height, GL_BGRA, GL_UNSIGNED_BYTE, rc->frame.data());
  rc->bindFramebuffer(GL_FRAMEBUFFER, rc->framebuffer);
  return glview::paintFrame(hdc, viewWindow, rc->frame.data(), rc->width, rc->height);
}

int CGL4d::reshape(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glViewport(0, 0, width, height);
  aspectRatio = static_cast<float>(width) / static_cast<float>(height > 0 ? height : 1);
  gluPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
  glMatrixMode(GL_MODELVIEW);
  viewport[0] = 0;
  viewport[1] = 0;
  viewport[2] = width;
  viewport[3] = height;
  return 1;
}

int CGL4d::setClearColor255(float red, float green, float blue, float alpha) {
  auto unit = [](float v) { return std::clamp(v, 0.0f, 255.0f) / 255.0f; };
  clearColor = CGrgba(unit(red), unit(green), unit(blue), alpha);
  glClearColor(unit(red), unit(green), unit(blue), alpha);
  return 1;
}

int CGL4d::setClearColor() {
  auto byte = [](double v) { return BYTE(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  CColorDialog dialog(RGB(byte(clearColor.red), byte(clearColor.green), byte(clearColor.blue)));
  if (dialog.DoModal() != IDOK) return 0;
  const COLORREF c = dialog.GetColor();
  clearColor = CGrgba(GetRValue(c) / 256.0, GetGValue(c) / 256.0, GetBValue(c) / 256.0, 1.0);
  const auto f = clearColor.toFloats();
  glClearColor(f[0], f[1], f[2], f[3]);
  return 1;
}

int CGL4d::showBitplaneInfo(HDC hdc) {
  if (!setViewGLContextCurrent(hdc)) return 0;
  CString text = CGLUqv::bitplaneText();
  GLint range[2] = {0, 0};
  glGetIntegerv(GL_POINT_SIZE_RANGE, range);
  text.AppendFormat(CString("Point size:%d %d \n"), static_cast<int>(range[0]), static_cast<int>(range[1]));
  AfxMessageBox(text);
  return 1;
}

int CGL4d::showGLImplementInfo(HDC hdc) {
  CString text("GL implementation \n");
  if (!setViewGLContextCurrent(hdc)) return 0;
  const char* vendor = glText(GL_VENDOR);
  if (vendor)
    text.AppendFormat(CString("Vendor: %s \n"), vendor);
  else
    text += "Vendor: Not Available \n";
  const char* renderer = glText(GL_RENDERER);
  if (renderer)
    text.AppendFormat(CString("Renderer: %s \n"), renderer);
  else
    text += "Renderer: Not Available \n";
  const char* version = glText(GL_VERSION);
  if (version)
    text.AppendFormat(CString("Version:%s \n"), version);
  else
    text += "Version: Not Available \n";
  if (const char* extensions = glText(GL_EXTENSIONS)) {
    std::string lines = extensions;
    std::replace(lines.begin(), lines.end(), ' ', '\n');
    text.AppendFormat(CString("GL Extension:\n%s \n"), lines.c_str());
  } else {
    text += "GL extensions:Not Available \n";
  }
  // There is no pixel-format flag to ask: the renderer says whether the GPU draws.
  text += softwareRenderer(renderer ? renderer : "") ? "Not Accelerated (Software) \n" : "Fully Accelerated (ICD)\n";
  AfxMessageBox(text);
  return 1;
}

int CGL4d::mouseLeftButtonDown(int, int) { return 1; }
