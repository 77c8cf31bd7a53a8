// Port-file trigger driver (port mode "ParPort IoF"): triggers written onto the data lines of
// the device of the current port path, a detected parallel port (ppdev) or a detected printer
// node (written with a deadline).
#pragma once

#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"

class CTrigParalPortMe : public CTrigParalPort02Basic {
 public:
  // Longest a single write to a printer node may take.
  static constexpr uint64_t kWriteTimeoutUs = 200'000;

  CTrigParalPortMe();
  ~CTrigParalPortMe();

  int isPortOpen() override;
  int isDriverLoaded() override;

  // Pin pulse: 0, the pin's m_dwPinTrig entry, hold, 0. No device: 0.
  int writeTrigPin(int pin);
  // Value: 0 and v; with m_bTrigReset also the hold and the final 0 (then a flush). No device: 0.
  int writeTrigValue(int v);
};

class CTrigParalPortMe06Set : public CTrigParalPortMe {
 public:
  // The data lines (port) or one byte from the device (printer node). No device: 0.
  int readTrig(DWORD& v);
};

class CTrigParalPortMe08Stim : public CTrigParalPortMe06Set {
 public:
  int sendTrig(int v);
  int testAllTrigger(int& v, int count, bool step, int stepSize, int ms, CDialog* dialog);
};

class CTrigParalPortMe09File : public CTrigParalPortMe08Stim {
 public:
  // Archive "PARAL_PORT_ME": writes 20141127; reads 20141112 (legacy form) and 20141127.
  // Wrong tag or version: "CTrigParalPortMe09File:: wrong file format!", 0.
  int serialize(CArchive& ar);
};

class CTrigParalPortMeqv : public CTrigParalPortMe09File {
 public:
  CTrigParalPortMeqv();
  ~CTrigParalPortMeqv();
};
