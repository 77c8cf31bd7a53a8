// A fake picture server on 127.0.0.1:0 for the client tests, a trace view to read the client's
// lines from, and the package bytes a server of the protocol sends.
#pragma once

#include "anatomy/dicom_client/TraceView.h"

#include "afx/Archive.h"
#include "anatomy/dicom_client/PackageString.h"
#include "afxui/Dialog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <vector>

namespace clienttest {

// Runs the event loop until the condition holds or the time is up; the condition's last value.
inline bool pumpUntil(const std::function<bool()>& done, int milliseconds = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}
inline void pumpFor(int milliseconds) {
  pumpUntil([] { return false; }, milliseconds);
}

// Accepts one client; hands every received chunk to the responder.
class FakeServer {
 public:
  FakeServer() {
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
      m_peer = m_server.nextPendingConnection();
      QObject::connect(m_peer, &QTcpSocket::readyRead, m_peer, [this] {
        const QByteArray chunk = m_peer->readAll();
        received.append(chunk);
        if (responder) responder(*m_peer, received);
      });
    });
  }
  quint16 port() const { return m_server.serverPort(); }
  QTcpSocket* peer() const { return m_peer; }
  void send(const QByteArray& bytes) {
    m_peer->write(bytes);
    m_peer->flush();
  }

  QByteArray received;
  std::function<void(QTcpSocket&, const QByteArray&)> responder;

 private:
  QTcpServer m_server;
  QPointer<QTcpSocket> m_peer;
};

template <class Fill>
QByteArray archived(Fill fill) {
  return dicom_client::archiveBytes(fill);
}

// A server package: tag, version, type, then the body's fields.
template <class Fill>
QByteArray serverPackage(int type, Fill body, const char* tag = "DICOM_SERVER_QV") {
  return archived([&](CArchive& ar) {
    ar << CString(tag) << 20010927 << type;
    body(ar);
  });
}
inline QByteArray loginReply(int result) {
  return serverPackage(1, [&](CArchive& ar) { ar << result; });
}

// A parent window holding one trace view.
class TraceHost {
 public:
  TraceHost();
  ~TraceHost();
  CTraceView* view = nullptr;
  std::vector<CString> lines() const;
  CString line(int i) const;
  COLORREF colour(int i) const;
  int count() const;

 private:
  CDialog m_dialog;
};

}  // namespace clienttest
