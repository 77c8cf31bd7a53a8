// Sample-to-paint latency of the live trace display: the test feeder acquires 300 channels at
// 10 kHz in real time on its own thread (monitoring, trials of 1 s); a precise QTimer of 16 or
// 60 ms paints on the UI thread into a retained 1920 x 1080 memory picture, either with the
// display's one-call paint (acqDrawTime, columns, five of them, traces from their last points)
// or with the peer, plain QPainter polylines of the same new samples into a picture of the same
// size. The latency of sample g is the end of the paint that first draws it minus the moment the
// feeder's sample clock releases g (the deadline of its 1 ms block). Goal: p95 at most the timer
// period + 5 ms.
//
// The traces drawn are the bench's own waveform at the feeder's counters: the feeder's sample
// codes (ch * 2^40 + g) would put every trace far outside the picture. The first 0.5 s of every
// run (the full repaint and the start) is left out of the figures. The feeder's thread start is
// taken as its clock's start, which makes every latency up to about 0.1 ms longer.
//
// Usage: acq_draw_latency_bench [seconds per run, default 4]
#include "acquisition/acq_test_feeder/AcqTestFeeder.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataSet.h"
#include "afxui/DC.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kChannels = 300;
constexpr double kRate = 10000.0;
constexpr INT64 kPerTrial = 10000;
constexpr INT64 kBlock = 10;  // the feeder's 1 ms block at 10 kHz
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kColumns = 5;

INT64 nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double wave(int c, INT64 k) { return 6.0 * std::sin(0.02 * static_cast<double>(k) + c) + static_cast<double>((k * 7919 + c) % 5); }

// The data set's trace link with the bench's waveform in place of the shown samples.
class WaveLink final : public CAcqDrawTraceLink {
 public:
  WaveLink() : samples(static_cast<size_t>(kChannels), std::vector<double>(static_cast<size_t>(kPerTrial))) {
    for (int c = 0; c < kChannels; ++c)
      for (INT64 k = 0; k < kPerTrial; ++k) samples[static_cast<size_t>(c)][static_cast<size_t>(k)] = wave(c, k);
  }
  double* getMonitTrlChnlDataWave(CMeAcqDataqv* d, int channel, bool shown) override {
    if (!base.getMonitTrlChnlDataWave(d, channel, shown) || channel >= kChannels) return nullptr;
    return samples[static_cast<size_t>(channel)].data();
  }
  double getShowZoomChnlMonit(CMeAcqDataqv*, int) override { return 1.0; }
  INT64 getAcqSampleCount(CMeAcqDataqv* d) override { return base.getAcqSampleCount(d); }
  INT64 getTrialSwitchCount(CMeAcqDataqv* d) override { return base.getTrialSwitchCount(d); }
  CMeAcqTrialqv* getTrialPrev2Record(CMeAcqDataqv* d, int f) override { return base.getTrialPrev2Record(d, f); }
  int getTotalChnlMonit(CMeAcqDataqv* d, bool s) override { return base.getTotalChnlMonit(d, s); }
  CString getChnlNameMonit(CMeAcqDataqv* d, int c, bool s) override { return base.getChnlNameMonit(d, c, s); }
  CString getSelectUnitMonit(CMeAcqDataqv* d, int c) override { return base.getSelectUnitMonit(d, c); }
  CString getSessionName(CMeAcqDataqv* d) override { return base.getSessionName(d); }
  double getSampleRate(CMeAcqDataqv* d) override { return base.getSampleRate(d); }
  double getLatency4ptSecond(CMeAcqDataqv* d, INT64 s) override { return base.getLatency4ptSecond(d, s); }
  INT64 getPts4LatencyMs(CMeAcqDataqv* d, double ms) override { return base.getPts4LatencyMs(d, ms); }
  int getSelect(CMeAcqDataqv* d, INT64& a, INT64& b) override { return base.getSelect(d, a, b); }
  int setSelect(CMeAcqDataqv* d, INT64 a, INT64 b) override { return base.setSelect(d, a, b); }
  int getCurrentTrialIndex(CMeAcqDataqv* d) override { return base.getCurrentTrialIndex(d); }
  int getMarkLineKind(CMeAcqDataqv* d) override { return base.getMarkLineKind(d); }
  CMarkerManagerqv* getShowMarkLineManager(CMeAcqDataqv* d, int k) override { return base.getShowMarkLineManager(d, k); }
  int getSegmentMarkCount(CMeAcqDataqv* d) override { return base.getSegmentMarkCount(d); }
  int getRecordResample(CMeAcqDataqv* d, INT64& r) override { return base.getRecordResample(d, r); }
  int getInvertHighlight(CMeAcqDataqv* d) override { return base.getInvertHighlight(d); }
  double getZoomMEGSensor(CMeAcqDataqv* d) override { return base.getZoomMEGSensor(d); }

  CAcqDrawDataSetLink& base = acqDrawDataSetLink();
  std::vector<std::vector<double>> samples;
};

// The peer: the new samples of every channel as one polyline each, in five columns of 60 rows,
// continuing from the last point; a page restarts at the left of its column.
class PeerPainter {
 public:
  PeerPainter() : image(kWidth, kHeight, QImage::Format_RGB32) { image.fill(Qt::white); }
  void paint(const WaveLink& link, INT64 from, INT64 to) {
    if (to <= from) return;
    QPainter p(&image);
    p.setPen(Qt::black);
    const int columnWidth = kWidth / kColumns - 46;
    const double scale = static_cast<double>(columnWidth) / static_cast<double>(kPerTrial);
    points.resize(static_cast<size_t>(to - from + 1));
    for (int c = 0; c < kChannels; ++c) {
      const std::vector<double>& w = link.samples[static_cast<size_t>(c)];
      const int x0 = 40 + (c / 60) * (kWidth / kColumns), y0 = 30 + (c % 60) * 17;
      size_t n = 0;
      for (INT64 g = std::max<INT64>(from - 1, 0); g < to; ++g) {
        const INT64 k = g % kPerTrial;
        if (k == 0 && n > 0) break;  // the page ends with the trial
        points[n++] = QPoint(x0 + static_cast<int>(static_cast<double>(k) * scale), y0 - static_cast<int>(w[static_cast<size_t>(k)]));
      }
      p.drawPolyline(points.data(), static_cast<int>(n));
    }
  }
  QImage image;
  std::vector<QPoint> points;
};

struct Figures {
  int paints = 0;
  double p50 = 0, p95 = 0, p99 = 0, max = 0;
  double paintMeanMs = 0, paintMaxMs = 0;
  INT64 overrunSamples = 0;
};

double percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0;
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return v[i];
}

// One run: the feeder on its thread, the timer painting with ours (peer false) or the peer.
Figures runOnce(int periodMs, bool peer, double seconds) {
  CMeAcqDataqv data;
  acqfeed::FeederConfig config;
  config.channels = kChannels;
  config.rate = kRate;
  config.samplesPerTrial = kPerTrial;
  config.record = false;
  config.totalSamples = static_cast<INT64>(seconds * kRate);
  config.pace = acqfeed::Pace::kRealTime;
  acqfeed::CAcqTestFeeder feeder(data, config);
  Figures f;
  if (feeder.prepare() != 1) {
    std::printf("The feeder could not prepare the data set\n");
    return f;
  }
  WaveLink link;
  setAcqDrawDataLink(&acqDrawDataSetLink());
  setAcqDrawTraceLink(&link);
  CAcqDrawqv view;
  view.displayMode = 1;
  view.displayColumn = kColumns;
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
  const CRect rect(0, 0, kWidth, kHeight);
  view.setDrawMEGData(&data);
  view.autoFitView(rect, &data, true, true);
  PeerPainter painter;

  std::vector<double> latencies;
  latencies.reserve(static_cast<size_t>(config.totalSamples));
  std::vector<double> paintMs;
  INT64 drawnUpTo = 0;
  acqfeed::FeederResult result;
  std::atomic<bool> finished{false};
  const INT64 t0 = nowNs();
  std::thread reader([&] {
    result = feeder.run();
    finished.store(true, std::memory_order_release);
  });
  const INT64 skip = static_cast<INT64>(0.5 * kRate);
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(periodMs);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const bool last = finished.load(std::memory_order_acquire);
    const INT64 total = data.acqSampleTotal.load(std::memory_order_acquire);
    const INT64 start = nowNs();
    if (peer) painter.paint(link, drawnUpTo, total);
    else view.acqDrawTime(&dc, rect, data.getTrialRecord(-1, 1), &data);
    const INT64 end = nowNs();
    paintMs.push_back(static_cast<double>(end - start) * 1e-6);
    for (INT64 g = std::max(drawnUpTo, skip); g < total; ++g) {
      const INT64 released = t0 + (g / kBlock + 1) * 1000000;
      latencies.push_back(static_cast<double>(end - released) * 1e-6);
    }
    drawnUpTo = std::max(drawnUpTo, total);
    if (last) QCoreApplication::quit();
  });
  timer.start();
  QCoreApplication::exec();
  timer.stop();
  reader.join();
  setAcqDrawDataLink(nullptr);
  setAcqDrawTraceLink(nullptr);

  f.paints = static_cast<int>(paintMs.size());
  f.overrunSamples = result.overrunSamples;
  if (!paintMs.empty()) {
    double sum = 0;
    for (double m : paintMs) sum += m;
    f.paintMeanMs = sum / static_cast<double>(paintMs.size());
    f.paintMaxMs = *std::max_element(paintMs.begin(), paintMs.end());
  }
  if (!latencies.empty()) {
    f.max = *std::max_element(latencies.begin(), latencies.end());
    f.p50 = percentile(latencies, 0.50);
    f.p95 = percentile(latencies, 0.95);
    f.p99 = percentile(latencies, 0.99);
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 4.0;
  std::printf("Sample-to-paint latency: %d channels x %.0f Hz (test feeder, real time, monitoring), %d x %d picture, "
              "%.0f s a run\n",
              kChannels, kRate, kWidth, kHeight, seconds);
  std::printf("%-6s %-30s %7s %9s %9s %9s %9s %11s %10s %9s %s\n", "timer", "paint", "paints", "p50 ms", "p95 ms",
              "p99 ms", "max ms", "paint ms", "paint max", "overrun", "goal p95");
  for (int period : {16, 60}) {
    for (bool peer : {false, true}) {
      const Figures f = runOnce(period, peer, seconds);
      const double goal = period + 5.0;
      std::printf("%-6d %-30s %7d %9.2f %9.2f %9.2f %9.2f %11.3f %10.3f %9lld %s (<= %.0f)\n", period,
                  peer ? "QPainter polylines (peer)" : "acqDrawTime, 5 columns", f.paints, f.p50, f.p95, f.p99, f.max,
                  f.paintMeanMs, f.paintMaxMs, static_cast<long long>(f.overrunSamples), f.p95 <= goal ? "met" : "missed",
                  goal);
    }
  }
  return 0;
}
