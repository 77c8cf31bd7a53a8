// CDlgInputString: asks for one line of text (a name).
#pragma once

#include "afxui/afxui.h"

// Gives the prompt's resource numbers and its class. A caller may preset m_strInput, runs DoModal
// and reads the string back after IDOK.
inline constexpr UINT IDD_DLG_INPUT_STRING = 2530;
inline constexpr int IDC_INPUT_STRING = 2640;

class CDlgInputString : public CDialog {
  DECLARE_DYNAMIC(CDlgInputString)
 public:
  enum { IDD = IDD_DLG_INPUT_STRING };
  explicit CDlgInputString(CWnd* parent = nullptr);
  ~CDlgInputString() override;

  CString m_strInput = CString("Input");

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};
