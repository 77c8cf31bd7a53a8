// The "Gradient" toolbar: its controls and tips, the shape buttons' tool codes, "Scan..."
// against the point set's own watershed with one undo copy, and Gradient, Threshold and Low
// Reduce taken from a rectangle, ellipse or polygon drawn on the canvas.
#include "anatomy/segmentation/DlgSegmentToolbarGradientNeighbor.h"

#include "anatomy/segmentation/tests/SegmentToolbarsPenCutFixture.h"

using namespace testsupport;
using toolbartest::Bench;
using D = CDlgSegmentToolbarGradientNeighbor;

namespace {

// Works the gradient toolbar through clicks, typed text and direct calls, and compares its fields,
// the tool code or the voxels with values worked out by hand or with the point set's own call. The
// tests each build a bench, which supplies the toolbar, the canvas and the volume. A range reading
// depends on the canvas's slice and selection, so both are set before it is called.
struct GradientBench : Bench<D> {
  GradientBench() : Bench<D>(&C3DSurfaceMaker9CmnTb2D::_getDlgSgmntTlbaGradientNeighbor) {
    bar->ShowWindow(SW_SHOW);
    host.canvas.m_slice = 4;
  }
  // A selection over the whole coronal slice shown (canvas pixels; zoom 1).
  void selectAll() {
    host.canvas.m_ptStart = CPoint(0, 0);
    host.canvas.m_ptEnd = CPoint(30, 30);
  }
};

// The tool code is a global that outlives a test, so it is saved here and put back in the
// destructor, which also runs when a failed ASSERT leaves the test early.
struct ToolGuard {
  ToolGuard() : previous(g_nSegmentTool) {}
  ~ToolGuard() { g_nSegmentTool = previous; }
  int previous;
};

}  // namespace

TEST(SegmentToolbarGradientNeighbor, ControlsTipsAndTheShapeTools) {
  ToolGuard guard;
  GradientBench b;
  ASSERT_NE(b.bar, nullptr);
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("Gradient"));
  const struct {
    int id;
    const char* text;
  } values[] = {{D::IDC_DISTANCE, "3"}, {D::IDC_GRADIENT, "1000"}, {D::IDC_THRESHOLD, "100"},
                {D::IDC_LOW_REDUCE, "0"}, {D::IDC_HIGH_RAISE, "0"}};
  for (const auto& v : values) EXPECT_EQ(textOf(*b.bar, v.id), CString(v.text)) << v.id;
  EXPECT_EQ(toolbartest::tipOf(*b.bar, 0), CString("Toolbar for Segmenting voxels with gradient between neighbors"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_RECT),
            CString("Select a rectangle  area to define the Gradient, Threshold and Low-Reduce values"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_HIGH_RAISE), CString(""));
  const struct {
    int id, tool;
  } shapes[] = {{D::IDC_RECT, 170}, {D::IDC_ELLIPSE, 171}, {D::IDC_POLYGON, 172}};
  for (const auto& s : shapes) {
    clickButton(*b.bar, s.id);
    EXPECT_EQ(g_nSegmentTool, s.tool);
  }
}

TEST(SegmentToolbarGradientNeighbor, ScanRunsTheWatershedWithTheTypedValuesAfterOneUndoCopy) {
  GradientBench b;
  // The greys cycle through 100, 160, 220 and 280, so neighbours along an axis differ by 60, or by
  // 180 where 280 meets 100. The typed gradient 100 falls between these two steps, and the
  // threshold 150 between the two lowest greys.
  b.fill([](int x, int y, int z) { return 100 + 60 * ((x + y + z) % 4); });
  const std::vector<WORD> before = b.s.words();
  typeInto(*b.bar, D::IDC_DISTANCE, "1");
  typeInto(*b.bar, D::IDC_GRADIENT, "100");
  typeInto(*b.bar, D::IDC_THRESHOLD, "150");
  typeInto(*b.bar, D::IDC_LOW_REDUCE, "7");
  typeInto(*b.bar, D::IDC_HIGH_RAISE, "9");
  EXPECT_EQ(b.bar->m_highRaise, 9);  // every edit transfers at once
  clickButton(*b.bar, D::IDC_SCAN);
  const std::vector<WORD> scanned = b.s.words();
  EXPECT_NE(scanned, before);
  b.undo();
  EXPECT_EQ(b.s.words(), before);
  // The direct call has to start from the restored volume; without the undo it would work on
  // voxels already scanned. The arguments run distance, gradient, threshold, low reduce, high
  // raise.
  b.s.points->gradntNeighbWaterShed(1, 100, 150, 7, 9);
  EXPECT_EQ(b.s.words(), scanned);
}

TEST(SegmentToolbarGradientNeighbor, SelectionsGiveGradientThresholdAndLowReduce) {
  // The gradient is the highest grey minus the lowest, the threshold half their sum. With 4095 cut
  // to 4094 that gives 4094 - 100 = 3994 and (100 + 4094) / 2 = 2097; for 100 and 201 the sum 301
  // halves to 150.
  const struct {
    const char* what;
    std::function<int(int, int, int)> grey;
    int gradient, threshold;
  } cases[] = {
      {"all equal", [](int, int, int) { return 700; }, 0, 700},
      {"4095 is cut to 4094", [](int x, int, int) { return x < 3 ? 100 : 4095; }, 3994, 2097},
      {"odd sum rounds down", [](int x, int, int) { return x < 3 ? 100 : 201; }, 101, 150},
  };
  for (const auto& c : cases) {
    for (int shape = 0; shape < 3; ++shape) {
      GradientBench b;
      b.fill(c.grey);
      typeInto(*b.bar, D::IDC_HIGH_RAISE, "33");
      b.selectAll();
      int result = 0;
      if (shape == 0) {
        result = b.bar->rangeFromRect(&b.host.canvas);
      } else if (shape == 1) {
        result = b.bar->rangeFromEllipse(&b.host.canvas);
      } else {
        // A polygon around the whole slice, in canvas pixels.
        CPolyGonqv& poly = b.s.renderer().polygon;
        // The first corner goes in through m_ptStart with true, the later ones through m_ptEnd
        // with false, replacing the points of selectAll. The outline is closed before the range is
        // read.
        b.host.canvas.m_ptStart = CPoint(0, 0);
        b.host.canvas.addPolygonPt(true);
        for (CPoint p : {CPoint(20, 0), CPoint(20, 20), CPoint(0, 20)}) {
          b.host.canvas.m_ptEnd = p;
          b.host.canvas.addPolygonPt(false);
        }
        poly.closePolygon();
        result = b.bar->rangeFromPolygon(&b.host.canvas);
      }
      // A wide ellipse inscribed in the slice still reaches both halves.
      EXPECT_EQ(result, 1) << c.what << " shape " << shape;
      EXPECT_EQ(b.bar->m_gradient, c.gradient) << c.what << " shape " << shape;
      EXPECT_EQ(b.bar->m_threshold, c.threshold) << c.what << " shape " << shape;
      EXPECT_EQ(b.bar->m_lowReduce, c.threshold) << c.what << " shape " << shape;
      EXPECT_EQ(textOf(*b.bar, D::IDC_GRADIENT), CString(std::to_string(c.gradient).c_str()));
      EXPECT_EQ(b.bar->m_highRaise, 33);  // not set by a selection
      // Reading a range changes no voxel and keeps no copy.
      EXPECT_EQ(b.vol()._11hasUdAnaData(), 0);
    }
  }
}

TEST(SegmentToolbarGradientNeighbor, TheMainWindowsButtonUpReachesTheRange) {
  GradientBench b;
  b.fill([](int x, int, int) { return x < 3 ? 100 : 300; });
  b.selectAll();
  // The link receives the canvas through a static call, outside the bench's lifetime, so the
  // pointer is cleared at the end of the test, before the bench and its canvas are destroyed.
  CSegmentToolbarLink::setEditCanvas(&b.host.canvas, nullptr);
  EXPECT_EQ(CSegmentToolbarLink::runGesture(170, CSegmentToolbarLink::kUp), 1);
  EXPECT_EQ(b.bar->m_gradient, 200);
  EXPECT_EQ(b.bar->m_threshold, 200);
  CSegmentToolbarLink::setEditCanvas(nullptr, nullptr);
}

TEST(SegmentToolbarGradientNeighbor, WithoutPointSetNothingChanges) {
  GradientBench b;
  const std::vector<WORD> before = b.s.words();
  b.bar->m_pPtSet = nullptr;
  b.selectAll();
  EXPECT_EQ(b.bar->rangeFromRect(&b.host.canvas), 0);
  // 1000 is the value the toolbar opens with, so the refused reading has written nothing.
  EXPECT_EQ(b.bar->m_gradient, 1000);
  clickButton(*b.bar, D::IDC_SCAN);
  EXPECT_EQ(b.s.words(), before);
  // Opening the toolbar takes the facade's point set again.
  EXPECT_EQ(b.bar->loadFromPtSet(), 1);
  EXPECT_EQ(b.bar->m_pPtSet, b.s.points);
}
