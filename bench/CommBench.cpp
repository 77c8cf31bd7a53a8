// Serial ports through the comm layer beside raw read/write on the same pty, in the same run.
// Goals: throughput at least 10 MB/s and within 1.5x of raw; one-byte round trip p50/p99
// within 1.2x of raw poll; the reader's wake latency reported.
//
// Figures:
// - throughput: the pty's master sends 32 MiB; the port reads it in 64 KiB ReadFile calls (through
//   the reader thread and the ring) against read() after poll() on the slave;
// - round trip: one byte written, echoed by a thread on the master, read back (synchronous
//   WriteFile + ReadFile against write + poll + read), 20000 times;
// - wake latency: from the master's write to the return of WaitForSingleObject on the event of a
//   pending overlapped one-byte read, 5000 times.
//
// Usage: comm_bench [MiB, default 32] [round trips, default 20000]
#include "afx/Clock.h"
#include "comm/Comm.h"
#include "comm/testing/CommTestUtil.h"
#include "comm/testing/PtyPeer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

using comm::testing::PtyPeer;

namespace {

uint64_t nowUs() { return afx::processClock().nowUs(); }

struct Percentiles {
  double p50, p99;
};

Percentiles percentiles(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

// Sends `total` bytes from the master (counting pattern) as fast as the slave side takes them.
void sendFromMaster(int master, size_t total) {
  std::vector<char> chunk(65536);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 31);
  size_t sent = 0;
  while (sent < total) {
    const ssize_t k = ::write(master, chunk.data(), std::min(chunk.size(), total - sent));
    if (k > 0) {
      sent += static_cast<size_t>(k);
      continue;
    }
    pollfd f{master, POLLOUT, 0};
    poll(&f, 1, 100);
  }
}

// A thread on the master that echoes every byte it gets, while the object lives.
class Echo {
 public:
  explicit Echo(int master) : m_master(master), m_thread([this] { run(); }) {}
  ~Echo() {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(m_stop, &one, sizeof one);
    m_thread.join();
    ::close(m_stop);
  }

 private:
  void run() {
    char buf[256];
    for (;;) {
      pollfd f[2] = {{m_master, POLLIN, 0}, {m_stop, POLLIN, 0}};
      poll(f, 2, -1);
      if (f[1].revents) return;
      const ssize_t k = ::read(m_master, buf, sizeof buf);
      if (k > 0) [[maybe_unused]] ssize_t w = ::write(m_master, buf, static_cast<size_t>(k));
    }
  }
  int m_master;
  int m_stop = eventfd(0, 0);
  std::thread m_thread;
};

double rawThroughput(PtyPeer& peer, size_t total) {
  const int fd = ::open(peer.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  std::vector<char> buf(65536);
  const uint64_t t0 = nowUs();
  std::thread sender(sendFromMaster, peer.master(), total);
  size_t got = 0;
  while (got < total) {
    pollfd f{fd, POLLIN, 0};
    poll(&f, 1, 1000);
    const ssize_t k = ::read(fd, buf.data(), buf.size());
    if (k > 0) got += static_cast<size_t>(k);
  }
  const uint64_t t1 = nowUs();
  sender.join();
  ::close(fd);
  return double(total) / double(t1 - t0);
}

double commThroughput(PtyPeer& peer, size_t total, bool& exact) {
  HANDLE h = comm::testing::openCom(peer.comName());
  SetupComm(h, 1 << 16, 4096);
  comm::testing::setTimeouts(h, MAXDWORD, MAXDWORD, 1000);
  std::vector<char> buf(65536);
  const uint64_t t0 = nowUs();
  std::thread sender(sendFromMaster, peer.master(), total);
  size_t got = 0;
  exact = true;
  while (got < total) {
    DWORD n = 0;
    if (!ReadFile(h, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) break;
    for (DWORD i = 0; i < n && exact; ++i)
      exact = buf[i] == static_cast<char>(((got + i) % 65536) * 31);
    got += n;
  }
  const uint64_t t1 = nowUs();
  sender.join();
  CloseHandle(h);
  return double(total) / double(t1 - t0);
}

Percentiles rawRoundTrip(PtyPeer& peer, int count) {
  const int fd = ::open(peer.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  Echo echo(peer.master());
  std::vector<double> us;
  us.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const char c = static_cast<char>(i);
    char back = 0;
    const uint64_t t0 = nowUs();
    [[maybe_unused]] ssize_t w = ::write(fd, &c, 1);
    for (;;) {
      pollfd f{fd, POLLIN, 0};
      poll(&f, 1, 1000);
      if (::read(fd, &back, 1) == 1) break;
    }
    us.push_back(double(nowUs() - t0));
  }
  ::close(fd);
  return percentiles(us);
}

Percentiles commRoundTrip(PtyPeer& peer, int count) {
  HANDLE h = comm::testing::openCom(peer.comName());
  comm::testing::setTimeouts(h, 0, 0, 1000);
  Echo echo(peer.master());
  std::vector<double> us;
  us.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const char c = static_cast<char>(i);
    char back = 0;
    DWORD n = 0;
    const uint64_t t0 = nowUs();
    WriteFile(h, &c, 1, &n, nullptr);
    ReadFile(h, &back, 1, &n, nullptr);
    us.push_back(double(nowUs() - t0));
  }
  CloseHandle(h);
  return percentiles(us);
}

Percentiles wakeLatency(PtyPeer& peer, int count) {
  HANDLE h = comm::testing::openCom(peer.comName(), FILE_FLAG_OVERLAPPED);
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<double> us;
  for (int i = 0; i < count; ++i) {
    OVERLAPPED ov{};
    ov.hEvent = ev;
    char b = 0;
    DWORD n = 0;
    if (ReadFile(h, &b, 1, &n, &ov)) continue;
    const char c = static_cast<char>(i);
    const uint64_t t0 = nowUs();
    [[maybe_unused]] ssize_t w = ::write(peer.master(), &c, 1);
    WaitForSingleObject(ev, INFINITE);
    us.push_back(double(nowUs() - t0));
    GetOverlappedResult(h, &ov, &n, TRUE);
  }
  CloseHandle(ev);
  CloseHandle(h);
  return percentiles(us);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 32;
  const int trips = argc > 2 ? std::max(100, std::atoi(argv[2])) : 20000;
  PtyPeer peer(7);
  if (!peer.ok()) {
    std::fprintf(stderr, "no pty\n");
    return 1;
  }
  const size_t total = mib << 20;
  const double raw = rawThroughput(peer, total);
  bool exact = false;
  const double viaComm = commThroughput(peer, total, exact);
  std::printf("throughput %zu MiB: raw %.1f MB/s, comm %.1f MB/s (raw/comm %.2fx; goal >= 10 MB/s, <= 1.5x)%s\n",
              mib, raw, viaComm, raw / viaComm, exact ? "" : "  BYTES DIFFER");
  const Percentiles rr = rawRoundTrip(peer, trips);
  const Percentiles cr = commRoundTrip(peer, trips);
  std::printf("round trip 1 byte x %d: raw p50 %.1f us p99 %.1f us; comm p50 %.1f us p99 %.1f us "
              "(comm/raw p50 %.2fx p99 %.2fx; goal <= 1.2x)\n",
              trips, rr.p50, rr.p99, cr.p50, cr.p99, cr.p50 / rr.p50, cr.p99 / rr.p99);
  const Percentiles wl = wakeLatency(peer, std::min(trips, 5000));
  std::printf("reader wake latency (master write -> overlapped read's event): p50 %.1f us p99 %.1f us\n", wl.p50,
              wl.p99);
  return exact ? 0 : 2;
}
