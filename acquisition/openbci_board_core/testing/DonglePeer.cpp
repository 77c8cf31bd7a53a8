/*
 * Plays a board and its radio dongle on the master side of a pty. One thread owned by the object
 * does all the serving: it reads bytes, logs them, feeds them to a small parser and, between
 * reads, sends the packets that are due. Radio codes are answered in the parser itself, while
 * other bytes become board commands that are obeyed only while the two radio channels agree.
 * Replies and packets leave from that same thread, so they cannot interleave. Callers see the log
 * and the settings texts through a mutex, and the flags and counters through atomics.
 */
#include "acquisition/openbci_board_core/testing/DonglePeer.h"

#include "afx/Clock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace openbci::testing {

namespace {

constexpr uint64_t kPacketPeriodUs = 4000;  // 250 packets per second
// Longest wait in one poll, so that the thread notices a stop request, a release or a moved
// virtual clock within a few milliseconds of real time.
constexpr int kSliceMs = 5;

std::string format(const char* fmt, int value) {
  char text[128];
  std::snprintf(text, sizeof text, fmt, value);
  return text;
}

}  // namespace

DonglePeer::DonglePeer(int masterFd, Options options)
    : m_fd(masterFd),
      m_opt(std::move(options)),
      m_boardChannel(m_opt.boardChannel),
      m_dongleChannel(m_opt.dongleChannel),
      m_pollTime(m_opt.pollTime) {
  // These flags are set before the thread starts, because run() reads them from its first pass.
  m_channels16 = m_opt.daisy;
  m_held = m_opt.holdAtStart;
  m_thread = std::thread([this] { run(); });
}

DonglePeer::~DonglePeer() {
  // The flag ends run() and also a writeAll() that is waiting for room. Joining here keeps the
  // thread from using members that are being destroyed. The descriptor is left open for its owner.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

int32_t DonglePeer::sampleCount(uint64_t sample, int channel) {
  // Spans the whole 24-bit range, negative values included, differently per channel.
  const uint32_t u = static_cast<uint32_t>(sample * 2654435761u + uint64_t(channel) * 40503u * 977u) & 0xFFFFFF;
  // Moving bit 23 up to the sign bit and back extends the sign. For sample 0, channel 1 gives
  // 6016999, while channel 2 gives 12033998, which is above 8388607 and so becomes -4743218.
  return int32_t(u << 8) >> 8;
}

int16_t DonglePeer::auxWord(uint64_t packet, int a) {
  // Never 0 for X on most packets; every tenth packet has X = 0 (no new accelerometer reading).
  if (a == 0) return packet % 10 == 9 ? 0 : int16_t(1 + packet % 1000);
  // Packet 12, for example, carries the words 13, -12 and 261.
  return a == 1 ? int16_t(-int(packet % 500)) : int16_t(256 + packet % 7);
}

std::string DonglePeer::identification(bool daisy) {
  std::string text = "OpenBCI V3 8-16 channel\nOn Board ADS1299 Device ID: 0x3E\n";
  if (daisy) text += "On Daisy ADS1299 Device ID: 0x3E\n";
  text += "LIS3DH Device ID: 0x33\nFirmware: v3.1.2\n$$$";
  return text;
}

std::string DonglePeer::written() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_log;
}

// Uses real time even under a virtual clock, and looks once before testing the deadline. Bytes are
// logged before they are acted on, so a true result does not mean that the command has taken
// effect yet.
bool DonglePeer::waitWritten(const std::string& text, int ms) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (true) {
    if (written().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void DonglePeer::clearWritten() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_log.clear();
}

std::vector<std::string> DonglePeer::settingsTexts() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_settings;
}

bool DonglePeer::reachable() const { return m_opt.boardOn && m_boardChannel.load() == m_dongleChannel.load(); }

void DonglePeer::run() {
  uint8_t buf[256];
  while (!m_stop) {
    int timeoutMs = kSliceMs;
    // An unpaced stream must not wait for input, so poll only looks for commands between bursts.
    if (m_streaming && !m_held && !m_opt.paced) timeoutMs = 0;
    pollfd p{m_fd, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r > 0 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(m_fd, buf, sizeof buf);
      if (n > 0) {
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_log.append(reinterpret_cast<const char*>(buf), size_t(n));
        }
        for (ssize_t i = 0; i < n; ++i) onByte(buf[i]);
      }
    } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
      // No port has the slave open: wait for one.
      std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    }
    if (m_streaming && m_held) {
      m_streamStartUs = afx::clock().nowUs();  // the packets are timed from the release
    } else if (m_streaming) {
      if (m_opt.paced) {
        sendDuePackets();
      } else {
        // A burst is limited to 16 packets so that a command such as 's' is read between bursts.
        for (int k = 0; k < 16 && m_streaming && !m_stop; ++k) sendPacket(m_packetIndex.load());
      }
    }
  }
}

void DonglePeer::sendDuePackets() {
  const uint64_t now = afx::clock().nowUs();
  while (m_streaming && !m_stop) {
    const uint64_t index = m_packetIndex.load();
    // Packet n is due n + 1 periods after the start. At 40 ms index 9 is exactly due and goes out,
    // while index 10 waits for 44 ms. After a jump of the clock, one call sends all the overdue
    // packets.
    if (m_streamStartUs + (index + 1) * kPacketPeriodUs > now) break;
    sendPacket(index);
  }
}

void DonglePeer::sendPacket(uint64_t index) {
  // The limit is compared with the index, so dropped packets count towards it.
  if (m_opt.maxPackets && index >= m_opt.maxPackets) {
    m_streaming = false;
    return;
  }
  // Advancing before the drop test lets a dropped packet use up its number and its time slot,
  // which the receiver sees as a gap in the sample numbers.
  m_packetIndex = index + 1;
  if (m_opt.dropPackets.count(index)) return;
  uint8_t p[33];
  p[0] = 0xA0;
  p[1] = static_cast<uint8_t>(index);
  const bool sixteen = m_channels16.load();
  const uint64_t sample = sixteen ? index / 2 : index;
  // With 16 channels, packets 6 and 7 both carry sample 3: packet 6 holds channels 8..15 and
  // packet 7 holds channels 0..7.
  const int firstChannel = sixteen && (index % 2 == 0) ? 8 : 0;
  for (int c = 0; c < 8; ++c) {
    const uint32_t u = static_cast<uint32_t>(sampleCount(sample, firstChannel + c)) & 0xFFFFFF;
    p[2 + 3 * c] = uint8_t(u >> 16);
    p[3 + 3 * c] = uint8_t(u >> 8);
    p[4 + 3 * c] = uint8_t(u);
  }
  for (int a = 0; a < 3; ++a) {
    const uint16_t w = m_opt.footer <= 0xC1 ? uint16_t(auxWord(index, a)) : uint16_t(0x1234);
    p[26 + 2 * a] = uint8_t(w >> 8);
    p[27 + 2 * a] = uint8_t(w);
  }
  p[32] = m_opt.footer;
  writeAll(p, sizeof p);
  // With garbageEvery at 17, junk follows packets 16, 33 and so on, but not a dropped one, which
  // returned above. The modulo keeps junk bytes below the start byte 0xA0.
  if (m_opt.garbageEvery > 0 && index % uint64_t(m_opt.garbageEvery) == uint64_t(m_opt.garbageEvery - 1)) {
    std::vector<uint8_t> junk(size_t(m_opt.garbageBytes));
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = uint8_t((index * 31 + i * 7) % 0xA0);
    writeAll(junk.data(), junk.size());
  }
  ++m_packetsSent;
}

void DonglePeer::writeAll(const uint8_t* data, size_t n) {
  const size_t piece = m_opt.writePiece ? m_opt.writePiece : n;
  size_t done = 0;
  while (done < n && !m_stop) {
    const ssize_t w = ::write(m_fd, data + done, std::min(piece, n - done));
    if (w > 0) {
      done += size_t(w);
      continue;
    }
    // A full buffer or an interrupting signal leads to a wait for room and another try; other
    // errors abandon the rest of the data.
    if (w < 0 && errno != EAGAIN && errno != EINTR) return;
    pollfd p{m_fd, POLLOUT, 0};
    ::poll(&p, 1, kSliceMs);
  }
}

void DonglePeer::reply(const std::string& text) { writeAll(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }

// A pending radio command comes first, so a value byte equal to 0xF0 or 'x' is still taken as a
// value.
void DonglePeer::onByte(uint8_t b) {
  if (m_radioState == 1) {
    m_radioCode = b;
    // These three codes need a value byte, so their work is put off until it arrives.
    if (b == 0x01 || b == 0x02 || b == 0x04) {
      m_radioState = 2;
      return;
    }
    m_radioState = 0;
    switch (b) {
      case 0x00:
        reply(reachable() ? format("Success: Host and Device on Channel Number %d$$$", m_dongleChannel.load())
                          : format("Failure: Host on Channel Number %d$$$", m_dongleChannel.load()));
        break;
      case 0x03:
        reply(reachable() ? format("Success: Poll time: %d$$$", m_pollTime.load()) : kFailureText);
        break;
      case 0x07: reply(reachable() ? "Success: System is Up$$$" : kFailureText); break;
      case 0x3C: reply("Success: Time stamping ON$$$"); break;
      case 0x3E: reply("Success: Time stamping OFF$$$"); break;
      default: break;  // 0x05, 0x06, 0x0A: the host rate changes, no answer
    }
    return;
  }
  if (m_radioState == 2) {
    m_radioState = 0;
    switch (m_radioCode) {
      case 0x01:
        if (reachable()) {
          m_boardChannel = b;
          m_dongleChannel = b;
          reply(format("Success: Channel set to %d$$$", b));
        } else {
          reply(kFailureText);
        }
        break;
      case 0x02:
        // Only the dongle moves and no contact with the board is needed, so this can bring an
        // off-channel board back into reach, or lose one.
        m_dongleChannel = b;
        reply(format("Success: Host override - Channel number: %d$$$", b));
        break;
      case 0x04:
        if (reachable()) {
          m_pollTime = b;
          reply(format("New poll-time status: %d\nSuccess: System is Up$$$", b));
        } else {
          reply(kFailureText);
        }
        break;
      default: break;
    }
    return;
  }
  if (!m_text.empty()) {
    m_text.push_back(char(b));
    const char first = m_text[0];
    // Lengths include the first character: 9 for "xW060110X", 5 for "z110Z", 2 for "~~" or "//".
    // The length alone ends a command; until then even 0xF0 is collected as text.
    const size_t full = first == 'x' ? 9 : first == 'z' ? 5 : 2;
    if (m_text.size() == full) {
      const std::string command = m_text;
      m_text.clear();
      onBoardCommand(command);
    }
    return;
  }
  if (b == 0xF0) {
    m_radioState = 1;
    return;
  }
  if (b == 'x' || b == 'z' || b == '~' || b == '/') {
    m_text.assign(1, char(b));
    return;
  }
  onBoardCommand(std::string(1, char(b)));
}

void DonglePeer::onBoardCommand(const std::string& command) {
  if (!reachable()) {
    reply(kFailureText);
    return;
  }
  const char c = command[0];
  if (c == 'x' || c == 'z') {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_settings.push_back(command);
    }
    // During streaming the text is recorded but not answered, since a reply would land among the
    // packets.
    if (!m_streaming) reply(c == 'x' ? "Success: Channel set$$$" : "Success: Lead off set$$$");
    return;
  }
  switch (c) {
    case 'b':
      // A second 'b' during a stream does not restart the numbering. m_streaming is set last, so a
      // caller that sees it true finds the index already reset.
      if (!m_streaming) {
        m_packetIndex = 0;
        m_streamStartUs = afx::clock().nowUs();
        m_streaming = true;
      }
      break;
    case 's': m_streaming = false; break;
    case 'v':
      m_streaming = false;
      // Identification also brings back a fitted Daisy that 'c' had detached.
      m_channels16 = m_opt.daisy;
      reply(identification(m_opt.daisy));
      break;
    case 'c':
      m_channels16 = false;
      if (!m_streaming) reply("daisy removed$$$");
      break;
    case 'C':
      if (m_opt.daisy) m_channels16 = true;
      if (!m_streaming) reply(m_opt.daisy ? "16$$$" : "no daisy to attach!8$$$");
      break;
    case 'd':
      if (!m_streaming) reply("updating channel settings to default$$$");
      break;
    case 'D':
      if (!m_streaming) reply("060110$$$");
      break;
    case '?':
      if (!m_streaming) reply("Board ADS Registers\nADS_ID, 00, 3E, 0, 0, 1, 1, 1, 1, 1, 0\n$$$");
      break;
    case 'V':
      if (!m_streaming) reply("v3.1.2$$$");
      break;
    case '~':
      if (!m_streaming) reply(command == "~~" ? "Sample rate is 250Hz$$$" : "Success: Sample rate is set$$$");
      break;
    case '/':
      if (!m_streaming) reply(command == "//" ? "Board mode is default$$$" : "Success: board mode set$$$");
      break;
    default: break;  // channel on/off, test signals, SD card: no answer
  }
}

}  // namespace openbci::testing
