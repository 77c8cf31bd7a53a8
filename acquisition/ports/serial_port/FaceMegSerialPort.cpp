// The facade's base layer: port array, scans, names and indices, reservation.
#include "FaceMegSerialPort.h"

CFaceMegSerialPort::CFaceMegSerialPort() {
  for (int i = 0; i < kFaceDeviceNameCount; ++i) m_deviceNames[i].Format("\\\\.\\COM%u", static_cast<UINT>(i + 1));
}
CFaceMegSerialPort::~CFaceMegSerialPort() = default;
int CFaceMegSerialPort::openAllPorts(int) { return 0; }
CMegSerialPortqv* CFaceMegSerialPort::openSelectID(int, int) { return nullptr; }
CMegSerialPortqv* CFaceMegSerialPort::openSelectName(CString, int) { return nullptr; }
int CFaceMegSerialPort::closeAllPorts() { return 1; }
int CFaceMegSerialPort::clearAllPortIdNames() { return 1; }
int CFaceMegSerialPort::findAllPortIdNames() { return 0; }
CMegSerialPortqv* CFaceMegSerialPort::findPort4Name(CString) { return nullptr; }
int CFaceMegSerialPort::getAllPortConfig() { return 0; }
int CFaceMegSerialPort::getCurrentSPNameID() { return -1; }
CString CFaceMegSerialPort::getSelectPortName(int) { return CString(); }
CMegSerialPortqv* CFaceMegSerialPort::getSerialPort4Id(int, int) { return nullptr; }
int CFaceMegSerialPort::setCurrentSerialPort(int) { return 0; }
int CFaceMegSerialPort::acquireCom(CString) { return 0; }
int CFaceMegSerialPort::isLocked(CString) { return 0; }
int CFaceMegSerialPort::releaseCom(CString) { return 0; }
int CFaceMegSerialPort::lockList() { return 1; }
int CFaceMegSerialPort::unlockList() { return 1; }
void CFaceMegSerialPort::recordOpened(int, CMegSerialPortqv*) {}
