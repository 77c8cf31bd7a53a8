// "Setup  Parameters for CAI": the settings dialog of the amplitude matcher (measure set, pair
// type, flags and sensor counts).
#pragma once

#include "afxui/afxui.h"

class CSrcSnsAmpMatchqv;

class CDlgPatternMatchSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgPatternMatchSettings)
 public:
  enum { IDD = 3342 };
  enum {
    IDC_MEASURE_SET = 5004,
    IDC_PAIR_TYPE = 5005,
    IDC_KEY_SENSORS = 5007,
    IDC_REMOVE_MEAN = 5012,
    IDC_REMOVE_NEGATIVE = 5013,
    IDC_SENSORS = 25000,
    IDC_KEY_COUNT = 25001,
    IDC_TOTAL_SELECT = 25002,
    IDC_KEY_SELECT = 25003,
    IDC_UPDATE = 25004
  };

  explicit CDlgPatternMatchSettings(CWnd* parent = nullptr);
  ~CDlgPatternMatchSettings() override = default;

  // With a matcher: its flags, counts, selections, measure set and pair type into the controls;
  // without one only the dialog's own values shown. 1.
  int loadSettings();

  CSrcSnsAmpMatchqv* m_pMatch = nullptr;  // not owned
  CComboBox m_measureList;
  CComboBox m_pairList;
  BOOL m_bRemoveMean = 0;
  BOOL m_bPickSns = 0;
  BOOL m_bRemoveNegative = 0;
  long long m_nSns = 0;  // 64-bit, as the matcher's counts
  long long m_nKeySns = 0;
  long long m_nTotalSelect = 0;
  long long m_nKeySelect = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnMeasureChanged();
  afx_msg void OnPairChanged();
  afx_msg void OnChecksClicked();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()
};
