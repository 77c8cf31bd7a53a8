// Lines on tty devices: termios2 settings (any baud through BOTHER), modem ioctls, counters.
// <termios.h> is not included: its struct termios clashes with the kernel's one that termios2
// comes with, so drain and flush go through their ioctls.
#include "comm/CommLine.h"

#include <asm/termbits.h>
#include <cerrno>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace comm {
namespace {

class TtyLine final : public Line {
 public:
  TtyLine(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
  ~TtyLine() override {
    ioctl(m_fd, TIOCNXCL);
    flock(m_fd, LOCK_UN);
    ::close(m_fd);
  }
  int pollFd() const override { return m_fd; }
  ssize_t read(void* data, size_t n) override { return ::read(m_fd, data, n); }
  ssize_t write(const void* data, size_t n) override { return ::write(m_fd, data, n); }
  int inputQueued() override {
    int n = 0;
    return ioctl(m_fd, FIONREAD, &n) == 0 ? n : 0;
  }
  int outputQueued() override {
    int n = 0;
    return ioctl(m_fd, TIOCOUTQ, &n) == 0 ? n : 0;
  }
  int setSettings(const LineSettings& s) override {
    termios2 t{};
    if (ioctl(m_fd, TCGETS2, &t) != 0) return errno;
    t.c_iflag = (s.parityCheck ? INPCK : IGNPAR) | (s.xonXoffOut ? IXON : 0) | (s.xonXoffIn ? IXOFF : 0);
    t.c_oflag = 0;
    t.c_lflag = 0;
    tcflag_t size = s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
    tcflag_t parity = 0;
    switch (s.parity) {
      case 1: parity = PARENB | PARODD; break;
      case 2: parity = PARENB; break;
      case 3: parity = PARENB | PARODD | CMSPAR; break;
      case 4: parity = PARENB | CMSPAR; break;
      default: break;
    }
    t.c_cflag = CREAD | CLOCAL | BOTHER | size | parity | (s.stopBits != 0 ? CSTOPB : 0) | (s.rtsCts ? CRTSCTS : 0);
    t.c_cflag |= BOTHER << IBSHIFT;
    t.c_ispeed = t.c_ospeed = s.baud;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
    return ioctl(m_fd, TCSETS2, &t) == 0 ? 0 : errno;
  }
  int getSettings(LineSettings& s) override {
    termios2 t{};
    if (ioctl(m_fd, TCGETS2, &t) != 0) return errno;
    s.baud = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
      case CS5: s.dataBits = 5; break;
      case CS6: s.dataBits = 6; break;
      case CS7: s.dataBits = 7; break;
      default: s.dataBits = 8; break;
    }
    if (!(t.c_cflag & PARENB)) s.parity = 0;
    else if (t.c_cflag & CMSPAR) s.parity = (t.c_cflag & PARODD) ? 3 : 4;
    else s.parity = (t.c_cflag & PARODD) ? 1 : 2;
    s.stopBits = (t.c_cflag & CSTOPB) ? (s.dataBits == 5 ? 1 : 2) : 0;
    s.parityCheck = (t.c_iflag & INPCK) != 0;
    s.rtsCts = (t.c_cflag & CRTSCTS) != 0;
    s.xonXoffOut = (t.c_iflag & IXON) != 0;
    s.xonXoffIn = (t.c_iflag & IXOFF) != 0;
    s.xonChar = static_cast<char>(t.c_cc[VSTART]);
    s.xoffChar = static_cast<char>(t.c_cc[VSTOP]);
    return 0;
  }
  int getModemLines(int& bits) override { return ioctl(m_fd, TIOCMGET, &bits) == 0 ? 0 : errno; }
  int setModemLines(int set, int clear) override {
    if (set && ioctl(m_fd, TIOCMBIS, &set) != 0) return errno;
    if (clear && ioctl(m_fd, TIOCMBIC, &clear) != 0) return errno;
    return 0;
  }
  int getCounters(LineCounters& c) override {
    serial_icounter_struct k{};
    if (ioctl(m_fd, TIOCGICOUNT, &k) != 0) return errno;
    c.cts = k.cts; c.dsr = k.dsr; c.rng = k.rng; c.dcd = k.dcd;
    c.frame = k.frame; c.overrun = k.overrun; c.parity = k.parity; c.brk = k.brk; c.bufOverrun = k.buf_overrun;
    return 0;
  }
  int setBreak(bool on) override { return ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) == 0 ? 0 : errno; }
  int flush(bool input, bool output) override {
    const int which = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    return ioctl(m_fd, TCFLSH, which) == 0 ? 0 : errno;
  }
  int drain() override {
    // TCSBRK with a nonzero argument is tcdrain; the descriptor is non-blocking, which the
    // drain ignores.
    while (ioctl(m_fd, TCSBRK, 1) != 0) {
      if (errno != EINTR) return errno;
    }
    return 0;
  }
  int64_t modemPollUs() const override { return m_hasModemLines ? 5000 : 0; }
  std::string describe() const override { return m_path; }

  bool m_hasModemLines = false;

 private:
  int m_fd;
  std::string m_path;
};

std::mutex g_openerMutex;
LineOpener g_opener;

}  // namespace

int openTtyLine(const std::string& path, std::unique_ptr<Line>& line) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  if (!isatty(fd)) {
    ::close(fd);
    return ENOTTY;
  }
  // TIOCEXCL keeps other opens out (but not root's); the lock covers root and other users of
  // the same convention.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return e;
  }
  ioctl(fd, TIOCEXCL);
  auto tty = std::make_unique<TtyLine>(fd, path);
  int bits = 0;
  tty->m_hasModemLines = tty->getModemLines(bits) == 0;
  // Raw 8N1 at 9600 until the owner sets its own settings.
  LineSettings raw;
  tty->setSettings(raw);
  line = std::move(tty);
  return 0;
}

LineOpener setLineOpener(LineOpener opener) {
  std::lock_guard lock(g_openerMutex);
  LineOpener previous = std::move(g_opener);
  g_opener = std::move(opener);
  return previous;
}

// The opener in use (the tty one when none was set).
int openLine(const std::string& path, std::unique_ptr<Line>& line) {
  LineOpener opener;
  {
    std::lock_guard lock(g_openerMutex);
    opener = g_opener;
  }
  return opener ? opener(path, line) : openTtyLine(path, line);
}

}  // namespace comm
