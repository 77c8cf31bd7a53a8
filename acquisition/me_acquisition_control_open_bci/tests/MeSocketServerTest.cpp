/*
 * Drives the TCP and UDP servers through real loop-back sockets, with the test playing the shield.
 * The usual path is bindListen2Socket(), acceptClientThread(), a connection from the shield's
 * address, isReady4Stream() turning 1, then recv_old() until it returns a negative value, after
 * which streamState() tells why the stream ended. Accepting happens on a worker thread, so the
 * tests poll with waitFor() before they rely on its result. With m_bWholeBlock set, the receive
 * hands out whole 33-byte packets instead of whatever bytes have arrived.
 */
#include "acquisition/me_acquisition_control_open_bci/MeSocketServer.h"

#include "ShieldLoopback.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace shieldtest;

namespace {

// Answers every message box with `answer` and keeps the texts.
struct ScriptedBoxes {
  explicit ScriptedBoxes(int answer) {
    // The handler holds this object's address, so the object must stay where it was built until
    // its destructor restores the previous handler. Nested ones must end in reverse order.
    previous = AfxSetMessageBoxHandler([this, answer](const CString& text, UINT) {
      texts.push_back(CStringA(text).GetString());
      return answer;
    });
  }
  ~ScriptedBoxes() { AfxSetMessageBoxHandler(previous); }
  AfxMessageBoxHandler previous;
  std::vector<std::string> texts;
};

// Polls every 2 ms against the real steady clock, not the afx clock, so the limit also holds in
// tests that install a VirtualClock. The deadline is looked at only after ready() has said no.
bool waitFor(const std::function<bool()>& ready, int ms = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A server listening on 127.0.0.1 that takes only the shield at 127.0.0.1.
struct Server {
  Server() {
    std::strcpy(s.m_szIp, "127.0.0.1");
    // Needed for any connection to be taken: without a shield address the worker turns away even a
    // peer from 127.0.0.1.
    s.m_strShieldIp = "127.0.0.1";
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor. Port 0 lets the system choose; m_nPort then holds the choice.
    EXPECT_EQ(s.bindListen2Socket(0), 0);
  }
  // Starts the worker, connects the shield and waits for the hand-over.
  int connectShield() {
    EXPECT_EQ(s.acceptClientThread(), 0);
    // The system can complete this connect before the worker has accepted it, so a descriptor
    // alone does not mean that the server can receive. The wait below closes that gap. The caller
    // owns the descriptor and must close it.
    int fd = connectFrom("127.0.0.1", s.m_nPort);
    EXPECT_TRUE(waitFor([&] { return s.isReady4Stream() == 1; }));
    return fd;
  }
  CMeSocketServerTcp s;
};

}  // namespace

TEST(MeSocketServerTcp, BindListenChecksTheAddressAndAsksBeforeReplacing) {
  {
    CMeSocketServerTcp s;
    EXPECT_EQ(s.bindListen2Socket(0), 4);  // empty address: created, not bound
    EXPECT_NE(s.m_sockListen, INVALID_SOCKET);
  }
  // None of these is a plain dotted address: a host name, three parts only, and an address with a
  // port attached.
  for (const char* bad : {"localhost", "127.0.0", "127.0.0.1:80"}) {
    CMeSocketServerTcp s;
    std::strcpy(s.m_szIp, bad);
    EXPECT_EQ(s.bindListen2Socket(0), 4) << bad;
  }
  CMeSocketServerTcp s;
  std::strcpy(s.m_szIp, "127.0.0.1");
  ASSERT_EQ(s.bindListen2Socket(0), 0);
  EXPECT_GT(s.m_nPort, 0);  // the port the system chose, to be sent to the shield
  const int first = s.m_nPort;
  {
    ScriptedBoxes no(IDNO);
    // "No" gives 1 and leaves the old socket and its port as they were.
    EXPECT_EQ(s.bindListen2Socket(0), 1);
    EXPECT_EQ(no.texts, std::vector<std::string>{"Close the old bind-listen socket?"});
    EXPECT_EQ(s.m_nPort, first);
  }
  {
    ScriptedBoxes yes(IDYES);
    // m_nPort is input as well as output: it still holds the first port, so it is cleared to have
    // the system choose again.
    s.m_nPort = 0;
    EXPECT_EQ(s.bindListen2Socket(0), 0);
    EXPECT_EQ(yes.texts.size(), 1u);
  }
  // Taken port: the bind fails.
  CMeSocketServerTcp other;
  std::strcpy(other.m_szIp, "127.0.0.1");
  other.m_nPort = s.m_nPort;
  // Code 3 is a usable address whose port is taken, as against 4 for an address that cannot be
  // used.
  EXPECT_EQ(other.bindListen2Socket(0), 3);
}

TEST(MeSocketServerTcp, AcceptsOnlyTheShieldAndRefusesEveryOtherPeer) {
  Server srv;
  EXPECT_EQ(srv.s.acceptClientThread(), 0);
  EXPECT_TRUE(waitFor([&] { return srv.s.acceptWaiting(); }));
  EXPECT_EQ(srv.s.isReady4Stream(), 0);
  int stranger = connectFrom("127.0.0.2", srv.s.m_nPort);
  ASSERT_GE(stranger, 0);
  // A refused peer does connect first; the refusal shows as a close right after it.
  EXPECT_TRUE(peerClosed(stranger, 5000));
  EXPECT_EQ(srv.s.isReady4Stream(), 0);
  int shield = connectFrom("127.0.0.1", srv.s.m_nPort);
  ASSERT_TRUE(waitFor([&] { return srv.s.isReady4Stream() == 1; }));
  char text[16] = {};
  inet_ntop(AF_INET, &srv.s.m_addrClient.sin_addr, text, sizeof text);
  EXPECT_STREQ(text, "127.0.0.1");
  EXPECT_EQ(srv.s.streamState(), MeStreamState::connected);
  // A second peer, even from the shield's address, is turned away.
  int second = connectFrom("127.0.0.1", srv.s.m_nPort);
  EXPECT_TRUE(peerClosed(second, 5000));
  // The stranger and the second peer; the accepted shield is not counted.
  EXPECT_EQ(srv.s.refusedPeers(), 2);
  // Turning the second peer away must leave the first connection open, so here no close may be
  // seen within 50 ms.
  EXPECT_FALSE(peerClosed(shield, 50));
  srv.s.closeListenClientSocks();
  EXPECT_EQ(srv.s.isReady4Stream(), 0);
  EXPECT_TRUE(peerClosed(shield, 5000));
  closeFd(stranger);
  closeFd(second);
  closeFd(shield);
}

TEST(MeSocketServerTcp, WithoutAShieldAddressNoPeerIsAccepted) {
  CMeSocketServerTcp s;
  std::strcpy(s.m_szIp, "127.0.0.1");
  ASSERT_EQ(s.bindListen2Socket(0), 0);
  ASSERT_EQ(s.acceptClientThread(), 0);
  int peer = connectFrom("127.0.0.1", s.m_nPort);
  // m_strShieldIp was never set here, so even the server's own address is turned away.
  EXPECT_TRUE(peerClosed(peer, 5000));
  EXPECT_EQ(s.isReady4Stream(), 0);
  closeFd(peer);
}

TEST(MeSocketServerTcp, CloseWhileTheWorkerWaitsEndsIt) {
  Server srv;
  ASSERT_EQ(srv.s.acceptClientThread(), 0);
  // Makes sure that the close below meets a worker already waiting, which is the case under test,
  // and not one that has yet to start.
  ASSERT_TRUE(waitFor([&] { return srv.s.acceptWaiting(); }));
  const auto t0 = std::chrono::steady_clock::now();
  srv.s.closeListenClientSocks();
  // Two seconds of real time is far more than waking the worker takes, yet short enough to show a
  // close that hangs on it.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  EXPECT_FALSE(srv.s.acceptWaiting());
  EXPECT_FALSE(srv.s.m_bConnected.load());
  EXPECT_EQ(srv.s.m_sockListen, INVALID_SOCKET);
}

TEST(MeSocketServerTcp, TheWorkerWaitsForTheShieldUntilTheSocketCloses) {
  afx::VirtualClock clock;
  // Installed before the server is built, so that the server, destroyed first, never outlives the
  // clock it runs on.
  afx::ScopedClock scoped(clock);
  Server srv;
  srv.s.m_nAcceptTimeoutMs = 30000;
  ASSERT_EQ(srv.s.acceptClientThread(), 0);
  ASSERT_TRUE(waitFor([&] { return srv.s.acceptWaiting(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Twenty times the 30,000 ms in m_nAcceptTimeoutMs, so a wait that heeded that limit would have
  // ended. The real sleeps on either side let the worker settle in its wait and then react to the
  // jump.
  clock.advanceMs(600000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(srv.s.acceptWaiting()) << "no time limit";
  int late = connectFrom("127.0.0.1", srv.s.m_nPort);
  ASSERT_TRUE(waitFor([&] { return srv.s.isReady4Stream() == 1; }));
  EXPECT_EQ(srv.s.streamState(), MeStreamState::connected);
  srv.s.closeListenClientSocks();
  closeFd(late);
}

TEST(MeSocketServerTcp, TheEndPausesBeforeItCloses) {
  // Held by pointer so that reset() runs the destructor between the two time readings.
  auto srv = std::make_unique<CMeSocketServerTcp>();
  const auto t0 = std::chrono::steady_clock::now();
  srv.reset();
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
}

TEST(MeSocketServerTcp, ClientOptionsAreReportedLineByLine) {
  Server srv;
  // Without a client there are no options to set: the result is 0, against 1 once the shield is
  // connected.
  EXPECT_EQ(srv.s.setupSockAcceptClient(), 0);
  int shield = srv.connectShield();
  // Capture starts after the connection is up, so that anything printed while connecting stays out
  // of the compared text.
  testing::internal::CaptureStdout();
  EXPECT_EQ(srv.s.setupSockAcceptClient(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "TCP_NODELAY Value: 1\nSO_RCVTIMEO Value: 3000\nSO_SNDTIMEO Value: 3000\nSO_RCVBUF Value: 262144\n"
            "SO_LINGER Value: 1 1 \n");
  closeFd(shield);
}

TEST(MeSocketServerTcp, ReceiveChecksItsArguments) {
  CMeSocketServerTcp s;
  char buf[40];
  // A null buffer or a zero length gives 0 and is not an error. A proper request without a
  // connection gives -1 and sets the failed state.
  EXPECT_EQ(s.recv4AcceptCliient(nullptr, 5), 0);
  EXPECT_EQ(s.recv4AcceptCliient(buf, 0), 0);
  EXPECT_EQ(s.recv4AcceptCliient(buf, 5), -1);
  EXPECT_EQ(s.streamState(), MeStreamState::failed);
  EXPECT_EQ(s.recv_old(buf, 33), -1);
  s.m_bWholeBlock = true;
  Server srv;
  srv.s.m_bWholeBlock = true;
  int shield = srv.connectShield();
  // The connection is up here, so the -1 comes from the length alone: 32 bytes cannot hold a
  // 33-byte packet.
  EXPECT_EQ(srv.s.recv_old(buf, 32), -1);  // shorter than one packet
  closeFd(shield);
}

TEST(MeSocketServerTcp, PlainReceiveGivesTheBytesInOrder) {
  Server srv;
  int shield = srv.connectShield();
  ASSERT_EQ(::send(shield, "hello", 5, 0), 5);
  char buf[10] = {};
  // Ten bytes are asked for and five given: without m_bWholeBlock the receive does not wait to
  // fill the buffer. The zeroed buffer supplies the terminator for the string comparison.
  EXPECT_EQ(srv.s.recv_old(buf, 10), 5);
  EXPECT_STREQ(buf, "hello");
  closeFd(shield);
  EXPECT_EQ(srv.s.recv_old(buf, 10), -1);
  EXPECT_EQ(srv.s.streamState(), MeStreamState::closedByPeer);
}

TEST(MeSocketServerTcp, WholeBlockWaitsForTheRestOfAPacket) {
  Server srv;
  srv.s.m_bWholeBlock = true;
  int shield = srv.connectShield();
  const std::vector<uint8_t> p = packet(9);
  ASSERT_EQ(::send(shield, p.data(), 20, 0), 20);
  uint8_t buf[33] = {};
  // 0 means that the packet is not complete yet, which callers must tell apart from the -1 of an
  // ended stream. The 20 bytes are kept inside the server, not lost.
  EXPECT_EQ(srv.s.recv_old(buf, 33), 0);
  ASSERT_EQ(::send(shield, p.data() + 20, 13, 0), 13);
  // The 20 kept bytes and the 13 new ones make the 33 of one packet.
  EXPECT_EQ(srv.s.recv_old(buf, 33), 33);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 33), p);
  closeFd(shield);
}

TEST(MeSocketServerTcp, ReceiveTimesOutOnTheVirtualClock) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  Server srv;
  srv.s.m_bWholeBlock = true;
  int shield = srv.connectShield();
  // A value that differs from the expected result, so a receive that never ran cannot pass.
  int result = 99;
  // The receive must end when the virtual clock has moved 3,000 ms, neither earlier nor later; no
  // real three seconds pass.
  expectBlocksForExactly(clock, 3000, [&] {
    uint8_t buf[33];
    result = srv.s.recv_old(buf, 33);
  });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(srv.s.streamState(), MeStreamState::timedOut);
  closeFd(shield);
}

namespace {

struct StreamCase {
  // Becomes the end of the test's name, so it must be unique among the cases and hold no spaces or
  // punctuation.
  const char* name;
  int maxPiece;     // pieces of 1..maxPiece bytes
  bool delimiter;   // CR LF after every packet (35-byte records)
  bool faults;      // garbage, a bad footer and number gaps among the packets
  int askPackets;   // packets asked for per receive
};

}  // namespace

class StreamReassembly : public testing::TestWithParam<StreamCase> {};

// Every packet comes out whole and in order, whatever the pieces; garbage, CR LF and a packet
// with a bad footer are dropped; a close in the middle of a record ends the stream with its
// state, and no part of the cut record is handed out.
TEST_P(StreamReassembly, PacketsComeOutExactly) {
  const StreamCase& c = GetParam();
  Server srv;
  srv.s.m_bWholeBlock = true;
  int shield = srv.connectShield();
  std::vector<uint8_t> wire;
  std::vector<uint8_t> expected;
  const int count = 2000;
  for (int i = 0; i < count; ++i) {
    // The cast wraps the number at 256. Packet 500 carries 244 and packet 501 carries 246, so 245
    // is missing. The gap must not cost any packet: all 2,000 are expected.
    const uint8_t number = static_cast<uint8_t>(c.faults && i > 500 ? i + 1 : i);  // a gap at 501
    // Footers run from 0xC0 to 0xC6, and each of them must be accepted as the end of a packet.
    const auto p = packet(number, static_cast<uint8_t>(0xC0 + i % 7));
    wire.insert(wire.end(), p.begin(), p.end());
    expected.insert(expected.end(), p.begin(), p.end());
    if (c.delimiter) wire.insert(wire.end(), {'\r', '\n'});
    // The garbage has a CR LF and a byte that looks like a footer, but no 0xA0, so it never looks
    // like the start of a packet and leaves the count of false headers alone.
    if (c.faults && i % 97 == 5) wire.insert(wire.end(), {0x55, 0x0D, 0x0A, 0xFF, 0x00, 0xC0});
    if (c.faults && i == 700) {
      // A right header with a wrong footer. The filling has no further 0xA0, so the search goes on
      // to the next real packet and this record counts as exactly one false header. It is not
      // added to the expected bytes.
      std::vector<uint8_t> bad(33, 0x11);
      bad[0] = 0xA0;
      bad[32] = 0x00;
      wire.insert(wire.end(), bad.begin(), bad.end());
    }
  }
  const auto tail = packet(0xEE);
  wire.insert(wire.end(), tail.begin(), tail.begin() + 17);  // cut record, then close
  // Written from a second thread so that the reader meets the stream while pieces are still
  // arriving. Only the sending side is shut down, which lets the server read what is in flight
  // before it sees the end.
  std::thread writer([&] {
    // A fixed seed for each case, so a failing run can be repeated with the same cuts.
    std::mt19937 rng(1234 + c.maxPiece);
    writeInPieces(shield, wire.data(), wire.size(), rng, c.maxPiece);
    ::shutdown(shield, SHUT_WR);
  });
  std::vector<uint8_t> got;
  std::vector<uint8_t> buf(33 * c.askPackets);
  int n = 0;
  // 0 only means that too little has arrived, so the loop goes on; a negative value ends it.
  while ((n = srv.s.recv_old(buf.data(), static_cast<int>(buf.size()))) >= 0)
    got.insert(got.end(), buf.begin(), buf.begin() + n);
  writer.join();
  // A request for several packets gives only whole requests; what is left of the last is lost
  // with the connection.
  const size_t whole = expected.size() / buf.size() * buf.size();
  // The packets make 66,000 bytes. Requests of four take 132 at a time and fit 500 times. Requests
  // of three take 99 and fit 666 times, 65,934 bytes, so the last two packets are not handed out.
  // The size is asserted first because the comparison below trusts it not to run past the expected
  // bytes.
  ASSERT_EQ(got.size(), whole);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin()));
  EXPECT_EQ(srv.s.streamState(), MeStreamState::closedByPeer);
  EXPECT_EQ(srv.s.streamMessage(), CStringA("The shield closed the stream connection."));
  if (c.faults) {
    EXPECT_EQ(srv.s.falseHeaders(), 1u);
  }
  closeFd(shield);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, StreamReassembly,
    testing::Values(StreamCase{"OneByte", 1, false, false, 1}, StreamCase{"Small", 7, true, false, 1},
                    StreamCase{"Record", 33, false, true, 1}, StreamCase{"Large", 200, true, true, 1},
                    StreamCase{"LargeFour", 200, true, true, 4}, StreamCase{"OneByteFaults", 1, true, true, 3}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(MeSocketServerTcp, AfterAPeerCloseANewConnectionWorks) {
  Server srv;
  srv.s.m_bWholeBlock = true;
  int shield = srv.connectShield();
  closeFd(shield);
  uint8_t buf[33];
  EXPECT_EQ(srv.s.recv_old(buf, 33), -1);
  EXPECT_EQ(srv.s.streamState(), MeStreamState::closedByPeer);
  EXPECT_EQ(srv.s.recv_old(buf, 33), -1);  // ended stays ended: no spinning on a dead socket
  // The listening socket has outlived the first connection, so starting the worker again is
  // enough; no new bind is needed.
  shield = srv.connectShield();
  EXPECT_EQ(srv.s.streamState(), MeStreamState::connected);
  const auto p = packet(3);
  ASSERT_EQ(::send(shield, p.data(), p.size(), 0), 33);
  EXPECT_EQ(srv.s.recv_old(buf, 33), 33);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 33), p);
  closeFd(shield);
}

// Releasing the server while a reader waits for stream data ends that read at once, with the
// stopped state, instead of leaving it to its time-out.
TEST(MeSocketServerTcp, ReleaseEndsAWaitingReader) {
  Server srv;
  srv.s.m_bWholeBlock = true;
  // Far above the five seconds allowed below, so the test cannot pass by the read simply timing
  // out.
  srv.s.m_nTimeoutMs = 20000;
  int shield = srv.connectShield();
  std::atomic<bool> reading{false};
  int result = 99;
  std::thread reader([&] {
    uint8_t buf[33];
    reading = true;
    result = srv.s.recv_old(buf, 33);
  });
  while (!reading) std::this_thread::yield();
  // The flag is set just before the call, so this pause gives the reader time to be inside its
  // wait when the release comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto t0 = std::chrono::steady_clock::now();
  srv.s.closeListenClientSocks();
  // The join must come before result is read: it is a plain int written by the reader thread.
  reader.join();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_EQ(result, -1);
  EXPECT_EQ(srv.s.streamState(), MeStreamState::stopped);
  closeFd(shield);
}

TEST(MeSocketServerTcp, ConnectsToTheShieldDirectly) {
  const int before = mesock::startupsOutstanding();
  {
    Listener shield;
    CMeSocketServerTcp s;
    s.m_strShieldDefaultIp = "127.0.0.1";
    s.m_nShieldHttpPort = shield.port();
    // Here the server connects out to the shield instead of accepting it, and the outcome lands in
    // the same m_sockClient that the stream calls use.
    EXPECT_EQ(s.connectClientWorker(), 1);
    EXPECT_EQ(s.isReady4Stream(), 1);
    EXPECT_EQ(s.m_bShieldFound, 1);
    EXPECT_EQ(s.m_aiFound.ai_family, AF_INET);
    // The family is kept but no address pointer, so the stored copy refers to no memory owned
    // elsewhere.
    EXPECT_EQ(s.m_aiFound.ai_addr, nullptr);
    const SOCKET kept = s.m_sockClient.load();
    {
      ScriptedBoxes no(IDNO);
      EXPECT_EQ(s.connectClientWorker(), 1);
      EXPECT_EQ(no.texts, std::vector<std::string>{"Close found WiFi socket and find again?"});
      EXPECT_EQ(s.m_sockClient.load(), kept);
    }
    s.closeListenClientSocks();
    // Closing the sockets does not give back the start-up; that happens when the object is
    // destroyed at the end of the block.
    EXPECT_EQ(mesock::startupsOutstanding(), before + 1);
  }
  EXPECT_EQ(mesock::startupsOutstanding(), before);
  struct Case {
    const char* address;
    int port;
  };
  Listener spare;
  const int nobody = [] {
    Listener l;
    return l.port();
  }();
  // One thing is wrong in each case: a bad address goes with a port that does listen, and the good
  // address with a port that does not.
  for (const Case& c : {Case{"not.dotted", spare.port()}, Case{"", spare.port()}, Case{"127.0.0.1", nobody}}) {
    CMeSocketServerTcp s;
    s.m_strShieldDefaultIp = c.address;
    s.m_nShieldHttpPort = c.port;
    EXPECT_EQ(s.connectClientWorker(), 0) << c.address;
    EXPECT_EQ(s.m_sockClient.load(), INVALID_SOCKET);
    EXPECT_FALSE(s.m_bConnected.load());
  }
}

TEST(MeSocketServerUdp, BindsAndReceivesDatagrams) {
  const int before = mesock::startupsOutstanding();
  {
    CMeSocketServerUdp s(0);
    ASSERT_EQ(s.makeSocketBind2Hostserv(), 0);
    EXPECT_GT(s.m_nPort, 0);
    EXPECT_STREQ(s.m_szIp, "0.0.0.0");
    int port = 0;
    int sender = udpSocket(port);
    const sockaddr_in to = loopbackAddress("127.0.0.1", s.m_nPort);
    ASSERT_EQ(::sendto(sender, "ping", 4, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to), 4);
    char buf[8] = {};
    EXPECT_EQ(s.recvFromClient(buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "ping");
    // The sender's address is noted with each datagram; the port is in network order and must be
    // converted before comparing.
    EXPECT_EQ(ntohs(s.m_addrClient.sin_port), port);
    // Shortened only after the datagram was received, so that the wait with nothing to read ends
    // quickly.
    s.m_nUdpTimeoutMs = 20;
    EXPECT_EQ(s.recvFromClient(buf, sizeof buf), -1);
    closeFd(sender);
  }
  EXPECT_EQ(mesock::startupsOutstanding(), before);
}
