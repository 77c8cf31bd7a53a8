// The workspace's pointer, wheel and scroll messages: handed to the pointer layer's hooks.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/Cursor.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"

void CDlgMEGSourceScanqv::OnLButtonDown(UINT flags, CPoint point) {
  if (!mouseDownWorkspace(flags, point)) CDialog::OnLButtonDown(flags, point);
}

void CDlgMEGSourceScanqv::OnLButtonUp(UINT flags, CPoint point) {
  if (!mouseUpWorkspace(flags, point)) CDialog::OnLButtonUp(flags, point);
}

void CDlgMEGSourceScanqv::OnLButtonDblClk(UINT, CPoint) {}

void CDlgMEGSourceScanqv::OnMouseMove(UINT flags, CPoint point) {
  if (!mouseMoveWorkspace(flags, point)) CDialog::OnMouseMove(flags, point);
}

BOOL CDlgMEGSourceScanqv::OnMouseWheel(UINT flags, short delta, CPoint point) {
  return mouseWheelWorkspace(flags, delta, point) ? TRUE : FALSE;
}

BOOL CDlgMEGSourceScanqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  return CDialog::OnSetCursor(window, hitTest, message);
}

void CDlgMEGSourceScanqv::OnHScroll(UINT, UINT, CScrollBar*) {}
void CDlgMEGSourceScanqv::OnVScroll(UINT, UINT, CScrollBar*) {}
