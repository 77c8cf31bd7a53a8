// The fake USB bus of the tests.
#include "usb/testing/FakeUsbTransport.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace usb::testing {

// The transport and each handle it opens share this state through a shared_ptr, so a handle that
// outlives the transport can still lock the mutex and count itself closed.
struct FakeUsbTransport::State {
  struct Dev {
    FakeDeviceSpec spec;
    TransferMode mode = TransferMode::accept;
    // Unplugging only clears this flag. The entry stays in the list, so a device added later on
    // the same port path becomes a second entry, and find() skips the dead one.
    bool present = true;
    std::vector<int> claimed;
  };
  mutable std::mutex mutex;
  std::vector<std::shared_ptr<Dev>> devices;
  std::vector<Transfer> log;
  int opens = 0;
  int handles = 0;

  // Takes no lock itself: the caller must already hold the mutex, which is not recursive. Gives
  // the first present device on the path, or null.
  std::shared_ptr<Dev> find(const std::string& portPath) const {
    for (auto& d : devices)
      if (d->present && d->spec.info.portPath == portPath) return d;
    return nullptr;
  }
};

namespace {

class FakeDevice final : public Device {
 public:
  FakeDevice(std::shared_ptr<FakeUsbTransport::State> s, std::shared_ptr<FakeUsbTransport::State::Dev> d)
      : m_s(std::move(s)), m_d(std::move(d)) {}
  ~FakeDevice() override { close(); }

  // Reads without the lock because nothing changes spec.info once addDevice() has stored it. It
  // still answers after a close or an unplug.
  DeviceInfo info() const override { return m_d->spec.info; }

  // The checks run in a fixed order, so a closed handle answers notOpen even when its device is
  // also unplugged.
  Status interfaceInfo(int index, InterfaceInfo& out) override {
    std::lock_guard lock(m_s->mutex);
    if (!m_open) return Status::notOpen;
    if (!m_d->present) return Status::noDevice;
    if (index < 0 || index >= static_cast<int>(m_d->spec.interfaces.size())) return Status::notFound;
    out = m_d->spec.interfaces[static_cast<size_t>(index)];
    return Status::ok;
  }

  Status claimInterface(int number) override {
    std::lock_guard lock(m_s->mutex);
    if (!m_open) return Status::notOpen;
    if (!m_d->present) return Status::noDevice;
    if (m_d->spec.claimStatus != Status::ok) return m_d->spec.claimStatus;
    m_d->claimed.push_back(number);
    return Status::ok;
  }

  Status releaseInterface(int number) override {
    std::lock_guard lock(m_s->mutex);
    if (!m_open) return Status::notOpen;
    // Erases every entry with this number, so one release undoes repeated claims; a number that
    // was never claimed also gives ok.
    std::erase(m_d->claimed, number);
    return Status::ok;
  }

  Status bulkOut(uint8_t endpoint, const uint8_t* data, int length, uint64_t deadlineUs, int& transferred) override {
    // Cleared before the checks, so each failing path reports 0 bytes.
    transferred = 0;
    // Copied out under the lock so that the time-out below can wait without it; otherwise a
    // sleeping transfer would block all other use of the bus.
    TransferMode mode;
    {
      std::lock_guard lock(m_s->mutex);
      if (!m_open) return Status::notOpen;
      if (!m_d->present) return Status::noDevice;
      // Bit 7 of the address is the direction: 0x81 is IN and refused, 0x02 is OUT and passes. A
      // length of 0 is accepted and logged with no bytes.
      if ((endpoint & 0x80) || length < 0) return Status::invalid;
      mode = m_d->mode;
      if (mode == TransferMode::accept) {
        Transfer t;
        t.portPath = m_d->spec.info.portPath;
        t.endpoint = endpoint;
        t.bytes.assign(data, data + length);
        t.timeUs = afx::clock().nowUs();
        m_s->log.push_back(std::move(t));
        transferred = length;
        return Status::ok;
      }
    }
    if (mode == TransferMode::stall) return Status::stall;
    if (mode == TransferMode::fail) return Status::io;
    // Time-out: the call returns at its deadline, not before.
    afx::Clock& c = afx::clock();
    // A virtual clock is moved straight to the deadline, so the test does not wait in real time
    // yet sees the same end time as with a real clock.
    if (auto* v = dynamic_cast<afx::VirtualClock*>(&c))
      v->setUs(deadlineUs);
    else
      c.sleepUntilUs(deadlineUs);
    return Status::timeout;
  }

  void close() override {
    std::lock_guard lock(m_s->mutex);
    // Makes a second close harmless: the destructor calls close() again after an explicit one, and
    // the handle count must drop once only.
    if (!m_open) return;
    m_open = false;
    // Claims belong to the device, not to the handle, so closing drops every recorded claim,
    // whichever handle made it.
    m_d->claimed.clear();
    --m_s->handles;
  }

  bool isOpen() const override {
    std::lock_guard lock(m_s->mutex);
    return m_open;
  }

 private:
  std::shared_ptr<FakeUsbTransport::State> m_s;
  std::shared_ptr<FakeUsbTransport::State::Dev> m_d;
  bool m_open = true;
};

}  // namespace

FakeDeviceSpec makeTriggerDevice(const std::string& portPath, uint16_t vid, uint16_t pid, const std::string& serial,
                                 std::vector<EndpointInfo> endpoints) {
  FakeDeviceSpec s;
  s.info.portPath = portPath;
  // atoi stops at the dash, so "3-1.4.2" gives bus 3.
  s.info.bus = std::atoi(portPath.c_str());
  s.info.vendorId = vid;
  s.info.productId = pid;
  s.info.serial = serial;
  s.info.speed = 2;
  InterfaceInfo i;
  i.bInterfaceClass = 0xff;
  // The count must be taken before the next line moves the vector away.
  i.bNumEndpoints = static_cast<uint8_t>(endpoints.size());
  i.endpoints = std::move(endpoints);
  s.interfaces.push_back(i);
  return s;
}

FakeUsbTransport::FakeUsbTransport() : m_state(std::make_shared<State>()) {}
FakeUsbTransport::~FakeUsbTransport() = default;

void FakeUsbTransport::addDevice(FakeDeviceSpec spec) {
  std::lock_guard lock(m_state->mutex);
  auto d = std::make_shared<State::Dev>();
  d->spec = std::move(spec);
  m_state->devices.push_back(std::move(d));
}

// Marks every entry with this path, and keeps the entries because open handles still point to
// them.
void FakeUsbTransport::unplug(const std::string& portPath) {
  std::lock_guard lock(m_state->mutex);
  for (auto& d : m_state->devices)
    if (d->spec.info.portPath == portPath) d->present = false;
}

void FakeUsbTransport::setTransferMode(const std::string& portPath, TransferMode mode) {
  std::lock_guard lock(m_state->mutex);
  // An unknown or unplugged path is ignored without an error. Open handles share the entry, so the
  // new mode governs their next transfer.
  if (auto d = m_state->find(portPath)) d->mode = mode;
}

void FakeUsbTransport::setOpenStatus(const std::string& portPath, Status s) {
  std::lock_guard lock(m_state->mutex);
  if (auto d = m_state->find(portPath)) d->spec.openStatus = s;
}

void FakeUsbTransport::setClaimStatus(const std::string& portPath, Status s) {
  std::lock_guard lock(m_state->mutex);
  if (auto d = m_state->find(portPath)) d->spec.claimStatus = s;
}

std::vector<Transfer> FakeUsbTransport::transfers() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->log;
}

void FakeUsbTransport::clearTransfers() {
  std::lock_guard lock(m_state->mutex);
  m_state->log.clear();
}

int FakeUsbTransport::openCount() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->opens;
}

int FakeUsbTransport::openHandles() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->handles;
}

// Gives an empty list for an unplugged device, even if its handle has not released its claims.
std::vector<int> FakeUsbTransport::claimed(const std::string& portPath) const {
  std::lock_guard lock(m_state->mutex);
  auto d = m_state->find(portPath);
  return d ? d->claimed : std::vector<int>{};
}

std::vector<DeviceInfo> FakeUsbTransport::devices() {
  std::lock_guard lock(m_state->mutex);
  std::vector<DeviceInfo> out;
  for (auto& d : m_state->devices)
    if (d->present) out.push_back(d->spec.info);
  return out;
}

// Takes the first present match in the order of addDevice(). An ids locator without a serial
// matches any serial, so of two devices with equal ids the one added first wins.
std::unique_ptr<Device> FakeUsbTransport::open(const Locator& where, Status& status) {
  std::lock_guard lock(m_state->mutex);
  status = Status::notFound;
  for (auto& d : m_state->devices) {
    if (!d->present) continue;
    const DeviceInfo& i = d->spec.info;
    bool match = where.kind == Locator::portPath
                     ? i.portPath == where.path
                     : i.vendorId == where.vendorId && i.productId == where.productId &&
                           (where.serial.empty() || i.serial == where.serial);
    if (!match) continue;
    // A refusing device ends the search with its own status; later devices that would also match
    // are not tried.
    if (d->spec.openStatus != Status::ok) {
      status = d->spec.openStatus;
      return nullptr;
    }
    status = Status::ok;
    ++m_state->opens;
    ++m_state->handles;
    return std::make_unique<FakeDevice>(m_state, d);
  }
  return nullptr;
}

}  // namespace usb::testing
