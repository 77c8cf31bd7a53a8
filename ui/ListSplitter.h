// The bar between two side-by-side lists of a dialog that the user drags to share the width
// between them. The dialog keeps the pointer's last position and whether the pointer is over
// the bar or drags it, and passes them to these steps of its mouse and size handlers.
#pragma once

#include "afxui/afxui.h"

namespace listsplit {

// The child's rectangle in the parent's client coordinates.
CRect childRect(const CWnd& parent, CWnd& child);
// Whether the point of the parent's client area lies on the bar; false without a bar.
bool over(const CWnd& parent, CWnd* bar, CPoint point);
// Whether the bar may move by dx: each list keeps at least 30 pixels of width.
bool moveAllowed(const CRect& left, const CRect& right, int dx);
// Moves the bar and the facing edges of both lists by dx when that is allowed.
void moveBar(const CWnd& parent, CWnd& left, CWnd& bar, CWnd& right, int dx);
// Stretches the lists (and the bar, when given) down to 10 pixels above the bottom of a client
// area of cx x cy, and the right list to 10 pixels before its right edge.
void fitToClient(const CWnd& parent, CWnd& left, CWnd* bar, CWnd& right, int cx, int cy);

// While the pointer is over the bar or drags it (`active`), shows the west-east sizing cursor;
// true then, false when the dialog's own cursor applies.
bool showSizeCursor(bool active);

// Registers the dialog's own splitter cursor resource `id` (a west-east double arrow) and
// gives true; a dialog does it once, at load.
bool registerSplitCursor(UINT id);
// As showSizeCursor, with the cursor resource `id` that registerSplitCursor made.
bool showSplitCursor(bool active, UINT id);

// The button pressed on the bar starts a drag: the parent takes the mouse.
template <class Flag>
void press(CWnd& parent, CWnd* bar, CPoint point, CPoint& last, Flag& active) {
  if (!over(parent, bar, point)) return;
  last = point;
  parent.SetCapture();
  active = true;
}

// The button released ends a drag.
template <class Flag>
void release(CWnd& parent, CPoint point, CPoint& last, Flag& active) {
  last = point;
  if (CWnd::GetCapture() != &parent) return;
  active = false;
  ReleaseCapture();
}

// The pointer moved: a drag moves the bar by the pointer's step; then `active` says whether the
// pointer is over the bar.
template <class Flag>
void move(CWnd& parent, CWnd& left, CWnd* bar, CWnd& right, CPoint point, CPoint& last, Flag& active) {
  const int dx = point.x - last.x;
  if (active && CWnd::GetCapture() == &parent && dx != 0 && bar && bar->GetSafeHwnd() && left.GetSafeHwnd() &&
      right.GetSafeHwnd())
    moveBar(parent, left, *bar, right, dx);
  active = over(parent, bar, point);
  last = point;
}

}  // namespace listsplit
