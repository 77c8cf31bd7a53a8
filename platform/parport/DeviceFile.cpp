// Device files with deadlines: a non-blocking descriptor and poll() within the clock's budget.
#include "parport/DeviceFile.h"

#include "afx/Clock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace parport {

namespace {

// Milliseconds poll() may wait for this deadline: the clock's budget, rounded up, at most 50 ms
// a slice so that virtual clocks and late deadlines are re-checked.
int pollMs(uint64_t deadlineUs) {
  const int64_t budget = afx::clock().pollBudgetUs(deadlineUs);
  // poll() takes a negative timeout as "wait without end", so a negative budget becomes one full
  // slice instead of being passed on.
  if (budget < 0) return 50;
  // Rounding up keeps a last fraction of a millisecond from becoming poll(0), which would spin
  // until the deadline: 1 us gives 1 ms, 1200 us give 2 ms.
  const int64_t ms = (budget + 999) / 1000;
  return static_cast<int>(ms > 50 ? 50 : ms);
}

uint64_t deadlineAfter(uint64_t timeoutUs) {
  const uint64_t now = afx::clock().nowUs();
  // The sum saturates, since a huge timeout would otherwise wrap round to a deadline already in
  // the past.
  return timeoutUs > UINT64_MAX - now ? UINT64_MAX : now + timeoutUs;
}

}  // namespace

DeviceFile::~DeviceFile() { close(); }

// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
DeviceFile::DeviceFile(DeviceFile&& o) noexcept
    : m_fd(std::exchange(o.m_fd, -1)), m_path(std::move(o.m_path)), m_error(std::move(o.m_error)) {}

DeviceFile& DeviceFile::operator=(DeviceFile&& o) noexcept {
  if (this != &o) {
    close();
    m_fd = std::exchange(o.m_fd, -1);
    m_path = std::move(o.m_path);
    m_error = std::move(o.m_error);
  }
  return *this;
}

int DeviceFile::open(const std::string& path, bool read) {
  // The old descriptor goes first, so a failed open leaves the object closed.
  close();
  // O_NONBLOCK is what the deadlines rest on: a device that is not ready yields EAGAIN and control
  // returns to the loops in write() and read().
  const int fd = ::open(path.c_str(), (read ? O_RDWR : O_WRONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    m_error = "open " + path + ": " + std::strerror(errno);
    return 0;
  }
  m_fd = fd;
  m_path = path;
  m_error.clear();
  return 1;
}

void DeviceFile::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

long DeviceFile::write(const void* data, size_t size, uint64_t timeoutUs) {
  if (m_fd < 0) {
    m_error = "device not open";
    return -1;
  }
  const uint64_t deadline = deadlineAfter(timeoutUs);
  const auto* p = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < size) {
    // The write is tried before the clock is read, so even a timeout of 0 hands over what the
    // device takes at once.
    const ssize_t n = ::write(m_fd, p + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      m_error = "write " + m_path + ": " + std::strerror(errno);
      // Bytes already taken outweigh the error: after 300 of 1000 the result is 300 with
      // lastError() set, and -1 means that nothing was written.
      return done > 0 ? static_cast<long>(done) : -1;
    }
    if (afx::clock().nowUs() >= deadline) {
      m_error = "write " + m_path + ": the device took no data before the deadline";
      break;
    }
    pollfd pfd{m_fd, POLLOUT, 0};
    const int r = ::poll(&pfd, 1, pollMs(deadline));
    // A slice that ran out or a signal is no failure; the loop tries the write again and then
    // checks the clock.
    if (r < 0 && errno != EINTR) {
      m_error = "poll " + m_path + ": " + std::strerror(errno);
      return done > 0 ? static_cast<long>(done) : -1;
    }
    if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL))) {
      m_error = "write " + m_path + ": device error";
      return done > 0 ? static_cast<long>(done) : -1;
    }
  }
  return static_cast<long>(done);
}

long DeviceFile::read(void* data, size_t size, uint64_t timeoutUs) {
  if (m_fd < 0) {
    m_error = "device not open";
    return -1;
  }
  const uint64_t deadline = deadlineAfter(timeoutUs);
  for (;;) {
    const ssize_t n = ::read(m_fd, data, size);
    // The first data ends the wait, even if it is less than size. End of file also gives 0, the
    // same result as a timeout.
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      m_error = "read " + m_path + ": " + std::strerror(errno);
      return -1;
    }
    if (afx::clock().nowUs() >= deadline) return 0;
    pollfd pfd{m_fd, POLLIN, 0};
    const int r = ::poll(&pfd, 1, pollMs(deadline));
    // The returned events are not examined, because the next read() reports a device error itself.
    if (r < 0 && errno != EINTR) {
      m_error = "poll " + m_path + ": " + std::strerror(errno);
      return -1;
    }
  }
}

int DeviceFile::flush() {
  if (m_fd < 0) return 0;
  // Character devices and FIFOs have no file data to sync; fsync's EINVAL there is no failure.
  if (::fsync(m_fd) == 0 || errno == EINVAL || errno == EROFS) return 1;
  m_error = "flush " + m_path + ": " + std::strerror(errno);
  return 0;
}

long writeFileWithDeadline(const std::string& path, const void* data, size_t size, uint64_t timeoutUs,
                           std::string* error) {
  DeviceFile f;
  if (!f.open(path, false)) {
    if (error) *error = f.lastError();
    return -1;
  }
  const long n = f.write(data, size, timeoutUs);
  // A short count covers both -1 and a passed deadline; on full success the caller's string stays
  // untouched.
  if (error && n != static_cast<long>(size)) *error = f.lastError();
  return n;
}

}  // namespace parport
