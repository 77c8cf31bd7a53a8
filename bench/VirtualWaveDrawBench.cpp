// Painting 300 virtual channel waves (10 s at 1000 Hz) in three columns of a 1920 x 1080 memory
// picture by the wave drawer's main pass, beside plain QPainter drawing the same polylines (the
// same points, 1-pixel pen, no antialiasing) into a picture of the same size in the same run:
// from the min/max bins (the zoomed-out view), per stroke from the samples, and per sample at
// one pixel per sample. Each reports its best time, the peer's best and their ratio; the goal is
// within 1.2 times the peer and under 100 ms.
#include "afxui/DC.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kChannels = 300;
constexpr INT64 kSamples = 10000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double sample(int c, INT64 k) {
  const double t = static_cast<double>(k) / 1000.0;
  return 3.0 * std::sin(2 * M_PI * (3.0 + c % 17) * t + c) + 1.0 * std::sin(2 * M_PI * 50.0 * t) +
         0.4 * static_cast<double>((k * 7919 + c * 104729) % 101 - 50) / 50.0;
}

enum class Mode { bins, strokes, perSample };

struct Scene {
  explicit Scene(Mode mode) : mode(mode) {
    data = new CMEGDataqv;
    data->initMEGData(1, 1, kSamples);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    list.addNewData(data);
    list.setCurrentSession(0);
    set = data->getTrialqv(-1)->getFaceVirtChnlWave(0, 1);
    set->amplitudeScale = 2.0;
    std::vector<double> v(static_cast<size_t>(kSamples));
    for (int c = 0; c < kChannels; ++c) {
      for (INT64 k = 0; k < kSamples; ++k) v[static_cast<size_t>(k)] = sample(c, k);
      auto* w = new CVirtChnlWaveqv;
      w->addData(kSamples, v.data());
      w->showName.Format("VS%03d", c);
      set->Add(w);
    }
    d.columnCount = 3;
    d.drawChannelName = d.drawDataValue = d.drawBaseLine = 0;
    d.setDrawMEGData(&list);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bitmap);
    RECT r{0, 0, kWidth, kHeight};
    d._calculateColumnBlockH(&dc, r);
    if (mode == Mode::perSample) {
      d.pixelsPerSample = 1.0;
    } else {
      // The whole trial in a column: 10 samples a pixel.
      d.pixelsPerSample = 0.1;
      d.fastBufferDraw = mode == Mode::bins ? 1 : 0;
    }
    paint();  // builds the bins once
    makePeer();
    paintPeer();
    // Both pictures hold the same traces: count the inked pixels and those of one picture with
    // no ink of the other within a pixel (the two rasterise a slanted line differently).
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool a = dc.GetPixel(x, y) != RGB(255, 255, 255), b = image.pixel(x, y) != qRgb(255, 255, 255);
        inked += a;
        if (a == b) continue;
        // A pixel inked in one picture only, with no ink of the other one pixel around it.
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) {
            const int u = std::clamp(x + dx, 0, kWidth - 1), v = std::clamp(y + dy, 0, kHeight - 1);
            near = a ? image.pixel(u, v) != qRgb(255, 255, 255) : dc.GetPixel(u, v) != RGB(255, 255, 255);
          }
        differing += !near;
      }
  }

  double paint() {
    RECT r{0, 0, kWidth, kHeight};
    const auto start = std::chrono::steady_clock::now();
    d.drawOptmMain(&dc, r, &list);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  // The points of every trace, laid out as the drawer lays them out.
  void makePeer() {
    lines.assign(kChannels, {});
    for (int c = 0; c < kChannels; ++c) {
      const int k = c / d.rowsPerColumn;
      const INT64 x0 = d.columnOrigin(0, k) + d.nameWidth, xEnd = d.waveEnd(0, k);
      const INT64 base = d.rowBaseline(c % d.rowsPerColumn);
      std::vector<QPoint>& p = lines[static_cast<size_t>(c)];
      p.emplace_back(static_cast<int>(x0), static_cast<int>(base));
      const double* v = set->channelAt(c)->getDataWave();
      const double g = set->amplitudeScale;
      if (mode == Mode::perSample) {
        for (INT64 i = 0; i < kSamples && x0 + i <= xEnd; ++i)
          p.emplace_back(static_cast<int>(x0 + i), static_cast<int>(base - v[i] * g));
      } else {
        for (INT64 j = 0; j + 10 <= kSamples; j += 10) {
          const INT64 x = x0 + j / 10 + (mode == Mode::strokes ? 1 : 0);
          if (x > xEnd) break;
          const double lo = *std::min_element(v + j, v + j + 10), hi = *std::max_element(v + j, v + j + 10);
          p.emplace_back(static_cast<int>(x), static_cast<int>(base - lo * g));
          p.emplace_back(static_cast<int>(x), static_cast<int>(base - hi * g));
        }
      }
    }
  }

  double paintPeer() {
    const auto start = std::chrono::steady_clock::now();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(image.rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    for (const std::vector<QPoint>& l : lines) p.drawPolyline(l.data(), static_cast<int>(l.size()));
    p.end();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  Mode mode;
  long inked = 0, differing = 0;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceVirtChnlWaveqv* set = nullptr;
  CDrawVirtSnsWaveqv d;
  CDC dc;
  CBitmap bitmap;
  std::vector<std::vector<QPoint>> lines;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
};

void run(benchmark::State& state, Mode mode, const char* name) {
  Scene s(mode);
  double best = 1e9, peerBest = 1e9;
  for (auto _ : state) {
    peerBest = std::min(peerBest, s.paintPeer());
    const double ms = s.paint();
    best = std::min(best, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["best_ms"] = best;
  state.counters["qpainter_ms"] = peerBest;
  state.counters["ratio"] = best / peerBest;
  state.counters["inked_px"] = static_cast<double>(s.inked);
  state.counters["differing_px"] = static_cast<double>(s.differing);
  std::printf("%s: drawer %.2f ms, QPainter %.2f ms, ratio %.2f (%ld pixels inked, %ld more than a pixel apart)\n", name, best,
              peerBest, best / peerBest, s.inked, s.differing);
}

void BM_Bins(benchmark::State& state) { run(state, Mode::bins, "bins"); }
void BM_Strokes(benchmark::State& state) { run(state, Mode::strokes, "strokes"); }
void BM_PerSample(benchmark::State& state) { run(state, Mode::perSample, "per sample"); }

}  // namespace

BENCHMARK(BM_Bins)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Strokes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PerSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
