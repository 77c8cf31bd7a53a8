// CMeBoardqvSerialOB: a board reached through a serial port (its radio dongle): opens the port,
// checks that the board answers, starts and stops its stream, and runs a reader thread that
// turns the board's 33-byte packets into rows of the ring buffer.
#pragma once

#include "MeBoardqvStream.h"

#include <cstdint>
#include <functional>
#include <memory>

class CMeSerial;

class CMeBoardqvSerialOB : public CMeBoardqvStream {
 public:
  CMeBoardqvSerialOB();
  CMeBoardqvSerialOB(int rowWidth, BrainFlowInputParams params, DEVICE_LINK_TYPE linkType);
  ~CMeBoardqvSerialOB() override;

  // 0 when already prepared; 13 without a port name; else the first failure of open_port,
  // set_port_settings and status_check.
  virtual int prepare_session();
  // 8 streaming; 7 not prepared; 9 unless 1 <= bufferSize <= 21600000 (or no storage); the
  // result of sending "b"; else the reader runs, 0.
  virtual int start_stream(int bufferSize, char* streamerParams);
  // 11 when not streaming; else joins the reader and returns the result of sending "s".
  virtual int stop_stream();
  // Stops a running stream, closes and deletes the port; 0.
  virtual int release_session();
  // 7 not prepared; 13 for a null command or one starting with 'b' or 's' (the stream is
  // started and stopped by start_stream and stop_stream only); else the result of sending it.
  virtual int config_board(char* command);
  // Reads the port until keep-alive is cleared.
  virtual void read_thread() = 0;
  // 1 when already open; 0 opened; 2 the port cannot be opened.
  virtual int open_port();
  // 0 when three '$' in a row came within 500 reads and no more than 5 empty reads in a row,
  // ending an answer that is not the dongle's "Failure" text (board out of reach); else 7.
  virtual int status_check();
  // 115200 8N1 with a time-out of 1000 ms (3 when refused), then sends "v".
  virtual int set_port_settings();
  // 0 when every byte was written, else 4.
  virtual int send_to_board(char* text);

  // Packets lost by their sample numbers (counted mod 256), packets refused for their header
  // or footer, and bytes skipped looking for a header, since the start of the stream.
  uint64_t lostPackets() const { return m_nLostPackets.load(std::memory_order_acquire); }
  uint64_t badPackets() const { return m_nBadPackets.load(std::memory_order_acquire); }
  uint64_t skippedBytes() const { return m_nSkippedBytes.load(std::memory_order_acquire); }

  std::unique_ptr<CMeSerial> m_pSerial;
  // How long one read of the reader waits for the first byte, so that a stop is seen soon.
  int m_nReadSliceMs = 50;

 protected:
  // Reads the port into the packet finder and calls onPacket for every whole packet until
  // keep-alive is cleared.
  void readPackets(const std::function<void(const uint8_t* packet)>& onPacket);
  void resetCounts();

  std::atomic<uint64_t> m_nLostPackets{0};
  std::atomic<uint64_t> m_nBadPackets{0};
  std::atomic<uint64_t> m_nSkippedBytes{0};
};
