// Zero-phase Butterworth band pass 1-40 Hz (order 4 per edge, eight poles) over 64 channels of
// 600,000 samples at 1 kHz through the slot table, one channel after another as the dataset
// filter runs it, beside scipy.signal.sosfiltfilt on the same shape timed in the same run.
#include "PythonPeer.h"

#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Filters synthetic channels with the slot-table filter and relates the time to SciPy's. The input
// is built once and kept, BandPass sets up the filter, and the benchmark runs the channels through
// it one by one. SciPy is timed after the loop and, if it ran, adds two counters to the result.
constexpr int kChannels = 64;
constexpr INT64 kSamples = 600000;
constexpr double kRate = 1000;

// An offset and a 60 Hz wave lie outside the pass band, a 5 Hz wave inside it. The last term is a
// repeatable ripple from 0 to 0.1: for c = 0, i = 1 it is 7919 % 101 = 41, so 0.041. The product
// passes 32 bits for late samples, so i has to stay 64-bit.
double channelSample(int c, INT64 i) {
  const double t = static_cast<double>(i) / kRate;
  return 50 + c + std::sin(2 * M_PI * 5 * t + c) + 0.5 * std::sin(2 * M_PI * 60 * t) + 1e-3 * ((i * 7919 + c) % 101);
}

// Built on the first call and kept: 64 * 600000 doubles, about 307 MB. Channel c starts at c *
// kSamples.
const std::vector<double>& channels() {
  static std::vector<double> v = [] {
    std::vector<double> x(static_cast<size_t>(kChannels) * kSamples);
    for (int c = 0; c < kChannels; ++c)
      for (INT64 i = 0; i < kSamples; ++i) x[c * kSamples + i] = channelSample(c, i);
    return x;
  }();
  return v;
}

// Seconds that SciPy takes for the same shape, or a negative value when it cannot be run.
double scipySeconds() {
  // The static runs the script once per process and keeps a failure as well.
  static double seconds = [] {
    const std::string script =
        "import time, numpy as np\n"
        "from scipy import signal\n"
        "fs = 1000.0\n"
        "t = np.arange(600000) / fs\n"
        "c = np.arange(64)[:, None]\n"
        "x = 50 + c + np.sin(2 * np.pi * 5 * t + c) + 0.5 * np.sin(2 * np.pi * 60 * t)\n"
        "sos = signal.butter(4, [1.0, 40.0], 'bandpass', fs=fs, output='sos')\n"
        "best = 1e9\n"
        "for _ in range(3):\n"
        "    s = time.perf_counter()\n"
        "    y = signal.sosfiltfilt(sos, x, axis=-1)\n"
        "    best = min(best, time.perf_counter() - s)\n"
        "print(best)\n";
    double s = -1;
    std::string text;
    if (bench::runPython(script, text)) {
      std::istringstream in(text);
      // A failed extraction stores 0, so the -1 that marks failure has to be put back.
      if (!(in >> s)) s = -1;
    }
    if (s < 0) std::fprintf(stderr, "SciPy is not available to /usr/bin/python3: no peer timing.\n");
    return s;
  }();
  return seconds;
}

// Switches off all slots after the initialisation and turns on slot 2 alone, so no other filter
// adds to the time. The coefficients are made last because they follow from the slot's settings.
class BandPass : public CDigitFiltCoefMak01Butterworth02ctfqv {
 public:
  BandPass() {
    initCtfButterworthFilter4SmplRate(kRate);
    for (filter_iirspec& s : filterSlots) s.enabled = 0;
    filterSlots[2].enabled = 1;
    filterSlots[2].freqLow = 1;
    filterSlots[2].freqHigh = 40;
    filterSlots[2].order = 4;
    makeAllButterworthCoeffs(true);
  }
};

void BM_ZeroPhaseBandPass(benchmark::State& state) {
  const std::vector<double>& x = channels();
  BandPass f;
  // Allocated before the loop so that the timing holds no allocation of these buffers.
  std::vector<double> a(kSamples), b(kSamples), tmp(kSamples), out(x.size());
  double elapsed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < kChannels; ++c) {
      // The filter gets a copy, as the shared input has to be the same for each iteration. This
      // copy and the one into `out` are part of the measured time.
      std::copy(x.begin() + c * kSamples, x.begin() + (c + 1) * kSamples, a.begin());
      double* data = a.data();
      double* work = b.data();
      f.ctfFilterQv(data, work, tmp.data(), kSamples);
      std::copy(data, data + kSamples, out.begin() + c * kSamples);
    }
    benchmark::DoNotOptimize(out.data());
    elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double peer = scipySeconds();
  if (peer > 0) {
    state.counters["scipy_s"] = peer;
    // Mean time per iteration over SciPy's best of three: 6 s in 3 iterations against 4 s gives
    // 0.5, and below 1 this filter is faster.
    state.counters["ours_over_scipy"] = elapsed / static_cast<double>(state.iterations()) / peer;
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kSamples);
}

BENCHMARK(BM_ZeroPhaseBandPass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
