// The USB tracker reader in continuous output on the simulated tracker (two stations, the
// default 42-byte data list) at 250 Hz, near a Liberty's 240 Hz, and at the simulator's top
// rate of 1,000 Hz: frames received against frames sent (every frame's count checked in
// order), points stored in the track list against frames parsed (the reader parses every third
// frame of continuous output), parses refused, the process's CPU share and the stop latency
// p50/p99 over start/stop cycles (from StopCont to the stopped notice handled on the window
// thread; goal 800 ms). A second reader run has the dataset's track manager on screen. Beside
// them, a raw peer: a plain loop on a link of the same simulated tracker that takes the frames
// with no device, window messages or parse.
//   digitiser_usb_stream_bench [seconds per run, default 5] [cycles, default 50]
#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"
#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Ui.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"
#include "pdi/SimTracker.h"
#include "testsupport/TestSupport.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clk = std::chrono::steady_clock;

double secondsSince(Clk::time_point t0) { return std::chrono::duration<double>(Clk::now() - t0).count(); }
double msSince(Clk::time_point t0) { return secondsSince(t0) * 1000.0; }

double cpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t k = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1));
  return v[k];
}

// The frame count of a block: the first item of the default data list, after the 8-byte header.
uint32_t frameCountOf(const BYTE* block, size_t size) {
  uint32_t n = 0;
  if (size >= 12) std::memcpy(&n, block + 8, 4);
  return n;
}

// Counts blocks and frame-count gaps.
struct Sequence {
  uint64_t blocks = 0, gaps = 0;
  bool first = true;
  uint32_t last = 0;
  void see(uint32_t count) {
    if (!first && count != last + 1) ++gaps;
    first = false;
    last = count;
    ++blocks;
  }
  void reset() { *this = Sequence(); }
};

constexpr UINT kHostTemplate = 39410;
const afxui::DialogTemplateRegistration registerHost({
    .id = kHostTemplate, .caption = "Tracker host", .cx = 120, .cy = 60, .controls = {}});

// The window the device posts to: hands every tracker message to the reader, as the standard
// acquisition dialog does, and checks the frame counts on the way.
class Host : public CDialog {
 public:
  Host() : CDialog(kHostTemplate, nullptr) {}
  CUsbComPhFastRakqv* reader = nullptr;
  Sequence seq;
  int stopped = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
    switch (message) {
      case WM_PI_RAWDATA_READY:
        seq.see(frameCountOf(reinterpret_cast<const BYTE*>(l), size_t(w)));
        return reader->onRawDataReady(w, l);
      case WM_PI_DATA_STARTED: return reader->onDataStarted();
      case WM_PI_DATA_STOPPED: ++stopped; return reader->onDataStopped();
      case WM_PI_RAWDATA_ERROR: return reader->onDataError(w, l);
      case WM_PI_RAWDATA_WARNING: return reader->onDataWarning(w, l);
      default: return CDialog::WindowProc(message, w, l);
    }
  }
};

// The window thread's loop: pending messages, then a 1 ms rest (a spin when `spin`).
bool pumpUntil(const std::function<bool()>& done, double seconds, bool spin = false) {
  const auto t0 = Clk::now();
  while (!done()) {
    if (secondsSince(t0) > seconds) return false;
    afxui::processEvents();
    if (!spin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct Figures {
  uint64_t sent = 0, received = 0, gaps = 0, parsed = 0, points = 0, refused = 0;
  double seconds = 0, processCpu = 0, loopCpu = 0;
};

std::shared_ptr<pdi::SimTracker> makeTracker() {
  auto t = std::make_shared<pdi::SimTracker>(PI_TRK_LIBERTY);
  const float stylus[3] = {10.5f, -3, 7.25f}, e1[3] = {1, 2, 3};
  const float ref[3] = {0.5f, 1, -2}, e2[3] = {0, 0, 0};
  t->setStation(1, stylus, e1);
  t->setStation(2, ref, e2);
  return t;
}

// The raw peer: startOutput, then nextFrame in a loop on its own thread until told to stop.
class RawPeer {
 public:
  explicit RawPeer(pdi::SimTracker& t) : m_link(t.makeLink()) {
    CPDImdat list;
    list.Empty();
    for (int item : {9, 8, 2, 4, 1}) list.Append(item);
    m_link->setDataList(list);
  }
  void start() {
    m_stop = false;
    m_blocks = 0;
    m_link->startOutput(false);
    m_thread = std::thread([this] {
      const double c0 = cpuSeconds(RUSAGE_THREAD);
      std::vector<uint8_t> block;
      Sequence seq;
      while (!m_stop.load()) {
        ePiErrCode err = PI_NOERROR;
        if (!m_link->nextFrame(block, 100, err)) continue;
        seq.see(frameCountOf(block.data(), block.size()));
        m_blocks = seq.blocks;
      }
      m_gaps = seq.gaps;
      m_cpu = cpuSeconds(RUSAGE_THREAD) - c0;
    });
  }
  // Stops and joins; the milliseconds it took.
  double stop() {
    const auto t0 = Clk::now();
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    m_link->stopOutput();
    return msSince(t0);
  }
  uint64_t blocks() const { return m_blocks.load(); }
  uint64_t gaps() const { return m_gaps; }
  double cpu() const { return m_cpu; }

 private:
  std::unique_ptr<pdi::TrackerLink> m_link;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<uint64_t> m_blocks{0};
  uint64_t m_gaps = 0;
  double m_cpu = 0;
};

Figures runRaw(pdi::SimTracker& t, double seconds) {
  Figures f;
  RawPeer peer(t);
  const int sent0 = t.frames();
  const double c0 = cpuSeconds(RUSAGE_SELF);
  const auto t0 = Clk::now();
  peer.start();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  peer.stop();
  f.seconds = secondsSince(t0);
  f.processCpu = cpuSeconds(RUSAGE_SELF) - c0;
  f.loopCpu = peer.cpu();
  f.sent = uint64_t(t.frames() - sent0);
  f.received = peer.blocks();
  f.gaps = peer.gaps();
  return f;
}

// Points stored in the track list so far: at each wrap the last index goes from 8999 back to 0,
// and the next point lands at index 1.
int storedTracks(const CDigitDataqv& ds) { return ds.trackWrapCount * 8999 + ds.tracks.lastIndex + 1; }

struct ReaderRig {
  testsupport::MessageBoxRecorder boxes{IDNO};
  CDigitDataqv ds;
  CUsbComPhFastRakqv reader;
  Host host;
  bool open() {
    if (!host.Create(kHostTemplate)) return false;
    host.reader = &reader;
    reader.m_pDlgWnd = &host;
    ds.stage = DIGIT_STAGE_TRACK;
    reader.setRecordDataset(&ds);
    reader.Connect();
    return reader.m_nConnected == 1;
  }
  bool stopAndWait(double& ms) {
    const int before = host.stopped;
    const auto t0 = Clk::now();
    reader.StopCont();
    const bool ok = pumpUntil([&] { return host.stopped > before; }, 2.0, true);
    ms = msSince(t0);
    return ok;
  }
};

Figures runReader(ReaderRig& rig, pdi::SimTracker& t, double seconds) {
  Figures f;
  rig.host.seq.reset();
  const int stored0 = storedTracks(rig.ds);
  const size_t boxes0 = rig.boxes.count();
  const int sent0 = t.frames();
  const double c0 = cpuSeconds(RUSAGE_SELF);
  const auto t0 = Clk::now();
  rig.reader.StartCont();
  pumpUntil([] { return false; }, seconds);
  double ms = 0;
  rig.stopAndWait(ms);
  CPhPnoParser::instance().waitIdle(3000);
  f.seconds = secondsSince(t0);
  f.processCpu = cpuSeconds(RUSAGE_SELF) - c0;
  f.sent = uint64_t(t.frames() - sent0);
  f.received = rig.host.seq.blocks;
  f.gaps = rig.host.seq.gaps;
  f.parsed = uint64_t(rig.reader.framesParsed());
  f.points = uint64_t(storedTracks(rig.ds) - stored0);
  f.refused = rig.boxes.count() - boxes0;
  return f;
}

double pct(double cpu, double s) { return s > 0 ? 100.0 * cpu / s : 0.0; }

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  const int cycles = argc > 2 ? std::atoi(argv[2]) : 50;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  bool ok = true;
  {
    auto tracker = makeTracker();
    pdi::ScopedSimTracker scope(tracker);
    ReaderRig rig;
    if (!rig.open()) {
      std::printf("the reader did not connect to the simulated tracker\n");
      return 1;
    }
    for (int periodMs : {4, 1}) {
      tracker->setPeriodMs(periodMs);
      const double rate = 1000.0 / periodMs;
      const Figures raw = runRaw(*tracker, seconds);
      for (int withManager = 0; withManager <= 1; ++withManager) {
        if (withManager) rig.ds.showDlgDataManagerTrk();
        const Figures ours = runReader(rig, *tracker, seconds);
        std::printf("continuous output at %.0f Hz for %.1f s%s\n", rate, seconds,
                    withManager ? ", track manager on screen" : "");
        std::printf("  reader:   %llu of %llu frames received, %llu gaps, %.0f frames/s; %llu parsed, %llu points "
                    "stored (%.0f points/s), %llu parses refused; process CPU %.2f%%\n",
                    (unsigned long long)ours.received, (unsigned long long)ours.sent, (unsigned long long)ours.gaps,
                    double(ours.received) / ours.seconds, (unsigned long long)ours.parsed,
                    (unsigned long long)ours.points, double(ours.points) / ours.seconds,
                    (unsigned long long)ours.refused, pct(ours.processCpu, ours.seconds));
        std::printf("  raw peer: %llu of %llu frames received, %llu gaps, %.0f frames/s; process CPU %.2f%%, loop "
                    "thread %.2f%%\n",
                    (unsigned long long)raw.received, (unsigned long long)raw.sent, (unsigned long long)raw.gaps,
                    double(raw.received) / raw.seconds, pct(raw.processCpu, raw.seconds), pct(raw.loopCpu, raw.seconds));
        std::printf("  reader's CPU %.1fx the raw peer's process; throughput ratio %.3f\n",
                    raw.processCpu > 0 ? (ours.processCpu / ours.seconds) / (raw.processCpu / raw.seconds) : 0.0,
                    raw.received > 0 ? (double(ours.received) / ours.seconds) / (double(raw.received) / raw.seconds)
                                     : 0.0);
        if (withManager && periodMs == 1)
          std::printf("  goal at 1000 Hz with the track manager on screen, process CPU <= 10%%: %s\n",
                      pct(ours.processCpu, ours.seconds) <= 10.0 ? "met" : "not met");
        ok = ok && ours.received == ours.sent && ours.gaps == 0 && ours.points == ours.parsed && ours.refused == 0 &&
             ours.parsed >= ours.received / 3 && raw.received == raw.sent && raw.gaps == 0;
      }
      if (CDlgDigitDataManager* m = rig.ds.dataManager(DIGIT_LIST_TRACK)) m->ShowWindow(SW_HIDE);
    }

    // Stop latency at the top rate: started, five frames in, stopped.
    tracker->setPeriodMs(1);
    std::vector<double> ours, raw;
    RawPeer peer(*tracker);
    for (int c = 0; c < cycles; ++c) {
      const int frames0 = rig.host.seq.blocks > 0 ? int(rig.host.seq.blocks) : 0;
      rig.reader.StartCont();
      if (!pumpUntil([&] { return int(rig.host.seq.blocks) >= frames0 + 5; }, 2.0)) {
        std::printf("cycle %d: no frames\n", c);
        ok = false;
        break;
      }
      double ms = 0;
      if (!rig.stopAndWait(ms)) ok = false;
      ours.push_back(ms);
      peer.start();
      while (peer.blocks() < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      raw.push_back(peer.stop());
    }
    CPhPnoParser::instance().waitIdle(3000);
    std::printf("stop latency over %zu cycles at 1000 Hz: reader p50 %.2f ms, p99 %.2f ms, max %.2f ms; raw peer p50 "
                "%.3f ms, p99 %.3f ms (goal <= 800 ms)\n",
                ours.size(), percentile(ours, 0.5), percentile(ours, 0.99),
                ours.empty() ? 0.0 : *std::max_element(ours.begin(), ours.end()), percentile(raw, 0.5),
                percentile(raw, 0.99));
    ok = ok && !ours.empty() && percentile(ours, 0.99) <= 800.0;
    rig.reader.stopAll();
    rig.reader.Disconnect();
  }
  std::printf("%s\n", ok ? "zero loss, stops within 800 ms" : "LOSS OR SLOW STOP");
  return ok ? 0 : 1;
}
