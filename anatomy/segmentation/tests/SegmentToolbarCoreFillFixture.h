// The Fill and All Slices toolbars on a segmentation facade over an 11 x 8 x 9 volume, with a
// canvas in a shown host window bound as the main window binds it (zoom 1.5, image at the
// origin), and a twin facade on which the tests call the engine directly.
#pragma once

#include "anatomy/segmentation/tests/SegmentToolbarFixture.h"

#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace corefilltest {

using CanvasHost = canvastest::BoundCanvasHost;
using canvastest::at;
using canvastest::MainWindow;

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

}  // namespace corefilltest
