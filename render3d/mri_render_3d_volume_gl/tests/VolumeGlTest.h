// Shared by the volume renderer tests: a renderer whose protected procedures are callable, a
// small volume whose voxel (i, j, k) sits at (i, j, k), an offscreen 64 x 64 target on a
// compatibility context with an orthographic view of one voxel per pixel, and the points a
// drawing emits, caught in feedback mode.
#pragma once

#include "anatomy/analysis_data/AnaData9File.h"
#include "d3d11gl/EglContextProvider.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"
#include "ui/3DSelect.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace volgltest {

class Probe : public CVlmRnd1Rnd {
 public:
  using CVlmRnd::checkVlmRndMergeModalities;
  using CVlmRnd::get3DSelectRect;
  using CVlmRnd::setVlmRndData;
  using CVlmRnd0Data::fastNml;
  using CVlmRnd0Data::fastNmlBorder;
  using CVlmRnd0Data::rndPtNmlDplMerge;
  using CVlmRnd0Data::rndPtNmlSamMerge;
  using CVlmRnd0Data::rndPtVtxDplMerge;
  using CVlmRnd0Data::rndPtVtxSamMerge;
  using CVlmRnd0Data::rndRawColorPt;
  using CVlmRnd0Data::rndRawColorPtDplMerge;
  using CVlmRnd0Data::rndRawColorPtSamMerge;
  using CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScaleDipole;
  using CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScaleSAM;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleDipole;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleSAM;
  using CVlmRnd1Rnd::drawCubeEdgeNmlLightMkMk;
  using CVlmRnd1Rnd::drawCubeEdgeNmlMergeDpl;
  using CVlmRnd1Rnd::drawCubeEdgeNmlMergeSAM;
};

// A volume of nx x ny x nz voxels of word(x, y, z), spacing 1, corner at the origin, grey
// window 0 .. 4095, grey level = grey / 4096.
inline void fillVolume(CAnaDataqv& v, INT64 nx, INT64 ny, INT64 nz,
                       const std::function<unsigned short(INT64, INT64, INT64)>& word) {
  WORD* w = new WORD[size_t(nx * ny * nz)];
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) w[(x * ny + y) * nz + z] = word(x, y, z);
  v.setVoxels(w, nx, ny, nz);
  v.spaceX = v.spaceY = v.spaceZ = 1.0;
  v.lftPstBtmMm.centreX = v.lftPstBtmMm.centreY = v.lftPstBtmMm.centreZ = 0;
  v.visibleMin3D = 0;
  v.visibleMax3D = 4095;
  // One display level per 16 grey levels: the renderers draw grey g at g / 4096.
  v.contrast3D = 255.0 / 4096;
  v.brightness3D = 0;
}

// A compatibility context drawing into a 64 x 64 RGBA8 target with depth, cleared to black,
// viewed along -z so that the point (i, j, k) lands on pixel (i, j), nearer for larger k.
class Target {
 public:
  static constexpr int kSize = 64;

  // Null (with the reason) without a compatibility context.
  static std::unique_ptr<Target> make(std::string* reason) {
    auto provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, reason);
    if (!provider) return nullptr;
    std::unique_ptr<Target> t(new Target(std::move(provider)));
    return t;
  }
  ~Target() {
    bindFramebuffer_(GL_FRAMEBUFFER, 0);
    deleteRenderbuffers_(2, rb_);
    deleteFramebuffers_(1, &fb_);
  }

  void clear() {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // RGBA bytes of pixel (x, y).
  std::array<unsigned char, 4> pixel(int x, int y) const {
    return {pixels_[size_t(y * kSize + x) * 4], pixels_[size_t(y * kSize + x) * 4 + 1],
            pixels_[size_t(y * kSize + x) * 4 + 2], pixels_[size_t(y * kSize + x) * 4 + 3]};
  }
  void read() {
    glFinish();
    pixels_.assign(size_t(kSize * kSize * 4), 0);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }

 private:
  template <class F>
  F get(const char* name) {
    return reinterpret_cast<F>(provider_->getProcAddress(name));
  }

  explicit Target(std::unique_ptr<d3d11gl::EglContextProvider> p) : provider_(std::move(p)) {
    bindFramebuffer_ = get<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    deleteRenderbuffers_ = get<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    deleteFramebuffers_ = get<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    const auto genFramebuffers = get<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    const auto genRenderbuffers = get<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    const auto bindRenderbuffer = get<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    const auto renderbufferStorage = get<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    const auto framebufferRenderbuffer = get<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    genFramebuffers(1, &fb_);
    genRenderbuffers(2, rb_);
    bindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    bindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
    bindFramebuffer_(GL_FRAMEBUFFER, fb_);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Window z = (127.5 - z) / 128: larger z is nearer.
    glOrtho(-0.5, kSize - 0.5, -0.5, kSize - 0.5, -127.5, 0.5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
  }

  std::unique_ptr<d3d11gl::EglContextProvider> provider_;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer_ = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers_ = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers_ = nullptr;
  GLuint fb_ = 0;
  GLuint rb_[2] = {0, 0};
  std::vector<unsigned char> pixels_;
};

#define VOLGL_TARGET_OR_SKIP(var)          \
  std::string var##Reason;                 \
  auto var = Target::make(&var##Reason);   \
  if (!var) GTEST_SKIP() << "no OpenGL context: " << var##Reason

// One point of a drawing: the voxel indices it was placed at and its colour.
struct Point {
  int x, y, z;
  float r, g, b;
};

// The points `draw` emits, in order, from feedback mode; `result` gets what draw returned.
inline std::vector<Point> feedbackPoints(const std::function<int()>& draw, int* result = nullptr) {
  std::vector<GLfloat> buffer(4'000'000);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  const int r = draw();
  if (result) *result = r;
  const GLint n = glRenderMode(GL_RENDER);
  std::vector<Point> points;
  EXPECT_GE(n, 0) << "feedback buffer overflow";
  for (GLint i = 0; i < n;) {
    const GLfloat token = buffer[size_t(i)];
    if (token == GL_POINT_TOKEN) {
      const GLfloat* v = &buffer[size_t(i) + 1];
      points.push_back({int(std::lround(v[0] - 0.5)), int(std::lround(v[1] - 0.5)),
                        int(std::lround(127.5 - 128.0 * v[2])), v[3], v[4], v[5]});
      i += 8;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 2;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      i += 15;
    } else {
      ADD_FAILURE() << "unexpected feedback token " << token;
      break;
    }
  }
  return points;
}

}  // namespace volgltest

#include <algorithm>
#include <cstdlib>

namespace volgltest {

// The lit-sphere scene: a 64^3 volume holding a ball of grey 1000 and radius 20 about the cube
// centre, window from 1.
inline void fillLitSphere(CAnaDataqv& v) {
  fillVolume(v, 64, 64, 64, [](INT64 x, INT64 y, INT64 z) {
    const double dx = x - 31.5, dy = y - 31.5, dz = z - 31.5;
    return static_cast<unsigned short>(dx * dx + dy * dy + dz * dz <= 400.0 ? 1000 : 0);
  });
  v.visibleMin3D = 1;
}

// A material of 0.8 diffuse and nothing else on both faces; points of one pixel, not smoothed.
inline void diffuseOnly(CGLmaterialqv1Face& material, CGLPointqv& point) {
  material.colorMaterialOn = 0;
  material.face = GL_FRONT_AND_BACK;
  material.diffuse = CGrgba(0.8, 0.8, 0.8, 1.0);
  material.emission = CGrgba(0, 0, 0, 1);
  material.specular = CGrgba(0, 0, 0, 1);
  point.smooth = 0;
  point.pointSize = 1;
}

// Light 0 along +z, white diffuse only, no ambient light; GL normalises the normals. Undone by
// lightsOff.
inline void lightAlongZ() {
  const float off[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, alongZ[4] = {0, 0, 1, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, off);
  glLightfv(GL_LIGHT0, GL_AMBIENT, off);
  glLightfv(GL_LIGHT0, GL_SPECULAR, off);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_POSITION, alongZ);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
}
inline void lightsOff() {
  glDisable(GL_NORMALIZE);
  glDisable(GL_LIGHTING);
}

// The red channel read back against a 64 x 64 golden: the largest difference and the lit pixels
// of both.
struct GoldenMatch {
  int worst = 0, lit = 0, expectedLit = 0;
};
inline GoldenMatch matchGolden(const Target& target, const unsigned char (*golden)[64]) {
  GoldenMatch m;
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 64; ++px) {
      const auto p = target.pixel(px, py);
      m.worst = std::max(m.worst, std::abs(int(p[0]) - int(golden[py][px])));
      m.lit += p[0] != 0;
      m.expectedLit += golden[py][px] != 0;
    }
  return m;
}

}  // namespace volgltest
