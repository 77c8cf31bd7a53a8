// "EEG or ECoG Inverse Settings": the modeless dialog that edits how an EEG scan builds its
// inverse (beam, electrode counts, active lead field, key electrodes, lead-field normalisation,
// inverse type) in the owner's inverse data, forward data and operator. Unlike its MEG twin it
// keeps the counts within the electrodes there are (19 when none are known).
#pragma once

#include "afxui/afxui.h"

class CEInverseqv;

class CDlgEegInverseSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgEegInverseSettings)
 public:
  enum { IDD = 3136 };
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
  static constexpr int kDefaultElectrodes = 19;

  explicit CDlgEegInverseSettings(CWnd* parent = nullptr);
  ~CDlgEegInverseSettings() override = default;

  void loadFromSettings();
  void storeToSettings();
  // While a scan uses the owner's settings nothing is stored and the controls that store are
  // disabled.
  void setScanRunning(bool running);

  CEInverseqv* m_pOwner = nullptr;  // not owned
  int m_nBeamMode = 2;
  int m_nTotalSns = 19;
  int m_nNormalSns = 19;
  int m_nVectorSns = 0;
  int m_nLeadFields = 0;
  int m_nActiveLf = 0;
  BOOL m_bNormalize = FALSE;
  int m_nKeySns = 19;
  CComboBox m_typeList;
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
  bool m_bWriting = false;
  bool m_bScanRunning = false;
};
