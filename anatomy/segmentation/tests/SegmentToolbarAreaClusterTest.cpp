// The "One Slice" toolbar driven offscreen: its tool buttons and their gesture entries, the
// pointer, rectangle, ellipse and polygon gestures reaching the engine with the pixels of the
// canvas rule (zoom 1.5), the windows they measure, the Dilate widening, the edits' clamps, one
// undo copy per gesture, and the references it drops when the facade goes.
#include "anatomy/segmentation/DlgSegmentToolbarAreaCluster.h"

#include "anatomy/segmentation/tests/SegmentToolbarTb2Fixture.h"

#include "afxui/MouseInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using canvastest::Segmentation;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;
using toolbartest::at;
using toolbartest::CanvasHost;
using D = CDlgSegmentToolbarAreaCluster;
using T = C3DSurfaceMaker9CmnTb2D;

namespace {

// The toolbar lives for the process; each test starts from a new one.
void dropToolbar() {
  if (CDialog*& p = T::m_pDlgSegmentToolbarAreaCluster; p != nullptr) {
    p->DestroyWindow();
    delete p;
    p = nullptr;
  }
}

struct Bar {
  explicit Bar(Segmentation& s, int plane = 10) : host(s, plane, 1.5f) {
    dropToolbar();
    host.canvas.m_slice = 4;
    bar = dynamic_cast<D*>(s.facade._getDlgSgmntToolbarAreaCluster(&host.canvas));
    EXPECT_NE(bar, nullptr);
    CSegmentToolbarLink::setEditCanvas(&host.canvas, &host.dialog);
    g_nSegmentTool = 1;
  }
  ~Bar() { dropToolbar(); }
  // A drag from canvas (3, 3) to (10, 10): columns 2..6 and rows 1..5 at zoom 1.5.
  void drag() {
    host.canvas.m_ptStart = CPoint(3, 3);
    host.canvas.m_ptEnd = CPoint(10, 10);
  }
  void polygonOverDrag() {
    drag();
    CPolyGonqv& p = *host.canvas.m_pPolygon;
    p.resetPolygon();
    for (CPoint c : {CPoint(3, 3), CPoint(10, 3), CPoint(10, 10), CPoint(3, 10)}) p.addPt2PolygonFill(c);
    p.closePolygon();
  }
  int gesture(int tool) {
    g_nSegmentTool = tool;
    return CSegmentToolbarLink::runGesture(tool, tool < 20 ? CSegmentToolbarLink::kDown : CSegmentToolbarLink::kUp);
  }
  CanvasHost host;
  D* bar = nullptr;
};

// A volume whose coronal slice z = 4 holds a uniform block of grey 700 at x 2..6, y 1..5,
// greys 1 + x + y + z elsewhere.
void blockOn(Segmentation& s) {
  CAnaDataqv& v = s.volume();
  for (int x = 2; x <= 6; ++x)
    for (int y = 1; y <= 5; ++y) v.get3DPtData()[at(v, x, y, 4)] = 700;
  v.planeZ = 4;
}

}  // namespace

// Showing the values while the toolbar is made runs no change handler: no message appears.
TEST(SegmentToolbarAreaCluster, IsMadeWithoutAMessage) {
  MessageBoxRecorder boxes;
  Segmentation s;
  Bar b(s);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SegmentToolbarAreaCluster, ControlsDefaultsAndGroupTitlesByTissue) {
  Segmentation s;
  Bar b(s);
  CString caption;
  b.bar->GetWindowText(caption);
  EXPECT_EQ(caption, CString("One Slice"));
  const struct {
    int id;
    const char* text;
  } values[] = {{D::IDC_RANGE1, "300"}, {D::IDC_RANGE2, "300"}, {D::IDC_RANGE3, "300"}, {D::IDC_VALUE1, "2000"},
                {D::IDC_VALUE2, "1000"}, {D::IDC_VALUE3, "500"}, {D::IDC_STEP1, "10"}, {D::IDC_STEP3, "10"}};
  for (const auto& v : values) EXPECT_EQ(textOf(*b.bar, v.id), CString(v.text)) << v.id;
  EXPECT_EQ(checkOf(*b.bar, D::IDC_CONNECT), 1);
  EXPECT_EQ(checkOf(*b.bar, D::IDC_3D), 0);
  // The toolbar's own tip and one for each control that has one.
  EXPECT_EQ(b.bar->m_toolTip.GetToolCount(), 28);

  const struct {
    UINT32 type;
    const char *first, *second, *third;
  } titles[] = {{20, "Mark 1(Organ)", "Mark 2(Tissue1)", "Mark 3(Tissue2)"},
                {1, "Skin", "Tissue1", "Tissue2"},
                {5, "White Matter", "Gray Matter", "Tissue"},
                {6, "Tumor", "Tissue1", "Tissue2"},
                {9, "Liver", "Tissue1", "Tissue2"}};
  for (const auto& t : titles) {
    s.volume().setTissueType(t.type);
    ASSERT_EQ(b.bar->refreshMarkLabels(), 1);
    EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP1), CString(t.first)) << t.type;
    EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP2), CString(t.second)) << t.type;
    EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP3), CString(t.third)) << t.type;
  }
  // Connect goes to the point set and comes back from it.
  setChecked(*b.bar, D::IDC_CONNECT, 0);
  EXPECT_EQ(s.points->m_bClusterConnect, 0);
  s.points->m_bClusterConnect = 1;
  b.bar->refreshMarkLabels();
  EXPECT_EQ(checkOf(*b.bar, D::IDC_CONNECT), 1);
}

TEST(SegmentToolbarAreaCluster, EachToolButtonSetsItsCodeAndTheMainWindowFindsItsGesture) {
  Segmentation s;
  Bar b(s);
  for (const D::ToolButton& t : D::kToolButtons) {
    clickButton(*b.bar, t.id);
    EXPECT_EQ(g_nSegmentTool, t.tool) << t.id;
    const auto phase = t.tool < 20 ? CSegmentToolbarLink::kDown : CSegmentToolbarLink::kUp;
    EXPECT_TRUE(CSegmentToolbarLink::hasGesture(t.tool, phase)) << t.tool;
  }
  // The Dilate buttons choose no tool.
  g_nSegmentTool = 1;
  clickButton(*b.bar, D::IDC_DILATE2);
  EXPECT_EQ(g_nSegmentTool, 1);
}

TEST(SegmentToolbarAreaCluster, PointerSelectMarksTheSeedRegionAndTakesItsGrey) {
  // Canvas (7, 4) at zoom 1.5 is column 4, row 8 - 1 - 2 = 5: voxel (4, 5, 4), grey 14.
  for (int connect : {1, 0}) {
    Segmentation viaBar, direct;
    Bar b(viaBar);
    setChecked(*b.bar, D::IDC_CONNECT, connect);
    typeInto(*b.bar, D::IDC_RANGE2, "2");
    b.host.canvas.m_ptStart = b.host.canvas.m_ptEnd = CPoint(7, 4);
    ASSERT_EQ(b.gesture(11), 1);
    if (connect) {
      EXPECT_EQ(direct.points->markConnectPt2DMkMk(0x2000, 10, 4, 4, 5, -1, 2), 14);
      EXPECT_EQ(b.bar->m_value2, 14);
      EXPECT_EQ(textOf(*b.bar, D::IDC_VALUE2), CString("14"));
    } else {
      direct.points->markSamePixel2DMkMk(0x2000, 10, 4, 4, 5, 2);
      EXPECT_EQ(b.bar->m_value2, 1000);
    }
    EXPECT_EQ(viaBar.words(), direct.words()) << connect;
    EXPECT_NE(viaBar.words(), Segmentation().words()) << connect;
  }
}

TEST(SegmentToolbarAreaCluster, PointerUseMarksWithTheHeldWindow) {
  Segmentation viaBar, direct;
  Bar b(viaBar);
  typeInto(*b.bar, D::IDC_VALUE3, "15");
  typeInto(*b.bar, D::IDC_RANGE3, "3");
  b.host.canvas.m_ptStart = b.host.canvas.m_ptEnd = CPoint(7, 4);
  ASSERT_EQ(b.gesture(15), 1);
  direct.points->markConnectPt2DMkMk(0x3000, 10, 4, 4, 5, 15, 3);
  EXPECT_EQ(viaBar.words(), direct.words());
  EXPECT_EQ(b.bar->m_value3, 15);
}

TEST(SegmentToolbarAreaCluster, RectangleSelectOnAUniformBlockTakesItsGreyWithRangeZero) {
  Segmentation viaBar, direct;
  blockOn(viaBar), blockOn(direct);
  Bar b(viaBar);
  b.drag();
  ASSERT_EQ(b.gesture(20), 1);
  EXPECT_EQ(b.bar->m_value1, 700);
  EXPECT_EQ(b.bar->m_range1, 0);
  EXPECT_EQ(textOf(*b.bar, D::IDC_RANGE1), CString("0"));
  // The whole dragged block, its last column and row included, is marked.
  int low = 0, high = 4094, u0 = 2, v0 = 1, u1 = 7, v1 = 6;
  direct.points->rect2DMkMkConnect(u0, v0, u1, v1, 0x1000, low, high, 4, 10, false);
  EXPECT_EQ(viaBar.words(), direct.words());
  const CAnaDataqv& v = viaBar.volume();
  EXPECT_EQ(viaBar.words()[at(v, 6, 5, 4)], 0x1000 | 700);
  EXPECT_EQ(viaBar.words()[at(v, 2, 1, 4)], 0x1000 | 700);
}

TEST(SegmentToolbarAreaCluster, ShapeGesturesReachTheEngineWithTheDraggedPixels) {
  // Each use gesture marks with mark 2's window 690 .. 710 on the block slice.
  struct Case {
    const char* name;
    int tool;
    int threeD;
    int plane;
    std::function<void(C3DPtBqv&)> direct;
  };
  const Case cases[] = {
      {"ellipse 2D", 34, 0, 10,
       [](C3DPtBqv& p) {
         int a = 2, b = 1, c = 6, d = 5, lo = 690, hi = 710;
         p.ellipse2DMkMkConnect(a, b, c, d, 0x2000, lo, hi, 4, 10, true);
       }},
      {"ellipse 3D", 34, 1, 10,
       [](C3DPtBqv& p) {
         int lo = 690, hi = 710;
         p.findMksElps3D(2, 1, 6, 5, lo, hi, 4, 10, 0x2000, true);
       }},
      {"rectangle 3D coronal", 24, 1, 10,
       [](C3DPtBqv& p) {
         int lo = 690, hi = 710;
         p.findMksCube(2, 6, 1, 5, 4, 4, lo, hi, 0x2000, true);
       }},
      // Sagittal: the slice is an X index (the volume's planeX), the columns run along Z.
      {"rectangle 3D sagittal", 24, 1, 11,
       [](C3DPtBqv& p) {
         int lo = 690, hi = 710;
         p.findMksCube(4, 4, 1, 5, 2, 6, lo, hi, 0x2000, true);
       }},
  };
  for (const Case& c : cases) {
    Segmentation viaBar, direct;
    for (Segmentation* s : {&viaBar, &direct}) {
      blockOn(*s);
      s->volume().planeX = 4;
      // On the sagittal plane the same block stands in slice x = 4.
      CAnaDataqv& v = s->volume();
      for (int z = 2; z <= 6; ++z)
        for (int y = 1; y <= 5; ++y) v.get3DPtData()[at(v, 4, y, z)] = 700;
    }
    Bar b(viaBar, c.plane);
    setChecked(*b.bar, D::IDC_3D, c.threeD);
    typeInto(*b.bar, D::IDC_VALUE2, "700");
    typeInto(*b.bar, D::IDC_RANGE2, "20");
    b.drag();
    const std::vector<WORD> before = viaBar.words();
    ASSERT_EQ(b.gesture(c.tool), 1) << c.name;
    c.direct(*direct.points);
    EXPECT_NE(viaBar.words(), before) << c.name;
    EXPECT_EQ(viaBar.words(), direct.words()) << c.name;
  }
}

TEST(SegmentToolbarAreaCluster, PolygonSelectAtZoomOneAndAHalfMatchesTheRectangleOverTheSameArea) {
  Segmentation rect, poly;
  for (Segmentation* s : {&rect, &poly}) {
    blockOn(*s);
    // Two greys inside the block, so the measured window has a width.
    s->volume().get3DPtData()[at(s->volume(), 3, 3, 4)] = 720;
  }
  int value = 0, range = 0;
  {
    Bar b(rect);
    b.drag();
    ASSERT_EQ(b.gesture(22), 1);
    value = b.bar->m_value3, range = b.bar->m_range3;
  }
  EXPECT_EQ(value, 710);
  EXPECT_EQ(range, 20);
  Bar b(poly);
  b.polygonOverDrag();
  ASSERT_EQ(b.gesture(42), 1);
  EXPECT_EQ(b.bar->m_value3, value);
  EXPECT_EQ(b.bar->m_range3, range);
  EXPECT_EQ(poly.words(), rect.words());
}

TEST(SegmentToolbarAreaCluster, DilateWidensTheRangeByTheStepWhenNothingGrows) {
  Segmentation viaBar, direct;
  for (Segmentation* s : {&viaBar, &direct}) {
    blockOn(*s);
    s->renderer().setCurrentViewPlane(10);
    s->volume().get3DPtData()[at(s->volume(), 4, 3, 4)] |= 0x1000;
  }
  Bar b(viaBar);
  typeInto(*b.bar, D::IDC_VALUE1, "100");
  typeInto(*b.bar, D::IDC_RANGE1, "5");
  typeInto(*b.bar, D::IDC_STEP1, "30");
  // Nothing of grey 95 .. 105 lies around the mark: the range widens to 35, nothing changes.
  const std::vector<WORD> before = viaBar.words();
  clickButton(*b.bar, D::IDC_DILATE1);
  EXPECT_EQ(viaBar.words(), before);
  EXPECT_EQ(b.bar->m_range1, 35);
  EXPECT_EQ(textOf(*b.bar, D::IDC_RANGE1), CString("35"));
  // Around 700 the mark grows as the engine grows it, and the range stays.
  typeInto(*b.bar, D::IDC_VALUE1, "700");
  clickButton(*b.bar, D::IDC_DILATE1);
  EXPECT_GT(direct.points->dilateMkMk2D_tmpMk4(0x1000, 665, 735, 10, -1, 1, false), 0);
  EXPECT_EQ(viaBar.words(), direct.words());
  EXPECT_EQ(b.bar->m_range1, 35);
}

TEST(SegmentToolbarAreaCluster, EditsAreClampedOnEveryChange) {
  Segmentation s;
  Bar b(s);
  MessageBoxRecorder boxes;
  const struct {
    int id;
    const char* typed;
    const char* shown;
    int D::*field;
  } cases[] = {{D::IDC_RANGE1, "3000", "2047", &D::m_range1}, {D::IDC_RANGE3, "-4", "0", &D::m_range3},
               {D::IDC_VALUE2, "5000", "4094", &D::m_value2}, {D::IDC_VALUE1, "-1", "0", &D::m_value1},
               {D::IDC_STEP1, "0", "1", &D::m_step1},        {D::IDC_VALUE3, "1234", "1234", &D::m_value3}};
  for (const auto& c : cases) {
    typeInto(*b.bar, c.id, c.typed);
    EXPECT_EQ(b.bar->*c.field, std::stoi(c.shown)) << c.typed;
    EXPECT_EQ(textOf(*b.bar, c.id), CString(c.shown)) << c.typed;
  }
  // An edit without a number, empty or a lone sign: the platform's message, and its value is
  // shown again.
  for (const char* typed : {"", "-"}) {
    boxes.clear();
    typeInto(*b.bar, D::IDC_RANGE1, typed);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter an integer.")}) << typed;
    EXPECT_EQ(textOf(*b.bar, D::IDC_RANGE1), CString("2047")) << typed;
  }
}

TEST(SegmentToolbarAreaCluster, OneUndoCopyPerGestureAndTheRefusals) {
  Segmentation s;
  blockOn(s);
  Bar b(s);
  MessageBoxRecorder boxes;
  b.drag();
  ASSERT_EQ(b.gesture(20), 1);
  const std::vector<WORD> first = s.words();
  typeInto(*b.bar, D::IDC_VALUE2, "700");
  typeInto(*b.bar, D::IDC_RANGE2, "10");
  ASSERT_EQ(b.gesture(24), 1);
  // The first gesture marked the block with mark 1; the second finds nothing left unmarked.
  ASSERT_EQ(s.volume()._11getUdAnaDataLast(), 1);
  EXPECT_EQ(s.words(), first);

  // Another plane code: "Wrong plane!" for the shapes, nothing for a pointer off the planes.
  const std::vector<WORD> before = s.words();
  b.host.canvas.m_plane = 13;
  EXPECT_EQ(b.gesture(21), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong plane!"));
  EXPECT_EQ(b.gesture(10), 0);
  b.host.canvas.m_plane = 10;
  // A pointer off the image marks nothing.
  b.host.canvas.m_ptEnd = CPoint(190, 150);
  EXPECT_EQ(b.gesture(13), 0);
  EXPECT_EQ(s.words(), before);
}

TEST(SegmentToolbarAreaCluster, ForgetsThePointSetAndFacadeThatGoAway) {
  auto s = std::make_unique<Segmentation>();
  CanvasHost host(*s, 10, 1.5f);
  dropToolbar();
  auto* bar = dynamic_cast<D*>(s->facade._getDlgSgmntToolbarAreaCluster(&host.canvas));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->m_pPtSet, s->points);
  s.reset();
  // The toolbar stays for the process but keeps nothing of the facade.
  ASSERT_EQ(T::m_pDlgSegmentToolbarAreaCluster, bar);
  EXPECT_EQ(bar->m_pPtSet, nullptr);
  EXPECT_EQ(bar->m_pFacade, nullptr);
  EXPECT_EQ(bar->pickShapeRange(nullptr), 0);
  EXPECT_EQ(bar->dilateMark(1), 0);
  EXPECT_EQ(bar->refreshMarkLabels(), 0);
  dropToolbar();
}

TEST(SegmentToolbarAreaCluster, ARectangleDraggedInTheMainWindowMeasuresAndMarksTheBlockUnderIt) {
  Segmentation s;
  blockOn(s);
  toolbartest::MainWindow win(s);
  dropToolbar();
  auto* bar = dynamic_cast<D*>(s.facade._getDlgSgmntToolbarAreaCluster(&win.w.m_canvas));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(win.w.m_canvas.m_slice, 4);
  clickButton(*bar, 2917);  // rectangle select, mark 1
  ASSERT_EQ(g_nSegmentTool, 20);
  // From the block's upper left pixel to its lower right one.
  win.drag(win.overPixel(2, 5), win.overPixel(6, 1));
  EXPECT_EQ(bar->m_value1, 700);
  EXPECT_EQ(bar->m_range1, 0);
  const CAnaDataqv& v = s.volume();
  const std::vector<WORD> w = s.words();
  for (INT64 x = 0; x < v.dimX; ++x)
    for (INT64 y = 0; y < v.dimY; ++y)
      for (INT64 z = 0; z < v.dimZ; ++z) {
        const bool block = x >= 2 && x <= 6 && y >= 1 && y <= 5 && z == 4;
        ASSERT_EQ(w[at(v, x, y, z)], block ? 0x1000 | 700 : 1 + x + y + z) << x << "," << y << "," << z;
      }
  dropToolbar();
}

TEST(SegmentToolbarAreaCluster, AGestureCalledUnderAnotherToolsCodeDoesNothing) {
  Segmentation s;
  blockOn(s);
  Bar b(s);
  b.drag();
  const std::vector<WORD> before = s.words();
  const struct {
    int tool;
    std::function<int(D&, CStaticCanvas&)> call;
  } cases[] = {
      {23, [](D& d, CStaticCanvas& c) { return d.pickShapeRange(&c); }},
      {20, [](D& d, CStaticCanvas& c) { return d.markShapeRange(&c); }},
      {13, [](D& d, CStaticCanvas& c) { return d.pickPointRange(c.m_ptEnd, &c); }},
      {43, [](D& d, CStaticCanvas& c) { return d.pickPolygonRange(&c); }},
      {1, [](D& d, CStaticCanvas& c) { return d.markPolygonRange(&c); }},
  };
  for (const auto& c : cases) {
    g_nSegmentTool = c.tool;
    EXPECT_EQ(c.call(*b.bar, b.host.canvas), 0) << c.tool;
  }
  EXPECT_EQ(s.words(), before);
  EXPECT_EQ(s.volume()._11hasUdAnaData(), 0);
}
