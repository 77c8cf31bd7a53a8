// A web server on 127.0.0.1 for the HTTP client's tests: it records each request's bytes and
// answers with a scripted reply (segments with pauses, a flood, silence), and the guard that
// keeps the tests' destinations on this computer.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

// True for a dotted IPv4 address in 127.0.0.0/8; tests send nowhere else.
bool isLoopback(const std::string& host);

struct Reply {
  std::vector<std::string> segments;  // sent one after the other, each flushed on its own
  int gapMs = 0;                      // real pause between segments
  size_t floodBytes = 0;              // filler bytes sent after the segments (until refused)
  bool close = true;                  // close after the reply; else hold until the peer ends
  bool silent = false;                // read the request, answer nothing, hold the connection
};

class HttpTestPeer {
 public:
  // Listens on 127.0.0.1 at a port the system chooses; `backlog` as for listen().
  explicit HttpTestPeer(int backlog = 8, bool accepting = true);
  ~HttpTestPeer();
  HttpTestPeer(const HttpTestPeer&) = delete;
  HttpTestPeer& operator=(const HttpTestPeer&) = delete;

  int port() const { return m_port; }
  std::string portText() const { return std::to_string(m_port); }
  void setReply(Reply reply);
  // The requests received so far, each as its bytes.
  std::vector<std::string> requests() const;
  // Waits (real time) until `n` requests have come.
  bool waitRequests(size_t n, int timeoutMs = 5000) const;

 private:
  void run();
  void serve(int fd);

  int m_listen = -1;
  int m_port = 0;
  bool m_accepting;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  Reply m_reply;
  std::vector<std::string> m_requests;
  std::vector<int> m_held;
  std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens (bound, then closed).
int closedLoopbackPort();

}  // namespace httptest
