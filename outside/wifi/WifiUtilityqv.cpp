#include "outside/wifi/WifiUtilityqv.h"

int CWifiUtilityqv::findWifiAddressTcp(const CString&, const CString&, std::vector<CString>& list) {
  list.clear();
  return 0;
}
int CWifiUtilityqv::findWifiAddressUdp(const CString&, const CString&, std::vector<CString>& list) {
  list.clear();
  return 0;
}
int CWifiUtilityqv::findWifiAddressAllp(const CString&, const CString&, const addrinfo&, std::vector<CString>& list,
                                        CString&) {
  list.clear();
  return 0;
}
int CWifiUtilityqv::findWifiAddressAllx(const CString&, const CString&, int, int, int, std::vector<CString>& list,
                                        CString&) {
  list.clear();
  return 0;
}
int CWifiUtilityqv::listNtwkAdaptorInfox() { return 0; }
CString CWifiUtilityqv::localHostName() { return CString(); }
