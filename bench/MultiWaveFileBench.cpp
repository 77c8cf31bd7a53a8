// A multiple-waves file of 64 waves x 600,000 samples saved through its temporary file and opened
// again into a new drawer, beside NumPy's tofile/fromfile of as many bytes in the same run. The
// file is disk-bound: the ratio should stay near 1.
#include "display/multi_wave/DrawWaveMC.h"
#include "display/multi_wave/WaveDataChnl.h"

#include "PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Times a save followed by a load of the same waves, with one path in the temporary directory
// serving both. The benchmark fills an epoch, lets one drawer write it and a fresh drawer read it
// into an empty epoch, and keeps the fastest round trip. The size of the written file then sets
// how much the NumPy peer writes and reads, so the file must be measured before it is removed.
std::string benchFile() { return (std::filesystem::temp_directory_path() / "soravex-multiwave-bench.mwd").string(); }

void BM_MultiWaveFile(benchmark::State& state) {
  const int waves = static_cast<int>(state.range(0));
  const INT64 samples = state.range(1);
  CWaveDataEpochqv epoch;
  std::vector<double> v(static_cast<size_t>(samples));
  for (int w = 0; w < waves; ++w) {
    // Each wave has its own offset and a slow ramp: sample 500,000 of wave 3 is 3.5.
    for (INT64 i = 0; i < samples; ++i) v[static_cast<size_t>(i)] = w + static_cast<double>(i) * 1e-6;
    auto* wave = new CWaveDataChnlqv;
    wave->channel = new CMDChannelqv;
    wave->channel->addData(samples, v.data());
    epoch.waves.push_back(wave);
  }
  CDrawWaveMCqv drawer;
  drawer.epoch = &epoch;
  const CString path(benchFile().c_str());
  double best = 1e300;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!drawer.saveFile(path)) state.SkipWithError("save failed");
    // Declared outside the inner block so that it outlives the drawer pointing to it.
    CWaveDataEpochqv read;
    {
      CDrawWaveMCqv back;
      back.epoch = &read;
      if (!back.openFile(path)) state.SkipWithError("open failed");
      // The clock is read before `back` is destroyed, so emptying the loaded set is left out of
      // this figure, though the benchmark's own time includes it.
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      benchmark::DoNotOptimize(read.waves.data());
    }  // the drawer empties the set it shows
  }
  const auto bytes = static_cast<long long>(std::filesystem::file_size(benchFile()));
  std::filesystem::remove(benchFile());
  // Detached first, so the drawer no longer points to the epoch when it is emptied here and when
  // the drawer itself is destroyed.
  drawer.epoch = nullptr;
  epoch.cleanWaveShowData();
  state.counters["file_MB"] = static_cast<double>(bytes) / 1048576.0;
  state.counters["ours_s"] = best;
  // The peer handles bytes / 8 doubles, so a file of 307,200,000 bytes means 38,400,000 values. It
  // repeats as often as our loop and also keeps its minimum, so best is compared with best.
  const std::string script =
      "import time, os, tempfile, numpy as np\n"
      "p = os.path.join(tempfile.gettempdir(), 'soravex-multiwave-peer.bin')\n"
      "x = np.arange(" + std::to_string(bytes / 8) + ", dtype=np.float64) * 1e-6\n"
      "best = 1e300\n"
      "for _ in range(" + std::to_string(state.iterations()) + "):\n"
      "    s = time.perf_counter()\n"
      "    x.tofile(p)\n"
      "    y = np.fromfile(p, dtype=np.float64)\n"
      "    best = min(best, time.perf_counter() - s)\n"
      "os.remove(p)\n"
      "print('numpy', best)\n";
  std::string text;
  if (bench::runPython(script, text)) {
    const auto peer = bench::namedSeconds(text);
    if (auto it = peer.find("numpy"); it != peer.end()) {
      state.counters["numpy_s"] = it->second;
      // Above 1 means our round trip took longer than NumPy's.
      state.counters["ours_over_numpy"] = best / it->second;
    }
  } else {
    std::fprintf(stderr, "NumPy is not available to /usr/bin/python3: no peer timing.\n");
  }
}

}  // namespace

// Real time counts the waits for the disk, which CPU time would leave out.
BENCHMARK(BM_MultiWaveFile)->Args({64, 600000})->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

BENCHMARK_MAIN();
