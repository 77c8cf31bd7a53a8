// The surface peel toolbars: every 3D side against the edit layer's own skin cut, opposite
// sides peeling different voxels, the 2D buttons translated by the canvas plane, the plane
// error, and one undo copy for every peel.
#include "anatomy/segmentation/DlgSegmentToolbarCutLayer.h"

#include "anatomy/segmentation/tests/SegmentToolbarsPenCutFixture.h"

#include <functional>

using namespace testsupport;
using toolbartest::Bench;
using D3 = CDlgSegmentToolbarCutLayer3D;
using D2 = CDlgSegmentToolbarCutLayer2D;
using E = C3DPtB3Edit;

namespace {

// A bench for one peel toolbar whose volume holds a solid block: x 1..9, y 1..6, z 1..7, with zero
// at index 0 on each axis. The tests press a button, keep the result, undo it and run the engine
// on the same volume, so the button and the direct call start from equal words.
template <class T>
struct PeelBench : Bench<T> {
  PeelBench(CDialog* (C3DSurfaceMaker9CmnTb2D::*get)(CStatic*), int plane) : Bench<T>(get, plane) {
    // The grey 100 + x runs from 101 to 109 and is never 0 inside the block, so a voxel that reads
    // 0 after a press was peeled.
    this->fill([](int x, int y, int z) { return x >= 1 && x < 10 && y >= 1 && y < 7 && z >= 1 && z < 8 ? 100 + x : 0; });
    // Slice 4 cuts through the block on x, y and z alike, so a 2D peel finds filled voxels on any
    // of the three planes.
    this->host.canvas.m_slice = 4;
  }
};

// The voxels a press emptied.
std::vector<size_t> emptied(const std::vector<WORD>& before, const std::vector<WORD>& after) {
  // Holds word indexes in ascending order. A voxel that changed to another nonzero value is not
  // counted, and `after` must be at least as long as `before`.
  std::vector<size_t> out;
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != 0 && after[i] == 0) out.push_back(i);
  return out;
}

}  // namespace

// Each side gets a new bench, so no undo copy carries over from the side before. The engine calls
// here pass 1 as their first argument, where the 2D cases below pass 0.
TEST(SegmentToolbarCutLayer, Each3DSidePeelsAsTheEditLayerAfterOneUndoCopy) {
  const struct {
    int id;
    std::function<int(E&)> engine;
  } sides[] = {
      {D3::IDC_ALL, [](E& e) { return e.cutSkinAll(); }},
      {D3::IDC_LEFT, [](E& e) { return e.cutSkinLeft(1, 10, -1, -1); }},
      {D3::IDC_RIGHT, [](E& e) { return e.cutSkinRight(1, 10, -1, -1); }},
      {D3::IDC_FRONT, [](E& e) { return e.cutSkinFront(1, 10, -1, -1); }},
      {D3::IDC_BACK, [](E& e) { return e.cutSkinBack(1, 10, -1, -1); }},
      {D3::IDC_TOP, [](E& e) { return e.cutSkinTop(1, 10, -1, -1); }},
      {D3::IDC_BOTTOM, [](E& e) { return e.cutSkinBottom(1, 10, -1, -1); }},
  };
  for (const auto& side : sides) {
    PeelBench<D3> b(&C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarCut3D, 10);
    ASSERT_NE(b.bar, nullptr);
    EXPECT_TRUE(b.bar->IsWindowVisible());
    const std::vector<WORD> before = b.s.words();
    clickButton(*b.bar, side.id);
    const std::vector<WORD> peeled = b.s.words();
    // Without this check a button and an engine call that both did nothing would still compare
    // equal.
    EXPECT_FALSE(emptied(before, peeled).empty()) << side.id;
    // Getting the starting words back shows that the press took its copy before cutting, and it
    // also resets the volume for the direct call.
    b.undo();
    EXPECT_EQ(b.s.words(), before) << side.id;
    side.engine(*b.s.points);
    EXPECT_EQ(b.s.words(), peeled) << side.id;
  }
}

// Both peels start from the same words because of the undo between them, so their index lists can
// be compared. The null canvas shows that the 3D buttons do not depend on one.
TEST(SegmentToolbarCutLayer, BackAndFrontPeelOppositeSidesAlsoWithoutCanvas) {
  PeelBench<D3> b(&C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarCut3D, 10);
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("3D Surface Cut"));
  b.bar->m_pCanvas = nullptr;
  const std::vector<WORD> before = b.s.words();
  clickButton(*b.bar, D3::IDC_BACK);
  const std::vector<size_t> back = emptied(before, b.s.words());
  b.undo();
  clickButton(*b.bar, D3::IDC_FRONT);
  const std::vector<size_t> front = emptied(before, b.s.words());
  // An empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(back.empty());
  ASSERT_FALSE(front.empty());
  for (size_t i : back) EXPECT_EQ(std::count(front.begin(), front.end(), i), 0);
  // Without a facade nothing is peeled.
  b.undo();
  b.bar->m_pFacade = nullptr;
  clickButton(*b.bar, D3::IDC_ALL);
  EXPECT_EQ(b.s.words(), before);
}

// Left, right, top and bottom are directions on the canvas, so the engine side depends on the
// plane. On plane 11 left is the back and right the front; on plane 12 top is the front and bottom
// the back; plane 10 keeps the names.
TEST(SegmentToolbarCutLayer, The2DButtonsAreTheCanvasSidesOfEachPlane) {
  const struct {
    int plane, id;
    std::function<int(E&)> engine;
  } cases[] = {
      {10, D2::IDC_ALL, [](E& e) { return e.cutSkinPlaneCoronal(-1); }},
      {11, D2::IDC_ALL, [](E& e) { return e.cutSkinPlaneSagittal(-1); }},
      {12, D2::IDC_ALL, [](E& e) { return e.cutSkinPlaneAxial(-1); }},
      {10, D2::IDC_LEFT, [](E& e) { return e.cutSkinLeft(0, 10, -1, -1); }},
      {11, D2::IDC_LEFT, [](E& e) { return e.cutSkinBack(0, 11, -1, -1); }},
      {12, D2::IDC_LEFT, [](E& e) { return e.cutSkinLeft(0, 12, -1, -1); }},
      {10, D2::IDC_RIGHT, [](E& e) { return e.cutSkinRight(0, 10, -1, -1); }},
      {11, D2::IDC_RIGHT, [](E& e) { return e.cutSkinFront(0, 11, -1, -1); }},
      {12, D2::IDC_RIGHT, [](E& e) { return e.cutSkinRight(0, 12, -1, -1); }},
      {10, D2::IDC_TOP, [](E& e) { return e.cutSkinTop(0, 10, -1, -1); }},
      {11, D2::IDC_TOP, [](E& e) { return e.cutSkinTop(0, 11, -1, -1); }},
      {12, D2::IDC_TOP, [](E& e) { return e.cutSkinFront(0, 12, -1, -1); }},
      {10, D2::IDC_BOTTOM, [](E& e) { return e.cutSkinBottom(0, 10, -1, -1); }},
      {11, D2::IDC_BOTTOM, [](E& e) { return e.cutSkinBottom(0, 11, -1, -1); }},
      {12, D2::IDC_BOTTOM, [](E& e) { return e.cutSkinBack(0, 12, -1, -1); }},
  };
  for (const auto& c : cases) {
    PeelBench<D2> b(&C3DSurfaceMaker9CmnTb2D::_getDlgSurfaceCut2D, c.plane);
    ASSERT_NE(b.bar, nullptr);
    // The renderer shows the canvas's slice, which the cuts' -1 positions stand for.
    CAtmDta2DRndqv& r = b.s.renderer();
    r.anaData = &b.vol();
    // All three positions take 4, the slice PeelBench gives the canvas, so one setup serves
    // whichever plane the case uses.
    b.vol().planeX = b.vol().planeY = b.vol().planeZ = 4;
    const std::vector<WORD> before = b.s.words();
    clickButton(*b.bar, c.id);
    const std::vector<WORD> peeled = b.s.words();
    EXPECT_FALSE(emptied(before, peeled).empty()) << c.plane << " " << c.id;
    b.undo();  // every 2D peel keeps its own copy
    EXPECT_EQ(b.s.words(), before) << c.plane << " " << c.id;
    c.engine(*b.s.points);
    EXPECT_EQ(b.s.words(), peeled) << c.plane << " " << c.id;
  }
}

// Plane 13 is outside the codes 10 to 12 that the cases above use. The toolbar is still created
// with its caption and tips; the error comes only at the press.
TEST(SegmentToolbarCutLayer, AnotherPlaneCodeIsAPlaneError) {
  PeelBench<D2> b(&C3DSurfaceMaker9CmnTb2D::_getDlgSurfaceCut2D, 13);
  EXPECT_EQ(toolbartest::captionOf(*b.bar), CString("2D Surface Cut"));
  EXPECT_EQ(toolbartest::tipOf(*b.bar, D2::IDC_TOP), CString("Cut surface voxels on top in 2D image"));
  const std::vector<WORD> before = b.s.words();
  clickButton(*b.bar, D2::IDC_LEFT);
  EXPECT_EQ(b.boxes.last(), CString("Plane error in 3D points zoom view"));
  EXPECT_EQ(b.s.words(), before);
  // A refused press leaves no undo copy behind, so a later undo has no empty step to restore.
  EXPECT_EQ(b.vol()._11hasUdAnaData(), 0);
  b.bar->m_pCanvas = nullptr;
  // Cleared so that the count below covers only the press without a canvas, which is silent
  // instead of reporting a plane error.
  b.boxes.clear();
  clickButton(*b.bar, D2::IDC_LEFT);
  EXPECT_EQ(b.boxes.count(), 0u);
}
