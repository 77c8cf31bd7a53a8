// Sizing the records of a trial's cross-channel spectra: every channel pair of 2 buffers of
// 1000 time points, each buffer one block here, beside the same buffers made row by row with
// one allocation per time point (1.9e8 of them for 306 channels). SORAVEX_CXC_CHANNELS sets the
// number of channels (default 160: the row-by-row reference needs about 32 bytes a row on top
// of the values).
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int64_t kTimes = 1000;
constexpr int64_t kFreqs = 1;

int64_t channels() {
  const char* env = std::getenv("SORAVEX_CXC_CHANNELS");
  const long long n = env ? std::atoll(env) : 160;
  return n > 0 ? n : 160;
}

void BM_RecordsOneBlockPerBuffer(benchmark::State& state) {
  const int64_t n = channels();
  for (auto _ : state) {
    CSpctmTrlCCDataqv d;
    if (!d.checkInitSpctmCCData(n, n, kTimes, kFreqs, true, 1, 0, nullptr, nullptr)) {
      state.SkipWithError("not enough memory");
      break;
    }
    benchmark::DoNotOptimize(d.spctmCC[n - 1][n - 1].spctmI[kTimes - 1][0]);
  }
  state.counters["mallocs"] = static_cast<double>(n * n * 2);
}

void BM_RecordsRowByRow(benchmark::State& state) {
  const int64_t n = channels();
  for (auto _ : state) {
    std::vector<double**> buffers(static_cast<size_t>(n * n * 2));
    for (double**& b : buffers) {
      b = static_cast<double**>(std::malloc(kTimes * sizeof(double*)));
      for (int64_t t = 0; t < kTimes; ++t) b[t] = static_cast<double*>(std::calloc(kFreqs, sizeof(double)));
    }
    benchmark::DoNotOptimize(buffers.back()[kTimes - 1][0]);
    for (double** b : buffers) {
      for (int64_t t = 0; t < kTimes; ++t) std::free(b[t]);
      std::free(b);
    }
  }
  state.counters["mallocs"] = static_cast<double>(n * n * 2 * (kTimes + 1));
}

}  // namespace

BENCHMARK(BM_RecordsOneBlockPerBuffer)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_RecordsRowByRow)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_MAIN();
