// The DICOM client frame: a top-level window with a toolbar, a status bar and the
// quick-connect bar over a tree and a list pane and the trace log below them, its placement
// kept in the profile; and its connection: opening it with the login, closing it and sending
// free text. The login's outcome is the server's answer.
#pragma once

#include "anatomy/dicom_client/DicomClientViews.h"
#include "anatomy/dicom_client/DlgToolbar.h"
#include "anatomy/dicom_client/SocketDicomClient.h"

#include "afx/String.h"
#include "afxui/ControlBar.h"
#include "afxui/Frame.h"

class CTraceView;

class CMainFramDicomClient : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFramDicomClient)
 public:
  // The frame's menu, toolbar and icon.
  static constexpr UINT kResourceId = 27002;
  static constexpr UINT kConnectCommand = 32772;
  static constexpr UINT kQuickConnectCommand = 32774;

  CMainFramDicomClient() = default;
  ~CMainFramDicomClient() override;
  CMainFramDicomClient(const CMainFramDicomClient&) = delete;
  CMainFramDicomClient& operator=(const CMainFramDicomClient&) = delete;

  // Connects, sends the login "user|password" and waits (events keep running) for the
  // server's answer, at most the login time-out. 1 when the server accepted the login; 0 when
  // already connected, when the connection cannot be made or when the login was refused or
  // not answered. A refused login leaves the connection open, as the server left it. The
  // password is neither kept nor traced.
  int connectServer(const CString& address, UINT port, const CString& user, const CString& password);
  // Closes the connection when the connected flag is set; 1.
  int closeConnection();
  // A text package; traces "Please connect server first..." when not connected.
  int sendText(const CString& text);

  void setLoginTimeout(int milliseconds) { m_nLoginTimeoutMs = milliseconds; }

  // The placement saved by the last close into the creation structure, unless "SavePosition"
  // is 0 or one of the five entries is missing.
  void restoreWindowPlacement(CREATESTRUCT& cs);
  // The window's show state and normal rectangle into the five entries, unless "SavePosition"
  // is 0.
  void saveWindowPlacement();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  bool m_bConnected = false;
  CSocketDicomClientqv* m_pConnection = nullptr;  // owned
  CWndSplitqv m_wndSplitter;
  CSplitterWnd m_wndSplitter2;
  CDlgToolbar m_wndDlgBar;
  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  CTraceView* m_pTraceView = nullptr;  // not owned: the lower pane

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnClose();
  BOOL OnCreateClient(LPCREATESTRUCT createStruct, CCreateContext* context) override;
  DECLARE_MESSAGE_MAP()

 private:
  void trace(int kind, const CString& text) const;
  int m_nLoginTimeoutMs = 10000;
};
