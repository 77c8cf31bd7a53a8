// The "MNE and sLORETA Settings" dialog: template, method list and lambda.
#include "source/scanning_solvers/meg_min_nml_mrm/DlgMneLoretSettings.h"

#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"

namespace {

using D = CDlgMneLoretSettings;

// Registers the template of a small settings dialog and passes its two choices, a method and a
// lambda, to the owner object. The method goes to the owner as soon as the list selection changes,
// while lambda is read from the edit box and handed over on OK. The owner pointer may be null, and
// then the controls still work but nothing is stored. Neither handler starts a build, so the
// values wait for the next one.
const afxui::DialogTemplateRegistration registerMneLoretSettings({
    .id = D::IDD,
    .caption = "MNE and sLORETA Settings",
    .cx = 140,
    .cy = 107,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_METHOD, afxui::Control::DropDownList, "", 14, 14, 112, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Lambda", 14, 42, 40, 8},
        {D::IDC_LAMBDA, afxui::Control::Edit, "", 60, 39, 66, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 14, 82, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 76, 82, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMneLoretSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgMneLoretSettings, CDialog)
  ON_CBN_SELCHANGE(CDlgMneLoretSettings::IDC_METHOD, &CDlgMneLoretSettings::OnMethodChanged)
END_MESSAGE_MAP()

CDlgMneLoretSettings::CDlgMneLoretSettings(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgMneLoretSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_METHOD, m_methodList);
  DDX_Text(pDX, IDC_LAMBDA, m_dLambda);
}

BOOL CDlgMneLoretSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_methodList.ResetContent();
  for (const char* name : {"MNE I", "MNE II", "dSPM", "sLORETA"}) m_methodList.AddString(CString(name));
  // The row number is stored unchanged as the owner's methodIndex, so the order of the names must
  // follow the method codes from kMneI to kSloreta.
  m_methodList.SetCurSel(m_pOwner != nullptr ? m_pOwner->methodIndex : 0);
  return TRUE;
}

void CDlgMneLoretSettings::OnMethodChanged() {
  const int selected = m_methodList.GetCurSel();
  if (m_pOwner != nullptr && selected != CB_ERR && m_methodList.GetCount() >= 2) m_pOwner->methodIndex = selected;
}

void CDlgMneLoretSettings::OnOK() {
  // Text that cannot be read as a number makes UpdateData fail; the dialog then stays open and the
  // owner keeps its old lambda.
  if (!UpdateData(TRUE)) return;
  // A lambda that is not positive is kept here; the next operator build refuses it and says so.
  if (m_pOwner != nullptr) m_pOwner->lambda = m_dLambda;
  CDialog::OnOK();
}
