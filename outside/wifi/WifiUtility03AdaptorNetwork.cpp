#include "outside/wifi/WifiUtility03AdaptorNetwork.h"

#include "afx/Clock.h"
#include "outside/wifi/NmBus.h"

#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

#include <atomic>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

bool startsWithNoCase(const CString& text, const CString& prefix) {
  return qs(text.toUtf8()).startsWith(qs(prefix.toUtf8()), Qt::CaseInsensitive);
}

}  // namespace

CWifiUtility03AdaptorNetwork::CWifiUtility03AdaptorNetwork(std::string busAddress)
    : m_sBusAddress(std::move(busAddress)) {
  static std::atomic<unsigned> serial{0};
  if (!m_sBusAddress.empty()) m_sConnName = "soravex-wifi-" + std::to_string(++serial);
}

CWifiUtility03AdaptorNetwork::~CWifiUtility03AdaptorNetwork() {
  if (!m_sConnName.empty()) QDBusConnection::disconnectFromBus(qs(m_sConnName));
}

const WifiAdapter* CWifiUtility03AdaptorNetwork::findWifiAdaptor(std::vector<CString>& names) {
  names.clear();
  const std::string previous = currentAdaptor() ? currentAdaptor()->m_sPath : std::string();
  m_arrAdaptors.clear();
  m_nCurAdaptor = -1;
  wifinm::Bus bus(m_sBusAddress, m_sConnName, m_nCallTimeoutMs);
  if (!bus.connected()) {
    m_sLastError = CString("NetworkManager cannot be reached");
    return nullptr;
  }
  for (const std::string& path : bus.getDevices()) {
    unsigned type = 0;
    if (!bus.uintProperty(path, wifinm::Iface::device, "DeviceType", type) || type != wifinm::kDeviceTypeWifi) continue;
    std::string name, hw;
    bus.stringProperty(path, wifinm::Iface::device, "Interface", name);
    bus.stringProperty(path, wifinm::Iface::wireless, "HwAddress", hw);
    WifiAdapter a;
    a.m_sName = CString(name.c_str());
    a.m_sPath = path;
    a.m_sHwAddress = CString(hw.c_str());
    if (a.m_sPath == previous) m_nCurAdaptor = int(m_arrAdaptors.size());
    names.push_back(a.m_sName);
    m_arrAdaptors.push_back(std::move(a));
  }
  if (m_arrAdaptors.empty()) {
    m_sLastError = CString("No wireless adapter");
    return nullptr;
  }
  if (m_nCurAdaptor < 0) m_nCurAdaptor = 0;
  m_sLastError = CString();
  return &m_arrAdaptors[size_t(m_nCurAdaptor)];
}

const WifiNetwork* CWifiUtility03AdaptorNetwork::findWifiAdaptorNetwk(const std::vector<WifiAdapter>& adapters,
                                                                      const CString& prefix,
                                                                      std::vector<CString>& names) {
  names.clear();
  m_arrNetworks.clear();
  m_nCurNetwork = -1;
  if (adapters.empty()) return nullptr;
  const size_t index = m_nCurAdaptor >= 0 && size_t(m_nCurAdaptor) < adapters.size() ? size_t(m_nCurAdaptor) : 0;
  const std::string& device = adapters[index].m_sPath;
  wifinm::Bus bus(m_sBusAddress, m_sConnName, m_nCallTimeoutMs);
  if (!bus.connected()) {
    m_sLastError = CString("NetworkManager cannot be reached");
    return nullptr;
  }
  bus.requestScan(device);
  std::string activePath;
  bus.pathProperty(device, wifinm::Iface::wireless, "ActiveAccessPoint", activePath);
  for (const std::string& ap : bus.getAllAccessPoints(device)) {
    std::string ssid;
    unsigned strength = 0;
    if (!bus.bytesProperty(ap, wifinm::Iface::accessPoint, "Ssid", ssid)) continue;
    bus.uintProperty(ap, wifinm::Iface::accessPoint, "Strength", strength);
    WifiNetwork n;
    n.m_sSsid = CString(ssid.c_str());
    n.m_sPath = ap;
    n.m_nStrength = int(strength);
    n.m_bConnected = ap == activePath;
    // Once a network is pinned, only that name is taken; before, the first of the prefix.
    const bool match = m_sPinnedSsid.IsEmpty() ? startsWithNoCase(n.m_sSsid, prefix) : n.m_sSsid == m_sPinnedSsid;
    if (match && m_nCurNetwork < 0) m_nCurNetwork = int(m_arrNetworks.size());
    names.push_back(n.m_sSsid);
    m_arrNetworks.push_back(std::move(n));
  }
  if (m_nCurNetwork < 0) {
    m_sLastError = CString("No matching network");
    return nullptr;
  }
  m_sLastError = CString();
  return &m_arrNetworks[size_t(m_nCurNetwork)];
}

int CWifiUtility03AdaptorNetwork::meConnect(const WifiAdapter& adapter, const WifiNetwork& network) {
  if (!m_sPinnedSsid.IsEmpty() && network.m_sSsid != m_sPinnedSsid) {
    m_sLastError = CString("Not the pinned network: ") + network.m_sSsid;
    return 0;
  }
  if (adapter.m_sPath.empty() || network.m_sPath.empty() || network.m_sSsid.IsEmpty()) {
    m_sLastError = CString("No adapter or network");
    return 0;
  }
  wifinm::Bus bus(m_sBusAddress, m_sConnName, m_nCallTimeoutMs);
  if (!bus.connected()) {
    m_sLastError = CString("NetworkManager cannot be reached");
    return 0;
  }
  const std::string activePath = bus.addAndActivate(network.m_sSsid.toUtf8(), adapter.m_sPath, network.m_sPath);
  if (activePath.empty()) {
    m_sLastError = CString(bus.lastError().c_str());
    return 0;
  }
  // The activation only starts here: the join counts once the connection is active.
  afx::Clock& clock = afx::clock();
  const uint64_t deadline = clock.nowMs() + uint64_t(m_nJoinTimeoutMs > 0 ? m_nJoinTimeoutMs : 0);
  for (;;) {
    unsigned s = 0;
    const bool known = bus.uintProperty(activePath, wifinm::Iface::active, "State", s);
    if (known && s == wifinm::kActiveActivated) break;
    if (!known || s == wifinm::kActiveDeactivating || s == wifinm::kActiveDeactivated) {
      m_sLastError = CString("The network could not be joined: ") + network.m_sSsid;
      return 0;
    }
    if (clock.nowMs() >= deadline) {
      m_sLastError = CString("Joining the network timed out: ") + network.m_sSsid;
      return 0;
    }
    clock.sleepForMs(200);
  }
  m_sPinnedSsid = network.m_sSsid;
  m_sLastError = CString();
  return 1;
}

const WifiAdapter* CWifiUtility03AdaptorNetwork::currentAdaptor() const {
  return m_nCurAdaptor >= 0 && size_t(m_nCurAdaptor) < m_arrAdaptors.size() ? &m_arrAdaptors[size_t(m_nCurAdaptor)]
                                                                           : nullptr;
}

const WifiNetwork* CWifiUtility03AdaptorNetwork::currentNetwork() const {
  return m_nCurNetwork >= 0 && size_t(m_nCurNetwork) < m_arrNetworks.size() ? &m_arrNetworks[size_t(m_nCurNetwork)]
                                                                            : nullptr;
}
