// The "Channel" toolbar: the eight erase buttons against the mark layer's own erasing on the
// canvas's plane and slice, "Redo" right after each, "Normal", and hiding with the canvas.
#include "anatomy/segmentation/DlgSegmentToolbarChannel.h"

#include "afxui/MouseInput.h"
#include "anatomy/segmentation/tests/SegmentToolbarsPenCutFixture.h"

#include <functional>

using namespace testsupport;
using toolbartest::Bench;
using D = CDlgSegmentToolbarChannel;
using M = C3DPtB4MarkM2;

namespace {

// A voxel's word holds its mark in the top four bits and its grey value in the low twelve, both
// computed from the position: voxel (1,0,0) gets 61 | 0x1000 = 0x103D, voxel (1,1,1) gets 63 and
// no mark.
struct ChannelBench : Bench<D> {
  explicit ChannelBench(int plane = 12) : Bench<D>(&C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarChannel, plane) {
    fill([](int x, int y, int z) { return (60 + x + y + z) | (((x + 2 * y + z) % 4) << 12); });
    // The direct engine calls in the button table name slice 2, so the canvas has to stand there
    // for both to erase the same voxels.
    host.canvas.m_slice = 2;
  }
};

}  // namespace

TEST(SegmentToolbarChannel, EachEraseButtonErasesAsTheMarkLayerAndRedoBringsTheMarksBack) {
  const struct {
    int id;
    std::function<int(M&)> engine;  // on axial slice 2
    const char* tip;
  } buttons[] = {
      {D::IDC_2D_CLEAN_MK1, [](M& m) { return m.cleanMkm_2D(0x1000, 2, 12); }, "Erase Mark 1 in 2D image"},
      {D::IDC_2D_CLEAN_MK2, [](M& m) { return m.cleanMkm_2D(0x2000, 2, 12); }, "Erase Mark 2 in 2D image"},
      {D::IDC_2D_CLEAN_MK3, [](M& m) { return m.cleanMkm_2D(0x3000, 2, 12); }, "Erase Mark 3 in 2D image"},
      {D::IDC_2D_CLEAN_ALL, [](M& m) { return m.cleanAllMks_2D(2, 12); }, "Erase Marks 1-3 in 2D image"},
      {D::IDC_3D_CLEAN_MK1, [](M& m) { return m.cleanMkm_3D(0x1000); }, "Erase voxels with Mark 1 in 3D image"},
      {D::IDC_3D_CLEAN_MK2, [](M& m) { return m.cleanMkm_3D(0x2000); }, "Erase voxels with Mark 2 in 3D image"},
      {D::IDC_3D_CLEAN_MK3, [](M& m) { return m.cleanMkm_3D(0x3000); }, "Erase voxels with Mark 3 in 3D image"},
      {D::IDC_3D_CLEAN_ALL, [](M& m) { return m.cleanAllMks_3D(); }, "Erase voxels with Marks 1-3 in 3D image"},
  };
  for (const auto& button : buttons) {
    // A new bench per button, so that one button's erasing cannot hide what the next one does.
    ChannelBench b;
    ASSERT_NE(b.bar, nullptr);
    EXPECT_EQ(toolbartest::tipOf(*b.bar, button.id), CString(button.tip));
    const std::vector<WORD> before = b.s.words();
    clickButton(*b.bar, button.id);
    const std::vector<WORD> erased = b.s.words();
    // Without a real change here, the comparisons after Redo and after the engine call would hold
    // even for a dead button.
    EXPECT_NE(erased, before) << button.id;
    // Erasing keeps every grey value.
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(erased[i] & 0x0FFF, before[i] & 0x0FFF);
    clickButton(*b.bar, D::IDC_REDO);
    EXPECT_EQ(b.s.words(), before) << button.id;
    // Redo has just put the starting words back, so the engine works on the same input as the
    // button did and must reach the same words.
    button.engine(*b.s.points);
    EXPECT_EQ(b.s.words(), erased) << button.id;
  }
}

TEST(SegmentToolbarChannel, Mark2In2DLeavesOtherSlicesAndOtherMarks) {
  ChannelBench b(10);
  const std::vector<WORD> before = b.s.words();
  clickButton(*b.bar, D::IDC_2D_CLEAN_MK2);
  CAnaDataqv& v = b.vol();
  for (int x = 0; x < v.dimX; ++x)
    for (int y = 0; y < v.dimY; ++y)
      for (int z = 0; z < v.dimZ; ++z) {
        // The copied words run fastest along z, then y, then x: with dimY 8 and dimZ 9, voxel
        // (1,2,3) is at (1*8+2)*9+3 = 93.
        const WORD was = before[(static_cast<size_t>(x) * v.dimY + y) * v.dimZ + z];
        // The whole mark nibble is compared: mark 3 (0x3000) shares the 0x2000 bit with mark 2 and
        // has to survive.
        const bool erased = z == 2 && (was & 0xF000) == 0x2000;
        ASSERT_EQ(b.at(x, y, z), erased ? WORD(was & 0x0FFF) : was) << x << " " << y << " " << z;
      }
}

TEST(SegmentToolbarChannel, AllMarksIn2DOnlyOnTheThreeViewPlanes) {
  // Plane 13 is none of the view planes 10, 11 and 12, so the 2D erase has no slice to work on.
  ChannelBench b(13);
  const std::vector<WORD> before = b.s.words();
  clickButton(*b.bar, D::IDC_2D_CLEAN_ALL);
  EXPECT_EQ(b.s.words(), before);
}

TEST(SegmentToolbarChannel, NormalSetsTheSelectionToolOnceBound) {
  ChannelBench b;
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("Channel"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D::IDC_NORMAL), CString("Set segmentation mode to selection"));
  // Any value other than 1 would do: it shows that a click with no bound tool variable writes
  // nothing, while the bound one gets 1.
  g_nSegmentTool = 141;
  b.bar->m_pTool = nullptr;
  clickButton(*b.bar, D::IDC_NORMAL);
  EXPECT_EQ(g_nSegmentTool, 141);
  b.bar->m_pTool = &g_nSegmentTool;
  clickButton(*b.bar, D::IDC_NORMAL);
  EXPECT_EQ(g_nSegmentTool, 1);
}

TEST(SegmentToolbarChannel, WithoutCanvasNothingIsErasedAndTheToolbarHides) {
  ChannelBench b;
  const std::vector<WORD> before = b.s.words();
  b.bar->ShowWindow(SW_SHOW);
  b.bar->m_pCanvas = nullptr;
  // A 3D erase needs no slice or plane from the canvas, yet it too has to be refused without one.
  clickButton(*b.bar, D::IDC_3D_CLEAN_ALL);
  EXPECT_EQ(b.s.words(), before);
  EXPECT_EQ(b.vol()._11hasUdAnaData(), 0);
  // The toolbar was shown first, so this mouse move is what has to hide it.
  b.bar->SendMessage(WM_MOUSEMOVE, 0, 0);
  EXPECT_FALSE(b.bar->IsWindowVisible());
}
