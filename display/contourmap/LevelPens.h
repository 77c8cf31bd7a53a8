// The pens of a contour map's lines: sixteen shades of red for the positive levels and of blue
// for the negative ones, a dashed and a bold black pen.
#pragma once

#include "afxui/Gdi.h"

namespace contourmap {

constexpr int kLevelShades = 16;

inline void deleteLevelPens(CPen* (&positive)[kLevelShades], CPen* (&negative)[kLevelShades], CPen*& dash,
                            CPen*& bold) {
  for (int i = 0; i < kLevelShades; ++i) {
    delete positive[i];
    positive[i] = nullptr;
    delete negative[i];
    negative[i] = nullptr;
  }
  delete dash;
  dash = nullptr;
  delete bold;
  bold = nullptr;
}

// Makes the pens anew; ones held before must have been deleted.
inline void createLevelPens(CPen* (&positive)[kLevelShades], CPen* (&negative)[kLevelShades], CPen*& dash,
                            CPen*& bold) {
  for (int i = 0; i < kLevelShades; ++i) {
    positive[i] = new CPen(PS_SOLID, 1, RGB(16 * i + 15, 0, 0));
    negative[i] = new CPen(PS_SOLID, 1, RGB(0, 0, 16 * i + 15));
  }
  dash = new CPen(PS_DASH, 1, RGB(0, 0, 0));
  bold = new CPen(PS_SOLID, 2, RGB(0, 0, 0));
}

}  // namespace contourmap
