// The network of one source image by the waveform coherence engine: a 20 x 20 x 20 grid of
// one value per voxel, 20 time points, windows of 10 samples (11 slices), Pearson correlation
// averaged over the voxel pairs; nodes of 4^3 voxels (125 nodes) and of 2^3 voxels (1000
// nodes), on 1 thread and on all cores (at most 8). Then one accumulation segment of the same
// grid (10 time points: one window position, added into its slice) at 1,000 nodes, where the
// threads share the rows of the one slice.
#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

namespace {

std::unique_ptr<CVolumSourcImagqv> image(int64_t T = 20) {
  auto s = std::make_unique<CVolumSourcImagqv>();
  const int64_t n = 20, V = n * n * n;
  double* d = s->checkInit(1, n, n, n, T, true);
  uint64_t x = 88172645463325252ull;
  for (int64_t i = 0; i < T * V; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    d[i] = static_cast<double>(x >> 11) * 0x1p-53 + std::sin(0.3 * static_cast<double>(i / V));
  }
  s->setSAMstep(5.0);
  return s;
}

// Threads asked for: 0 means all cores, at most 8.
int scanThreads(int64_t asked) {
  return asked == 0 ? static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())))
                    : static_cast<int>(asked);
}

void BM_Network(benchmark::State& state) {
  static const std::unique_ptr<CVolumSourcImagqv> src = image();
  CVolumCoherenScan4WaveAmpCxc01cSelect e;
  e.dilutStep = state.range(0);
  e.miniDist = static_cast<int32_t>(e.dilutStep);
  e.ntwkWnd = 10;
  e.threads = scanThreads(state.range(1));
  std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(src.get(), 0, 0));
  for (auto _ : state) benchmark::DoNotOptimize(e.srcImg2SrcCohImgSelectVP(src.get(), net.get(), 0));
  state.counters["threads"] = e.threads;
}

void BM_AccumulatedSegment(benchmark::State& state) {
  static const std::unique_ptr<CVolumSourcImagqv> src = image(10);
  CVolumCoherenScan4WaveAmpCxc01cSelect e;
  e.dilutStep = 2;
  e.miniDist = 2;
  e.ntwkWnd = 10;
  e.acumSlices = 1;
  e.threads = scanThreads(state.range(0));
  std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(src.get(), 0, 1));
  for (auto _ : state) benchmark::DoNotOptimize(e.srcImg2AcumSrcCohImgSelectVP(src.get(), net.get(), 0, 0));
  state.counters["threads"] = e.threads;
}

}  // namespace

BENCHMARK(BM_AccumulatedSegment)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Network)->Args({4, 1})->Args({4, 0})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
