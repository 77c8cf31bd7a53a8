// CDlgEdinburghHandednessInventory: the ten-item handedness questionnaire with its laterality
// quotient and verdict.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_EDINBURGH_HANDEDNESS = 4000;
inline constexpr int IDC_EHI_FIRST_ANSWER = 4000;  // row k: 4000 + 5k to 4004 + 5k
inline constexpr int IDC_EHI_QUOTIENT = 4050;
inline constexpr int IDC_EHI_CALCULATE = 4051;
inline constexpr int IDC_EHI_VERDICT = 4052;

class CDlgEdinburghHandednessInventory : public CDialog {
  DECLARE_DYNAMIC(CDlgEdinburghHandednessInventory)
 public:
  enum { IDD = IDD_DLG_EDINBURGH_HANDEDNESS };
  static constexpr int kItems = 10;
  explicit CDlgEdinburghHandednessInventory(CWnd* parent = nullptr);
  ~CDlgEdinburghHandednessInventory() override;

  // Answer of each item: 0 "Always Left" .. 2 "No Preference" .. 4 "Always Right".
  int m_nAnswer[kItems];
  int m_nQuotient = 2;
  CString m_strVerdict = CString("Ambidextrous");

  // The quotient 100 x (right - left) / (right + left), truncated; 0 without points.
  static int lateralityQuotient(const int answers[kItems]);
  // "Left Handed" below -40, "Right Handed" above 40, else "Ambidextrous".
  static CString verdictOf(int quotient);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBnClickedCalculate();
  DECLARE_MESSAGE_MAP()
};
