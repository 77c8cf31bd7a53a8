// CMainClient, CMainClientqv: sends a short report by e-mail to the configured report address,
// and runs a POP3 exchange with the same mail server.
#pragma once

#include "afx/String.h"

// The mailer's settings (section "Mailer" of the program's settings); nothing is built in.
struct CMailerSettings {
  CString server;        // "Server": host name or dotted address of the mail server
  int smtpPort = 25;     // "SmtpPort"
  int pop3Port = 110;    // "Pop3Port"
  CString address;       // "ReportAddress": sender and every recipient of the report
  CString displayName;   // "ReportName": display name of the sender and the recipients
  CString shortName;     // "ShortName": display name of the Reply-To address
  CString pop3User;      // "Pop3User"
  CString pop3Password;  // "Pop3Password": never written to a log or shown

  static CMailerSettings load();
};

class CMainClient {
 public:
  virtual ~CMainClient() = default;

  // There is no mail library to load here: the report goes through the SMTP client. 1.
  int reportBug();
  // One POP3 exchange with the mail server; 1 in every case.
  int sendYahooEmail();
  // Sends the report with this subject; 1 when the server accepted it.
  int sendYahooMailMFCqv(CString subject);

  static const char* const kBody;
};

class CMainClientqv : public CMainClient {};
