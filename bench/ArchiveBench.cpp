// Writing then reading 100 MB of doubles through CArchive, beside plain fwrite/fread of the
// same bytes; the archive should stay within 1.5x of the plain time.
#include "afx/Archive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 104,857,600 bytes / 8 = 13,107,200 values.
constexpr size_t kDoubles = 100u * 1024u * 1024u / sizeof(double);

// One shared vector, filled on the first call, so the three benchmarks write the same values and
// none of them times the filling.
std::vector<double>& samples() {
  static std::vector<double> v = [] {
    std::vector<double> s(kDoubles);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<double>(i) * 1e-3;
    return s;
  }();
  return v;
}

// The three benchmarks use this one path and remove the file when they finish, so they must run
// one after another, as they do here.
std::string benchFile() { return (std::filesystem::temp_directory_path() / "soravex-archive-bench.bin").string(); }

// The archive as a document save uses it: a header, then the samples in one bulk transfer.
void BM_ArchiveWriteRead(benchmark::State& state) {
  auto& data = samples();
  // Allocated and zeroed before the loop, so the reads go into memory that has already been
  // touched.
  std::vector<double> back(data.size());
  const CString path(benchFile());
  for (auto _ : state) {
    {
      CFile f(path, CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&f, CArchive::store);
      // The loading side must extract the same types in the same order: a string, an int, then a
      // long long with the number of samples.
      ar << CString("MEGCHANNELQV") << 20220918 << static_cast<long long>(data.size());
      ar.WriteArray(data.data(), data.size());
      // Closing flushes what the archive still buffers, and it has to happen while f is open. The
      // block then ends the CFile before the file is opened again for reading.
      ar.Close();
    }
    {
      CFile f(path, CFile::modeRead);
      CArchive ar(&f, CArchive::load);
      CString tag;
      int version = 0;
      long long n = 0;
      ar >> tag >> version >> n;
      // n was written from data.size() in this same iteration, and back has that size, so the
      // transfer fits.
      ar.ReadArray(back.data(), static_cast<size_t>(n));
    }
    benchmark::DoNotOptimize(back.data());
  }
  // The factor 2 counts the write and the read: 2 * 13,107,200 * 8 = 209,715,200 bytes per
  // iteration. The small header is left out, so the rate compares directly with the other two
  // benchmarks.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(data.size() * 8));
  std::filesystem::remove(benchFile());
}

// Element by element, as code that loops over a channel's samples writes them.
void BM_ArchivePerValue(benchmark::State& state) {
  auto& data = samples();
  std::vector<double> back(data.size());
  const CString path(benchFile());
  for (auto _ : state) {
    {
      CFile f(path, CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&f, CArchive::store);
      // Makes one operator call per double, 13,107,200 for the write and as many for the read, so
      // the gap to the bulk version is the cost of the calls.
      for (double d : data) ar << d;
      ar.Close();
    }
    {
      CFile f(path, CFile::modeRead);
      CArchive ar(&f, CArchive::load);
      for (double& d : back) ar >> d;
    }
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(data.size() * 8));
  std::filesystem::remove(benchFile());
}

// The baseline for both archive benchmarks: same data, same path and same byte count, with a
// single fwrite and a single fread.
void BM_PlainFwriteFread(benchmark::State& state) {
  auto& data = samples();
  std::vector<double> back(data.size());
  const std::string path = benchFile();
  for (auto _ : state) {
    {
      FILE* f = std::fopen(path.c_str(), "wb");
      std::fwrite(data.data(), sizeof(double), data.size(), f);
      std::fclose(f);
    }
    {
      FILE* f = std::fopen(path.c_str(), "rb");
      size_t n = std::fread(back.data(), sizeof(double), back.size(), f);
      benchmark::DoNotOptimize(n);
      std::fclose(f);
    }
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * static_cast<int64_t>(data.size() * 8));
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_PlainFwriteFread)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArchiveWriteRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArchivePerValue)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
