// Infomax on 64 channels x 75,000 samples (block 158) and SOBI with 40 lags, beside MNE's
// infomax(extended=False) with the same settings and a NumPy SOBI of the same steps, timed in one
// run on one thread. Both Infomax sides train on the same sphered mixture of Laplace sources
// (written to a temporary file for the peer) until their stop rule or 512 steps; prints seconds
// per step and for the whole training, the steps, and the ratios ours / peer. MNE's steps differ
// from ours in how often a too large rate restarts the training, so the whole training to the
// stop rule is the fair figure; steps are counted after the last restart on both sides.
// SORAVEX_ICA_STEPS caps MNE's steps (quick runs).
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
#include <unistd.h>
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
import math, os, sys, time
os.environ['OMP_NUM_THREADS'] = '1'
os.environ['OPENBLAS_NUM_THREADS'] = '1'
import numpy as np
import mne
steps = int(os.environ.get('SORAVEX_ICA_STEPS', '512'))
n, N = 64, 75000
z = np.fromfile(os.environ['SORAVEX_ICA_DATA'], dtype='<f8').reshape(N, n)
import logging
# infomax returns max_iter when its stop rule ends it early; its log names every step, so the
# steps of the last training (after the last restart) are counted from there, as ours are.
class Steps(logging.Handler):
    last, restarts = 0, 0
    def emit(self, record):
        text = record.getMessage()
        if text.startswith('step '):
            Steps.last = int(text.split()[1])
        elif 're-starting' in text:
            Steps.restarts += 1
for h in list(mne.utils.logger.handlers):
    mne.utils.logger.removeHandler(h)  # the log goes to the counter only, not to our output
mne.utils.logger.addHandler(Steps())
mne.utils.logger.setLevel(logging.INFO)
t0 = time.perf_counter()
w, it = mne.preprocessing.infomax(z, extended=False, l_rate=0.015 / math.log(n), block=int(math.sqrt(N / 3.0)),
                                  w_change=1e-6, max_iter=steps, blowup=1e9, blowup_fac=0.8, n_small_angle=None,
                                  random_state=0, return_n_iter=True, verbose=True)
total = time.perf_counter() - t0
print('infomax_total', total)
print('infomax_steps', Steps.last)
print('infomax_restarts', Steps.restarts)
rng = np.random.default_rng(7)
x = rng.laplace(size=(n, N))
x = (rng.uniform(-1, 1, (n, n)) + 3 * np.eye(n)) @ x
x -= x.mean(axis=1, keepdims=True)
d, v = np.linalg.eigh(x @ x.T / (N - 1))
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
  // Laplace sources of the engine's own generator, mixed by U(-1, 1) + 3 I and sphered as the
  // engine spheres its input (2 V D^-1/2 V^T): the data both sides train on.
  std::vector<double> z(static_cast<size_t>(kChannels) * kSamples);
  icalinalg::R250 gen(5);
  for (double& v : z) v = std::log((gen.next() + 0.5) / 2147483648.0) - std::log((gen.next() + 0.5) / 2147483648.0);
  std::vector<double> mixingMatrix(static_cast<size_t>(kChannels) * kChannels);
  for (int i = 0; i < kChannels; ++i)
    for (int j = 0; j < kChannels; ++j)
      mixingMatrix[i * kChannels + j] = 2.0 * (gen.next() / 4294967296.0) - 1.0 + (i == j ? 3.0 : 0.0);
  std::vector<double> x(z.size());
  // x (samples x channels) = sources (samples x channels) M^T.
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, kSamples, kChannels, kChannels, 1.0, z.data(), kChannels,
              mixingMatrix.data(), kChannels, 0.0, x.data(), kChannels);
  icalinalg::removeMeansSampleMajor(kChannels, kSamples, x.data());
  icalinalg::Matrix sphere;
  if (icalinalg::symmetricSphere(kChannels, icalinalg::covarianceSampleMajor(kChannels, kSamples, x.data()), 2.0,
                                 sphere) != icalinalg::Status::ok) {
    std::printf("sphering failed\n");
    return 1;
  }
  std::vector<double> sphered(x.size());
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, kSamples, kChannels, kChannels, 1.0, x.data(), kChannels,
              sphere.data(), kChannels, 0.0, sphered.data(), kChannels);
  char path[] = "/tmp/soravex-ica-bench-XXXXXX";
  const int fd = mkstemp(path);
  bool written = false;
  if (fd >= 0) {
    FILE* f = fdopen(fd, "wb");
    written = f && std::fwrite(sphered.data(), sizeof(double), sphered.size(), f) == sphered.size();
    if (f) std::fclose(f);
  }
  setenv("SORAVEX_ICA_DATA", path, 1);
  std::string out;
  const bool peer = written && bench::runPython(kPeer, out);
  std::remove(path);
  auto peerTimes = bench::namedSeconds(out);

  CIcaInfomax engine;
  std::vector<double> w, bias;
  const auto t0 = std::chrono::steady_clock::now();
  engine.trainWeights(kChannels, kSamples, sphered.data(), w, bias);
  const double oursTotal = seconds(t0);
  const int oursSteps = std::max(1, engine.trainingSteps());
  const double ours = oursTotal / oursSteps;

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

  std::printf("Infomax 64 x 75,000: %.4f s per step, %.2f s for %d steps\n", ours, oursTotal, oursSteps);
  std::printf("SOBI 64 x 75,000, 40 lags: %.3f s (%d sweeps, %s)\n", sobi, bss.sweeps(), separated ? "ok" : "failed");
  if (!peer) {
    std::printf("peer: /usr/bin/python3 with MNE could not be run\n");
    return 0;
  }
  const double peerSteps = std::max(1.0, peerTimes["infomax_steps"]);
  const double peerStep = peerTimes["infomax_total"] / peerSteps;
  std::printf("MNE infomax: %.4f s per step, %.2f s for %.0f steps (%.0f restarts before)\n", peerStep,
              peerTimes["infomax_total"], peerSteps, peerTimes["infomax_restarts"]);
  std::printf("ratio ours / MNE: per step %.3f, whole training %.3f\n", ours / peerStep,
              oursTotal / peerTimes["infomax_total"]);
  std::printf("NumPy lag covariances alone: %.3f s; ratio our whole SOBI / NumPy lags %.3f\n", peerTimes["sobi_lags"],
              sobi / peerTimes["sobi_lags"]);
  return 0;
}
