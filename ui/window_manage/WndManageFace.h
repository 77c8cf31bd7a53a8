// CWndManageFace ... CWndManageFaceqv: the registered viewer windows, the monitors with one
// tiling toolbar each, and fixed layouts of a main window with companions over one or two
// monitors.
#pragma once

#include "afx/Collections.h"
#include "afxui/Monitor.h"
#include "afxui/afxui.h"
#include "ui/window_manage/DlgWndDesignToolbar.h"

class CWndManageFace {
 public:
  static constexpr int kMaxMonitors = 6;

  CWndManageFace();
  ~CWndManageFace();
  CWndManageFace(const CWndManageFace&) = delete;
  CWndManageFace& operator=(const CWndManageFace&) = delete;

  // Records the monitors (at most six) and makes the missing toolbars; the monitor count.
  int findMonitors();
  // Deals the viewers out four per monitor and tiles them at once (arrange) or shows the
  // toolbars in a row under the anchor button; 0 without monitor or viewer.
  int showMultipleMonitorWndCtrl(CDialog* dialog, CButton* anchor, bool arrange);
  // Shows the toolbar of the window's monitor centred on the window.
  int showMyWndManagerToobar(CWnd* wnd);
  // Moves the window below the dialog unless it already stands right of and below its top.
  int checkStartToolbar(CDialog* dialog, CWnd* wnd, CPoint point);
  int viewerAdd(CWnd* wnd);
  int viewerRemove(CWnd* wnd, bool all);
  int viewerInvalidate(int erase, CWnd* wnd, bool all);

  int monitorCount() const { return m_nMonitors; }
  CDlgWndDesignToolbar* toolbar(int i) const { return i >= 0 && i < kMaxMonitors ? m_pToolbars[i] : nullptr; }
  INT_PTR viewerCount() const { return m_viewers.GetSize(); }
  bool movedByStartToolbar() const { return m_bMoved; }
  CRect savedRect() const { return m_rectSaved; }

 protected:
  // Work area of a recorded monitor.
  CRect workArea(int monitor) const { return m_monitorInfos[monitor].rcWork; }

  CPtrArray m_viewers;
  CDlgWndDesignToolbar* m_pToolbars[kMaxMonitors] = {};
  MONITORINFOEXW m_monitorInfos[kMaxMonitors];
  HMONITOR m_hMonitors[kMaxMonitors] = {};
  int m_nMonitors = 0;
  CWnd* m_pStartToolbarWnd = nullptr;
  CDialog* m_pStartToolbarDlg = nullptr;
  bool m_bMoved = false;
  RECT m_rectSaved;

 private:
  static BOOL enumMonitor(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);
};

// Fixed layouts of a main window, three companions and up to three tool windows.
class CWndManageFace01ZQW : public CWndManageFace {
 public:
  int showZQWTrack_4Wnd(CWnd* main, CWnd** companions, CWnd** tools);
  int showZQW_3AWnd2Tools(CWnd* main, CWnd** views, CWnd* tool2, CWnd* tool3);
  int show4Wnd1Monitor(CWnd* main, CWnd** companions);
  int show4Wnds2Monitor(CWnd* main, CWnd** companions);
  int show6Wnds2Monitor(CWnd* main, CWnd** companions, CWnd** tools);

 private:
  // The monitor for the companions: the one the main window is not on.
  int companionMonitor(CWnd* main) const;
};

class CWndManageFaceqv : public CWndManageFace01ZQW {};
