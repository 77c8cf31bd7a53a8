// The LCMV beamformer on 343 sensors and 19,179 voxels of three components: the loaded
// covariance inverse with the unit-gain weights of every voxel, and the inverse with the bk20
// scan (the unit-noise-gain power ratio of every voxel, matrix form), beside MNE-Python's
// make_lcmv (vector, and max-power unit-noise-gain) on the same shapes in the same run, on 1
// thread and on all cores (at most 8); prints the times, the ratios and whether the two thread
// counts give the same bits.
#include "bench/PythonPeer.h"
#include "outside/matrix_work/SFFMatrix.h"
#include "source/meg_beamformer/BeamFormerTime.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kSensors = 343;
constexpr int64_t kVoxels = 19179;
constexpr int64_t kSamples = 5000;

// hardware_concurrency may return 0 when the number is unknown; the inner max turns that into 1. A
// machine with 64 threads gives 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// One xorshift step, then the top 53 bits scaled by 2^-53 and shifted, which gives values from
// -0.5 up to but not including 0.5. The state must not be 0, since xorshift would then stay at 0.
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// Holds the problem that both benchmarks solve: random lead fields, a covariance from random
// samples, and the pointers that connect the three objects. ok stays false if the lead-field
// storage cannot be set up, and main then stops before running anything.
struct Setup {
  // store and host are declared before bf because bf keeps pointers to them; members are destroyed
  // in reverse order, so bf goes first.
  CMDataTimeInverseqv store;
  CMEGCxcSrcPrcsqv host;
  CBeamFormerTimeqv bf;
  bool ok = false;
  Setup() {
    if (!store.initSrcChbmLf(kVoxels, kSensors, 3)) return;
    uint64_t seed = 88172645463325252ull;
    for (int64_t v = 0; v < kVoxels; ++v)
      for (int64_t j = 0; j < kSensors; ++j)
        for (int k = 0; k < 3; ++k) store.getVxlSnsLf4VxlID(v)->snsLf[j].lf[k] = next(seed);
    // One row of 5000 samples per sensor, hence kSamples as the leading dimension in the product
    // below. There are more samples than sensors, which a covariance of full rank needs.
    std::vector<double> x(kSensors * kSamples);
    for (double& d : x) d = next(seed);
    CMMatrix2Dqv& C = bf.covSum[0];
    C.checkInit(kSensors, kSensors);
    // Computes C = x * x^T / kSamples. No mean is subtracted, as the samples are drawn evenly
    // around 0; the diagonal comes out near 1/12, the variance of that range.
    CSFFMatrix06Multiply2D::gemm(false, true, kSensors, kSensors, kSamples, 1.0 / kSamples, x.data(), kSamples,
                                 x.data(), kSamples, 0.0, C[0], kSensors);
    host.timeInverse = &store;
    // An inclusive index: the last of the 5000 samples is 4999.
    host.activeEnd = kSamples - 1;
    bf.host = &host;
    bf.timeInverse = &store;
    bf.stateCount = 1;
    bf.perMomentVariant = 0;
    ok = true;
  }
};

// main calls this before it runs the benchmarks, so the 19,735,191 lead-field values and the
// covariance are made outside the timings.
Setup& setup() {
  static Setup s;
  return s;
}

// Seconds under keys such as "weights/1" or "bk20/8". The Python script prints the same keys, and
// main pairs the two sides by them, so a change of name has to be made in both places.
std::map<std::string, double> ours;
std::map<int, uint64_t> hashes;

// Hashes the bytes of n doubles, not their numeric values, so a difference in the last bit, or
// between 0.0 and -0.0, should change the result.
uint64_t hash(const double* p, size_t n) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n * sizeof(double); ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

void BM_LcmvWeights(benchmark::State& state) {
  Setup& s = setup();
  const int threads = static_cast<int>(state.range(0));
  // The call hands back the previous setting, which is restored after the loop so that one
  // benchmark's thread count does not carry over to the next.
  const int before = CSFFMatrix06Multiply2D::setThreadCount(threads);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The order matters: the weights are computed from covInv, which the first call fills. If the
    // inversion fails, || skips the weights.
    if (!CBeamFormerTime01Data::invertLoadedCov(s.bf.covSum[0], s.bf.covInv[0]) ||
        !s.bf.setWt02CiL_LtCiL2DataInv(&s.bf.covInv[0]))
      state.SkipWithError("weights failed");
    ours["weights/" + std::to_string(threads)] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  CSFFMatrix06Multiply2D::setThreadCount(before);
}

void BM_LcmvBk20Scan(benchmark::State& state) {
  Setup& s = setup();
  const int threads = static_cast<int>(state.range(0));
  const int before = CSFFMatrix06Multiply2D::setThreadCount(threads);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!s.bf.bk20GridScan()) state.SkipWithError("scan failed");
    ours["bk20/" + std::to_string(threads)] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  CSFFMatrix06Multiply2D::setThreadCount(before);
  // The image is taken over by the unique_ptr and freed at the end of the function. Hashing comes
  // after the loop and so outside the time; without an image no hash is stored, and main leaves
  // out the bitwise comparison.
  std::unique_ptr<CVolumSourcImagqv> image(s.bf.takeResultImage());
  if (image) hashes[threads] = hash(image->getTimeVoxelPt(), static_cast<size_t>(image->getSizeWHD() * 5));
}

// Runs the MNE side with 1 thread and with cores() threads. The raw covariance is computed before
// the clock starts, as ours is in Setup. The grid comes from MNE's own sphere model, so its source
// count can differ from kVoxels; it is printed as "sources" and travels in the same map as the
// times.
std::map<std::string, double> peer() {
  const std::string script =
      "import time, numpy as np, mne\n"
      "from threadpoolctl import threadpool_limits\n"
      "mne.set_log_level('ERROR')\n"
      "mont = mne.channels.make_standard_montage('standard_1005')\n"
      "info = mne.create_info(mont.ch_names, 1000., 'eeg')\n"
      "info.set_montage(mont)\n"
      "sphere = mne.make_sphere_model('auto', 'auto', info)\n"
      "src = mne.setup_volume_source_space(pos=5., sphere=sphere)\n"
      "fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, eeg=True, meg=False)\n"
      "rng = np.random.default_rng(0)\n"
      "raw = mne.io.RawArray(rng.standard_normal((len(info['ch_names']), 5000)) * 1e-6, info)\n"
      "raw.set_eeg_reference(projection=True)\n"
      "cov = mne.compute_raw_covariance(raw)\n"
      "print('sources', fwd['nsource'])\n"
      "for n in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=n):\n"
      "        t = time.perf_counter(); mne.beamformer.make_lcmv(raw.info, fwd, cov, reg=0.05, pick_ori=None,"
      " weight_norm=None)\n"
      "        print('weights/%d' % n, time.perf_counter() - t)\n"
      "        t = time.perf_counter(); mne.beamformer.make_lcmv(raw.info, fwd, cov, reg=0.05,"
      " pick_ori='max-power', weight_norm='unit-noise-gain')\n"
      "        print('bk20/%d' % n, time.perf_counter() - t)\n";
  std::string output;
  // An empty map is a normal result here: main then prints our times alone.
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// Wall time is used because the CPU time of the calling thread would miss the work done by other
// threads.
BENCHMARK(BM_LcmvWeights)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_LcmvBk20Scan)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("LCMV: %lld sensors, %lld voxels x 3\n", static_cast<long long>(kSensors),
              static_cast<long long>(kVoxels));
  if (!setup().ok) {
    std::printf("set-up failed\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> mne = peer();
  const char* label[] = {"weights", "make_lcmv vector", "bk20", "make_lcmv max-power unit-noise-gain"};
  for (const auto& [key, seconds] : ours) {
    // rfind with position 0 can match only at the start, so this is a prefix test. It selects
    // labels 0 and 1 for the weights and 2 and 3 for the scan.
    const bool weights = key.rfind("weights", 0) == 0;
    auto it = mne.find(key);
    if (it == mne.end()) {
      std::printf("%s: ours %.2f s; MNE not available\n", key.c_str(), seconds);
      continue;
    }
    std::printf("%s: ours (%s) %.2f s, MNE %s %.2f s, ratio %.2f (target <= 1)\n", key.c_str(),
                label[weights ? 0 : 2], seconds, label[weights ? 1 : 3], it->second, seconds / it->second);
  }
  if (mne.count("sources")) std::printf("MNE sources: %.0f\n", mne.at("sources"));
  // On a machine with one core both arguments are 1 and the map holds a single entry, so there is
  // nothing to compare.
  if (hashes.size() == 2)
    std::printf("bk20 with 1 thread and %d threads bitwise equal: %s\n", cores(),
                hashes.begin()->second == hashes.rbegin()->second ? "yes" : "NO");
  benchmark::Shutdown();
  return 0;
}
