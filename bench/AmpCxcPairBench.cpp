// The amplitude CxC pair build on 144 sensors (all 20,736 ordered pairs of every voxel ranked by
// the strength of their difference lead field, the 64 strongest kept (8 beams: 8 x 8), their pseudo-inverse
// made: the operate-then-pick set-up) beside the same build in NumPy (stable argsort, pinv) in
// the same run,
// with the peak resident memory; then the product scan of those voxels over 200 samples on 1
// thread and on all cores (at most 8), and whether the two give the same bits.
#include "bench/PythonPeer.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/MEGVolumScanAmpCxc.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kSensors = 144;
constexpr int64_t kVoxels = 1000;
constexpr int64_t kBeams = 8;  // operate then pick keeps kBeams x kBeams pairs
constexpr int64_t kPairs = kBeams * kBeams;
constexpr int64_t kSamples = 200;

// hardware_concurrency may return 0 when the count is unknown, hence the lower bound: 0 gives 1, 4
// gives 4 and 32 gives 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// Xorshift step that advances the caller's state and returns a value in [-0.5, 0.5). The state
// must not start at zero, because zero maps to itself and every value would then be -0.5.
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// Input shared by both benchmarks: 1000 x 144 x 3 = 432,000 lead field values and a trial of 144 x
// 200 = 28,800 samples, drawn from one fixed seed so that each run sees the same numbers.
struct Data {
  std::vector<double> lf;
  std::vector<int64_t> channel;
  std::unique_ptr<CMDTrialqv> trial;
  Data() {
    uint64_t seed = 88172645463325252ull;
    lf.resize(kVoxels * kSensors * 3);
    for (double& x : lf) x = next(seed);
    // Identity mapping: lead field sensor j belongs to trial channel j.
    for (int64_t j = 0; j < kSensors; ++j) channel.push_back(j);
    std::vector<double> samples(kSensors * kSamples);
    for (double& x : samples) x = next(seed);
    trial = std::make_unique<CMDTrialqv>();
    trial->setChnlWaveData(static_cast<int>(kSensors), kSamples, samples.data());
  }
};

// Built on the first call. The benchmarks call this before their loops, so generating the data is
// not timed.
Data& data() {
  static Data d;
  return d;
}

// Settings common to both benchmarks. The pair build changes cxcMode afterwards, so that
// assignment has to follow this call.
void configure(CMEGAmpCxcSrcPrcs& p) {
  p.autoConfirm = 1;
  p.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
  p.cxcMode = 2;  // products
  p.slotTotalSensors[0] = 8;
  p.slotNormalSensors[0] = kBeams;
  // The window ends at the index of the last sample, 199 for 200 samples.
  p.windows[0].end = kSamples - 1;
}

// Results handed from the benchmark functions to main, which prints them after the runs; the two
// maps are keyed by thread count.
double ourBuild = 0.0;
long peakKb = 0;
std::map<int, double> scanSeconds;
std::map<int, std::vector<double>> scanImages;

void BM_AmpCxcPairBuild(benchmark::State& state) {
  Data& d = data();
  for (auto _ : state) {
    CMEGAmpCxcSrcPrcsqv p;
    configure(p);
    p.cxcMode = 0;  // differences, operate then pick
    p.setVoxelLeadFields(kVoxels, kSensors, 3, d.lf.data(), d.channel.data());
    // This clock covers only the two build calls. Creating the process object and passing in the
    // lead fields count in the benchmark's own time but not in ourBuild.
    const auto start = std::chrono::steady_clock::now();
    if (!p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() || !p._07aInitSrcSnsLfAmpGrd4MomBcm()) state.SkipWithError("build");
    ourBuild = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // ru_maxrss is the highest resident size of the whole process so far, in KiB on Linux. It is
  // read here, before the product scan has run, so that the scan's memory does not enter the
  // figure.
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  peakKb = u.ru_maxrss;
}

void BM_AmpCxcProductScan(benchmark::State& state) {
  Data& d = data();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CMEGAmpCxcSrcPrcsqv p;
    configure(p);
    p.setVoxelLeadFields(kVoxels, kSensors, 3, d.lf.data(), d.channel.data());
    // The steps run from left to right and stop at the first failure, so none of them runs on a
    // set-up that an earlier step could not complete.
    if (!p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() || !p.checkPatternMatchParam() || !p.checkSelectBE4ScanStor(1) ||
        !p._07aInitSrcSnsLfAmpGrd4MomBcm() || !p._60bInitWavMtx4MomBcmp() || !p.prepareTrial(d.trial.get())) {
      state.SkipWithError("set-up");
      return;
    }
    CMEGVolumScanAmpCxcqv engine;
    // The engine receives a pointer to p, which is declared before it and therefore outlives it.
    engine.setSettings(&p);
    engine.m_nThreads = threads;
    // The image is sized from the engine's own counts, so the settings must be in place first. The
    // unique_ptr frees it at the end of the iteration.
    std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(engine.imageValues(), engine.imageSlices()));
    const auto start = std::chrono::steady_clock::now();
    engine.grdScanWav01TrlSrc_RealTime(d.trial.get(), 0, image.get());
    scanSeconds[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Total number of values: time slices x voxels x values per voxel. They are copied out because
    // the image does not outlive this iteration, while main compares the images of both thread
    // counts.
    const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
    scanImages[threads].assign(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
  }
}

std::map<std::string, double> peer() {
  // Random input is made before the clock starts, so only the build is timed. Each voxel forms 144
  // x 144 = 20,736 difference rows, and the stable sort on negated strength puts the strongest
  // first and keeps ties in their original order.
  const std::string script =
      "import time, numpy as np\n"
      "rng = np.random.default_rng(0)\n"
      "V, S, N = " + std::to_string(kVoxels) + ", " + std::to_string(kSensors) + ", " + std::to_string(kPairs) + "\n"
      "lf = rng.standard_normal((V, S, 3))\n"
      "t = time.perf_counter()\n"
      "for v in range(V):\n"
      "    L = lf[v]\n"
      "    D = (L[:, None, :] - L[None, :, :]).reshape(S * S, 3)\n"
      "    st = (D * D).sum(1)\n"
      "    idx = np.argsort(-st, kind='stable')[:N]\n"
      "    W = np.linalg.pinv(D[idx])\n"
      "print('pairs', time.perf_counter() - t)\n";
  std::string out;
  // An empty map makes main print our time without a ratio.
  if (!bench::runPython(script, out)) return {};
  return bench::namedSeconds(out);
}

}  // namespace

// Registration order matters: the build runs first, and its peak memory is read before the scans
// start.
BENCHMARK(BM_AmpCxcPairBuild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmpCxcProductScan)->Arg(1)->Arg(cores())->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> np = peer();
  std::printf("pair build, %lld voxels x %lld sensors (%lld pairs each), %lld kept:\n",
              static_cast<long long>(kVoxels), static_cast<long long>(kSensors),
              static_cast<long long>(kSensors * kSensors), static_cast<long long>(kPairs));
  // The ratio is ours / NumPy, so a value below 1 means our build is faster: 0.5 s against 2 s
  // prints 0.25.
  if (np.count("pairs"))
    std::printf("  ours %.3f s, NumPy %.3f s, ratio %.2f; peak RSS %ld MB\n", ourBuild, np.at("pairs"),
                ourBuild / np.at("pairs"), peakKb / 1024);
  else
    std::printf("  ours %.3f s (NumPy peer did not run); peak RSS %ld MB\n", ourBuild, peakKb / 1024);
  const int n = cores();
  // Both entries exist only if both scans ran to the end; a filter or a failed set-up drops this
  // line. With a single core n is 1, and the scan is compared with itself.
  if (scanSeconds.count(1) && scanSeconds.count(n))
    std::printf("product scan, %lld samples: 1 thread %.3f s, %d threads %.3f s (speed-up %.2f), same bits: %s\n",
                static_cast<long long>(kSamples), scanSeconds[1], n, scanSeconds[n], scanSeconds[1] / scanSeconds[n],
                scanImages[1] == scanImages[n] ? "yes" : "NO");
  return 0;
}
