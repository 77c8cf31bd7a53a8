// The facade's discovery layer and complete class: USB look-ups, registered ports, DCB text.
#include "FaceMegSerialPort.h"

CFaceUsbIdentity faceParseInstanceId(const CString&) { return {}; }
CString faceSerialFromTree(const CString&, const std::vector<CString>&) { return CString(); }
int CFaceMegSerialPort02Prcs::availableComs() { return 1; }
std::vector<QSerialPortInfoPrivate> CFaceMegSerialPort02Prcs::getComVidPidInfo() { return {}; }
CMegSerialPortqv* CFaceMegSerialPort02Prcs::findUsbCom4VidPidI(unsigned short, unsigned short) { return nullptr; }
CMegSerialPortqv* CFaceMegSerialPort02Prcs::findUsbCom4VidPidI0(unsigned short, unsigned short) { return nullptr; }
CString CFaceMegSerialPort02Prcs::getComPort(char16_t*, const char16_t*, const char16_t*, const char16_t*) { return CString(); }
CString CFaceMegSerialPort02Prcs::getUsbCom4VidPidC(const char16_t*, const char16_t*) { return CString(); }
CString CFaceMegSerialPort02Prcs::getUsbCom4VidPidI(unsigned short, unsigned short) { return CString(); }
int CFaceMegSerialPort02Prcs::findOpenAllRegistCom(int) { return 0; }
int CFaceMegSerialPort02Prcs::getAllComConfig() { return 1; }
int CFaceMegSerialPort02Prcs::enumeratDevices() { return 1; }
CString CFaceMegSerialPort02Prcs::getDbcInfo(const DCB*) { return CString("No DCB!"); }
int CFaceMegSerialPort02Prcs::usbVipPip(CString, HANDLE*) { return 0; }
void CFaceMegSerialPort02Prcs::appendUsbPass(const std::vector<devenum::TtyDevice>&) {}
CFacePortNameList CFaceMegSerialPortqv::getPortInfo() { return {}; }
int CFaceMegSerialPortqv::testMecomx(int) { return 0; }
CMegSerialPortqv* CFaceMegSerialPortqv::showDlgSerialPortManagerMC(CDialog*) { return nullptr; }
CDialog* CFaceMegSerialPortqv::showDlgSerialPortManagerS(CDialog*) { return nullptr; }
