// The direct-register parallel trigger driver (mode "ParPort IoD"): triggers, pin pulses and
// register reads on a claimed kernel parport, trains on an absolute schedule, port detection from
// the kernel's own discovery (nothing written) and the archive "PARAL_PORT_INPOUTDLL".
#pragma once

#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"

#include <memory>

class CArchive;
class CDialog;

// Holds the claimed parport of one driver (the port whose base address the driver's settings
// name); only ports the kernel has detected are ever opened.
struct TrigParalPortInpoutLink;

class CTrigParalPortInpoutDll : public CTrigParalPort02Basic {
 public:
  CTrigParalPortInpoutDll();
  ~CTrigParalPortInpoutDll();
  CTrigParalPortInpoutDll(const CTrigParalPortInpoutDll&) = delete;
  CTrigParalPortInpoutDll& operator=(const CTrigParalPortInpoutDll&) = delete;

  // Claims the detected parport whose base address is m_wPortAddress (m_wByteAddress with byte
  // access); 1 on success, else the message "loading 64 InpOut Dll and Driver failed!?" and 0.
  int loadInpoutDll();
  // Releases the port; 1 (also when nothing was claimed).
  int freeInpoutDll();

  int isPortOpen() override;
  int isDriverLoaded() override;

  // The data register, with byte and word access alike (the upper byte of a 16-bit read at the
  // base would be the status register, not trigger bits). Result: the value read, 0 without a
  // port; the 32-bit form receives it sign-extended.
  int readTrig(short& value);
  int readTrig(UINT& value);

  // The PC speaker's timer ports take raw I/O, allowed only as root with the raw-I/O opt-in;
  // refused, nothing is written and the result is 0.
  int beep(int divisor);
  int stopBeep();

 protected:
  // Writes one byte to the data register of the claimed port when `address` is its base; 1 when
  // the kernel took it.
  int writeData(WORD address, int value);
  // The claimed port's base address, 0 when none.
  WORD claimedBase() const;
  std::unique_ptr<TrigParalPortInpoutLink> m_link;
};

class CTrigParalPortInpoutDll02Config : public CTrigParalPortInpoutDll {
 public:
  int readParPortData();
  int readParPortStatus();  // BUSY (bit 7) inverted as the port inverts it
  int readParPortCtl();     // control bits 0, 1 and 3 inverted as the port inverts them
  int writeParPortData(int value);
  // Fills `rec` from the kernel's record of the parport at `base` (type from its modes; an ECP
  // port's mode from a raw read of its ECR where raw I/O is allowed); writes nothing. 1 when such
  // a port exists, else rec = (0, -1, -1) and 0.
  int detectParPort(WORD base, CParallelPortSettingsqv& rec);
};

class CTrigParalPortInpoutDll08Stim : public CTrigParalPortInpoutDll02Config {
 public:
  // Value or pin, with or without pulse (hasTPDcontrol); result m_bTrigSent.
  int sendTrig(int value);
  // Trigger train: `count` (at least 1) triggers at t0 + k * ms; with step each value is clamped
  // into range and then advanced by stepSize. The dialog (when given) is refreshed after each.
  int testAllTrigger(int& value, int count, bool step, int stepSize, int ms, CDialog* dialog);

 protected:
  int sendTrigValue(int value, bool pulse);
  int sendTrigPin(int pin, bool pulse);
};

class CTrigParalPortInpoutDll09File : public CTrigParalPortInpoutDll08Stim {
 public:
  // Archive "PARAL_PORT_INPOUTDLL": writes version 20150329; reads 20141112, 20141127, 20150122
  // and 20150329. Loading reads settings only: no port is claimed (the port opens on connect).
  int serialize(CArchive& ar);
};

class CTrigParalPortInpoutDllqv : public CTrigParalPortInpoutDll09File {
 public:
  // Report of LPT0..LPT8 (LPTn is the kernel's parport n-1) with each detected port's address,
  // type and ECP mode; detected ports are appended to s_foundPortSets. Nothing is opened.
  CString checkPortSettings();
};
