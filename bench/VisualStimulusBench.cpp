// Two visual stimulus frames through the presenter on the headless output (llvmpipe, no
// vertical-blank wait), each against a raw QPainter/OpenGL peer in the same run:
// - a Safe text frame: the language kind draws its word on the back buffer and presents, over
//   the frame before or after an interval fill;
//   peer: QPainter fills a 1080p image and draws the same text, glTexSubImage2D, blit, glFinish;
// - 400 x 400 colour noise: the random-pixel kind makes the noise image and puts it on a surface
//   whose context upload follows (the noise's rectangle stated as drawn, as its preparation
//   does); peer: the same generator into a 400 x 400 buffer and one glTexSubImage2D of it,
//   glFinish.
#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/RandomPixel.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"

#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"

#include <GL/glcorearb.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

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
constexpr int kWarmup = 10;
constexpr int kFrames = 200;

using framestats::Clock;
using framestats::ms;
using framestats::Stats;
using framestats::stats;

template <class F>
F gl(CStimHeadlessOutput& o, const char* name) {
  return reinterpret_cast<F>(o.getProcAddress(name));
}

// A texture the peer uploads into and blits to the output.
struct PeerTexture {
  PeerTexture(CStimHeadlessOutput& o, int w, int h) : o(o), w(w), h(h) {
    o.makeCurrent();
    gl<PFNGLGENTEXTURESPROC>(o, "glGenTextures")(1, &texture);
    gl<PFNGLBINDTEXTUREPROC>(o, "glBindTexture")(GL_TEXTURE_2D, texture);
    gl<PFNGLTEXIMAGE2DPROC>(o, "glTexImage2D")(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    gl<PFNGLGENFRAMEBUFFERSPROC>(o, "glGenFramebuffers")(1, &fbo);
  }
  ~PeerTexture() {
    gl<PFNGLDELETEFRAMEBUFFERSPROC>(o, "glDeleteFramebuffers")(1, &fbo);
    gl<PFNGLDELETETEXTURESPROC>(o, "glDeleteTextures")(1, &texture);
  }
  void show(const void* pixels, int x, int y) {
    gl<PFNGLBINDBUFFERPROC>(o, "glBindBuffer")(GL_PIXEL_UNPACK_BUFFER, 0);
    gl<PFNGLPIXELSTOREIPROC>(o, "glPixelStorei")(GL_UNPACK_ALIGNMENT, 4);
    gl<PFNGLPIXELSTOREIPROC>(o, "glPixelStorei")(GL_UNPACK_ROW_LENGTH, 0);
    gl<PFNGLBINDTEXTUREPROC>(o, "glBindTexture")(GL_TEXTURE_2D, texture);
    gl<PFNGLTEXSUBIMAGE2DPROC>(o, "glTexSubImage2D")(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    auto bind = gl<PFNGLBINDFRAMEBUFFERPROC>(o, "glBindFramebuffer");
    bind(GL_DRAW_FRAMEBUFFER, o.presentFramebuffer());
    bind(GL_READ_FRAMEBUFFER, fbo);
    gl<PFNGLFRAMEBUFFERTEXTURE2DPROC>(o, "glFramebufferTexture2D")(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                                    GL_TEXTURE_2D, texture, 0);
    gl<PFNGLDISABLEPROC>(o, "glDisable")(GL_SCISSOR_TEST);
    gl<PFNGLBLITFRAMEBUFFERPROC>(o, "glBlitFramebuffer")(0, 0, w, h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                                                         GL_NEAREST);
    bind(GL_READ_FRAMEBUFFER, 0);
    gl<PFNGLFINISHPROC>(o, "glFinish")();
  }
  CStimHeadlessOutput& o;
  int w, h;
  GLuint texture = 0, fbo = 0;
};

struct Presenter {
  explicit Presenter(CStimHeadlessOutput& output) {
    d3d11gl::setCurrentProvider(&output);
    window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth, kHeight,
                    nullptr, 0);
    presenter.setFlipClock(&noVBlank);
    ok = presenter.initStimStandard(nullptr, &window, true) == S_OK;
    CStimParaqvVisual::setStaticD3Dstimqv(&presenter);
  }
  ~Presenter() {
    CStimParaqvVisual::setStaticD3Dstimqv(nullptr);
    presenter.cleanStimStandard();
    d3d11gl::setCurrentProvider(nullptr);
  }
  CWnd window;
  CSwapFlipClock noVBlank;
  CD3Dstimqv presenter;
  bool ok = false;
};

// With afterFill, each frame follows an interval (the back buffer filled with the background
// and presented, not timed), as in a run; otherwise each frame draws over the one before.
std::vector<double> safeTextFrames(CStimHeadlessOutput& output, bool afterFill) {
  std::vector<double> times;
  Presenter p(output);
  if (!p.ok) return times;
  CStimParaqvVisualqvLanguageqv item;
  if (item.stimPreparation(3) != 1) return times;
  CStimPara8Stim::setRTNextWaitTime(0);
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    DWORD onset = 0;
    if (afterFill && (p.presenter.fillDDBacksurface(item.m_crStimBkgrnd, nullptr) != 1 ||
                      p.presenter._06present() != S_OK))
      return {};
    const auto start = Clock::now();
    if (item.sendStim(onset) != 1) return {};
    if (i >= kWarmup) times.push_back(ms(start, Clock::now()));
  }
  return times;
}

std::vector<double> peerTextFrames(CStimHeadlessOutput& output) {
  std::vector<double> times;
  PeerTexture t(output, kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(66);
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto start = Clock::now();
    {
      QPainter painter(&image);
      painter.fillRect(image.rect(), Qt::black);
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Dorrimel"));
    }
    t.show(image.constBits(), 0, 0);
    if (i >= kWarmup) times.push_back(ms(start, Clock::now()));
  }
  return times;
}

std::vector<double> noiseFrames(CStimHeadlessOutput& output) {
  std::vector<double> times;
  Presenter p(output);
  if (!p.ok) return times;
  CStimParaqvVisualqvRdmPixelqv item;
  item.m_nLeft = (kWidth - 400) / 2;
  item.m_nTop = (kHeight - 400) / 2;
  CD3DSurfaceStimqv* surface = p.presenter.getOffScreenSurface(0, 0);
  if (!surface) return times;
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto start = Clock::now();
    CDC* dc = surface->getDC(1, 1);
    if (!dc) return {};
    item.drawColorNoise(dc);
    // As the kind's preparation does: only the noise's rectangle is given as drawn.
    const RECT drawn = item.noiseRect(dc);
    surface->releaseDC(&drawn);
    p.presenter.immediateContext()->Flush();
    if (i >= kWarmup) times.push_back(ms(start, Clock::now()));
  }
  return times;
}

std::vector<double> peerNoiseFrames(CStimHeadlessOutput& output) {
  std::vector<double> times;
  PeerTexture t(output, 400, 400);
  std::vector<uint32_t> pixels(400 * 400);
  uint32_t state = 1;
  auto next = [&] {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFFu;
  };
  for (int i = 0; i < kWarmup + kFrames; ++i) {
    const auto start = Clock::now();
    for (uint32_t& px : pixels) {
      const uint32_t r = next() >> 7, g = next() >> 7, b = next() >> 7;
      px = 0xFF000000u | r << 16 | g << 8 | b;
    }
    t.show(pixels.data(), (kWidth - 400) / 2, (kHeight - 400) / 2);
    if (i >= kWarmup) times.push_back(ms(start, Clock::now()));
  }
  return times;
}

void report(const char* what, const std::vector<double>& ours, const std::vector<double>& peer, double goal,
            const char* peerText) {
  const Stats a = stats(ours), b = stats(peer);
  std::printf("%s, %d frames\n", what, kFrames);
  std::printf("  visual_stimulus:  median %.3f ms, p99 %.3f ms (goal < %.0f ms: %s)\n", a.median, a.p99, goal,
              a.median < goal ? "met" : "not met");
  std::printf("  peer:             median %.3f ms, p99 %.3f ms (%s)\n", b.median, b.p99, peerText);
  std::printf("  ratio ours / peer: %.2f\n", a.median / b.median);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::string reason;
  auto output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
  if (!output) {
    std::printf("visual stimulus bench skipped: no OpenGL context (%s)\n", reason.c_str());
    return 0;
  }
  const std::vector<double> text = safeTextFrames(*output, false);
  const std::vector<double> textAfterFill = safeTextFrames(*output, true);
  const std::vector<double> textPeer = peerTextFrames(*output);
  const std::vector<double> noise = noiseFrames(*output);
  const std::vector<double> noisePeer = peerNoiseFrames(*output);
  if (text.empty() || textAfterFill.empty() || textPeer.empty() || noise.empty() || noisePeer.empty()) {
    std::printf("visual stimulus bench failed\n");
    return 1;
  }
  report("1080p Safe text frame (back-buffer text + present + glFinish, no vertical blank)", text, textPeer, 8.0,
         "QPainter text + glTexSubImage2D + blit + glFinish");
  report("1080p Safe text frame after an interval fill (as in a run)", textAfterFill, textPeer, 8.0,
         "QPainter text + glTexSubImage2D + blit + glFinish");
  report("400 x 400 colour noise (noise image + surface upload)", noise, noisePeer, 2.0,
         "noise buffer + one glTexSubImage2D + glFinish");
  return 0;
}
