// Test fixtures for the BlueZ layer: a private dbus-daemon started for the test and a fake
// org.bluez service on that bus, which serves an object tree set up by the test, counts the
// characteristic calls it gets and can send value-change notifications.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bluez::testing {

// dbus-daemon --session --nofork --print-address with a temporary configuration, killed and
// cleaned up when the object goes.
class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool ok() const { return !m_address.empty(); }
  const std::string& address() const { return m_address; }
  const std::string& error() const { return m_error; }

 private:
  int m_pid = -1;
  std::string m_folder;
  std::string m_address;
  std::string m_error;
};

struct FakeCharacteristic {
  std::string uuid;
  std::vector<std::string> flags;  // "read", "notify", "indicate", "write", ...
  std::vector<uint8_t> value;
  int descriptors = 1;  // CCCD-like descriptors (uuid 00002902-...) under it
};

struct FakeService {
  std::string uuid;
  std::vector<FakeCharacteristic> characteristics;
};

struct FakeDevice {
  std::string address;
  std::string name;
  bool connected = true;
  std::vector<FakeService> services;
};

// What the fake was asked, per object path of a characteristic or descriptor.
struct FakeCall {
  std::string method;  // "StartNotify", "StopNotify", "ReadValue", "WriteValue", "Connect"
  std::string path;
};

class FakeBluez {
 public:
  FakeBluez();
  ~FakeBluez();
  FakeBluez(const FakeBluez&) = delete;
  FakeBluez& operator=(const FakeBluez&) = delete;

  // The tree, set up before start: adapter hci<index> per call, devices under the last adapter.
  void addAdapter(const std::string& address);
  // Gives the device's object path.
  std::string addDevice(const FakeDevice& device);
  // Object paths of what addDevice made: service s, characteristic c of device d (0-based).
  std::string servicePath(int device, int service) const;
  std::string characteristicPath(int device, int service, int characteristic) const;
  // Value changes sent for every characteristic whose StartNotify arrives.
  void setNotificationsOnStart(int count);
  // A call that waits this long before it answers (to exercise the caller's time-out).
  void setReplyDelayMs(int ms);

  // Connects to the bus at busAddress, serves the tree on a thread of its own and takes the
  // name org.bluez.
  bool start(const std::string& busAddress);
  void stop();

  // Sends PropertiesChanged (Value) for a characteristic.
  bool emitValueChanged(const std::string& characteristicPath, const std::vector<uint8_t>& value);

  std::vector<FakeCall> calls() const;
  int count(const std::string& method) const;
  int count(const std::string& method, const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace bluez::testing
