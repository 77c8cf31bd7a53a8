// A line in memory for tests: any data bits, parity and stop bits, modem lines, breaks and line
// errors, which a pty cannot show. Installed under a device path that a COM alias names.
#pragma once

#include "comm/CommLine.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace comm::testing {

// The state both sides of a fake line share: the test keeps it, the port's Line uses it.
class FakeLineState {
 public:
  FakeLineState();
  ~FakeLineState();
  FakeLineState(const FakeLineState&) = delete;
  FakeLineState& operator=(const FakeLineState&) = delete;

  // The far end: bytes sent to the port, bytes the port sent.
  void peerSend(const std::string& bytes);
  std::string peerTake();
  // Modem inputs the far end drives (kLineCts, kLineDsr, kLineDcd, kLineRing).
  void setInputs(int bits);
  // The port's outputs (kLineDtr, kLineRts) as the far end sees them.
  int outputs() const;
  bool breakOn() const;
  // Line conditions arriving from the far end; each counts in the line's counters.
  void injectBreak();
  void injectFrameError();
  void injectParityError();
  void injectOverrun();
  // What the port set, and refusals: settings the line does not take are answered with EINVAL
  // (the line keeps what it had).
  LineSettings settings() const;
  void refuseBaudAbove(DWORD baud);
  // Output that stays in the line's queue until released (EV_TXEMPTY tests).
  void holdOutput(bool hold);
  // Behaves as a tty: line changes are not signalled, the port must poll every `us`
  // microseconds (0: signalled, the default).
  void pollOnly(int64_t us);
  // Counts of calls, for tests that check what was (not) done to the line.
  int setModemCalls() const;
  bool opened() const;

 private:
  friend class FakeLine;
  struct Impl;
  std::unique_ptr<Impl> m;
};

// Serves `path` with a fake line over `state` (other paths go to the previous opener) while the
// object lives.
class FakeLineInstall {
 public:
  FakeLineInstall(const std::string& path, std::shared_ptr<FakeLineState> state);
  ~FakeLineInstall();
  FakeLineInstall(const FakeLineInstall&) = delete;
  FakeLineInstall& operator=(const FakeLineInstall&) = delete;

 private:
  LineOpener m_previous;
};

}  // namespace comm::testing
