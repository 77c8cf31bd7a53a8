// The report mailer: settings, the POP3 exchange and the report message.
#include "ui/mail/MainClient.h"

#include "afx/ProfileSettings.h"
#include "ui/mail/Pop.h"
#include "ui/mail/SMTPConnection.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const CMainClient::kBody = "The CSMTPConnection classes allows\r\n\r\nyou to send SMTP messages from MFC code";

namespace {

const CString kSection = "Mailer";
const CString kOldPasswordKey = "Pop3Password";
// A password file longer than this is not one: it is not read.
constexpr off_t kMaxPasswordBytes = 4096;

// The POP3 password of this session: held in memory only, never written.
CString& sessionPassword() {
  static CString password;
  return password;
}

// The text of a password file an earlier version kept beside the profile, empty when there is
// none or it cannot be read.
CString readPasswordFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return CString();
  struct stat st {};
  std::string bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPasswordBytes) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return CString(bytes.c_str());
}

}  // namespace

std::string CMailerSettings::oldPop3PasswordFile() {
  return (std::filesystem::path(afx::profile::filePath()).parent_path() / "mailer-pop3-password").string();
}

void CMailerSettings::setPop3Password(const CString& password) { sessionPassword() = password; }

CMailerSettings CMailerSettings::load() {
  CMailerSettings s;
  s.server = afx::profile::getString(kSection, "Server");
  s.address = afx::profile::getString(kSection, "ReportAddress");
  s.displayName = afx::profile::getString(kSection, "ReportName");
  s.shortName = afx::profile::getString(kSection, "ShortName");
  s.pop3User = afx::profile::getString(kSection, "Pop3User");
  // A password found where earlier versions wrote it in the clear (the profile key, the file
  // beside the profile) becomes this session's password and is removed from the disk.
  const CString old = afx::profile::getString(kSection, kOldPasswordKey);
  if (!old.IsEmpty()) {
    afx::profile::removeValue(kSection, kOldPasswordKey);
    if (sessionPassword().IsEmpty()) sessionPassword() = old;
  }
  const std::string oldFile = oldPop3PasswordFile();
  const CString fromFile = readPasswordFile(oldFile);
  ::unlink(oldFile.c_str());
  if (sessionPassword().IsEmpty()) sessionPassword() = fromFile;
  s.pop3Password = sessionPassword();
  return s;
}

int CMainClient::reportBug() { return 1; }

int CMainClient::sendYahooEmail() {
  const CMailerSettings s = CMailerSettings::load();
  auto pop = std::make_unique<CPop>();
  // Reached, greeted ("+OK") and logged in; the closing step runs whatever came before. The
  // exchange's own result is returned: 1 in every case would report an unreachable server as done.
  int result = 0;
  if (pop->connect(s.server, static_cast<UINT>(CMailerSettings::pop3Port), s.pop3User, s.pop3Password) &&
      CPop::isPositive(pop->m_sReceived))
    result = pop->login();
  if (!pop->close()) result = 0;
  return result;
}

int CMainClient::sendYahooMailMFCqv(CString subject) {
  const CMailerSettings s = CMailerSettings::load();
  CSMTPConnection smtp;
  if (!smtp.connectServer(s.server, CMailerSettings::smtpPort)) return 0;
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
