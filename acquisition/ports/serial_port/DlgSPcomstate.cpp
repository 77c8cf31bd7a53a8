#include "acquisition/ports/serial_port/DlgSPcomstate.h"

#include "afx/MessageBox.h"

namespace {

const afxui::DialogTemplateRegistration registerComState({
    .id = CDlgSPcomstate::IDD,
    .caption = "Serial port COMSTATE and Modem status information dialog",
    .cx = 300, .cy = 200, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {3633, afxui::Control::CheckBox, "Tx waiting for CTS (fCtsHold)", 7, 7, 140, 10},
        {3631, afxui::Control::CheckBox, "Tx waiting for DSR (fDsrHold)", 7, 19, 140, 10},
        {3623, afxui::Control::CheckBox, "Tx waiting for RLSD (fRlsdHold)", 7, 31, 140, 10},
        {3617, afxui::Control::CheckBox, "XOFF char received, Tx waiting", 7, 43, 140, 10},
        {3616, afxui::Control::CheckBox, "XOFF char sent, Tx waiting", 7, 55, 140, 10},
        {3629, afxui::Control::CheckBox, "EOF character sent", 7, 67, 140, 10},
        {3618, afxui::Control::CheckBox, "Character waiting for Tx", 7, 79, 140, 10},
        {3632, afxui::Control::CheckBox, "Clear-to-send (CTS) signal is on", 153, 7, 140, 10},
        {3630, afxui::Control::CheckBox, "Data-set-ready (DSR ) signal is on", 153, 19, 140, 10},
        {3624, afxui::Control::CheckBox, "Ring indicator is on", 153, 31, 140, 10},
        {3622, afxui::Control::CheckBox, "Receive-line-signal-detect (RLSD) signal is on", 153, 43, 140, 10},
        {IDC_STATIC, afxui::Control::Text, "Bytes in input queue", 153, 60, 80, 8},
        {3585, afxui::Control::Edit, "", 235, 58, 58, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Bytes in output queue", 153, 76, 80, 8},
        {3583, afxui::Control::Edit, "", 235, 74, 58, 12, ES_AUTOHSCROLL},
        {3544, afxui::Control::RichEdit, "", 7, 95, 286, 80, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
        {IDCANCEL, afxui::Control::PushButton, "Exit", 243, 180, 50, 14},
    }});

// The status boxes, COMSTAT bit 0 first, and the modem boxes with their status bits.
constexpr int kStatusIds[7] = {3633, 3631, 3623, 3617, 3616, 3629, 3618};
constexpr int kModemIds[4] = {3632, 3630, 3624, 3622};
constexpr DWORD kModemBits[4] = {MS_CTS_ON, MS_DSR_ON, MS_RING_ON, MS_RLSD_ON};

struct ErrorLine {
  DWORD bit;
  const char* text;
};
constexpr ErrorLine kErrorLines[] = {
    {0x1, "Receive Queue overflow \n"},   {0x2, "Receive Overrun Error \n"},
    {0x4, " Receive Parity Error \n"},    {0x8, " Receive Framing error \n"},
    {0x10, " Break Detected \n"},         {0x100, " TX Queue is full\n"},
    {0x200, " LPTx Timeout \n"},          {0x400, " LPTx I/O Error\n"},
    {0x800, " LPTx Device not selected \n"}, {0x1000, " LPTx Out-Of-Paper \n"},
    {0x8000, " Requested mode unsupported \n"},
};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSPcomstate, CDialog)

BEGIN_MESSAGE_MAP(CDlgSPcomstate, CDialog)
END_MESSAGE_MAP()

CDlgSPcomstate::CDlgSPcomstate(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgSPcomstate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 7; ++i) DDX_Check(pDX, kStatusIds[i], m_status[i]);
  for (int i = 0; i < 4; ++i) DDX_Check(pDX, kModemIds[i], m_modem[i]);
  DDX_Text(pDX, kIdInQue, m_dwInQue);
  DDX_Text(pDX, kIdOutQue, m_dwOutQue);
  DDX_Text(pDX, kIdErrors, m_strErr);
}

bool CDlgSPcomstate::checkPort() { return SerialDialogPort{m_pSP, m_pMegSP, m_bMegSP}.checkedOpen(); }

int CDlgSPcomstate::showComStat() {
  if (!checkPort()) return 0;
  COMSTAT stat{};
  DWORD errors = 0;
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.call([&](auto& p) { return p.getComStat(&stat, &errors); })) {
    AfxMessageBox(CString("Get communication port stat error"));
    return 0;
  }
  const DWORD bits[7] = {stat.fCtsHold, stat.fDsrHold, stat.fRlsdHold, stat.fXoffHold,
                         stat.fXoffSent, stat.fEof, stat.fTxim};
  for (int i = 0; i < 7; ++i) m_status[i] = bits[i] ? 1 : 0;
  m_dwInQue = stat.cbInQue;
  m_dwOutQue = stat.cbOutQue;
  for (const ErrorLine& line : kErrorLines)
    if (errors & line.bit) m_strErr += line.text;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgSPcomstate::showModemStatus() {
  if (!checkPort()) return 0;
  DWORD status = 0;
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.call([&](auto& p) { return p.getModemStat(&status); })) {
    AfxMessageBox(CString("get modem status error"));
    return 0;
  }
  for (int i = 0; i < 4; ++i) m_modem[i] = (status & kModemBits[i]) ? 1 : 0;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgSPcomstate::refreshStatus() {
  // Both steps run: a failed status read does not keep the modem lines from being shown.
  const int stat = showComStat();
  const int modem = showModemStatus();
  const int ok = stat && modem;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return ok ? 1 : 0;
}

BOOL CDlgSPcomstate::OnInitDialog() {
  CDialog::OnInitDialog();
  showModemStatus();
  showComStat();
  UpdateData(FALSE);
  return TRUE;
}
