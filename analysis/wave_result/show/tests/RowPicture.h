// Reading the picture of a result viewer's drawer from its memory DC: the text lines of a name
// strip, the trace pixels (the black trace pen) of an area, and the vertical extent of a trace.
#pragma once

#include "afxui/DC.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rowpicture {

// Ink of a text or a trace on the white ground: clearly darker than white (the smoothed edges
// of red text included).
inline bool ink(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 200; }

// The bands of rows [top, bottom] in [y0, y1) that hold ink within [x0, x1).
inline std::vector<std::pair<int, int>> inkBands(const CDC& dc, int x0, int x1, int y0, int y1) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = y0; y < y1; ++y) {
    bool any = false;
    for (int x = x0; x < x1 && !any; ++x) any = ink(dc.GetPixel(x, y));
    if (any && !inBand) bands.push_back({y, y});
    if (any) bands.back().second = y;
    inBand = any;
  }
  return bands;
}

// The trace pixels (pure black) on the line y between x0 and x1.
inline int traceOnLine(const CDC& dc, int x0, int x1, int y) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += dc.GetPixel(x, y) == RGB(0, 0, 0);
  return n;
}

// The rows between y0 and y1 that hold trace pixels between x0 and x1: how tall a trace is.
inline int traceHeight(const CDC& dc, int x0, int x1, int y0, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y <= y1; ++y)
    if (traceOnLine(dc, x0, x1, y) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  return first < 0 ? 0 : last - first + 1;
}

}  // namespace rowpicture
