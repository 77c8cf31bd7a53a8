// The tty under an open converter: raw line settings, reads and writes with deadlines that
// other threads can cut short (purge, close), modem lines and line errors. Used only inside
// this library; once the comm layer's port carries these calls it takes their place.
#pragma once

#include "afx/Types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ftd2xx {

struct LineCounts {
  int frame = 0, overrun = 0, parity = 0, brk = 0, bufferOverrun = 0;
};

class TtyLink {
 public:
  TtyLink() = default;
  ~TtyLink();
  TtyLink(const TtyLink&) = delete;
  TtyLink& operator=(const TtyLink&) = delete;

  // Opens a tty exclusively (TIOCEXCL and flock), raw, 9600 8N1; 0 or errno (EBUSY when held,
  // ENOTTY when the path is not a tty).
  int open(const std::string& path);
  void close();
  bool isOpen() const { return m_fd >= 0; }

  // Reads until `count` bytes came or `timeoutMs` passed (0: no time limit); a cancel ends
  // the wait early. The bytes read; -errno on a failure before any byte.
  long read(void* buffer, std::size_t count, DWORD timeoutMs);
  // Reads what is there now, at most `count` bytes.
  long readAvailable(void* buffer, std::size_t count);
  long write(const void* buffer, std::size_t count, DWORD timeoutMs);
  // Wakes every wait now in progress (they return what they have); later waits run again.
  void cancel();

  int setBaud(DWORD baud);
  int baud(DWORD& baud) const;
  // Word length 5-8, stop bits 1 or 2, parity 0 none, 1 odd, 2 even, 3 mark, 4 space. The
  // settings are read back: a line that does not take them gives EINVAL.
  int setFraming(int wordLength, int stopBits, int parity);
  int framing(int& wordLength, int& stopBits, int& parity) const;
  // Flow: 0 none, 1 RTS/CTS, 2 XON/XOFF with these characters.
  int setFlow(int flow, unsigned char xon, unsigned char xoff);
  int setModemLines(int setMask, int clearMask);  // TIOCM_DTR, TIOCM_RTS
  int modemLines(int& lines) const;               // TIOCM_* bits
  int lineCounts(LineCounts& counts) const;
  int setBreak(bool on);
  int purge(bool receive, bool transmit);
  int queued(DWORD& receive, DWORD& transmit) const;
  int drain();

 private:
  int pollLine(short events, int waitMs);
  long transfer(bool reading, unsigned char* bytes, std::size_t count, DWORD timeoutMs);

  int m_fd = -1;
  int m_wake = -1;  // eventfd
  std::atomic<uint64_t> m_cancels{0};
};

// Any baud rate through termios2 (BOTHER); 0 or errno.
int setTermios2Baud(int fd, DWORD baud);
int termios2Baud(int fd, DWORD& baud);

}  // namespace ftd2xx
