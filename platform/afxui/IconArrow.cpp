/*
 * Draws a black horizontal arrow with a two-stroke head into the given device context, then puts
 * back the pen selected before.
 */
#include "afxui/IconArrow.h"

#include "afxui/DC.h"

namespace afxui {

void drawIconArrow(CDC& dc, bool pointsRight) {
  CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  const int tip = pointsRight ? 27 : 4, tail = pointsRight ? 4 : 27, back = pointsRight ? 18 : 13;
  dc.MoveTo(tail, 16);
  dc.LineTo(tip, 16);
  dc.MoveTo(back, 7);
  dc.LineTo(tip, 16);
  dc.LineTo(back, 25);
  dc.SelectObject(old);
}

}  // namespace afxui
