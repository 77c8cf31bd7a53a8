// The USB-to-parallel printer trigger driver (mode "ParPort Prn"): each trigger is a 4-byte write
// into the adapter's printer node (/dev/usb/lpN), with a deadline; the archive "USB_LPT_PRINT".
#pragma once

#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"

#include "afx/Collections.h"

#include <memory>

class CArchive;
class CWnd;

// The open printer node of one driver.
struct UsbParallelPrintLink;

class CUsbParallelPrint : public CTrigParalPort02Basic {
 public:
  CUsbParallelPrint();
  ~CUsbParallelPrint();
  CUsbParallelPrint(const CUsbParallelPrint&) = delete;
  CUsbParallelPrint& operator=(const CUsbParallelPrint&) = delete;

  // useName: the printer m_sPrinterName; otherwise the stored name when it is a detected printer,
  // else the first detected printer. Only detected printer nodes are opened. 1 or 0.
  int openPrinter(bool useName);
  // Flags to 0; closes the node when one is open (1), else 0.
  int closePrinter();
  // Begins and ends the run of trigger writes (a raw node has no documents or pages); 1.
  int startTrigDoc();
  int endTrigDoc();

  int isPortOpen() override;
  int isDriverLoaded() override;

  bool hasPrinterHandle() const;

  CString m_sPrinterName;
  CStringArray m_saPrinterNames;
  int m_nPrinterIndex = 0;

 protected:
  std::unique_ptr<UsbParallelPrintLink> m_link;
  bool m_bDocRunning = false;
};

class CUsbParallelPrint03MonitPort : public CUsbParallelPrint {
 public:
  CUsbParallelPrint03MonitPort();
  ~CUsbParallelPrint03MonitPort();
};

class CUsbParallelPrint08Stim : public CUsbParallelPrint03MonitPort {
 public:
  // Pin or value send; m_bTrigSent is set from the real write and returned.
  int sendTrig(UINT value);
  int sendTrigPin(int pin);
  int sendTrigValue(UINT value);
  // Train of `count` (at least 1) triggers at t0 + k * interval ms.
  int testAllTrigger(int& value, int count, bool increment, int step, UINT interval, CWnd* view);
  // The four bytes of value, least significant first; 1 when all four were written in time.
  int writeTrig(UINT value);
};

class CUsbParallelPrint09File : public CUsbParallelPrint08Stim {
 public:
  // Archive "USB_LPT_PRINT": writes 20141127; reads 20141118 and 20141127. Loading reads settings
  // only: the printer opens on connect.
  int serialize(CArchive& ar);

 protected:
  int serialize20141118(CArchive& ar);
  int serialize20141127(CArchive& ar);
  // Printer name, printer names and index after the 20141127 body (loading).
  int loadTail(CArchive& ar);
};

class CUsbParallelPrintqv : public CUsbParallelPrint09File {};
