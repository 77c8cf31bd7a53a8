// The "3D Surface Mark (Layers)" toolbar: its controls and tips, the side buttons against the
// point set's own layer marks, "Mark Continuous", the layer count floor, Min/Max into the
// display window, "Expand", and the undo copy of each press.
#include "anatomy/segmentation/DlgSegmentToolbarMarkLayer.h"

#include "anatomy/segmentation/tests/SegmentToolbarsPenCutFixture.h"

#include <functional>

using namespace testsupport;
using toolbartest::Bench;
using D = CDlgSegmentToolbarMarkLayer;

namespace {

struct MarkLayerBench : Bench<D> {
  MarkLayerBench() : Bench<D>(&C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarMarkLayer3D) {
    // Empty border of two voxels on every side; grey 100 inside, 300 in the middle column.
    fill([](int x, int y, int z) {
      const bool inside = x >= 2 && x < 9 && y >= 2 && y < 6 && z >= 2 && z < 7;
      return !inside ? 0 : x == 5 ? 300 : 100;
    });
    vol().showMin2D = 50;
    vol().showMax2D = 200;
    bar->loadFromPtSet();
  }
  int mk1() {
    return count([](WORD w) { return (w & 0xF000) == 0x1000; });
  }
};

}  // namespace

TEST(SegmentToolbarMarkLayer, CaptionTipsAndValuesFromThePointSet) {
  MarkLayerBench b;
  ASSERT_NE(b.bar, nullptr);
  EXPECT_TRUE(b.bar->IsWindowVisible());
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("3D Surface Mark (Layers)"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, 0),
            CString("Toolbar to segment core-tissue and around tisses by markingpixels for all slices"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_FRONT), CString("Mark surface voxels in frontal direction  in 3D image"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_EXPAND),
            CString("Expands the surface voxels which meet the requirements of the Min-Max and Layers"));
  // The point set's defaults: one layer, visible only, not full.
  EXPECT_EQ(textOf(*b.bar, D::IDC_LAYER), CString("1"));
  EXPECT_EQ(checkOf(*b.bar, D::IDC_MARK_VISIBLE), 1);
  EXPECT_EQ(checkOf(*b.bar, D::IDC_FULL_LAYER), 0);
  EXPECT_EQ(textOf(*b.bar, D::IDC_MIN), CString("50"));
  EXPECT_EQ(textOf(*b.bar, D::IDC_MAX), CString("200"));
  // The 3D rendering shows Mark1 points.
  EXPECT_EQ(b.boxes.count(), 0u);
}

TEST(SegmentToolbarMarkLayer, EachSideButtonMarksAsThePointSetsOwnLayerMark) {
  using Mark = int (C3DPtB4Mark3D::*)();
  const struct {
    int id;
    Mark mark;
  } sides[] = {{D::IDC_LEFT, &C3DPtB4Mark3D::markLeftLayerMk1},     {D::IDC_RIGHT, &C3DPtB4Mark3D::markRightLayerMk1},
               {D::IDC_FRONT, &C3DPtB4Mark3D::markFrontLayerMk1},   {D::IDC_BACK, &C3DPtB4Mark3D::markBackLayerMk1},
               {D::IDC_TOP, &C3DPtB4Mark3D::markTopLayerMk1},       {D::IDC_BOTTOM, &C3DPtB4Mark3D::markBottomLayerMk1},
               {D::IDC_ALL, &C3DPtB4Mark3D::markAllDirectionLayerMk1}};
  for (const auto& side : sides) {
    MarkLayerBench b;
    // A stale Mk1 voxel that a fresh press clears.
    b.at(5, 3, 4) |= 0x1000;
    const std::vector<WORD> before = b.s.words();
    typeInto(*b.bar, D::IDC_LAYER, "2");
    setChecked(*b.bar, D::IDC_MARK_VISIBLE, 0);
    clickButton(*b.bar, side.id);
    const std::vector<WORD> byToolbar = b.s.words();
    EXPECT_EQ(b.s.points->m_nMarkLayerMk1, 2u);
    EXPECT_EQ(b.s.points->m_bMarkVisiblePtMk1, 0);
    EXPECT_GT(b.mk1(), 0) << side.id;
    // The undo copy is the volume before the press.
    b.undo();
    EXPECT_EQ(b.s.words(), before) << side.id;
    // The same marks by the point set itself, from no Mk1.
    b.s.points->markM1AllPt(0);
    (b.s.points->*side.mark)();
    EXPECT_EQ(b.s.words(), byToolbar) << side.id;
  }
}

TEST(SegmentToolbarMarkLayer, ContinuousAddsToTheMarksAndFullLayerMarksWholeLines) {
  MarkLayerBench b;
  clickButton(*b.bar, D::IDC_LEFT);
  const int left = b.mk1();
  clickButton(*b.bar, D::IDC_RIGHT);
  EXPECT_EQ(b.mk1(), left);  // a fresh press starts from no Mk1 (both sides mark as many)
  clickButton(*b.bar, D::IDC_CONTINUOUS);
  EXPECT_EQ(b.bar->m_bContinuous, 1);
  clickButton(*b.bar, D::IDC_LEFT);
  EXPECT_EQ(b.mk1(), 2 * left);

  clickButton(*b.bar, D::IDC_CONTINUOUS);
  setChecked(*b.bar, D::IDC_MARK_VISIBLE, 0);
  setChecked(*b.bar, D::IDC_FULL_LAYER, 1);
  typeInto(*b.bar, D::IDC_LAYER, "1");
  clickButton(*b.bar, D::IDC_LEFT);
  // Every tissue voxel lies on a line from the left: all of them are marked.
  EXPECT_EQ(b.mk1(), 7 * 4 * 5);
  EXPECT_EQ(b.s.points->m_bMarkLayerAll, 1);
}

TEST(SegmentToolbarMarkLayer, LayerCountBelowOneBecomesOne) {
  for (const char* typed : {"0", "-3"}) {
    MarkLayerBench b;
    typeInto(*b.bar, D::IDC_LAYER, typed);
    EXPECT_EQ(b.bar->m_layers, 1) << typed;
    EXPECT_EQ(textOf(*b.bar, D::IDC_LAYER), CString("1")) << typed;
  }
}

TEST(SegmentToolbarMarkLayer, MinAndMaxGoIntoTheDisplayWindowAsAWindow) {
  const struct {
    const char* min;
    const char* max;
    INT64 shownMin, shownMax;
  } cases[] = {
      {"20", "180", 20, 180},    // as typed
      {"300", "100", 300, 301},  // Max below Min: just above it
      {"-40", "5000", 0, 4095},  // into the grey range
      {"4095", "4095", 4094, 4095},
  };
  for (const auto& c : cases) {
    MarkLayerBench b;
    typeInto(*b.bar, D::IDC_MIN, c.min);
    typeInto(*b.bar, D::IDC_MAX, c.max);
    clickButton(*b.bar, D::IDC_TOP);
    EXPECT_EQ(b.vol().showMin2D, c.shownMin) << c.min << " " << c.max;
    EXPECT_EQ(b.vol().showMax2D, c.shownMax) << c.min << " " << c.max;
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX), CString(std::to_string(c.shownMax).c_str()));
  }
}

TEST(SegmentToolbarMarkLayer, ExpandGrowsMark1InsideMinMax) {
  MarkLayerBench b;
  setChecked(*b.bar, D::IDC_MARK_VISIBLE, 0);
  clickButton(*b.bar, D::IDC_LEFT);
  const std::vector<WORD> marked = b.s.words();
  typeInto(*b.bar, D::IDC_MIN, "90");
  typeInto(*b.bar, D::IDC_MAX, "110");
  clickButton(*b.bar, D::IDC_EXPAND);
  // Grey 100 up to the grey-300 column is reached; that column and beyond stay unmarked.
  EXPECT_EQ(b.at(4, 3, 3) & 0xF000, 0x1000);
  EXPECT_EQ(b.at(5, 3, 3) & 0xF000, 0);
  EXPECT_EQ(b.at(6, 3, 3) & 0xF000, 0);
  const std::vector<WORD> expanded = b.s.words();
  b.undo();
  EXPECT_EQ(b.s.words(), marked);
  b.s.points->markMarkedQaulifyNeighbor3D(0x1000, 90, 110);
  EXPECT_EQ(b.s.words(), expanded);
}

TEST(SegmentToolbarMarkLayer, WithoutPointSetTheButtonsDoNothing) {
  MarkLayerBench b;
  const std::vector<WORD> before = b.s.words();
  b.bar->m_pPtSet = nullptr;
  for (int id : {D::IDC_LEFT, D::IDC_ALL, D::IDC_EXPAND}) clickButton(*b.bar, id);
  EXPECT_EQ(b.s.words(), before);
  EXPECT_EQ(b.vol()._11hasUdAnaData(), 0);
}
