// The private bus (a dbus-daemon of the test's own) and the fake org.bluez service: a virtual
// object at "/" on a thread of its own answers ObjectManager, Device1, GattCharacteristic1 and
// GattDescriptor1 calls from the tree the test set up.
#include "bluez/testing/FakeBluez.h"

#include <QtCore/QMap>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVirtualObject>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a bus daemon in a temporary folder and serves a made-up BlueZ object tree on it. A test
// describes adapters and devices first, which fills a Model, and then start() connects, registers
// a virtual object and moves it to its own thread. From then on calls arrive there, are recorded
// and are answered from the Model, while the test reads the record under the same mutex. The tree
// itself is read without that lock in places, so it has to be complete before start(). stop()
// takes the parts down in reverse and also cleans up after a start that failed halfway.
extern char** environ;

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

namespace bluez::testing {

// ---- private bus ----

PrivateBus::PrivateBus() {
  std::string base = std::filesystem::temp_directory_path().string() + "/soravex-dbus-XXXXXX";
  // mkdtemp() replaces the X characters in place, so it needs a writable buffer with a terminating
  // zero.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) {
    m_error = "mkdtemp failed";
    return;
  }
  // Set only once the folder exists, so the destructor removes nothing when mkdtemp() failed.
  m_folder = buf.data();
  const std::string config = m_folder + "/bus.conf";
  {
    // The inner block closes the stream, which writes the configuration out before the daemon
    // reads it.
    std::ofstream out(config);
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" << m_folder << "/bus</listen>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    m_error = "pipe failed";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end becomes the child's stdout and the child drops both original descriptors. The
  // parent closes its own write end after the spawn, so read() returns 0 if the daemon dies early,
  // and the loop need not run to its deadline.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // Its notes (such as the fd limit it may not raise here) are not the test's output.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string configArg = "--config-file=" + config;
  // With --nofork the spawned process is the daemon itself, so the pid kept below is the right one
  // to signal and wait for.
  char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configArg.c_str()),
                  const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // posix_spawnp() returns the error number directly and need not set errno, hence strerror(rc).
  if (rc != 0) {
    ::close(fds[0]);
    m_error = std::string("dbus-daemon did not start: ") + std::strerror(rc);
    return;
  }
  m_pid = pid;
  // The address comes as one line on stdout once the bus listens.
  std::string line;
  // Five seconds in all, polled in slices of 100 ms so that the deadline is looked at even while
  // the daemon is silent.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char chunk[256];
    const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    // One read may deliver part of the line, so pieces are joined until a newline shows up.
    line.append(chunk, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  const size_t end = line.find('\n');
  // Position 0 would mean an empty first line, which is no address either. The daemon may still be
  // running here; m_pid is already set, so the destructor stops it.
  if (end == std::string::npos || end == 0) {
    m_error = "dbus-daemon gave no address";
    return;
  }
  m_address = line.substr(0, end);
}

PrivateBus::~PrivateBus() {
  // The test matters because kill() with a pid of -1 would signal every process the user may
  // signal.
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    // Waiting reaps the child and makes sure the daemon has gone before its folder is deleted.
    int status = 0;
    ::waitpid(m_pid, &status, 0);
  }
  if (!m_folder.empty()) {
    // The overload with an error code does not throw for a file that cannot be removed, which
    // suits a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }
}

// ---- fake service ----

namespace {

// Four hex digits with leading zeros: 10 becomes "000a". Equal width keeps paths in handle order
// when they are sorted as text.
QString hex4(int handle) { return QStringLiteral("%1").arg(handle, 4, 16, QLatin1Char('0')); }

struct CharNode {
  std::string path;
  FakeCharacteristic c;
  std::vector<std::string> descriptors;
};

struct ServiceNode {
  std::string path;
  std::string uuid;
  std::vector<CharNode> chars;
};

struct DeviceNode {
  std::string path;
  std::string adapter;
  FakeDevice d;
  std::vector<ServiceNode> services;
};

// Shared between the test's thread and the thread of the fake. Only the recorded calls and the
// connected flags change while the service runs, and these two are what the mutex covers.
struct Model {
  std::vector<std::pair<std::string, std::string>> adapters;  // path, address
  std::vector<DeviceNode> devices;
  int notificationsOnStart = 0;
  int replyDelayMs = 0;

  mutable std::mutex mutex;  // guards calls and the devices' connected state
  std::vector<FakeCall> calls;

  // The result points into the vectors, so it holds only as long as no device is added.
  const CharNode* findChar(const std::string& path) const {
    for (const auto& d : devices)
      for (const auto& s : d.services)
        for (const auto& c : s.chars)
          if (c.path == path) return &c;
    return nullptr;
  }
  // Gives write access to the node. The caller holds the mutex, because it goes on to change the
  // connected flag.
  DeviceNode* findDevice(const std::string& path) {
    for (auto& d : devices)
      if (d.path == path) return &d;
    return nullptr;
  }
};

QStringList toList(const std::vector<std::string>& v) {
  QStringList out;
  for (const auto& s : v) out << QString::fromStdString(s);
  return out;
}

QDBusObjectPath op(const std::string& p) { return QDBusObjectPath(QString::fromStdString(p)); }

class FakeObject : public QDBusVirtualObject {
 public:
  explicit FakeObject(Model& model) : m_model(model) {}

  QString introspect(const QString&) const override { return QString(); }

  // Returning true means that the message was dealt with here, error replies included. On false
  // QtDBus answers the caller with an error of its own, which covers unknown interfaces, methods
  // and devices.
  bool handleMessage(const QDBusMessage& msg, const QDBusConnection& connection) override {
    if (msg.type() != QDBusMessage::MethodCallMessage) return false;
    // Comes before everything else, so each method call is delayed. A delay longer than a client's
    // time-out makes the call fail there although the fake still carries it out.
    if (m_model.replyDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_model.replyDelayMs));
    const QString iface = msg.interface();
    const QString member = msg.member();
    const std::string path = msg.path().toStdString();
    // A copy, because emitValue() takes a non-const reference; both refer to the same connection.
    QDBusConnection conn(connection);
    if (iface == QLatin1String("org.freedesktop.DBus.ObjectManager") && member == QLatin1String("GetManagedObjects")) {
      conn.send(msg.createReply(QVariantList{QVariant::fromValue(managedObjects())}));
      return true;
    }
    if (iface == QLatin1String("org.bluez.Device1") && member == QLatin1String("Connect")) {
      // Must stay ahead of the lock: record() takes the same mutex, which is not recursive, so the
      // other order would deadlock.
      record(member, path);
      std::lock_guard<std::mutex> lock(m_model.mutex);
      DeviceNode* d = m_model.findDevice(path);
      if (!d) return false;
      // From now on managedObjects() reports the device as connected and resolved and lists its
      // services, which is what a client waiting after Connect looks for.
      d->d.connected = true;
      conn.send(msg.createReply());
      return true;
    }
    if (iface == QLatin1String("org.bluez.GattDescriptor1")) {
      record(member, path);
      // Descriptor calls are answered for whatever path they name, without a lookup: two zero
      // bytes for a read and an empty reply for the rest.
      conn.send(member == QLatin1String("ReadValue") ? msg.createReply(QVariantList{QByteArray(2, '\0')})
                                                     : msg.createReply());
      return true;
    }
    if (iface != QLatin1String("org.bluez.GattCharacteristic1")) return false;
    record(member, path);
    const CharNode* c = m_model.findChar(path);
    if (!c) {
      // The call has already been recorded, so a test can count attempts on a wrong path as well.
      conn.send(msg.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), QString()));
      return true;
    }
    auto has = [&](const char* f) { return std::find(c->c.flags.begin(), c->c.flags.end(), f) != c->c.flags.end(); };
    if (member == QLatin1String("ReadValue")) {
      if (!has("read")) {
        conn.send(msg.createErrorReply(QStringLiteral("org.bluez.Error.NotPermitted"), QStringLiteral("Read not permitted")));
        return true;
      }
      const QByteArray v(reinterpret_cast<const char*>(c->c.value.data()), static_cast<qsizetype>(c->c.value.size()));
      conn.send(msg.createReply(QVariantList{v}));
      return true;
    }
    if (member == QLatin1String("StartNotify")) {
      if (!has("notify") && !has("indicate")) {
        conn.send(msg.createErrorReply(QStringLiteral("org.bluez.Error.NotSupported"), QStringLiteral("Operation is not supported")));
        return true;
      }
      // The reply goes out before the values. A count of 3 then sends three signals holding the
      // single bytes 0, 1 and 2, right behind the reply, so a client that subscribes only after
      // the call may miss them.
      conn.send(msg.createReply());
      for (int i = 0; i < m_model.notificationsOnStart; ++i) emitValue(conn, path, {static_cast<uint8_t>(i)});
      return true;
    }
    if (member == QLatin1String("StopNotify") || member == QLatin1String("WriteValue")) {
      conn.send(msg.createReply());
      return true;
    }
    return false;
  }

  // Static, so that a test can also send a value through FakeBluez::emitValueChanged(), without
  // going through the object or its thread.
  static bool emitValue(QDBusConnection& conn, const std::string& path, const std::vector<uint8_t>& value) {
    QDBusMessage sig = QDBusMessage::createSignal(QString::fromStdString(path),
                                                  QStringLiteral("org.freedesktop.DBus.Properties"),
                                                  QStringLiteral("PropertiesChanged"));
    const QByteArray v(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    // The three arguments that PropertiesChanged requires: the interface, the changed properties
    // and the list of invalidated names, empty here.
    sig << QStringLiteral("org.bluez.GattCharacteristic1") << QVariantMap{{QStringLiteral("Value"), v}}
        << QStringList();
    return conn.send(sig);
  }

 private:
  void record(const QString& method, const std::string& path) {
    std::lock_guard<std::mutex> lock(m_model.mutex);
    m_model.calls.push_back({method.toStdString(), path});
  }

  ManagedObjects managedObjects() const {
    // Held for the whole build, so a Connect cannot change a flag halfway and leave a tree that
    // contradicts itself.
    std::lock_guard<std::mutex> lock(m_model.mutex);
    ManagedObjects objects;
    for (const auto& [path, address] : m_model.adapters) {
      objects[op(path)][QStringLiteral("org.bluez.Adapter1")] = QVariantMap{
          {QStringLiteral("Address"), QString::fromStdString(address)},
          {QStringLiteral("Name"), QStringLiteral("fake")},
          {QStringLiteral("Powered"), true}};
    }
    for (const DeviceNode& d : m_model.devices) {
      objects[op(d.path)][QStringLiteral("org.bluez.Device1")] = QVariantMap{
          {QStringLiteral("Address"), QString::fromStdString(d.d.address)},
          {QStringLiteral("Name"), QString::fromStdString(d.d.name)},
          {QStringLiteral("Adapter"), QVariant::fromValue(op(d.adapter))},
          {QStringLiteral("Connected"), d.d.connected},
          {QStringLiteral("ServicesResolved"), d.d.connected}};
      if (!d.d.connected) continue;  // BlueZ shows a device's services once it is connected
      for (const ServiceNode& s : d.services) {
        objects[op(s.path)][QStringLiteral("org.bluez.GattService1")] = QVariantMap{
            {QStringLiteral("UUID"), QString::fromStdString(s.uuid)},
            {QStringLiteral("Primary"), true},
            {QStringLiteral("Device"), QVariant::fromValue(op(d.path))}};
        for (const CharNode& c : s.chars) {
          objects[op(c.path)][QStringLiteral("org.bluez.GattCharacteristic1")] = QVariantMap{
              {QStringLiteral("UUID"), QString::fromStdString(c.c.uuid)},
              {QStringLiteral("Service"), QVariant::fromValue(op(s.path))},
              {QStringLiteral("Flags"), toList(c.c.flags)}};
          for (const std::string& dp : c.descriptors) {
            objects[op(dp)][QStringLiteral("org.bluez.GattDescriptor1")] = QVariantMap{
                {QStringLiteral("UUID"), QStringLiteral("00002902-0000-1000-8000-00805f9b34fb")},
                {QStringLiteral("Characteristic"), QVariant::fromValue(op(c.path))},
                {QStringLiteral("Flags"), QStringList{QStringLiteral("read"), QStringLiteral("write")}}};
          }
        }
      }
    }
    return objects;
  }

  Model& m_model;
};

// Keeps connection names apart when several fakes exist in one process, since QtDBus finds
// connections by name.
std::atomic<int> g_fakeSerial{0};

}  // namespace

struct FakeBluez::Impl {
  Model model;
  QString name;
  std::unique_ptr<QDBusConnection> conn;
  QThread thread;
  FakeObject* object = nullptr;
  bool started = false;
};

FakeBluez::FakeBluez() : m(std::make_unique<Impl>()) {}

FakeBluez::~FakeBluez() { stop(); }

void FakeBluez::addAdapter(const std::string& address) {
  // Numbered by the adapters already there: the first is /org/bluez/hci0, the next
  // /org/bluez/hci1.
  m->model.adapters.emplace_back("/org/bluez/hci" + std::to_string(m->model.adapters.size()), address);
}

std::string FakeBluez::addDevice(const FakeDevice& device) {
  // A device needs a parent, so a default adapter is made if the test added none. Otherwise the
  // device belongs to the adapter added last.
  if (m->model.adapters.empty()) addAdapter("00:00:00:00:00:01");
  DeviceNode node;
  node.adapter = m->model.adapters.back().first;
  std::string id = device.address;
  for (char& c : id)
    if (c == ':') c = '_';
  node.path = node.adapter + "/dev_" + id;
  node.d = device;
  // Handles count up within one device. The first service gets 000a and its first characteristic
  // 000b, which also uses up 000c for the value. One descriptor is then 000d and the next
  // characteristic 000e.
  int handle = 0x000a;
  for (const FakeService& s : device.services) {
    ServiceNode sn;
    sn.path = node.path + "/service" + hex4(handle++).toStdString();
    sn.uuid = s.uuid;
    for (const FakeCharacteristic& c : s.characteristics) {
      CharNode cn;
      cn.path = sn.path + "/char" + hex4(handle).toStdString();
      handle += 2;  // declaration and value
      cn.c = c;
      for (int k = 0; k < c.descriptors; ++k) cn.descriptors.push_back(cn.path + "/desc" + hex4(handle++).toStdString());
      sn.chars.push_back(std::move(cn));
    }
    node.services.push_back(std::move(sn));
  }
  m->model.devices.push_back(std::move(node));
  // Returned as a copy, so it stays valid when later devices make the vector grow.
  return m->model.devices.back().path;
}

std::string FakeBluez::servicePath(int device, int service) const {
  // at() throws std::out_of_range for an index that does not exist. A negative one turns into a
  // huge size_t and throws as well.
  return m->model.devices.at(static_cast<size_t>(device)).services.at(static_cast<size_t>(service)).path;
}

std::string FakeBluez::characteristicPath(int device, int service, int characteristic) const {
  return m->model.devices.at(static_cast<size_t>(device))
      .services.at(static_cast<size_t>(service))
      .chars.at(static_cast<size_t>(characteristic))
      .path;
}

// This and the delay below are read on the fake's thread without the mutex, so set them before
// start().
void FakeBluez::setNotificationsOnStart(int count) { m->model.notificationsOnStart = count; }
void FakeBluez::setReplyDelayMs(int ms) { m->model.replyDelayMs = ms; }

bool FakeBluez::start(const std::string& busAddress) {
  // A running fake stays on the bus it has; the address is not looked at again until stop() has
  // been called.
  if (m->started) return true;
  // QtDBus can marshal only registered types, so without these two the GetManagedObjects reply
  // could not be built.
  qDBusRegisterMetaType<InterfaceMap>();
  qDBusRegisterMetaType<ManagedObjects>();
  m->name = QStringLiteral("soravex-fake-bluez-%1").arg(++g_fakeSerial);
  m->conn = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QString::fromStdString(busAddress), m->name));
  if (!m->conn->isConnected()) return false;
  // Registered before it moves to its thread (the registration gives it children, which move
  // with it), and serving only once the name is taken.
  m->object = new FakeObject(m->model);
  if (!m->conn->registerVirtualObject(QStringLiteral("/"), m->object, QDBusConnection::SubPath)) {
    // The connection and the object exist already, so stop() is used to release them and leave the
    // fake ready for another start().
    stop();
    return false;
  }
  m->object->moveToThread(&m->thread);
  m->thread.start();
  if (!m->conn->registerService(QStringLiteral("org.bluez"))) {
    stop();
    return false;
  }
  m->started = true;
  return true;
}

void FakeBluez::stop() {
  if (m->conn) {
    // First the name and the object go, so that no new calls are routed here. Our handle is
    // dropped before the named connection is closed.
    m->conn->unregisterService(QStringLiteral("org.bluez"));
    m->conn->unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    m->conn.reset();
    QDBusConnection::disconnectFromBus(m->name);
  }
  if (m->thread.isRunning()) {
    // The thread must have ended before the object is deleted, because a handler could still be
    // using it. A handler sleeping through the reply delay is waited for.
    m->thread.quit();
    m->thread.wait();
  }
  // Deleting a null pointer does nothing, and the pointer is reset afterwards, so stop() may run
  // twice, as when a test calls it before the destructor does.
  delete m->object;
  m->object = nullptr;
  m->started = false;
}

bool FakeBluez::emitValueChanged(const std::string& path, const std::vector<uint8_t>& value) {
  // There is no connection before start() or after stop(), so there is nobody to send to.
  if (!m->conn) return false;
  return FakeObject::emitValue(*m->conn, path, value);
}

std::vector<FakeCall> FakeBluez::calls() const {
  std::lock_guard<std::mutex> lock(m->model.mutex);
  // A copy made under the lock. The count() methods can walk it at leisure while new calls are
  // being recorded.
  return m->model.calls;
}

int FakeBluez::count(const std::string& method) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise. Names must match exactly, including case.
  for (const FakeCall& c : calls()) n += c.method == method;
  return n;
}

int FakeBluez::count(const std::string& method, const std::string& path) const {
  int n = 0;
  for (const FakeCall& c : calls()) n += c.method == method && c.path == path;
  return n;
}

}  // namespace bluez::testing
