// CDlgAmplitudeEdit: asks for a DC shift, its amount and whether to raise or lower the samples.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_AMPLITUDE_EDIT = 8507;
inline constexpr UINT IDC_CHECK_AMPLITUDE_INCREASE = 8508;
inline constexpr UINT IDC_CHECK_AMPLITUDE_DECREASE = 8510;
inline constexpr UINT IDC_EDIT_AMPLITUDE_AMOUNT = 8513;

class CDlgAmplitudeEdit : public CDialog {
  DECLARE_DYNAMIC(CDlgAmplitudeEdit)
 public:
  enum { IDD = IDD_DLG_AMPLITUDE_EDIT };
  explicit CDlgAmplitudeEdit(CWnd* parent = nullptr);
  ~CDlgAmplitudeEdit() override;

  int m_raise = 1;  // 1 raise, 0 lower
  int m_amount = 10;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnIncrease();
  afx_msg void OnDecrease();
  afx_msg void OnChangeAmount();
  DECLARE_MESSAGE_MAP()
};
