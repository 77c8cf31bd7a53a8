// Trial file I/O of the acquisition: saving (temporary file, fdatasync, rename, folder fsync) and
// opening a recorded trial of 300 channels x 10 kHz x 1 s, working and raw samples, beside raw
// file I/O of the same number of bytes in the same run: one write with fdatasync, and reads in
// pieces of 4 KiB to the whole file.
// Goal: trial save and load each within 1.5 times the raw figures.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "afx/Exception.h"

namespace {

constexpr int kChannels = 300;
constexpr LONGLONG kSamples = 10000;

// The folder written: SORAVEX_BENCH_DIR_IO when set, else the current directory (a real disk
// rather than a memory file system).
std::string folder() {
  const char* dir = std::getenv("SORAVEX_BENCH_DIR_IO");
  return dir && *dir ? std::string(dir) : std::filesystem::current_path().string();
}

std::unique_ptr<CMeAcqTrialqv> recordedTrial() {
  auto t = std::make_unique<CMeAcqTrialqv>();
  for (int c = 0; c < kChannels; ++c) {
    CMeAcgChannelqv* ch = trialtest::add(*t, 100, ("MEG" + std::to_string(c)).c_str());
    ch->initDataBk(kSamples, kSamples, true);
    for (LONGLONG k = 0; k < kSamples; ++k) ch->addData1(k, static_cast<double>(c) * 1099511627776.0 + k);
  }
  return t;
}

std::string trialPath() { return folder() + "/acq_trial_bench.trla"; }
std::string rawPath() { return folder() + "/acq_trial_bench.raw"; }

void trialSave(benchmark::State& state) {
  auto t = recordedTrial();
  const CString path(trialPath().c_str());
  for (auto _ : state) {
    CFileException error;
    if (t->writeTrialFile(path, error) != 1) state.SkipWithError("trial save failed");
  }
  const auto bytes = std::filesystem::file_size(trialPath());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void trialLoad(benchmark::State& state) {
  {
    auto t = recordedTrial();
    CFileException error;
    t->writeTrialFile(CString(trialPath().c_str()), error);
  }
  const CString path(trialPath().c_str());
  for (auto _ : state) {
    CMeAcqTrialqv t;
    if (t.openTrialData4Acq(path) != 1 || t.getTotalChannel() != kChannels ||
        t.getChannel(kChannels - 1)->totalSample != kSamples)
      state.SkipWithError("trial load failed");
    benchmark::DoNotOptimize(t.channels);
  }
  const auto bytes = std::filesystem::file_size(trialPath());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The peer: the trial file's size written in one call with fdatasync, and read back in one.
size_t trialFileBytes() {
  auto t = recordedTrial();
  CFileException error;
  t->writeTrialFile(CString(trialPath().c_str()), error);
  return static_cast<size_t>(std::filesystem::file_size(trialPath()));
}

void rawWrite(benchmark::State& state) {
  std::vector<char> data(trialFileBytes(), 1);
  for (auto _ : state) {
    const int fd = ::open(rawPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size()) || ::fdatasync(fd) != 0)
      state.SkipWithError("raw write failed");
    if (fd >= 0) ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

// Reads in pieces of state.range(0) bytes.
void rawRead(benchmark::State& state) {
  const size_t chunk = static_cast<size_t>(state.range(0));
  std::vector<char> data(trialFileBytes(), 1);
  {
    const int fd = ::open(rawPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      if (::write(fd, data.data(), data.size()) < 0) state.SkipWithError("raw write failed");
      ::close(fd);
    }
  }
  // One buffer for every read: the floor, with no page faults (a trial load's channel arrays
  // come back from the heap they were freed to).
  std::unique_ptr<char[]> in(new char[data.size()]);
  for (auto _ : state) {
    const int fd = ::open(rawPath().c_str(), O_RDONLY | O_CLOEXEC);
    size_t got = 0;
    for (ssize_t n = 1; fd >= 0 && got < data.size() && n > 0; got += static_cast<size_t>(n > 0 ? n : 0))
      n = ::read(fd, in.get() + got, std::min(chunk, data.size() - got));
    if (got != data.size()) state.SkipWithError("raw read failed");
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(in.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    std::filesystem::remove(trialPath(), ec);
    std::filesystem::remove(rawPath(), ec);
  }
} cleanup;

}  // namespace

BENCHMARK(trialSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rawWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(trialLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rawRead)->Arg(4096)->Arg(1 << 16)->Arg(1 << 20)->Arg(1 << 30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
