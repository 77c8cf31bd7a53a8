// NetworkManager on D-Bus: the calls the wifi utility makes (device and access-point lists,
// properties, connection activation), each with a time-out. Plain types at the interface: the
// D-Bus types stay inside.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wifinm {

inline constexpr unsigned kDeviceTypeWifi = 2;
inline constexpr unsigned kActiveActivated = 2;
inline constexpr unsigned kActiveDeactivating = 3;
inline constexpr unsigned kActiveDeactivated = 4;

// The D-Bus interfaces named by the property calls.
enum class Iface { device, wireless, accessPoint, active, ip4, ip6 };

class Bus {
 public:
  // An empty address means the system bus; else a connection of its own named `connName`.
  Bus(const std::string& address, const std::string& connName, int timeoutMs);
  ~Bus();
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  bool connected() const;
  // The text of the last failed call (empty while none failed).
  const std::string& lastError() const { return m_error; }

  // Properties; false (out unchanged) when the call fails or the type differs.
  bool uintProperty(const std::string& path, Iface iface, const char* name, unsigned& out);
  bool stringProperty(const std::string& path, Iface iface, const char* name, std::string& out);
  bool pathProperty(const std::string& path, Iface iface, const char* name, std::string& out);
  bool bytesProperty(const std::string& path, Iface iface, const char* name, std::string& out);
  // "AddressData" of an IP configuration: address and prefix length.
  std::vector<std::pair<std::string, unsigned>> addressData(const std::string& path, Iface iface);
  // IPv4 "NameserverData" addresses.
  std::vector<std::string> nameServersV4(const std::string& path);
  // IPv6 "Nameservers": 16 bytes each.
  std::vector<std::string> nameServersV6(const std::string& path);

  // Object paths; empty with lastError set when the call fails.
  std::vector<std::string> getDevices();
  std::vector<std::string> getAllAccessPoints(const std::string& device);
  void requestScan(const std::string& device);
  // Adds a connection for the open network `ssid` and activates it on device and access point;
  // the active connection's path, empty on failure.
  std::string addAndActivate(const std::string& ssid, const std::string& device, const std::string& accessPoint);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  std::string m_error;
};

}  // namespace wifinm
