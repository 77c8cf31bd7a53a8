// Dataset processing beside its peers, timed in the same run, with the ratios ours / peer:
//   - the dataset filter's zero-phase Butterworth band pass 1-40 Hz (order 4) on 306 channels of
//     600,000 samples at 1 kHz, raw reload and offset removal included, on one thread and on
//     every core, against scipy.signal.sosfiltfilt of the same array;
//   - the average of 306 channels x 600 trials x 1000 samples against mne.Epochs.average;
//   - a gradient-order change (3 to 1) of 304 channels x 720,000 samples against NumPy's C @ X
//     with a 304 x 304 matrix. The channels are those of the CTF test recording
//     (SORAVEX_TESTDATA), its MEG channels repeated up to 304, its samples repeated up to
//     720,000; skipped without the test data.
// The peers run first, alone, so that their copies of the data are gone before ours are made.
#include "analysis/data_process/DlgAverager.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "afxui/Document.h"
#include "afxui/Ui.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/CtfDatasetReader.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The script text in peerSeconds repeats these sizes as literals (306, 600000, 600 * 1000, 304,
// 720000), so a change here has to be made there too or the ratios compare unequal work. The band
// pass and the averaging data each come to 306 x 600,000 doubles, about 1.47 GB per copy.
constexpr int kChannels = 306;
constexpr INT64 kFilterSamples = 600000;
constexpr int kTrials = 600;
constexpr INT64 kTrialSamples = 1000;
constexpr int kGradChannels = 304;
constexpr INT64 kGradSamples = 720000;

// One value of the synthetic signal at 1 kHz: an offset of 50 + c, a 5 Hz sine shifted by c
// radians that lies inside the 1-40 Hz band, a 60 Hz sine outside it, and a repeatable ripple from
// 0 to 0.1. For c = 1, i = 1 the ripple is 7920 % 101 = 42, so 0.042. The index is 64-bit because
// i * 7919 passes 4.7e9 at the end of a 600,000-sample channel.
double sample(int c, INT64 i) {
  const double t = static_cast<double>(i) / 1000.0;
  return 50 + c + std::sin(2 * M_PI * 5 * t + c) + 0.5 * std::sin(2 * M_PI * 60 * t) + 1e-3 * ((i * 7919 + c) % 101);
}

// ---- The peers ----

std::map<std::string, double> peerSeconds() {
  // An empty map is a valid result: main then prints our times without a ratio.
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3")) return out;
  // The process id keeps two runs at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("processing_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path script = folder / "peers.py", result = folder / "times.txt";
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before Python opens it. In the script, best() keeps the fastest of n calls, and each flush
  // saves a figure before the next step can fail. Epoch k has its event at k * 1000 + 200 and
  // spans -0.2 to 0.799 s, so k = 1 covers samples 1000 to 1999, exactly 1000 of them.
  std::ofstream(script) << "import sys, time, gc\n"
                           "import numpy as np\n"
                           "from scipy import signal\n"
                           "out = open(sys.argv[1], 'w')\n"
                           "def best(f, n):\n"
                           "    t = 1e9\n"
                           "    for _ in range(n):\n"
                           "        s = time.perf_counter(); f(); t = min(t, time.perf_counter() - s)\n"
                           "    return t\n"
                           "fs = 1000.0\n"
                           "t = np.arange(600000) / fs\n"
                           "c = np.arange(306)[:, None]\n"
                           "x = 50 + c + np.sin(2 * np.pi * 5 * t + c) + 0.5 * np.sin(2 * np.pi * 60 * t)\n"
                           "sos = signal.butter(4, [1.0, 40.0], 'bandpass', fs=fs, output='sos')\n"
                           "out.write('sosfiltfilt %.9f\\n' % best(lambda: signal.sosfiltfilt(sos, x, axis=-1), 2))\n"
                           "out.flush(); del x; gc.collect()\n"
                           "try:\n"
                           "    import mne\n"
                           "    raw = mne.io.RawArray(np.random.default_rng(1).standard_normal((306, 600 * 1000)),\n"
                           "                          mne.create_info(306, fs, 'mag'), verbose='error')\n"
                           "    ev = np.array([[k * 1000 + 200, 0, 1] for k in range(600)])\n"
                           "    ep = mne.Epochs(raw, ev, tmin=-0.2, tmax=0.799, baseline=None, preload=True,\n"
                           "                    proj=False, verbose='error')\n"
                           "    del raw; gc.collect()\n"
                           "    out.write('average %.9f\\n' % best(lambda: ep.average(), 3))\n"
                           "    out.flush(); del ep; gc.collect()\n"
                           "except Exception:\n"
                           "    pass\n"
                           "rng = np.random.default_rng(2)\n"
                           "C = rng.standard_normal((304, 304)); X = rng.standard_normal((304, 720000))\n"
                           "out.write('matmul %.9f\\n' % best(lambda: C @ X, 3))\n";
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + result.string() + "' > /dev/null 2>&1";
  // A failed script still counts if it left a result file, so figures written before the failure
  // are used. Reading stops at the first line that is not a name and a number.
  if (std::system(command.c_str()) == 0 || fs::exists(result)) {
    std::ifstream in(result);
    std::string name;
    double seconds = 0.0;
    while (in >> name >> seconds) out[name] = seconds;
  }
  fs::remove_all(folder);
  return out;
}

// ---- The dataset filter ----

std::unique_ptr<CMEGDataqv> filterDataset() {
  auto data = std::make_unique<CMEGDataqv>();
  if (!data->initMEGData(1, kChannels, kFilterSamples)) return nullptr;
  CMDTrialqv* trial = data->getMDTrial(0);
  for (int c = 0; c < kChannels; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    ch->setChannelType(100);
    for (INT64 i = 0; i < kFilterSamples; ++i) ch->getDataWave()[i] = sample(c, i);
  }
  // Comes after the fill loop so that the backup holds the generated samples.
  trial->backupAllChnlData();
  CMEGRecordInfoqvProqv& info = *data->getMEGRecordInfoqv();
  // The data is generated, not read from a recording, so the record info is filled in by hand to
  // match it.
  info.samplesPerTrial = info.orgSamplesPerTrial = kFilterSamples;
  info.sampleRate = info.orgSampleRate = 1000;
  return data;
}

void BM_DatasetBandPass(benchmark::State& state) {
  // Built on the first run, outside the timed loop, and shared by the one-thread and every-core
  // runs, so the large array is generated once.
  static std::unique_ptr<CMEGDataqv> data = filterDataset();
  if (!data) {
    state.SkipWithError("not enough memory for the data");
    return;
  }
  CMEGFilterqv f;
  f.settings.sampleRateHz = 1000;
  f.settings.totalSamples = kFilterSamples;
  f.settings.lowPassOn = f.settings.highPassOn = 0;
  f.settings.bandPassOn = 1;
  f.settings.bandPassLowHz = 1;
  f.settings.bandPassHighHz = 40;
  // The benchmark argument is the thread count, with 0 standing for every core.
  f.setFilterThreads(static_cast<int>(state.range(0)));
  // The settings above must be complete before the coefficients are computed from them. Both calls
  // stay outside the timed loop.
  f.setCheckButterworthFilterCoeff();
  f.computeCoefButterworth();
  for (auto _ : state) {
    if (!f.filterOffsetMEGData(data.get(), false, -1, nullptr, nullptr, nullptr)) {
      // SkipWithError only marks the run, so the break is needed to leave the loop.
      state.SkipWithError("filtering failed");
      break;
    }
  }
  // Frees the data before the next benchmark allocates its own. The static is not built again, so
  // the run with argument 0 has to stay the last one registered.
  if (state.range(0) == 0) data.reset();
}

// ---- Averaging ----

void BM_Average(benchmark::State& state) {
  auto data = std::make_unique<CMEGDataqv>();
  if (!data->initMEGData(kTrials, kChannels, kTrialSamples)) {
    state.SkipWithError("not enough memory for the data");
    return;
  }
  for (int t = 0; t < kTrials; ++t)
    for (int c = 0; c < kChannels; ++c) {
      double* x = data->getMDTrial(t)->getChannel(c)->getDataWave();
      // The trials are consecutive stretches of one long signal: sample 5 of trial 2 is sample(c,
      // 2005).
      for (INT64 i = 0; i < kTrialSamples; ++i) x[i] = sample(c, t * kTrialSamples + i);
    }
  CMEGRecordInfoqvProqv& info = *data->getMEGRecordInfoqv();
  info.samplesPerTrial = kTrialSamples;
  // 200 samples at 1000 Hz match the 0.2 s before the event in the peer's epochs.
  info.preTrigPts = 200;
  info.sampleRate = 1000;
  CDlgAverager avg;
  // A plain pointer: data keeps ownership and, being declared first, is destroyed after avg.
  avg.dataset = data.get();
  CMDTrialqv target;
  target.allocateChannels(kChannels);
  for (auto _ : state) {
    if (!avg.avrgAllTrials2Trial(&target)) {
      state.SkipWithError("averaging failed");
      break;
    }
  }
}

// ---- Gradient change ----

std::unique_ptr<CMEGDataqv> gradientDataset(CDocument& doc, const std::string& folder) {
  const char* testdata = std::getenv("SORAVEX_TESTDATA");
  if (!testdata) return nullptr;
  auto data = std::make_unique<CMEGDataqv>();
  doc.SetPathName(CString(folder + "/Session.meg"), false);
  CCtfDatasetReader reader;
  reader.setDocument(&doc);
  const CString meg4(std::string(testdata) + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4");
  if (!reader.readCtfDataset(meg4, data.get(), nullptr) || !reader.readAllTrials(meg4)) return nullptr;
  CMDTrialqv* source = data->getTrialqv(0);
  if (!source) return nullptr;
  // The recording's channels, then its MEG measurement channels again, up to 304.
  std::vector<int> from;
  for (int c = 0; c < source->getTotalChannel(); ++c) from.push_back(c);
  // Goes round the recording as often as needed, adding only MEG channels. With three channels of
  // which 1 and 2 are MEG, the list runs 0, 1, 2, 1, 2, 1, 2 and so on.
  for (int c = 0; static_cast<int>(from.size()) < kGradChannels; c = (c + 1) % source->getTotalChannel())
    if (source->getChannel(c) && source->getChannel(c)->isMEGMeasureChannel()) from.push_back(c);
  // Cuts the list only when the recording itself has more than 304 channels.
  from.resize(kGradChannels);
  auto big = std::make_unique<CMDTrialqv>();
  if (!big->allocateChannels(kGradChannels) || !big->copyTrialInfo(source)) return nullptr;
  for (int c = 0; c < kGradChannels; ++c) {
    const CMDChannelqv* in = source->getChannel(from[c]);
    CMDChannelqv* out = big->getChannel(c);
    out->copyChannelInfo(in);
    if (!out->initData(kGradSamples, false)) return nullptr;
    const INT64 n = in->getTotalSample();
    // The index wraps at the end of the source channel: with n = 1000, output sample 2500 is
    // source sample 500.
    for (INT64 i = 0; i < kGradSamples; ++i) out->getDataWave()[i] = in->getDataWave()[i % n];
  }
  // source was obtained from data itself, so the slots are replaced only after the last read from
  // it. release() then hands the enlarged trial over to data.
  data->setTrialSlots(1, true);
  data->setLoadedTrial(0, big.release());
  data->setCurrentTrialIndx(0);
  return data;
}

void BM_GradientChange(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("processing_bench_grad_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // Declared before data so that it outlives it, since the reader is given its address.
  CDocument doc;
  std::unique_ptr<CMEGDataqv> data = gradientDataset(doc, folder.string());
  if (!data) {
    fs::remove_all(folder);
    state.SkipWithError("SORAVEX_TESTDATA is not set or the recording could not be read");
    return;
  }
  int order = 1;
  for (auto _ : state) {
    if (!data->setGradientNoiseReduction(order, true, false)) {
      state.SkipWithError("the order change failed");
      break;
    }
    // Alternating the order makes the next pass a real change instead of a request for the order
    // already set. The two iterations ask for order 1, then 3, and the reported time is their
    // mean.
    order = order == 1 ? 3 : 1;
  }
  // The dataset goes before the folder that its document path points into.
  data.reset();
  fs::remove_all(folder);
}

// Prints to the console as usual and also keeps the time per iteration under the full benchmark
// name, for the table in main. Aggregate rows such as means are left out. The values are in each
// benchmark's own unit, so they are seconds only because every registration asks for kSecond.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

// The argument, the iteration count and UseRealTime all become part of the benchmark's name.
// Changing one here means changing the matching string in main's rows, or that line vanishes from
// the table.
BENCHMARK(BM_DatasetBandPass)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Average)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GradientChange)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv) {
  afxui::startApplication(nullptr, nullptr, false);
  // Runs before the command line is parsed, so the peers are timed even when a filter selects a
  // single benchmark.
  const std::map<std::string, double> peers = peerSeconds();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("cores: %u\n", std::thread::hardware_concurrency());
  // The last field must equal the word the Python script writes before its figure.
  const struct {
    const char* name;
    const char* label;
    const char* peer;
  } rows[] = {{"BM_DatasetBandPass/1/iterations:2/real_time", "band pass, 1 thread", "sosfiltfilt"},
              {"BM_DatasetBandPass/0/iterations:2/real_time", "band pass, every core", "sosfiltfilt"},
              {"BM_Average/iterations:3/real_time", "average of 600 trials", "average"},
              {"BM_GradientChange/iterations:2/real_time", "gradient change", "matmul"}};
  for (const auto& r : rows) {
    const auto ours = reporter.seconds.find(r.name);
    const auto peer = peers.find(r.peer);
    // A benchmark filtered out on the command line has no entry and gets no line.
    if (ours == reporter.seconds.end()) continue;
    if (peer == peers.end()) {
      std::printf("%-24s %8.3f s (no peer timing)\n", r.label, ours->second);
      continue;
    }
    // Below 1 means ours is faster: 2 s against 4 s prints 0.50. Ours is a mean over the
    // iterations, the peer's figure its fastest call.
    std::printf("%-24s %8.3f s, %s %8.3f s, ours / peer %6.2f\n", r.label, ours->second, r.peer, peer->second,
                ours->second / peer->second);
  }
  return 0;
}
