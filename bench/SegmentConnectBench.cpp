// Connected marking of a tissue in a 256^3 volume from one seed (the point set's volume
// connected marking, one queue fill), beside scipy.ndimage.label of the same mask with
// 6-connectivity (bench/SegmentConnectPeer.py, run in the same process). Both build the same
// volume from one formula and report how many voxels joined the region, so the two results can
// be compared. Goals: under 100 ms and at least twice as fast as the peer.
#include "bench/PythonPeer.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int kN = 256;
constexpr size_t kWords = static_cast<size_t>(kN) * kN * kN;
double oursBest = 1e9;
long long oursMarked = 0;

// A ball of radius 100 of grey 100..120 crossed by columns of grey 200 along Z, inside a
// shell of grey 60 out to radius 110, in air. Kept equal to the formula of the peer.
const std::vector<WORD>& source() {
  static const std::vector<WORD> words = [] {
    std::vector<WORD> w(kWords, 0);
    const int c = kN / 2;
    for (int x = 0; x < kN; ++x)
      for (int y = 0; y < kN; ++y)
        for (int z = 0; z < kN; ++z) {
          const int r2 = (x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c);
          WORD g = 0;
          if (r2 < 100 * 100)
            g = x % 9 == 0 && y % 9 == 0 ? 200 : static_cast<WORD>(110 + (x * 7 + y * 13 + z * 3) % 21 - 10);
          else if (r2 < 110 * 110)
            g = 60;
          w[(static_cast<size_t>(x) * kN + y) * kN + z] = g;
        }
    return w;
  }();
  return words;
}

template <class F>
double timed(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ConnectVolume(benchmark::State& state) {
  CAnaDataqv ana;
  WORD* block = new WORD[kWords];
  ana.setVoxels(block, kN, kN, kN);
  ana.planeX = ana.planeY = ana.planeZ = kN / 2;
  C3DPtBqv points;
  points.m_pAnaData = &ana;
  points.getAnaDataRnd(true)->anaData = &ana;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(block, source().data(), kWords * sizeof(WORD));
    state.ResumeTiming();
    // Coronal seed (u, v) = (128, 140) in the display slice z = 128: grey 110 +- 15.
    oursBest = std::min(oursBest, timed([&] { points.markConnectPt3DMkMk(0x1000, 10, 128, 140, 15); }));
  }
  oursMarked = std::count_if(block, block + kWords, [](WORD w) { return (w & 0xF000) == 0x1000; });
}

std::map<std::string, double> peerSeconds() {
  std::ifstream in(SORAVEX_BENCH_DIR "/SegmentConnectPeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return {};
  return bench::namedSeconds(out);
}

}  // namespace

BENCHMARK(BM_ConnectVolume)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto peer = peerSeconds();
  std::printf("connected marking 256^3, tolerance 15: ours %.3f ms, %lld voxels", oursBest * 1e3, oursMarked);
  const auto seconds = peer.find("label");
  const auto marked = peer.find("voxels");
  if (seconds != peer.end() && marked != peer.end())
    std::printf("; scipy.ndimage.label %.3f ms, %.0f voxels (peer/ours %.2f)\n", seconds->second * 1e3,
                marked->second, seconds->second / oursBest);
  else
    std::printf("; the peer did not run\n");
  benchmark::Shutdown();
  return 0;
}
