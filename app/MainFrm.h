// The main frame with its toolbar and status bar, and the child frame of each document window.
#pragma once

#include "afxui/ControlBar.h"
#include "afxui/Controls.h"
#include "afxui/Frame.h"
#include "app/DlgToolbarShowSetting.h"

class CSoravexDocqv;

enum : UINT {
  IDR_MAINFRAME = 108,
  IDR_SORAVEXTYPE = 109,
  IDR_DISPLAYBAR = 110,
  // The display toolbar's boxes and fields.
  IDC_BOX_DATASET = 101,
  IDC_BOX_TRIAL = 102,
  IDC_BOX_CHANNEL = 104,
  IDC_BOX_MODE = 105,
  IDC_BOX_LAYOUT = 106,
  IDC_BOX_GROUP = 201,
  IDC_EDIT_TIME_SCALE = 202,
  IDC_EDIT_AMPLITUDE = 203,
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

  // The active MDI child's document when it is one of the program's, else null.
  CSoravexDocqv* activeDocument();
  // Fills the display toolbar from the given document (its datasets, the current dataset's
  // trials and channels, the display's mode and layout) and enables or disables the first
  // five boxes.
  int refreshDisplayBar(CSoravexDocqv* doc, BOOL enable);
  void enableDisplayBoxes(BOOL enable);

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  CToolBar m_wndDisplayBar;
  CDlgToolbarShowSetting m_wndDlgBar;
  // Boxes 101, 102, 104, 105, 106 and 201 in that order; the time-scale and amplitude fields.
  CComboBox m_boxes[6];
  CEdit m_timeScale;
  CEdit m_amplitude;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
