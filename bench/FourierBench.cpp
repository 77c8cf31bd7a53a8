// Real FFTs of 306 channels of 2^20 samples beside numpy.fft.rfft on the same shape, timed in
// the same run (NumPy first, in its own process, so that the two never hold their arrays at
// once): our real transform into half spectra as NumPy gives them, the Fourier front as the
// analyses call it (full spectra scaled by 1 / n, one channel at a time), Eigen's FFT on a few
// channels, a prime length, and the analytic signal of 2^20 samples beside scipy.signal.hilbert.
// With less free memory than the shape needs, fewer channels are used and the output says so.
#include "PythonPeer.h"

#include "dsp/transforms/FourierPlan.h"
#include "dsp/transforms/HiblbertTrnsform.h"
#include "dsp/transforms/MeFourierTrnsfm.h"

#include <benchmark/benchmark.h>
#include <unsupported/Eigen/FFT>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr INT64 kSamples = INT64{1} << 20;
constexpr INT64 kPrime = 1048573;
constexpr int kEigenChannels = 16;

double availableBytes() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  double kb = 0;
  while (in >> key >> kb) {
    if (key == "MemAvailable:") return kb * 1024;
    in.ignore(256, '\n');
  }
  return 0;
}

// 306 channels, or as many as half the free memory holds with input and output for each.
int channelCount() {
  static const int count = [] {
    if (const char* env = std::getenv("SORAVEX_FOURIER_BENCH_CHANNELS")) return std::max(1, std::atoi(env));
    const double perChannel = 2.0 * static_cast<double>(kSamples + 2) * sizeof(double);
    const int fits = static_cast<int>(0.5 * availableBytes() / perChannel);
    const int n = std::clamp(fits, 1, 306);
    if (n < 306) std::fprintf(stderr, "Free memory holds %d channels of 2^20 samples, not 306: using %d.\n", fits, n);
    return n;
  }();
  return count;
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// NumPy's and SciPy's best of three for each shape, keyed by name; empty when they cannot run.
const std::map<std::string, double>& peerSeconds() {
  static const std::map<std::string, double> result = [] {
    std::map<std::string, double> out;
    const std::string script =
        "import time, numpy as np\n"
        "from scipy import signal\n"
        "c, n = " + std::to_string(channelCount()) + ", " + std::to_string(kSamples) + "\n"
        "def best(f):\n"
        "    b = 1e9\n"
        "    for _ in range(3):\n"
        "        s = time.perf_counter(); r = f(); b = min(b, time.perf_counter() - s); del r\n"
        "    return b\n"
        "x = np.random.default_rng(1).standard_normal((c, n))\n"
        "print('rfft', best(lambda: np.fft.rfft(x, axis=-1)))\n"
        "y = np.empty((c, n // 2 + 1), complex)\n"
        "def rows():\n"
        "    for i in range(c): y[i] = np.fft.rfft(x[i])\n"
        "print('rfft_rows', best(rows))\n"
        "del x, y\n"
        "p = np.random.default_rng(2).standard_normal(" + std::to_string(kPrime) + ")\n"
        "print('rfft_prime', best(lambda: np.fft.rfft(p)))\n"
        "h = np.random.default_rng(3).standard_normal(n)\n"
        "print('hilbert', best(lambda: signal.hilbert(h)))\n";
    std::string text;
    if (bench::runPython(script, text)) out = bench::namedSeconds(text);
    if (out.empty()) std::fprintf(stderr, "NumPy and SciPy are not available to /usr/bin/python3: no peer timings.\n");
    return out;
  }();
  return result;
}

// The peer's seconds and our ratio to them; for the rfft shape also NumPy's loop over rows,
// which reuses its output memory where the whole-array call takes fresh pages each time.
void report(benchmark::State& state, const char* peer, double ours) {
  const auto& p = peerSeconds();
  const auto it = p.find(peer);
  if (it == p.end()) return;
  state.counters[std::string(peer) + "_s"] = it->second;
  state.counters["ours_over_peer"] = ours / it->second;
  const auto rows = p.find(std::string(peer) + "_rows");
  if (rows == p.end()) return;
  state.counters[rows->first + "_s"] = rows->second;
  state.counters["ours_over_rows"] = ours / rows->second;
}

double sample(INT64 c, INT64 i) {
  const double t = static_cast<double>(i) / 1000.0;
  return std::sin(2 * M_PI * 10 * t + static_cast<double>(c)) + 0.3 * std::sin(2 * M_PI * 47 * t) +
         1e-3 * static_cast<double>((i * 7919 + c) % 101);
}

std::vector<double>& channels() {
  static std::vector<double> x = [] {
    peerSeconds();  // NumPy has finished with its arrays before ours exist
    std::vector<double> v(static_cast<size_t>(channelCount()) * kSamples);
    for (INT64 c = 0; c < channelCount(); ++c)
      for (INT64 i = 0; i < kSamples; ++i) v[c * kSamples + i] = sample(c, i);
    return v;
  }();
  return x;
}

// Our real transform into the half spectra of every channel, as numpy.fft.rfft(x, axis=-1).
void BM_RealFft(benchmark::State& state) {
  std::vector<double>& x = channels();
  const INT64 c = channelCount(), bins = 2 * (kSamples / 2 + 1);
  std::vector<double> out(static_cast<size_t>(c * bins), 0.0);
  CRealFourierPlan plan;
  plan.init(kSamples);
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (INT64 k = 0; k < c; ++k) plan.forward(&x[k * kSamples], &out[k * bins]);
    benchmark::DoNotOptimize(out.data());
    best = std::min(best, seconds(start));
  }
  state.counters["channels"] = static_cast<double>(c);
  state.counters["best_s"] = best;
  report(state, "rfft", best);
}

// The Fourier front with its defaults, as the spectral analyses call it channel by channel:
// each channel copied into the time buffer (which the transform works in), n bins of real and
// imaginary parts scaled by 1 / n, into buffers reused for every channel.
void BM_MeFt(benchmark::State& state) {
  std::vector<double>& x = channels();
  const INT64 c = channelCount();
  std::vector<double> t(kSamples), re(kSamples), im(kSamples);
  CMeFourierTrnsfmqv ft;
  std::copy(x.begin(), x.begin() + kSamples, t.begin());
  ft.meFt(t.data(), re.data(), im.data(), kSamples);
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (INT64 k = 0; k < c; ++k) {
      std::copy(x.begin() + k * kSamples, x.begin() + (k + 1) * kSamples, t.begin());
      ft.meFt(t.data(), re.data(), im.data(), kSamples);
      benchmark::DoNotOptimize(re.data());
    }
    best = std::min(best, seconds(start));
  }
  state.counters["channels"] = static_cast<double>(c);
  state.counters["best_s"] = best;
  report(state, "rfft", best);
}

// Eigen's FFT (its kissfft back end) on a few channels, scaled to the whole shape.
void BM_EigenRfft(benchmark::State& state) {
  std::vector<double>& x = channels();
  const int c = std::min(kEigenChannels, channelCount());
  Eigen::FFT<double> fft;
  fft.SetFlag(Eigen::FFT<double>::HalfSpectrum);
  std::vector<std::complex<double>> out;
  std::vector<double> in(kSamples);
  double best = 1e9;
  for (auto _ : state) {
    double total = 0;
    for (int k = 0; k < c; ++k) {
      std::copy(x.begin() + k * kSamples, x.begin() + (k + 1) * kSamples, in.begin());
      const auto start = std::chrono::steady_clock::now();
      fft.fwd(out, in);
      benchmark::DoNotOptimize(out.data());
      total += seconds(start);
    }
    best = std::min(best, total * channelCount() / c);
  }
  state.counters["channels_timed"] = c;
  state.counters["best_s_scaled"] = best;
  report(state, "rfft", best);
}

void BM_RealFftPrimeLength(benchmark::State& state) {
  std::vector<double> x(kPrime), out(2 * (kPrime / 2 + 1));
  for (INT64 i = 0; i < kPrime; ++i) x[i] = sample(0, i);
  CRealFourierPlan plan;
  plan.init(kPrime);
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    plan.forward(x.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    best = std::min(best, seconds(start));
  }
  state.counters["best_s"] = best;
  report(state, "rfft_prime", best);
}

void BM_AnalyticSignal(benchmark::State& state) {
  std::vector<double> x(kSamples), re(kSamples), im(kSamples);
  for (INT64 i = 0; i < kSamples; ++i) x[i] = sample(1, i);
  CHiblbertTrnsformqv ht;
  ht.m_mode = 1;
  ht.transform(x.data(), kSamples, re.data(), im.data());
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ht.transform(x.data(), kSamples, re.data(), im.data());
    benchmark::DoNotOptimize(im.data());
    best = std::min(best, seconds(start));
  }
  state.counters["best_s"] = best;
  report(state, "hilbert", best);
}

BENCHMARK(BM_RealFft)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MeFt)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_EigenRfft)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_RealFftPrimeLength)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AnalyticSignal)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
