// CMainClient, CMainClientqv: sends a short report by e-mail to the configured report address,
// and runs a POP3 exchange with the same mail server.
#pragma once

#include "afx/String.h"

#include <string>

// The mailer's settings (section "Mailer" of the program's settings); nothing is built in.
struct CMailerSettings {
  CString server;        // "Server": host name or dotted address of the mail server
  int smtpPort = 25;     // "SmtpPort"
  int pop3Port = 110;    // "Pop3Port"
  CString address;       // "ReportAddress": sender and every recipient of the report
  CString displayName;   // "ReportName": display name of the sender and the recipients
  CString shortName;     // "ShortName": display name of the Reply-To address
  CString pop3User;      // "Pop3User"
  CString pop3Password;  // never written to a log or shown; see storePop3Password

  // The settings; a password still found in the old profile key "Pop3Password" is moved to
  // the password file and removed from the profile.
  static CMailerSettings load();
  // The POP3 password is kept out of the profile, in a file of its own beside it that only the
  // user may read or write (0600). Stores it there (written whole, or not at all); an empty
  // password removes the file.
  static bool storePop3Password(const CString& password);
  static std::string pop3PasswordFile();
};

class CMainClient {
 public:
  virtual ~CMainClient() = default;

  // There is no mail library to load here: the report goes through the SMTP client. 1.
  int reportBug();
  // One POP3 exchange with the mail server; 1 when the server greeted and accepted the login.
  int sendYahooEmail();
  // Sends the report with this subject; 1 when the server accepted it.
  int sendYahooMailMFCqv(CString subject);

  static const char* const kBody;
};

class CMainClientqv : public CMainClient {};
