// The "Visibility Segmentation" toolbar: the three cuts against the edit layer's own, by the
// display window of the moment, one undo copy each, and no cut without a canvas.
#include "anatomy/segmentation/DlgSegmentToolbarVisibility.h"

#include "anatomy/segmentation/tests/SegmentToolbarsPenCutFixture.h"

#include <functional>

using namespace testsupport;
using toolbartest::Bench;
using D = CDlgSegmentToolbarVisibility;

namespace {

// Checks the three cut buttons of a visibility toolbar by clicking them on a small volume and
// comparing its words. Each test builds its own bench, whose greys 20 * x + y + z run from 0 to
// 215 around a display window of 60 to 150, so that there are voxels to lose on both sides of its
// limits. The button's result is kept, undone, and then set against a direct call of the edit
// layer on the same volume.
struct VisibilityBench : Bench<D> {
  VisibilityBench() : Bench<D>(&C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarVisibility) {
    fill([](int x, int y, int z) { return 20 * x + y + z; });
    vol().showMin2D = 60;
    vol().showMax2D = 150;
  }
};

}  // namespace

TEST(SegmentToolbarVisibility, EachCutRemovesAsTheEditLayerAfterOneUndoCopy) {
  const struct {
    int id;
    std::function<int(C3DPtB3Edit&)> engine;
    const char* tip;
  } cuts[] = {
      {D::IDC_CUT_NON_VISIBLE, [](C3DPtB3Edit& p) { return p.deleteNonVisible3DPts(); }, "Cut non-visible voxels in all slices"},
      {D::IDC_CUT_VISIBLE, [](C3DPtB3Edit& p) { return p.deleteVisible3DPts(); }, "Cut visible voxels in all slices"},
      {D::IDC_CUT_HIDING, [](C3DPtB3Edit& p) { return p.deleteNonSurfacePts(); }, "Cut hidden or covered voxels in all slices"},
  };
  for (const auto& cut : cuts) {
    VisibilityBench b;
    ASSERT_NE(b.bar, nullptr);
    EXPECT_EQ(toolbartest::tipOf(*b.bar, cut.id), CString(cut.tip));
    const std::vector<WORD> before = b.s.words();
    clickButton(*b.bar, cut.id);
    const std::vector<WORD> cutWords = b.s.words();
    EXPECT_NE(cutWords, before) << cut.id;
    // The undo has to come before the direct call, which must start from the same words as the
    // button did; it also fails if the click left no undo copy.
    b.undo();
    EXPECT_EQ(b.s.words(), before);
    cut.engine(*b.s.points);
    EXPECT_EQ(b.s.words(), cutWords) << cut.id;
  }
}

TEST(SegmentToolbarVisibility, CutNonVisibleFollowsTheDisplayWindowOfTheMoment) {
  VisibilityBench b;
  clickButton(*b.bar, D::IDC_CUT_NON_VISIBLE);
  const int kept = b.count([](WORD w) { return w != 0; });
  b.undo();
  // This window holds every grey of the bench, so more voxels stay than with 60 to 150, where x =
  // 0 to 2 (at most 55) and x = 8 to 10 (at least 160) lie outside.
  b.vol().showMin2D = 0;
  b.vol().showMax2D = 4095;
  clickButton(*b.bar, D::IDC_CUT_NON_VISIBLE);
  EXPECT_GT(b.count([](WORD w) { return w != 0; }), kept);
}

TEST(SegmentToolbarVisibility, WithoutCanvasOrPointSetNothingIsCut) {
  VisibilityBench b;
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("Visibility Segmentation"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_VISIBILITY), CString("Adjust parameters for showing image"));
  const std::vector<WORD> before = b.s.words();
  b.bar->m_pCanvas = nullptr;
  clickButton(*b.bar, D::IDC_CUT_VISIBLE);
  EXPECT_EQ(b.s.words(), before);
  EXPECT_EQ(b.vol()._11hasUdAnaData(), 0);
  // The canvas is put back so that the missing point set alone has to stop the second click.
  b.bar->m_pCanvas = &b.host.canvas;
  b.bar->m_pPtSet = nullptr;
  clickButton(*b.bar, D::IDC_CUT_VISIBLE);
  EXPECT_EQ(b.s.words(), before);
}
