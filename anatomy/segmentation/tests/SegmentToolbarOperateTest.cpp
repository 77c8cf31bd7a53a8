// The "Operate" toolbar: each of the sixteen cut and crop buttons against the 2D mark layer's
// own removal on the canvas's plane and slice, one undo copy per press, the tips, and the
// toolbar without a canvas.
#include "anatomy/segmentation/DlgSegmentToolbarOperate.h"

#include "afxui/MouseInput.h"
#include "anatomy/segmentation/tests/SegmentToolbarsPenCutFixture.h"

#include <functional>

using namespace testsupport;
using toolbartest::Bench;
using D = CDlgSegmentToolbarOperate;
using P = C3DPtB4Mark2D;

namespace {

// Checks each button by running one removal twice from the same starting volume: first by the
// click and, after an undo, by the engine call listed for that button. Both results have to agree
// word for word. The bench fixes plane 11 and slice 3, and the 2D engine calls repeat these
// numbers, so they have to change together. Further tests take away the canvas or the point set,
// or hide the dialog that holds the canvas.
struct OperateBench : Bench<D> {
  OperateBench() : Bench<D>(&C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarOperate, 11) {
    // Greys 1.. with the four mark states spread over the volume; a few empty voxels.
    fill([](int x, int y, int z) {
      // The mark sits in the bits above the 12-bit grey: voxel (3, 0, 0) has grey 53 and mark 3,
      // giving 0x3035. Grey and mark are chosen independently, so a voxel such as (5, 1, 0) is
      // empty yet carries mark 2, the word 0x2000.
      const int grey = (x + 2 * y + 3 * z) % 7 == 0 ? 0 : 50 + x + y + z;
      return grey | (((x + y + z) % 4) << 12);
    });
    host.canvas.m_slice = 3;
  }
};

const struct {
  int id;
  // Mark 3 goes through the calls that take a mask, with 0x3000; there true removes the marked
  // pixels and false the others, which is the difference between cut and crop.
  std::function<int(P&)> engine;  // on sagittal slice 3
  const char* tip;
} kButtons[] = {
    {D::IDC_2DCUT_MK1, [](P& p) { return p.deleteMk1Pt2D(11, 3); }, "Cut pixels with Mark 1 in 2D image"},
    {D::IDC_2DCUT_MK2, [](P& p) { return p.deleteMk2Pt2D(11, 3); }, "Cut pixels with Mark 2 in 2D image"},
    {D::IDC_2DCUT_MK3, [](P& p) { return p.deleteMkMPt2D(0x3000, true, 11, 3); }, "Cut pixels with Mark 3 in 2D image"},
    {D::IDC_2DCUT_MKS, [](P& p) { return p.deleteMksPt2D(11, 3); }, "Cut pixels with Marks 1-3 in 2D image"},
    {D::IDC_2DCROP_MK1, [](P& p) { return p.deleteNonMk1Pt2D(11, 3); }, "Crop pixels with Mark 1 in 2D image"},
    {D::IDC_2DCROP_MK2, [](P& p) { return p.deleteNonMk2Pt2D(11, 3); }, "Crop pixels with Mark 2 in 2D image"},
    {D::IDC_2DCROP_MK3, [](P& p) { return p.deleteMkMPt2D(0x3000, false, 11, 3); }, "Crop pixels with Mark 3 in 2D image"},
    {D::IDC_2DCROP_MKS, [](P& p) { return p.deleteNonMksPt2D(11, 3); }, "Crop pixels with Marks 1-3 in 2D image"},
    {D::IDC_3DCUT_MK1, [](P& p) { return p.deleteMk1Pt3D(); }, "Cut voxels with Mark 1 in 3D image"},
    {D::IDC_3DCUT_MK2, [](P& p) { return p.deleteMk2Pt3D(); }, "Cut voxels with Mark 2 in 3D image"},
    {D::IDC_3DCUT_MK3, [](P& p) { return p.deleteMkedPt3D(0x3000, true); }, "Cut voxels with Mark 3 in 3D image"},
    {D::IDC_3DCUT_MKS, [](P& p) { return p.deleteMksPt3D(); }, "Cut voxels with Marks 1-3 in 3D image"},
    {D::IDC_3DCROP_MK1, [](P& p) { return p.deleteNonMk1Pt3D(); }, "Crop voxels with Mark 1 in 3D image"},
    {D::IDC_3DCROP_MK2, [](P& p) { return p.deleteNonMk2Pt3D(); }, "Crop voxels with Mark 2 in 3D image"},
    {D::IDC_3DCROP_MK3, [](P& p) { return p.deleteMkedPt3D(0x3000, false); }, "Crop voxels with Mark 3 in 3D image"},
    {D::IDC_3DCROP_MKS, [](P& p) { return p.deleteNonMksPt3D(); }, "Crop voxels with Marks 1-3 in 3D image"},
};

}  // namespace

TEST(SegmentToolbarOperate, EachButtonRemovesAsTheMarkLayerOnTheShownSliceAfterOneUndoCopy) {
  for (const auto& button : kButtons) {
    OperateBench b;
    ASSERT_NE(b.bar, nullptr);
    EXPECT_EQ(toolbartest::tipOf(*b.bar, button.id), CString(button.tip));
    const std::vector<WORD> before = b.s.words();
    g_nSegmentTool = 1;
    clickButton(*b.bar, button.id);
    EXPECT_EQ(g_nSegmentTool, 1);  // the tool stays
    const std::vector<WORD> pressed = b.s.words();
    // A click and an engine call that both removed nothing would also agree, so the press has to
    // change the volume for the later comparison to mean anything.
    EXPECT_NE(pressed, before) << button.id;
    b.undo();
    EXPECT_EQ(b.s.words(), before) << button.id;
    button.engine(*b.s.points);
    EXPECT_EQ(b.s.words(), pressed) << button.id;
  }
}

TEST(SegmentToolbarOperate, CaptionAndTheToolbarWithoutCanvasOrPointSet) {
  OperateBench b;
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("Operate"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, 0),
            CString("Toolbar to segment core-tissue and around tisses by markingpixels for all slices"));
  const std::vector<WORD> before = b.s.words();
  b.bar->m_pCanvas = nullptr;
  clickButton(*b.bar, D::IDC_2DCUT_MKS);  // needs the canvas's slice: nothing
  EXPECT_EQ(b.s.words(), before);
  // The refused press leaves no undo copy either, so the undo further down belongs to the 3D
  // press.
  EXPECT_EQ(b.vol()._11hasUdAnaData(), 0);
  clickButton(*b.bar, D::IDC_3DCUT_MK2);  // the whole volume: runs
  // The grey is tested as well because the fill gives some empty voxels mark 2.
  EXPECT_EQ(b.count([](WORD w) { return (w & 0xF000) == 0x2000 && (w & 0x0FFF) != 0; }), 0);
  b.undo();
  EXPECT_EQ(b.s.words(), before);
  b.bar->m_pPtSet = nullptr;
  clickButton(*b.bar, D::IDC_3DCROP_MKS);
  EXPECT_EQ(b.s.words(), before);
}

TEST(SegmentToolbarOperate, HidesItselfWhenItsCanvasIsNotShown) {
  OperateBench b;
  b.bar->ShowWindow(SW_SHOW);
  b.bar->SendMessage(WM_MOUSEMOVE, 0, 0);
  EXPECT_TRUE(b.bar->IsWindowVisible());
  // Hiding the dialog takes the canvas inside it off the screen. The toolbar checks for this when
  // it handles a mouse move, so a second message is sent.
  b.host.dialog.ShowWindow(SW_HIDE);
  b.bar->SendMessage(WM_MOUSEMOVE, 0, 0);
  EXPECT_FALSE(b.bar->IsWindowVisible());
}
