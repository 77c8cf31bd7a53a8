// The HFO detection chain over channels, beside its NumPy/SciPy peer in the same run
// (bench/AiHfoPeer.py). Goal: faster than the peer on one thread.
//
// 32 channels of 30 s at 2 kHz with 150 Hz bursts in noise, band 80-250 Hz, order 4, window 52
// samples; ours runs the whole scan (signals, event filing, statistics) on 1 and 8 threads, the
// peer its signals alone on one thread. Each of our figures is the best of 3 runs.
//
// Usage: ai_hfo_bench [channels, default 32] [seconds, default 30]
#include "PythonPeer.h"
#include "analysis/ai_analysis/AiaCriteriaChain.h"
#include "core/markers/MarkerData.h"
#include "dsp/filters/SosCascade.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 2000;
constexpr int kWindow = 52;

double runOurs(const std::vector<std::vector<double>>& data, int threads, long& events) {
  // Zero-phase Butterworth sections, which may run on several threads at once.
  const auto sections = [](int kind) -> AiaCriteriaFilter {
    return [c = sos::butterworth(kind, 4, 80, 250, kRate)](const double* in, double* out, int64_t n) {
      std::vector<double> tmp(static_cast<size_t>(n));
      sos::zeroPhase(c, in, out, tmp.data(), n);
      return true;
    };
  };
  const AiaCriteriaFilters f{sections(0), sections(2), sections(1)};
  std::vector<AiaCriteriaChannelIn> in;
  for (size_t c = 0; c < data.size(); ++c) in.push_back({data[c].data(), static_cast<int>(c)});
  AiaCriteriaLimits lim;
  lim.ampLow = 1.0;
  lim.fdomLow = 50;
  lim.prodLow = 50;
  lim.minDistance = 153;
  lim.maxEvents = 1000;
  double best = 1e300;
  for (int rep = 0; rep < 3; ++rep) {
    CMarkerDataqv m0, m1, m2;
    CMarkerData* const marks[3] = {&m0, &m1, &m2};
    AiaCriteriaStats stats[3];
    const auto t = std::chrono::steady_clock::now();
    aiaCriteriaScan(in.data(), static_cast<int>(in.size()), static_cast<int64_t>(data[0].size()), f, kWindow, lim, 0,
                    marks, stats, threads);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    events = static_cast<long>(m0.getTotalTrgMrkPts());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int channels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 32;
  const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 30;
  const auto n = static_cast<int64_t>(seconds * kRate);

  std::mt19937_64 rng(5);
  std::normal_distribution<double> noise(0, 0.2);
  const int len = static_cast<int>(8 * kRate / 150);
  std::vector<std::vector<double>> data(channels, std::vector<double>(n));
  for (auto& x : data) {
    for (double& v : x) v = noise(rng);
    for (int64_t s = 1000; s + len < n; s += 4000)
      for (int k = 0; k < len; ++k)
        x[s + k] += 2.0 * std::sin(2 * M_PI * 150 * k / kRate) * (0.5 - 0.5 * std::cos(2 * M_PI * k / (len - 1)));
  }

  std::string output, reason;
  double peer = -1;
  std::ostringstream script;
  script << "import runpy, sys; sys.argv = ['AiHfoPeer.py', '" << channels << "', '" << n << "', '" << kRate
         << "', '" << kWindow << "']; runpy.run_path('" << SORAVEX_BENCH_DIR << "/AiHfoPeer.py', run_name='__main__')";
  if (!bench::runPython(script.str(), output)) {
    reason = "the peer could not be run with /usr/bin/python3";
  } else {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string key;
      words >> key;
      if (key == "hfo") words >> peer;
      if (key == "skip") std::getline(words >> std::ws, reason);
    }
    if (peer < 0 && reason.empty()) reason = "the peer printed no figure";
  }

  long events1 = 0, events8 = 0;
  const double one = runOurs(data, 1, events1);
  const double eight = runOurs(data, 8, events8);
  // every channel holds its bursts at the same samples, and one marker class keeps one event per
  // place whatever the channel, so one event per burst time is expected
  const long expected = static_cast<long>((n - len - 1000 + 3999) / 4000);
  std::printf("HFO chain, %d channels x %.0f s at %.0f Hz (band 80-250 Hz, window %d)\n\n", channels, seconds, kRate,
              kWindow);
  std::printf("ours, 1 thread : %8.3f s  (%ld amplitude events, %ld burst times)\n", one, events1, expected);
  std::printf("ours, 8 threads: %8.3f s  (%ld amplitude events)\n", eight, events8);
  if (peer > 0) {
    std::printf("NumPy/SciPy    : %8.3f s  (1 thread)\n", peer);
    std::printf("ratio NumPy / ours on 1 thread: %.2f  goal > 1: %s\n", peer / one, peer > one ? "met" : "NOT met");
  } else {
    std::printf("NumPy/SciPy    : no figure (%s)\n", reason.c_str());
  }
  return 0;
}
