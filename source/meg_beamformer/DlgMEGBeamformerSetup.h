// "MEG Beamformer Settings": the modeless dialog that edits a beamformer's settings and its
// host's matrix-inverse method.
#pragma once

#include "afxui/afxui.h"

class CBeamFormer00;

class CDlgMEGBeamformerSetup00 : public CDialog {
  DECLARE_DYNAMIC(CDlgMEGBeamformerSetup00)
 public:
  enum { IDD = 7066 };
  enum {
    IDC_COV_TYPE1 = 7000, IDC_COV_TYPE2 = 7001, IDC_COV_TYPE3 = 7002,
    IDC_INV_TYPE1 = 7003, IDC_INV_TYPE2 = 7004, IDC_INV_TYPE3 = 7005, IDC_INV_TYPE4 = 7006,
    IDC_INV_TYPE5 = 7024, IDC_INV_TYPE6 = 7025, IDC_INV_TYPE7 = 7026, IDC_INV_TYPE8 = 7028,
    IDC_BF_STD = 7007, IDC_BF_Z = 7008, IDC_BF_T = 7009, IDC_BF_TYPE4 = 7010, IDC_BF_TYPE5 = 7027,
    IDC_BF_TYPE6 = 7032, IDC_BF_TYPE7 = 7033, IDC_BF_TYPE8 = 7034, IDC_BF_TYPE9 = 7035,
    IDC_PATTERN1 = 7011, IDC_PATTERN2 = 7012, IDC_PATTERN3 = 7013, IDC_PATTERN4 = 7014,
    IDC_NORMALIZE_LF = 7015, IDC_NORMALIZE_WEIGHT = 7016, IDC_APPLY = 7017, IDC_KERNEL_SIZE = 7018,
    IDC_VS_TYPE1 = 7019, IDC_VS_TYPE2 = 7020, IDC_VS_MEAN = 7021, IDC_VS_NORMALIZE = 7022, IDC_VS_SQUARE = 7023,
    IDC_TEST = 7029, IDC_LF_FACTOR = 7030, IDC_LF_NORMALIZE = 7031, IDC_Z_CHOICE = 7036, IDC_STATISTIC = 7037,
    IDC_UPDATE = 3, IDC_EXIT = 2,
  };

  explicit CDlgMEGBeamformerSetup00(CWnd* parent = nullptr);

  // Binds the dialog to a beamformer (null unbinds) and loads the controls from it.
  void bind(CBeamFormer00* beamformer);
  // While a scan uses the bound beamformer nothing is stored and the storing buttons are
  // disabled; the scan keeps the settings it started with.
  void setScanRunning(bool running);
  bool isScanRunning() const { return m_bScanRunning; }

  CBeamFormer00* m_pBeamformer = nullptr;  // not owned
  int m_nSpare = 0;
  CComboBox m_zChoice;
  CComboBox m_statistic;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  afx_msg void OnStore();
  afx_msg void OnStoreRange(UINT id);
  afx_msg void OnUpdate();
  afx_msg void OnZChoice();
  afx_msg void OnStatistic();
  DECLARE_MESSAGE_MAP()

 private:
  void store();
  void selectionInto(CComboBox& box, int& member);
  bool m_bScanRunning = false;
};

class CDlgMEGBeamformerSetupqv : public CDlgMEGBeamformerSetup00 {
 public:
  explicit CDlgMEGBeamformerSetupqv(CWnd* parent = nullptr) : CDlgMEGBeamformerSetup00(parent) {}

 protected:
  BOOL OnInitDialog() override;
};
