// Test fixtures of the parallel-port layer: a fake /proc + /dev tree in a temporary folder (put in
// use as the discovery roots for the fixture's lifetime), and a FIFO "printer" whose reader
// thread keeps every byte with the time it arrived.
#pragma once

#include "parport/Parport.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace parport::testing {

class FakeParportTree {
 public:
  FakeParportTree();
  ~FakeParportTree();
  FakeParportTree(const FakeParportTree&) = delete;
  FakeParportTree& operator=(const FakeParportTree&) = delete;

  const std::string& root() const { return m_root; }
  std::string procRoot() const { return m_root + "/proc"; }
  std::string devRoot() const { return m_root + "/dev"; }

  // parportN with base-addr "<base>\t<high>" and the modes text; makes the device node too
  // (a plain file: the fake opener never opens it) unless withNode is false.
  void addPort(int index, uint16_t base, uint16_t high, const std::string& modes, bool withNode = true);
  // Writes a raw base-addr text (malformed cases).
  void setBaseAddrText(int index, const std::string& text);
  // "<dev>/usb/lpN" as a FIFO (for FifoPrinter) or a plain file.
  std::string addPrinterFifo(int index);
  std::string addPrinterFile(int index);
  std::string printerPath(int index) const;

 private:
  std::string m_root;
  Roots m_roots;
};

// Reads a FIFO on a thread and keeps what arrives. Created before the writer opens the FIFO
// (a FIFO without reader refuses non-blocking writers). pause() stops reading so that the
// pipe fills and writers meet their deadline.
class FifoPrinter {
 public:
  explicit FifoPrinter(const std::string& fifoPath);
  ~FifoPrinter();
  FifoPrinter(const FifoPrinter&) = delete;
  FifoPrinter& operator=(const FifoPrinter&) = delete;

  struct Byte {
    uint64_t tUs;
    uint8_t value;
  };
  std::vector<uint8_t> bytes() const;
  std::vector<Byte> timedBytes() const;
  // Waits (real time, up to timeoutMs) until at least n bytes came.
  bool waitForBytes(size_t n, int timeoutMs = 2000) const;
  void pause();
  void resume();

 private:
  void run();
  std::string m_path;
  int m_fd = -1;
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_paused{false};
  mutable std::mutex m_mutex;
  std::vector<Byte> m_bytes;
  std::thread m_thread;
};

}  // namespace parport::testing
