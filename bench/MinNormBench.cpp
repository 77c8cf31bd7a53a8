// The whole-grid minimum-norm operator (343 sensors, 19,179 voxels of three components) and
// its dSPM estimates of 5,000 samples beside MNE-Python's make_inverse_operator and
// apply_inverse_raw of the same shapes in the same run, on 1 thread and on all cores (at most
// 8); prints the times, the ratios and whether the thread counts give the same bits.
// SORAVEX_SCAN_SAMPLES sets another sample count.
#include "bench/PythonPeer.h"
#include "outside/matrix_work/SFFMatrix.h"
#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

namespace {

// A single random problem, made once from a fixed seed, feeds every timed run, so the thread
// counts work on the same input. The benchmark function builds the operator inside the measured
// loop, then applies it after the loop, and leaves seconds in `ours` and output hashes in `hashes`
// under names such as "build/1". Main runs the benchmarks first, then the Python peer, and joins
// the two sets of times by stage name and thread count. The hashes tell whether the thread count
// changed a result.
constexpr int64_t kSensors = 343;
constexpr int64_t kVoxels = 19179;

// Unset, non-numeric, zero and negative settings fall back to 5000, because atoll gives 0 for text
// that is not a number.
int64_t samples() {
  const char* env = std::getenv("SORAVEX_SCAN_SAMPLES");
  const long long n = env ? std::atoll(env) : 5000;
  return n > 0 ? n : 5000;
}

// hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1; 12
// hardware threads give 8.
int cores() { return static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency()))); }

// Xorshift step that advances the caller's state, which must not be zero, since zero would stay
// zero. The top 53 bits scaled by 2^-53 lie in [0, 1), so the result lies in [-0.5, 0.5).
double next(uint64_t& s) {
  s ^= s << 13, s ^= s >> 7, s ^= s << 17;
  return static_cast<double>(s >> 11) * 0x1p-53 - 0.5;
}

// Hashes the raw bytes of the doubles, so a difference in the last bit shows, and even 0.0 and
// -0.0 count as different. Going through m[i] for each row makes no assumption that the rows
// adjoin in memory.
uint64_t hashOf(const CMMatrix2Dqv& m) {
  uint64_t h = 1469598103934665603ull;
  for (int64_t i = 0; i < m.m_nRows; ++i) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m[i]);
    for (size_t b = 0; b < static_cast<size_t>(m.m_nCols) * sizeof(double); ++b) h = (h ^ p[b]) * 1099511628211ull;
  }
  return h;
}

// Input shared by the runs. `ok` turns true only at the end of the constructor, so a store that
// could not be set up leaves it false and the matrices unfilled.
struct Problem {
  CMDataTimeInverseqv store;
  CMMatrix2Dqv noise;
  CMMatrix2Dqv data;
  bool ok = false;
  Problem() {
    if (!store.initSrcChbmLf(kVoxels, kSensors, 3)) return;
    // One seed runs through lead fields, noise mix and data in that order. The data are drawn
    // last, so another sample count leaves the lead fields and the covariance unchanged.
    uint64_t seed = 88172645463325252ull;
    for (int64_t v = 0; v < kVoxels; ++v) {
      CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
      for (int64_t j = 0; j < kSensors; ++j) {
        r->snsLf[j].chnlID = r->snsLf[j].snsID = j;
        for (int k = 0; k < 3; ++k) r->snsLf[j].lf[k] = next(seed);
      }
    }
    // A noise covariance of full rank: identity plus a random low-rank part.
    CMMatrix2Dqv mix(kSensors, 20);
    for (int64_t i = 0; i < kSensors; ++i)
      for (int64_t c = 0; c < 20; ++c) mix[i][c] = next(seed);
    noise = CMMatrix2Dqv(kSensors, kSensors);
    for (int64_t i = 0; i < kSensors; ++i)
      for (int64_t j = 0; j < kSensors; ++j) {
        double s = i == j ? 1.0 : 0.0;
        // Adds 0.1 * mix * mix^T, which cannot lower an eigenvalue of the identity, so the
        // covariance stays positive definite.
        for (int64_t c = 0; c < 20; ++c) s += 0.1 * mix[i][c] * mix[j][c];
        noise[i][j] = s;
      }
    const int64_t T = samples();
    data = CMMatrix2Dqv(kSensors, T);
    for (int64_t i = 0; i < kSensors; ++i)
      for (int64_t t = 0; t < T; ++t) data[i][t] = next(seed);
    ok = true;
  }
};

// Built on the first call and kept until the program ends.
Problem& problem() {
  static Problem p;
  return p;
}

std::map<std::string, double> ours;
std::map<std::string, uint64_t> hashes;

void BM_MinNormBuild(benchmark::State& state) {
  Problem& p = problem();
  if (!p.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  const int threads = static_cast<int>(state.range(0));
  // The thread count is a global setting; the former value is kept here and put back at the end,
  // so one run does not affect the next.
  const int before = CSFFMatrix06Multiply2D::setThreadCount(threads);
  CMEGVolumLocal02MNLSqv mn;
  mn.C = p.noise;
  // The peer is asked for dSPM as well, so both sides compute the same kind of estimate.
  mn.methodIndex = CMEGVolumLocal02MNL::kDspm;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (mn.b00buildGridOperator(p.store) != 1) state.SkipWithError("build failed");
    ours["build/" + std::to_string(threads)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Hashed outside the timed span, as is the output below.
  hashes["build/" + std::to_string(threads)] = hashOf(mn.kernel);
  CMMatrix2Dqv out;
  // The apply step uses the operator built in the loop, so it has to come after it. It has its own
  // clock because the benchmark's reported time covers the loop alone.
  const auto start = std::chrono::steady_clock::now();
  if (mn.applyOperator(p.data, &out) != 1) state.SkipWithError("apply failed");
  ours["apply/" + std::to_string(threads)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  hashes["apply/" + std::to_string(threads)] = hashOf(out);
  CSFFMatrix06Multiply2D::setThreadCount(before);
}

// MNE's free-orientation inverse (loose 1, no depth weighting) on 343 EEG channels of
// standard_1005, a sphere model and a 5 mm volume grid, and its dSPM of a raw recording.
std::map<std::string, double> peer(int64_t T) {
  // The printed names carry the thread limit, as in "apply_inverse_raw/8", and main looks them up
  // in that form. Summing stc.data makes sure the estimates are computed in full before the clock
  // is read.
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
      "print('sources', fwd['nsource'])\n"
      "for n in (1, " + std::to_string(cores()) + "):\n"
      "    with threadpool_limits(limits=n):\n"
      "        t = time.perf_counter()\n"
      "        inv = mne.minimum_norm.make_inverse_operator(raw.info, fwd, cov, loose=1.0, depth=None)\n"
      "        print('make_inverse_operator/%d' % n, time.perf_counter() - t)\n"
      "        t = time.perf_counter()\n"
      "        stc = mne.minimum_norm.apply_inverse_raw(raw, inv, 1.0 / 9.0, method='dSPM', pick_ori='vector')\n"
      "        stc.data.sum()\n"
      "        print('apply_inverse_raw/%d' % n, time.perf_counter() - t)\n"
      "        del stc, inv\n";
  std::string output;
  // An empty map makes main report the peer as not available and still print our times.
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

// One build per thread count is enough at this size. Real time is needed because CPU time of the
// main thread would miss the work of other threads.
BENCHMARK(BM_MinNormBuild)->Arg(1)->Arg(cores())->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int64_t T = samples();
  std::printf("minimum norm (dSPM): %lld sensors, %lld voxels x 3, %lld samples\n", static_cast<long long>(kSensors),
              static_cast<long long>(kVoxels), static_cast<long long>(T));
  // Makes the input before the first benchmark starts.
  problem();
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> mne = peer(T);
  const char* peers[][2] = {{"build", "make_inverse_operator"}, {"apply", "apply_inverse_raw"}};
  for (int threads : {1, cores()}) {
    for (const auto& pair : peers) {
      const std::string key = std::string(pair[0]) + "/" + std::to_string(threads);
      // A stage has no entry if a benchmark filter left it out or the set-up failed; find or count
      // must come before ours[key], which would insert a 0.
      if (!ours.count(key)) continue;
      auto it = mne.find(std::string(pair[1]) + "/" + std::to_string(threads));
      if (it == mne.end()) {
        std::printf("%d thread(s) %s: ours %.2f s; MNE %s not available\n", threads, pair[0], ours[key], pair[1]);
        continue;
      }
      // Ours over MNE: 2 s against 4 s prints 0.50, and below 1 means ours is faster.
      std::printf("%d thread(s) %s: ours %.2f s, MNE %s %.2f s, ratio %.2f (goal < 1)\n", threads, pair[0], ours[key],
                  pair[1], it->second, ours[key] / it->second);
    }
  }
  // The peer makes its own grid, so its source count is printed for comparison with kVoxels.
  if (mne.count("sources")) std::printf("MNE sources: %.0f\n", mne.at("sources"));
  for (const char* what : {"build", "apply"}) {
    const std::string a = std::string(what) + "/1", b = std::string(what) + "/" + std::to_string(cores());
    // With one core both names are the same key, so the answer is then "yes" by construction.
    if (hashes.count(a) && hashes.count(b))
      std::printf("%s: 1 thread and %d threads bitwise equal: %s\n", what, cores(), hashes[a] == hashes[b] ? "yes" : "NO");
  }
  benchmark::Shutdown();
  return 0;
}
