// The "Inverse Settings" dialog: template, data exchange, loading and storing the settings.
#include "source/solver_core/meg/DlgInverseSettings.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"

namespace {

using C = CDlgInverseSettings;

const afxui::DialogTemplateRegistration registerInverseSettings({
    .id = C::IDD,
    .caption = "Inverse Settings",
    .cx = 328,
    .cy = 235,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::GroupBox, "Forward to Inverse Sourc-Sensor-Beam", 7, 7, 314, 112},
        {C::IDC_BEAM_ALL, afxui::Control::RadioButton, "All", 17, 21, 40, 10, WS_GROUP | WS_TABSTOP},
        {C::IDC_BEAM_LF_NORMAL, afxui::Control::RadioButton, "LF Normal", 62, 21, 50, 10},
        {C::IDC_BEAM_LF_NORM_VEC, afxui::Control::RadioButton, "LF Norm Vec", 117, 21, 55, 10},
        {C::IDC_BEAM_LF_VECTOR, afxui::Control::RadioButton, "LF Vector", 177, 21, 48, 10},
        {C::IDC_BEAM_LF_SVDW, afxui::Control::RadioButton, "LF SvdW", 230, 21, 45, 10},
        {C::IDC_BEAM_PROX, afxui::Control::RadioButton, "Prox", 280, 21, 35, 10},
        {IDC_STATIC, afxui::Control::Text, "Total Sensor ", 17, 43, 50, 8},
        {C::IDC_TOTAL_SNS, afxui::Control::Edit, "", 70, 40, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_GROUP},
        {IDC_STATIC, afxui::Control::Text, "Sensor Normal", 120, 43, 50, 8},
        {C::IDC_NORMAL_SNS, afxui::Control::Edit, "", 172, 40, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Sensor Vector", 222, 43, 50, 8},
        {C::IDC_VECTOR_SNS, afxui::Control::Edit, "", 274, 40, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Leadfields", 17, 67, 50, 8},
        {C::IDC_LEADFIELDS, afxui::Control::Edit, "", 70, 64, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Leadfield Act ID", 120, 67, 55, 8},
        {C::IDC_ACTIVE_LF, afxui::Control::Edit, "", 172, 64, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Key Sensor for Match", 120, 91, 75, 8},
        {C::IDC_KEY_SNS, afxui::Control::Edit, "", 200, 88, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::GroupBox, "Inverse  Model", 7, 124, 314, 44},
        {C::IDC_INVERSE_TYPE, afxui::Control::DropDownList, "", 17, 140, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_MATRIX_INVERSE, afxui::Control::PushButton, "Matrix Inverse", 120, 139, 70, 14, WS_TABSTOP},
        {C::IDC_SVD_SELECT, afxui::Control::PushButton, "SVD Select", 200, 139, 70, 14, WS_TABSTOP},
        {C::IDC_NORMALIZE, afxui::Control::CheckBox, "Normalize Leadfield (potential) for Inversing", 17, 178, 200, 10,
         BS_AUTOCHECKBOX | WS_TABSTOP},
        {C::IDC_UPDATE, afxui::Control::PushButton, "Update", 17, 210, 55, 14, WS_TABSTOP},
        {C::IDC_APPLY, afxui::Control::PushButton, "Apply", 90, 210, 55, 14, WS_TABSTOP},
        {C::IDC_TRANSFER, afxui::Control::PushButton, "Transfer...", 163, 210, 55, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 260, 210, 55, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgInverseSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgInverseSettings, CDialog)
  ON_EN_CHANGE(CDlgInverseSettings::IDC_TOTAL_SNS, &CDlgInverseSettings::OnReadControls)
  ON_EN_CHANGE(CDlgInverseSettings::IDC_KEY_SNS, &CDlgInverseSettings::OnReadControls)
  ON_EN_CHANGE(CDlgInverseSettings::IDC_NORMAL_SNS, &CDlgInverseSettings::OnSensorCountsChanged)
  ON_EN_CHANGE(CDlgInverseSettings::IDC_VECTOR_SNS, &CDlgInverseSettings::OnSensorCountsChanged)
  ON_EN_CHANGE(CDlgInverseSettings::IDC_ACTIVE_LF, &CDlgInverseSettings::OnActiveLfChanged)
  ON_CBN_SELCHANGE(CDlgInverseSettings::IDC_INVERSE_TYPE, &CDlgInverseSettings::OnTypeChanged)
  ON_BN_CLICKED(CDlgInverseSettings::IDC_MATRIX_INVERSE, &CDlgInverseSettings::OnMatrixInverse)
  ON_BN_CLICKED(CDlgInverseSettings::IDC_SVD_SELECT, &CDlgInverseSettings::OnSvdSelect)
  ON_BN_CLICKED(CDlgInverseSettings::IDC_UPDATE, &CDlgInverseSettings::OnUpdate)
  ON_BN_CLICKED(CDlgInverseSettings::IDC_APPLY, &CDlgInverseSettings::OnApply)
  ON_BN_CLICKED(CDlgInverseSettings::IDC_TRANSFER, &CDlgInverseSettings::OnTransfer)
END_MESSAGE_MAP()

CDlgInverseSettings::CDlgInverseSettings(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgInverseSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INVERSE_TYPE, m_typeList);
  DDX_Radio(pDX, IDC_BEAM_ALL, m_nBeamMode);
  DDX_Text(pDX, IDC_TOTAL_SNS, m_nTotalSns);
  DDX_Text(pDX, IDC_NORMAL_SNS, m_nNormalSns);
  DDX_Text(pDX, IDC_VECTOR_SNS, m_nVectorSns);
  DDX_Text(pDX, IDC_LEADFIELDS, m_nLeadFields);
  DDX_Text(pDX, IDC_ACTIVE_LF, m_nActiveLf);
  DDX_Check(pDX, IDC_NORMALIZE, m_bNormalize);
  DDX_Text(pDX, IDC_KEY_SNS, m_nKeySns);
}

BOOL CDlgInverseSettings::OnInitDialog() {
  // The first exchange fills the edit boxes one by one; their change handlers must not read the
  // boxes still empty back as user input.
  m_bWriting = true;
  CDialog::OnInitDialog();
  m_bWriting = false;
  m_typeList.ResetContent();
  for (const char* name : {"ILF", "SVD", "LUD", "QRD"}) m_typeList.AddString(CString(name));
  m_typeList.SetCurSel(1);
  return TRUE;
}

int CDlgInverseSettings::leadFieldsOfOwner() const {
  if (m_pOwner != nullptr && m_pOwner->m_pFwdData != nullptr) {
    return static_cast<int>(m_pOwner->m_pFwdData->getNumLf());
  }
  return 3;
}

void CDlgInverseSettings::writeBack() {
  m_bWriting = true;
  UpdateData(FALSE);
  m_bWriting = false;
}

void CDlgInverseSettings::OnReadControls() {
  if (!m_bWriting) UpdateData(TRUE);
}

void CDlgInverseSettings::OnSensorCountsChanged() {
  if (m_bWriting || !UpdateData(TRUE)) return;
  m_nLeadFields = leadFieldsOfOwner();
  m_nTotalSns = m_nNormalSns + m_nVectorSns * m_nLeadFields;
  writeBack();
}

void CDlgInverseSettings::OnActiveLfChanged() {
  if (m_bWriting || !UpdateData(TRUE)) return;
  if (m_nActiveLf < 0) m_nActiveLf = 0;
  // Valid indexes are 0 .. lead fields - 1.
  if (m_nLeadFields > 0 && m_nActiveLf >= m_nLeadFields) m_nActiveLf = m_nLeadFields - 1;
  writeBack();
}

void CDlgInverseSettings::OnTypeChanged() {
  const int selected = m_typeList.GetCurSel();
  if (m_pOwner == nullptr || m_bScanRunning || selected < 0 || m_typeList.GetCount() < 2) return;
  m_pOwner->m_nInvType = selected;
}

void CDlgInverseSettings::OnMatrixInverse() {
  if (m_pOwner != nullptr) m_pOwner->setupMtxInvs();
}

void CDlgInverseSettings::OnSvdSelect() {
  if (m_pOwner != nullptr) m_pOwner->setupSVD();
}

void CDlgInverseSettings::loadFromSettings() {
  if (m_pOwner != nullptr) {
    if (m_pOwner->m_pFwdData != nullptr) {
      m_bNormalize = m_pOwner->m_pFwdData->rmsNormalised != 0 ? TRUE : FALSE;
      m_nLeadFields = static_cast<int>(m_pOwner->m_pFwdData->getNumLf());
    }
    const int type = m_pOwner->m_nInvType;
    m_typeList.SetCurSel(type >= 0 && type <= 3 ? type : -1);
    if (const CMDataTimeInverseqv* data = m_pOwner->m_pInvData) {
      m_nBeamMode = data->m_nBeamMode;
      m_nTotalSns = data->m_nTotalSns;
      m_nNormalSns = data->m_nNormalSns;
      m_nVectorSns = data->m_nVectorSns;
      m_nActiveLf = static_cast<int>(data->m_nActLf);
      m_nKeySns = static_cast<int>(data->m_nKeySns);
    }
    m_nTotalSns = m_nNormalSns + m_nVectorSns * m_nLeadFields;
  }
  writeBack();
}

void CDlgInverseSettings::storeToSettings() {
  if (!UpdateData(TRUE) || m_pOwner == nullptr || m_bScanRunning) return;
  if (m_pOwner->m_pFwdData != nullptr) m_pOwner->m_pFwdData->rmsNormalised = m_bNormalize ? 1 : 0;
  if (CMDataTimeInverseqv* data = m_pOwner->m_pInvData) {
    data->m_nBeamMode = m_nBeamMode;
    data->m_nNormalSns = m_nNormalSns;
    data->m_nVectorSns = m_nVectorSns;
    data->m_nTotalSns = m_nTotalSns;
    data->m_nActLf = m_nActiveLf;
    data->m_nKeySns = m_nKeySns;
  }
}

void CDlgInverseSettings::setScanRunning(bool running) {
  m_bScanRunning = running;
  for (int id : {IDC_APPLY, IDC_TRANSFER, IDC_INVERSE_TYPE, IDC_MATRIX_INVERSE, IDC_SVD_SELECT}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(running ? FALSE : TRUE);
  }
}

void CDlgInverseSettings::OnUpdate() {
  if (!UpdateData(TRUE)) return;
  loadFromSettings();
}

void CDlgInverseSettings::OnApply() { storeToSettings(); }

void CDlgInverseSettings::OnTransfer() {
  CWaitCursor wait;
  storeToSettings();
}

void CDlgInverseSettings::OnOK() {
  storeToSettings();
  EndDialog(IDOK);
}
