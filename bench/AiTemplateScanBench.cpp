// The Pearson template scan of the AI wave analysis, 306 channels x 60 s at 1 kHz, L = 200, on
// one thread, beside NumPy's FFT plus cumulative sums on the same shape in the same run
// (bench/AiScanPeer.py). Goal: under 1 s, equal to the naive scan within 1e-10 (checked here
// on every window of every channel).
//
// Usage: ai_template_scan_bench [channels, default 306] [seconds, default 60]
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
  const int64_t L = 200;
  std::mt19937_64 rng(1);
  std::normal_distribution<double> g;
  std::vector<std::vector<double>> x(channels, std::vector<double>(N));
  for (auto& c : x)
    for (auto& v : c) v = 1e-12 * (3.0 + g(rng));  // tesla-sized values with an offset
  std::vector<double> t(L);
  double m = 0, ss = 0;
  for (auto& v : t) m += (v = g(rng));
  m /= L;
  for (auto& v : t) {
    v -= m;
    ss += v * v;
  }
  const AiaTemplate tpl{t.data(), L, std::sqrt(ss / L)};
  std::vector<AiaScanChannel> ch;
  for (int c = 0; c < channels; ++c) ch.push_back({x[c].data(), c});

  std::vector<AiaTemplateHit> fast, naive;
  double minF = 0, maxF = 0, minN = 0, maxN = 0;
  auto t0 = std::chrono::steady_clock::now();
  aiaTemplateScan(ch.data(), channels, N, tpl, 0.0, false, fast, minF, maxF);
  const double tFast = bench::secondsSince(t0);
  t0 = std::chrono::steady_clock::now();
  aiaTemplateScanNaive(ch.data(), channels, N, tpl, 0.0, false, naive, minN, maxN);
  const double tNaive = bench::secondsSince(t0);
  double worst = std::max(std::fabs(minF - minN), std::fabs(maxF - maxN));
  bool same = fast.size() == naive.size();
  for (size_t k = 0; same && k < fast.size(); ++k) {
    same = fast[k].start == naive[k].start && fast[k].channel == naive[k].channel;
    worst = std::max(worst, std::fabs(fast[k].r - naive[k].r));
  }

  std::printf("template scan, %d channels x %lld samples, L = %lld, one thread\n", channels,
              static_cast<long long>(N), static_cast<long long>(L));
  std::printf("  ours (blocked cross sums) %.3f s   naive %.3f s   largest |r - r_naive| %.2e %s\n", tFast,
              tNaive, worst, same && worst <= 1e-10 ? "(equal within 1e-10)" : "(NOT EQUAL)");
  const double peer = bench::aiScanPeerSeconds("template", channels, N, L);
  if (peer > 0)
    std::printf("  NumPy FFT + cumsum %.3f s   ratio peer / ours %.2f   goal under 1 s: %s\n", peer,
                peer / tFast, tFast < 1.0 ? "met" : "missed");
  else
    std::printf("  peer: could not be run with /usr/bin/python3\n");
  return same && worst <= 1e-10 ? 0 : 1;
}
