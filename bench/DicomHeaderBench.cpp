// The DICOM header parse of 256 single-slice MR files (256^2 int16, written by pydicom in
// bench/DicomHeaderPeer.py, which then times pydicom.dcmread(stop_before_pixels=True) over them in
// the same run). Goal: at least 10 times faster per file than pydicom, under 50 us per file.
#include "bench/PythonPeer.h"

#include "readers/dicom/DicomParse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Has the Python peer write the test files and time itself on them, then times the header parser
// over the same list. prepare must run first, as it fills files and peerPerFile, which the
// benchmark and the final report read. The files live in a temporary folder that main removes
// whether or not the preparation worked.
std::vector<std::string> files;
double oursBest = 1e9;  // seconds per file
// Stays negative when the peer reports no time, and main then prints that it did not run.
double peerPerFile = -1;

// Writes the files through the peer, which times pydicom on them.
bool prepare(const std::string& dir) {
  std::ifstream in(SORAVEX_BENCH_DIR "/DicomHeaderPeer.py");
  std::stringstream script;
  // The line put in front of the script tells it which folder to write to.
  script << "DIR = '" << dir << "'\n" << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return false;
  const auto seconds = bench::namedSeconds(out);
  if (const auto it = seconds.find("pydicom"); it != seconds.end()) peerPerFile = it->second;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".dcm") files.push_back(entry.path().string());
  // Directory order is unspecified; sorting makes every run parse the files in the same sequence.
  std::sort(files.begin(), files.end());
  return !files.empty();
}

void BM_ParseHeaders(benchmark::State& state) {
  // One table, made outside the timing, serves all files and passes.
  auto table = std::make_unique<DicomVolumeTable>();
  int valid = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    valid = 0;
    for (const std::string& path : files) valid += parseDicomHeader(path, table.get()).isValid ? 1 : 0;
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A pass is averaged over its files: 12.8 ms for 256 files would be 50 us each. The best pass
    // is kept.
    oursBest = std::min(oursBest, t / static_cast<double>(files.size()));
  }
  // The count is reset in each pass, so this checks the last one.
  if (valid != static_cast<int>(files.size())) state.SkipWithError("a generated file was not read");
}

}  // namespace

BENCHMARK(BM_ParseHeaders)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The process id keeps two runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("dicom-header-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const bool ready = prepare(dir.string());
  benchmark::Initialize(&argc, argv);
  if (ready) benchmark::RunSpecifiedBenchmarks();
  std::error_code ec;
  // With an error code passed in, a failed removal does not throw and the results are still
  // printed.
  fs::remove_all(dir, ec);
  if (!ready) {
    std::printf("the peer could not write the files (pydicom and NumPy under /usr/bin/python3 are needed)\n");
    return 1;
  }
  std::printf("header parse of %zu files (256^2 int16): ours %.2f us/file", files.size(), oursBest * 1e6);
  if (peerPerFile > 0)
    std::printf(", pydicom dcmread(stop_before_pixels) %.2f us/file (pydicom/ours %.1f)\n", peerPerFile * 1e6,
                peerPerFile / oursBest);
  else
    std::printf(", pydicom did not run\n");
  benchmark::Shutdown();
  return 0;
}
