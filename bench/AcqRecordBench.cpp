// The recorder under the test feeder (the driver protocol with a modelled 1 s hardware FIFO).
// B1: the channels x rate grid that records without overrun (300 channels at 1 to 50 kHz, 64 to
// 1024 channels at 10 kHz), real time, with CPU, MB/s written and resident memory; then the
// as-fast-as-possible ceiling beside its peer, a plain writer of the same bytes (one file a
// trial, written, flushed with fdatasync and renamed, as the recorder does), as a ratio.
// B2: the cost of a trial switch on the reader thread (p50, p99, max; goal under 5 us).
// B3: the acceptance recording in real time, three minutes of 300 channels at 1 kHz in 1 s trials
// (the test suite runs it on virtual time): overrun, early end, the recorder's queue and trials in
// memory, resident growth, and the run's wall time against the recording's length.
//
// Usage: acq_record_bench [seconds per grid point, default 10] [folder, default /tmp] [b2 | b3: only B2 | B3]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/acq_test_feeder/AcqTestFeeder.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

namespace {

using acqfeed::CAcqTestFeeder;
using acqfeed::FeederConfig;
using acqfeed::FeederResult;
using acqfeed::Pace;

struct Point {
  int channels;
  double rate;
};

std::string scratch(const std::string& base, const char* tag) {
  std::string dir = base + "/acq_record_bench_" + std::to_string(::getpid()) + "_" + tag;
  std::filesystem::create_directories(dir);
  return dir;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

struct Run {
  FeederResult r;
  INT64 rssPeak = 0;
  double longestSaveMs = 0;
  double mbPerSecond = 0;
};

// Resets the process's peak resident memory (VmHWM), so that each run reports its own.
void resetPeakResident() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

Run record(const std::string& base, const FeederConfig& config) {
  const std::string dir = scratch(base, "run");
  resetPeakResident();
  FeederConfig c = config;
  c.folder = CString(dir.c_str());
  c.name = "rec";
  Run run;
  {
    CMeAcqDataqv d;
    CAcqTestFeeder feeder(d, c);
    run.r = feeder.run();
    run.rssPeak = acqfeed::peakResidentBytes();
    run.longestSaveMs = d.getLongestSaveMs();
  }
  const double bytes = static_cast<double>(run.r.samples) * c.channels * 2 * sizeof(double);
  run.mbPerSecond = run.r.seconds > 0 ? bytes / run.r.seconds / 1e6 : 0;
  std::filesystem::remove_all(dir);
  return run;
}

// The peer: the same bytes a trial at a time, each to its own file through a temporary file,
// fdatasync and rename. MB/s.
double rawWriter(const std::string& base, int channels, INT64 perTrial, int trials) {
  const std::string dir = scratch(base, "raw");
  std::vector<double> buffer(static_cast<size_t>(channels) * perTrial * 2, 1.0);
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < trials; ++k) {
    const std::string path = dir + "/rec" + std::to_string(k) + ".trla";
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    const char* p = reinterpret_cast<const char*>(buffer.data());
    size_t left = buffer.size() * sizeof(double);
    while (left > 0) {
      const ssize_t n = ::write(fd, p, std::min<size_t>(left, 1 << 20));
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
    ::fdatasync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::filesystem::remove_all(dir);
  return static_cast<double>(buffer.size() * sizeof(double)) * trials / seconds / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(6.0, std::atof(argv[1])) : 10.0;
  const std::string base = argc > 2 ? argv[2] : "/tmp";
  const bool onlySwitch = argc > 3 && std::string(argv[3]) == "b2";
  const bool onlyAcceptance = argc > 3 && std::string(argv[3]) == "b3";

  if (onlyAcceptance) {
    FeederConfig c;
    c.channels = 300;
    c.rate = 1000;
    c.samplesPerTrial = 1000;
    c.trials = 180;
    const std::string dir = scratch(base, "accept");
    c.folder = CString(dir.c_str());
    c.name = "rec";
    const INT64 trialBytes = static_cast<INT64>(c.channels) * c.samplesPerTrial * 2 * sizeof(double);
    resetPeakResident();
    const INT64 before = acqfeed::residentBytes();
    FeederResult r;
    INT64 peak = 0;
    int inMemory = 0, queue = 0;
    double longestSave = 0;
    {
      CMeAcqDataqv d;
      CAcqTestFeeder feeder(d, c);
      r = feeder.run();
      peak = acqfeed::peakResidentBytes();
      inMemory = d.getTrialsInMemoryHigh();
      queue = d.getRecorderQueueHigh();
      longestSave = d.getLongestSaveMs();
    }
    std::filesystem::remove_all(dir);
    const bool clean = r.prepared == 1 && r.overrunSamples == 0 && !r.endedEarly && r.samples == 180000 &&
                       r.finalStatus == kAcqSaved && inMemory <= 4 && queue <= 2 &&
                       peak - before <= 4 * trialBytes + (64 << 20);
    std::printf("B3 real time, 300 ch x 1 kHz, 180 x 1 s trials: wall %.2f s for 180 s recorded (ratio %.4f), samples %lld,"
                " overrun %lld, early %s, max lag %.2f ms, cpu %.1f%%, trials in memory %d (<= 4), queue %d (<= 2),"
                " resident growth %.1f MB, longest save %.1f ms: %s\n",
                r.seconds, r.seconds / 180.0, static_cast<long long>(r.samples), static_cast<long long>(r.overrunSamples),
                r.endedEarly ? "yes" : "no", r.maxLagMs, 100.0 * r.cpuSeconds / std::max(r.seconds, 1e-9), inMemory, queue,
                static_cast<double>(peak - before) / 1e6, longestSave, clean ? "clean" : "NOT CLEAN");
    return clean ? 0 : 1;
  }

  if (!onlySwitch) {
  std::printf("B1 real time, 1 s trials, %.0f s a point (overrun: samples the 1 s FIFO dropped)\n", seconds);
  std::printf("%8s %8s %9s %6s %7s %8s %8s %9s %9s\n", "channels", "rate", "overrun", "early", "cpu%", "MB/s",
              "peak MB", "save ms", "zero-ovr");
  const Point grid[] = {{300, 1000},  {300, 5000},  {300, 10000}, {300, 20000}, {300, 50000},
                        {64, 10000},  {128, 10000}, {256, 10000}, {512, 10000}, {1024, 10000}};
  for (const Point& p : grid) {
    FeederConfig c;
    c.channels = p.channels;
    c.rate = p.rate;
    c.samplesPerTrial = static_cast<INT64>(p.rate);
    c.trials = static_cast<int>(seconds);
    const Run run = record(base, c);
    const bool clean = run.r.prepared == 1 && run.r.overrunSamples == 0 && !run.r.endedEarly;
    std::printf("%8d %8.0f %9lld %6s %7.1f %8.1f %8.1f %9.1f %9s\n", p.channels, p.rate,
                static_cast<long long>(run.r.overrunSamples), run.r.endedEarly ? "yes" : "no",
                100.0 * run.r.cpuSeconds / std::max(run.r.seconds, 1e-9), run.mbPerSecond,
                static_cast<double>(run.rssPeak) / 1e6, run.longestSaveMs, clean ? "yes" : "NO");
  }

  // The ceiling: 300 channels, 1 s trials of 10 kHz, no pacing.
  {
    FeederConfig c;
    c.channels = 300;
    c.rate = 10000;
    c.samplesPerTrial = 10000;
    c.trials = static_cast<int>(seconds * 4);
    c.pace = Pace::kAsFastAsPossible;
    const Run run = record(base, c);
    const double peer = rawWriter(base, c.channels, c.samplesPerTrial, c.trials);
    const double samplesPerSecond = static_cast<double>(run.r.samples) * c.channels / run.r.seconds;
    std::printf("B1 ceiling, as fast as possible, 300 ch, 1 s trials x %d: %.1f M channel-samples/s (= 300 ch x %.1f kHz),"
                " %.1f MB/s, cpu %.0f%%; peer raw writer %.1f MB/s; recorder/peer %.2f\n",
                c.trials, samplesPerSecond / 1e6, samplesPerSecond / c.channels / 1e3, run.mbPerSecond,
                100.0 * run.r.cpuSeconds / run.r.seconds, peer, run.mbPerSecond / std::max(peer, 1e-9));
  }

  }

  // B2: 300 channels at 10 kHz in 0.2 s trials, the time of every switchTrl4Record call.
  {
    FeederConfig c;
    c.channels = 300;
    c.rate = 10000;
    c.samplesPerTrial = 2000;
    c.trials = static_cast<int>(seconds * 5);
    const Run run = record(base, c);
    const auto& v = run.r.switchNs;
    std::printf("B2 switch on the reader, 300 ch x 10 kHz, 0.2 s trials, %zu switches%s: p50 %.2f us, p99 %.2f us, max %.2f us"
                " (goal under 5 us)\n",
                v.size(), run.r.endedEarly ? " (ended early)" : "", percentile(v, 0.5) / 1e3, percentile(v, 0.99) / 1e3,
                v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()) / 1e3);
  }
  return 0;
}
