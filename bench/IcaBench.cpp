// Infomax on 64 channels x 75,000 samples (block 158) and SOBI with 40 lags on the same data,
// beside MNE's infomax(extended=False) with the same settings and a NumPy SOBI of the same
// steps, timed in one run on one thread; prints seconds per Infomax step, SOBI seconds and the
// ratios ours / peer. SORAVEX_ICA_STEPS sets MNE's steps (default 512, minutes); the times
// compared are per step.
#include "analysis/ica_process/IcaBss.h"
#include "analysis/ica_process_bin/IcaInfomax.h"
#include "analysis/ica_process_bin/IcaLinalg.h"
#include "bench/PythonPeer.h"

#include <cblas.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" void openblas_set_num_threads(int);

namespace {

constexpr int kChannels = 64;
constexpr int kSamples = 75000;

double seconds(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const char* kPeer = R"PY(
import math, os, time
os.environ['OMP_NUM_THREADS'] = '1'
os.environ['OPENBLAS_NUM_THREADS'] = '1'
import numpy as np
import mne
steps = int(os.environ.get('SORAVEX_ICA_STEPS', '512'))
rng = np.random.default_rng(7)
n, N = 64, 75000
x = rng.laplace(size=(n, N))
x = (rng.uniform(-1, 1, (n, n)) + 3 * np.eye(n)) @ x
x -= x.mean(axis=1, keepdims=True)
d, v = np.linalg.eigh(x @ x.T / (N - 1))
z = 2.0 * (v / np.sqrt(d)) @ v.T @ x
t0 = time.perf_counter()
w, it = mne.preprocessing.infomax(z.T, extended=False, l_rate=0.015 / math.log(n), block=int(math.sqrt(N / 3.0)),
                                  w_change=1e-6, max_iter=steps, blowup=1e9, blowup_fac=0.8, n_small_angle=None,
                                  random_state=0, return_n_iter=True, verbose=False)
print('infomax_step', (time.perf_counter() - t0) / it)
t0 = time.perf_counter()
zc = (v / np.sqrt(d)).T @ x
rs = []
for k in range(1, 41):
    p = zc[:, k:] @ zc[:, :N - k].T
    rs.append((p + p.T) / (2.0 * (N - k)))
print('sobi_lags', time.perf_counter() - t0)
)PY";

}  // namespace

int main() {
  openblas_set_num_threads(1);
  std::string out;
  const bool peer = bench::runPython(kPeer, out);
  auto peerTimes = bench::namedSeconds(out);

  std::vector<double> z(static_cast<size_t>(kChannels) * kSamples);
  icalinalg::R250 gen(5);
  for (double& v : z) v = std::log((gen.next() + 0.5) / 2147483648.0) - std::log((gen.next() + 0.5) / 2147483648.0);
  CIcaInfomax engine;
  std::vector<double> w, bias;
  // A whole training (at most 512 steps, or until the change rule stops it), per step.
  const auto t0 = std::chrono::steady_clock::now();
  engine.trainWeights(kChannels, kSamples, z.data(), w, bias);
  const double ours = seconds(t0) / std::max(1, engine.trainingSteps());

  std::vector<double*> rows(kChannels + 1, nullptr);
  std::vector<std::vector<double>> keep(kChannels, std::vector<double>(kSamples));
  for (int i = 0; i < kChannels; ++i) {
    // Sources with lag structure (AR(1), a different coefficient each), lightly mixed.
    const double a = 0.1 + 0.85 * i / (kChannels - 1);
    double prev = 0;
    for (int t = 0; t < kSamples; ++t) {
      prev = a * prev + z[static_cast<size_t>(t) * kChannels + i];
      keep[i][t] = prev;
    }
  }
  for (int i = 0; i < kChannels; ++i) {
    for (int t = 0; t < kSamples; ++t) keep[i][t] += 0.2 * keep[(i + 1) % kChannels][t];
    rows[i] = keep[i].data();
  }
  CIcaBss bss;
  const auto t1 = std::chrono::steady_clock::now();
  const int separated = bss.separate(40, kChannels, kSamples, rows.data());
  const double sobi = seconds(t1);

  std::printf("Infomax 64 x 75,000: %.4f s per step (%d steps)\n", ours, engine.trainingSteps());
  std::printf("SOBI 64 x 75,000, 40 lags: %.3f s (%d sweeps, %s)\n", sobi, bss.sweeps(), separated ? "ok" : "failed");
  if (!peer) {
    std::printf("peer: /usr/bin/python3 with MNE could not be run\n");
    return 0;
  }
  std::printf("MNE infomax: %.4f s per step; ratio ours / MNE %.3f\n", peerTimes["infomax_step"],
              ours / peerTimes["infomax_step"]);
  std::printf("NumPy lag covariances alone: %.3f s; ratio our whole SOBI / NumPy lags %.3f\n", peerTimes["sobi_lags"],
              sobi / peerTimes["sobi_lags"]);
  return 0;
}
