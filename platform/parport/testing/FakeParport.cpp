// Fake register model and the opener that hands out ports on it.
#include "parport/testing/FakeParport.h"

#include "afx/Clock.h"

namespace parport::testing {

FakeRegisters::FakeRegisters(uint32_t modes) : m_modes(modes) {}

// The caller must already hold m_mutex. Locking here would deadlock, and stamping under the
// caller's lock keeps log entries in the order of the accesses.
void FakeRegisters::add(Register r, uint8_t v, bool write) {
  m_log.push_back({afx::clock().nowUs(), r, v, write});
}

void FakeRegisters::writeData(uint8_t v) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_data = v;
  add(Register::Data, v, true);
}

uint8_t FakeRegisters::readData() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // As inputs the lines show what setDataPins() put there; as outputs they show the last byte
  // written. That byte survives a change of direction: write 0x55, switch to input with pins 0xF0
  // and read 0xF0, switch back and read 0x55.
  const uint8_t v = m_input ? m_dataPinsIn : m_data;
  add(Register::Data, v, false);
  return v;
}

uint8_t FakeRegisters::readStatus() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // BUSY (bit 7) reads inverted against its pin, as on the hardware.
  const uint8_t v = static_cast<uint8_t>(m_statusPins ^ 0x80);
  // The log keeps the value the reader got, not the pins: pins 0xC0 are logged as 0x40.
  add(Register::Status, v, false);
  return v;
}

void FakeRegisters::writeControl(uint8_t v) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_control = v;
  add(Register::Control, v, true);
}

// Returns the register exactly as written; controlPins() gives the levels on the lines.
uint8_t FakeRegisters::readControl() {
  std::lock_guard<std::mutex> lock(m_mutex);
  add(Register::Control, m_control, false);
  return m_control;
}

void FakeRegisters::setDataDir(bool input) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_input = input;
  add(Register::DataDir, input ? 1 : 0, true);
}

uint32_t FakeRegisters::readModes() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Log values are one byte wide, which is enough for the seven defined mode bits; the caller
  // still gets the full word.
  add(Register::Modes, static_cast<uint8_t>(m_modes), false);
  return m_modes;
}

// This sets the outside end of the cable, so it is not a register access and leaves no log entry.
void FakeRegisters::setStatusPins(uint8_t pins) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_statusPins = pins;
}

void FakeRegisters::setDataPins(uint8_t pins) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_dataPinsIn = pins;
}

// Gives the same value as readData() but without logging, so a test can look without disturbing
// the access log.
uint8_t FakeRegisters::dataPins() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_input ? m_dataPinsIn : m_data;
}

uint8_t FakeRegisters::controlPins() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // 0x0B flips bits 0, 1 and 3, the inverted lines, and the mask keeps the four control lines. A
  // register value of 0x0C gives pins 0x07.
  return static_cast<uint8_t>((m_control ^ 0x0B) & 0x0F);
}

bool FakeRegisters::dataIsInput() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_input;
}

std::vector<Access> FakeRegisters::log() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_log;
}

// Takes no lock itself because accesses() does, and the mutex cannot be locked twice.
std::vector<uint8_t> FakeRegisters::writes(Register r) const {
  std::vector<uint8_t> out;
  for (const Access& a : accesses(r, true)) out.push_back(a.value);
  return out;
}

std::vector<Access> FakeRegisters::accesses(Register r, bool write) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<Access> out;
  for (const Access& a : m_log)
    if (a.reg == r && a.write == write) out.push_back(a);
  return out;
}

// Empties only the log; register values, pins and direction stay.
void FakeRegisters::clearLog() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_log.clear();
}

// Only stores the flag. FakePort checks it before an access; the register methods here work
// regardless.
void FakeRegisters::setFailing(bool on) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_failing = on;
}

bool FakeRegisters::failing() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_failing;
}

// Shared by the bus and the ports it hands out, so registers stay alive while either exists. All
// maps are keyed by the kernel index, and entries in `regs` are never removed, which keeps the raw
// pointers held by ports valid.
struct FakeParportBus::State {
  std::mutex mutex;
  std::map<int, std::unique_ptr<FakeRegisters>> regs;
  std::map<int, bool> busy;
  std::map<int, bool> claimed;
  int opens = 0;
};

namespace {

class FakePort final : public Port {
 public:
  FakePort(PortInfo info, std::shared_ptr<FakeParportBus::State> state, FakeRegisters* regs)
      : m_info(std::move(info)), m_state(std::move(state)), m_regs(regs) {}
  // Gives the claim back, so a port that is simply dropped no longer shows in claimedCount().
  ~FakePort() override { release(); }
  const PortInfo& info() const override { return m_info; }
  int claim() override {
    if (m_claimed) return 1;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Indexing adds a false entry for a port not seen before, so an unknown index counts as free.
    // The claim fails if the port was marked busy or another FakePort holds it.
    if (m_state->busy[m_info.index] || m_state->claimed[m_info.index]) {
      m_error = "PPCLAIM: Device or resource busy (" + m_info.devPath + ")";
      return 0;
    }
    m_state->claimed[m_info.index] = true;
    m_claimed = true;
    return 1;
  }
  int release() override {
    // A port without the claim must not clear the shared flag: when a second FakePort on index 0
    // fails to claim and is destroyed, the first one keeps its claim.
    if (!m_claimed) return 1;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->claimed[m_info.index] = false;
    m_claimed = false;
    return 1;
  }
  bool isClaimed() const override { return m_claimed; }
  int writeData(uint8_t v) override {
    if (!usable()) return 0;
    m_regs->writeData(v);
    return 1;
  }
  int readData(uint8_t& v) override {
    if (!usable()) return 0;
    v = m_regs->readData();
    return 1;
  }
  int readStatus(uint8_t& v) override {
    if (!usable()) return 0;
    v = m_regs->readStatus();
    return 1;
  }
  int readControl(uint8_t& v) override {
    if (!usable()) return 0;
    v = m_regs->readControl();
    return 1;
  }
  int writeControl(uint8_t v) override {
    if (!usable()) return 0;
    m_regs->writeControl(v);
    return 1;
  }
  int setDataDir(bool input) override {
    if (!usable()) return 0;
    m_regs->setDataDir(input);
    return 1;
  }
  int getModes(uint32_t& modes) override {
    // Skips usable() because modes can be read without a claim, as with the ppdev port.
    if (m_regs->failing()) return fail();
    modes = m_regs->readModes();
    return 1;
  }
  std::string lastError() const override { return m_error; }

 private:
  // Checked before the registers are touched, so a refused access leaves no log entry. A missing
  // claim is reported ahead of a simulated failure.
  bool usable() {
    if (!m_claimed) {
      m_error = "port " + m_info.devPath + " is not claimed";
      return false;
    }
    // fail() sets the message and returns 0, so this yields false.
    if (m_regs->failing()) return fail() != 0;
    return true;
  }
  int fail() {
    m_error = "Input/output error (" + m_info.devPath + ")";
    return 0;
  }
  PortInfo m_info;
  std::shared_ptr<FakeParportBus::State> m_state;
  FakeRegisters* m_regs;
  bool m_claimed = false;
  std::string m_error;
};

}  // namespace

FakeParportBus::FakeParportBus() : m_state(std::make_shared<State>()) {
  // The global opener holds only a weak reference, so it does not keep the state alive once the
  // bus and its ports are gone; a copy called after that reports an error.
  std::weak_ptr<State> weak = m_state;
  setOpener([weak](const PortInfo& info, std::string& error) -> std::unique_ptr<Port> {
    std::shared_ptr<State> state = weak.lock();
    if (!state) {
      error = "no fake parallel-port bus";
      return nullptr;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    auto it = state->regs.find(info.index);
    // Only indexes set up through registers() can be opened.
    if (it == state->regs.end()) {
      error = "open " + info.devPath + ": No such device";
      return nullptr;
    }
    ++state->opens;
    return std::make_unique<FakePort>(info, state, it->second.get());
  });
}

// An empty opener means ppdev again. Ports still held keep working on the shared state.
FakeParportBus::~FakeParportBus() { setOpener(nullptr); }

// `modes` counts only on the first call for an index; later calls return the existing registers
// unchanged.
FakeRegisters& FakeParportBus::registers(int index, uint32_t modes) {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  auto& slot = m_state->regs[index];
  if (!slot) slot = std::make_unique<FakeRegisters>(modes);
  return *slot;
}

int FakeParportBus::claimedCount() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  int n = 0;
  // Released ports stay in the map as false, so the true entries are counted rather than the map's
  // size.
  for (const auto& [index, on] : m_state->claimed) n += on ? 1 : 0;
  return n;
}

// Counts successful opens since the bus was made, claimed or not; closing a port does not lower
// it.
int FakeParportBus::openCount() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->opens;
}

// Affects later claims only; a port already claimed keeps its claim.
void FakeParportBus::setBusy(int index, bool busy) {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  m_state->busy[index] = busy;
}

}  // namespace parport::testing
