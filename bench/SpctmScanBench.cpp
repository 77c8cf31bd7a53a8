// The spectral source scan (moments of the real and imaginary parts, computed spectra and the
// 18-value pattern fit for every voxel, time and frequency point; 6665 voxels of three
// components, 144 sensors, 50 time x 40 frequency points) beside MNE-Python's DICS
// (make_dics and apply_dics_csd at 40 frequencies on the 144 CTF sensors of the test
// recording, a sphere model and a 6 mm volume grid) in the same run, on 1 thread and on all
// cores (at most 8); prints the times, the ratios and whether both thread counts give the
// same bits.
#include "bench/PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int64_t kSensors = 144;
constexpr int64_t kVoxels = 6665;
constexpr int64_t kTimes = 50;
constexpr int64_t kFreqs = 40;

// hardware_concurrency may return 0 when the count is unknown, which the max turns into 1; 16
// cores give 8. The same number is the benchmark argument and the Python thread limit, so the
// result keys of both sides match.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// One xorshift step, which updates the caller's state. The state must not be 0, as it would then
// stay 0. The top 53 bits times 2^-53 give [0, 1), shifted here to [-0.5, 0.5).
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// The input of the scan, built once by the constructor. pipe holds the addresses of fwd and inv,
// so a copied Scan would still point into the old one. Any set-up step that fails returns early
// and leaves ok false.
struct Scan {
  CMDataForwardqv fwd;
  CMDataTimeInverseqv inv;
  CMDTrialqv trial;
  CMEGSpctmSrcPrcsqv pipe;
  bool ok = false;

  Scan() {
    CGrid3D grid;
    // The voxels form a single row of 6665 x 1 x 1, not a head-shaped volume; the lead fields are
    // random numbers, so they do not depend on these positions.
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
    // A fixed seed gives the same input in every run. One state runs through the lead fields and
    // then the spectra, so an added or removed draw changes all values after it.
    uint64_t seed = 88172645463325252ull;
    for (int64_t v = 0; v < kVoxels; ++v)
      for (int64_t j = 0; j < kSensors; ++j) {
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = next(seed);
      }
    if (!trial.allocateChannels(static_cast<int>(kSensors))) return;
    for (int64_t j = 0; j < kSensors; ++j) {
      CSpctmChnlqv* s = trial.getChannel(static_cast<int>(j))->getSpctmChnl(true, 0);
      s->m_timePt = kTimes;
      s->m_freqPt = kFreqs;
      // Each of the four planes is replaced by one of 50 x 40 = 2000 values before it is filled,
      // so its size agrees with the point counts set above.
      for (int plane = 0; plane < 4; ++plane) {
        delete[] s->m_pSpctm[plane];
        s->m_pSpctm[plane] = CSpctmChnl::newPlane(kTimes, kFreqs, false);
        for (int64_t i = 0; i < kTimes * kFreqs; ++i) s->m_pSpctm[plane][i] = next(seed);
      }
    }
    CSpctmTrialqv* sp = trial.getSpctmTrial(true, 0);
    sp->m_timePt = kTimes;
    sp->m_freqPt = kFreqs;
    pipe.autoConfirm = 1;
    pipe.fwdData = &fwd;
    pipe.invData = &inv;
    inv.m_nBeamMode = 0;
    pipe.inverse.m_nInvType = CMInverse::kSvd;
    // These two entries are last indices, 49 and 39, whereas srcTimeSlices below takes the count,
    // 50.
    pipe.activeSelect[1] = kTimes - 1;
    pipe.activeSelect[4] = kFreqs - 1;
    pipe.srcTimeSlices = kTimes;
    // The steps run in this order and stop at the first failure; they come last because they work
    // on the pointers and selections set above.
    ok = pipe.checkMEGDataSpctmSelect4srcScan() && pipe.fwdVoxSnsLf2InvsVoxSnsLf() &&
         pipe._06aInitSrcSnsLfGrd4MomBcm();
  }
};

// Built on the first call, before the clock starts, and shared by both thread counts, so their
// hashes come from the same input.
Scan& scan() {
  static Scan s;
  return s;
}

// Both maps are keyed by thread count, filled by the benchmark and read by main afterwards; a
// repeated count overwrites its entry.
std::map<int, uint64_t> hashes;
std::map<int, double> ours;

// FNV-1a over the raw bytes of the image, with the product wrapping at 64 bits. Comparing bytes is
// stricter than comparing values: 0.0 and -0.0 hash differently.
uint64_t hashOf(const CVolumSourcImagqv& image) {
  const double* p = image.getTimeVoxelPt();
  const size_t n = static_cast<size_t>(image.getSizeWHD() * image.getDataPts4Voxel() * image.getTimeSliceTotal());
  uint64_t h = 1469598103934665603ull;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n * sizeof(double); ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

void BM_SpectralScan(benchmark::State& state) {
  Scan& s = scan();
  if (!s.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // A new image for each pass, made before the clock starts, so a scan never begins on the
    // results of an earlier one.
    std::unique_ptr<CVolumSourcImagqv> image(s.pipe._91getSam4Default(-1, -1));
    if (!image) {
      state.SkipWithError("no image");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!s.pipe.scanTrialSpectra(&s.trial, 0, image.get(), threads)) state.SkipWithError("scan failed");
    // This time leaves out making and hashing the image, which the library's own figure includes;
    // the printed ratios use this one.
    ours[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hashes[threads] = hashOf(*image);
  }
}

// Returns an empty map when Python fails, which main reports as MNE not available.
std::map<std::string, double> peer() {
  const char* env = std::getenv("SORAVEX_TESTDATA");
  const std::string testdata = env != nullptr ? env : "../shared/testdata";
  // Each printed line is a name and a number, which become the map's entries. The cross-spectra
  // are averaged from 4 x n random snapshots, 576 for 144 sensors, more than the n needed for full
  // rank.
  const std::string script =
      "import time, numpy as np, mne\n"
      "from threadpoolctl import threadpool_limits\n"
      "mne.set_log_level('ERROR')\n"
      "raw = mne.io.read_raw_ctf('" + testdata + "/ctf/somMDYO-18av.ds', preload=True)\n"
      "raw.apply_gradient_compensation(0)\n"
      "info = mne.pick_info(raw.info, mne.pick_types(raw.info, meg='mag', ref_meg=False))\n"
      "sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09)\n"
      "src = mne.setup_volume_source_space(pos=6.0, sphere=(0.0, 0.0, 0.04, 0.08))\n"
      "fwd = mne.make_forward_solution(info, trans=None, src=src, bem=sphere, meg=True, eeg=False)\n"
      "rng = np.random.default_rng(0)\n"
      "n = len(info.ch_names)\n"
      "freqs = np.arange(1.0, 41.0)\n"
      "x = rng.standard_normal((40, n, 4 * n)) + 1j * rng.standard_normal((40, n, 4 * n))\n"
      "data = np.einsum('fit,fjt->fij', x, x.conj()) * 1e-26\n"
      "csd = mne.time_frequency.CrossSpectralDensity(data[:, np.triu_indices(n)[0], np.triu_indices(n)[1]].T, info.ch_names, freqs, 1)\n"
      "print('sources', fwd['nsource'])\n"
      "print('sensors', n)\n"
      "for k in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=k):\n"
      "        t = time.perf_counter(); filt = mne.beamformer.make_dics(info, fwd, csd, reg=0.05, inversion='matrix', reduce_rank=True)\n"
      "        print('make_dics/%d' % k, time.perf_counter() - t)\n"
      "        t = time.perf_counter(); stc, f = mne.beamformer.apply_dics_csd(csd, filt)\n"
      "        print('apply_dics_csd/%d' % k, time.perf_counter() - t)\n";
  std::string output;
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// Wall time is used because CPU time of the main thread would miss work done on other threads.
BENCHMARK(BM_SpectralScan)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("spectral scan: %lld sensors, %lld voxels x 3, %lld time x %lld frequency points\n",
              static_cast<long long>(kSensors), static_cast<long long>(kVoxels), static_cast<long long>(kTimes),
              static_cast<long long>(kFreqs));
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> mne = peer();
  for (const auto& [threads, seconds] : ours) {
    const std::string n = std::to_string(threads);
    if (!mne.count("make_dics/" + n) || !mne.count("apply_dics_csd/" + n)) {
      std::printf("%d thread(s): ours %.3f s; MNE DICS not available\n", threads, seconds);
      continue;
    }
    // Filter making and filter use are added, as our scan is compared with both. With 1 s for ours
    // against 3 s + 1 s the ratio is 0.25; below 1 means ours is faster.
    const double dics = mne.at("make_dics/" + n) + mne.at("apply_dics_csd/" + n);
    std::printf("%d thread(s): ours %.3f s, MNE make_dics + apply_dics_csd (40 frequencies) %.3f s, ratio %.2f\n",
                threads, seconds, dics, seconds / dics);
  }
  if (mne.count("sources")) std::printf("MNE sources: %.0f, sensors %.0f\n", mne.at("sources"), mne.at("sensors"));
  // With a single core both arguments are 1, the map has one entry and nothing is compared.
  // Otherwise the sorted map puts 1 thread first and the larger count last.
  if (hashes.size() == 2)
    std::printf("1 thread and %d threads bitwise equal: %s\n", cores(),
                hashes.begin()->second == hashes.rbegin()->second ? "yes" : "NO");
  benchmark::Shutdown();
  return 0;
}
