/*
 * Turns the impedance test current of single channels on and off by text commands built in the
 * protocol layer and sent through sendTextCommand. The sweep is made of the start and stop
 * operations, one channel after another, whereas the toggle works on a channel's settings record
 * and stores it.
 */
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afx/Clock.h"

#include <algorithm>

namespace {

// The test current of a mode; none for an unknown mode.
bool currentOfMode(int mode, openbci::ImpedanceCurrent& current) {
  switch (mode) {
    case CExgDriverBciOpen07Impedance::kImpedanceP: current = openbci::ImpedanceCurrent::p; return true;
    case CExgDriverBciOpen07Impedance::kImpedanceN: current = openbci::ImpedanceCurrent::n; return true;
    case CExgDriverBciOpen07Impedance::kImpedanceBoth: current = openbci::ImpedanceCurrent::both; return true;
    default: return false;
  }
}

}  // namespace

CStringA CExgDriverBciOpen07Impedance::impedanceMeasureStart(int channel, int mode, int report) {
  openbci::ImpedanceCurrent current{};
  // An unknown mode or a channel outside 0..15 gives no command, which is refused.
  const CStringA command = currentOfMode(mode, current) ? openbci::impedanceCommand(channel, current) : CStringA();
  return sendTextCommand(command, unsigned(channel), report);
}

// The stop is the same command with no current selected, so it does not need the mode used at the
// start.
CStringA CExgDriverBciOpen07Impedance::impedanceMeasureStop(int channel, int report) {
  return sendTextCommand(openbci::impedanceCommand(channel, openbci::ImpedanceCurrent::none), unsigned(channel),
                         report);
}

CStringA CExgDriverBciOpen07Impedance::impedanceMeasureAllChnl(int dwellMs, int mode, int report) {
  const int type = configuredType();
  if ((type != int(kTypeCyton) && type != int(kTypeDaisy)) || !getDevice(0)) return CStringA();
  // The configured type decides whether the sweep may run, but the device itself gives the number
  // of channels.
  const int channels = m_pDevice->GetType() == kTypeDaisy ? 16 : 8;
  for (int i = 0; i < channels; ++i) {
    impedanceMeasureStart(i, mode, report);
    // The dwell is at least 1000 ms, so 200 or a negative value becomes 1000 before the unsigned
    // cast. The calling thread sleeps here: 16 channels take 16 seconds or more.
    afx::clock().sleepForMs(uint64_t(std::max(dwellMs, 1000)));
    // Each channel is switched off before the next is switched on, so the sweep drives one channel
    // at a time.
    impedanceMeasureStop(i, report);
  }
  return CStringA();
}

int CExgDriverBciOpen07Impedance::impedanceCheckToggle(int index) {
  const int type = configuredType();
  if ((type != int(kTypeCyton) && type != int(kTypeDaisy)) || !getDevice(0)) return 0;
  // Indexes count from 0: with a Cyton, 7 is the last one accepted and 8 returns 0.
  const int limit = type == int(kTypeDaisy) ? 16 : 8;
  if (index < 0 || index >= limit) return 0;
  OPENBCIPARAMV1* record = getChnlParam(index);
  if (!record) return 0;
  record->m_nTestP = record->m_nBias != 0 ? 1 : 0;
  record->m_nTestN = record->m_nImpedanceCheck == 0 ? 1 : 0;
  return storeChnlParam(index);
}
