// "EEG or ECoG Inverse Settings": the modeless dialog that edits how an EEG scan builds its
// inverse (beam, electrode counts, active lead field, key electrodes, lead-field normalisation,
// inverse type) in the owner's inverse data, forward data and operator. Unlike its MEG twin it
// keeps the counts within the electrodes there are (19 when none are known).
#pragma once

#include "afxui/afxui.h"
#include "source/solver_core/meg/InverseSettingsIds.h"
#include "source/solver_core/meg/InverseSettingsParts.h"

class CEInverseqv;

class CDlgEegInverseSettings : public CDialogEx, public invsettings::Fields {
  DECLARE_DYNAMIC(CDlgEegInverseSettings)
 public:
  enum { IDD = 3136 };
  using enum invsettings::ControlId;
  static constexpr int kDefaultElectrodes = 19;

  explicit CDlgEegInverseSettings(CWnd* parent = nullptr);
  ~CDlgEegInverseSettings() override = default;

  void loadFromSettings();
  void storeToSettings();
  // While a scan uses the owner's settings nothing is stored and the controls that store are
  // disabled.
  void setScanRunning(bool running);

  CEInverseqv* m_pOwner = nullptr;  // not owned
  CWnd* m_pNotifyWnd = nullptr;  // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSensorCountsChanged();
  afx_msg void OnTypeChanged();
  afx_msg void OnMatrixInverse();
  afx_msg void OnSvdSelect();
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnTransfer();
  DECLARE_MESSAGE_MAP()

 private:
  int electrodesOfOwner() const;
  // Normal and vector electrodes within the available ones; total from them.
  void clampCounts(int available);
  void writeBack();
  bool m_bScanRunning = false;
};
