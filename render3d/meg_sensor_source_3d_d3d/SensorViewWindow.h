// CSensorViewWindow<Base, View>: a window (Base, a dialog class) with a panel on the left and a
// 3D sensor control (View, a CStatD3DMqv) filling the rest. It holds the control and the last
// mouse point and answers what such windows share: the control follows the window's size, the
// keys go to the control first, the wheel over the control zooms it, the control sets the cursor,
// the capture ends with the button. The window itself answers the press and the drag, which
// differ by window, with pressView and dragView.
#pragma once

#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

template <class Base, class View>
class CSensorViewWindow : public Base {
 public:
  using Base::Base;

  // The pointer-mode commands of the viewers' menu and the control's modes they choose.
  enum : int { ID_NORMAL = 9944, ID_ROTATE = 9945, ID_MOVE = 9956, ID_ZOOM = 9946 };

  View m_view;
  CPoint m_ptMouseRaw{0, 0};  // the last mouse point, in window coordinates

 protected:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (m_view.GetSafeHwnd() && m_view.preTranslateMessage(msg)) return TRUE;
    return Base::PreTranslateMessage(msg);
  }

  afx_msg void OnSize(UINT type, int cx, int cy) {
    Base::OnSize(type, cx, cy);
    CRect at;
    if (!viewRect(at)) return;
    // The control reaches to 10 pixels before the right and bottom edges of the client area.
    const int w = cx - 10 - at.left, h = cy - 10 - at.top;
    if (w <= 0 || h <= 0) return;
    m_view.MoveWindow(at.left, at.top, w, h, FALSE);
    redraw();
  }

  afx_msg void OnLButtonUp(UINT flags, CPoint point) {
    if (CWnd::GetCapture() == this) ReleaseCapture();
    Base::OnLButtonUp(flags, point);
  }

  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point) {
    CWaitCursor wait;
    if (!overView(m_ptMouseRaw)) return FALSE;
    m_view.mouseWheelSns(flags, delta, point);
    return TRUE;
  }

  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    return m_view.OnSetCursor(wnd, hitTest, message) || Base::OnSetCursor(wnd, hitTest, message);
  }

  void redraw(BOOL erase = TRUE) {
    if (m_view.GetSafeHwnd()) m_view.Invalidate(erase);
  }

  // The control's rectangle in window coordinates; false without the control.
  bool viewRect(CRect& at) {
    if (!m_view.GetSafeHwnd()) return false;
    m_view.GetWindowRect(&at);
    this->ScreenToClient(&at);
    return true;
  }

  bool overView(CPoint point) {
    CRect at;
    return viewRect(at) && at.PtInRect(point);
  }

  // A press: the point kept; over the control the window takes the capture and the control's
  // anchor and last point become the point in its coordinates (inView). False elsewhere.
  bool pressView(CPoint point, CPoint& inView) {
    m_ptMouseRaw = point;
    CRect at;
    if (!viewRect(at) || !at.PtInRect(point)) return false;
    this->SetCapture();
    inView = CPoint(point.x - at.left, point.y - at.top);
    m_view.m_ptAnchor = inView;
    m_view.m_ptMouseLast = inView;
    return true;
  }

  // A move while the window holds the capture: the point in the control's coordinates. False
  // without the capture or the control.
  bool dragView(CPoint point, CPoint& inView) {
    CRect at;
    if (CWnd::GetCapture() != this || !viewRect(at)) return false;
    inView = CPoint(point.x - at.left, point.y - at.top);
    return true;
  }

  // The control's sensor objects released and made again when it has its window and device.
  void rebuildSensors() {
    m_view.releaseSnsCoilD3DAll();
    if (m_view.GetSafeHwnd() && m_view.m_pM3D) m_view.snsSrc3Dinit(this);
  }

  // "Normal", "Rotate", "Move" and "Zoom" into the control's mode; false for another command.
  bool takePointerMode(UINT id) {
    switch (id) {
      case ID_NORMAL: m_view.m_iMouseMode = 300; return true;
      case ID_ROTATE: m_view.m_iMouseMode = 301; return true;
      case ID_MOVE: m_view.m_iMouseMode = 303; return true;
      case ID_ZOOM: m_view.m_iMouseMode = 302; return true;
      default: return false;
    }
  }

  static const ::afxui::MessageMap* GetThisMessageMap() {
    using ThisClass [[maybe_unused]] = CSensorViewWindow;
    static const ::afxui::MessageMap messageMap(
        Base::GetThisMessageMap(), {ON_WM_SIZE() ON_WM_LBUTTONUP() ON_WM_MOUSEWHEEL() ON_WM_SETCURSOR()});
    return &messageMap;
  }
  const ::afxui::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
};
