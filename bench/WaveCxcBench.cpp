// The waveform cross-channel processor on a whole recording: the windowed correlation of 306
// channels x 600 s at 1 kHz with window 1000 and step 500 (on one thread and on all), beside a
// NumPy implementation of the same sums timed in the same run; the refusal of the defaults
// (window 10, step 1), which would need about 449 GB, before anything is allocated; the
// point-wise "Add All" of 64 channels x 30 s beside NumPy's broadcast sum; and storing and
// loading the coherence package of the correlation result beside a raw write and read of the
// same bytes (SORAVEX_WAVE_NO_NUMPY leaves NumPy out). SORAVEX_WAVE_SECONDS sets another recording length (the data take 306 x seconds x
// 8 kB twice here, and about as much in NumPy, which runs first, alone).
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/coherence_process/MEGDataCoherence.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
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

// The same count goes to the NumPy script as an argument, so both sides correlate matrices of one
// size.
constexpr int kChannels = 306;
constexpr double kRate = 1000.0;

// atof gives 0 for text that is not a number, so an unset, unreadable, zero or negative setting
// all end at 600 s, which is 600,000 samples. Fractions work: 2.5 gives 2,500.
int64_t samples() {
  const char* env = std::getenv("SORAVEX_WAVE_SECONDS");
  const double seconds = env ? std::atof(env) : 600.0;
  return static_cast<int64_t>((seconds > 0 ? seconds : 600.0) * kRate);
}

// Uniform channels with a little shared signal.
void fill(CMEGDataqv& data, int channels, int64_t T) {
  // A failed allocation leaves without any report. Callers have to look at the sample count of the
  // dataset to notice it.
  if (!data.initMEGData(1, channels, T)) return;
  CMDTrialqv* trial = data.getMDTrial(0);
  // A fixed seed for the xorshift generator, so that every run correlates the same numbers.
  uint64_t s = 88172645463325252ULL;
  std::vector<double*> rows(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) rows[static_cast<size_t>(c)] = trial->getChannel(c)->getDataWave();
  // Time is the outer loop because one common value has to reach all channels of the same sample.
  for (int64_t t = 0; t < T; ++t) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    // The upper 53 bits times 2^-53 give a value in [0, 1). With 0.3 of it added to each channel's
    // own noise, two channels correlate at about 0.09 / 1.09 = 0.08, a weak but real coupling.
    const double common = static_cast<double>(s >> 11) * 0x1p-53;
    for (int c = 0; c < channels; ++c) {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      rows[static_cast<size_t>(c)][t] = static_cast<double>(s >> 11) * 0x1p-53 + 0.3 * common;
    }
  }
  data.getMEGRecordInfoqv()->samplesPerTrial = T;
  data.getMEGRecordInfoqv()->sampleRate = kRate;
  data.checkInitChnlParam(trial);
  for (int c = 0; c < channels; ++c) {
    data.setGoodChnl4Alltrials(c, 1);
    data.setShowChnl4Alltrials(c, 1);
  }
}

// Built on the first call and then shared by the cases, so the fill stays out of the timed loops
// as long as callers fetch it before them. BM_PackageStoreLoad also depends on this sharing: it
// takes its package from this same object.
CMEGDataqv& recording() {
  static CMEGDataqv data;
  static bool made = false;
  if (!made) {
    fill(data, kChannels, samples());
    made = true;
  }
  return data;
}

void configure(CMEGDataCoherenceqv& p, CMEGDataqv& data, int code, int64_t window, int64_t step) {
  p.dataset = &data;
  p.activeFirst = 0;
  // The active range includes its last sample: 600,000 samples give 0 to 599,999.
  p.activeLast = data.getTotalSample() - 1;
  p.operatorCode = code;
  p.window = window;
  p.step = step;
}

void runCorrelation(benchmark::State& state) {
  CMEGDataqv& data = recording();
  // This is where a failed fill shows up, and also a recording shorter than the one window of 1000
  // samples the case needs.
  if (data.getTotalSample() < 1000) {
    state.SkipWithError("not enough memory for the recording");
    return;
  }
  cohprocess::setComputeThreads(static_cast<int>(state.range(0)));
  CMEGDataCoherenceqv p;
  configure(p, data, 9, 1000, 500);
  for (auto _ : state) {
    if (!p.cmpWaveCC4MEG()) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  // The thread count outlives this case, so it is put back to 0 here. A failed run breaks out of
  // the loop rather than returning, and so passes this line too.
  cohprocess::setComputeThreads(0);
}

void BM_WindowCorrelation(benchmark::State& state) { runCorrelation(state); }

void BM_RefuseDefaults(benchmark::State& state) {
  CMEGDataqv& data = recording();
  // Message boxes are answered with IDOK while this case runs, so that none waits for a user. Both
  // ways out of the function must put the previous handler back.
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
  CMEGDataCoherenceqv p;
  configure(p, data, 8, 10, 1);
  // Only the check runs here: a recording short enough to fit is not computed by this case.
  if (!p._01waveCxCPrepare()) {
    state.SkipWithError("no recording");
    AfxSetMessageBoxHandler(previous);
    return;
  }
  // A return of 0 from the check counts as a refusal. The prepare step has to come before it, and
  // the complete step closes the pair after the loop.
  int refused = 0;
  for (auto _ : state) refused += p.checkMemory4Run() == 0;
  p._02waveCxCComplete();
  if (refused == 0) state.SkipWithError("the defaults fit in the memory available: not refused");
  // Window 10 at step 1 has T - 9 positions: 599,991 for 600,000 samples. At 8 bytes for each of
  // 306 x 306 pairs and each position that makes about 449 GB.
  state.counters["needed MB"] = CMEGDataCoherence::estimateResultMB(kChannels, data.getTotalSample() - 9,
                                                                    data.getTotalSample(), true);
  AfxSetMessageBoxHandler(previous);
}

// Uses a small recording of its own, with the 64 x 30,000 shape of the NumPy sum. A full broadcast
// result of that shape holds 64 x 64 x 30,000 doubles, about 983 MB.
void BM_AddAll(benchmark::State& state) {
  static CMEGDataqv data;
  static bool made = false;
  if (!made) {
    fill(data, 64, 30000);
    made = true;
  }
  CMEGDataCoherenceqv p;
  configure(p, data, 5, 1, 1);
  for (auto _ : state) {
    if (!p.cmpWaveCC4MEG()) {
      state.SkipWithError("the run failed");
      break;
    }
  }
}

// The process id in the name keeps runs at the same time apart. Calling this again creates the
// folder if it is gone, so main removes it only after the last case.
fs::path folder() {
  static const fs::path f = fs::temp_directory_path() / ("wave_cxc_bench_" + std::to_string(getpid()));
  fs::create_directories(f);
  return f;
}

// The size of the stored package, which the raw write and read copy.
size_t g_packageBytes = 0;

void BM_PackageStoreLoad(benchmark::State& state) {
  CMEGDataqv& data = recording();
  // The package exists only if a correlation case ran earlier in this process. A filter that
  // leaves those cases out ends in the skip below.
  CSnsCohFaceqv* package = data.getTrialqv(-1)->getCoherenceFaceqvTime(false);
  if (!package || !package->cohData[0]) {
    state.SkipWithError("no correlation result to store");
    return;
  }
  const fs::path file = folder() / "package.bin";
  const CString path(file.string().c_str());
  for (auto _ : state) {
    {
      CFile out;
      out.Open(path, CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&out, CArchive::store);
      package->serialize(ar);
      // The archive buffers its output, so it must be closed before the file under it, and both
      // before the size is read.
      ar.Close();
      out.Close();
    }
    g_packageBytes = static_cast<size_t>(fs::file_size(file));
    {
      CSnsCohFaceqv back;
      // Declared before the archive so that it is destroyed after it: the archive still refers to
      // the file when it goes away.
      CFile in;
      in.Open(path, CFile::modeRead);
      CArchive ar(&in, CArchive::load);
      if (!back.serialize(ar)) state.SkipWithError("the package did not load");
      benchmark::DoNotOptimize(back.cohData[0]);
    }
    fs::remove(file);
  }
  state.counters["MB"] = static_cast<double>(g_packageBytes) / 1048576.0;
}

void BM_RawWriteRead(benchmark::State& state) {
  if (g_packageBytes == 0) {
    state.SkipWithError("no stored package to compare with");
    return;
  }
  const size_t bytes = g_packageBytes;
  // Filling the buffer touches its pages before the timing starts.
  std::vector<char> buffer(bytes, 1);
  const fs::path raw = folder() / "raw.bin";
  for (auto _ : state) {
    {
      std::FILE* f = std::fopen(raw.c_str(), "wb");
      std::fwrite(buffer.data(), 1, bytes, f);
      std::fclose(f);
    }
    // new char[] leaves the block unset, where a vector would spend time zeroing it inside the
    // timed loop.
    std::unique_ptr<char[]> in(new char[bytes]);
    std::FILE* f = std::fopen(raw.c_str(), "rb");
    const size_t got = std::fread(in.get(), 1, bytes, f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(in.get());
    fs::remove(raw);
  }
}

// Seconds of NumPy's windowed correlation (the same windows, means removed per window, a
// matrix product per window) and of the broadcast sum of 64 channels x 30 s; with one thread,
// its BLAS is held to one thread.
std::map<std::string, double> numpySeconds(int64_t T, bool oneThread) {
  // An empty map means no NumPy times, whether Python is absent, the variable is set or the script
  // fails. main tests for that before it looks up a name.
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3") || std::getenv("SORAVEX_WAVE_NO_NUMPY")) return out;
  const fs::path script = folder() / "numpy_times.py", result = folder() / "times.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the command starts. For 600,000 samples its loop covers (600,000 - 1000) / 500 + 1 =
  // 1,199 windows.
  std::ofstream(script) << "import sys, time\n"
                           "try:\n"
                           "    import numpy as np\n"
                           "except Exception:\n"
                           "    sys.exit(3)\n"
                           "s, t = int(sys.argv[1]), int(sys.argv[2])\n"
                           "rng = np.random.default_rng(1)\n"
                           "def once(f):\n"
                           "    start = time.perf_counter()\n"
                           "    f()\n"
                           "    return time.perf_counter() - start\n"
                           "def correlation(x, w, step):\n"
                           "    k = (x.shape[1] - w) // step + 1\n"
                           "    out = np.empty((k, x.shape[0], x.shape[0]))\n"
                           "    for i in range(k):\n"
                           "        v = x[:, i * step:i * step + w]\n"
                           "        v = v - v.mean(axis=1, keepdims=True)\n"
                           "        c = v @ v.T\n"
                           "        n = np.sqrt(np.diag(c))\n"
                           "        out[i] = c / np.outer(n, n)\n"
                           "    return out\n"
                           "y = rng.uniform(size=(64, 30000))\n"
                           "add = once(lambda: y[:, None, :] + y[None, :, :])\n"
                           "del y\n"
                           "x = rng.uniform(size=(s, t))\n"
                           "corr = once(lambda: correlation(x, 1000, 500))\n"
                           "with open(sys.argv[3], 'w') as f:\n"
                           "    f.write('correlation %.9f\\n' % corr)\n"
                           "    f.write('addall %.9f\\n' % add)\n";
  // Variables put before a shell command hold for that command alone, so this process keeps its
  // own settings.
  const std::string threads = oneThread ? "OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 " : "";
  const std::string command = threads + "/usr/bin/python3 '" + script.string() + "' " + std::to_string(kChannels) + " " +
                              std::to_string(T) + " '" + result.string() + "' > /dev/null 2>&1";
  // The script exits with 3 when NumPy cannot be imported, and the result file is then not read.
  // That also keeps times of an earlier call from being taken for new ones.
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(result);
    std::string name;
    double seconds = 0.0;
    while (in >> name >> seconds) out[name] = seconds;
  }
  return out;
}

// Prints the usual console table and also keeps the real seconds per iteration by case name, which
// main needs for its ratios.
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

// The thread count becomes part of the case name, which main searches. On a machine with one core
// both arguments are 1, the names coincide and no line for all threads is printed.
BENCHMARK(BM_WindowCorrelation)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_RefuseDefaults)->Unit(benchmark::kMicrosecond)->Iterations(20);
// Cases run in the order they are registered: this one needs the result of the correlation above,
// and the raw copy below needs the size this one stores.
BENCHMARK(BM_PackageStoreLoad)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_RawWriteRead)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_AddAll)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  const int64_t T = samples();
  // NumPy first, so that its copy of the data is gone before ours is made.
  const std::map<std::string, double> numpy1 = numpySeconds(T, true);
  const std::map<std::string, double> numpy = numpySeconds(T, false);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::remove_all(folder());
  std::printf("recording %d channels x %lld samples\n", kChannels, static_cast<long long>(T));
  auto ours = [&](const std::string& prefix) {
    for (const auto& [name, s] : reporter.seconds)
      if (name.rfind(prefix, 0) == 0) std::printf("  %-44s %10.4f s\n", name.c_str(), s);
  };
  ours("BM_");
  // Gives the first case whose name starts with the prefix, or -1 if it was filtered out or
  // skipped. The tests for > 0 below then drop the ratio.
  const auto find = [&](const std::string& prefix) {
    for (const auto& [name, s] : reporter.seconds)
      if (name.rfind(prefix, 0) == 0) return s;
    return -1.0;
  };
  const double store = find("BM_PackageStoreLoad"), raw = find("BM_RawWriteRead");
  if (store > 0 && raw > 0) std::printf("package store+load / raw write+read: %6.2f\n", store / raw);
  // Both maps must be filled, because at() throws on a missing name.
  if (numpy.empty() || numpy1.empty()) {
    std::cout << "NumPy: not available (/usr/bin/python3 without numpy)\n";
    return 0;
  }
  std::printf("NumPy windowed correlation: %8.3f s on one BLAS thread, %8.3f s on its default threads\n",
              numpy1.at("correlation"), numpy.at("correlation"));
  std::printf("NumPy broadcast add:        %8.3f s\n", numpy.at("addall"));
  // The closing slash matters: without it the prefix would also match a run on 16 threads.
  const double oneThread = find("BM_WindowCorrelation/1/");
  if (oneThread > 0) std::printf("correlation, one thread each:   ours / NumPy %6.3f\n", oneThread / numpy1.at("correlation"));
  for (const auto& [name, s] : reporter.seconds) {
    if (name.rfind("BM_WindowCorrelation", 0) == 0 && name.rfind("BM_WindowCorrelation/1/", 0) != 0)
      std::printf("correlation, all threads each:  ours / NumPy %6.3f\n", s / numpy.at("correlation"));
    if (name.rfind("BM_AddAll", 0) == 0) std::printf("Add All:                         ours / NumPy %6.3f\n", s / numpy.at("addall"));
  }
  return 0;
}
