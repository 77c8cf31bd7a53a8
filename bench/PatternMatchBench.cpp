// Template matching of a 100-sample template over 306 channels x 600 s at 1 kHz (all-channels
// mode, the best channel of every window), beside NumPy computing the same correlations with
// cumulative sums and FFT correlation in the same run, alone and first (SORAVEX_PTM_SECONDS
// sets another length; SORAVEX_PTM_NO_NUMPY leaves NumPy out). The ratio is ours / NumPy.
#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 306;
constexpr double kRate = 1000.0;
constexpr int64_t kTemplate = 100;

int64_t samples() {
  const char* env = std::getenv("SORAVEX_PTM_SECONDS");
  const double seconds = env ? std::atof(env) : 600.0;
  return static_cast<int64_t>((seconds > 0 ? seconds : 600.0) * kRate);
}

// Noise with a shared slow component (xorshift; NumPy makes its own data of the same shape).
CMEGDataqv& recording() {
  static CMEGDataqv data;
  static bool made = false;
  if (made) return data;
  made = true;
  const int64_t T = samples();
  if (!data.initMEGData(1, kChannels, T)) return data;
  CMDTrialqv* trial = data.getMDTrial(0);
  uint64_t s = 88172645463325252ULL;
  for (int c = 0; c < kChannels; ++c) {
    double* x = trial->getChannel(c)->getDataWave();
    trial->getChannel(c)->setChannelType(101);
    for (int64_t t = 0; t < T; ++t) {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      x[t] = static_cast<double>(s >> 11) * 0x1p-53 + std::sin(0.01 * static_cast<double>(t) + c);
    }
  }
  data.getMEGRecordInfoqv()->samplesPerTrial = T;
  data.getMEGRecordInfoqv()->sampleRate = kRate;
  data.checkInitChnlParam(trial);
  for (int c = 0; c < kChannels; ++c) {
    data.setGoodChnl4Alltrials(c, 1);
    data.setShowChnl4Alltrials(c, 1);
  }
  return data;
}

void BM_TemplateMatchAllChannels(benchmark::State& state) {
  CMEGDataqv& data = recording();
  if (data.getTotalSample() < 1000) {
    state.SkipWithError("not enough memory for the recording");
    return;
  }
  CPatternTemplateMatchCrlqv crl;
  crl.m_data = &data;
  crl.m_threshold = 0.9;
  crl.getOnePTMstd(true);
  crl.m_template->checkInitData(kTemplate, true);
  const double* x = data.getTrialqv(0)->getChannel(7)->getDataWave();
  std::copy(x + 5000, x + 5000 + kTemplate, crl.m_template->m_samples);
  crl.m_template->m_name = "Bench";
  ptm::setSearchThreads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<CMarkerDataqv> marks;
    CString message;
    if (!crl.patternTemplateMatchCompute(marks, message)) {
      state.SkipWithError("the search failed");
      break;
    }
    state.counters["marks"] = static_cast<double>(marks->getTotalTrgMrkPts());
  }
  state.counters["threads"] = ptm::searchThreads();
  ptm::setSearchThreads(0);
}

std::map<std::string, double> numpySeconds(int64_t T) {
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3") || std::getenv("SORAVEX_PTM_NO_NUMPY")) return out;
  const fs::path dir = fs::temp_directory_path() / ("ptm_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "numpy_ptm.py", result = dir / "times.txt";
  std::ofstream(script) << "import sys, time\n"
                           "import numpy as np\n"
                           "from scipy.signal import fftconvolve\n"
                           "C, T, n = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])\n"
                           "rng = np.random.default_rng(1)\n"
                           "x = rng.uniform(size=(C, T)) + np.sin(0.01 * np.arange(T))[None, :]\n"
                           "t = x[7, 5000:5000 + n] - x[7, 5000:5000 + n].mean()\n"
                           "st = (t * t).sum()\n"
                           "start = time.perf_counter()\n"
                           "best = np.zeros(T - n + 1)\n"
                           "where = np.full(T - n + 1, -1)\n"
                           "for c in range(C):\n"
                           "    v = x[c]\n"
                           "    s1 = np.concatenate(([0.0], np.cumsum(v)))\n"
                           "    s2 = np.concatenate(([0.0], np.cumsum(v * v)))\n"
                           "    a = s1[n:] - s1[:-n]\n"
                           "    sxx = s2[n:] - s2[:-n] - a * a / n\n"
                           "    dot = fftconvolve(v, t[::-1], mode='valid')\n"
                           "    r = np.abs(dot / np.sqrt(np.maximum(sxx, 1e-300) * st))\n"
                           "    better = r > best\n"
                           "    best[better] = r[better]\n"
                           "    where[better] = c\n"
                           "hits = np.count_nonzero(best > 0.9)\n"
                           "with open(sys.argv[4], 'w') as f:\n"
                           "    f.write('match %.9f\\n' % (time.perf_counter() - start))\n";
  const std::string command = "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 /usr/bin/python3 '" + script.string() + "' " +
                              std::to_string(kChannels) + " " + std::to_string(T) + " " + std::to_string(kTemplate) +
                              " '" + result.string() + "' > /dev/null 2>&1";
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(result);
    std::string name;
    double seconds = 0.0;
    while (in >> name >> seconds) out[name] = seconds;
  }
  fs::remove_all(dir);
  return out;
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

}  // namespace

BENCHMARK(BM_TemplateMatchAllChannels)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
  AfxSetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
  // NumPy first and alone, before our recording takes its memory.
  const std::map<std::string, double> peer = numpySeconds(samples());
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto theirs = peer.find("match");
  for (const auto& [name, seconds] : reporter.seconds) {
    if (theirs == peer.end()) break;
    std::cout << "template match " << kChannels << " x " << samples() << ", n = " << kTemplate << ", " << name
              << " (Arg 1: one thread, 0: all, at most 8): ours " << seconds
              << " s, NumPy (cumulative sums + FFT, one thread) " << theirs->second << " s, ratio ours/NumPy "
              << seconds / theirs->second << "\n";
  }
  if (theirs == peer.end()) std::cout << "NumPy peer not timed\n";
  return 0;
}
