// CExgDriverBciOpen: the radio scans and link checks of the dongle driver: drains and reply
// collection with byte and time bounds, the poll-time and radio-channel scans, the dongle-to-host
// rate scan and the link verification.
#pragma once

#include "acquisition/me_acquisition_control_exg/ExgDriver.h"

class CExgDriverBciOpen : public CExgDriver {
 public:
  // A drain or a collection reads at most this many bytes (a streaming board never pauses).
  static constexpr size_t kDrainMaxBytes = 64 * 1024;
  // Link verification gives up after this many reads in all, data or not.
  static constexpr int kVerifyMaxReads = 200;

  CExgDriverBciOpen();
  ~CExgDriverBciOpen() = default;

  int checkHdwrConfigUserset();
  int parseString2SnsStatus(CStringA& text, CAcqChnlGeomqv* geometry);
  int getChannelInfo(CUsbComBscqv* port);
  int scanR2bChannel(CUsbComBscqv* port);
  int scanPollTimeSetRead(CUsbComBscqv* port, int first, int end);
  int scanPollTimeSetCkstat(CUsbComBscqv* port, int first, int end, int step);
  int scanHost2DrvBaudRate(CUsbComBscqv* port);
  int verifyOpenBci(CUsbComBscqv* port);

  // Set by scanPollTimeSetCkstat when the dongle answered "Failure" (the board did not answer
  // on this radio channel): the port is a dongle, the radio channel is still to be found.
  int m_nDongleAnswered = 0;

 protected:
  // Reads what is queued in pieces of `pieceSize` while reads bring bytes and the first byte of
  // a piece is not 0xFF, at most kDrainMaxBytes; returns the bytes read.
  size_t drainPort(CUsbComBscqv* port, size_t pieceSize = 1024);
  // The same loop, keeping what it read as text.
  CStringA collectReply(CUsbComBscqv* port);
  // Writes the radio prefix, the code and (value >= 0) the value byte, each with writeCmdUc1;
  // 1 when all were written.
  int sendRadio(CUsbComBscqv* port, uint8_t code, int value = -1);
  // Reads with `verify` semantics: first wait, then reads 100 ms apart until the reply holds
  // "Success: System is Up$$$" (1), holds failText when given (0), or the reads run out (0).
  int readUntilSystemUp(CUsbComBscqv* port, uint64_t firstWaitMs, const char* failText);
  // Sends the dongle's default-rate command, then sets the host side to `baud`; on success
  // drains the port and returns 1.
  int switchHostRate(CUsbComBscqv* port, int baud);
  // Sleeps through the process clock; false when a stop of the search was asked.
  bool pauseMs(uint64_t ms);
  bool searchStopped() const { return m_nSearchStop.load() != 0; }
};
