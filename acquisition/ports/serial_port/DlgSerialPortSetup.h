// CDlgSerialPortSetup: the set-up console of a port of the second family: port name and line
// parameters, open and close, typed commands and files, the port's log and received data, and
// the detail dialogs.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortConsole.h"

class CDlgSPcomstate;
class CDlgSPwaitEvtLog;

namespace serial_setup {

// The second family's calls of the console's shared steps.
struct SecondFamilyPort {
  CSerialPortqv5PortEvents* p;
  bool present() const { return p != nullptr; }
  bool open() const { return p && p->isSerialPortOpening(); }
  bool getDcb(DCB& dcb) const { return p->getDCB(&dcb) != 0; }
  void send(const CString& text) const {
    p->setTextToWrite(text);
    p->writeString2Port();
  }
  void sendFile() const { p->writeFile(); }
  void stopSending() const {
    p->setTextToWrite(CString());
    PurgeComm(p->getComHandleForSet(), PURGE_TXABORT | PURGE_TXCLEAR);
  }
  void stopReceiving() const {
    // The monitor leaves its loop within one wait slice; what it read up to then is dropped too.
    p->monitPortEvtEnd();
    p->monitPortEvtJoin();
    PurgeComm(p->getComHandleForSet(), PURGE_RXABORT | PURGE_RXCLEAR);
    p->takeReceivedText();
  }
  void applyTimes(bool handshaking, DWORD resetWait) const {
    p->setHardwareHandshaking(handshaking);
    p->setBreakDuration(resetWait);
  }
  void endMonitor() const { p->monitPortEvtEnd(); }
  void close() const { p->closeComDefORW(); }
  bool properties() const { return p->getCommProperties(nullptr) != 0; }
};

}  // namespace serial_setup

class CDlgSerialPortSetup : public CSerialPortConsole<CDialog, serial_setup::SecondFamilyPort> {
  DECLARE_DYNAMIC(CDlgSerialPortSetup)
 public:
  enum { IDD = 3505 };
  explicit CDlgSerialPortSetup(CWnd* parent = nullptr);
  ~CDlgSerialPortSetup() override;

  bool applyPortChoices() override;
  void updateControlStates() override;
  BOOL DestroyWindow() override;

  CButton m_btDisconnect, m_btConnect;
  CDlgSPwaitEvtLog* m_pDlgEvtLog = nullptr;
  CSerialPortqv5PortEvents* m_pSP = nullptr;
  CDlgSPcomstate* m_pDlgComState = nullptr;
  CString m_portNames[9];

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  serial_setup::SecondFamilyPort port() const override { return {m_pSP}; }
  void openPort() override;
  void showDetail(UINT id) override;
  void stopTimer() override;
  void takeTimerTexts(CString& log, CString& data) override;
};
