#include "acquisition/ports/serial_port/DlgSerialPortSetup4MegEeg.h"

#include "acquisition/ports/serial_port/DlgSPtimeoutSet.h"
#include "acquisition/ports/serial_port/DlgSerialPortDcbFlowCtl.h"
#include "afx/MessageBox.h"

using namespace serial_setup_ids;

namespace {

const afxui::DialogTemplateRegistration registerSetup4MegEeg(
    serialSetupTemplate4MegEeg(CDlgSerialPortSetup4MegEeg::IDD));

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSerialPortSetup4MegEeg, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSerialPortSetup4MegEeg, CSerialPortConsole)
  ON_BN_CLICKED(kEnableParity, &CDlgSerialPortSetup4MegEeg::OnEnableParity)
  ON_BN_CLICKED(kGetDcb, &CDlgSerialPortSetup4MegEeg::OnGetDcb)
END_MESSAGE_MAP()

CDlgSerialPortSetup4MegEeg::CDlgSerialPortSetup4MegEeg(CWnd* parent) : CSerialPortConsole(IDD, parent) {
  for (int i = 0; i < 256; ++i) m_portNames[i].Format(u"COM%d", i + 1);
}

CDlgSerialPortSetup4MegEeg::~CDlgSerialPortSetup4MegEeg() {
  if (m_bOwnsPort) delete m_pMegSP;
}

void CDlgSerialPortSetup4MegEeg::DoDataExchange(CDataExchange* pDX) {
  CSerialPortConsole::DoDataExchange(pDX);
  DDX_Control(pDX, kProperty, m_btProperty);
  DDX_Control(pDX, kDisconnect, m_btClose);
  DDX_Control(pDX, kConnect, m_btOpen);
  DDX_Check(pDX, kEnableParity, m_bEnableParity);
}

BOOL CDlgSerialPortSetup4MegEeg::OnInitDialog() {
  CSerialPortConsole::OnInitDialog();
  SetIcon(afxui::loadIcon(kConsoleIcon), TRUE);
  if (m_bFixedPort && m_pMegSP) {
    m_cbPortName.AddString(m_pMegSP->m_strPortName);
    m_cbPortName.SetCurSel(0);
    m_cbPortName.EnableWindow(FALSE);
  } else {
    int chosen = 0;
    for (int i = 0; i < 9; ++i) {
      m_cbPortName.AddString(m_portNames[i]);
      if (m_pMegSP && m_portNames[i].CompareNoCase(m_pMegSP->m_strPortName) == 0) chosen = i;
    }
    m_cbPortName.SetCurSel(chosen);
    m_cbPortName.EnableWindow(TRUE);
  }
  fillSerialDcbLists(m_cbBaud, m_cbParity, m_cbDataBits, m_cbStopBits);
  if (m_pMegSP) {
    DCB dcb = m_pMegSP->m_dcb;
    if (m_pMegSP->isOpen()) m_pMegSP->getDCB(&dcb);
    m_cbBaud.SetCurSel(CDlgSerialPortDcbFlowCtl::baudToIndex(dcb.BaudRate));
    m_cbParity.SetCurSel(dcb.Parity);
    m_cbDataBits.SetCurSel(dcb.ByteSize - 4);
    m_cbStopBits.SetCurSel(dcb.StopBits);
    m_bEnableParity = dcb.fParity;
    m_eventWaitTime = m_pMegSP->m_dwEvtWaitTime;
  } else {
    m_cbBaud.SetCurSel(0);
    m_cbParity.SetCurSel(0);
    m_cbDataBits.SetCurSel(4);
    m_cbStopBits.SetCurSel(0);
    m_bEnableParity = 0;
  }
  updateControlStates();
  UpdateData(FALSE);
  m_timerId = SetTimer(kTimerId, m_timerPeriod);
  return TRUE;
}

void CDlgSerialPortSetup4MegEeg::updateControlStates() {
  const BOOL open = m_pMegSP && m_pMegSP->isOpen();
  m_btClose.EnableWindow(open);
  for (CWnd* w : {static_cast<CWnd*>(&m_cbBaud), static_cast<CWnd*>(&m_cbParity), static_cast<CWnd*>(&m_cbDataBits),
                  static_cast<CWnd*>(&m_cbStopBits), static_cast<CWnd*>(&m_btOpen)})
    w->EnableWindow(!open);
  // A fixed port's list stays disabled.
  m_cbPortName.EnableWindow(!open && !(m_bFixedPort && m_pMegSP));
  // "Set new" and "Property" act on an open port: they are enabled while it is open.
  m_btProperty.EnableWindow(open);
  if (CWnd* w = GetDlgItem(kSetNew)) w->EnableWindow(open);
}

bool CDlgSerialPortSetup4MegEeg::applyPortChoices() {
  if (!m_pMegSP || !m_pMegSP->isOpen()) return false;
  DCB dcb{};
  if (!m_pMegSP->getDCB(&dcb)) {
    m_strLog += "Get communication device DCB error \n";
    return false;
  }
  // The lists show the named values; their positions are the DCB's values.
  CString text;
  const int baud = m_cbBaud.GetCurSel();
  if (baud >= 0) {
    dcb.BaudRate = CDlgSerialPortDcbFlowCtl::indexToBaud(baud);
  } else {
    m_cbBaud.GetWindowText(text);
    AfxMessageBox(CString::Formatted(u"Unsupported baud:%s", text));
  }
  const int dataBits = m_cbDataBits.GetCurSel();
  if (dataBits >= 0) {
    dcb.ByteSize = static_cast<BYTE>(dataBits + 4);
  } else {
    m_cbDataBits.GetWindowText(text);
    AfxMessageBox(CString::Formatted(u"Unsupported Databits:%s", text));
  }
  const int parity = m_cbParity.GetCurSel();
  if (parity >= 0) {
    dcb.Parity = static_cast<BYTE>(parity);
  } else {
    m_cbParity.GetWindowText(text);
    AfxMessageBox(CString::Formatted(u"Unsupported parity:%s", text));
  }
  const int stopBits = m_cbStopBits.GetCurSel();
  if (stopBits >= 0) {
    dcb.StopBits = static_cast<BYTE>(stopBits);
  } else {
    m_cbStopBits.GetWindowText(text);
    AfxMessageBox(CString::Formatted(u"Unsupported stop bits:%s", text));
  }
  if (!m_pMegSP->setDCB(&dcb)) {
    m_strLog += "Set communication device DCB error \n";
    return false;
  }
  m_strLog += "Set communication device DCB ok \n";
  return true;
}

void CDlgSerialPortSetup4MegEeg::getDcbToLists() {
  DCB dcb{};
  if (!m_pMegSP || !m_pMegSP->getDCB(&dcb)) return;
  const int baud = CDlgSerialPortDcbFlowCtl::baudToIndex(dcb.BaudRate);
  if (baud >= 0)
    m_cbBaud.SetCurSel(baud);
  else
    m_strLog.AppendFormat(u"Cannot find matched BaudRate:%d error \n", static_cast<int>(dcb.BaudRate));
  if (dcb.Parity < 5)
    m_cbParity.SetCurSel(dcb.Parity);
  else
    m_strLog += "Cannot find matched parity:MeParity Not Match!? error \n";
  if (dcb.ByteSize >= 4 && dcb.ByteSize <= 8)
    m_cbDataBits.SetCurSel(dcb.ByteSize - 4);
  else
    m_strLog += "Cannot find matched byte size:DataBitSize Not Match!? error \n";
  if (dcb.StopBits < 3)
    m_cbStopBits.SetCurSel(dcb.StopBits);
  else
    m_strLog += "Cannot find matched byte size:DataBitSize Not Match!? error \n";
  UpdateData(FALSE);
}

void CDlgSerialPortSetup4MegEeg::openPort() {
  UpdateData(TRUE);
  if (!m_pMegSP) {
    if (AfxMessageBox(CString("Make a Com?"), MB_YESNO) == IDYES) {
      m_pMegSP = new CMegSerialPortqv();
      m_bOwnsPort = TRUE;
    }
    UpdateData(FALSE);
    return;
  }
  CString name;
  m_cbPortName.GetWindowText(name);
  if (m_pMegSP->openOlpRW(name, 1)) {
    updateControlStates();
    applyPortChoices();
    m_pMegSP->m_dwEvtWaitTime = m_eventWaitTime;
    m_pMegSP->setEvtMaskDefault();
    // The monitor waits on the port's event block, which nothing else makes.
    m_pMegSP->createOlEvt();
    m_pMegSP->monitPortEvtBegin();
    m_strLog.AppendFormat(u"Open serial port:%s successfully\n", name);
  } else {
    m_strLog.AppendFormat(u"Open serial port:%s error \n", name);
  }
  UpdateData(FALSE);
}

void CDlgSerialPortSetup4MegEeg::OnEnableParity() { UpdateData(TRUE); }

void CDlgSerialPortSetup4MegEeg::OnGetDcb() { getDcbToLists(); }

void CDlgSerialPortSetup4MegEeg::showDetail(UINT id) {
  switch (id) {
    case kState: m_pMegSP->showDlgModemState(nullptr, this, 1); return;
    case kTime: {
      CDlgSPtimeoutSet dlg(this);
      dlg.m_pMegSP = m_pMegSP;
      dlg.m_bMegSP = TRUE;
      dlg.DoModal();
      return;
    }
    case kEventMask: m_pMegSP->showDlgEventMask(nullptr, this, 1); return;
    case kEventLog: m_pMegSP->showDlgWaitEventLog(nullptr, this, 1); return;
    default: return;  // the flow control dialog is the second family's
  }
}

void CDlgSerialPortSetup4MegEeg::stopTimer() {
  if (m_timerId) KillTimer(m_timerId);
  m_timerId = 0;
}

void CDlgSerialPortSetup4MegEeg::takeTimerTexts(CString& log, CString& data) {
  m_pMegSP->updateComInfo();
  // Each text is taken under its own lock: what the monitor appends meanwhile stays for the next tick.
  log = m_pMegSP->m_strLogPending.take();
  data = m_pMegSP->m_strReceived.take();
}
