// A segmentation facade on an 11 x 8 x 9 volume with a canvas in a shown host window, for the
// toolbar tests: the canvas is bound to the facade's point set and renderer as the main window
// binds it, zoom and image origin set by the test.
#pragma once

#include "anatomy/segmentation/tests/StaticCanvasFixture.h"

#include "afxui/Dialog.h"
#include "afxui/MouseInput.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"

#include <vector>

namespace toolbartest {

inline constexpr UINT kCanvasHostId = 59381;

inline void registerCanvasHost() {
  static const afxui::DialogTemplateRegistration host({.id = kCanvasHostId,
                                                       .caption = "host",
                                                       .cx = 300,
                                                       .cy = 200,
                                                       .style = WS_POPUP | WS_CAPTION,
                                                       .controls = {{5001, afxui::Control::Text, "", 0, 0, 100, 80}}});
}

struct CanvasHost {
  explicit CanvasHost(canvastest::Segmentation& s, int plane = 10, float zoom = 1.0f) {
    registerCanvasHost();
    EXPECT_TRUE(dialog.Create(kCanvasHostId));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(canvas.SubclassDlgItem(5001, &dialog));
    canvas.MoveWindow(0, 0, 200, 160);
    canvas.m_pFacade = &s.facade;
    canvas.m_pTool = &g_nSegmentTool;
    canvas.m_pPolygon = &s.renderer().polygon;
    canvas.getCanvasAnaData();
    canvas.m_pRender = &s.renderer();
    canvas.m_plane = plane;
    canvas.m_zoom = zoom;
    canvas.m_imageLeft = 0, canvas.m_imageTop = 0;
  }
  ~CanvasHost() {
    canvas.freeCanvasBuffer();
    dialog.DestroyWindow();
  }
  CDialog dialog{kCanvasHostId};
  CStaticCanvas canvas;
};

// The words of a volume of the fixture's sizes: (x * NY + y) * NZ + z.
inline size_t at(const CAnaDataqv& v, INT64 x, INT64 y, INT64 z) {
  return static_cast<size_t>((x * v.dimY + y) * v.dimZ + z);
}

}  // namespace toolbartest


namespace toolbartest {

// A shown segmentation main window on the facade (coronal, the volume's middle slice), with
// drags made on its canvas in image pixels.
struct MainWindow {
  explicit MainWindow(canvastest::Segmentation& s) {
    w.m_canvas.m_pFacade = &s.facade;
    EXPECT_TRUE(w.createWindow());
    w.ShowWindow(SW_SHOW);
    EXPECT_EQ(w.m_canvas.drawCanvasBuffer(), 1);
  }
  ~MainWindow() {
    if (w.GetSafeHwnd()) w.DestroyWindow();
  }
  // The window point over the centre of image pixel (column, row), rows counted upward.
  CPoint overPixel(int column, int row) {
    CStaticCanvas& c = w.m_canvas;
    INT64 columns = 0, rows = 0;
    c.planeSize(columns, rows);
    const CPoint p(c.m_imageLeft + static_cast<int>((column + 0.5) * c.m_zoom),
                   c.m_imageTop + static_cast<int>((rows - 1 - row + 0.5) * c.m_zoom));
    CRect r;
    c.GetWindowRect(&r);
    w.ScreenToClient(&r);
    return CPoint(r.left + p.x, r.top + p.y);
  }
  void drag(CPoint from, CPoint to) {
    afxui::input::mouseDown(w, from);
    afxui::input::mouseMove(w, to);
    afxui::input::mouseUp(w, to);
  }
  CDlgSegmentMainWndqv w;
};

}  // namespace toolbartest
