// The spectral filter chain along time on one trial of 64 channels, each with active, control and
// result spectra of 2000 time rows x 30 frequencies (576 x 30 time courses of parts 0 to 2):
// the Butterworth set (low pass 40 Hz and high pass 2 Hz at 1 kHz) beside scipy.signal.sosfiltfilt
// of butter(4) for the same two stages along the time axis of a (576, 2000, 30) array, and the
// moving-average set (low pass 40 Hz, high pass 2 Hz, twice) beside scipy.ndimage's
// uniform_filter1d for the same windows, both peers timed first in their own process.
#include "PythonPeer.h"

#include "afxui/Document.h"
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int kChannels = 64;
constexpr INT64 kRows = 2000, kFreqs = 30;
constexpr double kRate = 1000, kLowPass = 40, kHighPass = 2;

// The peers' best seconds of three runs, keyed "butter" and "movavg"; empty when SciPy is missing.
const std::map<std::string, double>& scipySeconds() {
  static const std::map<std::string, double> result = [] {
    const std::string script =
        "import time, math, numpy as np\n"
        "from scipy import signal, ndimage\n"
        "x0 = np.random.default_rng(1).standard_normal((576, 2000, 30))\n"
        "lp = signal.butter(4, 40., btype='lowpass', fs=1000., output='sos')\n"
        "hp = signal.butter(4, 2., btype='highpass', fs=1000., output='sos')\n"
        "def win(f):\n"
        "    w = min(1000, max(1, math.trunc(1000. / f)))\n"
        "    return w + 1 if w % 2 == 0 else w\n"
        "best = {'butter': 1e9, 'movavg': 1e9}\n"
        "for r in range(3):\n"
        "    s = time.perf_counter()\n"
        "    x = signal.sosfiltfilt(hp, signal.sosfiltfilt(lp, x0, axis=1), axis=1)\n"
        "    best['butter'] = min(best['butter'], time.perf_counter() - s)\n"
        "    s = time.perf_counter()\n"
        "    x = x0\n"
        "    for k in range(2):\n"
        "        x = ndimage.uniform_filter1d(x, win(40.), axis=1)\n"
        "        x = x - ndimage.uniform_filter1d(x, win(2.), axis=1)\n"
        "    best['movavg'] = min(best['movavg'], time.perf_counter() - s)\n"
        "    del x\n"
        "for k, v in best.items():\n"
        "    print(k, v, flush=True)\n";
    std::map<std::string, double> out;
    std::string text;
    if (bench::runPython(script, text)) out = bench::namedSeconds(text);
    if (out.empty()) std::fprintf(stderr, "SciPy is not available to /usr/bin/python3: no peer timings.\n");
    return out;
  }();
  return result;
}

// One trial whose channels hold the three spectrum layers, on a document in a temporary folder.
class Spectra {
 public:
  Spectra() {
    scipySeconds();  // the peer has finished before our arrays exist
    m_dir = std::filesystem::temp_directory_path() / ("soravex_spctm_filter_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    m_doc.SetPathName(CString((m_dir / "Bench.meg").string().c_str()), false);
    m_data = new CMEGDataqv();
    m_list.addNewData(m_data);
    m_list.setCurrentSession(0);
    m_data->setDocument(&m_doc, true);
    m_data->getMEGRecordInfoqv()->sampleRate = kRate;
    m_data->getMEGRecordInfoqv()->samplesPerTrial = kRows;
    auto* trial = new CMDTrialqv();
    trial->allocateChannels(kChannels);
    for (int c = 0; c < kChannels; ++c) trial->getChannel(c)->initData(8, true);
    m_data->addTrial(trial, 0);
    CMDTrialqv* t = m_data->getTrialqv(0);
    for (int c = 0; c < kChannels; ++c) {
      for (int layer = 0; layer < 3; ++layer) {
        CSpctmChnlqv* s = t->getChannel(c)->getSpctmChnl(true, layer);
        s->initSpctmSpace(kRows, kFreqs, 1, 1, 1);
        for (int p = 0; p < 4; ++p)
          for (INT64 k = 0; k < kRows * kFreqs; ++k)
            s->getSpctmDataPtr(p)[k] = std::sin(0.001 * static_cast<double>(k * (c + 1) + p)) + 0.01 * static_cast<double>((k * 7919 + c) % 101);
      }
    }
    for (int layer = 0; layer < 3; ++layer) {
      CSpctmTrialqv* h = t->getSpctmTrial(true, layer);
      h->m_timePt = kRows;
      h->m_freqPt = kFreqs;
      h->m_timeStep = 1;
    }
  }
  ~Spectra() {
    m_list.cleanData();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  CMEGDataqv* data() { return m_data; }

 private:
  std::filesystem::path m_dir;
  CDocument m_doc;
  CArrayMEDataSetqv m_list;
  CMEGDataqv* m_data = nullptr;
};

Spectra& spectra() {
  static Spectra s;
  return s;
}

void runBench(benchmark::State& state, int algorithm, const char* peer) {
  Spectra& s = spectra();
  CMEGSpctmFilterqv filter;
  CFilterDcLtSettingqv& set = filter.m_setting;
  set.filterAlgorithm = algorithm;
  set.lowPassOn = set.highPassOn = 1;
  set.lowPassHz = kLowPass;
  set.highPassHz = kHighPass;
  set.bandPassOn = set.notchOn = set.powerNoiseOn = 0;
  set.filterOrder = 1;
  set.movAvgRepeat = 2;
  set.dcOffsetAfter = 0;
  set.loadRawData = 0;
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int ok = filter.filterOffsetMEGData(s.data(), 0);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ok) state.SkipWithError("the pass failed");
  }
  state.counters["best_s"] = best;
  const auto& p = scipySeconds();
  const auto it = p.find(peer);
  if (it != p.end()) {
    state.counters["scipy_s"] = it->second;
    state.counters["ours_over_scipy"] = best / it->second;
  }
}

void BM_SpectralButterworth(benchmark::State& state) { runBench(state, 1, "butter"); }
void BM_SpectralMovingAverage(benchmark::State& state) { runBench(state, 0, "movavg"); }

BENCHMARK(BM_SpectralButterworth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SpectralMovingAverage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
