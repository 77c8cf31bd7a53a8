// Reading a FIF raw recording with the FIF reader beside MNE's read_raw_fif(preload=True) on the
// same file, in one run; prints both times and their ratio. The file is made by MNE from the
// reader's CTF test copy, its samples repeated to the length asked for (single precision).
//
//   fif_read_bench [--seconds=N] [--fif=FILE] [benchmark options]
//
// With --fif an existing file is read instead.
#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "afxui/Ui.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"
#include "PythonPeer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Times the FIF reader with Google Benchmark and MNE through a Python script, then prints both
// means and their ratio. main takes out its own options, runs the script, which also makes the
// input when no file was named, and then runs the benchmark. gFile and gFolder carry the input and
// the scratch folder to BM_FifReader, so both have to be set before the benchmarks start.
int gSeconds = 60;
std::string gFile;
fs::path gFolder;

// Each iteration reads the whole file into a new document. Recreating the folder and deleting the
// channels are not timed, but setting up the document is.
void BM_FifReader(benchmark::State& state) {
  const CString path(gFile.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the session folder gives each iteration the same start, whatever the one before
    // left there.
    fs::remove_all(gFolder / "session");
    fs::create_directories(gFolder / "session");
    state.ResumeTiming();
    CDocument doc;
    doc.SetPathName(CString((gFolder / "session" / "Session.meg").string().c_str()), false);
    CPtrArray array;
    CMEGReadFaceNeuromagqv face;
    // Any result but 1 counts as a refusal. SkipWithError does not leave the loop by itself, hence
    // the break.
    if (face.readNeuromagMEGData2HdPa(path, &array, &doc, nullptr) != 1) {
      state.SkipWithError("the reader refused the file");
      break;
    }
    benchmark::DoNotOptimize(array.GetData());
    state.PauseTiming();
    // The array holds bare pointers and does not free them; the cast gives delete the type whose
    // destructor has to run.
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
    state.ResumeTiming();
  }
  // Counts the file's size once per iteration, so the reported rate is in file bytes, not bytes of
  // decoded samples.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(gFile)));
}

// Prints as the console reporter does and also keeps each time for main's ratio. Aggregates such
// as means are left out, and a later run of the same name replaces the earlier one.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

// Five iterations match the script's five timed reads. The millisecond unit is also that of the
// stored times, which main's ratio relies on.
BENCHMARK(BM_FifReader)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    // The numbers 10 and 6 are the prefix lengths. Text that is no number becomes 0 through atoi
    // and is then raised to 1 second. The program name at index 0 is passed on untouched.
    if (i > 0 && std::strncmp(argv[i], "--seconds=", 10) == 0)
      gSeconds = std::max(1, std::atoi(argv[i] + 10));
    else if (i > 0 && std::strncmp(argv[i], "--fif=", 6) == 0)
      gFile = argv[i] + 6;
    else
      rest.push_back(argv[i]);
  }
  // The process id keeps runs at the same time out of each other's folders.
  gFolder = fs::temp_directory_path() / ("soravex-fif-read-bench-" + std::to_string(::getpid()));
  fs::create_directories(gFolder);
  // Has to be read before the next line fills gFile; it decides whether the script writes the file
  // or just reads it.
  const bool make = gFile.empty();
  if (make) gFile = (gFolder / "bench_raw.fif").string();
  // MNE makes the file (when asked), then reads it once untimed and five times timed.
  const std::string script =
      "import sys, time\n"
      "import numpy as np\n"
      "import mne\n"
      "mne.set_log_level('ERROR')\n"
      "path = '" + gFile + "'\n"
      "if " + (make ? "True" : "False") + ":\n"
      "    src = mne.io.read_raw_fif('" SORAVEX_FIF_FIXTURE_DIR "/ctf_single_raw.fif', preload=True)\n"
      "    n = int(" + std::to_string(gSeconds) + " * src.info['sfreq'])\n"
      "    data = np.tile(src.get_data(), (1, n // src.n_times + 1))[:, :n]\n"
      "    mne.io.RawArray(data, src.info).save(path, fmt='single', overwrite=True)\n"
      "mne.io.read_raw_fif(path, preload=True)\n"
      "total = 0.0\n"
      "for _ in range(5):\n"
      "    t = time.perf_counter()\n"
      "    raw = mne.io.read_raw_fif(path, preload=True)\n"
      "    total += time.perf_counter() - t\n"
      "    del raw\n"
      "print('mne', total / 5)\n";
  std::string output;
  const bool peer = bench::runPython(script, output);
  const double mne = peer ? bench::namedSeconds(output)["mne"] : -1.0;
  // Tests for the file rather than the script's success, so an existing file is still benchmarked
  // when MNE cannot run.
  if (!fs::exists(gFile)) {
    std::cerr << "no file to read (" << gFile << "): MNE could not make it\n";
    fs::remove_all(gFolder);
    return 1;
  }
  int count = static_cast<int>(rest.size());
  // The last argument 0 keeps a platform already set in the environment. It has to be set before
  // the application starts, when Qt reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&count, rest.data(), false);
  // Messages go to stderr and are answered with OK, so no dialog waits for a click during the run.
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDOK;
  });
  benchmark::Initialize(&count, rest.data());
  std::cout << "file: " << gFile << ", " << fs::file_size(gFile) / 1e6 << " MB\n";
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  double ours = 0.0;
  // Compares the prefix because the library appends the iteration setting to the name. If a filter
  // leaves the benchmark out, the time stays 0.
  for (const auto& [name, time] : reporter.times)
    if (name.rfind("BM_FifReader", 0) == 0) ours = time;
  std::cout << "FIF reader:           " << ours << " ms\n";
  // MNE's time is in seconds and ours in milliseconds: 300 ms against 0.6 s gives 300 / 600 = 0.5.
  if (mne > 0)
    std::cout << "MNE read_raw_fif:     " << mne * 1e3 << " ms, reader / MNE " << ours / (mne * 1e3) << "\n";
  else
    std::cout << "MNE read_raw_fif:     not available (/usr/bin/python3 without mne)\n";
  fs::remove_all(gFolder);
  return 0;
}
