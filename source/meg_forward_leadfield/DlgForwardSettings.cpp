// The MEG forward settings dialog: its template, data exchange and buttons.
#include "source/meg_forward_leadfield/DlgForwardSettings.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"

namespace {

using D = CDlgForwardSettings;
using afxui::Control;

constexpr DWORD kTab = WS_TABSTOP;
constexpr DWORD kGroup = WS_GROUP | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerForwardSettings({
    .id = D::IDD,
    .caption = "Leading Field  Parameters",
    .cx = 373,
    .cy = 433,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_TANGENTIAL, Control::CheckBox, "Tangential Lead Fields", 10, 8, 100, 10, kGroup},
        {D::IDC_CENTRALIZED, Control::CheckBox, "Centralized Leadfield", 130, 8, 100, 10, kGroup},
        {D::IDC_CONSTRAINED, Control::CheckBox, "Spatially Constrained Leadfield", 240, 8, 125, 10, kGroup},

        {IDC_STATIC, Control::GroupBox, "Sphere Model", 7, 24, 175, 84},
        {D::IDC_SPHERE_DEFAULT, Control::RadioButton, "Default", 14, 36, 80, 10, kGroup},
        {D::IDC_SPHERE_SINGLE, Control::RadioButton, "Single", 14, 48, 80, 10},
        {D::IDC_SPHERE_MULTIPLE, Control::RadioButton, "Multiple", 14, 60, 80, 10},
        {D::IDC_SPHERE_BEM, Control::RadioButton, "Boundary Element (BEM)", 14, 72, 110, 10},
        {D::IDC_SPHERE_FEM, Control::RadioButton, "Finite Element (FEM)", 14, 84, 110, 10},
        {D::IDC_SPHERE_NOTE, Control::Text, "BEM and FEM compute the spherical model.", 14, 96, 165, 8},

        {IDC_STATIC, Control::GroupBox, "User Defined Sphere (mm)", 188, 24, 178, 84},
        {IDC_STATIC, Control::Text, "X", 196, 38, 30, 8},
        {D::IDC_USER_X, Control::Edit, "", 240, 36, 60, 12, ES_AUTOHSCROLL | kGroup},
        {IDC_STATIC, Control::Text, "Y", 196, 54, 30, 8},
        {D::IDC_USER_Y, Control::Edit, "", 240, 52, 60, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Z", 196, 70, 30, 8},
        {D::IDC_USER_Z, Control::Edit, "", 240, 68, 60, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Radius", 196, 86, 40, 8},
        {D::IDC_USER_RADIUS, Control::Edit, "", 240, 84, 60, 12, ES_AUTOHSCROLL | kTab},
        {D::IDC_HEAD_SHAPE_NOTE, Control::Text, "", 196, 98, 165, 8},

        {IDC_STATIC, Control::GroupBox, "Spatial Contraints (mm)", 7, 112, 175, 58},
        {IDC_STATIC, Control::Text, "Coil-sphere Dist...", 14, 126, 70, 8},
        {D::IDC_COIL_SPHERE_DIST, Control::Edit, "", 100, 124, 70, 12, ES_AUTOHSCROLL | kGroup},
        {IDC_STATIC, Control::Text, "Coil-source Dist...", 14, 140, 70, 8},
        {D::IDC_COIL_SOURCE_DIST, Control::Edit, "", 100, 138, 70, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Source-sphere Dist...", 14, 154, 80, 8},
        {D::IDC_SOURCE_SPHERE_DIST, Control::Edit, "", 100, 152, 70, 12, ES_AUTOHSCROLL | kTab},

        {IDC_STATIC, Control::GroupBox, "Coordinates", 188, 112, 178, 58},
        {D::IDC_COORD_OPENGL, Control::RadioButton, "OpenGL", 196, 124, 50, 10, kGroup},
        {D::IDC_COORD_MATLAB, Control::RadioButton, "Matlab", 250, 124, 50, 10},
        {D::IDC_COORD_DIRECT3D, Control::RadioButton, "Direct3D", 304, 124, 55, 10},
        {D::IDC_RESTORE_COORD_NOW, Control::PushButton, "Restore Coord", 196, 140, 70, 14, kGroup},

        {D::IDC_TO_METRE, Control::CheckBox, "Change Spatial Unit (meter)", 10, 178, 120, 10, kGroup},
        {D::IDC_UNIT_FACTOR, Control::Edit, "", 135, 176, 50, 12, ES_AUTOHSCROLL | kTab},
        {D::IDC_UNIT_LABEL, Control::Text, "Spatial Unit (1.0 mm)", 190, 178, 100, 8},
        {D::IDC_RESTORE_UNIT_NOW, Control::PushButton, "Restore Unit", 296, 174, 70, 14, kGroup},

        {D::IDC_MAGNETIC_SOURCES, Control::CheckBox, "Magnetic Sources", 10, 196, 90, 10, kGroup},
        {D::IDC_FORWARD_EXPRESS, Control::CheckBox, "Forward Express", 130, 196, 90, 10, kGroup},
        {D::IDC_USE_REFERENCES, Control::CheckBox, "Use Reference Sensors", 240, 196, 110, 10, kGroup},

        {IDC_STATIC, Control::GroupBox, "Coil Forward Model", 7, 212, 175, 66},
        {D::IDC_COIL_ST01, Control::RadioButton, "ST01", 14, 224, 75, 10, kGroup},
        {D::IDC_COIL_SX02, Control::RadioButton, "SX02", 14, 236, 75, 10},
        {D::IDC_COIL_SV_CF03, Control::RadioButton, "SV_CF03", 14, 248, 75, 10},
        {D::IDC_COIL_SV_NT04, Control::RadioButton, "SV_NT04", 14, 260, 75, 10},
        {D::IDC_COIL_SV_CFT05, Control::RadioButton, "SV_CFT05", 95, 224, 80, 10},
        {D::IDC_COIL_BIOT_SAVART06, Control::RadioButton, "BiotSavart06", 95, 236, 80, 10},
        {D::IDC_COIL_GS07, Control::RadioButton, "GS07", 95, 248, 80, 10},
        {D::IDC_COIL_DX, Control::RadioButton, "DX", 95, 260, 80, 10},

        {IDC_STATIC, Control::GroupBox, "Sensor Forward Model", 188, 212, 178, 66},
        {D::IDC_SENSOR_STANDARD, Control::RadioButton, "Standard", 196, 224, 70, 10, kGroup},
        {D::IDC_SENSOR_CTF, Control::RadioButton, "CTF ", 196, 236, 70, 10},
        {D::IDC_SENSOR_NEUROMAG, Control::RadioButton, "Neuromag", 196, 248, 70, 10},
        {D::IDC_SENSOR_BTI, Control::RadioButton, "BTI", 280, 224, 70, 10},
        {D::IDC_SENSOR_YOKOGAWA, Control::RadioButton, "Yokogawa", 280, 236, 70, 10},

        {IDC_STATIC, Control::GroupBox, "Sensor-dewar Geometry", 7, 282, 359, 44},
        {IDC_STATIC, Control::Text, "Integration Order", 14, 296, 70, 8},
        {D::IDC_INTEGRATION_ORDER, Control::Edit, "", 90, 294, 40, 12, ES_AUTOHSCROLL | kGroup},
        {D::IDC_ANATOMICAL_SCAN, Control::CheckBox, "Anatomical Based Scan", 150, 296, 100, 10, kGroup},
        {IDC_STATIC, Control::Text, "Mu4PI ratio", 14, 312, 70, 8},
        {D::IDC_MU4PI_RATIO, Control::Edit, "", 90, 310, 70, 12, ES_AUTOHSCROLL | kGroup},

        {IDC_STATIC, Control::GroupBox, "Post-forward Processing", 7, 330, 359, 62},
        {D::IDC_POST_RESTORE_COORD, Control::CheckBox, "Restore Coord...", 14, 344, 80, 10, kGroup},
        {D::IDC_POST_RESTORE_UNIT, Control::CheckBox, "Restore Spatial Unit", 100, 344, 90, 10, kGroup},
        {D::IDC_POST_SENSOR_GAINS, Control::CheckBox, "Sensor Gains", 200, 344, 70, 10, kGroup},
        {D::IDC_POST_UNIT_LEADFIELD, Control::CheckBox, "Unit Leadfield", 280, 344, 70, 10, kGroup},
        {D::IDC_STENCIL_LEADFIELD, Control::PushButton, "Stencil Leafield", 14, 364, 80, 14, kGroup},

        {D::IDC_UPDATE, Control::PushButton, "Update", 40, 408, 60, 14, kGroup},
        {D::IDC_APPLY, Control::PushButton, "Apply", 115, 408, 60, 14, kGroup},
        {D::IDC_COMPUTE, Control::PushButton, "Compute ...", 190, 408, 60, 14, kGroup},
        {IDOK, Control::DefPushButton, "OK", 265, 408, 60, 14, kGroup},
    }});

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

CString CDlgForwardSettings::unitLabel(double f) {
  if (f > 1.009) return CString("Spatial Unit Unknown");
  if (f >= 1.0) return CString("Spatial Unit mm");
  if (f >= 0.1) return CString("Spatial Unit cm");
  if (f >= 0.01) return CString("Spatial Unit dm");
  if (f >= 0.001) return CString("Spatial Unit m");
  return CString("Spatial Unit Unknown");
}

void CDlgForwardSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_TANGENTIAL, m_tangential);
  DDX_Check(pDX, IDC_CENTRALIZED, m_centralized);
  DDX_Check(pDX, IDC_CONSTRAINED, m_constrained);
  DDX_Radio(pDX, IDC_SPHERE_DEFAULT, m_sphereModel);
  DDX_Text(pDX, IDC_USER_X, m_userX);
  DDX_Text(pDX, IDC_USER_Y, m_userY);
  DDX_Text(pDX, IDC_USER_Z, m_userZ);
  DDX_Text(pDX, IDC_USER_RADIUS, m_userRadius);
  DDX_Text(pDX, IDC_COIL_SPHERE_DIST, m_coilSphereDist);
  DDX_Text(pDX, IDC_COIL_SOURCE_DIST, m_coilSourceDist);
  DDX_Text(pDX, IDC_SOURCE_SPHERE_DIST, m_sourceSphereDist);
  DDX_Radio(pDX, IDC_COORD_OPENGL, m_coordConvention);
  DDX_Check(pDX, IDC_TO_METRE, m_toMetre);
  DDX_Text(pDX, IDC_UNIT_FACTOR, m_unitFactor);
  DDX_Text(pDX, IDC_UNIT_LABEL, m_unitLabel);
  DDX_Check(pDX, IDC_MAGNETIC_SOURCES, m_magneticSources);
  DDX_Check(pDX, IDC_FORWARD_EXPRESS, m_forwardExpress);
  DDX_Check(pDX, IDC_USE_REFERENCES, m_useReferences);
  DDX_Radio(pDX, IDC_COIL_ST01, m_coilModel);
  DDX_Radio(pDX, IDC_SENSOR_STANDARD, m_sensorModel);
  DDX_Text(pDX, IDC_INTEGRATION_ORDER, m_integrationOrder);
  DDV_MinMaxInt(pDX, m_integrationOrder, 1, 7);
  DDX_Check(pDX, IDC_ANATOMICAL_SCAN, m_anatomicalScan);
  DDX_Text(pDX, IDC_MU4PI_RATIO, m_mu4Pi);
  DDX_Check(pDX, IDC_POST_RESTORE_COORD, m_restoreCoord);
  DDX_Check(pDX, IDC_POST_RESTORE_UNIT, m_restoreUnit);
  DDX_Check(pDX, IDC_POST_SENSOR_GAINS, m_applySnsGain);
  DDX_Check(pDX, IDC_POST_UNIT_LEADFIELD, m_unitLeadfield);
}

BOOL CDlgForwardSettings::OnInitDialog() {
  m_filling = true;
  CDialog::OnInitDialog();
  m_filling = false;
  loadFromSettings();
  return TRUE;
}

void CDlgForwardSettings::copyFromOwner() {
  if (const CMDataForwardqv* d = owner->data) {
    m_tangential = d->tangential;
    m_centralized = d->centralized;
    m_constrained = d->constrained;
    m_sphereModel = d->sphereModel;
    m_userX = d->userSphere.centreX;
    m_userY = d->userSphere.centreY;
    m_userZ = d->userSphere.centreZ;
    m_userRadius = d->userSphere.radius;
    m_coilSphereDist = d->coilSphereDist;
    m_coilSourceDist = d->coilSourceDist;
    m_sourceSphereDist = d->sourceSphereDist;
    m_coordConvention = d->coordConvention;
    m_toMetre = d->toMetre;
    m_unitFactor = d->unitFactor;
    m_anatomicalScan = d->anatomicalScan;
    m_restoreCoord = d->restoreCoord;
    m_restoreUnit = d->restoreUnit;
    m_applySnsGain = d->applySnsGain;
    m_unitLeadfield = d->unitLeadfield;
  }
  m_magneticSources = owner->magneticSources;
  m_forwardExpress = owner->forwardExpress;
  m_useReferences = owner->useReferenceSensors;
  m_coilModel = owner->coilModel;
  m_sensorModel = owner->sensorModel;
  m_integrationOrder = owner->integrationOrder;
  m_mu4Pi = owner->mu4PiRatio;
}

void CDlgForwardSettings::copyToOwner() {
  if (CMDataForwardqv* d = owner->data) {
    d->tangential = m_tangential;
    d->centralized = m_centralized;
    d->constrained = m_constrained;
    d->sphereModel = m_sphereModel;
    d->userSphere.setSphere(m_userX, m_userY, m_userZ, m_userRadius);
    d->coilSphereDist = m_coilSphereDist;
    d->coilSourceDist = m_coilSourceDist;
    d->sourceSphereDist = m_sourceSphereDist;
    d->coordConvention = m_coordConvention;
    d->toMetre = m_toMetre;
    d->unitFactor = m_unitFactor;
    d->anatomicalScan = m_anatomicalScan;
    d->restoreCoord = m_restoreCoord;
    d->restoreUnit = m_restoreUnit;
    d->applySnsGain = m_applySnsGain;
    d->unitLeadfield = m_unitLeadfield;
  }
  owner->magneticSources = m_magneticSources;
  owner->forwardExpress = m_forwardExpress;
  owner->useReferenceSensors = m_useReferences;
  owner->coilModel = m_coilModel;
  owner->sensorModel = m_sensorModel;
  owner->integrationOrder = m_integrationOrder;
  owner->mu4PiRatio = m_mu4Pi;
}

void CDlgForwardSettings::refreshState() {
  const CMDataForwardqv* d = owner ? owner->data : nullptr;
  CString note;
  if (m_sphereModel == 2 && (d == nullptr || d->getHeadShapeCount() == 0))
    note = "No head shape: Multiple uses the single sphere.";
  SetDlgItemText(IDC_HEAD_SHAPE_NOTE, note);
  const BOOL idle = d != nullptr && !d->isBusy();
  for (int id : {IDC_RESTORE_COORD_NOW, IDC_RESTORE_UNIT_NOW, IDC_STENCIL_LEADFIELD}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(idle);
  }
}

int CDlgForwardSettings::loadFromSettings() {
  if (owner == nullptr) return 0;
  copyFromOwner();
  m_unitLabel = unitLabel(m_unitFactor);
  m_filling = true;
  UpdateData(FALSE);
  m_filling = false;
  refreshState();
  return 1;
}

int CDlgForwardSettings::storeToSettings() {
  UpdateData(TRUE);
  if (owner == nullptr) return 0;
  copyToOwner();
  return 1;
}

void CDlgForwardSettings::OnUpdate() { loadFromSettings(); }

void CDlgForwardSettings::OnApply() {
  storeToSettings();
  m_unitLabel = unitLabel(m_unitFactor);
  m_filling = true;
  UpdateData(FALSE);
  m_filling = false;
  refreshState();
}

void CDlgForwardSettings::OnCompute() {
  CWaitCursor wait;
  storeToSettings();
}

void CDlgForwardSettings::OnOK() {
  storeToSettings();
  CDialog::OnOK();
}

void CDlgForwardSettings::OnRestoreUnit() {
  UpdateData(TRUE);
  CMDataForwardqv* d = owner ? owner->data : nullptr;
  if (d != nullptr && !d->isBusy()) d->_28changeSpatUnit4SrcSnsSphere_MilliMeter();
}

void CDlgForwardSettings::OnRestoreCoord() {
  UpdateData(TRUE);
  CMDataForwardqv* d = owner ? owner->data : nullptr;
  if (d != nullptr && !d->isBusy()) d->_28changeCoord4SrcSnsSphere_openGL();
}

void CDlgForwardSettings::OnStencil() {
  CWaitCursor wait;
  CMDataForwardqv* d = owner ? owner->data : nullptr;
  if (d != nullptr && !d->isBusy()) d->_26stencilLf2dewar();
}

void CDlgForwardSettings::OnAnatomicalScan() {
  UpdateData(TRUE);
  if (CMDataForwardqv* d = owner ? owner->data : nullptr) d->anatomicalScan = m_anatomicalScan;
}

void CDlgForwardSettings::OnReadControls() {
  if (m_filling) return;
  UpdateData(TRUE);
  refreshState();
}
