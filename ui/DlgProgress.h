// CDlgProgressqv: the small always-on-top progress window that CProgressqv owns.
#pragma once

#include "afxui/afxui.h"

#include <atomic>

// Application messages: the window applies the stored range or position to its bar.
inline constexpr UINT WM_PROGRESS_SETRANGE = WM_APP + 8;
inline constexpr UINT WM_PROGRESS_SETPOS = WM_APP + 9;

inline constexpr UINT IDD_DLG_PROGRESS = 23500;
inline constexpr UINT IDC_PROGRESS_BAR = 23501;

class CDlgProgressqv : public CDialog {
  DECLARE_DYNAMIC(CDlgProgressqv)
 public:
  enum { IDD = IDD_DLG_PROGRESS };
  explicit CDlgProgressqv(CWnd* parent = nullptr);
  ~CDlgProgressqv() override;

  CProgressCtrl m_progress;
  // Written by any thread, read by the window's thread when it handles the two messages.
  std::atomic<int> m_nRangeLow{0};
  std::atomic<int> m_nRangeHigh{0};
  std::atomic<int> m_nPosition{0};
  // Whether the window is shown; kept on the window's thread, read from any thread.
  std::atomic<bool> m_bShown{false};

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Handles the two application messages before the message map; FALSE for everything else.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};
