// Trilinear resampling of a 256^3 MRI volume turned by 30 degrees about an oblique axis through
// its centre, beside scipy.ndimage.affine_transform(order=1) on the same words and index map in
// the same run (bench/MriResamplePeer.py). Goal: faster than the peer on one thread, under 0.3 s
// on 8 threads.
//
// Ours is coreg::resampleWords (grey trilinear, mark code from the nearest voxel) into a grid of
// the same size; each figure is the median of 5 calls, the peer's the median of 3. The results
// are compared where the sample lies inside the volume: largest difference in grey levels.
// Also timed: the whole fit-centre style move (grid grown to hold the turned volume).
//
// Usage: mri_resample_bench [size, default 256]
#include "PythonPeer.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/multi_modal_integration/ImageResample.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

template <class Work>
double medianOf(int runs, Work&& work) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto s = std::chrono::steady_clock::now();
    work();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - s).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// A head-like phantom: smooth grey blobs below 4096 with a little noise.
std::vector<WORD> phantom(int64_t n) {
  std::vector<WORD> v(static_cast<size_t>(n * n * n));
  std::mt19937 rng(256);
  std::uniform_int_distribution<int> noise(0, 40);
  const double c = (n - 1) / 2.0;
  for (int64_t x = 0; x < n; ++x)
    for (int64_t y = 0; y < n; ++y)
      for (int64_t z = 0; z < n; ++z) {
        const double r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) * 1.3 + (z - c) * (z - c)) / c;
        const double g = r < 0.9 ? 1500 + 1200 * std::sin(x * 0.07) * std::cos(z * 0.05) + 600 * (1 - r) : 0;
        v[static_cast<size_t>((x * n + y) * n + z)] = static_cast<WORD>(std::clamp(g + noise(rng), 0.0, 4095.0));
      }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t n = argc > 1 ? std::max(8, std::atoi(argv[1])) : 256;
  const int64_t dims[3] = {n, n, n};
  const std::vector<WORD> volume = phantom(n);

  // 30 degrees about (1, 2, 3) through the centre, as a map of new voxel indices to old ones.
  double axis[3] = {1, 2, 3};
  const double len = std::sqrt(14.0);
  for (double& a : axis) a /= len;
  const double th = 30 * M_PI / 180, cs = std::cos(th), sn = std::sin(th);
  coreg::IndexMap map;
  const double k[3][3] = {{0, -axis[2], axis[1]}, {axis[2], 0, -axis[0]}, {-axis[1], axis[0], 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double kk = 0;
      for (int l = 0; l < 3; ++l) kk += k[i][l] * k[l][j];
      map.m[i][j] = (i == j ? 1 : 0) + sn * k[i][j] + (1 - cs) * kk;
    }
  const double c = (n - 1) / 2.0;
  for (int i = 0; i < 3; ++i) map.t[i] = c - (map.m[i][0] + map.m[i][1] + map.m[i][2]) * c;

  const auto tmp = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(getpid());
  const std::string in = (tmp / ("mri_resample_bench_in_" + tag + ".raw")).string();
  const std::string outPath = (tmp / ("mri_resample_bench_out_" + tag + ".raw")).string();
  {
    std::ofstream f(in, std::ios::binary);
    f.write(reinterpret_cast<const char*>(volume.data()), static_cast<std::streamsize>(volume.size() * sizeof(WORD)));
  }
  std::string script = "import runpy, sys; sys.argv = ['MriResamplePeer.py', '" + in + "'";
  for (int64_t d : dims) script += ", '" + std::to_string(d) + "'";
  char num[64];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      std::snprintf(num, sizeof num, "%.17g", map.m[i][j]);
      script += ", '" + std::string(num) + "'";
    }
  for (double t : map.t) {
    std::snprintf(num, sizeof num, "%.17g", t);
    script += ", '" + std::string(num) + "'";
  }
  script += ", '" + outPath + "']; runpy.run_path('" + SORAVEX_BENCH_DIR +
            "/MriResamplePeer.py', run_name='__main__')";
  std::string output;
  double peer = -1;
  std::string reason;
  if (!bench::runPython(script, output)) {
    reason = "the peer could not be run with /usr/bin/python3";
  } else {
    const auto lines = bench::namedSeconds(output);
    if (lines.count("scipy")) peer = lines.at("scipy");
    else reason = output.empty() ? "the peer printed nothing" : output;
  }

  std::vector<WORD> out(volume.size());
  const auto run = [&](int threads) {
    return medianOf(5, [&] {
      std::fill(out.begin(), out.end(), WORD{0});
      coreg::resampleWords(volume.data(), dims, out.data(), dims, map, threads);
    });
  };
  const double one = run(1);
  const double eight = run(8);

  // Agreement with the peer where the sample lies inside the volume.
  long long worst = -1, compared = 0;
  if (peer > 0) {
    std::ifstream f(outPath, std::ios::binary);
    std::vector<double> ref(volume.size());
    if (f.read(reinterpret_cast<char*>(ref.data()), static_cast<std::streamsize>(ref.size() * sizeof(double)))) {
      worst = 0;
      for (int64_t x = 0; x < n; ++x)
        for (int64_t y = 0; y < n; ++y)
          for (int64_t z = 0; z < n; ++z) {
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
              const double u = map.m[i][0] * x + map.m[i][1] * y + map.m[i][2] * z + map.t[i];
              inside = inside && u >= 0 && u <= n - 1;
            }
            if (!inside) continue;
            const size_t idx = static_cast<size_t>((x * n + y) * n + z);
            ++compared;
            worst = std::max(worst, std::llabs(static_cast<long long>(out[idx]) - std::llround(ref[idx])));
          }
    }
  }
  std::error_code ignored;
  std::filesystem::remove(in, ignored);
  std::filesystem::remove(outPath, ignored);

  // The whole move: grid grown to hold the turned volume, fiducials and origin installed.
  coreg::AffineMap3 turn;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) turn.a[i][j] = map.m[j][i];  // the inverse turn, so the data turn forward
  const double moveEight = medianOf(3, [&] {
    CAnaDataqv v;
    WORD* block = new WORD[volume.size()];
    std::copy(volume.begin(), volume.end(), block);
    v.setProcessedData(n, n, n, 1, 1, 1, block);
    coreg::moveVolume(&v, turn, false, 8);
  });

  std::printf("MRI resampling of %lld^3 words, trilinear, 30 degree oblique turn\n\n", static_cast<long long>(n));
  std::printf("%-32s %10s\n", "", "seconds");
  std::printf("%-32s %10.3f\n", "ours, 1 thread", one);
  std::printf("%-32s %10.3f\n", "ours, 8 threads", eight);
  std::printf("%-32s %10.3f\n", "whole move (grown grid), 8 thr.", moveEight);
  if (peer > 0) {
    std::printf("%-32s %10.3f\n", "scipy affine_transform order 1", peer);
    std::printf("\nRatio scipy / ours: %.1f (1 thread), %.1f (8 threads)\n", peer / one, peer / eight);
    std::printf("Largest difference inside: %lld grey levels over %lld voxels\n", worst, compared);
    std::printf("Goal (faster than scipy on 1 thread, under 0.3 s on 8): %s\n",
                one < peer && eight < 0.3 ? "met" : "not met");
  } else {
    std::printf("\nPeer not run: %s\nGoal (under 0.3 s on 8 threads): %s\n", reason.c_str(),
                eight < 0.3 ? "met" : "not met");
  }
  return 0;
}
