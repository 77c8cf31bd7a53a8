// Converting a source image into a network image: a 40^3 grid at step 4 (1,000 nodes), window 10,
// 100 window starts, Pearson correlation averaged over the cubes, on 1, 2, 4 and 8 threads;
// beside a NumPy implementation over sliding_window_view (one BLAS thread) of the same sizes in
// the same run. Prints the times, the NumPy/ours ratio on one thread and the scaling.
#include "bench/PythonPeer.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_coherence_process/VlmSrc2CohImgPrc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Times computeBlockNetwork on one shared random source for each thread count, keeps the fastest
// run of each, and then has main run a Python script on an equally sized problem and print both.
// The source and output are made once on first use and reused by every run. A window start needs
// kWindow slices, so 100 starts take 109 slices: the last start, 99, reads slices 99 to 108.
constexpr int64_t kGrid = 40, kStep = 4, kWindow = 10, kStarts = 100;
constexpr int64_t kSlices = kStarts + kWindow - 1;
constexpr int64_t kNodes = (kGrid / kStep) * (kGrid / kStep) * (kGrid / kStep);

const std::vector<double>& source() {
  static const std::vector<double> data = [] {
    std::vector<double> v(static_cast<size_t>(kSlices * kGrid * kGrid * kGrid));
    uint64_t s = 88172645463325252ull;
    for (double& x : v) {
      // A xorshift step, whose state must never be zero. The top 53 bits scaled by 2^-53 give a
      // double in [0, 1), the same sequence in every run.
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      x = static_cast<double>(s >> 11) * 0x1p-53;
    }
    return v;
  }();
  return data;
}

// Indexed as [start][node][node]. The static also keeps a failed allocation's null, so every
// thread count then skips.
double*** output() {
  static double*** out = CVolumSourcCoherencImag::newMatrix3D(kStarts, kGrid / kStep, kGrid / kStep, kGrid / kStep, true);
  return out;
}

// Least seconds by thread count; the map's ordering makes main print the counts in ascending
// order.
std::map<int, double> oursBest;

void BM_CoherenceConversion(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  vlmsrc2coh::BlockNetworkSettings k;
  k.window = kWindow;
  k.step = kStep;
  k.minDistance = 6;
  k.threads = threads;
  double*** out = output();
  if (!out) {
    state.SkipWithError("no memory for the network");
    return;
  }
  for (auto _ : state) {
    // Timed by hand because main needs the best single run for its ratios.
    const auto start = std::chrono::steady_clock::now();
    const int ok = vlmsrc2coh::computeBlockNetwork(source().data(), kSlices, kGrid, kGrid, kGrid, 1, 0, k, out);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) state.SkipWithError("conversion failed");
    auto it = oursBest.find(threads);
    if (it == oursBest.end() || s < it->second) oursBest[threads] = s;
    benchmark::DoNotOptimize(out[kStarts - 1][kNodes - 1][0]);
  }
}

// The same conversion in NumPy: per window start the centred, normalised windows of every cube
// offset (from sliding_window_view) as a nodes x (64 window) matrix, one product, the distance mask.
double numpySeconds() {
  // G, S, W and TP repeat the constants above and must change with them. The thread variable is
  // set before NumPy is imported because OpenBLAS reads it on loading. Each row of z joins a
  // cube's 64 normalised windows, so z @ z.T sums 64 correlations and dividing by S ** 3 averages
  // them. A constant window stays zero. With step 4, cubes 4 or 5.66 apart are masked, and 6.93 is
  // the first distance kept.
  const std::string script =
      "import os\n"
      "os.environ['OPENBLAS_NUM_THREADS'] = '1'\n"
      "import numpy as np, time\n"
      "from numpy.lib.stride_tricks import sliding_window_view\n"
      "G, S, W, TP = 40, 4, 10, 100\n"
      "B = G // S\n"
      "x = np.random.default_rng(1).random((TP + W - 1, G, G, G))\n"
      "c = np.array([(a * S, b * S, d * S) for a in range(B) for b in range(B) for d in range(B)], float)\n"
      "far = np.sqrt(((c[:, None, :] - c[None, :, :]) ** 2).sum(-1)) > 6\n"
      "out = np.empty((TP, B ** 3, B ** 3))\n"
      "def run():\n"
      "    win = sliding_window_view(x, W, axis=0)\n"
      "    for t in range(TP):\n"
      "        w = win[t]\n"
      "        d = w - w.mean(axis=-1, keepdims=True)\n"
      "        n = np.sqrt((d * d).sum(axis=-1, keepdims=True))\n"
      "        z = np.divide(d, n, out=np.zeros_like(d), where=n > 0)\n"
      "        z = z.reshape(B, S, B, S, B, S, W).transpose(0, 2, 4, 1, 3, 5, 6).reshape(B ** 3, S ** 3 * W)\n"
      "        np.multiply(z @ z.T, far / S ** 3, out=out[t])\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    t0 = time.perf_counter(); run(); best = min(best, time.perf_counter() - t0)\n"
      "print('numpy', best)\n";
  std::string out;
  // -1 stands for no time, both when Python fails and when its output lacks the "numpy" line.
  if (!bench::runPython(script, out)) return -1;
  const auto named = bench::namedSeconds(out);
  const auto it = named.find("numpy");
  return it == named.end() ? -1 : it->second;
}

}  // namespace

BENCHMARK(BM_CoherenceConversion)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Runs after the benchmarks, so the two never compete for the processor.
  const double np = numpySeconds();
  // count() comes first because operator[] would insert a zero entry, which the loop below would
  // print.
  const double one = oursBest.count(1) ? oursBest[1] : -1;
  std::printf("conversion of a %lld^3 grid at step %lld (%lld nodes), window %lld, %lld starts:\n",
              static_cast<long long>(kGrid), static_cast<long long>(kStep), static_cast<long long>(kNodes),
              static_cast<long long>(kWindow), static_cast<long long>(kStarts));
  // Speed-up is relative to the one-thread best: 2.0 s against 0.5 s gives 4.00. It prints 0.00 if
  // one thread was not run.
  for (const auto& [threads, s] : oursBest)
    std::printf("  ours, %d thread(s): %.3f s, speed-up %.2f\n", threads, s, one > 0 ? one / s : 0.0);
  // A ratio above 1 means NumPy took longer.
  if (np > 0 && one > 0)
    std::printf("  NumPy (one BLAS thread): %.3f s, ratio (NumPy/ours, one thread) %.2f\n", np, np / one);
  else
    std::printf("  NumPy peer did not run\n");
  benchmark::Shutdown();
  return 0;
}
