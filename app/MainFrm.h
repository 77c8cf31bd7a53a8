// The main frame with its toolbar and status bar, and the child frame of each document window.
#pragma once

#include "afxui/ControlBar.h"
#include "afxui/Frame.h"

enum : UINT {
  IDR_MAINFRAME = 108,
  IDR_SORAVEXTYPE = 109,
};

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  CChildFrame() = default;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnDropFiles(HDROP drop);
  DECLARE_MESSAGE_MAP()
};
