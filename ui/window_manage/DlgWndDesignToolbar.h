// CDlgWndDesignToolbar: the small vertical toolbar of one monitor whose buttons tile up to four
// viewer windows over that monitor's work area.
#pragma once

#include "afx/Collections.h"
#include "afxui/Monitor.h"
#include "afxui/afxui.h"

inline constexpr UINT IDD_WND_DESIGN_TOOLBAR = 128;
inline constexpr int IDC_WND_DESIGN_ONE = 1002;
inline constexpr int IDC_WND_DESIGN_TWO = 1001;
inline constexpr int IDC_WND_DESIGN_TWO_STACKED = 1004;
inline constexpr int IDC_WND_DESIGN_THREE = 1005;
inline constexpr int IDC_WND_DESIGN_FOUR = 1003;
inline constexpr int IDC_WND_DESIGN_HIDE = 1006;
inline constexpr int IDC_WND_DESIGN_EXIT = 1007;
inline constexpr int IDC_WND_DESIGN_HANDLE = 5000;
// The icons of the layout buttons and of the hide button.
inline constexpr UINT IDI_WND_DESIGN_ONE = 130;
inline constexpr UINT IDI_WND_DESIGN_TWO = 131;
inline constexpr UINT IDI_WND_DESIGN_TWO_STACKED = 132;
inline constexpr UINT IDI_WND_DESIGN_THREE = 133;
inline constexpr UINT IDI_WND_DESIGN_FOUR = 134;
inline constexpr UINT IDI_WND_DESIGN_HIDE = 5001;

// A top-level window's rectangle in the coordinates MoveWindow takes, so that moving a window to
// where it was measured keeps its size whatever frame the window system draws around it.
CRect placedWindowRect(const CWnd& wnd);

class CDlgWndDesignToolbar : public CDialog {
  DECLARE_DYNAMIC(CDlgWndDesignToolbar)
 public:
  enum { IDD = IDD_WND_DESIGN_TOOLBAR };
  explicit CDlgWndDesignToolbar(CWnd* parent = nullptr);
  ~CDlgWndDesignToolbar() override;

  // Makes the modeless, hidden toolbar window from its template.
  BOOL createToolbar();

  // The layouts: every window of the list is hidden, then the needed ones are moved over the
  // work area and shown, and the toolbar ends with OK. When a needed window is missing (null
  // or the list is too short) the action stops after hiding.
  void layoutOne();
  void layoutTwo();
  void layoutTwoStacked();
  void layoutThree();
  void layoutFour();
  // Enables the layout buttons by the number of windows in the list.
  void enableButtonsByCount();

  // Dragging by the handle, in screen coordinates; one toolbar of the process at a time. The
  // mouse drives it: a press over the handle begins it and captures the mouse, moves while
  // captured follow, the release ends it.
  void beginDrag(CPoint cursor);
  void dragTo(CPoint cursor);
  void endDrag();
  static bool isDragging();

  CButton m_btnOne;
  CButton m_btnTwo;
  CButton m_btnTwoStacked;
  CButton m_btnThree;
  CButton m_btnFour;
  CString m_strText = "Monitor1";
  CButton m_btnHide;
  CStatic m_staticHandle;
  CPtrArray m_wndList;
  HMONITOR m_hMonitor = nullptr;
  MONITORINFOEXW m_monitorInfo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Puts the icons on their buttons.
  BOOL OnInitDialog() override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnOne() { layoutOne(); }
  afx_msg void OnTwo() { layoutTwo(); }
  afx_msg void OnTwoStacked() { layoutTwoStacked(); }
  afx_msg void OnThree() { layoutThree(); }
  afx_msg void OnFour() { layoutFour(); }
  afx_msg void OnHideAll();
  afx_msg void OnExit() { OnCancel(); }
  DECLARE_MESSAGE_MAP()

 private:
  void hideAll();
  CWnd* window(INT_PTR i) const;
  // Moves and shows windows 0..count-1 to the given rectangles (x, y, width, height).
  void place(const int (*rects)[4], int count);
};
