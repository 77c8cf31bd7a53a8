/*
 * Looks for a working radio link by trial: a scan writes a radio command, waits, collects what the
 * port returned and searches it for a known text. sendRadio, pauseMs, drainPort and collectReply
 * are the shared steps, and the results stay in m_ucRadioChannel and m_ucPollTime. A non-zero
 * m_nSearchStop makes the channel scan, the poll-time scans and the link check return 0 at their
 * next pause.
 */
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/Clock.h"

#include <algorithm>
#include <cstdio>

namespace {

bool holds(const CStringA& text, const char* what) { return text.Find(what) >= 0; }

}  // namespace

CExgDriverBciOpen::CExgDriverBciOpen() { m_sDriverName = "OpenBCI Driver"; }

// The flag is tested on both sides of the sleep: a stop asked for beforehand skips the wait, one
// set during it is seen only when the full time has passed.
bool CExgDriverBciOpen::pauseMs(uint64_t ms) {
  if (searchStopped()) return false;
  if (ms) afx::clock().sleepForMs(ms);
  return !searchStopped();
}

int CExgDriverBciOpen::checkHdwrConfigUserset() {
  const int type = configuredType();
  return type == int(kTypeCyton) || type == int(kTypeDaisy) ? 1 : 0;
}

int CExgDriverBciOpen::parseString2SnsStatus(CStringA&, CAcqChnlGeomqv*) { return 1; }

size_t CExgDriverBciOpen::drainPort(CUsbComBscqv* port, size_t pieceSize) {
  if (!port) return 0;
  std::vector<char> piece(pieceSize);
  size_t total = 0;
  while (total < kDrainMaxBytes) {
    const DWORD got = port->readC(piece.data(), DWORD(piece.size()));
    total += got;
    if (got == 0 || static_cast<unsigned char>(piece[0]) == 0xFF) break;
  }
  return total;
}

CStringA CExgDriverBciOpen::collectReply(CUsbComBscqv* port) {
  CStringA reply;
  if (!port) return reply;
  char piece[1024];
  while (size_t(reply.GetLength()) < kDrainMaxBytes) {
    const DWORD got = port->readC(piece, sizeof piece);
    if (got == 0) break;
    reply += CStringA(piece, int(got));
    if (static_cast<unsigned char>(piece[0]) == 0xFF) break;
  }
  return reply;
}

int CExgDriverBciOpen::sendRadio(CUsbComBscqv* port, uint8_t code, int value) {
  if (!port) return 0;
  // The writes stand to the left of "&& ok", so the later bytes go out even after one has failed.
  // A value of 0 is still sent; only a negative one means no value byte.
  int ok = port->writeCmdUc1(openbci::kRadioPrefix) == 1;
  ok = (port->writeCmdUc1(code) == 1) && ok;
  if (value >= 0) ok = (port->writeCmdUc1(UCHAR(value)) == 1) && ok;
  if (!ok) port->traceFtdError(0);
  return ok ? 1 : 0;
}

int CExgDriverBciOpen::getChannelInfo(CUsbComBscqv* port) {
  if (!port) return 0;
  sendRadio(port, openbci::kRadioGetChannel);
  pauseMs(100);
  std::fill(m_replyBuffer.begin(), m_replyBuffer.end(), 0);
  DWORD position = 0;
  port->readSynWait(m_replyBuffer.data(), position, DWORD(m_replyBuffer.size()), 500, 5000);
  return 1;
}

int CExgDriverBciOpen::scanR2bChannel(CUsbComBscqv* port) {
  if (!port) return 0;
  drainPort(port);
  for (int channel = 1; channel <= 25; ++channel) {
    sendRadio(port, openbci::kRadioOverrideHostChannel, channel);
    if (!pauseMs(100)) return 0;
    // Drops the answer to the override, so that the text collected next belongs to the status
    // request.
    drainPort(port);
    sendRadio(port, openbci::kRadioSystemStatus);
    if (!pauseMs(100)) return 0;
    if (holds(collectReply(port), openbci::kReplySystemUp)) {
      m_ucRadioChannel = uint8_t(channel);
      return 1;
    }
  }
  return 0;
}

int CExgDriverBciOpen::scanPollTimeSetRead(CUsbComBscqv* port, int first, int end) {
  if (!port) return 0;
  // The value travels as one byte and end is exclusive: 60 and 130 try 60 to 129, while 0 and 300
  // are cut to 1 to 255.
  const int last = std::min(end, 256);
  for (int poll = std::max(first, 1); poll < last; ++poll) {
    sendRadio(port, openbci::kRadioSetPollTime, poll);
    if (!pauseMs(100)) return 0;
    drainPort(port);
    sendRadio(port, openbci::kRadioGetPollTime);
    if (!pauseMs(100)) return 0;
    const CStringA reply = collectReply(port);
    const int at = reply.Find("Success: Poll time:");
    if (at < 0) continue;
    int value = -1;
    // m_ucPollTime changes only when the dongle repeats the value just set; the first success text
    // ends the scan with 1 either way.
    if (std::sscanf(reply.GetString() + at, "Success: Poll time: %d", &value) == 1 && value == poll)
      m_ucPollTime = uint8_t(poll);
    return 1;
  }
  return 0;
}

int CExgDriverBciOpen::scanPollTimeSetCkstat(CUsbComBscqv* port, int, int, int) {
  if (!port) return 0;
  m_nDongleAnswered = 0;
  if (port->writeCmdUc1(UCHAR(openbci::kCmdStopStream)) != 1) port->traceFtdError(0);
  for (int poll = 60; poll <= 129; ++poll) {
    sendRadio(port, openbci::kRadioSetPollTime, poll);
    if (!pauseMs(100)) return 0;
    drainPort(port, 2048);
    sendRadio(port, openbci::kRadioSystemStatus);
    if (!pauseMs(100)) return 0;
    const CStringA reply = collectReply(port);
    if (holds(reply, openbci::kReplySystemUp) || holds(reply, openbci::kReplyNewPollTime)) {
      m_ucPollTime = uint8_t(poll);
      return 1;
    }
    // The dongle answered but the board did not: no poll time helps on this radio channel.
    if (holds(reply, openbci::kReplyFailure)) {
      m_nDongleAnswered = 1;
      return 0;
    }
  }
  return 0;
}

int CExgDriverBciOpen::switchHostRate(CUsbComBscqv* port, int baud) {
  if (!port) return 0;
  sendRadio(port, openbci::kRadioBaudDefault);
  pauseMs(100);
  if (!port->setBaudRate(DWORD(baud))) return 0;
  drainPort(port);
  return 1;
}

int CExgDriverBciOpen::scanHost2DrvBaudRate(CUsbComBscqv* port) {
  // The high rate is tried only when setting the first one fails. A 1 means that a rate was set,
  // not that a board answered.
  return switchHostRate(port, openbci::kDongleBaud) || switchHostRate(port, openbci::kDongleBaudHigh) ? 1 : 0;
}

int CExgDriverBciOpen::readUntilSystemUp(CUsbComBscqv* port, uint64_t firstWaitMs, const char* failText) {
  if (!port) return 0;
  sendRadio(port, openbci::kRadioSystemStatus);
  if (!pauseMs(firstWaitMs)) return 0;
  CStringA reply = collectReply(port);
  // Bounded in reads whether or not data keeps coming (a streaming board never pauses).
  for (int reads = 1; reads < kVerifyMaxReads; ++reads) {
    if (holds(reply, openbci::kReplySystemUp)) return 1;
    if (failText && holds(reply, failText)) return 0;
    if (!pauseMs(100)) return 0;
    const CStringA more = collectReply(port);
    // Empty reads are tolerated until the hundredth pass, so a silent port with a first wait of
    // 200 ms costs 200 + 100 x 100 ms, about 10.2 s of sleeping.
    if (more.IsEmpty() && reads >= 100) return 0;
    reply += more;
    // Keep the tail only: enough for the texts looked for.
    if (reply.GetLength() > 4096) reply = reply.Mid(reply.GetLength() - 4096);
  }
  // The last read is appended after the tests at the top of the loop, so it needs one of its own.
  return holds(reply, openbci::kReplySystemUp) ? 1 : 0;
}

int CExgDriverBciOpen::verifyOpenBci(CUsbComBscqv* port) { return readUntilSystemUp(port, 200, nullptr); }
