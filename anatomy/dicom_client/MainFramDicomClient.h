// The DICOM client frame's connection state and operations: opening the server connection
// with its login, closing it and sending free text. The login's outcome is the server's answer.
#pragma once

#include "anatomy/dicom_client/SocketDicomClient.h"

#include "afx/String.h"

class CTraceView;

class CMainFramDicomClient {
 public:
  CMainFramDicomClient() = default;
  virtual ~CMainFramDicomClient();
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

  bool m_bConnected = false;
  CSocketDicomClientqv* m_pConnection = nullptr;  // owned
  CTraceView* m_pTraceView = nullptr;             // not owned

 private:
  void trace(int kind, const CString& text) const;
  int m_nLoginTimeoutMs = 10000;
};
