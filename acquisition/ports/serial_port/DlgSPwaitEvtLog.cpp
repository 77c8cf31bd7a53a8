#include "acquisition/ports/serial_port/DlgSPwaitEvtLog.h"

namespace {

const afxui::DialogTemplateRegistration registerWaitEvtLog({
    .id = CDlgSPwaitEvtLog::IDD,
    .caption = "Waited event log from the serial port",
    .cx = 260, .cy = 180, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {3543, afxui::Control::RichEdit, "", 7, 7, 246, 146, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
        {3684, afxui::Control::PushButton, "Clean log", 7, 159, 50, 14},
        {IDCANCEL, afxui::Control::DefPushButton, "Ok", 203, 159, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSPwaitEvtLog, CDialog)

BEGIN_MESSAGE_MAP(CDlgSPwaitEvtLog, CDialog)
  ON_BN_CLICKED(kIdCleanLog, &CDlgSPwaitEvtLog::OnCleanLog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgSPwaitEvtLog::CDlgSPwaitEvtLog(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgSPwaitEvtLog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdLog, m_strLog);
}

BOOL CDlgSPwaitEvtLog::OnInitDialog() {
  CDialog::OnInitDialog();
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (port.present()) port.call([](auto& p) {
    // The first family's monitor waits on an event block that only its starters make.
    if constexpr (requires { p.createOlEvt(); }) p.createOlEvt();
    return p.monitPortEvtBegin();
  });
  SetTimer(kTimerId, kTimerMs);
  return TRUE;
}

void CDlgSPwaitEvtLog::OnTimer(UINT_PTR id) {
  if (id != kTimerId) {
    CDialog::OnTimer(id);
    return;
  }
  // The monitor thread appends under the port's lock; taking the text empties it at once.
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.open()) return;
  const CString text = port.takeEventText();
  if (text.IsEmpty()) return;
  m_strLog += text;
  UpdateData(FALSE);
}

void CDlgSPwaitEvtLog::OnCleanLog() {
  m_strLog.Empty();
  UpdateData(FALSE);
}

void CDlgSPwaitEvtLog::OnCancel() {
  m_pSP = nullptr;
  CDialog::OnCancel();
}
