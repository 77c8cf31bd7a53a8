// Volume source image operations beside NumPy in the same run: the peak search of an image of
// three values per voxel on the default 26 x 16 x 33 grid (12,000 slices, 3.7 GiB, by default;
// SORAVEX_VSI_OPS_SLICES sets the slices), one thread, against NumPy's maximum over slices with
// the latest slice of each maximum plus the same greedy selection; and an axis exchange, a
// mirroring and a copy of a 1 GiB image (SORAVEX_VSI_OPS_GRID_MIB) against NumPy's swapaxes,
// flip and copy made contiguous, each the best of a few runs.
#include "source/volume_source_image/VolumSourcImag.h"

#include "PythonPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <sys/mman.h>

namespace {

constexpr int64_t kX = 26, kY = 16, kZ = 33;
constexpr int64_t kPeaks = 10;
constexpr double kSeparation = 20.0;

int64_t envNumber(const char* name, int64_t fallback) {
  const char* env = std::getenv(name);
  const long long n = env ? std::atoll(env) : 0;
  return n > 0 ? n : fallback;
}

int64_t peakSlices() { return envNumber("SORAVEX_VSI_OPS_SLICES", 12000); }
int64_t gridSlices() { return envNumber("SORAVEX_VSI_OPS_GRID_MIB", 1024) * 1024 * 1024 / 8 / (kX * kY * kZ); }

std::map<std::string, double> ours;

// Grid operations run this many times on both sides and the best time counts: the machine is
// shared, and the first touch of fresh memory varies widely with what the others hold.
constexpr int kGridRuns = 3;

void record(const char* key, double seconds) {
  auto it = ours.find(key);
  if (it == ours.end() || seconds < it->second) ours[key] = seconds;
}

// Uniform values in -0.5 .. 0.5 from a xorshift generator.
std::unique_ptr<CVolumSourcImagqv> makeImage(int64_t slices, int64_t values) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  const int64_t n = slices * kX * kY * kZ * values;
  double* samples = new double[static_cast<size_t>(n)];
  // Backed by huge pages as NumPy's arrays of this size are.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(samples) + 4095) & ~uintptr_t{4095};
  const uintptr_t end = (reinterpret_cast<uintptr_t>(samples + n)) & ~uintptr_t{4095};
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int64_t i = 0; i < n; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    samples[i] = static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0) - 0.5;
  }
  image->setSamTimVxlData(static_cast<int>(slices), kX, kY, kZ, values, samples);
  image->stepX = image->stepY = image->stepZ = 6.0;
  image->actLatencyMs[1] = 1000.0;
  return image;
}

template <class F>
void timed(benchmark::State& state, const char* key, F&& f) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!f()) {
      state.SkipWithError("operation failed");
      break;
    }
    record(key, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_PeakSearch(benchmark::State& state) {
  auto image = makeImage(peakSlices(), 3);
  image->peaks.peakType = 0;
  timed(state, "peaks", [&] { return image->setSamPeaks(nullptr, kSeparation, kPeaks, 0, 1) == 1; });
  benchmark::DoNotOptimize(image->peaks.records[0][0].value);
}

void BM_FlipX2Y(benchmark::State& state) {
  auto image = makeImage(gridSlices(), 1);
  timed(state, "flipX2Y", [&] { return image->flipX2Y() == 1; });
}

void BM_ReverseX(benchmark::State& state) {
  auto image = makeImage(gridSlices(), 1);
  timed(state, "reverseX", [&] { return image->reverseX() == 1; });
}

void BM_Copy(benchmark::State& state) {
  auto image = makeImage(gridSlices(), 1);
  for (auto _ : state) {
    // Each copy goes to a new image and is released after the clock stops, as NumPy's is.
    auto copy = std::make_unique<CVolumSourcImagqv>();
    const auto start = std::chrono::steady_clock::now();
    *copy = *image;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (copy->timeVoxelData == nullptr) {
      state.SkipWithError("operation failed");
      break;
    }
    benchmark::DoNotOptimize(copy->timeVoxelData[0]);
    record("copy", seconds);
  }
}

std::map<std::string, double> peer() {
  const std::string shape = std::to_string(kX) + "," + std::to_string(kY) + "," + std::to_string(kZ);
  const std::string script =
      "import time, numpy as np\n"
      "rng = np.random.default_rng(1)\n"
      "T = " + std::to_string(peakSlices()) + "\n"
      "a = rng.random((T, " + shape + ", 3)); a -= 0.5\n"
      "t = time.perf_counter()\n"
      "v = a.reshape(T, -1)\n"
      "m = v.max(axis=0)\n"
      "last = (T - 1) - v[::-1].argmax(axis=0)\n"
      "steps = np.array([6.0, 6.0, 6.0])\n"
      "for c in range(3):\n"
      "    proj = m[c::3]\n"
      "    ok = proj >= 0\n"
      "    idx = np.arange(proj.size)[::-1]\n"
      "    order = idx[np.argsort(-np.where(ok, proj, -np.inf)[::-1], kind='stable')]\n"
      "    g = np.stack(np.unravel_index(order, (" + shape + ")), axis=1) * steps\n"
      "    found = []\n"
      "    for i in range(order.size):\n"
      "        if not ok[order[i]] or len(found) == " + std::to_string(kPeaks) + ": break\n"
      "        if found and (np.sqrt(((g[found] - g[i]) ** 2).sum(axis=1)) <= " + std::to_string(kSeparation) +
      ").any(): continue\n"
      "        found.append(i)\n"
      "print('peaks', time.perf_counter() - t)\n"
      "del a, v\n"
      "G = " + std::to_string(gridSlices()) + "\n"
      "b = rng.random((G, " + shape + ", 1)); b -= 0.5\n"
      "ops = [('flipX2Y', lambda: np.ascontiguousarray(np.swapaxes(b, 1, 2))),\n"
      "       ('reverseX', lambda: np.ascontiguousarray(np.flip(b, 1))), ('copy', lambda: b.copy())]\n"
      "for name, op in ops:\n"
      "    best = 1e30\n"
      "    for _ in range(" + std::to_string(kGridRuns) + "):\n"
      "        t = time.perf_counter(); c = op(); best = min(best, time.perf_counter() - t)\n"
      "        del c\n"
      "    print(name, best)\n";
  std::string output;
  if (!bench::runPython(script, output)) return {};
  return bench::namedSeconds(output);
}

}  // namespace

BENCHMARK(BM_PeakSearch)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FlipX2Y)->Iterations(kGridRuns)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReverseX)->Iterations(kGridRuns)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Copy)->Iterations(kGridRuns)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("peak search: %lld slices of %lld x %lld x %lld voxels, 3 values, %lld peaks each; grid operations: "
              "%lld slices, 1 value\n",
              static_cast<long long>(peakSlices()), static_cast<long long>(kX), static_cast<long long>(kY),
              static_cast<long long>(kZ), static_cast<long long>(kPeaks), static_cast<long long>(gridSlices()));
  benchmark::RunSpecifiedBenchmarks();
  const std::map<std::string, double> numpy = peer();
  for (const auto& [key, seconds] : ours) {
    auto it = numpy.find(key);
    if (it == numpy.end()) {
      std::printf("%s: ours %.3f s; NumPy not available\n", key.c_str(), seconds);
      continue;
    }
    std::printf("%s: ours %.3f s, NumPy %.3f s, ratio %.2f (target %s)\n", key.c_str(), seconds, it->second,
                seconds / it->second, key == "peaks" ? "< 1" : "<= 1");
  }
  benchmark::Shutdown();
  return 0;
}
