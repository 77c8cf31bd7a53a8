// Steps both set-up consoles share. `D` is the console (m_strLog, m_strData, m_strCommand,
// m_bHardwareHandshaking, m_resetWaitTime); `P` wraps its port with the calls of its family:
// present, open, getDcb, send, sendFile, stopSending, stopReceiving, applyTimes (handshaking,
// reset wait time), endMonitor, close, properties.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortSetup.h"
#include "afx/MessageBox.h"

namespace serial_setup_steps {

// False (after the message) without a port.
inline bool needPort(bool present) {
  if (!present) AfxMessageBox(CString("Please open one port first"));
  return present;
}

template <class D, class P>
void sendCommand(D& d, P port) {
  if (!needPort(port.present()) || !port.open()) return;
  d.UpdateData(TRUE);
  if (d.m_strCommand.IsEmpty()) return;
  port.send(d.m_strCommand);
  d.m_strCommand.Empty();
  d.UpdateData(FALSE);
}

template <class P>
void sendFile(P port) {
  if (needPort(port.present()) && port.open()) port.sendFile();
}

// "Stop sending": what is being sent and what waits in the output queue are dropped.
template <class P>
void stopSending(P port) {
  if (needPort(port.present()) && port.open()) port.stopSending();
}

// "Stop receiving": the port stops reading (its event monitor ends); what waits in its input
// queue and what it read but the console has not shown yet are dropped. Reading starts again
// when the port is opened again.
template <class P>
void stopReceiving(P port) {
  if (needPort(port.present()) && port.open()) port.stopReceiving();
}

template <class D, class P>
void receiveFile(D& d, P port) {
  if (needPort(port.present()) && port.open()) serialSetupReceiveFile(d.m_strData);
}

template <class D>
void empty(D& d, CString& text) {
  text.Empty();
  d.UpdateData(FALSE);
}

template <class D, class P>
void apply(D& d, P port) {
  if (!port.present()) return;
  d.UpdateData(TRUE);
  port.applyTimes(d.m_bHardwareHandshaking != 0, d.m_resetWaitTime);
}

// "Set new": the choices applied, then the DCB reported (or the failure).
template <class D, class P>
void setNew(D& d, P port, bool applied) {
  DCB dcb{};
  if (!applied)
    d.m_strLog += "Set new serial port parameters failed \n";
  else if (port.getDcb(dcb))
    d.m_strLog += serialSetupDcbReport(dcb);
  d.UpdateData(FALSE);
}

// "Ok" and "Cancel": with an open port the question, "Yes" closing it through `close`, and the
// monitor stopped whatever the answer; then the times handed to the port.
template <class D, class P, class Close>
void ending(D& d, P port, Close close) {
  if (!port.present()) return;
  d.UpdateData(TRUE);
  if (port.open()) {
    if (AfxMessageBox(CString("Would you like to close the open port?"), MB_YESNO) == IDYES) close();
    port.endMonitor();
  }
  port.applyTimes(d.m_bHardwareHandshaking != 0, d.m_resetWaitTime);
}

// "Disconnect" / "Close": the monitor stopped, then the port closed.
template <class P>
void close(P port) {
  if (!port.present()) return;
  port.endMonitor();
  port.close();
}

// "Property".
template <class D, class P>
void property(D& d, P port) {
  if (!port.present()) return;
  if (!port.open()) {
    AfxMessageBox(CString("Please open one serial port first"));
    return;
  }
  if (!port.properties()) {
    d.m_strLog += "Get communication device properties error \n";
    d.UpdateData(FALSE);
  }
}

// The timer's texts: the port's pending log and received data appended, the controls re-shown
// when anything came.
template <class D>
void drain(D& d, const CString& log, const CString& data) {
  d.m_strLog += log;
  d.m_strData += data;
  if (!log.IsEmpty() || !data.IsEmpty()) d.UpdateData(FALSE);
}

}  // namespace serial_setup_steps
