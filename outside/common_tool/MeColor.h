// CMeColor: the trace colour that each channel index gets.
#pragma once

#include "afx/Geometry.h"

class CMeColor {
 public:
  // A colour of its own for every index from 0 to 1023, the same on every call and in
  // every run. Neighbouring indices get hues far apart; the colours stay mid-bright so that a
  // trace shows on light and dark backgrounds. Negative indices read as their unsigned value.
  COLORREF getUniqueColor(int index) const;
};
