// The hull of 300 points, beside scipy.spatial.ConvexHull on the same points in the same run
// (bench/ConvexHullPeer.py). Goal: under 50 us a hull and at least 10 times faster than the peer.
//
// Two sets of 300 points, in float as the sensor control passes them: a cap of a sphere of
// radius 0.1 reaching 110 degrees from its pole (every point a corner: the sensors projected onto
// their sphere), and a ball (most points inside). Ours: de_duplicateR3 then NewtonApple_hull_3D,
// as the control calls them; the peer's time is its ConvexHull call alone. Each figure is the
// median over batches of one call's time.
//
// Usage: convex_hull_bench [points, default 300]
#include "PythonPeer.h"
#include "outside/common_convex_hull/ConvexHull3D.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBatches = 31;

std::vector<R3> pointSet(const std::string& kind, int n) {
  std::mt19937 rng(300);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<R3> p;
  const double capCos = std::cos(110.0 * M_PI / 180.0);
  while (int(p.size()) < n) {
    const double z = 2 * u(rng) - 1, phi = 2 * M_PI * u(rng), s = std::sqrt(1 - z * z);
    double r = 0.1;
    if (kind == "cap" && z < capCos) continue;
    if (kind == "ball") r *= std::cbrt(u(rng));
    const int i = int(p.size());
    p.push_back(R3{i, float(r * s * std::cos(phi)), float(r * s * std::sin(phi)), float(r * z), i});
  }
  return p;
}

// Median seconds of one call over kBatches batches of calls.
template <class Work>
double median(Work&& work) {
  int reps = 1;
  for (;;) {  // a batch of at least 5 ms
    const auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) work();
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count() > 5e-3) break;
    reps *= 2;
  }
  std::vector<double> times;
  for (int b = 0; b < kBatches; ++b) {
    const auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count() / reps);
  }
  std::nth_element(times.begin(), times.begin() + kBatches / 2, times.end());
  return times[kBatches / 2];
}

// The peer's "<set> <seconds> <facets>" lines, or the reason there are none.
std::map<std::string, std::pair<double, long>> runPeer(const std::string& csv, std::string& reason) {
  std::map<std::string, std::pair<double, long>> lines;
  std::string output;
  const std::string script = "import runpy, sys; sys.argv = ['ConvexHullPeer.py', '" + csv + "']; runpy.run_path('" +
                             SORAVEX_BENCH_DIR + "/ConvexHullPeer.py', run_name='__main__')";
  if (!bench::runPython(script, output)) {
    reason = "the peer could not be run with /usr/bin/python3";
    return lines;
  }
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    double s;
    long facets;
    if (key == "skip")
      std::getline(words >> std::ws, reason);
    else if (words >> s >> facets)
      lines[key] = {s, facets};
  }
  if (lines.empty() && reason.empty()) reason = "the peer printed no figures";
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(4, std::atoi(argv[1])) : 300;
  const char* sets[] = {"cap", "ball"};
  std::map<std::string, std::vector<R3>> points;
  const std::string csv =
      (std::filesystem::temp_directory_path() / ("convex_hull_bench_" + std::to_string(getpid()) + ".csv")).string();
  if (FILE* out = std::fopen(csv.c_str(), "w")) {
    for (const char* set : sets) {
      points[set] = pointSet(set, n);
      for (const R3& p : points[set]) std::fprintf(out, "%s,%.9g,%.9g,%.9g\n", set, p.x, p.y, p.z);
    }
    std::fclose(out);
  }
  std::string reason;
  const auto peer = runPeer(csv, reason);
  std::error_code ignored;
  std::filesystem::remove(csv, ignored);

  std::printf("Hull of %d points (float), one thread, median of %d batches\n\n", n, kBatches);
  std::printf("%-5s %12s %8s %14s %8s %8s\n", "set", "ours (us)", "facets", "scipy (us)", "facets", "ratio");
  bool goalMet = true;
  for (const char* set : sets) {
    const std::vector<R3>& p = points[set];
    std::vector<int> index;
    std::vector<R3> unique;
    std::vector<Tri> tris;
    const double ours = median([&] {
      de_duplicateR3(p, index, unique);
      NewtonApple_hull_3D(unique, tris);
    });
    const auto it = peer.find(set);
    if (it == peer.end()) {
      std::printf("%-5s %12.2f %8zu %14s\n", set, ours * 1e6, tris.size(), "-");
      goalMet = goalMet && ours < 50e-6;
      continue;
    }
    const double ratio = it->second.first / ours;
    std::printf("%-5s %12.2f %8zu %14.2f %8ld %8.1f\n", set, ours * 1e6, tris.size(), it->second.first * 1e6,
                it->second.second, ratio);
    goalMet = goalMet && ours < 50e-6 && ratio >= 10;
  }
  if (!peer.empty())
    std::printf("\nGoal (under 50 us and at least 10x faster than scipy): %s\n", goalMet ? "met" : "not met");
  else
    std::printf("\nPeer not run: %s\nGoal (under 50 us): %s\n", reason.c_str(), goalMet ? "met" : "not met");
  return 0;
}
