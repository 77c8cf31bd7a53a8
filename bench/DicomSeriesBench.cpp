// A 256-slice DICOM series of 256^2 signed 16-bit images read into its stacked image (every
// header parsed, the series grouped and ordered, the pixels loaded and stacked), beside pydicom
// reading the same files (dcmread + pixel_array) and NumPy stacking them
// (bench/DicomSeriesPeer.py, run in the same process). Goal: at least twice as fast (< 200 ms).
#include "bench/PythonPeer.h"

#include "readers/dicom/DicomSeries.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string folder;
double oursBest = 1e9;

std::string peerScript(const std::string& mode) {
  std::ifstream in(SORAVEX_BENCH_DIR "/DicomSeriesPeer.py");
  std::stringstream s;
  s << in.rdbuf();
  std::string script = s.str();
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"@FOLDER@", folder}, {"@MODE@", mode}})
    for (size_t at; (at = script.find(from)) != std::string::npos;) script.replace(at, from.size(), to);
  return script;
}

void BM_SeriesImage(benchmark::State& state) {
  for (auto _ : state) {
    DicomSeriesImage image;
    std::string why;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = readDicomSeriesImage(folder + "/IM0000", image, &why);
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
      state.SkipWithError(why.c_str());
      return;
    }
    oursBest = std::min(oursBest, t);
    benchmark::DoNotOptimize(image.buffer.data());
  }
}

}  // namespace

BENCHMARK(BM_SeriesImage)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  folder = (std::filesystem::temp_directory_path() / "soravex-dicom-series-bench").string();
  std::string out;
  if (!std::filesystem::exists(folder + "/IM0255") && !bench::runPython(peerScript("write"), out)) {
    std::printf("pydicom could not write the series\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  double peer = 0;
  if (bench::runPython(peerScript("read"), out)) peer = bench::namedSeconds(out)["pydicom"];
  std::printf("256-slice series of 256^2 int16 to the stacked image: ours %.1f ms", oursBest * 1e3);
  if (peer > 0) std::printf(", pydicom + np.stack %.1f ms (pydicom/ours %.2f)\n", peer * 1e3, peer / oursBest);
  else std::printf(", pydicom did not run\n");
  benchmark::Shutdown();
  return 0;
}
