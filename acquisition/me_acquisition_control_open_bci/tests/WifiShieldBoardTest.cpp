// The Wi-Fi shield board against the loopback shield: request bytes, the session life cycle,
// the reassembled stream under faults, discovery, and bad replies.
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"
#include "acquisition/me_acquisition_control_open_bci/MeSocketServerTcpqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include "ShieldPeer.h"
#include "core/tables/AcquisitionLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <testsupport/TestSupport.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace shieldtest;

// Runs the search step by itself, so that a test can check its result without the web probe that
// find_wifi_shield makes after it.
class CMeBoardqvWifiOBTestAccess {
 public:
  static int ssdp(CMeBoardqvWifiOB& board) { return board.find_wifi_shield_SSDP_udp(); }
};

namespace {

// Points a board at the loopback shield, with short polls so that failures end quickly.
void pointAt(CMeBoardqvWifiOB& board, int httpPort) {
  // The default and the current address are both set, and so are both ports below, so that a step
  // reading either one reaches the loopback peer.
  board.m_strShieldDefaultIp = "127.0.0.1";
  board.m_strShieldIp = "127.0.0.1";
  board.m_nShieldDefaultPort = httpPort;
  board.m_nShieldPort = httpPort;
  // The port is held a second time as text; it has to agree with the number, so set the two
  // together.
  board.m_strShieldPort = std::to_string(httpPort);
  board.m_strComputerDefaultIp = "127.0.0.1";
  // 100 polls of 20 ms bound the wait for the shield's stream connection at about 2 s. Tests that
  // expect no connection lower the count.
  board.m_nConnectPollMs = 20;
  board.m_nConnectPolls = 100;
  // The HTTP client is used here without a check, so call this before any cleanHttp().
  board.m_pHttp->m_nPollInterval = 20;
  board.m_pHttp->m_nTimeOut = 200;
}

// Gives only the head; the caller appends the body and passes its length in bytes. For
// commandBody("d"), which is 20 bytes long, the head ends with "Content-Length: 20" and a blank
// line. POST goes out as HTTP/1.0, while getText expects HTTP/1.1.
std::string postHead(const std::string& path, int port, size_t bodyLen) {
  return "POST " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nContent-Length: " + std::to_string(bodyLen) + "\r\n\r\n";
}

std::string getText(const std::string& path, int port) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

// The command is put in without JSON escaping, so pass only characters that need none. The line
// breaks, tabs and spaces count, because requests are compared byte for byte.
std::string commandBody(const std::string& c) { return "{\n\t\"command\" : \"" + c + "\"\n}"; }

// Reads until `expected` packets came or the stream ended; checks each against the peer's
// packet numbers in `numbers`. Returns the count that matched in order.
size_t readAndCompare(CMeBoardqvWifiOBqv& board, const std::vector<uint64_t>& numbers, int& lastResult) {
  // Room for 64 packets of 33 bytes, so one read can bring many packets.
  std::vector<uint8_t> buf(33 * 64);
  size_t next = 0;
  lastResult = 0;
  while (next < numbers.size()) {
    const int n = board.recvData(buf.data(), static_cast<int>(buf.size()));
    // Kept for the caller even when the loop ends here: 0 is a stream closed by the peer, a
    // negative value is a read without a usable connection.
    lastResult = n;
    if (n <= 0) break;
    // A read must hand out whole packets only. The loop below steps by 33 and would pass over a
    // cut one at the end.
    EXPECT_EQ(n % 33, 0);
    for (int at = 0; at + 33 <= n; at += 33) {
      uint8_t want[33];
      streamPacket(numbers[next], want);
      if (std::memcmp(buf.data() + at, want, 33) != 0) {
        ADD_FAILURE() << "packet " << next << " (number " << numbers[next] << ") differs";
        // Stops at the first difference: after one lost or extra packet all later ones would be
        // out of step and bury the real failure.
        return next;
      }
      // Leaves before numbers[next] would be read past the end of the list. Packets beyond the
      // last expected one in the same read are not compared.
      if (++next == numbers.size()) break;
    }
  }
  return next;
}

// The packet numbers that should arrive out of 0 to count - 1. The steps count from one: gapEvery
// 13 leaves out 12, 25, 38 and so on, so 5000 packets give 4616 numbers. A step of 0 leaves out
// nothing.
std::vector<uint64_t> numbersUpTo(int64_t count, int gapEvery = 0, int badFooterEvery = 0) {
  std::vector<uint64_t> v;
  for (int64_t i = 0; i < count; ++i) {
    if (gapEvery > 0 && (i + 1) % gapEvery == 0) continue;
    if (badFooterEvery > 0 && (i + 1) % badFooterEvery == 0) continue;
    v.push_back(static_cast<uint64_t>(i));
  }
  return v;
}

}  // namespace

TEST(WifiShieldBoard, PreparationSendsExactRequestsAndTheLocalStreamAddress) {
  ShieldPeer peer;
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  // Index 1 is the entry whose command is "~4", the first command in the expected list below.
  board.m_nSampleRateIndex = 1;
  // Preparation answers 1 for success and 0 for failure, the reverse of start_stream and
  // send_configS, where 0 is success.
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  EXPECT_EQ(board.isPrepared(), 1);
  ASSERT_TRUE(board.m_pSockServer);
  // Read only after the preparation: the listening port is not known before it, and the expected
  // /tcp body has to contain it.
  const int streamPort = board.m_pSockServer->m_nPort;
  EXPECT_GT(streamPort, 0);
  EXPECT_NE(streamPort, 80);

  const int port = peer.httpPort();
  // The first form of the body is compact and carries the port as quoted text; the second form,
  // sent after a refusal, has line breaks and a bare number.
  const std::string tcpBody = "{\"delimiter\":false,\"ip\":\"127.0.0.1\",\"latency\":10000,\"output\":\"raw\",\"port\":\"" +
                              std::to_string(streamPort) + "\"}";
  // The order is part of the check: the board query, the sample rate, the two further commands,
  // and the stream address last, as it makes the shield connect back.
  const std::vector<std::string> expected = {
      getText("/board", port),
      postHead("/command", port, commandBody("~4").size()) + commandBody("~4"),
      postHead("/command", port, commandBody("d").size()) + commandBody("d"),
      postHead("/command", port, commandBody("c").size()) + commandBody("c"),
      postHead("/tcp", port, tcpBody.size()) + tcpBody,
  };
  EXPECT_EQ(peer.requests(), expected);
  const TcpTarget t = peer.tcpTarget();
  EXPECT_EQ(t.ip, "127.0.0.1");
  EXPECT_EQ(t.port, streamPort);
  EXPECT_EQ(peer.connections(), 1);
}

TEST(WifiShieldBoard, RefusedFirstTcpBodyIsFollowedByTheDelimitedSecondBody) {
  ShieldPeer peer;
  // Only the first /tcp request is answered with 404, so the second body is accepted and the
  // preparation still succeeds.
  peer.setTcpReplyStatus({404});
  CMeBoardqvWifiOBqvCytonDaisy board;
  pointAt(board, peer.httpPort());
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  const int streamPort = board.m_pSockServer->m_nPort;
  const std::vector<std::string> lines = peer.requestLines();
  // One /board query, three commands and two /tcp requests.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(peer.commands(), (std::vector<std::string>{"~5", "d", "C"}));
  EXPECT_EQ(board.m_dSampleRate, 500.0);
  const std::string second = "{\n\t\"delimiter\" : true,\n\t\"ip\" : \"127.0.0.1\",\n\t\"latency\" : 10000,\n\t"
                             "\"output\" : \"raw\",\n\t\"port\" : " + std::to_string(streamPort) + "\n}";
  EXPECT_EQ(peer.requests().back(), postHead("/tcp", peer.httpPort(), second.size()) + second);
  EXPECT_TRUE(peer.tcpTarget().delimiter);
  EXPECT_FALSE(peer.tcpTarget().portIsText);
}

TEST(WifiShieldBoard, SampleRateIndexIsClampedToTheTable) {
  ShieldPeer peer;
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  const struct {
    int index;
    int clamped;
    const char* command;
  } cases[] = {{-1, 0, "~5"}, {0, 0, "~5"}, {2, 2, "~3"}, {4, 4, "~1"}, {7, 4, "~1"}};
  for (const auto& c : cases) {
    board.m_nSampleRateIndex = c.index;
    EXPECT_EQ(board.setSampleRate2Board(), 1) << c.index;
    // The clamped index is written back to the board, so later steps see the entry that was really
    // sent.
    EXPECT_EQ(board.m_nSampleRateIndex, c.clamped);
    EXPECT_EQ(peer.commands().back(), c.command) << c.index;
    EXPECT_EQ(board.m_dSampleRate, g_wifiBoardSampleRates[c.clamped].rateHz);
  }
}

TEST(WifiShieldBoard, NeverConnectedShieldFailsPreparation) {
  ShieldPeer peer;
  // The peer still answers the HTTP requests but never opens the stream connection, so the
  // preparation runs out of polls: 5 of 20 ms, about 100 ms.
  peer.setConnectOnTcp(false);
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  board.m_nConnectPolls = 5;
  EXPECT_EQ(board.prepare_session(), 0);
  EXPECT_FALSE(board.isSessionPrepared());
  EXPECT_EQ(board.isPrepared(), 0);
  // The return value is just 0; the code 17 can be seen only in the log.
  EXPECT_NE(board.sessionLog().Find(CString("Prepare session failed: 17\n")), -1) << board.sessionLog();
}

TEST(WifiShieldBoard, UnreachableShieldFailsEveryExchange) {
  // The listener is destroyed when the lambda returns, which leaves a port number on which nobody
  // listens.
  const int closedPort = [] {
    Listener l;
    return l.port();
  }();
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, closedPort);
  board.m_pHttp->m_nAttemptCount = 2;
  EXPECT_EQ(board.send_configS("d"), 17);
  EXPECT_EQ(board.start_streamAcq(), 17);
  EXPECT_FALSE(board.isStreaming());
  EXPECT_EQ(board.prepare_session(), 0);
  // The text, the first body and the code in one entry, one line end after the code.
  const std::string log = board.sessionLog().toUtf8();
  const size_t at = log.find("PostWait config error{");
  ASSERT_NE(at, std::string::npos) << log;
  const size_t code = log.find("} \n PostWait error:", at);
  ASSERT_NE(code, std::string::npos) << log;
  // The marker is 19 characters long, so code + 20 also steps over the one character between the
  // colon and the first digit.
  const size_t end = log.find(" \n", code + 20);
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_EQ(log.substr(end, 3), " \n\n") << log;
  EXPECT_TRUE(std::all_of(log.begin() + static_cast<std::ptrdiff_t>(code + 20), log.begin() + static_cast<std::ptrdiff_t>(end),
                          [](char c) { return c >= '0' && c <= '9'; }))
      << log;
}

TEST(WifiShieldBoard, StartAndStopCodes) {
  ShieldPeer peer;
  // The peer sends no packets, so only the control requests are exercised.
  peer.setPacketLimit(0);
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  EXPECT_EQ(board.stop_stream(), 11);
  // The buffer size must lie in 1 to 21600000: both neighbours of that range answer 9, and the
  // upper end itself is accepted.
  EXPECT_EQ(board.start_stream(0, nullptr), 9);
  EXPECT_EQ(board.start_stream(21600001, nullptr), 9);
  EXPECT_EQ(board.start_stream(21600000, nullptr), 0);
  EXPECT_EQ(board.start_stream(100, nullptr), 8);
  // Both start calls share one streaming flag, so a stream begun by start_stream also blocks this
  // one with 8.
  EXPECT_EQ(board.start_streamAcq(), 8);
  EXPECT_EQ(board.stop_streamAcq(), 0);
  EXPECT_EQ(board.stop_streamAcq(), 11);
  // Just two requests: the refused starts and stops above were answered by the board without
  // asking the shield.
  EXPECT_EQ(peer.requestLines(), (std::vector<std::string>{"GET /stream/start HTTP/1.1", "GET /stream/stop HTTP/1.1"}));

  // Without an HTTP client the start and stop operations answer 17 at once; a stop first
  // clears the streaming flag.
  ASSERT_EQ(board.start_streamAcq(), 0);
  board.cleanHttp();
  // The stream is still marked as running, yet the answer is 17 and not 8: the missing client is
  // checked first. The size 0 on the next line likewise gives 17 and not 9.
  EXPECT_EQ(board.start_stream(100, nullptr), 17);
  EXPECT_EQ(board.start_stream(0, nullptr), 17);
  EXPECT_EQ(board.start_streamAcq(), 17);
  EXPECT_EQ(board.stop_stream(), 17);
  EXPECT_FALSE(board.isStreaming());
  // With the flag cleared by the stop before, "not streaming" is found ahead of the missing
  // client, hence 11 and not 17.
  EXPECT_EQ(board.stop_stream(), 11);
  EXPECT_EQ(board.send_configS("d"), 17);
  EXPECT_EQ(board.prepare_session(), 0);
  char ip[80] = "127.0.0.1";
  // postConfig, like prepare_session, reports the missing client as 0 and not as 17.
  EXPECT_EQ(board.postConfig(ip), 0);
}

// A command byte above 0x7F (the dongle's radio codes) cannot travel in the JSON body: it is
// refused, and nothing reaches the shield.
TEST(WifiShieldBoard, CommandBytesAboveAsciiAreRefusedNotChanged) {
  ShieldPeer peer;
  peer.setPacketLimit(0);
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  board.m_nShieldPort = peer.httpPort();
  board.m_strShieldPort = std::to_string(peer.httpPort());
  const size_t before = peer.requests().size();
  EXPECT_EQ(board.send_configS(std::string(1, static_cast<char>(0xF0))), 17);
  // The count is unchanged, so the refusal comes before any request is sent; the plain command
  // after it adds exactly one.
  EXPECT_EQ(peer.requests().size(), before);
  EXPECT_EQ(board.send_configS("d"), 0);
  EXPECT_EQ(peer.requests().size(), before + 1);
}

// Replies that are not a whole 2xx answer count as failures and never crash the board.
TEST(WifiShieldBoard, BadRepliesAreFailuresWithoutHarm) {
  // A reply that arrives in pieces is still a good one. A cut, malformed, oversized or absent
  // reply gives the same 17 as a plain "not found".
  const struct {
    ReplyMode mode;
    int result;
  } cases[] = {{ReplyMode::normal, 0},      {ReplyMode::split, 0},   {ReplyMode::notFound, 17},
               {ReplyMode::noBlankLine, 17}, {ReplyMode::noSpace, 17}, {ReplyMode::huge, 17},
               {ReplyMode::silent, 17}};
  for (const auto& c : cases) {
    ShieldPeer peer;
    peer.setPacketLimit(0);
    peer.setReplyMode(c.mode);
    CMeBoardqvWifiOBqvCyton board;
    pointAt(board, peer.httpPort());
    board.m_nShieldPort = peer.httpPort();
    board.m_strShieldPort = std::to_string(peer.httpPort());
    // One POST and one GET exchange per mode, so both request kinds meet each bad reply.
    EXPECT_EQ(board.send_configS("d"), c.result) << static_cast<int>(c.mode);
    EXPECT_EQ(board.start_streamAcq(), c.result) << static_cast<int>(c.mode);
    EXPECT_EQ(board.isStreaming(), c.result == 0);
    // Ends the stream in the modes where the start succeeded. In the others nothing is streaming,
    // so the result is not checked.
    board.stop_streamAcq();
    // A whole session against the same replies: the peer still connects back, so the session
    // is prepared, and what it logs of the replies stays bounded.
    board.m_nConnectPolls = 2;
    EXPECT_EQ(board.prepare_session(), 1) << static_cast<int>(c.mode);
    EXPECT_LE(board.sessionLog().GetLength(), CMeBoardqvWifiOB::kSessionLogMax);
    // The client's own log must be empty after the session, or text from the replies would pile up
    // there outside the limit on the session log.
    EXPECT_TRUE(board.m_pHttp->m_strLog.IsEmpty());
  }
}

// One run of the stream suite. The name becomes part of the test name, so it may hold only
// letters, digits and underscores.
struct StreamCase {
  const char* name;
  StreamFaults faults;
  int64_t packets;
  bool secondBody;  // the shield refuses the first /tcp body: 35-byte records
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class WifiShieldStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(WifiShieldStream, PacketsArriveWholeAndExact) {
  const StreamCase& c = GetParam();
  ShieldPeer peer;
  peer.setFaults(c.faults);
  peer.setPacketLimit(c.packets);
  // One refusal is enough to make the board send the delimited form, whose records are longer than
  // the 33 bytes that recvData must still hand out.
  if (c.secondBody) peer.setTcpReplyStatus({500});
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  ASSERT_EQ(board.start_streamAcq(), 0);
  // Packets with a bad footer are expected to be dropped just like those never sent: a step of 7
  // over 5000 packets leaves 4286.
  const std::vector<uint64_t> want = numbersUpTo(c.packets, c.faults.gapEvery, c.faults.badFooterEvery);
  int last = 0;
  EXPECT_EQ(readAndCompare(board, want, last), want.size()) << c.name;
  EXPECT_TRUE(peer.waitStreamEnd(10000));
  EXPECT_EQ(board.stop_streamAcq(), 0);
}

// The faults are filled by position, so a change in the field order of StreamFaults changes these
// cases. The packet counts of the timed names are 60 s at the named rate: 60 * 1000 = 60000 and 60
// * 8000 = 480000.
INSTANTIATE_TEST_SUITE_P(
    Faults, WifiShieldStream,
    ::testing::Values(
        StreamCase{"whole", {}, 2000, false},
        StreamCase{"seg1to200crlf_60s_1000Hz", {1, 200, 0, 0, 0, true, -1, 7}, 60000, false},
        StreamCase{"seg1to200crlf_60s_8000Hz", {1, 200, 0, 0, 0, true, -1, 8}, 480000, false},
        StreamCase{"delimitedSecondBody", {1, 60, 0, 0, 0, false, -1, 9}, 20000, true},
        StreamCase{"byteAtATime", {1, 1, 0, 0, 0, false, -1, 3}, 3000, false},
        StreamCase{"badFooters", {1, 100, 7, 0, 0, false, -1, 4}, 5000, false},
        StreamCase{"gaps", {1, 100, 0, 13, 0, false, -1, 5}, 5000, false},
        StreamCase{"garbage", {1, 100, 0, 0, 5, true, -1, 6}, 5000, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The peer paces its packets on the process clock: 2000 packets at 8 kHz take a quarter second.
TEST(WifiShieldBoard, PacedStreamKeepsItsRate) {
  ShieldPeer peer;
  peer.setRateHz(8000.0);
  peer.setPacketLimit(2000);
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  // Taken before the start request, so the time of that exchange can only lengthen the measured
  // span.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(board.start_streamAcq(), 0);
  int last = 0;
  EXPECT_EQ(readAndCompare(board, numbersUpTo(2000), last), 2000u);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // The lower limit stays 10 ms under the nominal 250 ms, and the upper one is wide enough for a
  // heavily loaded machine.
  EXPECT_GE(ms.count(), 240);
  EXPECT_LT(ms.count(), 20000);
}

TEST(WifiShieldBoard, PeerCloseEndsTheStreamAndANewSessionWorks) {
  ShieldPeer peer;
  StreamFaults f;
  f.closeAfter = 300;
  peer.setFaults(f);
  // Far above the 300 packets of closeAfter, so it is the close and not the limit that ends the
  // stream.
  peer.setPacketLimit(100000);
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  ASSERT_EQ(board.start_streamAcq(), 0);
  int last = 0;
  // Packets received before the close are still delivered in full; only then does a read answer 0.
  EXPECT_EQ(readAndCompare(board, numbersUpTo(100000), last), 300u);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(board.streamState(), MeStreamState::closedByPeer);
  EXPECT_FALSE(board.m_pSockServer->streamMessage().IsEmpty());
  // A further read keeps answering 0, even with no buffer.
  EXPECT_EQ(board.recvData(nullptr, 33), 0);

  // Asked before starting over; No keeps the session as it is.
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  // Here 0 only means that nothing was prepared anew; the old session stays usable, as the check
  // below shows.
  EXPECT_EQ(board.prepare_session(), 0);
  EXPECT_EQ(boxes.last(), CString("Session was prepared, prepare again? \n"));
  EXPECT_TRUE(board.isSessionPrepared());

  // Yes starts over on the same server object with a new stream connection.
  f.closeAfter = -1;
  peer.setFaults(f);
  peer.setPacketLimit(500);
  // The peer's close did not clear the streaming flag, so this stop still answers 0 and not 11.
  EXPECT_EQ(board.stop_streamAcq(), 0);
  // Kept only to compare addresses after the new preparation. Do not use it after release_session.
  CMeSocketServerTcpqv* server = board.m_pSockServer;
  boxes.answer(IDYES);
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  EXPECT_EQ(board.m_pSockServer, server);
  ASSERT_EQ(board.start_streamAcq(), 0);
  EXPECT_EQ(readAndCompare(board, numbersUpTo(500), last), 500u);
  EXPECT_EQ(board.streamState(), MeStreamState::connected);

  board.release_session();
  EXPECT_FALSE(board.isSessionPrepared());
  EXPECT_FALSE(board.isStreaming());
  EXPECT_EQ(board.m_pSockServer, nullptr);
  // Without a server the answer is -1, which tells a released session from a stream that the peer
  // closed (0).
  EXPECT_EQ(board.recvData(&last, 4), -1);

  peer.setPacketLimit(200);
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  ASSERT_EQ(board.start_streamAcq(), 0);
  EXPECT_EQ(readAndCompare(board, numbersUpTo(200), last), 200u);
  // One connection for each of the three successful preparations; the one declined with No made
  // none.
  EXPECT_EQ(peer.connections(), 3);
}

TEST(WifiShieldBoard, SecondPeerOnTheStreamPortIsRefused) {
  ShieldPeer peer;
  peer.setPacketLimit(3000);
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  ASSERT_EQ(board.prepare_session(), 1) << board.sessionLog();
  // One comes from another address and one from the shield's own, so a matching address alone must
  // not let a second peer in.
  std::vector<int> intruders = {connectFrom("127.0.0.2", board.m_pSockServer->m_nPort),
                                connectFrom("127.0.0.1", board.m_pSockServer->m_nPort)};
  uint8_t fake[33];
  // Well formed but with number 999: if it got into the stream, readAndCompare would see it in
  // place of an expected packet.
  streamPacket(999, fake);
  for (int fd : intruders) {
    // The server may already have closed this connection. MSG_NOSIGNAL turns that into an error
    // return, where SIGPIPE would end the test program.
    if (fd >= 0) ::send(fd, fake, sizeof fake, MSG_NOSIGNAL);
  }
  ASSERT_EQ(board.start_streamAcq(), 0);
  int last = 0;
  EXPECT_EQ(readAndCompare(board, numbersUpTo(3000), last), 3000u);
  for (int& fd : intruders) {
    if (fd >= 0) {
      EXPECT_TRUE(peerClosed(fd, 5000));
    }
    closeFd(fd);
  }
  EXPECT_EQ(board.m_pSockServer->refusedPeers(), 2);
  EXPECT_EQ(board.streamState(), MeStreamState::connected);
}

TEST(WifiShieldBoard, DiscoveryTakesOnlyTheShield) {
  const struct {
    DiscoveryPeer::Kind kind;
    bool found;
  } cases[] = {{DiscoveryPeer::Kind::shield, true},
               {DiscoveryPeer::Kind::router, false},
               {DiscoveryPeer::Kind::silent, false}};
  for (const auto& c : cases) {
    DiscoveryPeer ssdp(c.kind);
    CMeBoardqvWifiOBqvCyton board;
    // Differs from the address the peer answers from, so m_strFoundIp shows whether a reply was
    // taken or the default kept.
    board.m_strShieldDefaultIp = "127.0.0.5";
    // The search goes to loopback in place of a multicast group, so it reaches only the peer of
    // this test.
    board.m_strSsdpGroupIp = "127.0.0.1";
    board.m_nSsdpPort = ssdp.port();
    board.m_nSsdpTimeoutMs = 300;
    // The search answers 1 in all three cases, even when no shield was found; isFound() carries
    // the outcome.
    ASSERT_EQ(CMeBoardqvWifiOBTestAccess::ssdp(board), 1);
    EXPECT_EQ(board.isFound(), c.found) << static_cast<int>(c.kind);
    EXPECT_EQ(board.m_strFoundIp, c.found ? "127.0.0.1" : "127.0.0.5");
    const std::string search = "M-SEARCH * HTTP/1.1\r\nHOST: 127.0.0.1:" + std::to_string(ssdp.port()) +
                               "\r\nMAN: \"ssdp:discover\"\r\nMX: 3\r\nST: urn:schemas-upnp-org:device:Basic:1\r\n\r\n";
    EXPECT_EQ(ssdp.searches(), std::vector<std::string>{search});
  }
  EXPECT_LE(DiscoveryPeer::shieldReply().size(), 250u);
}

TEST(WifiShieldBoard, LinkSendsTheSecondSearchFormAndKeepsTheReply) {
  DiscoveryPeer ssdp(DiscoveryPeer::Kind::shield);
  CMeBoardqvWifiOBqvCyton board;
  board.m_nSsdpTimeoutMs = 300;
  board.m_strSsdpGroupIp = "127.0.0.1";
  EXPECT_EQ(board.link_wifi_shield("127.0.0.1", ssdp.port()), 1);
  // This form differs from the discovery search: Host names port 1900 whatever port it is sent to,
  // MAN has no quotes, MX comes last and an extra blank line follows.
  const std::string search = "M-SEARCH * HTTP/1.1\r\nHost: 127.0.0.1:1900\r\nMAN: ssdp:discover\r\n"
                             "ST: urn:schemas-upnp-org:device:Basic:1\r\nMX: 3\r\n\r\n\r\n";
  EXPECT_EQ(ssdp.searches(), std::vector<std::string>{search});
  EXPECT_EQ(board.m_strLinkReply, DiscoveryPeer::shieldReply());
}

TEST(WifiShieldBoard, AddressPreparationClampsAndFallsBack) {
  CMeBoardqvWifiOBqvCyton board;
  board.m_strShieldDefaultIp = "127.0.0.1";
  board.m_nIpProtocol = 1;
  char local[80];
  // Filled with non-zero bytes, so that a missing terminator in the result would fail the string
  // comparison.
  std::memset(local, 'x', sizeof local);
  // Here 0 means that the local address was worked out and 1 that the computer's default address
  // was used instead.
  EXPECT_EQ(board.checkGetLocaIpAdrs(local), 0);
  EXPECT_STREQ(local, "127.0.0.1");
  // The constructor's 60 is raised to the lower limit of 3000; further down, 40000 is cut to the
  // upper limit of 30000.
  EXPECT_EQ(board.m_nHttpTimeOut, 3000);
  EXPECT_EQ(board.m_nIpProtocol, 2);
  EXPECT_EQ(board.m_strShieldPort, "80");

  board.m_nHttpTimeOut = 40000;
  // Text that does not parse as an address forces the fallback, so the computer's default address
  // must come out.
  board.m_strShieldDefaultIp = "not an address";
  board.m_strComputerDefaultIp = "127.0.0.7";
  EXPECT_EQ(board.checkGetLocaIpAdrs(local), 1);
  EXPECT_STREQ(local, "127.0.0.7");
  EXPECT_EQ(board.m_nHttpTimeOut, 30000);
}

TEST(WifiShieldBoard, ConstructorsSetTheirDefaults) {
  CMeBoardqvWifiOBqvCyton cyton;
  // Built from input parameters, while the other board uses the default constructor. Their
  // defaults differ, for example a time-out of 10 against 60 and an empty port text against "80",
  // so check both when changing either.
  CMeBoardqvWifiOBqvCytonDaisy daisy(BrainFlowInputParams{});
  EXPECT_EQ(cyton.m_sSystemName, CString("CytonWifi"));
  EXPECT_EQ(daisy.m_sSystemName, CString("CytonDaisyWifi"));
  EXPECT_EQ(cyton.m_nLinkType, 4);
  EXPECT_EQ(daisy.m_nLinkType, 5);
  EXPECT_EQ(cyton.m_nHttpTimeOut, 60);
  EXPECT_EQ(daisy.m_nHttpTimeOut, 10);
  EXPECT_EQ(daisy.m_nChannelCount, 30);
  EXPECT_EQ(cyton.m_strShieldPort, "80");
  EXPECT_EQ(daisy.m_strShieldPort, "");
  EXPECT_EQ(cyton.m_strShieldIp, cyton.m_strShieldDefaultIp);
  EXPECT_EQ(cyton.m_dSampleRate, 1000.0);
  // Port 0 lets the system choose a free listening port, so the real one has to be read from the
  // server after preparation.
  EXPECT_EQ(cyton.m_nStreamListenPort, 0);
}

TEST(WifiShieldBoard, AcquisitionTrialComesFromTheLinkedSet) {
  CMeAcqDataqv data;
  CMeBoardqvWifiOBqvCytonDaisy board;
  {
    // Catches the message box, so the test runs on without a user. It lives only for this block.
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(board.acgSns2chnl(&data, 1, 500, 0), 0);
    EXPECT_EQ(boxes.last(), CString("Initialize hardware sensors first!?"));
  }
  // Links the sensor set that acgSns2chnl needs; before this step the call shows the message and
  // answers 0.
  ASSERT_GT(board.selectChnGeom2Link(boardLinkWifiDaisy), 0);
  EXPECT_EQ(board.acgSns2chnl(nullptr, 1, 500, 0), 0);
  // Index and rate are set together because no shield is asked here; setSampleRate2Board would
  // otherwise keep them in step.
  board.m_nSampleRateIndex = 3;
  board.m_dSampleRate = g_wifiBoardSampleRates[3].rateHz;
  ASSERT_EQ(board.acgSns2chnl(&data, 1, 500, 0), 1);
  // Both rates come from the board's 4000 Hz; the 500 passed in the call does not become either of
  // them.
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 4000.0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->orgSampleRate, 4000.0);
  CMeAcqTrialqv* trial = data.getTrialRecord(-1, 1);
  ASSERT_NE(trial, nullptr);
  int accel = 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMeAcgChannelqv* ch = trial->getChannel(c);
    if (!ch || !ch->isAcceleratChnl()) continue;
    ++accel;
    EXPECT_EQ(ch->digitalMin, -2000.0);
    EXPECT_EQ(ch->digitalMax, 1996.1);
    EXPECT_EQ(ch->rangeText1, CString("mm/s^2"));
  }
  // The count also proves that the loop found channels to check: with none, the range checks above
  // would pass unseen.
  EXPECT_EQ(accel, 3);
}

TEST(WifiShieldBoard, FindRunsDiscoveryThenTheWebProbe) {
  ShieldPeer peer;
  DiscoveryPeer ssdp(DiscoveryPeer::Kind::shield);
  CMeBoardqvWifiOBqvCyton board;
  pointAt(board, peer.httpPort());
  board.m_strSsdpGroupIp = "127.0.0.1";
  board.m_nSsdpPort = ssdp.port();
  board.m_nSsdpTimeoutMs = 300;
  EXPECT_EQ(board.find_wifi_shield(), 1);
  EXPECT_TRUE(board.isFound());
  // The search alone already creates the server object and hands it the found address, before any
  // session is prepared.
  ASSERT_NE(board.m_pSockServer, nullptr);
  EXPECT_EQ(board.m_pSockServer->m_strFoundIp, "127.0.0.1");
  ASSERT_FALSE(peer.requestLines().empty());
  // The probe asks for the root page, and no other request reaches the shield before it.
  EXPECT_EQ(peer.requestLines().front(), "GET / HTTP/1.1");
}

// Without the default address and with no address given, the address found by discovery is used.
TEST(WifiShieldBoard, AddressPreparationUsesTheDiscoveredShield) {
  DiscoveryPeer ssdp(DiscoveryPeer::Kind::shield);
  CMeBoardqvWifiOBqvCyton board;
  // Both this flag and the empty address below are needed; with either a default or a given
  // address the search result would not be used.
  board.m_bUseDefaultIp = 0;
  board.m_strShieldIp.clear();
  board.m_strShieldDefaultIp = "127.0.0.5";
  board.m_strSsdpGroupIp = "127.0.0.1";
  board.m_nSsdpPort = ssdp.port();
  board.m_nSsdpTimeoutMs = 300;
  char local[80] = {};
  EXPECT_EQ(board.checkGetLocaIpAdrs(local), 0);
  EXPECT_EQ(board.m_strShieldIp, "127.0.0.1");
  EXPECT_STREQ(local, "127.0.0.1");
}
