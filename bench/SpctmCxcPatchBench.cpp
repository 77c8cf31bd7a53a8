// The patch map of cross-channel spectra: 306 sensors, each with a 30 x 30 time-frequency patch
// of its pair with the main channel, painted into a 1000 x 700 picture by the map control;
// beside it, made in the same run, the floor: the same 306 x 30 x 30 pixels from the same colour
// rule written straight into a QImage of the picture's size. Reported as a ratio over the floor;
// the goal is at most 20 ms a paint.
#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "display/cc_spectrum/StaticSpctmCCCountmap.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSensors = 306;
constexpr int kPoints = 30;

struct PatchScene {
  PatchScene() {
    data = new CMEGDataqv();
    data->initMEGData(1, kSensors, 1);
    CMDTrialqv* t = data->getMDTrial(0);
    for (int c = 0; c < kSensors; ++c) {
      CMDChannelqv* ch = t->getChannel(c);
      ch->setChannelType(100);
      CString name;
      name.Format("MEG%03d", c + 1);
      ch->setChannelName(name, false);
      // 18 x 17 sensors over a 100 x 100 plane.
      ch->meg2DX = ch->eeg2DX = 100.0 * (c % 18) / 17.0;
      ch->meg2DY = ch->eeg2DY = 100.0 * (c / 18) / 16.0;
    }
    data->checkInitChnlParam(t);
    CTrialSensorLayout layout = t->getSensorLayout();
    layout.megExtent.xMin2D = layout.megExtent.yMin2D = 0;
    layout.megExtent.xMax2D = layout.megExtent.yMax2D = 100;
    layout.megLaidOut2D = 1;
    t->setSensorLayout(layout);
    CSpctmTrlCCDataqv* d = t->getTrlSpctmCCDataFace(1)->getCCSpctmTrlData4Class(true, 0);
    d->checkInitSpctmCCData(1, kSensors, kPoints, kPoints, true, 0, 0, nullptr, nullptr);
    d->setSpctmTimePtFreqPt(kPoints, kPoints, 1);
    for (int c = 0; c < kSensors; ++c) {
      CSpctmChnChnDataqv& cell = d->spctmCC[0][c];
      cell.firstChannel = 0;
      cell.secondChannel = c;
      for (int i = 0; i < kPoints; ++i)
        for (int j = 0; j < kPoints; ++j) cell.spctmR[i][j] = std::sin(0.1 * c + 0.2 * i) * std::cos(0.3 * j);
    }
    list.addNewData(data);
    list.setCurrentSession(0);
    draw.setDrawMEGData(&list);
    draw.m_stdDisplay = 1;
    draw.m_polarity = 1;
    map.mapKind = 1;
    map.showScaleBar = 0;
    map.showInfo = 0;
    map.timeWidth = map.freqHeight = kPoints - 1;
    map.dataSets = &list;
    map.spctmDraw = &draw;
    screen.CreateCompatibleDC(nullptr);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CMEGSpctmCCDrawqv draw;
  CStaticSpctmCCCountmapqv map;
  CDC screen;
};

void BM_PatchMap306(benchmark::State& state) {
  PatchScene scene;
  const CRect client(0, 0, 1000, 700);
  scene.map.drawToMemory(&scene.screen, client);
  double best = 1e9;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.map.drawToMemory(&scene.screen, client);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  // The floor: the same cells and colour rule straight into an image.
  const SpctmCCColours rule = scene.draw.standardColours(true);
  CSpctmTrlCCDataqv* d = scene.map.getCurrentClassData();
  QImage image(1000, 700, QImage::Format_RGB32);
  double floor = 1e9;
  for (int rep = 0; rep < 20; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    image.fill(0);
    for (int c = 0; c < kSensors; ++c) {
      const int x0 = 60 + 50 * (c % 18);
      const int y0 = 60 + 33 * (c / 18) + kPoints;
      double** g = d->spctmCC[0][c].spctmR;
      for (int i = 0; i < kPoints; ++i)
        for (int j = 0; j < kPoints; ++j) {
          const COLORREF v = rule(g[i][j]);
          reinterpret_cast<QRgb*>(image.scanLine(y0 - j))[x0 + i] = qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
        }
    }
    floor = std::min(floor, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["ours_ms"] = best * 1e3;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["ours_over_floor"] = best / floor;
}

BENCHMARK(BM_PatchMap306)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
