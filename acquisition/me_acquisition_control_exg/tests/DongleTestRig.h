// A radio dongle and its board on a fake line under a fake FTDI device tree, answered on the
// test's thread: the test clock lets every sleep pass at once and, on each, the dongle answers
// what the driver has sent so far. Exchanges are therefore exact and repeatable.
#pragma once

#include "FtTestTree.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afx/Clock.h"
#include "afxui/WinApp.h"
#include "comm/testing/FakeLine.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A radio command as the driver writes it: 0xF0, the code, the value when there is one.
std::string radio(int code, int value = -1);
// The bytes a search writes to a dongle on radio channel 20 whose board is on channel 7.
std::string searchLog(bool daisy);

// The dongle (radio commands 0xF0 ..) and the board behind it (command characters).
class FakeDongle {
 public:
  explicit FakeDongle(std::shared_ptr<comm::testing::FakeLineState> line) : m_line(std::move(line)) {}

  // Takes what the driver sent, answers it; every byte received is kept in log().
  void pump();
  const std::string& log() const { return m_log; }
  const std::shared_ptr<comm::testing::FakeLineState>& line() const { return m_line; }
  void clearLog() { m_log.clear(); }

  int hostChannel = 20;   // the dongle's radio channel
  int boardChannel = 7;   // the board's radio channel
  bool boardOn = true;
  bool daisy = false;
  int pollTime = 80;
  // Answer to 'v' when the board is reachable (empty: the board's own start-up text).
  std::string resetReply;
  // Bytes the board sends after each exchange when it streams (the sensor-status reads).
  std::string statusText;

  bool reachable() const { return boardOn && hostChannel == boardChannel; }

 private:
  void board(unsigned char c);
  std::shared_ptr<comm::testing::FakeLineState> m_line;
  std::string m_log;
  std::string m_pending;  // a radio command not yet complete
};

// Time that jumps to every deadline and calls the hook (the peers) on each sleep and wait.
class PumpClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override;
  void sleepUntilUs(uint64_t deadlineUs) override;
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override;
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

  std::function<void()> hook;
  uint64_t sleptMs() const;

 private:
  mutable std::mutex m_mutex;
  uint64_t m_nowUs = 1'000'000;
  uint64_t m_sleptUs = 0;
};

class DongleRig : public FtTree {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A converter on a fake line; the dongle's identity is vendor 0x0403, product 0x6015.
  std::shared_ptr<comm::testing::FakeLineState> addLine(const std::string& tty, const std::string& serial,
                                                        uint16_t productId, int comNumber);
  // A dongle on ttyUSB<n>, pumped by the clock.
  FakeDongle& addDongle(const std::string& tty, const std::string& serial, int comNumber);

  // Lists the converters and opens the first one into m_record.
  void openFirst();

  PumpClock m_clock;
  std::unique_ptr<CWinApp> m_app;
  std::unique_ptr<CFaceFtdiCdmqv> m_face;
  UsbComRecord m_record;
  std::unique_ptr<afx::ScopedClock> m_useClock;
  std::map<std::string, int> m_aliases;
  std::vector<std::unique_ptr<comm::testing::FakeLineInstall>> m_installs;
  std::vector<std::unique_ptr<FakeDongle>> m_dongles;
  std::string m_iniPath;
};
