// A stand-in NetworkManager on a private D-Bus session bus that the test starts: devices,
// access points, IP configurations and connection activation, with a log of the calls that
// change anything. No radio is touched.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nmstandin {

// A bus of its own: dbus-daemon started with a session configuration, killed at the end.
class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when dbus-daemon is missing or did not start; reason() says why.
  const std::string& address() const { return m_address; }
  const std::string& reason() const { return m_reason; }

 private:
  pid_t m_pid = -1;
  std::string m_address;
  std::string m_reason;
};

struct AccessPoint {
  QByteArray ssid;
  unsigned strength = 50;
};

struct IpAddress {
  QString address;
  unsigned prefix = 0;
};

struct Device {
  QString iface;
  unsigned type = 2;  // 2 Wi-Fi, 1 Ethernet
  QString hwAddress;
  std::vector<AccessPoint> accessPoints;
  int activeAccessPoint = -1;  // index into accessPoints
  std::vector<IpAddress> ip4;
  std::vector<QString> dns4;
  std::vector<IpAddress> ip6;
  std::vector<QByteArray> dns6;  // 16 bytes each
};

// How an activation ends.
enum class Activation { activated, failed, refused, pending };

struct State {
  std::vector<Device> devices;
  Activation activation = Activation::activated;
  // "scan <iface>", "activate <ssid> <iface> <ap index>".
  std::vector<std::string> log;
};

// Object paths the stand-in serves.
QString devicePath(size_t device);
QString accessPointPath(size_t device, size_t ap);

class Service {
 public:
  // Registers org.freedesktop.NetworkManager on the bus at `address`, served by a thread of its
  // own; started() is false when that failed.
  Service(const std::string& address, State state);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  bool started() const;
  // A copy of the current state (log included).
  State state() const;
  // Changes the state under the stand-in's lock.
  void edit(const std::function<void(State&)>& change);

  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace nmstandin
