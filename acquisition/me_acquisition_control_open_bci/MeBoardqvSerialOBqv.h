// The serial boards by kind: the 8-channel Cyton (rows of 22 values), the Cyton with the
// Daisy module (16 channels, rows of 30 values, one row from each pair of packets) and the
// Ganglion, which is named but not read.
#pragma once

#include "MeBoardqvSerialOB.h"

class CMeBoardqvSerialOBqv : public CMeBoardqvSerialOB {
 public:
  using CMeBoardqvSerialOB::CMeBoardqvSerialOB;
};

class CMeBoardqvSerialOBqvCyton : public CMeBoardqvSerialOBqv {
 public:
  CMeBoardqvSerialOBqvCyton();
  explicit CMeBoardqvSerialOBqvCyton(BrainFlowInputParams params);
  ~CMeBoardqvSerialOBqvCyton() override;

  // Row: [0] sample number, [1..8] channels (uV), [9..11] accelerometer (g, end byte 0xC0),
  // [12] end byte, [13..18] the six auxiliary bytes, [19..21] analog values (end byte 0xC1).
  void read_thread() override;
};

class CMeBoardqvSerialOBqvCytonDaisy : public CMeBoardqvSerialOBqv {
 public:
  CMeBoardqvSerialOBqvCytonDaisy();
  explicit CMeBoardqvSerialOBqvCytonDaisy(BrainFlowInputParams params);
  ~CMeBoardqvSerialOBqvCytonDaisy() override;

  // One row per pair of packets, the Daisy half (even number, channels 9..16) first, then the
  // board's half (odd number, channels 1..8): [0] the odd packet's number, [1..16] channels
  // (uV), [17..19] accelerometer (g), [20] end byte of the odd packet, [21..26] the mean of
  // both halves' auxiliary bytes, [27..29] analog values (end byte 0xC1).
  void read_thread() override;

  float m_fEegScale;
  float m_fAccelScale;
};

class CMeBoardqvSerialOBqvGanglion : public CMeBoardqvSerialOBqv {
 public:
  CMeBoardqvSerialOBqvGanglion();
  ~CMeBoardqvSerialOBqvGanglion() override;

  // 14: the Ganglion has no reader.
  int start_stream(int bufferSize, char* streamerParams) override;
  void read_thread() override {}
};
