// What the GL map windows share: a dialog holding a map control (a CWnd with the last point
// `lastPoint` and the button flag `buttonDown`) that the dialog's own mouse messages drive, the
// control sized with the dialog and the commands routed to it first.
#pragma once

#include "afxui/Wnd.h"

namespace glmapwnd {

// The dialog point in the control's coordinates when it lies over the control; false elsewhere
// and without the control.
inline bool overControl(const CWnd& dlg, const CWnd& control, CPoint dialogPoint, CPoint& controlPoint) {
  if (!control.GetSafeHwnd()) return false;
  CRect rect;
  control.GetWindowRect(&rect);
  CPoint screen = dialogPoint;
  dlg.ClientToScreen(&screen);
  if (!rect.PtInRect(screen)) return false;
  controlPoint = screen;
  control.ScreenToClient(&controlPoint);
  return true;
}

// A press: over the control its last point becomes the point and its button is down; the dialog
// takes the capture wherever the press is.
template <class Control>
void press(CWnd& dlg, Control& control, CPoint point) {
  CPoint at;
  if (overControl(dlg, control, point, at)) {
    control.lastPoint = at;
    control.buttonDown = 1;
  }
  dlg.SetCapture();
}

// A move while the dialog holds the capture, over the control: the point in its coordinates.
inline bool dragPoint(CWnd& dlg, const CWnd& control, CPoint point, CPoint& at) {
  return CWnd::GetCapture() == &dlg && overControl(dlg, control, point, at);
}

// A release: over the control its last point becomes the point and `over` runs on it; then the
// button is up and the capture goes.
template <class Control, class Over>
void release(CWnd& dlg, Control& control, CPoint point, Over over) {
  CPoint at;
  if (overControl(dlg, control, point, at)) {
    control.lastPoint = at;
    over(at);
  }
  control.buttonDown = 0;
  if (CWnd::GetCapture() == &dlg) ReleaseCapture();
}

// The control keeps its top-left corner and reaches to 10 pixels before the right and bottom of
// a client area of cx by cy; moved and invalidated with `repaint`. False without the control.
inline bool fitControl(CWnd& dlg, CWnd& control, int cx, int cy, BOOL repaint) {
  if (!control.GetSafeHwnd()) return false;
  CRect rect;
  control.GetWindowRect(&rect);
  dlg.ScreenToClient(&rect);
  control.MoveWindow(rect.left, rect.top, cx - 10 - rect.left, cy - 10 - rect.top, repaint);
  control.Invalidate(repaint);
  return true;
}

}  // namespace glmapwnd
