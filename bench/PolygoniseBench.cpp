// Marching cubes on a noisy 256^3 sphere on one thread, timed in parts, beside scikit-image's
// marching_cubes run on the same bytes in the same run (bench/PolygonisePeer.py).
//
// The volume is the distance from the sphere's centre plus uniform noise in [-0.5, 0.5) from a
// fixed-seed 32-bit linear congruential sequence; the surface is its level at the radius. The
// bench writes it to a temporary float32 .npy file for the peer. Our parts: the grid fill (the
// M3DSRP grid built from the volume), the gradient normals of the grid, the polygonising as
// shared vertices (grid2mesh) and as a triangle soup (grid2tris), and the normal smoothing of
// the soup (the per-cube smoothing data, then nmlAvg7Cubes), and the facade's whole pass that
// the program runs (grid2triangSD: gradient normals, soup and cube runs; grid2triangB: the same
// without the cube runs), the facade passes also on every core. The peer's time is compared with
// the gradient normals plus the polygonising and with grid2triangB, the grid fill left out (the
// peer reads the volume as it is).
//
// Usage: polygonise_bench [points per axis, default 256]
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/FaceGridPolygon.h"
#include "render3d/d3d_grid_polygon/GridPolygonPass.h"
#include "render3d/d3d_grid_polygon/KSR8PtMarchCube.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"
#include "render3d/d3d_grid_polygon/SRBasic.h"
#include "render3d/d3d_grid_polygon/SmoothData.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr double kNoise = 1.0;  // peak-to-peak

// The sphere of an n^3 volume: radius 100 at 256^3, the centre off the grid's middle.
struct Sphere {
  double centre[3];
  double radius;
  explicit Sphere(int64_t n)
      : centre{0.5 * double(n) - 0.4, 0.5 * double(n) + 0.3, 0.5 * double(n) - 0.8}, radius(double(n) * 100.0 / 256.0) {}
};

// The polygoniser with the facade's set-up and the soup pass opened.
struct Polygoniser : CKSR8PtMarchCubeqv {
  using CKSR8PtMarchCubeqv::grid2tris;
  using CKSR8PtMarchCubeqv::updateFunctionSelection;
};

// Value (x, y, z) at (x * n + y) * n + z.
std::vector<float> noisySphere(int64_t n, const Sphere& sphere) {
  const double* c = sphere.centre;
  std::vector<float> vol(size_t(n * n * n));
  uint32_t s = 1;
  size_t i = 0;
  for (int64_t x = 0; x < n; ++x)
    for (int64_t y = 0; y < n; ++y)
      for (int64_t z = 0; z < n; ++z) {
        s = s * 1103515245u + 12345u;
        const double u = double(s >> 16) / 65536.0 - 0.5;
        const double dx = x - c[0], dy = y - c[1], dz = z - c[2];
        vol[i++] = float(std::sqrt(dx * dx + dy * dy + dz * dz) + kNoise * u);
      }
  return vol;
}

// A float32 C-order .npy file of shape (n, n, n).
bool writeNpy(const std::string& path, const std::vector<float>& vol, int64_t n) {
  std::string header = "{'descr': '<f4', 'fortran_order': False, 'shape': (" + std::to_string(n) + ", " +
                       std::to_string(n) + ", " + std::to_string(n) + "), }";
  const size_t fixed = 10;  // magic, version, header length
  header.append((64 - (fixed + header.size() + 1) % 64) % 64, ' ');
  header += '\n';
  std::ofstream out(path, std::ios::binary);
  const char magic[8] = {'\x93', 'N', 'U', 'M', 'P', 'Y', 1, 0};
  const uint16_t len = uint16_t(header.size());
  const char lenBytes[2] = {char(len & 0xff), char(len >> 8)};
  out.write(magic, 8);
  out.write(lenBytes, 2);
  out << header;
  out.write(reinterpret_cast<const char*>(vol.data()), std::streamsize(vol.size() * sizeof(float)));
  return bool(out);
}

// Best wall time of kRuns calls, in seconds.
double best(const std::function<void()>& work) {
  double t = std::numeric_limits<double>::infinity();
  for (int r = 0; r < kRuns; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    t = std::min(t, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return t;
}

void fillGrid(RNDATA4AD& grid, const std::vector<float>& vol) {
  M3DSRP* p = grid.pData;
  const float* v = vol.data();
  for (int64_t x = 0; x < grid.nx; ++x)
    for (int64_t y = 0; y < grid.ny; ++y)
      for (int64_t z = 0; z < grid.nz; ++z, ++p, ++v) {
        p->position = {float(x), float(y), float(z), 1.0f};
        p->normal = {0.0f, 0.0f, 0.0f, 0.0f};
        p->color = {1.0f, 1.0f, 1.0f, 1.0f};
        p->value = *v;
        p->extra[0] = p->extra[1] = p->extra[2] = 0.0f;
      }
}

// The smoothing data of a soup grid2tris wrote: each cube's run of vertices, in the pass's cube
// order, counted by the case table at the pass's level (the cases from the passes' own scan).
// The vertices counted, or -1 when the cube arrays cannot be had.
int64_t smoothingData(const RNDATA4AD& grid, CMVBqv& vb, CSmoothDataqv& sd) {
  if (!sd.checkInitPSBuf(grid.nx - 1, grid.ny - 1, grid.nz - 1)) return -1;
  gridpass::CubeCases cases;
  if (!cases.scan(grid, polygonLevel(grid), true)) return -1;
  int64_t used = 0;
  const int64_t cubes = int64_t(cases.cases.size());
  for (int64_t cube = 0; cube < cubes; ++cube) {
    const int c = cases.cases[size_t(cube)];
    const int n = c ? CSRBasic::caseVertexCount(c) : 0;
    sd.m_pCubeStart[cube] = used;
    sd.m_pCubeCount[cube] = n;
    used += n;
  }
  sd.m_pVB = &vb;
  sd.m_nVtxUsed = vb.m_nVtxUsed;
  for (int k = 0; k < 3; ++k) sd.m_dVoxel[k] = grid.dVoxel[k];
  return used;
}

struct PeerLine {
  double seconds = 0;
  int64_t vertices = 0, faces = 0;
};

// Runs the peer on the volume file. The methods' lines, or the reason there are none.
std::map<std::string, PeerLine> runPeer(const std::string& npy, double iso, std::string& reason) {
  std::map<std::string, PeerLine> lines;
  const char* python = "/usr/bin/python3";
  if (access(python, X_OK) != 0) {
    reason = std::string(python) + " is missing";
    return lines;
  }
  std::ostringstream cmd;
  cmd.precision(17);
  cmd << python << " '" << SORAVEX_BENCH_DIR << "/PolygonisePeer.py' '" << npy << "' " << iso << " 2>&1";
  FILE* pipe = popen(cmd.str().c_str(), "r");
  if (!pipe) {
    reason = "the peer could not be started";
    return lines;
  }
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "skip") {
      std::getline(words >> std::ws, reason);
      continue;
    }
    PeerLine p;
    if ((key == "lewiner" || key == "lorensen") && (words >> p.seconds >> p.vertices >> p.faces)) lines[key] = p;
  }
  if (lines.empty() && reason.empty())
    reason = "the peer failed (status " + std::to_string(status) + "): " + output.substr(output.size() > 400 ? output.size() - 400 : 0);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  gridpass::setWorkerCount(1);  // one thread unless a line says otherwise
  const int64_t n = argc > 1 ? std::max<int64_t>(2, std::atoll(argv[1])) : 256;
  const Sphere sphere(n);
  std::printf("Volume: %lld^3 float32, distance from (%.1f, %.1f, %.1f) plus uniform noise of %.1f peak to peak, "
              "iso %.3f; one thread, best of %d runs\n",
              (long long)n, sphere.centre[0], sphere.centre[1], sphere.centre[2], kNoise, sphere.radius, kRuns);
  const std::vector<float> vol = noisySphere(n, sphere);

  const std::string npy =
      (std::filesystem::temp_directory_path() / ("polygonise_bench_" + std::to_string(getpid()) + ".npy")).string();
  std::map<std::string, PeerLine> peer;
  std::string reason;
  if (writeNpy(npy, vol, n))
    peer = runPeer(npy, sphere.radius, reason);
  else
    reason = "the volume could not be written to " + npy;
  std::error_code ignored;
  std::filesystem::remove(npy, ignored);

  // The grid: 64 bytes a point.
  std::unique_ptr<M3DSRP[]> points(new M3DSRP[size_t(n * n * n)]);
  RNDATA4AD grid;
  grid.pData = points.get();
  grid.nx = grid.ny = grid.nz = n;
  grid.dIso = sphere.radius;
  const double tFill = best([&] { fillGrid(grid, vol); });

  CKSRNmlqv nml;
  const double tNormals = best([&] { nml.computeNmlDataGrd(&grid); });

  Polygoniser poly;
  if (poly.updateFunctionSelection() != 1) {
    std::printf("The polygoniser's default set-up was refused\n");
    return 1;
  }
  std::vector<M3DSRP> vertices;
  std::vector<uint32_t> indices;
  int meshResult = 0;
  const double tMesh = best([&] { meshResult = poly.grid2mesh(&grid, vertices, indices); });

  CMVBqv vb;
  vb.m_nVtxType = 1;
  int soupResult = 0;
  const double tSoup = best([&] { soupResult = poly.grid2tris(&grid, &vb); });
  if (meshResult != 1 || soupResult != 1) {
    std::printf("Polygonising failed: grid2mesh %d, grid2tris %d\n", meshResult, soupResult);
    return 1;
  }

  CSmoothDataqv sd;
  int64_t counted = 0;
  const double tData = best([&] { counted = smoothingData(grid, vb, sd); });
  int smoothResult = 0;
  double tSmooth = 0;
  if (counted == vb.m_nVtxUsed)
    tSmooth = best([&] { smoothResult = nml.nmlAvg7Cubes(&vb, &sd); });

  // The facade's pass with the smoothing record: gradient normals, the soup and the cube runs.
  CFaceGridPolygonqv face;
  CKSRNmlqv faceNml;
  CMVBqv faceVb;
  faceVb.m_nVtxType = 1;
  CSmoothDataqv faceSd;
  int faceResult = 0;
  const double tFace = best([&] { faceResult = face.grid2triangSD(&grid, &faceNml, &faceVb, &faceSd); });

  // The program's pass without the smoothing record (grid2triangB): the cube cases, gradient
  // normals at the cut cubes' corners only, the soup; on one thread, then on every core.
  CKSRNmlqv plainNml;
  CMVBqv plainVb;
  plainVb.m_nVtxType = 1;
  int plainResult = 0;
  const double tPlain = best([&] { plainResult = face.grid2triangB(&grid, &plainNml, &plainVb); });
  // The one read of every record's value that the pass starts with, kept cases and all.
  gridpass::CubeCases scanned;
  const double tScan = best([&] { scanned.scan(grid, polygonLevel(grid), true); });
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  gridpass::setWorkerCount(cores);
  const double tPlainAll = best([&] { plainResult = std::min(plainResult, face.grid2triangB(&grid, &plainNml, &plainVb)); });
  const double tScanAll = best([&] { scanned.scan(grid, polygonLevel(grid), true); });
  const double tFaceAll = best([&] { faceResult = std::min(faceResult, face.grid2triangSD(&grid, &faceNml, &faceVb, &faceSd)); });
  gridpass::setWorkerCount(1);

  const int64_t meshFaces = int64_t(indices.size() / 3), soupFaces = vb.m_nVtxUsed / 3;
  std::printf("\nOurs (render3d/d3d_grid_polygon, marching cubes):\n");
  std::printf("  grid fill (M3DSRP grid from the volume)   %8.3f s  (%.0f MiB)\n", tFill,
              double(n * n * n) * sizeof(M3DSRP) / 1048576.0);
  std::printf("  gradient normals (computeNmlDataGrd)      %8.3f s\n", tNormals);
  std::printf("  polygonising, shared vertices (grid2mesh) %8.3f s  vertices %lld, faces %lld\n", tMesh,
              (long long)vertices.size(), (long long)meshFaces);
  std::printf("  polygonising, triangle soup (grid2tris)   %8.3f s  vertices %lld, faces %lld\n", tSoup,
              (long long)vb.m_nVtxUsed, (long long)soupFaces);
  std::printf("  smoothing data (cube runs of the soup)    %8.3f s\n", tData);
  if (counted != vb.m_nVtxUsed)
    std::printf("  smoothing (nmlAvg7Cubes)                  not run: the cube runs count %lld vertices, the soup "
                "has %lld\n",
                (long long)counted, (long long)vb.m_nVtxUsed);
  else
    std::printf("  smoothing (nmlAvg7Cubes)                  %8.3f s%s\n", tSmooth,
                smoothResult == 1 ? "" : "  (refused the data)");

  std::printf("  facade pass with cube runs (grid2triangSD) %7.3f s  vertices %lld (normals included)%s\n", tFace,
              (long long)faceVb.m_nVtxUsed, faceResult == 1 ? "" : "  (failed)");

  std::printf("  facade pass (grid2triangB)                %8.3f s  vertices %lld (normals at cut corners)%s\n", tPlain,
              (long long)plainVb.m_nVtxUsed, plainResult == 1 ? "" : "  (failed)");
  std::printf("    of which the cube case scan              %8.3f s  (reads %.0f MiB of records for %.0f MiB of values)\n",
              tScan, double(n * n * n) * sizeof(M3DSRP) / 1048576.0, double(n * n * n) * 4 / 1048576.0);
  std::printf("  on %d workers: grid2triangB %.3f s (case scan %.3f s), grid2triangSD %.3f s\n", cores, tPlainAll,
              tScanAll, tFaceAll);

  const double oursMesh = tNormals + tMesh, oursSoup = tNormals + tSoup;
  std::printf("  normals + grid2mesh %.3f s, normals + grid2tris %.3f s (grid fill left out)\n", oursMesh, oursSoup);

  std::printf("\nPeer (skimage.measure.marching_cubes, bench/PolygonisePeer.py):\n");
  if (peer.empty()) {
    std::printf("  not run: %s\n", reason.c_str());
    return 0;
  }
  for (const auto& [method, p] : peer)
    std::printf("  %-8s %8.3f s  vertices %lld, faces %lld\n", method.c_str(), p.seconds, (long long)p.vertices,
                (long long)p.faces);
  std::printf("\nRatio (peer time / ours; above 1 means we are faster):\n");
  for (const auto& [method, p] : peer)
    std::printf("  %-8s against normals + grid2mesh %.2f, against normals + grid2tris %.2f\n", method.c_str(),
                p.seconds / oursMesh, p.seconds / oursSoup);
  for (const auto& [method, p] : peer)
    std::printf("  %-8s against the facade pass (grid2triangB) %.2f on one thread, %.2f on %d workers\n", method.c_str(),
                p.seconds / tPlain, p.seconds / tPlainAll, cores);
  const auto lewiner = peer.find("lewiner");
  if (lewiner != peer.end())
    std::printf("Goal (the program's pass faster than lewiner on one thread): %s\n",
                tPlain <= lewiner->second.seconds ? "met" : "not met");
  return 0;
}
