// The LCMV wave maker on the 64-magnetometer fixture (5 free-orientation sources, 600 samples):
// covariance, unit-gain filters and the virtual waves, against MNE-Python's make_lcmv with
// apply_lcmv_raw on the same fixture in the same run, both on one thread; prints the times, the
// ratio and the largest deviation of our waves from MNE's.
#include "bench/PythonPeer.h"
#include "outside/virtual_sensor_maker_wave/LcmvWaveMaker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Loads the arrays that the text index names, in index order, from one binary file of doubles. The
// binary has no marks between arrays, so the rows and cols of each entry also fix where the next
// array begins; an entry dropped from the index would shift all later ones.
struct Fixture {
  int sensors = 0, sources = 0, samples = 0;
  std::vector<double> G, X, Y;
  bool ok = false;
  Fixture() {
    const std::string dir = SORAVEX_LCMV_DATA_DIR;
    std::ifstream index(dir + "/lcmv64.txt");
    std::ifstream data(dir + "/lcmv64.f64", std::ios::binary);
    std::string name;
    int rows = 0, cols = 0;
    while (index >> name >> rows >> cols) {
      std::vector<double> a(static_cast<size_t>(rows) * cols);
      // A short read leaves ok false, and main then stops before any benchmark runs.
      if (!data.read(reinterpret_cast<char*>(a.data()), static_cast<std::streamsize>(a.size() * sizeof(double))))
        return;
      // G has three columns per source, one for each orientation: 15 columns are 5 sources. The
      // commas make all the assignments part of the if.
      if (name == "G") G = a, sensors = rows, sources = cols / 3;
      if (name == "X") X = a, samples = cols;
      if (name == "Y") Y = a;
    }
    ok = sensors > 0 && sources > 0 && samples > 0 && !Y.empty();
  }
};

// Loaded at the first call, which is the check of ok in main, so file reading stays out of the
// timed loop.
Fixture& fixture() {
  static Fixture f;
  return f;
}

double oursSeconds = 0;
double deviation = 0;

void BM_LcmvWaves(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<double> waves;
  double best = 1e30;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // A new maker in each iteration, so that covariance and filters are computed again every time,
    // as the peer does inside its own timing.
    CLcmvWaveMakerqv maker;
    // apply needs the weights made just before it; the || skips it when making them failed.
    if (!maker.makeWeightsFromData(f.G, f.sensors, f.sources, f.X, f.samples) || !maker.apply(f.X, f.samples, waves))
      state.SkipWithError("LCMV failed");
    benchmark::DoNotOptimize(waves.data());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  oursSeconds = best;
  // Deviations are given relative to the largest absolute value in Y: with a largest wave of 2.0,
  // an error of 0.002 counts as 0.001. This runs after the loop on the waves of the last
  // iteration, outside the timing.
  double scale = 0;
  for (double y : f.Y) scale = std::max(scale, std::fabs(y));
  for (size_t i = 0; i < f.Y.size() && i < waves.size(); ++i)
    deviation = std::max(deviation, std::fabs(waves[i] - f.Y[i]) / scale);
}

// Returns the best of 20 peer runs in seconds, or -1 when Python fails or prints no time. main
// takes any value not above 0 as no peer.
double peer() {
  // The script finds X by position, not through the index: it skips 64 x 15 = 960 values of G and
  // takes the next 64 x 600 = 38,400, so G and X must stay the first two arrays in the file. The
  // 599 given to Covariance is the number of samples less one, the divisor np.cov uses. Sensor
  // positions come from the goldens script, so a change there changes the peer's forward model
  // too.
  const std::string script =
      "import sys, time, importlib.util, numpy as np, mne\n"
      "from threadpoolctl import threadpool_limits\n"
      "mne.set_log_level('ERROR')\n"
      "spec = importlib.util.spec_from_file_location('g', '" SORAVEX_SCRIPTS_DIR "/make_lcmv_wave_goldens.py')\n"
      "g = importlib.util.module_from_spec(spec); spec.loader.exec_module(g)\n"
      "locs = g.sensors(64)\n"
      "names = ['MAG%03d' % i for i in range(64)]\n"
      "info = mne.create_info(names, 600.0, 'mag')\n"
      "for ch, loc in zip(info['chs'], locs): ch['loc'][:] = loc\n"
      "info['dev_head_t'] = mne.transforms.Transform('meg', 'head', np.eye(4))\n"
      "rr = np.array([[0.03, 0.0, 0.07], [-0.03, 0.02, 0.06], [0.0, -0.04, 0.05], [0.02, 0.04, 0.03],"
      " [-0.02, -0.02, 0.09]])\n"
      "src = mne.setup_volume_source_space(pos=dict(rr=rr, nn=np.tile([0.0, 0.0, 1.0], (5, 1))))\n"
      "sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.04), head_radius=0.09)\n"
      "fwd = mne.make_forward_solution(info, mne.transforms.Transform('head', 'mri', np.eye(4)), src, sphere,"
      " meg=True, eeg=False)\n"
      "X = np.fromfile('" SORAVEX_LCMV_DATA_DIR "/lcmv64.f64', '<f8')[64 * 15:64 * 15 + 64 * 600].reshape(64, 600)\n"
      "raw = mne.io.RawArray(X, info)\n"
      "best = 1e30\n"
      "with threadpool_limits(limits=1):\n"
      "    for _ in range(20):\n"
      "        t = time.perf_counter()\n"
      "        cov = mne.Covariance(np.cov(X), names, [], [], 599)\n"
      "        filt = mne.beamformer.make_lcmv(info, fwd, cov, reg=0.05, noise_cov=None, weight_norm=None,"
      " reduce_rank=True, pick_ori='vector')\n"
      "        stc = mne.beamformer.apply_lcmv_raw(raw, filt)\n"
      "        best = min(best, time.perf_counter() - t)\n"
      "print('mne', best)\n";
  std::string output;
  if (!bench::runPython(script, output)) return -1;
  const auto seconds = bench::namedSeconds(output);
  auto it = seconds.find("mne");
  return it == seconds.end() ? -1 : it->second;
}

}  // namespace

BENCHMARK(BM_LcmvWaves)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // This has to come before the benchmark runs, which uses the fixture's sizes without testing ok
  // again.
  if (!fixture().ok) {
    std::printf("the LCMV fixture cannot be read\n");
    return 1;
  }
  std::printf("LCMV waves: %d sensors, %d sources x 3, %d samples, one thread\n", fixture().sensors,
              fixture().sources, fixture().samples);
  benchmark::RunSpecifiedBenchmarks();
  const double mne = peer();
  std::printf("largest deviation of our waves from apply_lcmv_raw: %.3g of the largest wave\n", deviation);
  if (mne <= 0)
    std::printf("ours %.3f ms; MNE not available\n", oursSeconds * 1e3);
  else
    std::printf("ours %.3f ms, MNE make_lcmv + apply_lcmv_raw %.3f ms, ratio %.3f (target < 1)\n", oursSeconds * 1e3,
                mne * 1e3, oursSeconds / mne);
  benchmark::Shutdown();
  return 0;
}
