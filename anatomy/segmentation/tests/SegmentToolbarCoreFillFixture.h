// The Fill and All Slices toolbars on a segmentation facade over an 11 x 8 x 9 volume, with a
// canvas in a shown host window bound as the main window binds it (zoom 1.5, image at the
// origin), and a twin facade on which the tests call the engine directly.
#pragma once

#include "anatomy/segmentation/tests/StaticCanvasFixture.h"

#include "afxui/Dialog.h"
#include "afxui/MouseInput.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace corefilltest {

inline constexpr UINT kCanvasHostId = 59417;

inline void registerCanvasHost() {
  static const afxui::DialogTemplateRegistration host({.id = kCanvasHostId,
                                                       .caption = "host",
                                                       .cx = 300,
                                                       .cy = 200,
                                                       .style = WS_POPUP | WS_CAPTION,
                                                       .controls = {{5001, afxui::Control::Text, "", 0, 0, 100, 80}}});
}

struct CanvasHost {
  explicit CanvasHost(canvastest::Segmentation& s, int plane, float zoom) {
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

// The word index of voxel (x, y, z).
inline size_t at(const CAnaDataqv& v, INT64 x, INT64 y, INT64 z) {
  return static_cast<size_t>((x * v.dimY + y) * v.dimZ + z);
}

// A toolbar of the registry, made new for each test through the facade's getter and dropped
// afterwards (the toolbars live for the process otherwise).
template <class Toolbar>
struct Bar {
  using Getter = CDialog* (C3DSurfaceMaker9CmnTb2D::*)(CStatic*);
  Bar(canvastest::Segmentation& s, CDialog*& entry, Getter get, int plane = 10, float zoom = 1.5f)
      : host(s, plane, zoom), m_entry(entry) {
    drop();
    host.canvas.m_slice = 4;
    bar = dynamic_cast<Toolbar*>((s.facade.*get)(&host.canvas));
    EXPECT_NE(bar, nullptr);
    CSegmentToolbarLink::setEditCanvas(&host.canvas, &host.dialog);
    g_nSegmentTool = 1;
  }
  ~Bar() { drop(); }
  void drop() {
    if (m_entry != nullptr) {
      m_entry->DestroyWindow();
      delete m_entry;
      m_entry = nullptr;
    }
  }
  // A drag from canvas (3, 3) to (10, 10): at zoom 1.5 on a plane of 8 rows, columns 2..6 and
  // rows 1..5 (rows counted upward: 7 - 3 / 1.5 = 5, 7 - 10 / 1.5 rounded down = 1).
  void drag(CPoint from = CPoint(3, 3), CPoint to = CPoint(10, 10)) {
    host.canvas.m_ptStart = from;
    host.canvas.m_ptEnd = to;
  }
  // A square polygon over the same pixels.
  void polygonOverDrag() {
    drag();
    CPolyGonqv& p = *host.canvas.m_pPolygon;
    p.resetPolygon();
    for (CPoint c : {CPoint(3, 3), CPoint(10, 3), CPoint(10, 10), CPoint(3, 10)}) p.addPt2PolygonFill(c);
    p.closePolygon();
  }
  int gesture(int tool, CSegmentToolbarLink::Phase phase = CSegmentToolbarLink::kUp) {
    g_nSegmentTool = tool;
    return CSegmentToolbarLink::runGesture(tool, phase);
  }
  CanvasHost host;
  Toolbar* bar = nullptr;

 private:
  CDialog*& m_entry;
};

// The twin's polygon in plane pixels, ready for a direct engine call: the square above on a
// plane of `rows` rows.
inline void planeSquare(canvastest::Segmentation& s, int rows = 8) {
  CPolyGonqv& p = s.renderer().polygon;
  p.resetPolygon();
  const int top = rows - 1 - 2, bottom = rows - 1 - 6;
  for (CPoint c : {CPoint(2, top), CPoint(6, top), CPoint(6, bottom), CPoint(2, bottom)}) p.addPt2PolygonFill(c);
  p.closePolygon();
  p.initWorkPolygon();
}

// The volume as it was before the last change, read back from its undo copy (the volume
// itself is restored and then changed back).
inline std::vector<WORD> undoWords(canvastest::Segmentation& s) {
  const std::vector<WORD> now = s.words();
  if (s.volume()._11getUdAnaDataLast() == 0) return {};
  std::vector<WORD> before = s.words();
  std::copy(now.begin(), now.end(), s.volume().get3DPtData());
  return before;
}

// A shown segmentation main window on the facade (coronal, the volume's middle slice), with
// drags made on its canvas over image pixels.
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

}  // namespace corefilltest
