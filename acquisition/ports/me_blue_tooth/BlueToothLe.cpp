// The GATT walk over BlueZ: the device by its address, its first service, StartNotify once for
// every notifiable characteristic (BlueZ writes the client configuration descriptor itself),
// ReadValue for the readable ones, a bounded listening time, then StopNotify.
#include "BlueToothLe.h"

#include "bluez/Bluez.h"

#include <string>
#include <vector>

namespace {

constexpr int kDefaultListenMs = 500;

}  // namespace

CBlueToothLe::CBlueToothLe() : m_callTimeoutMs(bluez::kDefaultCallTimeoutMs), m_listenMs(kDefaultListenMs) {}

CBlueToothLe::~CBlueToothLe() = default;

int CBlueToothLe::getBle2() {
  m_lastError.Empty();
  const std::string address = m_deviceAddress.toUtf8();
  if (!bluez::isValidAddress(address)) {
    m_lastError = "No Bluetooth device address";
    return 0;
  }
  bluez::Client client(m_busAddress, m_callTimeoutMs);
  bluez::Device device;
  // The result is 0 whether or not the device is found; only the last error tells the two apart.
  if (!client.findDevice(address, device)) m_lastError = CString(client.lastError());
  return 0;
}

int CBlueToothLe::getBtDvcInfo() { return walkGatt(true); }

// Results and error are cleared first, so after an early return the counts read zero. Once
// connected, a failing call does not end the walk: the remaining characteristics are still tried
// and the result becomes 1.
int CBlueToothLe::walkGatt(bool readNotifiable) {
  m_lastWalk = BleWalkResult();
  m_lastError.Empty();
  const std::string address = m_deviceAddress.toUtf8();
  if (!bluez::isValidAddress(address)) {
    m_lastError = "No Bluetooth device address";
    return 1;
  }
  bluez::Client client(m_busAddress, m_callTimeoutMs);
  bluez::Device device;
  if (!client.connectDevice(address, device)) {
    m_lastError = CString(client.lastError());
    return 1;
  }
  // A connected device without services counts as success with nothing done.
  if (device.services.empty()) return 0;

  bool failed = false;
  // Keeps the first error text only, since later failures are often consequences of it.
  auto noteFailure = [&] {
    failed = true;
    if (m_lastError.IsEmpty()) m_lastError = CString(client.lastError());
  };
  // Holds only the paths whose start succeeded, so exactly those are stopped at the end.
  std::vector<std::string> subscribed;
  const bluez::GattService& service = device.services.front();
  m_lastWalk.characteristics = static_cast<int>(service.characteristics.size());
  for (const bluez::GattCharacteristic& c : service.characteristics) {
    if (c.isNotifiable()) {
      if (client.startNotify(c.path))
        subscribed.push_back(c.path);
      else
        noteFailure();
    }
    // Subscribing comes before reading when a characteristic allows both.
    if (c.isReadable() && (readNotifiable || !c.isNotifiable())) {
      std::vector<uint8_t> value;  // dropped: nothing here uses it
      if (client.readValue(c.path, value))
        ++m_lastWalk.read;
      else
        noteFailure();
    }
  }
  m_lastWalk.subscribed = static_cast<int>(subscribed.size());
  // Without a subscription nothing can arrive, so the listening time is skipped.
  if (!subscribed.empty()) client.listen(m_listenMs);
  m_lastWalk.notifications = client.notificationCount();
  for (const std::string& path : subscribed)
    if (!client.stopNotify(path)) noteFailure();
  return failed ? 1 : 0;
}

int CBlueToothLeqv::linkBle() {
  // The walk's result is dropped; a caller learns of a failure through getLastError.
  walkGatt(false);
  return 0;
}
