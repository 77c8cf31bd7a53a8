// CMultiFreqBandqv: the combo box of thirteen named frequency bands (fill, read, and preset
// from a filter's pass band).
#pragma once

#include "afxui/Controls.h"

class CMultiFreqBandqv {
 public:
  int setMultiFreqCmb(CComboBox& box);
  // The selected band's index with its bounds (-1.0: open on that side), or -1 and the bounds
  // unchanged.
  int getCmbFrq(CComboBox& box, double& lowHz, double& highHz);
  // Selects the band that fits a filter's pass band; the box's result of the selection, or 1
  // when nothing is changed.
  int setFrqBand4Filter(CComboBox& box, int firstSwitch, int secondSwitch, double lowHz, double highHz);
};
