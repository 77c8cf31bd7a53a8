// What the MEG forward settings dialogs share ("Leading Field  Parameters" of the forward model
// and of the spectral pipeline): their template, built for the controls each one has, and the
// exchange of the settings of the forward data and the forward model with the dialog's members.
// The dialogs keep their own ids (equal in value), defaults and buttons.
#pragma once

#include "afxui/afxui.h"

namespace fwdsettings {

// What one dialog's template has beyond the shared controls.
struct TemplateVariant {
  UINT id = 0;
  int sphereGroupHeight = 84;
  const char* boundaryText = "Boundary Element (BEM)";  // the fourth sphere model
  int boundaryWidth = 110;
  bool femAndNotes = true;     // "Finite Element (FEM)", the sphere and head-shape notes
  bool anatomicalScan = true;  // "Anatomical Based Scan"
};

afxui::DialogTemplate makeTemplate(const TemplateVariant& v);

// The data's settings and the model's into the dialog's members and back; both dialogs name
// the members alike.
template <class Dlg, class Data>
void loadData(Dlg& g, const Data& d) {
  g.m_tangential = d.tangential;
  g.m_centralized = d.centralized;
  g.m_constrained = d.constrained;
  g.m_sphereModel = d.sphereModel;
  g.m_userX = d.userSphere.centreX;
  g.m_userY = d.userSphere.centreY;
  g.m_userZ = d.userSphere.centreZ;
  g.m_userRadius = d.userSphere.radius;
  g.m_coilSphereDist = d.coilSphereDist;
  g.m_coilSourceDist = d.coilSourceDist;
  g.m_sourceSphereDist = d.sourceSphereDist;
  g.m_coordConvention = d.coordConvention;
  g.m_toMetre = d.toMetre;
  g.m_unitFactor = d.unitFactor;
  g.m_restoreCoord = d.restoreCoord;
  g.m_restoreUnit = d.restoreUnit;
  g.m_applySnsGain = d.applySnsGain;
  g.m_unitLeadfield = d.unitLeadfield;
}

template <class Dlg, class Model>
void loadModel(Dlg& g, const Model& m) {
  g.m_magneticSources = m.magneticSources;
  g.m_forwardExpress = m.forwardExpress;
  g.m_useReferences = m.useReferenceSensors;
  g.m_coilModel = m.coilModel;
  g.m_sensorModel = m.sensorModel;
  g.m_integrationOrder = m.integrationOrder;
  g.m_mu4Pi = m.mu4PiRatio;
}

template <class Dlg, class Data>
void storeData(const Dlg& g, Data& d) {
  d.tangential = g.m_tangential;
  d.centralized = g.m_centralized;
  d.constrained = g.m_constrained;
  d.sphereModel = g.m_sphereModel;
  d.userSphere.setSphere(g.m_userX, g.m_userY, g.m_userZ, g.m_userRadius);
  d.coilSphereDist = g.m_coilSphereDist;
  d.coilSourceDist = g.m_coilSourceDist;
  d.sourceSphereDist = g.m_sourceSphereDist;
  d.coordConvention = g.m_coordConvention;
  d.toMetre = g.m_toMetre;
  d.unitFactor = g.m_unitFactor;
  d.restoreCoord = g.m_restoreCoord;
  d.restoreUnit = g.m_restoreUnit;
  d.applySnsGain = g.m_applySnsGain;
  d.unitLeadfield = g.m_unitLeadfield;
}

template <class Dlg, class Model>
void storeModel(const Dlg& g, Model& m) {
  m.magneticSources = g.m_magneticSources;
  m.forwardExpress = g.m_forwardExpress;
  m.useReferenceSensors = g.m_useReferences;
  m.coilModel = g.m_coilModel;
  m.sensorModel = g.m_sensorModel;
  m.integrationOrder = g.m_integrationOrder;
  m.mu4PiRatio = g.m_mu4Pi;
}

// The data exchange of the shared controls in template order: up to the integration order,
// then from the Mu4PI ratio on (where each dialog checks the order is its own).
template <class Dlg>
void exchangeToOrder(CDataExchange* pDX, Dlg& g) {
  DDX_Check(pDX, Dlg::IDC_TANGENTIAL, g.m_tangential);
  DDX_Check(pDX, Dlg::IDC_CENTRALIZED, g.m_centralized);
  DDX_Check(pDX, Dlg::IDC_CONSTRAINED, g.m_constrained);
  DDX_Radio(pDX, Dlg::IDC_SPHERE_DEFAULT, g.m_sphereModel);
  DDX_Text(pDX, Dlg::IDC_USER_X, g.m_userX);
  DDX_Text(pDX, Dlg::IDC_USER_Y, g.m_userY);
  DDX_Text(pDX, Dlg::IDC_USER_Z, g.m_userZ);
  DDX_Text(pDX, Dlg::IDC_USER_RADIUS, g.m_userRadius);
  DDX_Text(pDX, Dlg::IDC_COIL_SPHERE_DIST, g.m_coilSphereDist);
  DDX_Text(pDX, Dlg::IDC_COIL_SOURCE_DIST, g.m_coilSourceDist);
  DDX_Text(pDX, Dlg::IDC_SOURCE_SPHERE_DIST, g.m_sourceSphereDist);
  DDX_Radio(pDX, Dlg::IDC_COORD_OPENGL, g.m_coordConvention);
  DDX_Check(pDX, Dlg::IDC_TO_METRE, g.m_toMetre);
  DDX_Text(pDX, Dlg::IDC_UNIT_FACTOR, g.m_unitFactor);
  DDX_Text(pDX, Dlg::IDC_UNIT_LABEL, g.m_unitLabel);
  DDX_Check(pDX, Dlg::IDC_MAGNETIC_SOURCES, g.m_magneticSources);
  DDX_Check(pDX, Dlg::IDC_FORWARD_EXPRESS, g.m_forwardExpress);
  DDX_Check(pDX, Dlg::IDC_USE_REFERENCES, g.m_useReferences);
  DDX_Radio(pDX, Dlg::IDC_COIL_ST01, g.m_coilModel);
  DDX_Radio(pDX, Dlg::IDC_SENSOR_STANDARD, g.m_sensorModel);
  DDX_Text(pDX, Dlg::IDC_INTEGRATION_ORDER, g.m_integrationOrder);
}

template <class Dlg>
void exchangeFromMu4Pi(CDataExchange* pDX, Dlg& g) {
  DDX_Text(pDX, Dlg::IDC_MU4PI_RATIO, g.m_mu4Pi);
  DDX_Check(pDX, Dlg::IDC_POST_RESTORE_COORD, g.m_restoreCoord);
  DDX_Check(pDX, Dlg::IDC_POST_RESTORE_UNIT, g.m_restoreUnit);
  DDX_Check(pDX, Dlg::IDC_POST_SENSOR_GAINS, g.m_applySnsGain);
  DDX_Check(pDX, Dlg::IDC_POST_UNIT_LEADFIELD, g.m_unitLeadfield);
}

}  // namespace fwdsettings
