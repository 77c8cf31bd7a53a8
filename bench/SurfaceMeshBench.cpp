// Grid fill, marching cubes and colour merge of the surface renderers on a 256^3 segmented
// volume at render steps 4, 3, 2 and 1, beside scikit-image's marching_cubes on the same words
// subsampled by the same step, in the same run (bench/SurfaceMeshPeer.py).
//
// Ours, each step and path in a fresh process of this program so that its peak memory is its
// own (VmHWM):
//   d3d: the Direct3D surface renderer: the render grid sized and filled from the volume, the
//        grid polygonised with gradient normals into a buffer of the exact triangle count, and
//        the vertex colours merged from a source image;
//   gl:  the OpenGL mesh maker: its grid built from the volume, then the whole-grid mesh with
//        shared vertices and smooth normals.
// Each path runs on one worker, then again on kWorkers (the "workers" lines). Step 1 runs last and is
// skipped with a note when MemAvailable is below what its processes need.
//
// Usage: surface_mesh_bench [points per axis, default 256]
//        surface_mesh_bench --child d3d|gl STEP N [WORKERS]   (one measurement, one worker unless
//        given; used by the bench itself)
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"

#include "afxui/Ui.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "ui/Progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWorkers = 8;  // the worker lines

// The ball: words fall by 30 per voxel of distance from a centre off the grid's middle, plus
// uniform noise of one voxel peak to peak from a fixed-seed linear congruential sequence; words
// are odd, the level (the bottom of the visible range) even, at radius 100/256 of the axis.
struct Ball {
  double centre[3];
  double radius;
  unsigned level;
  explicit Ball(int64_t n)
      : centre{0.5 * double(n) - 0.4, 0.5 * double(n) + 0.3, 0.5 * double(n) - 0.8},
        radius(double(n) * 100.0 / 256.0),
        level(unsigned(2 * std::floor((double(n) * 0.5 + 8 - radius) * 15.0))) {}
};

std::vector<WORD> ballWords(int64_t n, const Ball& ball) {
  std::vector<WORD> words(size_t(n * n * n));
  uint32_t seed = 1;
  auto noise = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double(seed >> 16) / 65536.0 - 0.5;
  };
  for (size_t i = 0; i < words.size(); ++i) {
    const int64_t p[3] = {int64_t(i) / (n * n), int64_t(i) / n % n, int64_t(i) % n};
    double r2 = 0;
    for (int a = 0; a < 3; ++a) r2 += (double(p[a]) - ball.centre[a]) * (double(p[a]) - ball.centre[a]);
    const double w = 2 * std::floor((double(n) * 0.5 + 8 - std::sqrt(r2) + noise()) * 15.0) + 1;
    words[i] = WORD(std::clamp(w, 1.0, 4095.0));
  }
  return words;
}

double seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident memory of this process in MiB.
double peakMiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

double memAvailableMiB() {
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("MemAvailable:", 0) == 0) return std::atof(line.c_str() + 13) / 1024.0;
  return 0;
}

// The volume of the run: words, the visible range from the level, every voxel selected.
struct BenchVolume {
  BenchVolume(int64_t n, const Ball& ball, int step)
      : vol(n, n, n, [words = ballWords(n, ball), n](INT64 x, INT64 y, INT64 z) { return words[size_t((x * n + y) * n + z)]; },
            INT64(ball.level), 4095) {
    vol.v.mkComponents = 100;
    vol.v.set3DRenderStep(1, step);
  }
  surftest::Volume vol;
};

// A source image over the whole volume, so every vertex takes its colour.
CVolumSourcImagqv* coveringSource(int64_t n) {
  CVolumSourcImagqv* image = surftest::sourceImage(RGB(255, 0, 0));
  image->stepX = image->stepY = image->stepZ = double(n);
  image->originSphere.centreX = image->originSphere.centreY = image->originSphere.centreZ = -1;
  return image;
}

int runD3d(int64_t n, int step) {
  const Ball ball(n);
  BenchVolume bv(n, ball, step);
  CFaceVolumSourceImageqv source;
  if (source.addSam3Dqv(coveringSource(n), false) <= 0) return 1;
  CSfcRndqv r;
  r.m_nGridStep = step;
  r.m_nmlMaker.m_bGrdNml = 1;
  auto t = std::chrono::steady_clock::now();
  if (r._a01checkInitRndGrid4AnaData(&bv.vol.v) != 1 || r.anaData2RndGrd_MriMsi(&bv.vol.v, &r.m_dataMriMsi) != 1)
    return 2;
  const double fill = seconds(t);
  CMVBqv& buffer = r.m_dataMriMsi.m_mvb;
  buffer.m_nVtxType = 1;
  t = std::chrono::steady_clock::now();
  if (r.m_facePolygon.grid2triangB(&r.m_rndData, &r.m_nmlMaker, &buffer) != 1) return 3;
  const double poly = seconds(t);
  t = std::chrono::steady_clock::now();
  auto* vertices = static_cast<D3DVTX_PNCd*>(buffer.getBufPtr());
  const DirectX::XMVECTORF32 base{{{0.8f, 0.7f, 0.6f, 1.0f}}};
  if (r.addSrc2MriMSIpnc(vertices, &source, buffer.m_nVtxUsed, base, &r.m_dataMriMsi) != 1) return 4;
  const double merge = seconds(t);
  std::printf("d3d %.6f %.6f %.6f %lld %lld %.1f\n", fill, poly, merge, (long long)r.m_rndData.nx,
              (long long)(buffer.m_nVtxUsed / 3), peakMiB());
  return 0;
}

int runGl(int64_t n, int step) {
  const Ball ball(n);
  BenchVolume bv(n, ball, step);
  {
    // The program's first window is long made when a mesh is built: make one before timing.
    CProgressqv warm;
    warm.showProgress("warming up");
  }
  CMeshMaker7Render1Std m;
  auto t = std::chrono::steady_clock::now();
  if (m.initData4SfcRnd(&bv.vol.v, nullptr) != 1) return 2;
  const double fill = seconds(t);
  t = std::chrono::steady_clock::now();
  if (m.makeMeshCubeSmooth() != 1) return 3;
  const double mesh = seconds(t);
  std::printf("gl %.6f %.6f %lld %u %u %.1f\n", fill, mesh, (long long)m.m_nGridX, m.m_nPtCount, m.m_nTriCount,
              peakMiB());
  return 0;
}

std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The words after `key` on the first line of a command's output that starts with it; false with
// the reason when there is none (a "skip <reason>" line gives the reason).
bool runLine(const std::string& command, const std::string& key, std::vector<std::string>& words,
             std::string& failure) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    failure = "could not be started";
    return false;
  }
  bool found = false;
  std::string tail;
  char text[4096];
  while (std::fgets(text, sizeof text, pipe)) {
    tail = text;
    std::vector<std::string> line;
    for (std::istringstream ws(tail); ws >> tail;) line.push_back(tail);
    if (found || line.empty()) continue;
    if (line[0] == "skip" || line[0] == key) {
      found = line[0] == key;
      line.erase(line.begin());
      if (found) words = line;
      else
        for (const std::string& w : line) failure += (failure.empty() ? "" : " ") + w;
      if (!found) break;
    }
  }
  const int status = pclose(pipe);
  if (!found && failure.empty()) failure = "failed (status " + std::to_string(status) + "), last output: " + tail;
  return found;
}

// The words as raw little-endian uint16, x slowest.
bool writeRaw(const std::string& path, const std::vector<WORD>& words) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(words.data()), std::streamsize(words.size() * sizeof(WORD)));
  return bool(out);
}

// What the processes of a step need at most, in MiB: the Direct3D grid of 64-byte points, the
// mesh maker's vertex slots and normals, the peer's float copy; 512 MiB more for the rest.
double neededMiB(int64_t n, int step) {
  const double d3dPoints = std::pow(double(n / step + 2), 3), glPoints = std::pow(double(n / step), 3);
  return std::max({d3dPoints * 64, glPoints * 3 * (32 + 12), glPoints * 8 * 4}) / 1048576.0 + 512;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--child") == 0) {
    const int step = std::atoi(argv[3]);
    const int64_t n = std::atoll(argv[4]);
    gridpass::setWorkerCount(argc == 6 ? std::max(1, std::atoi(argv[5])) : 1);
    if (std::strcmp(argv[2], "d3d") == 0) return runD3d(n, step);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    afxui::startApplication(&argc, argv, false);  // the mesh maker shows a progress window
    return runGl(n, step);
  }
  const int64_t n = argc > 1 ? std::max<int64_t>(16, std::atoll(argv[1])) : 256;
  const Ball ball(n);
  std::printf("Volume: %lld^3 words, a noisy ball of radius %.1f voxels, level %u; one run per step "
              "and path, each in a fresh process\n",
              (long long)n, ball.radius, ball.level);

  const std::string raw =
      (std::filesystem::temp_directory_path() / ("surface_mesh_bench_" + std::to_string(getpid()) + ".u16")).string();
  const bool havePeerInput = writeRaw(raw, ballWords(n, ball));
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const char* python = "/usr/bin/python3";

  std::printf("\n%-4s %-44s %9s %9s %10s %10s\n", "step", "what", "seconds", "peak MiB", "triangles", "vs peer");
  for (int step : {4, 3, 2, 1}) {
    const double need = neededMiB(n, step), available = memAvailableMiB();
    if (available < need) {
      std::printf("%-4d skipped: MemAvailable %.0f MiB is below the %.0f MiB the step needs\n", step, available, need);
      continue;
    }
    const std::string args = " " + std::to_string(step) + " " + std::to_string(n);
    std::vector<std::string> d3d, gl, peer;
    std::string d3dFail, glFail, peerFail;
    const bool haveD3d = runLine(shellQuote(self) + " --child d3d" + args, "d3d", d3d, d3dFail);
    const bool haveGl = runLine(shellQuote(self) + " --child gl" + args, "gl", gl, glFail);
    bool havePeer = false;
    if (!havePeerInput) peerFail = "the volume could not be written to " + raw;
    else if (access(python, X_OK) != 0) peerFail = std::string(python) + " is missing";
    else
      havePeer = runLine(std::string(python) + " " + shellQuote(std::string(SORAVEX_BENCH_DIR) + "/SurfaceMeshPeer.py") +
                             " " + shellQuote(raw) + " " + std::to_string(n) + " " + std::to_string(ball.level) + " " +
                             std::to_string(step),
                         "lorensen", peer, peerFail);
    const double peerTime = havePeer ? std::atof(peer[0].c_str()) : 0;
    auto ratio = [&](double ours) {
      char text[32];
      if (havePeer && ours > 0) std::snprintf(text, sizeof text, "%.2f", peerTime / ours);
      else std::snprintf(text, sizeof text, "-");
      return std::string(text);
    };
    if (haveD3d) {
      const double fill = std::atof(d3d[0].c_str()), poly = std::atof(d3d[1].c_str()), merge = std::atof(d3d[2].c_str());
      std::printf("%-4d %-44s %9.3f\n", step, "d3d grid fill (render grid from the volume)", fill);
      std::printf("%-4d %-44s %9.3f %9s %10s\n", step, "d3d marching cubes + gradient normals", poly, "",
                  d3d[4].c_str());
      std::printf("%-4d %-44s %9.3f\n", step, "d3d colour merge from the source image", merge);
      std::printf("%-4d %-44s %9.3f %9s %10s %10s\n", step, "d3d total", fill + poly + merge, d3d[5].c_str(), "",
                  ratio(fill + poly + merge).c_str());
      std::printf("%-4d %-44s %9.3f %9s %10s %10s\n", step, "d3d marching cubes alone", poly, "", "",
                  ratio(poly).c_str());
    } else {
      std::printf("%-4d d3d not run: %s\n", step, d3dFail.c_str());
    }
    if (haveGl) {
      const double fill = std::atof(gl[0].c_str()), mesh = std::atof(gl[1].c_str());
      std::printf("%-4d %-44s %9.3f\n", step, "gl grid (mesh maker's grid from the volume)", fill);
      std::printf("%-4d %-44s %9.3f %9s %10s %10s\n", step, "gl whole-grid mesh, shared vertices, normals", mesh, "",
                  gl[4].c_str(), ratio(mesh).c_str());
      std::printf("%-4d %-44s %9.3f %9s %10s %10s\n", step, "gl total", fill + mesh, gl[5].c_str(), "",
                  ratio(fill + mesh).c_str());
    } else {
      std::printf("%-4d gl not run: %s\n", step, glFail.c_str());
    }
    // The same on kWorkers threads.
    std::vector<std::string> d3dMany, glMany;
    std::string manyFail;
    const std::string manyArgs = args + " " + std::to_string(kWorkers);
    if (runLine(shellQuote(self) + " --child d3d" + manyArgs, "d3d", d3dMany, manyFail)) {
      const double total = std::atof(d3dMany[0].c_str()) + std::atof(d3dMany[1].c_str()) + std::atof(d3dMany[2].c_str());
      std::printf("%-4d %-44s %9.3f %9s %10s %10s\n", step, ("d3d total, " + std::to_string(kWorkers) + " workers").c_str(),
                  total, d3dMany[5].c_str(), "", ratio(total).c_str());
      std::printf("%-4d %-44s %9.3f %9s %10s %10s\n", step,
                  ("d3d marching cubes alone, " + std::to_string(kWorkers) + " workers").c_str(),
                  std::atof(d3dMany[1].c_str()), "", "", ratio(std::atof(d3dMany[1].c_str())).c_str());
    }
    if (runLine(shellQuote(self) + " --child gl" + manyArgs, "gl", glMany, manyFail)) {
      const double total = std::atof(glMany[0].c_str()) + std::atof(glMany[1].c_str());
      std::printf("%-4d %-44s %9.3f %9s %10s %10s\n", step, ("gl total, " + std::to_string(kWorkers) + " workers").c_str(),
                  total, glMany[5].c_str(), "", ratio(total).c_str());
    }
    if (havePeer)
      std::printf("%-4d %-44s %9.3f %9s %10s  (RSS %s MiB after loading)\n", step,
                  "skimage marching_cubes lorensen", peerTime, peer[2].c_str(), peer[1].c_str(), peer[3].c_str());
    else
      std::printf("%-4d peer not run: %s\n", step, peerFail.c_str());
    std::fflush(stdout);
  }
  std::error_code ignored;
  std::filesystem::remove(raw, ignored);
  std::printf("\n\"vs peer\" is the peer's time over ours (above 1: we are faster). Goals: faster than the peer on "
              "one thread; under 0.1 s on %d threads.\n", kWorkers);
  return 0;
}
