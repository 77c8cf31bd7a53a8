// The pair build of the channel-by-channel scan (operate and sort: every voxel's 144 x 144 =
// 20,736 difference pairs, the 900 strongest kept, 6665 voxels of three components) beside the
// same build in NumPy (per voxel the pair strengths and argpartition, then the sort of the kept
// ones) in the same run; prints both times, the ratio and the peak resident memory.
#include "bench/PythonPeer.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Builds a synthetic lead field once, times one run of the pair build over it, then runs the NumPy
// peer and prints both. Build prepares the forward data and the pipeline that points to it, and
// BM_PairBuild leaves its seconds in the global ours for main to print. The peer runs after the
// benchmark, so the two never compete for the processor.
constexpr int64_t kSensors = 144;
constexpr int64_t kVoxels = 6665;
constexpr int64_t kBeams = 30;  // 900 pairs per voxel

double next(uint64_t& s) {
  // A xorshift step on the caller's state, which must not be zero because zero would stay zero for
  // ever. The top 53 bits fill a double's mantissa, so the result lies in [-0.5, 0.5).
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

struct Build {
  // Declared before pipe, which keeps a pointer to it, so it is destroyed after pipe.
  CMDataForwardqv fwd;
  CMEGCxcSrcPrcsqv pipe;
  // Stays false when either initialisation returns early, and the benchmark then skips.
  bool ok = false;
  Build() {
    CGrid3D grid;
    // The voxels form a single row along x: 6665 steps of 6.0 end at 39,990, with one step in y
    // and z.
    grid.width = kVoxels;
    grid.height = grid.depth = 1;
    grid.step = 6.0;
    grid.endX = grid.step * kVoxels;
    grid.endY = grid.endZ = grid.step;
    if (!fwd.initFwdPosGrd(&grid)) return;
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[kSensors];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = kSensors;
    fwd.numSns = kSensors;
    if (!fwd.initVoxSnsLfx(kVoxels, kSensors, 3)) return;
    uint64_t seed = 88172645463325252ull;
    for (int64_t v = 0; v < kVoxels; ++v)
      for (int64_t j = 0; j < kSensors; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = next(seed);
      }
    pipe.autoConfirm = 1;
    pipe.fwdData = &fwd;
    pipe.cxcOperator = 3;
    pipe.beamNormal = kBeams;
    ok = true;
  }
};

double ours = 0.0;

void BM_PairBuild(benchmark::State& state) {
  // Static, so the set-up happens once and outside the timed loop.
  static Build b;
  if (!b.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!b.pipe._23AsetSnsBeam4Invs_LfdOptSrt()) state.SkipWithError("pair build failed");
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}

std::map<std::string, double> peer() {
  // The peer draws its own random field, so only the times are comparable, not the pairs. A pair's
  // strength is the root mean square of its three differences: (1, 2, 2) gives sqrt(9 / 3) = 1.73.
  // argpartition finds the 900 largest unsorted, and only those are then sorted.
  const std::string script =
      "import time, numpy as np\n"
      "rng = np.random.default_rng(0)\n"
      "L = rng.standard_normal((" + std::to_string(kVoxels) + ", " + std::to_string(kSensors) + ", 3)) - 0.5\n"
      "K = " + std::to_string(kBeams * kBeams) + "\n"
      "t = time.perf_counter()\n"
      "out = np.empty((L.shape[0], K), dtype=np.int64)\n"
      "for v in range(L.shape[0]):\n"
      "    d = L[v][:, None, :] - L[v][None, :, :]\n"
      "    s = np.sqrt((d * d).mean(axis=2)).ravel()\n"
      "    idx = np.argpartition(-s, K)[:K]\n"
      "    out[v] = idx[np.argsort(-s[idx], kind='stable')]\n"
      "print('numpy', time.perf_counter() - t)\n";
  std::string output;
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

BENCHMARK(BM_PairBuild)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("pair build: %lld voxels x 3, %lld sensors (%lld pairs per voxel), %lld kept\n",
              static_cast<long long>(kVoxels), static_cast<long long>(kSensors),
              static_cast<long long>(kSensors * kSensors), static_cast<long long>(kBeams * kBeams));
  benchmark::RunSpecifiedBenchmarks();
  rusage usage{};
  // Read before the peer starts and for this process alone, so Python's memory is not in the
  // figure. Linux gives ru_maxrss in kilobytes, hence the single division by 1024 below.
  getrusage(RUSAGE_SELF, &usage);
  const std::map<std::string, double> np = peer();
  if (np.count("numpy"))
    std::printf("1 thread: ours %.3f s, NumPy %.3f s, ratio %.2f\n", ours, np.at("numpy"), ours / np.at("numpy"));
  else
    std::printf("1 thread: ours %.3f s; NumPy not available\n", ours);
  std::printf("peak resident memory: %.1f MB (pair lists %.1f MB)\n", usage.ru_maxrss / 1024.0,
              static_cast<double>(kVoxels * kBeams * kBeams * sizeof(CCxcPair)) / (1024.0 * 1024.0));
  benchmark::Shutdown();
  return 0;
}
