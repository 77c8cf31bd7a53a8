// The "EEG or ECoG Inverse Settings" dialog: template, data exchange, loading and storing.
#include "source/solver_core/eeg/DlgEegInverseSettings.h"

#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/eeg/EInverseqv.h"
#include "source/solver_core/meg/InverseSettingsParts.h"

#include <algorithm>

namespace {

using C = CDlgEegInverseSettings;

// Moves inverse settings between the dialog's controls, its fields and the objects reached through
// m_pOwner. UpdateData carries values between controls and fields, loadFromSettings fills the
// fields from the owner, and storeToSettings writes them back. Both directions limit the electrode
// counts on the way when inverse data is present. The inverse type is the exception: it goes to
// the owner as soon as the selection changes. The registration object below supplies the template
// for the dialog's IDD, so it has to exist before a dialog is created.
const afxui::DialogTemplateRegistration registerEegInverseSettings(
    invsettings::makeTemplate({.id = C::IDD, .caption = "EEG or ECoG Inverse Settings"}));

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

CDlgEegInverseSettings::CDlgEegInverseSettings(CWnd* parent)
    : CDialogEx(IDD, parent), invsettings::Fields(kDefaultElectrodes, kDefaultElectrodes) {}

void CDlgEegInverseSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  invsettings::exchange(pDX, *this);
}

BOOL CDlgEegInverseSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_typeList.ResetContent();
  // The position in the list is the inverse type number, so the order must stay 0 direct, 1 SVD, 2
  // LU, 3 QR.
  for (const char* name : {"ILF", "SVD", "LUD", "QRD"}) m_typeList.AddString(CString(name));
  const int type = m_pOwner != nullptr ? m_pOwner->m_nInvType : 1;
  // A missing owner or a type outside 0 to 3 selects SVD here, whereas loadFromSettings shows no
  // selection for such a type.
  m_typeList.SetCurSel(type >= 0 && type <= 3 ? type : 1);
  return TRUE;
}

int CDlgEegInverseSettings::electrodesOfOwner() const {
  if (m_pOwner == nullptr || m_pOwner->m_pFwdData == nullptr) return kDefaultElectrodes;
  const int n = static_cast<int>(m_pOwner->m_pFwdData->getNumSns());
  return n > 0 ? n : kDefaultElectrodes;
}

// Normal electrodes take precedence and vector electrodes get what remains. With 19 available, 15
// normal and 8 vector become 15 and 4, and with 3 lead fields the total is 15 + 4 * 3 = 27. The
// total counts lead-field channels, so it may exceed the electrodes. m_nLeadFields must be current
// before the call.
void CDlgEegInverseSettings::clampCounts(int available) {
  if (m_nNormalSns > available) m_nNormalSns = available;
  if (m_nNormalSns + m_nVectorSns > available) m_nVectorSns = available - m_nNormalSns;
  m_nTotalSns = m_nNormalSns + m_nVectorSns * m_nLeadFields;
}

void CDlgEegInverseSettings::writeBack() {
  UpdateData(FALSE);
}

void CDlgEegInverseSettings::OnSensorCountsChanged() {
  // An entry that cannot be read ends the handler before a total is computed from it.
  if (!UpdateData(TRUE)) return;
  m_nLeadFields = m_pOwner != nullptr && m_pOwner->m_pFwdData != nullptr
                      ? static_cast<int>(m_pOwner->m_pFwdData->getNumLf())
                      : 3;
  m_nTotalSns = m_nLeadFields * m_nVectorSns + m_nNormalSns;
  writeBack();
}

void CDlgEegInverseSettings::OnTypeChanged() {
  const int selected = m_typeList.GetCurSel();
  // Without a selection GetCurSel is negative and must not become a type. While a scan runs, the
  // owner's type stays as it is.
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
    // Read before clampCounts, which multiplies the vector electrodes by this number.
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
    // The minimum is taken in 64 bits before narrowing. A stored 60 with a total of 27 shows as
    // 27.
    m_nKeySns = static_cast<int>(std::min<int64_t>(m_nTotalSns, data->m_nKeySns));
  }
  writeBack();
}

void CDlgEegInverseSettings::storeToSettings() {
  if (!UpdateData(TRUE) || m_pOwner == nullptr || m_bScanRunning) return;
  // Normalisation belongs to the forward data, so it is stored even when there is no inverse data
  // and the function returns below.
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
  // Needs the total from clampCounts, because the key electrodes may not exceed it.
  if (m_nKeySns > m_nTotalSns) m_nKeySns = m_nTotalSns;
  data->m_nKeySns = m_nKeySns;
  // Shows the limited values, which can differ from what was typed.
  writeBack();
}

void CDlgEegInverseSettings::setScanRunning(bool running) {
  m_bScanRunning = running;
  // Update and OK are not in this list. Update only loads, and OK goes through storeToSettings,
  // which returns early on the flag.
  for (int id : {IDC_APPLY, IDC_TRANSFER, IDC_INVERSE_TYPE, IDC_MATRIX_INVERSE, IDC_SVD_SELECT}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(running ? FALSE : TRUE);
  }
}

void CDlgEegInverseSettings::OnUpdate() {
  if (!UpdateData(TRUE)) return;
  // With an owner, the loaded settings replace what was just typed, so this button discards edits
  // that were not applied.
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
