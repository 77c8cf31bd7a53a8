// The statistics scan of the AI wave analysis by running power sums (all three tests), 306
// channels x 60 s at 1 kHz, window 200, on one thread, beside NumPy's cumulative power sums on
// the same shape in the same run (bench/AiScanPeer.py). Goal: faster than the peer. The naive
// scan (a fresh accumulator per window) is timed on the first channels and scaled.
//
// Usage: ai_statistics_scan_bench [channels, default 306] [seconds, default 60]
#include "AiScanBench.h"
#include "analysis/ai_analysis/AiaWaveScan.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const int channels = argc > 1 ? std::atoi(argv[1]) : 306;
  const int64_t N = (argc > 2 ? std::atoll(argv[2]) : 60) * 1000;
  const int64_t W = 200;
  std::mt19937_64 rng(2);
  std::normal_distribution<double> g;
  std::vector<std::vector<double>> x(channels, std::vector<double>(N));
  for (auto& c : x)
    for (auto& v : c) v = g(rng);
  std::vector<AiaScanChannel> ch;
  for (int c = 0; c < channels; ++c) ch.push_back({x[c].data(), c});
  AiaStatLimits lim;
  lim.threshold = 4.5;
  lim.kurtosis = 1.5;
  lim.skewness = 0.6;
  lim.useSdPeak = lim.useKurtosis = lim.useSkewness = true;

  std::vector<AiaStatHit> hits[3], naive[3];
  auto t0 = std::chrono::steady_clock::now();
  aiaStatisticsScan(ch.data(), channels, N, W, lim, false, hits);
  const double tFast = bench::secondsSince(t0);
  const int sub = std::min(channels, 8);
  t0 = std::chrono::steady_clock::now();
  aiaStatisticsScanNaive(ch.data(), sub, N, W, lim, false, naive);
  const double tNaive = bench::secondsSince(t0) * channels / sub;

  std::printf("statistics scan, %d channels x %lld samples, W = %lld, three tests, one thread\n", channels,
              static_cast<long long>(N), static_cast<long long>(W));
  std::printf("  ours (running power sums) %.3f s   naive (scaled from %d channels) %.3f s   hits %zu %zu %zu\n",
              tFast, sub, tNaive, hits[0].size(), hits[1].size(), hits[2].size());
  const double peer = bench::aiScanPeerSeconds("statistics", channels, N, W);
  if (peer > 0)
    std::printf("  NumPy cumulative power sums %.3f s   ratio peer / ours %.2f   goal faster: %s\n", peer,
                peer / tFast, tFast < peer ? "met" : "missed");
  else
    std::printf("  peer: could not be run with /usr/bin/python3\n");
  return 0;
}
