// The "Covariance Settings" dialog: its template, data exchange and buttons.
#include "dsp/algebra/DlgCovarianceSettings.h"

#include "dsp/algebra/Covariance.h"

namespace {

using D = CDlgCovarianceSettings;

const afxui::DialogTemplateRegistration registerCovarianceSettings({
    .id = D::IDD,
    .caption = "Covariance Settings",
    .cx = 382,
    .cy = 111,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::GroupBox, "Covariance Type", 7, 19, 368, 50},
        {D::IDC_COV_TYPE_I, afxui::Control::RadioButton, "Type I", 17, 32, 37, 10, WS_GROUP | WS_TABSTOP},
        {D::IDC_COV_TYPE_II, afxui::Control::RadioButton, "Type II", 83, 32, 39, 10},
        {D::IDC_COV_TYPE_III, afxui::Control::RadioButton, "Type III", 151, 32, 42, 10},
        {D::IDC_COV_TYPE_IV, afxui::Control::RadioButton, "Type IV", 222, 32, 41, 10},
        {D::IDC_COV_TYPE_V, afxui::Control::RadioButton, "Type V", 292, 32, 38, 10},
        {D::IDC_COV_REMOVE_MEAN, afxui::Control::CheckBox, "Remove Mean", 19, 50, 71, 10, WS_GROUP | WS_TABSTOP},
        {D::IDC_COV_KERNEL_SIZE, afxui::Control::Edit, "", 149, 49, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Kernel Size", 195, 52, 36, 8},
        {D::IDC_COV_TEST, afxui::Control::PushButton, "Test Cova...", 235, 50, 50, 14, WS_TABSTOP},
        {D::IDC_COV_UPDATE, afxui::Control::PushButton, "Update", 36, 90, 50, 14, WS_TABSTOP},
        {D::IDC_COV_APPLY, afxui::Control::PushButton, "Apply", 99, 90, 50, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 173, 90, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 235, 90, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCovarianceSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgCovarianceSettings, CDialogEx)
  ON_BN_CLICKED(CDlgCovarianceSettings::IDC_COV_TEST, &CDlgCovarianceSettings::OnBnClickedTest)
  ON_BN_CLICKED(CDlgCovarianceSettings::IDC_COV_APPLY, &CDlgCovarianceSettings::OnBnClickedApply)
  ON_BN_CLICKED(CDlgCovarianceSettings::IDC_COV_UPDATE, &CDlgCovarianceSettings::OnBnClickedUpdate)
  ON_BN_CLICKED(CDlgCovarianceSettings::IDC_COV_TYPE_I, &CDlgCovarianceSettings::OnReadControls)
END_MESSAGE_MAP()

CDlgCovarianceSettings::CDlgCovarianceSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgCovarianceSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_COV_REMOVE_MEAN, m_bRemoveMean);
  DDX_Radio(pDX, IDC_COV_TYPE_I, m_nRadio);
}

BOOL CDlgCovarianceSettings::OnInitDialog() {
  loadFromObject();
  CDialogEx::OnInitDialog();
  return TRUE;
}

void CDlgCovarianceSettings::loadFromObject() {
  if (m_pCovariance == nullptr) return;
  m_nRadio = m_pCovariance->m_nMethod;
  m_bRemoveMean = m_pCovariance->m_nRemoveMean;
}

void CDlgCovarianceSettings::storeInObject() {
  if (m_pCovariance == nullptr) return;
  m_pCovariance->m_nMethod = m_nRadio;
  m_pCovariance->m_nRemoveMean = m_bRemoveMean;
}

void CDlgCovarianceSettings::OnBnClickedTest() {
  if (m_pCovariance != nullptr) m_pCovariance->xtestCovariance();
}

void CDlgCovarianceSettings::OnBnClickedApply() {
  if (!UpdateData(TRUE)) return;
  storeInObject();
}

void CDlgCovarianceSettings::OnBnClickedUpdate() {
  if (!UpdateData(TRUE)) return;
  loadFromObject();
  UpdateData(FALSE);
}

void CDlgCovarianceSettings::OnReadControls() { UpdateData(TRUE); }

void CDlgCovarianceSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  storeInObject();
  EndDialog(IDOK);
}
