// CWifiUtility03AdaptorNetwork: the computer's wireless adapters and the networks they see,
// and joining one of them, through NetworkManager on D-Bus.
#pragma once

#include "afx/String.h"

#include <string>
#include <vector>

// One wireless adapter (a NetworkManager device of the Wi-Fi kind).
struct WifiAdapter {
  CString m_sName;       // interface name, e.g. "wlan0"
  std::string m_sPath;   // the device's object path
  CString m_sHwAddress;
};

// One network an adapter sees (an access point).
struct WifiNetwork {
  CString m_sSsid;
  std::string m_sPath;  // the access point's object path
  int m_nStrength = 0;  // 0..100
  bool m_bConnected = false;  // the adapter's active access point
};

class CWifiUtility03AdaptorNetwork {
 public:
  // `busAddress` is the D-Bus address of the bus that carries NetworkManager; empty means the
  // system bus. Tests give a private bus.
  explicit CWifiUtility03AdaptorNetwork(std::string busAddress = std::string());
  virtual ~CWifiUtility03AdaptorNetwork();
  CWifiUtility03AdaptorNetwork(const CWifiUtility03AdaptorNetwork&) = delete;
  CWifiUtility03AdaptorNetwork& operator=(const CWifiUtility03AdaptorNetwork&) = delete;

  // Lists the wireless adapters into the adapter list and their names into `names`; the chosen
  // adapter is the list's current one (the first after a new listing). Null when there is none
  // or NetworkManager cannot be reached.
  const WifiAdapter* findWifiAdaptor(std::vector<CString>& names);
  // Lists the networks that `adapters`' current adapter sees into the network list and their
  // names into `names`, and returns the current one: the pinned network when one is pinned and
  // seen, else (nothing pinned) the first whose name starts with `prefix`, case ignored. Null
  // when no network matches.
  const WifiNetwork* findWifiAdaptorNetwk(const std::vector<WifiAdapter>& adapters, const CString& prefix,
                                          std::vector<CString>& names);
  // Joins `network` on `adapter`; 1 when NetworkManager activated the connection. Refuses a
  // network other than the pinned one; pins the name of a network it joined.
  int meConnect(const WifiAdapter& adapter, const WifiNetwork& network);

  // The network name a join is tied to (empty: none yet).
  void pinNetworkName(const CString& ssid) { m_sPinnedSsid = ssid; }
  const CString& pinnedNetworkName() const { return m_sPinnedSsid; }

  bool hasAdaptorList() const { return !m_arrAdaptors.empty(); }
  const WifiAdapter* currentAdaptor() const;
  const WifiNetwork* currentNetwork() const;
  // The last failure's text (empty after a success).
  const CString& lastError() const { return m_sLastError; }

  std::vector<WifiAdapter> m_arrAdaptors;
  int m_nCurAdaptor = -1;
  std::vector<WifiNetwork> m_arrNetworks;
  int m_nCurNetwork = -1;
  // How long one D-Bus call may take.
  int m_nCallTimeoutMs = 5000;

 protected:
  std::string m_sBusAddress;
  CString m_sPinnedSsid;
  CString m_sLastError;
};
