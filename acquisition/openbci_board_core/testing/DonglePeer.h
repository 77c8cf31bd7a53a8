// A board behind its radio dongle, played on the master side of a pty (a PtyPeer's, or a fake
// FTDI converter's from FtTestTree.h), for the tests of the board drivers. It answers the
// dongle's radio commands (0xF0 codes) and, while the board is on the dongle's radio channel,
// the board's commands; off channel every board command gets the dongle's failure text. It
// streams 33-byte packets at 250 per second on the process clock (afx::clock(), so virtual
// time in tests), or unpaced, and logs every byte written to it.
//
// The samples are known: channel c (0-based, 0..15) of sample s holds sampleCount(s, c); with
// the Daisy module on, sample s is sent as the even packet 2s (channels 9..16) and then the odd
// packet 2s + 1 (channels 1..8), packet numbers mod 256.
//
// Behind a fake FTDI converter (see tests/DonglePeerTreeTest.cpp):
//   devenum::testing::FakeUsbSerial d = converter("ttyUSB0", "2", "DQ0081");
//   d.productId = 0x6015;
//   openbci::testing::DonglePeer peer(master(addConverter(d)), {});
// The converter's master is non-blocking and its slave closed until a port opens it; the peer
// copes with both.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace openbci::testing {

class DonglePeer {
 public:
  struct Options {
    int boardChannel = 7;    // radio channel the board listens on
    int dongleChannel = 7;   // radio channel the dongle starts on
    bool daisy = false;      // Daisy module fitted
    bool boardOn = true;     // false: the board never answers
    int pollTime = 80;
    bool paced = true;       // 250 packets per second on afx::clock(); false: as fast as written
    size_t writePiece = 0;   // bytes per write of a packet (0: whole packets)
    uint8_t footer = 0xC0;   // C0 accelerometer, C1 analog, C2..C6 no auxiliary data
    // Every garbageEvery-th packet is followed by garbageBytes bytes that hold no 0xA0 (0: none).
    int garbageEvery = 0;
    int garbageBytes = 5;
    std::set<uint64_t> dropPackets;  // packet indexes (from 0 at 'b') that are never sent
    uint64_t maxPackets = 0;         // stop streaming after this many packets (0: no end)
    bool holdAtStart = false;        // no packet is sent until releaseStream()
  };

  // Serves the pty master `masterFd` (not owned) from a thread of its own until destroyed.
  DonglePeer(int masterFd, Options options);
  ~DonglePeer();
  DonglePeer(const DonglePeer&) = delete;
  DonglePeer& operator=(const DonglePeer&) = delete;

  // The known signal: the 24-bit count of channel c of sample s, and auxiliary word a.
  static int32_t sampleCount(uint64_t sample, int channel);
  static int16_t auxWord(uint64_t packet, int a);
  // The identification text of the board ('v').
  static std::string identification(bool daisy);
  static constexpr const char* kFailureText = "Failure: Communications timeout - Device failed to poll Host$$$";

  // Every byte written to the dongle so far, in order.
  std::string written() const;
  // Waits (real time, up to ms) until what was written contains `text`.
  bool waitWritten(const std::string& text, int ms = 5000) const;
  void clearWritten();

  // Lets a peer held (holdAtStart) send its packets, timed from now or from a later 'b'.
  void releaseStream() { m_held = false; }
  bool streaming() const { return m_streaming.load(); }
  uint64_t packetsSent() const { return m_packetsSent.load(); }
  uint64_t packetIndex() const { return m_packetIndex.load(); }  // packets due so far, sent or dropped
  int boardChannel() const { return m_boardChannel.load(); }
  int dongleChannel() const { return m_dongleChannel.load(); }
  int pollTime() const { return m_pollTime.load(); }
  int channelCount() const { return m_channels16.load() ? 16 : 8; }
  // The channel-settings ("x...X") and impedance ("z...Z") texts received, in order.
  std::vector<std::string> settingsTexts() const;

 private:
  void run();
  void onByte(uint8_t b);
  void onBoardCommand(const std::string& command);
  void reply(const std::string& text);
  void writeAll(const uint8_t* data, size_t n);
  void sendDuePackets();
  void sendPacket(uint64_t index);
  bool reachable() const;

  int m_fd;
  Options m_opt;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_streaming{false};
  std::atomic<bool> m_held{false};
  std::atomic<bool> m_channels16{false};
  std::atomic<uint64_t> m_packetsSent{0};
  std::atomic<uint64_t> m_packetIndex{0};
  std::atomic<int> m_boardChannel;
  std::atomic<int> m_dongleChannel;
  std::atomic<int> m_pollTime;
  uint64_t m_streamStartUs = 0;

  // Input parsing (peer thread only).
  int m_radioState = 0;  // 0 none, 1 after 0xF0, 2 waiting for the value of m_radioCode
  uint8_t m_radioCode = 0;
  std::string m_text;  // a board text command being collected

  mutable std::mutex m_mutex;
  std::string m_log;
  std::vector<std::string> m_settings;
};

}  // namespace openbci::testing
