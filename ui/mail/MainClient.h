// CMainClient, CMainClientqv: sends a short report by e-mail to the configured report address,
// and runs a POP3 exchange with the same mail server.
#pragma once

#include "afx/String.h"

#include <string>

// The mailer's settings (section "Mailer" of the program's settings); nothing is built in.
struct CMailerSettings {
  CString server;        // "Server": host name or dotted address of the mail server
  CString address;       // "ReportAddress": sender and every recipient of the report
  CString displayName;   // "ReportName": display name of the sender and the recipients
  CString shortName;     // "ShortName": display name of the Reply-To address
  CString pop3User;      // "Pop3User"
  CString pop3Password;  // this session's, never written to the disk, a log or the screen

  // The settings. A password still found in the old profile key "Pop3Password" or in the
  // password file of an earlier version becomes this session's password and is removed.
  static CMailerSettings load();
  // Sets this session's POP3 password, held in memory only: no password is stored. Nothing in
  // the program calls it (the mailer has no caller); a program that offers the login would.
  static void setPop3Password(const CString& password);
  static std::string oldPop3PasswordFile();

  // The exchanges' ports: SMTP 25 and POP3 110. Only tests point them at a local server.
  static inline int smtpPort = 25;
  static inline int pop3Port = 110;
};

class CMainClient {
 public:
  virtual ~CMainClient() = default;

  // There is no mail library to load here: the report goes through the SMTP client. 1.
  int reportBug();
  // One POP3 exchange with the mail server; 1 when the server greeted and accepted the login.
  // The user is asked nothing: the login uses this session's password (see load and
  // setPop3Password), empty when none was found or set.
  int sendYahooEmail();
  // Sends the report with this subject; 1 when the server accepted it.
  int sendYahooMailMFCqv(CString subject);

  static const char* const kBody;
};

class CMainClientqv : public CMainClient {};
