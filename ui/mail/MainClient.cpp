// The report mailer: settings, the POP3 exchange and the report message.
#include "ui/mail/MainClient.h"

#include "afx/ProfileSettings.h"
#include "ui/mail/Pop.h"
#include "ui/mail/SMTPConnection.h"

#include <memory>

const char* const CMainClient::kBody = "The CSMTPConnection classes allows\r\n\r\nyou to send SMTP messages from MFC code";

CMailerSettings CMailerSettings::load() {
  const CString section = "Mailer";
  CMailerSettings s;
  s.server = afx::profile::getString(section, "Server");
  s.smtpPort = afx::profile::getInt(section, "SmtpPort", 25);
  s.pop3Port = afx::profile::getInt(section, "Pop3Port", 110);
  s.address = afx::profile::getString(section, "ReportAddress");
  s.displayName = afx::profile::getString(section, "ReportName");
  s.shortName = afx::profile::getString(section, "ShortName");
  s.pop3User = afx::profile::getString(section, "Pop3User");
  s.pop3Password = afx::profile::getString(section, "Pop3Password");
  return s;
}

int CMainClient::reportBug() { return 1; }

int CMainClient::sendYahooEmail() {
  const CMailerSettings s = CMailerSettings::load();
  auto pop = std::make_unique<CPop>();
  if (pop->connect(s.server, static_cast<UINT>(s.pop3Port), s.pop3User, s.pop3Password)) pop->login();
  pop->close();
  return 1;
}

int CMainClient::sendYahooMailMFCqv(CString subject) {
  const CMailerSettings s = CMailerSettings::load();
  CSMTPConnection smtp;
  if (!smtp.connectServer(s.server, s.smtpPort)) return 0;
  CSMTPMessage message;
  message.m_From = CSMTPAddress(s.displayName, s.address);
  message.addRecipient(CSMTPAddress(s.displayName, s.address), CSMTPMessage::TO);
  message.addRecipient(CSMTPAddress(s.displayName, s.address), CSMTPMessage::CC);
  message.addRecipient(CSMTPAddress(s.displayName, s.address), CSMTPMessage::BCC);
  message.m_sSubject = subject;
  message.setBody(kBody);
  message.m_ReplyTo = CSMTPAddress(s.shortName, s.address);
  if (!smtp.sendMessage(message)) return 0;
  smtp.disconnectServer();
  return 1;
}
