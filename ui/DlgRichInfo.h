// CDlgRichInfoqv: the information window, a sizable dialog with a rich-edit text and the buttons
// "Reset", "Update", "Save" and "Exit"; modeless under CRichInfoqv or modal on its own.
#pragma once

#include "afxui/afxui.h"

// Application messages of the window. wParam/lParam carry `new CString` copies that the window
// takes over and deletes after applying them (also when it is destroyed before it got to them).
inline constexpr UINT WM_RICHINFO_ADDTEXT = WM_APP + 600;   // wParam: text to append
inline constexpr UINT WM_RICHINFO_SETTEXT = WM_APP + 620;   // wParam: text or 0, lParam: title or 0

// Resource ids of the window.
inline constexpr UINT IDD_DLG_RICHINFO = 23502;
inline constexpr UINT IDC_RICHEDIT_INFO = 23503;
inline constexpr UINT IDR_MENU_REDIT = 23504;
inline constexpr UINT ID_REDIT_CUT = 23505;
inline constexpr UINT IDC_BTN_RESET = 23506;
inline constexpr UINT IDC_BTN_SAVE = 23507;
inline constexpr UINT ID_REDIT_COPY = 23508;
inline constexpr UINT IDC_BTN_UPDATE = 3015;
inline constexpr UINT IDI_ICON_RICHINFO = 4004;

class CDlgRichInfoqv : public CDialog {
  DECLARE_DYNAMIC(CDlgRichInfoqv)
 public:
  enum { IDD = IDD_DLG_RICHINFO };
  explicit CDlgRichInfoqv(CWnd* parent = nullptr);
  ~CDlgRichInfoqv() override;

  int setInfo(CString text);
  int addResults(CString text);
  int update();

  CRichEditCtrl m_richEdit;
  CString m_szTitle = CString("Information");
  CString m_szInfo = CString("No information available");

  // Takes over a text posted with one of the messages above, so that it is freed exactly once:
  // by the window when it applies the message, or when the window is destroyed first.
  static void adoptPostedText(HWND window, CString* text);
  // Takes an adopted text back (when its message could not be posted); false when the window
  // has freed it already.
  static bool reclaimPostedText(HWND window, CString* text);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL DestroyWindow() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Handles the two application messages before the message map; FALSE for everything else.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  afx_msg void OnBtnReset();
  afx_msg void OnBtnUpdate();
  afx_msg void OnBtnSave();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnReditCut();
  afx_msg void OnReditCopy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void refreshControl();
  // Puts the info text into the control and notes what the control then shows.
  void pushText();
  // Before a save: the user's typing in the control becomes the info text, as "Exit" takes it;
  // text appended since the control was last filled stays after it. Nothing typed: the info text
  // stands as it is.
  void takeBackTyping();

  CString m_pushedInfo;  // the info text last put into the control
  CString m_shownText;   // what the control showed right after that
};
