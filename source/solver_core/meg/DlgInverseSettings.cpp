// The "Inverse Settings" dialog: template, data exchange, loading and storing the settings.
#include "source/solver_core/meg/DlgInverseSettings.h"

#include "source/solver_core/meg/InverseSettingsParts.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"

namespace {

using C = CDlgInverseSettings;

// A namespace-scope object, so the template is registered during static initialisation, before a
// dialog is constructed with IDD.
const afxui::DialogTemplateRegistration registerInverseSettings(invsettings::makeTemplate({.id = C::IDD}));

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

CDlgInverseSettings::CDlgInverseSettings(CWnd* parent) : CDialog(IDD, parent), invsettings::Fields(90, 60) {}

void CDlgInverseSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  invsettings::exchange(pDX, *this);
}

BOOL CDlgInverseSettings::OnInitDialog() {
  // The base call has to come first: it runs the first data exchange, and the list is filled only
  // after that.
  CDialog::OnInitDialog();
  m_typeList.ResetContent();
  // The order is fixed: OnTypeChanged stores the list index as m_nInvType, so ILF must stay 0, SVD
  // 1, LUD 2 and QRD 3.
  for (const char* name : {"ILF", "SVD", "LUD", "QRD"}) m_typeList.AddString(CString(name));
  m_typeList.SetCurSel(1);
  return TRUE;
}

int CDlgInverseSettings::leadFieldsOfOwner() const {
  if (m_pOwner != nullptr && m_pOwner->m_pFwdData != nullptr) {
    return static_cast<int>(m_pOwner->m_pFwdData->getNumLf());
  }
  // Three lead fields are assumed while no owner or no forward data is attached.
  return 3;
}

void CDlgInverseSettings::writeBack() {
  UpdateData(FALSE);
}

void CDlgInverseSettings::OnReadControls() {
  UpdateData(TRUE);
}

void CDlgInverseSettings::OnSensorCountsChanged() {
  // If a box holds no valid number the exchange fails, and the handler leaves without deriving a
  // total from it.
  if (!UpdateData(TRUE)) return;
  m_nLeadFields = leadFieldsOfOwner();
  // A vector sensor counts once for each lead field: 19 normal and 2 vector sensors with 3 lead
  // fields make 19 + 2 * 3 = 25.
  m_nTotalSns = m_nNormalSns + m_nVectorSns * m_nLeadFields;
  writeBack();
}

void CDlgInverseSettings::OnActiveLfChanged() {
  if (!UpdateData(TRUE)) return;
  if (m_nActiveLf < 0) m_nActiveLf = 0;
  // Valid indexes are 0 .. lead fields - 1.
  if (m_nLeadFields > 0 && m_nActiveLf >= m_nLeadFields) m_nActiveLf = m_nLeadFields - 1;
  writeBack();
}

void CDlgInverseSettings::OnTypeChanged() {
  const int selected = m_typeList.GetCurSel();
  // A negative index means that nothing is selected. A list with fewer than two entries is not
  // filled yet, so its selection must not reach the owner.
  if (m_pOwner == nullptr || m_bScanRunning || selected < 0 || m_typeList.GetCount() < 2) return;
  // The type takes effect at once, unlike the other settings, which wait for storeToSettings.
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
    // A type outside the four entries clears the selection instead of showing a wrong name.
    m_typeList.SetCurSel(type >= 0 && type <= 3 ? type : -1);
    if (const CMDataTimeInverseqv* data = m_pOwner->m_pInvData) {
      m_nBeamMode = data->m_nBeamMode;
      m_nTotalSns = data->m_nTotalSns;
      m_nNormalSns = data->m_nNormalSns;
      m_nVectorSns = data->m_nVectorSns;
      m_nActiveLf = static_cast<int>(data->m_nActLf);
      m_nKeySns = static_cast<int>(data->m_nKeySns);
    }
    // The total is derived again, replacing the one just loaded: a stored 90 with 19 normal, 2
    // vector sensors and 3 lead fields shows as 25.
    m_nTotalSns = m_nNormalSns + m_nVectorSns * m_nLeadFields;
  }
  // Runs without an owner too, so the boxes then show the dialog's own values.
  writeBack();
}

void CDlgInverseSettings::storeToSettings() {
  // The controls are read before the other tests, so the dialog's members are current even when
  // nothing may be stored. During a scan the owner's data stays untouched.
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
  // The flag is set apart from the controls: storeToSettings and OnTypeChanged test it themselves,
  // so they hold back even if a control is not found.
  m_bScanRunning = running;
  for (int id : {IDC_APPLY, IDC_TRANSFER, IDC_INVERSE_TYPE, IDC_MATRIX_INVERSE, IDC_SVD_SELECT}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(running ? FALSE : TRUE);
  }
}

void CDlgInverseSettings::OnUpdate() {
  if (!UpdateData(TRUE)) return;
  // Loading replaces what was typed with the stored settings wherever the owner has them.
  loadFromSettings();
}

void CDlgInverseSettings::OnApply() { storeToSettings(); }

void CDlgInverseSettings::OnTransfer() {
  // The wait cursor lasts until this object goes out of scope, which covers the whole store.
  CWaitCursor wait;
  storeToSettings();
}

void CDlgInverseSettings::OnOK() {
  // Storing comes before EndDialog because it reads the values from the controls.
  storeToSettings();
  EndDialog(IDOK);
}
