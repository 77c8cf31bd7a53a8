// CPop: one short POP3 exchange with the mail server: connect and read the greeting, log in,
// and close with QUIT; every command is followed by a wait and one receive, whose content is
// not acted on.
#pragma once

#include "afx/Socket.h"
#include "afx/String.h"

class CPop {
 public:
  static constexpr int kReceiveSize = 8192;

  // Makes the stream socket (bound to any local port).
  CPop();
  virtual ~CPop();
  CPop(const CPop&) = delete;
  CPop& operator=(const CPop&) = delete;

  // Connects and reads the greeting; 0 with the error text "Server cannot be connected".
  // m_sReceived holds the greeting then (empty when none came).
  int connect(const CString& host, UINT port, const CString& user, const CString& password);
  // Logs in with APOP when the greeting carries the server's time stamp; the password itself
  // never crosses the plain connection, so without a time stamp nothing is sent. 1 when the
  // server accepted it ("+OK").
  int login();
  // Sends QUIT, reads once, and closes the socket.
  int close();

  // The APOP digest of a greeting's time stamp and the password (RFC 1939).
  static CString apopDigest(const CStringA& timestamp, const CString& password);
  // Whether a reply is the positive status indicator "+OK".
  static bool isPositive(const CStringA& reply);
  // "<...>" from a greeting, empty when there is none.
  static CStringA timestampOf(const CStringA& greeting);

  // Wait after each command before the one receive (ms); tests shorten it.
  static inline unsigned waitMs = 2000;

  CString m_sError;
  CSocket m_socket;
  CString m_sHost;
  CString m_sUser;
  CString m_sPassword;
  // The last text received (the greeting after connect).
  CStringA m_sReceived;

 private:
  BOOL sendCommand(const CString& command);
  // Waits, then takes what has arrived (at most kReceiveSize - 1 bytes) without blocking.
  void waitAndReceive();
};
