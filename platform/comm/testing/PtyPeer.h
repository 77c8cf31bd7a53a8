// Test fixtures for serial ports: a pty whose slave a COM name stands for, a relay between two
// ptys (two ports talking), and a settings folder of their own for the alias table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace comm::testing {

// A temporary folder holding the program's settings file while the object lives (the alias
// table is stored there), removed afterwards. They nest: the first one made serves until the
// last one goes.
class TempSettings {
 public:
  TempSettings();
  ~TempSettings();
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;
  const std::string& folder() const { return m_folder; }

 private:
  std::string m_folder;
};

// An openpty pair, both ends raw (8-bit clean), COM<number> aliased to the slave: in a
// settings folder of its own (a TempSettings), or, with `ownSettings` false, in the settings
// file the test has set itself. The test
// talks through the master: what it writes arrives at the port, what the port writes it reads.
class PtyPeer {
 public:
  explicit PtyPeer(int comNumber = 7, bool ownSettings = true);
  ~PtyPeer();
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  bool ok() const { return m_master >= 0; }
  int master() const { return m_master; }
  const std::string& slavePath() const { return m_slavePath; }
  int comNumber() const { return m_comNumber; }
  // "\\.\COM7"
  std::u16string comName() const;

  // Writes all bytes to the master (blocking with a 5 s limit); false on failure.
  bool send(const void* data, size_t n);
  bool send(const std::string& bytes) { return send(bytes.data(), bytes.size()); }
  // Reads until `n` bytes came or `timeoutMs` passed (real time); what arrived.
  std::string receive(size_t n, int timeoutMs = 2000);
  // Closes the master, as when a USB adapter is pulled: the port's line is gone.
  void hangUp();

 private:
  std::unique_ptr<TempSettings> m_settings;
  int m_master = -1;
  int m_slaveKeep = -1;  // keeps the slave side alive while no port has it open
  int m_comNumber;
  std::string m_slavePath;
};

// Two ptys joined by a relay thread: what one port writes, the other reads, both ways. COM<a>
// and COM<b> are aliased to the two slaves.
class PtyRelay {
 public:
  PtyRelay(int comA = 7, int comB = 8, bool ownSettings = true);
  ~PtyRelay();
  PtyRelay(const PtyRelay&) = delete;
  PtyRelay& operator=(const PtyRelay&) = delete;
  bool ok() const;
  std::u16string comNameA() const;
  std::u16string comNameB() const;
  // Bytes the relay has carried so far (both ways).
  uint64_t carried() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace comm::testing
