// The client against a fake server on loopback: the login's bytes and its answers, find replies
// in any split of the stream, and every way a package can go wrong closing the connection.
#include "ClientTestSupport.h"

#include "anatomy/dicom_client/MainFramDicomClient.h"
#include "anatomy/dicom_client/PackageString.h"
#include "outside/dicom_base/FindPatientPkg.h"

#include "afx/MessageBox.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>

namespace {

using namespace clienttest;

const COLORREF kGreen = RGB(0, 130, 0), kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0);

// The UTF-16 archive string as a peer writes it, by hand.
QByteArray utf16String(const char* text) {
  // Three marker bytes, one length byte counted in characters, then two bytes per character, low
  // byte first. "ROE" becomes FF FE FF 03 52 00 4F 00 45 00.
  QByteArray b("\xFF\xFE\xFF", 3);
  const int n = static_cast<int>(std::strlen(text));
  // A single length byte holds up to 254 here, because FF in this place announces a longer length
  // field. The texts passed in must stay shorter than that, and plain ASCII, since the high byte
  // is written as zero.
  b.append(static_cast<char>(n));
  for (int i = 0; i < n; ++i) {
    b.append(text[i]);
    b.append('\0');
  }
  return b;
}

// Lowest byte first whatever the machine's own order: 16 gives 10 00 00 00.
QByteArray le32(quint32 v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  return b;
}

// The body is a flag, followed by a record when the flag is not zero. With 0 the package ends
// right after the flag, so a reader must not look for a record there.
QByteArray findReply(int found, const char* patient = "ROE^RICHARD") {
  return serverPackage(16, [&](CArchive& ar) {
    ar << found;
    if (found) {
      CPatientRecordFaceqv record;
      record.setNewPatientNameID(CString(patient), 2);
      record.m_hospitalRecord.m_strApplyHospital = "General";
      record.addlog("3 images");
      record.serialize(ar);
    }
  });
}

// Gives each test its own trace view, listening server and unconnected client frame. Everything
// runs on one thread, so the server can answer while the client or the test is running the event
// loop, and at no other time.
class Connection : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any connect, because the tests read the login's outcome from the lines traced
    // during connectServer.
    frame.m_pTraceView = host.view;
    frame.setLoginTimeout(2000);
  }
  // Connects with the server answering the login with the given result.
  int login(int result) {
    // The answer goes out on every chunk that arrives, so this suits the login exchange alone. The
    // result is captured by value and does not depend on this call's stack.
    server.responder = [result](QTcpSocket& peer, const QByteArray&) {
      peer.write(loginReply(result));
      peer.flush();
    };
    const int outcome = frame.connectServer(CString("127.0.0.1"), server.port(), CString("user"), CString("pass"));
    // Without this, the next bytes a test makes the client send would be answered with another
    // login reply.
    server.responder = nullptr;
    return outcome;
  }
  // Looks for the exact text in the exact colour on one line, at any position. Tests that care
  // about order compare line indexes instead.
  bool traced(const CString& text, COLORREF colour) const {
    for (int i = 0; i < host.count(); ++i)
      if (host.line(i) == text && host.colour(i) == colour) return true;
    return false;
  }
  // Valid while the frame holds a connection. After closeConnection or a refused connect
  // m_pConnection is null, and this must not be called.
  CSocketDicomClientqv& connection() { return *frame.m_pConnection; }

  // Members are destroyed in reverse order, so the frame goes first, then the server, and the view
  // that the frame points to goes last. Keep the host declared above the frame.
  TraceHost host;
  FakeServer server;
  CMainFramDicomClient frame;
};

TEST_F(Connection, LoginBytesAndAcceptedOutcome) {
  ASSERT_EQ(login(0), 1);
  // Put together by hand rather than with serverPackage, so a change in how the archive writes
  // strings or numbers shows up here instead of altering both sides alike. The body is one string,
  // user and password joined by a bar.
  const QByteArray expected = utf16String("DICOM_SERVER_QV") + le32(20010927) + le32(1) + utf16String("user|pass");
  EXPECT_EQ(server.received.toHex(), expected.toHex());
  EXPECT_TRUE(frame.m_bConnected);
  CString connecting;
  connecting.Format("Connecting to:127.0.0.1(%d) ", static_cast<int>(server.port()));
  EXPECT_TRUE(traced(connecting, kGreen));
  EXPECT_TRUE(traced(CString("Version:20010927"), kGreen));
  EXPECT_TRUE(traced(CString("Welcome to DICOM SERVER"), kGreen));
  for (const CString& line : host.lines()) EXPECT_EQ(line.Find(CString("pass")), -1) << "password traced";
}

TEST(ConnectionResults, LoginResultIsTheOutcome) {
  struct Case {
    int result;
    int outcome;
    const char* text;
    COLORREF colour;
  };
  // Result 0 is the one accepted login and gives outcome 1. Results 1 and 2 have texts of their
  // own, and 7 stands for a code without one, which falls to the general error line.
  const Case cases[] = {
      {0, 1, "Welcome to DICOM SERVER", kGreen},
      {1, 0, "Please contact system administrator for an account", kRed},
      {2, 0, "Please make sure your password is correctly typed", kRed},
      {7, 0, "Unknow error", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    TraceHost host;
    FakeServer server;
    CMainFramDicomClient frame;
    frame.m_pTraceView = host.view;
    server.responder = [&](QTcpSocket& peer, const QByteArray&) { peer.write(loginReply(c.result)); };
    EXPECT_EQ(frame.connectServer(CString("127.0.0.1"), server.port(), CString("u"), CString("p")), c.outcome);
    ASSERT_GE(host.count(), 1);
    EXPECT_EQ(host.line(host.count() - 1), CString(c.text));
    EXPECT_EQ(host.colour(host.count() - 1), c.colour);
    // A login the server turns down still leaves the connection object in place, so its result can
    // be read afterwards. Compare the refused connect, where the pointer ends up null.
    EXPECT_EQ(frame.m_pConnection->loginResult(), c.result);
  }
}

TEST_F(Connection, NoLoginAnswerTimesOut) {
  // Replaces the 2000 ms from SetUp. No responder is set, so the server accepts the connection and
  // stays silent until the wait runs out.
  frame.setLoginTimeout(200);
  EXPECT_EQ(frame.connectServer(CString("127.0.0.1"), server.port(), CString("u"), CString("p")), 0);
  EXPECT_TRUE(traced(CString("No login answer from the server"), kRed));
  EXPECT_FALSE(connection().archivesOpen());
}

// "Close" pressed while the login waits for its answer: the wait ends on the freed connection.
TEST_F(Connection, CloseWhileWaitingForTheLogin) {
  // The timer fires inside connectServer, whose wait runs the event loop, so the connection is
  // closed underneath the call that is using it. 50 ms is far below the 2000 ms login limit, so
  // the 0 returned comes from the close and not from the time-out.
  QTimer::singleShot(50, [&] { frame.closeConnection(); });
  EXPECT_EQ(frame.connectServer(CString("127.0.0.1"), server.port(), CString("u"), CString("p")), 0);
  EXPECT_FALSE(frame.m_bConnected);
  EXPECT_EQ(frame.m_pConnection, nullptr);
  // A late acceptance must find nothing to act on. The short pump gives any leftover socket event
  // the chance to run while the frame still exists.
  server.send(loginReply(0));
  pumpFor(20);
}

TEST_F(Connection, FindQueryAndRepliesByteByByte) {
  ASSERT_EQ(login(0), 1);
  // Drops the login's bytes so that the comparison below covers the query package alone.
  server.received.clear();
  CFindPatientPkg query;
  query.m_strPatientName = CString("ROE");
  query.m_nPatientID = 2;
  ASSERT_EQ(connection().sendFindPatient(&query), 1);
  const QByteArray expected = utf16String("DICOM_SERVER_QV") + le32(20010927) + le32(16) + utf16String("ROE") + le32(2);
  ASSERT_TRUE(pumpUntil([&] { return server.received.size() >= expected.size(); }));
  EXPECT_EQ(server.received.toHex(), expected.toHex());

  const QByteArray reply = findReply(1);
  for (int i = 0; i < reply.size(); ++i) {
    server.send(reply.mid(i, 1));
    // pumpFor(0) returns without running the loop, so events are handled after every sixteenth
    // byte. The client therefore meets the reply in pieces of up to about sixteen bytes, which cut
    // through the tag, the numbers and the record's strings.
    pumpFor(i % 16 == 0 ? 2 : 0);
    if (i + 1 < reply.size()) {
      // Up to the last byte but one there must be no record at all, not even a partly filled one.
      EXPECT_EQ(connection().lastPatientRecord(), nullptr);
    }
  }
  ASSERT_TRUE(pumpUntil([&] { return connection().lastPatientRecord() != nullptr; }));
  EXPECT_EQ(connection().lastPatientRecord()->getPatientName(), CString("ROE^RICHARD"));
  EXPECT_EQ(connection().lastPatientRecord()->getHospitalID(), 2ul);
  EXPECT_EQ(connection().lastPatientRecord()->getApplyHospital(), CString("General"));
  EXPECT_EQ(connection().lastPatientRecord()->getLog(-1), CString("3 images"));
  EXPECT_EQ(host.line(host.count() - 1), CString("Find patient ok..."));
  EXPECT_TRUE(connection().archivesOpen());
}

TEST_F(Connection, TwoPackagesInOneSegmentAndFlagZeroDropsTheRecord) {
  ASSERT_EQ(login(0), 1);
  server.send(findReply(1));
  ASSERT_TRUE(pumpUntil([&] { return connection().lastPatientRecord() != nullptr; }));
  const int before = host.count();
  // Both packages go out in one write, so the client has to carry on with the bytes left after the
  // first. Each traces two lines, the result being the second: the login text lands at before + 1
  // and the find text at before + 3.
  server.send(loginReply(2) + findReply(0));
  ASSERT_TRUE(pumpUntil([&] { return host.count() >= before + 4; }));
  EXPECT_EQ(host.line(before + 1), CString("Please make sure your password is correctly typed"));
  EXPECT_EQ(host.line(before + 3), CString("Find patient failed..."));
  // Green, unlike the refused login: finding no patient is a regular answer and not an error. It
  // also clears the record kept from the earlier reply.
  EXPECT_EQ(host.colour(before + 3), kGreen);
  EXPECT_EQ(connection().lastPatientRecord(), nullptr);
  EXPECT_TRUE(connection().archivesOpen());
}

TEST_F(Connection, TruncatedPackageThenServerClose) {
  ASSERT_EQ(login(0), 1);
  const QByteArray reply = findReply(1);
  // Three bytes short, so the package can't be completed. The client has to keep waiting with the
  // connection open and show no record, until the server's close settles it.
  server.send(reply.left(reply.size() - 3));
  pumpFor(50);
  EXPECT_EQ(connection().lastPatientRecord(), nullptr);
  EXPECT_TRUE(connection().archivesOpen());
  server.peer()->disconnectFromHost();
  ASSERT_TRUE(pumpUntil([&] { return !connection().archivesOpen(); }));
  EXPECT_EQ(host.line(host.count() - 1), CString("Connection closed:0"));
  EXPECT_EQ(host.colour(host.count() - 1), kRed);
  EXPECT_EQ(connection().lastPatientRecord(), nullptr);
  // Sends after the close write nothing; the flag stays until the user closes.
  EXPECT_EQ(connection().sendTextLine(CString("hello")), 0);
  EXPECT_TRUE(frame.m_bConnected);
  // This frees the connection, so the send that follows goes through the frame, which answers with
  // a blue hint instead of reaching for a connection.
  EXPECT_EQ(frame.closeConnection(), 1);
  EXPECT_FALSE(frame.m_bConnected);
  EXPECT_EQ(frame.sendText(CString("hello")), 0);
  EXPECT_EQ(host.line(host.count() - 1), CString("Please connect server first..."));
  EXPECT_EQ(host.colour(host.count() - 1), kBlue);
}

TEST_F(Connection, IncompletePackageTimesOut) {
  ASSERT_EQ(login(0), 1);
  connection().setPackageTimeout(100);
  // Twenty bytes end inside the tag: three marker bytes, one length byte and eight of its fifteen
  // characters, "DICOM_SE". The time-out must therefore cover a package whose type is still
  // unknown.
  server.send(findReply(1).left(20));
  ASSERT_TRUE(pumpUntil([&] { return !connection().archivesOpen(); }, 2000));
  EXPECT_EQ(host.line(host.count() - 1), CString("Connection timed out: a package stayed incomplete"));
  EXPECT_EQ(connection().lastPatientRecord(), nullptr);
}

// Packages the client cannot read close the connection at once, without waiting for more bytes.
TEST(ConnectionRefusals, UnreadablePackagesClose) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* lastLine;
  };
  // After the marker, FF means that a 16-bit length follows, and FFFF there means that a 32-bit
  // one follows. The last four bytes are that length, all ones.
  const QByteArray hugeTag = QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10);
  const QByteArray bigTag = QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF", 6) + le32(0x00900000);  // 9 MiB of text
  const Case cases[] = {
      {"length 0xFFFFFFFF", hugeTag, "Malformed package: connection closed"},
      {"length past the limit", bigTag, "Malformed package: connection closed"},
      {"other tag", serverPackage(1, [](CArchive& ar) { ar << 0; }, "OTHER"), "Unknow package:OTHER"},
      {"type 5", serverPackage(5, [](CArchive& ar) { ar << 0; }), "Unknow package type:5"},
      {"record of another tag",
       serverPackage(16, [](CArchive& ar) { ar << 1 << CString("NOTARECORD") << 20030130; }),
       "Unreadable patient record: The opened file is not Orvanel file or corrupted!"},
      {"record of another version",
       serverPackage(16, [](CArchive& ar) { ar << 1 << CString("PATIENTRECORDFILE") << 19990101; }),
       "Unreadable patient record: Wrong file format!!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;  // the record's own messages
    TraceHost host;
    FakeServer server;
    CMainFramDicomClient frame;
    frame.m_pTraceView = host.view;
    server.responder = [](QTcpSocket& peer, const QByteArray&) { peer.write(loginReply(0)); };
    ASSERT_EQ(frame.connectServer(CString("127.0.0.1"), server.port(), CString("u"), CString("p")), 1);
    server.responder = nullptr;
    // A well-formed login reply follows the bad package in the same write, to show whether reading
    // goes on past the point of failure.
    server.send(c.bytes + loginReply(1));
    ASSERT_TRUE(pumpUntil([&] { return !frame.m_pConnection->archivesOpen(); }, 1000));
    EXPECT_EQ(host.line(host.count() - 1), CString(c.lastLine));
    EXPECT_EQ(host.colour(host.count() - 1), kRed);
    // The bytes after the bad package are not taken for a package.
    EXPECT_EQ(frame.m_pConnection->loginResult(), 0);
    EXPECT_EQ(frame.m_pConnection->socket()->state(), QAbstractSocket::UnconnectedState);
  }
}

TEST(PackageString, LengthsAreCheckedBeforeReading) {
  auto read = [](const QByteArray& bytes) {
    CMemFile file(bytes.constData(), static_cast<size_t>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return dicom_client::readBoundedString(ar);
  };
  // Turns the exception into its cause code, and a read that succeeds into none, so each bad input
  // can be checked in one line.
  auto cause = [&](const QByteArray& bytes) {
    try {
      read(bytes);
    } catch (const CArchiveException& e) {
      return e.m_cause;
    }
    return static_cast<int>(CArchiveException::none);
  };
  EXPECT_EQ(read(utf16String("abc")), CString("abc"));
  EXPECT_EQ(read(QByteArray("\x03xyz", 4)), CString("xyz"));  // the 8-bit form
  EXPECT_EQ(cause(QByteArray("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10)), CArchiveException::badIndex);
  // The 8-bit form with a 32-bit length of 1,048,577. No text follows, so badIndex rather than
  // endOfFile shows that the length was refused before any text was read.
  EXPECT_EQ(cause(QByteArray("\xFF\xFF\xFF", 3) + le32(0x00100001)), CArchiveException::badIndex);
  // The full string takes ten bytes. Seven leave the length at 3 with one and a half characters
  // behind it, so the length passes and the text runs out.
  EXPECT_EQ(cause(utf16String("abc").left(7)), CArchiveException::endOfFile);
  // The marker appears again where the length should be. The literal is split because "\x01a"
  // would be read as a single hex escape.
  EXPECT_EQ(cause(QByteArray("\xFF\xFE\xFF\xFF\xFE\xFF\x01" "a", 8)), CArchiveException::badSchema);
}

TEST(ConnectionErrors, RefusedConnectAsksAndGivesUp) {
  quint16 closedPort = 0;
  {
    // Takes a free port from the system and gives it up at the end of the block, so that nothing
    // listens there when the client connects.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    closedPort = probe.serverPort();
  }
  std::vector<CString> boxes, captions;
  AfxMessageBoxHandler old = AfxSetMessageBoxHandler([&](const CString& text, UINT) {
    boxes.push_back(text);
    captions.push_back(AfxMessageBoxCaption());
    // Answering no to the retry question is what ends the attempt. The error box before it gets
    // the same answer.
    return IDNO;
  });
  TraceHost host;
  CMainFramDicomClient frame;
  frame.m_pTraceView = host.view;
  EXPECT_EQ(frame.connectServer(CString("127.0.0.1"), closedPort, CString("u"), CString("p")), 0);
  // Restored before the ASSERT, which can leave the test early; the handler refers to local
  // vectors that would be gone by then.
  AfxSetMessageBoxHandler(old);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], CString("Connect error:10061 \n"));
  EXPECT_EQ(boxes[1], CString("Not Connected. Do Yo want to try again?"));
  EXPECT_EQ(captions[1], CString("Connecting Server..."));
  EXPECT_FALSE(frame.m_bConnected);
  EXPECT_EQ(frame.m_pConnection, nullptr);
}

TEST_F(Connection, SecondConnectWhileConnectedIsRefused) {
  ASSERT_EQ(login(0), 1);
  EXPECT_EQ(frame.connectServer(CString("127.0.0.1"), server.port(), CString("u"), CString("p")), 0);
  EXPECT_EQ(host.line(host.count() - 1), CString("Already connected to..."));
}

}  // namespace

namespace {

// Damaged reply streams: each is read whole or closes the connection (within the package
// time-out when it ends inside a package); never a crash, a hang or a huge allocation.
TEST(ConnectionMutants, DamagedRepliesAreReadOrClosed) {
  // The login part carries result 2 while the real login gets 0, so the stream holds two different
  // packages and damage can fall in either, or on the border between them.
  const QByteArray stream = loginReply(2) + findReply(1);
  const std::vector<unsigned char> original(stream.begin(), stream.end());
  TraceHost host;
  FakeServer server;
  for (const testsupport::Mutant& m : testsupport::makeMutants(original, 80, 17, 64)) {
    SCOPED_TRACE(m.what);
    // The host is shared by all mutants. A find line left by the one before would make settled
    // true too early.
    host.view->traceList().ResetContent();
    CMainFramDicomClient frame;
    frame.m_pTraceView = host.view;
    server.responder = [](QTcpSocket& peer, const QByteArray&) { peer.write(loginReply(0)); };
    ASSERT_EQ(frame.connectServer(CString("127.0.0.1"), server.port(), CString("u"), CString("p")), 1);
    server.responder = nullptr;
    CSocketDicomClientqv& c = *frame.m_pConnection;
    // Far below the 1500 ms allowed further down, so a mutant that stops inside a package is
    // closed by the client before the test gives up waiting.
    c.setPackageTimeout(60);
    server.send(QByteArray(reinterpret_cast<const char*>(m.bytes.data()), static_cast<qsizetype>(m.bytes.size())));
    // Done when the connection is closed or a find result is the last line. The login part's lines
    // don't count, since the find package still follows them.
    auto settled = [&] {
      if (!c.archivesOpen()) return true;
      const CString last = host.line(host.count() - 1);
      return last == CString("Find patient ok...") || last == CString("Find patient failed...");
    };
    // The return value is not used: a mutant may be read to its end without tracing a find line,
    // and the check below decides either way.
    pumpUntil(settled, 1500);
    // Read whole, or closed: never left open over unread bytes past the time-out.
    EXPECT_TRUE(!c.archivesOpen() || c.pendingBytes() == 0) << c.pendingBytes() << " bytes left unread";
  }
}

}  // namespace
