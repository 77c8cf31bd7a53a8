// A Wi-Fi shield on 127.0.0.1 for tests: its web server (GET /, /board, /stream/start,
// /stream/stop; POST /command, /tcp), the stream connection it opens back to the address that
// "/tcp" names, and a unicast SSDP responder. Every destination passes requireLoopback.
//
// Use: start a ShieldPeer, point the board's shield address at 127.0.0.1 and its shield port at
// httpPort(); POST /tcp drops any stream connection and connects back at once (as the shield
// does; GET /stream/start connects when that did not happen), GET /stream/start sends
// packets (streamPacket(i) for i = 0, 1, ...) until the packet limit, a stop or a close fault.
#pragma once

#include "ShieldLoopback.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shieldtest {

// The 33-byte packet with sample number i: header 0xA0, counter i mod 256, 30 bytes of channel
// values and words mixed from i (so that every packet differs), footer 0xC0.
void streamPacket(uint64_t i, uint8_t out[33]);

// How the shield spoils its stream.
struct StreamFaults {
  int minSegment = 0;     // with maxSegment > 0: the bytes go out in random writes of these sizes
  int maxSegment = 0;
  int badFooterEvery = 0; // every n-th packet (n, 2n, ...) gets the footer 0x55
  int gapEvery = 0;       // every n-th packet is not sent
  int garbageEvery = 0;   // after every n-th packet come 1..40 bytes without 0xA0
  bool crlf = false;      // CR LF after every packet whatever "/tcp" asked
  int64_t closeAfter = -1;  // the shield closes the stream after this many packets
  uint32_t seed = 1;
};

// How the web server answers.
enum class ReplyMode {
  normal,       // "HTTP/1.1 200 OK" with Content-Length, then close
  notFound,     // "HTTP/1.1 404 Not Found"
  split,        // the normal reply written a byte at a time
  noBlankLine,  // a head that never ends, then close
  noSpace,      // "HTTP/1.1200OK" status line
  huge,         // a 200 head and a 10 MB body
  silent,       // reads the request and closes without a reply
};

struct TcpTarget {
  bool received = false;
  std::string ip;
  int port = 0;            // the number, or the number in the text
  bool portIsText = false;
  bool delimiter = false;
  int latency = 0;
  std::string output;
};

class ShieldPeer {
 public:
  ShieldPeer();
  ~ShieldPeer();
  ShieldPeer(const ShieldPeer&) = delete;
  ShieldPeer& operator=(const ShieldPeer&) = delete;

  int httpPort() const { return m_httpPort; }

  // Settings, safe to change at any time; faults, rate and limit are taken at each
  // /stream/start, the reply mode at each request.
  void setReplyMode(ReplyMode mode) { m_replyMode = mode; }
  void setTcpReplyStatus(std::vector<int> statuses);  // per "/tcp" request in turn, then 200
  void setFaults(const StreamFaults& faults);
  void setRateHz(double hz) { m_rateHz = hz; }        // 0: as fast as the socket takes them
  void setPacketLimit(int64_t n) { m_packetLimit = n; }
  void setConnectOnTcp(bool on) { m_connectOnTcp = on; }
  // The body of the reply to POST /command (the board's answer); "OK" until set.
  void setCommandReply(const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commandReply = body;
  }

  // Every request as received (head and body bytes), in order.
  std::vector<std::string> requests() const;
  // The requests' first lines.
  std::vector<std::string> requestLines() const;
  TcpTarget tcpTarget() const;
  // The "command" values of the POST /command requests, in order.
  std::vector<std::string> commands() const;

  // Packets written so far (skipped ones not counted).
  int64_t packetsWritten() const { return m_written.load(); }
  // Waits (real time) until the stream of the last /stream/start has ended: limit reached,
  // stopped, closed or the connection lost.
  bool waitStreamEnd(int timeoutMs);
  // Waits until the stream connection is made.
  bool waitConnected(int timeoutMs);
  // Closes the stream connection from the shield's side.
  void closeStream();
  // Stream connections made so far.
  int connections() const { return m_connections.load(); }

 private:
  void serveLoop();
  void serveOne(int fd);
  std::string reply(const std::string& method, const std::string& path, const std::string& body);
  void connectBack();
  void streamLoop();
  void stopStreamThread();

  Listener m_listener;
  int m_httpPort = 0;
  std::thread m_server;
  std::atomic<bool> m_quit{false};

  std::atomic<ReplyMode> m_replyMode{ReplyMode::normal};
  std::vector<int> m_tcpStatuses;
  StreamFaults m_faults;
  std::atomic<double> m_rateHz{0.0};
  std::atomic<int64_t> m_packetLimit{1000};
  std::atomic<bool> m_connectOnTcp{true};

  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<std::string> m_requests;
  std::vector<std::string> m_commands;
  std::string m_commandReply = "OK";
  TcpTarget m_target;
  int m_streamFd = -1;
  bool m_streamEnded = false;
  std::mutex m_streamerMutex;  // guards m_streamer: started by the server, stopped by tests too
  std::thread m_streamer;
  std::atomic<bool> m_stopStream{false};
  std::atomic<int64_t> m_written{0};
  std::atomic<int> m_connections{0};
};

// The SSDP side of a shield: a UDP socket on 127.0.0.1 that answers each M-SEARCH once.
class DiscoveryPeer {
 public:
  enum class Kind { shield, router, silent };
  explicit DiscoveryPeer(Kind kind);
  ~DiscoveryPeer();
  DiscoveryPeer(const DiscoveryPeer&) = delete;
  DiscoveryPeer& operator=(const DiscoveryPeer&) = delete;

  int port() const { return m_port; }
  // The datagrams received, in order.
  std::vector<std::string> searches() const;

  // The reply texts (exactly as sent).
  static std::string shieldReply();
  static std::string routerReply();

 private:
  void loop();
  Kind m_kind;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_quit{false};
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_searches;
};

}  // namespace shieldtest
