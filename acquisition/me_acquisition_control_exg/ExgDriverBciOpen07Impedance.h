// CExgDriverBciOpen07Impedance: the impedance commands of the dongle driver: the test current
// on a channel's P, N or both inputs, a sweep over all channels, and the per-channel toggle.
#pragma once

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen06Record.h"

class CExgDriverBciOpen07Impedance : public CExgDriverBciOpen06Record {
 public:
  // The test current of an impedance measurement: 0 on P, 1 on N, 2 on both inputs.
  enum ImpedanceMode : int { kImpedanceP = 0, kImpedanceN = 1, kImpedanceBoth = 2 };

  CExgDriverBciOpen07Impedance() = default;
  ~CExgDriverBciOpen07Impedance() = default;

  CStringA impedanceMeasureStart(int channel, int mode, int report);
  CStringA impedanceMeasureStop(int channel, int report);
  CStringA impedanceMeasureAllChnl(int dwellMs, int mode, int report);
  int impedanceCheckToggle(int index);
};
