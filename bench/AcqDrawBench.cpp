// The live trace display's incremental paint: 300 channels receiving 160 new samples per pass,
// drawn by the column pass (five columns, each trace from its last point) and by the one-pass
// overlay into a retained 1920 x 1080 memory picture, beside plain QPainter drawing the same
// 300 polylines of 161 points into a picture of the same size. Goal: a pass under 4 ms.
#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"
#include "acquisition/me_acquisition_data_show/tests/TraceFakeSet.h"
#include "afxui/DC.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 300;
constexpr LONGLONG kSamples = 20000;
constexpr LONGLONG kPerPass = 160;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double sample(int c, LONGLONG k) { return 6.0 * std::sin(0.02 * static_cast<double>(k) + c) + (k * 7919 + c) % 5; }

// The model with the layout the dispatch runs before a column drawing.
struct BenchDraw : CAcqDrawqv {
  using CAcqDraw03Culumn::_calculateColumnBlockH;
};

struct Display {
  explicit Display(int mode) {
    std::vector<std::string> names;
    for (int c = 0; c < kChannels; ++c) names.push_back("MLC" + std::to_string(c));
    fake.setChannels(names, kSamples, sample);
    draw.setDrawMEGData(fake.data());
    draw.displayColumn = 5;
    draw.showDataValues = 0;
    draw.showOverlayLabel = 0;
    draw.fullRedraw = 0;
    draw.displayMode = mode;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
  }
  // One paint: 160 more samples acquired; the trial refills when full. 1 when the pass drew.
  int pass() {
    fake.acquired += kPerPass;
    if (fake.acquired > kSamples) {
      fake.acquired = kPerPass;
      ++fake.switches;
    }
    const CRect rect(0, 0, kWidth, kHeight);
    if (draw.displayMode == 1) return draw.drawColumnTimeDraw2RecordXY(&dc, rect);
    return draw.drawOverlay_All_normal(&dc, rect, kHeight / 2);
  }
  tracefixture::FakeSet fake;
  BenchDraw draw;
  CDC dc;
  CBitmap bitmap;
};

void columnPass(benchmark::State& state) {
  Display d(1);
  d.draw.acqReady4draw();
  d.draw._calculateColumnBlockH(&d.dc, CRect(0, 0, kWidth, kHeight));
  double drawn = 0;
  for (auto _ : state) drawn += d.pass();
  state.counters["drawn"] = drawn / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kChannels * kPerPass);
}

void overlayPass(benchmark::State& state) {
  Display d(0);
  double drawn = 0;
  for (auto _ : state) drawn += d.pass();
  state.counters["drawn"] = drawn / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kChannels * kPerPass);
}

// The floor: the same new samples as polylines with a bare QPainter on a QImage.
void qpainterPolylines(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  std::vector<QPoint> points(static_cast<size_t>(kPerPass + 1));
  LONGLONG start = 0;
  for (auto _ : state) {
    QPainter p(&image);
    p.setPen(Qt::black);
    for (int c = 0; c < kChannels; ++c) {
      const int x0 = 40 + (c / 60) * 384 + static_cast<int>(start % 300), y0 = 20 + (c % 60) * 17;
      for (LONGLONG k = 0; k <= kPerPass; ++k)
        points[static_cast<size_t>(k)] = QPoint(x0 + static_cast<int>(k), y0 - static_cast<int>(sample(c, start + k)));
      p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    start += kPerPass;
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kPerPass);
}

}  // namespace

BENCHMARK(columnPass)->Unit(benchmark::kMillisecond);
BENCHMARK(overlayPass)->Unit(benchmark::kMillisecond);
BENCHMARK(qpainterPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
