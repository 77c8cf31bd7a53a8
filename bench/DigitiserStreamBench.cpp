// Fastrak readings streamed from a pty through the NDI acquisition dialog's reading thread and the
// serial digitiser reader into the dataset's track list: points expected against received
// (every point checked in order), the process's CPU share, and the stop latency p50/p99 over
// start/stop cycles (goal: stop within 800 ms). Rates: 50 Hz (readings 20 ms apart, so the
// serial reader's quiet-line framing sees each one alone), the Fastrak's continuous 120 Hz and
// 240 Hz as a Liberty station sends. Beside it, a plain read() loop on the same pty
// takes the same bytes, and the ratios are printed.
//   digitiser_stream_bench [seconds per run, default 10] [cycles, default 50]
#include "acquisition/digitiser/ph_ndi_acquisition/DigitTrackADC.h"
#include "acquisition/digitiser/ph_ndi_acquisition/DlgDigitDataAcquirePolhemus.h"
#include "acquisition/digitiser/ph_ndi_acquisition/FaceNdiPhAcq.h"
#include "afxui/Ui.h"
#include "comm/testing/PtyPeer.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "testsupport/TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using D = CDlgDigitDataAcquirePolhemus;
using Clk = std::chrono::steady_clock;

double secondsSince(Clk::time_point t0) { return std::chrono::duration<double>(Clk::now() - t0).count(); }

double cpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Reading i: the stylus at x = -50 + (i mod 10000) / 100 cm, the reference at the origin, so the
// point's x names the reading.
double expectedX(uint64_t i) { return -50.0 + double(i % 10000) * 0.01; }
std::string reading(uint64_t i) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "01 %.2f %.2f %.2f %.1f %.1f %.1f\r\n02 0.00 0.00 0.00 0.0 0.0 0.0\r\n", expectedX(i),
                2.5, -7.25, 10.0, 20.0, 30.0);
  return buf;
}

// Points the dialog hands to its viewer callback, from the reading thread.
std::mutex g_mutex;
std::vector<float> g_x;
int collectPoint(float x, float, float) {
  std::lock_guard lock(g_mutex);
  g_x.push_back(x);
  return 1;
}
size_t pointCount() {
  std::lock_guard lock(g_mutex);
  return g_x.size();
}

bool waitFor(const std::function<bool()>& done, double seconds) {
  const auto t0 = Clk::now();
  while (!done()) {
    if (secondsSince(t0) > seconds) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Writes `count` readings to the pty's master on an absolute schedule at `rate` per second.
class Writer {
 public:
  Writer(comm::testing::PtyPeer& peer, double rate, uint64_t count) : m_peer(peer), m_rate(rate), m_count(count) {}
  void start() {
    m_thread = std::thread([this] { run(); });
  }
  void join() {
    if (m_thread.joinable()) m_thread.join();
  }
  uint64_t written() const { return m_written.load(); }
  uint64_t bytes() const { return m_bytes.load(); }

 private:
  void run() {
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long periodNs = long(1e9 / m_rate);
    for (uint64_t i = 0; i < m_count; ++i) {
      const std::string r = reading(i);
      if (!m_peer.send(r)) break;
      m_bytes += r.size();
      ++m_written;
      next.tv_nsec += periodNs;
      while (next.tv_nsec >= 1000000000L) {
        next.tv_nsec -= 1000000000L;
        ++next.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
  }
  comm::testing::PtyPeer& m_peer;
  double m_rate;
  uint64_t m_count;
  std::atomic<uint64_t> m_written{0};
  std::atomic<uint64_t> m_bytes{0};
  std::thread m_thread;
};

struct Figures {
  uint64_t expected = 0, received = 0, outOfOrder = 0;
  double seconds = 0, processCpu = 0, loopCpu = 0;
};

// The plain loop: poll and read() on the pty's slave, counting readings by their line ends.
Figures runRaw(comm::testing::PtyPeer& peer, double rate, uint64_t count) {
  Figures f;
  f.expected = count;
  const int fd = ::open(peer.slavePath().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return f;
  std::atomic<uint64_t> lines{0};
  std::atomic<bool> stop{false};
  std::atomic<double> loopCpu{0};
  std::thread loop([&] {
    const double c0 = cpuSeconds(RUSAGE_THREAD);
    char buf[4096];
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) continue;
      lines += uint64_t(std::count(buf, buf + n, '\n'));
    }
    loopCpu = cpuSeconds(RUSAGE_THREAD) - c0;
  });
  Writer w(peer, rate, count);
  const double c0 = cpuSeconds(RUSAGE_SELF);
  const auto t0 = Clk::now();
  w.start();
  w.join();
  waitFor([&] { return lines.load() >= 2 * count; }, 2.0);
  f.seconds = secondsSince(t0);
  stop = true;
  loop.join();
  f.processCpu = cpuSeconds(RUSAGE_SELF) - c0;
  f.loopCpu = loopCpu;
  f.received = lines.load() / 2;
  ::close(fd);
  return f;
}

struct Rig {
  testsupport::MessageBoxRecorder boxes{IDYES};
  CDigitTrackFaceqv face;
  CFaceNdiPhAcqqv facade;
  CDigitDataqv* ds = nullptr;
  D* dlg = nullptr;
  bool open() {
    if (face.addNewDigitTrackRecords() < 0) return false;
    ds = face.getCurrentDataset(-1, false);
    boxes.answer(IDNO);  // no new record
    if (!facade.showDigitDataAcquireDlg(&face, nullptr, &collectPoint)) return false;
    dlg = facade.getDlgDigitDataAcquirePolhemus();
    CDigitTrackADCqv* reader = CFaceNdiPhAcq::m_pDigitalTrackADCqv;
    if (!dlg || !reader) return false;
    testsupport::setChecked(*dlg, D::kIdStylusDrive, 0);
    testsupport::chooseItem(*dlg, D::kIdTrackerList, CString("PH FastRak1999"));
    reader->m_strPortName = CString("COM7");
    return reader->trackerKind() == DIGIT_TRACK_FASTRAK_1999;
  }
  // Start, then the track stage (the questions answered yes, so the track list starts empty).
  bool startTrack() {
    dlg->GetDlgItem(D::kIdStart)->EnableWindow(TRUE);
    testsupport::clickButton(*dlg, D::kIdStart);
    if (!D::isReading()) return false;
    testsupport::clickButton(*dlg, D::kIdTrack);
    return ds->stage.load() == DIGIT_STAGE_TRACK;
  }
  double stop() {
    const auto t0 = Clk::now();
    testsupport::clickButton(*dlg, D::kIdStop);
    return secondsSince(t0) * 1000.0;
  }
  int stored() const { return ds->trackWrapCount * 9000 + ds->tracks.lastIndex + 1; }
};

Figures runReader(Rig& rig, comm::testing::PtyPeer& peer, double rate, uint64_t count) {
  Figures f;
  f.expected = count;
  {
    std::lock_guard lock(g_mutex);
    g_x.clear();
  }
  if (!rig.startTrack()) return f;
  // Whatever the start left in the line goes before the run.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard lock(g_mutex);
    g_x.clear();
  }
  const int before = rig.stored();
  Writer w(peer, rate, count);
  const double c0 = cpuSeconds(RUSAGE_SELF);
  const auto t0 = Clk::now();
  w.start();
  w.join();
  waitFor([&] { return pointCount() >= count; }, 2.0);
  f.seconds = secondsSince(t0);
  f.processCpu = cpuSeconds(RUSAGE_SELF) - c0;
  const int inDataset = rig.stored() - before;
  {
    std::lock_guard lock(g_mutex);
    f.received = g_x.size();
    // Each point must be a later reading than the one before (losses skip readings).
    uint64_t j = 0;
    for (float x : g_x) {
      uint64_t k = j;
      while (k < count && std::fabs(double(x) - expectedX(k)) > 1e-3) ++k;
      if (k == count) {
        ++f.outOfOrder;
      } else {
        j = k + 1;
      }
    }
  }
  if (uint64_t(inDataset) != f.received) {
    std::printf("  dataset holds %d points, the viewer got %llu\n", inDataset, (unsigned long long)f.received);
    f.received = std::min<uint64_t>(f.received, uint64_t(std::max(inDataset, 0)));
  }
  rig.stop();
  return f;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t k = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1));
  return v[k];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int cycles = argc > 2 ? std::atoi(argv[2]) : 50;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  comm::testing::TempSettings settings;
  testsupport::TempDir dir;
  afxui::startApplication(&argc, argv, false);
  D::setSettingsFolder(CString(dir.path().c_str()));
  bool ok = true;
  {
    comm::testing::PtyPeer peer(7, false);
    if (!peer.ok()) {
      std::printf("no pty\n");
      return 1;
    }
    auto pct = [](double cpu, double s) { return s > 0 ? 100.0 * cpu / s : 0.0; };
    std::vector<std::pair<double, Figures>> raws;
    for (double rate : {50.0, 120.0, 240.0}) raws.emplace_back(rate, runRaw(peer, rate, uint64_t(rate * seconds)));

    Rig rig;
    if (!rig.open()) {
      std::printf("the acquisition dialog did not open on the Fastrak reader\n");
      return 1;
    }
    for (const auto& [rate, raw] : raws) {
      const Figures ours = runReader(rig, peer, rate, uint64_t(rate * seconds));
      const double oursShare = ours.processCpu - raw.processCpu + raw.loopCpu;
      std::printf("Fastrak readings at %.0f Hz for %.1f s (%llu readings)\n", rate, seconds,
                  (unsigned long long)ours.expected);
      std::printf("  reader:   %llu received, %lld lost, %llu out of order, %.0f points/s, process CPU %.2f%%\n",
                  (unsigned long long)ours.received, (long long)ours.expected - (long long)ours.received,
                  (unsigned long long)ours.outOfOrder, ours.seconds > 0 ? double(ours.received) / ours.seconds : 0.0,
                  pct(ours.processCpu, ours.seconds));
      std::printf("  raw loop: %llu received, %lld lost, %.0f readings/s, process CPU %.2f%%, loop thread %.2f%%\n",
                  (unsigned long long)raw.received, (long long)raw.expected - (long long)raw.received,
                  raw.seconds > 0 ? double(raw.received) / raw.seconds : 0.0, pct(raw.processCpu, raw.seconds),
                  pct(raw.loopCpu, raw.seconds));
      std::printf("  reader's own share %.2f%% of one core, %.1fx the raw loop's; throughput ratio %.3f\n",
                  pct(oursShare, ours.seconds), raw.loopCpu > 0 ? oursShare / raw.loopCpu : 0.0,
                  raw.received > 0 ? double(ours.received) / double(raw.received) : 0.0);
      ok = ok && ours.received == ours.expected && ours.outOfOrder == 0 && raw.received == raw.expected;
    }

    // Stop latency: the reading thread blocked in its read (idle line) on even cycles, taking a
    // 240 Hz stream on odd ones.
    std::vector<double> idle, busy;
    for (int c = 0; c < cycles; ++c) {
      const bool streaming = c % 2 == 1;
      if (!rig.startTrack()) {
        std::printf("cycle %d did not start\n", c);
        ok = false;
        break;
      }
      const size_t before = pointCount();
      Writer w(peer, 240.0, streaming ? 120 : 3);
      w.start();
      waitFor([&] { return pointCount() >= before + (streaming ? 20 : 3); }, 2.0);
      if (!streaming) {
        w.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      (streaming ? busy : idle).push_back(rig.stop());
      w.join();
      // What the stopped reader left in the line is drained by the next start's first reads.
    }
    std::vector<double> all = idle;
    all.insert(all.end(), busy.begin(), busy.end());
    const double p99 = percentile(all, 0.99);
    std::printf("stop latency over %zu cycles: p50 %.2f ms, p99 %.2f ms, max %.2f ms (idle p50 %.2f, streaming p50 "
                "%.2f; goal <= 800 ms)\n",
                all.size(), percentile(all, 0.5), p99, all.empty() ? 0.0 : *std::max_element(all.begin(), all.end()),
                percentile(idle, 0.5), percentile(busy, 0.5));
    ok = ok && !all.empty() && p99 <= 800.0;
  }
  CFaceNdiPhAcq::releaseSharedReader();
  D::setSettingsFolder(CString());
  std::printf("%s\n", ok ? "zero loss, stops within 800 ms" : "LOSS OR SLOW STOP");
  return ok ? 0 : 1;
}
