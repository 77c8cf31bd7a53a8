// Fake /proc + /dev tree for port discovery, and the FIFO printer reader.
#include "parport/testing/FakeParportTree.h"

#include "afx/Clock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace parport::testing {

namespace fs = std::filesystem;

namespace {
// Creates the parent folders first, so callers can name a file in a port folder that does not
// exist yet. An existing file is replaced.
void writeText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

FakeParportTree::FakeParportTree() {
  // mkdtemp overwrites the six X in place, which is why it gets the string's own buffer and the
  // name is read back afterwards.
  std::string base = fs::temp_directory_path().string() + "/parport-tree-XXXXXX";
  if (!::mkdtemp(base.data())) throw std::runtime_error("mkdtemp failed");
  m_root = base;
  fs::create_directories(procRoot() + "/sys/dev/parport");
  // mkfifo creates no parent folders, so addPrinterFifo() relies on this one being there.
  fs::create_directories(devRoot() + "/usb");
  m_roots.proc = procRoot();
  m_roots.dev = devRoot();
  // Discovery is handed a pointer to the member, so the roots must be taken back before this
  // object goes away.
  setRoots(&m_roots);
}

FakeParportTree::~FakeParportTree() {
  setRoots(nullptr);
  // The error_code overload keeps a failed clean-up from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(m_root, ec);
}

void FakeParportTree::addPort(int index, uint16_t base, uint16_t high, const std::string& modes, bool withNode) {
  char text[64];
  // Both addresses are written in decimal: 0x378 and 0x778 become "888", a tab and "1912".
  std::snprintf(text, sizeof text, "%u\t%u\n", base, high);
  const std::string dir = procRoot() + "/sys/dev/parport/parport" + std::to_string(index);
  writeText(dir + "/base-addr", text);
  writeText(dir + "/modes", modes + "\n");
  if (withNode) writeText(devRoot() + "/parport" + std::to_string(index), "");
}

void FakeParportTree::setBaseAddrText(int index, const std::string& text) {
  writeText(procRoot() + "/sys/dev/parport/parport" + std::to_string(index) + "/base-addr", text);
}

std::string FakeParportTree::printerPath(int index) const { return devRoot() + "/usb/lp" + std::to_string(index); }

std::string FakeParportTree::addPrinterFifo(int index) {
  const std::string p = printerPath(index);
  // A FIFO that already exists is accepted, so a second call for the same index just returns its
  // path.
  if (::mkfifo(p.c_str(), 0600) != 0 && errno != EEXIST) throw std::runtime_error("mkfifo failed");
  return p;
}

std::string FakeParportTree::addPrinterFile(int index) {
  const std::string p = printerPath(index);
  writeText(p, "");
  return p;
}

FifoPrinter::FifoPrinter(const std::string& fifoPath) : m_path(fifoPath) {
  // With O_NONBLOCK, opening for reading returns at once even though no writer is there yet.
  m_fd = ::open(fifoPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (m_fd < 0) throw std::runtime_error("cannot open FIFO " + fifoPath);
  if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2 failed");
  m_thread = std::thread([this] { run(); });
}

FifoPrinter::~FifoPrinter() {
  // The flag is set before the wake byte, so the thread sees it once poll returns. The descriptors
  // are closed only after the join because run() still uses them.
  m_stop = true;
  const char b = 1;
  (void)!::write(m_wake[1], &b, 1);
  m_thread.join();
  ::close(m_fd);
  ::close(m_wake[0]);
  ::close(m_wake[1]);
}

void FifoPrinter::run() {
  unsigned char buf[4096];
  while (!m_stop) {
    // While paused the FIFO is polled with no events: data stays in the pipe, and only the wake
    // pipe or the time slice ends the wait.
    pollfd pfd[2] = {{m_wake[0], POLLIN, 0}, {m_fd, static_cast<short>(m_paused ? 0 : POLLIN), 0}};
    // While no writer holds the FIFO it reports hang-up at once; the short slice keeps that
    // from spinning.
    const int r = ::poll(pfd, 2, m_paused ? 20 : 5);
    if (r < 0 && errno != EINTR) break;
    if (pfd[0].revents & POLLIN) {
      char c[16];
      while (::read(m_wake[0], c, sizeof c) > 0) {
      }
      // Going round again re-reads both flags, since the byte may mean stop or resume.
      continue;
    }
    if (m_paused) continue;
    if (pfd[1].revents & POLLIN) {
      const ssize_t n = ::read(m_fd, buf, sizeof buf);
      if (n > 0) {
        // One time is taken per read, so bytes that arrive in one chunk share the same tUs.
        const uint64_t t = afx::clock().nowUs();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (ssize_t i = 0; i < n; ++i) m_bytes.push_back({t, buf[i]});
      }
    } else if (pfd[1].revents & POLLHUP) {
      ::usleep(2000);
    }
  }
}

std::vector<uint8_t> FifoPrinter::bytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<uint8_t> out;
  for (const Byte& b : m_bytes) out.push_back(b.value);
  return out;
}

std::vector<FifoPrinter::Byte> FifoPrinter::timedBytes() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bytes;
}

bool FifoPrinter::waitForBytes(size_t n, int timeoutMs) const {
  // Uses steady_clock rather than afx::clock(), so the wait also ends when a test has installed a
  // virtual clock.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_bytes.size() >= n) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look after the deadline; with a timeout of 0 this is the only check made.
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bytes.size() >= n;
}

void FifoPrinter::pause() { m_paused = true; }

void FifoPrinter::resume() {
  // The flag is cleared before the wake byte is sent, so the woken loop polls the FIFO for data
  // again.
  m_paused = false;
  const char b = 1;
  (void)!::write(m_wake[1], &b, 1);
}

}  // namespace parport::testing
