// The time selection marks of the waveform views: a span inverted with its begin, end and
// length written centred above it, or a cursor line with its latency above it.
#pragma once

#include "afx/Types.h"

class CDC;

namespace selectionmarks {

// The span x1..x2 (pixels, already held in the view) from top to bottom inverted, with
// "t1->t2 (length)" centred at the top: in milliseconds under one second of length, else seconds.
void drawSpan(CDC* dc, INT64 x1, INT64 x2, int top, int bottom, double t1, double t2);
// A line at x from top to bottom in the selected pen with the latency t centred above it:
// "%0.1fms" under one second, else "%0.1fs".
void drawCursor(CDC* dc, INT64 x, int top, int bottom, double t);

}  // namespace selectionmarks
