// Sorting a full dipole set (30,000 dipoles) by latency, beside NumPy's stable argsort of the
// same keys in the same run; prints both times and their ratio.
#include "bench/PythonPeer.h"
#include "source/dipole/DipoleFace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDipoles = 30000;

std::vector<double> latencies() {
  std::vector<double> out(kDipoles);
  uint64_t s = 88172645463325252ull;
  for (double& v : out) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    v = static_cast<double>(s >> 11) * 0x1p-53 * 1000.0;
  }
  return out;
}

double oursBest = 1e9;

void BM_DipoleSort(benchmark::State& state) {
  const std::vector<double> keys = latencies();
  auto set = std::make_unique<CDipoleFaceqv>();
  for (int i = 0; i < kDipoles; ++i) set->addDipole();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kDipoles; ++i) set->dipoles[i]->latency = keys[static_cast<size_t>(i)];
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    set->sortDipoles(1);
    oursBest = std::min(oursBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    benchmark::DoNotOptimize(set->dipoles[0]);
  }
}

// Best of 20 runs of np.argsort(kind='stable') over the same number of random keys, and the
// permutation applied to an object array as the set reorders its pointers.
double numpySeconds() {
  const std::string script =
      "import numpy as np, time\n"
      "k = np.random.default_rng(1).random(30000) * 1000.0\n"
      "objs = np.array([object() for _ in range(30000)], dtype=object)\n"
      "best = 1e9\n"
      "for _ in range(20):\n"
      "    t = time.perf_counter(); o = np.argsort(k, kind='stable'); objs2 = objs[o]; best = min(best, time.perf_counter() - t)\n"
      "print('sort', best)\n";
  std::string out;
  if (!bench::runPython(script, out)) return -1;
  const auto named = bench::namedSeconds(out);
  const auto it = named.find("sort");
  return it == named.end() ? -1 : it->second;
}

}  // namespace

BENCHMARK(BM_DipoleSort)->Iterations(20)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double np = numpySeconds();
  if (np > 0)
    std::printf("sorting %d dipoles by latency: ours %.3f ms, NumPy %.3f ms, ratio (NumPy/ours) %.2f\n", kDipoles,
                oursBest * 1e3, np * 1e3, np / oursBest);
  else
    std::printf("sorting %d dipoles by latency: ours %.3f ms (NumPy peer did not run)\n", kDipoles, oursBest * 1e3);
  benchmark::Shutdown();
  return 0;
}
