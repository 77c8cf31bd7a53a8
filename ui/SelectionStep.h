// A selection window of a viewer's axis moved by a number of points, keeping its width.
#pragma once

#include "afx/Types.h"

#include <algorithm>

namespace selectionstep {

// Moves the window [begin, end] of an axis of n points by step points. A window pushed past an
// end either wraps to the other end (wrap) or stops at the end it reached; one of more than n
// points is cut to the axis. Returns the new begin.
inline INT64 moveWindow(INT64& begin, INT64& end, INT64 n, int step, int wrap) {
  INT64 b = begin;
  const INT64 e0 = std::max(end, b);
  const INT64 w = e0 - b;
  b += step;
  INT64 e = e0 + step;
  if (b < 0) {
    if (wrap) {
      b = n - w - 1;
      e = n - 1;
    } else {
      b = 0;
      e = w;
      if (w >= n) e = n - 1;
    }
  }
  if (e >= n) {
    if (wrap) {
      b = 0;
      e = w;
    } else {
      e = n - 1;
      b = n - w - 1;
      if (b < 0) b = 0;
    }
  }
  e = std::max(e, b);
  begin = b;
  end = e;
  return b;
}

}  // namespace selectionstep
