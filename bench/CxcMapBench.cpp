// The cross-channel maps beside their peers in one run: the graph report of 306 channels over
// a window of 1000 points without threshold against NumPy (window means, degrees and
// triangles), and a contour frame of 275 sensors on a 104 x 104 grid with 16 levels in a
// 400 x 400 picture (new values, lines traced again, field, lines and mask painted) against
// MNE's plot_topomap(res=104) drawn by Agg. Prints the times and the ratios ours / peer.
#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "bench/PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcCntMap.h"
#include "display/cc_wave/CxcLinkGraph.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <random>

namespace {

// Times two workloads, a graph report and a contour frame, and compares the best pass of each with
// a Python peer. The peer script runs once, on the first call of peerSeconds, and both benchmarks
// make that call before their loops so that the Python run stays out of their times. MapData
// builds the trial, sensor layout and coherence class that the contour benchmark draws from. When
// the peer fails its map is empty, and only the peer counters are left out. main starts the
// application before the benchmarks, since one of them paints.
constexpr int kGraphChannels = 306;
constexpr int kGraphPoints = 1000;
constexpr int kMapSensors = 275;

// The sizes are written out again in the script, so 306, 1000, 275, 104 and 16 must change
// together with the C++ side. At a threshold of 0.0 every pair is linked: each channel has k = 305
// and tri = 305 * 304 = 92,720, so c is 1.
const char* kPeer = R"(
import time, math
import numpy as np
rng = np.random.default_rng(1)
v = rng.uniform(-1, 1, size=(306, 306, 1000))
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    m = v.mean(axis=2)
    a = (np.abs(m) >= 0.0).astype(np.float64)
    np.fill_diagonal(a, 0)
    k = a.sum(axis=1)
    tri = np.einsum('ij,jk,ki->i', a, a, a)
    c = np.where(k > 1, tri / np.maximum(k * (k - 1), 1), 0)
    best = min(best, time.perf_counter() - t)
print('graph', best)
del v
import matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
import mne
n = 275
k = np.arange(n)
r = np.sqrt((k + 0.5) / n) * 50.8
th = k * math.pi * (3 - math.sqrt(5))
x = 50 + r * np.cos(th); y = 50 + r * np.sin(th)
val = (x - 50) * (y - 50) / 50 + 10 * np.sin(x / 10)
pos = np.stack([x, y], axis=1) / 100.0
fig, ax = plt.subplots(figsize=(4, 4), dpi=100)
best = 1e9
for i in range(5):
    ax.clear()
    t = time.perf_counter()
    mne.viz.plot_topomap(val * (1 + 0.01 * i), pos, axes=ax, res=104, contours=16, show=False, sphere=(0.5, 0.5, 0, 0.6))
    fig.canvas.draw()
    best = min(best, time.perf_counter() - t)
print('topomap', best)
)";

const std::map<std::string, double>& peerSeconds() {
  static const std::map<std::string, double> seconds = [] {
    std::string out;
    // A failed run is cached as an empty map too, so Python is not started again by later calls.
    return bench::runPython(kPeer, out) ? bench::namedSeconds(out) : std::map<std::string, double>{};
  }();
  return seconds;
}

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void BM_GraphReport306(benchmark::State& state) {
  peerSeconds();
  CSnsCohDataqv data;
  data.checkInitSnsCohData(kGraphChannels, kGraphChannels, kGraphPoints, false);
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int i = 0; i < kGraphChannels; ++i)
    for (int j = 0; j < kGraphChannels; ++j) {
      data.matrices[i][j].rowChannel = i;
      data.matrices[i][j].colChannel = j;
      for (int t = 0; t < kGraphPoints; ++t) data.matrices[i][j].data[t] = u(rng);
    }
  // The selection names its last point, not one past it, so 0 to 999 covers the 1000 points.
  data.setSelect(0, kGraphPoints - 1);
  double best = 1e9;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    CxcGraphMeasures m;
    CCxcLinkGraph::measure(data, {}, false, 0.0, false, 0, m);
    benchmark::DoNotOptimize(m.clce.mean);
    best = std::min(best, since(t));
  }
  state.counters["best_ms"] = best * 1e3;
  const auto it = peerSeconds().find("graph");
  if (it != peerSeconds().end()) {
    state.counters["numpy_ms"] = it->second * 1e3;
    // Both times are in seconds here, so a ratio below 1 means ours is faster.
    state.counters["ours_over_numpy"] = best / it->second;
  }
}

// 275 sensors on a sunflower disc of radius 50.8 (a grid of 104 columns); the seed row holds
// a smooth field.
struct MapData {
  MapData() {
    data = new CMEGDataqv();
    data->initMEGData(1, kMapSensors, 1);
    CMDTrialqv* t = data->getMDTrial(0);
    // This is a local copy; the extents gathered below reach the trial only through
    // setSensorLayout.
    CTrialSensorLayout layout = t->getSensorLayout();
    // The extents start reversed so that the first sensor sets all four. For k = 0, r is about
    // 2.17 and th is 0, which gives x = 52.17 and y = 50.
    layout.megExtent.xMin2D = layout.megExtent.yMin2D = 1e9;
    layout.megExtent.xMax2D = layout.megExtent.yMax2D = -1e9;
    for (int k = 0; k < kMapSensors; ++k) {
      // The square root gives each sensor an equal share of the disc's area, and the golden angle
      // of about 137.5 degrees keeps neighbours from lining up. The peer script uses the same
      // formula, so both sides draw the same positions.
      const double r = std::sqrt((k + 0.5) / kMapSensors) * 50.8, th = k * M_PI * (3 - std::sqrt(5.0));
      CMDChannelqv* ch = t->getChannel(k);
      ch->setChannelType(100);
      CString name;
      name.Format("MLF%03d", k);
      ch->setChannelName(name, false);
      ch->meg2DX = 50 + r * std::cos(th);
      ch->meg2DY = 50 + r * std::sin(th);
      layout.megExtent.xMin2D = std::min(layout.megExtent.xMin2D, ch->meg2DX);
      layout.megExtent.xMax2D = std::max(layout.megExtent.xMax2D, ch->meg2DX);
      layout.megExtent.yMin2D = std::min(layout.megExtent.yMin2D, ch->meg2DY);
      layout.megExtent.yMax2D = std::max(layout.megExtent.yMax2D, ch->meg2DY);
    }
    layout.megLaidOut2D = 1;
    t->setSensorLayout(layout);
    data->checkInitChnlParam(t);
    list.addNewData(data);
    list.setCurrentSession(0);
    cxc = t->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(kMapSensors, 10, 0, true);
    for (int c = 0; c < kMapSensors; ++c) {
      const double x = t->getChannel(c)->meg2DX, y = t->getChannel(c)->meg2DY;
      for (int r = 0; r < kMapSensors; ++r) {
        cxc->matrices[r][c].rowChannel = r;
        cxc->matrices[r][c].colChannel = c;
      }
      // Only row 0, the seed row, gets values. The ten slices are the same field scaled by 1.00 to
      // 1.09, so a change of slice gives a frame new values but a similar amount of line work.
      for (int k = 0; k < 10; ++k)
        cxc->matrices[0][c].data[k] = ((x - 50) * (y - 50) / 50 + 10 * std::sin(x / 10)) * (1 + 0.01 * k);
    }
    cxc->setSelect(0, 0);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CSnsCohDataqv* cxc = nullptr;
};

void BM_ContourFrame275(benchmark::State& state) {
  peerSeconds();
  MapData d;
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  map.checkCurrentTrial();
  map.displayMode = 2;
  map.fieldLineMode = 2;
  map.contourLevels = 16;
  map.showLabels = map.showInfo = 0;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  // One paint before the loop keeps any first-time set-up out of the measured frames.
  map.drawToMemory(&screen, CRect(0, 0, 400, 400));
  double best = 1e9;
  INT64 k = 0;
  for (auto _ : state) {
    // Each frame selects the next single slice, wrapping after ten, so 20 iterations go through
    // the slices twice and no frame repeats the values of the one before. The selection itself is
    // not timed.
    d.cxc->setSelect(k % 10, k % 10);
    ++k;
    const auto t = std::chrono::steady_clock::now();
    // The order matters: the lines are traced with grid.maxAbs as a limit, so the grid has to hold
    // the new slice's values first, and the paint comes last to show both.
    map.computeGridValues();
    map.makeContourLines(map.contourThreshold, map.grid.maxAbs, map.contourLevels);
    map.drawToMemory(&screen, CRect(0, 0, 400, 400));
    best = std::min(best, since(t));
  }
  // Reported so that a reader can check the grid against the peer's res=104; the comparison is
  // fair only while they match.
  state.counters["grid_columns"] = map.grid.columns;
  state.counters["best_ms"] = best * 1e3;
  const auto it = peerSeconds().find("topomap");
  if (it != peerSeconds().end()) {
    state.counters["mne_ms"] = it->second * 1e3;
    state.counters["ours_over_mne"] = best / it->second;
  }
}

BENCHMARK(BM_GraphReport306)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ContourFrame275)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment. Qt reads this variable when the
  // application is created, so it has to be set before startApplication.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
