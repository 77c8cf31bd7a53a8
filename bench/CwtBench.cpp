// Morlet wavelet transforms of 100 epochs x 64 channels x 2000 samples at 30 frequencies
// (6 to 60 Hz at 1 kHz, 7 cycles) beside mne.time_frequency.tfr_array_morlet on the same shape,
// timed in the same run (MNE first, in its own process): the power averaged over epochs of every
// channel, frequency and sample, on one thread and on several (one transform object per thread,
// units of one channel and a quarter of the epochs dealt out; MNE with as many jobs). Also the
// direct sums alone on a few epochs, scaled to the whole shape. SORAVEX_CWT_BENCH_THREADS sets
// the thread counts (default one and all cores).
#include "PythonPeer.h"

#include "dsp/transforms/CwtCorrelator.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kEpochs = 100;
constexpr int kChannels = 64;
constexpr INT64 kSamples = 2000;
constexpr INT64 kBands = 30;
constexpr double kRate = 1000, kLow = 6, kHigh = 60, kCycles = 7;
constexpr int kDirectEpochs = 4;

std::vector<int> threadCounts() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const char* env = std::getenv("SORAVEX_CWT_BENCH_THREADS");
  std::istringstream in(env ? env : "1 " + std::to_string(cores));
  std::vector<int> out;
  for (int n; in >> n;)
    if (n >= 1 && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  return out.empty() ? std::vector<int>{1} : out;
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// MNE's seconds for n_jobs = each thread count, keyed "mne_<n>"; empty when it cannot run.
const std::map<std::string, double>& mneSeconds() {
  static const std::map<std::string, double> result = [] {
    std::map<std::string, double> out;
    std::string jobs;
    for (int n : threadCounts()) jobs += std::to_string(n) + ",";
    const std::string script =
        "import time, numpy as np, mne\n"
        "mne.set_log_level('ERROR')\n"
        "x = np.random.default_rng(1).standard_normal((" + std::to_string(kEpochs) + ", " +
        std::to_string(kChannels) + ", " + std::to_string(kSamples) + "))\n"
        "freqs = np.linspace(6, 60, 30)\n"
        "for nj in (" + jobs + "):\n"
        "    s = time.perf_counter()\n"
        "    r = mne.time_frequency.tfr_array_morlet(x, 1000., freqs, n_cycles=7., zero_mean=False,\n"
        "                                            output='avg_power', n_jobs=nj)\n"
        "    print('mne_%d' % nj, time.perf_counter() - s, flush=True)\n"
        "    del r\n";
    std::string text;
    if (bench::runPython(script, text)) out = bench::namedSeconds(text);
    if (out.empty()) std::fprintf(stderr, "MNE is not available to /usr/bin/python3: no peer timings.\n");
    return out;
  }();
  return result;
}

// Epoch e, channel c: two rhythms and a deterministic jitter.
const std::vector<double>& records() {
  static const std::vector<double> x = [] {
    mneSeconds();  // MNE has finished before our arrays exist
    std::vector<double> v(static_cast<size_t>(kEpochs) * kChannels * kSamples);
    for (int e = 0; e < kEpochs; ++e)
      for (int c = 0; c < kChannels; ++c)
        for (INT64 i = 0; i < kSamples; ++i) {
          const double t = static_cast<double>(i) / kRate;
          v[(static_cast<size_t>(e) * kChannels + c) * kSamples + i] =
              std::sin(2 * M_PI * (8 + c % 5) * t + e) + 0.4 * std::sin(2 * M_PI * 41 * t + c) +
              1e-2 * static_cast<double>((i * 7919 + e * 31 + c) % 101);
        }
    return v;
  }();
  return x;
}

// A transform as the analyses set it up, kept to every sample of the record as MNE's output is.
class Transform : public CCwtData01CMorletqv {
 public:
  using CCwtData00KnlCmpIO::correlator;
  bool prepare() {
    m_sigma = kCycles;
    m_outputKind = 0;
    if (!defaultFreqScal4DataSzSrFb(kSamples, kRate, kBands)) return false;
    if (!checkKernelParam(kRate, kLow, kHigh, kBands, 0, 0, false)) return false;
    m_border = 1;
    return checkDataSzAcmSpctm4Kernel(kSamples, 0, 0, false) && _initKernel() && _computeKernel() &&
           checkInitCwtCmpMode() && checkInitSpctmBuffer() && initTimeDataBuffer();
  }
};

// Work is dealt in units of one channel and a quarter of the epochs, so that every thread count
// finds enough of them.
constexpr int kQuarters = 4;

// Takes units from `next` until none is left: the power of the unit's epochs summed into a buffer
// of its own, then added to sum[c][t][f] under the channel's lock.
bool transformUnits(std::atomic<int>& next, int epochs, int method, std::vector<double>& sum,
                    std::vector<std::mutex>& locks) {
  Transform w;
  w.correlator().setMethod(method);
  if (!w.prepare()) return false;
  const std::vector<double>& x = records();
  const INT64 T = w.m_spctmTimePts;
  std::vector<double> part(static_cast<size_t>(T * kBands));
  for (int u = next++; u < kChannels * kQuarters; u = next++) {
    const int c = u / kQuarters, q = u % kQuarters;
    std::fill(part.begin(), part.end(), 0.0);
    for (int e = epochs * q / kQuarters; e < epochs * (q + 1) / kQuarters; ++e) {
      const double* rec = &x[(static_cast<size_t>(e) * kChannels + c) * kSamples];
      std::copy(rec, rec + kSamples, w.m_timeBuf);
      INT64 rows = 0, cols = 0;
      if (!w.cwtRealtimeRIP(w.m_timeBuf, kSamples, w.m_spctmReal, w.m_spctmImag, w.m_spctmValue, T, kBands, rows,
                            cols))
        return false;
      for (INT64 r = 0; r < T; ++r)
        for (INT64 f = 0; f < kBands; ++f) {
          const double m = w.m_spctmValue[r][f];
          part[r * kBands + f] += m * m;
        }
    }
    std::lock_guard<std::mutex> hold(locks[c]);
    double* out = &sum[static_cast<size_t>(c) * T * kBands];
    for (INT64 i = 0; i < T * kBands; ++i) out[i] += part[i] / epochs;
  }
  return true;
}

double run(int threads, int epochs, int method) {
  static std::vector<double> sum(static_cast<size_t>(kChannels) * kSamples * kBands);
  static std::vector<std::mutex> locks(kChannels);
  std::fill(sum.begin(), sum.end(), 0.0);
  const auto start = std::chrono::steady_clock::now();
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  std::vector<char> ok(static_cast<size_t>(threads), 0);
  for (int k = 0; k < threads; ++k)
    pool.emplace_back([&, k] { ok[k] = transformUnits(next, epochs, method, sum, locks); });
  for (std::thread& t : pool) t.join();
  const double s = seconds(start);
  benchmark::DoNotOptimize(sum.data());
  if (std::count(ok.begin(), ok.end(), 0) > 0) std::fprintf(stderr, "A transform failed.\n");
  return s;
}

void BM_MorletTfr(benchmark::State& state) {
  records();
  const int threads = static_cast<int>(state.range(0));
  double best = 1e9;
  for (auto _ : state) best = std::min(best, run(threads, kEpochs, 0));
  state.counters["threads"] = threads;
  state.counters["best_s"] = best;
  const auto& p = mneSeconds();
  const auto it = p.find("mne_" + std::to_string(threads));
  if (it != p.end()) {
    state.counters["mne_s"] = it->second;
    state.counters["ours_over_mne"] = best / it->second;
  }
  const auto one = p.find("mne_1");
  if (one != p.end()) state.counters["ours_over_mne_1job"] = best / one->second;
}

// The direct sums of the half kernels alone (the transform's own choice avoids them here).
void BM_MorletTfrDirectSums(benchmark::State& state) {
  records();
  double best = 1e9;
  for (auto _ : state) best = std::min(best, run(1, kDirectEpochs, 1) * kEpochs / kDirectEpochs);
  state.counters["best_s_scaled"] = best;
  const auto& p = mneSeconds();
  const auto one = p.find("mne_1");
  if (one != p.end()) state.counters["ours_over_mne"] = best / one->second;
}

void threadArgs(benchmark::internal::Benchmark* b) {
  for (int n : threadCounts()) b->Arg(n);
}

BENCHMARK(BM_MorletTfr)->Apply(threadArgs)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_MorletTfrDirectSums)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
