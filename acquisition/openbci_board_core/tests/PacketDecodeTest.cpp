/*
 * Feeds hand-built and pseudo-random 33-byte packets to decodePacket and PacketScanner and checks
 * the samples, counters and held values that result. Decoder tests pass one PairingState through
 * successive calls, because the last sample number, the held accelerometer reading and the waiting
 * half of a 16-channel pair carry over between packets. A fresh state begins a new stream, which
 * is why the table-driven tests make one for each case. Scanner tests start a step earlier, from
 * an unaligned byte stream that the scanner cuts into packets for a callback. The last test chains
 * both stages and compares order and loss from end to end.
 */
#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

using namespace openbci;

namespace {

using Packet = std::array<uint8_t, kPacketSize>;

// A packet whose channel c holds counts[c] and whose auxiliary words are aux.
Packet makePacket(uint8_t number, const std::array<int32_t, 8>& counts, const std::array<int16_t, 3>& aux,
                  uint8_t footer = 0xC0) {
  Packet p{};
  p[0] = 0xA0;
  p[1] = number;
  for (int c = 0; c < 8; ++c) {
    // The mask keeps the low 24 bits of the two's complement form: -1 becomes 0xFFFFFF and -2
    // becomes 0xFFFFFE. A count outside -8388608..8388607 would lose its upper bits here and
    // decode to another value.
    const uint32_t u = static_cast<uint32_t>(counts[c]) & 0xFFFFFF;
    // Channel c starts at byte 2 + 3c, most significant byte first. Channel 7 therefore takes
    // bytes 23 to 25 and ends just before the auxiliary words.
    p[2 + 3 * c] = uint8_t(u >> 16);
    p[3 + 3 * c] = uint8_t(u >> 8);
    p[4 + 3 * c] = uint8_t(u);
  }
  for (int a = 0; a < 3; ++a) {
    // Going through uint16_t gives a plain bit pattern to shift: -16 is 0xFFF0 and is stored as FF
    // F0. The third word ends at byte 31, which leaves byte 32 for the footer.
    p[26 + 2 * a] = uint8_t(uint16_t(aux[a]) >> 8);
    p[27 + 2 * a] = uint8_t(aux[a]);
  }
  p[32] = footer;
  return p;
}

// Gives each channel a different value, so that swapped or shifted channels show up in a
// comparison; ramp(10) is 10 to 17.
std::array<int32_t, 8> ramp(int32_t base) {
  std::array<int32_t, 8> v{};
  for (int c = 0; c < 8; ++c) v[c] = base + c;
  return v;
}

}  // namespace

TEST(PacketDecode, EdgePacketIsBitExact) {
  // The first four channels hold 7FFFFF, 800000, 000001 and FFFFFF: both ends of the signed 24-bit
  // range and the values on either side of zero, where a wrong sign extension would show.
  const uint8_t bytes[kPacketSize] = {0xA0, 0x01, 0x7F, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01,
                                      0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0, 0xC0};
  PairingState state;
  Sample s;
  ASSERT_EQ(decodePacket(bytes, state, s), DecodeResult::sample);
  EXPECT_EQ(s.channelCount, 8);
  EXPECT_EQ(s.counts[0], 8388607);
  EXPECT_EQ(s.counts[1], -8388608);
  EXPECT_EQ(s.counts[2], 1);
  EXPECT_EQ(s.counts[3], -1);
  for (int c = 4; c < 8; ++c) EXPECT_EQ(s.counts[c], 0);
  EXPECT_EQ(s.sampleNumber, 1);
  EXPECT_FALSE(s.accelNew) << "an X word of 0 carries no accelerometer reading";
  // One count at gain 24, and the first channel in microvolts, both exactly.
  EXPECT_EQ(kMicroVoltsPerCountGain24, 0.022351744455307063);
  EXPECT_EQ(s.counts[0] * kMicroVoltsPerCountGain24, 8388607 * 0.022351744455307063);
  // Full scale at gain 24 is 4.5e6 / 24 = 187500 microvolts. The comparison has no tolerance, so a
  // factor that is off in its last bit can fail here.
  EXPECT_EQ(s.counts[0] * kMicroVoltsPerCountGain24, 187500.0);
}

TEST(PacketDecode, ScaleFollowsTheChannelGain) {
  // The divisor in single precision gives the same factor as in double (2^23 - 1 is exact).
  for (int gain : {1, 2, 4, 6, 8, 12, 24}) {
    // The order of these divisions matters: floating-point results depend on it, and the next line
    // compares without tolerance.
    const double viaDouble = 4.5 / 8388607.0 / gain * 1.0e6;
    EXPECT_EQ(microVoltsPerCount(gain), viaDouble) << gain;
    EXPECT_EQ(8388607 * microVoltsPerCount(gain), 4.5e6 / gain) << "full scale at gain " << gain;
  }
  // A gain of zero or below yields the factor 0, so neither an infinite nor a sign-reversed scale
  // reaches the samples.
  EXPECT_EQ(microVoltsPerCount(0), 0.0);
  EXPECT_EQ(microVoltsPerCount(-6), 0.0);
}

TEST(PacketDecode, AuxiliaryWordsFollowTheFooter) {
  PairingState state;
  Sample s;
  // C0 with a reading, then C0 with X = 0: the reading is held for all three axes.
  ASSERT_EQ(decodePacket(makePacket(0, ramp(0), {16, -16, 8}).data(), state, s), DecodeResult::sample);
  EXPECT_TRUE(s.accelNew);
  // One count is 0.000125, so 16 gives 0.002 and 8 gives 0.001.
  EXPECT_EQ(s.accel[0], 0.002);
  EXPECT_EQ(s.accel[1], -0.002);
  EXPECT_EQ(s.accel[2], 0.001);
  // X alone decides whether there is a reading. The 99s must not leak into Y and Z, where they
  // would show as 0.012375.
  ASSERT_EQ(decodePacket(makePacket(1, ramp(0), {0, 99, 99}).data(), state, s), DecodeResult::sample);
  EXPECT_FALSE(s.accelNew);
  EXPECT_EQ(s.accel[0], 0.002);
  EXPECT_EQ(s.accel[1], -0.002);
  EXPECT_EQ(s.accel[2], 0.001);
  // C1: the analog values unscaled.
  const uint8_t analog[kPacketSize] = {0xA0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0,    0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xC1};
  ASSERT_EQ(decodePacket(analog, state, s), DecodeResult::sample);
  EXPECT_EQ(s.analog[0], -32768);
  EXPECT_EQ(s.analog[1], 1);
  EXPECT_EQ(s.analog[2], -1);
  // The sample reports 0 for the accelerometer here although the state still holds 0.002; the last
  // packet of this test brings that reading back.
  EXPECT_EQ(s.accel[0], 0.0);
  // C2..C6: auxiliary words ignored, accelerometer and analog 0 for this sample only.
  uint8_t number = 3;
  // Since s is reused, the zeros also prove that the decoder overwrites the analog values left by
  // the C1 packet. The numbers run on from 3 to 7, so no gap is introduced.
  for (uint8_t footer = 0xC2; footer <= 0xC6; ++footer) {
    ASSERT_EQ(decodePacket(makePacket(number++, ramp(0), {500, 600, 700}, footer).data(), state, s),
              DecodeResult::sample);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(s.accel[a], 0.0) << int(footer);
      EXPECT_EQ(s.analog[a], 0) << int(footer);
    }
  }
  ASSERT_EQ(decodePacket(makePacket(number, ramp(0), {0, 0, 0}).data(), state, s), DecodeResult::sample);
  EXPECT_EQ(s.accel[0], 0.002) << "the held reading survives packets of other footers";
}

TEST(PacketDecode, WrongHeaderOrFooterIsDropped) {
  // 0xBF and 0xC7 lie directly outside the accepted footers 0xC0 to 0xC6. Each case spoils only
  // the header or only the footer, so one check cannot hide the absence of the other.
  const struct {
    uint8_t header, footer;
  } cases[] = {{0xA0, 0xBF}, {0xA0, 0xC7}, {0xA0, 0x00}, {0xA1, 0xC0}, {0x00, 0xC0}};
  for (const auto& c : cases) {
    PairingState state;
    Sample s;
    Packet p = makePacket(7, ramp(1), {1, 2, 3}, c.footer);
    // makePacket writes 0xA0 itself, so the header under test has to be patched in afterwards.
    p[0] = c.header;
    EXPECT_EQ(decodePacket(p.data(), state, s), DecodeResult::dropped) << int(c.header) << " " << int(c.footer);
    EXPECT_EQ(state.badPackets, 1u);
    EXPECT_EQ(state.packets, 0u);
    EXPECT_FALSE(state.haveLast) << "a dropped packet does not count as the last sample number";
  }
}

// The gap is (number - last - 1) modulo 256. From 250 to 3 that is -248, or 8: the numbers 251 to
// 255 and 0 to 2 are absent. The first packet has no predecessor, so a stream may start at any
// number without counting a loss.
TEST(PacketDecode, SampleNumberGapsAreCountedModulo256) {
  const struct {
    std::vector<uint8_t> numbers;
    uint64_t lost;
    // Only the gap directly before the last packet, whereas lost sums the whole stream: 10, 12, 15
    // loses 1 and then 2, giving 3 in total but 2 here.
    uint32_t lostBeforeLast;
  } cases[] = {
      {{0, 1, 2, 3}, 0, 0},
      {{0, 1, 2, 5}, 2, 2},
      {{254, 255, 0, 1}, 0, 0},
      {{250, 3}, 8, 8},
      {{7, 7}, 255, 255},  // a repeated number: a whole turn lost
      {{10, 12, 15}, 3, 2},
  };
  for (const auto& c : cases) {
    PairingState state;
    Sample s;
    for (uint8_t n : c.numbers) ASSERT_EQ(decodePacket(makePacket(n, ramp(0), {0, 0, 0}).data(), state, s), DecodeResult::sample);
    EXPECT_EQ(state.lostPackets, c.lost) << int(c.numbers.front());
    EXPECT_EQ(s.lostBefore, c.lostBeforeLast) << int(c.numbers.front());
  }
}

// An even packet waits as pending, and only the odd packet numbered one higher completes it. Any
// other successor leaves the waiting half unpaired, and an odd packet without its even half is
// itself unpaired.
TEST(PacketDecode, DaisyPairsEvenThenOdd) {
  struct Step {
    uint8_t number;
    DecodeResult result;
  };
  // In "odd half lost", 2 waits, 4 displaces it (one lost, one unpaired), and 5 completes 4. In
  // "odd after a gap does not pair", 5 arrives while 2 waits: 3 and 4 are lost, and both 2 and 5
  // end up unpaired before 6 and 7 form the only sample.
  const struct {
    const char* name;
    std::vector<Step> steps;
    uint64_t samples, unpaired, lost;
  } cases[] = {
      {"even then odd", {{0, DecodeResult::pending}, {1, DecodeResult::sample}, {2, DecodeResult::pending},
                         {3, DecodeResult::sample}}, 2, 0, 0},
      {"stream starts on an odd packet", {{1, DecodeResult::pending}, {2, DecodeResult::pending},
                                          {3, DecodeResult::sample}}, 1, 1, 0},
      {"odd half lost", {{2, DecodeResult::pending}, {4, DecodeResult::pending}, {5, DecodeResult::sample}}, 1, 1, 1},
      {"even half lost", {{2, DecodeResult::pending}, {3, DecodeResult::sample}, {5, DecodeResult::pending},
                          {6, DecodeResult::pending}, {7, DecodeResult::sample}}, 2, 1, 1},
      {"odd after a gap does not pair", {{2, DecodeResult::pending}, {5, DecodeResult::pending},
                                         {6, DecodeResult::pending}, {7, DecodeResult::sample}}, 1, 2, 2},
      {"wraps at 255", {{254, DecodeResult::pending}, {255, DecodeResult::sample}, {0, DecodeResult::pending},
                        {1, DecodeResult::sample}}, 2, 0, 0},
  };
  for (const auto& c : cases) {
    // With true the state pairs packets, so a sample takes two of them and has 16 channels.
    PairingState state(true);
    Sample s;
    for (const Step& step : c.steps) {
      // Even packets carry channels 9..16 (counts 900 + c), odd ones channels 1..8 (100 + c).
      const auto counts = (step.number & 1) ? ramp(100 + step.number) : ramp(900 + step.number);
      ASSERT_EQ(decodePacket(makePacket(step.number, counts, {0, 0, 0}).data(), state, s), step.result)
          << c.name << " at " << int(step.number);
      if (step.result == DecodeResult::sample) {
        EXPECT_EQ(s.channelCount, 16);
        for (int ch = 0; ch < 8; ++ch) {
          // The odd packet arrives second but fills the first eight channels.
          EXPECT_EQ(s.counts[ch], 100 + step.number + ch) << c.name;
          // The even half was built from the number one lower. For the pair 254 and 255, counts[8]
          // must be 900 + 254 = 1154, so a half left over from another pair would be noticed.
          EXPECT_EQ(s.counts[8 + ch], 900 + uint8_t(step.number - 1) + ch) << c.name;
        }
      }
    }
    EXPECT_EQ(state.samples, c.samples) << c.name;
    EXPECT_EQ(state.unpairedPackets, c.unpaired) << c.name;
    EXPECT_EQ(state.lostPackets, c.lost) << c.name;
  }
}

// The two halves of a 16-channel sample: the even one's analog values wait (0 unless it ends in
// C1) and are averaged with the odd one's; an accelerometer reading of either half is held, the
// odd half's averaged with the one held before it. The sample shows the accelerometer when its
// odd half ends in C0 and the analog values when it ends in C1.
TEST(PacketDecode, DaisyHalvesAverageTheirAuxiliaryValues) {
  // One pair as it comes off the wire: even 0xC1 with analog words 10, 20, 30, then odd 0xC1
  // with 30, 40, 50.
  const uint8_t even[kPacketSize] = {0xA0, 0x02, 0, 0, 9, 0, 0, 10, 0, 0, 11, 0, 0, 12, 0, 0, 13, 0, 0, 14,
                                     0, 0, 15, 0, 0, 16, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x1E, 0xC1};
  const uint8_t odd[kPacketSize] = {0xA0, 0x03, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6,
                                    0, 0, 7, 0, 0, 8, 0x00, 0x1E, 0x00, 0x28, 0x00, 0x32, 0xC1};
  {
    PairingState state(true);
    Sample s;
    ASSERT_EQ(decodePacket(even, state, s), DecodeResult::pending);
    ASSERT_EQ(decodePacket(odd, state, s), DecodeResult::sample);
    // The even packet holds 9 to 16 and the odd one 1 to 8, so c + 1 comes out only if the halves
    // are put in channel order, not arrival order.
    for (int c = 0; c < 16; ++c) EXPECT_EQ(s.counts[c], c + 1) << c;
    EXPECT_EQ(s.analog[0], 20.0);
    EXPECT_EQ(s.analog[1], 30.0);
    EXPECT_EQ(s.analog[2], 40.0);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(s.accel[a], 0.0);
  }

  struct Half {
    uint8_t number, footer;
    std::array<int16_t, 3> aux;
  };
  // For "the mean runs on from the pair before": 16 holds 0.002, 48 is 0.006 and makes the mean
  // 0.004, the X of 0 changes nothing, and the final 16 gives (0.004 + 0.002) / 2 = 0.003. For
  // "analog values wait for one pair only", the C3 half resets the waiting values to 0, so 40
  // becomes 20 with no trace of the earlier pair.
  const struct {
    const char* name;
    std::vector<Half> packets;  // the last one completes the sample looked at
    std::array<double, 3> accel, analog;
  } cases[] = {
      {"analog means are not truncated", {{4, 0xC1, {10, 21, -30}}, {5, 0xC1, {31, 40, -31}}}, {0, 0, 0},
       {20.5, 30.5, -30.5}},
      {"analog after a first half of another footer", {{4, 0xC2, {10, 20, 30}}, {5, 0xC1, {30, 40, 50}}}, {0, 0, 0},
       {15, 20, 25}},
      {"analog after an accelerometer half", {{4, 0xC0, {16, 16, 16}}, {5, 0xC1, {30, 40, 50}}}, {0, 0, 0},
       {15, 20, 25}},
      {"accelerometer mean of both halves", {{4, 0xC0, {16, -16, 8}}, {5, 0xC0, {48, 16, -8}}},
       {0.004, 0.0, 0.0}, {0, 0, 0}},
      {"first half without a reading", {{4, 0xC0, {0, 5, 5}}, {5, 0xC0, {16, 16, 16}}}, {0.001, 0.001, 0.001},
       {0, 0, 0}},
      {"second half without a reading", {{4, 0xC0, {16, 16, 16}}, {5, 0xC0, {0, 99, 99}}}, {0.002, 0.002, 0.002},
       {0, 0, 0}},
      {"reading after an analog half", {{4, 0xC1, {10, 20, 30}}, {5, 0xC0, {16, 32, 48}}}, {0.001, 0.002, 0.003},
       {0, 0, 0}},
      {"the mean runs on from the pair before",
       {{4, 0xC0, {16, 16, 16}}, {5, 0xC0, {48, 48, 48}}, {6, 0xC0, {0, 0, 0}}, {7, 0xC0, {16, 16, 16}}},
       {0.003, 0.003, 0.003}, {0, 0, 0}},
      {"analog values wait for one pair only",
       {{4, 0xC1, {10, 20, 30}}, {5, 0xC1, {30, 40, 50}}, {6, 0xC3, {1, 1, 1}}, {7, 0xC1, {40, 60, 80}}}, {0, 0, 0},
       {20, 30, 40}},
  };
  for (const auto& c : cases) {
    PairingState state(true);
    Sample s;
    // Starting from dropped means that a case with an empty packet list would fail rather than
    // pass unnoticed.
    DecodeResult last = DecodeResult::dropped;
    for (const Half& h : c.packets) last = decodePacket(makePacket(h.number, ramp(0), h.aux, h.footer).data(), state, s);
    ASSERT_EQ(last, DecodeResult::sample) << c.name;
    for (int a = 0; a < 3; ++a) {
      // Accelerometer means are built from decimal fractions that binary cannot hold exactly, so a
      // few units in the last place are allowed. Analog means are whole or half numbers, exact in
      // a double, and are compared strictly.
      EXPECT_DOUBLE_EQ(s.accel[a], c.accel[size_t(a)]) << c.name << " axis " << a;
      EXPECT_EQ(s.analog[a], c.analog[size_t(a)]) << c.name << " input " << a;
    }
  }
}

TEST(PacketScanner, ResynchronisesAtTheNextHeader) {
  // Neither packet has another 0xA0 among its number, data or auxiliary bytes, so the one planted
  // below is the only false header.
  const Packet a = makePacket(1, ramp(10), {0, 0, 0});
  const Packet b = makePacket(2, ramp(20), {0, 0, 0});
  std::vector<uint8_t> stream(a.begin() + 5, a.end());  // starts in the middle of a packet
  // A false header inside channel data with no footer 32 bytes on, right before a packet.
  const uint8_t falseStart[] = {0xA0, 0x11, 0x22, 0x33};
  // Thirty-two bytes after the false 0xA0 comes b[28], an auxiliary byte of value 0, so the footer
  // test fails there. The scanner must then resume right behind the false header: skipping a whole
  // packet length would swallow the start of b.
  stream.insert(stream.end(), std::begin(falseStart), std::end(falseStart));
  stream.insert(stream.end(), b.begin(), b.end());
  stream.insert(stream.end(), a.begin(), a.end());

  // The stream is 28 + 4 + 33 + 33 = 98 bytes long. Even pieces of 33 do not line up with the
  // packets, as b begins at offset 32.
  for (size_t piece : {size_t(1), size_t(7), size_t(33), stream.size()}) {
    PacketScanner scanner;
    std::vector<Packet> found;
    for (size_t i = 0; i < stream.size(); i += piece)
      scanner.feed(stream.data() + i, std::min(piece, stream.size() - i), [&](const uint8_t* p) {
        // The bytes are copied inside the callback, so the later checks do not depend on how long
        // the memory behind p stays valid.
        Packet q;
        std::copy(p, p + kPacketSize, q.begin());
        found.push_back(q);
      });
    ASSERT_EQ(found.size(), 2u) << "piece " << piece;
    EXPECT_EQ(found[0], b) << "the packet behind the false header is not lost";
    EXPECT_EQ(found[1], a);
    EXPECT_EQ(scanner.falseHeaders(), 1u);
    EXPECT_EQ(scanner.pendingBytes(), 0u);
  }
}

TEST(PacketScanner, TenThousandPacketsInPiecesWithGarbageAndGaps) {
  // The fixed seed makes a failure repeatable with the same standard library; the distribution's
  // output may differ between libraries.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> dataByte(0, 0x9F);  // no header or footer bytes inside data
  std::vector<uint8_t> stream;
  std::vector<std::array<int32_t, 8>> sent;
  uint64_t dropped = 0;
  uint8_t number = 0;
  for (int k = 0; k < 10000; ++k, ++number) {
    Packet p{};
    p[0] = 0xA0;
    p[1] = number;
    for (int i = 2; i < 32; ++i) p[i] = uint8_t(dataByte(rng));
    p[32] = 0xC0 + uint8_t(rng() % 7);
    // continue still runs ++number in the loop header, so a dropped packet leaves a real gap in
    // the numbers. The first packet is exempt because a loss before it has no predecessor to be
    // measured against.
    if (k > 0 && rng() % 100 == 0) {
      ++dropped;
      continue;
    }
    std::array<int32_t, 8> counts{};
    // The expected values come from int24At, so this test is about framing, order and loss; the
    // conversion itself is checked against literals in EdgePacketIsBitExact.
    for (int c = 0; c < 8; ++c) counts[c] = int24At(&p[2 + 3 * c]);
    sent.push_back(counts);
    stream.insert(stream.end(), p.begin(), p.end());
    if (rng() % 10 == 0) {
      // Garbage between packets, false headers included.
      const int n = 1 + int(rng() % 40);
      for (int i = 0; i < n; ++i) stream.push_back(i == 0 && rng() % 2 ? 0xA0 : uint8_t(dataByte(rng)));
    }
  }
  PacketScanner scanner;
  // Scanner and state must both outlive the loop: a packet may be split over several feeds, and
  // gaps are measured across them.
  PairingState state;
  std::vector<std::array<int32_t, 8>> got;
  size_t i = 0;
  while (i < stream.size()) {
    const size_t piece = std::min<size_t>(1 + rng() % 64, stream.size() - i);
    scanner.feed(stream.data() + i, piece, [&](const uint8_t* p) {
      Sample s;
      if (decodePacket(p, state, s) == DecodeResult::sample) {
        std::array<int32_t, 8> counts{};
        std::copy(s.counts, s.counts + 8, counts.begin());
        got.push_back(counts);
      }
    });
    i += piece;
  }
  // Comparing whole vectors catches missing, additional and reordered packets alike.
  EXPECT_EQ(got, sent);
  EXPECT_EQ(state.lostPackets, dropped);
  // Guards against an empty proof: with about one packet in a hundred dropped, some 100 losses are
  // expected.
  EXPECT_GT(dropped, 50u);
}
