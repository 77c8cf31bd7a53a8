// The "Select..." toolbar driven offscreen on a canvas at zoom 1.5: each action with each shape
// reaches the engine with the voxels the canvas rule selects, the polygon form matches the
// rectangle form over the same area, one undo copy per action, and the refusals.
#include "anatomy/segmentation/DlgSegmentToolbarSelect.h"

#include "anatomy/segmentation/tests/SegmentToolbarTb2Fixture.h"

#include "afxui/MouseInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using canvastest::Segmentation;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;
using toolbartest::at;
using toolbartest::CanvasHost;
using D = CDlgSegmentToolbarSelect;

namespace {

// At zoom 1.5 from the image origin, canvas (3, 3) to (10, 10) on the coronal plane covers
// columns 2..6 (x) and, counted from the bottom of the 8 rows, rows 1..5 (y); slice z = 4.
constexpr int kX0 = 2, kX1 = 6, kY0 = 1, kY1 = 5, kSlice = 4;

struct Bar {
  explicit Bar(Segmentation& s, int plane = 10) : host(s, plane, 1.5f) {
    host.canvas.m_slice = kSlice;
    host.canvas.m_ptStart = CPoint(3, 3);
    host.canvas.m_ptEnd = CPoint(10, 10);
    bar = dynamic_cast<D*>(s.facade._getDlg3DPtSegmntToolbarSelect(&host.canvas));
    EXPECT_NE(bar, nullptr);
    g_nSegmentTool = 1;
  }
  void polygonOverSelection() {
    CPolyGonqv& p = *host.canvas.m_pPolygon;
    p.resetPolygon();
    for (CPoint c : {CPoint(3, 3), CPoint(10, 3), CPoint(10, 10), CPoint(3, 10)}) p.addPt2PolygonFill(c);
    p.closePolygon();
  }
  CanvasHost host;
  D* bar = nullptr;
};

bool inBox(INT64 x, INT64 y, INT64 z) { return x >= kX0 && x <= kX1 && y >= kY0 && y <= kY1 && z == kSlice; }

struct ActionCase {
  const char* name;
  int button;
  // The word (x, y, z) should hold after the rectangle form, from the word before; display
  // window 12 .. 4094, fill value 300.
  std::function<WORD(WORD, INT64, INT64, INT64)> expect;
};

const ActionCase kActions[] = {
    {"Mark1", D::IDC_MARK1, [](WORD w, INT64 x, INT64 y, INT64 z) { return inBox(x, y, z) ? WORD(w | 0x1000) : w; }},
    {"Mark2", D::IDC_MARK2, [](WORD w, INT64 x, INT64 y, INT64 z) { return inBox(x, y, z) ? WORD(w | 0x2000) : w; }},
    // Mark 3 only inside the display window, the last column and row included.
    {"Mark3", D::IDC_MARK3,
     [](WORD w, INT64 x, INT64 y, INT64 z) { return inBox(x, y, z) && w >= 12 ? WORD(w | 0x3000) : w; }},
    {"Cut", D::IDC_CUT, [](WORD w, INT64 x, INT64 y, INT64 z) { return inBox(x, y, z) ? WORD(0) : w; }},
    {"Fill", D::IDC_FILL, [](WORD w, INT64 x, INT64 y, INT64 z) { return inBox(x, y, z) ? WORD(300) : w; }},
    {"Crop", D::IDC_CROP, [](WORD w, INT64 x, INT64 y, INT64 z) { return z == kSlice && !inBox(x, y, z) ? WORD(0) : w; }},
};

}  // namespace

TEST(SegmentToolbarSelect, ControlsCaptionsAndFillValue) {
  Segmentation s;
  Bar b(s);
  ASSERT_NE(b.bar->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(b.bar->IsWindowVisible());
  CString caption;
  b.bar->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Select..."));
  EXPECT_EQ(textOf(*b.bar, D::IDC_FILL_VALUE), CString("125"));
  // "Fill V" is a centred numeric edit.
  const DWORD fillStyle = b.bar->GetDlgItem(D::IDC_FILL_VALUE)->GetStyle();
  EXPECT_EQ(fillStyle & (ES_CENTER | ES_NUMBER), DWORD(ES_CENTER | ES_NUMBER));
  // The mark-3 button keeps the resource's caption.
  EXPECT_EQ(textOf(*b.bar, D::IDC_MARK3), CString("Mark2"));
  typeInto(*b.bar, D::IDC_FILL_VALUE, "300");
  EXPECT_EQ(b.bar->m_fillValue, 300);
  {
    // Every change transfers the value: an edit without a number gives the platform's message.
    testsupport::MessageBoxRecorder boxes;
    typeInto(*b.bar, D::IDC_FILL_VALUE, "");
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter an integer.")});
    EXPECT_EQ(b.bar->m_fillValue, 300);
    typeInto(*b.bar, D::IDC_FILL_VALUE, "7");
    EXPECT_EQ(b.bar->m_fillValue, 7);
  }
  EXPECT_EQ(b.bar->m_pPtSet, s.points);
  // The toolbar's own tip and one for each control that has one.
  EXPECT_EQ(b.bar->m_toolTip.GetToolCount(), 11);
}

TEST(SegmentToolbarSelect, RectangleActionsChangeTheSelectedVoxelsOfTheSlice) {
  for (const ActionCase& c : kActions) {
    Segmentation s;
    s.volume().showMin2D = 12, s.volume().showMax2D = 4094;
    Bar b(s);
    typeInto(*b.bar, D::IDC_FILL_VALUE, "300");
    clickButton(*b.bar, D::IDC_RECT);
    EXPECT_EQ(g_nSegmentTool, D::kToolRect);
    const std::vector<WORD> before = s.words();
    clickButton(*b.bar, c.button);
    const std::vector<WORD> after = s.words();
    const CAnaDataqv& v = s.volume();
    int changed = 0;
    for (INT64 x = 0; x < v.dimX; ++x)
      for (INT64 y = 0; y < v.dimY; ++y)
        for (INT64 z = 0; z < v.dimZ; ++z) {
          const size_t i = at(v, x, y, z);
          ASSERT_EQ(after[i], c.expect(before[i], x, y, z)) << c.name << " at " << x << "," << y << "," << z;
          changed += after[i] != before[i];
        }
    EXPECT_GT(changed, 0) << c.name;
  }
}

TEST(SegmentToolbarSelect, PolygonActionsMatchTheRectangleOverTheSameArea) {
  // At zoom 1.5 a polygon over the selection's corners covers exactly the rectangle's voxels.
  for (const ActionCase& c : kActions) {
    Segmentation rect, poly;
    for (Segmentation* s : {&rect, &poly}) s->volume().showMin2D = 12, s->volume().showMax2D = 4094;
    // Without a display window below the box, Mark1 and Mark2 select the same voxels both ways.
    if (c.button == D::IDC_MARK1 || c.button == D::IDC_MARK2)
      for (Segmentation* s : {&rect, &poly}) s->volume().showMin2D = 0;
    {
      Bar b(rect);
      typeInto(*b.bar, D::IDC_FILL_VALUE, "300");
      clickButton(*b.bar, D::IDC_RECT);
      clickButton(*b.bar, c.button);
    }
    {
      Bar b(poly);
      typeInto(*b.bar, D::IDC_FILL_VALUE, "300");
      clickButton(*b.bar, D::IDC_POLYGON);
      EXPECT_EQ(g_nSegmentTool, D::kToolPolygon);
      b.polygonOverSelection();
      const std::vector<WORD> before = poly.words();
      clickButton(*b.bar, c.button);
      EXPECT_NE(poly.words(), before) << c.name;
    }
    EXPECT_EQ(poly.words(), rect.words()) << c.name;
  }
}

TEST(SegmentToolbarSelect, EllipseActionsReachTheEngineWithTheSelectionCorners) {
  const struct {
    int button;
    std::function<void(C3DPtBqv&, int&, int&, int&, int&)> direct;
  } cases[] = {
      {D::IDC_CROP, [](C3DPtBqv& p, int& a, int& b, int& c, int& d) { p.ellipse2DCrop(a, b, c, d, kSlice, 10); }},
      {D::IDC_CUT, [](C3DPtBqv& p, int& a, int& b, int& c, int& d) { p.ellipse2DCut(a, b, c, d, kSlice, 10); }},
      {D::IDC_FILL, [](C3DPtBqv& p, int& a, int& b, int& c, int& d) { p.ellipse2DFill(300, a, b, c, d, kSlice, 10); }},
      {D::IDC_MARK1,
       [](C3DPtBqv& p, int& a, int& b, int& c, int& d) { p.ellipse2DMk1(a, b, c, d, 12, 4094, kSlice, 10); }},
      {D::IDC_MARK2,
       [](C3DPtBqv& p, int& a, int& b, int& c, int& d) { p.ellipse2DMk2(a, b, c, d, 12, 4094, kSlice, 10); }},
      {D::IDC_MARK3,
       [](C3DPtBqv& p, int& a, int& b, int& c, int& d) { p.ellipse2DMks(a, b, c, d, 0x3000, 12, 4094, kSlice, 10); }},
  };
  for (const auto& c : cases) {
    Segmentation viaBar, direct;
    for (Segmentation* s : {&viaBar, &direct}) s->volume().showMin2D = 12, s->volume().showMax2D = 4094;
    Bar b(viaBar);
    typeInto(*b.bar, D::IDC_FILL_VALUE, "300");
    clickButton(*b.bar, D::IDC_ELLIPSE);
    EXPECT_EQ(g_nSegmentTool, D::kToolEllipse);
    const std::vector<WORD> before = viaBar.words();
    clickButton(*b.bar, c.button);
    int x1 = kX0, y1 = kY0, x2 = kX1, y2 = kY1;
    c.direct(*direct.points, x1, y1, x2, y2);
    EXPECT_NE(viaBar.words(), before) << c.button;
    EXPECT_EQ(viaBar.words(), direct.words()) << c.button;
  }
}

TEST(SegmentToolbarSelect, SagittalCutClearsTheSliceColumnsAlongZ) {
  Segmentation s;
  Bar b(s, 11);
  // Sagittal: columns are Z (9 of them), rows Y; the slice is an X index.
  b.host.canvas.m_slice = 3;
  clickButton(*b.bar, D::IDC_RECT);
  clickButton(*b.bar, D::IDC_CUT);
  const CAnaDataqv& v = s.volume();
  const std::vector<WORD> w = s.words();
  for (INT64 x = 0; x < v.dimX; ++x)
    for (INT64 y = 0; y < v.dimY; ++y)
      for (INT64 z = 0; z < v.dimZ; ++z) {
        const bool cut = x == 3 && y >= kY0 && y <= kY1 && z >= kX0 && z <= kX1;
        ASSERT_EQ(w[at(v, x, y, z)] == 0, cut) << x << "," << y << "," << z;
      }
}

TEST(SegmentToolbarSelect, EachActionKeepsOneUndoCopyOfTheStateBeforeIt) {
  Segmentation s;
  Bar b(s);
  const std::vector<WORD> original = s.words();
  clickButton(*b.bar, D::IDC_RECT);
  clickButton(*b.bar, D::IDC_MARK1);
  const std::vector<WORD> marked = s.words();
  ASSERT_NE(marked, original);
  clickButton(*b.bar, D::IDC_CUT);
  ASSERT_NE(s.words(), marked);
  ASSERT_EQ(s.volume()._11getUdAnaDataLast(), 1);
  EXPECT_EQ(s.words(), marked);
}

TEST(SegmentToolbarSelect, RefusalsChangeNothing) {
  Segmentation s;
  Bar b(s);
  const std::vector<WORD> before = s.words();
  // Another tool code: the actions do nothing.
  g_nSegmentTool = 1;
  EXPECT_EQ(b.bar->runAction(D::kCut), 0);
  clickButton(*b.bar, D::IDC_MARK1);
  EXPECT_EQ(s.words(), before);
  // Without a canvas the shape is not chosen and the actions do nothing.
  b.bar->m_pCanvas = nullptr;
  clickButton(*b.bar, D::IDC_RECT);
  EXPECT_EQ(g_nSegmentTool, 1);
  g_nSegmentTool = D::kToolRect;
  EXPECT_EQ(b.bar->runAction(D::kCut), 0);
  // Without a point set neither.
  b.bar->m_pCanvas = &b.host.canvas;
  b.bar->m_pPtSet = nullptr;
  EXPECT_EQ(b.bar->runAction(D::kCut), 0);
  EXPECT_EQ(s.words(), before);
  // An unknown plane runs no rectangle operation.
  b.bar->m_pPtSet = s.points;
  b.host.canvas.m_plane = 13;
  EXPECT_EQ(b.bar->runAction(D::kCut), 0);
  EXPECT_EQ(s.words(), before);
}

TEST(SegmentToolbarSelect, HidesOnAMouseMoveOnceItsCanvasIsHidden) {
  Segmentation s;
  Bar b(s);
  b.bar->ShowWindow(SW_SHOW);
  b.bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(b.bar->IsWindowVisible());
  b.host.canvas.ShowWindow(SW_HIDE);
  b.bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(b.bar->IsWindowVisible());
}

TEST(SegmentToolbarSelect, ARectangleDraggedInTheMainWindowIsMarkedWithMarkOne) {
  Segmentation s;
  toolbartest::MainWindow win(s);
  auto* bar = dynamic_cast<D*>(s.facade._getDlg3DPtSegmntToolbarSelect(&win.w.m_canvas));
  ASSERT_NE(bar, nullptr);
  clickButton(*bar, D::IDC_RECT);
  ASSERT_EQ(g_nSegmentTool, D::kToolRect);
  win.drag(win.overPixel(1, 6), win.overPixel(9, 2));
  clickButton(*bar, D::IDC_MARK1);
  const CAnaDataqv& v = s.volume();
  const std::vector<WORD> w = s.words();
  const INT64 slice = win.w.m_canvas.m_slice;
  for (INT64 x = 0; x < v.dimX; ++x)
    for (INT64 y = 0; y < v.dimY; ++y)
      for (INT64 z = 0; z < v.dimZ; ++z) {
        const bool box = x >= 1 && x <= 9 && y >= 2 && y <= 6 && z == slice;
        ASSERT_EQ(w[at(v, x, y, z)], box ? 0x1000 | (1 + x + y + z) : 1 + x + y + z) << x << "," << y << "," << z;
      }
}

TEST(SegmentToolbarSelect, TheCloseBoxHidesTheToolbar) {
  Segmentation s;
  Bar b(s);
  b.bar->ShowWindow(SW_SHOW);
  b.bar->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_FALSE(b.bar->IsWindowVisible());
  EXPECT_NE(b.bar->GetSafeHwnd(), nullptr);
}
