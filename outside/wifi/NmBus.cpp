#include "outside/wifi/NmBus.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

#include <mutex>

using NmSettings = QMap<QString, QVariantMap>;
Q_DECLARE_METATYPE(NmSettings)

namespace wifinm {

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kRootPath = "/org/freedesktop/NetworkManager";
constexpr const char* kIfaceNm = "org.freedesktop.NetworkManager";
constexpr const char* kIfaceWireless = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* kIfaceProps = "org.freedesktop.DBus.Properties";

const char* ifaceName(Iface iface) {
  switch (iface) {
    case Iface::device: return "org.freedesktop.NetworkManager.Device";
    case Iface::wireless: return kIfaceWireless;
    case Iface::accessPoint: return "org.freedesktop.NetworkManager.AccessPoint";
    case Iface::active: return "org.freedesktop.NetworkManager.Connection.Active";
    case Iface::ip4: return "org.freedesktop.NetworkManager.IP4Config";
    case Iface::ip6: return "org.freedesktop.NetworkManager.IP6Config";
  }
  return "";
}

void registerTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    qDBusRegisterMetaType<QList<QVariantMap>>();
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<NmSettings>();
  });
}

template <class T>
T demarshal(const QVariant& v) {
  if (v.canConvert<QDBusArgument>()) return qdbus_cast<T>(v);
  return v.value<T>();
}

std::vector<std::string> paths(const QList<QDBusObjectPath>& list) {
  std::vector<std::string> out;
  for (const QDBusObjectPath& p : list) out.push_back(p.path().toStdString());
  return out;
}

}  // namespace

struct Bus::Impl {
  QDBusConnection conn;
  int timeoutMs;

  // One call's reply; false with the error text when it failed or has fewer arguments.
  bool call(QDBusMessage message, int arguments, QList<QVariant>& out, std::string& error) {
    const QDBusMessage reply = conn.call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < arguments) {
      error = reply.errorMessage().toStdString();
      if (error.empty()) error = "D-Bus call failed";
      return false;
    }
    out = reply.arguments();
    return true;
  }

  bool property(const std::string& path, Iface iface, const char* name, QVariant& out, std::string& error) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, QString::fromStdString(path), kIfaceProps, "Get");
    m << QString::fromLatin1(ifaceName(iface)) << QString::fromLatin1(name);
    QList<QVariant> args;
    if (!call(m, 1, args, error)) return false;
    out = args.first().value<QDBusVariant>().variant();
    return true;
  }
};

Bus::Bus(const std::string& address, const std::string& connName, int timeoutMs) {
  registerTypes();
  QDBusConnection conn = address.empty() ? QDBusConnection::systemBus()
                                         : QDBusConnection::connectToBus(QString::fromStdString(address),
                                                                         QString::fromStdString(connName));
  m_impl.reset(new Impl{conn, timeoutMs});
}

Bus::~Bus() = default;

bool Bus::connected() const { return m_impl->conn.isConnected(); }

bool Bus::uintProperty(const std::string& path, Iface iface, const char* name, unsigned& out) {
  QVariant v;
  if (!m_impl->property(path, iface, name, v, m_error)) return false;
  bool ok = false;
  const unsigned u = v.toUInt(&ok);
  if (ok) out = u;
  return ok;
}

bool Bus::stringProperty(const std::string& path, Iface iface, const char* name, std::string& out) {
  QVariant v;
  if (!m_impl->property(path, iface, name, v, m_error) || v.typeId() != QMetaType::QString) return false;
  out = v.toString().toStdString();
  return true;
}

bool Bus::pathProperty(const std::string& path, Iface iface, const char* name, std::string& out) {
  QVariant v;
  if (!m_impl->property(path, iface, name, v, m_error) || !v.canConvert<QDBusObjectPath>()) return false;
  out = v.value<QDBusObjectPath>().path().toStdString();
  return true;
}

bool Bus::bytesProperty(const std::string& path, Iface iface, const char* name, std::string& out) {
  QVariant v;
  if (!m_impl->property(path, iface, name, v, m_error) || v.typeId() != QMetaType::QByteArray) return false;
  const QByteArray b = v.toByteArray();
  out.assign(b.constData(), size_t(b.size()));
  return true;
}

std::vector<std::pair<std::string, unsigned>> Bus::addressData(const std::string& path, Iface iface) {
  std::vector<std::pair<std::string, unsigned>> out;
  QVariant v;
  if (!m_impl->property(path, iface, "AddressData", v, m_error)) return out;
  for (const QVariantMap& a : demarshal<QList<QVariantMap>>(v))
    out.emplace_back(a.value("address").toString().toStdString(), a.value("prefix").toUInt());
  return out;
}

std::vector<std::string> Bus::nameServersV4(const std::string& path) {
  std::vector<std::string> out;
  QVariant v;
  if (!m_impl->property(path, Iface::ip4, "NameserverData", v, m_error)) return out;
  for (const QVariantMap& a : demarshal<QList<QVariantMap>>(v)) out.push_back(a.value("address").toString().toStdString());
  return out;
}

std::vector<std::string> Bus::nameServersV6(const std::string& path) {
  std::vector<std::string> out;
  QVariant v;
  if (!m_impl->property(path, Iface::ip6, "Nameservers", v, m_error)) return out;
  for (const QByteArray& b : demarshal<QList<QByteArray>>(v)) out.emplace_back(b.constData(), size_t(b.size()));
  return out;
}

std::vector<std::string> Bus::getDevices() {
  QList<QVariant> args;
  if (!m_impl->call(QDBusMessage::createMethodCall(kService, kRootPath, kIfaceNm, "GetDevices"), 1, args, m_error))
    return {};
  return paths(demarshal<QList<QDBusObjectPath>>(args.first()));
}

std::vector<std::string> Bus::getAllAccessPoints(const std::string& device) {
  QList<QVariant> args;
  if (!m_impl->call(QDBusMessage::createMethodCall(kService, QString::fromStdString(device), kIfaceWireless,
                                                   "GetAllAccessPoints"),
                    1, args, m_error))
    return {};
  return paths(demarshal<QList<QDBusObjectPath>>(args.first()));
}

void Bus::requestScan(const std::string& device) {
  // A scan asked too soon after the last one is refused; the networks seen so far still count.
  QDBusMessage m =
      QDBusMessage::createMethodCall(kService, QString::fromStdString(device), kIfaceWireless, "RequestScan");
  m << QVariantMap();
  QList<QVariant> args;
  std::string ignored;
  m_impl->call(m, 0, args, ignored);
}

std::string Bus::addAndActivate(const std::string& ssid, const std::string& device, const std::string& accessPoint) {
  const QByteArray name(ssid.data(), qsizetype(ssid.size()));
  NmSettings settings;
  settings["connection"] = QVariantMap{{"type", QString("802-11-wireless")}, {"id", QString::fromUtf8(name)}};
  settings["802-11-wireless"] = QVariantMap{{"ssid", name}, {"mode", QString("infrastructure")}};
  QDBusMessage m = QDBusMessage::createMethodCall(kService, kRootPath, kIfaceNm, "AddAndActivateConnection");
  m << QVariant::fromValue(settings) << QVariant::fromValue(QDBusObjectPath(QString::fromStdString(device)))
    << QVariant::fromValue(QDBusObjectPath(QString::fromStdString(accessPoint)));
  QList<QVariant> args;
  if (!m_impl->call(m, 2, args, m_error)) return std::string();
  return args.at(1).value<QDBusObjectPath>().path().toStdString();
}

}  // namespace wifinm
