// The ten ways of listing COM ports over the device tree, /dev and the COM alias table.
#include "MeComEnumser.h"

bool CMeComEnumser::UsingCreateFile(std::vector<UINT>& ports) { ports.clear(); return true; }
bool CMeComEnumser::UsingQueryDosDevice(std::vector<UINT>& ports) { ports.clear(); return true; }
bool CMeComEnumser::UsingGetDefaultCommConfig(std::vector<UINT>& ports) { ports.clear(); return true; }
bool CMeComEnumser::UsingSetupAPI1(CMeComPortNames& ports) { ports.clear(); return true; }
bool CMeComEnumser::UsingSetupAPI2(CMeComPortNames& ports) { ports.clear(); return true; }
bool CMeComEnumser::UsingEnumPorts(CMeComPortNames& ports) { ports.clear(); return true; }
HRESULT CMeComEnumser::UsingWMI(CMeComPortNames& ports) { ports.clear(); return kMeComWmiUnavailable; }
bool CMeComEnumser::UsingComDB(std::vector<UINT>& ports) { ports.clear(); return true; }
bool CMeComEnumser::UsingRegistry(std::vector<std::u16string>& ports) { ports.clear(); return true; }
bool CMeComEnumser::UsingGetCommPorts(std::vector<UINT>& ports) { ports.clear(); return true; }
CString CMeComEnumser::getComInfo() { return CString(); }
int CMeComEnumser::testCom1() { return 1; }
int CMeComEnumser::traceComInfo() { return 1; }
bool CMeComEnumser::IsNumeric(const char*, bool) { return false; }
bool CMeComEnumser::IsNumeric(const char16_t*, bool) { return false; }
UINT CMeComEnumser::comNumberOfName(const std::u16string&, bool) { return 0; }
