#include "acquisition/me_acquisition_control_open_bci/MeSocket.h"

#include "ShieldLoopback.h"
#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace shieldtest;

namespace {

std::string dotted(const sockaddr_in& a) {
  char text[16] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return text;
}

// A port on 127.0.0.1 where nothing listens.
int closedPort() {
  Listener l;
  return l.port();
}

}  // namespace

TEST(MeSocketClientTcp, ConnectsSendsReceivesAndSeesThePeerClose) {
  const int before = mesock::startupsOutstanding();
  {
    Listener listener;
    CMeSocketClientTcp client("127.0.0.1", listener.port());
    ASSERT_EQ(client.makeSocketConnect2Devc(), 0);
    int peer = listener.acceptOne(5000);
    ASSERT_GE(peer, 0);
    EXPECT_EQ(client.isReady4Stream(), 1);
    EXPECT_EQ(client.send2devc("abc", 3), 3);
    char got[8] = {};
    ASSERT_TRUE(readable(peer, 5000));
    EXPECT_EQ(::recv(peer, got, sizeof got, 0), 3);
    EXPECT_STREQ(got, "abc");
    ASSERT_EQ(::send(peer, "xyz!", 4, 0), 4);
    char back[8] = {};
    EXPECT_EQ(client.recv(back, sizeof back), 4);
    EXPECT_STREQ(back, "xyz!");
    closeFd(peer);
    EXPECT_EQ(client.recv(back, sizeof back), 0);
    // Sending to a closed peer reports an error and does not kill the process.
    client.send2devc("a", 1);
    EXPECT_EQ(mesock::startupsOutstanding(), before + 2);  // the constructor's and the connect's
    client.close();
    EXPECT_EQ(client.isReady4Stream(), 0);
    EXPECT_EQ(mesock::startupsOutstanding(), before + 1);
    // The peer address is kept: the client connects again.
    ASSERT_EQ(client.makeSocketConnect2Devc(), 0);
  }
  EXPECT_EQ(mesock::startupsOutstanding(), before);
}

TEST(MeSocketClientTcp, MakingReportsTheFailedStep) {
  const std::string text31(31, '1');
  const std::string text32(32, '1');
  const int refused = closedPort();
  struct Case {
    std::string address;
    int port;
    bool kept;  // the text fits the field
    int result;
  };
  const Case cases[] = {
      {text32, 80, false, 4}, {text31, 80, true, 4}, {"localhost", 80, true, 4},
      {"127.0.0.1.5", 80, true, 4}, {"", 80, true, 4}, {"127.0.0.1", refused, true, 3},
  };
  const int before = mesock::startupsOutstanding();
  for (const Case& c : cases) {
    CMeSocketClientTcp client(c.address.c_str(), c.port);
    EXPECT_EQ(std::string(client.get_ip_addr()), c.kept ? c.address : std::string()) << c.address;
    EXPECT_EQ(client.makeSocketConnect2Devc(), c.result) << c.address;
  }
  EXPECT_EQ(mesock::startupsOutstanding(), before);
}

TEST(MeSocketClientTcp, ReceiveEndsAtItsTimeOutOnTheVirtualClock) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  Listener listener;
  CMeSocketClientTcp client("127.0.0.1", listener.port());
  ASSERT_EQ(client.makeSocketConnect2Devc(), 0);
  int peer = listener.acceptOne(5000);
  ASSERT_GE(peer, 0);
  int result = 99;
  expectBlocksForExactly(clock, 3000, [&] {
    char buf[4];
    result = client.recv(buf, sizeof buf);
  });
  EXPECT_EQ(result, -1);
  closeFd(peer);
}

TEST(MeSocketClientUdp, SendsToItsPeerAndAnswersTheLastSender) {
  int portA = 0, portB = 0;
  int a = udpSocket(portA), b = udpSocket(portB);
  {
    CMeSocketClientUdp bad("not an address", portA);
    ASSERT_EQ(bad.makeSocket(), 0);
    EXPECT_EQ(bad.send2devc("x", 1), -1);
    EXPECT_FALSE(readable(a, 50));
  }
  CMeSocketClientUdp client("127.0.0.1", portA);
  EXPECT_EQ(client.send2devc("x", 1), -1);  // no socket yet
  ASSERT_EQ(client.makeSocket(), 0);
  EXPECT_EQ(client.send2devc("first", 5), 5);
  EXPECT_EQ(ntohs(client.m_addrPeer.sin_port), portA);
  char buf[16] = {};
  ASSERT_TRUE(readable(a, 5000));
  sockaddr_in from{};
  socklen_t fl = sizeof from;
  ASSERT_EQ(::recvfrom(a, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl), 5);
  // Another sender answers; the client's next send goes to it.
  ASSERT_EQ(::sendto(b, "hello", 5, 0, reinterpret_cast<sockaddr*>(&from), fl), 5);
  char got[16] = {};
  EXPECT_EQ(client.recv4devc(got, sizeof got), 5);
  EXPECT_STREQ(got, "hello");
  EXPECT_EQ(ntohs(client.m_addrPeer.sin_port), portB);
  EXPECT_EQ(client.send2devc("reply", 5), 5);
  ASSERT_TRUE(readable(b, 5000));
  char r[16] = {};
  EXPECT_EQ(::recv(b, r, sizeof r, 0), 5);
  EXPECT_STREQ(r, "reply");
  EXPECT_FALSE(readable(a, 20));
  closeFd(a);
  closeFd(b);
}

TEST(MeSocketClientUdp, BindsToTheHostAddressAndReportsBadTexts) {
  CMeSocketClientUdp client;
  EXPECT_EQ(client.bind2Host(), 2);
  ASSERT_EQ(client.makeSocket(), 0);
  std::strcpy(client.m_szHostIp, "127.0.0.256");
  EXPECT_EQ(client.bind2Host(), 4);
  std::strcpy(client.m_szHostIp, "127.0.0.1");
  client.m_nHostPort = 0;
  EXPECT_EQ(client.bind2Host(), 0);
  EXPECT_EQ(dotted(client.m_addrHost), "127.0.0.1");
}

TEST(MeSocketClient, LocalAddressTowardsAPeer) {
  char out[16];
  std::memset(out, 'z', sizeof out);
  char loop[] = "127.0.0.1";
  EXPECT_EQ(CMeSocketClient::get_local_ip_addr(loop, 80, out), 0);
  EXPECT_STREQ(out, "127.0.0.1");
  for (const char* bad : {"not.an.ip", "1.2.3", "", "127.0.0.1 "}) {
    char text[32];
    std::strcpy(text, bad);
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(CMeSocketClient::get_local_ip_addr(text, 80, out), 4) << bad;
    EXPECT_EQ(out[0], 'z') << bad;
  }
  CMeSocketClient client;
  sockaddr_in* local = client.getIpAdrsLocal(loop, 9);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(dotted(*local), "127.0.0.1");
  delete local;
  char bad[] = "x";
  EXPECT_EQ(client.getIpAdrsLocal(bad, 9), nullptr);

  char* text = nullptr;
  int port = 0;
  sockaddr_in a = loopbackAddress("127.0.0.1", 14640);
  EXPECT_EQ(client.adrs2IpStrPort(a, text, port), 1);
  EXPECT_STREQ(text, "127.0.0.1");
  EXPECT_EQ(port, 14640);
  EXPECT_EQ(client.setPort2Adrs(reinterpret_cast<sockaddr*>(&a), htons(81)), 1);
  EXPECT_EQ(ntohs(a.sin_port), 81);
  EXPECT_EQ(client.shutdownSend(), 1);  // no socket
  EXPECT_EQ(CMeSocket::tracesockAdr(nullptr, "x"), 0);
  EXPECT_EQ(CMeSocket::tracesockAdr(reinterpret_cast<sockaddr*>(&a), "x"), 1);
}

TEST(MeSocket, NodeNamesResolveToTheirFirstFamily) {
  sockaddr_in* a4 = nullptr;
  sockaddr_in6* a6 = nullptr;
  EXPECT_EQ(CMeSocket::findIpAdrs4NodeName("127.0.0.1", a4, a6), 4);
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(dotted(*a4), "127.0.0.1");
  EXPECT_EQ(a6, nullptr);
  EXPECT_EQ(CMeSocket::findIpAdrs4NodeName("::1", a4, a6), 6);
  EXPECT_EQ(a4, nullptr);
  ASSERT_NE(a6, nullptr);
  EXPECT_EQ(CMeSocket::findIpAdrs4NodeName(nullptr, a4, a6), 0);
}

TEST(MeSocket, AnEarlierNodeNameResultStaysValidAfterLaterLookUps) {
  sockaddr_in* first = nullptr;
  sockaddr_in6* a6 = nullptr;
  ASSERT_EQ(CMeSocket::findIpAdrs4NodeName("127.0.0.1", first, a6), 4);
  ASSERT_NE(first, nullptr);
  for (int i = 2; i < 20; ++i) {
    sockaddr_in* later = nullptr;
    const std::string text = "127.0.0." + std::to_string(i);
    ASSERT_EQ(CMeSocket::findIpAdrs4NodeName(text.c_str(), later, a6), 4);
    EXPECT_EQ(dotted(*later), text);
  }
  EXPECT_EQ(dotted(*first), "127.0.0.1");
}

// A name looked up again gives the address already handed out: the look-ups keep one address
// each, not one resolver list per call for the life of the process.
TEST(MeSocket, RepeatedNodeNameLookUpsKeepNothingMore) {
  sockaddr_in* first = nullptr;
  sockaddr_in6* a6 = nullptr;
  ASSERT_EQ(CMeSocket::findIpAdrs4NodeName("127.0.0.7", first, a6), 4);
  sockaddr_in6* first6 = nullptr;
  sockaddr_in* a4 = nullptr;
  ASSERT_EQ(CMeSocket::findIpAdrs4NodeName("::1", a4, first6), 6);
  for (int i = 0; i < 200; ++i) {
    sockaddr_in* again = nullptr;
    ASSERT_EQ(CMeSocket::findIpAdrs4NodeName("127.0.0.7", again, a6), 4);
    ASSERT_EQ(again, first);
    sockaddr_in6* again6 = nullptr;
    ASSERT_EQ(CMeSocket::findIpAdrs4NodeName("::1", a4, again6), 6);
    ASSERT_EQ(again6, first6);
  }
  EXPECT_EQ(dotted(*first), "127.0.0.7");
}

TEST(MeSocketClientMsg, LoopBackSelfTestReceivesAndEchoes) {
  CMeSocketClientMsg msg;
  msg.m_nSelfTestPort = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(msg.wsaRecvMsg(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WSARecvMsg 18 bytes\n");
  EXPECT_EQ(msg.m_nLastRecvBytes, 18);
  EXPECT_EQ(msg.m_nLastEchoBytes, 18);
  EXPECT_STREQ(msg.m_szLastLocalIp, "127.0.0.1");
  testing::internal::CaptureStdout();
  EXPECT_EQ(msg.wsaSendMsg(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WSARecvMsg 18 bytes\n");
  EXPECT_EQ(msg.m_nLastRecvBytes, 18);
  EXPECT_EQ(msg.m_nLastEchoBytes, 18) << "the message is sent back and received again";
  EXPECT_EQ(msg.m_nWsaStartups, 1);

  WSAOVERLAPPED ov;
  EXPECT_EQ(msg.InitOverlap(&ov), 1);
  EXPECT_GE(ov.hEvent, 0);
  EXPECT_EQ(msg.InitOverlap(&ov), 1);  // the old event is closed, a new one given
  ::close(ov.hEvent);

  sockaddr_in a = loopbackAddress("127.0.0.1", 14640);
  char text[32];
  EXPECT_EQ(msg.sockaddrToString(reinterpret_cast<sockaddr*>(&a), sizeof a, text, sizeof text), 1);
  EXPECT_STREQ(text, "127.0.0.1:14640");
  EXPECT_EQ(msg.sockaddrToString(reinterpret_cast<sockaddr*>(&a), sizeof a, text, 10), 0);
}

// A reader blocked in a receive is released by a shut-down from another thread, long before its
// time-out, for the stream client and for the datagram client alike.
TEST(MeSocketClient, ShutDownReleasesABlockedReceive) {
  Listener listener;
  CMeSocketClientTcp tcp("127.0.0.1", listener.port());
  tcp.m_nTimeoutMs = 20000;
  ASSERT_EQ(tcp.makeSocketConnect2Devc(), 0);
  int peer = listener.acceptOne(5000);
  int port = 0;
  int other = udpSocket(port);
  CMeSocketClientUdp udp("127.0.0.1", port);
  udp.m_nUdpTimeoutMs = 20000;
  ASSERT_EQ(udp.makeSocket(), 0);
  struct Case {
    const char* name;
    SOCKET sock;
    std::function<int()> receive;
  };
  char buf[8];
  const Case cases[] = {{"tcp", tcp.m_sock, [&] { return tcp.recv(buf, sizeof buf); }},
                        {"udp", udp.m_sock, [&] { return udp.recv4devc(buf, sizeof buf); }}};
  for (const Case& c : cases) {
    const auto t0 = std::chrono::steady_clock::now();
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::shutdown(c.sock, SHUT_RDWR);
    });
    EXPECT_LE(c.receive(), 0) << c.name;
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10)) << c.name;
  }
  closeFd(peer);
  closeFd(other);
}
