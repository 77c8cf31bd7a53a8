// The SMTP dialogue, the reply reader and the message header.
#include "ui/mail/SMTPConnection.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <vector>

namespace {

constexpr int kReplyStart = 256;
constexpr int kReplyGrowth = 4096;
// A reply is a line or a few; a server that sends more without a line end is not answering.
constexpr int kReplyLimit = 64 * 1024;
constexpr unsigned kPollSleepMs = 250;

// A header value on one line: a line end in a subject or a name would start a header line of
// its own (a Bcc, say), so each becomes a blank.
CString oneLine(CString text) {
  text.Replace(u'\r', u' ');
  text.Replace(u'\n', u' ');
  return text;
}

// An address that could end its command or its angle brackets early is never sent.
bool sendableAddress(const CString& address) { return address.FindOneOf(CString("\r\n<>")) < 0; }

}  // namespace

CString CSMTPAddress::GetRegularFormat() const {
  if (m_sFriendlyName.IsEmpty()) return oneLine(m_sAddress);
  CString s;
  s.Format("%s <%s>", oneLine(m_sFriendlyName), oneLine(m_sAddress));
  return s;
}

CSMTPMessage::CSMTPMessage() = default;

int CSMTPMessage::addRecipient(const CSMTPAddress& recipient, int kind) {
  switch (kind) {
    case TO: return static_cast<int>(m_ToRecipients.Add(recipient));
    case CC: return static_cast<int>(m_CCRecipients.Add(recipient));
    case BCC: return static_cast<int>(m_BCCRecipients.Add(recipient));
    default: return -1;
  }
}

int CSMTPMessage::recipientCount(int kind) const {
  switch (kind) {
    case TO: return static_cast<int>(m_ToRecipients.GetSize());
    case CC: return static_cast<int>(m_CCRecipients.GetSize());
    case BCC: return static_cast<int>(m_BCCRecipients.GetSize());
    default: return 0;
  }
}

const CSMTPAddress& CSMTPMessage::recipient(int index, int kind) const {
  switch (kind) {
    case CC: return m_CCRecipients.GetAt(index);
    case BCC: return m_BCCRecipients.GetAt(index);
    default: return m_ToRecipients.GetAt(index);
  }
}

void CSMTPMessage::setBody(const CString& text) {
  // A line starting with a dot would end the data early: dot stuffing. The body's first line
  // starts a line of the data too, right after the header's blank line.
  m_sBody = text;
  m_sBody.Replace(CString("\n."), CString("\n.."));
  if (m_sBody.Left(1) == CString(".")) m_sBody = CString(".") + m_sBody;
}

CString CSMTPMessage::zoneText(long bias) {
  // The sign comes from the bias itself: a zone less than an hour west has 0 hours and is still
  // behind UTC ("-0030").
  CString s;
  s.Format("%c%.2d%.2d", bias > 0 ? '-' : '+', static_cast<int>(std::labs(bias) / 60),
           static_cast<int>(std::labs(bias) % 60));
  return s;
}

CString CSMTPMessage::dateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return CString();
  char buffer[128] = {};
  // Weekday and month names in English whatever the user's locale.
  size_t n = 0;
  if (locale_t c = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0))) {
    n = strftime_l(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S ", &local, c);
    freelocale(c);
  }
  if (n == 0) return CString();
  // The bias counts minutes from local time to UTC, daylight saving included.
  const long bias = -static_cast<long>(local.tm_gmtoff / 60);
  return CString(buffer) + zoneText(bias);
}

CString CSMTPMessage::joined(const CArray<CSMTPAddress>& list) {
  CString s;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (i > 0) s += ",";
    s += list[i].GetRegularFormat();
  }
  return s;
}

CString CSMTPMessage::headerText() {
  const CString date = dateText();
  const CString to = joined(m_ToRecipients);
  const CString cc = joined(m_CCRecipients);
  CString header;
  if (m_CCRecipients.IsEmpty()) {
    header.Format("From: %s\r\nTo: %s\r\nSubject: %s\r\nDate: %s\r\nX-Mailer: %s\r\n", m_From.GetRegularFormat(),
                  to, oneLine(m_sSubject), date, oneLine(m_sXMailer));
  } else {
    header.Format("From: %s\r\nTo: %s\r\nCc: %s\r\nSubject: %s\r\nDate: %s\r\nX-Mailer: %s\r\n",
                  m_From.GetRegularFormat(), to, cc, oneLine(m_sSubject), date, oneLine(m_sXMailer));
  }
  if (!m_ReplyTo.m_sAddress.IsEmpty()) header.AppendFormat("Reply-To: %s\r\n", m_ReplyTo.GetRegularFormat());
  // The body goes out as UTF-8: text beyond ASCII is labelled so.
  bool ascii = true;
  for (int i = 0; i < m_sBody.GetLength() && ascii; ++i) ascii = m_sBody[i] < 0x80;
  header += ascii ? "MIME-Version: 1.0\r\nContent-type: text/plain; charset=US-ASCII\r\n"
                  : "MIME-Version: 1.0\r\nContent-type: text/plain; charset=UTF-8\r\n";
  header += "\r\n";
  return header;
}

CSMTPConnection::CSMTPConnection() = default;

CSMTPConnection::~CSMTPConnection() {
  if (m_bConnected) disconnectServer();
  afx::net::closeSocket(m_socket);
  m_socket = INVALID_SOCKET;
}

BOOL CSMTPConnection::connectServer(const CString& host, int port) {
  if (m_socket != INVALID_SOCKET) {
    if (m_bConnected) disconnectServer();
    afx::net::closeSocket(m_socket);
  }
  m_socket = afx::net::openStream();
  if (m_socket == INVALID_SOCKET) return FALSE;
  uint32_t address = 0;
  if (!afx::net::resolveIPv4(host.toUtf8(), address)) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  if (!afx::net::connectTo(m_socket, address, port)) return FALSE;
  m_bConnected = TRUE;
  if (!readCommandReply(220)) {
    disconnectServer();
    return FALSE;
  }
  CString helo;
  helo.Format("HELO %s\r\n", CString(afx::net::localHostName(100)));
  if (!sendText(helo) || !readCommandReply(250)) {
    disconnectServer();
    return FALSE;
  }
  return TRUE;
}

BOOL CSMTPConnection::disconnectServer() {
  BOOL result = FALSE;
  if (m_bConnected) {
    result = sendText("QUIT\r\n") && readCommandReply(221);
    if (!result) WSASetLastError(ERROR_BAD_COMMAND);
    m_bConnected = FALSE;
  }
  afx::net::closeSocket(m_socket);
  m_socket = INVALID_SOCKET;
  return result;
}

BOOL CSMTPConnection::sendText(const CString& text) {
  // The platform's narrow text is UTF-8.
  const std::string bytes = text.toUtf8();
  return afx::net::sendAll(m_socket, bytes.data(), bytes.size()) ? TRUE : FALSE;
}

BOOL CSMTPConnection::sendRecipient(const CSMTPAddress& recipient) {
  CString command;
  command.Format("RCPT TO:<%s>\r\n", recipient.m_sAddress);
  if (!sendText(command)) return FALSE;
  if (!readCommandReply(250)) {
    WSASetLastError(ERROR_BAD_COMMAND);
    return FALSE;
  }
  return TRUE;
}

BOOL CSMTPConnection::sendMessage(CSMTPMessage& message) {
  // Every address is checked before the first command, so a bad one sends nothing at all.
  bool sendable = sendableAddress(message.m_From.m_sAddress);
  for (int kind : {CSMTPMessage::TO, CSMTPMessage::CC, CSMTPMessage::BCC}) {
    for (int i = 0; i < message.recipientCount(kind); ++i)
      sendable = sendable && sendableAddress(message.recipient(i, kind).m_sAddress);
  }
  if (!sendable) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  CString command;
  command.Format("MAIL FROM:<%s>\r\n", message.m_From.m_sAddress);
  if (!sendText(command)) return FALSE;
  if (!readCommandReply(250)) {
    WSASetLastError(ERROR_BAD_COMMAND);
    return FALSE;
  }
  for (int kind : {CSMTPMessage::TO, CSMTPMessage::CC, CSMTPMessage::BCC}) {
    for (int i = 0; i < message.recipientCount(kind); ++i) {
      if (!sendRecipient(message.recipient(i, kind))) return FALSE;
    }
  }
  if (!sendText("DATA\r\n")) return FALSE;
  if (!readCommandReply(354)) {
    WSASetLastError(ERROR_BAD_COMMAND);
    return FALSE;
  }
  if (!sendText(message.headerText()) || !sendText(message.body()) || !sendText("\r\n.\r\n")) return FALSE;
  if (!readCommandReply(250)) {
    WSASetLastError(ERROR_BAD_COMMAND);
    return FALSE;
  }
  return TRUE;
}

BOOL CSMTPConnection::readCommandReply(int expectedCode) {
  CStringA reply;
  if (!readReply(reply)) return FALSE;
  // The code is the number in the first three characters.
  m_nLastCommandResponseCode = std::atoi(reply.Left(3).GetString());
  if (m_nLastCommandResponseCode != expectedCode) {
    WSASetLastError(WSAEPROTONOSUPPORT);
    m_sLastCommandResponse = CString(reply.str());
    return FALSE;
  }
  return TRUE;
}

BOOL CSMTPConnection::readReply(CStringA& reply) {
  std::vector<char> buffer(kReplyStart, '\0');
  int received = 0;
  auto fail = [&](int error) {
    if (error) WSASetLastError(error);
    m_sLastCommandResponse = CString(std::string(buffer.data(), static_cast<size_t>(received)));
    return FALSE;
  };
  ULONGLONG lastData = afx::net::tickCount();
  for (;;) {
    if (afx::net::tickCount() - lastData > m_dwTimeout) return fail(WSAETIMEDOUT);
    const int readable = afx::net::pollReadable(m_socket);
    if (readable < 0) return fail(0);
    if (readable == 0) {
      afx::net::sleepMs(kPollSleepMs);
      continue;
    }
    // One byte stays free for the terminating zero.
    const int room = static_cast<int>(buffer.size()) - received - 1;
    const int n = afx::net::receive(m_socket, buffer.data() + received, room);
    if (n < 0) return fail(0);
    // The end of the stream: no reply will come, and waiting on would only spin.
    if (n == 0) return fail(WSAECONNRESET);
    received += n;
    lastData = afx::net::tickCount();
    buffer[static_cast<size_t>(received)] = '\0';
    if (n == room) {
      if (buffer.size() + kReplyGrowth > static_cast<size_t>(kReplyLimit)) return fail(WSAEMSGSIZE);
      buffer.resize(buffer.size() + kReplyGrowth, '\0');
    }
    // A reply is complete with its last line: the lines before it have a hyphen after the code
    // ("250-..."), the last one not. Leaving the rest unread would answer the next command.
    const std::string text(buffer.data(), static_cast<size_t>(received));
    for (size_t start = 0;;) {
      const size_t end = text.find("\r\n", start);
      if (end == std::string::npos) break;
      if (end - start < 4 || text[start + 3] != '-') {
        reply = CStringA(text.substr(0, end));
        return TRUE;
      }
      start = end + 2;
    }
  }
}
