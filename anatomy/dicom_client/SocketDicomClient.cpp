/*
 * Runs the client's side of the package protocol over a Qt socket. Outgoing bodies are built in a
 * memory archive, prefixed with tag, version and type, and written only while a session is open.
 * Incoming bytes collect in m_received, from which readPackage takes whole packages and passes
 * each to its reply handler. The m_bArchivesOpen flag ties it together: openArchives must set it
 * before traffic counts, and clearing it stops sends, parsing and close notices.
 */
#include "anatomy/dicom_client/SocketDicomClient.h"

#include "anatomy/dicom_client/PackageString.h"
#include "anatomy/dicom_client/TraceView.h"
#include "outside/dicom_base/FindPatientPkg.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Wnd.h"

#include <QTcpSocket>
#include <QTimer>

using namespace dicom_client;

namespace {

constexpr int kDefaultPackageTimeoutMs = 10000;

// The package head and body in archive form.
QByteArray packageBytes(int type, const QByteArray& body) {
  // The body follows the head with no length field, so a reader finds its end only by knowing the
  // layout of that type.
  return archiveBytes([&](CArchive& ar) {
    ar << CString(kServerTag) << kProtocolVersion << type;
    ar.Write(body.constData(), static_cast<size_t>(body.size()));
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CSocketDicomClient

CSocketDicomClient::CSocketDicomClient() : m_pSocket(new QTcpSocket), m_pPackageTimer(new QTimer) {
  m_pPackageTimer->setSingleShot(true);
  m_pPackageTimer->setInterval(kDefaultPackageTimeoutMs);
  QObject::connect(m_pPackageTimer, &QTimer::timeout, m_pPackageTimer,
                   [this] { closeOnError(CString("Connection timed out: a package stayed incomplete")); });
}

CSocketDicomClient::~CSocketDicomClient() {
  releaseArchives();
  delete m_pLastRecord;
  m_pLastRecord = nullptr;
  // The socket may be inside one of its own signals: cut it off now, free it later.
  m_pSocket->disconnect();
  m_pSocket->abort();
  m_pSocket->deleteLater();
  delete m_pPackageTimer;
}

void CSocketDicomClient::setPackageTimeout(int milliseconds) { m_pPackageTimer->setInterval(milliseconds); }

// Also forgets the login answer of the previous session, which releaseArchives leaves readable.
int CSocketDicomClient::openArchives() {
  m_received.clear();
  m_bArchivesOpen = true;
  m_nLoginResult = kNoLoginResult;
  return 1;
}

int CSocketDicomClient::releaseArchives() {
  m_received.clear();
  m_bArchivesOpen = false;
  if (m_pPackageTimer) m_pPackageTimer->stop();
  return 1;
}

void CSocketDicomClient::trace(int kind, const CString& text) const {
  if (m_pTraceView) m_pTraceView->printLine(kind, text);
}

void CSocketDicomClient::closeOnError(const CString& why) {
  trace(3, why);
  // The session ends before the abort because abort can emit disconnected at once. With the flag
  // already cleared that handler stays silent, and the reason above is the only line traced.
  releaseArchives();
  m_pSocket->abort();
}

int CSocketDicomClient::sendPackage(int type, const QByteArray& body) {
  if (!m_bArchivesOpen || m_pSocket->state() != QAbstractSocket::ConnectedState) return 0;
  const QByteArray bytes = packageBytes(type, body);
  // A short or failed write counts as not sent. A result of 1 means the socket took the bytes, not
  // that the server has them.
  if (m_pSocket->write(bytes) != bytes.size()) return 0;
  m_pSocket->flush();
  return 1;
}

int CSocketDicomClient::sendLogin(const CString& login) {
  QByteArray body = archiveBytes([&](CArchive& ar) { ar << login; });
  const int sent = sendPackage(kPackageLogin, body);
  body.fill('\0');  // the password is not kept in memory longer than the send
  return sent;
}

int CSocketDicomClient::sendFindPatient(CFindPatientPkg* query) {
  if (!query) return 0;
  return sendPackage(kPackageFindPatient, archiveBytes([&](CArchive& ar) { query->serialize(ar); }));
}

int CSocketDicomClient::sendTextLine(const CString& text) {
  return sendPackage(kPackageText, archiveBytes([&](CArchive& ar) { ar << text; }));
}

int CSocketDicomClient::onLoginReply(int result) {
  m_nLoginResult = result;
  switch (result) {
    case 0: trace(1, CString("Welcome to DICOM SERVER")); break;
    case 1: trace(3, CString("Please contact system administrator for an account")); break;
    case 2: trace(3, CString("Please make sure your password is correctly typed")); break;
    default: trace(3, CString("Unknow error")); break;
  }
  return 1;
}

int CSocketDicomClient::onFindPatientReply(int found, std::unique_ptr<CPatientRecordFaceqv> record) {
  // The previous record is freed on every reply, even a failed one, so a pointer from
  // lastPatientRecord is valid only until the next reply.
  delete m_pLastRecord;
  m_pLastRecord = nullptr;
  if (found != 0 && record) {
    m_pLastRecord = record.release();
    trace(1, CString("Find patient ok..."));
  } else {
    trace(1, CString("Find patient failed..."));
  }
  // SendMessage returns after the window has handled the notice, so the new record must be in
  // place before this call. The message carries no result: a null lastPatientRecord tells the
  // window that nothing was found.
  if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd()) m_pNotifyWnd->SendMessage(kFindReplyMessage, 0, 0);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CDSXScu

int CDSXScu::checkServerString(const CString& text) {
  auto traceRed = [this](const char* line) {
    if (m_pSocket && m_pSocket->m_pTraceView) m_pSocket->m_pTraceView->printLine(3, CString(line));
  };
  // A refused string leaves the state as it was, and from state 2 on any text is accepted
  // unchecked.
  if (m_nState == 0) {
    if (text != CString(kServerTag)) {
      traceRed("Unknow DICOM SERVER!");
      return 0;
    }
    if (m_pSocket) m_pSocket->sendTextLine(CString(kServerTag));
    m_nState = 1;
    return 1;
  }
  if (m_nState == 1) {
    if (text != CString(kServerConfirmTag)) {
      traceRed("Access denied!");
      return 0;
    }
    m_nState = 2;
    return 1;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSocketDicomClientqv

CSocketDicomClientqv::CSocketDicomClientqv() {
  m_scu.m_pSocket = this;
  QObject::connect(m_pSocket, &QTcpSocket::readyRead, m_pSocket, [this] { OnReceive(0); });
  QObject::connect(m_pSocket, &QTcpSocket::connected, m_pSocket, [this] { OnSend(0); });
  // Reports a close only while the session is open, so one already ended by closeOnError or by an
  // error is not reported twice.
  QObject::connect(m_pSocket, &QTcpSocket::disconnected, m_pSocket, [this] {
    if (m_bArchivesOpen) OnClose(0);
  });
  // A remote close is left to the disconnected signal that follows it. Other errors are reported
  // here, since a failed connection attempt never emits disconnected.
  QObject::connect(m_pSocket, &QTcpSocket::errorOccurred, m_pSocket, [this](QAbstractSocket::SocketError e) {
    if (m_bArchivesOpen && e != QAbstractSocket::RemoteHostClosedError) OnClose(static_cast<int>(e));
  });
}

CSocketDicomClientqv::~CSocketDicomClientqv() = default;

void CSocketDicomClientqv::OnReceive(int) {
  if (!m_bArchivesOpen) {
    m_pSocket->readAll();  // nothing of a closed session is read
    return;
  }
  m_received.append(m_pSocket->readAll());
  // One read may bring several packages or only part of one, so parsing repeats until the buffer
  // is empty, a package is incomplete or a handler has ended the session.
  while (m_bArchivesOpen && !m_received.isEmpty() && readPackage()) {
  }
  if (!m_bArchivesOpen) return;
  if (m_received.isEmpty()) {
    m_pPackageTimer->stop();
    return;
  }
  // An incomplete package: more bytes than a package may have means it will never end well.
  if (static_cast<size_t>(m_received.size()) > kMaxPackageBytes) {
    closeOnError(CString("Package too large: connection closed"));
    return;
  }
  // A running timer is not restarted, so bytes that trickle in do not extend the wait. It stops
  // when the buffer has been emptied or the session ends.
  if (!m_pPackageTimer->isActive()) m_pPackageTimer->start();
}

bool CSocketDicomClientqv::readPackage() {
  if (!m_bArchivesOpen || m_received.isEmpty()) return false;
  const size_t total = static_cast<size_t>(m_received.size());
  // Parsing starts at the front of the buffer each time and removes nothing until the whole
  // package has been read.
  CMemFile file(m_received.constData(), total);
  CArchive ar(&file, CArchive::load, 4096);
  try {
    const CString tag = readBoundedString(ar);
    if (tag != CString(kServerTag)) {
      CString line;
      line.Format("Unknow package:%s", tag);
      closeOnError(line);
      return false;
    }
    int version = 0, type = 0;
    ar >> version >> type;
    CString versionLine;
    versionLine.Format("Version:%d", version);
    if (type == kPackageLogin) {
      int result = 0;
      ar >> result;
      // What the archive has not consumed belongs to the next package: of 100 bytes with 40
      // remaining, 60 are removed. This comes before the handler, so the handler never sees its
      // own package still in the buffer.
      m_received.remove(0, static_cast<qsizetype>(total - ar.GetRemaining()));
      trace(1, versionLine);
      onLoginReply(result);
      return true;
    }
    if (type == kPackageFindPatient) {
      int found = 0;
      ar >> found;
      std::unique_ptr<CPatientRecordFaceqv> record;
      // A reply with found 0 carries no record, so its package ends here.
      if (found != 0) {
        record = std::make_unique<CPatientRecordFaceqv>();
        if (!record->serialize(ar)) {
          trace(1, versionLine);
          closeOnError(CString("Unreadable patient record: ") + record->lastError());
          return false;
        }
      }
      m_received.remove(0, static_cast<qsizetype>(total - ar.GetRemaining()));
      trace(1, versionLine);
      onFindPatientReply(found, std::move(record));
      return true;
    }
    // A body the client cannot read would be taken for the next package.
    trace(1, versionLine);
    CString line;
    line.Format("Unknow package type:%d", type);
    closeOnError(line);
    return false;
  } catch (const CArchiveException& e) {
    // The buffer is untouched at this point, so the next read parses the same package again from
    // its tag.
    if (e.m_cause == CArchiveException::endOfFile) return false;  // wait for the rest
    closeOnError(CString("Malformed package: connection closed"));
    return false;
  } catch (const CException&) {
    closeOnError(CString("Malformed package: connection closed"));
    return false;
  }
}

void CSocketDicomClientqv::OnSend(int error) {
  if (error == 0) {
    CString line;
    line.Format("Connection is ready to send data:%d", 0);
    trace(3, line);
  }
}

void CSocketDicomClientqv::OnClose(int error) {
  // Drops any partial package and stops its timer, so no time-out is reported for a closed
  // connection.
  releaseArchives();
  CString line;
  line.Format("Connection closed:%d", error);
  trace(3, line);
}
