// The range scroll bars of the display settings windows (select low, select high and the like):
// a bar over 0..1024 with a page of 102 and the thumb in the middle, and the thumb position a
// scroll message asks for, held inside the bar's range.
#pragma once

#include "afx/Types.h"

#include <algorithm>
#include <cmath>

class CScrollBar;

namespace rangebars {

inline constexpr int kBarMax = 1024;
inline constexpr int kBarPage = 102;

// The bar over 0..max, page 102, thumb at 512.
void initBar(CScrollBar& bar, int max = kBarMax);
// The thumb after a scroll message (line 1, page 102, ends, thumb track), within 0..max; the bar
// is moved there. Any other message leaves the thumb where it is.
int scrolledPosition(CScrollBar& bar, UINT code, UINT pos, int max = kBarMax);
// A thumb position from a double, held inside 0..max before the conversion (0 for NaN).
int barPosition(double v, int max = kBarMax);

// The selection of the range lo..hi first shown: high at the larger magnitude of its ends, low
// at half its width, or at half the upper end when the range reaches down to zero or below.
inline void firstSelection(double lo, double hi, double& low, double& high) {
  high = std::max(std::fabs(hi), std::fabs(lo));
  low = lo <= 0 ? std::fabs(hi) / 2 : std::fabs(hi - lo) / 2;
}
// The selection a range is set to: high at the larger magnitude of its ends, low at the lower
// end, or 0 when that end is not above zero.
inline void selectionOf(double lo, double hi, double& low, double& high) {
  high = std::max(std::fabs(hi), std::fabs(lo));
  low = lo <= 0 ? 0 : std::fabs(lo);
}

}  // namespace rangebars
