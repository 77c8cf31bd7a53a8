// The radiator matcher's settings dialog.
#include "source/scan_pipelines/meg_basic_process_radiator/DlgSrcRadSettings.h"

#include "source/scan_pipelines/meg_basic_process_radiator/SrcRadSnsAmpMatch.h"

namespace {

using D = CDlgSrcRadSettings;

// Registers the dialog's template and carries its controls' values to the matcher that m_pMatch
// points to. A list choice is written to the matcher at once, while the remove-mean flag goes
// through m_bRemoveMean and reaches the matcher on OK. Without a matcher the handlers change
// nothing outside the dialog. OK and Cancel both hide the window.
const afxui::DialogTemplateRegistration registerSrcRadSettings({
    .id = D::IDD,
    .caption = "Setup  Parameters for CAI",
    .cx = 143,
    .cy = 111,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_KIND_LIST, afxui::Control::DropDownList, "", 14, 15, 66, 90,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {D::IDC_SECOND_LIST, afxui::Control::DropDownList, "", 15, 40, 66, 60,
         CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {D::IDC_REMOVE_MEAN, afxui::Control::CheckBox, "Remove Mean for SA Cov", 14, 65, 100, 10,
         BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 90, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 86, 90, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcRadSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcRadSettings, CDialogEx)
  ON_CBN_SELCHANGE(CDlgSrcRadSettings::IDC_KIND_LIST, &CDlgSrcRadSettings::OnKindChanged)
  ON_CBN_SELCHANGE(CDlgSrcRadSettings::IDC_SECOND_LIST, &CDlgSrcRadSettings::OnSecondChanged)
  ON_BN_CLICKED(CDlgSrcRadSettings::IDC_REMOVE_MEAN, &CDlgSrcRadSettings::OnRemoveMeanClicked)
END_MESSAGE_MAP()

CDlgSrcRadSettings::CDlgSrcRadSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSrcRadSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KIND_LIST, m_kindList);
  DDX_Control(pDX, IDC_SECOND_LIST, m_secondList);
  DDX_Check(pDX, IDC_REMOVE_MEAN, m_bRemoveMean);
}

BOOL CDlgSrcRadSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The base call has run DoDataExchange, which attaches both lists to their controls; before it
  // neither list can be filled.
  m_kindList.ResetContent();
  m_kindList.AddString(CString("PM Type BST"));
  // The list index is the match kind itself: entry 0 is the BST type and "PM Type 3" sits at index
  // 3. The order of the AddString calls, in a list without CBS_SORT, keeps this true.
  for (int i = 1; i <= 9; ++i) {
    CString name;
    name.Format("PM Type %d", i);
    m_kindList.AddString(name);
  }
  m_kindList.SetCurSel(0);
  if (m_pMatch != nullptr) m_kindList.SetCurSel(m_pMatch->m_nMatchKind);
  m_secondList.ResetContent();
  if (m_pMatch != nullptr) m_secondList.SetCurSel(static_cast<int>(m_pMatch->m_nSecondSel));
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSrcRadSettings::OnKindChanged() {
  const int i = m_kindList.GetCurSel();
  // GetCurSel gives CB_ERR, which is -1, when nothing is selected; i >= 0 keeps that out of the
  // matcher.
  if (m_pMatch != nullptr && i >= 0 && m_kindList.GetCount() >= 2) m_pMatch->m_nMatchKind = i;
}

void CDlgSrcRadSettings::OnSecondChanged() {
  const int i = m_secondList.GetCurSel();
  if (m_pMatch != nullptr && i >= 0 && m_secondList.GetCount() >= 2) m_pMatch->m_nSecondSel = i;
}

void CDlgSrcRadSettings::OnRemoveMeanClicked() { UpdateData(TRUE); }

void CDlgSrcRadSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pMatch != nullptr) m_pMatch->m_bRemoveMean = m_bRemoveMean ? 1 : 0;
  // The base handler would call EndDialog, which is meant for modal dialogs; hiding keeps the
  // modeless window for the next showing.
  ShowWindow(SW_HIDE);
}

void CDlgSrcRadSettings::OnCancel() { ShowWindow(SW_HIDE); }
