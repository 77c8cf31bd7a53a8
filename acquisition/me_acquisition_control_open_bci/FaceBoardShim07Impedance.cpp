#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim07Impedance.h"

#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afx/Clock.h"

#include <algorithm>

namespace {

// The test current of a mode; false for an unknown mode.
bool currentOfMode(int mode, openbci::ImpedanceCurrent& current) {
  switch (mode) {
    case CFaceBoardShim07Impedance::kImpedanceP: current = openbci::ImpedanceCurrent::p; return true;
    case CFaceBoardShim07Impedance::kImpedanceN: current = openbci::ImpedanceCurrent::n; return true;
    case CFaceBoardShim07Impedance::kImpedanceBoth: current = openbci::ImpedanceCurrent::both; return true;
    default: return false;
  }
}

}  // namespace

CStringA CFaceBoardShim07Impedance::sendText(const std::string& command, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  sendCommand(board, command);
  if (report && m_nLinkState.load() != kLinkQuiet) reportInfo("", 16, report);
  return CStringA();
}

CStringA CFaceBoardShim07Impedance::sendImpedance(int channel, openbci::ImpedanceCurrent current, int report) {
  // On this path a channel outside 0..15 is written '0', a letter no channel has.
  const char letter = channel >= 0 && channel < openbci::kMaxChannels ? openbci::channelChar(channel) : '0';
  std::string command = "z";
  command += letter;
  command += openbci::impedanceDigits(current);
  command += 'Z';
  return sendText(command, report);
}

CStringA CFaceBoardShim07Impedance::impedanceMeasureStart(int channel, int mode, int report) {
  openbci::ImpedanceCurrent current{};
  // An unknown mode builds no command; the empty text is still sent.
  if (!currentOfMode(mode, current)) return sendText(std::string(), report);
  return sendImpedance(channel, current, report);
}

CStringA CFaceBoardShim07Impedance::impedanceMeasureStop(int channel, int report) {
  return sendImpedance(channel, openbci::ImpedanceCurrent::none, report);
}

CStringA CFaceBoardShim07Impedance::impedanceMeasureAllChnl(int dwellMs, int mode, int report) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board) return CStringA();
  const int channels = board->m_nLinkType == boardLinkWifiDaisy ? 16 : 8;
  for (int i = 0; i < channels; ++i) {
    impedanceMeasureStart(i, mode, report);
    afx::clock().sleepForMs(uint64_t(std::max(dwellMs, 1000)));
    impedanceMeasureStop(i, report);
  }
  return CStringA();
}

int CFaceBoardShim07Impedance::impedanceCheckToggle(int index) {
  CMeBoardqvWifiOBqv* board = commandBoard();
  if (!board || index < 0) return 0;
  if (board->m_nLinkType == boardLinkSerialCyton && index >= 8) return 0;
  if (board->m_nLinkType == boardLinkSerialDaisy && index >= 16) return 0;
  OPENBCIPARAMV1* record = getChnlParam(index);
  if (!record) return 0;
  record->m_nTestP = record->m_nBias != 0 ? 1 : 0;
  record->m_nTestN = record->m_nImpedanceCheck == 0 ? 1 : 0;
  return storeChnlParam(index);
}
