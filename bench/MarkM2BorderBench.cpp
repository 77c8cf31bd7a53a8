// The point set's border of d = 3 around a whole-brain Mk1 region of a 256^3 volume, and the
// growth of that region into similar grey, beside scipy.ndimage in the same run
// (bench/MarkM2BorderPeer.py: binary_dilation with the same ball, and label of the same mask).
// Goals: the border under 1 s; both no slower than scipy; the same voxel counts.
#include "bench/PythonPeer.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr INT64 kN = 256;
double borderBest = 1e9, growBest = 1e9;
INT64 borderCount = 0, growCount = 0;

// The same words as the peer: tissue of grey 60 .. 95 in a sphere of radius 120, Mk1 in an
// ellipsoid of radii 70, 85, 60.
const std::vector<WORD>& words() {
  static const std::vector<WORD> w = [] {
    std::vector<WORD> v(static_cast<size_t>(kN * kN * kN));
    for (INT64 x = 0; x < kN; ++x)
      for (INT64 y = 0; y < kN; ++y)
        for (INT64 z = 0; z < kN; ++z) {
          const INT64 dx = x - 128, dy = y - 128, dz = z - 128;
          if (dx * dx + dy * dy + dz * dz > 120 * 120) continue;
          WORD word = static_cast<WORD>(60 + (x * 7 + y * 13 + z * 3) % 36);
          const double e = (dx / 70.0) * (dx / 70.0) + (dy / 85.0) * (dy / 85.0) + (dz / 60.0) * (dz / 60.0);
          if (e <= 1.0) word |= 0x1000;
          v[static_cast<size_t>((x * kN + y) * kN + z)] = word;
        }
    return v;
  }();
  return w;
}

struct Subject {
  Subject() {
    WORD* block = new WORD[words().size()];
    ana.setVoxels(block, kN, kN, kN);
    points.m_pAnaData = &ana;
  }
  void reset() { std::memcpy(ana.get3DPtData(), words().data(), words().size() * sizeof(WORD)); }
  INT64 count(WORD code) const {
    INT64 n = 0;
    for (INT64 i = 0; i < kN * kN * kN; ++i) n += (ana.get3DPtData()[i] & 0xF000) == code;
    return n;
  }
  CAnaDataqv ana;
  C3DPtBqv points;
};

template <class F>
double timed(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Border(benchmark::State& state) {
  Subject s;
  for (auto _ : state) {
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
    borderBest = std::min(borderBest, timed([&] { s.points.markMka_Edge_Mkb_ABdist3D(0x1000, 0x2000, 60, 95, 3); }));
  }
  borderCount = s.count(0x2000);
}

void BM_Grow(benchmark::State& state) {
  Subject s;
  const INT64 before = [&] {
    s.reset();
    return s.count(0x1000);
  }();
  for (auto _ : state) {
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
    // A one-voxel box inside the region: its grey widened to 60 .. 95 through the given range.
    growBest = std::min(growBest, timed([&] {
                          int lower = 60, upper = 95;
                          s.points.findMksCube(128, 128, 128, 128, 128, 128, lower, upper, 0x1000, true);
                        }));
  }
  growCount = s.count(0x1000) - before;
}

std::map<std::string, double> peer() {
  std::ifstream in(SORAVEX_BENCH_DIR "/MarkM2BorderPeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return {};
  return bench::namedSeconds(out);
}

}  // namespace

BENCHMARK(BM_Border)->Iterations(5);
BENCHMARK(BM_Grow)->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto p = peer();
  auto show = [&](const char* what, const char* key, double ours, INT64 count) {
    std::printf("%s: ours %.1f ms (%lld voxels)", what, ours * 1e3, static_cast<long long>(count));
    const auto t = p.find(key);
    const auto c = p.find(std::string(key) + "_count");
    if (t != p.end() && c != p.end())
      std::printf(", scipy %.1f ms (%.0f voxels), scipy/ours %.2f\n", t->second * 1e3, c->second, t->second / ours);
    else
      std::printf(", scipy did not run\n");
  };
  show("border d = 3 around Mk1 on 256^3", "border", borderBest, borderCount);
  show("growth of Mk1 into grey 60 .. 95 on 256^3", "grow", growBest, growCount);
  benchmark::Shutdown();
  return 0;
}
