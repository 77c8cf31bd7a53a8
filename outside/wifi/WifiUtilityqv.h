// CWifiUtilityqv: the network utility the shield dialogs use: adapters and networks (base),
// address look-ups by name and service, and the ten address lists of the computer's adapters.
#pragma once

#include "outside/wifi/WifiUtility03AdaptorNetwork.h"

struct addrinfo;

class CWifiUtilityqv : public CWifiUtility03AdaptorNetwork {
 public:
  // The ten address lists, in the order the dialog shows them.
  enum AddressList : int {
    kUnicastIpV4,
    kUnicastIpV6,
    kAnycastIpV4,
    kAnycastIpV6,
    kMulticastIpV4,
    kMulticastIpV6,
    kDnsServerIpV4,
    kDnsServerIpV6,
    kPrefixIpV4,
    kPrefixIpV6,
    kAddressListCount
  };

  using CWifiUtility03AdaptorNetwork::CWifiUtility03AdaptorNetwork;

  // The addresses of `node` for `service` with stream (Tcp) or datagram (Udp) sockets, as
  // numeric texts into `list`; the count found.
  int findWifiAddressTcp(const CString& node, const CString& service, std::vector<CString>& list);
  int findWifiAddressUdp(const CString& node, const CString& service, std::vector<CString>& list);
  // The addresses of `node` for `service` under a full hint (POSIX values), into `list`, with
  // one line per address (or the failure) appended to `info`; the count found.
  int findWifiAddressAllp(const CString& node, const CString& service, const addrinfo& hint,
                          std::vector<CString>& list, CString& info);
  int findWifiAddressAllx(const CString& node, const CString& service, int flags, int family, int socketType,
                          std::vector<CString>& list, CString& info);
  // Fills the ten address lists from NetworkManager's view of every adapter and the kernel's
  // group tables; 1 when NetworkManager answered.
  int listNtwkAdaptorInfox();
  // The name of the local host (for "Local IP").
  static CString localHostName();

  std::vector<CString> m_arrAddress[kAddressListCount];
  // The kernel tables read for the multicast and anycast lists (settings; tests give files).
  std::string m_sIgmpPath = "/proc/net/igmp";
  std::string m_sIgmp6Path = "/proc/net/igmp6";
  std::string m_sAnycast6Path = "/proc/net/anycast6";
};
