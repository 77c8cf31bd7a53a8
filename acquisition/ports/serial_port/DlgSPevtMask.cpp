#include "acquisition/ports/serial_port/DlgSPevtMask.h"

#include "afx/MessageBox.h"

namespace {

const afxui::DialogTemplateRegistration registerEvtMask({
    .id = CDlgSPevtMask::IDD,
    .caption = "Serial port event mask setting dialog",
    .cx = 300, .cy = 200, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {3614, afxui::Control::CheckBox, "Input buffer received a char", 7, 7, 286, 10},
        {3608, afxui::Control::CheckBox, "Input buffer received a event char", 7, 19, 286, 10},
        {3602, afxui::Control::CheckBox, "Transmit buffer empty(last character in the output buffer was sent)", 7, 31, 286, 10},
        {3613, afxui::Control::CheckBox, "CTS changes", 7, 43, 286, 10},
        {3612, afxui::Control::CheckBox, "DSR changes", 7, 55, 286, 10},
        {3604, afxui::Control::CheckBox, "RLSD(CD) changes", 7, 67, 286, 10},
        {3615, afxui::Control::CheckBox, "Break in input detected", 7, 79, 286, 10},
        {3611, afxui::Control::CheckBox, "Line-status error occured (CE_FRAME, CE_OVERRUN, and CE_RXPARITY)", 7, 91, 286, 10},
        {3605, afxui::Control::CheckBox, "Ring indicator detected", 7, 103, 286, 10},
        {3606, afxui::Control::CheckBox, "A printer error occured", 7, 115, 286, 10},
        {3607, afxui::Control::CheckBox, "receive buffer is 80 percent full", 7, 127, 286, 10},
        {3610, afxui::Control::CheckBox, "An event of the first provider-specific type occured", 7, 139, 286, 10},
        {3609, afxui::Control::CheckBox, "An event of the second provider-specific type occured", 7, 151, 286, 10},
        {3681, afxui::Control::PushButton, "Set  mask", 7, 179, 60, 14},
        {3683, afxui::Control::PushButton, "View event", 75, 179, 60, 14},
        {IDCANCEL, afxui::Control::PushButton, "Exit", 243, 179, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSPevtMask, CDialog)

BEGIN_MESSAGE_MAP(CDlgSPevtMask, CDialog)
  ON_BN_CLICKED(kIdSetMask, &CDlgSPevtMask::OnSetMask)
  ON_BN_CLICKED(kIdViewEvent, &CDlgSPevtMask::OnViewEvent)
END_MESSAGE_MAP()

CDlgSPevtMask::CDlgSPevtMask(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgSPevtMask::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < kBits; ++i) DDX_Check(pDX, kBoxIds[i], m_box[i]);
}

DWORD CDlgSPevtMask::checkedMask() const {
  DWORD mask = 0;
  for (int i = 0; i < kBits; ++i)
    if (m_box[i]) mask |= DWORD{1} << i;
  return mask;
}

int CDlgSPevtMask::showEventMask() {
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.open()) return 0;
  DWORD mask = 0;
  if (!port.call([&](auto& p) { return p.getEvtMask(&mask); })) return 0;
  for (int i = 0; i < kBits; ++i) m_box[i] = (mask >> i) & 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgSPevtMask::applyEventMask() {
  const SerialDialogPort port{m_pSP, m_pMegSP, m_bMegSP};
  if (!port.open()) return 0;
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  const DWORD mask = checkedMask();
  if (!port.call([&](auto& p) { return p.setSPEvtMask(mask); })) {
    AfxMessageBox(CString("Set port event mask error"));
    return 0;
  }
  return 1;
}

void CDlgSPevtMask::OnSetMask() { applyEventMask(); }
void CDlgSPevtMask::OnViewEvent() { showEventMask(); }

BOOL CDlgSPevtMask::OnInitDialog() {
  CDialog::OnInitDialog();
  showEventMask();
  return TRUE;
}
