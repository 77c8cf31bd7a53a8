// What a COM handle does to the device under it: a tty (termios, modem ioctls) in the program,
// or a fake line in tests that shows what a pty cannot (parity, data bits, modem lines, breaks,
// line errors).
#pragma once

#include "afx/Types.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace comm {

// The settings a line carries, in DCB terms.
struct LineSettings {
  DWORD baud = 9600;
  BYTE dataBits = 8;       // 5 ... 8
  BYTE parity = 0;         // NOPARITY ... SPACEPARITY
  BYTE stopBits = 0;       // ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS
  bool parityCheck = false;  // received parity errors are detected (INPCK)
  bool rtsCts = false;     // hardware flow control
  bool xonXoffOut = false;
  bool xonXoffIn = false;
  char xonChar = 0x11;
  char xoffChar = 0x13;
  bool operator==(const LineSettings&) const = default;
};

// Modem-line bits of a line (TIOCM_* values of Linux).
enum : int {
  kLineDtr = 0x002, kLineRts = 0x004, kLineCts = 0x020, kLineDcd = 0x040, kLineRing = 0x080, kLineDsr = 0x100,
};

// Counters of line conditions since the line was opened (TIOCGICOUNT).
struct LineCounters {
  int cts = 0, dsr = 0, rng = 0, dcd = 0;
  int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
  bool operator==(const LineCounters&) const = default;
};

class Line {
 public:
  virtual ~Line() = default;
  // A descriptor that poll() reports readable when input is there (and writable for output).
  virtual int pollFd() const = 0;
  // Non-blocking; -1 with errno (EAGAIN when nothing is there).
  virtual ssize_t read(void* data, size_t n) = 0;
  virtual ssize_t write(const void* data, size_t n) = 0;
  // Bytes waiting in the device's input and output queues.
  virtual int inputQueued() = 0;
  virtual int outputQueued() = 0;
  // Applies settings; returns 0 or an errno. The caller reads them back to see what holds.
  virtual int setSettings(const LineSettings& s) = 0;
  virtual int getSettings(LineSettings& s) = 0;
  // 0 or an errno; ENOTTY when the line has no modem lines (a pty).
  virtual int getModemLines(int& bits) = 0;
  virtual int setModemLines(int set, int clear) = 0;
  virtual int getCounters(LineCounters& c) = 0;
  virtual int setBreak(bool on) = 0;
  // tcflush: input, output or both.
  virtual int flush(bool input, bool output) = 0;
  // tcdrain.
  virtual int drain() = 0;
  // How often modem lines and counters must be polled (microseconds); 0 when the line signals
  // changes by making pollFd() readable (a fake line) or has no modem lines.
  virtual int64_t modemPollUs() const = 0;
  // What the line is (the device path) for reports.
  virtual std::string describe() const = 0;
};

// Opens a device path as a line: 0 and the line, or an errno (ENOENT, EACCES, EBUSY, ENOTTY).
using LineOpener = std::function<int(const std::string& path, std::unique_ptr<Line>& line)>;
// Puts another opener in place of the tty one (tests: fake lines under device paths); an empty
// function restores the tty opener. Returns the previous opener.
LineOpener setLineOpener(LineOpener opener);
// The tty opener: O_NOCTTY|O_NONBLOCK, isatty, TIOCEXCL and flock(LOCK_EX|LOCK_NB), raw mode.
int openTtyLine(const std::string& path, std::unique_ptr<Line>& line);

}  // namespace comm
