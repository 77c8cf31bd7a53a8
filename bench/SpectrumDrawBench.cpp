// The spectrum displays' paints: the one-channel spectrogram of 2000 time points x 30
// frequencies (one pixel a point), the column view of 306 channels of 200 x 30 points, and the
// spectral map of 306 sensors as a frame of its animation (field of the next window, painted and
// shown) and rebuilt (sensor layout, 104 x 104 grid, patches, field) and painted as field; each beside a plain QImage picture of the same size made in the same run
// (pixels written row by row from the same colour table, or one scaled image drawn with
// QPainter), reported as a ratio over it. The goal is every paint under 16 ms. BENCH_ITER sets the
// animation frame's iterations (30), for a profile of the frame alone.
#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/StaticSpctmContourMapqv.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kChannels = 306;
constexpr INT64 kFreq = 30;

double value(int c, INT64 t, INT64 f) { return std::sin(0.01 * t * (1 + f % 5) + c) * std::cos(0.2 * f); }

// One trial of `channels` MEG channels with spectra of `times` x kFreq points, laid out on a
// disc of 100 units.
struct Data {
  Data(int channels, INT64 times) {
    data = new CMEGDataqv();
    data->initMEGData(1, channels, 1);
    CMDTrialqv* t = data->getMDTrial(0);
    std::vector<double> samples(static_cast<size_t>(times), 0.0);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = t->getChannel(c);
      ch->setChannelType(100);
      CString name;
      name.Format("MLC%03d", c);
      ch->setChannelName(name, false);
      ch->_cleanTimeDataC(true);
      ch->addData(times, samples.data());
      CSpctmChnlqv* s = ch->getSpctmChnl(true, 0);
      s->initSpctmSpace(times, kFreq, 1, 1, 1);
      for (INT64 k = 0; k < times; ++k)
        for (INT64 f = 0; f < kFreq; ++f) s->m_pSpctm[0][k * kFreq + f] = value(c, k, f);
      const double r = 50 * std::sqrt((c + 0.5) / channels), a = c * 2.399963;
      ch->meg2DX = 50 + r * std::cos(a);
      ch->meg2DY = 50 + r * std::sin(a);
    }
    data->checkInitChnlParam(t);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    CSpctmTrialqv* s = t->getSpctmTrial(true, 0);
    s->m_timePt = times;
    s->m_freqPt = kFreq;
    s->m_winEnd = times - 1;
    s->m_freqLow = 1;
    s->m_freqHigh = kFreq;
    s->m_selTimeEnd = 0;
    CTrialSensorLayout layout = t->getSensorLayout();
    layout.megExtent.xMax2D = layout.megExtent.yMax2D = 100;
    layout.megLaidOut2D = 1;
    t->setSensorLayout(layout);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by list
};

struct Picture {
  Picture(int w, int h) : width(w), height(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
  }
  int width, height;
  CDC dc;
  CBitmap bitmap;
};

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Times body beside the floor in every iteration and reports both best times and their ratio.
template <class Body, class Floor>
void timed(benchmark::State& state, Body&& body, Floor&& floor) {
  double best = 1e9, floorBest = 1e9, total = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    floor();
    floorBest = std::min(floorBest, since(t));
    t = std::chrono::steady_clock::now();
    body();
    const double ms = since(t);
    best = std::min(best, ms);
    total += ms;
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["ms"] = total / static_cast<double>(state.iterations());
  state.counters["best_ms"] = best;
  state.counters["floor_ms"] = floorBest;
  state.counters["over_floor"] = best / floorBest;
}

// The floor of a spectrogram: each point's colour from the same ramp by the same linear rule,
// written into the rows of a QImage of the picture's size.
struct SpectrogramFloor {
  SpectrogramFloor(const CMEGSpctmDrawqv& d, const double* data, INT64 times, int w, int h)
      : drawer(d), values(data), nt(times), image(w, h, QImage::Format_RGB32) {}
  void draw() {
    image.fill(Qt::white);
    const SpctmRamps r = drawer.ramps();
    const double scale = r.pairLength / (drawer.m_stdMax - drawer.m_stdThreshold);
    for (INT64 f = 0; f < kFreq; ++f) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(kFreq - 1 - f)));
      for (INT64 t = 0; t < nt; ++t) {
        const double v = values[t * kFreq + f];
        const int k = std::min(static_cast<int>(std::fabs(v) * scale), r.pairLength - 1);
        const DWORD c = (v < 0 ? r.negative : r.positive)[k];
        row[t] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
      }
    }
  }
  const CMEGSpctmDrawqv& drawer;
  const double* values;
  INT64 nt;
  QImage image;
};

void BM_OneChannelSpectrogram(benchmark::State& state) {
  static Data data(1, 2000);
  CMEGSpctmDrawqv d;
  d.setDrawMEGData(&data.list);
  d.m_showSelection = false;
  d.m_showTitle = false;
  Picture p(2000, 30);
  const CRect rect(0, 0, 2000, 30);
  INT64 nt = 0, nf = 0;
  const double* values = data.data->getMDTrial(0)->getChannel(0)->getSpctmChnl(false, 0)->getSpctmDataPtr(0, &nt, &nf);
  SpectrogramFloor floor(d, values, nt, 2000, 30);
  timed(
      state, [&] { d.showSpctmOne(&p.dc, rect, 0, 0); }, [&] { floor.draw(); });
}

void BM_Columns306(benchmark::State& state) {
  static Data data(kChannels, 200);
  CMEGSpctmDrawqv d;
  d.setDrawMEGData(&data.list);
  d.m_columnCount = 9;
  d.m_showTimeScaleBar = false;
  Picture p(1920, 1080);
  const CRect rect(0, 0, 1920, 1080);
  d.showSpctmMC(&p.dc, rect, 0, 0);
  // The floor: the same pixels of every row, row by row into a QImage.
  QImage image(1920, 1080, QImage::Format_RGB32);
  const SpctmColourRule rule = d.windowRule(false);
  auto floor = [&] {
    image.fill(Qt::white);
    for (int c = 0; c < kChannels; ++c) {
      const double* v = data.data->getMDTrial(0)->getChannel(c)->getSpctmChnl(false, 0)->getSpctmDataPtr(0);
      const int r = c % d.m_rowsPerColumn, k = c / d.m_rowsPerColumn;
      const int x0 = static_cast<int>(d.m_marginLeft + k * (d.m_marginLeft + d.m_columnWidth + d.m_columnGap));
      const int y0 = static_cast<int>(d.m_marginTop + (r + 1) * d.m_rowHeight);
      for (INT64 f = 0; f < std::min<INT64>(kFreq, d.m_rowHeight - 1); ++f) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y0 - static_cast<int>(f)));
        for (INT64 t = 0; t <= std::min<INT64>(199, d.m_columnWidth); ++t) {
          const DWORD col = rule(v[t * kFreq + f]);
          row[x0 + t] = qRgb(col & 0xFF, (col >> 8) & 0xFF, (col >> 16) & 0xFF);
        }
      }
    }
  };
  timed(
      state, [&] { d.showSpctmMC(&p.dc, rect, 0, 0); }, floor);
}

// The 306-sensor field map of a 640 x 560 window, beside its floor: a 104 x 104 picture scaled
// to the map's size with QPainter on a filled image.
struct MapBench {
  MapBench() : data(kChannels, 100), screen(640, 560), rect(0, 0, 640, 560) {
    d.setDrawMEGData(&data.list);
    d.m_polarity = 0;
    map.m_showNames = &label;
    map.m_showSensors = &sensors;
    map.m_radiology = &radiology;
    map.m_sensorSize = &size;
    map.m_dataSets = &data.list;
    map.m_drawer = &d;
    map.m_showFlags = 0;
    map.m_showInfo = 0;
    map.paintMap(&screen.dc, rect);
    for (int y = 0; y < 104; ++y)
      for (int x = 0; x < 104; ++x) cells.setPixel(x, y, qRgb(x * 2, y * 2, 128));
  }
  void floor() {
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.drawImage(QRect(60, 60, 520, 440), cells);
  }
  // What the window does with the map's picture once painted.
  void show() { screen.dc.BitBlt(0, 0, 640, 560, map.m_memDC, 0, 0, SRCCOPY); }

  Data data;
  CMEGSpctmDrawqv d;
  CStaticSpctmContourMapqv map;
  int label = 0, sensors = 1, radiology = 0, size = 3;
  Picture screen;
  CRect rect;
  QImage cells{104, 104, QImage::Format_RGB32}, image{640, 560, QImage::Format_RGB32};
};

// A frame of the field map's animation as its window runs it: the time window steps on (back to
// the start at the end), the field follows it with the colour range, the map paints and the
// picture goes to the window. Sensor layout, grid and patches stay as they are.
void BM_Map306AnimationFrame(benchmark::State& state) {
  MapBench b;
  const INT64 times = 100;
  double field = 0, paint = 0;
  timed(
      state,
      [&] {
        auto t = std::chrono::steady_clock::now();
        b.d.m_beginTimeIdx = b.d.m_beginTimeIdx + b.map.m_stepTime < times ? b.d.m_beginTimeIdx + b.map.m_stepTime : 0;
        b.map.updateFieldAndLines();
        b.d.m_stdMax = b.map.m_grid.maxAbs;
        b.d.m_stdThreshold = b.map.m_grid.minAbs;
        field += since(t);
        t = std::chrono::steady_clock::now();
        b.map.paintMap(&b.screen.dc, b.rect);
        b.show();
        paint += since(t);
      },
      [&] { b.floor(); });
  state.counters["field_ms"] = field / static_cast<double>(state.iterations());
  state.counters["paint_ms"] = paint / static_cast<double>(state.iterations());
}

// The map rebuilt and painted, as after new frame settings: sensor layout, grid, patches (kept
// while the sensors and grid stay) and field anew.
void BM_Map306RebuildAndField(benchmark::State& state) {
  MapBench b;
  double rebuild = 0, paint = 0;
  timed(
      state,
      [&] {
        auto t = std::chrono::steady_clock::now();
        b.map.rebuildMap();
        rebuild += since(t);
        t = std::chrono::steady_clock::now();
        b.map.paintMap(&b.screen.dc, b.rect);
        paint += since(t);
      },
      [&] { b.floor(); });
  state.counters["rebuild_ms"] = rebuild / static_cast<double>(state.iterations());
  state.counters["paint_ms"] = paint / static_cast<double>(state.iterations());
}

// The same after the grid and the sensor list were emptied, as "Apply" and a bad sensor do (not
// a frame of the animation: once per such command).
void BM_Map306EmptiedRebuildAndField(benchmark::State& state) {
  MapBench b;
  double rebuild = 0, paint = 0;
  timed(
      state,
      [&] {
        auto t = std::chrono::steady_clock::now();
        b.map.m_grid.cleanDataGridRect();
        b.map.m_grid.cleanSnsrLoc2D();
        b.map.rebuildMap();
        rebuild += since(t);
        t = std::chrono::steady_clock::now();
        b.map.paintMap(&b.screen.dc, b.rect);
        paint += since(t);
      },
      [&] { b.floor(); });
  state.counters["rebuild_ms"] = rebuild / static_cast<double>(state.iterations());
  state.counters["paint_ms"] = paint / static_cast<double>(state.iterations());
}

BENCHMARK(BM_OneChannelSpectrogram)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_Columns306)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_Map306AnimationFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(getenv("BENCH_ITER") ? atoi(getenv("BENCH_ITER")) : 30);
BENCHMARK(BM_Map306RebuildAndField)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_Map306EmptiedRebuildAndField)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
