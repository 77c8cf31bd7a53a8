// CDriverBrnFlwOpnBci ... CDriverBrnFlwOpnBciqv: the driver of device type 6 (EEG board through
// the outside board library), whose library is not part of this build: every step fails with
// a message naming it.
#pragma once

#include "outside/x_face_brain_flow/OutsideBoardDriverStub.h"

class CFaceMegSerialPortqv;

inline constexpr char kBrainFlowLibrary[] = "x_face_brain_flow";

class CDriverBrnFlwOpnBci : public COutsideBoardDriverStub<kBrainFlowLibrary> {
 public:
  CDriverBrnFlwOpnBci();
  bool manageAcqInitInfo(bool save);
  int _02prepare2session(CHdwrConfigqv* config, CMeAcqDataqv* data);
  bool _09CheckInitTrlChn(CMeAcqDataqv* data, bool record);
  // The serial port facade of a board; null: no board is reachable without the library.
  CFaceMegSerialPortqv* getCFaceMegSerialPort(int index);
};

class CDriverBrnFlwOpnBciqv : public CDriverBrnFlwOpnBci {};
