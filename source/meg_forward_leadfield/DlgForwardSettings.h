// "Leading Field  Parameters": the modeless settings dialog of the MEG forward model and of the
// forward data it works on, with the post-processing steps it starts.
#pragma once

#include "afxui/afxui.h"

class CMForwardqv;

class CDlgForwardSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgForwardSettings)
 public:
  enum { IDD = 2119 };
  enum {
    IDC_TANGENTIAL = 2077,
    IDC_CENTRALIZED = 2092,
    IDC_CONSTRAINED = 2097,
    IDC_SPHERE_DEFAULT = 2052,  // radio group 2052, 2056, 2058, 2061, 2062
    IDC_SPHERE_SINGLE = 2056,
    IDC_SPHERE_MULTIPLE = 2058,
    IDC_SPHERE_BEM = 2061,
    IDC_SPHERE_FEM = 2062,
    IDC_USER_X = 2086,
    IDC_USER_Y = 2087,
    IDC_USER_Z = 2088,
    IDC_USER_RADIUS = 2089,
    IDC_COIL_SPHERE_DIST = 2083,
    IDC_COIL_SOURCE_DIST = 2084,
    IDC_SOURCE_SPHERE_DIST = 2095,
    IDC_COORD_OPENGL = 2079,  // radio group 2079, 2080, 2081
    IDC_COORD_MATLAB = 2080,
    IDC_COORD_DIRECT3D = 2081,
    IDC_RESTORE_COORD_NOW = 2104,
    IDC_TO_METRE = 2100,
    IDC_UNIT_FACTOR = 2090,
    IDC_UNIT_LABEL = 2099,
    IDC_RESTORE_UNIT_NOW = 2102,
    IDC_MAGNETIC_SOURCES = 2105,
    IDC_FORWARD_EXPRESS = 2093,
    IDC_USE_REFERENCES = 2075,
    IDC_COIL_ST01 = 2017,  // radio group 2017, 2020, 2023, 2024, 2031, 2063, 2067, 2070
    IDC_COIL_SX02 = 2020,
    IDC_COIL_SV_CF03 = 2023,
    IDC_COIL_SV_NT04 = 2024,
    IDC_COIL_SV_CFT05 = 2031,
    IDC_COIL_BIOT_SAVART06 = 2063,
    IDC_COIL_GS07 = 2067,
    IDC_COIL_DX = 2070,
    IDC_SENSOR_STANDARD = 2009,  // radio group 2009, 2012, 2014, 2015, 2072
    IDC_SENSOR_CTF = 2012,
    IDC_SENSOR_NEUROMAG = 2014,
    IDC_SENSOR_BTI = 2015,
    IDC_SENSOR_YOKOGAWA = 2072,
    IDC_INTEGRATION_ORDER = 2078,
    IDC_ANATOMICAL_SCAN = 2112,
    IDC_MU4PI_RATIO = 2085,
    IDC_POST_RESTORE_COORD = 2109,
    IDC_POST_RESTORE_UNIT = 2111,
    IDC_POST_SENSOR_GAINS = 2082,
    IDC_POST_UNIT_LEADFIELD = 2106,
    IDC_STENCIL_LEADFIELD = 2107,
    IDC_UPDATE = 2035,
    IDC_APPLY = 2027,
    IDC_COMPUTE = 2038,
    IDC_SPHERE_NOTE = 2130,  // what the sphere models compute
    IDC_HEAD_SHAPE_NOTE = 2131,  // model 2 without a head shape
  };
  explicit CDlgForwardSettings(CWnd* parent = nullptr);
  ~CDlgForwardSettings() override = default;

  // "Spatial Unit mm" ... "Spatial Unit m", "Spatial Unit Unknown" for the unit factor.
  static CString unitLabel(double factor);

  // Copies the settings of the owner (and of its forward data, when it has one) into the
  // members and the controls; 0 without an owner. Also the "Update" button.
  int loadFromSettings();
  // Reads the controls and writes the members back (the data's part only when the owner has
  // forward data); 0 without an owner.
  int storeToSettings();

  CMForwardqv* owner = nullptr;  // not owned
  int m_tangential = 0;
  int m_centralized = 1;
  int m_constrained = 1;
  int m_sphereModel = 0;
  double m_userX = 0.0, m_userY = 50.0, m_userZ = 0.0, m_userRadius = 75.0;
  double m_coilSphereDist = 12.0, m_coilSourceDist = 16.0, m_sourceSphereDist = 0.0;
  int m_coordConvention = 0;
  int m_toMetre = 0;
  double m_unitFactor = 1.0;
  int m_magneticSources = 0;
  int m_forwardExpress = 0;
  int m_useReferences = 1;
  int m_coilModel = 3;
  int m_sensorModel = 1;
  int m_integrationOrder = 2;
  int m_anatomicalScan = 0;
  double m_mu4Pi = 1.0;
  int m_restoreCoord = 1;
  int m_restoreUnit = 1;
  int m_applySnsGain = 1;
  int m_unitLeadfield = 0;
  CString m_unitLabel = CString("Spatial Unit MM");

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnCompute();
  afx_msg void OnRestoreUnit();
  afx_msg void OnRestoreCoord();
  afx_msg void OnStencil();
  afx_msg void OnAnatomicalScan();
  afx_msg void OnReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  void copyFromOwner();
  void copyToOwner();
  // The notes on the sphere model and the buttons that act on the data, which stay disabled
  // while a forward model computes into it.
  void refreshState();
  // Filling the controls sends the unit edit's change notification; it must not read the
  // half-filled controls back.
  bool m_filling = false;
};
