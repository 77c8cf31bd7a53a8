// The four-shell EEG lead field of one dipole at 64 electrodes, beside the same series in NumPy
// in the same run (bench/EegLeadfieldPeer.py). Goal: per electrode at least 5 times faster than
// the peer.
//
// The default head (71, 72, 79, 85 mm; 0.33, 1, 0.004, 0.33 S/m), 64 electrodes spread over the
// upper part of the outer sphere, and dipoles at 0.3, 0.6 and 0.9 of the brain radius. Ours: the
// process-wide lead field with its default series settings, as the dipole fit calls it; the
// peer stops its series by the same bound. Each figure is the median over batches of one call's
// time, divided by the electrodes; the largest difference between the two results, relative to
// the largest potential, is printed beside it.
//
// Usage: eeg_leadfield_bench
#include "PythonPeer.h"
#include "source/eeg_source_process/Eeg_leadfield.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBatches = 31;
constexpr int kElectrodes = 64;
constexpr double kRadii[] = {0.0, 0.071, 0.072, 0.079, 0.085};
constexpr double kSigmas[] = {0.0, 0.33, 1.0, 0.004, 0.33};

struct Source {
  std::string label;
  double p[4];
};

// The peer's "<label> <seconds> <potentials>" lines, or the reason there are none.
std::map<std::string, std::pair<double, std::vector<double>>> runPeer(const std::string& csv,
                                                                      std::string& reason) {
  std::map<std::string, std::pair<double, std::vector<double>>> figures;
  std::map<std::string, std::string> lines;
  const std::string script = "import runpy, sys; sys.argv = ['EegLeadfieldPeer.py', '" + csv +
                             "']; runpy.run_path('" + SORAVEX_BENCH_DIR +
                             "/EegLeadfieldPeer.py', run_name='__main__')";
  bench::peerLines(script, lines, reason);
  for (const auto& [label, rest] : lines) {
    std::istringstream words(rest);
    double s;
    if (!(words >> s)) continue;
    std::vector<double> values;
    for (double v; words >> v;) values.push_back(v);
    figures[label] = {s, values};
  }
  return figures;
}

}  // namespace

int main() {
  // Electrodes on a spiral over the outer sphere down to 30 degrees below its equator.
  std::vector<double> electrodes(3 * kElectrodes);
  std::vector<double*> rows(kElectrodes + 1, nullptr);
  const double zLow = -0.5, golden = M_PI * (3.0 - std::sqrt(5.0));
  for (int i = 0; i < kElectrodes; ++i) {
    const double z = 1.0 - (1.0 - zLow) * (i + 0.5) / kElectrodes, s = std::sqrt(1.0 - z * z);
    electrodes[3 * i] = kRadii[4] * s * std::cos(golden * i);
    electrodes[3 * i + 1] = kRadii[4] * s * std::sin(golden * i);
    electrodes[3 * i + 2] = kRadii[4] * z;
    rows[i + 1] = electrodes.data() + 3 * i - 1;
  }
  std::vector<Source> sources;
  const double dir[3] = {0.3, -0.4, 0.866};
  const double dn = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
  for (double ecc : {0.3, 0.6, 0.9}) {
    Source s{"ecc" + std::to_string(ecc).substr(0, 3), {0.0}};
    for (int k = 0; k < 3; ++k) s.p[k + 1] = ecc * kRadii[1] * dir[k] / dn;
    sources.push_back(s);
  }

  const std::string csv = (std::filesystem::temp_directory_path() /
                           ("eeg_leadfield_bench_" + std::to_string(getpid()) + ".csv"))
                              .string();
  if (FILE* out = std::fopen(csv.c_str(), "w")) {
    for (int i = 0; i < kElectrodes; ++i)
      std::fprintf(out, "electrode,%.17g,%.17g,%.17g\n", electrodes[3 * i], electrodes[3 * i + 1],
                   electrodes[3 * i + 2]);
    std::fprintf(out, "model");
    for (int k = 1; k <= 4; ++k) std::fprintf(out, ",%.17g", kRadii[k]);
    for (int k = 1; k <= 4; ++k) std::fprintf(out, ",%.17g", kSigmas[k]);
    std::fprintf(out, "\n");
    for (const Source& s : sources)
      std::fprintf(out, "source,%s,%.17g,%.17g,%.17g\n", s.label.c_str(), s.p[1], s.p[2], s.p[3]);
    std::fclose(out);
  }
  std::string reason;
  const auto peer = runPeer(csv, reason);
  std::error_code ignored;
  std::filesystem::remove(csv, ignored);

  std::printf("Four-shell EEG lead field, %d electrodes, one thread, median of %d batches\n\n",
              kElectrodes, kBatches);
  std::printf("%-7s %16s %16s %8s %12s\n", "source", "ours (us/el.)", "NumPy (us/el.)", "ratio",
              "difference");
  bool goalMet = !peer.empty();
  const CEeg_leadfieldqv& leadfield = processEegLeadfield();
  std::vector<double> potentials(3 * kElectrodes);
  std::vector<double*> out(kElectrodes + 1, nullptr);
  for (int i = 1; i <= kElectrodes; ++i) out[i] = potentials.data() + 3 * (i - 1) - 1;
  for (Source& s : sources) {
    const double ours = bench::medianSeconds([&] {
      leadfield.fourShellLeadField(s.p, kRadii, kSigmas, rows.data(), out.data(), kElectrodes);
    }, kBatches) / kElectrodes;
    const auto it = peer.find(s.label);
    if (it == peer.end() || it->second.second.size() != potentials.size()) {
      std::printf("%-7s %16.3f %16s\n", s.label.c_str(), ours * 1e6, "-");
      goalMet = false;
      continue;
    }
    const double theirs = it->second.first / kElectrodes;
    double top = 0.0, diff = 0.0;
    for (size_t k = 0; k < potentials.size(); ++k) {
      top = std::max(top, std::fabs(it->second.second[k]));
      diff = std::max(diff, std::fabs(potentials[k] - it->second.second[k]));
    }
    std::printf("%-7s %16.3f %16.3f %8.1f %12.2g\n", s.label.c_str(), ours * 1e6, theirs * 1e6,
                theirs / ours, diff / top);
    goalMet = goalMet && theirs / ours >= 5.0;
  }
  if (!peer.empty())
    std::printf("\nGoal (per electrode at least 5x faster than NumPy): %s\n", goalMet ? "met" : "not met");
  else
    std::printf("\nPeer not run: %s\n", reason.c_str());
  return 0;
}
