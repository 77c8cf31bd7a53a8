/*
 * Sends short commands to the board and the dongle and turns each exchange into a text for the
 * caller and the status output. Most methods only fill a Command for runCommand, which checks the
 * port, purges, writes the bytes and, on request, has reportReply read the answer.
 * configureChannels is the bulk path and goes through turnOnOffChnl and sendChannelCommands to
 * sendTextCommand. autoconnect sets the m_pPort that the commands write to. While
 * m_bAcqThreadNoted is set, replies are left to the reader thread.
 */
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen02Setup.h"

#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"

namespace {

constexpr DWORD kRetryWaitMs = 160;
constexpr const char* kHeaderDefaults = "\n GetDefaultSettings for all channels\n";
constexpr const char* kHeaderDeviceSettings = "\n QueryDeviceSettings\n";
constexpr const char* kSendQueryFailed = "Send query failed!";
constexpr const char* kResetFailed = "Reset OpenBci board failed!";
constexpr const char* kModeFailed = "Send command to get Mode4AuxByte failed!";
constexpr const char* kChannelCommandFailed = "Send channel command failed \n";


}  // namespace

CExgDriverBciOpen02Setup::CExgDriverBciOpen02Setup() = default;

bool CExgDriverBciOpen02Setup::portReady() const { return m_pPort && m_pPort->isOpen(); }

void CExgDriverBciOpen02Setup::purgeForCommand() {
  if (!m_pPort) return;
  // While the reader streams, the bytes in the receive buffer are its samples: keep them.
  if (m_bAcqThreadNoted.load())
    m_pPort->purgeW2clearBuf();
  else
    m_pPort->purgeRT2clearBuf();
}

// Needs a non-null m_pPort, which the callers test first. The header is part of the result even
// when nothing was read, so a non-empty text is no proof that the board answered.
CStringA CExgDriverBciOpen02Setup::reportReply(const char* header, uint64_t pauseMs, bool breakBeforeName) {
  CString name = m_pPort->m_strComPort;
  addInfoStatus(breakBeforeName ? CString("\n") + name : name);
  if (pauseMs) afx::clock().sleepForMs(pauseMs);
  CStringA text(header);
  // While the reader streams it owns what arrives; the reply is not taken from it.
  if (!m_bAcqThreadNoted.load()) text += m_pPort->readSynWaitAll2StrA(4, 16);
  addInfoStatus(CString(text));
  return text;
}

// An empty result has several causes: the port is not open, no report was asked for, or a byte
// without a failure text could not be written. The pause and the read happen only with a non-zero
// report; with 0 the method returns right after the last byte and any settling time is left to the
// caller.
CStringA CExgDriverBciOpen02Setup::runCommand(const Command& command, int report) {
  if (!portReady()) return CStringA();
  purgeForCommand();
  bool allSent = true;
  for (int i = 0; i < command.count; ++i) {
    if (m_pPort->writeCmdUc1Wait(command.bytes[i], kRetryWaitMs) == 1) continue;
    // A failure text ends the command at once and later bytes stay unsent: if 0xF0 fails in
    // getRFDuinoDevice2Dongle, 0x07 is not written. Without a text the loop goes on, and allSent
    // then prevents waiting for a reply.
    if (command.failures && command.failures[i]) return CStringA(command.failures[i]);
    allSent = false;
  }
  if (!report || !allSent) return CStringA();
  return reportReply(command.header, command.pauseMs, command.breakBeforeName);
}

// Expands to a return statement and uses the report parameter of the method around it. The
// failures list needs one entry per byte, null where no text is wanted, because runCommand indexes
// it by the byte's position. EXG_LIST keeps the commas of a list from splitting the macro's
// arguments.
#define EXG_COMMAND(bytesList, failuresList, header, pause)                                   \
  do {                                                                                      \
    static const unsigned char bytes[] = bytesList;                                         \
    static const char* const failures[] = failuresList;                                     \
    return runCommand(Command{bytes, int(sizeof bytes), failures, header, pause}, report); \
  } while (0)
#define EXG_LIST(...) {__VA_ARGS__}

// With a report this blocks for 5 s before the reply is read; without one it returns once the byte
// is written.
CStringA CExgDriverBciOpen02Setup::resetBoard(int report) {
  EXG_COMMAND(EXG_LIST('v'), EXG_LIST(kResetFailed), "\n Reset OpenBci board message\n", 5000);
}
CStringA CExgDriverBciOpen02Setup::startStream(int report) {
  EXG_COMMAND(EXG_LIST('b'), EXG_LIST("Send StartStream failed!"), "\n StartStream \n", 16);
}
CStringA CExgDriverBciOpen02Setup::stopStream(int report) {
  EXG_COMMAND(EXG_LIST('s'), EXG_LIST("Send StopStream failed!"), "\n StopStream\n", 16);
}
// Sends the same byte as getDefault4AllChnl but waits 600 ms instead of 16 before reading. The
// macro has no place for breakBeforeName, so the Command is written out.
CStringA CExgDriverBciOpen02Setup::getAllChnlSetReport(int report) {
  static const unsigned char bytes[] = {'D'};
  static const char* const failures[] = {kSendQueryFailed};
  return runCommand(Command{bytes, 1, failures, "\n QueryChannelDefaultSettings \n", 600, true}, report);
}
CStringA CExgDriverBciOpen02Setup::testSignalCtrlCmd(int signal, int report) {
  const char c = openbci::testSignalChar(signal);
  if (c == 0) return CStringA();
  // Not static, unlike the fixed lists: a static array would keep the character of the first call.
  const unsigned char bytes[] = {static_cast<unsigned char>(c)};
  static const char* const failures[] = {kSendQueryFailed};
  const int state = m_nLinkState.load();
  // In state 3 the sensor-status thread is reading, so the command goes out but its reply is not
  // read here.
  return runCommand(Command{bytes, 1, failures, kHeaderDeviceSettings, 16}, state == 3 ? 0 : report);
}
CStringA CExgDriverBciOpen02Setup::resetAllChnl2default(int report) {
  EXG_COMMAND(EXG_LIST('d'), EXG_LIST(kSendQueryFailed), kHeaderDeviceSettings, 16);
}
CStringA CExgDriverBciOpen02Setup::getDefault4AllChnl(int report) {
  EXG_COMMAND(EXG_LIST('D'), EXG_LIST(kSendQueryFailed), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::startSDcardRecord(unsigned char code, int report) {
  const unsigned char bytes[] = {code};
  static const char* const failures[] = {kSendQueryFailed};
  return runCommand(Command{bytes, 1, failures, kHeaderDefaults, 16}, report);
}
CStringA CExgDriverBciOpen02Setup::stopSDcardRecord(int report) {
  EXG_COMMAND(EXG_LIST('j'), EXG_LIST(kSendQueryFailed), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::queryDeviceSettings(int report) {
  EXG_COMMAND(EXG_LIST('?'), EXG_LIST(kSendQueryFailed), "\n QueryDeviceRegisterSettings \n", 16);
}
CStringA CExgDriverBciOpen02Setup::daisyModuleRemove(int report) {
  EXG_COMMAND(EXG_LIST('c'), EXG_LIST(kResetFailed), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::daisyModuleAttach(int report) {
  EXG_COMMAND(EXG_LIST('C'), EXG_LIST(kResetFailed), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::getRFDuinoDevice2Dongle(int report) {
  EXG_COMMAND(EXG_LIST(0xF0, 0x07), EXG_LIST("Send new command failed!", "Check OpenBci board<->dongle2 failed!"),
              kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::turnTimeStamp(int on, int report) {
  const unsigned char bytes[] = {0xF0, static_cast<unsigned char>(on ? '<' : '>')};
  const char* const failures[] = {"Send new command failed!",
                                  on ? "Turn-On time stamping failed!" : "Turn-Off time stampingfailed!"};
  return runCommand(Command{bytes, 2, failures, kHeaderDefaults, 16}, report);
}
CStringA CExgDriverBciOpen02Setup::getRadioChnnelNumber(int report) {
  if (!portReady()) return CStringA();
  purgeForCommand();
  if (m_pPort->writeCmdUc1Wait(0xF0, kRetryWaitMs) != 1) return CStringA("Sending cmd to get Radio channel error");
  if (m_pPort->writeCmdUc1Wait(0x00, kRetryWaitMs) != 1) return CStringA("Writing cmd to get Radio channel error");
  // This wait applies even without a report; with one, reportReply adds 100 ms, which makes 260 ms
  // before the read.
  afx::clock().sleepForMs(160);
  if (!report) return CStringA();
  return reportReply("\n GetRadioChannel \n", 100);
}
CStringA CExgDriverBciOpen02Setup::setRadioSystemChnlNumber(unsigned char channel, int report) {
  const unsigned char bytes[] = {0xF0, 0x01, channel};
  static const char* const failures[] = {"Sending cmd to set Radio channel error", "Writing cmd to set Radio channel error",
                                         "Writing cmd to set Radio channel error"};
  return runCommand(Command{bytes, 3, failures, "\n Set radio and board channels\n", 1000}, report);
}
// Without failure texts all three bytes are tried even if one fails, and the caller then gets an
// empty text, just as for a report of 0.
CStringA CExgDriverBciOpen02Setup::setHostRadioChnlOverride(unsigned char channel, int report) {
  const unsigned char bytes[] = {0xF0, 0x02, channel};
  return runCommand(Command{bytes, 3, nullptr, kHeaderDefaults, 100}, report);
}
CStringA CExgDriverBciOpen02Setup::getRadioPulltime(int report) {
  if (!portReady()) return CStringA();
  purgeForCommand();
  if (m_pPort->writeCmdUc1Wait(0xF0, kRetryWaitMs) != 1) return CStringA("Sending command key error");
  if (m_pPort->writeCmdUc1Wait(0x03, kRetryWaitMs) != 1) return CStringA("Sending command get poll time error");
  afx::clock().sleepForMs(100);
  if (!m_bAcqThreadNoted.load()) m_pPort->readSynWaitAll2StrA(4, 16);
  if (!report) return CStringA();
  return reportReply(kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::setRadioPulltime(unsigned char value, int report) {
  // One value byte, as the dongle reads it (two hexadecimal digits would leave the second for
  // the board, where '5' switches channel 5 off).
  const unsigned char bytes[] = {0xF0, 0x04, value};
  static const char* const failures[] = {"Sending command key error", "Sending command set poll time error",
                                         "seting radio poll time command error"};
  return runCommand(Command{bytes, 3, failures, kHeaderDefaults, 16}, report);
}
CStringA CExgDriverBciOpen02Setup::setRadioHost2DriverBaudRateDefault(int report) {
  EXG_COMMAND(EXG_LIST(0xF0, 0x05), EXG_LIST(nullptr, nullptr), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::setRadioHost2DriverBaudRateHighSpeed(int report) {
  EXG_COMMAND(EXG_LIST(0xF0, 0x06), EXG_LIST(nullptr, nullptr), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::setRadioHost2DriverBaudRateHyperSpeed(int report) {
  EXG_COMMAND(EXG_LIST(0xF0, 0x0A), EXG_LIST(nullptr, nullptr), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::setSampleRate(unsigned char code, int report) {
  const unsigned char bytes[] = {'~', code};
  return runCommand(Command{bytes, 2, nullptr, kHeaderDefaults, 16}, report);
}
CStringA CExgDriverBciOpen02Setup::getSampleRate(int report) {
  EXG_COMMAND(EXG_LIST('~', '~'), EXG_LIST(nullptr, nullptr), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::setBoardMode4AuxByte(unsigned char mode, int report) {
  const unsigned char bytes[] = {'/', mode};
  return runCommand(Command{bytes, 2, nullptr, kHeaderDefaults, 16}, report);
}
CStringA CExgDriverBciOpen02Setup::getBoardMode4AuxByte(int report) {
  EXG_COMMAND(EXG_LIST('/', '/'), EXG_LIST(kModeFailed, kModeFailed), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::wifiShieldAttach(int report) {
  EXG_COMMAND(EXG_LIST('{'), EXG_LIST(kModeFailed), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::wifiShieldRemove(int report) {
  EXG_COMMAND(EXG_LIST('}'), EXG_LIST(kModeFailed), kHeaderDefaults, 16);
}
CStringA CExgDriverBciOpen02Setup::getOpenBciFirmwareVersion(int report) {
  EXG_COMMAND(EXG_LIST('V'), EXG_LIST("Get firmware version failed!"), kHeaderDefaults, 16);
}

#undef EXG_COMMAND
#undef EXG_LIST

// Only shows a message; the caller carries on afterwards. The index counts from 0, so 8 is the
// ninth channel, and a missing device counts as not being a Daisy.
void CExgDriverBciOpen02Setup::warnChannelAbove8(unsigned channel) {
  if (channel >= 8 && !(m_pDevice && m_pDevice->GetType() == kTypeDaisy))
    AfxMessageBox("Only Cyton-Daisy device has more than 8 channels!?");
}

// Only an "on" of exactly 1 switches on; any other value, 2 included, takes the off branch. No
// reply is read, so "OK" says that the channel byte was written, not that the board acted on it.
// The results of the star writes do not count.
CStringA CExgDriverBciOpen02Setup::turnOnOffChnl(unsigned channel, int on, int report) {
  warnChannelAbove8(channel);
  if (!m_pPort) {
    AfxMessageBox("Find or select port-device first!");
    return CStringA();
  }
  if (channel > 15) return CStringA();
  bool ok = false;
  if (on == 1) {
    static const unsigned char stars[] = {'*', '*'};
    const unsigned char c = static_cast<unsigned char>(openbci::channelOnChar(int(channel)));
    m_pPort->writeSynWaitCmdB(stars, 2, kRetryWaitMs);
    ok = m_pPort->writeSynWaitCmdB(&c, 1, kRetryWaitMs) == 1;
    m_pPort->writeSynWaitCmdB(stars, 2, kRetryWaitMs);
  } else {
    const unsigned char c = static_cast<unsigned char>(openbci::channelOffChar(int(channel)));
    ok = m_pPort->writeSynWaitCmdB(&c, 1, kRetryWaitMs) == 1;
  }
  if (!report) return CStringA();
  return CStringA(ok ? "OK" : "Er");
}

CStringA CExgDriverBciOpen02Setup::sendTextCommand(const CStringA& command, unsigned channel, int report) {
  // sendChannelCommands passes an empty command for a channel outside 0 to 15, which ends here
  // with the failure text.
  if (!m_pPort || command.IsEmpty()) return CStringA(kChannelCommandFailed);
  purgeForCommand();
  if (m_pPort->writeSynWaitCmdC(command.GetString(), DWORD(command.GetLength()), kRetryWaitMs) == 0)
    return CStringA(kChannelCommandFailed);
  if (!report || m_nLinkState.load() == 4) return CStringA();
  addInfoStatus(m_pPort->m_strComPort);
  CStringA text;
  text.Format("\n send command:%s ->chnl:%d\n", command, int(channel));
  afx::clock().sleepForMs(16);
  if (!m_bAcqThreadNoted.load()) text += m_pPort->readSynWaitAll2StrA(4, 16);
  addInfoStatus(CString(text));
  return text;
}

CStringA CExgDriverBciOpen02Setup::sendChannelCommands(unsigned channel, int powerDown, unsigned gainCode,
                                                       unsigned inputCode, unsigned char bias, unsigned char srb2,
                                                       unsigned char srb1, int report) {
  warnChannelAbove8(channel);
  // Channel indexes outside 0..15 have no character: nothing is sent.
  const char c = channel <= 15 ? openbci::channelChar(int(channel)) : 0;
  // Nine characters in a fixed order: power down 0, gain code 6, input code 0, bias 1, srb2 1 and
  // srb1 0 give x, the channel character, then 060110X. This holds only while the gain and input
  // codes are single digits, since %i prints a longer number in full and shifts the fields after
  // it.
  CStringA command;
  if (c != 0)
    command.Format("x%c%c%i%i%c%c%cX", c, powerDown ? '1' : '0', int(gainCode), int(inputCode), bias ? '1' : '0',
                   srb2 ? '1' : '0', srb1 ? '1' : '0');
  return sendTextCommand(command, channel, report);
}

// The position in the list is the channel number, so a skipped entry still uses up its number:
// with entry 1 null, entry 2 is sent as channel 2. The result joins the texts of
// sendChannelCommands; with report 0 only failure texts are left in it.
CStringA CExgDriverBciOpen02Setup::configureChannels(CDadodavozArray<CAcqChnlGeomqv*>& geometries, int report) {
  CStringA all;
  for (uint32_t i = 0; i < geometries.Size(); ++i) {
    OPENBCIPARAMV1 record;
    if (!geometries[i] || !record.readFrom(*geometries[i])) continue;
    // A record with settings (a gain or a named input type) is sent.
    if (record.m_nGain == 0 && record.m_sInputType.IsEmpty()) continue;
    const int gain = openbci::gainCode(record.m_nGain);
    const int input = openbci::inputTypeCode(record.m_sInputType);
    const bool down = record.m_nPowerDown != 0;
    // A channel in use is switched on before its settings go out. A powered-down one gets only the
    // settings, with bias and srb2 forced to 0 and srb1 as recorded.
    if (!down) turnOnOffChnl(i, 1, report);
    const CStringA text = sendChannelCommands(i, record.m_nPowerDown, unsigned(gain), unsigned(input),
                                              down ? 0 : (record.m_nBias ? 1 : 0), down ? 0 : (record.m_nSrb2 ? 1 : 0),
                                              record.m_nSrb1 ? 1 : 0, report);
    if (!text.IsEmpty()) all += text;
  }
  purgeForCommand();
  return all;
}

int CExgDriverBciOpen02Setup::setBaudHigh(CUsbComBscqv* port) { return switchHostRate(port, openbci::kDongleBaudHigh); }

int CExgDriverBciOpen02Setup::setBaudDefault(CUsbComBscqv* port) { return switchHostRate(port, openbci::kDongleBaud); }

// Unlike verifyOpenBci, which has no failure text to look for, this gives up as soon as the dongle
// reports a failure.
int CExgDriverBciOpen02Setup::confirmOpenBciDrawLink(CUsbComBscqv* port) {
  return readUntilSystemUp(port, 100, openbci::kReplyFailureColon);
}

int CExgDriverBciOpen02Setup::autoconnect(CFaceFtdiCdmqv* ftdi) {
  if (ftdi) m_pFtdi = ftdi;
  if (!m_pFtdi) return 0;
  if (m_pFtdi->findOpenAllDvcPortAllInfo(1) <= 0) {
    AfxMessageBox("Cannot open OpenBci port!?Please check connections and turn them on!");
    return 0;
  }
  const int count = m_pFtdi->size();
  for (int i = 0; i < count; ++i) {
    // Single-port mode looks at entry 0 alone, even if that one is not a dongle.
    if (m_nSinglePort == 1 && i > 0) break;
    UsbComRecord record = m_pFtdi->holdUsbCom(i);
    // Only the dongle is written to: other converters may carry other instruments.
    if (!record || record->m_dwDeviceID != openbci::kDongleDeviceId) continue;
    if (!record->isOpen() && !record->openIdxSnDsLc()) continue;
    record->config4OpenBci();
    record->setConfig();
    // m_pPort is a bare pointer to the record that m_holdPort keeps alive, so the two have to be
    // set together.
    m_holdPort = record;
    m_pPort = record.get();
    m_pPort->setLatency(1);
    // Tries poll times 60 to 129. The three scan results are not tested: the scans run for the
    // settings they leave in the dongle, the port and the radio members, and verifyOpenBci alone
    // decides.
    scanPollTimeSetRead(m_pPort, 60, 130);
    scanR2bChannel(m_pPort);
    scanHost2DrvBaudRate(m_pPort);
    if (verifyOpenBci(m_pPort)) {
      addInfoStatus("Board connected ");
      return 1;
    }
  }
  // If a dongle was tried, m_pPort and m_holdPort still refer to the last one, so portReady() can
  // be true although no board answered.
  addInfoStatus("Board not on port ");
  return 0;
}
