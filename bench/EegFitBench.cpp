// The EEG dipole fit with 64 electrodes beside mne.fit_dipole on the same data in the same run
// (bench/EegFitPeer.py). Goal: 10 times faster than the peer.
//
// The data are the fit goldens of eeg_source_process (one dipole, 4-shell sphere, five
// noise-free samples). Ours: fitDipoles with the grid start (threshold 1) and from a start that
// already explains the data (threshold 0, no grid scan). The peer's figure is its
// fit_dipole call alone (its own guess grid and one fit per sample). Medians of 3 runs.
//
// Usage: eeg_fit_bench (no arguments)
#include "PythonPeer.h"
#include "source/eeg_source_process/DipoleFit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Table {
  int rows = 0, cols = 0;
  std::vector<double> values;
  std::vector<double*> rowPointers;
  void link() {
    rowPointers.assign(rows + 1, nullptr);
    for (int i = 1; i <= rows; ++i) rowPointers[i] = values.data() + size_t(i - 1) * (cols + 1);
  }
};

std::map<std::string, Table> readTables(const std::string& path) {
  std::map<std::string, Table> out;
  std::ifstream in(path);
  std::string key;
  int r, c;
  while (in >> key >> r >> c) {
    Table& t = out[key];
    t.rows = r, t.cols = c;
    t.values.assign(size_t(r) * (c + 1) + 1, 0.0);
    t.link();
    for (int i = 1; i <= r; ++i)
      for (int j = 1; j <= c; ++j) in >> t.rowPointers[i][j];
  }
  return out;
}

}  // namespace

int main() {
  const std::string goldens =
      std::string(SORAVEX_EEG_FIT_DATA) + "/eeg_fit_goldens.txt";
  auto tables = readTables(goldens);
  Table& data = tables["fit_data"];
  Table& electrodes = tables["electrodes"];
  double* radii = tables["radii"].rowPointers[1];
  double* sigmas = tables["sigmas"].rowPointers[1];
  const int n = electrodes.rows, T = data.rows;
  if (n == 0 || T == 0) {
    std::printf("the goldens %s could not be read\n", goldens.c_str());
    return 1;
  }
  const CDipoleFitqv fit;
  int failures = 0;
  const auto run = [&](double threshold, const double* start) {
    Table positions, moments;
    positions.rows = moments.rows = T;
    positions.cols = moments.cols = 3;
    positions.values.assign(size_t(T) * 4 + 1, 0.0);
    moments.values.assign(size_t(T) * 4 + 1, 0.0);
    positions.link(), moments.link();
    for (int a = 1; a <= 3; ++a) positions.rowPointers[1][a] = start[a - 1];
    moments.rowPointers[1][1] = 1e-8;
    CString message;
    if (!fit.fitDipoles(positions.rowPointers.data(), moments.rowPointers.data(), radii, sigmas,
                        electrodes.rowPointers.data(), nullptr, data.rowPointers.data(), 4, n, T, 1,
                        threshold, &message))
      ++failures;
  };
  const double origin[3] = {0.0, 0.0, 0.0};
  const double* truth = tables["fit_true_position"].rowPointers[1] + 1;
  const double near[3] = {truth[0] + 0.004, truth[1] - 0.003, truth[2] + 0.002};
  const double scanned = bench::medianSeconds([&] { run(1.0, origin); }, 3);
  const double started = bench::medianSeconds([&] { run(0.0, near); }, 3);

  std::map<std::string, std::string> lines;
  std::string reason;
  double peer = 0.0;
  const std::string script = "import runpy, sys; sys.argv = ['EegFitPeer.py', '" + goldens +
                             "']; runpy.run_path('" + SORAVEX_BENCH_DIR +
                             "/EegFitPeer.py', run_name='__main__')";
  if (bench::peerLines(script, lines, reason) && lines.count("mne_fit"))
    peer = std::stod(lines["mne_fit"]);
  std::printf("EEG fit, %d electrodes, %d samples, one dipole%s\n", n, T,
              failures ? " (a fit FAILED)" : "");
  std::printf("  ours, grid start:     %9.4f s\n", scanned);
  std::printf("  ours, given start:    %9.4f s\n", started);
  if (peer > 0.0) {
    std::printf("  mne.fit_dipole:       %9.4f s\n", peer);
    std::printf("  ratio peer/ours: grid start %.2fx, given start %.2fx (goal 10x)\n",
                peer / scanned, peer / started);
  } else {
    std::printf("  mne.fit_dipole: not timed (%s)\n", reason.c_str());
  }
  return failures ? 1 : 0;
}
