// The waveform view of 300 MEG channels x 10 s at 1000 Hz in a 1920 x 1080 picture, drawn as the
// host view draws it (main layer into one memory picture, a copy into a second one, the selection
// layer over it, a copy to the screen picture): a full redraw, a page scroll and a change of the
// time scale, beside plain QPainter drawing the same waves as one vertical min/max line per pixel
// column into a picture of the same size, drawn beside every step. Each reports its best time
// over the floor's best; the goal is a redraw no slower than the floor, and a scroll or a scale
// change under two frames at 60 frames per second (33 ms).
#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/MEGShow2DFace.h"

#include <QImage>
#include <QLine>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kChannels = 300;
constexpr INT64 kSamples = 10000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double sample(int c, INT64 k) {
  const double t = static_cast<double>(k) / 1000.0;
  return 300.0 * std::sin(2 * M_PI * (3.0 + c % 17) * t + c) + 100.0 * std::sin(2 * M_PI * 50.0 * t) +
         40.0 * static_cast<double>((k * 7919 + c * 104729) % 101 - 50) / 50.0;
}

// The dataset list and the facade bound to it, with the three pictures of the host view.
struct View {
  View() {
    data = new CMEGDataqv();
    data->initMEGData(1, kChannels, 1);
    std::vector<double> v(static_cast<size_t>(kSamples));
    for (int c = 0; c < kChannels; ++c) {
      CMDChannelqv* ch = data->getMDTrial(0)->getChannel(c);
      ch->setChannelType(100);
      CString name;
      name.Format("MLC%02d", c);
      ch->setChannelName(name, false);
      ch->_cleanTimeDataC(true);
      for (INT64 k = 0; k < kSamples; ++k) v[static_cast<size_t>(k)] = sample(c, k);
      ch->addData(kSamples, v.data());
    }
    data->checkInitChnlParam(data->getMDTrial(0));
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    data->setShowZoomMEGSensor(0.012);
    data->setSelect(4000, 4600);
    list.addNewData(data);
    list.setCurrentSession(0);
    for (CDC* dc : {&mainDC, &displayDC, &screenDC}) dc->CreateCompatibleDC(nullptr);
    mainBitmap.CreateCompatibleBitmap(&mainDC, kWidth, kHeight);
    displayBitmap.CreateCompatibleBitmap(&displayDC, kWidth, kHeight);
    screenBitmap.CreateCompatibleBitmap(&screenDC, kWidth, kHeight);
    mainDC.SelectObject(&mainBitmap);
    displayDC.SelectObject(&displayBitmap);
    screenDC.SelectObject(&screenBitmap);
    // A first pass lays out the columns; then a page shows the whole trial.
    redraw();
    CMEGDrawqv* d = face.getMegDrawqv();
    wholeTrial = static_cast<double>(d->columnWidth - d->valueBarWidth) / static_cast<double>(kSamples);
    d->timeScale = wholeTrial;
    redraw();
  }

  void redraw() {
    const CRect rect(0, 0, kWidth, kHeight);
    face.drawMain(&mainDC, rect, &list);
    displayDC.BitBlt(0, 0, kWidth, kHeight, &mainDC, 0, 0, SRCCOPY);
    face.drawSelect(&displayDC, rect, &list);
    screenDC.BitBlt(0, 0, kWidth, kHeight, &displayDC, 0, 0, SRCCOPY);
  }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by list
  CMEGShow2DFaceqv face;
  CDC mainDC, displayDC, screenDC;
  CBitmap mainBitmap, displayBitmap, screenBitmap;
  double wholeTrial = 0;
};

View& view() {
  static View v;
  return v;
}

// Plain QPainter drawing the waves of the view's layout: per channel and pixel column one
// vertical line from the column's minimum to its maximum (taken from buffers made beforehand,
// as the view's are), on a white picture of the same size.
struct Floor {
  Floor() {
    const CMEGDrawqv& d = *view().face.getMegDrawqv();
    width = d.columnWidth - d.valueBarWidth;
    const INT64 perColumn = kSamples / width;
    lo.resize(static_cast<size_t>(kChannels) * width);
    hi.resize(lo.size());
    for (int c = 0; c < kChannels; ++c)
      for (int x = 0; x < width; ++x) {
        double a = sample(c, x * perColumn), b = a;
        for (INT64 k = x * perColumn; k < (x + 1) * perColumn; ++k) {
          a = std::min(a, sample(c, k));
          b = std::max(b, sample(c, k));
        }
        lo[static_cast<size_t>(c) * width + x] = static_cast<float>(a);
        hi[static_cast<size_t>(c) * width + x] = static_cast<float>(b);
      }
    zoom = static_cast<float>(view().data->getShowScaleChnl(0));
    lines.resize(lo.size());
    draw();
  }
  // Milliseconds of one picture.
  double draw() {
    const CMEGDrawqv& d = *view().face.getMegDrawqv();
    const auto start = std::chrono::steady_clock::now();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(image.rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    for (int c = 0; c < kChannels; ++c) {
      const int column = c / d.channelsPerColumn;
      const int y0 = static_cast<int>(d.nameBarHeight + (c % d.channelsPerColumn + 1) * d.rowHeight);
      const int x0 = static_cast<int>(column * (d.columnWidth + d.nameBarWidth + d.columnGap) + d.nameBarWidth);
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(c) * width + x;
        lines[i] = QLine(x0 + x, y0 - static_cast<int>(zoom * lo[i]), x0 + x, y0 - static_cast<int>(zoom * hi[i]));
      }
    }
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    p.end();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  int width = 0;
  float zoom = 1;
  std::vector<float> lo, hi;
  std::vector<QLine> lines;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
};

Floor& floorPicture() {
  static Floor f;
  return f;
}

// Times body per iteration and reports the mean and the best time, the best one over the floor
// (which is a best time too, so that load from other work on the machine weighs alike).
template <class Body>
void timed(benchmark::State& state, Body&& body) {
  double total = 0, best = 1e9, floorBest = 1e9;
  for (auto _ : state) {
    // The floor is drawn beside every step, so that both see the same load on the machine.
    floorBest = std::min(floorBest, floorPicture().draw());
    const auto start = std::chrono::steady_clock::now();
    body();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    best = std::min(best, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["ms"] = total / static_cast<double>(state.iterations());
  state.counters["best_ms"] = best;
  state.counters["floor_ms"] = floorBest;
  state.counters["over_floor"] = best / floorBest;
}

void BM_QPainterFloor(benchmark::State& state) {
  double best = 1e9;
  for (auto _ : state) {
    const double ms = floorPicture().draw();
    best = std::min(best, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["best_ms"] = best;
}

// Also reports the three steps: the main layer, the two copies and the selection layer.
void BM_Redraw(benchmark::State& state) {
  View& v = view();
  v.face.getMegDrawqv()->timeScale = v.wholeTrial;
  v.redraw();
  const CRect rect(0, 0, kWidth, kHeight);
  double main = 0, copies = 0, select = 0;
  auto since = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
  };
  timed(state, [&] {
    auto t = std::chrono::steady_clock::now();
    v.face.drawMain(&v.mainDC, rect, &v.list);
    main += since(t);
    t = std::chrono::steady_clock::now();
    v.displayDC.BitBlt(0, 0, kWidth, kHeight, &v.mainDC, 0, 0, SRCCOPY);
    copies += since(t);
    t = std::chrono::steady_clock::now();
    v.face.drawSelect(&v.displayDC, rect, &v.list);
    select += since(t);
    t = std::chrono::steady_clock::now();
    v.screenDC.BitBlt(0, 0, kWidth, kHeight, &v.displayDC, 0, 0, SRCCOPY);
    copies += since(t);
  });
  const double n = static_cast<double>(state.iterations());
  state.counters["main_ms"] = main / n;
  state.counters["copies_ms"] = copies / n;
  state.counters["select_ms"] = select / n;
}

// Only the selection moved: the cached main picture is copied and the selection layer drawn.
void BM_SelectionOnly(benchmark::State& state) {
  View& v = view();
  v.face.getMegDrawqv()->timeScale = v.wholeTrial;
  v.redraw();
  const CRect rect(0, 0, kWidth, kHeight);
  INT64 at = 4000;
  timed(state, [&] {
    at = at == 4000 ? 4100 : 4000;
    v.data->setSelect(at, at + 600);
    v.displayDC.BitBlt(0, 0, kWidth, kHeight, &v.mainDC, 0, 0, SRCCOPY);
    v.face.drawSelect(&v.displayDC, rect, &v.list);
    v.screenDC.BitBlt(0, 0, kWidth, kHeight, &v.displayDC, 0, 0, SRCCOPY);
  });
}

// Half the trial on a page, paging forward and back.
void BM_PageScroll(benchmark::State& state) {
  View& v = view();
  CMEGDrawqv* d = v.face.getMegDrawqv();
  d->timeScale = 2 * v.wholeTrial;
  d->beginSample = 0;
  v.redraw();
  bool forward = true;
  timed(state, [&] {
    if (forward)
      d->setDrawNextPage(1);
    else
      d->setDrawPreviousPage(1);
    forward = !forward;
    v.redraw();
  });
}

// The whole trial and half of it on a page in turn: every change rebuilds the fast-draw buffers.
void BM_ScaleChange(benchmark::State& state) {
  View& v = view();
  CMEGDrawqv* d = v.face.getMegDrawqv();
  d->beginSample = 0;
  bool whole = true;
  timed(state, [&] {
    d->timeScale = whole ? v.wholeTrial : 2 * v.wholeTrial;
    whole = !whole;
    v.redraw();
  });
}

BENCHMARK(BM_QPainterFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_SelectionOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_PageScroll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_ScaleChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
