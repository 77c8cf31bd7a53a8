// The spectral cross-channel processor folded over time ("Zip Time") on every pair of 306
// channels x 6000 spectral time points x 40 frequencies: the phase locking value, the weighted
// phase lag index and the "Time All" operator (means of the products of the real and of the
// imaginary parts), on one thread and on all, beside NumPy computing the same sums in the same
// run (the locking value and the products as matrix products, the weighted index row by row),
// and the refusal of the full-size grid of the same spectra before anything is
// allocated. SORAVEX_SPCXC_CHANNELS, SORAVEX_SPCXC_TIMES and SORAVEX_SPCXC_FREQS set other
// sizes; the spectra take channels x times x freqs x 16 bytes here and about as much in NumPy,
// which runs first, alone.
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "analysis/spectrum_cc_process/SpctmDataCxC.h"
#include "PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

int64_t sizeFrom(const char* name, int64_t fallback) {
  const char* env = std::getenv(name);
  const long long v = env ? std::atoll(env) : 0;
  return v > 0 ? v : fallback;
}

const int64_t kChannels = sizeFrom("SORAVEX_SPCXC_CHANNELS", 306);
const int64_t kTimes = sizeFrom("SORAVEX_SPCXC_TIMES", 6000);
const int64_t kFreqs = sizeFrom("SORAVEX_SPCXC_FREQS", 40);

// Channel c at (t, f): a 10-step phase walk shared by all channels plus its own, of unit size
// with a little amplitude noise (xorshift).
CMEGDataqv& dataset() {
  static CMEGDataqv data;
  static bool made = false;
  if (made) return data;
  made = true;
  if (!data.initMEGData(1, static_cast<int>(kChannels), 0)) return data;
  CMDTrialqv* t = data.getMDTrial(0);
  uint64_t s = 88172645463325252ULL;
  auto next = [&s] {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    return static_cast<double>(s >> 11) * 0x1p-53;
  };
  for (int64_t c = 0; c < kChannels; ++c) {
    CSpctmChnlqv* sp = t->getChannel(static_cast<int>(c))->getSpctmChnl(true, 0);
    if (!sp->initSpctmSpace(kTimes, kFreqs, 0, 1, 0)) return data;
    double phase = 0.0;
    for (int64_t k = 0; k < kTimes; ++k) {
      phase += 0.3 * (next() - 0.5);
      for (int64_t f = 0; f < kFreqs; ++f) {
        const double a = 1.0 + 0.1 * next(), p = phase + 0.05 * static_cast<double>(f) * static_cast<double>(c % 7);
        sp->m_pSpctm[0][k * kFreqs + f] = a * std::cos(p);
        sp->m_pSpctm[1][k * kFreqs + f] = a * std::sin(p);
      }
    }
  }
  CSpctmTrialqv* st = t->getSpctmTrial(true, 0);
  st->m_timePt = kTimes;
  st->m_freqPt = kFreqs;
  st->m_chnlCount = kChannels;
  return data;
}

void zipTime(benchmark::State& state, int code) {
  CMDTrialqv* trial = dataset().getMDTrial(0);
  if (!trial || !trial->getChannel(0)->getSpctmChnl(false, 0)) {
    state.SkipWithError("no memory for the spectra");
    return;
  }
  spctmcxc::setComputeThreads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CSpctmDataCxCqv p;
    p.cxcType = code;
    p.zipMode = 1;
    p.sumOnly = 0;
    if (!p.cmpTrlSpctmCCDataX(trial, nullptr, 0)) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  spctmcxc::setComputeThreads(0);
  state.counters["pair points"] = static_cast<double>(kChannels * kChannels * kTimes * kFreqs);
}

void BM_ZipTimePLV(benchmark::State& state) { zipTime(state, 12); }
void BM_ZipTimeTimeAll(benchmark::State& state) { zipTime(state, 6); }
void BM_ZipTimeWPLI(benchmark::State& state) { zipTime(state, 14); }

void BM_RefuseFullGrid(benchmark::State& state) {
  CMEGDataqv& data = dataset();
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
  CSpctmDataCxCqv p;
  p.megData = &data;
  p.cxcType = 12;
  p.zipMode = 0;
  p.cxcWindow = 10;
  p.trialMode = 0;
  // Only the check runs here: spectra small enough to fit are not computed by this case.
  if (!p._01SpctmCxCPrepare()) {
    state.SkipWithError("no spectra");
    AfxSetMessageBoxHandler(previous);
    return;
  }
  int refused = 0;
  for (auto _ : state) refused += p.checkMemory4Run() == 0;
  p._02SpctmCxCComplete();
  if (refused == 0) state.SkipWithError("the full grid fits in the memory available: not refused");
  state.counters["needed MB"] = 3 * CSpctmDataCCBasic::estimateResultMB(kChannels, kTimes - 9, kFreqs, false);
  AfxSetMessageBoxHandler(previous);
}

std::map<std::string, double> numpySeconds(bool oneThread) {
  std::string script =
      "import sys, time, os\n"
      "import numpy as np\n"
      "n, T, F = " + std::to_string(kChannels) + ", " + std::to_string(kTimes) + ", " + std::to_string(kFreqs) + "\n"
      "rng = np.random.default_rng(1)\n"
      "z = np.exp(1j * np.cumsum(rng.uniform(-0.15, 0.15, (n, T, 1)), axis=1) + 1j * rng.uniform(0, 1, (n, 1, F)))\n"
      "z = z * (1 + 0.1 * rng.uniform(size=(n, T, F)))\n"
      "start = time.perf_counter()\n"
      "m = np.abs(z)\n"
      "u = z / m\n"
      "plv = np.empty((F, n, n))\n"
      "for f in range(F):\n"
      "    uf = np.ascontiguousarray(u[:, :, f])\n"
      "    plv[f] = np.abs(uf @ uf.conj().T) / T\n"
      "print('plv', time.perf_counter() - start)\n"
      "start = time.perf_counter()\n"
      "w = np.empty((F, n, n))\n"
      "for f in range(F):\n"
      "    zf = np.ascontiguousarray(z[:, :, f])\n"
      "    for i in range(n):\n"
      "        im = (zf[i] * zf.conj()).imag\n"
      "        w[f, i] = np.abs(im.sum(axis=1)) / np.abs(im).sum(axis=1)\n"
      "print('wpli', time.perf_counter() - start)\n"
      "start = time.perf_counter()\n"
      "p = np.empty((2, F, n, n))\n"
      "for f in range(F):\n"
      "    for k, part in enumerate((z[:, :, f].real, z[:, :, f].imag)):\n"
      "        a = np.ascontiguousarray(part)\n"
      "        p[k, f] = a @ a.T / T\n"
      "print('timeall', time.perf_counter() - start)\n";
  if (oneThread) script = "import os\nos.environ['OPENBLAS_NUM_THREADS'] = '1'\nos.environ['OMP_NUM_THREADS'] = '1'\n" + script;
  std::string out;
  if (std::getenv("SORAVEX_SPCXC_NO_NUMPY") || !bench::runPython(script, out)) return {};
  return bench::namedSeconds(out);
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

const int kAllThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

}  // namespace

BENCHMARK(BM_ZipTimePLV)->Arg(1)->Arg(kAllThreads)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ZipTimeWPLI)->Arg(1)->Arg(kAllThreads)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ZipTimeTimeAll)->Arg(1)->Arg(kAllThreads)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_RefuseFullGrid)->Unit(benchmark::kMicrosecond)->Iterations(20);

int main(int argc, char** argv) {
  // NumPy first, so that its copy of the spectra is gone before ours is made.
  const std::map<std::string, double> numpy1 = numpySeconds(true);
  const std::map<std::string, double> numpy = numpySeconds(false);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("spectra %lld channels x %lld times x %lld frequencies\n", static_cast<long long>(kChannels),
              static_cast<long long>(kTimes), static_cast<long long>(kFreqs));
  auto row = [&](const char* what, const std::string& ours, const std::map<std::string, double>& peer,
                 const char* key) {
    const auto a = reporter.seconds.find(ours);
    const auto b = peer.find(key);
    if (a == reporter.seconds.end()) return;
    if (b == peer.end() || b->second <= 0) {
      std::printf("  %-28s ours %9.3f s   NumPy -\n", what, a->second);
      return;
    }
    std::printf("  %-28s ours %9.3f s   NumPy %9.3f s   ratio %.2f\n", what, a->second, b->second,
                a->second / b->second);
  };
  const std::string all = "/" + std::to_string(kAllThreads);
  row("PLV zip time, 1 thread", "BM_ZipTimePLV/1/iterations:1", numpy1, "plv");
  row("PLV zip time, all threads", "BM_ZipTimePLV" + all + "/iterations:1", numpy, "plv");
  row("wPLI zip time, 1 thread", "BM_ZipTimeWPLI/1/iterations:1", numpy1, "wpli");
  row("wPLI zip time, all threads", "BM_ZipTimeWPLI" + all + "/iterations:1", numpy, "wpli");
  row("Time All zip time, 1 thread", "BM_ZipTimeTimeAll/1/iterations:1", numpy1, "timeall");
  row("Time All zip time, all threads", "BM_ZipTimeTimeAll" + all + "/iterations:1", numpy, "timeall");
  return 0;
}
