// CQuSpinDriver02FindHdwr: the search for QZFM sensors among the FTDI converters (with or
// without rebooting them) and the status reader thread that keeps every sensor's record current.
#pragma once

#include "acquisition/me_acquisition_control_mxg/QuSpinDriver01CheckUsedHdwr.h"

class CQuSpinDriver02FindHdwr : public CQuSpinDriver01CheckUsedHdwr {
 public:
  CQuSpinDriver02FindHdwr() = default;
  // Stops the status reader and waits for it to end.
  ~CQuSpinDriver02FindHdwr() override;

  // Finds the sensors: 1 when at least one was found. The identification of the ports runs on a
  // worker while this thread waits (running the user-interface events), and posts each port's
  // received text to the status box as it comes.
  int detectDevices();
  // Identification of one port; the new record, or null when the port does not answer like a
  // sensor. The reboot form sends "8" and "e" and waits 5 s; the read-status form sends "8".
  QZFM4DTParamV1* detectQzfm01Reboot(CUsbComBscqv* port);
  QZFM4DTParamV1* detectQzfm02ReadSt(CUsbComBscqv* port);
  // One read of a sensor's status text into its record; 0 only for a null argument.
  int readQzfmStatS(CUsbComBscqv* port, QZFM4DTParamV1* sns);
  // Start the status reader: the "Monitor" command (asks before killing a running one) and the
  // dialog's start (a running reader is left as it is).
  int readQzfmStat();
  int checkStartReadQzfmStat();
  // Reader state 0, stage 3, then the facade's closeAllPorts (0 without facade).
  int closeAllPorts();

  // The status reader thread's loop.
  void runStatusReader();
  // Asks the status reader to end and joins it; true when none is left running.
  bool stopStatusReader();

 protected:
  // The checks and start shared by readQzfmStat and checkStartReadQzfmStat.
  int startStatusReader(bool ask);
  // The identification both forms share; `reboot` selects the form.
  QZFM4DTParamV1* detectQzfm(CUsbComBscqv* port, bool reboot);
  // detectQzfm on the calling (user-interface) thread: texts appended, m_sPort2Device set.
  QZFM4DTParamV1* detectHere(CUsbComBscqv* port, bool reboot);

  bool m_bDetecting = false;  // detectDevices waits for its worker
};
