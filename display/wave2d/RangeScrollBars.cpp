// The range scroll bars of the display settings windows.
#include "display/wave2d/RangeScrollBars.h"

#include "afxui/ScrollBar.h"

#include <algorithm>
#include <cmath>

void rangebars::initBar(CScrollBar& bar, int max) {
  SCROLLINFO info{};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = kBarPage;
  info.nPos = 512;
  bar.SetScrollInfo(&info);
}

int rangebars::scrolledPosition(CScrollBar& bar, UINT code, UINT pos, int max) {
  int p = bar.GetScrollPos();
  switch (code) {
    case SB_LINELEFT: p -= 1; break;
    case SB_LINERIGHT: p += 1; break;
    case SB_PAGELEFT: p -= kBarPage; break;
    case SB_PAGERIGHT: p += kBarPage; break;
    case SB_LEFT: p = 0; break;
    case SB_RIGHT: p = max; break;
    case SB_THUMBPOSITION:
    // Compared as unsigned before the cast, so a huge pos ends at max; cast first, it could turn
    // negative and end at 0.
    case SB_THUMBTRACK: p = static_cast<int>(std::min<UINT>(pos, static_cast<UINT>(max))); break;
    default: break;
  }
  // Line and page steps can overshoot: from 50, a page left gives -52, held at 0.
  p = std::clamp(p, 0, max);
  bar.SetScrollPos(p);
  return p;
}

int rangebars::barPosition(double v, int max) {
  // NaN would pass through the clamp, and its conversion to int is undefined.
  if (std::isnan(v)) return 0;
  // The fraction is dropped: 511.9 gives 511.
  return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(max)));
}
