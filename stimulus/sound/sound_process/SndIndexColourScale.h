// CSndIndexColourScale: the three index-to-colour scales the spectrum views paint with (grey,
// black-red-yellow-white, and black-blue-green-red-white), as plain COLORREF values.
#pragma once

#include "afx/Geometry.h"

class CSndIndexColourScale {
 public:
  // Only the low byte of the index counts: red = green = blue = that byte.
  static COLORREF indexRange255Gray(int index);
  // Black to red (0..255), red to yellow (256..510), yellow to white (511 on).
  static COLORREF indexRange765(int index);
  // Black (< 1), blue (1..255), green (256..510), red (511..765), white-ward (766..1020), white.
  static COLORREF indexRange1020(int index);
};
