// The streamers and the stream board: text row lines, the one row datagram layout with its
// exact length and time-to-live 0, and rows from a multicast group into the ring buffer and on
// to a file. Multicast runs only inside a network namespace that the test makes, holding
// nothing but its own loopback, so that no datagram can leave this computer.
#include "acquisition/me_acquisition_control_open_bci/DataBuffer.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvSerialOBqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvStream.h"
#include "acquisition/me_acquisition_control_open_bci/MeMultiCast.h"
#include "acquisition/me_acquisition_control_open_bci/StreamerFile.h"
#include "acquisition/me_acquisition_control_open_bci/StreamerMultiCast.h"

#include "BoardRows.h"
#include "PrivateNetwork.h"

#include "acquisition/openbci_board_core/testing/DonglePeer.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kGroup = "239.255.70.1";
constexpr int kPort = 47110;

// A plain receiver joined to the group (not the library's), to see the datagrams as sent.
struct GroupReceiver {
  int fd = -1;
  GroupReceiver() {
    fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kPort);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ip_mreq m{};
    m.imr_multiaddr.s_addr = inet_addr(kGroup);
    m.imr_interface.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~GroupReceiver() {
    if (fd >= 0) ::close(fd);
  }
  // One datagram within 2 s; empty when none came.
  std::vector<uint8_t> receive() const {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return {};
    std::vector<uint8_t> d(65536);
    const ssize_t n = ::recv(fd, d.data(), d.size(), 0);
    d.resize(n > 0 ? size_t(n) : 0);
    return d;
  }
};

std::string tempDir() {
  char name[] = "/tmp/soravex-streamer-XXXXXX";
  return ::mkdtemp(name) != nullptr ? std::string(name) : std::string();
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The line that the file streamer writes for a row and its time stamp.
std::string rowLine(const double* row, int count, double stamp) {
  std::string line;
  char buf[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, "%lf,", row[i]);
    line += buf;
  }
  std::snprintf(buf, sizeof buf, "%lf\n", stamp);
  return line + buf;
}

}  // namespace

TEST(StreamerFile, LinesAndRoundTrip) {
  const std::string dir = tempDir();
  ASSERT_FALSE(dir.empty());
  const std::string path = dir + "/rows.csv";
  {
    CStreamerFile file(path.c_str(), "w");
    ASSERT_EQ(file.init_streamer(), 0);
    double one[] = {1, 2};
    file.stream_data(one, 2, 3);
  }
  EXPECT_EQ(readText(path), "1.000000,2.000000,3.000000\n");

  // Values with at most six decimals come back exactly from the text.
  std::vector<std::vector<double>> rows;
  for (int r = 0; r < 50; ++r) rows.push_back({r * 0.125, -r * 1.5, 1e6 + r, r / 1000000.0});
  {
    CStreamerFile file(path.c_str(), "a");
    // Rows before init_streamer still reach the file.
    for (int r = 0; r < 50; ++r) file.stream_data(rows[size_t(r)].data(), 4, 1700000000.25 + r);
  }
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  for (int r = 0; r < 50; ++r) {
    ASSERT_TRUE(std::getline(in, line)) << r;
    std::vector<double> got;
    std::stringstream s(line);
    for (std::string field; std::getline(s, field, ',');) got.push_back(std::strtod(field.c_str(), nullptr));
    ASSERT_EQ(got.size(), 5u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[size_t(k)], rows[size_t(r)][size_t(k)]) << r << " " << k;
    EXPECT_EQ(got[4], 1700000000.25 + r);
  }
  std::remove(path.c_str());

  CStreamerFile nowhere((dir + "/missing/rows.csv").c_str(), "w");
  EXPECT_EQ(nowhere.init_streamer(), 17);
  double v = 1;
  nowhere.stream_data(&v, 1, 2);  // nothing to write to: no crash
  CStreamerFile unnamed(nullptr, "w");
  EXPECT_EQ(unnamed.init_streamer(), 17);
  ::rmdir(dir.c_str());
}

TEST(StreamerMultiCast, RefusesAGroupThatDoesNotParse) {
  CStreamerMultiCast streamer("not-a-group", kPort);
  EXPECT_EQ(streamer.init_streamer(), 17);
  double v[] = {1, 2, 3};
  streamer.stream_data(v, 3, 4);  // no sender: nothing happens
}

TEST(StreamerMultiCast, OneDatagramPerRowTimeStampLastTtlZero) {
  privnet::expectInPrivateNetwork([]() -> std::string {
    GroupReceiver receiver;
    if (receiver.fd < 0) return "receiver could not join";
    CStreamerMultiCast streamer(kGroup, kPort);
    if (streamer.init_streamer() != 0) return "init_streamer failed";
    unsigned char ttl = 99;
    socklen_t len = sizeof ttl;
    ::getsockopt(streamer.m_pServer->m_sock, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, &len);
    if (ttl != 0) return "time-to-live " + std::to_string(ttl);
    double row[] = {1.5, -2.25, 3e9};
    streamer.stream_data(row, 3, 1700000000.5);
    const std::vector<uint8_t> d = receiver.receive();
    if (d.size() != 32) return "datagram of " + std::to_string(d.size()) + " bytes";
    double got[4];
    std::memcpy(got, d.data(), 32);
    if (got[0] != 1.5 || got[1] != -2.25 || got[2] != 3e9 || got[3] != 1700000000.5) return "values differ";
    return "";
  });
}

TEST(StreamBoard, PrepareRefusesBadParameters) {
  struct Case {
    const char* address;
    int port;
    const char* otherInfo;
  };
  const Case cases[] = {
      {"", kPort, "2"},          {kGroup, 0, "2"},          {kGroup, kPort, ""},
      {kGroup, kPort, "abc"},    {kGroup, kPort, "2x"},     {kGroup, kPort, "99999999999"},
      {kGroup, kPort, "4"},  // a link type whose row width is not known
  };
  for (const Case& c : cases) {
    BrainFlowInputParams p;
    p.ip_address = c.address;
    p.ip_port = c.port;
    p.other_info = c.otherInfo;
    CMeBoardqvStream board(p);
    EXPECT_EQ(board.prepare_session(), 13) << c.address << " " << c.port << " '" << c.otherInfo << "'";
    EXPECT_EQ(board.m_pMultiCastClient, nullptr) << "no socket work before the checks pass";
  }
  CMeBoardqvStream board;
  char cmd[] = "v";
  EXPECT_EQ(board.config_board(cmd), 14);
  EXPECT_EQ(board.start_stream(10, nullptr), 7) << "never prepared: no receiver";
  EXPECT_EQ(board.stop_stream(), 11);
  EXPECT_EQ(board.release_session(), 0);

  BrainFlowInputParams bad;
  bad.ip_address = "not-a-group";
  bad.ip_port = kPort;
  bad.other_info = "3";
  CMeBoardqvStream unjoinable(bad);
  EXPECT_EQ(unjoinable.prepare_session(), 17);
  EXPECT_FALSE(unjoinable.m_bInitialized.load());
}

TEST(StreamBoard, RowsFromTheGroupIntoTheBufferAndAFile) {
  const std::string dir = tempDir();
  ASSERT_FALSE(dir.empty());
  const std::string path = dir + "/watched.csv";
  privnet::expectInPrivateNetwork([&]() -> std::string {
    BrainFlowInputParams p;
    p.ip_address = kGroup;
    p.ip_port = kPort;
    p.other_info = "2";  // rows of the Cyton serial board
    CMeBoardqvStream board(p);
    if (board.prepare_session() != 0) return "prepare failed";
    if (board.m_nLinkType != 2 || board.rowWidth() != 22) return "link type or width";
    // A streamer attached before the start is deleted by it; one attached to the running stream
    // gets every row.
    board.m_pStreamer = std::make_unique<CStreamerFile>((path + ".old").c_str(), "w");
    if (board.start_stream(1000, nullptr) != 0) return "start failed";
    if (board.m_pStreamer != nullptr) return "start keeps the previous streamer";
    if (board.attachStreamer(std::make_unique<CStreamerFile>(path.c_str(), "w")) != 0) return "attach failed";

    CStreamerMultiCast sender(kGroup, kPort);
    if (sender.init_streamer() != 0) return "sender failed";
    constexpr int kRows = 300;
    std::vector<double> sent;
    std::string lines;
    for (int r = 0; r < kRows; ++r) {
      double row[22];
      for (int k = 0; k < 22; ++k) row[k] = r * 100 + k + 0.5;
      sender.stream_data(row, 22, 1700000000.0 + r * 0.004);
      sent.insert(sent.end(), row, row + 22);
      lines += rowLine(row, 22, 1700000000.0 + r * 0.004);
      if (r == 100) {
        // A row of another board and a cut one: refused, never stored as rows.
        double wide[24] = {};
        sender.stream_data(wide, 23, 1.0);
        sender.stream_data(wide, 21, 1.0);
      }
      if (r % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((board.rowsStored() < kRows || board.datagramsRefused() < 2) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (board.stop_stream() != 0) return "stop failed";
    if (board.m_pStreamer != nullptr) return "stop keeps the streamer";
    if (board.rowsStored() != kRows) return "rows stored " + std::to_string(board.rowsStored());
    if (board.datagramsRefused() != 2) return "refused " + std::to_string(board.datagramsRefused());

    std::vector<double> stamps(kRows + 10), values((kRows + 10) * 22);
    const size_t n = board.m_pDataBuffer->get_data(kRows + 10, stamps.data(), values.data());
    if (n != kRows) return "buffer rows " + std::to_string(n);
    values.resize(n * 22);
    if (values != sent) return "row values differ";
    for (int r = 0; r < kRows; ++r)
      if (stamps[size_t(r)] != 1700000000.0 + r * 0.004) return "time stamp of row " + std::to_string(r);
    if (readText(path) != lines) return "file lines differ";
    if (!readText(path + ".old").empty()) return "the deleted streamer wrote rows";
    std::remove((path + ".old").c_str());
    board.release_session();
    return "";
  });
  std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

TEST(StreamBoard, WatchesASerialBoardThroughTheGroup) {
  privnet::expectInPrivateNetwork([]() -> std::string {
    comm::testing::PtyPeer pty;
    if (!pty.ok()) return "no pty";
    openbci::testing::DonglePeer::Options opt;
    // At the board's own 250 packets per second: a burst far above it would overrun the
    // receiver's socket buffer, and UDP drops what does not fit.
    opt.maxPackets = 250;
    // No packet before the board's streamer is attached: the watcher is to see every row.
    opt.holdAtStart = true;
    openbci::testing::DonglePeer peer(pty.master(), opt);

    BrainFlowInputParams watch;
    watch.ip_address = kGroup;
    watch.ip_port = kPort;
    watch.other_info = "2";
    CMeBoardqvStream watcher(watch);
    if (watcher.prepare_session() != 0 || watcher.start_stream(1000, nullptr) != 0) return "watcher failed";

    BrainFlowInputParams serial;
    serial.serial_port = afx::utf16ToUtf8(pty.comName());
    CMeBoardqvSerialOBqvCyton board(serial);
    if (board.prepare_session() != 0) return "board prepare failed";
    if (board.start_stream(1000, nullptr) != 0) return "board start failed";
    // The start deletes any streamer: it is attached after the start, before the first packet.
    if (board.attachStreamer(std::make_unique<CStreamerMultiCast>(kGroup, kPort)) != 0) return "attach failed";
    peer.releaseStream();
    if (!waitRows(board, opt.maxPackets) || !waitRows(watcher, opt.maxPackets, 5000))
      return "rows: board " + std::to_string(board.rowsStored()) + ", watcher " + std::to_string(watcher.rowsStored());
    board.stop_stream();
    watcher.stop_stream();

    // The watcher holds the board's rows with their time stamps, as the board stored them.
    const size_t n = opt.maxPackets;
    std::vector<double> s1(n), v1(n * 22), s2(n), v2(n * 22);
    if (board.m_pDataBuffer->get_data(n, s1.data(), v1.data()) != n) return "board buffer";
    if (watcher.m_pDataBuffer->get_data(n, s2.data(), v2.data()) != n) return "watcher buffer";
    if (v1 != v2) return "row values differ";
    if (s1 != s2) return "time stamps differ";
    if (watcher.datagramsRefused() != 0) return "datagrams refused";
    return "";
  });
}
