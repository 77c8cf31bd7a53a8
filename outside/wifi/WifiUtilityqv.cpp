#include "outside/wifi/WifiUtilityqv.h"

#include "outside/wifi/NmBus.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

void addUnique(std::vector<CString>& list, const CString& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// The numeric host text of one address.
CString numericHost(const sockaddr* sa, socklen_t len) {
  char host[NI_MAXHOST] = {};
  if (getnameinfo(sa, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return CString();
  return CString(host);
}

const char* familyName(int family) {
  switch (family) {
    case AF_INET: return "IPv4";
    case AF_INET6: return "IPv6";
    default: return "other";
  }
}

const char* socketTypeName(int type) {
  switch (type) {
    case SOCK_STREAM: return "stream";
    case SOCK_DGRAM: return "datagram";
    case SOCK_RAW: return "raw";
    default: return "other";
  }
}

// Runs getaddrinfo and lists the numeric host of each result; one line per result or the
// failure's text into `info` when given.
int lookUp(const CString& node, const CString& service, const addrinfo& hint, std::vector<CString>& list,
           CString* info) {
  list.clear();
  const std::string n = node.toUtf8();
  const std::string s = service.toUtf8();
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(n.empty() ? nullptr : n.c_str(), s.empty() ? nullptr : s.c_str(), &hint, &found);
  if (rc != 0) {
    if (info) *info += CString("\n") + CString(gai_strerror(rc));
    return 0;
  }
  int count = 0;
  for (const addrinfo* p = found; p; p = p->ai_next) {
    const CString host = numericHost(p->ai_addr, p->ai_addrlen);
    if (host.IsEmpty()) continue;
    list.push_back(host);
    ++count;
    if (info) {
      int port = 0;
      if (p->ai_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_port);
      if (p->ai_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6*>(p->ai_addr)->sin6_port);
      CString line;
      line.Format("\n%s %s protocol %d: %s port %d", familyName(p->ai_family), socketTypeName(p->ai_socktype),
                  p->ai_protocol, host.toUtf8().c_str(), port);
      *info += line;
    }
  }
  freeaddrinfo(found);
  return count;
}

// "a.b.c.d/len" of the network an IPv4 address lies in.
CString prefixV4(const std::string& address, unsigned length) {
  in_addr a{};
  if (inet_pton(AF_INET, address.c_str(), &a) != 1 || length > 32) return CString();
  const uint32_t mask = length == 0 ? 0 : ~uint32_t(0) << (32 - length);
  a.s_addr = htonl(ntohl(a.s_addr) & mask);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a, text, sizeof text);
  CString r;
  r.Format("%s/%u", text, length);
  return r;
}

CString prefixV6(const std::string& address, unsigned length) {
  in6_addr a{};
  if (inet_pton(AF_INET6, address.c_str(), &a) != 1 || length > 128) return CString();
  for (unsigned bit = length; bit < 128; ++bit) a.s6_addr[bit / 8] &= uint8_t(~(0x80u >> (bit % 8)));
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, &a, text, sizeof text);
  CString r;
  r.Format("%s/%u", text, length);
  return r;
}

CString ipv6Text(const uint8_t bytes[16]) {
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, bytes, text, sizeof text);
  return CString(text);
}

// The 32 hex digits of an IPv6 address as the kernel tables print it; false when malformed.
bool parseHex16(const std::string& hex, uint8_t out[16]) {
  if (hex.size() != 32) return false;
  for (size_t i = 0; i < 16; ++i) {
    unsigned v = 0;
    if (std::sscanf(hex.c_str() + 2 * i, "%2x", &v) != 1) return false;
    out[i] = uint8_t(v);
  }
  return true;
}

// The IPv4 groups of /proc/net/igmp for the interfaces in `names`: a device line ("1\tlo : ...")
// opens a device, the tab-indented lines under it give groups in the kernel's host-order hex.
void readIgmp(const std::string& path, const std::set<std::string>& names, std::vector<CString>& list) {
  std::ifstream in(path);
  std::string line;
  bool take = false;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] != '\t' && line[0] != ' ') {
      std::istringstream fields(line);
      std::string index, device;
      fields >> index >> device;
      if (!device.empty() && device.back() == ':') device.pop_back();
      take = names.count(device) != 0;
      continue;
    }
    if (!take) continue;
    std::istringstream fields(line);
    std::string hex;
    fields >> hex;
    unsigned long v = 0;
    if (hex.size() != 8 || std::sscanf(hex.c_str(), "%8lx", &v) != 1) continue;
    char text[INET_ADDRSTRLEN];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, (v >> 24) & 0xff);
    addUnique(list, CString(text));
  }
}

// /proc/net/igmp6 and /proc/net/anycast6: "index device address ..." per line.
void readV6Table(const std::string& path, const std::set<std::string>& names, std::vector<CString>& list) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string index, device, hex;
    if (!(fields >> index >> device >> hex) || !names.count(device)) continue;
    uint8_t bytes[16];
    if (parseHex16(hex, bytes)) addUnique(list, ipv6Text(bytes));
  }
}

}  // namespace

int CWifiUtilityqv::findWifiAddressTcp(const CString& node, const CString& service, std::vector<CString>& list) {
  addrinfo hint{};
  hint.ai_family = AF_UNSPEC;
  hint.ai_socktype = SOCK_STREAM;
  return lookUp(node, service, hint, list, nullptr);
}

int CWifiUtilityqv::findWifiAddressUdp(const CString& node, const CString& service, std::vector<CString>& list) {
  addrinfo hint{};
  hint.ai_family = AF_UNSPEC;
  hint.ai_socktype = SOCK_DGRAM;
  return lookUp(node, service, hint, list, nullptr);
}

int CWifiUtilityqv::findWifiAddressAllp(const CString& node, const CString& service, const addrinfo& hint,
                                        std::vector<CString>& list, CString& info) {
  // Only the four hint words count; a caller's stray pointers are never followed.
  addrinfo h{};
  h.ai_flags = hint.ai_flags;
  h.ai_family = hint.ai_family;
  h.ai_socktype = hint.ai_socktype;
  h.ai_protocol = hint.ai_protocol;
  return lookUp(node, service, h, list, &info);
}

int CWifiUtilityqv::findWifiAddressAllx(const CString& node, const CString& service, int flags, int family,
                                        int socketType, std::vector<CString>& list, CString& info) {
  addrinfo h{};
  h.ai_flags = flags;
  h.ai_family = family;
  h.ai_socktype = socketType;
  return lookUp(node, service, h, list, &info);
}

int CWifiUtilityqv::listNtwkAdaptorInfox() {
  for (auto& list : m_arrAddress) list.clear();
  wifinm::Bus bus(m_sBusAddress, m_sConnName, m_nCallTimeoutMs);
  if (!bus.connected()) {
    m_sLastError = CString("NetworkManager cannot be reached");
    return 0;
  }
  const std::vector<std::string> devices = bus.getDevices();
  if (devices.empty() && !bus.lastError().empty()) {
    m_sLastError = CString(bus.lastError().c_str());
    return 0;
  }
  std::set<std::string> names;
  for (const std::string& path : devices) {
    std::string name, ip4, ip6;
    if (bus.stringProperty(path, wifinm::Iface::device, "Interface", name)) names.insert(name);
    if (bus.pathProperty(path, wifinm::Iface::device, "Ip4Config", ip4) && ip4 != "/") {
      for (const auto& [address, length] : bus.addressData(ip4, wifinm::Iface::ip4)) {
        addUnique(m_arrAddress[kUnicastIpV4], CString(address.c_str()));
        const CString prefix = prefixV4(address, length);
        if (!prefix.IsEmpty()) addUnique(m_arrAddress[kPrefixIpV4], prefix);
      }
      for (const std::string& d : bus.nameServersV4(ip4)) addUnique(m_arrAddress[kDnsServerIpV4], CString(d.c_str()));
    }
    if (bus.pathProperty(path, wifinm::Iface::device, "Ip6Config", ip6) && ip6 != "/") {
      for (const auto& [address, length] : bus.addressData(ip6, wifinm::Iface::ip6)) {
        addUnique(m_arrAddress[kUnicastIpV6], CString(address.c_str()));
        const CString prefix = prefixV6(address, length);
        if (!prefix.IsEmpty()) addUnique(m_arrAddress[kPrefixIpV6], prefix);
      }
      for (const std::string& d : bus.nameServersV6(ip6))
        if (d.size() == 16) addUnique(m_arrAddress[kDnsServerIpV6], ipv6Text(reinterpret_cast<const uint8_t*>(d.data())));
    }
  }
  // Group memberships and IPv6 anycast addresses are the kernel's; IPv4 has no anycast list.
  readIgmp(m_sIgmpPath, names, m_arrAddress[kMulticastIpV4]);
  readV6Table(m_sIgmp6Path, names, m_arrAddress[kMulticastIpV6]);
  readV6Table(m_sAnycast6Path, names, m_arrAddress[kAnycastIpV6]);
  m_sLastError = CString();
  return 1;
}

CString CWifiUtilityqv::localHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return CString();
  return CString(name);
}
