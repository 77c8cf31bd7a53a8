// CSMTPAddress, CSMTPMessage, CSMTPConnection: a small plain-SMTP client that sends one
// text/plain message per transaction over a TCP stream socket.
#pragma once

#include "afx/Collections.h"
#include "afx/Socket.h"
#include "afx/String.h"

class CSMTPAddress {
 public:
  CSMTPAddress() = default;
  explicit CSMTPAddress(const CString& address) : m_sAddress(address) {}
  CSMTPAddress(const CString& name, const CString& address) : m_sFriendlyName(name), m_sAddress(address) {}
  // "name <address>", or the address alone when there is no name.
  CString GetRegularFormat() const;

  CString m_sFriendlyName;
  CString m_sAddress;
};

class CSMTPMessage {
 public:
  enum RecipientKind { TO = 0, CC = 1, BCC = 2 };

  CSMTPMessage();
  virtual ~CSMTPMessage() = default;
  CSMTPMessage(const CSMTPMessage&) = delete;
  CSMTPMessage& operator=(const CSMTPMessage&) = delete;

  // The new entry's index, or -1 for an unknown kind.
  int addRecipient(const CSMTPAddress& recipient, int kind = TO);
  int recipientCount(int kind = TO) const;
  const CSMTPAddress& recipient(int index, int kind = TO) const;
  // Stores the body with every line that starts with a dot (the first included) given a second one.
  void setBody(const CString& text);
  const CString& body() const { return m_sBody; }
  // The message header, ending in the blank line before the body.
  virtual CString headerText();

  // "%a, %d %b %Y %H:%M:%S " of the local time in the C locale plus the zone.
  static CString dateText();
  // The zone of a bias in minutes (UTC minus local time): -330 gives "+0530", 300 "-0500".
  static CString zoneText(long biasMinutes);

  CSMTPAddress m_From;
  CString m_sSubject;
  CString m_sXMailer = "CSMTPConnection v1.3";
  CSMTPAddress m_ReplyTo;

 private:
  static CString joined(const CArray<CSMTPAddress>& list);

  CString m_sBody;
  CArray<CSMTPAddress> m_ToRecipients;
  CArray<CSMTPAddress> m_CCRecipients;
  CArray<CSMTPAddress> m_BCCRecipients;
};

class CSMTPConnection {
 public:
  CSMTPConnection();
  virtual ~CSMTPConnection();
  CSMTPConnection(const CSMTPConnection&) = delete;
  CSMTPConnection& operator=(const CSMTPConnection&) = delete;

  // Connects and greets the server (220, then HELO answered by 250).
  BOOL connectServer(const CString& host, int port = 25);
  // QUIT (expecting 221) when connected; closes the socket in any case.
  BOOL disconnectServer();
  // One mail transaction; TRUE when the server accepted the message.
  BOOL sendMessage(CSMTPMessage& message);
  // Reads one reply; TRUE when its code is the expected one.
  virtual BOOL readCommandReply(int expectedCode);

  BOOL isConnected() const { return m_bConnected; }
  const CString& lastCommandResponse() const { return m_sLastCommandResponse; }
  int lastReplyCode() const { return m_nLastCommandResponseCode; }
  DWORD timeout() const { return m_dwTimeout; }

 protected:
  // Reads one reply to its last line (the lines before it have a hyphen after the code);
  // FALSE on time-out, socket error or end of stream.
  virtual BOOL readReply(CStringA& reply);

 private:
  BOOL sendText(const CString& text);
  BOOL sendRecipient(const CSMTPAddress& recipient);

  SOCKET m_socket = INVALID_SOCKET;
  BOOL m_bConnected = FALSE;
  CString m_sLastCommandResponse;
  DWORD m_dwTimeout = 2000;
  int m_nLastCommandResponseCode = 0;
};
