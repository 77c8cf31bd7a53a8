// The "SVD Settings" dialog: its template, data exchange and the Apply and Update buttons.
#include "dsp/algebra/DlgSvdSettings.h"

#include "dsp/algebra/FaceSVD.h"

namespace {

const afxui::DialogTemplateRegistration registerSvdSettings({
    .id = CDlgSvdSettings::IDD,
    .caption = "SVD Settings",
    .cx = 307,
    .cy = 121,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {CDlgSvdSettings::IDC_SVD_TYPE_I, afxui::Control::RadioButton, "Type I", 17, 41, 37, 10, WS_GROUP | WS_TABSTOP},
        {CDlgSvdSettings::IDC_SVD_TYPE_II, afxui::Control::RadioButton, "Type II", 83, 41, 39, 10},
        {CDlgSvdSettings::IDC_SVD_TYPE_III, afxui::Control::RadioButton, "Type III", 151, 41, 42, 10},
        {CDlgSvdSettings::IDC_SVD_TYPE_IV, afxui::Control::RadioButton, "Type IV", 222, 41, 41, 10},
        {CDlgSvdSettings::IDC_SVD_UPDATE, afxui::Control::PushButton, "Update", 36, 95, 50, 14, WS_GROUP | WS_TABSTOP},
        {CDlgSvdSettings::IDC_SVD_APPLY, afxui::Control::PushButton, "Apply", 99, 95, 50, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 173, 95, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 235, 95, 50, 14, WS_TABSTOP},
        {IDC_STATIC, afxui::Control::GroupBox, "SVD Type", 7, 20, 293, 59},
        {CDlgSvdSettings::IDC_SVD_TRUNCATION, afxui::Control::Edit, "", 17, 57, 62, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Truncting Single Value", 84, 60, 90, 8},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSvdSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSvdSettings, CDialogEx)
  ON_BN_CLICKED(CDlgSvdSettings::IDC_SVD_APPLY, &CDlgSvdSettings::OnBnClickedApply)
  ON_BN_CLICKED(CDlgSvdSettings::IDC_SVD_UPDATE, &CDlgSvdSettings::OnBnClickedUpdate)
  ON_BN_CLICKED(CDlgSvdSettings::IDC_SVD_TYPE_I, &CDlgSvdSettings::OnReadControls)
  ON_EN_CHANGE(CDlgSvdSettings::IDC_SVD_TRUNCATION, &CDlgSvdSettings::OnReadControls)
END_MESSAGE_MAP()

CDlgSvdSettings::CDlgSvdSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSvdSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_SVD_TYPE_I, m_nRadio);
  DDX_Text(pDX, IDC_SVD_TRUNCATION, m_truncation);
}

BOOL CDlgSvdSettings::OnInitDialog() {
  loadFromOwner();
  CDialogEx::OnInitDialog();
  return TRUE;
}

void CDlgSvdSettings::loadFromOwner() {
  if (m_pOwner == nullptr) return;
  m_nRadio = m_pOwner->m_nSvdType;
  m_truncation = m_pOwner->m_truncation;
}

void CDlgSvdSettings::storeInOwner() {
  if (m_pOwner == nullptr) return;
  m_pOwner->m_nSvdType = m_nRadio;
  m_pOwner->m_truncation = m_truncation;
}

// A text that is not a number gets the framework's prompt; the values read before it, and the
// last valid threshold, are stored all the same.
void CDlgSvdSettings::OnBnClickedApply() {
  UpdateData(TRUE);
  storeInOwner();
}

// The owner's values replace whatever the controls hold, text that is not a number included.
void CDlgSvdSettings::OnBnClickedUpdate() {
  UpdateData(TRUE);
  loadFromOwner();
  UpdateData(FALSE);
}

void CDlgSvdSettings::OnReadControls() { UpdateData(TRUE); }

void CDlgSvdSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  storeInOwner();
  EndDialog(IDOK);
}
