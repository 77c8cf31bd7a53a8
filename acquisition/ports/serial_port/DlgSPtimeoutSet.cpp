#include "acquisition/ports/serial_port/DlgSPtimeoutSet.h"

#include "afx/MessageBox.h"

namespace {

const afxui::DialogTemplateRegistration registerTimeoutSet({
    .id = CDlgSPtimeoutSet::IDD,
    .caption = "Serial port timeout setting dialog",
    .cx = 240, .cy = 150, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::Text, "Write total timeout multiplier", 7, 9, 120, 8},
        {3570, afxui::Control::Edit, "", 130, 7, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Write total timeout constant", 7, 25, 120, 8},
        {3571, afxui::Control::Edit, "", 130, 23, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Read total timeout multiplier", 7, 41, 120, 8},
        {3580, afxui::Control::Edit, "", 130, 39, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Read total timeout constant", 7, 57, 120, 8},
        {3581, afxui::Control::Edit, "", 130, 55, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Read interval timeout", 7, 73, 120, 8},
        {3582, afxui::Control::Edit, "", 130, 71, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Input buffer size", 7, 89, 120, 8},
        {3588, afxui::Control::Edit, "", 130, 87, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Output buffer size", 7, 105, 120, 8},
        {3587, afxui::Control::Edit, "", 130, 103, 50, 12, ES_AUTOHSCROLL},
        {3680, afxui::Control::PushButton, "Set ", 7, 129, 50, 14},
        {3682, afxui::Control::PushButton, "Update", 63, 129, 50, 14},
        {IDOK, afxui::Control::DefPushButton, "Ok", 127, 129, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 183, 129, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSPtimeoutSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgSPtimeoutSet, CDialog)
  ON_BN_CLICKED(kIdSet, &CDlgSPtimeoutSet::OnSet)
  ON_BN_CLICKED(kIdUpdate, &CDlgSPtimeoutSet::OnUpdate)
END_MESSAGE_MAP()

CDlgSPtimeoutSet::CDlgSPtimeoutSet(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgSPtimeoutSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdWriteMultiplier, m_writeMultiplier);
  DDX_Text(pDX, kIdWriteConstant, m_writeConstant);
  DDX_Text(pDX, kIdReadMultiplier, m_readMultiplier);
  DDX_Text(pDX, kIdReadConstant, m_readConstant);
  DDX_Text(pDX, kIdReadInterval, m_readInterval);
  DDX_Text(pDX, kIdInBuf, m_inBuf);
  DDX_Text(pDX, kIdOutBuf, m_outBuf);
}

bool CDlgSPtimeoutSet::checkPort() { return SerialDialogPort{m_pSP, m_pMegSP, m_bMegSP}.checkedOpen(); }

int CDlgSPtimeoutSet::showTimeouts() {
  if (!checkPort()) return 0;
  COMMTIMEOUTS t{};
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.call([&](auto& p) { return p.getComTimeOut(&t); })) return 0;
  m_readInterval = t.ReadIntervalTimeout;
  m_readConstant = t.ReadTotalTimeoutConstant;
  m_readMultiplier = t.ReadTotalTimeoutMultiplier;
  m_writeConstant = t.WriteTotalTimeoutConstant;
  m_writeMultiplier = t.WriteTotalTimeoutMultiplier;
  return 1;
}

int CDlgSPtimeoutSet::showBufferSizes() {
  if (!checkPort()) return 0;
  DWORD in = 0;
  DWORD out = 0;
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.call([&](auto& p) { return p.getSPbuff(in, out); })) {
    AfxMessageBox(CString("Get serial port buffer size error"));
    return 0;
  }
  m_inBuf = in;
  m_outBuf = out;
  return 1;
}

int CDlgSPtimeoutSet::applyTimeouts() {
  if (!checkPort()) return 0;
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = m_readInterval;
  t.ReadTotalTimeoutMultiplier = m_readMultiplier;
  t.ReadTotalTimeoutConstant = m_readConstant;
  t.WriteTotalTimeoutMultiplier = m_writeMultiplier;
  t.WriteTotalTimeoutConstant = m_writeConstant;
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.call([&](auto& p) { return p.setSPComTimeOuts(&t); })) {
    AfxMessageBox(CString("Set serial port time parameters error"));
    return 0;
  }
  return 1;
}

int CDlgSPtimeoutSet::applyBufferSizes() {
  if (!checkPort()) return 0;
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.call([&](auto& p) { return p.setSPBuff(m_inBuf, m_outBuf); })) {
    AfxMessageBox(CString("Set serial port buffer error"));
    return 0;
  }
  return 1;
}

void CDlgSPtimeoutSet::OnSet() {
  if (!UpdateData(TRUE)) return;
  applyTimeouts();
  applyBufferSizes();
}

void CDlgSPtimeoutSet::OnUpdate() {
  showTimeouts();
  showBufferSizes();
  UpdateData(FALSE);
}

void CDlgSPtimeoutSet::OnOK() {
  if (!UpdateData(TRUE)) return;
  applyBufferSizes();
  applyTimeouts();
  EndDialog(IDOK);
}

BOOL CDlgSPtimeoutSet::OnInitDialog() {
  CDialog::OnInitDialog();
  showTimeouts();
  showBufferSizes();
  UpdateData(FALSE);
  return TRUE;
}
