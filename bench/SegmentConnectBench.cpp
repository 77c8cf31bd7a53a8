// Connected marking of the segmentation point set on a 256^3 volume: one Mk1 seed grown through
// the 6-connected voxels of the grey window [1, 100] (markMarkedQaulifyNeighbor3D), beside
// scipy.ndimage.label of the same window's mask (bench/SegmentConnectPeer.py, run in the same
// process). The greys are blocky random values (4^3 blocks of 1..200), so about half of the
// volume lies in the window and the seed's component spans it. Goals: under 100 ms and at least
// twice as fast as the labelling; the marked region must be the peer's component.
#include "bench/PythonPeer.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kN = 256;

// The peer's greys: a hash of the 4^3 block, 1..200.
const std::vector<WORD>& greys() {
  static const std::vector<WORD> w = [] {
    std::vector<WORD> out(static_cast<size_t>(kN) * kN * kN);
    size_t i = 0;
    for (uint32_t x = 0; x < kN; ++x)
      for (uint32_t y = 0; y < kN; ++y)
        for (uint32_t z = 0; z < kN; ++z) {
          uint32_t h = ((x >> 2) * 73856093u) ^ ((y >> 2) * 19349663u) ^ ((z >> 2) * 83492791u);
          h ^= h >> 13;
          h *= 0x5BD1E995u;
          h ^= h >> 15;
          out[i++] = static_cast<WORD>(h % 200 + 1);
        }
    return out;
  }();
  return w;
}

// The first word of the window at or after the centre, as the peer picks it.
size_t seedIndex() {
  const std::vector<WORD>& w = greys();
  size_t i = (static_cast<size_t>(kN / 2) * kN + kN / 2) * kN + kN / 2;
  while (w[i] > 100) ++i;
  return i;
}

double oursBest = 1e9;
long long oursMarked = -1;

void BM_ConnectedMarking(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    CAnaDataqv volume;
    WORD* block = new WORD[greys().size()];
    std::copy(greys().begin(), greys().end(), block);
    block[seedIndex()] |= 0x1000;
    volume.setVoxels(block, kN, kN, kN);
    C3DPtBqv points;
    points.m_pAnaData = &volume;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int marked = points.markMarkedQaulifyNeighbor3D(0x1000, 1, 100);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    oursBest = std::min(oursBest, t);
    oursMarked = marked + 1;  // the seed was marked already
    state.ResumeTiming();
  }
}

std::string peerOutput() {
  std::ifstream in(SORAVEX_BENCH_DIR "/SegmentConnectPeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return {};
  return out;
}

}  // namespace

BENCHMARK(BM_ConnectedMarking)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const std::string out = peerOutput();
  std::istringstream in(out);
  std::string key;
  double labelSeconds = -1;
  long long component = -1;
  for (double v; in >> key >> v;) {
    if (key == "label") labelSeconds = v;
    if (key == "component") component = static_cast<long long>(v);
  }
  std::printf("connected marking of 256^3, window 1..100: ours %.1f ms, %lld voxels", oursBest * 1e3, oursMarked);
  if (labelSeconds > 0)
    std::printf("; scipy.ndimage.label %.1f ms, component %lld voxels (label/ours %.2f)%s\n", labelSeconds * 1e3,
                component, labelSeconds / oursBest, component == oursMarked ? "" : " REGIONS DIFFER");
  else
    std::printf("; the peer did not run\n");
  benchmark::Shutdown();
  return component == oursMarked ? 0 : 1;
}
