// The radiator scan on the 10 mm grid (2,392 voxels, as MNE's pos=10 volume grid of the shared
// fixture), n = 9 (289 hemisphere directions), 36 sensors per beam, 144 sensors, 20 samples in
// real time: beam building and the engine's scan on 1 thread and on all cores (at most 8),
// beside a NumPy restatement of the same arithmetic on the same lead fields and data in the same
// run; prints times, bytes, ratios, whether both agree on the image and whether the two thread
// counts give the same bits.
#include "bench/PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_radiator/MEGVlmScnRadiator.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"
#include "source/solver_core/radiator/MDataInvRadiator.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

// Times the two stages of a radiator scan, building the beams and scanning with the engine, and
// checks the result against NumPy. One shared Scan object holds synthetic lead fields and data,
// the beam benchmark fills its pipe with beams, and the scan benchmark then runs an engine on that
// same pipe, so the beam runs have to come first. Times, image sums and bit hashes go into maps
// keyed by thread count. After the benchmarks main runs the Python peer and prints the comparisons
// from those maps.
constexpr int64_t kSensors = 144;
constexpr int64_t kVoxels = 2392;
constexpr int64_t kSamples = 20;
constexpr int64_t kDivisions = 9;
constexpr int64_t kBeamSensors = 36;

// hardware_concurrency may return 0 when the count is unknown, so the lower bound gives 1; a
// 32-core machine gives 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// The same formulas as the peer script's.
double leadField(int64_t v, int64_t j, int64_t k) {
  return std::sin(0.37 * static_cast<double>(v) + 1.3 * static_cast<double>(j) + 2.1 * static_cast<double>(k)) +
         0.5 * std::cos(0.011 * static_cast<double>(v * (k + 1)) + 0.7 * static_cast<double>(j));
}
// Any change here or in leadField has to be made in the script of peer() too, or the image sums
// stop agreeing.
double sample(int64_t j, int64_t t) { return std::cos(0.5 * static_cast<double>(j) + 0.9 * static_cast<double>(t)) + 0.1; }

// Owns the whole input of the scan. pipe is given pointers to data and fwd, so it is declared
// after them and is destroyed before them.
struct Scan {
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGWaveRadiatorSrcPrcsqv pipe;
  bool ok = false;

  // Each early return leaves ok false, which the benchmarks test before they use the pipe. The
  // grid is a single row of voxels, 2392 by 1 by 1 with endX at 23920; the lead fields come from
  // the formula by voxel index, not from positions.
  Scan() {
    CGrid3D grid;
    grid.width = kVoxels;
    grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.step * kVoxels;
    grid.endY = grid.endZ = grid.step;
    if (!fwd.initFwdPosGrd(&grid)) return;
    fwd.fwChnl = new CForwardChnlqv;
    fwd.fwChnl->records = new CForwardC0SnsCoilsqv[kSensors];
    fwd.fwChnl->numChnl = fwd.fwChnl->numMea = kSensors;
    fwd.numSns = kSensors;
    if (!fwd.initVoxSnsLfx(kVoxels, kSensors, 3)) return;
    for (int64_t v = 0; v < kVoxels; ++v) {
      for (int64_t j = 0; j < kSensors; ++j) {
        // Both IDs equal the channel index j, so lead field j belongs to the channel that is
        // filled with sample(j, t) below.
        CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
        r.chnlID = r.snsID = static_cast<int>(j);
        for (int k = 0; k < 3; ++k) r.lf[k] = leadField(v, j, k);
      }
    }
    if (!data.initMEGData(1, kSensors, kSamples)) return;
    data.getMEGRecordInfoqv()->sampleRate = 1000.0;  // a recording's rate; the scan's arithmetic does not use it
    CMDTrialqv* trial = data.getTrialqv(0);
    for (int64_t j = 0; j < kSensors; ++j) {
      double* x = trial->getChannel(static_cast<int>(j))->getDataWave();
      for (int64_t t = 0; t < kSamples; ++t) x[t] = sample(j, t);
    }
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    pipe.getInvTime(true);
    // The window's end is the index of its last sample, 19 for 20 samples.
    pipe.windowEnd[0] = kSamples - 1;
    pipe.dirDivisions = kDivisions;
    pipe.beamSensors = kBeamSensors;
    pipe.autoConfirm = 1;
    pipe.checkSamSettings();
    ok = pipe.updateMEGData() && pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr);
  }

  // The image's checksum (sum of its values) and its bits' hash; the trial lets it go.
  std::pair<double, uint64_t> takeImage() {
    // Returns a zero sum and hash when the trial holds no image.
    CFaceVolumSourceImageqv* face = pipe.mdTrial->getVolumeSrcFaceqv(false);
    if (face == nullptr || face->getTotalSamFiles() < 1) return {0.0, 0};
    const CVolumSourcImagqv* image = face->samFiles[0];
    const int64_t p = image->getDataPts4Voxel(), n = image->getTimeSliceTotal() * image->getSizeWHD() * p;
    double sum = 0.0;
    // Of the p values of each voxel and sample only the first 12 are summed. They match the peer's
    // total: four best values plus four means counted twice.
    for (int64_t i = 0; i < n; ++i)
      if (i % p < 12) sum += image->getTimeVoxelPt()[i];
    // The hash covers the raw bytes of all p values, not only the 12 summed. It depends on their
    // order and wraps modulo 2^64; it also tells 0.0 from -0.0, which a sum cannot.
    uint64_t h = 1469598103934665603ull;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(image->getTimeVoxelPt());
    for (size_t i = 0; i < static_cast<size_t>(n) * sizeof(double); ++i) h = (h ^ b[i]) * 1099511628211ull;
    // This comes last because image points into the trial's source data.
    pipe.mdTrial->_cleanTriallSourceData();
    return {sum, h};
  }
};

// Built on first use and kept until the program ends, so both benchmarks and all thread counts
// work on the same input and the beams stay available to the scan.
Scan& scan() {
  static Scan s;
  return s;
}

// Keyed by thread count. On a one-core machine both arguments are 1 and the runs share one entry.
std::map<int, double> beamSeconds, scanSeconds, checksums;
std::map<int, uint64_t> hashes;

void BM_RadiatorBeams(benchmark::State& state) {
  Scan& s = scan();
  if (!s.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    s.pipe.beamThreads = threads;
    const auto start = std::chrono::steady_clock::now();
    if (!s.pipe.fwdVoxSnsLf2InvsVoxSnsLf()) state.SkipWithError("beams failed");
    beamSeconds[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
}

// Does not build beams itself: it needs those that BM_RadiatorBeams left in the pipe, and gives up
// if the radiator count is below 1.
void BM_RadiatorScanRealTime(benchmark::State& state) {
  Scan& s = scan();
  if (!s.ok || s.pipe.getRadiatorCount() < 1) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The pipe is prepared again for each run, in this order and outside the timed part; the first
    // step that fails stops the rest.
    if (!s.pipe.checkdata4srcscan(1) || !s.pipe._60aInitSrcSnsLfd4MomBcmp() || !s.pipe._60bInitWavMtx4MomBcmp() ||
        !s.pipe.checkPatternMatchParam()) {
      state.SkipWithError("set-up failed");
      return;
    }
    // A new engine for each run keeps no state from the other thread count. It is gone before
    // takeImage, which reads the image from the trial.
    CMEGVlmScnRadiatorqv engine;
    engine.setSettings(&s.pipe);
    engine.m_nThreads = threads;
    const auto start = std::chrono::steady_clock::now();
    if (!engine.gridSrcScanPrepared() || !engine.gridSrcScan01AllTrials()) state.SkipWithError("scan failed");
    scanSeconds[threads] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const auto [sum, hash] = s.takeImage();
  checksums[threads] = sum;
  hashes[threads] = hash;
}

// Restates beams and scan in NumPy. For each direction the K sensors with the largest absolute
// projection are kept, and the stable sort gives ties to the lower sensor index. Beam and data are
// scaled to unit root mean square, then four statistics are taken per direction and sample. One is
// t = r * sqrt((K - 2) / (1 - r * r)): r = 0.5 with K = 36 gives about 3.37. Negative statistics
// count as 0 in both the maximum and the mean.
std::map<std::string, double> peer() {
  // The directions are normalised grid points whose first non-zero component is positive, without
  // repeats: (0.5, 0, 0) and (1, 0, 0) give one direction, and (-1, 0, 0) is dropped as the
  // opposite of it. Counting the int32 picks twice makes 16 bytes per pick, so 2392 * 289 * 36
  // picks take about 379.7 MB.
  const std::string script =
      "import time, numpy as np\n"
      "V, S, T, n, K = " + std::to_string(kVoxels) + ", " + std::to_string(kSensors) + ", " +
      std::to_string(kSamples) + ", " + std::to_string(kDivisions) + ", " + std::to_string(kBeamSensors) + "\n"
      "v = np.arange(V)[:, None, None]; j = np.arange(S)[None, :, None]; k = np.arange(3)[None, None, :]\n"
      "L = np.sin(0.37 * v + 1.3 * j + 2.1 * k) + 0.5 * np.cos(0.011 * (v * (k + 1)) + 0.7 * j)\n"
      "B = np.cos(0.5 * np.arange(S)[:, None] + 0.9 * np.arange(T)[None, :]) + 0.1\n"
      "vals = -1.0 + 2.0 * np.arange(n) / (n - 1); D = []\n"
      "for a in vals:\n"
      "  for b in vals:\n"
      "    for c in vals:\n"
      "      d = np.array([a, b, c]); m = np.linalg.norm(d)\n"
      "      if m < 1e-12: continue\n"
      "      d = d / m; lead = d[0] if abs(d[0]) > 1e-12 else (d[1] if abs(d[1]) > 1e-12 else d[2])\n"
      "      if lead < 0 or any(np.all(np.abs(e - d) < 1e-12) for e in D): continue\n"
      "      D.append(d)\n"
      "D = np.array(D); nD = len(D)\n"
      "t0 = time.perf_counter()\n"
      "picks = np.empty((V, nD, K), np.int32); lfb = np.empty((V, nD, K))\n"
      "for x in range(V):\n"
      "  P = L[x, :, 0][None, :] * D[:, 0, None] + L[x, :, 1][None, :] * D[:, 1, None] + L[x, :, 2][None, :] * D[:, 2, None]\n"
      "  o = np.argsort(-np.abs(P), axis=1, kind='stable')[:, :K]\n"
      "  picks[x] = o; lfb[x] = np.take_along_axis(P, o, 1)\n"
      "print('beams', time.perf_counter() - t0)\n"
      "print('beambytes', picks.nbytes * 2 + lfb.nbytes)\n"
      "t0 = time.perf_counter(); total = 0.0\n"
      "for x in range(V):\n"
      "  c = lfb[x]; c = c / np.sqrt(np.mean(c * c, 1, keepdims=True))\n"
      "  c = c[:, :, None]\n"
      "  m = B[picks[x]]\n"
      "  m = m / np.sqrt(np.mean(m * m, 1, keepdims=True))\n"
      "  mb = m.mean(1, keepdims=True); mc = c.mean(1, keepdims=True)\n"
      "  Pw = (m * m).sum(1); R = ((m - c) ** 2).sum(1)\n"
      "  bb = m - mb; cc = c - mc\n"
      "  sbb = (bb * bb).sum(1); scc = (cc * cc).sum(1); sbc = (bb * cc).sum(1)\n"
      "  r = sbc / np.sqrt(scc * sbb)\n"
      "  t = r * np.sqrt((K - 2) / (1 - r * r))\n"
      "  A = (sbc - R) / K; A = np.sign(A) * np.sqrt(np.abs(A))\n"
      "  Q = Pw / R\n"
      "  rm = np.sqrt(((c / m) ** 2).sum(1) / K)\n"
      "  st = np.stack([A, Q, t, rm], 2)\n"
      "  best = np.maximum(st.max(0), 0.0); mean = np.maximum(st, 0.0).sum(0) / nD\n"
      "  total += best.sum() + 2 * mean.sum()\n"
      "print('scan', time.perf_counter() - t0)\n"
      "print('checksum', total)\n";
  std::string output;
  // An empty map makes main print its own times without a ratio.
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// Registration order is run order, so the beams exist before the scans start. One iteration per
// thread count means that each time is a single measurement.
BENCHMARK(BM_RadiatorBeams)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RadiatorScanRealTime)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const double beamBytes = CMEGWaveRadiatorSrcPrcs02Inv::beamBytes(kVoxels, kDivisions, kBeamSensors);
  std::printf("radiator scan: %lld voxels, %lld sensors, n = %lld (%zu directions), %lld sensors per beam, %lld samples\n",
              static_cast<long long>(kVoxels), static_cast<long long>(kSensors), static_cast<long long>(kDivisions),
              CMDataInvRadiator::radiatorDirections(kDivisions).size(), static_cast<long long>(kBeamSensors),
              static_cast<long long>(kSamples));
  benchmark::RunSpecifiedBenchmarks();
  // Runs after the benchmarks, so Python does not compete with them for the cores.
  const std::map<std::string, double> np = peer();
  // 18 doubles per voxel and sample: 2392 * 18 * 20 * 8 bytes, about 6.6 MB.
  const double imageBytes = static_cast<double>(kVoxels) * 18.0 * kSamples * sizeof(double);
  std::printf("bytes: beams %.1f MB, image %.1f MB", beamBytes / 1048576.0, imageBytes / 1048576.0);
  if (np.count("beambytes")) std::printf("; NumPy picks and values %.1f MB", np.at("beambytes") / 1048576.0);
  std::printf("\n");
  // A ratio below 1 means that our code was faster than NumPy.
  for (const auto& [threads, seconds] : beamSeconds) {
    if (np.count("beams"))
      std::printf("beams, %d thread(s): ours %.3f s, NumPy %.3f s, ratio %.2f\n", threads, seconds, np.at("beams"),
                  seconds / np.at("beams"));
    else
      std::printf("beams, %d thread(s): ours %.3f s; NumPy not available\n", threads, seconds);
  }
  for (const auto& [threads, seconds] : scanSeconds) {
    if (np.count("scan"))
      std::printf("scan, %d thread(s): ours %.3f s, NumPy %.3f s, ratio %.2f\n", threads, seconds, np.at("scan"),
                  seconds / np.at("scan"));
    else
      std::printf("scan, %d thread(s): ours %.3f s; NumPy not available\n", threads, seconds);
  }
  if (np.count("checksum") && !checksums.empty()) {
    // The map is ordered by thread count, so begin() is the run with the fewest threads, normally
    // 1.
    const double ours = checksums.begin()->second, ref = np.at("checksum");
    std::printf("image sum: ours %.12g, NumPy %.12g, relative difference %.2g\n", ours, ref,
                std::fabs(ours - ref) / std::fabs(ref));
  }
  // Two entries exist only when cores() is above 1 and both scans got as far as storing a hash.
  if (hashes.size() == 2)
    std::printf("1 thread and %d threads bitwise equal: %s\n", cores(),
                hashes.begin()->second == hashes.rbegin()->second ? "yes" : "NO");
  benchmark::Shutdown();
  return 0;
}
