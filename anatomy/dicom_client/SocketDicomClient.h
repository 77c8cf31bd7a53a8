// The DICOM client's connection to its picture server: packages in archive form (server tag,
// protocol version, type, body) over one TCP socket on the UI thread. Received bytes gather in
// a buffer and are parsed one whole package at a time; an incomplete package waits for more
// bytes (within a size limit and a time-out); anything the client cannot read closes the
// connection, so the stream never falls out of step.
#pragma once

#include "anatomy/dicom_client/PatientRecord.h"

#include "afx/String.h"

#include <QByteArray>

#include <memory>

class CFindPatientPkg;
class CTraceView;
class CWnd;
class QTcpSocket;
class QTimer;

namespace dicom_client {
inline constexpr const char* kServerTag = "DICOM_SERVER_QV";
inline constexpr const char* kServerConfirmTag = "DICOM_SERVER_QV_CONFIRM";
inline constexpr int kProtocolVersion = 20010927;
inline constexpr int kPackageText = 0;
inline constexpr int kPackageLogin = 1;
inline constexpr int kPackageFindPatient = 16;
// Sent to the notification window when a find reply was handled.
inline constexpr UINT kFindReplyMessage = 0x0400 + 200;
// No login answer yet.
inline constexpr int kNoLoginResult = -1;
}  // namespace dicom_client

class CSocketDicomClient {
 public:
  CSocketDicomClient();
  // Releases the archives, deletes the last patient record and closes the socket.
  virtual ~CSocketDicomClient();
  CSocketDicomClient(const CSocketDicomClient&) = delete;
  CSocketDicomClient& operator=(const CSocketDicomClient&) = delete;

  // Starts the packages of a new session (empties the receive buffer); 1.
  int openArchives();
  // Ends the session's packages: later sends write nothing and received bytes are dropped; 1.
  int releaseArchives();
  bool archivesOpen() const { return m_bArchivesOpen; }

  // The login package (type 1) with "user|password"; 0 when the connection is not open.
  int sendLogin(const CString& login);
  // The find-patient package (type 16); 0 for a null query or a connection that is not open.
  int sendFindPatient(CFindPatientPkg* query);
  // A text package (type 0); 0 when the connection is not open.
  template <class... A>
  int sendText(const CString& format, const A&... args) {
    CString text;
    text.Format(format, args...);
    return sendTextLine(text);
  }
  int sendTextLine(const CString& text);

  // Handlers of one complete reply.
  int onLoginReply(int result);
  int onFindPatientReply(int found, std::unique_ptr<CPatientRecordFaceqv> record);

  // The last login answer (kNoLoginResult until one came).
  int loginResult() const { return m_nLoginResult; }
  CPatientRecordFaceqv* lastPatientRecord() const { return m_pLastRecord; }
  QTcpSocket* socket() const { return m_pSocket; }
  // Received bytes of a package not yet complete.
  qsizetype pendingBytes() const { return m_received.size(); }
  // Milliseconds an incomplete package may wait for the rest of its bytes.
  void setPackageTimeout(int milliseconds);

  CTraceView* m_pTraceView = nullptr;     // message sink; not owned
  CWnd* m_pNotifyWnd = nullptr;           // told of find replies; not owned

 protected:
  void trace(int kind, const CString& text) const;
  int sendPackage(int type, const QByteArray& body);
  // Reports why, then ends the session and aborts the socket.
  void closeOnError(const CString& why);

  CPatientRecordFaceqv* m_pLastRecord = nullptr;  // owned
  QTcpSocket* m_pSocket = nullptr;                // owned
  QTimer* m_pPackageTimer = nullptr;              // owned
  QByteArray m_received;
  bool m_bArchivesOpen = false;
  int m_nLoginResult = dicom_client::kNoLoginResult;
};

// The server handshake record: the answer to the server's greeting strings.
class CDSXScu {
 public:
  CDSXScu() = default;
  virtual ~CDSXScu() = default;
  // State 0: the greeting "DICOM_SERVER_QV" is answered with the same string and moves to
  // state 1; state 1: "DICOM_SERVER_QV_CONFIRM" moves to state 2; others are traced in red.
  int checkServerString(const CString& text);

  CSocketDicomClient* m_pSocket = nullptr;
  int m_nState = 0;
};

class CDSXScuqv : public CDSXScu {};

class CSocketDicomClientqv : public CSocketDicomClient {
 public:
  CSocketDicomClientqv();
  ~CSocketDicomClientqv() override;

  // Parses and handles one whole package from the receive buffer. false when no whole package
  // is there yet (the bytes stay for the next read) or when the connection was closed on it.
  bool readPackage();

  // Socket notices.
  void OnReceive(int error);
  void OnSend(int error);
  void OnClose(int error);

  CDSXScuqv m_scu;
};
