// Trigger trains: the register-write driver on the fake parallel port (absolute schedule through
// the process clock's precise waiter) against a plain clock_nanosleep(TIMER_ABSTIME) loop on the
// same schedule writing the same pulses, side by side in one run.
//
// Figures: lateness of each pulse start against its due time, start - t0 - k*T, with t0 the
// earliest origin the starts imply (min of start - k*T, so the most punctual pulse counts 0 and
// no lateness is negative); p50, p99 and max in microseconds (the fake log keeps whole
// microseconds), and the ratio of the p99s (driver / plain loop).
//
// Usage: trigger_train_bench [pulses, default 500] [period ms, default 5] [rounds, default 1]
#include "acquisition/ports/parallel_port_trig/TrigParalPortWinIO.h"
#include "afx/Clock.h"
#include "parport/Parport.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct Figures {
  double p50, p99, max;
};

Figures figuresOf(std::vector<double> late) {
  std::sort(late.begin(), late.end());
  auto at = [&](double q) { return late[static_cast<size_t>(q * double(late.size() - 1) + 0.5)]; };
  return {at(0.50), at(0.99), late.back()};
}

// Lateness of the pulse starts (every third data write) against t0 + k*T.
std::vector<double> latenessOf(const std::vector<parport::testing::Access>& writes, uint64_t periodUs) {
  std::vector<double> late;
  if (writes.empty()) return late;
  double t0 = double(writes[0].tUs);
  for (size_t i = 0, k = 0; i < writes.size(); i += 3, ++k)
    t0 = std::min(t0, double(writes[i].tUs) - double(k * periodUs));
  for (size_t i = 0, k = 0; i < writes.size(); i += 3, ++k)
    late.push_back(double(writes[i].tUs) - double(k * periodUs) - t0);
  return late;
}

void sleepUntilUs(uint64_t us) {
  timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>((us % 1000000) * 1000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int pulses = argc > 1 ? std::max(2, std::atoi(argv[1])) : 500;
  const int periodMs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
  const uint64_t periodUs = static_cast<uint64_t>(periodMs) * 1000;

  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE");
  parport::testing::FakeParportBus bus;
  parport::testing::FakeRegisters& regs = bus.registers(0);

  std::vector<double> driverLate, plainLate;
  for (int r = 0; r < rounds; ++r) {
    {
      CTrigParalPortWinIOqv d;
      if (!d.loadWinIoDriver()) {
        std::fprintf(stderr, "the fake port could not be claimed\n");
        return 1;
      }
      regs.clearLog();
      int v = 1;
      d.testAllTrigger(v, pulses, true, 1, periodMs, nullptr);
      const auto l = latenessOf(regs.accesses(parport::Register::Data, true), periodUs);
      driverLate.insert(driverLate.end(), l.begin(), l.end());
    }
    {
      std::unique_ptr<parport::Port> port = parport::openPortAt(0x378);
      regs.clearLog();
      const uint64_t holdUs = 2000;  // the driver's default pulse width
      const uint64_t t0 = afx::processClock().nowUs();
      for (int k = 0; k < pulses; ++k) {
        sleepUntilUs(t0 + static_cast<uint64_t>(k) * periodUs);
        port->writeData(0);
        port->writeData(static_cast<uint8_t>(k + 1));
        sleepUntilUs(afx::processClock().nowUs() + holdUs);
        port->writeData(0);
      }
      const auto l = latenessOf(regs.accesses(parport::Register::Data, true), periodUs);
      plainLate.insert(plainLate.end(), l.begin(), l.end());
    }
  }

  const Figures a = figuresOf(driverLate), b = figuresOf(plainLate);
  std::printf("trigger train: %d x %d ms, %d round(s); lateness of pulse starts (us)\n", pulses, periodMs, rounds);
  std::printf("%-34s %10s %10s %10s\n", "", "p50", "p99", "max");
  std::printf("%-34s %10.1f %10.1f %10.1f\n", "driver (precise waiter)", a.p50, a.p99, a.max);
  std::printf("%-34s %10.1f %10.1f %10.1f\n", "plain clock_nanosleep loop", b.p50, b.p99, b.max);
  std::printf("p99 ratio driver / plain: %.3f\n", b.p99 > 0 ? a.p99 / b.p99 : 0.0);
  return 0;
}
