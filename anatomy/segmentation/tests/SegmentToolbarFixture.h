// What the canvas, toolbar and main window tests share: a shown host dialog whose static
// control is the segmentation canvas, the canvas bound as the main window binds it, a shown
// main window with drags over image pixels, and the word index of a voxel.
#pragma once

#include "anatomy/segmentation/tests/StaticCanvasFixture.h"

#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MouseInput.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"

#include <gtest/gtest.h>

namespace canvastest {

inline constexpr UINT kCanvasHostId = 59317;
inline constexpr int kCanvasControlId = 5000;
inline const afxui::DialogTemplateRegistration registerCanvasHost(
    {.id = kCanvasHostId,
     .caption = "host",
     .cx = 400,
     .cy = 300,
     .style = WS_POPUP | WS_CAPTION,
     .controls = {{kCanvasControlId, afxui::Control::Text, "", 0, 0, 100, 80}}});

// A shown host dialog with the canvas, w x h pixels, bound to the facade, the process's tool
// code and the renderer's polygon, on the given plane.
struct CanvasHost {
  CanvasHost(Segmentation& s, int w, int h, int plane) {
    EXPECT_TRUE(dialog.Create(kCanvasHostId));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(canvas.SubclassDlgItem(kCanvasControlId, &dialog));
    canvas.MoveWindow(0, 0, w, h);
    canvas.m_pFacade = &s.facade;
    canvas.m_plane = plane;
    canvas.m_pTool = &g_nSegmentTool;
    canvas.m_pPolygon = &s.renderer().polygon;
  }
  ~CanvasHost() {
    canvas.freeCanvasBuffer();
    dialog.DestroyWindow();
  }
  CDialog dialog{kCanvasHostId};
  CStaticCanvas canvas;
};

// The canvas of 200 x 160 pixels with its volume and renderer taken as the main window takes
// them, at the given zoom with the image at the canvas origin.
struct BoundCanvasHost : CanvasHost {
  explicit BoundCanvasHost(Segmentation& s, int plane = 10, float zoom = 1.0f) : CanvasHost(s, 200, 160, plane) {
    canvas.getCanvasAnaData();
    canvas.m_pRender = &s.renderer();
    canvas.m_zoom = zoom;
    canvas.m_imageLeft = 0, canvas.m_imageTop = 0;
  }
};

// The word index of voxel (x, y, z): (x * NY + y) * NZ + z.
inline size_t at(const CAnaDataqv& v, INT64 x, INT64 y, INT64 z) {
  return static_cast<size_t>((x * v.dimY + y) * v.dimZ + z);
}

// A shown segmentation main window on the facade (coronal, the volume's middle slice), with
// drags made on its canvas over image pixels.
struct MainWindow {
  explicit MainWindow(Segmentation& s) {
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

}  // namespace canvastest
