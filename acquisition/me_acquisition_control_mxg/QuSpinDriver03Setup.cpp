// The QZFM command set: one byte per command, to one sensor or to all, answers collected on
// request.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver03Setup.h"

#include "afx/Clock.h"

namespace {

using Cmd = CQuSpinDriver03Setup::QzfmCommand;

// The one entry with autoStart set: its bytes are sent without purging the port first, and its
// answer can come from m_sCmdReply. The 200 ms pause and 20 ms wait matter only when sendOne reads
// the port itself.
constexpr Cmd kAutoStart{'>', false, false, 200, 20, 10, 8, "\n Auto Start: %d \n", "\n Auto Start: %d \n", true};
// Both stages are 10, so the stage stays at 10 after the send, whereas switching zeroing off moves
// it from 10 to 11. Neither command is retried.
constexpr Cmd kFieldZeroOn{'D', false, false, 200, 200, 10, 10, "\n Field Zeroing: %d \n", "\n Field Zeroing: %d \n",
                           false};
constexpr Cmd kFieldZeroOff{'E', false, false, 200, 200, 10, 11, "\n Field Zeroing off : %d \n",
                            "\n Field Zeroing off: %d \n", false};
// The two retry flags differ here: one sensor gets the retrying write, a send to all gets the
// plain one.
constexpr Cmd kZeroXyz{'i', false, true, 200, 200, -1, -1, "\n XYZ Field Zeroing: %d \n",
                       "\n XYZ Field Zeroing: %d \n", false};
constexpr Cmd kZeroYz{'h', true, true, 200, 200, -1, -1, "\n YZ Field Zeroing: %d \n", "\n YZ Field Zeroing: %d \n",
                      false};
constexpr Cmd kFieldReset{'V', true, true, 200, 200, -1, -1, "\n Field Reset : %d \n", "\n Field Reset: %d \n", false};
constexpr Cmd kCalibrate{'9', true, true, 200, 200, 13, 14, "\n Calibrate: %d \n", "\n Calibrate: %d \n", false};
// The three axis modes share stages 16 and 17, so the stage alone does not tell which axis was
// chosen.
constexpr Cmd kAxisZ{'C', true, true, 200, 200, 16, 17, "\n Mode Z : %d \n", "\n Mode Z: %d \n", false};
constexpr Cmd kAxisY{'F', true, true, 200, 200, 16, 17, "\n Mode Y : %d \n", "\n Mode Y: %d \n", false};
constexpr Cmd kAxisYz{'B', true, true, 200, 200, 16, 17, "\n Dual YZ : %d \n", "\n Dual YZ: %d \n", false};
// Stage -1 at both ends leaves m_nHwStage as it was, since sendCommand stores only values of 0 or
// more.
constexpr Cmd kReboot{'e', true, true, 200, 200, -1, -1, "\n BootCommand: %d \n", "\n BootCommand: %d \n", false};
constexpr Cmd kStreamStart{'7', true, true, 200, 200, -1, -1, "\n Start-Stream  : %d \n", "\n Start-Stream : %d \n",
                           false};
constexpr Cmd kStreamStop{'8', true, true, 200, 200, -1, -1, "\n Stop-Stream  : %d \n", "\n Stop-Stream : %d \n",
                          false};
constexpr Cmd kFirmware{'#', true, true, 200, 200, -1, -1, "\n query Firmware info: %d \n",
                        "\n query Firmware info: %d \n", false};

Cmd gainCommand(unsigned char byte) {
  return Cmd{byte, true, true, 200, 200, -1, -1, "\n set gain : %d \n", "\n Set Gain: %d \n", false};
}

// Pause and wait are 20 ms here instead of the 200 ms used by most commands, which shortens a
// logged run over many sensors.
Cmd masterSlaveCommand(bool master) {
  const char* header = master ? "\n Configure Master: %d \n" : "\n Configure Slave: %d \n";
  return Cmd{static_cast<unsigned char>(master ? 'q' : 'r'), true, true, 20, 20, -1, -1, header, header, false};
}

}  // namespace

// Brackets the sends with the command's stages and gathers the answers in list order. The stage is
// one value for the whole call, not one per sensor.
CStringA CQuSpinDriver03Setup::sendCommand(const QzfmCommand& command, int index, int all, int logReplies) {
  CStringA result;
  if (command.startStage >= 0) m_nHwStage.store(command.startStage);
  if (all) {
    for (int i = 0; i < getMagsnsTotal(); ++i) {
      // The selection follows the loop, so a send to all ends with the last list entry selected:
      // with 3 sensors m_nCurSns is 2, and a later call with index -1 addresses the third.
      m_nCurSns = i;
      QZFM4DTParamV1* sns = m_arrSnsParam[static_cast<uint32_t>(i)];
      if (!sns || !sns->m_pPort) continue;
      // Headers count sensors from 1, so list index 0 is shown as 1.
      sendOne(command, i + 1, sns, all, logReplies, result);
    }
    if (command.endStage >= 0) m_nHwStage.store(command.endStage);
    return result;
  }
  if (index == -1) index = m_nCurSns;
  QZFM4DTParamV1* sns = getMagsnsParam(index);
  if (!sns || !sns->m_pPort) return result;
  sendOne(command, index + 1, sns, all, logReplies, result);
  if (command.endStage >= 0) m_nHwStage.store(command.endStage);
  return result;
}

// Purge, write, then collect: the order matters, because a purge after the write could discard the
// answer.
void CQuSpinDriver03Setup::sendOne(const QzfmCommand& command, int position, QZFM4DTParamV1* sns, int all,
                                   int logReplies, CStringA& result) {
  CUsbComBscqv* port = sns->m_pPort;
  // While the stream reader runs the port's input is its own: a command neither purges it nor
  // reads an answer from it.
  const bool streaming = m_nReadState.load() == 4;
  // Dropping old input keeps leftovers of an earlier, uncollected command out of this answer.
  if (!command.autoStart && !streaming) port->purgeRT2clearBuf();
  if (all ? command.retryAll : command.retryOne)
    port->writeCmdUc1Wait(command.byte, 200);
  else
    port->writeCmdUc1(command.byte);
  // Without logging there is neither pause nor read; the answer stays in the port's buffer.
  if (!logReplies) return;

  addInfoStatus(port->m_strComPort);
  CStringA header;
  // The header text is itself the format string, so each table entry needs exactly one %d.
  header.Format(CStringA(all ? command.headerAll : command.headerOne), position);
  if (command.autoStart && m_pThreadStatus.load() && m_nReadState.load() != 3) {
    // The status reader captured what came while the command ran.
    std::lock_guard<std::mutex> lock(sns->m_mtxStatus);
    const CStringA reply(sns->m_sCmdReply);
    header += reply;
    // A send to all returns the bare reply and empties the capture; a single send returns header
    // plus reply and leaves the capture in place. The status box gets the header either way.
    if (all) {
      result += reply;
      sns->m_sCmdReply.Empty();
    } else {
      result += header;
    }
    addInfoStatus(CString(header));
    return;
  }
  // During streaming only the header is logged, as reading here would take records from the stream
  // reader.
  if (!streaming) {
    afx::clock().sleepForMs(command.pauseMs);
    header += port->readSynWaitAll2StrA(10, command.waitMs);
  }
  // The header is added even when no answer came, so a logged result is not empty once a sensor
  // was addressed.
  result += header;
  addInfoStatus(CString(header));
}

CStringA CQuSpinDriver03Setup::autoStart(int index, int all, int logReplies) {
  return sendCommand(kAutoStart, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::FieldZeroON(int index, int all, int logReplies) {
  return sendCommand(kFieldZeroOn, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::FieldZeroOff(int index, int all, int logReplies) {
  return sendCommand(kFieldZeroOff, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::fieldZeroXYZaxes(int index, int all, int logReplies) {
  return sendCommand(kZeroXyz, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::fieldZeroYZaxes(int index, int all, int logReplies) {
  return sendCommand(kZeroYz, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::fieldReset(int index, int all, int logReplies) {
  return sendCommand(kFieldReset, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::calibrate(int index, int all, int logReplies) {
  return sendCommand(kCalibrate, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::sensitiveAxisZ(int index, int all, int logReplies) {
  return sendCommand(kAxisZ, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::sensitiveAxisY(int index, int all, int logReplies) {
  return sendCommand(kAxisY, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::sensitiveAxisYZ(int index, int all, int logReplies) {
  return sendCommand(kAxisYz, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::reboot(int index, int all, int logReplies) {
  return sendCommand(kReboot, index, all, logReplies);
}
// Sends the byte only; m_nReadState is untouched, so no stream reader starts with it.
CStringA CQuSpinDriver03Setup::streamStart(int index, int all, int logReplies) {
  return sendCommand(kStreamStart, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::streamStop(int index, int all, int logReplies) {
  return sendCommand(kStreamStop, index, all, logReplies);
}
CStringA CQuSpinDriver03Setup::getFirwareVersion(int index, int all, int logReplies) {
  return sendCommand(kFirmware, index, all, logReplies);
}

// The range check comes before the table lookup, and a rejected type changes no stage either.
CStringA CQuSpinDriver03Setup::setAnalogOutGain(int gainType, int index, int all, int logReplies) {
  // Indexed by gain type, and not in character order: type 1 sends '`', which precedes the 'a' of
  // type 0.
  static constexpr unsigned char kGainBytes[] = {'a', '`', 'b'};
  if (gainType < 0 || gainType > 2) return CStringA();
  return sendCommand(gainCommand(kGainBytes[gainType]), index, all, logReplies);
}

// Any nonzero value counts as master, so 2 also sends 'q'.
CStringA CQuSpinDriver03Setup::configMasterSlave(int master, int index, int all, int logReplies) {
  return sendCommand(masterSlaveCommand(master != 0), index, all, logReplies);
}
