// Template matching of a 100-sample template over 306 channels x 600 s at 1 kHz (all-channels
// mode, the best channel of every window), beside NumPy computing the same correlations with
// cumulative sums and FFT correlation in the same run, alone and first (SORAVEX_PTM_SECONDS
// sets another length; SORAVEX_PTM_NO_NUMPY leaves NumPy out). The ratio is ours / NumPy.
// Then the key-sensor match of the source scans: 60 key sensors of 306 picked by the insertion
// pick and measure set 0 on them, for each of 19,179 voxels, voxel by voxel and as a batch on
// one thread and on every core, beside a NumPy batch of the same on one thread (argpartition
// over all voxels at once, the measures as array operations); also the pick by the full carry
// of every sensor through the slots, for the gain of the faster pick.
#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"
#include "bench/PythonPeer.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"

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
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Times the template search and the key-sensor match and sets them beside NumPy processes doing
// comparable work. main runs both NumPy peers first and keeps their seconds, then runs the
// registered benchmarks through RatioReporter, whose map of seconds by benchmark name supplies the
// printed ratios. The template runs share one static recording and the key-sensor runs share one
// static KeyData, both built on first use and ahead of the timed loop. A peer that cannot run
// leaves an empty map or 0.0, and its ratio is then left out.
constexpr int kChannels = 306;
constexpr double kRate = 1000.0;
constexpr int64_t kTemplate = 100;

// Unset, non-numeric, zero or negative settings all fall back to 600 s, because atof gives 0 for
// text it cannot read. The default is 600 * 1000 = 600,000 samples per channel.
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
  // Set before the allocation, so a failed initMEGData is not tried again; later calls return the
  // same short recording, and the benchmark's sample check turns that into a skip.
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
      // The shift keeps the top 53 bits, which the factor 2^-53 maps to [0, 1). The sine has a
      // period of about 628 samples, and adding c shifts its phase from channel to channel.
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
  // The thread setting belongs to the search module and not to crl, so it outlives this function;
  // it is put back to 0 after the counter has read the count in use.
  ptm::setSearchThreads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<CMarkerDataqv> marks;
    CString message;
    if (!crl.patternTemplateMatchCompute(marks, message)) {
      // The break leaves only the timing loop, so the thread setting is still restored below after
      // a failed search.
      state.SkipWithError("the search failed");
      break;
    }
    state.counters["marks"] = static_cast<double>(marks->getTotalTrgMrkPts());
  }
  state.counters["threads"] = ptm::searchThreads();
  ptm::setSearchThreads(0);
}

// Runs the NumPy search in a process of its own and returns its seconds under the name "match".
// The script times only the correlation loop, not the imports or the making of the data. The map
// stays empty when Python is missing, when SORAVEX_PTM_NO_NUMPY is set to anything, or when the
// script fails.
std::map<std::string, double> numpySeconds(int64_t T) {
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3") || std::getenv("SORAVEX_PTM_NO_NUMPY")) return out;
  // The process id in the directory name keeps two runs at the same time from overwriting each
  // other's script and times.
  const fs::path dir = fs::temp_directory_path() / ("ptm_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "numpy_ptm.py", result = dir / "times.txt";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the shell starts Python on the file.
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
  // The two variables hold the BLAS and OpenMP pools to one thread and must be in place before
  // NumPy loads. The script takes channels, samples, template length and result path as its four
  // arguments, in that order.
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

// Prints to the console as usual and also keeps the seconds per iteration of each benchmark for
// main.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Aggregate rows such as means are passed over, and so are runs without an iteration, which
    // would divide by zero. The accumulated time is in seconds whatever unit the benchmark
    // displays, so main can divide it by NumPy's seconds directly.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

constexpr int64_t kSensors = 306, kKeys = 60, kVoxels = 19179;

// The computed field of every voxel at every sensor and one measured vector (xorshift; NumPy
// makes its own data of the same shape).
struct KeyData {
  // computed holds one row of 306 sensors per voxel, so voxel v starts at v * 306. That makes
  // 5,868,774 doubles, about 47 MB.
  std::vector<double> computed, measured;
  KeyData() : computed(static_cast<size_t>(kVoxels * kSensors)), measured(static_cast<size_t>(kSensors)) {
    uint64_t s = 0x9E3779B97F4A7C15ULL;
    auto next = [&s] {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      // Taking off 0.5 gives values in [-0.5, 0.5), the range the NumPy peer draws from, so picks
      // by magnitude meet both signs.
      return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
    };
    for (double& v : measured) v = next();
    for (double& v : computed) v = next();
  }
};

// All three key-sensor benchmarks read this one instance, so their times are for identical input.
// It is const because a change by one would alter what the next one measures.
const KeyData& keyData() {
  static const KeyData d;
  return d;
}

// Calls the match once per voxel, writing six results for each into its own stretch of results:
// voxel v fills v * 6 to v * 6 + 5.
void BM_KeySensorMatch(benchmark::State& state) {
  const KeyData& d = keyData();
  CSrcSnsAmpMatchqv amp;
  amp.m_nKeySns = kKeys;
  amp.ccgCmpSelect(0);
  std::vector<double> results(static_cast<size_t>(kVoxels * 6));
  for (auto _ : state) {
    for (int64_t v = 0; v < kVoxels; ++v) {
      int64_t count = 0;
      amp.patternMatch02KeySns(kSensors, d.measured.data(), d.computed.data() + v * kSensors, count,
                               results.data() + v * 6);
    }
    // Makes the results count as used, so the compiler cannot drop the work that fills them.
    benchmark::DoNotOptimize(results.data());
  }
  // The rate flag divides the voxels matched by the elapsed seconds and the invert flag turns that
  // over, giving seconds per voxel. A pass of 0.19179 s gives 1e-5, that is 10 us.
  state.counters["us_per_voxel"] = benchmark::Counter(
      static_cast<double>(kVoxels) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same match as a batch over the voxels, Arg 1 on one thread, Arg 0 on every core.
void BM_KeySensorMatchBatch(benchmark::State& state) {
  const KeyData& d = keyData();
  CSrcSnsAmpMatchqv amp;
  amp.m_nKeySns = kKeys;
  amp.ccgCmpSelect(0);
  std::vector<double> results(static_cast<size_t>(kVoxels * 6));
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    amp.patternMatch02KeySnsBatch(kVoxels, kSensors, d.measured.data(), d.computed.data(), kSensors, results.data(),
                                  threads);
    benchmark::DoNotOptimize(results.data());
  }
  // For Arg 0 this is the core count the system reports, not a count taken from the match itself.
  state.counters["threads"] = threads > 0 ? threads : static_cast<double>(std::thread::hardware_concurrency());
}

// The same slots by the full carry of every sensor through the slots (the pick workspace).
void BM_KeySensorMatchFullCarry(benchmark::State& state) {
  const KeyData& d = keyData();
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(0);
  CMPickQuickqv pick;
  // The workspace is sized once, outside the timed loop, and refilled for each voxel, so its
  // allocation is not part of the time.
  pick.checkInitPickData(kSensors, kKeys);
  std::vector<double> results(static_cast<size_t>(kVoxels * 6)), km(kKeys), kc(kKeys);
  for (auto _ : state) {
    for (int64_t v = 0; v < kVoxels; ++v) {
      const double* c = d.computed.data() + v * kSensors;
      for (int64_t j = 0; j < kSensors; ++j) {
        pick.m_ppData[j]->m_dValue = c[j];
        // The sensor number travels with the value, so after the pick the measured value of the
        // same sensor can be looked up. Both fields are written anew for each voxel, so no pick
        // depends on the one before.
        pick.m_ppData[j]->m_nIndex = j;
      }
      pick.pickBigValAbs();
      for (int64_t k = 0; k < kKeys; ++k) {
        km[static_cast<size_t>(k)] = d.measured[static_cast<size_t>(pick.m_ppPick[k]->m_nIndex)];
        kc[static_cast<size_t>(k)] = pick.m_ppPick[k]->m_dValue;
      }
      int64_t count = 0;
      // The pairs in km and kc are already the 60 picked ones, so the match over all sensors is
      // given kKeys as its sensor count, and m_nKeySns is not set here.
      amp.patternMatch01AllSns(kKeys, km.data(), kc.data(), count, results.data() + v * 6);
    }
    benchmark::DoNotOptimize(results.data());
  }
}

// NumPy's batch over all voxels, one thread; seconds per pass, best of three.
double numpyKeySeconds() {
  // 0.0 stands for "not timed"; main tests for a value above zero before it divides by it.
  if (!fs::exists("/usr/bin/python3") || std::getenv("SORAVEX_PTM_NO_NUMPY")) return 0.0;
  const std::string script =
      "import os\n"
      "os.environ['OPENBLAS_NUM_THREADS'] = '1'\n"
      "import time\n"
      "import numpy as np\n"
      "V, N, K = " + std::to_string(kVoxels) + ", " + std::to_string(kSensors) + ", " + std::to_string(kKeys) + "\n"
      "rng = np.random.default_rng(1)\n"
      "C = rng.uniform(-0.5, 0.5, size=(V, N))\n"
      "m = rng.uniform(-0.5, 0.5, size=N)\n"
      "def run():\n"
      "    idx = np.argpartition(-np.abs(C), K - 1, axis=1)[:, :K]\n"
      "    y = np.take_along_axis(C, idx, axis=1)\n"
      "    x = m[idx]\n"
      "    dx = x - x.mean(axis=1, keepdims=True)\n"
      "    dy = y - y.mean(axis=1, keepdims=True)\n"
      "    vx = (dx * dx).sum(1); vy = (dy * dy).sum(1); cxy = (dx * dy).sum(1)\n"
      "    sxy = (x * y).sum(1); dc = ((dx - dy) ** 2).sum(1)\n"
      "    r = np.where((vx > 0) & (vy > 0), cxy / np.sqrt(vx * vy), 0.0)\n"
      "    t = r * np.sqrt((K - 2) / np.maximum(1 - r * r, np.finfo(float).eps))\n"
      "    ux = dx / np.sqrt(vx)[:, None]; uy = dy / np.sqrt(vy)[:, None]\n"
      "    dn = ((ux - uy) ** 2).sum(1); lu = (ux * uy).sum(1); hy = (uy * uy).sum(1)\n"
      "    A = (sxy - dc) / K ** 2; c3 = np.maximum(r ** 3, 0); D = (lu - dn) / K ** 2\n"
      "    G = np.where(hy > 0, (1 - dn / hy) * 100, 0.0)\n"
      "    rA = np.sqrt(np.maximum(A, 0)); rD = np.sqrt(np.maximum(D, 0))\n"
      "    return np.stack([rA * c3, np.maximum(t, 0), rA, rD * c3, np.maximum(D, 0), np.maximum(G, 0)], 1)\n"
      "best = 1e9\n"
      "for _ in range(3):\n"
      "    s = time.perf_counter(); run(); best = min(best, time.perf_counter() - s)\n"
      "print('key %.9f' % best)\n";
  std::string output;
  if (!bench::runPython(script, output)) return 0.0;
  const auto seconds = bench::namedSeconds(output);
  const auto it = seconds.find("key");
  return it == seconds.end() ? 0.0 : it->second;
}

}  // namespace

// UseRealTime makes wall time the measure, which the multi-threaded runs need, and adds
// "/real_time" to the names that main looks up.
BENCHMARK(BM_KeySensorMatch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeySensorMatchBatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KeySensorMatchFullCarry)->Unit(benchmark::kMillisecond)->UseRealTime();
// Registered last, so with the default order the recording, about 1.47 GB at 600 s, is not
// allocated until the key-sensor runs are over.
BENCHMARK(BM_TemplateMatchAllChannels)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
  // Answers message boxes with IDOK in code, so one raised during a run does not wait for a user.
  AfxSetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
  // NumPy first and alone, before our recording takes its memory.
  const std::map<std::string, double> peer = numpySeconds(samples());
  // Both peers run before the command line is read, so a benchmark filter does not leave them out.
  const double keyPeer = numpyKeySeconds();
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
  // These must equal the registered names exactly, with argument and suffix. A changed Arg or a
  // dropped UseRealTime would make the lookup fail and the line vanish without a message; a
  // benchmark filtered out is passed over in the same way.
  for (const char* name : {"BM_KeySensorMatch/real_time", "BM_KeySensorMatchBatch/1/real_time",
                           "BM_KeySensorMatchBatch/0/real_time", "BM_KeySensorMatchFullCarry/real_time"}) {
    const auto ours = reporter.seconds.find(name);
    if (ours == reporter.seconds.end()) continue;
    // Seconds per pass become microseconds per voxel: 0.19179 s over 19,179 voxels prints as 10.
    std::cout << "key-sensor match N " << kSensors << ", K " << kKeys << ", " << kVoxels << " voxels, " << name
              << ": ours " << ours->second << " s (" << 1e6 * ours->second / kVoxels << " us per voxel)";
    if (keyPeer > 0.0)
      std::cout << ", NumPy batch (argpartition, one thread) " << keyPeer << " s, ratio ours/NumPy "
                << ours->second / keyPeer;
    std::cout << "\n";
  }
  return 0;
}
