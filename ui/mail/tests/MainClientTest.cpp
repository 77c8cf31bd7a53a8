// The report mailer against a scripted server on localhost: the report's dialogue byte for
// byte from the settings, refusals, and the POP3 exchange, which never sends the password.
#include "ui/mail/MainClient.h"

#include "afx/ProfileSettings.h"
#include "testsupport/TestSupport.h"
#include "ui/mail/Pop.h"
#include "ui/mail/tests/FakeMailServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using mailtest::FakeMailServer;

namespace {

const std::string kHelo = "HELO " + afx::net::localHostName(100) + "\r\n";

class Mailer : public ::testing::Test {
 protected:
  void SetUp() override {
    afx::profile::setFile(tmp.path() + "/settings.ini");
    set("Server", "127.0.0.1");
    set("ReportAddress", "reports@lab.example");
    set("ReportName", "Soravex Reports");
    set("ShortName", "Reports");
    set("Pop3User", "mrose");
    CMailerSettings::setPop3Password("tanstaaf");
    CPop::waitMs = 200;
  }
  void TearDown() override {
    CMailerSettings::smtpPort = 25;
    CMailerSettings::pop3Port = 110;
    CMailerSettings::setPop3Password("");
    afx::profile::setFile("");
    CPop::waitMs = 2000;
  }
  static void set(const char* key, const CString& value) { afx::profile::setString("Mailer", key, value); }

  testsupport::TempDir tmp;
};

std::string withoutDate(const std::string& transcript) {
  static const std::regex date("Date: [A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r\n");
  std::smatch m;
  if (!std::regex_search(transcript, m, date)) return transcript + "<no valid Date line>";
  return m.prefix().str() + "Date: *\r\n" + m.suffix().str();
}

}  // namespace

TEST_F(Mailer, TheReportGoesToTheReportAddressByteForByte) {
  for (const char* subject : {"Soravex problem report", ""}) {
    SCOPED_TRACE(subject);
    FakeMailServer server("220 mail.lab.example ESMTP\r\n",
                          {{"\r\n", "250 mail.lab.example\r\n"},
                           {"\r\n", "250 2.1.0 Ok\r\n"},
                           {"\r\n", "250 2.1.5 Ok\r\n"},
                           {"\r\n", "250 2.1.5 Ok\r\n"},
                           {"\r\n", "250 2.1.5 Ok\r\n"},
                           {"\r\n", "354 End data with <CR><LF>.<CR><LF>\r\n"},
                           {"\r\n.\r\n", "250 2.0.0 Ok: queued\r\n"},
                           {"\r\n", "221 2.0.0 Bye\r\n"}});
    CMailerSettings::smtpPort = server.port();
    CMainClientqv client;
    EXPECT_EQ(client.sendYahooMailMFCqv(subject), 1);
    EXPECT_EQ(withoutDate(server.received()),
              kHelo +
                  "MAIL FROM:<reports@lab.example>\r\n"
                  "RCPT TO:<reports@lab.example>\r\n"
                  "RCPT TO:<reports@lab.example>\r\n"
                  "RCPT TO:<reports@lab.example>\r\n"
                  "DATA\r\n"
                  "From: Soravex Reports <reports@lab.example>\r\n"
                  "To: Soravex Reports <reports@lab.example>\r\n"
                  "Cc: Soravex Reports <reports@lab.example>\r\n"
                  "Subject: " + subject + "\r\n"
                  "Date: *\r\n"
                  "X-Mailer: CSMTPConnection v1.3\r\n"
                  "Reply-To: Reports <reports@lab.example>\r\n"
                  "MIME-Version: 1.0\r\n"
                  "Content-type: text/plain; charset=US-ASCII\r\n"
                  "\r\n"
                  "The CSMTPConnection classes allows\r\n\r\nyou to send SMTP messages from MFC code"
                  "\r\n.\r\n"
                  "QUIT\r\n");
  }
}

TEST_F(Mailer, NoReportWithoutAWillingServer) {
  {
    FakeMailServer server("421 4.3.2 Service not available\r\n", {{"\r\n", "221 Bye\r\n"}});
    CMailerSettings::smtpPort = server.port();
    CMainClientqv client;
    EXPECT_EQ(client.sendYahooMailMFCqv("report"), 0);
    EXPECT_EQ(server.received(), "QUIT\r\n") << "no message was sent";
  }
  {
    FakeMailServer server("220 ready\r\n", {{"\r\n", "250 hi\r\n"},
                                            {"\r\n", "250 Ok\r\n"},
                                            {"\r\n", "554 5.7.1 Relay access denied\r\n"},
                                            {"\r\n", "221 Bye\r\n"}});
    CMailerSettings::smtpPort = server.port();
    CMainClientqv client;
    EXPECT_EQ(client.sendYahooMailMFCqv("report"), 0);
    EXPECT_EQ(server.received(),
              kHelo + "MAIL FROM:<reports@lab.example>\r\nRCPT TO:<reports@lab.example>\r\nQUIT\r\n");
  }
  CMailerSettings::smtpPort = FakeMailServer::closedPort();
  CMainClientqv client;
  EXPECT_EQ(client.sendYahooMailMFCqv("report"), 0);
}

TEST_F(Mailer, NothingIsBuiltIn) {
  CMailerSettings::setPop3Password("");
  afx::profile::setFile(tmp.path() + "/fresh/empty.ini");
  const CMailerSettings s = CMailerSettings::load();
  EXPECT_TRUE(s.server.IsEmpty());
  EXPECT_TRUE(s.address.IsEmpty());
  EXPECT_TRUE(s.pop3Password.IsEmpty());
  CMainClientqv client;
  EXPECT_EQ(client.sendYahooMailMFCqv("report"), 0) << "no server configured";
  EXPECT_EQ(client.reportBug(), 1);
}

// The exchange's result is whether the server greeted and accepted the login.
TEST_F(Mailer, ThePop3ExchangeLogsInWithoutSendingThePassword) {
  struct Case {
    const char* name;
    std::string greeting;
    std::vector<mailtest::Step> script;
    std::string sent;
    int result;
  } cases[] = {
      // The example exchange of RFC 1939.
      {"time stamp",
       "+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n",
       {{"\r\n", "+OK mrose's maildrop has 2 messages (320 octets)\r\n"}, {"\r\n", "+OK dewey POP3 server signing off\r\n"}},
       "APOP mrose c4c9334bac560ecc979e58001b3e22fb\r\nQUIT\r\n",
       1},
      {"login refused",
       "+OK ready <7.42@mail.lab.example>\r\n",
       {{"\r\n", "-ERR permission denied\r\n"}, {"\r\n", "+OK bye\r\n"}},
       "APOP mrose " + CPop::apopDigest("<7.42@mail.lab.example>", "tanstaaf").toUtf8() + "\r\nQUIT\r\n",
       0},
      {"refusing greeting", "-ERR busy <7.42@mail.lab.example>\r\n", {{"\r\n", "+OK bye\r\n"}}, "QUIT\r\n", 0},
      {"no time stamp", "+OK POP3 ready\r\n", {{"\r\n", "+OK bye\r\n"}}, "QUIT\r\n", 0},
      {"silent server", "", {}, "QUIT\r\n", 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMailServer server(c.greeting, c.script);
    CMailerSettings::pop3Port = server.port();
    CMainClientqv client;
    EXPECT_EQ(client.sendYahooEmail(), c.result);
    const std::string sent = server.received();
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(sent.find("tanstaaf"), std::string::npos);
  }
}

TEST_F(Mailer, AnUnreachablePop3ServerIsReportedInTheExchange) {
  CPop pop;
  EXPECT_EQ(pop.connect("127.0.0.1", static_cast<UINT>(FakeMailServer::closedPort()), "mrose", "tanstaaf"), 0);
  EXPECT_EQ(pop.m_sError, "Server cannot be connected");
  EXPECT_EQ(pop.close(), 0);

  CMailerSettings::pop3Port = FakeMailServer::closedPort();
  CMainClientqv client;
  EXPECT_EQ(client.sendYahooEmail(), 0);
}

std::string fileText(const std::string& path) {
  const std::vector<unsigned char> b = testsupport::readFileBytes(path);
  return std::string(b.begin(), b.end());
}

// Every byte under the settings folder, to look for a password in it.
std::string everythingStored(const std::string& folder) {
  std::string all;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) all += fileText(e.path().string());
  return all;
}

// The password is this session's only: nothing writes it, and one that earlier versions left in
// the clear (the profile key, the file beside the profile) is taken for the session and removed.
TEST_F(Mailer, NoPasswordIsStored) {
  const std::string ini = tmp.path() + "/settings.ini";
  EXPECT_EQ(CMailerSettings::load().pop3Password, "tanstaaf");
  EXPECT_EQ(everythingStored(tmp.path()).find("tanstaaf"), std::string::npos);

  struct {
    const char* where;
    bool profileKey;
  } cases[] = {{"old profile key", true}, {"old password file", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    CMailerSettings::setPop3Password("");
    if (c.profileKey)
      set("Pop3Password", CString(u"n\u00e9w pass"));
    else
      testsupport::writeFileBytes(CMailerSettings::oldPop3PasswordFile(), {'n', 0xc3, 0xa9, 'w', ' ', 'p', 'a', 's', 's'});
    EXPECT_EQ(CMailerSettings::load().pop3Password, CString(u"n\u00e9w pass"));
    EXPECT_EQ(everythingStored(tmp.path()).find("pass"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(CMailerSettings::oldPop3PasswordFile()));
    EXPECT_EQ(afx::profile::getString("Mailer", "Pop3User"), "mrose");
    // The session keeps it after it left the disk.
    EXPECT_EQ(CMailerSettings::load().pop3Password, CString(u"n\u00e9w pass"));
  }

  // A password the host gave stays the session's; an old one found later is only removed.
  CMailerSettings::setPop3Password("given");
  set("Pop3Password", "stale");
  EXPECT_EQ(CMailerSettings::load().pop3Password, "given");
  EXPECT_EQ(fileText(ini).find("stale"), std::string::npos);
}

// The exchange asks the user nothing: without a password from the host it logs in with an empty
// one, and the server's answer decides.
TEST_F(Mailer, TheExchangeAsksNothingWithoutAPassword) {
  CMailerSettings::setPop3Password("");
  testsupport::DialogScript none;  // a dialog shown would fail the empty script
  FakeMailServer server("+OK ready <7.42@mail.lab.example>\r\n",
                        {{"\r\n", "-ERR permission denied\r\n"}, {"\r\n", "+OK bye\r\n"}});
  CMailerSettings::pop3Port = server.port();
  CMainClientqv client;
  EXPECT_EQ(client.sendYahooEmail(), 0);
  EXPECT_EQ(none.runs(), 0);
  EXPECT_EQ(server.received(),
            "APOP mrose " + CPop::apopDigest("<7.42@mail.lab.example>", "").toUtf8() + "\r\nQUIT\r\n");
}

TEST(Pop, TimeStampsOfGreetings) {
  struct {
    const char* greeting;
    const char* stamp;
  } cases[] = {
      {"+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n", "<1896.697170952@dbc.mtview.ca.us>"},
      {"+OK ready\r\n", ""},
      {"+OK <no stamp here>\r\n", ""},
      {"+OK <unclosed@host\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CPop::timestampOf(c.greeting), CStringA(c.stamp)) << c.greeting;
}
