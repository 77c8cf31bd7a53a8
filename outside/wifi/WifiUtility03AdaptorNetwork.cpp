#include "outside/wifi/WifiUtility03AdaptorNetwork.h"

CWifiUtility03AdaptorNetwork::CWifiUtility03AdaptorNetwork(std::string busAddress)
    : m_sBusAddress(std::move(busAddress)) {}

CWifiUtility03AdaptorNetwork::~CWifiUtility03AdaptorNetwork() = default;

const WifiAdapter* CWifiUtility03AdaptorNetwork::findWifiAdaptor(std::vector<CString>& names) {
  names.clear();
  return nullptr;
}

const WifiNetwork* CWifiUtility03AdaptorNetwork::findWifiAdaptorNetwk(const std::vector<WifiAdapter>&, const CString&,
                                                                      std::vector<CString>& names) {
  names.clear();
  return nullptr;
}

int CWifiUtility03AdaptorNetwork::meConnect(const WifiAdapter&, const WifiNetwork&) { return 0; }

const WifiAdapter* CWifiUtility03AdaptorNetwork::currentAdaptor() const {
  return m_nCurAdaptor >= 0 && size_t(m_nCurAdaptor) < m_arrAdaptors.size() ? &m_arrAdaptors[size_t(m_nCurAdaptor)]
                                                                           : nullptr;
}

const WifiNetwork* CWifiUtility03AdaptorNetwork::currentNetwork() const {
  return m_nCurNetwork >= 0 && size_t(m_nCurNetwork) < m_arrNetworks.size() ? &m_arrNetworks[size_t(m_nCurNetwork)]
                                                                            : nullptr;
}
