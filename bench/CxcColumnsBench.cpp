// The cross-channel drawer's columns: the 306 pairs of one row, 2000 slices each, drawn into a
// 1000 x 700 memory picture with base lines, names and values, beside matplotlib's Agg drawing
// the same 306 stacked lines into a 1000 x 700 figure in the same run. Two layouts: one column
// with each pair's whole record over the column's width (every slice a vertex), and three
// columns of 102 pairs whose records are decimated to a minimum and maximum per stroke (the
// peer draws NumPy's minimum and maximum per pixel column). Prints the times and the ratios
// ours / matplotlib; the goals are 50 ms and 15 ms.
#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "bench/PythonPeer.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/MEGDrawCCData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPairs = 306;
constexpr int kSlices = 2000;
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

const char* kPeer = R"(
import time
import numpy as np
import matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
n, T = 306, 2000
t = np.arange(T)
v = np.array([300 * np.sin(2 * np.pi * (3 + j % 17) * t / 1000 + j) + 40 * np.sin(2 * np.pi * 50 * t / 1000) for j in range(n)])
def draw(columns, decimate):
    fig = plt.figure(figsize=(10, 7), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    per = (n + columns - 1) // columns
    width = 1000 // columns - 46
    best = 1e9
    for _ in range(5):
        ax.clear()
        ax.set_axis_off()
        start = time.perf_counter()
        for j in range(n):
            c, r = divmod(j, per)
            x0 = c * (width + 46) + 40
            if decimate:
                w = v[j, : (T // width) * width].reshape(width, -1)
                y = np.empty(2 * width)
                y[0::2] = w.min(axis=1)
                y[1::2] = w.max(axis=1)
                x = x0 + np.repeat(np.arange(width), 2)
            else:
                y = v[j]
                x = x0 + t * width / T
            ax.plot(x, (r + 1) * 2.0 * per - y * 0.005, color='k', linewidth=1)
        ax.set_xlim(0, 1000)
        ax.set_ylim(2.0 * per * (per + 1), 0)
        fig.canvas.draw()
        best = min(best, time.perf_counter() - start)
    plt.close(fig)
    return best
print('full', draw(1, False))
print('decimated', draw(3, True))
)";

const std::map<std::string, double>& peerSeconds() {
  static const std::map<std::string, double> seconds = [] {
    std::string out;
    return bench::runPython(kPeer, out) ? bench::namedSeconds(out) : std::map<std::string, double>{};
  }();
  return seconds;
}

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// 306 channels; class 0 holds 306 x 306 pairs, of which row 0 (the one drawn) keeps 2000
// slices and the others one each.
struct Scene {
  Scene() {
    data = new CMEGDataqv();
    data->initMEGData(1, kPairs, 1);
    CMDTrialqv* t = data->getMDTrial(0);
    for (int c = 0; c < kPairs; ++c) {
      CMDChannelqv* ch = t->getChannel(c);
      ch->setChannelType(100);
      CString name;
      name.Format("M%c%c%03d", "LR"[c % 2], "FCPOT"[c % 5], c);
      ch->setChannelName(name, false);
    }
    data->checkInitChnlParam(t);
    list.addNewData(data);
    list.setCurrentSession(0);
    CSnsCohDataqv* d = t->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(kPairs, kSlices, 0, false);
    for (int r = 0; r < kPairs; ++r)
      for (int c = 0; c < kPairs; ++c) {
        CWavChnlChnlDataqv& cell = d->matrices[r][c];
        cell.rowChannel = r;
        cell.colChannel = c;
        if (r > 0) {
          cell.checkInitData(1, true);
          continue;
        }
        for (int k = 0; k < kSlices; ++k)
          cell.data[k] = 300.0 * std::sin(2 * M_PI * (3.0 + c % 17) * k / 1000.0 + c) +
                         40.0 * std::sin(2 * M_PI * 50.0 * k / 1000.0);
      }
    d->sampleRate = 1000.0;
    d->setSelect(800, 1200);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bitmap);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CDC dc;
  CBitmap bitmap;
};

void drawColumns(benchmark::State& state, int columns, const char* peer) {
  peerSeconds();
  static Scene scene;
  CMEGDrawCCDataqv drawer;
  drawer.setDrawMEGData(&scene.list);
  drawer.displayMode = 1;
  drawer.displayColumns = columns;
  drawer.ampScale = 0.005;
  const CRect rect(0, 0, kWidth, kHeight);
  // A first paint lays out the columns; then each record spans its column's wave area.
  drawer.drawWaveCCData(&scene.dc, rect, 0);
  const int wave = drawer.columnWidth - (drawer.showDataValues ? drawer.valueBarWidth : 0);
  drawer.timeScale = static_cast<double>(wave) / kSlices;
  double best = 1e9;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    drawer.drawWaveCCData(&scene.dc, rect, 0);
    best = std::min(best, since(t));
  }
  // The share of the picture drawn over its background, to show that the waves are there.
  const COLORREF background = scene.dc.GetPixel(kWidth - 1, kHeight - 1);
  int ink = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ink += scene.dc.GetPixel(x, y) != background;
  state.counters["drawn_share"] = static_cast<double>(ink) / (kWidth * kHeight);
  state.counters["slices_per_stroke"] = static_cast<double>(std::max(1.0, std::trunc(kSlices / static_cast<double>(wave))));
  state.counters["best_ms"] = best * 1e3;
  const auto it = peerSeconds().find(peer);
  if (it != peerSeconds().end()) {
    state.counters["agg_ms"] = it->second * 1e3;
    state.counters["ours_over_agg"] = best / it->second;
  }
}

void BM_ColumnsWhole306(benchmark::State& state) { drawColumns(state, 1, "full"); }
void BM_ColumnsDecimated306(benchmark::State& state) { drawColumns(state, 3, "decimated"); }

BENCHMARK(BM_ColumnsWhole306)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_ColumnsDecimated306)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
