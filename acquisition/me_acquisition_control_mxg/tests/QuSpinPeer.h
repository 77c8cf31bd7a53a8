// QZFM sensors for the driver tests: each sensor speaks the sensors' text protocol on the master
// side of a pty that the fake FTDI tree shows as a converter with the sensors' USB descriptor.
//
// A sensor answers the one-byte commands (reboot "e" gives the start-up text, "7" and "8" start
// and stop the stream, the others their answer texts), sends its status text every status
// period while it is not streaming (from the driver's first byte on, when the port is open), and streams "!NNNNNNN\r\n" records at its rate on the process
// clock (afx::clock(): virtual in tests). Nothing is dropped: what the pty cannot take yet waits
// in the peer until it can.
#pragma once

#include "FtTestTree.h"
#include "afx/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qzfmtest {

// Start-up text a sensor sends after "e": "#START ... QuSpin", "#DSP ... #Init".
extern const char* const kBootText;
// Status text of a started sensor: laser, temperature lock, laser lock on, field zero off,
// master, and the six value lines.
extern const char* const kStatusText;
// N of a record whose field reads 1.0 x gain.
inline constexpr uint32_t kOneFieldUnit = 8388708;

class QuSpinPeer {
 public:
  // Speaks on `masterFd` (not owned) from its own thread until destroyed.
  explicit QuSpinPeer(int masterFd);
  ~QuSpinPeer();
  QuSpinPeer(const QuSpinPeer&) = delete;
  QuSpinPeer& operator=(const QuSpinPeer&) = delete;

  // What a command byte makes the sensor send (replaces the default answer; "" sends nothing).
  void setAnswer(char command, std::string text);
  // The status text sent every status period while not streaming ("" sends none).
  void setStatusText(std::string text);
  void setStatusPeriodMs(uint64_t ms);
  // Records per second of the stream, and the N of record k (default kOneFieldUnit).
  void setRate(double hz);
  void setSampleValue(std::function<uint32_t(uint64_t)> value);
  // Bytes sent at once, as they are.
  void send(const std::string& bytes);

  // Every byte the driver wrote to this sensor, in order.
  std::string received() const;
  bool streaming() const { return m_streaming.load(); }
  uint64_t recordsSent() const { return m_records.load(); }
  // Waits on the real clock until the sensor has received `count` bytes in all.
  bool waitReceived(std::size_t count, int realMs = 5000) const;
  // Nothing written to the sensor is left unread and all it had to say has gone out.
  bool idle() const;

 private:
  void run();
  void handle(char command, uint64_t nowUs);
  void emitDue(uint64_t nowUs);
  void flush();

  int m_fd;
  mutable std::mutex m_mutex;
  std::map<char, std::string> m_answers;
  std::string m_statusText;
  uint64_t m_statusPeriodUs = 1'000'000;
  uint64_t m_nextStatusUs = 0;
  double m_rateHz = 200.0;
  std::function<uint32_t(uint64_t)> m_value;
  uint64_t m_streamStartUs = 0;
  uint64_t m_streamSent = 0;
  std::string m_pending;
  bool m_contacted = false;  // the status text starts once the driver has written
  std::string m_received;
  std::atomic<bool> m_streaming{false};
  std::atomic<uint64_t> m_records{0};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_busy{false};
  std::thread m_thread;
};

// Virtual time for the driver tests: every sleep jumps the time to its end at once and then
// lets the sensors settle (each idle, then a little real time for the pty), so that what a
// sensor answers to a command is there when the driver reads after its sleep. Keeps every
// sleep's length with the thread that slept.
class QzfmTestClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return m_nowUs.load(); }
  void sleepUntilUs(uint64_t deadlineUs) override;
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override;
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

  // Lengths in milliseconds of the sleeps of one thread (all threads for the default id).
  std::vector<uint64_t> sleptMs(std::thread::id thread = {}) const;
  void clearSleeps();
  // Called after each jump; the tree puts the sensors' settling here.
  std::function<void()> settle;

 private:
  std::atomic<uint64_t> m_nowUs{1'000'000};
  mutable std::mutex m_mutex;
  std::vector<std::pair<std::thread::id, uint64_t>> m_slept;
};

// The fake FTDI tree with QZFM sensors and other FTDI devices behind it.
class QuSpinTree : public FtTree {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A sensor on the next converter (description "QZFM-<serial>"); returns its peer.
  QuSpinPeer& addSensor(const std::string& serial);
  // An FTDI device that is not a sensor (an EEG board dongle's FT231X); returns its pty index
  // for peerRead, so that a test can check that nothing was written to it.
  int addOther(const std::string& serial, const std::string& product = "FT231X USB UART");

  // Sensors may be added while a driver thread sleeps on the clock, whose settle step walks them.
  std::mutex m_sensorsMutex;
  std::vector<std::unique_ptr<QuSpinPeer>> m_sensors;
  int m_next = 0;
  // In use from SetUp to TearDown.
  QzfmTestClock m_clock;
};

}  // namespace qzfmtest
