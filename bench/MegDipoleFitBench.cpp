// The MEG dipole fit of 20 samples on the 151 gradiometers of the CTF test recording, beside
// mne.fit_dipole on the same data in the same run (bench/MegDipoleFitPeer.py). Goal: at most
// 0.15 s for the 20 samples and at least 10 times faster than the peer.
//
// Ours: a fresh fit object (so the start grid is built in every run) fitting the noisy samples
// of the fit goldens, one thread; the figure is the median of the runs. The peer's figure is
// its fit_dipole call, which also builds its own start grid.
#include "PythonPeer.h"
#include "outside/meg_dipole_fit/MegDipoleFit.h"
#include "outside/meg_dipole_fit/tests/CtfGoldenChannels.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace fit {
#include "outside/meg_dipole_fit/tests/data/MegDipoleFitGoldens.inc"
}

namespace {

constexpr int kRuns = 9;

}  // namespace

int main() {
  const auto coils = ctfGoldenChannels();
  std::vector<double> times;
  double gof = 0.0;
  int evaluations = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto t = std::chrono::steady_clock::now();
    CMegDipoleFit engine;
    engine.setChannels(coils);
    engine.setSphereCentre(fit::kFitCentre);
    std::vector<MegFitResult> out;
    CString message;
    if (!engine.fitSamples(fit::kNoisyData, fit::kFitSamples, out, message)) {
      std::printf("fit failed: %s\n", message.toUtf8().c_str());
      return 1;
    }
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    gof = out.front().gof, evaluations = 0;
    for (const MegFitResult& r : out) evaluations += r.evaluations;
  }
  std::sort(times.begin(), times.end());
  const double ours = times[kRuns / 2];

  std::string output;
  const std::string script = "import runpy, sys; sys.argv = ['" SORAVEX_BENCH_DIR "/MegDipoleFitPeer.py']; runpy.run_path('" +
                             std::string(SORAVEX_BENCH_DIR) + "/MegDipoleFitPeer.py', run_name='__main__')";
  const bool ran = bench::runPython(script, output);
  const auto peer = bench::namedSeconds(output);

  std::printf("MEG fit, %d samples, %d channels, one thread (median of %d runs)\n", fit::kFitSamples, fit::kFitChannels,
              kRuns);
  std::printf("ours        %8.4f s  (%d evaluations, first GOF %.4f)\n", ours, evaluations, gof);
  const auto it = peer.find("fit_dipole");
  if (!ran || it == peer.end()) {
    std::printf("fit_dipole  not run (%s)\n", output.empty() ? "the peer could not be run" : output.c_str());
    std::printf("goal 0.15 s: %s\n", ours <= 0.15 ? "met" : "NOT met");
    return 0;
  }
  const double ratio = it->second / ours;
  std::printf("fit_dipole  %8.4f s\nratio       %8.1fx\n", it->second, ratio);
  std::printf("goal at most 0.15 s and 10x: %s\n", ours <= 0.15 && ratio >= 10.0 ? "met" : "NOT met");
  return 0;
}
