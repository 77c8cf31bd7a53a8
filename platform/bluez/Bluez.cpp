// BlueZ over QtDBus: the object tree from ObjectManager.GetManagedObjects, the characteristic
// calls as blocking calls with a time-out, and value-change signals received on a thread of the
// client's own, so that they arrive whatever the caller's thread does.
#include "bluez/Bluez.h"

#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusError>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <set>
#include <thread>

namespace bluez {

namespace {

// Talks to BlueZ with blocking method calls and counts notifications in the background. Client
// methods go through Impl::call, which keeps the error text, and walk() turns one reply into a
// tree that findDevice() and connectDevice() search. Notifications take another path:
// startNotify() subscribes the receiver to a characteristic's property changes, and the receiver's
// slot runs on the signal thread and raises an atomic counter. The set of subscribed paths links
// startNotify(), stopNotify() and the destructor, which must undo what is left.
const QString kService = QStringLiteral("org.bluez");
const QString kAdapterIface = QStringLiteral("org.bluez.Adapter1");
const QString kDeviceIface = QStringLiteral("org.bluez.Device1");
const QString kServiceIface = QStringLiteral("org.bluez.GattService1");
const QString kCharIface = QStringLiteral("org.bluez.GattCharacteristic1");
const QString kDescIface = QStringLiteral("org.bluez.GattDescriptor1");
const QString kPropsIface = QStringLiteral("org.freedesktop.DBus.Properties");

// Makes connection names unique within the process. QtDBus looks connections up by name, so two
// clients with one name would share a connection and the first to be destroyed would close it for
// both.
std::atomic<int> g_connectionSerial{0};

// A string or object path property as text.
std::string str(const QVariant& v) {
  // QVariant::toString() gives nothing for an object path, so that type is unpacked by hand. An
  // absent property arrives as an invalid variant and becomes an empty string.
  if (v.metaType() == QMetaType::fromType<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path().toStdString();
  return v.toString().toStdString();
}

std::vector<std::string> strings(const QVariant& v) {
  std::vector<std::string> out;
  for (const QString& s : v.toStringList()) out.push_back(s.toStdString());
  return out;
}

std::string upper(std::string s) {
  // toupper() is undefined for negative values, which a plain char may hold, hence the step
  // through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string errorText(const QDBusMessage& reply) {
  return (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString();
}

}  // namespace

// Counts value changes of the characteristics whose notifications run. Lives on the client's
// signal thread.
class NotifyReceiver : public QObject {
  Q_OBJECT

 public:
  // Raised on the signal thread and read from the caller's thread, so it has to be atomic.
  std::atomic<int> count{0};

 public slots:
  void onPropertiesChanged(const QString& iface, const QVariantMap& changed, const QStringList&) {
    // PropertiesChanged reports other properties too. A change of "Notifying" alone, for example,
    // carries no "Value" and is not counted.
    if (iface == kCharIface && changed.contains(QStringLiteral("Value"))) ++count;
  }
};

bool GattCharacteristic::hasFlag(const char* flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

bool isValidAddress(const std::string& a) {
  // Six pairs and five colons make 6 * 2 + 5 = 17 characters. The colons sit at indexes 2, 5, 8,
  // 11 and 14, where i % 3 is 2.
  if (a.size() != 17) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i % 3 == 2) {
      if (a[i] != ':') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(a[i]))) {
      return false;
    }
  }
  return true;
}

struct Client::Impl {
  QString name;
  // QDBusConnection has no default constructor, so this starts as an unconnected placeholder until
  // the client's constructor assigns the real one.
  QDBusConnection conn{QString()};
  int timeoutMs = kDefaultCallTimeoutMs;
  std::string lastError;
  QThread signalThread;
  NotifyReceiver* receiver = nullptr;
  // Paths with a live signal subscription. A path is added once StartNotify has succeeded and
  // removed together with its subscription.
  std::set<std::string> notifying;

  // Returns false so that a caller can record the error and leave in one statement.
  bool fail(std::string text) {
    lastError = std::move(text);
    return false;
  }

  // A blocking call bounded by the time-out; false with lastError on an error reply.
  bool call(const QString& path, const QString& iface, const QString& method, const QVariantList& args,
            QDBusMessage& reply) {
    if (!conn.isConnected()) return fail("not connected to the bus");
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, path, iface, method);
    msg.setArguments(args);
    // A time-out also comes back as an error message and not as an exception, so the type check
    // below covers both a refusal and silence.
    reply = conn.call(msg, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return fail(errorText(reply));
    lastError.clear();
    return true;
  }

  void unwatch(const std::string& path) {
    // The arguments must be the same as those of the connect() in startNotify(), otherwise the
    // subscription is not found and stays.
    conn.disconnect(kService, QString::fromStdString(path), kPropsIface, QStringLiteral("PropertiesChanged"),
                    receiver, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
  }
};

Client::Client(const std::string& busAddress, int timeoutMs) : m(std::make_unique<Impl>()) {
  // At least 1 ms, because QtDBus reads -1 as its own default time-out, which is far longer.
  m->timeoutMs = std::max(1, timeoutMs);
  m->name = QStringLiteral("soravex-bluez-%1").arg(++g_connectionSerial);
  m->conn = busAddress.empty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, m->name)
                               : QDBusConnection::connectToBus(QString::fromStdString(busAddress), m->name);
  // A failed connection does not throw. The object is still completed, with receiver and thread,
  // so the other methods and the destructor need no special case.
  if (!m->conn.isConnected()) m->lastError = m->conn.lastError().message().toStdString();
  m->receiver = new NotifyReceiver;
  m->receiver->moveToThread(&m->signalThread);
  m->signalThread.start();
}

Client::~Client() {
  // The order matters: end the subscriptions, stop the thread and wait for it, and only then
  // delete the receiver, which lived on that thread. The connection goes last because unwatch()
  // still uses it.
  for (const std::string& path : m->notifying) m->unwatch(path);
  m->signalThread.quit();
  m->signalThread.wait();
  delete m->receiver;
  QDBusConnection::disconnectFromBus(m->name);
}

bool Client::isConnected() const { return m->conn.isConnected(); }
const std::string& Client::lastError() const { return m->lastError; }
int Client::timeoutMs() const { return m->timeoutMs; }

bool Client::walk(ObjectTree& tree) {
  // Cleared first, so after a failure the caller holds an empty tree and no stale devices.
  tree = ObjectTree();
  QDBusMessage reply;
  if (!m->call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
               QStringLiteral("GetManagedObjects"), {}, reply))
    return false;
  if (reply.arguments().size() != 1 || !reply.arguments().at(0).canConvert<QDBusArgument>())
    return m->fail("GetManagedObjects: unexpected reply");
  const QDBusArgument arg = reply.arguments().at(0).value<QDBusArgument>();
  // Checked before the loop, which extracts paths and property maps without testing the type of
  // each entry.
  if (arg.currentSignature() != QStringLiteral("a{oa{sa{sv}}}"))
    return m->fail("GetManagedObjects: unexpected reply signature");

  // Children find their parents through their Device, Service and Characteristic properties;
  // maps keep every level in object path order, which is BlueZ's handle order.
  std::map<std::string, Device> devices;
  std::map<std::string, std::pair<std::string, GattService>> services;            // by path: device
  std::map<std::string, std::pair<std::string, GattCharacteristic>> characteristics;  // service
  std::map<std::string, std::pair<std::string, GattDescriptor>> descriptors;          // characteristic
  std::map<std::string, Adapter> adapters;

  arg.beginMap();
  while (!arg.atEnd()) {
    QDBusObjectPath objectPath;
    QMap<QString, QVariantMap> ifaces;
    arg.beginMapEntry();
    arg >> objectPath >> ifaces;
    arg.endMapEntry();
    const std::string path = objectPath.path().toStdString();
    // Separate tests and no else, because one object may carry several interfaces.
    if (ifaces.contains(kAdapterIface)) {
      const QVariantMap& p = ifaces[kAdapterIface];
      adapters[path] = Adapter{path, str(p.value("Address")), str(p.value("Name")), p.value("Powered").toBool()};
    }
    if (ifaces.contains(kDeviceIface)) {
      const QVariantMap& p = ifaces[kDeviceIface];
      Device d;
      d.path = path;
      d.adapterPath = str(p.value("Adapter"));
      d.address = str(p.value("Address"));
      d.name = str(p.value("Name"));
      d.connected = p.value("Connected").toBool();
      d.servicesResolved = p.value("ServicesResolved").toBool();
      devices[path] = d;
    }
    if (ifaces.contains(kServiceIface)) {
      const QVariantMap& p = ifaces[kServiceIface];
      services[path] = {str(p.value("Device")), GattService{path, str(p.value("UUID")), p.value("Primary").toBool(), {}}};
    }
    if (ifaces.contains(kCharIface)) {
      const QVariantMap& p = ifaces[kCharIface];
      characteristics[path] = {str(p.value("Service")),
                               GattCharacteristic{path, str(p.value("UUID")), strings(p.value("Flags")), {}}};
    }
    if (ifaces.contains(kDescIface)) {
      const QVariantMap& p = ifaces[kDescIface];
      descriptors[path] = {str(p.value("Characteristic")),
                           GattDescriptor{path, str(p.value("UUID")), strings(p.value("Flags"))}};
    }
  }
  arg.endMap();

  // Joined from the bottom up, since each step moves finished objects into their parent. If
  // services took their characteristics first, the descriptors would arrive too late. An entry
  // whose parent path is unknown is left out of the tree.
  for (auto& [path, entry] : descriptors) {
    auto it = characteristics.find(entry.first);
    if (it != characteristics.end()) it->second.second.descriptors.push_back(std::move(entry.second));
  }
  for (auto& [path, entry] : characteristics) {
    auto it = services.find(entry.first);
    if (it != services.end()) it->second.second.characteristics.push_back(std::move(entry.second));
  }
  for (auto& [path, entry] : services) {
    auto it = devices.find(entry.first);
    if (it != devices.end()) it->second.services.push_back(std::move(entry.second));
  }
  for (auto& [path, a] : adapters) tree.adapters.push_back(std::move(a));
  for (auto& [path, d] : devices) tree.devices.push_back(std::move(d));
  return true;
}

bool Client::findDevice(const std::string& address, Device& device) {
  if (!isValidAddress(address)) return m->fail("not a Bluetooth address: " + address);
  ObjectTree tree;
  if (!walk(tree)) return false;
  const std::string wanted = upper(address);
  // Each lookup walks the bus afresh, so connection flags are current. The output is written only
  // on a match, and "aa:bb:cc:dd:ee:ff" finds "AA:BB:CC:DD:EE:FF" because both sides are
  // upper-cased.
  for (Device& d : tree.devices) {
    if (upper(d.address) == wanted) {
      device = std::move(d);
      return true;
    }
  }
  return m->fail("no device " + address);
}

bool Client::connectDevice(const std::string& address, Device& device) {
  if (!findDevice(address, device)) return false;
  if (device.connected && device.servicesResolved) return true;
  QDBusMessage reply;
  // A device that is connected but not yet resolved skips Connect and goes straight to the wait.
  if (!device.connected &&
      !m->call(QString::fromStdString(device.path), kDeviceIface, QStringLiteral("Connect"), {}, reply))
    return false;
  // The services appear some time after the connection; the wait is bounded by the time-out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m->timeoutMs);
  for (;;) {
    // Looks before testing the deadline, so even a time-out of 1 ms gets one fresh look after
    // Connect. The caller's device is refreshed on each round.
    if (!findDevice(address, device)) return false;
    if (device.connected && device.servicesResolved) return true;
    if (std::chrono::steady_clock::now() >= deadline) return m->fail("services of " + address + " not resolved");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool Client::startNotify(const std::string& path) {
  const QString p = QString::fromStdString(path);
  // Watching before the call, so that no value change sent right after it is missed.
  const bool watched = m->notifying.count(path) ||
                       m->conn.connect(kService, p, kPropsIface, QStringLiteral("PropertiesChanged"), m->receiver,
                                       SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
  QDBusMessage reply;
  if (!m->call(p, kCharIface, QStringLiteral("StartNotify"), {}, reply)) {
    // Undoes only a subscription made by this very call. If the path was already notifying, the
    // earlier subscription stays.
    if (watched && !m->notifying.count(path)) m->unwatch(path);
    return false;
  }
  if (watched) m->notifying.insert(path);
  return true;
}

bool Client::stopNotify(const std::string& path) {
  QDBusMessage reply;
  const bool ok = m->call(QString::fromStdString(path), kCharIface, QStringLiteral("StopNotify"), {}, reply);
  // The subscription ends even if BlueZ refused the call; the return value reports the call alone.
  if (m->notifying.erase(path)) m->unwatch(path);
  return ok;
}

bool Client::readValue(const std::string& path, std::vector<uint8_t>& value) {
  value.clear();
  QDBusMessage reply;
  // ReadValue takes a dictionary of options. An empty one asks for a plain read, but the argument
  // must be there to match the method's signature.
  if (!m->call(QString::fromStdString(path), kCharIface, QStringLiteral("ReadValue"),
               {QVariant::fromValue(QVariantMap())}, reply))
    return false;
  if (reply.arguments().size() != 1) return m->fail("ReadValue: unexpected reply");
  const QByteArray bytes = reply.arguments().at(0).toByteArray();
  value.assign(bytes.begin(), bytes.end());
  return true;
}

int Client::notificationCount() const { return m->receiver->count.load(); }

void Client::listen(int ms) {
  // Sleeping is enough, because the receiver has its own thread and event loop. Zero or a negative
  // time returns at once.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace bluez

#include "Bluez.moc"
