// The POP3 exchange.
#include "ui/mail/Pop.h"

#include "afx/Digest.h"

#include <vector>

CPop::CPop() { m_socket.Create(0); }

CPop::~CPop() { m_socket.Close(); }

void CPop::waitAndReceive() {
  afx::net::sleepMs(waitMs);
  std::vector<char> buffer(kReceiveSize, '\0');
  m_sReceived.Empty();
  // A server that sends nothing must not leave the exchange blocked for ever.
  if (m_socket.handle() == INVALID_SOCKET || afx::net::pollReadable(m_socket.handle()) != 1) return;
  const int n = m_socket.Receive(buffer.data(), kReceiveSize - 1);
  if (n > 0) m_sReceived = CStringA(buffer.data(), n);
}

BOOL CPop::sendCommand(const CString& command) {
  const std::string bytes = command.toUtf8();
  return m_socket.Send(bytes.data(), static_cast<int>(bytes.size())) != SOCKET_ERROR;
}

int CPop::connect(const CString& host, UINT port, const CString& user, const CString& password) {
  m_sHost = host;
  m_sUser = user;
  m_sPassword = password;
  if (!m_socket.Connect(host, port)) {
    m_sError = "Server cannot be connected";
    return 0;
  }
  waitAndReceive();
  return 1;
}

bool CPop::isPositive(const CStringA& reply) { return reply.Left(3) == CStringA("+OK"); }

CStringA CPop::timestampOf(const CStringA& greeting) {
  const int open = greeting.Find('<');
  if (open < 0) return CStringA();
  const int close = greeting.Find('>', open);
  if (close < 0) return CStringA();
  const CStringA stamp = greeting.Mid(open, close - open + 1);
  // A time stamp is one word: "<process-id.clock@host>".
  if (stamp.Find('@') < 0 || stamp.FindOneOf(" \t\r\n") >= 0) return CStringA();
  return stamp;
}

CString CPop::apopDigest(const CStringA& timestamp, const CString& password) {
  return CString(afx::md5Hex(timestamp.str() + password.toUtf8()));
}

int CPop::login() {
  const CStringA stamp = timestampOf(m_sReceived);
  if (stamp.IsEmpty() || m_sUser.IsEmpty()) return 0;
  CString command;
  command.Format("APOP %s %s\r\n", m_sUser, apopDigest(stamp, m_sPassword));
  if (!sendCommand(command)) return 0;
  waitAndReceive();
  return isPositive(m_sReceived) ? 1 : 0;
}

int CPop::close() {
  const BOOL sent = sendCommand("QUIT\r\n");
  waitAndReceive();
  m_socket.Close();
  return sent ? 1 : 0;
}
