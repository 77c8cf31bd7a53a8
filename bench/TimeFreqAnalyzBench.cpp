// Morlet and Gabor analyses of a dataset of 100 epochs x 64 channels x 2000 samples at 30
// frequencies (6 to 60 Hz at 1 kHz) into a result trial (all trials, the analysed trials'
// spectra discarded), beside mne.time_frequency.tfr_array_morlet(output='avg_power') of the same
// shape in the same run (MNE first, in its own process), on one thread and on all cores (the
// analysers' channel threads; MNE with as many jobs). The dataset lives in trial files in a
// temporary folder, as a recording does. SORAVEX_TFA_BENCH_THREADS sets the thread counts
// (default one and all cores).
#include "PythonPeer.h"

#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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

std::vector<int> threadCounts() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const char* env = std::getenv("SORAVEX_TFA_BENCH_THREADS");
  std::istringstream in(env ? env : "1 " + std::to_string(cores));
  std::vector<int> out;
  for (int n; in >> n;)
    if (n >= 1 && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  return out.empty() ? std::vector<int>{1} : out;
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

// The dataset: kEpochs recorded trials and one virtual result trial, in trial files.
class Recording {
 public:
  Recording() {
    mneSeconds();  // MNE has finished before our arrays exist
    m_dir = std::filesystem::temp_directory_path() / ("soravex_tfa_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    m_doc.SetPathName(CString((m_dir / "Bench.meg").string().c_str()), false);
    m_data = new CMEGDataqv();
    m_list.addNewData(m_data);
    m_data->setDocument(&m_doc, true);
    m_data->getMEGRecordInfoqv()->sampleRate = kRate;
    m_data->getMEGRecordInfoqv()->samplesPerTrial = kSamples;
    for (int e = 0; e <= kEpochs; ++e) {
      auto* trial = new CMDTrialqv();
      trial->allocateChannels(kChannels);
      for (int c = 0; c < kChannels; ++c) {
        CMDChannelqv* ch = trial->getChannel(c);
        ch->initData(kSamples, true);
        ch->setChannelType(101);
        if (e == kEpochs) continue;
        for (INT64 i = 0; i < kSamples; ++i) {
          const double t = static_cast<double>(i) / kRate;
          ch->getDataWave()[i] = std::sin(2 * M_PI * (8 + c % 5) * t + e) + 0.4 * std::sin(2 * M_PI * 41 * t + c) +
                                 1e-2 * static_cast<double>((i * 7919 + e * 31 + c) % 101);
        }
      }
      m_data->addTrial(trial, e == kEpochs ? 1 : 0);
    }
    std::vector<int> ones(kChannels, 1);
    m_data->setChannelFlags(kChannels, ones.data(), ones.data(), ones.data(), nullptr);
  }
  ~Recording() {
    m_list.cleanData();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  CArrayMEDataSetqv* list() { return &m_list; }

 private:
  std::filesystem::path m_dir;
  CDocument m_doc;
  CArrayMEDataSetqv m_list;
  CMEGDataqv* m_data = nullptr;
};

Recording& recording() {
  static Recording r;
  return r;
}

template <class Analyser>
void setRun(Analyser& a, int threads) {
  a.datasetList = recording().list();
  a.trialMode = 1;
  a.workTrialIndex = kEpochs;
  a.multiTrialResults = 1;
  a.discardWorkTrial = 1;
  a.activeStart = 0;
  a.activeEnd = kSamples - 1;
  a.workThreads = threads;
}

bool prepare(CMEGTimFreqAnalyzCWTqv& a) {
  CCwtData01CMorletqv* w = a.cwtInit(0);
  if (!w) return false;
  w->m_sigma = kCycles;
  return w->defaultFreqScal4DataSzSrFb(kSamples, kRate, kBands) &&
         w->checkKernelParam(kRate, kLow, kHigh, kBands, 0, 0, false) &&
         w->checkDataSzAcmSpctm4Kernel(kSamples, 0, 0, false) && a.checkSetAdvSet2Cwt() && w->_initKernel() &&
         w->_computeKernel() && w->checkInitSpctmBuffer() && w->initTimeDataBuffer();
}

// The Gabor analysis as its dialog sets it up for the window: Hann window, the border one cycle of
// the lowest band (ceil(rate / low)).
bool prepare(CMEGTimFreqAnalyzGaborqv& a) {
  CGaborTransformqv* g = a.getGaborT(1);
  if (!g) return false;
  g->m_windowKind = 6;
  g->m_tau = 1;
  const INT64 border = static_cast<INT64>(std::ceil(kRate / kLow));
  return g->checkGabor4QV(kRate, kLow, kHigh, kBands, border, kSamples, 0, 0, false) && a.checkSetAdvSet2Gb() &&
         g->_computeKernel() && g->checkInitGbSpctmBuffer() && g->checkInitGbTimeData();
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class Analyser>
void runBench(benchmark::State& state) {
  recording();
  const int threads = static_cast<int>(state.range(0));
  double best = 1e9;
  for (auto _ : state) {
    Analyser a;
    setRun(a, threads);
    if (!prepare(a)) {
      state.SkipWithError("the transform could not be prepared");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    int ok = 0;
    if constexpr (std::is_same_v<Analyser, CMEGTimFreqAnalyzCWTqv>)
      ok = a.cwt4MEGDataset();
    else
      ok = a.gbt4MEGDataset();
    best = std::min(best, seconds(start));
    if (!ok || a.computedTrials != kEpochs) state.SkipWithError("the run failed");
  }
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

void BM_MorletAnalysis(benchmark::State& state) { runBench<CMEGTimFreqAnalyzCWTqv>(state); }
void BM_GaborAnalysis(benchmark::State& state) { runBench<CMEGTimFreqAnalyzGaborqv>(state); }

void threadArgs(benchmark::internal::Benchmark* b) {
  for (int n : threadCounts()) b->Arg(n);
}

BENCHMARK(BM_MorletAnalysis)->Apply(threadArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GaborAnalysis)->Apply(threadArgs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
