/*
 * Drives the byte-wise parser with generated packets and checks the decoded values, error count
 * and parser state. Progress lives in the PACKETStruct and GLOBALStruct that the caller passes in,
 * so one stream needs the same pair for all its bytes, and two streams need separate pairs.
 */
#include "acquisition/openbci_board_core/UtilityCyton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void feed(const std::vector<uint8_t>& bytes, int channels, PACKETStruct& packet, GLOBALStruct& global) {
  for (uint8_t b : bytes) CUtilityCytonqv::parse_byte_OPENBCI(b, channels, packet, global);
}

std::vector<uint8_t> packetBytes(uint8_t number, int channels, uint8_t end = 0xC0) {
  std::vector<uint8_t> b = {0xA0, number};
  // Channel c holds -2 - c. For 16 channels the low byte goes down to 0xEF, so no borrow reaches
  // the upper bytes.
  for (int c = 0; c < channels; ++c) b.insert(b.end(), {0xFF, 0xFF, uint8_t(0xFE - c)});
  b.insert(b.end(), {0x80, 0x00, 0x00, 0x01, 0xFF, 0xFF, end});
  return b;
}

}  // namespace

TEST(UtilityCyton, Conversions) {
  const unsigned char m2[] = {0xFF, 0xFF, 0xFE};
  const unsigned char max24[] = {0x7F, 0xFF, 0xFF};
  const unsigned char min16[] = {0x80, 0x00};
  EXPECT_EQ(CUtilityCytonqv::interpret24bitAsInt32(m2), -2);
  EXPECT_EQ(CUtilityCytonqv::interpret24bitAsInt32(max24), 8388607);
  EXPECT_EQ(CUtilityCytonqv::interpret16bitAsInt32(min16), -32768);
  EXPECT_EQ(CUtilityCytonqv::gain2scaleAccelerometer(7), 1.0 / 3000.0);
  EXPECT_EQ(CUtilityCytonqv::gain2scaleVolts(24), 4.5 / 24 / 8388607.0);
  EXPECT_EQ(CUtilityCytonqv::gain2scaleVolts(0), 0.0);
}

TEST(UtilityCyton, ParsesPacketsAndCountsErrors) {
  PACKETStruct packet;
  GLOBALStruct global;
  // The parser first waits for an end byte, hence the leading 0xC0. A finished packet leaves it in
  // state 1, ready for a header, so later packets need no such lead.
  std::vector<uint8_t> bytes = {0xC0};
  const auto first = packetBytes(0, 8);
  bytes.insert(bytes.end(), first.begin(), first.end());
  feed(bytes, 8, packet, global);
  EXPECT_EQ(global.errors, 0);
  EXPECT_EQ(packet.state, 1);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(packet.values[c], -2 - c);
  EXPECT_EQ(packet.values[8], -32768);
  EXPECT_EQ(packet.values[9], 1);
  EXPECT_EQ(packet.values[10], -1);
  // Sample number 2 where 1 was expected.
  feed(packetBytes(2, 8), 8, packet, global);
  // A wrong number is counted, yet the packet is still read to its end and the state returns to 1.
  EXPECT_EQ(global.errors, 1);
  EXPECT_EQ(packet.state, 1);
  // A bad end byte counts an error and resynchronises at the next 0xC0.
  feed(packetBytes(3, 8, 0xC1), 8, packet, global);
  // Number 3 correctly follows 2, so the additional error comes from the end byte alone.
  EXPECT_EQ(global.errors, 2);
  EXPECT_EQ(packet.state, 0);
}

TEST(UtilityCyton, TwoStreamsDoNotShareState) {
  PACKETStruct a, b;
  GLOBALStruct ga, gb;
  std::vector<uint8_t> sa = {0xC0}, sb = {0xC0};
  for (uint8_t n = 0; n < 4; ++n) {
    const auto pa = packetBytes(n, 8), pb = packetBytes(n, 16);
    sa.insert(sa.end(), pa.begin(), pa.end());
    sb.insert(sb.end(), pb.begin(), pb.end());
  }
  // Interleaved byte by byte, as two boards read on two threads would be.
  for (size_t i = 0; i < std::max(sa.size(), sb.size()); ++i) {
    // The streams are 133 and 229 bytes long, so the shorter one ends first.
    if (i < sa.size()) CUtilityCytonqv::parse_byte_OPENBCI(sa[i], 8, a, ga);
    if (i < sb.size()) CUtilityCytonqv::parse_byte_OPENBCI(sb[i], 16, b, gb);
  }
  EXPECT_EQ(ga.errors, 0);
  EXPECT_EQ(gb.errors, 0);
  EXPECT_EQ(b.values[15], -2 - 15);
  // The auxiliary words follow the last channel: index 16 here, index 8 with eight channels.
  EXPECT_EQ(b.values[16], -32768);
}

TEST(UtilityCyton, RefusesChannelCountsOutsideTheRecord) {
  PACKETStruct packet;
  GLOBALStruct global;
  std::vector<uint8_t> bytes = {0xC0, 0xA0, 0x00};
  bytes.resize(200, 0x11);
  feed(bytes, 40, packet, global);
  // The bytes begin with a valid end byte and header, so only the channel count of 40 can keep the
  // parser in state 0.
  EXPECT_EQ(packet.state, 0);
  feed(bytes, 0, packet, global);
  EXPECT_EQ(packet.state, 0);
}
