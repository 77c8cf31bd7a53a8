// The MEG forward settings dialog: its template, data exchange and buttons.
#include "source/meg_forward_leadfield/DlgForwardSettings.h"

#include "source/common_forward_leadfield/FwdSettingsDlg.h"
#include "source/common_forward_leadfield/SpatialUnit.h"
#include "source/meg_forward_leadfield/FwdSettingsParts.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"

namespace {

// Moves the MEG forward settings between three places: the owner model with its optional forward
// data, the dialog's members, and the controls. Loading runs owner to members to controls, storing
// runs the other way, and UpdateData is the link between members and controls in both directions.
// The remaining handlers either reread the controls to refresh the notes and buttons, or start a
// conversion on the forward data. The owner is not owned and may be null, so handlers test it
// before they reach its data.
const afxui::DialogTemplateRegistration registerForwardSettings(fwdsettings::makeTemplate({.id = CDlgForwardSettings::IDD}));

}  // namespace

IMPLEMENT_DYNAMIC(CDlgForwardSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgForwardSettings, CDialog)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_UPDATE, &CDlgForwardSettings::OnUpdate)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_APPLY, &CDlgForwardSettings::OnApply)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_COMPUTE, &CDlgForwardSettings::OnCompute)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_RESTORE_UNIT_NOW, &CDlgForwardSettings::OnRestoreUnit)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_RESTORE_COORD_NOW, &CDlgForwardSettings::OnRestoreCoord)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_STENCIL_LEADFIELD, &CDlgForwardSettings::OnStencil)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_ANATOMICAL_SCAN, &CDlgForwardSettings::OnAnatomicalScan)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_SENSOR_STANDARD, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_SENSOR_CTF, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_SENSOR_BTI, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_COIL_ST01, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_COIL_SX02, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_COIL_SV_CF03, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_COIL_SV_NT04, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_SPHERE_DEFAULT, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_SPHERE_SINGLE, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_SPHERE_MULTIPLE, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_SPHERE_BEM, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_POST_SENSOR_GAINS, &CDlgForwardSettings::OnReadControls)
  ON_BN_CLICKED(CDlgForwardSettings::IDC_FORWARD_EXPRESS, &CDlgForwardSettings::OnReadControls)
  ON_EN_CHANGE(CDlgForwardSettings::IDC_UNIT_FACTOR, &CDlgForwardSettings::OnReadControls)
END_MESSAGE_MAP()

CDlgForwardSettings::CDlgForwardSettings(CWnd* parent) : CDialog(IDD, parent) {}

CString CDlgForwardSettings::unitLabel(double f) { return fwdlf::spatialUnitLabel(f); }

// UpdateData runs this in both directions. The exchange is split in two around the order check,
// because a DDV call has to come straight after the DDX of the control it checks: a failed check
// puts the focus on the control exchanged last.
void CDlgForwardSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  fwdsettings::exchangeToOrder(pDX, *this);
  // Accepts 1 to 7 inclusive. An entry of 8 fails while the controls are being read, and the
  // exchanges below are then not reached, so their members keep their earlier values.
  DDV_MinMaxInt(pDX, m_integrationOrder, 1, 7);
  DDX_Check(pDX, IDC_ANATOMICAL_SCAN, m_anatomicalScan);
  fwdsettings::exchangeFromMu4Pi(pDX, *this);
}

// The base call fills the controls from the member defaults, then the owner's values replace them.
// The owner must therefore be set before the window is created, or the defaults stay on show.
BOOL CDlgForwardSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  loadFromSettings();
  return TRUE;
}

// Needs a non-null owner, which loadFromSettings checks. Without forward data the data's members
// keep what they held, while the model's part is loaded regardless.
void CDlgForwardSettings::copyFromOwner() {
  if (const CMDataForwardqv* d = owner->data) {
    fwdsettings::loadData(*this, *d);
    m_anatomicalScan = d->anatomicalScan;
  }
  fwdsettings::loadModel(*this, *owner);
}

void CDlgForwardSettings::copyToOwner() {
  if (CMDataForwardqv* d = owner->data) {
    fwdsettings::storeData(*this, *d);
    d->anatomicalScan = m_anatomicalScan;
  }
  fwdsettings::storeModel(*this, *owner);
}

void CDlgForwardSettings::refreshState() { fwdlf::refreshSettingsState(*this, m_sphereModel, owner ? owner->data : nullptr); }

int CDlgForwardSettings::loadFromSettings() {
  if (owner == nullptr) return 0;
  copyFromOwner();
  // Derived from the factor just loaded, and set before UpdateData(FALSE) so that label and factor
  // reach the controls together.
  m_unitLabel = unitLabel(m_unitFactor);
  UpdateData(FALSE);
  refreshState();
  return 1;
}

int CDlgForwardSettings::storeToSettings() {
  // Read before the owner test, so the members follow the controls even when there is nowhere to
  // store them.
  UpdateData(TRUE);
  if (owner == nullptr) return 0;
  copyToOwner();
  return 1;
}

void CDlgForwardSettings::OnUpdate() { loadFromSettings(); }

// After storing, the label is worked out again from the factor just read and written back with the
// other members.
void CDlgForwardSettings::OnApply() {
  storeToSettings();
  m_unitLabel = unitLabel(m_unitFactor);
  UpdateData(FALSE);
  refreshState();
}

void CDlgForwardSettings::OnCompute() {
  CWaitCursor wait;
  storeToSettings();
}

void CDlgForwardSettings::OnOK() {
  // Stored first, since the base OnOK ends the dialog.
  storeToSettings();
  CDialog::OnOK();
}

void CDlgForwardSettings::OnRestoreUnit() {
  UpdateData(TRUE);
  fwdlf::whenIdle(owner ? owner->data : nullptr, [](CMDataForwardqv& d) { d._28changeSpatUnit4SrcSnsSphere_MilliMeter(); });
}

void CDlgForwardSettings::OnRestoreCoord() {
  UpdateData(TRUE);
  fwdlf::whenIdle(owner ? owner->data : nullptr, [](CMDataForwardqv& d) { d._28changeCoord4SrcSnsSphere_openGL(); });
}

void CDlgForwardSettings::OnStencil() {
  CWaitCursor wait;
  fwdlf::whenIdle(owner ? owner->data : nullptr, [](CMDataForwardqv& d) { d._26stencilLf2dewar(); });
}

// Writes this one flag through to the forward data at once, where the other check boxes wait for a
// store.
void CDlgForwardSettings::OnAnatomicalScan() {
  UpdateData(TRUE);
  if (CMDataForwardqv* d = owner ? owner->data : nullptr) d->anatomicalScan = m_anatomicalScan;
}

// Shared by the radio buttons and the unit edit. The members must be read first because
// refreshState works from m_sphereModel; the owner is left unchanged until a store.
void CDlgForwardSettings::OnReadControls() {
  UpdateData(TRUE);
  refreshState();
}
