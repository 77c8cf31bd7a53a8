// The volume record "ANADATA" of a 256^3 volume with its backup and undo copies (three blocks
// of 32 MiB), stored to a file and loaded back, beside a raw write and read of the same three
// blocks into the same folder in the same run. Goal: within 1.3 times the raw figures and under
// 150 ms. The undo keep (one 32 MiB copy) is timed as well.
#include "afx/Archive.h"
#include "afx/File.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr INT64 kN = 256;
constexpr size_t kWords = static_cast<size_t>(kN * kN * kN);
double storeBest = 1e9, loadBest = 1e9, rawWriteBest = 1e9, rawReadBest = 1e9, keepBest = 1e9;
long long recordBytes = 0;

// The folder written into: SORAVEX_BENCH_TMP when set, else the system's temporary folder.
std::string folder() {
  const char* dir = std::getenv("SORAVEX_BENCH_TMP");
  return dir && *dir ? dir : std::filesystem::temp_directory_path().string();
}
const std::string& recordPath() {
  static const std::string p = folder() + "/soravex_anadata_bench_" + std::to_string(getpid()) + ".dat";
  return p;
}
const std::string& rawPath() {
  static const std::string p = folder() + "/soravex_anadata_bench_raw_" + std::to_string(getpid()) + ".dat";
  return p;
}

CAnaDataqv* volume() {
  static CAnaDataqv* v = [] {
    auto* a = new CAnaDataqv;
    WORD* block = new WORD[kWords];
    unsigned s = 1;
    for (size_t i = 0; i < kWords; ++i) block[i] = static_cast<WORD>(((s = s * 1103515245u + 12345u) >> 16) & 0x0FFF);
    a->setVoxels(block, kN, kN, kN);
    a->_00bkupAnaData(true);
    a->_11keepUdAnaData();
    return a;
  }();
  return v;
}

template <class F>
double timed(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void storeRecord(CAnaDataqv* v) {
  CFile file;
  file.Open(CString(recordPath().c_str()), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  v->serializeCAnaDataqvx(ar);
  ar.Close();
  file.Close();
}

int loadRecord(CAnaDataqv* into) {
  CFile file;
  file.Open(CString(recordPath().c_str()), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  const int ok = into->serializeCAnaDataqvx(ar);
  ar.Close();
  file.Close();
  return ok;
}

// The same three blocks written and read as plain bytes, each in one call.
void writeRaw(CAnaDataqv* v) {
  const WORD* blocks[3] = {v->voxels, v->bkVoxels, v->udVoxels};
  CFile file;
  file.Open(CString(rawPath().c_str()), CFile::modeCreate | CFile::modeWrite);
  for (const WORD* b : blocks) file.Write(b, kWords * sizeof(WORD));
  file.Close();
}

void readRaw(std::unique_ptr<WORD[]> (&blocks)[3]) {
  CFile file;
  file.Open(CString(rawPath().c_str()), CFile::modeRead);
  for (auto& b : blocks) {
    b.reset(new WORD[kWords]);
    file.Read(b.get(), kWords * sizeof(WORD));
  }
  file.Close();
}

// Each iteration times ours and the raw peer one after the other (which goes first alternates),
// so both meet the same load of the machine; the best of each is kept.
void BM_StoreBesideRawWrite(benchmark::State& state) {
  CAnaDataqv* v = volume();
  for (auto _ : state) {
    // Each write makes a new file, as a save does (a temporary file renamed over the target),
    // so no iteration pays for truncating the pages of the one before.
    std::remove(recordPath().c_str());
    std::remove(rawPath().c_str());
    const bool rawFirst = (state.iterations() & 1) != 0;
    if (rawFirst) rawWriteBest = std::min(rawWriteBest, timed([&] { writeRaw(v); }));
    storeBest = std::min(storeBest, timed([&] { storeRecord(v); }));
    if (!rawFirst) rawWriteBest = std::min(rawWriteBest, timed([&] { writeRaw(v); }));
  }
  recordBytes = static_cast<long long>(std::filesystem::file_size(recordPath()));
}

void BM_LoadBesideRawRead(benchmark::State& state) {
  for (auto _ : state) {
    const bool rawFirst = (state.iterations() & 1) != 0;
    auto raw = [&] {
      std::unique_ptr<WORD[]> blocks[3];
      rawReadBest = std::min(rawReadBest, timed([&] { readRaw(blocks); }));
      benchmark::DoNotOptimize(blocks[2][kWords - 1]);
    };
    if (rawFirst) raw();
    auto loaded = std::make_unique<CAnaDataqv>();
    int ok = 0;
    loadBest = std::min(loadBest, timed([&] { ok = loadRecord(loaded.get()); }));
    if (!ok || loaded->dimX != kN || !loaded->bkVoxels || !loaded->udVoxels)
      state.SkipWithError("the record did not load");
    loaded.reset();
    if (!rawFirst) raw();
  }
}

void BM_UndoKeep(benchmark::State& state) {
  CAnaDataqv* v = volume();
  for (auto _ : state) keepBest = std::min(keepBest, timed([&] { v->_11keepUdAnaData(); }));
}

}  // namespace

BENCHMARK(BM_StoreBesideRawWrite)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBesideRawRead)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoKeep)->Iterations(8)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("ANADATA of 256^3 with backup and undo (%.1f MiB record) in %s\n", recordBytes / 1048576.0,
              folder().c_str());
  std::printf("store: ours %.1f ms, raw write %.1f ms (ours/raw %.2f)\n", storeBest * 1e3, rawWriteBest * 1e3,
              storeBest / rawWriteBest);
  std::printf("load:  ours %.1f ms, raw read %.1f ms (ours/raw %.2f)\n", loadBest * 1e3, rawReadBest * 1e3,
              loadBest / rawReadBest);
  std::printf("undo keep: %.1f ms\n", keepBest * 1e3);
  std::remove(recordPath().c_str());
  std::remove(rawPath().c_str());
  benchmark::Shutdown();
  return 0;
}
