// The fake line: both sides in memory, its descriptor an eventfd that is readable while input
// waits or a line condition changed.
#include "comm/testing/FakeLine.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <sys/eventfd.h>
#include <unistd.h>

namespace comm::testing {

struct FakeLineState::Impl {
  mutable std::mutex mutex;
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  bool signalled = false;
  bool changed = false;
  std::string toPort, fromPort, held;
  LineSettings settings;
  int inputs = 0;
  int outputs = 0;
  bool brk = false;
  LineCounters counters;
  DWORD refuseAbove = 0;
  bool hold = false;
  int setModemCalls = 0;
  bool opened = false;
  int64_t pollUs = 0;

  void updateLocked() {
    const bool want = !toPort.empty() || changed;
    if (want && !signalled) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t r = ::write(fd, &one, sizeof one);
      signalled = true;
    } else if (!want && signalled) {
      uint64_t v;
      [[maybe_unused]] ssize_t r = ::read(fd, &v, sizeof v);
      signalled = false;
    }
  }
  void changedLocked() {
    if (pollUs != 0) return;  // a tty does not wake its reader for line changes
    changed = true;
    updateLocked();
  }
};

class FakeLine final : public Line {
 public:
  explicit FakeLine(std::shared_ptr<FakeLineState> s) : m_s(std::move(s)) {
    std::lock_guard lock(impl().mutex);
    impl().opened = true;
  }
  ~FakeLine() override {
    std::lock_guard lock(impl().mutex);
    impl().opened = false;
  }
  int pollFd() const override { return m_s->m->fd; }
  ssize_t read(void* data, size_t n) override {
    std::lock_guard lock(impl().mutex);
    if (impl().toPort.empty()) {
      errno = EAGAIN;
      return -1;
    }
    n = std::min(n, impl().toPort.size());
    impl().toPort.copy(static_cast<char*>(data), n);
    impl().toPort.erase(0, n);
    impl().updateLocked();
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const void* data, size_t n) override {
    std::lock_guard lock(impl().mutex);
    (impl().hold ? impl().held : impl().fromPort).append(static_cast<const char*>(data), n);
    return static_cast<ssize_t>(n);
  }
  int inputQueued() override {
    std::lock_guard lock(impl().mutex);
    return static_cast<int>(impl().toPort.size());
  }
  int outputQueued() override {
    std::lock_guard lock(impl().mutex);
    return static_cast<int>(impl().held.size());
  }
  int setSettings(const LineSettings& s) override {
    std::lock_guard lock(impl().mutex);
    if (s.dataBits < 5 || s.dataBits > 8 || s.parity > 4 || s.stopBits > 2 || s.baud == 0) return EINVAL;
    if (impl().refuseAbove && s.baud > impl().refuseAbove) return EINVAL;
    impl().settings = s;
    return 0;
  }
  int getSettings(LineSettings& s) override {
    std::lock_guard lock(impl().mutex);
    s = impl().settings;
    return 0;
  }
  int getModemLines(int& bits) override {
    std::lock_guard lock(impl().mutex);
    bits = impl().inputs | impl().outputs;
    impl().changed = false;
    impl().updateLocked();
    return 0;
  }
  int setModemLines(int set, int clear) override {
    std::lock_guard lock(impl().mutex);
    ++impl().setModemCalls;
    impl().outputs = (impl().outputs | (set & (kLineDtr | kLineRts))) & ~clear;
    return 0;
  }
  int getCounters(LineCounters& c) override {
    std::lock_guard lock(impl().mutex);
    c = impl().counters;
    impl().changed = false;
    impl().updateLocked();
    return 0;
  }
  int setBreak(bool on) override {
    std::lock_guard lock(impl().mutex);
    impl().brk = on;
    return 0;
  }
  int flush(bool input, bool output) override {
    std::lock_guard lock(impl().mutex);
    if (input) impl().toPort.clear();
    if (output) impl().held.clear();
    impl().updateLocked();
    return 0;
  }
  int drain() override { return 0; }
  int64_t modemPollUs() const override {
    std::lock_guard lock(impl().mutex);
    return impl().pollUs;
  }
  std::string describe() const override { return "fake line"; }

 private:
  FakeLineState::Impl& impl() const { return *m_s->m; }
  std::shared_ptr<FakeLineState> m_s;
};

FakeLineState::FakeLineState() : m(std::make_unique<Impl>()) {}
FakeLineState::~FakeLineState() { ::close(m->fd); }

void FakeLineState::peerSend(const std::string& bytes) {
  std::lock_guard lock(m->mutex);
  m->toPort += bytes;
  m->updateLocked();
}

std::string FakeLineState::peerTake() {
  std::lock_guard lock(m->mutex);
  return std::exchange(m->fromPort, std::string());
}

void FakeLineState::setInputs(int bits) {
  std::lock_guard lock(m->mutex);
  const int changed = (bits ^ m->inputs) & (kLineCts | kLineDsr | kLineDcd | kLineRing);
  m->inputs = bits & (kLineCts | kLineDsr | kLineDcd | kLineRing);
  if (changed & kLineCts) ++m->counters.cts;
  if (changed & kLineDsr) ++m->counters.dsr;
  if (changed & kLineDcd) ++m->counters.dcd;
  if (changed & ~bits & kLineRing) ++m->counters.rng;  // trailing edges, as a UART counts them
  m->changedLocked();
}

int FakeLineState::outputs() const {
  std::lock_guard lock(m->mutex);
  return m->outputs;
}

bool FakeLineState::breakOn() const {
  std::lock_guard lock(m->mutex);
  return m->brk;
}

void FakeLineState::injectBreak() {
  std::lock_guard lock(m->mutex);
  ++m->counters.brk;
  m->changedLocked();
}

void FakeLineState::injectFrameError() {
  std::lock_guard lock(m->mutex);
  ++m->counters.frame;
  m->changedLocked();
}

void FakeLineState::injectParityError() {
  std::lock_guard lock(m->mutex);
  ++m->counters.parity;
  m->changedLocked();
}

void FakeLineState::injectOverrun() {
  std::lock_guard lock(m->mutex);
  ++m->counters.overrun;
  m->changedLocked();
}

LineSettings FakeLineState::settings() const {
  std::lock_guard lock(m->mutex);
  return m->settings;
}

void FakeLineState::refuseBaudAbove(DWORD baud) {
  std::lock_guard lock(m->mutex);
  m->refuseAbove = baud;
}

void FakeLineState::holdOutput(bool hold) {
  std::lock_guard lock(m->mutex);
  m->hold = hold;
  if (!hold) {
    m->fromPort += m->held;
    m->held.clear();
    m->changedLocked();
  }
}

void FakeLineState::pollOnly(int64_t us) {
  std::lock_guard lock(m->mutex);
  m->pollUs = us;
}

int FakeLineState::setModemCalls() const {
  std::lock_guard lock(m->mutex);
  return m->setModemCalls;
}

bool FakeLineState::opened() const {
  std::lock_guard lock(m->mutex);
  return m->opened;
}

FakeLineInstall::FakeLineInstall(const std::string& path, std::shared_ptr<FakeLineState> state) {
  LineOpener previous = setLineOpener({});
  m_previous = previous;
  setLineOpener([path, state, previous](const std::string& p, std::unique_ptr<Line>& line) -> int {
    if (p != path) return previous ? previous(p, line) : openTtyLine(p, line);
    if (state->opened()) return EBUSY;  // exclusive, as a tty is
    line = std::make_unique<FakeLine>(state);
    return 0;
  });
}

FakeLineInstall::~FakeLineInstall() { setLineOpener(m_previous); }

}  // namespace comm::testing
