// Reading a synthetic CTF dataset (a stimulus channel, references, gradiometers, EEG and ADC
// channels; several trials) with the CTF reader, beside a plain read() of its sample file into
// memory and, when /usr/bin/python3 has MNE-Python, MNE's reader with preload=True on the same
// folder; prints the times and their ratios. The reader should be at least as fast as MNE's.
//
//   ctf_read_bench [--channels=N] [--samples=N] [--trials=N] [--ds=FOLDER] [benchmark options]
//
// With --ds an existing dataset folder (its sample file named after the folder) is read
// instead of the synthetic one.
#include "afx/ByteOrder.h"
#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "afxui/Ui.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "SyntheticCtf.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int gChannels = 300;
int gSamples = 2400;
int gTrials = 50;
std::string gDataset;  // an existing .ds folder, else the synthetic one

using syntheticctf::writeDataset;

struct Setup {
  fs::path folder;
  std::string ds;
  std::string meg4;  // the first sample file
};

const Setup& setup() {
  static Setup s = [] {
    Setup r;
    r.folder = fs::temp_directory_path() / ("soravex-ctf-read-bench-" + std::to_string(::getpid()));
    fs::remove_all(r.folder);
    fs::create_directories(r.folder / "session");
    r.ds = gDataset.empty() ? writeDataset(r.folder, gChannels, gSamples, gTrials) : gDataset;
    while (r.ds.size() > 1 && r.ds.back() == '/') r.ds.pop_back();
    const std::string name = fs::path(r.ds).filename().string();
    r.meg4 = r.ds + "/" + name.substr(0, name.rfind('.')) + ".meg4";
    return r;
  }();
  return s;
}

void BM_CtfReader(benchmark::State& state) {
  const Setup& s = setup();
  const CString meg4(s.meg4.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(s.folder / "session");
    fs::create_directories(s.folder / "session");
    state.ResumeTiming();
    CDocument doc;
    doc.SetPathName(CString((s.folder / "session" / "Session.meg").string().c_str()), false);
    CPtrArray array;
    CMEGReaderFaceqv face;
    if (face.readCTFMEGData2HdPa(meg4, &array, &doc, nullptr) != 1) {
      state.SkipWithError("the reader refused the dataset");
      break;
    }
    benchmark::DoNotOptimize(array.GetData());
    state.PauseTiming();
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(s.meg4)));
}

void BM_RawRead(benchmark::State& state) {
  const Setup& s = setup();
  const std::string path = s.meg4;
  const size_t size = static_cast<size_t>(fs::file_size(path));
  std::vector<char> buffer(size);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd, buffer.data() + done, size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// The mean of a few runs of MNE's reader after one that is not counted, timed inside Python
// (the interpreter's start and imports left out); negative when MNE is not there.
double mneSeconds(const std::string& ds, int runs) {
  if (!fs::exists("/usr/bin/python3")) return -1.0;
  const fs::path script = setup().folder / "mne_read.py";
  const fs::path out = setup().folder / "mne_time.txt";
  std::ofstream(script) << "import sys, time\n"
                           "try:\n"
                           "    import mne\n"
                           "except Exception:\n"
                           "    sys.exit(3)\n"
                           "mne.set_log_level('ERROR')\n"
                           "mne.io.read_raw_ctf(sys.argv[1], preload=True, verbose='ERROR')\n"
                           "total = 0.0\n"
                           "for _ in range(int(sys.argv[2])):\n"
                           "    t = time.perf_counter()\n"
                           "    raw = mne.io.read_raw_ctf(sys.argv[1], preload=True, verbose='ERROR')\n"
                           "    total += time.perf_counter() - t\n"
                           "    del raw\n"
                           "open(sys.argv[3], 'w').write('%.6f' % (total / int(sys.argv[2])))\n";
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + ds + "' " + std::to_string(runs) +
                              " '" + out.string() + "' > /dev/null 2> '" + out.string() + ".err'";
  const int status = std::system(command.c_str());
  if (status != 0) {
    // Without MNE the script ends with 3; anything else is MNE refusing the dataset.
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 3)) {
      std::ifstream err(out.string() + ".err");
      std::cerr << "MNE failed:\n" << err.rdbuf() << "\n";
    }
    return -1.0;
  }
  double seconds = -1.0;
  std::ifstream(out) >> seconds;
  return seconds;
}

// Keeps the mean real time of every benchmark for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

bool option(const char* arg, const char* name, int& value) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = std::max(1, std::atoi(arg + n + 1));
  return true;
}

}  // namespace

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CtfReader)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i)
    if (!(i > 0 && (option(argv[i], "--channels", gChannels) || option(argv[i], "--samples", gSamples) ||
                    option(argv[i], "--trials", gTrials))))
      rest.push_back(argv[i]);
  for (char* arg : rest)
    if (std::strncmp(arg, "--ds=", 5) == 0) gDataset = arg + 5;
  rest.erase(std::remove_if(rest.begin(), rest.end(), [](char* arg) { return std::strncmp(arg, "--ds=", 5) == 0; }),
             rest.end());
  int count = static_cast<int>(rest.size());
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&count, rest.data(), false);
  // Messages go to the console; a read that shows one is no fair measurement.
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDOK;
  });
  benchmark::Initialize(&count, rest.data());
  if (gDataset.empty())
    std::cout << "dataset: " << gChannels << " channels x " << gSamples << " samples x " << gTrials << " trials, ";
  else
    std::cout << "dataset: " << gDataset << ", ";
  std::cout << fs::file_size(setup().meg4) / 1e6 << " MB of samples\n";
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto find = [&](const char* prefix) {
    for (const auto& [name, time] : reporter.times)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0.0;
  };
  const double raw = find("BM_RawRead"), ours = find("BM_CtfReader");
  std::cout << "CTF reader:        " << ours << " ms\n"
            << "raw read():        " << raw << " ms, reader / raw " << (raw > 0 ? ours / raw : 0.0) << "\n";
  const double mne = mneSeconds(setup().ds, 5);
  if (mne > 0)
    std::cout << "MNE read_raw_ctf:  " << mne * 1e3 << " ms, reader / MNE " << ours / (mne * 1e3) << "\n";
  else
    std::cout << "MNE read_raw_ctf:  not available (/usr/bin/python3 without mne)\n";
  fs::remove_all(setup().folder);
  return 0;
}
