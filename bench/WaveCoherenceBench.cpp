// The network of one source image by the waveform coherence engine: a 20 x 20 x 20 grid of
// one value per voxel, 20 time points, windows of 10 samples (11 slices), Pearson correlation
// averaged over the voxel pairs; nodes of 4^3 voxels (125 nodes) and of 2^3 voxels (1000
// nodes), on 1 thread and on all cores (at most 8).
#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

namespace {

std::unique_ptr<CVolumSourcImagqv> image() {
  auto s = std::make_unique<CVolumSourcImagqv>();
  const int64_t n = 20, T = 20, V = n * n * n;
  double* d = s->checkInit(1, n, n, n, T, true);
  uint64_t x = 88172645463325252ull;
  for (int64_t i = 0; i < T * V; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    d[i] = static_cast<double>(x >> 11) * 0x1p-53 + std::sin(0.3 * static_cast<double>(i / V));
  }
  s->setSAMstep(5.0);
  return s;
}

void BM_Network(benchmark::State& state) {
  static const std::unique_ptr<CVolumSourcImagqv> src = image();
  CVolumCoherenScan4WaveAmpCxc01cSelect e;
  e.dilutStep = state.range(0);
  e.miniDist = static_cast<int32_t>(e.dilutStep);
  e.ntwkWnd = 10;
  e.threads = state.range(1) == 0 ? static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())))
                                  : static_cast<int>(state.range(1));
  std::unique_ptr<CVolumSourcCoherencImagqv> net(e.getVolumSourcCoherenc4SrcImag(src.get(), 0, 0));
  for (auto _ : state) benchmark::DoNotOptimize(e.srcImg2SrcCohImgSelectVP(src.get(), net.get(), 0));
  state.counters["threads"] = e.threads;
}

}  // namespace

BENCHMARK(BM_Network)->Args({4, 1})->Args({4, 0})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
