// CFaceBoardShim07Impedance: the impedance commands of the controller on the Wi-Fi shield: the
// test current on a channel's P, N or both inputs, a sweep over all channels and the toggle.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim06Record.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include <string>

class CFaceBoardShim07Impedance : public CFaceBoardShim06Record {
 public:
  // The test current of an impedance measurement: 0 on P ("10"), 1 on N ("01"), 2 on both ("11").
  enum ImpedanceMode : int { kImpedanceP = 0, kImpedanceN = 1, kImpedanceBoth = 2 };

  using CFaceBoardShim06Record::CFaceBoardShim06Record;

  CStringA impedanceMeasureStart(int channel, int mode, int report);
  CStringA impedanceMeasureStop(int channel, int report);
  CStringA impedanceMeasureAllChnl(int dwellMs, int mode, int report);
  int impedanceCheckToggle(int index);

 private:
  // Sends the impedance command "z", the channel letter, the current's two digits and "Z".
  CStringA sendImpedance(int channel, openbci::ImpedanceCurrent current, int report);
  // Sends one command text and posts the (empty) report.
  CStringA sendText(const std::string& command, int report);
};
