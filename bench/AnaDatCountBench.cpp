// The voxel counts of a 256^3 volume of 16-bit words on one thread: Mark1 and any-mark counts
// and the display-window count over the whole volume, and one slice of each plane, beside the
// per-mark-code counts of np.bincount on the same words (bench/AnaDatCountPeer.py, run in the
// same process). Goal: the Mark1 volume count under 30 ms.
#include "bench/PythonPeer.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The type is INT64, so products such as kN * kN * kN are worked out in 64 bits: 16,777,216 words,
// or 32 MiB.
constexpr INT64 kN = 256;
std::map<std::string, double> best;
// Kept at file scope because main compares its count and sum with numpy's after the benchmarks
// have run.
CAnaDatMarkCount mark1;

// Built on the first call and shared by the benchmarks, which call this before their loops, so
// filling the block stays out of the times.
CAnaDataqv* volume() {
  static CAnaDataqv* v = [] {
    auto* a = new CAnaDataqv;
    const INT64 n = kN * kN * kN;
    WORD* block = new WORD[n];
    // The upper half of a 32-bit product that wraps spreads the words over the 16-bit range and is
    // the same in each run: i = 0 gives 0, i = 1 gives 40503, i = 2 gives 15470.
    for (INT64 i = 0; i < n; ++i)
      block[i] = static_cast<WORD>((static_cast<uint32_t>(i) * 2654435761u) >> 16);
    a->setVoxels(block, kN, kN, kN);
    a->planeX = a->planeY = a->planeZ = kN / 2;
    return a;
  }();
  return v;
}

template <class F>
void timed(const std::string& name, F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The right side is evaluated before best[name] inserts an entry, so count still sees a new name
  // as absent. Without that test the minimum would start from the 0 of a fresh entry and stay
  // there.
  best[name] = best.count(name) ? std::min(best[name], t) : t;
}

void BM_Mark1Volume(benchmark::State& state) {
  CAnaDataqv& v = *volume();
  for (auto _ : state) timed("mark1 volume", [&] { anadatcount::countMarks(v, anadatcount::kWholeVolume, 1, mark1); });
}

void BM_AnyMarkVolume(benchmark::State& state) {
  CAnaDataqv& v = *volume();
  CAnaDatMarkCount t;
  for (auto _ : state) timed("any mark volume", [&] { anadatcount::countMarks(v, anadatcount::kWholeVolume, 0, t); });
}

void BM_WindowVolume(benchmark::State& state) {
  CAnaDataqv& v = *volume();
  CAnaDatWindowCount t;
  for (auto _ : state)
    timed("window volume", [&] { anadatcount::countWindow(v, anadatcount::kWholeVolume, 100, 3000, t); });
}

void BM_Mark1Slice(benchmark::State& state) {
  CAnaDataqv& v = *volume();
  const int plane = static_cast<int>(state.range(0));
  CAnaDatMarkCount t;
  for (auto _ : state) timed("mark1 slice " + std::to_string(plane), [&] { anadatcount::countMarks(v, plane, 1, t); });
}

// Returns an empty string if the script cannot be opened or Python fails; main then finds nothing
// to parse and reports that numpy did not run.
std::string peerOutput() {
  std::ifstream in(SORAVEX_BENCH_DIR "/AnaDatCountPeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return {};
  return out;
}

}  // namespace

BENCHMARK(BM_Mark1Volume)->Iterations(30);
BENCHMARK(BM_AnyMarkVolume)->Iterations(30);
BENCHMARK(BM_WindowVolume)->Iterations(30);
BENCHMARK(BM_Mark1Slice)->Arg(10)->Arg(11)->Arg(12)->Iterations(300);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (const auto& [name, t] : best) std::printf("%s 256^3: ours %.3f ms\n", name.c_str(), t * 1e3);
  const std::string out = peerOutput();
  std::istringstream in(out);
  std::string key;
  double peer = 0;
  long long count = 0, sum = 0;
  // Expects "marks" and the seconds, then a second word that is read but not checked, then count
  // and sum. A failed extraction ends the chain and leads to the else branch.
  if (in >> key >> peer && key == "marks" && in >> key >> count >> sum) {
    std::printf("mark counts 256^3: ours (Mark1) %.3f ms, numpy bincount %.3f ms (numpy/ours %.1f)\n",
                best["mark1 volume"] * 1e3, peer * 1e3, peer / best["mark1 volume"]);
    // The sums can be compared exactly as doubles: 2^24 words below 2^16 add up to less than 2^40,
    // well within the 2^53 a double holds without rounding.
    std::printf("Mark1 voxels: ours %lld (sum %.0f), numpy %lld (sum %lld): %s\n",
                static_cast<long long>(mark1.in.count), mark1.in.sum, count, sum,
                mark1.in.count == count && mark1.in.sum == static_cast<double>(sum) ? "same" : "DIFFERENT");
  } else {
    std::printf("numpy did not run\n");
  }
  benchmark::Shutdown();
  return 0;
}
