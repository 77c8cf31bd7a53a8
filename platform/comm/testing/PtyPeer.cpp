// The pty peer, the two-port relay and the settings folder of the serial-port tests.
#include "comm/testing/PtyPeer.h"

#include "afx/ProfileSettings.h"
#include "comm/ComAlias.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace comm::testing {
namespace {

std::mutex g_settingsMutex;
int g_settingsUsers = 0;
std::string g_settingsFolder;

bool openRawPty(int& master, int& slave, std::string& path) {
  char name[256] = {};
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
  for (int fd : {master, slave}) {
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetspeed(&t, B9600);
    tcsetattr(fd, TCSANOW, &t);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  path = name;
  return true;
}

std::u16string comNameOf(int n) {
  const std::string s = "\\\\.\\COM" + std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

bool writeAll(int fd, const char* p, size_t n, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k > 0) {
      p += k;
      n -= static_cast<size_t>(k);
      continue;
    }
    if (k < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= until) return false;
    pollfd f{fd, POLLOUT, 0};
    poll(&f, 1, 10);
  }
  return true;
}

}  // namespace

TempSettings::TempSettings() {
  std::lock_guard lock(g_settingsMutex);
  if (g_settingsUsers++ == 0) {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/comm-settings-XXXXXX";
    if (mkdtemp(tmpl.data())) g_settingsFolder = tmpl;
    afx::profile::setFile(g_settingsFolder + "/settings.ini");
  }
  m_folder = g_settingsFolder;
}

TempSettings::~TempSettings() {
  std::lock_guard lock(g_settingsMutex);
  if (--g_settingsUsers == 0) {
    afx::profile::setFile("");
    std::error_code ec;
    std::filesystem::remove_all(g_settingsFolder, ec);
    g_settingsFolder.clear();
  }
}

PtyPeer::PtyPeer(int comNumber, bool ownSettings)
    : m_settings(ownSettings ? std::make_unique<TempSettings>() : nullptr), m_comNumber(comNumber) {
  if (!openRawPty(m_master, m_slaveKeep, m_slavePath)) {
    m_master = m_slaveKeep = -1;
    return;
  }
  comm::setComAlias(comNumber, m_slavePath);
}

PtyPeer::~PtyPeer() {
  comm::removeComAlias(m_comNumber);
  if (m_master >= 0) ::close(m_master);
  if (m_slaveKeep >= 0) ::close(m_slaveKeep);
}

std::u16string PtyPeer::comName() const { return comNameOf(m_comNumber); }

bool PtyPeer::send(const void* data, size_t n) {
  return m_master >= 0 && writeAll(m_master, static_cast<const char*>(data), n, 5000);
}

std::string PtyPeer::receive(size_t n, int timeoutMs) {
  std::string out;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[4096];
  while (out.size() < n && m_master >= 0) {
    const ssize_t k = ::read(m_master, buf, std::min(sizeof buf, n - out.size()));
    if (k > 0) {
      out.append(buf, static_cast<size_t>(k));
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd f{m_master, POLLIN, 0};
    poll(&f, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
  }
  return out;
}

void PtyPeer::hangUp() {
  if (m_master >= 0) ::close(m_master);
  m_master = -1;
}

struct PtyRelay::Impl {
  std::unique_ptr<TempSettings> settings;
  int comA, comB;
  int master[2] = {-1, -1};
  int slave[2] = {-1, -1};
  std::string path[2];
  int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::atomic<uint64_t> carried{0};
  std::thread thread;
  bool ok = false;

  // Copies what one master gives to the other, keeping what the other cannot take yet.
  void run() {
    std::string pending[2];  // bytes waiting for master[i]
    char buf[4096];
    for (;;) {
      pollfd f[3] = {{stopFd, POLLIN, 0}, {master[0], POLLIN, 0}, {master[1], POLLIN, 0}};
      for (int i = 0; i < 2; ++i) {
        if (!pending[i].empty()) f[1 + i].events |= POLLOUT;
        if (!pending[1 - i].empty()) f[1 + i].events &= ~POLLIN;  // back-pressure
      }
      poll(f, 3, -1);
      if (f[0].revents) return;
      for (int i = 0; i < 2; ++i) {
        if (f[1 + i].revents & POLLIN) {
          const ssize_t k = ::read(master[i], buf, sizeof buf);
          if (k > 0) pending[1 - i].append(buf, static_cast<size_t>(k));
        }
      }
      for (int i = 0; i < 2; ++i) {
        if (pending[i].empty()) continue;
        const ssize_t k = ::write(master[i], pending[i].data(), pending[i].size());
        if (k > 0) {
          pending[i].erase(0, static_cast<size_t>(k));
          carried += static_cast<uint64_t>(k);
        }
      }
    }
  }
};

PtyRelay::PtyRelay(int comA, int comB, bool ownSettings) : m(std::make_unique<Impl>()) {
  if (ownSettings) m->settings = std::make_unique<TempSettings>();
  m->comA = comA;
  m->comB = comB;
  m->ok = openRawPty(m->master[0], m->slave[0], m->path[0]) && openRawPty(m->master[1], m->slave[1], m->path[1]);
  if (!m->ok) return;
  comm::setComAlias(comA, m->path[0]);
  comm::setComAlias(comB, m->path[1]);
  m->thread = std::thread([this] { m->run(); });
}

PtyRelay::~PtyRelay() {
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t r = ::write(m->stopFd, &one, sizeof one);
  if (m->thread.joinable()) m->thread.join();
  comm::removeComAlias(m->comA);
  comm::removeComAlias(m->comB);
  for (int fd : {m->master[0], m->master[1], m->slave[0], m->slave[1], m->stopFd})
    if (fd >= 0) ::close(fd);
}

bool PtyRelay::ok() const { return m->ok; }
std::u16string PtyRelay::comNameA() const { return comNameOf(m->comA); }
std::u16string PtyRelay::comNameB() const { return comNameOf(m->comB); }
uint64_t PtyRelay::carried() const { return m->carried.load(); }

}  // namespace comm::testing
