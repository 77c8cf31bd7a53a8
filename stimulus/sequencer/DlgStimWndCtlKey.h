// CDlgStimWndCtlKey: "Operator Settings", the start and stop keys of the stimulus window,
// chosen from a table of key names or typed as codes.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_STIM_WND_CTL_KEY = 29030;
inline constexpr UINT IDC_EDIT_CTLKEY_START_CODE = 2000;
inline constexpr UINT IDC_EDIT_CTLKEY_STOP_CODE = 2001;
inline constexpr UINT IDC_EDIT_CTLKEY_START_NAME = 2002;
inline constexpr UINT IDC_EDIT_CTLKEY_STOP_NAME = 2003;
inline constexpr UINT IDC_COMBO_CTLKEY_START = 2004;
inline constexpr UINT IDC_COMBO_CTLKEY_STOP = 2005;
inline constexpr UINT IDC_BUTTON_CTLKEY_CHECK = 2006;
inline constexpr UINT IDC_CHECK_CTLKEY_SHOW_CODE = 2007;

class CDlgStimWndCtlKey : public CDialogEx {
  DECLARE_DYNAMIC(CDlgStimWndCtlKey)
 public:
  enum { IDD = IDD_DLG_STIM_WND_CTL_KEY };
  static constexpr int kKeyRows = 141;
  explicit CDlgStimWndCtlKey(CWnd* parent = nullptr);
  ~CDlgStimWndCtlKey() override;

  // Row `row` of the key table: its name and code (row 0 for a row outside the table).
  static CString keyName(int row);
  static int keyCode(int row);
  // The last row with this code, or -1.
  static int lastRowOf(int code);

  int m_nStartKey = 13;
  int m_nStopKey = 27;
  CString m_strStartKey;
  CString m_strStopKey;
  BOOL m_bShowKeyCode = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeStart();
  afx_msg void OnSelchangeStop();
  afx_msg void OnCheck();
  DECLARE_MESSAGE_MAP()
};
