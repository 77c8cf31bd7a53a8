// Test fake of the parallel-port layer: a register model per port (data, read-only status with
// its BUSY inversion, control with its inversions, ECR/EPP registers) that logs every access as
// (t from afx::clock(), register, value), and an opener that hands out ports on these models.
#pragma once

#include "parport/Parport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace parport::testing {

struct Access {
  uint64_t tUs = 0;  // afx::clock().nowUs() at the access
  Register reg = Register::Data;
  uint8_t value = 0;  // the raw register value written or read
  bool write = false;
};

// The registers of one port. Pins: the levels on the connector; register views follow the
// hardware (status register = status pins ^ 0x80, control pins = control register ^ 0x0B).
class FakeRegisters {
 public:
  explicit FakeRegisters(uint32_t modes = kModePcspp | kModeTristate);

  // Port accesses (what a Port does); each one is logged.
  void writeData(uint8_t v);
  uint8_t readData();
  uint8_t readStatus();
  void writeControl(uint8_t v);
  uint8_t readControl();
  void setDataDir(bool input);
  uint32_t readModes();

  // The test's side: the levels on the pins, without a log entry.
  void setStatusPins(uint8_t pins);  // what a device drives onto the status lines
  void setDataPins(uint8_t pins);    // what a device drives while the data lines are inputs
  uint8_t dataPins() const;          // what the data lines show now
  uint8_t controlPins() const;       // control register ^ 0x0B (bits 0-3)
  bool dataIsInput() const;

  std::vector<Access> log() const;
  // Only the writes to one register, in order.
  std::vector<uint8_t> writes(Register r) const;
  std::vector<Access> accesses(Register r, bool write) const;
  void clearLog();
  // Further accesses fail (the port was pulled away); the log keeps the failed attempt out.
  void setFailing(bool on);
  bool failing() const;

 private:
  void add(Register r, uint8_t v, bool write);
  mutable std::mutex m_mutex;
  uint8_t m_data = 0;
  uint8_t m_dataPinsIn = 0;
  uint8_t m_statusPins = 0;
  uint8_t m_control = 0;
  bool m_input = false;
  bool m_failing = false;
  uint32_t m_modes;
  std::vector<Access> m_log;
};

// Ports on fake registers, handed out by the opener it installs (setOpener) for its lifetime.
// Ports that the test did not add are refused by the opener like a missing device.
class FakeParportBus {
 public:
  FakeParportBus();
  ~FakeParportBus();
  FakeParportBus(const FakeParportBus&) = delete;
  FakeParportBus& operator=(const FakeParportBus&) = delete;

  // The model behind kernel index `index` (parportN), made on first use.
  FakeRegisters& registers(int index, uint32_t modes = kModePcspp | kModeTristate);
  // Ports claimed now / claims ever made.
  int claimedCount() const;
  int openCount() const;
  // Claims fail as if another user held the port.
  void setBusy(int index, bool busy);

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace parport::testing
