// The OpenGL mesh maker on the software renderer: a GL selection pick and one frame of each
// render variant.
//
//   gl_mesh_pick_bench [--frames=N] [--size=256] [--step=3]
//
// A ball (radius 0.4 of the cube, grey falling off smoothly through the iso level 2000) in a
// cube of 256^3 voxels at render step 3 (an 85^3 grid), point set 100, on a compatibility EGL
// context with a 64 x 64 target and an orthographic view of the whole cube. Timed, as the
// median and the best of N runs after one unmeasured run:
//   - the pick: GL selection mode with a pick volume of a fifth of a cell around the projected
//     centre of the ball's front cube, the gradient variant's picking (every cube of the grid named and
//     polygonised again); goal under 100 ms. The nearest hit's names must be that cube;
//   - a frame of each variant's show (clear, show, glFinish): the grid is kept between frames,
//     but every frame walks and polygonises it again in immediate mode. The first show, which
//     builds the grid (and the normal grid), is timed on its own.
// Without an EGL display the program says why and exits 0.
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqv.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlNml.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlVtx.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvRawColor.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPickGoalMs = 100.0;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Timing {
  double median = 0, best = 0;
};

// The median and best of `runs` runs of `fn` after one unmeasured run.
Timing timeRuns(int runs, const std::function<void()>& fn) {
  fn();
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    fn();
    ms.push_back(msSince(start));
  }
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  return {n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]), ms.front()};
}

// The ball: grey 2000 + 50 (r - d) within 1 .. 4095, so the iso level 2000 lies at radius r.
void fillBall(CAnaDataqv& v, INT64 n, int step) {
  const double c = 0.5 * double(n - 1), r = 0.4 * double(n);
  volgltest::fillVolume(v, n, n, n, [&](INT64 x, INT64 y, INT64 z) {
    const double dx = double(x) - c, dy = double(y) - c, dz = double(z) - c;
    const double g = 2000.0 + 50.0 * (r - std::sqrt(dx * dx + dy * dy + dz * dz));
    return static_cast<unsigned short>(std::clamp(g, 1.0, 4095.0));
  });
  v.visibleMin3D = 2000;
  v.rendStepX = v.rendStepY = v.rendStepZ = step;
  v.mkComponents = 100;
  v.colorBasic = 0x00D0D0D0;
}

// The whole cube of `mm` millimetres, looked at along -z, lit from the viewer's side.
void viewCube(double mm) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.05 * mm, 1.05 * mm, -0.05 * mm, 1.05 * mm, -2 * mm, 2 * mm);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float towardsViewer[4] = {0.3f, 0.4f, 1, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 7, size = 256, step = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::max(1, std::atoi(argv[i] + 9));
    else if (std::strncmp(argv[i], "--size=", 7) == 0) size = std::max(16, std::atoi(argv[i] + 7));
    else if (std::strncmp(argv[i], "--step=", 7) == 0) step = std::max(1, std::atoi(argv[i] + 7));
    else {
      std::printf("usage: %s [--frames=N] [--size=256] [--step=3]\n", argv[0]);
      return 2;
    }
  }
  std::string reason;
  auto target = volgltest::Target::make(&reason);
  if (!target) {
    std::printf("skipped: no OpenGL context: %s\n", reason.c_str());
    return 0;
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("%s, LP_NUM_THREADS=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), threads ? threads : "(unset)");

  CAnaDataqv volume;
  fillBall(volume, size, step);
  const INT64 grid = size / step;
  std::printf("ball in %d^3 voxels at step %d: %lld^3 grid, %d frames\n", size, step, (long long)grid, frames);
  viewCube(double(size));

  CMeshMakerqv pro;
  CMeshMakerqvNmlNml nml;
  CMeshMakerqvNmlVtx vtx;
  CMeshMakerqvRawColor raw;
  struct Variant {
    const char* name;
    std::function<int()> show;
  };
  const Variant variants[] = {
      {"gradient (Pro)", [&] { return pro.show(&volume, nullptr, nullptr, nullptr); }},
      {"normal grid (NmlNml)", [&] { return nml.showNmlNmlMesh(&volume, nullptr, nullptr, nullptr); }},
      {"vertex normal (NmlVtx)", [&] { return vtx.showNmlVtxMesh(&volume, nullptr, nullptr, nullptr); }},
      {"grey colour (RawColor)", [&] { return raw.showRawColorMesh(&volume, nullptr, nullptr, nullptr); }},
  };
  std::vector<GLfloat> feedback(size_t(64) << 20);
  for (const Variant& v : variants) {
    auto start = Clock::now();
    if (!v.show()) {
      std::printf("  %-24s the show draws nothing\n", v.name);
      return 1;
    }
    glFinish();
    const double first = msSince(start);
    // The triangles of one frame, counted in feedback mode (points only, no colours).
    glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    v.show();
    const GLint used = glRenderMode(GL_RENDER);
    const long triangles = used < 0 ? -1 : long(used) / (2 + 9);
    const Timing t = timeRuns(frames, [&] {
      target->clear();
      v.show();
      glFinish();
    });
    std::printf("  frame %-24s %8ld triangles  %8.1f ms/frame (best %8.1f)  %6.2f fps; first show %8.1f ms\n", v.name,
                triangles, t.median, t.best, 1000.0 / t.median, first);
  }

  // The cube under the ball's projected centre: the column through the middle, its front cube
  // where the grid crosses the level from the front.
  const INT64 ci = grid / 2, cj = grid / 2;
  INT64 ck = -1;
  for (INT64 k = grid - 2; k >= 1 && ck < 0; --k)
    if ((pro.gridAt(ci, cj, k) > pro.m_nIsoLow) != (pro.gridAt(ci, cj, k + 1) > pro.m_nIsoLow)) ck = k;
  const double cell = double(step), cx = (double(ci) + 0.5) * cell, cy = (double(cj) + 0.5) * cell;
  std::vector<GLuint> select(size_t(1) << 22);
  GLint hits = 0;
  const Timing pick = timeRuns(frames, [&] {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(cx - 0.1 * cell, cx + 0.1 * cell, cy - 0.1 * cell, cy + 0.1 * cell, -2.0 * size, 2.0 * size);
    glMatrixMode(GL_MODELVIEW);
    glSelectBuffer(GLsizei(select.size()), select.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    pro.picking(&volume);
    hits = glRenderMode(GL_RENDER);
  });
  // The nearest hit.
  GLuint best = ~0u, names[3] = {0, 0, 0};
  for (GLint h = 0, at = 0; h < hits; ++h) {
    const GLuint count = select[size_t(at)];
    if (count == 3 && select[size_t(at) + 1] < best) {
      best = select[size_t(at) + 1];
      std::copy(&select[size_t(at) + 3], &select[size_t(at) + 6], names);
    }
    at += 3 + GLint(count);
  }
  const bool right = hits > 0 && names[0] == GLuint(ci) && names[1] == GLuint(cj) && names[2] == GLuint(ck);
  std::printf("  pick at cube (%lld, %lld, %lld): %d hits, nearest (%u, %u, %u) %s; %8.1f ms (best %8.1f), goal < %.0f ms: %s\n",
              (long long)ci, (long long)cj, (long long)ck, hits, names[0], names[1], names[2],
              right ? "right" : "WRONG", pick.median, pick.best, kPickGoalMs, pick.median < kPickGoalMs ? "met" : "NOT met");
  return right ? 0 : 1;
}
