// The modeless settings dialogs of the spectral pipeline: "Leading Field  Parameters" (the
// forward model and the spectral forward data) and "Inverse Settings" (the sensor picks, the
// key sensors, the matrix-inverse method and the lead-field normalisation). Both edit the
// pipeline's objects in place; while a scan runs nothing is stored and the storing controls
// are disabled (the scan works on its own copies of the operator and settings, but reads the
// forward and inverse data).
#pragma once

#include "afxui/afxui.h"

#include <atomic>
#include <cstdint>

class CMDataForwardqv;
class CMDataTimeInverseqv;
class CMForwardqv;
class CMInverseqv;

class CDlgFwdSet4Spctm : public CDialog {
  DECLARE_DYNAMIC(CDlgFwdSet4Spctm)
 public:
  enum { IDD = 2136 };
  enum {
    IDC_TANGENTIAL = 2077,
    IDC_CENTRALIZED = 2092,
    IDC_CONSTRAINED = 2097,
    IDC_SPHERE_DEFAULT = 2052,  // radio group 2052, 2056, 2058, 2061
    IDC_SPHERE_SINGLE = 2056,
    IDC_SPHERE_MULTIPLE = 2058,
    IDC_SPHERE_BOUNDARY = 2061,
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
    IDC_TO_METRE = 2100,
    IDC_UNIT_FACTOR = 2090,
    IDC_UNIT_LABEL = 2099,
    IDC_RESTORE_COORD_NOW = 2104,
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
    IDC_MU4PI_RATIO = 2085,
    IDC_POST_RESTORE_COORD = 2109,
    IDC_POST_RESTORE_UNIT = 2111,
    IDC_POST_SENSOR_GAINS = 2082,
    IDC_POST_UNIT_LEADFIELD = 2106,
    IDC_STENCIL_LEADFIELD = 2107,
    IDC_UPDATE = 2035,
    IDC_APPLY = 2027,
    IDC_COMPUTE = 2038,
  };
  explicit CDlgFwdSet4Spctm(CWnd* parent = nullptr);

  // "Spatial Unit mm" ... "Spatial Unit m", "Spatial Unit Unknown" for the unit factor.
  static CString unitLabel(double factor);
  // The forward data's settings (when present) and the forward model's into the controls.
  int loadFromSettings();
  // The controls (all read, then the integration order checked for 1 to 7 with the range
  // message; the value read is stored) into the forward data (when present) and the model; 0
  // without a model or while a scan runs.
  int storeToSettings();

  CMForwardqv* model = nullptr;            // not owned
  CMDataForwardqv* data = nullptr;         // not owned, may be null
  const std::atomic<int32_t>* busy = nullptr;  // not owned: set while a scan runs

  int m_tangential = 0, m_centralized = 0, m_constrained = 0, m_sphereModel = 0;
  double m_userX = 0, m_userY = 0, m_userZ = 0, m_userRadius = 0;
  double m_coilSphereDist = 0, m_coilSourceDist = 0, m_sourceSphereDist = 0;
  int m_coordConvention = 0, m_toMetre = 0;
  double m_unitFactor = 0;
  int m_magneticSources = 0, m_forwardExpress = 0, m_useReferences = 1, m_coilModel = 0, m_sensorModel = 0;
  int m_integrationOrder = 0;
  double m_mu4Pi = 0;
  int m_restoreCoord = 0, m_restoreUnit = 0, m_applySnsGain = 0, m_unitLeadfield = 0;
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
  afx_msg void OnReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  bool running() const { return busy != nullptr && busy->load() != 0; }
  void show();
  bool m_filling = false;
};

class CDlgInvSet4Spctm : public CDialog {
  DECLARE_DYNAMIC(CDlgInvSet4Spctm)
 public:
  enum { IDD = 2134 };
  enum {
    IDC_BEAM_ALL = 2054,  // radio group 2054, 2057, 2058, 2060, 2059, 2062 (values 0 to 5)
    IDC_BEAM_LF_NORMAL = 2057,
    IDC_BEAM_LF_NORM_VEC = 2058,
    IDC_BEAM_LF_VECTOR = 2060,
    IDC_BEAM_LF_SVDW = 2059,
    IDC_BEAM_PROX = 2062,
    IDC_TOTAL_SNS = 2065,
    IDC_NORMAL_SNS = 2066,
    IDC_VECTOR_SNS = 2067,
    IDC_LEADFIELDS = 2068,
    IDC_ACTIVE_LF = 2069,
    IDC_INVERSE_TYPE = 2070,
    IDC_MATRIX_INVERSE = 2071,
    IDC_SVD_SELECT = 2072,
    IDC_NORMALIZE = 2073,
    IDC_KEY_SNS = 2074,
    IDC_UPDATE = 2108,
    IDC_APPLY = 2110,
    IDC_TRANSFER = 2112,
  };
  explicit CDlgInvSet4Spctm(CWnd* parent = nullptr);

  int loadFromSettings();
  // 0 (nothing stored) while a scan runs.
  int storeToSettings();

  CMInverseqv* inverse = nullptr;          // not owned, may be null
  CMDataTimeInverseqv* invData = nullptr;  // not owned, may be null
  CMDataForwardqv* fwdData = nullptr;      // not owned, may be null
  const std::atomic<int32_t>* busy = nullptr;

  int m_nBeamMode = 2, m_nTotalSns = 90, m_nNormalSns = 90, m_nVectorSns = 0, m_nLeadFields = 0, m_nActiveLf = 0;
  int m_nKeySns = 9;
  BOOL m_bNormalize = FALSE;
  CComboBox m_typeList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnReadControls();
  afx_msg void OnSensorCountsChanged();
  afx_msg void OnActiveLfChanged();
  afx_msg void OnTypeChanged();
  afx_msg void OnMatrixInverse();
  afx_msg void OnSvdSelect();
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnTransfer();
  DECLARE_MESSAGE_MAP()

 private:
  bool running() const { return busy != nullptr && busy->load() != 0; }
  int leadFields() const;
  void show();
  bool m_filling = false;
};
