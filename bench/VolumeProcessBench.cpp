// The volume processor on one thread beside NumPy/SciPy doing the same work on the same volume
// in the same run (bench/VolumeProcessPeer.py): the three axis exchanges and the three mirrors
// of a 256^3 volume of 16-bit words, the cubic resampling of 256 x 256 x 100 with spacings
// 1, 1, 2 mm, and the 3^3 neighbour means of 256^3. Goals: each exchange at most 60 ms, each
// mirror at most 25 ms, the resampling at most 80 ms, the neighbour mean at most 150 ms.
// Every result whose peer computes the same words is compared with the peer by a checksum.
#include "bench/PythonPeer.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess3Scale.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of the peer's generator: s = s * 1103515245 + 12345 from s = 1, word = s >> 16.
std::vector<WORD> words(size_t count) {
  std::vector<WORD> out(count);
  uint32_t s = 1;
  for (WORD& w : out) w = static_cast<WORD>((s = s * 1103515245u + 12345u) >> 16);
  return out;
}

const std::vector<WORD>& cube() {
  static const std::vector<WORD> w = words(size_t{256} * 256 * 256);
  return w;
}
const std::vector<WORD>& slab() {
  static const std::vector<WORD> w = words(size_t{256} * 256 * 100);
  return w;
}

// The weighted sum the peer prints: word i times (i mod 251) + 1.
uint64_t checksum(const CAnaDataqv& v) {
  const size_t n = static_cast<size_t>(v.dimX * v.dimY * v.dimZ);
  uint64_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += uint64_t{v.voxels[i]} * (i % 251 + 1);
  return sum;
}

struct Result {
  double best = 1e9;
  uint64_t sum = 0;
};
std::map<std::string, Result> ours;

void load(CAnaDataqv& v, const std::vector<WORD>& w, INT64 nx, INT64 ny, INT64 nz) {
  WORD* block = new WORD[w.size()];
  std::copy(w.begin(), w.end(), block);
  v.setVoxels(block, nx, ny, nz);
}

// Times one operation on a fresh copy of the volume per iteration; keeps the best time and
// the checksum of the result.
void run(benchmark::State& state, const std::string& name, bool small,
         const std::function<int(CAnaDatProcess3Scale&)>& op) {
  Result& r = ours[name];
  for (auto _ : state) {
    state.PauseTiming();
    CAnaDataqv v;
    if (small) {
      load(v, slab(), 256, 256, 100);
      v.spaceX = v.spaceY = 1.0;
      v.spaceZ = 2.0;
    } else {
      load(v, cube(), 256, 256, 256);
    }
    CAnaDatProcess3Scale p;
    p.anaData = &v;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int done = op(p);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    if (done != 1) state.SkipWithError("the operation was refused");
    r.best = std::min(r.best, t);
    r.sum = checksum(v);
    state.ResumeTiming();
  }
}

struct Op {
  const char* name;
  const char* peer;  // the peer's line, with the same words when checked
  bool small;
  bool checked;
  double goalMs;
  int (*op)(CAnaDatProcess3Scale&);
};
const Op kOps[] = {
    {"flipX2Y", "flipX2Y", false, true, 60, [](CAnaDatProcess3Scale& p) { return p.flipX2Y(); }},
    {"flipX2Z", "flipX2Z", false, true, 60, [](CAnaDatProcess3Scale& p) { return p.flipX2Z(); }},
    {"flipY2Z", "flipY2Z", false, true, 60, [](CAnaDatProcess3Scale& p) { return p.flipY2Z(); }},
    {"reverseX", "reverseX", false, true, 25, [](CAnaDatProcess3Scale& p) { return p.reverseX(); }},
    {"reverseY", "reverseY", false, true, 25, [](CAnaDatProcess3Scale& p) { return p.reverseY(); }},
    {"reverseZ", "reverseZ", false, true, 25, [](CAnaDatProcess3Scale& p) { return p.reverseZ(); }},
    {"spatial3Dformat", "spatial3Dformat", true, true, 80, [](CAnaDatProcess3Scale& p) { return p.spatial3Dformat(); }},
    {"lowpassNeighborAverageX(1)", "mean3", false, false, 150,
     [](CAnaDatProcess3Scale& p) { return p.lowpassNeighborAverageX(1); }},
    {"lowpassNeighborAverageS(1,2048)", "mean3", false, false, 150,
     [](CAnaDatProcess3Scale& p) { return p.lowpassNeighborAverageS(1, 2048); }},
};

struct Peer {
  double seconds = 0;
  uint64_t sum = 0;
};

std::map<std::string, Peer> peer() {
  std::ifstream in(SORAVEX_BENCH_DIR "/VolumeProcessPeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  std::map<std::string, Peer> lines;
  if (!in || !bench::runPython(script.str(), out)) return lines;
  std::istringstream text(out);
  std::string name;
  Peer p;
  while (text >> name >> p.seconds >> p.sum) lines[name] = p;
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Op& o : kOps)
    benchmark::RegisterBenchmark(o.name, [&o](benchmark::State& s) { run(s, o.name, o.small, o.op); })
        ->Iterations(12)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto peers = peer();
  if (peers.empty()) std::printf("the NumPy/SciPy peer did not run\n");
  int failed = 0;
  for (const Op& o : kOps) {
    if (!ours.count(o.name)) continue;  // left out by --benchmark_filter
    const Result& r = ours[o.name];
    std::printf("%-32s ours %8.2f ms (goal %3.0f ms%s)", o.name, r.best * 1e3, o.goalMs,
                r.best * 1e3 <= o.goalMs ? "" : ", MISSED");
    const auto it = peers.find(o.peer);
    if (it != peers.end()) {
      std::printf(", peer %8.2f ms, ours/peer %.2f", it->second.seconds * 1e3, r.best / it->second.seconds);
      if (o.checked) {
        const bool same = it->second.sum == r.sum;
        std::printf(", result %s", same ? "same" : "DIFFERS");
        failed += same ? 0 : 1;
      }
    }
    std::printf("\n");
  }
  benchmark::Shutdown();
  return failed ? 1 : 0;
}
