// The parallel trigger facade: one object per trigger port, with four port modes, each served by
// its own driver that the facade creates on demand and alone owns; the archive
// "PARAL_PORT_TRIG_FACE" that nests the drivers' archives.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <memory>

class CArchive;
class CDialog;
class CTrigParalPort02Basic;
class CTrigParalPortWinIOqv;
class CTrigParalPortInpoutDllqv;
class CTrigParalPortMeqv;
class CUsbParallelPrintqv;

class CParallelPortTrigFace {
 public:
  enum { kModeWinIo = 0, kModeInpout = 1, kModePortFile = 2, kModePrinter = 3 };

  CParallelPortTrigFace();
  ~CParallelPortTrigFace();
  // A facade owns its drivers: it is neither copied nor assigned.
  CParallelPortTrigFace(const CParallelPortTrigFace&) = delete;
  CParallelPortTrigFace& operator=(const CParallelPortTrigFace&) = delete;

  int cleanPorts(int keepPrinter);
  // -1 stands for the current mode; creates the mode's driver when missing (opens nothing).
  int selectParalPortMode(int mode);
  // Closes, then starts the current mode's driver (claims its port); that start's result.
  int initPPTrig();
  int closePort();
  int isPortOpen();
  int readTrig(UINT& value);
  CString getPortInfo();
  CString getPortStatus();
  int cleanPortStatus();
  CTrigParalPort02Basic* getTrigParalPort02Basic();
  int getTrigValue2PinMode();
  int setTrigValue2PinMode(int mode);
  int resetPortNameAddress();
  UINT getParPorAddresCrnt(int id);
  UINT setParPortAddressCrnt(UINT address);
  int writePortControl(int value);

  int getMode() const { return m_nMode; }

  int m_nMode = kModeInpout;
  CString* m_psPortInfo = nullptr;  // the setup dialog's port text while it runs, not owned
  std::unique_ptr<CTrigParalPortWinIOqv> m_pWinIo;
  std::unique_ptr<CTrigParalPortInpoutDllqv> m_pInpout;
  std::unique_ptr<CTrigParalPortMeqv> m_pPortFile;
  std::unique_ptr<CUsbParallelPrintqv> m_pUsbPrint;

 protected:
  // Creates the driver of `mode` when missing; 1 when it exists afterwards.
  int createDriver(int mode);
};

class CParallelPortTrigFace02setting : public CParallelPortTrigFace {
 public:
  UINT dwTrig2nPin(UINT value);
  UINT nPin2dwTrig(int pin);
  WORD getParallelPortAddress();
  WORD setParallelPortAddress(WORD address);
  CString getParallelPortName();
  // The port's address, 0xFFFFFFFF for an index outside the table, 0 without a driver.
  UINT setParallelPort(int id);
  CString getPortSetting();
  int readParPortData();
  int readParPortStatus();
  int readParPortCtl();
  int writePortData(int value);
  // Train on the printer driver whatever the mode: open on its stored name, train, close.
  int testPorts(CString printer, int value, int count, bool step, int stepSize, int ms);
};

class CParallelPortTrigFace08Stim : public CParallelPortTrigFace02setting {
 public:
  int sendTrig(int value);
  int testAllTrigger(int& value, int count, bool step, int stepSize, int ms, CDialog* dialog);

 private:
  int sendTrig2PPPin(int pin);
};

class CParallelPortTrigFace9File : public CParallelPortTrigFace08Stim {
 public:
  // Writes version 20141114; reads 20061002 and 20141114. Loading reads settings only: ports open
  // through initPPTrig.
  int serialize(CArchive& ar);

 private:
  int loadBody20141114(CArchive& ar);
};

class CParallelPortTrigFaceqv : public CParallelPortTrigFace9File {
 public:
  // Runs the setup dialog on this facade; 1 when it ended with OK.
  int setupParallelPortTrig();
};
