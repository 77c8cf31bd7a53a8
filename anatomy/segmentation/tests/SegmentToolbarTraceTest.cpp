// The "Trace..." toolbar: the tool buttons and their codes, each pen and eraser step against
// the edit layer's own brush at the voxel under the canvas point, the pen's grey kept in the
// grey bits, one undo copy per stroke, and the steps without canvas or volume.
#include "anatomy/segmentation/DlgSegmentToolbarTrace.h"

#include "afxui/MouseInput.h"
#include "anatomy/segmentation/tests/SegmentToolbarsPenCutFixture.h"

#include <functional>

using namespace testsupport;
using toolbartest::Bench;
using D = CDlgSegmentToolbarTrace;
using E = C3DPtB3Edit;

namespace {

struct TraceBench : Bench<D> {
  explicit TraceBench(int plane = 10) : Bench<D>(&C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarTrace, plane) {
    fill([](int x, int y, int z) { return (100 + x + y + z) | (((x + y) % 4) << 12); });
    host.canvas.m_slice = 4;
    host.canvas.m_zoom = 2.0f;
    host.canvas.m_imageLeft = 10;
    host.canvas.m_imageTop = 6;
  }
  // The canvas point inside voxel column u, plane row v (rows counted upward).
  CPoint pointOf(int u, int v) const {
    INT64 columns = 0, rows = 0;
    host.canvas.planeSize(columns, rows);
    return CPoint(10 + 2 * u + 1, 6 + 2 * (static_cast<int>(rows) - 1 - v) + 1);
  }
  void press(int u, int v) { host.canvas.m_ptStart = host.canvas.m_ptEnd = pointOf(u, v); }
  void moveTo(int u, int v) { host.canvas.m_ptEnd = pointOf(u, v); }
};

struct ToolGuard {
  ToolGuard() : previous(g_nSegmentTool) {}
  ~ToolGuard() { g_nSegmentTool = previous; }
  int previous;
};

}  // namespace

TEST(SegmentToolbarTrace, ToolButtonsSetTheirCodesAndTips) {
  ToolGuard guard;
  TraceBench b;
  ASSERT_NE(b.bar, nullptr);
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("Trace..."));
  EXPECT_EQ(textOf(*b.bar, D::IDC_VALUE), CString("125"));
  EXPECT_EQ(textOf(*b.bar, D::IDC_PEN_WIDTH), CString("1"));
  EXPECT_EQ(textOf(*b.bar, D::IDC_ERASER_WIDTH), CString("1"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_VALUE), CString("Value to be used to draw on voxle"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_ERASER_WIDTH), CString("Width of pen-like-eraser"));
  const struct {
    int id, tool;
    const char* tip;
  } tools[] = {{D::IDC_PEN_VALUE, 140, "Pen draws on voxel values"}, {D::IDC_PEN_MK1, 141, "Pen draws Mark1"},
               {D::IDC_PEN_MK2, 142, "Pen draws Mark2"},           {D::IDC_PEN_MK3, 143, "Pen draws Mark3"},
               {D::IDC_ERASE_VALUE, 160, "Eraser erase voxel values"}, {D::IDC_ERASE_MK1, 161, "Eraser erase Mark1"},
               {D::IDC_ERASE_MK2, 162, "Eraser erase Mark2"},      {D::IDC_ERASE_MK3, 163, "Eraser erase Mark3"}};
  for (const auto& t : tools) {
    b.vol().pointBag.entries.push_back({});
    clickButton(*b.bar, t.id);
    EXPECT_EQ(g_nSegmentTool, t.tool);
    EXPECT_TRUE(b.vol().pointBag.entries.empty()) << t.id;
    EXPECT_EQ(toolbartest::tipOf(*b.bar, t.id), CString(t.tip));
  }
  // Without a volume the pen still chooses its tool, the eraser does not.
  b.s.points->m_pAnaData = nullptr;
  g_nSegmentTool = 1;
  clickButton(*b.bar, D::IDC_ERASE_MK2);
  EXPECT_EQ(g_nSegmentTool, 1);
  clickButton(*b.bar, D::IDC_PEN_MK2);
  EXPECT_EQ(g_nSegmentTool, 142);
}

TEST(SegmentToolbarTrace, EachStepBrushesAsTheEditLayerAtTheVoxelUnderThePoint) {
  // Column 3, row 5 of the shown slice; widths 3 for both.
  const struct {
    int tool;
    int plane;
    std::function<int(E&, int slice)> engine;
  } steps[] = {
      {140, 10, [](E& e, int s) { return e.write2D(10, s, 3, 5, 3, 777); }},
      {141, 11, [](E& e, int s) { return e.ptMkMk_2D(0x1000, 3, 5, 3, s, 11); }},
      {142, 12, [](E& e, int s) { return e.ptMkMk_2D(0x2000, 3, 5, 3, s, 12); }},
      {143, 10, [](E& e, int s) { return e.ptMkMk_2D(0x3000, 3, 5, 3, s, 10); }},
      {160, 12, [](E& e, int s) { return e.ptEraseVxl_2D(s, 3, 5, 3, 12); }},
      {161, 10, [](E& e, int s) { return e.ptEraseMkMks_2D(0x1000, 3, 5, 3, s, 10); }},
      {162, 11, [](E& e, int s) { return e.ptEraseMkMks_2D(0x2000, 3, 5, 3, s, 11); }},
      {163, 12, [](E& e, int s) { return e.ptEraseMkMks_2D(0x3000, 3, 5, 3, s, 12); }},
  };
  for (const auto& step : steps) {
    TraceBench b(step.plane);
    // Unmarked voxels for the pens to mark.
    if (step.tool >= 141 && step.tool <= 143) b.fill([](int x, int y, int z) { return 100 + x + y + z; });
    typeInto(*b.bar, D::IDC_VALUE, "777");
    typeInto(*b.bar, D::IDC_PEN_WIDTH, "3");
    typeInto(*b.bar, D::IDC_ERASER_WIDTH, "3");
    const std::vector<WORD> before = b.s.words();
    b.press(3, 5);
    EXPECT_EQ(b.bar->toolStep(step.tool, false), 1) << step.tool;
    const std::vector<WORD> drawn = b.s.words();
    EXPECT_NE(drawn, before) << step.tool;
    b.undo();
    EXPECT_EQ(b.s.words(), before) << step.tool;
    step.engine(*b.s.points, 4);
    EXPECT_EQ(b.s.words(), drawn) << step.tool;
  }
}

TEST(SegmentToolbarTrace, ThePenWritesTheValueIntoTheGreyBitsOnly) {
  TraceBench b;
  b.at(3, 5, 4) = 0x2000 | 100;
  typeInto(*b.bar, D::IDC_VALUE, "5000");
  b.press(3, 5);
  EXPECT_EQ(b.bar->penValue(false), 1);
  EXPECT_EQ(b.at(3, 5, 4), 0x2000 | 4095);
}

TEST(SegmentToolbarTrace, OneUndoCopyPerStrokeAtItsFirstStep) {
  TraceBench b;
  b.fill([](int x, int y, int z) { return 100 + x + y + z; });
  const std::vector<WORD> start = b.s.words();
  // The main window runs the chosen tool's step on every move of the stroke.
  CSegmentToolbarLink::setEditCanvas(&b.host.canvas, nullptr);
  b.press(0, 1);
  for (int u = 0; u < 10; ++u) {
    b.moveTo(u, 1);
    EXPECT_EQ(CSegmentToolbarLink::runGesture(141, CSegmentToolbarLink::kMove), 1);
  }
  const std::vector<WORD> afterFirst = b.s.words();
  EXPECT_EQ(b.at(9, 1, 4) & 0xF000, 0x1000);
  // Ten steps later the undo copy is still the volume before the stroke.
  b.undo();
  EXPECT_EQ(b.s.words(), start);
  std::copy(afterFirst.begin(), afterFirst.end(), b.vol().get3DPtData());
  // A new press starts a new stroke with its own copy.
  b.press(2, 3);
  for (int u = 2; u < 6; ++u) {
    b.moveTo(u, 3);
    EXPECT_EQ(b.bar->penMark2(false), 1);
  }
  b.undo();
  EXPECT_EQ(b.s.words(), afterFirst);
  CSegmentToolbarLink::setEditCanvas(nullptr, nullptr);
}

TEST(SegmentToolbarTrace, StepsWithoutCanvasOrVolumeDoNothing) {
  TraceBench b;
  const std::vector<WORD> before = b.s.words();
  b.press(3, 5);
  b.bar->m_pCanvas = nullptr;
  EXPECT_EQ(b.bar->penMark1(false), 0);
  b.bar->m_pCanvas = &b.host.canvas;
  b.bar->m_pPtSet = nullptr;
  EXPECT_EQ(b.bar->eraseValue(false), 0);
  EXPECT_EQ(b.s.words(), before);
  EXPECT_EQ(b.vol()._11hasUdAnaData(), 0);
  // The value pen and eraser work only on the three view planes.
  b.bar->m_pPtSet = b.s.points;
  b.host.canvas.m_plane = 13;
  EXPECT_EQ(b.bar->penValue(false), 1);
  EXPECT_EQ(b.bar->eraseValue(false), 1);
  EXPECT_EQ(b.s.words(), before);
}

TEST(SegmentToolbarTrace, HidesItselfWhenItsCanvasIsNotShown) {
  TraceBench b;
  b.bar->ShowWindow(SW_SHOW);
  b.host.dialog.ShowWindow(SW_HIDE);
  b.bar->SendMessage(WM_MOUSEMOVE, 0, 0);
  EXPECT_FALSE(b.bar->IsWindowVisible());
}
