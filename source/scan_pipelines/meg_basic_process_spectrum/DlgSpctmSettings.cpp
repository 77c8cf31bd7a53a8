// The spectral pipeline's forward and inverse settings dialogs: templates, data exchange,
// loading and storing.
#include "source/scan_pipelines/meg_basic_process_spectrum/DlgSpctmSettings.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"

#include <algorithm>

namespace {

using F = CDlgFwdSet4Spctm;
using I = CDlgInvSet4Spctm;
using afxui::Control;

constexpr DWORD kTab = WS_TABSTOP;
constexpr DWORD kGroup = WS_GROUP | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerFwdSet4Spctm({
    .id = F::IDD,
    .caption = "Leading Field  Parameters",
    .cx = 373,
    .cy = 433,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {F::IDC_TANGENTIAL, Control::CheckBox, "Tangential Lead Fields", 10, 8, 100, 10, kGroup},
        {F::IDC_CENTRALIZED, Control::CheckBox, "Centralized Leadfield", 130, 8, 100, 10, kGroup},
        {F::IDC_CONSTRAINED, Control::CheckBox, "Spatially Constrained Leadfield", 240, 8, 125, 10, kGroup},
        {IDC_STATIC, Control::GroupBox, "Sphere Model", 7, 24, 175, 70},
        {F::IDC_SPHERE_DEFAULT, Control::RadioButton, "Default", 14, 36, 80, 10, kGroup},
        {F::IDC_SPHERE_SINGLE, Control::RadioButton, "Single", 14, 48, 80, 10},
        {F::IDC_SPHERE_MULTIPLE, Control::RadioButton, "Multiple", 14, 60, 80, 10},
        {F::IDC_SPHERE_BOUNDARY, Control::RadioButton, "Boundary", 14, 72, 80, 10},
        {IDC_STATIC, Control::GroupBox, "User Defined Sphere (mm)", 188, 24, 178, 84},
        {IDC_STATIC, Control::Text, "X", 196, 38, 30, 8},
        {F::IDC_USER_X, Control::Edit, "", 240, 36, 60, 12, ES_AUTOHSCROLL | kGroup},
        {IDC_STATIC, Control::Text, "Y", 196, 54, 30, 8},
        {F::IDC_USER_Y, Control::Edit, "", 240, 52, 60, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Z", 196, 70, 30, 8},
        {F::IDC_USER_Z, Control::Edit, "", 240, 68, 60, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Radius", 196, 86, 40, 8},
        {F::IDC_USER_RADIUS, Control::Edit, "", 240, 84, 60, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::GroupBox, "Spatial Contraints (mm)", 7, 112, 175, 58},
        {IDC_STATIC, Control::Text, "Coil-sphere Dist...", 14, 126, 70, 8},
        {F::IDC_COIL_SPHERE_DIST, Control::Edit, "", 100, 124, 70, 12, ES_AUTOHSCROLL | kGroup},
        {IDC_STATIC, Control::Text, "Coil-source Dist...", 14, 140, 70, 8},
        {F::IDC_COIL_SOURCE_DIST, Control::Edit, "", 100, 138, 70, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Source-sphere Dist...", 14, 154, 80, 8},
        {F::IDC_SOURCE_SPHERE_DIST, Control::Edit, "", 100, 152, 70, 12, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::GroupBox, "Coordinates", 188, 112, 178, 58},
        {F::IDC_COORD_OPENGL, Control::RadioButton, "OpenGL", 196, 124, 50, 10, kGroup},
        {F::IDC_COORD_MATLAB, Control::RadioButton, "Matlab", 250, 124, 50, 10},
        {F::IDC_COORD_DIRECT3D, Control::RadioButton, "Direct3D", 304, 124, 55, 10},
        {F::IDC_RESTORE_COORD_NOW, Control::PushButton, "Restore Coord", 196, 140, 70, 14, kGroup},
        {F::IDC_TO_METRE, Control::CheckBox, "Change Spatial Unit (meter)", 10, 178, 120, 10, kGroup},
        {F::IDC_UNIT_FACTOR, Control::Edit, "", 135, 176, 50, 12, ES_AUTOHSCROLL | kTab},
        {F::IDC_UNIT_LABEL, Control::Text, "Spatial Unit (1.0 mm)", 190, 178, 100, 8},
        {F::IDC_RESTORE_UNIT_NOW, Control::PushButton, "Restore Unit", 296, 174, 70, 14, kGroup},
        {F::IDC_MAGNETIC_SOURCES, Control::CheckBox, "Magnetic Sources", 10, 196, 90, 10, kGroup},
        {F::IDC_FORWARD_EXPRESS, Control::CheckBox, "Forward Express", 130, 196, 90, 10, kGroup},
        {F::IDC_USE_REFERENCES, Control::CheckBox, "Use Reference Sensors", 240, 196, 110, 10, kGroup},
        {IDC_STATIC, Control::GroupBox, "Coil Forward Model", 7, 212, 175, 66},
        {F::IDC_COIL_ST01, Control::RadioButton, "ST01", 14, 224, 75, 10, kGroup},
        {F::IDC_COIL_SX02, Control::RadioButton, "SX02", 14, 236, 75, 10},
        {F::IDC_COIL_SV_CF03, Control::RadioButton, "SV_CF03", 14, 248, 75, 10},
        {F::IDC_COIL_SV_NT04, Control::RadioButton, "SV_NT04", 14, 260, 75, 10},
        {F::IDC_COIL_SV_CFT05, Control::RadioButton, "SV_CFT05", 95, 224, 80, 10},
        {F::IDC_COIL_BIOT_SAVART06, Control::RadioButton, "BiotSavart06", 95, 236, 80, 10},
        {F::IDC_COIL_GS07, Control::RadioButton, "GS07", 95, 248, 80, 10},
        {F::IDC_COIL_DX, Control::RadioButton, "DX", 95, 260, 80, 10},
        {IDC_STATIC, Control::GroupBox, "Sensor Forward Model", 188, 212, 178, 66},
        {F::IDC_SENSOR_STANDARD, Control::RadioButton, "Standard", 196, 224, 70, 10, kGroup},
        {F::IDC_SENSOR_CTF, Control::RadioButton, "CTF ", 196, 236, 70, 10},
        {F::IDC_SENSOR_NEUROMAG, Control::RadioButton, "Neuromag", 196, 248, 70, 10},
        {F::IDC_SENSOR_BTI, Control::RadioButton, "BTI", 280, 224, 70, 10},
        {F::IDC_SENSOR_YOKOGAWA, Control::RadioButton, "Yokogawa", 280, 236, 70, 10},
        {IDC_STATIC, Control::GroupBox, "Sensor-dewar Geometry", 7, 282, 359, 44},
        {IDC_STATIC, Control::Text, "Integration Order", 14, 296, 70, 8},
        {F::IDC_INTEGRATION_ORDER, Control::Edit, "", 90, 294, 40, 12, ES_AUTOHSCROLL | kGroup},
        {IDC_STATIC, Control::Text, "Mu4PI ratio", 14, 312, 70, 8},
        {F::IDC_MU4PI_RATIO, Control::Edit, "", 90, 310, 70, 12, ES_AUTOHSCROLL | kGroup},
        {IDC_STATIC, Control::GroupBox, "Post-forward Processing", 7, 330, 359, 62},
        {F::IDC_POST_RESTORE_COORD, Control::CheckBox, "Restore Coord...", 14, 344, 80, 10, kGroup},
        {F::IDC_POST_RESTORE_UNIT, Control::CheckBox, "Restore Spatial Unit", 100, 344, 90, 10, kGroup},
        {F::IDC_POST_SENSOR_GAINS, Control::CheckBox, "Sensor Gains", 200, 344, 70, 10, kGroup},
        {F::IDC_POST_UNIT_LEADFIELD, Control::CheckBox, "Unit Leadfield", 280, 344, 70, 10, kGroup},
        {F::IDC_STENCIL_LEADFIELD, Control::PushButton, "Stencil Leafield", 14, 364, 80, 14, kGroup},
        {F::IDC_UPDATE, Control::PushButton, "Update", 40, 408, 60, 14, kGroup},
        {F::IDC_APPLY, Control::PushButton, "Apply", 115, 408, 60, 14, kGroup},
        {F::IDC_COMPUTE, Control::PushButton, "Compute ...", 190, 408, 60, 14, kGroup},
        {IDOK, Control::DefPushButton, "OK", 265, 408, 60, 14, kGroup},
    }});

const afxui::DialogTemplateRegistration registerInvSet4Spctm({
    .id = I::IDD,
    .caption = "Inverse Settings",
    .cx = 328,
    .cy = 235,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Forward to Inverse Sourc-Sensor-Beam", 7, 7, 314, 112},
        {I::IDC_BEAM_ALL, Control::RadioButton, "All", 17, 21, 40, 10, kGroup},
        {I::IDC_BEAM_LF_NORMAL, Control::RadioButton, "LF Normal", 62, 21, 50, 10},
        {I::IDC_BEAM_LF_NORM_VEC, Control::RadioButton, "LF Norm Vec", 117, 21, 55, 10},
        {I::IDC_BEAM_LF_VECTOR, Control::RadioButton, "LF Vector", 177, 21, 48, 10},
        {I::IDC_BEAM_LF_SVDW, Control::RadioButton, "LF SvdW", 230, 21, 45, 10},
        {I::IDC_BEAM_PROX, Control::RadioButton, "Prox", 280, 21, 35, 10},
        {IDC_STATIC, Control::Text, "Total Sensor ", 17, 43, 50, 8},
        {I::IDC_TOTAL_SNS, Control::Edit, "", 70, 40, 40, 14, ES_AUTOHSCROLL | ES_READONLY | kGroup},
        {IDC_STATIC, Control::Text, "Sensor Normal", 120, 43, 50, 8},
        {I::IDC_NORMAL_SNS, Control::Edit, "", 172, 40, 40, 14, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Sensor Vector", 222, 43, 50, 8},
        {I::IDC_VECTOR_SNS, Control::Edit, "", 274, 40, 40, 14, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Leadfields", 17, 67, 50, 8},
        {I::IDC_LEADFIELDS, Control::Edit, "", 70, 64, 40, 14, ES_AUTOHSCROLL | ES_READONLY | kTab},
        {IDC_STATIC, Control::Text, "Leadfield Act ID", 120, 67, 55, 8},
        {I::IDC_ACTIVE_LF, Control::Edit, "", 172, 64, 40, 14, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::Text, "Key Sensors for Match", 120, 91, 75, 8},
        {I::IDC_KEY_SNS, Control::Edit, "", 200, 88, 40, 14, ES_AUTOHSCROLL | kTab},
        {IDC_STATIC, Control::GroupBox, "Inverse  Model", 7, 124, 314, 44},
        {I::IDC_INVERSE_TYPE, Control::DropDownList, "", 17, 140, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | kTab},
        {I::IDC_MATRIX_INVERSE, Control::PushButton, "Matrix Inverse", 120, 139, 70, 14, kTab},
        {I::IDC_SVD_SELECT, Control::PushButton, "SVD Select", 200, 139, 70, 14, kTab},
        {I::IDC_NORMALIZE, Control::CheckBox, "Normalize Leadfield for Inversing", 17, 178, 200, 10,
         BS_AUTOCHECKBOX | kTab},
        {I::IDC_UPDATE, Control::PushButton, "Update", 17, 210, 55, 14, kTab},
        {I::IDC_APPLY, Control::PushButton, "Apply", 90, 210, 55, 14, kTab},
        {I::IDC_TRANSFER, Control::PushButton, "Transfer...", 163, 210, 55, 14, kTab},
        {IDOK, Control::DefPushButton, "OK", 260, 210, 55, 14, kTab},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgFwdSet4Spctm, CDialog)

BEGIN_MESSAGE_MAP(CDlgFwdSet4Spctm, CDialog)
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

CDlgFwdSet4Spctm::CDlgFwdSet4Spctm(CWnd* parent) : CDialog(IDD, parent) {}

CString CDlgFwdSet4Spctm::unitLabel(double f) {
  if (f > 1.009) return CString("Spatial Unit Unknown");
  if (f >= 1.0) return CString("Spatial Unit mm");
  if (f >= 0.1) return CString("Spatial Unit cm");
  if (f >= 0.01) return CString("Spatial Unit dm");
  if (f >= 0.001) return CString("Spatial Unit m");
  return CString("Spatial Unit Unknown");
}

void CDlgFwdSet4Spctm::DoDataExchange(CDataExchange* pDX) {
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
  DDX_Text(pDX, IDC_MU4PI_RATIO, m_mu4Pi);
  DDX_Check(pDX, IDC_POST_RESTORE_COORD, m_restoreCoord);
  DDX_Check(pDX, IDC_POST_RESTORE_UNIT, m_restoreUnit);
  DDX_Check(pDX, IDC_POST_SENSOR_GAINS, m_applySnsGain);
  DDX_Check(pDX, IDC_POST_UNIT_LEADFIELD, m_unitLeadfield);
  // Checked after every control has been read, so an order out of range still leaves the
  // other values read; the forward model reports the order itself when it computes.
  DDV_MinMaxInt(pDX, m_integrationOrder, 1, 7);
}

BOOL CDlgFwdSet4Spctm::OnInitDialog() {
  m_filling = true;
  CDialog::OnInitDialog();
  m_filling = false;
  loadFromSettings();
  return TRUE;
}

void CDlgFwdSet4Spctm::show() {
  m_unitLabel = unitLabel(m_unitFactor);
  m_filling = true;
  UpdateData(FALSE);
  m_filling = false;
}

int CDlgFwdSet4Spctm::loadFromSettings() {
  if (model == nullptr) return 0;
  if (const CMDataForwardqv* d = data) {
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
    m_restoreCoord = d->restoreCoord;
    m_restoreUnit = d->restoreUnit;
    m_applySnsGain = d->applySnsGain;
    m_unitLeadfield = d->unitLeadfield;
  }
  m_magneticSources = model->magneticSources;
  m_forwardExpress = model->forwardExpress;
  m_useReferences = model->useReferenceSensors;
  m_coilModel = model->coilModel;
  m_sensorModel = model->sensorModel;
  m_integrationOrder = model->integrationOrder;
  m_mu4Pi = model->mu4PiRatio;
  show();
  return 1;
}

int CDlgFwdSet4Spctm::storeToSettings() {
  UpdateData(TRUE);
  if (model == nullptr || running()) return 0;
  if (CMDataForwardqv* d = data) {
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
    d->restoreCoord = m_restoreCoord;
    d->restoreUnit = m_restoreUnit;
    d->applySnsGain = m_applySnsGain;
    d->unitLeadfield = m_unitLeadfield;
  }
  model->magneticSources = m_magneticSources;
  model->forwardExpress = m_forwardExpress;
  model->useReferenceSensors = m_useReferences;
  model->coilModel = m_coilModel;
  model->sensorModel = m_sensorModel;
  model->integrationOrder = m_integrationOrder;
  model->mu4PiRatio = m_mu4Pi;
  return 1;
}

void CDlgFwdSet4Spctm::OnUpdate() { loadFromSettings(); }

void CDlgFwdSet4Spctm::OnApply() {
  storeToSettings();
  show();
}

void CDlgFwdSet4Spctm::OnCompute() {
  CWaitCursor wait;
  storeToSettings();
}

void CDlgFwdSet4Spctm::OnOK() {
  storeToSettings();
  CDialog::OnOK();
}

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

void CDlgFwdSet4Spctm::OnReadControls() {
  if (!m_filling) UpdateData(TRUE);
}

IMPLEMENT_DYNAMIC(CDlgInvSet4Spctm, CDialog)

BEGIN_MESSAGE_MAP(CDlgInvSet4Spctm, CDialog)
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

CDlgInvSet4Spctm::CDlgInvSet4Spctm(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgInvSet4Spctm::DoDataExchange(CDataExchange* pDX) {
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

BOOL CDlgInvSet4Spctm::OnInitDialog() {
  m_filling = true;
  CDialog::OnInitDialog();
  m_typeList.ResetContent();
  for (const char* name : {"ILF", "SVD", "LUD", "QRD"}) m_typeList.AddString(CString(name));
  m_typeList.SetCurSel(1);
  m_filling = false;
  return TRUE;
}

int CDlgInvSet4Spctm::leadFields() const { return fwdData != nullptr ? static_cast<int>(fwdData->getNumLf()) : 3; }

void CDlgInvSet4Spctm::show() {
  m_filling = true;
  UpdateData(FALSE);
  m_filling = false;
}

void CDlgInvSet4Spctm::OnReadControls() {
  if (!m_filling) UpdateData(TRUE);
}

void CDlgInvSet4Spctm::OnSensorCountsChanged() {
  if (m_filling || !UpdateData(TRUE)) return;
  m_nLeadFields = leadFields();
  m_nTotalSns = m_nLeadFields * m_nVectorSns + m_nNormalSns;
  show();
}

void CDlgInvSet4Spctm::OnActiveLfChanged() {
  if (m_filling || !UpdateData(TRUE)) return;
  if (m_nActiveLf < 0) m_nActiveLf = 0;
  if (m_nActiveLf > m_nLeadFields - 1) m_nActiveLf = std::max(m_nLeadFields - 1, 0);
  show();
}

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

int CDlgInvSet4Spctm::loadFromSettings() {
  if (inverse != nullptr) {
    const int type = inverse->m_nInvType;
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
  CDialog::OnOK();
}
