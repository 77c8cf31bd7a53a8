// A 1080p Fast stimulus frame through the presenter on the headless output (llvmpipe, no
// vertical-blank wait): fill a surface through its DC, upload it at releaseDC, copy it to the
// back buffer and present (with glFinish). The peer is the same image through raw OpenGL in the
// same run: a CPU fill, glTexSubImage2D and a full-screen textured quad, then glFinish.
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"

#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"

#include <GL/glcorearb.h>

#include <QApplication>

#include "FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Warm-up frames are drawn like the others but not recorded: each run makes 210 frames and returns
// 200 times.
constexpr int kWarmup = 10;
constexpr int kFrames = 200;

using framestats::Clock;
using framestats::ms;
using framestats::Stats;
using framestats::stats;

// The presenter's frames; with prepared, the surface is drawn once before and each frame is only
// the copy and the present (the Fast path at stimulus time).
std::vector<double> presenterFrames(CStimHeadlessOutput& output, bool prepared) {
  // An empty result means failure, and main tests for it. The output becomes the current provider
  // before the presenter is created and initialised.
  std::vector<double> times;
  d3d11gl::setCurrentProvider(&output);
  CWnd window;
  window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth, kHeight,
                  nullptr, 0);
  // Declared before the presenter, which is given its address, so it is destroyed after the
  // presenter.
  CSwapFlipClock noVBlank;
  CD3Dstimqv presenter;
  presenter.setFlipClock(&noVBlank);
  int w = 0, h = 0;
  // A back buffer of another size would make the times incomparable with the raw OpenGL frames, so
  // it counts as a failure.
  if (presenter.initStimStandard(nullptr, &window, true) != S_OK || !presenter.getPresntSize(&w, &h) ||
      w != kWidth || h != kHeight)
    return times;
  CD3DSurfaceStimqv* surface = presenter.getOffScreenSurface(0, 0);
  // The red value expected on the screen at the end. A prepared surface keeps 7; otherwise it is
  // that of the last frame, (10 + 200 - 1) & 0xFF = 209.
  const int last = prepared ? 7 : (kWarmup + kFrames - 1) & 0xFF;
  if (prepared) {
    CDC* dc = surface->getDC(1, 1);
    if (!dc) return {};
    dc->FillSolidRect(0, 0, kWidth, kHeight, RGB(last, 64, 128));
    surface->releaseDC();
  }
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto start = Clock::now();
    if (!prepared) {
      // Each getDC is paired with a releaseDC before the copy, because the upload happens at the
      // release. Red changes with the frame number, so the final check can tell the last frame
      // from the one before it.
      CDC* dc = surface->getDC(1, 1);
      if (!dc) return {};
      dc->FillSolidRect(0, 0, kWidth, kHeight, RGB(i & 0xFF, 64, 128));
      surface->releaseDC();
    }
    presenter.blitOffScrnSurfce2DDVS(surface);
    if (presenter._06present() != S_OK) return {};
    if (i >= kWarmup) times.push_back(ms(start, Clock::now()));
  }
  // The timing counts only if the last frame is really on the output.
  const std::vector<uint8_t> screen = output.screenPixels();
  // Byte offset of the middle pixel at four bytes each: (540 * 1920 + 960) * 4 = 4151040. The
  // bytes are compared as blue, green, red, so RGB(209, 64, 128) must read 128, 64, 209.
  const size_t centre = (size_t(kHeight / 2) * kWidth + kWidth / 2) * 4;
  if (screen.size() < centre + 4 || screen[centre] != 128 || screen[centre + 1] != 64 || screen[centre + 2] != last) {
    if (screen.size() >= centre + 4)
      std::printf("last frame not shown: %d %d %d %d\n", screen[centre], screen[centre + 1], screen[centre + 2], screen[centre + 3]);
    return {};
  }
  // The presenter is cleaned up while its provider is still the current one.
  presenter.cleanStimStandard();
  d3d11gl::setCurrentProvider(nullptr);
  return times;
}

// Looks an OpenGL function up by name. The cast is unchecked, so F must be the pointer type that
// belongs to that name. The frame loop uses pointers fetched beforehand, which keeps the lookups
// out of the times.
template <class F>
F gl(CStimHeadlessOutput& o, const char* name) {
  return reinterpret_cast<F>(o.getProcAddress(name));
}

// The compile status is not read here. A shader that failed to compile makes the link fail, and
// rawGlFrames tests the link status.
GLuint shader(CStimHeadlessOutput& o, GLenum kind, const char* source) {
  const GLuint s = gl<PFNGLCREATESHADERPROC>(o, "glCreateShader")(kind);
  gl<PFNGLSHADERSOURCEPROC>(o, "glShaderSource")(s, 1, &source, nullptr);
  gl<PFNGLCOMPILESHADERPROC>(o, "glCompileShader")(s);
  return s;
}

// With quad false the image goes to the screen by glBlitFramebuffer instead of a textured quad.
std::vector<double> rawGlFrames(CStimHeadlessOutput& o, bool quad) {
  std::vector<double> times;
  if (!o.makeCurrent()) return times;
  // The quad needs no vertex buffer: the corners come from the vertex number. Numbers 0 to 3 give
  // (-1,-1), (1,-1), (-1,1) and (1,1), which as a triangle strip cover the whole viewport, and uv
  // runs from 0 to 1 across it.
  const char* vs =
      "#version 330 core\nout vec2 uv;\nvoid main() {\n  vec2 p = vec2((gl_VertexID & 1) * 2 - 1, (gl_VertexID >> 1) * 2 - 1);\n"
      "  uv = p * 0.5 + 0.5;\n  gl_Position = vec4(p, 0.0, 1.0);\n}\n";
  const char* fs =
      "#version 330 core\nin vec2 uv;\nuniform sampler2D image;\nout vec4 colour;\n"
      "void main() { colour = texture(image, uv); }\n";
  const GLuint program = gl<PFNGLCREATEPROGRAMPROC>(o, "glCreateProgram")();
  gl<PFNGLATTACHSHADERPROC>(o, "glAttachShader")(program, shader(o, GL_VERTEX_SHADER, vs));
  gl<PFNGLATTACHSHADERPROC>(o, "glAttachShader")(program, shader(o, GL_FRAGMENT_SHADER, fs));
  gl<PFNGLLINKPROGRAMPROC>(o, "glLinkProgram")(program);
  GLint linked = 0;
  gl<PFNGLGETPROGRAMIVPROC>(o, "glGetProgramiv")(program, GL_LINK_STATUS, &linked);
  if (!linked) return times;
  // The vertex array stays empty, but a core profile context refuses to draw unless one is bound.
  GLuint vao = 0, texture = 0;
  gl<PFNGLGENVERTEXARRAYSPROC>(o, "glGenVertexArrays")(1, &vao);
  gl<PFNGLGENTEXTURESPROC>(o, "glGenTextures")(1, &texture);
  auto bindTexture = gl<PFNGLBINDTEXTUREPROC>(o, "glBindTexture");
  auto texParameteri = gl<PFNGLTEXPARAMETERIPROC>(o, "glTexParameteri");
  auto texImage = gl<PFNGLTEXIMAGE2DPROC>(o, "glTexImage2D");
  auto texSubImage = gl<PFNGLTEXSUBIMAGE2DPROC>(o, "glTexSubImage2D");
  auto activeTexture = gl<PFNGLACTIVETEXTUREPROC>(o, "glActiveTexture");
  auto bindFramebuffer = gl<PFNGLBINDFRAMEBUFFERPROC>(o, "glBindFramebuffer");
  auto viewport = gl<PFNGLVIEWPORTPROC>(o, "glViewport");
  auto useProgram = gl<PFNGLUSEPROGRAMPROC>(o, "glUseProgram");
  auto bindVertexArray = gl<PFNGLBINDVERTEXARRAYPROC>(o, "glBindVertexArray");
  auto drawArrays = gl<PFNGLDRAWARRAYSPROC>(o, "glDrawArrays");
  auto finish = gl<PFNGLFINISHPROC>(o, "glFinish");
  auto pixelStorei = gl<PFNGLPIXELSTOREIPROC>(o, "glPixelStorei");
  auto bindBuffer = gl<PFNGLBINDBUFFERPROC>(o, "glBindBuffer");
  auto disable = gl<PFNGLDISABLEPROC>(o, "glDisable");
  activeTexture(GL_TEXTURE0);
  bindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter expects mipmaps. This texture has one level only, so without this
  // setting it would be incomplete and would not sample the image.
  texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The null pointer only reserves the storage; each frame then replaces the contents without
  // allocating again.
  texImage(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  GLuint readFbo = 0;
  gl<PFNGLGENFRAMEBUFFERSPROC>(o, "glGenFramebuffers")(1, &readFbo);
  auto framebufferTexture = gl<PFNGLFRAMEBUFFERTEXTURE2DPROC>(o, "glFramebufferTexture2D");
  auto blit = gl<PFNGLBLITFRAMEBUFFERPROC>(o, "glBlitFramebuffer");
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto start = Clock::now();
    // As a little-endian word, 0xAARRGGBB lies in memory as blue, green, red, alpha, which is what
    // GL_BGRA with unsigned bytes reads. Frame 10 gives 0xFF0A4080, the colour the presenter's
    // surface gets for the same frame.
    std::fill(pixels.begin(), pixels.end(), 0xFF000000u | uint32_t(i & 0xFF) << 16 | 64u << 8 | 128u);
    // The presenter used this output earlier, so the state that matters is set in each frame. With
    // an unpack buffer bound, the pixel pointer would be taken as an offset into it, and a
    // leftover row length would skew the rows.
    bindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    pixelStorei(GL_UNPACK_ALIGNMENT, 4);
    pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    bindTexture(GL_TEXTURE_2D, texture);
    texSubImage(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    bindFramebuffer(GL_DRAW_FRAMEBUFFER, o.presentFramebuffer());
    // The scissor test would clip the blit as well as the quad; blending and depth testing affect
    // only the quad.
    disable(GL_SCISSOR_TEST);
    disable(GL_BLEND);
    disable(GL_DEPTH_TEST);
    if (quad) {
      viewport(0, 0, kWidth, kHeight);
      useProgram(program);
      bindVertexArray(vao);
      drawArrays(GL_TRIANGLE_STRIP, 0, 4);
    } else {
      // A blit reads from a framebuffer, not from a texture, so the texture is attached to one.
      // Both rectangles have the same size, so pixels are copied one to one.
      bindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
      framebufferTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
      blit(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    // Waits until the drawing is complete. Without it the time would cover little more than
    // queueing the commands.
    finish();
    if (i >= kWarmup) times.push_back(ms(start, Clock::now()));
  }
  gl<PFNGLDELETEFRAMEBUFFERSPROC>(o, "glDeleteFramebuffers")(1, &readFbo);
  gl<PFNGLDELETETEXTURESPROC>(o, "glDeleteTextures")(1, &texture);
  gl<PFNGLDELETEVERTEXARRAYSPROC>(o, "glDeleteVertexArrays")(1, &vao);
  gl<PFNGLDELETEPROGRAMPROC>(o, "glDeleteProgram")(program);
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::string reason;
  auto output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
  if (!output) {
    std::printf("stimulus present bench skipped: no OpenGL context (%s)\n", reason.c_str());
    // A machine without an OpenGL context counts as skipped, with exit code 0; a run that fails
    // returns 1.
    return 0;
  }
  // The four runs follow one another on the same output, so their medians can be compared
  // directly.
  const std::vector<double> ours = presenterFrames(*output, false);
  const std::vector<double> fast = presenterFrames(*output, true);
  const std::vector<double> peer = rawGlFrames(*output, true);
  const std::vector<double> peerBlit = rawGlFrames(*output, false);
  if (ours.empty() || fast.empty() || peer.empty() || peerBlit.empty()) {
    std::printf("stimulus present bench failed: %s\n", ours.empty() ? "presenter" : "raw OpenGL peer");
    return 1;
  }
  const Stats a = stats(ours), b = stats(peer), c = stats(peerBlit), f = stats(fast);
  std::printf("1080p Fast frame, %d frames (fill + upload + copy + present + glFinish, no vertical blank)\n", kFrames);
  std::printf("  presenter:          median %.3f ms, p99 %.3f ms (goal < 2 ms: %s)\n", a.median, a.p99,
              a.median < 2.0 ? "met" : "not met");
  std::printf("  prepared surface:   median %.3f ms, p99 %.3f ms (copy + present + glFinish only)\n", f.median,
              f.p99);
  std::printf("  raw OpenGL peer:    median %.3f ms, p99 %.3f ms (fill + glTexSubImage2D + quad + glFinish)\n",
              b.median, b.p99);
  std::printf("  raw OpenGL, blit:    median %.3f ms, p99 %.3f ms (fill + glTexSubImage2D + glBlitFramebuffer)\n",
              c.median, c.p99);
  // Above 1 the presenter is slower than the peer: medians of 1.5 ms and 1.0 ms print 1.50.
  std::printf("  ratio presenter / peer: %.2f (quad), %.2f (blit)\n", a.median / b.median, a.median / c.median);
  return 0;
}
