// "Inverse Settings": the modeless dialog that edits how a source scan builds its inverse (the
// source-sensor beam, sensor counts, active lead field, key sensors, lead-field normalisation,
// inverse type) in the owner's inverse data, forward data and operator.
#pragma once

#include "afxui/afxui.h"
#include "source/solver_core/meg/InverseSettingsIds.h"
#include "source/solver_core/meg/InverseSettingsParts.h"

class CMInverseqv;

class CDlgInverseSettings : public CDialog, public invsettings::Fields {
  DECLARE_DYNAMIC(CDlgInverseSettings)
 public:
  enum { IDD = 3134 };
  using enum invsettings::ControlId;

  explicit CDlgInverseSettings(CWnd* parent = nullptr);
  ~CDlgInverseSettings() override = default;

  // Members from the owner's settings (its forward data, type, inverse data), then the controls.
  void loadFromSettings();
  // The controls into the members, then the members into the owner's settings (not while a
  // scan runs).
  void storeToSettings();
  // While a scan uses the owner's settings nothing is stored and the controls that store are
  // disabled; the worker keeps its own copy of the settings it started with.
  void setScanRunning(bool running);
  bool isScanRunning() const { return m_bScanRunning; }

  CMInverseqv* m_pOwner = nullptr;  // not owned
  CWnd* m_pNotifyWnd = nullptr;  // not owned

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
  int leadFieldsOfOwner() const;
  void writeBack();
  bool m_bScanRunning = false;
};
