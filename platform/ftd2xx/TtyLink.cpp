// termios tty for the converter calls: raw, exclusive, waits on poll with an eventfd to cut
// them short.
#include "ftd2xx/TtyLink.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace ftd2xx {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left to `deadline` for poll: -1 without a deadline, 0 when it passed.
int remainingMs(bool limited, Clock::time_point deadline) {
  // poll takes a negative time as no limit.
  if (!limited) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  // The cast to milliseconds cuts off the fraction, so 12.7 ms left counts as 12 and waits 13;
  // without the added one, poll would wake before the deadline. The cap keeps large DWORD
  // time-outs inside int, and transfer() simply polls again when a capped wait ends early.
  return left > 1000000 ? 1000000 : static_cast<int>(left) + 1;
}

}  // namespace

TtyLink::~TtyLink() { close(); }

// Works on a local descriptor and stores it in m_fd as the last step, so a failure at any point
// leaves the object closed, with the earlier tty already given up.
int TtyLink::open(const std::string& path) {
  close();
  // O_NONBLOCK keeps the open from waiting for a carrier and leaves the waiting in transfer() to
  // poll, where a cancel can reach it. O_NOCTTY keeps the line from becoming the process's
  // controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  if (!isatty(fd)) {
    ::close(fd);
    return ENOTTY;
  }
  // TIOCEXCL keeps other openers out but not root; the lock covers programs that take it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is saved first, since the close may overwrite it. A lock held elsewhere shows as
    // EWOULDBLOCK and is reported as EBUSY.
    const int e = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    return e;
  }
  ioctl(fd, TIOCEXCL);
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    const int e = errno;
    ::close(fd);
    return e;
  }
  cfmakeraw(&t);
  // CLOCAL makes the line ignore the carrier signal, and CREAD turns the receiver on.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
  // With VMIN and VTIME both 0 the tty does no waiting of its own: a read on an idle line returns
  // at once, and the deadline stays with transfer().
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  tcsetattr(fd, TCSANOW, &t);
  // Non-blocking, so that pollLine() cannot hang on reading the counter if another thread has
  // already emptied it.
  m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_wake < 0) {
    const int e = errno;
    ::close(fd);
    return e;
  }
  m_fd = fd;
  return 0;
}

void TtyLink::close() {
  if (m_fd >= 0) {
    // Exclusive mode belongs to the tty, not to this descriptor. If something else still holds the
    // tty open, the mode would outlive the close and keep later opens out.
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
  }
  if (m_wake >= 0) {
    ::close(m_wake);
    m_wake = -1;
  }
}

void TtyLink::cancel() {
  // The count must rise before the wake-up is written. In the other order a waiting transfer could
  // consume the wake-up, find the count unchanged and go back to waiting.
  m_cancels.fetch_add(1);
  if (m_wake >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_wake, &one, sizeof one);
  }
}

long TtyLink::readAvailable(void* buffer, std::size_t count) {
  if (m_fd < 0) return -EBADF;
  const ssize_t n = ::read(m_fd, buffer, count);
  if (n >= 0) return n;
  // Nothing there yet, or a signal, counts as zero bytes and not as a failure.
  return (errno == EAGAIN || errno == EINTR) ? 0 : -errno;
}

// One poll on the line and the wake-up; the line's revents, or -errno.
int TtyLink::pollLine(short events, int waitMs) {
  pollfd fds[2] = {{m_fd, events, 0}, {m_wake, POLLIN, 0}};
  // A signal gives 0 revents, so transfer() goes round its loop again with the time that is left.
  if (poll(fds, 2, waitMs) < 0) return errno == EINTR ? 0 : -errno;
  // Reading the eventfd sets it back to zero, however many cancels added to it. Left unread, it
  // would make every later poll return at once.
  if (fds[1].revents & POLLIN) {
    uint64_t v;
    [[maybe_unused]] ssize_t r = ::read(m_wake, &v, sizeof v);
  }
  return fds[0].revents;
}

// Tries the line first and waits only when it has nothing to give or take. The deadline covers the
// whole call, not each piece: if 3 of 5 bytes came when time runs out, the result is 3.
long TtyLink::transfer(bool reading, unsigned char* bytes, std::size_t count, DWORD timeoutMs) {
  if (m_fd < 0) return -EBADF;
  // Taken at entry, so a cancel made before this call does not end it, while one made at any time
  // after this line does.
  const uint64_t cancels = m_cancels.load();
  const bool limited = timeoutMs != 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = reading ? ::read(m_fd, bytes + done, count - done) : ::write(m_fd, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // Bytes already moved win over the error, since the caller must learn of them. A result of 0
    // is no end of file here: an idle raw line reads that way, so it goes on to the wait.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return done ? static_cast<long>(done) : -errno;
    if (m_cancels.load() != cancels) break;
    const int wait = remainingMs(limited, deadline);
    if (wait == 0) break;
    const int revents = pollLine(reading ? POLLIN : POLLOUT, wait);
    if (revents < 0) return done ? static_cast<long>(done) : revents;
    // A hung-up line (converter unplugged, pty peer gone) has nothing more to give or take.
    if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLIN)) break;
  }
  return static_cast<long>(done);
}

long TtyLink::read(void* buffer, std::size_t count, DWORD timeoutMs) {
  return transfer(true, static_cast<unsigned char*>(buffer), count, timeoutMs);
}

long TtyLink::write(const void* buffer, std::size_t count, DWORD timeoutMs) {
  // Only read from: the write path never stores into the bytes.
  return transfer(false, const_cast<unsigned char*>(static_cast<const unsigned char*>(buffer)), count, timeoutMs);
}

// Rates in the table go through termios, others such as 183 through termios2. Both paths end in
// the same read-back.
int TtyLink::setBaud(DWORD baud) {
  if (m_fd < 0) return EBADF;
  if (baud == 0) return EINVAL;
  // Standard rates by their codes (what other programs read back), any other through termios2.
  static const struct {
    DWORD baud;
    speed_t code;
  } standard[] = {{300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
                  {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
                  {230400, B230400}, {460800, B460800}, {921600, B921600}, {1000000, B1000000}, {2000000, B2000000},
                  {3000000, B3000000}};
  // Zero means that the rate is not in the table; the codes in it are all nonzero.
  speed_t code = 0;
  for (const auto& s : standard) {
    if (s.baud == baud) code = s.code;
  }
  termios t{};
  if (code && tcgetattr(m_fd, &t) == 0 && cfsetispeed(&t, code) == 0 && cfsetospeed(&t, code) == 0) {
    if (tcsetattr(m_fd, TCSANOW, &t) != 0) return errno;
  } else if (int e = setTermios2Baud(m_fd, baud)) {
    return e;
  }
  // A driver may accept the call and keep another rate, so success is reported only when the
  // line's own output rate equals the one asked for.
  DWORD back = 0;
  if (int e = termios2Baud(m_fd, back)) return e;
  return back == baud ? 0 : EINVAL;
}

int TtyLink::baud(DWORD& value) const { return m_fd < 0 ? EBADF : termios2Baud(m_fd, value); }

int TtyLink::setFraming(int wordLength, int stopBits, int parity) {
  if (m_fd < 0) return EBADF;
  // The range check also guards the table index below: length 5 takes entry 0, length 8 entry 3.
  if (wordLength < 5 || wordLength > 8 || (stopBits != 1 && stopBits != 2) || parity < 0 || parity > 4) return EINVAL;
  termios t{};
  if (tcgetattr(m_fd, &t) != 0) return errno;
  static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
  t.c_cflag = (t.c_cflag & ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR)) | sizes[wordLength - 5];
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  if (parity != 0) t.c_cflag |= PARENB;
  // CMSPAR turns odd and even into mark and space: parity 3 sets PARENB, PARODD and CMSPAR, parity
  // 4 the same without PARODD.
  if (parity == 1 || parity == 3) t.c_cflag |= PARODD;
  if (parity >= 3) t.c_cflag |= CMSPAR;
  if (tcsetattr(m_fd, TCSANOW, &t) != 0) return errno;
  int w, s, p;
  if (int e = framing(w, s, p)) return e;
  // tcsetattr succeeds when any part took: what the line did not take is a failure.
  return (w == wordLength && s == stopBits && p == parity) ? 0 : EINVAL;
}

// The inverse of setFraming, which relies on it for the read-back. PARENB is looked at first,
// because the other parity bits mean nothing without it.
int TtyLink::framing(int& wordLength, int& stopBits, int& parity) const {
  if (m_fd < 0) return EBADF;
  termios t{};
  if (tcgetattr(m_fd, &t) != 0) return errno;
  switch (t.c_cflag & CSIZE) {
    case CS5: wordLength = 5; break;
    case CS6: wordLength = 6; break;
    case CS7: wordLength = 7; break;
    default: wordLength = 8; break;
  }
  stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  if (!(t.c_cflag & PARENB)) {
    parity = 0;
  } else if (t.c_cflag & CMSPAR) {
    parity = (t.c_cflag & PARODD) ? 3 : 4;
  } else {
    parity = (t.c_cflag & PARODD) ? 1 : 2;
  }
  return 0;
}

int TtyLink::setFlow(int flow, unsigned char xon, unsigned char xoff) {
  if (m_fd < 0) return EBADF;
  if (flow < 0 || flow > 2) return EINVAL;
  termios t{};
  if (tcgetattr(m_fd, &t) != 0) return errno;
  // Both kinds of flow control are cleared first, so going from RTS/CTS to XON/XOFF does not leave
  // the two on together.
  t.c_cflag &= ~CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (flow == 1) t.c_cflag |= CRTSCTS;
  if (flow == 2) {
    t.c_iflag |= IXON | IXOFF;
    t.c_cc[VSTART] = xon;
    t.c_cc[VSTOP] = xoff;
  }
  if (tcsetattr(m_fd, TCSANOW, &t) != 0) return errno;
  return 0;
}

// Lines named in neither mask keep their state. Setting runs before clearing, so a line in both
// masks ends up cleared.
int TtyLink::setModemLines(int setMask, int clearMask) {
  if (m_fd < 0) return EBADF;
  if (setMask && ioctl(m_fd, TIOCMBIS, &setMask) != 0) return errno;
  if (clearMask && ioctl(m_fd, TIOCMBIC, &clearMask) != 0) return errno;
  return 0;
}

int TtyLink::modemLines(int& lines) const {
  if (m_fd < 0) return EBADF;
  return ioctl(m_fd, TIOCMGET, &lines) == 0 ? 0 : errno;
}

// The counts are the driver's running totals, so a caller that wants new errors has to compare two
// calls.
int TtyLink::lineCounts(LineCounts& counts) const {
  if (m_fd < 0) return EBADF;
  serial_icounter_struct c{};
  if (ioctl(m_fd, TIOCGICOUNT, &c) != 0) return errno;
  counts.frame = c.frame;
  counts.overrun = c.overrun;
  counts.parity = c.parity;
  counts.brk = c.brk;
  counts.bufferOverrun = c.buf_overrun;
  return 0;
}

int TtyLink::setBreak(bool on) {
  if (m_fd < 0) return EBADF;
  return ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) == 0 ? 0 : errno;
}

// Flushes first and then cuts the waits short, so a blocked read does not come back with the bytes
// being thrown away. With both flags false nothing is flushed, but the waits still end.
int TtyLink::purge(bool receive, bool transmit) {
  if (m_fd < 0) return EBADF;
  const int which = receive && transmit ? TCIOFLUSH : receive ? TCIFLUSH : TCOFLUSH;
  if ((receive || transmit) && tcflush(m_fd, which) != 0) return errno;
  cancel();
  return 0;
}

int TtyLink::queued(DWORD& receive, DWORD& transmit) const {
  if (m_fd < 0) return EBADF;
  int rx = 0, tx = 0;
  if (ioctl(m_fd, FIONREAD, &rx) != 0) return errno;
  // A line that cannot tell its output queue counts as having an empty one; a failing input count
  // is an error.
  if (ioctl(m_fd, TIOCOUTQ, &tx) != 0) tx = 0;
  receive = static_cast<DWORD>(rx);
  transmit = static_cast<DWORD>(tx);
  return 0;
}

int TtyLink::drain() {
  if (m_fd < 0) return EBADF;
  // This waits in the kernel and not in pollLine(), so it does not look at the wake-up descriptor.
  return tcdrain(m_fd) == 0 ? 0 : errno;
}

}  // namespace ftd2xx
