// The dipole scan of the MEG pipeline over a whole window (343 sensors, 19,179 voxels of three
// components, 5,000 samples: the goodness of fit and moment of every voxel and sample) beside
// MNE-Python's apply_lcmv_raw on a vector LCMV filter of the same shapes in the same run, on
// 1 thread and on all cores (at most 8); prints the times, the ratios and whether the two
// thread counts give the same bits. SORAVEX_SCAN_SAMPLES sets another sample count.
#include "bench/PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

// Both counts size the arrays below and bound the loops that fill them, so change them only here.
// One value per voxel, sensor and component makes 19,179 x 343 x 3 = 19,735,911 lead field
// numbers.
constexpr int64_t kSensors = 343;
constexpr int64_t kVoxels = 19179;

// Unset means 5,000. Text that atoll reads as 0, and negative counts, fall back to 5,000 too. The
// set-up and main each call this, so the variable must not change while the program runs.
int64_t samples() {
  const char* env = std::getenv("SORAVEX_SCAN_SAMPLES");
  const long long n = env ? std::atoll(env) : 5000;
  return n > 0 ? n : 5000;
}

// hardware_concurrency may return 0 when the count is unknown, which the inner max turns into 1. A
// 16-core machine gives 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// A xorshift step on the caller's state, which must not be zero because zero would stay zero. The
// top 53 bits scaled by 2^-53 fall in [0, 1), so the result lies in [-0.5, 0.5).
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// The pipe is handed the addresses of data and fwd, so a Scan must stay where it was built. Those
// two are declared ahead of the pipe and so are destroyed after it. An early return in the
// constructor leaves ok false.
struct Scan {
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGVolumLocalqvTimeqv pipe;
  std::unique_ptr<CVolumSourcImagqv> image;
  double setUpSeconds = 0.0;
  bool ok = false;

  Scan() {
    const int64_t T = samples();
    CGrid3D grid;
    // The voxels form a single row, 19,179 x 1 x 1. The lead fields are random numbers, not
    // computed from these positions.
    grid.width = kVoxels;
    grid.height = grid.depth = 1;
    grid.step = 5.0;
    grid.endX = grid.step * kVoxels;
    grid.endY = grid.endZ = grid.step;
    if (!fwd.initFwdPosGrd(&grid)) return;
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[kSensors];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = kSensors;
    fwd.numSns = kSensors;
    if (!fwd.initVoxSnsLfx(kVoxels, kSensors, 3)) return;
    // A fixed seed gives the same input on every run. One stream fills the lead fields and then
    // the waveforms, so reordering the loops changes the data and the hashes.
    uint64_t seed = 88172645463325252ull;
    for (int64_t v = 0; v < kVoxels; ++v) {
      for (int64_t j = 0; j < kSensors; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = next(seed);
      }
    }
    if (!data.initMEGData(1, kSensors, T)) return;
    CMDTrialqv* trial = data.getTrialqv(0);
    for (int64_t j = 0; j < kSensors; ++j) {
      double* x = trial->getChannel(static_cast<int>(j))->getDataWave();
      for (int64_t t = 0; t < T; ++t) x[t] = next(seed);
    }
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    pipe.getInvTime(true)->m_nBeamMode = 0;
    pipe.inverse.m_nInvType = CMInverse::kSvd;
    // The window's end is the index of its last sample, 4,999 for 5,000 samples.
    pipe.windowEnd[0] = T - 1;
    pipe.matchType = 1;
    pipe.autoConfirm = 1;
    pipe.pointsPerVoxel = 4;  // the goodness of fit and the three moments
    pipe.checkSamSettings();
    const auto start = std::chrono::steady_clock::now();
    // Each step runs only if the one before it succeeded. Filling the inputs above is not part of
    // the measured set-up time.
    ok = pipe.fwdVoxSnsLf2InvsVoxSnsLf() && pipe.checkdata4srcscan(1) && pipe._60aInitSrcSnsLfd4MomBcmp() &&
         pipe.updateMEGData();
    setUpSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    image.reset(pipe._91getSam4Default(-1, -1));
    ok = ok && image != nullptr;
  }

  // Hashes the raw bytes by xor and multiply, so a difference in one bit counts, even 0.0 against
  // -0.0. The factor 4 must match pointsPerVoxel. With 5,000 slices of 19,179 voxels it reads
  // about 3.07 GB.
  uint64_t hash() const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(image->getTimeVoxelPt());
    const size_t n = static_cast<size_t>(image->getTimeSliceTotal() * image->getSizeWHD() * 4) * sizeof(double);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
  }
};

// Built on the first call and then shared by both thread counts, so they scan the same input into
// the same image.
Scan& scan() {
  static Scan s;
  return s;
}

std::map<int, uint64_t> hashes;
std::map<int, double> ours;

void BM_DipoleScanWindow(benchmark::State& state) {
  Scan& s = scan();
  if (!s.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  // The former thread count is kept and put back after the loop.
  const int before = CSFFMatrix06Multiply2D::setThreadCount(threads);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!s.pipe._82GetGofMom4Window(s.pipe.mdTrial, 0, s.image.get())) state.SkipWithError("scan failed");
    ours[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  CSFFMatrix06Multiply2D::setThreadCount(before);
  // Hashed outside the timed loop, and before the next thread count writes over the shared image.
  hashes[threads] = s.hash();
}

// MNE's vector LCMV applied to a raw recording of the same shapes (343 EEG channels of
// standard_1005, a sphere model, a 5 mm volume grid), with 1 and n BLAS threads.
std::map<std::string, double> peer(int64_t T) {
  // The names printed here are the keys main looks up, such as apply_lcmv_raw/8, so the two must
  // change together.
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
      "raw = mne.io.RawArray(rng.standard_normal((len(info['ch_names']), " + std::to_string(T) + ")) * 1e-6, info)\n"
      "raw.set_eeg_reference(projection=True)\n"
      "cov = mne.compute_raw_covariance(raw)\n"
      "filters = mne.beamformer.make_lcmv(raw.info, fwd, cov, reg=0.05, pick_ori=None, weight_norm=None)\n"
      "print('sources', fwd['nsource'])\n"
      "for n in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=n):\n"
      "        t = time.perf_counter(); stc = mne.beamformer.apply_lcmv_raw(raw, filters); stc.data.sum()\n"
      "        print('apply_lcmv_raw/%d' % n, time.perf_counter() - t)\n"
      "        del stc\n";
  std::string output;
  // A failed Python run yields an empty map, which main reports as not available.
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// One iteration for each thread count, judged by wall-clock time because the scan may spread over
// several threads.
BENCHMARK(BM_DipoleScanWindow)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int64_t T = samples();
  std::printf("dipole scan: %lld sensors, %lld voxels x 3, %lld samples\n", static_cast<long long>(kSensors),
              static_cast<long long>(kVoxels), static_cast<long long>(T));
  // Forces the set-up before the benchmarks start, so that it stays out of their timings.
  Scan& s = scan();
  std::printf("set-up (sensor selection, per-voxel SVD): %.2f s\n", s.setUpSeconds);
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> mne = peer(T);
  for (const auto& [threads, seconds] : ours) {
    auto it = mne.find("apply_lcmv_raw/" + std::to_string(threads));
    if (it == mne.end()) {
      std::printf("%d thread(s): ours %.2f s; MNE apply_lcmv_raw not available\n", threads, seconds);
      continue;
    }
    // 3 s against MNE's 2 s prints 1.50, so above 1 means slower than MNE. The target is only
    // printed and does not affect the exit status.
    std::printf("%d thread(s): ours %.2f s, MNE apply_lcmv_raw %.2f s, ratio %.2f (target <= 2)\n", threads, seconds,
                it->second, seconds / it->second);
  }
  if (mne.count("sources")) std::printf("MNE sources: %.0f\n", mne.at("sources"));
  // With a single core both arguments are 1 and the map holds one entry, so there is nothing to
  // compare. Otherwise the ordered map puts the 1-thread hash first.
  if (hashes.size() == 2)
    std::printf("1 thread and %d threads bitwise equal: %s\n", cores(),
                hashes.begin()->second == hashes.rbegin()->second ? "yes" : "NO");
  benchmark::Shutdown();
  return 0;
}
