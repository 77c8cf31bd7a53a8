// The simulated driver's pacing: 31 channels at 1200 Hz (monitoring) for a few real seconds.
// The sample rate it keeps (error against the nominal rate, goal under 0.1 %) and the CPU the
// process spends, beside its peer: a plain clock_nanosleep(TIMER_ABSTIME) loop writing the same
// 25 values per sample, measured the same way, with the ratio of the two.
//
// Usage: acq_simulate_bench [seconds, default 5]
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

namespace {

constexpr double kRate = 1200.0;
constexpr int kSignalChannels = 25;

double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figures {
  double rate = 0;      // samples per second over the measured window
  double errorPct = 0;  // (rate - nominal) / nominal in per cent
  double cpuPct = 0;    // CPU time of the process over wall time, per cent of one core
};

// Counts samples over a window that starts after half a second of warm-up.
template <class Count>
Figures measure(double seconds, Count count) {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double t0 = nowSeconds();
  const double c0 = cpuSeconds();
  const long long n0 = count();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long n1 = count();
  const double t1 = nowSeconds();
  const double c1 = cpuSeconds();
  Figures f;
  f.rate = static_cast<double>(n1 - n0) / (t1 - t0);
  f.errorPct = (f.rate - kRate) / kRate * 100.0;
  f.cpuPct = (c1 - c0) / (t1 - t0) * 100.0;
  return f;
}

Figures runSimulator(double seconds) {
  CMeAcqDataqv data;
  data.recordInfo.sampleRate = kRate;
  data.recordInfo.samplesPerTrial = static_cast<INT64>(kRate);
  data.recordInfo.setTrial(1);
  CDriverVirtualqv drv;
  CHdwrConfigqv config;
  config.virtualDevice();
  if (!drv._01findConnectHdwr(&config, &data) || !drv._02connectCom2Device(&config, &data) || !drv._03makeAcgSns() ||
      !drv._09CheckInitTrlChn(&data, 0) || !drv.AcqMonit(&data, nullptr)) {
    std::fprintf(stderr, "the simulated driver did not start\n");
    std::exit(1);
  }
  const Figures f = measure(seconds, [&] { return static_cast<long long>(drv.m_nSmpCount.load()); });
  drv.AcqStop();
  drv.waitGeneratorEnd(5000);
  return f;
}

// The peer: absolute deadlines with clock_nanosleep, one sample of 25 values per period.
Figures runPeer(double seconds) {
  std::atomic<bool> stop{false};
  std::atomic<long long> samples{0};
  std::thread t([&] {
    std::vector<double> trial(static_cast<size_t>(kRate) * kSignalChannels);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const long long startNs = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec;
    long long k = 0;
    while (!stop.load(std::memory_order_relaxed)) {
      const long long due = startNs + std::llround(static_cast<double>(k + 1) * 1e9 / kRate);
      timespec ts{static_cast<time_t>(due / 1000000000LL), static_cast<long>(due % 1000000000LL)};
      while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
      }
      const size_t i = static_cast<size_t>(k % static_cast<long long>(kRate));
      const double v = std::sin(static_cast<double>(i) * 0.0628);
      for (int c = 0; c < kSignalChannels; ++c) trial[i * kSignalChannels + static_cast<size_t>(c)] = v * c;
      ++k;
      samples.store(k, std::memory_order_release);
    }
  });
  const Figures f = measure(seconds, [&] { return samples.load(std::memory_order_acquire); });
  stop = true;
  t.join();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  std::printf("simulated driver, 31 channels at %.0f Hz, %.1f s measured\n", kRate, seconds);
  const Figures sim = runSimulator(seconds);
  const Figures peer = runPeer(seconds);
  std::printf("%-28s %12s %12s %10s\n", "", "rate (Hz)", "error (%)", "CPU (%)");
  std::printf("%-28s %12.3f %12.4f %10.2f\n", "simulated driver", sim.rate, sim.errorPct, sim.cpuPct);
  std::printf("%-28s %12.3f %12.4f %10.2f\n", "peer: clock_nanosleep loop", peer.rate, peer.errorPct, peer.cpuPct);
  std::printf("CPU ratio driver / peer: %.2f; rate error goal |error| < 0.1 %%: %s\n",
              peer.cpuPct > 0 ? sim.cpuPct / peer.cpuPct : 0.0, std::fabs(sim.errorPct) < 0.1 ? "met" : "NOT met");
  return std::fabs(sim.errorPct) < 0.1 ? 0 : 1;
}
