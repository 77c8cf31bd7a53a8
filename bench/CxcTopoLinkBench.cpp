// The links of the topography control over 306 sensors, beside the same computation in NumPy in
// the same run (bench/CxcTopoLinkPeer.py). Goal: faster than NumPy, and under 5 ms.
//
// A square table of 306 x 306 channel-pair records of 12 x 10 grids; the selected block is
// 11 x 10 cells, so the 46,665 channel pairs take about 5.1 million adds. The cap is above the
// pair count, so every pair is tested. Ours: findCxcTopoLinks, as the control calls it on every
// paint; the peer: the block sums of all records with one NumPy reduction, then the upper
// triangle's means against the threshold. Each figure is the median over batches of one call;
// the control's default cap of 200 links is timed too (ours only).
//
// Usage: cxc_topolink_bench [sensors, default 306]
#include "PythonPeer.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBatches = 15;
constexpr long long kT = 12, kF = 10, kT0 = 1, kT1 = 11, kF0 = 0, kF1 = 9;
constexpr double kThreshold = 0.6;

// The values of record (a, b); the peer builds the same.
double value(long long a, long long b, long long t, long long f) {
  return double((a * 31 + b * 17) % 23 - 11) / 10.0 + double((t * 7 + f * 3) % 5 - 2) / 10.0;
}

template <class Work>
double median(Work&& work) {
  int reps = 1;
  for (;;) {  // a batch of at least 20 ms
    const auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) work();
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count() > 20e-3) break;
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

}  // namespace

int main(int argc, char** argv) {
  const long long n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 306;
  CSpctmTrlCCDataqv data;
  if (data.checkInitSpctmCCData(n, n, kT, kF, true, 0, 0, nullptr, nullptr) != 1) {
    std::printf("The table of %lld x %lld records could not be made\n", n, n);
    return 1;
  }
  data.setSpctmTimePtFreqPt(kT, kF, 1);
  for (long long a = 0; a < n; ++a)
    for (long long b = 0; b < n; ++b) {
      CSpctmChnChnDataqv& rec = data.spctmCC[a][b];
      rec.firstChannel = a;
      rec.secondChannel = b;
      double** grid = rec.buffer(0);
      for (long long t = 0; t < kT; ++t)
        for (long long f = 0; f < kF; ++f) grid[t][f] = value(a, b, t, f);
    }
  const long long pairs = n * (n - 1) / 2, cap = pairs + 1;
  const double adds = double(pairs) * double((kT1 - kT0 + 1) * (kF1 - kF0 + 1));

  std::vector<CxcTopoLink> links;
  const double ours = median([&] { links = findCxcTopoLinks(data, 0, kT0, kT1, kF0, kF1, kThreshold, cap); });
  // The control's default cap of 200 links ends the scan early.
  std::vector<CxcTopoLink> capped;
  const double oursCapped = median([&] { capped = findCxcTopoLinks(data, 0, kT0, kT1, kF0, kF1, kThreshold, 200); });

  std::ostringstream script;
  script << "import runpy, sys; sys.argv = ['CxcTopoLinkPeer.py', '" << n << "', '" << kT << "', '" << kF << "', '"
         << kT0 << "', '" << kT1 << "', '" << kF0 << "', '" << kF1 << "', '" << kThreshold << "', '" << cap
         << "']; runpy.run_path('" << SORAVEX_BENCH_DIR << "/CxcTopoLinkPeer.py', run_name='__main__')";
  std::string output, reason;
  double peer = -1;
  long long peerLinks = -1;
  if (!bench::runPython(script.str(), output)) {
    reason = "the peer could not be run with /usr/bin/python3";
  } else {
    std::istringstream in(output);
    std::string key;
    in >> key;
    if (key == "links")
      in >> peer >> peerLinks;
    else
      std::getline(in >> std::ws, reason);
  }

  std::printf("Links of %lld sensors: %lld pairs, %.2fM adds, threshold %.2f, one thread, median of %d batches\n\n", n,
              pairs, adds / 1e6, kThreshold, kBatches);
  std::printf("%-8s %12s %8s\n", "", "time (ms)", "links");
  std::printf("%-8s %12.3f %8zu\n", "ours", ours * 1e3, links.size());
  std::printf("%-8s %12.3f %8zu   (cap 200, as the control draws by default)\n", "ours", oursCapped * 1e3,
              capped.size());
  if (peer >= 0) {
    std::printf("%-8s %12.3f %8lld\n", "numpy", peer * 1e3, peerLinks);
    std::printf("\nRatio (numpy / ours): %.1f; same links: %s\n", peer / ours,
                peerLinks == (long long)links.size() ? "yes" : "NO");
    std::printf("Goal (faster than NumPy, under 5 ms): %s\n", peer > ours && ours < 5e-3 ? "met" : "not met");
  } else {
    std::printf("\nPeer not run: %s\nGoal (under 5 ms): %s\n", reason.c_str(), ours < 5e-3 ? "met" : "not met");
  }
  return 0;
}
