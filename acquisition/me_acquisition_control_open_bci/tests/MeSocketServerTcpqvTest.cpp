/*
 * Runs the shield probe of CMeSocketServerTcpqv against scripted peers on the loop-back interface.
 * The probe tests point a probe at a peer's port with aim(), call findWifiShieldHttp() and read
 * the outcome from the probe's public fields. A result of 1 means that a connection was made or an
 * old one kept, not that the shield was recognised; m_strFoundIp tells that. Two tests compare
 * mesock::startupsOutstanding() before and after, so their probes must be destroyed before the
 * second count.
 */
#include "acquisition/me_acquisition_control_open_bci/MeSocketServerTcpqv.h"

#include "ShieldLoopback.h"
#include "afx/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shieldtest;

namespace {

// A probe aimed at a loop-back web server, with short waits.
void aim(CMeSocketServerTcpqv& probe, int port, int timeoutMs = 1000) {
  probe.m_strShieldDefaultIp = "127.0.0.1";
  probe.m_nShieldHttpPort = port;
  probe.m_nTimeoutMs = timeoutMs;
  probe.m_nProbePauseMs = 1;
}

}  // namespace

TEST(MeSocketServerTcpqv, ConstructorsAndSettersTakeTheSessionAddress) {
  CMeSocketServerTcpqv plain;
  EXPECT_STREQ(plain.m_szIp, "");
  EXPECT_FALSE(plain.m_bWholeBlock);
  CMeSocketServerTcpqv session("127.0.0.1", 0, true);
  EXPECT_STREQ(session.m_szIp, "127.0.0.1");
  EXPECT_TRUE(session.m_bWholeBlock);
  EXPECT_EQ(session.m_sockListen, INVALID_SOCKET);
  EXPECT_EQ(session.m_sockClient.load(), INVALID_SOCKET);
  // Longer than the address field: the copy is cut to 79 characters and still ends in a
  // terminator.
  const std::string longText(100, '7');
  CMeSocketServerTcpqv cut(longText.c_str(), 5);
  EXPECT_EQ(std::string(cut.m_szIp), longText.substr(0, 79));
  EXPECT_EQ(session.setLocalIpPortRcv("127.0.0.2", 4321, false), 1);
  EXPECT_STREQ(session.m_szIp, "127.0.0.2");
  EXPECT_EQ(session.m_nPort, 4321);
  EXPECT_FALSE(session.m_bWholeBlock);
}

TEST(MeSocketServerTcpqv, ProbeFindsTheShieldByItsPage) {
  // Counted outside the block, because the probe still holds its socket at the closing brace and
  // its destructor has to give back the start-up.
  const int before = mesock::startupsOutstanding();
  {
    HttpPeer shield({"HTTP/1.1 200 OK\r\n\r\n<html>OpenBCI_WIFI</html>"}, 0);
    CMeSocketServerTcpqv probe;
    aim(probe, shield.port());
    EXPECT_EQ(probe.findWifiShieldHttp(), 1);
    EXPECT_EQ(probe.m_strFoundIp, "127.0.0.1");
    EXPECT_EQ(probe.m_bShieldFound, 1);
    EXPECT_EQ(shield.request(), "GET / HTTP/1.1\r\n\r\n");
    EXPECT_NE(probe.m_sockFind, INVALID_SOCKET);  // kept until the next probe
  }
  EXPECT_EQ(mesock::startupsOutstanding(), before);
}

TEST(MeSocketServerTcpqv, ProbeSearchesEachReplyWithoutItsLastByte) {
  // The name ends exactly at the 2,000th byte: the terminator covers its last letter.
  std::string reply(2000 - 12, 'x');
  // 1,988 filler bytes and these 12 letters make 2,000, so the text searched ends in "OpenBCI_WIF"
  // and does not match.
  reply += "OpenBCI_WIFI";
  HttpPeer shield({reply}, 0);
  CMeSocketServerTcpqv probe;
  aim(probe, shield.port(), 10);
  EXPECT_EQ(probe.findWifiShieldHttp(), 1);
  EXPECT_TRUE(probe.m_strFoundIp.empty());
  EXPECT_EQ(probe.m_strInfo, CStringW(CStringA(reply.substr(0, 1999).c_str())));
}

TEST(MeSocketServerTcpqv, ProbeStopsAtTheReadThatNamesTheShield) {
  HttpPeer shield({"reply 1.", "reply 2.", "reply 3.", "reply 4.", "<title>OpenBCI_WIFI</title>", "late"}, 150);
  CMeSocketServerTcpqv probe;
  aim(probe, shield.port(), 2000);
  EXPECT_EQ(probe.findWifiShieldHttp(), 1);
  EXPECT_EQ(probe.m_strFoundIp, "127.0.0.1");
  // The last text kept is the reply before the match, "reply 4." less its last byte. The name in
  // the fifth reply survives the same cut because "</title>" follows it.
  EXPECT_EQ(probe.m_strInfo, CStringW(u"reply 4"));
}

TEST(MeSocketServerTcpqv, ProbeWithoutAnswerKeepsTheFoundAddress) {
  HttpPeer silent({}, 0);
  CMeSocketServerTcpqv probe;
  aim(probe, silent.port(), 5);
  // A preset value shows that a probe without an answer leaves the field alone rather than
  // clearing it.
  probe.m_strFoundIp = "before";
  EXPECT_EQ(probe.findWifiShieldHttp(), 1);
  EXPECT_EQ(probe.m_strFoundIp, "before");
}

TEST(MeSocketServerTcpqv, SecondProbeAsksAndNoKeepsTheSocketWithoutTraffic) {
  HttpPeer shield({"OpenBCI_WIFI!"}, 0);
  CMeSocketServerTcpqv probe;
  aim(probe, shield.port());
  ASSERT_EQ(probe.findWifiShieldHttp(), 1);
  const SOCKET kept = probe.m_sockFind;
  std::vector<std::string> texts;
  // The handler refers to the local texts, so the previous one must be back in place before this
  // test returns.
  auto previous = AfxSetMessageBoxHandler([&](const CString& text, UINT) {
    texts.push_back(CStringA(text).GetString());
    return IDNO;
  });
  EXPECT_EQ(probe.findWifiShieldHttp(), 1);
  AfxSetMessageBoxHandler(previous);
  EXPECT_EQ(texts, std::vector<std::string>{"Close found WiFi socket and find again?"});
  EXPECT_EQ(probe.m_sockFind, kept);
  EXPECT_EQ(shield.connections(), 1);
}

TEST(MeSocketServerTcpqv, ProbeFailsWhenNoShieldCanBeReached) {
  const int before = mesock::startupsOutstanding();
  // The listener is gone when the lambda returns, which leaves a port number that nobody listens
  // on.
  const int nobody = [] {
    Listener l;
    return l.port();
  }();
  for (const char* address : {"127.0.0.1", "not.dotted", ""}) {
    CMeSocketServerTcpqv probe;
    aim(probe, nobody, 200);
    probe.m_strShieldDefaultIp = address;
    EXPECT_EQ(probe.findWifiShieldHttp(), 0) << address;
    EXPECT_EQ(probe.m_sockFind, INVALID_SOCKET);
    EXPECT_EQ(probe.m_bShieldFound, 0);
  }
  EXPECT_EQ(mesock::startupsOutstanding(), before);
}
