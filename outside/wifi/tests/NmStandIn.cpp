#include "outside/wifi/tests/NmStandIn.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QThread>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtDBus/QDBusVirtualObject>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using NmSettings = QMap<QString, QVariantMap>;
Q_DECLARE_METATYPE(NmSettings)

namespace nmstandin {

namespace {

const QString kRoot = "/org/freedesktop/NetworkManager";
const QString kIfNm = "org.freedesktop.NetworkManager";
const QString kIfDevice = "org.freedesktop.NetworkManager.Device";
const QString kIfWireless = "org.freedesktop.NetworkManager.Device.Wireless";
const QString kIfAp = "org.freedesktop.NetworkManager.AccessPoint";
const QString kIfActive = "org.freedesktop.NetworkManager.Connection.Active";
const QString kIfIp4 = "org.freedesktop.NetworkManager.IP4Config";
const QString kIfIp6 = "org.freedesktop.NetworkManager.IP6Config";
const QString kIfProps = "org.freedesktop.DBus.Properties";

// The number at the end of a path under `prefix`, or -1.
int indexUnder(const QString& path, const QString& prefix) {
  if (!path.startsWith(prefix + "/")) return -1;
  bool ok = false;
  const int n = path.mid(prefix.size() + 1).toInt(&ok);
  return ok ? n : -1;
}

QVariant addressData(const std::vector<IpAddress>& list) {
  QList<QVariantMap> out;
  for (const IpAddress& a : list) out.push_back(QVariantMap{{"address", a.address}, {"prefix", a.prefix}});
  return QVariant::fromValue(out);
}

}  // namespace

QString devicePath(size_t device) { return kRoot + "/Devices/" + QString::number(device); }
QString accessPointPath(size_t device, size_t ap) {
  return kRoot + "/AccessPoint/" + QString::number(device * 100 + ap);
}

PrivateBus::PrivateBus() {
  if (access("/usr/bin/dbus-daemon", X_OK) != 0) {
    m_reason = "dbus-daemon is not installed (package dbus)";
    return;
  }
  int out[2];
  if (pipe(out) != 0) {
    m_reason = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char a0[] = "dbus-daemon", a1[] = "--session", a2[] = "--nofork", a3[] = "--print-address=1";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  const int rc = posix_spawn(&m_pid, "/usr/bin/dbus-daemon", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    m_pid = -1;
    close(out[0]);
    m_reason = "dbus-daemon did not start";
    return;
  }
  // The daemon prints its address as one line once it listens.
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, size_t(n));
  }
  close(out[0]);
  if (line.find('\n') == std::string::npos) {
    m_reason = "dbus-daemon printed no address";
    return;
  }
  m_address = line.substr(0, line.find('\n'));
}

PrivateBus::~PrivateBus() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}

struct Service::Impl : QDBusVirtualObject {
  mutable std::mutex mutex;
  State state;
  std::map<int, unsigned> activeStates;  // active connection -> NM state
  QString connName;
  std::unique_ptr<QThread> thread;
  bool ok = false;

  QString introspect(const QString&) const override { return QString(); }

  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    std::lock_guard<std::mutex> lock(mutex);
    const QString path = m.path();
    const QString member = m.member();
    QDBusMessage reply;
    if (m.interface() == kIfProps && member == "Get" && m.arguments().size() == 2) {
      QVariant v;
      if (!property(path, m.arguments()[0].toString(), m.arguments()[1].toString(), v))
        reply = m.createErrorReply("org.freedesktop.DBus.Error.UnknownProperty", "no such property");
      else
        reply = m.createReply(QVariant::fromValue(QDBusVariant(v)));
    } else if (path == kRoot && m.interface() == kIfNm && member == "GetDevices") {
      QList<QDBusObjectPath> list;
      for (size_t d = 0; d < state.devices.size(); ++d) list.push_back(QDBusObjectPath(devicePath(d)));
      reply = m.createReply(QVariant::fromValue(list));
    } else if (m.interface() == kIfWireless && member == "GetAllAccessPoints") {
      const int d = indexUnder(path, kRoot + "/Devices");
      if (d < 0 || size_t(d) >= state.devices.size()) return false;
      QList<QDBusObjectPath> list;
      for (size_t a = 0; a < state.devices[size_t(d)].accessPoints.size(); ++a)
        list.push_back(QDBusObjectPath(accessPointPath(size_t(d), a)));
      reply = m.createReply(QVariant::fromValue(list));
    } else if (m.interface() == kIfWireless && member == "RequestScan") {
      const int d = indexUnder(path, kRoot + "/Devices");
      if (d < 0 || size_t(d) >= state.devices.size()) return false;
      state.log.push_back("scan " + state.devices[size_t(d)].iface.toStdString());
      reply = m.createReply();
    } else if (path == kRoot && m.interface() == kIfNm && member == "AddAndActivateConnection" &&
               m.arguments().size() == 3) {
      reply = activate(m);
    } else {
      return false;
    }
    c.send(reply);
    return true;
  }

  QDBusMessage activate(const QDBusMessage& m) {
    const NmSettings settings = qdbus_cast<NmSettings>(m.arguments()[0]);
    const QByteArray ssid = settings.value("802-11-wireless").value("ssid").toByteArray();
    const int d = indexUnder(qdbus_cast<QDBusObjectPath>(m.arguments()[1]).path(), kRoot + "/Devices");
    const int apCode = indexUnder(qdbus_cast<QDBusObjectPath>(m.arguments()[2]).path(), kRoot + "/AccessPoint");
    const int ap = apCode < 0 ? -1 : apCode % 100;
    state.log.push_back("activate " + ssid.toStdString() + " " +
                        (d >= 0 && size_t(d) < state.devices.size() ? state.devices[size_t(d)].iface.toStdString()
                                                                    : std::string("?")) +
                        " " + std::to_string(ap));
    if (state.activation == Activation::refused || d < 0 || size_t(d) >= state.devices.size())
      return m.createErrorReply("org.freedesktop.NetworkManager.Failed", "activation refused");
    const int n = int(activeStates.size());
    unsigned s = 1;
    if (state.activation == Activation::activated) {
      s = 2;
      state.devices[size_t(d)].activeAccessPoint = ap;
    } else if (state.activation == Activation::failed) {
      s = 4;
    }
    activeStates[n] = s;
    return m.createReply(QList<QVariant>{QVariant::fromValue(QDBusObjectPath(kRoot + "/Settings/" + QString::number(n))),
                                         QVariant::fromValue(QDBusObjectPath(kRoot + "/ActiveConnection/" +
                                                                             QString::number(n)))});
  }

  bool property(const QString& path, const QString& iface, const QString& name, QVariant& v) {
    if (const int n = indexUnder(path, kRoot + "/ActiveConnection"); n >= 0) {
      if (iface != kIfActive || name != "State" || !activeStates.count(n)) return false;
      v = QVariant::fromValue(activeStates[n]);
      return true;
    }
    if (const int code = indexUnder(path, kRoot + "/AccessPoint"); code >= 0) {
      const size_t d = size_t(code / 100), a = size_t(code % 100);
      if (d >= state.devices.size() || a >= state.devices[d].accessPoints.size() || iface != kIfAp) return false;
      const AccessPoint& p = state.devices[d].accessPoints[a];
      if (name == "Ssid") v = QVariant::fromValue(p.ssid);
      else if (name == "Strength") v = QVariant::fromValue(uchar(p.strength));
      else return false;
      return true;
    }
    for (const QString& kind : {QString("IP4Config"), QString("IP6Config")}) {
      const int d = indexUnder(path, kRoot + "/" + kind);
      if (d < 0) continue;
      if (size_t(d) >= state.devices.size()) return false;
      const Device& dev = state.devices[size_t(d)];
      const bool v4 = kind == "IP4Config";
      if (iface != (v4 ? kIfIp4 : kIfIp6)) return false;
      if (name == "AddressData") {
        v = addressData(v4 ? dev.ip4 : dev.ip6);
      } else if (v4 && name == "NameserverData") {
        QList<QVariantMap> out;
        for (const QString& a : dev.dns4) out.push_back(QVariantMap{{"address", a}});
        v = QVariant::fromValue(out);
      } else if (!v4 && name == "Nameservers") {
        v = QVariant::fromValue(QList<QByteArray>(dev.dns6.begin(), dev.dns6.end()));
      } else {
        return false;
      }
      return true;
    }
    const int d = indexUnder(path, kRoot + "/Devices");
    if (d < 0 || size_t(d) >= state.devices.size()) return false;
    const Device& dev = state.devices[size_t(d)];
    if (iface == kIfDevice) {
      if (name == "DeviceType") v = QVariant::fromValue(dev.type);
      else if (name == "Interface") v = dev.iface;
      else if (name == "Ip4Config")
        v = QVariant::fromValue(QDBusObjectPath(dev.ip4.empty() ? QString("/") : kRoot + "/IP4Config/" + QString::number(d)));
      else if (name == "Ip6Config")
        v = QVariant::fromValue(QDBusObjectPath(dev.ip6.empty() ? QString("/") : kRoot + "/IP6Config/" + QString::number(d)));
      else return false;
      return true;
    }
    if (iface == kIfWireless && dev.type == 2) {
      if (name == "HwAddress") v = dev.hwAddress;
      else if (name == "ActiveAccessPoint")
        v = QVariant::fromValue(QDBusObjectPath(dev.activeAccessPoint < 0 ? QString("/")
                                                    : accessPointPath(size_t(d), size_t(dev.activeAccessPoint))));
      else return false;
      return true;
    }
    return false;
  }
};

Service::Service(const std::string& address, State state) : m_impl(new Impl) {
  qDBusRegisterMetaType<QList<QVariantMap>>();
  qDBusRegisterMetaType<QList<QByteArray>>();
  qDBusRegisterMetaType<NmSettings>();
  static std::atomic<int> serial{0};
  m_impl->state = std::move(state);
  m_impl->connName = "nm-standin-" + QString::number(++serial);
  m_impl->thread = std::make_unique<QThread>();
  m_impl->thread->start();
  // Served on its own thread: the utility under test blocks in its calls on the test's thread.
  m_impl->moveToThread(m_impl->thread.get());
  // Registered from the serving thread, where the object lives.
  const QString name = m_impl->connName;
  const QString bus = QString::fromStdString(address);
  Impl* impl = m_impl.get();
  QMetaObject::invokeMethod(
      impl,
      [impl, name, bus] {
        QDBusConnection conn = QDBusConnection::connectToBus(bus, name);
        impl->ok = conn.isConnected() && conn.registerService(kIfNm) &&
                   conn.registerVirtualObject(kRoot, impl, QDBusConnection::SubPath);
      },
      Qt::BlockingQueuedConnection);
}

Service::~Service() {
  {
    QDBusConnection conn(m_impl->connName);
    conn.unregisterObject(kRoot, QDBusConnection::UnregisterTree);
    conn.unregisterService(kIfNm);
  }
  QDBusConnection::disconnectFromBus(m_impl->connName);
  m_impl->thread->quit();
  m_impl->thread->wait();
}

bool Service::started() const { return m_impl->ok; }

State Service::state() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->state;
}

void Service::edit(const std::function<void(State&)>& change) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  change(m_impl->state);
}

}  // namespace nmstandin
