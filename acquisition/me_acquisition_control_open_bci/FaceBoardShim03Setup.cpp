#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim03Setup.h"

CStringA CFaceBoardShim03Setup::resetBoard(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::startStream(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::stopStream(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::getAllChnlSetReport(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::testSignalCtrlCmd(int, int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::resetAllChnl2default(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::getDefault4AllChnl(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::startSDcardRecord(unsigned char, int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::stopSDcardRecord(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::queryDeviceSettings(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::daisyModuleRemove(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::daisyModuleAttach(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::turnTimeStamp(int, int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::setBoardMode4AuxByte(unsigned char, int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::getBoardMode4AuxByte(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::getOpenBciFirmwareVersion(int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::turnOnOffChnl(unsigned, int, int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::sendChannelCommands(unsigned, int, unsigned, unsigned, bool, bool, bool, int) { return CStringA(); }
CStringA CFaceBoardShim03Setup::configureChannels(CDadodavozArray<CAcqChnlGeomqv*>&, int) { return CStringA(); }
CMeBoardqvWifiOBqv* CFaceBoardShim03Setup::commandBoard() { return nullptr; }
int CFaceBoardShim03Setup::sendCommand(CMeBoardqvWifiOBqv*, const std::string&) { return 17; }
CStringA CFaceBoardShim03Setup::reportInfo(const char*, uint64_t, int, bool) { return CStringA(); }
