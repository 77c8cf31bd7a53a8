// The progress round trip of a volumetric scan: the worker sends one blocking progress message
// (32777, the text as a copy) per slice to the scan dialog on the user-interface thread, which
// sets its title and answers. Measured over the frame's own dialog, worker and the pipelines'
// progress service, with a fake engine that does no work per slice; the peer is the floor of any
// synchronous hand-over between two threads (a mutex and condition-variable ping-pong). Prints
// microseconds per slice and the ratio. Goal: under 50 us per slice.
#include "afxui/DialogTemplate.h"
#include "afxui/Ui.h"
#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr int kSlices = 2000;
constexpr UINT kBenchDialog = 29899;

const afxui::DialogTemplateRegistration registerDialog({
    .id = kBenchDialog, .caption = "Frame", .cx = 200, .cy = 60,
    .style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .controls = {{1141, afxui::Control::PushButton, "Start...", 5, 5, 50, 14},
                 {1174, afxui::Control::PushButton, "Stop", 60, 5, 50, 14},
                 {IDOK, afxui::Control::PushButton, "Exit", 115, 5, 50, 14}}});

class CDlgBench : public CDlgVolumScanFrame {
 public:
  CDlgBench() : CDlgVolumScanFrame(kBenchDialog) {
    engine.stopFlag = &stopFlag();
    engine.infText = scanInfoText();
    engine.dialog = this;
    engine.slices = kSlices;
    engine.sliceMicroseconds = 0;
  }
  ~CDlgBench() override { cancelScan(); }
  void run() { startScan(); }
  CFakeScanEngine engine;
  CMEGDataqv data;

 protected:
  int checkScanSettings() override { return 1; }
  CMEGDataqv* scanDataset() override { return &data; }
  std::function<int()> makeScanJob() override {
    return [this] { return engine.gridSrcScan(); };
  }
};

void BM_FrameProgressRoundTrip(benchmark::State& state) {
  CDlgBench d;
  d.Create(kBenchDialog);
  for (auto _ : state) {
    d.run();
    while (d.isScanning()) afxui::processEvents();
  }
}

void BM_ThreadPingPong(benchmark::State& state) {
  for (auto _ : state) {
    std::mutex m;
    std::condition_variable cv;
    int turn = 0;  // 0 the sender's, 1 the receiver's
    bool done = false;
    std::thread receiver([&] {
      std::unique_lock<std::mutex> lock(m);
      for (;;) {
        cv.wait(lock, [&] { return turn == 1 || done; });
        if (done) return;
        turn = 0;
        cv.notify_all();
      }
    });
    for (int i = 0; i < kSlices; ++i) {
      std::unique_lock<std::mutex> lock(m);
      turn = 1;
      cv.notify_all();
      cv.wait(lock, [&] { return turn == 0; });
    }
    {
      std::lock_guard<std::mutex> lock(m);
      done = true;
    }
    cv.notify_all();
    receiver.join();
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) perSlice[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perSlice;  // milliseconds per iteration
};

}  // namespace

BENCHMARK(BM_FrameProgressRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ThreadPingPong)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDOK;
  });
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  double frame = -1, peer = -1;
  for (const auto& [name, ms] : reporter.perSlice) {
    if (name.rfind("BM_FrameProgressRoundTrip", 0) == 0) frame = ms * 1000.0 / kSlices;
    if (name.rfind("BM_ThreadPingPong", 0) == 0) peer = ms * 1000.0 / kSlices;
  }
  std::cout << "progress round trip: " << frame << " us per slice (goal < 50); thread ping-pong: " << peer
            << " us; ratio " << (peer > 0 ? frame / peer : -1.0) << "\n";
  return 0;
}
