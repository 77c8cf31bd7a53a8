/*
 * Shows a port's COMMPROP as text in a read-only box, keeping both the text and the structure in
 * public members that can be filled before the dialog opens. Opening it and the check button
 * append a report of the held structure, while the get button takes structure and text afresh from
 * the port.
 */
#include "acquisition/ports/serial_port/DlgCommPropt.h"

namespace {

const afxui::DialogTemplateRegistration registerCommPropt({
    .id = CDlgCommPropt::IDD,
    .caption = "Communication property",
    .cx = 260, .cy = 220, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {3538, afxui::Control::RichEdit, "", 7, 7, 246, 186, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
        {3649, afxui::Control::PushButton, "GetCommProp", 7, 199, 60, 14},
        {3650, afxui::Control::PushButton, "Check CommProp", 73, 199, 60, 14},
        {IDOK, afxui::Control::DefPushButton, "OK", 203, 199, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCommPropt, CDialog)

BEGIN_MESSAGE_MAP(CDlgCommPropt, CDialog)
  ON_BN_CLICKED(kIdGetCommProp, &CDlgCommPropt::OnGetCommProp)
  ON_BN_CLICKED(kIdCheckCommProp, &CDlgCommPropt::OnCheckCommProp)
END_MESSAGE_MAP()

CDlgCommPropt::CDlgCommPropt(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgCommPropt::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdText, m_strText);
}

void CDlgCommPropt::formatCommProp2Text() { m_strText += CMegSerialPort01Info::commPropWordedReport(m_commProp); }

BOOL CDlgCommPropt::OnInitDialog() {
  CDialog::OnInitDialog();
  formatCommProp2Text();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgCommPropt::OnGetCommProp() {
  // With no port set the box keeps its text, and the check button still reports on the held
  // structure.
  if (!m_pMegSP) return;
  UpdateData(TRUE);
  m_pMegSP->traceCommProp(0);
  m_commProp = m_pMegSP->m_commProp;
  // Assignment, not appending: reports added by earlier checks are dropped here.
  m_strText = m_pMegSP->m_strProperties;
  UpdateData(FALSE);
}

void CDlgCommPropt::OnCheckCommProp() {
  UpdateData(TRUE);
  // Each click adds one more report after the existing text, so two clicks leave two.
  formatCommProp2Text();
  UpdateData(FALSE);
}
