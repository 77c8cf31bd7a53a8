// Remez low-pass designs of 101, 501 and 1001 taps (pass band to 0.1, stop band from
// 0.1 + 4 / N, in cycles per sample, grid density 16) by the m engine, which the dataset filter
// uses, and by the filter maker's own exchange, beside scipy.signal.remez on the same designs
// timed in the same run.
#include "PythonPeer.h"

#include "dsp/filters/DigitFiltCoefMak06Remez07.h"
#include "dsp/filters/Remezm.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Seconds that SciPy takes for each length (best of five), or none when it cannot be run.
const std::map<int, double>& scipySeconds() {
  static std::map<int, double> seconds = [] {
    std::map<int, double> out;
    const std::string script =
        "import time\n"
        "from scipy import signal\n"
        "for n in (101, 501, 1001):\n"
        "    bands = [0, 0.1, 0.1 + 4.0 / n, 0.5]\n"
        "    best = 1e9\n"
        "    for _ in range(5):\n"
        "        s = time.perf_counter()\n"
        "        signal.remez(n, bands, [1, 0], weight=[1, 1], grid_density=16, fs=1.0)\n"
        "        best = min(best, time.perf_counter() - s)\n"
        "    print(n, best)\n";
    std::string text;
    if (bench::runPython(script, text)) out = bench::namedSeconds<int>(text);
    if (out.empty()) std::fprintf(stderr, "SciPy is not available to /usr/bin/python3: no peer timing.\n");
    return out;
  }();
  return seconds;
}

void fillLowPass(Filter_Remez& s, int taps, bool startEndPairs) {
  s.enabled = 1;
  s.filterType = 1;
  s.numBands = 2;
  const double edges[] = {0, 0.1, 0.1 + 4.0 / taps, 0.5};
  for (int i = 0; i < 4; ++i) s.bandEdges[i] = edges[i];
  if (startEndPairs) {
    const double desired[] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) s.bandDesired[i] = desired[i];
  } else {
    s.bandDesired[0] = 1;
    s.bandDesired[1] = 0;
  }
  s.bandWeights[0] = s.bandWeights[1] = 1;
  s.gridDensity = 16;
  s.requestedTaps = taps;
}

template <class Designer, bool kPairs>
void BM_RemezLowPass(benchmark::State& state) {
  const int taps = static_cast<int>(state.range(0));
  Designer d;
  fillLowPass(d.slots[0], taps, kPairs);
  double elapsed = 0;
  int designed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    designed = d.makeAllCoef();
    benchmark::DoNotOptimize(d.slots[0].coefficients);
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (designed != 1) state.SkipWithError("the design failed");
  const auto& peer = scipySeconds();
  const auto it = peer.find(taps);
  if (it != peer.end() && it->second > 0) {
    state.counters["scipy_ms"] = it->second * 1e3;
    state.counters["ours_over_scipy"] = elapsed / static_cast<double>(state.iterations()) / it->second;
  }
}

BENCHMARK_TEMPLATE(BM_RemezLowPass, CRemezmqv, false)
    ->Name("RemezEngineM")
    ->Arg(101)
    ->Arg(501)
    ->Arg(1001)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_RemezLowPass, CDigitFiltCoefMak06Remezqv, true)
    ->Name("RemezMaker")
    ->Arg(101)
    ->Arg(501)
    ->Arg(1001)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
