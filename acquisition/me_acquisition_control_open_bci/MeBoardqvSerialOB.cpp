// CMeBoardqvSerialOB: session, commands and the packet reading loop of the serial boards.
#include "MeBoardqvSerialOB.h"

#include "DataBuffer.h"
#include "MeSerial.h"
#include "Streamer.h"

#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afx/Clock.h"
#include "comm/Comm.h"

#include <cstring>

// Runs a board behind a serial port in a fixed order: prepare_session opens the port and waits for
// the board's answer, start_stream sends "b" and starts the reader, stop_stream joins the reader
// and sends "s", release_session closes the port. prepare_session and start_stream hand back the
// first nonzero result of their steps unchanged. On the reader thread a derived class's
// read_thread passes its packet handler to readPackets. That thread and the caller's share the
// port, the inherited atomic flags and the counters.
CMeBoardqvSerialOB::CMeBoardqvSerialOB() = default;

CMeBoardqvSerialOB::CMeBoardqvSerialOB(int rowWidth, BrainFlowInputParams params, DEVICE_LINK_TYPE linkType)
    : CMeBoardqvStream(std::move(params)) {
  m_nRowWidth = rowWidth;
  m_nLinkType = linkType;
}

CMeBoardqvSerialOB::~CMeBoardqvSerialOB() { CMeBoardqvSerialOB::release_session(); }

int CMeBoardqvSerialOB::open_port() {
  if (m_pSerial == nullptr) return boardPortOpenFailed;
  if (m_pSerial->is_port_open()) return 1;
  return m_pSerial->open_serial_port() == 0 ? boardOk : boardPortOpenFailed;
}

int CMeBoardqvSerialOB::set_port_settings() {
  if (m_pSerial == nullptr || m_pSerial->set_serial_port_settings(1000) < 0) return boardPortSettingsFailed;
  char version[] = "v";
  return send_to_board(version);
}

int CMeBoardqvSerialOB::send_to_board(char* text) {
  if (m_pSerial == nullptr || text == nullptr) return boardWriteFailed;
  const int len = static_cast<int>(std::strlen(text));
  if (len == 0) return boardOk;
  // A short write is a failure too, so that part of a command never passes for a sent one.
  return m_pSerial->send_to_serial_port(text, len) == len ? boardOk : boardWriteFailed;
}

// Reads byte by byte and stops at the third '$' in a row. Another byte starts the count again:
// "$a$$$" ends at its fifth byte. The sixth empty read in a row gives up, and empty reads use up
// the 500 tries as well.
int CMeBoardqvSerialOB::status_check() {
  if (m_pSerial == nullptr) return boardNotReady;
  int dollars = 0;
  int misses = 0;
  CStringA answer;
  for (int i = 0; i < 500; ++i) {
    unsigned char b = 0;
    if (m_pSerial->read_from_serial_port(&b, 1) == 1) {
      misses = 0;
      answer += static_cast<char>(b);
      if (b == '$') {
        // The dongle ends its own failure text with "$$$" too: a board out of reach is not ready.
        if (++dollars == 3) return openbci::replyHasFailure(answer) ? boardNotReady : boardOk;
      } else {
        dollars = 0;
      }
    } else if (++misses > 5) {
      break;
    }
  }
  return boardNotReady;
}

int CMeBoardqvSerialOB::prepare_session() {
  if (m_bInitialized.load()) return boardOk;
  if (m_params.serial_port.empty()) return boardInvalidArguments;
  m_pSerial = std::make_unique<CMeSerial>(CStringW(m_params.serial_port));
  int r = open_port();
  // Must come before status_check, which reads the answer to the "v" sent here.
  if (r == 0) r = set_port_settings();
  if (r == 0) r = status_check();
  if (r != 0) return r;
  m_bInitialized.store(true);
  return boardOk;
}

int CMeBoardqvSerialOB::config_board(char* command) {
  if (!m_bInitialized.load()) return boardNotReady;
  if (command == nullptr || command[0] == 'b' || command[0] == 's') return boardInvalidArguments;
  return send_to_board(command);
}

int CMeBoardqvSerialOB::start_stream(int bufferSize, char*) {
  if (m_bStreaming.load()) return boardStreamRunning;
  if (!m_bInitialized.load()) return boardNotReady;
  // The buffer is made before "b" goes out, so a refused size leaves the board silent.
  int r = prepareStream(m_nRowWidth, bufferSize);
  if (r != 0) return r;
  char start[] = "b";
  r = send_to_board(start);
  if (r != 0) return r;
  // Cleared before the reader exists, since the reader stores into the same counters.
  resetCounts();
  startReader([this] { read_thread(); });
  return boardOk;
}

int CMeBoardqvSerialOB::stop_stream() {
  if (!m_bStreaming.load()) return boardNoStream;
  // The reader is joined first: by then readPackets has put the session's time-outs back, and "s"
  // goes out with no read running beside it.
  joinReader();
  char stop[] = "s";
  return send_to_board(stop);
}

int CMeBoardqvSerialOB::release_session() {
  if (m_bInitialized.load()) {
    if (m_bStreaming.load()) stop_stream();
    m_bInitialized.store(false);
  }
  // Outside the test of the flag, because a prepare_session that failed half-way leaves a port
  // object without setting it. It also comes after stop_stream, which still needs the port for
  // "s".
  if (m_pSerial != nullptr) m_pSerial->close_serial_port();
  m_pSerial.reset();
  return boardOk;
}

void CMeBoardqvSerialOB::resetCounts() {
  m_nRowsStored.store(0);
  m_nLostPackets.store(0);
  m_nBadPackets.store(0);
  m_nSkippedBytes.store(0);
}

void CMeBoardqvSerialOB::readPackets(const std::function<void(const uint8_t* packet)>& onPacket) {
  if (m_pSerial == nullptr) return;
  // Reads return at once with what has come, or wait a short slice for the first byte, so
  // that a stop is seen within the slice.
  COMMTIMEOUTS before{};
  const bool restore = GetCommTimeouts(m_pSerial->m_hPort, &before) != 0;
  // This read mode needs a wait above zero, hence the floor of 1 ms. The last two values limit a
  // write to 1000 ms whatever its length.
  COMMTIMEOUTS slice{MAXDWORD, MAXDWORD, static_cast<DWORD>(m_nReadSliceMs > 0 ? m_nReadSliceMs : 1), 0, 1000};
  SetCommTimeouts(m_pSerial->m_hPort, &slice);
  openbci::PacketScanner scanner;
  uint8_t bytes[512];
  afx::Clock& clock = afx::clock();
  while (m_bKeepAlive.load(std::memory_order_acquire)) {
    // Tells a read that waited from one that failed at once: with a slice of 50, an empty read
    // back in under 1 ms is followed by a wait until readUs + 50000.
    const uint64_t readUs = clock.nowUs();
    const int n = m_pSerial->read_from_serial_port(bytes, sizeof bytes);
    if (n <= 0) {
      // A read that failed at once (the line is gone) must not turn into a busy loop.
      if (clock.nowUs() - readUs < 1000) waitOrStop(readUs + 1000u * static_cast<uint64_t>(m_nReadSliceMs > 0 ? m_nReadSliceMs : 1));
      continue;
    }
    scanner.feed(bytes, static_cast<size_t>(n), onPacket);
    // Stored, not added: one scanner serves the whole stream, so its counts are already totals.
    m_nSkippedBytes.store(scanner.skippedBytes(), std::memory_order_release);
    m_nBadPackets.store(scanner.falseHeaders(), std::memory_order_release);
  }
  // Commands after the stream read with the time-outs of the session again.
  if (restore) SetCommTimeouts(m_pSerial->m_hPort, &before);
}
