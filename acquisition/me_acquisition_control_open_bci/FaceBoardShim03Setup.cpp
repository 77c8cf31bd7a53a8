/*
 * Turns each board operation into short command texts, sends them to the board of the configured
 * type and returns an info text for display. Most operations run through sendSimple, which finds
 * the board, sends once and lets reportInfo pause, post and return the text. That text is a fixed
 * caption; the board's own answer is kept by sendCommand in m_sLastResponse. Without a board
 * nothing is sent and the text is empty. Channel operations first pass checkChannelOfBoard, and
 * configureChannels applies stored settings by calling them channel by channel.
 */
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim03Setup.h"

#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/openbci_board_core/MeBoard.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"

namespace {

constexpr uint64_t kPauseShort = 16;
constexpr const char* kTextDefaults = "\n GetDefaultSettings for all channels\n";
constexpr const char* kTextDeviceSettings = "\n QueryDeviceSettings\n";

bool isDaisyLink(int link) { return link == boardLinkSerialDaisy || link == boardLinkWifiDaisy; }

}  // namespace

CMeBoardqvWifiOBqv* CFaceBoardShim03Setup::commandBoard() { return getDevice(0); }

// With `report` 0 the pause is skipped along with the text, so a caller that sends several
// commands silently gets no delay between them. `post` false only keeps the text out of the status
// display; it is still returned.
CStringA CFaceBoardShim03Setup::reportInfo(const char* text, uint64_t pauseMs, int report, bool post) {
  if (!report) return CStringA();
  afx::clock().sleepForMs(pauseMs);
  if (post) addInfoStatus(CString(text));
  return CStringA(text);
}

// The returned text names the command that was issued and does not tell whether the board accepted
// it.
CStringA CFaceBoardShim03Setup::sendSimple(const std::string& command, const char* info, uint64_t pauseMs, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  sendCommand(board, command);
  return reportInfo(info, pauseMs, report);
}

CStringA CFaceBoardShim03Setup::resetBoard(int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  if (sendCommand(board, std::string(1, openbci::kCmdSoftReset)) != wifiBoardOk) return CStringA(kSendFailed);
  // Blocks the calling thread for five seconds, but only when a report is wanted.
  return reportInfo("\n Reset OpenBci board message\n", 5000, report);
}

CStringA CFaceBoardShim03Setup::startStream(int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  board->start_streamAcq();
  return reportInfo("\n StartStream \n", kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::stopStream(int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  board->stop_streamAcq();
  return reportInfo("\n StopStream\n", kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::getAllChnlSetReport(int report) {
  return sendSimple(std::string(1, openbci::kCmdReportDefaults), "\n QueryChannelDefaultSettings \n", 600, report);
}

CStringA CFaceBoardShim03Setup::testSignalCtrlCmd(int signal, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  // A signal without a command character gives 0, and then nothing is sent.
  const char c = openbci::testSignalChar(signal);
  if (!board || !c) return CStringA();
  sendCommand(board, std::string(1, c));
  // While the electrode dialog reads the sensor status its box is not written.
  return reportInfo(kTextDeviceSettings, kPauseShort, report, m_nLinkState.load() != 3);
}

CStringA CFaceBoardShim03Setup::resetAllChnl2default(int report) {
  return sendSimple(std::string(1, openbci::kCmdChannelsDefault), kTextDeviceSettings, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::getDefault4AllChnl(int report) {
  return sendSimple(std::string(1, openbci::kCmdReportDefaults), kTextDefaults, kPauseShort, report);
}

// `code` is itself the command character and goes out unchecked.
CStringA CFaceBoardShim03Setup::startSDcardRecord(unsigned char code, int report) {
  return sendSimple(std::string(1, char(code)), kTextDefaults, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::stopSDcardRecord(int report) {
  return sendSimple(std::string(1, openbci::kCmdStopSdCard), kTextDefaults, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::queryDeviceSettings(int report) {
  return sendSimple(std::string(1, openbci::kCmdReportRegisters), "\n QueryDeviceRegisterSettings \n", kPauseShort,
                    report);
}

CStringA CFaceBoardShim03Setup::daisyModuleRemove(int report) {
  return sendSimple(std::string(1, openbci::kCmdUse8Channels), kTextDefaults, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::daisyModuleAttach(int report) {
  return sendSimple(std::string(1, openbci::kCmdUse16Channels), kTextDefaults, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::turnTimeStamp(int on, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  // The command takes two sends in this order: the prefix, then the character that selects on or
  // off.
  sendCommand(board, std::string(1, char(openbci::kRadioPrefix)));
  sendCommand(board, on ? "<" : ">");
  return reportInfo(kTextDefaults, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::setBoardMode4AuxByte(unsigned char mode, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  sendCommand(board, std::string(1, openbci::kCmdBoardMode));
  // The mode byte follows its command character as a separate send, without a range check.
  sendCommand(board, std::string(1, char(mode)));
  return reportInfo(kTextDefaults, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::getBoardMode4AuxByte(int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  sendCommand(board, std::string(1, openbci::kCmdBoardMode));
  // The command character sent again in place of a mode byte asks for the current mode instead of
  // setting one.
  sendCommand(board, std::string(1, openbci::kCmdBoardMode));
  return reportInfo(kTextDefaults, kPauseShort, report);
}

CStringA CFaceBoardShim03Setup::getOpenBciFirmwareVersion(int report) {
  return sendSimple(std::string(1, openbci::kCmdFirmwareVersion), kTextDefaults, kPauseShort, report);
}

// The board must not be null; callers test it first. Channel 9 on a board without Daisy warns and
// still returns true, while 16 on a Daisy board returns false without a warning. A negative index
// converted to unsigned becomes huge and is refused.
bool CFaceBoardShim03Setup::checkChannelOfBoard(CMeBoardqvWifiOBqv* board, unsigned channel) {
  // The warning comes first; an index past the sixteenth channel then sends nothing.
  if (channel >= 8 && !isDaisyLink(board->m_nLinkType)) AfxMessageBox(kOnlyDaisy16);
  return channel < unsigned(openbci::kMaxChannels);
}

CStringA CFaceBoardShim03Setup::turnOnOffChnl(unsigned channel, int on, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board || !checkChannelOfBoard(board, channel)) return CStringA();
  // Only exactly 1 switches the channel on; any other value sends the off character.
  if (on == 1) {
    // If this first send fails, the on character is not sent.
    if (sendCommand(board, "**") != wifiBoardOk) return CStringA(kSendFailed);
    sendCommand(board, std::string(1, openbci::channelOnChar(int(channel))));
    sendCommand(board, "**");
  } else {
    sendCommand(board, std::string(1, openbci::channelOffChar(int(channel))));
  }
  return report ? CStringA("OK") : CStringA();
}

CStringA CFaceBoardShim03Setup::sendChannelCommands(unsigned channel, int powerDown, unsigned gainCode,
                                                    unsigned inputCode, bool bias, bool srb2, bool srb1, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  // A code of more than one digit would shift every later field of the command on the board.
  if (!board || !checkChannelOfBoard(board, channel) || gainCode > 9 || inputCode > 9) return CStringA();
  CStringA command;
  // The fields are power-down, gain, input, bias, SRB2 and SRB1, one character each. Power-down 0,
  // gain code 6, input code 0, bias and SRB2 on and SRB1 off give x, the channel's character, then
  // 060110X.
  command.Format("x%c%c%i%i%c%c%cX", openbci::channelChar(int(channel)), powerDown ? '1' : '0', int(gainCode),
                 int(inputCode), bias ? '1' : '0', srb2 ? '1' : '0', srb1 ? '1' : '0');
  if (sendCommand(board, command.GetString()) != wifiBoardOk) return CStringA(kSendFailed);
  // The command has already gone out here; the quiet state suppresses only the text and its pause.
  if (!report || m_nLinkState.load() == kLinkQuiet) return CStringA();
  CStringA info;
  info.Format("\n send command:%s ->chnl:%d\n", command.GetString(), int(channel));
  return reportInfo(info.GetString(), kPauseShort, report);
}

// The position in the list is the channel number, so a skipped entry still uses up its number.
// With `report` 0 the result stays empty unless a settings command fails, since the failure text
// is returned regardless. Reporting 16 channels adds 16 pauses of 16 ms, 256 ms in all.
CStringA CFaceBoardShim03Setup::configureChannels(CDadodavozArray<CAcqChnlGeomqv*>& geometries, int report) {
  CStringA result;
  for (uint32_t i = 0; i < geometries.Size() && i < uint32_t(openbci::kMaxChannels); ++i) {
    OPENBCIPARAMV1 record;
    if (!openbci::readParam(geometries[i], record)) continue;
    // Every channel with settings gets its command; a gain of 0 is sent as the highest gain.
    if (record.m_nGain == 0 && record.m_sInputType.IsEmpty()) continue;
    const bool powerDown = record.m_nPowerDown != 0;
    // A channel in use is switched on before its settings are sent. A powered-down one skips this
    // and has bias and SRB2 forced to 0, whatever its record says, while SRB1 is sent as stored.
    if (!powerDown) turnOnOffChnl(i, 1, report);
    result += sendChannelCommands(i, record.m_nPowerDown, unsigned(openbci::gainCode(record.m_nGain)),
                                  unsigned(openbci::inputTypeCode(record.m_sInputType)),
                                  !powerDown && record.m_nBias != 0, !powerDown && record.m_nSrb2 != 0,
                                  record.m_nSrb1 != 0, report);
  }
  return result;
}
