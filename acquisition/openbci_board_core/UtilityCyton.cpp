/*
 * Converts raw board values to integers and scale factors, and parses a byte stream one byte per
 * call. The parser keeps its whole progress in the caller's PACKETStruct, so a frame may arrive
 * split at any point. A frame is recognised by the previous footer 0xC0 followed by 0xA0.
 */
#include "acquisition/openbci_board_core/UtilityCyton.h"

#include "acquisition/openbci_board_core/OpenBciProtocol.h"

int CUtilityCytonqv::interpret24bitAsInt32(const unsigned char* bytes) { return openbci::int24At(bytes); }

int CUtilityCytonqv::interpret16bitAsInt32(const unsigned char* bytes) { return openbci::int16At(bytes); }

double CUtilityCytonqv::gain2scaleVolts(int gain) { return gain < 1 ? 0.0 : openbci::microVoltsPerCount(gain) * 1.0e-6; }

double CUtilityCytonqv::gain2scaleAccelerometer(int) { return 1.0 / 3000.0; }

void CUtilityCytonqv::parse_byte_OPENBCI(unsigned char byte, int channelCount, PACKETStruct& packet,
                                         GLOBALStruct& global) {
  // Keep channelCount the same throughout a frame: the ends of the value blocks are found by
  // equality with it.
  if (channelCount < 1 || channelCount > 16) return;
  switch (packet.state) {
    case 0:
      packet.state = byte == 0xC0 ? 1 : 0;
      break;
    case 1:
      packet.state = byte == 0xA0 ? 2 : 0;
      break;
    case 2:
      if (byte != packet.expectedNumber) ++global.errors;
      // Follows the received number, so a gap is one error whatever its size: expecting 5 and
      // getting 9 adds one and then expects 10.
      packet.expectedNumber = static_cast<uint8_t>(byte + 1);
      packet.byteCount = 0;
      packet.valueIndex = 0;
      packet.accumulator = 0;
      packet.state = 3;
      break;
    case 3:
      packet.accumulator = (packet.accumulator << 8) | byte;
      if (++packet.byteCount == 3) {
        // Shifting up and back extends the 24-bit sign: 0xFFFFFE becomes -2.
        packet.values[packet.valueIndex++] = int32_t(uint32_t(packet.accumulator) << 8) >> 8;
        packet.byteCount = 0;
        packet.accumulator = 0;
        // valueIndex runs on, so the three auxiliary values land right behind the channels, at 8
        // to 10 for eight channels.
        if (packet.valueIndex == channelCount) packet.state = 4;
      }
      break;
    case 4:
      packet.accumulator = (packet.accumulator << 8) | byte;
      if (++packet.byteCount == 2) {
        packet.values[packet.valueIndex++] = int16_t(uint16_t(packet.accumulator));
        packet.byteCount = 0;
        packet.accumulator = 0;
        if (packet.valueIndex == channelCount + 3) {
          packet.state = 5;
          packet.valueIndex = 0;
        }
      }
      break;
    case 5:
      if (byte == 0xC0) {
        // This footer also opens the next frame, so the parser goes straight to expecting 0xA0.
        packet.state = 1;
      } else {
        ++global.errors;
        packet.state = 0;
      }
      break;
    default:
      packet.state = 0;
      break;
  }
}
