// "Leading Field  Parameters" of the EEG/ECoG forward model: the modeless settings dialog of
// the EEG forward data, the shells (origin, radii, conductivities, count) and the forward type
// of the model. Its "Restore Coord", "Restore Unit" and "Stencil Leafield" buttons do nothing.
#pragma once

#include "afxui/afxui.h"

class CEegForwardqv;

class CDlgEegEcoGFwdSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgEegEcoGFwdSet)
 public:
  enum { IDD = 2219 };
  enum {
    IDC_TANGENTIAL = 2077,
    IDC_CENTRALIZED = 2092,
    IDC_CONSTRAINED = 2097,
    IDC_SPHERE_DEFAULT = 2052,  // radio group 2052, 2056, 2058, 2061
    IDC_SPHERE_SINGLE = 2056,
    IDC_SPHERE_MULTIPLE = 2058,
    IDC_SPHERE_BOUNDARY = 2061,
    IDC_FORWARD_TYPE = 11000,
    IDC_ELECTRODE_SPHERE_DIST = 2083,
    IDC_ELECTRODE_SOURCE_DIST = 2084,
    IDC_SOURCE_SPHERE_DIST = 2095,
    IDC_COORD_OPENGL = 2079,  // radio group 2079, 2080, 2081
    IDC_COORD_MATLAB = 2080,
    IDC_COORD_DIRECT3D = 2081,
    IDC_TO_METRE = 2100,
    IDC_UNIT_FACTOR = 2090,
    IDC_UNIT_LABEL = 2099,
    IDC_RESTORE_COORD_NOW = 2104,
    IDC_RESTORE_UNIT_NOW = 2102,
    IDC_MU4PI_RATIO = 2085,
    IDC_SHELLS = 2122,
    IDC_POST_RESTORE_COORD = 2109,
    IDC_POST_RESTORE_UNIT = 2111,
    IDC_POST_UNIT_LEADFIELD = 2106,
    IDC_STENCIL_LEADFIELD = 2107,
    IDC_UPDATE = 2035,
    IDC_APPLY = 2027,
    IDC_COMPUTE = 2038,
    IDC_SPHERE_NOTE = 2130,
    IDC_HEAD_SHAPE_NOTE = 2131,
  };
  // Rows Brain, CSF, Bone(Skull), Scalp(Head): origin x, y, z, radius and conductivity edits.
  static constexpr int kOriginIds[4][3] = {{2091, 2098, 2108}, {2093, 2101, 2110}, {2094, 2103, 2112}, {2096, 2105, 2113}};
  static constexpr int kRadiusIds[4] = {2114, 2115, 2116, 2117};
  static constexpr int kConductivityIds[4] = {2118, 2119, 2120, 2121};

  explicit CDlgEegEcoGFwdSet(CWnd* parent = nullptr);
  ~CDlgEegEcoGFwdSet() override = default;

  // Loads the model's shells and, with forward data, the data settings; 0 without an owner.
  int loadFromSettings();
  // Reads the controls; writes the model's shells, origin (the Brain row) and, with forward
  // data, the data settings. 0 without an owner.
  int storeToSettings();

  CEegForwardqv* owner = nullptr;  // not owned
  CComboBox forwardTypes;
  int m_tangential = 0, m_centralized = 0, m_constrained = 0;
  int m_sphereModel = 0;
  double m_electrodeSphereDist = 10.0, m_electrodeSourceDist = 10.0, m_sourceSphereDist = 10.0;
  int m_coordConvention = 0;
  int m_toMetre = 0;
  double m_unitFactor = 10.0;
  CString m_unitLabel;
  double m_origin[4][3] = {};
  double m_radius[4] = {75.0, 76.0, 81.0, 87.0};
  double m_conductivity[4] = {0.33, 1.0, 0.0042, 0.33};
  int m_shells = 4;
  double m_mu4Pi = 1.0;
  int m_restoreCoord = 0, m_restoreUnit = 0, m_unitLeadfield = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnForwardType();
  DECLARE_MESSAGE_MAP()

 private:
  void refreshState();
  bool m_filling = false;
};
