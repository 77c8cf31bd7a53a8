// Frames of the volume renderers on the software renderer, and the pick ray walk.
//
//   volume_render_bench [--frames=N] [--sizes=128,256]
//
// A bright ball (radius 0.4 of the cube, grey 2000 in the window 1 .. 4095, so its shell and its
// inside are all drawn) in a cube of 128^3 and of 256^3 voxels, lit by one directional light and
// seen whole from an oblique orthographic view into an 800 x 600 target on a compatibility EGL
// context. Each OpenGL module's full drawing is timed in immediate mode, clear to glFinish, as
// the median and the best of N frames after one unmeasured frame:
//   - X: the gradient-normal cloud (its normal field is built first and timed on its own),
//   - point: the position-normal cloud,
//   - raw: the grey-level cloud,
//   - S: the cloud whose gradient normals are computed while it is drawn;
// and the X cloud again from one vertex buffer (position, normal and colour interleaved, one
// glDrawArrays of GL_POINTS, the same material and light), its frames taking turns with the
// immediate ones. The goal for the vertex buffer is at least 1.4x the frame rate of immediate
// mode; the two images are compared pixel by pixel so that the faster path is known to draw the
// same thing. Then the Direct3D renderer's show of the same cloud (gathered per show into one
// vertex buffer) on an engine of its own.
// The pick pass walks the ray through the middle pixel (a hit on the ball) and through a pixel
// beside the ball (a miss that crosses the grid) at 256^3: goal under 100 ms.
// Without an EGL display the program says why and exits 0.
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/EglContextProvider.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/mri_render_3d_volume_d3d/VlmRndFace.h"
#include "render3d/mri_render_3d_volume_d3d/VlmRndMXFast.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2MKMk.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Picking.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Raw.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2S.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2X.h"
#include "render3d/mri_render_3d_volume_gl/VlmRndCloud.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800, kHeight = 600;
constexpr double kVboGoal = 1.4, kPickGoalMs = 100.0;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Timing {
  double median = 0, best = 0;
};

Timing summarise(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  const size_t n = t.size();
  return {n % 2 ? t[n / 2] : 0.5 * (t[n / 2 - 1] + t[n / 2]), t.front()};
}

// The renderers with the procedures timed here opened up.
class XRenderer : public CVlmRnd3XSelect {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd2XMkMk::drawXAll;
};
class PointRenderer : public CVlmRnd3Select {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd2MKMk::drawMAll;
};
class RawRenderer : public CVlmRnd3RSelect {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd2RMkMk::drawRRawColorAll;
};
class SRenderer : public CVlmRnd3SSelect {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd3SMkMk::drawSAll;
};
class PickRenderer : public CVlmRnd2Picking {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd2Picking::pickAll;
};

// The GL entry points past 1.1, from the context.
struct GlExt {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;

  // The name of the first entry point missing, or empty.
  std::string load(d3d11gl::GLContextProvider& p) {
    const char* missing = nullptr;
    auto get = [&](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(p.getProcAddress(name));
      if (!f && !missing) missing = name;
    };
    get(GenFramebuffers, "glGenFramebuffers");
    get(BindFramebuffer, "glBindFramebuffer");
    get(DeleteFramebuffers, "glDeleteFramebuffers");
    get(CheckFramebufferStatus, "glCheckFramebufferStatus");
    get(GenRenderbuffers, "glGenRenderbuffers");
    get(BindRenderbuffer, "glBindRenderbuffer");
    get(DeleteRenderbuffers, "glDeleteRenderbuffers");
    get(RenderbufferStorage, "glRenderbufferStorage");
    get(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    get(GenBuffers, "glGenBuffers");
    get(BindBuffer, "glBindBuffer");
    get(BufferData, "glBufferData");
    get(DeleteBuffers, "glDeleteBuffers");
    return missing ? missing : "";
  }
};

// An RGBA8 target with depth, bound for drawing and reading.
class Target {
 public:
  explicit Target(GlExt& gl) : gl_(gl) {
    gl.GenFramebuffers(1, &fb_);
    gl.GenRenderbuffers(2, rb_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    gl.BindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fb_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    complete_ = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, kWidth, kHeight);
  }
  ~Target() {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.DeleteRenderbuffers(2, rb_);
    gl_.DeleteFramebuffers(1, &fb_);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool complete() const { return complete_; }
  static void clear() {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  static std::vector<unsigned char> read() {
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

 private:
  GlExt& gl_;
  GLuint fb_ = 0, rb_[2] = {0, 0};
  bool complete_ = false;
};

// The whole cube of n voxels a side (voxel (i, j, k) at (i, j, k)) seen obliquely, one light
// from the viewer's side, normals normalised by GL (neither kind of cloud has unit normals).
void setView(int n) {
  const double c = 0.5 * (n - 1), half = 0.9 * n, aspect = double(kWidth) / kHeight;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-half * aspect, half * aspect, -half, half, -2.0 * n, 2.0 * n);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float ambient[4] = {0.1f, 0.1f, 0.1f, 1}, white[4] = {1, 1, 1, 1}, towardsViewer[4] = {0.3f, 0.4f, 1, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);  // in eye coordinates, before the rotation
  glRotated(25, 1, 0, 0);
  glRotated(-35, 0, 1, 0);
  glTranslated(-c, -c, -c);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_DITHER);
}

// A cube of n^3 voxels holding a ball of grey 2000 (radius 0.4 n) on grey 0, below the window.
void fillBall(CAnaDataqv& v, INT64 n) {
  const double c = 0.5 * double(n - 1), r2 = 0.16 * double(n) * double(n);
  volgltest::fillVolume(v, n, n, n, [&](INT64 x, INT64 y, INT64 z) {
    const double dx = double(x) - c, dy = double(y) - c, dz = double(z) - c;
    return static_cast<unsigned short>(dx * dx + dy * dy + dz * dz <= r2 ? 2000 : 0);
  });
  v.visibleMin3D = 1;
  v.brightness3D = 0.5;
  v.colorBasic = 0x00D0D0D0;
}

// The X cloud as drawXAll emits it, interleaved for one vertex buffer.
struct CloudVertex {
  float position[3], normal[3];
  unsigned char colour[4];
};

std::vector<CloudVertex> xCloudVertices(const XRenderer& r, const float colour[4]) {
  unsigned char rgba[4];
  for (int k = 0; k < 4; ++k) rgba[k] = static_cast<unsigned char>(std::lround(std::clamp(colour[k], 0.0f, 1.0f) * 255));
  std::vector<CloudVertex> out;
  vlmrnd::walkWindow(r, 1, 1, [&](WORD, INT64 x, INT64 y, INT64 z, INT64 i) {
    const double* n = r.normalField + 3 * i;
    out.push_back({{float(r.coordX[x]), float(r.coordY[y]), float(r.coordZ[z])},
                   {float(n[0]), float(n[1]), float(n[2])},
                   {rgba[0], rgba[1], rgba[2], rgba[3]}});
  });
  return out;
}

// The median and best of `frames` frames of each drawing, clear to glFinish, after one
// unmeasured frame each, the drawings taking turns frame by frame; each image gets its drawing's
// last frame. False when a drawing refuses.
bool timeFrames(int frames, const std::vector<std::function<int()>>& draws, const std::vector<Timing*>& times,
                const std::vector<std::vector<unsigned char>*>& images) {
  std::vector<std::vector<double>> ms(draws.size());
  for (int f = 0; f <= frames; ++f)
    for (size_t d = 0; d < draws.size(); ++d) {
      const auto start = Clock::now();
      Target::clear();
      if (!draws[d]()) return false;
      glFinish();
      if (f > 0) ms[d].push_back(msSince(start));
      if (f == frames) *images[d] = Target::read();
    }
  for (size_t d = 0; d < draws.size(); ++d) *times[d] = summarise(ms[d]);
  return true;
}

size_t litPixels(const std::vector<unsigned char>& image) {
  size_t lit = 0;
  for (size_t i = 0; i < image.size(); i += 4) lit += image[i] || image[i + 1] || image[i + 2];
  return lit;
}

// Pixels whose colour differs by more than `tolerance` in some channel.
size_t differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(a[i + k]) - int(b[i + k])) > tolerance) {
        ++n;
        break;
      }
  return n;
}

void printFrame(const char* what, size_t points, const Timing& t, size_t lit) {
  std::printf("  %-28s %9zu points  %9.1f ms/frame (best %8.1f)  %6.2f fps  %7zu lit pixels\n", what, points, t.median,
              t.best, 1000.0 / t.median, lit);
}

size_t windowCount(const CVlmRnd& r, INT64 border) {
  size_t n = 0;
  vlmrnd::walkWindow(r, border, border, [&](WORD, INT64, INT64, INT64, INT64) { ++n; });
  return n;
}

// One pick through window point (wx, wy): the median and best of `runs` walks.
void timePick(PickRenderer& p, const char* what, double wx, double wy, int runs) {
  if (!p.setPickRayWindow(wx, wy)) {
    std::printf("  pick %-10s the view matrices cannot be inverted\n", what);
    return;
  }
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    p.pickAll();
    ms.push_back(msSince(start));
  }
  const Timing t = summarise(ms);
  char hit[64] = "nothing";
  if (p.picked) std::snprintf(hit, sizeof hit, "voxel (%lld, %lld, %lld)", (long long)p.pickedX, (long long)p.pickedY,
                              (long long)p.pickedZ);
  std::printf("  pick %-10s pixel (%4.0f, %4.0f): %-24s %9.4f ms (best %9.4f), goal < %.0f ms: %s\n", what, wx, wy,
              hit, t.median, t.best, kPickGoalMs, t.median < kPickGoalMs ? "met" : "NOT met");
}

// The Direct3D renderer with its scan opened up.
class Direct3DScan : public CVlmRndMXFastqv {
 public:
  using CVlmRndMXFast01MkMk::drawXAll;
};

// The Direct3D renderer's show of the volume (display mode 100: the X cloud with field
// normals, gathered per show into one point-list vertex buffer) on an engine of its own on a
// core EGL context and an 800 x 600 window, the same oblique orthographic view; each frame
// rendB, show, rendE and glFinish. The normal field is the one the OpenGL X module built.
void benchDirect3D(CAnaDataqv& volume, int n, int frames, size_t points) {
  std::string reason;
  auto provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Core, &reason);
  if (!provider) {
    std::printf("  %-28s not measured: no core context: %s\n", "Direct3D renderer", reason.c_str());
    return;
  }
  const auto finish = reinterpret_cast<void (*)()>(provider->getProcAddress("glFinish"));
  d3d11gl::setCurrentProvider(provider.get());
  {
    CWnd window;
    auto engine = std::make_unique<CM3Dqv>();
    if (!window.CreateEx(0, AfxRegisterWndClass(0), CString("volume").GetString(), WS_POPUP, 0, 0, kWidth, kHeight,
                         nullptr, 0) ||
        engine->rend00Init3DCore(false, &window, nullptr) != 0) {
      std::printf("  %-28s not measured: the engine cannot be made on the window\n", "Direct3D renderer");
    } else {
      using namespace DirectX;
      const float c = 0.5f * float(n - 1), half = 0.9f * float(n), aspect = float(kWidth) / kHeight;
      // The engine's world is its arc ball's (the identity here): the turn about the cube's centre
      // goes into the view.
      const XMMATRIX view = XMMatrixTranslation(-c, -c, -c) * XMMatrixRotationY(XMConvertToRadians(35)) *
                            XMMatrixRotationX(XMConvertToRadians(-25)) *
                            XMMatrixLookAtLH(XMVectorSet(0, 0, -2.0f * n, 1), XMVectorSet(0, 0, 0, 1),
                                             XMVectorSet(0, 1, 0, 0));
      // Left-handed orthographic box of 2 half x aspect by 2 half, depth 1 .. 4 n.
      const float nearZ = 1, farZ = 4.0f * float(n);
      const XMMATRIX projection = XMMatrixSet(1 / (half * aspect), 0, 0, 0, 0, 1 / half, 0, 0, 0, 0, 1 / (farZ - nearZ), 0,
                                              0, 0, -nearZ / (farZ - nearZ), 1);
      // The normal field is there already (the X module built it): the memory question, a modal
      // box nobody would answer here, must not come up.
      const auto previousProbe = CVlmRndFace::setMemoryProbe([](ULONGLONG& bytes) {
        bytes = ~0ull;
        return true;
      });
      CVlmRndFace face;
      face.setEngine(engine.get());
      volume.mkComponents = 100;
      std::vector<double> ms;
      bool drawn = true;
      for (int f = 0; f <= frames && drawn; ++f) {
        const auto start = Clock::now();
        engine->setClearColor255(0, 0, 0);
        engine->rendB();
        engine->m_World = XMMatrixIdentity();
        engine->m_View = view;
        engine->m_Projection = projection;
        engine->getWorldViewProjMtx4Devic();
        drawn = face.showAllVR(&volume, nullptr, 0) == 1;
        engine->rendE();
        finish();
        if (f > 0) ms.push_back(msSince(start));
      }
      if (!drawn) {
        std::printf("  %-28s not measured: the show draws nothing\n", "Direct3D renderer");
      } else {
        // The lit pixels of the last frame, through a staging copy of the back buffer.
        size_t lit = 0;
        D3D11_TEXTURE2D_DESC desc;
        engine->m_pBackBuffer->GetDesc(&desc);
        desc.Usage = D3D11_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        ComPtr<ID3D11Texture2D> staging;
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (engine->m_pd3dDevice->CreateTexture2D(&desc, nullptr, staging.GetAddressOf()) == S_OK) {
          engine->m_pImmediateContext->CopyResource(staging.Get(), engine->m_pBackBuffer.Get());
          if (engine->m_pImmediateContext->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped) == S_OK) {
            for (UINT y = 0; y < desc.Height; ++y) {
              const auto* row = static_cast<const unsigned char*>(mapped.pData) + size_t(y) * mapped.RowPitch;
              for (UINT x = 0; x < desc.Width; ++x) lit += (row[4 * x] | row[4 * x + 1] | row[4 * x + 2]) != 0;
            }
            engine->m_pImmediateContext->Unmap(staging.Get(), 0);
          }
        }
        printFrame("Direct3D renderer, show", points, summarise(ms), lit);
        // Of a show, the scan that gathers the points alone; the rest is the vertex buffer made
        // from them and its drawing.
        Direct3DScan scan;
        scan.engine = engine.get();
        std::vector<double> scanMs;
        int64_t gathered = 0;
        if (scan.showAllVR(&volume, nullptr) == 1)
          for (int f = 0; f < frames; ++f) {
            const auto start = Clock::now();
            scan.drawXAll();
            gathered = scan.point.getPointCount();
            scan.point.clearPoints();
            scanMs.push_back(msSince(start));
          }
        if (!scanMs.empty()) {
          const Timing t = summarise(scanMs);
          std::printf("    of which the scan gathering %lld points: %.1f ms (best %.1f)\n", (long long)gathered, t.median,
                      t.best);
        }
      }
      CVlmRndFace::setMemoryProbe(previousProbe);
    }
    engine.reset();
  }
  d3d11gl::setCurrentProvider(nullptr);
}

void benchSize(d3d11gl::EglContextProvider& provider, GlExt& gl, int n, int frames) {
  std::printf("\n%d^3 voxels, ball of radius %.1f, %d frames a module, %d x %d\n", n, 0.4 * n, frames, kWidth,
              kHeight);
  CAnaDataqv volume;
  fillBall(volume, n);
  setView(n);

  XRenderer x;
  if (!x.setVlmRndData(&volume, nullptr, nullptr)) {
    std::printf("  the volume gives no coordinate lists\n");
    return;
  }
  auto start = Clock::now();
  if (!x.initNormal4AnaData(&volume)) {
    std::printf("  the normal field cannot be had\n");
    return;
  }
  std::printf("  X normal field: %.1f ms (%.0f MB)\n", msSince(start), 24.0 * n * n * n / 1e6);
  // The normal field rebuilds the volume's coordinate lists: every renderer takes them after it.
  PointRenderer m;
  RawRenderer raw;
  SRenderer sm;
  PickRenderer pick;
  if (!x.setVlmRndData(&volume, nullptr, nullptr) || !m.setVlmRndData(&volume, nullptr, nullptr) ||
      !raw.setVlmRndData(&volume, nullptr, nullptr) || !sm.setVlmRndData(&volume, nullptr, nullptr) || !pick.setVlmRndData(&volume, nullptr, nullptr)) {
    std::printf("  a renderer cannot take the volume\n");
    return;
  }

  Timing tx, tm, tr, ts, tv;
  std::vector<unsigned char> imageX, imageM, imageR, imageS, imageV;
  const size_t inner = windowCount(x, 1), full = windowCount(x, 0);

  // The vertex buffer of the X cloud, in the colour drawXAll makes current.
  x.pointStyle.initGLPoint();
  x.material.initMaterial();
  x.material.setCurrentColorAmbt(x.basicColor);
  float colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  start = Clock::now();
  const std::vector<CloudVertex> vertices = xCloudVertices(x, colour);
  GLuint vbo = 0;
  gl.GenBuffers(1, &vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(CloudVertex)), vertices.data(), GL_STATIC_DRAW);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  glFinish();
  std::printf("  X vertex buffer: %.1f ms to fill and load (%.0f MB)\n", msSince(start),
              double(vertices.size() * sizeof(CloudVertex)) / 1e6);
  const auto drawBuffer = [&] {
    x.pointStyle.initGLPoint();
    x.material.initMaterial();
    x.material.setCurrentColorAmbt(x.basicColor);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CloudVertex), reinterpret_cast<void*>(offsetof(CloudVertex, position)));
    glNormalPointer(GL_FLOAT, sizeof(CloudVertex), reinterpret_cast<void*>(offsetof(CloudVertex, normal)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(CloudVertex), reinterpret_cast<void*>(offsetof(CloudVertex, colour)));
    glDrawArrays(GL_POINTS, 0, GLsizei(vertices.size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    return 1;
  };
  // Immediate mode and the vertex buffer frame by frame in turn, so that other work on the
  // machine weighs on both alike.
  const bool drawn = timeFrames(frames, {[&] { return x.drawXAll(); }, drawBuffer}, {&tx, &tv}, {&imageX, &imageV});
  gl.DeleteBuffers(1, &vbo);
  if (!drawn) {
    std::printf("  X: not drawn\n");
  } else {
    printFrame("X, immediate", inner, tx, litPixels(imageX));
    printFrame("X, one vertex buffer", vertices.size(), tv, litPixels(imageV));
    const double ratio = tx.median / tv.median;
    std::printf("  immediate / vertex buffer (X): %.2fx (best %.2fx), goal >= %.1fx: %s; %zu of %zu lit pixels differ\n",
                ratio, tx.best / tv.best, kVboGoal, ratio >= kVboGoal ? "met" : "NOT met",
                differingPixels(imageX, imageV, 1), litPixels(imageX));
  }
  if (!timeFrames(frames, {[&] { return m.drawMAll(); }}, {&tm}, {&imageM})) std::printf("  point: not drawn\n");
  else printFrame("point, immediate", full, tm, litPixels(imageM));
  if (!timeFrames(frames, {[&] { return raw.drawRRawColorAll(); }}, {&tr}, {&imageR})) std::printf("  raw: not drawn\n");
  else printFrame("raw, immediate", full, tr, litPixels(imageR));

  if (!timeFrames(frames, {[&] { return sm.drawSAll(); }}, {&ts}, {&imageS})) std::printf("  S: not drawn\n");
  else printFrame("S, immediate", inner, ts, litPixels(imageS));
  benchDirect3D(volume, n, frames, inner);
  provider.makeCurrent();

  if (n >= 256) {
    // The middle pixel lies over the ball's centre. A quarter of the height to its right the ray
    // passes 0.45 n from the centre (half the height spans 0.9 n): past the ball, through the
    // cube's inscribed sphere, so the walk crosses some 0.44 n cells and finds nothing.
    timePick(pick, "hit", kWidth / 2.0, kHeight / 2.0, 21);
    timePick(pick, "miss", kWidth / 2.0 + kHeight / 4.0, kHeight / 2.0, 21);
  }
  glDisable(GL_LIGHTING);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 7;
  std::vector<int> sizes = {128, 256};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--frames=", 9) == 0) {
      frames = std::max(1, std::atoi(argv[i] + 9));
    } else if (std::strncmp(argv[i], "--sizes=", 8) == 0) {
      sizes.clear();
      for (const char* p = argv[i] + 8; *p;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) break;
        if (v >= 8) sizes.push_back(int(v));
        p = *end == ',' ? end + 1 : end;
      }
    } else {
      std::printf("usage: %s [--frames=N] [--sizes=128,256]\n", argv[0]);
      return 2;
    }
  }
  // The engine's window wants the application; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  std::string reason;
  auto provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, &reason);
  if (!provider) {
    std::printf("skipped: no OpenGL context: %s\n", reason.c_str());
    return 0;
  }
  GlExt gl;
  if (const std::string missing = gl.load(*provider); !missing.empty()) {
    std::printf("skipped: no %s\n", missing.c_str());
    return 0;
  }
  Target target(gl);
  if (!target.complete()) {
    std::printf("skipped: the %d x %d target is incomplete\n", kWidth, kHeight);
    return 0;
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  // Other work on the machine slows every line alike; the load says how much there was.
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  std::printf("%s, LP_NUM_THREADS=%s, %u processors, load %.1f\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              threads ? threads : "(unset)", std::thread::hardware_concurrency(), load);
  for (int n : sizes) benchSize(*provider, gl, n, frames);
  return 0;
}
