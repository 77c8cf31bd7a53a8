// Colours of volume source images as the renderers ask for them: 10^6 points of a 64^3 image in
// the graded 512 scheme (the float point form, one call per point), and one 128 x 128 slice of
// 99 overlaid images by the strongest-image rule (one call per voxel). The NumPy peer does the
// same work with whole-array table indexing, timed in the same run; the ratio is NumPy / ours.
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "PythonPeer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// These sizes also go into the peer's script through std::to_string, so a change here reaches both
// sides.
constexpr int kN = 64;
constexpr int kPoints = 1000000;
constexpr int kSide = 128;
constexpr int kImages = 99;
// Best of this many runs on both sides: the machine is shared and single runs vary widely.
constexpr int kRuns = 15;

// Best times in seconds, written by the benchmark bodies and read by main; the huge start value
// lets the first run replace it.
double bestPoints = 1e30, bestOverlay = 1e30;

// The peer's script repeats these limits as literals (cp, cn, mx, mn, hi, lo), so the two must
// change together or the sides do different work. With values drawn evenly from -2 to 2, a quarter
// fall between -0.5 and 0.5, where the peer gives colour 0.
void settle(CVolumSourcImagqv& m) {
  m.colorMode = 3;
  m.cutPos[0] = 0.5;
  m.cutNeg[0] = -0.5;
  m.compMax[0] = 2.0;
  m.compMin[0] = -2.0;
  m.showHigh[0] = 1.5;
  m.showLow[0] = -1.5;
}

void BM_PointColours(benchmark::State& state) {
  CVolumSourcImagqv m;
  std::mt19937_64 rng(1);
  // Positions stop just short of 128, so that dividing by the step of 2 and truncating gives at
  // most index 63: 127.9 / 2 = 63.95 gives 63.
  std::uniform_real_distribution<double> value(-2.0, 2.0), pos(0.0, kN * 2.0 - 1e-9);
  auto* data = new double[kN * kN * kN];
  for (int i = 0; i < kN * kN * kN; ++i) data[i] = value(rng);
  m.setSamTimVxlData(1, kN, kN, kN, 1, data);
  m.stepX = m.stepY = m.stepZ = 2.0;
  settle(m);
  // Flat x, y, z triples: point i starts at 3 * i, as does its colour in rgb.
  std::vector<double> points(3 * kPoints);
  for (double& p : points) p = pos(rng);
  std::vector<float> rgb(3 * kPoints);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPoints; ++i) m.getSamPtColorF(&points[3 * i], &rgb[3 * i]);
    // Keeps the compiler from dropping colour writes that nothing reads afterwards.
    benchmark::DoNotOptimize(rgb.data());
    bestPoints = std::min(bestPoints, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_OverlaidSlice(benchmark::State& state) {
  CFaceVolumSourceImageqv face;
  std::mt19937_64 rng(2);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  for (int k = 0; k < kImages; ++k) {
    auto* m = new CVolumSourcImagqv;
    auto* data = new double[kSide * kSide];
    for (int i = 0; i < kSide * kSide; ++i) data[i] = value(rng);
    m->setSamTimVxlData(1, kSide, kSide, 1, 1, data);
    settle(*m);
    face.addSam3Dqv(m, false);
  }
  // Runs once, after the last image is added and before the clock starts, so its cost stays out of
  // the times.
  face.setColor4MltVlmShow();
  std::vector<unsigned int> colours(kSide * kSide);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Row ix starts at ix * 128, so voxel (2, 5) lands at 261. The last two indices stay 0, as
    // each image has one plane and one slice.
    for (int ix = 0; ix < kSide; ++ix)
      for (int iy = 0; iy < kSide; ++iy) colours[ix * kSide + iy] = face.getRGB4VoxelMltVlmItm(ix, iy, 0, 0);
    benchmark::DoNotOptimize(colours.data());
    bestOverlay = std::min(bestOverlay, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

std::map<std::string, double> peer() {
  // The script draws its own random data before its clock starts, so only times are comparable,
  // not colours. Its tables keep red in the low byte: x = 1.0 gives trunc(255 / 1.5 * 0.5) = 85
  // and act[85] = 150, a plain red, while x = -1.0 gives the same level in blue. From 1.5 up the
  // index is 255, which is red 255 with green 195.
  const std::string script =
      "import time, numpy as np\n"
      "rng = np.random.default_rng(0)\n"
      "N, P, S, K = " + std::to_string(kN) + ", " + std::to_string(kPoints) + ", " + std::to_string(kSide) + ", " +
      std::to_string(kImages) + "\n"
      "k = np.arange(256)\n"
      "act = np.where(k <= 190, k + 65, 255 | ((k - 60) << 8)).astype(np.uint32)\n"
      "sup = np.where(k <= 190, (k + 65) << 16, ((k - 60) << 8) | (255 << 16)).astype(np.uint32)\n"
      "vol = rng.uniform(-2, 2, (N, N, N))\n"
      "pts = rng.uniform(0, N * 2.0 - 1e-9, (P, 3))\n"
      "cp, cn, mx, mn, hi, lo = 0.5, -0.5, 2.0, -2.0, 1.5, -1.5\n"
      "best = 1e30\n"
      "for _ in range(" + std::to_string(kRuns) + "):\n"
      "    t = time.perf_counter()\n"
      "    idx = np.trunc(pts / 2.0).astype(np.int64)\n"
      "    x = vol[idx[:, 0], idx[:, 1], idx[:, 2]]\n"
      "    ka = np.where(x >= hi, 255, np.clip(np.trunc(255 / (mx - cp) * (x - cp)), 0, 255)).astype(np.int64)\n"
      "    ks = np.where(x <= lo, 255, np.clip(np.trunc((x - cn) * (255 / (mn - cn))), 0, 255)).astype(np.int64)\n"
      "    c = np.where(x > cp, act[ka], np.where(x < cn, sup[ks], 0)).astype(np.uint32)\n"
      "    rgb = np.stack([c & 255, (c >> 8) & 255, (c >> 16) & 255], 1).astype(np.float32)\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print('points', best)\n"
      "vals = rng.uniform(-2, 2, (K, S * S))\n"
      "colours = np.arange(K, dtype=np.uint32) * 2654435761 & 0xFFFFFF\n"
      "best = 1e30\n"
      "for _ in range(" + std::to_string(kRuns) + "):\n"
      "    t = time.perf_counter()\n"
      "    j = np.argmax(vals, 0)\n"
      "    m = vals[j, np.arange(S * S)]\n"
      "    out = np.where((m > cp) | (m < cn), colours[j], 0)\n"
      "    best = min(best, time.perf_counter() - t)\n"
      "print('overlay', best)\n";
  std::string out;
  // An empty map tells main that there is nothing to compare with.
  if (!bench::runPython(script, out)) return {};
  return bench::namedSeconds(out);
}

}  // namespace

// The fixed count replaces the library's own choice, so both sides take the best of the same
// number of runs.
BENCHMARK(BM_PointColours)->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlaidSlice)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Started only after the benchmarks end, so the two sides don't compete for the processor.
  const std::map<std::string, double> np = peer();
  if (np.count("points") && np.count("overlay")) {
    // A ratio above 1 means NumPy was slower: 0.03 s against 0.01 s prints 3.00.
    std::printf("point colours, %d points of a %d^3 image: ours %.4f s, NumPy %.4f s, ratio %.2f\n", kPoints, kN,
                bestPoints, np.at("points"), np.at("points") / bestPoints);
    std::printf("overlaid slice, %d images of %d x %d: ours %.4f s, NumPy %.4f s, ratio %.2f\n", kImages, kSide, kSide,
                bestOverlay, np.at("overlay"), np.at("overlay") / bestOverlay);
  } else {
    std::printf("point colours ours %.4f s, overlaid slice ours %.4f s (NumPy peer did not run)\n", bestPoints,
                bestOverlay);
  }
  // The ratios are only reported; neither a slow result nor an absent peer changes the exit
  // status.
  return 0;
}
