// The device type 6 driver without its outside library.
#include "outside/x_face_brain_flow/DriverBrnFlwOpnBci.h"

// Names the driver and answers each step through failStep, whose 0 compared with 0 makes both bool
// steps return false, while the serial port getter gives null without a message.
CDriverBrnFlwOpnBci::CDriverBrnFlwOpnBci() { m_sDriverName = "BrnFlwTelEEG"; }

bool CDriverBrnFlwOpnBci::manageAcqInitInfo(bool) { return failStep("Driver settings") != 0; }

int CDriverBrnFlwOpnBci::_02prepare2session(CHdwrConfigqv*, CMeAcqDataqv*) {
  return failStep("Preparing the board session");
}

bool CDriverBrnFlwOpnBci::_09CheckInitTrlChn(CMeAcqDataqv*, bool) { return failStep("Preparing the trials") != 0; }

CFaceMegSerialPortqv* CDriverBrnFlwOpnBci::getCFaceMegSerialPort(int) { return nullptr; }
