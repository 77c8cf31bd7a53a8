// The links of the MSI 3D view's volumetric network at N = 4096 voxels (16 x 16 x 16), beside
// NumPy's threshold plus flatnonzero on the same slice in the same run
// (bench/NeuronetLinksPeer.py). Goals: a redraw from the cached links under 2 ms, a rebuild
// under 30 ms and at least twice as fast as NumPy.
//
// The slice is 4096 x 4096 doubles (134 MB); about one value in 1800 reaches the threshold, so
// the whole slice holds some 9,000 links. Figures, each the median over batches of one call:
// - rebuild: CNeuronetLinkList::update after the list was forgotten (what a paint costs after
//   the slice, threshold, connect max or region changed);
// - redraw: update with nothing changed plus the voxel positions of every link (what a paint
//   costs besides the device calls);
// - pair walk: every ordered pair visited with both voxel positions, until connect max links
//   (what a paint cost without the cache);
// - a plain read of the whole slice, the floor of an uncapped rebuild.
// Each is run at the views' default connect max of 300 links, which ends the search early, and
// with no cap, which reads the whole slice.
//
// Usage: neuronet_links_bench [voxels along each axis, default 16]
#include "PythonPeer.h"
#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBatches = 7;
constexpr double kThreshold = 0.9995;

// The value of row s, column t; the peer builds the same.
double value(long long s, long long t) { return (2.0 * double((7919 * s + 104729 * t) % 20011)) / 20010.0 - 1.0; }

// The median of one call over the batches (a slice read takes about 15 ms, so few suffice).
template <class Work>
double median(Work&& work) {
  return bench::medianSeconds(work, kBatches);
}

// Keeps the positions from being optimised away.
volatile double g_sink = 0;

}  // namespace

int main(int argc, char** argv) {
  const long long side = argc > 1 ? std::max(2, std::atoi(argv[1])) : 16;
  const long long n = side * side * side;
  CVolumSourcCoherencImagqv image;
  if (!image.checkInit(1, side, side, side, false)) {
    std::printf("The slice of %lld x %lld values could not be made\n", n, n);
    return 1;
  }
  for (long long s = 0; s < n; ++s)
    for (long long t = 0; t < n; ++t) image.netTimVxlData[0][s][t] = value(s, t);
  image.setTimeSliceData(0);
  image.setSAMstep(5.0);
  double** rows = image.getTimeSliceData(-1);
  const int64_t sizes[3] = {side, side, side};
  const neuronet::VoxelBox all = neuronet::wholeGrid(sizes);
  const long long uncapped = n * n;

  auto position = [&](int64_t voxel, double out[3]) {
    image.samVoxel2fidCntPtMm(voxel / (side * side), (voxel / side) % side, voxel % side, out[0], out[1], out[2]);
  };
  struct Row {
    double rebuild = 0, redraw = 0, walk = 0;
    size_t links = 0, walked = 0;
    long long sum = 0;
  };
  std::map<long long, Row> rows4cap;
  for (long long cap : {300LL, uncapped}) {
    Row& row = rows4cap[cap];
    CNeuronetLinkList list;
    row.rebuild = median([&] {
      list.reset();
      list.update(image, all, all, false, kThreshold, cap);
    });
    row.redraw = median([&] {
      list.update(image, all, all, false, kThreshold, cap);
      double a[3], b[3], total = 0;
      for (const int64_t pair : list.links()) {
        position(pair / n, a);
        position(pair % n, b);
        total += a[0] + b[1] + rows[pair / n][pair % n];
      }
      g_sink = total;
    });
    row.links = list.links().size();
    for (const int64_t pair : list.links()) row.sum += pair;
    row.walk = median([&] {
      double a[3], b[3], total = 0;
      long long drawn = 0;
      for (long long s = 0; s < n && drawn < cap; ++s) {
        position(s, a);
        for (long long t = 0; t < n; ++t) {
          position(t, b);
          const double v = rows[s][t];
          if (std::fabs(v) < kThreshold) continue;
          total += a[0] + b[1] + v;
          if (++drawn >= cap) break;
        }
      }
      g_sink = total;
      row.walked = size_t(drawn);
    });
  }

  // The floor of a rebuild that reads the whole slice: one plain pass summing every value.
  const double floor = median([&] {
    double total = 0;
    for (long long s = 0; s < n; ++s) {
      const double* r = rows[s];
      for (long long t = 0; t < n; ++t) total += r[t];
    }
    g_sink = total;
  });

  std::ostringstream script;
  script << "import runpy, sys; sys.argv = ['NeuronetLinksPeer.py', '" << n << "', '" << kThreshold << "', '300', '"
         << uncapped << "']; runpy.run_path('" << SORAVEX_BENCH_DIR
         << "/NeuronetLinksPeer.py', run_name='__main__')";
  std::string output, reason;
  std::map<long long, std::pair<double, std::pair<long long, long long>>> peer;
  if (!bench::runPython(script.str(), output)) {
    reason = "the peer could not be run with /usr/bin/python3";
  } else {
    std::istringstream in(output);
    for (std::string key; in >> key;) {
      if (key != "links") {
        std::getline(in >> std::ws, reason);
        break;
      }
      long long cap = 0, links = 0, sum = 0;
      double seconds = 0;
      in >> cap >> seconds >> links >> sum;
      peer[cap] = {seconds, {links, sum}};
    }
  }

  std::printf("Network links of %lld voxels (%lld^3): a %lld x %lld slice (%.0f MB), threshold %g, one thread, "
              "median of %d batches\n\n",
              n, side, n, n, double(n) * double(n) * 8 / 1e6, kThreshold, kBatches);
  std::printf("%-10s %8s %12s %12s %14s %12s %10s\n", "cap", "links", "rebuild ms", "redraw ms", "pair walk ms",
              "numpy ms", "same");
  bool met = true;
  for (const auto& [cap, row] : rows4cap) {
    const auto found = peer.find(cap);
    const bool havePeer = found != peer.end();
    const bool same = havePeer && found->second.second.first == (long long)row.links &&
                      found->second.second.second == row.sum && row.walked == row.links;
    char numpy[32] = "-";
    if (havePeer) std::snprintf(numpy, sizeof numpy, "%.3f", found->second.first * 1e3);
    std::printf("%-10s %8zu %12.3f %12.4f %14.3f %12s %10s\n", cap == uncapped ? "none" : std::to_string(cap).c_str(),
                row.links, row.rebuild * 1e3, row.redraw * 1e3, row.walk * 1e3, numpy,
                havePeer ? (same ? "yes" : "NO") : "-");
    std::printf("%-10s pair walk / redraw: %.0fx", "", row.walk / row.redraw);
    if (havePeer) std::printf("; numpy / rebuild: %.1fx", found->second.first / row.rebuild);
    std::printf("\n");
    met = met && row.redraw < 2e-3 && row.rebuild < 30e-3 &&
          (!havePeer || (same && found->second.first >= 2 * row.rebuild));
  }
  std::printf("\nOne plain read of the slice (the floor of an uncapped rebuild): %.3f ms\n", floor * 1e3);
  if (!reason.empty()) std::printf("\nPeer not run: %s\n", reason.c_str());
  std::printf("\nGoal (redraw < 2 ms, rebuild < 30 ms%s): %s\n", peer.empty() ? "" : ", at least 2x NumPy",
              met ? "met" : "not met");
  return 0;
}
