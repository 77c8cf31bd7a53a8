// "Leading Field  Parameters": the modeless settings dialog of the MEG forward model and of the
// forward data it works on, with the post-processing steps it starts.
#pragma once

#include "afxui/afxui.h"
#include "source/meg_forward_leadfield/FwdSettingsIds.h"

class CMForwardqv;

class CDlgForwardSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgForwardSettings)
 public:
  enum { IDD = 2119 };
  using enum fwdsettings::ControlId;
  enum {
    IDC_SPHERE_BEM = 2061,  // radio group 2052, 2056, 2058, 2061, 2062
    IDC_SPHERE_FEM = 2062,
    IDC_ANATOMICAL_SCAN = 2112,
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
};
