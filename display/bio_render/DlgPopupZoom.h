// CDlgPopupZoom: the bio-image renderer's square magnifier shown under the mouse. It paints
// the neighbourhood of a point of the viewer's device context enlarged (at least twice) with a
// red border, as the slice renderer's magnifier does, and keeps the viewer only as a weak
// handle: once the viewer's window is gone, the popup no longer reads its device context.
#pragma once

#include "display/slice_renderer/DlgMIHistogram.h"

class CDlgPopupZoom : public CDlgPopupZoominWnd {
 public:
  CDlgPopupZoom() = default;
  ~CDlgPopupZoom() override = default;

  // Takes the viewer window, its device context, the point (client coordinates of the window)
  // and the zoom.
  void setSource(CWnd* window, CDC* dc, CPoint point, float zoom);
  // Forgets the viewer and its device context.
  void dropSource();
  // The viewer is still there (or was given without a window handle).
  bool sourceAlive() const;

 protected:
  // The half size is truncated before it is taken from the centre.
  int sourceEdge(int centre, int size) const override { return centre - static_cast<int>(size * 0.5); }

  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  HWND m_sourceHandle = nullptr;
};
