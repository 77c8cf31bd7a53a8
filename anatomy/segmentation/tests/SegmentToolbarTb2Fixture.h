// A segmentation facade on an 11 x 8 x 9 volume with a canvas in a shown host window, for the
// toolbar tests: the canvas is bound to the facade's point set and renderer as the main window
// binds it, zoom and image origin set by the test.
#pragma once

#include "anatomy/segmentation/tests/StaticCanvasFixture.h"

#include "afxui/Dialog.h"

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
