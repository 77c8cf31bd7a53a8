// The DICOM client on loopback: connect, log in and find one patient against an in-process
// server, beside a raw QTcpSocket exchanging the same bytes with the same server in the same
// run. Goal: the whole login and find under 5 ms.
#include "anatomy/dicom_client/MainFramDicomClient.h"
#include "outside/dicom_base/FindPatientPkg.h"

#include "afx/Archive.h"
#include "anatomy/dicom_client/PackageString.h"
#include "records/patient_record/PatientRecordFace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Measures a full client session against a small server in the same process and thread, then the
// same exchange over a plain socket. The package helpers build each request and answer once, and
// the server recognises requests purely by how many bytes have arrived. Since client and server
// share one event loop, whoever waits for an answer has to keep processing events, which is what
// pumpUntil does. Both benchmarks keep their best time in globals that main prints at the end.
template <class Fill>
QByteArray archived(Fill fill) {
  return dicom_client::archiveBytes(fill);
}

// Requests and answers share this header of tag, number and type, followed by the body. Type 1 is
// the login and 16 the find.
template <class Fill>
QByteArray package(int type, Fill body) {
  return archived([&](CArchive& ar) {
    ar << CString("DICOM_SERVER_QV") << 20010927 << type;
    body(ar);
  });
}

// The server uses this length as its threshold, so it must match what the client sends for the
// same user and password. If the client sent fewer bytes, the login would get no answer until more
// arrived.
const QByteArray& loginRequest() {
  static const QByteArray b = package(1, [](CArchive& ar) { ar << CString("user|pass"); });
  return b;
}
const QByteArray& findRequest() {
  static const QByteArray b = package(16, [](CArchive& ar) {
    CFindPatientPkg q;
    q.m_strPatientName = CString("ROE^RICHARD");
    q.m_nPatientID = 2;
    q.serialize(ar);
  });
  return b;
}
const QByteArray& loginAnswer() {
  static const QByteArray b = package(1, [](CArchive& ar) { ar << 0; });
  return b;
}
// One record found, written by the patient record itself as a server writes it.
const QByteArray& findAnswer() {
  static const QByteArray b = package(16, [](CArchive& ar) {
    ar << 1;
    CPatientRecordFaceqv record;
    record.setNewPatientNameID(CString("ROE^RICHARD"), 2);
    record.m_hospitalRecord.m_strApplyHospital = "General";
    record.addlog("3 images");
    record.serialize(ar);
  });
  return b;
}

// Answers a login with its result and a find with one record, by the bytes received so far.
class Server {
 public:
  Server() {
    // Port 0 lets the system choose a free port, which port() then reports to the clients.
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
      QTcpSocket* peer = m_server.nextPendingConnection();
      // Each connection has its own byte count, shared with the handler and freed along with it.
      auto got = std::make_shared<qsizetype>(0);
      QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer, got] {
        const qsizetype before = *got;
        *got += peer->readAll().size();
        // TCP may split or join the requests, so an answer goes out when the running total crosses
        // a boundary, and therefore once. Were the login 40 bytes and the find 100, reads of 25
        // and 30 would take the total from 25 to 55 and answer the login; the find would be
        // answered at 140.
        const qsizetype login = loginRequest().size(), find = login + findRequest().size();
        if (before < login && *got >= login) peer->write(loginAnswer());
        if (before < find && *got >= find) peer->write(findAnswer());
        peer->flush();
      });
      // Frees the socket of each finished session, so hundreds of iterations do not pile them up.
      QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
    });
  }
  quint16 port() const { return m_server.serverPort(); }

 private:
  QTcpServer m_server;
};

Server& server() {
  static Server s;
  return s;
}

// Gives up after two seconds. Without waiting for events it spins, which avoids adding sleep time
// to the measurement. The condition is tested once more for the return value, so it must tolerate
// an extra call.
bool pumpUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return done();
}

// In milliseconds; 1e9 means that no iteration has finished.
double oursBest = 1e9, peerBest = 1e9;

void BM_ClientLoginAndFind(benchmark::State& state) {
  Server& s = server();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    CMainFramDicomClient frame;
    if (frame.connectServer(CString("127.0.0.1"), s.port(), CString("user"), CString("pass")) != 1) {
      state.SkipWithError("login failed");
      break;
    }
    CFindPatientPkg q;
    q.m_strPatientName = CString("ROE^RICHARD");
    q.m_nPatientID = 2;
    frame.m_pConnection->sendFindPatient(&q);
    if (!pumpUntil([&] { return frame.m_pConnection->lastPatientRecord() != nullptr; })) {
      state.SkipWithError("no find reply");
      break;
    }
    // Closing is part of the measured time, but destroying the frame is not, because the clock is
    // read first.
    frame.closeConnection();
    oursBest = std::min(oursBest, t.nsecsElapsed() / 1e6);
  }
}
BENCHMARK(BM_ClientLoginAndFind)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RawSocketSameBytes(benchmark::State& state) {
  Server& s = server();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, s.port());
    // This can succeed before the server's handler runs, as the system completes the handshake for
    // a listening port.
    if (!socket.waitForConnected(2000)) {
      state.SkipWithError("no connection");
      break;
    }
    QByteArray got;
    socket.write(loginRequest());
    pumpUntil([&] {
      got += socket.readAll();
      return got.size() >= loginAnswer().size();
    });
    socket.write(findRequest());
    // got still holds the login answer, so the target is the sum of both answers.
    pumpUntil([&] {
      got += socket.readAll();
      return got.size() >= loginAnswer().size() + findAnswer().size();
    });
    socket.abort();
    peerBest = std::min(peerBest, t.nsecsElapsed() / 1e6);
  }
}
BENCHMARK(BM_RawSocketSameBytes)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  // Qt's sockets and event processing need this object, so it comes before the benchmarks, which
  // create the server on first use.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("login+find best: ours %.3f ms, raw socket %.3f ms, ratio %.2f (goal: ours under 5 ms)\n", oursBest,
              peerBest, oursBest / peerBest);
  return 0;
}
