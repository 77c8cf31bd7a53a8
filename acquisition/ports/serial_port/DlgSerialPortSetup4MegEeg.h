// CDlgSerialPortSetup4MegEeg: the set-up console of a port of the first family ("MEG/EEG Data
// Acquisition"); its value lists are chosen from and applied to the port's DCB by position.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortSetup.h"

namespace serial_setup {

// The first family's calls of the console's shared steps.
struct FirstFamilyPort {
  CMegSerialPortqv* p;
  bool present() const { return p != nullptr; }
  bool open() const { return p && p->isOpen(); }
  bool getDcb(DCB& dcb) const { return p->getDCB(&dcb) != nullptr; }
  void send(const CString& text) const {
    p->m_strOutgoing = text;
    p->writeString2Port();
  }
  void sendFile() const { p->writeFile(); }
  void stopSending() const {
    p->m_strOutgoing.Empty();
    p->purgeWrite();
  }
  void stopReceiving() const {
    p->monitPortEvtEnd();
    p->purgeRead();
    p->m_strReceived.clear();
  }
  void applyTimes(bool handshaking, DWORD resetWait) const {
    p->setHardwareHandshaking(handshaking);
    p->m_dwResetWaitTime = resetWait;
  }
  void endMonitor() const { p->monitPortEvtEnd(); }
  void close() const { p->closeCom(1); }
  bool properties() const { return p->getCommProperties(nullptr) != 0; }
};

}  // namespace serial_setup

class CDlgSerialPortSetup4MegEeg : public CSerialPortConsole<CDialogEx, serial_setup::FirstFamilyPort> {
  DECLARE_DYNAMIC(CDlgSerialPortSetup4MegEeg)
 public:
  enum { IDD = 3516 };
  explicit CDlgSerialPortSetup4MegEeg(CWnd* parent = nullptr);
  ~CDlgSerialPortSetup4MegEeg() override;

  bool applyPortChoices() override;
  void updateControlStates() override;
  // "Get DCB": the lists chosen from the port's DCB.
  void getDcbToLists();

  BOOL m_bOwnsPort = FALSE;
  BOOL m_bFixedPort = FALSE;
  CString m_portNames[256];
  CMegSerialPortqv* m_pMegSP = nullptr;
  int m_bEnableParity = 0;
  UINT_PTR m_timerId = 0;
  UINT m_timerPeriod = 200;
  CButton m_btProperty;
  CButton m_btClose, m_btOpen;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  serial_setup::FirstFamilyPort port() const override { return {m_pMegSP}; }
  void openPort() override;
  void showDetail(UINT id) override;
  void stopTimer() override;
  void takeTimerTexts(CString& log, CString& data) override;
  afx_msg void OnEnableParity();
  afx_msg void OnGetDcb();
  DECLARE_MESSAGE_MAP()
};
