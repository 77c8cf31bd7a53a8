// The SMTP client against a scripted server on localhost: the whole dialogue byte for byte,
// server refusals with their exact replies, time-outs, and the message header.
#include "ui/mail/SMTPConnection.h"

#include "testsupport/TestSupport.h"
#include "ui/mail/tests/FakeMailServer.h"

#include <gtest/gtest.h>

#include <regex>

using mailtest::FakeMailServer;
using mailtest::Step;

namespace {

// The host name differs from machine to machine, so the expected HELO line is built at run time
// instead of being a literal.
const std::string kHelo = "HELO " + afx::net::localHostName(100) + "\r\n";
// The day must have two digits and the zone a sign and four digits, so a one-digit day without its
// leading zero does not match. The line end is part of the pattern.
const std::regex kDateLine("Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d "
                           "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r\n");

// The transcript with its one Date line checked and replaced by "Date: *".
std::string withoutDate(const std::string& transcript) {
  std::smatch m;
  // A missing or malformed Date line returns the transcript with a marker added, so the caller's
  // comparison fails and still prints everything that was received.
  if (!std::regex_search(transcript, m, kDateLine)) return transcript + "<no valid Date line>";
  // Just the first match is replaced. A second Date line would stay in the text and make the
  // comparison fail.
  return m.prefix().str() + "Date: *\r\n" + m.suffix().str();
}

// The message covers the differing cases in one go: addresses with and without a display name, two
// TO recipients that share one header line, a CC, and a BCC that may appear in the RCPT commands
// but not in the header.
void fill(CSMTPMessage& message) {
  message.m_From = CSMTPAddress("Report Desk", "report@lab.example");
  message.addRecipient(CSMTPAddress("Ann Lee", "ann@lab.example"), CSMTPMessage::TO);
  message.addRecipient(CSMTPAddress("bob@lab.example"), CSMTPMessage::TO);
  message.addRecipient(CSMTPAddress("Cy", "cy@lab.example"), CSMTPMessage::CC);
  message.addRecipient(CSMTPAddress("hidden@lab.example"), CSMTPMessage::BCC);
  message.m_sSubject = "Run 7";
  message.m_ReplyTo = CSMTPAddress("Desk", "report@lab.example");
  // The second line starts with a dot, which forces the client to double it. The last line has no
  // line end, so the CRLF that opens the end-of-data mark has to close it.
  message.setBody("first line\r\n.starts with a dot\r\nlast");
}

}  // namespace

// Covers the successful path from greeting to QUIT. The transcript is compared as one string, so a
// reordered command, an extra line or a changed space fails the test.
TEST(SMTPConnection, ATransactionIsSentByteForByte) {
  // Each step pairs the text that ends the client's input with the reply to it. The nine steps
  // answer HELO, MAIL FROM, four RCPT TO, DATA, the message and QUIT. The message step waits for
  // the lone dot, because its text has many line ends of its own.
  FakeMailServer server("220 mail.lab.example ESMTP\r\n",
                        {{"\r\n", "250 mail.lab.example\r\n"},
                         {"\r\n", "250 2.1.0 Ok\r\n"},
                         {"\r\n", "250 2.1.5 Ok\r\n"},
                         {"\r\n", "250 2.1.5 Ok\r\n"},
                         {"\r\n", "250 2.1.5 Ok\r\n"},
                         {"\r\n", "250 2.1.5 Ok\r\n"},
                         {"\r\n", "354 End data with <CR><LF>.<CR><LF>\r\n"},
                         {"\r\n.\r\n", "250 2.0.0 Ok: queued\r\n"},
                         {"\r\n", "221 2.0.0 Bye\r\n"}});
  {
    CSMTPConnection smtp;
    ASSERT_TRUE(smtp.connectServer("127.0.0.1", server.port()));
    EXPECT_TRUE(smtp.isConnected());
    CSMTPMessage message;
    fill(message);
    EXPECT_TRUE(smtp.sendMessage(message));
    EXPECT_TRUE(smtp.disconnectServer());
    EXPECT_FALSE(smtp.isConnected());
  }
  // The envelope commands carry bare addresses in the order TO, CC, BCC, while the header adds the
  // display names and leaves out the hidden recipient. An address without a name stands without
  // angle brackets. The dot line arrives with two dots.
  EXPECT_EQ(withoutDate(server.received()),
            kHelo +
                "MAIL FROM:<report@lab.example>\r\n"
                "RCPT TO:<ann@lab.example>\r\n"
                "RCPT TO:<bob@lab.example>\r\n"
                "RCPT TO:<cy@lab.example>\r\n"
                "RCPT TO:<hidden@lab.example>\r\n"
                "DATA\r\n"
                "From: Report Desk <report@lab.example>\r\n"
                "To: Ann Lee <ann@lab.example>,bob@lab.example\r\n"
                "Cc: Cy <cy@lab.example>\r\n"
                "Subject: Run 7\r\n"
                "Date: *\r\n"
                "X-Mailer: CSMTPConnection v1.3\r\n"
                "Reply-To: Desk <report@lab.example>\r\n"
                "MIME-Version: 1.0\r\n"
                "Content-type: text/plain; charset=US-ASCII\r\n"
                "\r\n"
                "first line\r\n..starts with a dot\r\nlast"
                "\r\n.\r\n"
                "QUIT\r\n");
}

// Each case lets the dialogue run one stage further before the server refuses. Every script ends
// with a 221, because the client says QUIT after each kind of refusal.
TEST(SMTPConnection, ServerRefusalsEndTheStepWithTheirReply) {
  struct Case {
    const char* name;
    std::string greeting;
    std::vector<Step> script;
    bool connects;
    std::string sent;   // what the client sent before the destructor's QUIT
    // After a refused greeting or HELO the text and the code come from different replies: the text
    // stays that of the refusal, while the code is already the 221 that answered QUIT.
    std::string reply;  // the stored last reply
    int code;           // the last code (after a failed greeting: the QUIT's)
    // Two kinds of failure are told apart: a refusal while connecting gives WSAEPROTONOSUPPORT, a
    // refused command within a transaction gives ERROR_BAD_COMMAND.
    int error;
  } cases[] = {
      {"greeting refused", "554 5.3.2 No service here\r\n", {{"\r\n", "221 Bye\r\n"}}, false, "QUIT\r\n",
       "554 5.3.2 No service here", 221, WSAEPROTONOSUPPORT},
      {"HELO refused", "220 ready\r\n", {{"\r\n", "501 5.5.4 Syntax: HELO hostname\r\n"}, {"\r\n", "221 Bye\r\n"}},
       false, kHelo + "QUIT\r\n", "501 5.5.4 Syntax: HELO hostname", 221, WSAEPROTONOSUPPORT},
      {"sender refused", "220 ready\r\n",
       {{"\r\n", "250 hi\r\n"}, {"\r\n", "553 5.7.1 Sender address rejected\r\n"}, {"\r\n", "221 Bye\r\n"}}, true,
       kHelo + "MAIL FROM:<report@lab.example>\r\nQUIT\r\n", "553 5.7.1 Sender address rejected", 553,
       ERROR_BAD_COMMAND},
      {"recipient refused", "220 ready\r\n",
       {{"\r\n", "250 hi\r\n"}, {"\r\n", "250 Ok\r\n"}, {"\r\n", "250 Ok\r\n"},
        {"\r\n", "550 5.1.1 <bob@lab.example>: Recipient address rejected\r\n"}, {"\r\n", "221 Bye\r\n"}},
       true, kHelo + "MAIL FROM:<report@lab.example>\r\nRCPT TO:<ann@lab.example>\r\nRCPT TO:<bob@lab.example>\r\nQUIT\r\n",
       "550 5.1.1 <bob@lab.example>: Recipient address rejected", 550, ERROR_BAD_COMMAND},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMailServer server(c.greeting, c.script);
    {
      CSMTPConnection smtp;
      // An ASSERT leaves the whole test, so a wrong connect result also skips the remaining cases.
      // The name from SCOPED_TRACE shows which case it was.
      ASSERT_EQ(smtp.connectServer("127.0.0.1", server.port()), c.connects ? TRUE : FALSE);
      if (c.connects) {
        CSMTPMessage message;
        fill(message);
        // In the last case ann is accepted and bob refused. One refused recipient ends the whole
        // transaction: no further RCPT TO and no DATA follow, as the expected transcript shows.
        EXPECT_FALSE(smtp.sendMessage(message));
        EXPECT_TRUE(smtp.isConnected()) << "a failed transaction keeps the connection";
      } else {
        EXPECT_FALSE(smtp.isConnected());
      }
      // The error is read while smtp still exists, because its destructor may use the socket again
      // and change the thread's last error.
      EXPECT_EQ(WSAGetLastError(), c.error);
      EXPECT_EQ(smtp.lastCommandResponse(), CString(c.reply));
      EXPECT_EQ(smtp.lastReplyCode(), c.code);
    }
    // The transcript is read after the inner block has destroyed smtp, so the QUIT sent for a
    // connection left open is part of it.
    EXPECT_EQ(server.received(), c.sent);
  }
}

// A refusal can come before the message text is sent (503 to DATA) or after it (552 to the
// finished message). Both must end in the same error, but only the second may have put the text on
// the wire.
TEST(SMTPConnection, RefusedDataAndRefusedMessage) {
  for (bool refuseData : {true, false}) {
    SCOPED_TRACE(refuseData ? "DATA refused" : "message refused");
    // These three replies serve HELO, MAIL FROM and the single RCPT TO. The branches below add
    // what differs.
    std::vector<Step> script = {{"\r\n", "250 hi\r\n"}, {"\r\n", "250 Ok\r\n"}, {"\r\n", "250 Ok\r\n"}};
    if (refuseData) {
      script.push_back({"\r\n", "503 5.5.1 Error: need RCPT command\r\n"});
    } else {
      script.push_back({"\r\n", "354 go ahead\r\n"});
      script.push_back({"\r\n.\r\n", "552 5.3.4 Message size exceeds fixed limit\r\n"});
    }
    script.push_back({"\r\n", "221 Bye\r\n"});
    FakeMailServer server("220 ready\r\n", script);
    {
      CSMTPConnection smtp;
      ASSERT_TRUE(smtp.connectServer("127.0.0.1", server.port()));
      CSMTPMessage message;
      message.m_From = CSMTPAddress("report@lab.example");
      message.addRecipient(CSMTPAddress("ann@lab.example"));
      message.setBody("x");
      EXPECT_FALSE(smtp.sendMessage(message));
      EXPECT_EQ(WSAGetLastError(), ERROR_BAD_COMMAND);
      EXPECT_EQ(smtp.lastCommandResponse(), refuseData ? "503 5.5.1 Error: need RCPT command"
                                                       : "552 5.3.4 Message size exceeds fixed limit");
    }
    const std::string sent = server.received();
    // The search is case-sensitive: "From:" matches the header line but not the command "MAIL
    // FROM:". It is therefore found exactly when the server gave its 354 and the text followed.
    EXPECT_EQ(sent.find("From:") != std::string::npos, !refuseData);
    // "QUIT\r\n" is six characters long, so this compares the very end of the transcript.
    EXPECT_EQ(sent.substr(sent.size() - 6), "QUIT\r\n");
  }
}

// A reply of several lines ends with the line whose code has no hyphen after it; the client
// keeps in step with the server, so every later command gets its own reply.
TEST(SMTPConnection, AMultiLineReplyIsReadToItsLastLine) {
  // Greeting, HELO reply and RCPT reply each have two lines. A client that stopped at the first
  // line would take "220 no unsolicited mail" for the answer to HELO, and every later reply would
  // be off by one.
  FakeMailServer server("220-mail.lab.example ESMTP\r\n220 no unsolicited mail\r\n",
                        {{"\r\n", "250-mail.lab.example\r\n250 8BITMIME\r\n"},
                         {"\r\n", "250 2.1.0 Ok\r\n"},
                         {"\r\n", "550-5.1.1 <ann@lab.example>: no such user\r\n550 5.1.1 see the directory\r\n"},
                         {"\r\n", "221 Bye\r\n"}});
  {
    CSMTPConnection smtp;
    ASSERT_TRUE(smtp.connectServer("127.0.0.1", server.port()));
    // connectServer also does the HELO, so the last code is the 250 of that step and not the 220
    // of the greeting.
    EXPECT_EQ(smtp.lastReplyCode(), 250);
    CSMTPMessage message;
    message.m_From = CSMTPAddress("report@lab.example");
    message.addRecipient(CSMTPAddress("ann@lab.example"));
    message.setBody("x");
    EXPECT_FALSE(smtp.sendMessage(message));
    EXPECT_EQ(smtp.lastReplyCode(), 550);
    // The stored reply keeps the line end between its lines but drops the one after the last line.
    EXPECT_EQ(smtp.lastCommandResponse(),
              CString("550-5.1.1 <ann@lab.example>: no such user\r\n550 5.1.1 see the directory"));
    EXPECT_TRUE(smtp.disconnectServer()) << "the QUIT gets the 221, not a line left over";
  }
  EXPECT_EQ(server.received(), kHelo + "MAIL FROM:<report@lab.example>\r\nRCPT TO:<ann@lab.example>\r\nQUIT\r\n");
}

// Line ends in a subject or a name never start header lines of their own, and an address that
// could end its command early is refused before anything is sent.
TEST(SMTPConnection, LineEndsCannotAddHeadersOrCommands) {
  // The first half needs no server, since headerText can be called on a message by itself.
  CSMTPMessage message;
  message.m_From = CSMTPAddress("Desk\r\nBcc: x@evil.example", "report@lab.example");
  message.addRecipient(CSMTPAddress("ann@lab.example"));
  message.m_sSubject = "Run 7\r\nBcc: y@evil.example";
  const std::string header = message.headerText().toUtf8();
  EXPECT_EQ(header.find("\r\nBcc:"), std::string::npos) << header;
  // CR and LF each become one space, which is why two spaces stand between "Run 7" and "Bcc:". The
  // text stays visible but remains within the Subject line.
  EXPECT_NE(header.find("Subject: Run 7  Bcc: y@evil.example\r\n"), std::string::npos) << header;
  EXPECT_NE(header.find("From: Desk  Bcc: x@evil.example <report@lab.example>\r\n"), std::string::npos) << header;

  // The first address closes its bracket and adds a whole command, the second has a bare LF, and
  // the third has only a ">" with no line end. Each of them must be refused.
  const char* addresses[] = {"ann@lab.example>\r\nRCPT TO:<z@evil.example", "a@lab.example\nDATA", "a>b@lab.example"};
  for (const char* address : addresses) {
    SCOPED_TRACE(address);
    // The first as the sender, the others as a hidden recipient behind a good one.
    const bool asSender = address == addresses[0];
    // The script answers only HELO and QUIT, as no other command is expected.
    FakeMailServer server("220 ready\r\n", {{"\r\n", "250 hi\r\n"}, {"\r\n", "221 Bye\r\n"}});
    {
      CSMTPConnection smtp;
      ASSERT_TRUE(smtp.connectServer("127.0.0.1", server.port()));
      CSMTPMessage bad;
      bad.m_From = CSMTPAddress(asSender ? CString(address) : CString("report@lab.example"));
      bad.addRecipient(CSMTPAddress("ann@lab.example"));
      bad.addRecipient(CSMTPAddress(asSender ? CString("bob@lab.example") : CString(address)), CSMTPMessage::BCC);
      bad.setBody("x");
      EXPECT_FALSE(smtp.sendMessage(bad));
      EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
      EXPECT_TRUE(smtp.isConnected());
    }
    // Even when the bad address is the last recipient, MAIL FROM is not in the transcript. The
    // client must therefore check the sender and all recipients before its first command of the
    // transaction.
    EXPECT_EQ(server.received(), kHelo + "QUIT\r\n");
  }
}

TEST(SMTPConnection, SilenceTimesOutAndAClosedStreamEndsAtOnce) {
  {
    // The script ends after HELO and the stream stays open, so the next read finds a server that
    // is silent but still there.
    FakeMailServer server("220 ready\r\n", {{"\r\n", "250 hi\r\n"}});
    CSMTPConnection smtp;
    ASSERT_TRUE(smtp.connectServer("127.0.0.1", server.port()));
    EXPECT_EQ(smtp.timeout(), 2000u);
    const ULONGLONG start = afx::net::tickCount();
    // The reply is asked for without sending a command first, so nothing can arrive and the full
    // default time-out of 2000 ms has to pass.
    EXPECT_FALSE(smtp.readCommandReply(250));
    EXPECT_GE(afx::net::tickCount() - start, 2000u);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    // The earlier "250 hi" must be gone: a read that times out leaves an empty reply, not the
    // previous one.
    EXPECT_EQ(smtp.lastCommandResponse(), "");
  }
  {
    // Half a reply, then the server hangs up: no waiting for the time-out.
    FakeMailServer server("220 ready\r\n", {{"\r\n", "250 hi\r\n"}, {"\r\n", "250 Ok"}}, true);
    CSMTPConnection smtp;
    ASSERT_TRUE(smtp.connectServer("127.0.0.1", server.port()));
    CSMTPMessage message;
    // No recipient or body is needed, because the transaction already fails at the reply to MAIL
    // FROM.
    message.m_From = CSMTPAddress("report@lab.example");
    const ULONGLONG start = afx::net::tickCount();
    EXPECT_FALSE(smtp.sendMessage(message));
    EXPECT_LT(afx::net::tickCount() - start, 2000u);
    // The code is the expected 250, but the line never ended, so the step fails. The part that did
    // arrive is kept as the last reply.
    EXPECT_EQ(smtp.lastCommandResponse(), "250 Ok");
  }
}

// One object is used for all the attempts, so a failed connect must leave it ready for the next
// one.
TEST(SMTPConnection, UnreachableServers) {
  CSMTPConnection smtp;
  EXPECT_FALSE(smtp.connectServer("127.0.0.1", FakeMailServer::closedPort()));
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  // An empty host name gives WSAEINVAL, which differs from the refused connection above.
  EXPECT_FALSE(smtp.connectServer("", 25));
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  EXPECT_FALSE(smtp.isConnected());
  EXPECT_FALSE(smtp.disconnectServer()) << "not connected";
}

TEST(SMTPMessage, HeaderLinesAndRecipients) {
  CSMTPMessage message;
  message.m_From = CSMTPAddress("report@lab.example");
  // The return value is the recipient's index, 0 and then 1. An unknown kind such as 3 adds
  // nothing and returns -1, and counting an unknown kind gives 0.
  EXPECT_EQ(message.addRecipient(CSMTPAddress("A", "a@lab.example")), 0);
  EXPECT_EQ(message.addRecipient(CSMTPAddress("b@lab.example")), 1);
  EXPECT_EQ(message.addRecipient(CSMTPAddress("c@lab.example"), 3), -1);
  EXPECT_EQ(message.recipientCount(CSMTPMessage::TO), 2);
  EXPECT_EQ(message.recipientCount(CSMTPMessage::CC), 0);
  EXPECT_EQ(message.recipientCount(7), 0);
  // Cc and Reply-To are left out when they have no address, whereas Subject is written even when
  // empty. The blank line that ends the header belongs to headerText.
  EXPECT_EQ(withoutDate(message.headerText().toUtf8()),
            "From: report@lab.example\r\n"
            "To: A <a@lab.example>,b@lab.example\r\n"
            "Subject: \r\n"
            "Date: *\r\n"
            "X-Mailer: CSMTPConnection v1.3\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-type: text/plain; charset=US-ASCII\r\n"
            "\r\n");
}

// The body is sent as UTF-8; its label says US-ASCII only while every character is ASCII.
TEST(SMTPMessage, TheCharsetLabelFollowsTheBody) {
  // The bodies are UTF-16 literals with escapes, so the test does not depend on the encoding of
  // the source file. The micro sign, U+00B5, would fit in one byte but is not ASCII, so it must
  // already switch the label to UTF-8.
  struct {
    const char16_t* body;
    const char* label;
  } cases[] = {{u"plain report", "charset=US-ASCII"}, {u"", "charset=US-ASCII"},
               {u"Amplitude 5 \u00b5V", "charset=UTF-8"}, {u"\u65e5\u672c", "charset=UTF-8"}};
  for (const auto& c : cases) {
    CSMTPMessage message;
    message.setBody(CString(c.body));
    const std::string header = message.headerText().toUtf8();
    EXPECT_NE(header.find(std::string("Content-type: text/plain; ") + c.label + "\r\n"), std::string::npos) << header;
  }
}

// The bias is the number of minutes added to local time to get UTC, so its sign is the reverse of
// the zone's: 300 gives "-0500" and -330 gives "+0530". For -30 and 30 the hours are 00, so the
// sign has to come from the bias and not from the hour.
TEST(SMTPMessage, ZonesAndDotStuffing) {
  struct {
    long bias;
    const char* zone;
  } zones[] = {{-330, "+0530"}, {300, "-0500"}, {0, "+0000"}, {-60, "+0100"}, {-30, "+0030"}, {30, "-0030"}, {59, "-0059"}, {570, "-0930"}, {210, "-0330"}};
  for (const auto& z : zones) EXPECT_EQ(CSMTPMessage::zoneText(z.bias), z.zone) << z.bias;

  CSMTPMessage message;
  // The first line follows the header's blank line, so it is stuffed like every other.
  message.setBody(".first\n.second\r\n..third\r\nno dot");
  // A bare LF starts a new line for the stuffing just as CRLF does. A line that already begins
  // with two dots gets a third, because the receiver removes exactly one.
  EXPECT_EQ(message.body(), "..first\n..second\r\n...third\r\nno dot");
  message.setBody(".\r\nafter a lone dot");
  // Unstuffed, a line holding only a dot would end the message early and the rest would be read as
  // commands.
  EXPECT_EQ(message.body(), "..\r\nafter a lone dot");
}
