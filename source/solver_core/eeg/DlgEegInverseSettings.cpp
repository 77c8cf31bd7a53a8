// The "EEG or ECoG Inverse Settings" dialog: template, data exchange, loading and storing.
#include "source/solver_core/eeg/DlgEegInverseSettings.h"

#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg/EInverseqv.h"

#include <algorithm>

namespace {

using C = CDlgEegInverseSettings;

const afxui::DialogTemplateRegistration registerEegInverseSettings({
    .id = C::IDD,
    .caption = "EEG or ECoG Inverse Settings",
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

IMPLEMENT_DYNAMIC(CDlgEegInverseSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgEegInverseSettings, CDialogEx)
  ON_EN_CHANGE(CDlgEegInverseSettings::IDC_NORMAL_SNS, &CDlgEegInverseSettings::OnSensorCountsChanged)
  ON_EN_CHANGE(CDlgEegInverseSettings::IDC_VECTOR_SNS, &CDlgEegInverseSettings::OnSensorCountsChanged)
  ON_CBN_SELCHANGE(CDlgEegInverseSettings::IDC_INVERSE_TYPE, &CDlgEegInverseSettings::OnTypeChanged)
  ON_BN_CLICKED(CDlgEegInverseSettings::IDC_MATRIX_INVERSE, &CDlgEegInverseSettings::OnMatrixInverse)
  ON_BN_CLICKED(CDlgEegInverseSettings::IDC_SVD_SELECT, &CDlgEegInverseSettings::OnSvdSelect)
  ON_BN_CLICKED(CDlgEegInverseSettings::IDC_UPDATE, &CDlgEegInverseSettings::OnUpdate)
  ON_BN_CLICKED(CDlgEegInverseSettings::IDC_APPLY, &CDlgEegInverseSettings::OnApply)
  ON_BN_CLICKED(CDlgEegInverseSettings::IDC_TRANSFER, &CDlgEegInverseSettings::OnTransfer)
END_MESSAGE_MAP()

CDlgEegInverseSettings::CDlgEegInverseSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgEegInverseSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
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

BOOL CDlgEegInverseSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_typeList.ResetContent();
  for (const char* name : {"ILF", "SVD", "LUD", "QRD"}) m_typeList.AddString(CString(name));
  const int type = m_pOwner != nullptr ? m_pOwner->m_nInvType : 1;
  m_typeList.SetCurSel(type >= 0 && type <= 3 ? type : 1);
  return TRUE;
}

int CDlgEegInverseSettings::electrodesOfOwner() const {
  if (m_pOwner == nullptr || m_pOwner->m_pFwdData == nullptr) return kDefaultElectrodes;
  const int n = static_cast<int>(m_pOwner->m_pFwdData->getNumSns());
  return n > 0 ? n : kDefaultElectrodes;
}

void CDlgEegInverseSettings::clampCounts(int available) {
  if (m_nNormalSns > available) m_nNormalSns = available;
  if (m_nNormalSns + m_nVectorSns > available) m_nVectorSns = available - m_nNormalSns;
  m_nTotalSns = m_nNormalSns + m_nVectorSns * m_nLeadFields;
}

void CDlgEegInverseSettings::writeBack() {
  m_bWriting = true;
  UpdateData(FALSE);
  m_bWriting = false;
}

void CDlgEegInverseSettings::OnSensorCountsChanged() {
  if (m_bWriting || !UpdateData(TRUE)) return;
  m_nLeadFields = m_pOwner != nullptr && m_pOwner->m_pFwdData != nullptr
                      ? static_cast<int>(m_pOwner->m_pFwdData->getNumLf())
                      : 3;
  m_nTotalSns = m_nLeadFields * m_nVectorSns + m_nNormalSns;
  writeBack();
}

void CDlgEegInverseSettings::OnTypeChanged() {
  const int selected = m_typeList.GetCurSel();
  if (m_pOwner == nullptr || m_bScanRunning || selected < 0 || m_typeList.GetCount() < 2) return;
  m_pOwner->m_nInvType = selected;
}

void CDlgEegInverseSettings::OnMatrixInverse() {
  if (m_pOwner != nullptr) m_pOwner->setupMtxInvs();
}

void CDlgEegInverseSettings::OnSvdSelect() {
  if (m_pOwner != nullptr) m_pOwner->setupSVD();
}

void CDlgEegInverseSettings::loadFromSettings() {
  if (m_pOwner == nullptr) {
    writeBack();
    return;
  }
  if (CMeDataForwardqv* fwd = m_pOwner->m_pFwdData) {
    m_bNormalize = fwd->rmsNormalised != 0 ? TRUE : FALSE;
    m_nLeadFields = static_cast<int>(fwd->getNumLf());
  }
  const int available = electrodesOfOwner();
  const int type = m_pOwner->m_nInvType;
  m_typeList.SetCurSel(type >= 0 && type <= 3 ? type : -1);
  if (const CEDataTimeInverseqv* data = m_pOwner->m_pInvData) {
    m_nBeamMode = data->m_nBeamMode;
    m_nNormalSns = data->m_nNormalSns;
    m_nVectorSns = data->m_nVectorSns;
    m_nActiveLf = static_cast<int>(data->m_nActLf);
    clampCounts(available);
    m_nKeySns = static_cast<int>(std::min<int64_t>(m_nTotalSns, data->m_nKeySns));
  }
  writeBack();
}

void CDlgEegInverseSettings::storeToSettings() {
  if (!UpdateData(TRUE) || m_pOwner == nullptr || m_bScanRunning) return;
  if (CMeDataForwardqv* fwd = m_pOwner->m_pFwdData) fwd->rmsNormalised = m_bNormalize ? 1 : 0;
  const int available = electrodesOfOwner();
  CEDataTimeInverseqv* data = m_pOwner->m_pInvData;
  if (data == nullptr) return;
  clampCounts(available);
  data->m_nBeamMode = m_nBeamMode;
  data->m_nNormalSns = m_nNormalSns;
  data->m_nVectorSns = m_nVectorSns;
  data->m_nTotalSns = m_nTotalSns;
  data->m_nActLf = m_nActiveLf;
  if (m_nKeySns > m_nTotalSns) m_nKeySns = m_nTotalSns;
  data->m_nKeySns = m_nKeySns;
  writeBack();
}

void CDlgEegInverseSettings::setScanRunning(bool running) {
  m_bScanRunning = running;
  for (int id : {IDC_APPLY, IDC_TRANSFER, IDC_INVERSE_TYPE, IDC_MATRIX_INVERSE, IDC_SVD_SELECT}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(running ? FALSE : TRUE);
  }
}

void CDlgEegInverseSettings::OnUpdate() {
  if (!UpdateData(TRUE)) return;
  loadFromSettings();
}

void CDlgEegInverseSettings::OnApply() { storeToSettings(); }

void CDlgEegInverseSettings::OnTransfer() {
  CWaitCursor wait;
  storeToSettings();
}

void CDlgEegInverseSettings::OnOK() {
  storeToSettings();
  EndDialog(IDOK);
}
