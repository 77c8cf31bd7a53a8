// Conversions of the board's stream packet and a parser that takes the stream one byte at a
// time, for callers that receive it in pieces of any size.
#pragma once

#include <cstdint>

// One packet being parsed. The parser's running state lives here, per record, so that two
// streams parsed at once do not disturb each other.
struct PACKETStruct {
  uint8_t state = 0;
  int32_t values[16 + 3] = {};  // channel values, then the three auxiliary values
  // Running state of the parser.
  uint8_t expectedNumber = 0;
  int byteCount = 0;
  int valueIndex = 0;
  int32_t accumulator = 0;
};

struct GLOBALStruct {
  int32_t errors = 0;  // lost sample numbers and bad end bytes
};

class CUtilityCytonqv {
 public:
  static int interpret24bitAsInt32(const unsigned char* bytes);
  static int interpret16bitAsInt32(const unsigned char* bytes);
  // Volts per count at a gain: 4.5 / gain / (2^23 - 1); 0 for a gain below 1.
  static double gain2scaleVolts(int gain);
  static double gain2scaleAccelerometer(int);
  // One step of the parser. A packet is complete when the state moves from 5 to 1. Channel
  // counts outside 1..16 are refused (nothing changes).
  static void parse_byte_OPENBCI(unsigned char byte, int channelCount, PACKETStruct& packet, GLOBALStruct& global);
};
