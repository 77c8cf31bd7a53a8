// The communication-event monitor of the first serial-port family: a worker thread waits for
// the port's events in slices of the event wait time and drains the input into the received
// text. Stopping wakes the wait, joins the thread, then releases the event block.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPort06ReadOL.h"

#include <thread>

class CMegSerialPort07Xevent : public CMegSerialPort07WritOL {
 public:
  CMegSerialPort07Xevent();
  ~CMegSerialPort07Xevent() override;

  // The pending log text is emptied when it grows past this many characters.
  static constexpr int kLogPendingLimit = 1024;

  int monitPortEvtBegin();
  int monitPortEvtEnd();
  int waitCommEvtX(DWORD* events);
  int waitCommEvtHandleSignal(DWORD ms);
  int checkPortEvt();
  int closeDeleteOlEvt();
  // Creates the event block (a zeroed block whose event waitCommEvtX creates) when missing.
  int createOlEvt();
  bool isMonitorThreadRunning() const { return m_monitor.joinable(); }

 private:
  void monitPortEvtThread();
  // Ends a wait still in flight on the event block (cancel, then its result).
  void cancelPendingEvtWait();
  std::thread m_monitor;
  HANDLE m_hStopEvent = nullptr;  // set by monitPortEvtEnd: wakes the monitor's pauses
  DWORD m_evtWaitResult = 0;      // filled by the event wait in flight
};
