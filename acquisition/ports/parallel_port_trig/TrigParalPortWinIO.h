// Register-write trigger driver (port mode "ParPort IoW"): data-byte pulses 0, value, 0 on the
// detected parallel port at the current address, claimed through the parallel-port layer.
#pragma once

#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"

class CTrigParalPortWinIO : public CTrigParalPort02Basic {
 public:
  CTrigParalPortWinIO();
  ~CTrigParalPortWinIO();

  int isPortOpen() override { return m_bPortOpen; }
  int isDriverLoaded() override { return m_nDriverLoaded; }
  // Claims the detected port whose base address is m_wPortAddress (after a shutdown when
  // loaded); returns m_nDriverLoaded. Debug line "\n Load WinIO Driver: ok\n" / "failed?".
  int loadWinIoDriver();
  // Releases the port; flags 0; debug line "\n Shutdown WinIO: ok\n"; 1.
  int shutdownWinIoDriver();
  // The data register (the trigger size's low byte only); status "Reading succeeded.\n" or
  // "Reading failed.\n". Not loaded: v = 0, result 0.
  int readTrig(DWORD& v);

 protected:
  int sendTrigPin(int pin);
  int sendTrigValue(int v);
  // One data-register write (low byte), 1 or 0.
  int writeDataByte(DWORD v);
};

class CTrigParalPortWinIO02Config : public CTrigParalPortWinIO {
 public:
  // Register reads for the setup dialog; 0 when nothing was read.
  DWORD readParPortData();
  DWORD readParPortStatus();  // status register ^ 0x80: the pin levels
  DWORD readParPortCtl();     // control register ^ 0x0B: the pin levels
  // Writes the data register (low byte only). 1 or 0.
  int writeParPortData(int v);
};

class CTrigParalPortWinIO08Stim : public CTrigParalPortWinIO02Config {
 public:
  int sendTrig(int v);
  int testAllTrigger(int& v, int count, bool step, int stepSize, int ms, CDialog* dialog);
};

class CTrigParalPortWinIO9File : public CTrigParalPortWinIO08Stim {
 public:
  // Archive "PARAL_PORT_WINIO": writes 20141127; reads 20061002 (legacy form) and 20141127.
  // Wrong tag or version: "CTrigParalPortWinIO9File:: wrong file format!", 0.
  int serialize(CArchive& ar);
};

class CTrigParalPortWinIOqv : public CTrigParalPortWinIO9File {
 public:
  CTrigParalPortWinIOqv();
  ~CTrigParalPortWinIOqv();
};
