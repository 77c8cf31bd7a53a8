// The source-wave scan's two stages beside MNE-Python in the same run, on 1 thread and on all
// cores (at most 8): the trial's sensor transform (306 channels x 2000 samples at 1000 Hz, 30
// Morlet frequencies from 10 to 39 Hz, 7 cycles) against mne.time_frequency.tfr_array_morlet of
// the same shape, and the whole scan of one trial (6665 voxels of three components, 90 sensors,
// a 1000-sample window, 30 frequencies: transform, source spectra, computed fields and power
// values into a real-time image). Prints the times, the transform's ratio to MNE and whether
// both thread counts give the same bits.
#include "bench/PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_source_wave/MEGVlmScnSrcWavBeam.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 1000.0;
constexpr int64_t kFreqs = 30;
constexpr double kCycles = 7.0;

// hardware_concurrency() may return 0 when the count is unknown, so the result is kept between 1
// and 8: 0 gives 1, 12 gives 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// One xorshift step on the caller's state, which must not be zero because zero would stay zero.
// The top 53 bits scaled by 2^-53 give [0, 1), shifted to [-0.5, 0.5).
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// MNE's Morlet wavelets (10 .. 39 Hz) as halves from the centre, padded to the longest.
struct Bank {
  int64_t taps = 0;
  std::vector<std::vector<double>> re, im;
  // Row pointers into re and im, the form setFirKernel takes. They hold only while those vectors
  // keep their storage, and a copied Bank would still point into the source object.
  std::vector<double*> rp, ip;
  Bank() {
    std::vector<int64_t> halves;
    for (int64_t r = 0; r < kFreqs; ++r) {
      const double f = 10.0 + r, sigma = kCycles / (2.0 * M_PI * f);
      // Half length of five sigmas in samples: 10 Hz gives 557.04, so 558 taps, and 39 Hz gives
      // 142.83, so 143. The 1e-9 stops a product that rounding left just above a whole number from
      // gaining a tap.
      halves.push_back(static_cast<int64_t>(std::ceil(5.0 * sigma * kRate - 1e-9)));
      taps = std::max(taps, halves.back());
    }
    re.assign(kFreqs, std::vector<double>(static_cast<size_t>(taps), 0.0));
    im = re;
    for (int64_t r = 0; r < kFreqs; ++r) {
      const double f = 10.0 + r, sigma = kCycles / (2.0 * M_PI * f);
      double norm = 0.0;
      // Sums the squared Gaussian over both sides of the centre, although only one side is stored.
      // Dividing by the root of half this sum gives the full complex wavelet an energy of 2.
      for (int64_t m = -(halves[r] - 1); m < halves[r]; ++m) norm += std::exp(-(m / kRate) * (m / kRate) / (sigma * sigma));
      norm = std::sqrt(0.5 * norm);
      // Starts at the centre, where the real part is 1/norm and the imaginary part 0. The other
      // side follows by symmetry, cosine even and sine odd. Taps from halves[r] on stay zero, for
      // 39 Hz those from 143 to 557.
      for (int64_t m = 0; m < halves[r]; ++m) {
        const double t = m / kRate, g = std::exp(-t * t / (2.0 * sigma * sigma)) / norm;
        re[r][m] = g * std::cos(2.0 * M_PI * f * t);
        im[r][m] = g * std::sin(2.0 * M_PI * f * t);
      }
      rp.push_back(re[r].data());
      ip.push_back(im[r].data());
    }
  }
};

// A pipeline over nSns sensors of one trial of `samples` samples, nVox voxels on a row, every
// sensor picked, the window [w0, w1].
struct Scene {
  // Declared before pipe, which is given its address below, so the trial is destroyed after the
  // pipeline.
  CMDTrialqv trial;
  CSrcSnsSpctmPrcsqv pipe;
  bool ok = false;

  // Every early return leaves ok false, and the benchmarks check it before using the scene. The
  // fixed seed feeds first the samples and then the lead fields, so changing the order of the
  // draws changes the data.
  Scene(int64_t nSns, int64_t nVox, int64_t samples, int64_t w0, int64_t w1, const Bank& bank) {
    uint64_t seed = 88172645463325252ull;
    if (!trial.allocateChannels(static_cast<int>(nSns))) return;
    for (int64_t j = 0; j < nSns; ++j) {
      double* x = new double[static_cast<size_t>(samples)];
      for (int64_t t = 0; t < samples; ++t) x[t] = next(seed);
      if (trial.getChannel(static_cast<int>(j))->setSizeData(samples, x) != samples) return;
    }
    CMDataFwdSrcWaveqv* fwd = pipe.getFwd(true);
    CGrid3D grid;
    grid.width = nVox;
    grid.height = grid.depth = 1;
    grid.step = 6.0;
    grid.endX = grid.step * nVox;
    grid.endY = grid.endZ = grid.step;
    if (!fwd->initFwdPosGrd(&grid)) return;
    fwd->fwChnl = new CForwardChnlqv;
    fwd->fwChnl->records = new CForwardC0SnsCoilsqv[static_cast<size_t>(nSns)];
    fwd->fwChnl->numChnl = fwd->fwChnl->numMea = nSns;
    fwd->numSns = nSns;
    if (!fwd->initVoxSnsLfx(nVox, nSns, 3)) return;
    for (int64_t v = 0; v < nVox; ++v)
      for (int64_t j = 0; j < nSns; ++j) {
        // Channel and sensor numbers are both the plain index j, so lead field j belongs to trial
        // channel j.
        CFISnsLf& r = fwd->getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = j;
        for (int k = 0; k < 3; ++k) r.lf[k] = next(seed);
      }
    pipe.autoConfirm = 1;
    pipe.getInvSpctm(true)->m_nBeamMode = 0;
    pipe.windowStart = w0;
    pipe.windowEnd = w1;
    // Both window ends count: 500 to 1499 gives 1000 slices.
    pipe.srcTimeSlices = w1 - w0 + 1;
    pipe.mdTrial = &trial;
    // The steps run in this order and stop at the first that fails.
    ok = pipe.fwdVoxSnsLf2InvsVoxSnsLf() &&
         pipe.setFirKernel(kFreqs, bank.taps, bank.rp.data(), bank.ip.data(), bank.taps - 1) &&
         pipe.checkTrlData4SrcSpctmScn(&trial) && pipe.normTrlChnlFwd(&trial);
  }
};

// Built on first use. As it is complete before a static Scene that takes it, it is also destroyed
// after that scene, so the kernel pointers outlive the pipeline.
const Bank& bank() {
  static Bank b;
  return b;
}

// Keyed by stage and thread count, such as "tfr/1". A benchmark that was filtered out leaves no
// key, so main looks before it reads.
std::map<std::string, double> ours;
std::map<std::string, uint64_t> hashes;

uint64_t hashOf(const double* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n * sizeof(double); ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

void BM_SensorTransform(benchmark::State& state) {
  // Static, so both thread counts transform the same samples and set-up stays outside the timing.
  // One voxel is enough because this stage is about the sensors.
  static Scene s(306, 1, 2000, 0, 1999, bank());
  if (!s.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!s.pipe.prepareTrialSpectra(&s.trial, threads)) state.SkipWithError("transform failed");
    // The clock is read before hashing, so this time is the transform alone, while the time the
    // benchmark library reports also includes the hash.
    ours["tfr/" + std::to_string(threads)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hashes["tfr/" + std::to_string(threads)] = hashOf(s.pipe.tfrRe.data(), s.pipe.tfrRe.size());
  }
}

void BM_SourceWaveScan(benchmark::State& state) {
  static Scene s(90, 6665, 2000, 500, 1499, bank());
  if (!s.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  CMEGVlmScnSrcWavBeamqv engine;
  engine.setSettings(&s.pipe);
  engine.m_nThreads = threads;
  for (auto _ : state) {
    // A new image for each pass keeps one result from reaching the next. It is made before the
    // clock starts, so the stored time leaves it out.
    std::unique_ptr<CVolumSourcImagqv> image(s.pipe._91getSam4Default(-1, -1));
    if (!image) {
      state.SkipWithError("no image");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!engine.lfdSnsSpctmSrcScan2RealTime(&s.trial, image.get())) state.SkipWithError("scan failed");
    ours["scan/" + std::to_string(threads)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hashes["scan/" + std::to_string(threads)] =
        hashOf(image->getTimeVoxelPt(),
               static_cast<size_t>(image->getSizeWHD() * image->getDataPts4Voxel() * image->getTimeSliceTotal()));
  }
}

std::map<std::string, double> peer() {
  // The inner thread pools are held to one thread so that n_jobs alone sets the parallelism. The
  // printed keys match those in ours, and the imports stay outside the timer.
  const std::string script =
      "import time, numpy as np, mne\n"
      "from threadpoolctl import threadpool_limits\n"
      "mne.set_log_level('ERROR')\n"
      "x = np.random.default_rng(0).standard_normal((1, 306, 2000))\n"
      "freqs = 10.0 + np.arange(30)\n"
      "for k in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=1):\n"
      "        t = time.perf_counter()\n"
      "        mne.time_frequency.tfr_array_morlet(x, 1000.0, freqs, n_cycles=7.0, output='complex', n_jobs=k)\n"
      "        print('tfr/%d' % k, time.perf_counter() - t)\n";
  std::string output;
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// Real time is needed because the main thread's CPU time would miss work done on other threads.
BENCHMARK(BM_SensorTransform)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SourceWaveScan)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("source-wave scan: transform 306 x 2000 x 30; scan 6665 voxels x 3, 90 sensors, 1000 rows, 30 frequencies\n");
  benchmark::RunSpecifiedBenchmarks();
  // Runs after our benchmarks so that the two do not compete for cores. An empty map only drops
  // the comparison.
  const std::map<std::string, double> mne = peer();
  for (const int threads : {1, cores()}) {
    const std::string n = std::to_string(threads);
    if (ours.count("tfr/" + n)) {
      // A ratio below 1 means ours is faster: 0.5 s against 2 s prints 0.25.
      if (mne.count("tfr/" + n))
        std::printf("%d thread(s): transform ours %.3f s, MNE tfr_array_morlet %.3f s, ratio %.2f\n", threads,
                    ours["tfr/" + n], mne.at("tfr/" + n), ours["tfr/" + n] / mne.at("tfr/" + n));
      else
        std::printf("%d thread(s): transform ours %.3f s; MNE not available\n", threads, ours["tfr/" + n]);
    }
    if (ours.count("scan/" + n)) std::printf("%d thread(s): whole scan of one trial %.3f s\n", threads, ours["scan/" + n]);
  }
  for (const char* stage : {"tfr", "scan"}) {
    const std::string a = std::string(stage) + "/1", b = std::string(stage) + "/" + std::to_string(cores());
    // Compared only when both runs left a hash.
    if (hashes.count(a) && hashes.count(b))
      std::printf("%s: 1 thread and %d threads bitwise equal: %s\n", stage, cores(), hashes[a] == hashes[b] ? "yes" : "NO");
  }
  benchmark::Shutdown();
  return 0;
}
