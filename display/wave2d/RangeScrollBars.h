// The range scroll bars of the display settings windows (select low, select high and the like):
// a bar over 0..1024 with a page of 102 and the thumb in the middle, and the thumb position a
// scroll message asks for, held inside the bar's range.
#pragma once

#include "afx/Types.h"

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

}  // namespace rangebars
