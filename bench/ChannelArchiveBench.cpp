// A trial of 300 channels x 600,000 samples (each channel with its raw backup) written through
// the trial archive, which nests one channel archive a channel, and read back into a new trial;
// beside it the bare channel archives and raw fwrite/fread of the same sample and backup bytes.
// The archives should stay within 1.5x of the raw time.
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/Archive.h"
#include "afx/File.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times three ways of storing the same samples, each writing one temporary file and reading it
// back in every iteration. The path comes from this function, so the benchmarks share a file and
// rely on running one after another; each creates it anew and removes it after its last iteration.
// Source data is built before the timed loop, while freeing the objects read back falls inside it.
std::string benchFile() { return (std::filesystem::temp_directory_path() / "soravex-channel-bench.bin").string(); }

// Each channel holds a ramp offset by its index, so channel 2 has 2.5 at sample 500,000. The
// pointers own the channels.
std::vector<std::unique_ptr<CMDChannelqv>> makeChannels(int channels, INT64 samples) {
  std::vector<std::unique_ptr<CMDChannelqv>> out;
  for (int c = 0; c < channels; ++c) {
    auto ch = std::make_unique<CMDChannelqv>();
    ch->initData(samples, false);
    double* p = ch->getDataWave();
    for (INT64 i = 0; i < samples; ++i) p[i] = static_cast<double>(c) + static_cast<double>(i) * 1e-6;
    out.push_back(std::move(ch));
  }
  return out;
}

void BM_ChannelArchive(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const INT64 samples = state.range(1);
  auto source = makeChannels(channels, samples);
  const CString path(benchFile());
  for (auto _ : state) {
    {
      // The inner scope ends the archive and then the file before the load below reopens the same
      // path; Close() flushes what the archive still buffers.
      CFile f(path, CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&f, CArchive::store);
      for (auto& ch : source) ch->serializeqv(ar);
      ar.Close();
    }
    std::vector<std::unique_ptr<CMDChannelqv>> back;
    {
      CFile f(path, CFile::modeRead);
      CArchive ar(&f, CArchive::load);
      // This benchmark writes no channel count of its own, so the load must run for the same
      // number of channels, in the order they were stored.
      for (int c = 0; c < channels; ++c) {
        auto ch = std::make_unique<CMDChannelqv>();
        ch->serializeqv(ar);
        back.push_back(std::move(ch));
      }
    }
    benchmark::DoNotOptimize(back.data());
  }
  // The factor 4 is samples plus backup, each written and read; 8 is the size of a double. With
  // 300 x 600,000 that is 5.76 GB an iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * channels * samples * 8);
  std::filesystem::remove(benchFile());
}

void BM_TrialArchive(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const INT64 samples = state.range(1);
  auto trial = std::make_unique<CMDTrialqv>();
  if (trial->allocateChannels(channels) != 1) {
    state.SkipWithError("cannot allocate the trial");
    return;
  }
  for (int c = 0; c < channels; ++c) {
    // The trial keeps its channels, so they are filled in place through its pointer, with the same
    // ramp as makeChannels().
    CMDChannelqv* ch = trial->getChannel(c);
    ch->initData(samples, false);
    double* p = ch->getDataWave();
    for (INT64 i = 0; i < samples; ++i) p[i] = static_cast<double>(c) + static_cast<double>(i) * 1e-6;
  }
  const CString path(benchFile());
  for (auto _ : state) {
    {
      CFile f(path, CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&f, CArchive::store);
      if (trial->serializeqv(ar) != 1) state.SkipWithError("trial write failed");
      ar.Close();
    }
    auto back = std::make_unique<CMDTrialqv>();
    {
      CFile f(path, CFile::modeRead);
      CArchive ar(&f, CArchive::load);
      if (back->serializeqv(ar) != 1) state.SkipWithError("trial read failed");
    }
    benchmark::DoNotOptimize(back.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * channels * samples * 8);
  std::filesystem::remove(benchFile());
}

void BM_RawFwriteFread(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const INT64 samples = state.range(1);
  auto source = makeChannels(channels, samples);
  const std::string path = benchFile();
  for (auto _ : state) {
    {
      FILE* f = std::fopen(path.c_str(), "wb");
      for (auto& ch : source) {
        // Backup goes before samples. The read below takes equal blocks of `samples` doubles, two
        // a channel, which fits this layout as long as the backup is as long as the samples.
        std::fwrite(ch->getBkData(), sizeof(double), static_cast<size_t>(ch->getBkDataSample()), f);
        std::fwrite(ch->getDataWave(), sizeof(double), static_cast<size_t>(samples), f);
      }
      std::fclose(f);
    }
    std::vector<std::vector<double>> back(static_cast<size_t>(channels) * 2);
    {
      FILE* f = std::fopen(path.c_str(), "rb");
      for (auto& v : back) {
        // The resize zero-fills the block before fread overwrites it, and that cost counts in the
        // raw time.
        v.resize(static_cast<size_t>(samples));
        size_t n = std::fread(v.data(), sizeof(double), v.size(), f);
        benchmark::DoNotOptimize(n);
      }
      std::fclose(f);
    }
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4 * channels * samples * 8);
  std::filesystem::remove(path);
}

}  // namespace

// Args gives channels, then samples. Iterations(3) fixes the run length instead of letting the
// library choose it.
BENCHMARK(BM_RawFwriteFread)->Args({300, 600000})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChannelArchive)->Args({300, 600000})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrialArchive)->Args({300, 600000})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
