// Bluetooth LE through BlueZ's D-Bus service (org.bluez): the object tree of adapters, devices
// and their GATT services, characteristics and descriptors, and the characteristic calls
// StartNotify, StopNotify and ReadValue. Every call has a bounded time-out; the bus is the
// system bus unless a bus address is given (tests run a private bus).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bluez {

inline constexpr int kDefaultCallTimeoutMs = 2000;

struct GattDescriptor {
  std::string path;
  std::string uuid;
  std::vector<std::string> flags;
};

struct GattCharacteristic {
  std::string path;
  std::string uuid;
  std::vector<std::string> flags;  // BlueZ's "read", "write", "notify", "indicate", ...
  std::vector<GattDescriptor> descriptors;

  bool hasFlag(const char* flag) const;
  bool isReadable() const { return hasFlag("read"); }
  // Notifications or indications: StartNotify serves both (BlueZ writes the CCCD itself).
  bool isNotifiable() const { return hasFlag("notify") || hasFlag("indicate"); }
};

struct GattService {
  std::string path;
  std::string uuid;
  bool primary = false;
  std::vector<GattCharacteristic> characteristics;  // in object path (handle) order
};

struct Device {
  std::string path;
  std::string adapterPath;
  std::string address;  // "AA:BB:CC:DD:EE:FF"
  std::string name;
  bool connected = false;
  bool servicesResolved = false;
  std::vector<GattService> services;  // in object path (handle) order
};

struct Adapter {
  std::string path;
  std::string address;
  std::string name;
  bool powered = false;
};

struct ObjectTree {
  std::vector<Adapter> adapters;
  std::vector<Device> devices;
};

// True for a Bluetooth address of six hex pairs separated by colons.
bool isValidAddress(const std::string& address);

// One connection to the bus. Calls block their caller for at most the time-out.
class Client {
 public:
  // An empty busAddress means the system bus.
  explicit Client(const std::string& busAddress = {}, int timeoutMs = kDefaultCallTimeoutMs);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool isConnected() const;
  // The text of the last failure ("" after a success).
  const std::string& lastError() const;
  int timeoutMs() const;

  // GetManagedObjects of org.bluez, sorted into adapters and devices.
  bool walk(ObjectTree& tree);
  // The device whose address matches (any case); false when there is none.
  bool findDevice(const std::string& address, Device& device);
  // Device1.Connect when the device is not connected; then waits (bounded) for its services.
  bool connectDevice(const std::string& address, Device& device);

  bool startNotify(const std::string& characteristicPath);
  bool stopNotify(const std::string& characteristicPath);
  bool readValue(const std::string& characteristicPath, std::vector<uint8_t>& value);

  // Value changes of characteristics whose notifications this client started, received so far.
  int notificationCount() const;
  // Lets notifications arrive for ms milliseconds.
  void listen(int ms);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace bluez
