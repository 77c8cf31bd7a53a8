// The waveform cell-assembly scan (real time: moment, field and amplitude match of every voxel
// and sample; 6665 voxels of three components, 90 sensors, 1000 samples) beside MNE-Python's
// apply_lcmv on a vector LCMV filter of similar shapes (90 EEG channels, a sphere model, a
// volume grid) in the same run, on 1 thread and on all cores (at most 8); prints the times,
// the ratios and whether the two thread counts give the same bits.
#include "bench/PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

constexpr int64_t kSensors = 90;
constexpr int64_t kVoxels = 6665;
constexpr int64_t kSamples = 1000;

int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// Gives values from -0.5 up to but not including 0.5. The sequence depends only on the starting
// state, so each run of the program scans the same data.
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// Builds a complete scan in memory: a forward model with random lead fields, one trial of random
// samples and the pipeline that refers to both. data and fwd are declared before pipe, so they
// outlive it on destruction. ok turns true only when the last preparation step has succeeded.
struct Scan {
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGVolumLocalqvTimeqv pipe;
  bool ok = false;

  Scan() {
    // The voxels lie in a single row, 6665 * 1 * 1 with step 6, so endX is 39,990. The lead fields
    // are filled with random numbers below and do not follow from these positions; the grid serves
    // to give the voxel count.
    CGrid3D grid;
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
    for (int64_t v = 0; v < kVoxels; ++v) {
      for (int64_t j = 0; j < kSensors; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        // Channel and sensor share one index, so record j of a voxel belongs to channel j of the
        // trial.
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = next(seed);
      }
    }
    if (!data.initMEGData(1, kSensors, kSamples)) return;
    data.getMEGRecordInfoqv()->sampleRate = 1000.0;  // the peer's rate
    CMDTrialqv* trial = data.getTrialqv(0);
    for (int64_t j = 0; j < kSensors; ++j) {
      // Fills the wave of each channel in place, after initMEGData has set up one trial of 90
      // channels with 1000 samples.
      double* x = trial->getChannel(static_cast<int>(j))->getDataWave();
      for (int64_t t = 0; t < kSamples; ++t) x[t] = next(seed);
    }
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    pipe.getInvTime(true)->m_nBeamMode = 0;
    pipe.inverse.m_nInvType = CMInverse::kSvd;
    // An inclusive index, 999 for 1000 samples.
    pipe.windowEnd[0] = kSamples - 1;
    pipe.matchType = 1;
    pipe.ampMatch.m_bPickSns = 0;
    pipe.autoConfirm = 1;
    pipe.pointsPerVoxel = 7;  // the six match measures and the moment magnitude
    pipe.checkSamSettings();
    // The steps run from left to right and stop at the first one that returns false, so a later
    // step is not tried on a half-prepared pipeline. They come after all settings above have been
    // made.
    ok = pipe.fwdVoxSnsLf2InvsVoxSnsLf() && pipe.checkdata4srcscan(1) && pipe._60aInitSrcSnsLfd4MomBcmp() &&
         pipe._60bInitWavMtx4MomBcmp() && pipe.checkPatternMatchParam() && pipe.updateMEGData() &&
         pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr);
  }

  // Hashes the first result image byte by byte, then clears the trial's source data, so the next
  // thread count does not start with the results of the one before. The hash has to come first,
  // because p points into that data. Returns 0 if there is no image.
  uint64_t hashAndClear() {
    CFaceVolumSourceImageqv* face = pipe.mdTrial->getVolumeSrcFaceqv(false);
    uint64_t h = 1469598103934665603ull;
    if (face == nullptr || face->getTotalSamFiles() < 1) return 0;
    const CVolumSourcImagqv* image = face->samFiles[0];
    const unsigned char* p = reinterpret_cast<const unsigned char*>(image->getTimeVoxelPt());
    // The number of bytes follows from the image's own sizes (time slices * voxels * values per
    // voxel * 8), so a change of pointsPerVoxel needs no change here.
    const size_t n = static_cast<size_t>(image->getTimeSliceTotal() * image->getSizeWHD() *
                                         image->getDataPts4Voxel()) * sizeof(double);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    pipe.mdTrial->_cleanTriallSourceData();
    return h;
  }
};

Scan& scan() {
  static Scan s;
  return s;
}

std::map<int, uint64_t> hashes;
std::map<int, double> ours;

void BM_CaiWaveformRealTime(benchmark::State& state) {
  // The first call builds the static Scan. It stands before the loop, so neither the benchmark's
  // clock nor our own includes the set-up.
  Scan& s = scan();
  if (!s.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new engine for each iteration, so no engine state is carried over; the pipeline behind it
    // is shared.
    CMEGVolumScanCAIqv engine;
    engine.setSettings(&s.pipe);
    engine.m_nThreads = threads;
    const auto start = std::chrono::steady_clock::now();
    // Our time covers both the preparation and the scan over the trials, but not the construction
    // and settings of the engine.
    if (!engine.gridSrcScanPrepared() || !engine.gridSrcScan01AllTrials()) state.SkipWithError("scan failed");
    ours[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Done after the loop, so hashing the result does not count as scan time.
  hashes[threads] = s.hashAndClear();
}

// Times apply_lcmv alone; the forward model, covariance and filters are made before the clock
// starts. The sensors are picked evenly from the montage: with 300 names the step would be 300 //
// 90 = 3, giving 100 names, cut to 90. Summing stc.data inside the timed part makes sure that the
// source values have really been computed.
std::map<std::string, double> peer() {
  const std::string script =
      "import time, numpy as np, mne\n"
      "from threadpoolctl import threadpool_limits\n"
      "mne.set_log_level('ERROR')\n"
      "mont = mne.channels.make_standard_montage('standard_1005')\n"
      "names = mont.ch_names[:: max(1, len(mont.ch_names) // 90)][:90]\n"
      "info = mne.create_info(names, 1000., 'eeg')\n"
      "info.set_montage(mont)\n"
      "sphere = mne.make_sphere_model('auto', 'auto', info)\n"
      "src = mne.setup_volume_source_space(pos=7.1, sphere=sphere)\n"
      "fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, eeg=True, meg=False)\n"
      "rng = np.random.default_rng(0)\n"
      "ev = mne.EvokedArray(rng.standard_normal((len(names), " + std::to_string(kSamples) + ")) * 1e-6, info)\n"
      "ev.set_eeg_reference(projection=True)\n"
      "cov = mne.make_ad_hoc_cov(info)\n"
      "filters = mne.beamformer.make_lcmv(info, fwd, cov, reg=0.05, pick_ori=None, weight_norm=None)\n"
      "print('sources', fwd['nsource'])\n"
      "for n in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=n):\n"
      "        t = time.perf_counter(); stc = mne.beamformer.apply_lcmv(ev, filters); stc.data.sum()\n"
      "        print('apply_lcmv/%d' % n, time.perf_counter() - t)\n";
  std::string output;
  // If Python or MNE is missing, the map is empty and main reports our times without a ratio.
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// cores() is evaluated when the benchmark is registered, before main starts. On one core both
// arguments are 1, and the second run overwrites the entries of the first.
BENCHMARK(BM_CaiWaveformRealTime)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("waveform scan: %lld sensors, %lld voxels x 3, %lld samples\n", static_cast<long long>(kSensors),
              static_cast<long long>(kVoxels), static_cast<long long>(kSamples));
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> mne = peer();
  for (const auto& [threads, seconds] : ours) {
    // Must match the text the script prints, for example "apply_lcmv/8".
    auto it = mne.find("apply_lcmv/" + std::to_string(threads));
    if (it == mne.end()) {
      std::printf("%d thread(s): ours %.3f s; MNE apply_lcmv not available\n", threads, seconds);
      continue;
    }
    // The ratio is our time over MNE's, so smaller is better: 0.9 s against 0.6 s prints 1.50.
    std::printf("%d thread(s): ours %.3f s, MNE apply_lcmv %.3f s, ratio %.2f (goal <= 3 on 1 thread, < 0.5 s on 8)\n",
                threads, seconds, it->second, seconds / it->second);
  }
  if (mne.count("sources")) std::printf("MNE sources: %.0f\n", mne.at("sources"));
  // Two entries exist only if the two thread counts differ. The map is sorted, so begin is the run
  // on 1 thread and rbegin the one on cores() threads.
  if (hashes.size() == 2)
    std::printf("1 thread and %d threads bitwise equal: %s\n", cores(),
                hashes.begin()->second == hashes.rbegin()->second ? "yes" : "NO");
  benchmark::Shutdown();
  return 0;
}
