// The modeless settings dialogs of the spectral pipeline: "Leading Field  Parameters" (the
// forward model and the spectral forward data) and "Inverse Settings" (the sensor picks, the
// key sensors, the matrix-inverse method and the lead-field normalisation). Both edit the
// pipeline's objects in place; while a scan runs nothing is stored and the storing controls
// are disabled (the scan works on its own copies of the operator and settings, but reads the
// forward and inverse data).
#pragma once

#include "afxui/afxui.h"
#include "source/meg_forward_leadfield/FwdSettingsIds.h"
#include "source/solver_core/meg/InverseSettingsIds.h"
#include "source/solver_core/meg/InverseSettingsParts.h"

#include <atomic>
#include <cstdint>

class CMDataForwardqv;
class CMDataTimeInverseqv;
class CMForwardqv;
class CMInverseqv;

class CDlgFwdSet4Spctm : public CDialogEx {
  DECLARE_DYNAMIC(CDlgFwdSet4Spctm)
 public:
  enum { IDD = 2136 };
  using enum fwdsettings::ControlId;
  enum {
    IDC_SPHERE_BOUNDARY = 2061,  // radio group 2052, 2056, 2058, 2061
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
};

class CDlgInvSet4Spctm : public CDialogEx, public invsettings::Fields {
  DECLARE_DYNAMIC(CDlgInvSet4Spctm)
 public:
  enum { IDD = 2134 };
  using enum invsettings::ControlId;
  explicit CDlgInvSet4Spctm(CWnd* parent = nullptr);

  int loadFromSettings();
  // 0 (nothing stored) while a scan runs.
  int storeToSettings();

  CMInverseqv* inverse = nullptr;          // not owned, may be null
  CMDataTimeInverseqv* invData = nullptr;  // not owned, may be null
  CMDataForwardqv* fwdData = nullptr;      // not owned, may be null
  const std::atomic<int32_t>* busy = nullptr;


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
};
