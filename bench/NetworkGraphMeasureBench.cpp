// The graph measures of a network image's current slice (N = 1000 voxels, density 0.1, read as
// directed and as undirected) beside the NumPy restatement and networkx in the same run
// (bench/NetworkGraphMeasurePeer.py); prints the times and the ratios.
#include "bench/PythonPeer.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A 10 x 10 x 10 grid, one slice of values uniform in [-1, 1): |value| >= 0.9 keeps one in ten.
std::unique_ptr<CVolumSourcCoherencImagqv> randomNetwork() {
  auto image = std::make_unique<CVolumSourcCoherencImagqv>();
  // Comes before the slice is written: 10 x 10 x 10 voxels give the 1000 rows and 1000 columns
  // filled below.
  image->checkInit(1, 10, 10, 10, false);
  image->setTimeSliceData(0);
  image->setSAMstep(1);
  image->netThreshold[0] = 0.9;
  // A fixed non-zero seed gives the same network on each call, so the directed and undirected
  // readings are timed on identical values.
  uint64_t s = 88172645463325252ull;
  for (int64_t i = 0; i < 1000; ++i)
    for (int64_t j = 0; j < 1000; ++j) {
      s ^= s << 13, s ^= s >> 7, s ^= s << 17;
      // The top 53 bits become a number in [0, 1), then [-1, 1): 0.97 maps to 0.94 and passes the
      // threshold, 0.5 maps to 0 and does not.
      image->netTimVxlData[0][i][j] = static_cast<double>(s >> 11) * 0x1p-53 * 2.0 - 1.0;
    }
  return image;
}

// Fastest call in seconds, keyed by the directed flag (1 or 0), filled by the benchmark and read
// by main.
std::map<int, double> oursBest;

void BM_GraphMeasures(benchmark::State& state) {
  const auto image = randomNetwork();
  const int directed = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CString text = image->getGraphTheoryVvalueEpathDnc(1, directed, 0);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The count test keeps a missing entry from being read as 0, which would win every later
    // minimum. Calls of 12, 10 and 11 ms leave 10 ms.
    oursBest[directed] = oursBest.count(directed) ? std::min(oursBest[directed], t) : t;
    benchmark::DoNotOptimize(text);
  }
}

// Passes the script's text to Python. A file that cannot be opened or a failed run gives an empty
// map, which report prints as "did not run".
std::map<std::string, double> peerSeconds() {
  std::ifstream in(SORAVEX_BENCH_DIR "/NetworkGraphMeasurePeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return {};
  return bench::namedSeconds(out);
}

// Looks up names such as "numpy_directed". The ratio is peer over ours, so 40 ms against 8 ms
// prints 5.0 and larger is better for us.
void report(const char* reading, double ours, const std::map<std::string, double>& peer, const std::string& key) {
  std::printf("graph measures, N = 1000, density 0.1, %s: ours %.1f ms", reading, ours * 1e3);
  for (const char* who : {"numpy", "networkx"}) {
    const auto it = peer.find(std::string(who) + "_" + key);
    if (it != peer.end())
      std::printf(", %s %.1f ms (ratio %s/ours %.1f)", who, it->second * 1e3, who, it->second / ours);
    else
      std::printf(", %s did not run", who);
  }
  std::printf("\n");
}

}  // namespace

BENCHMARK(BM_GraphMeasures)->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Must run before the reports, since it fills oursBest.
  benchmark::RunSpecifiedBenchmarks();
  const auto peer = peerSeconds();
  report("directed", oursBest[1], peer, "directed");
  report("undirected", oursBest[0], peer, "undirected");
  benchmark::Shutdown();
  return 0;
}
