/*
 * Tests the simulated dongle by driving it through the slave side of a pty, as a board driver
 * would. Commands are written and text replies read back directly, while streamed bytes go through
 * the protocol's scanner and decoder and are compared with the known signal. In each test the Pty
 * is declared before the peer, so the peer's thread is joined before the descriptors close.
 */
#include "acquisition/openbci_board_core/testing/DonglePeer.h"

#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using openbci::testing::DonglePeer;

namespace {

// A raw pty pair: the peer serves the master, the test plays the driver on the slave.
struct Pty {
  // Both stay -1 if openpty fails, which the destructor accepts.
  int master = -1, slave = -1;
  Pty() {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    for (int fd : {master, slave}) {
      termios t{};
      tcgetattr(fd, &t);
      // Raw mode on both ends stops the terminal layer from echoing, translating line ends or
      // acting on control bytes, which would corrupt binary packets.
      cfmakeraw(&t);
      tcsetattr(fd, TCSANOW, &t);
    }
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  void send(const std::string& bytes) const { ASSERT_EQ(write(slave, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void sendRadio(uint8_t code, int value = -1) const {
    // One byte per write, as the driver does.
    std::string b = "\xF0";
    b.push_back(char(code));
    // A negative value means that the code has no value byte.
    if (value >= 0) b.push_back(char(value));
    for (char c : b) send(std::string(1, c));
  }
  // Reads until done(what arrived) or ms passed (real time), at most `most` bytes.
  template <class Done>
  std::string readWhile(Done&& done, size_t most, int ms) const {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Running out of time is not an error here: whatever arrived is returned and the caller's
    // checks decide. The limit on each read leaves bytes beyond `most` in the pty for the next
    // call.
    while (!done(got) && got.size() < most && std::chrono::steady_clock::now() < end) {
      pollfd p{slave, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char buf[4096];
        const ssize_t n = read(slave, buf, std::min(sizeof buf, most - got.size()));
        if (n > 0) got.append(buf, size_t(n));
      }
    }
    return got;
  }
  // The result can run past the marker, since whole chunks are read before the marker is looked
  // for.
  std::string readUntil(const std::string& until, int ms = 3000) const {
    return readWhile([&](const std::string& got) { return got.find(until) != std::string::npos; }, SIZE_MAX, ms);
  }
  std::string readBytes(size_t count, int ms = 5000) const {
    return readWhile([](const std::string&) { return false; }, count, ms);
  }
};

struct Decoded {
  std::vector<openbci::Sample> samples;
  openbci::PairingState state;
};

// Starts with a fresh scanner and pairing state, so the bytes must begin at the start of a stream.
// With the Daisy, two packets make one sample, so a packet that does not complete a sample adds
// nothing.
Decoded decode(const std::string& bytes, bool daisy) {
  Decoded d;
  d.state = openbci::PairingState(daisy);
  openbci::PacketScanner scanner;
  scanner.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), [&](const uint8_t* p) {
    openbci::Sample s;
    if (openbci::decodePacket(p, d.state, s) == openbci::DecodeResult::sample) d.samples.push_back(s);
  });
  return d;
}

}  // namespace

TEST(DonglePeer, RadioCommandsAndTheBoardOffChannel) {
  Pty pty;
  ASSERT_GE(pty.master, 0);
  DonglePeer::Options o;
  o.boardChannel = 3;
  o.dongleChannel = 7;
  DonglePeer peer(pty.master, o);
  pty.sendRadio(0x07);
  EXPECT_NE(pty.readUntil("$$$").find("Failure: Communications timeout"), std::string::npos);
  pty.send("v");
  EXPECT_NE(pty.readUntil("$$$").find("Failure: Communications timeout"), std::string::npos);
  // Moves only the dongle, from 7 to the board's channel 3, after which the status request
  // succeeds.
  pty.sendRadio(0x02, 3);
  EXPECT_NE(pty.readUntil("$$$").find("Success"), std::string::npos);
  pty.sendRadio(0x07);
  EXPECT_EQ(pty.readUntil("$$$"), "Success: System is Up$$$");
  pty.sendRadio(0x03);
  EXPECT_EQ(pty.readUntil("$$$"), "Success: Poll time: 80$$$");
  pty.sendRadio(0x04, 0x50);
  EXPECT_NE(pty.readUntil("Up$$$").find("New poll-time status:"), std::string::npos);
  EXPECT_EQ(peer.pollTime(), 0x50);
  pty.sendRadio(0x01, 9);
  // Waiting for the reply is enough to make the next checks sound, because the peer stores both
  // channels before it answers.
  pty.readUntil("$$$");
  EXPECT_EQ(peer.boardChannel(), 9);
  EXPECT_EQ(peer.dongleChannel(), 9);
  ASSERT_TRUE(peer.waitWritten(std::string("\xF0\x01\x09", 3)));
  const std::string log = peer.written();
  EXPECT_EQ(log.substr(0, 3), std::string("\xF0\x07v", 3)) << "every byte written to the dongle is logged in order";
}

TEST(DonglePeer, IdentificationAndSettingsTexts) {
  for (bool daisy : {false, true}) {
    Pty pty;
    DonglePeer::Options o;
    o.daisy = daisy;
    DonglePeer peer(pty.master, o);
    pty.send("v");
    const std::string id = pty.readUntil("$$$");
    EXPECT_NE(id.find("OpenBCI"), std::string::npos);
    EXPECT_NE(id.find("0x3E"), std::string::npos);
    EXPECT_EQ(id.find("Daisy") != std::string::npos, daisy);
    // Needs no extra wait, as the peer sets the channel count before it sends the identification.
    EXPECT_EQ(peer.channelCount(), daisy ? 16 : 8);
    pty.send("c");
    pty.readUntil("$$$");
    EXPECT_EQ(peer.channelCount(), 8);
    pty.send("xW060110X");
    pty.readUntil("$$$");
    pty.send("z110Z");
    pty.readUntil("$$$");
    EXPECT_EQ(peer.settingsTexts(), (std::vector<std::string>{"xW060110X", "z110Z"}));
  }
}

TEST(DonglePeer, StreamsAtTheBoardRateOnTheProcessClock) {
  // The virtual clock is installed before the peer exists, so the stream start is stamped in
  // virtual time.
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  for (bool daisy : {false, true}) {
    Pty pty;
    DonglePeer::Options o;
    o.daisy = daisy;
    DonglePeer peer(pty.master, o);
    pty.send("b");
    ASSERT_TRUE(peer.waitWritten("b"));
    // The log shows 'b' before the peer acts on it, so streaming() is polled as well. Advancing
    // the clock before the start was stamped would leave no packets due.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!peer.streaming() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(peer.streaming());
    clock.advanceMs(40);  // ten packet periods
    const std::string bytes = pty.readBytes(10 * 33);
    ASSERT_EQ(bytes.size(), 330u);
    // A real pause of several poll slices gives the peer the chance to send an eleventh packet,
    // and lets its counter catch up with the last write.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(peer.packetsSent(), 10u) << "no packet before its time";
    const Decoded d = decode(bytes, daisy);
    ASSERT_EQ(d.samples.size(), daisy ? 5u : 10u);
    for (size_t s = 0; s < d.samples.size(); ++s)
      for (int c = 0; c < d.samples[s].channelCount; ++c)
        ASSERT_EQ(d.samples[s].counts[c], DonglePeer::sampleCount(s, c)) << s << " " << c;
    pty.send("s");
    ASSERT_TRUE(peer.waitWritten("bs"));
  }
}

TEST(DonglePeer, UnpacedPiecesGarbageAndGaps) {
  Pty pty;
  DonglePeer::Options o;
  o.paced = false;
  o.writePiece = 1;
  o.garbageEvery = 17;
  o.maxPackets = 3000;
  // Drops 31 packets: 50, 147 and so on up to 2960. Each gap is a single packet, and later packets
  // follow the last one, so the decoder can notice them all.
  for (uint64_t k = 50; k < 3000; k += 97) o.dropPackets.insert(k);
  DonglePeer peer(pty.master, o);
  pty.send("b");
  size_t expectedBytes = 0;
  // Packet 50 is due for garbage (50 % 17 is 16) but is also dropped, so it adds neither its 33
  // bytes nor the 5 of junk.
  for (uint64_t k = 0; k < 3000; ++k)
    if (!o.dropPackets.count(k)) expectedBytes += 33 + (k % 17 == 16 ? 5 : 0);  // garbage after sent packets
  const std::string bytes = pty.readBytes(expectedBytes, 20000);
  ASSERT_EQ(bytes.size(), expectedBytes);
  const Decoded d = decode(bytes, false);
  EXPECT_EQ(d.state.lostPackets, o.dropPackets.size());
  ASSERT_EQ(d.samples.size(), 3000 - o.dropPackets.size());
  // Samples line up with their packet index once the gaps are counted.
  uint64_t index = 0;
  for (const auto& s : d.samples) {
    // After samples 0..49 the index is 50; the next sample reports one lost packet, which moves
    // the index to 51, the packet it came from.
    index += s.lostBefore;
    ASSERT_EQ(s.counts[0], DonglePeer::sampleCount(index, 0)) << index;
    ASSERT_EQ(s.counts[7], DonglePeer::sampleCount(index, 7)) << index;
    ++index;
  }
}
