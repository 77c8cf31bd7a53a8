/*
 * Opens, uses and ends the frame's single server connection. connectServer makes the TCP
 * connection, sends the login and runs a local event loop until an answer, a close or the
 * time-out. m_pConnection and m_bConnected are set together before that wait, so closeConnection
 * can delete the object in the middle of it. Code after the loop therefore compares pointers
 * before it touches the connection.
 */
#include "anatomy/dicom_client/MainFramDicomClient.h"

#include "anatomy/dicom_client/TraceView.h"

#include "afx/MessageBox.h"
#include "afx/Socket.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// WinSock's number for a failed connection, as the messages show it.
int connectErrorCode(QAbstractSocket::SocketError e) {
  switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return WSAECONNREFUSED;
    case QAbstractSocket::SocketTimeoutError: return WSAETIMEDOUT;
    case QAbstractSocket::HostNotFoundError: return WSAEHOSTUNREACH;
    case QAbstractSocket::NetworkError: return WSAENETUNREACH;
    // Socket errors without a counterpart above are all shown as WSAEINVAL.
    default: return WSAEINVAL;
  }
}

}  // namespace

CMainFramDicomClient::~CMainFramDicomClient() {
  closeConnection();
  // closeConnection deletes only while the flag is set; this covers a connection held without it,
  // and is harmless on null.
  delete m_pConnection;
  m_pConnection = nullptr;
}

void CMainFramDicomClient::trace(int kind, const CString& text) const {
  if (m_pTraceView) m_pTraceView->printLine(kind, text);
}

int CMainFramDicomClient::connectServer(const CString& address, UINT port, const CString& user,
                                        const CString& password) {
  if (m_bConnected) {
    trace(3, CString("Already connected to..."));
    return 0;
  }
  delete m_pConnection;
  m_pConnection = nullptr;
  auto* connection = new CSocketDicomClientqv;
  QTcpSocket* socket = connection->socket();
  const QString host = QString::fromUtf16(address.GetString(), address.GetLength());
  for (;;) {
    socket->connectToHost(host, static_cast<quint16>(port));
    // Blocks for up to the login time-out on each attempt; the wait for the answer further down
    // has a time-out of its own.
    if (socket->waitForConnected(m_nLoginTimeoutMs)) break;
    CString box;
    box.Format("Connect error:%d \n", connectErrorCode(socket->error()));
    AfxMessageBox(box);
    if (MessageBox(CString("Not Connected. Do Yo want to try again?"), CString("Connecting Server..."),
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // Not yet stored in m_pConnection, so nothing else would delete it.
      delete connection;
      return 0;
    }
    // Returns the socket to its unconnected state, which the next connectToHost needs.
    socket->abort();
  }
  connection->m_pTraceView = m_pTraceView;
  connection->OnSend(0);
  connection->openArchives();
  {
    CString login;
    login.Format("%s|%s", user, password);
    connection->sendLogin(login);
    // Clears this copy of the password once the login has been sent.
    login.Empty();
  }
  // Published before the wait, so that a close during it finds this connection and the pointer
  // test below notices.
  m_pConnection = connection;
  m_bConnected = true;
  CString line;
  line.Format("Connecting to:%s(%d) ", address, static_cast<int>(port));
  trace(1, line);

  // The answer comes through the socket's notices; wait for it without blocking them.
  QEventLoop loop;
  QTimer poll;
  QElapsedTimer clock;
  clock.start();
  QPointer<QTcpSocket> alive(socket);
  auto check = [&] {
    // The order matters: the first two tests must fail before connection is dereferenced, since
    // the object may already be deleted.
    if (!alive || m_pConnection != connection || !connection->archivesOpen() ||
        connection->loginResult() != dicom_client::kNoLoginResult || clock.elapsed() >= m_nLoginTimeoutMs)
      loop.quit();
  };
  // The reply is parsed by the connection's own handler, connected before this one.
  QObject::connect(socket, &QTcpSocket::readyRead, &loop, check);
  QObject::connect(socket, &QTcpSocket::disconnected, &loop, check);
  // The user may close the connection from a button meanwhile, and the time-out must end it.
  QObject::connect(&poll, &QTimer::timeout, &loop, check);
  poll.start(10);
  // The loop is skipped when the result is already there.
  if (connection->loginResult() == dicom_client::kNoLoginResult) loop.exec();
  if (m_pConnection != connection) return 0;  // closed while waiting
  if (connection->loginResult() == dicom_client::kNoLoginResult) {
    // Open archives here mean the time ran out; closed ones mean the connection ended without an
    // answer, and there is nothing left to abort. Either way the object and the flag stay set, so
    // closeConnection has to run before the next attempt.
    if (connection->archivesOpen()) {
      trace(3, CString("No login answer from the server"));
      connection->releaseArchives();
      socket->abort();
    }
    return 0;
  }
  // A login result of 0 means accepted; other values are refusals and leave the connection in
  // place.
  return connection->loginResult() == 0 ? 1 : 0;
}

int CMainFramDicomClient::closeConnection() {
  // Calling this again, or before any connection, changes nothing and still gives 1.
  if (m_bConnected) {
    delete m_pConnection;
    m_pConnection = nullptr;
    m_bConnected = false;
  }
  return 1;
}

int CMainFramDicomClient::sendText(const CString& text) {
  if (!m_bConnected || !m_pConnection) {
    trace(2, CString("Please connect server first..."));
    return 0;
  }
  return m_pConnection->sendTextLine(text);
}
