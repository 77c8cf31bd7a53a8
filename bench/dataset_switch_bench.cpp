// Switching a dataset between two trials of 300 channels x 10,000 samples (the trial left is
// written back to its file, the next one read), beside raw fwrite/fread of the same sample and
// backup bytes, with and without fsync after the write; prints the times and their ratios.
// Switching should stay within 2x of the raw time.
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGData.h"
#include "dataset/trial/MDTrialqv.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 300;
constexpr INT64 kSamples = 10000;

std::filesystem::path benchFolder() {
  auto folder = std::filesystem::temp_directory_path() / "soravex-dataset-switch-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

// Two trials written to their files; trial 0 is loaded afterwards.
std::unique_ptr<CMEGData> makeDataset() {
  auto data = std::make_unique<CMEGData>();
  data->initMEGData(2, kChannels, kSamples);
  const std::string folder = benchFolder().string();
  CStringArray paths;
  for (int t = 0; t < 2; ++t) {
    CMDTrialqv* trial = data->getMDTrial(t);
    for (int c = 0; c < kChannels; ++c) {
      double* p = trial->getChannel(c)->getDataWave();
      for (INT64 i = 0; i < kSamples; ++i) p[i] = t * 1e6 + c + static_cast<double>(i) * 1e-6;
    }
    paths.Add(CString((folder + "/switch_Trial" + std::to_string(t) + ".trl").c_str()));
  }
  data->setTrialFilePaths(paths);
  CDatasetFiles files = data->getDatasetFiles();
  files.datasetFilePath = CString((folder + "/switch").c_str());
  data->setDatasetFiles(files);
  data->saveAllTrials();
  data->openTrial(0);
  return data;
}

void BM_DatasetSwitch(benchmark::State& state) {
  auto data = makeDataset();
  int next = 1;
  for (auto _ : state) {
    CMDTrialqv* trial = data->getTrialqv(next);
    if (!trial) state.SkipWithError("switch failed");
    benchmark::DoNotOptimize(trial);
    next = 1 - next;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kChannels * kSamples * 8);
  data.reset();
  std::filesystem::remove_all(benchFolder());
}

// Writes trial A's sample and backup arrays, then reads trial B's into new arrays.
void rawSwitch(benchmark::State& state, bool sync) {
  std::vector<std::vector<double>> source(kChannels * 2, std::vector<double>(kSamples, 1.5));
  const std::string folder = benchFolder().string();
  const std::string files[2] = {folder + "/raw0.bin", folder + "/raw1.bin"};
  for (const std::string& f : files) {
    FILE* out = std::fopen(f.c_str(), "wb");
    for (auto& v : source) std::fwrite(v.data(), sizeof(double), v.size(), out);
    std::fclose(out);
  }
  int next = 1;
  for (auto _ : state) {
    {
      FILE* out = std::fopen(files[1 - next].c_str(), "wb");
      for (auto& v : source) std::fwrite(v.data(), sizeof(double), v.size(), out);
      if (sync) {
        std::fflush(out);
        ::fsync(::fileno(out));
      }
      std::fclose(out);
    }
    std::vector<std::vector<double>> back(kChannels * 2);
    {
      FILE* in = std::fopen(files[next].c_str(), "rb");
      for (auto& v : back) {
        v.resize(kSamples);
        size_t n = std::fread(v.data(), sizeof(double), v.size(), in);
        benchmark::DoNotOptimize(n);
      }
      std::fclose(in);
    }
    benchmark::DoNotOptimize(back.data());
    next = 1 - next;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * kChannels * kSamples * 8);
  std::filesystem::remove_all(benchFolder());
}

void BM_RawFwriteFread(benchmark::State& state) { rawSwitch(state, false); }
void BM_RawFwriteFsyncFread(benchmark::State& state) { rawSwitch(state, true); }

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

}  // namespace

BENCHMARK(BM_RawFwriteFread)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawFwriteFsyncFread)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DatasetSwitch)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto find = [&](const char* prefix) {
    for (const auto& [name, time] : reporter.times)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0.0;
  };
  const double raw = find("BM_RawFwriteFread"), rawSync = find("BM_RawFwriteFsyncFread");
  const double dataset = find("BM_DatasetSwitch");
  std::cout << "switch through the dataset: " << dataset << " ms\n"
            << "raw fwrite/fread:           " << raw << " ms, ratio " << (raw > 0 ? dataset / raw : 0.0) << "\n"
            << "raw with fsync:             " << rawSync << " ms, ratio " << (rawSync > 0 ? dataset / rawSync : 0.0)
            << "\n";
  return 0;
}
