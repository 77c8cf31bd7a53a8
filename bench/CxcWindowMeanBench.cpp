// Window means of a time-domain cross-channel class of 306 x 306 channel pairs with 2000 time
// slices over a window of 1000 slices, beside NumPy in the same run: a fresh pass over the
// window (NumPy: v[:, :, b:e+1].mean(axis=2)) and one animation step that moves the window by
// one slice (NumPy: the running sums plus the slice that entered, less the one that left).
// Prints the times and the ratios ours / NumPy; the goals are 100 ms a pass and 2 ms a step.
#include "analysis/channel_coherence/SnsCohData.h"
#include "bench/PythonPeer.h"
#include "display/cc_wave/CxcWindowMeans.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

constexpr int kChannels = 306;
constexpr int kSlices = 2000;
constexpr int kWindow = 1000;

const char* kPeer = R"(
import time
import numpy as np
rng = np.random.default_rng(1)
v = rng.uniform(-1, 1, size=(306, 306, 2000))
b, L = 500, 1000
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    m = v[:, :, b:b + L].mean(axis=2)
    best = min(best, time.perf_counter() - t)
print('pass', best)
s = v[:, :, b:b + L].sum(axis=2)
best = 1e9
for k in range(20):
    t = time.perf_counter()
    s += v[:, :, b + L + k] - v[:, :, b + k]
    m = s / L
    best = min(best, time.perf_counter() - t)
print('step', best)
)";

const std::map<std::string, double>& peerSeconds() {
  static const std::map<std::string, double> seconds = [] {
    std::string out;
    return bench::runPython(kPeer, out) ? bench::namedSeconds(out) : std::map<std::string, double>{};
  }();
  return seconds;
}

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// 306 x 306 pairs of 2000 slices (1.5 GB), values from a cheap hash in [-1, 1).
CSnsCohDataqv& classData() {
  static std::unique_ptr<CSnsCohDataqv> data = [] {
    auto d = std::make_unique<CSnsCohDataqv>();
    d->checkInitSnsCohData(kChannels, kChannels, kSlices, false);
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < kChannels; ++i)
      for (int j = 0; j < kChannels; ++j) {
        d->matrices[i][j].rowChannel = i;
        d->matrices[i][j].colChannel = j;
        double* v = d->matrices[i][j].data;
        for (int t = 0; t < kSlices; ++t) {
          x ^= x << 13, x ^= x >> 7, x ^= x << 17;
          v[t] = static_cast<double>(x >> 11) * 0x1.0p-52 - 1.0;
        }
      }
    return d;
  }();
  return *data;
}

void report(benchmark::State& state, double best, const char* peer) {
  state.counters["best_ms"] = best * 1e3;
  const auto it = peerSeconds().find(peer);
  if (it != peerSeconds().end()) {
    state.counters["numpy_ms"] = it->second * 1e3;
    state.counters["ours_over_numpy"] = best / it->second;
  }
}

void BM_WindowMeansPass306(benchmark::State& state) {
  peerSeconds();
  CSnsCohDataqv& data = classData();
  data.setSelect(500, 500 + kWindow - 1);
  CCxcWindowMeans means;
  double best = 1e9;
  for (auto _ : state) {
    means.invalidate();
    const auto t = std::chrono::steady_clock::now();
    means.update(data, false);
    benchmark::DoNotOptimize(means.mean(1, 2));
    best = std::min(best, since(t));
  }
  report(state, best, "pass");
}

void BM_WindowMeansStep306(benchmark::State& state) {
  peerSeconds();
  CSnsCohDataqv& data = classData();
  data.setSelect(500, 500 + kWindow - 1);
  CCxcWindowMeans means;
  means.update(data, false);
  double best = 1e9;
  for (auto _ : state) {
    data.nextSelect(1, 1);
    const auto t = std::chrono::steady_clock::now();
    means.update(data, true);
    benchmark::DoNotOptimize(means.mean(1, 2));
    best = std::min(best, since(t));
  }
  state.counters["steps_carried"] = static_cast<double>(means.carriedSteps());
  report(state, best, "step");
}

BENCHMARK(BM_WindowMeansPass306)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WindowMeansStep306)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
