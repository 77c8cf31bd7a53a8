// Converters on fake lines (any settings, modem lines, exact byte streams) under a fake device
// tree, a COM alias look-up the test fills, and a clock that records sleeps and lets them
// pass at once.
#pragma once

#include "FtTestTree.h"
#include "afx/Clock.h"
#include "comm/testing/FakeLine.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What a port sent to the far end of a fake line: at least `count` bytes or what came within
// `ms` of real time.
std::string takeSent(comm::testing::FakeLineState& line, std::size_t count, int ms = 2000);

// Virtual time that jumps to every sleep's end at once and keeps the lengths slept.
class SleepLog final : public afx::Clock {
 public:
  uint64_t nowUs() const override;
  void sleepUntilUs(uint64_t deadlineUs) override;
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override;
  int64_t pollBudgetUs(uint64_t deadlineUs) const override;
  // Lengths of the sleeps in milliseconds, in order.
  std::vector<uint64_t> sleptMs() const;

 private:
  mutable std::mutex m_mutex;
  uint64_t m_nowUs = 1'000'000;
  std::vector<uint64_t> m_slept;
};

class UsbComTree : public FtTree {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A converter whose tty is a fake line; description is the USB product text.
  std::shared_ptr<comm::testing::FakeLineState> addFake(const std::string& tty, const std::string& chain,
                                                        const std::string& serial,
                                                        const std::string& product = "FT232R USB UART");
  // Names a tty's port "COMn" for the look-ups.
  void alias(const std::string& tty, int comNumber) { m_aliases[tty] = comNumber; }

  std::map<std::string, int> m_aliases;
  std::vector<std::unique_ptr<comm::testing::FakeLineInstall>> m_installs;
};
