// The spectral pipeline's forward and inverse settings dialogs: templates, data exchange,
// loading and storing.
#include "source/scan_pipelines/meg_basic_process_spectrum/DlgSpctmSettings.h"

#include "source/common_forward_leadfield/SpatialUnit.h"
#include "source/meg_forward_leadfield/FwdSettingsParts.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/InverseSettingsParts.h"
#include "source/solver_core/meg/MInverseqv.h"

#include <algorithm>

namespace {

using F = CDlgFwdSet4Spctm;
using I = CDlgInvSet4Spctm;

// This object is built during static initialisation, so the template is registered before a dialog
// can be created. Its id must stay the IDD that the CDlgFwdSet4Spctm constructor passes to
// CDialogEx.
const afxui::DialogTemplateRegistration registerFwdSet4Spctm(fwdsettings::makeTemplate({
    .id = F::IDD,
    .sphereGroupHeight = 70,
    .boundaryText = "Boundary",
    .boundaryWidth = 80,
    .femAndNotes = false,
    .anatomicalScan = false,
}));

const afxui::DialogTemplateRegistration registerInvSet4Spctm(invsettings::makeTemplate({
    .id = I::IDD,
    .readOnlyVectorAndActive = false,
    .keyLabel = "Key Sensors for Match",
    .normalizeLabel = "Normalize Leadfield for Inversing",
}));

}  // namespace

IMPLEMENT_DYNAMIC(CDlgFwdSet4Spctm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgFwdSet4Spctm, CDialogEx)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_UPDATE, &CDlgFwdSet4Spctm::OnUpdate)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_APPLY, &CDlgFwdSet4Spctm::OnApply)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_COMPUTE, &CDlgFwdSet4Spctm::OnCompute)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_RESTORE_UNIT_NOW, &CDlgFwdSet4Spctm::OnRestoreUnit)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_RESTORE_COORD_NOW, &CDlgFwdSet4Spctm::OnRestoreCoord)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_STENCIL_LEADFIELD, &CDlgFwdSet4Spctm::OnStencil)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_SPHERE_DEFAULT, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_SPHERE_SINGLE, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_SPHERE_MULTIPLE, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_SPHERE_BOUNDARY, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_COIL_ST01, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_COIL_SX02, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_COIL_SV_CF03, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_COIL_SV_NT04, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_SENSOR_STANDARD, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_SENSOR_CTF, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_SENSOR_BTI, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_FORWARD_EXPRESS, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_POST_SENSOR_GAINS, &CDlgFwdSet4Spctm::OnReadControls)
  ON_BN_CLICKED(CDlgFwdSet4Spctm::IDC_CENTRALIZED, &CDlgFwdSet4Spctm::OnReadControls)
  ON_EN_CHANGE(CDlgFwdSet4Spctm::IDC_UNIT_FACTOR, &CDlgFwdSet4Spctm::OnReadControls)
END_MESSAGE_MAP()

CDlgFwdSet4Spctm::CDlgFwdSet4Spctm(CWnd* parent) : CDialogEx(IDD, parent) {}

CString CDlgFwdSet4Spctm::unitLabel(double f) { return fwdlf::spatialUnitLabel(f); }

void CDlgFwdSet4Spctm::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  fwdsettings::exchangeToOrder(pDX, *this);
  fwdsettings::exchangeFromMu4Pi(pDX, *this);
  // Checked after every control has been read, so an order out of range still leaves the
  // other values read; the forward model reports the order itself when it computes.
  DDV_MinMaxInt(pDX, m_integrationOrder, 1, 7);
}

BOOL CDlgFwdSet4Spctm::OnInitDialog() {
  CDialogEx::OnInitDialog();
  loadFromSettings();
  return TRUE;
}

// The unit label is derived from the factor first, so that the write to the controls shows a label
// and a factor that belong together.
void CDlgFwdSet4Spctm::show() {
  m_unitLabel = unitLabel(m_unitFactor);
  UpdateData(FALSE);
}

// Without a model it returns 0 and leaves the controls as they are. Without forward data the
// model's values still load, and the fields that come from the data keep what they held.
int CDlgFwdSet4Spctm::loadFromSettings() {
  if (model == nullptr) return 0;
  if (const CMDataForwardqv* d = data) fwdsettings::loadData(*this, *d);
  fwdsettings::loadModel(*this, *model);
  show();
  return 1;
}

// The controls are read before the refusal is decided, so after a return of 0 the members hold
// what the user typed while the model and the data are unchanged.
int CDlgFwdSet4Spctm::storeToSettings() {
  UpdateData(TRUE);
  if (model == nullptr || running()) return 0;
  if (CMDataForwardqv* d = data) fwdsettings::storeData(*this, *d);
  fwdsettings::storeModel(*this, *model);
  return 1;
}

void CDlgFwdSet4Spctm::OnUpdate() { loadFromSettings(); }

// Showing again after the store recomputes the unit label from the factor just read. While a scan
// runs nothing is stored, but the typed values stay visible.
void CDlgFwdSet4Spctm::OnApply() {
  storeToSettings();
  show();
}

void CDlgFwdSet4Spctm::OnCompute() {
  CWaitCursor wait;
  storeToSettings();
}

// The store's result does not hold the window open: during a scan it closes with nothing stored,
// and the next showDlgFwd4SnsSpctm loads the controls from the settings again.
void CDlgFwdSet4Spctm::OnOK() {
  storeToSettings();
  CDialogEx::OnOK();
}

// This changes the forward data in place, and a scan reads those same data, so it is skipped while
// the scan flag is set or the data report themselves busy. The null test has to come first because
// isBusy is called through the pointer.
void CDlgFwdSet4Spctm::OnRestoreUnit() {
  UpdateData(TRUE);
  if (data != nullptr && !running() && !data->isBusy()) data->_28changeSpatUnit4SrcSnsSphere_MilliMeter();
}

void CDlgFwdSet4Spctm::OnRestoreCoord() {
  UpdateData(TRUE);
  if (data != nullptr && !running() && !data->isBusy()) data->_28changeCoord4SrcSnsSphere_openGL();
}

void CDlgFwdSet4Spctm::OnStencil() {
  CWaitCursor wait;
  if (data != nullptr && !running() && !data->isBusy()) data->_26stencilLf2dewar();
}

// Shared by the radio buttons, the check boxes and the unit factor: the members follow the
// controls, and nothing reaches the model until storeToSettings runs. The unit label changes at
// the next show().
void CDlgFwdSet4Spctm::OnReadControls() {
  UpdateData(TRUE);
}

IMPLEMENT_DYNAMIC(CDlgInvSet4Spctm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgInvSet4Spctm, CDialogEx)
  ON_EN_CHANGE(CDlgInvSet4Spctm::IDC_TOTAL_SNS, &CDlgInvSet4Spctm::OnReadControls)
  ON_EN_CHANGE(CDlgInvSet4Spctm::IDC_KEY_SNS, &CDlgInvSet4Spctm::OnReadControls)
  ON_EN_CHANGE(CDlgInvSet4Spctm::IDC_NORMAL_SNS, &CDlgInvSet4Spctm::OnSensorCountsChanged)
  ON_EN_CHANGE(CDlgInvSet4Spctm::IDC_VECTOR_SNS, &CDlgInvSet4Spctm::OnSensorCountsChanged)
  ON_EN_CHANGE(CDlgInvSet4Spctm::IDC_ACTIVE_LF, &CDlgInvSet4Spctm::OnActiveLfChanged)
  ON_CBN_SELCHANGE(CDlgInvSet4Spctm::IDC_INVERSE_TYPE, &CDlgInvSet4Spctm::OnTypeChanged)
  ON_BN_CLICKED(CDlgInvSet4Spctm::IDC_MATRIX_INVERSE, &CDlgInvSet4Spctm::OnMatrixInverse)
  ON_BN_CLICKED(CDlgInvSet4Spctm::IDC_SVD_SELECT, &CDlgInvSet4Spctm::OnSvdSelect)
  ON_BN_CLICKED(CDlgInvSet4Spctm::IDC_UPDATE, &CDlgInvSet4Spctm::OnUpdate)
  ON_BN_CLICKED(CDlgInvSet4Spctm::IDC_APPLY, &CDlgInvSet4Spctm::OnApply)
  ON_BN_CLICKED(CDlgInvSet4Spctm::IDC_TRANSFER, &CDlgInvSet4Spctm::OnTransfer)
END_MESSAGE_MAP()

CDlgInvSet4Spctm::CDlgInvSet4Spctm(CWnd* parent) : CDialogEx(IDD, parent), invsettings::Fields(90, 9) {}

void CDlgInvSet4Spctm::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  invsettings::exchange(pDX, *this);
}

// The position of a name in this list is the number kept in m_nInvType: OnTypeChanged stores the
// selected index and loadFromSettings selects by it, so the order must not change. No settings are
// loaded here, because showDlgInvs4SnsSpctm links the objects after the window has been created;
// until then SVD is shown.
BOOL CDlgInvSet4Spctm::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_typeList.ResetContent();
  for (const char* name : {"ILF", "SVD", "LUD", "QRD"}) m_typeList.AddString(CString(name));
  m_typeList.SetCurSel(1);
  return TRUE;
}

int CDlgInvSet4Spctm::leadFields() const { return fwdData != nullptr ? static_cast<int>(fwdData->getNumLf()) : 3; }

void CDlgInvSet4Spctm::show() {
  UpdateData(FALSE);
}

void CDlgInvSet4Spctm::OnReadControls() {
  UpdateData(TRUE);
}

// The total follows the picks as buildInverseLists sizes them for mode 2: with 3 lead fields, 9
// vector sensors and 90 normal sensors it is 3 * 9 + 90 = 117. If the controls cannot be read, the
// old total stays.
void CDlgInvSet4Spctm::OnSensorCountsChanged() {
  if (!UpdateData(TRUE)) return;
  m_nLeadFields = leadFields();
  m_nTotalSns = m_nLeadFields * m_nVectorSns + m_nNormalSns;
  show();
}

// The active lead field counts from 0 and is held within the lead fields: of 3, an entry of 5
// becomes 2 and -1 becomes 0. With no lead fields it becomes 0, not -1.
void CDlgInvSet4Spctm::OnActiveLfChanged() {
  if (!UpdateData(TRUE)) return;
  if (m_nActiveLf < 0) m_nActiveLf = 0;
  if (m_nActiveLf > m_nLeadFields - 1) m_nActiveLf = std::max(m_nLeadFields - 1, 0);
  show();
}

// The choice goes straight into the operator without waiting for Apply, which is why
// storeToSettings does not write the type. During a scan, or with nothing selected, the operator
// keeps its type.
void CDlgInvSet4Spctm::OnTypeChanged() {
  const int selected = m_typeList.GetCurSel();
  if (inverse == nullptr || running() || selected < 0 || m_typeList.GetCount() < 2) return;
  inverse->m_nInvType = selected;
}

void CDlgInvSet4Spctm::OnMatrixInverse() {
  if (inverse != nullptr) inverse->setupMtxInvs();
}

void CDlgInvSet4Spctm::OnSvdSelect() {
  if (inverse != nullptr) inverse->setupSVD();
}

// Each linked object fills its own fields, and an absent one leaves them unchanged. The forward
// data come before the inverse data because the total below is computed from the lead-field count
// they supply.
int CDlgInvSet4Spctm::loadFromSettings() {
  if (inverse != nullptr) {
    const int type = inverse->m_nInvType;
    // A type outside the four listed clears the selection instead of showing a wrong name.
    m_typeList.SetCurSel(type >= 0 && type <= 3 ? type : -1);
  }
  if (fwdData != nullptr) {
    m_bNormalize = fwdData->rmsNormalised != 0 ? TRUE : FALSE;
    m_nLeadFields = static_cast<int>(fwdData->getNumLf());
  }
  if (const CMDataTimeInverseqv* d = invData) {
    m_nBeamMode = d->m_nBeamMode;
    m_nNormalSns = d->m_nNormalSns;
    m_nVectorSns = d->m_nVectorSns;
    m_nActiveLf = static_cast<int>(d->m_nActLf);
    m_nKeySns = static_cast<int>(d->m_nKeySns);
    m_nTotalSns = m_nNormalSns + m_nVectorSns * m_nLeadFields;
  }
  show();
  return 1;
}

// The total is stored as it stands in its control, so a number typed there by hand replaces the
// one computed from the picks. It is the list length that buildInverseLists uses for modes 1, 3
// and 4.
int CDlgInvSet4Spctm::storeToSettings() {
  UpdateData(TRUE);
  if (running()) return 0;
  if (fwdData != nullptr) fwdData->rmsNormalised = m_bNormalize ? 1 : 0;
  if (CMDataTimeInverseqv* d = invData) {
    d->m_nBeamMode = m_nBeamMode;
    d->m_nNormalSns = m_nNormalSns;
    d->m_nVectorSns = m_nVectorSns;
    d->m_nTotalSns = m_nTotalSns;
    d->m_nActLf = m_nActiveLf;
    d->m_nKeySns = m_nKeySns;
  }
  return 1;
}

// Reading first keeps what was typed into fields whose object is not linked; loading then
// overwrites the others with the stored settings.
void CDlgInvSet4Spctm::OnUpdate() {
  UpdateData(TRUE);
  loadFromSettings();
}

void CDlgInvSet4Spctm::OnApply() { storeToSettings(); }

void CDlgInvSet4Spctm::OnTransfer() {
  CWaitCursor wait;
  storeToSettings();
}

void CDlgInvSet4Spctm::OnOK() {
  storeToSettings();
  CDialogEx::OnOK();
}
