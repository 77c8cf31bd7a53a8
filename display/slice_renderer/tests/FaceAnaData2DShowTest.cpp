// The 2D-show facade: the renderer table and its current entry, clearing it, and fiducials
// clicked in a plane view placed into one volume or into every volume in table order.
#include "display/slice_renderer/FaceAnaData2DShow.h"

#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using rendtest::makeVolume;
using testsupport::MessageBoxRecorder;

namespace {

std::unique_ptr<CAnaDataqv> cube(int n) {
  return makeVolume(n, n, n, [](int x, int y, int z) { return WORD(1 + (x + y + z) % 200); });
}

// The nasion of a volume's voxel fiducials, when set.
std::optional<std::array<double, 3>> nasion(CAnaDataqv& v) {
  std::array<double, 3> p{};
  if (!v.getFiducialPtsVoxel()->getNasion(p[0], p[1], p[2])) return std::nullopt;
  return p;
}

// A facade over renderers of the given cube sizes, each on its own volume.
struct Table {
  explicit Table(std::initializer_list<int> sizes) {
    for (int n : sizes) {
      volumes.push_back(cube(n));
      auto* r = new CAtmDta2DRndqv;
      r->attachAnaData(volumes.back().get());
      face.renderers[face.rendererCount++] = r;
    }
  }
  // Where the renderer at i maps a point of a plane view; nullopt off its volume.
  std::optional<std::array<double, 3>> voxelUnder(int i, CPoint p, int plane) {
    INT64 x, y, z;
    if (!face.renderers[i]->mousePt2ImgVxlFidCnt(p, plane, x, y, z)) return std::nullopt;
    return std::array<double, 3>{double(x), double(y), double(z)};
  }
  std::vector<std::unique_ptr<CAnaDataqv>> volumes;  // outlive the facade's renderers
  CFaceAnaData2DShowqv face;
};

}  // namespace

TEST(FaceAnaData2DShow, FindsRenderersOnlyAmongTheUsedEntries) {
  CFaceAnaData2DShowqv fresh;
  EXPECT_EQ(fresh.getAnaRnd2D(-1), nullptr);
  EXPECT_EQ(fresh.getAnaRnd2D(0), nullptr);
  EXPECT_EQ(fresh.rendererCount, 0);
  EXPECT_EQ(fresh.currentIndex, -1);

  Table t({8, 8, 8});
  CFaceAnaData2DShowqv& f = t.face;
  EXPECT_EQ(f.getAnaRnd2D(-1), nullptr) << "no current renderer yet";
  f.currentIndex = 2;
  EXPECT_EQ(f.getAnaRnd2D(-1), f.renderers[2]);
  EXPECT_EQ(f.getAnaRnd2D(0), f.renderers[0]);
  for (int index : {-2, 3, 98, 99, 1000}) EXPECT_EQ(f.getAnaRnd2D(index), nullptr) << index;
  // A count its owner raised past the table reaches no further than the table.
  f.rendererCount = 150;
  EXPECT_EQ(f.getAnaRnd2D(120), nullptr);
  EXPECT_EQ(f.getAnaRnd2D(98), nullptr);
  f.rendererCount = 3;
}

// A renderer that counts its destructions.
struct CountedRenderer : CAtmDta2DRndqv {
  explicit CountedRenderer(int& gone) : gone(gone) {}
  ~CountedRenderer() override { ++gone; }
  int& gone;
};

TEST(FaceAnaData2DShow, TheFacadeDeletesEachOfItsRenderersOnce) {
  int gone = 0;
  {
    CFaceAnaData2DShowqv face;
    for (int i : {0, 1, 4}) face.renderers[i] = new CountedRenderer(gone);
    face.rendererCount = 5;  // entries 2 and 3 left empty by the owner
    EXPECT_EQ(face.clean3DPts(), 1);
    EXPECT_EQ(gone, 3);
    EXPECT_EQ(face.clean3DPts(), 1);
    EXPECT_EQ(gone, 3);
    // Also the entries beyond the count belong to the facade.
    face.renderers[0] = new CountedRenderer(gone);
    face.renderers[98] = new CountedRenderer(gone);
    face.rendererCount = 1;
  }
  EXPECT_EQ(gone, 5) << "the destructor clears the table";
}

TEST(FaceAnaData2DShow, ClearingDeletesTheRenderersAndIsHarmlessTwice) {
  Table t({6, 6});
  t.face.currentIndex = 1;
  EXPECT_EQ(t.face.clean3DPts(), 1);
  EXPECT_EQ(t.face.rendererCount, 0);
  EXPECT_EQ(t.face.currentIndex, -1);
  for (CAtmDta2DRndqv* r : t.face.renderers) EXPECT_EQ(r, nullptr);
  EXPECT_EQ(t.face.clean3DPts(), 1);
  EXPECT_EQ(t.face.getAnaRnd2D(0), nullptr);
  // The volumes belong to their owner and stay whole.
  EXPECT_NE(t.volumes[0]->get3DPtData(), nullptr);
  EXPECT_EQ(t.volumes[1]->dimX, 6);
}

TEST(FaceAnaData2DShow, AllRenderersStopAtTheFirstVolumeThePointMisses) {
  MessageBoxRecorder boxes;
  Table t({24, 6, 24});
  // A coronal point inside the two large volumes and outside the small one.
  std::optional<CPoint> point;
  for (int py = 0; py < 60 && !point; ++py)
    for (int px = 0; px < 60 && !point; ++px)
      if (t.voxelUnder(0, {px, py}, 10) && !t.voxelUnder(1, {px, py}, 10) && t.voxelUnder(2, {px, py}, 10))
        point = CPoint(px, py);
  ASSERT_TRUE(point);
  const auto first = t.voxelUnder(0, *point, 10);
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, 0, true), 0);
  EXPECT_EQ(nasion(*t.volumes[0]), first);
  EXPECT_EQ(nasion(*t.volumes[1]), std::nullopt);
  EXPECT_EQ(nasion(*t.volumes[2]), std::nullopt) << "the renderers after the miss are not reached";
  for (const CString& text : boxes.texts()) EXPECT_NE(text, CString("Fiducial point is out of range"));

  // A point inside every volume reaches all three, each at its own renderer's voxel.
  Table all({12, 16, 20});
  for (int plane : {10, 11, 12}) {
    std::optional<CPoint> p;
    for (int py = 0; py < 40 && !p; ++py)
      for (int px = 0; px < 40 && !p; ++px)
        if (all.voxelUnder(0, {px, py}, plane) && all.voxelUnder(1, {px, py}, plane) && all.voxelUnder(2, {px, py}, plane))
          p = CPoint(px, py);
    ASSERT_TRUE(p) << plane;
    EXPECT_EQ(all.face.setFiducial2DPt(*p, plane, 0, true), 1) << plane;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nasion(*all.volumes[i]), all.voxelUnder(i, *p, plane)) << plane << " " << i;
  }
  // An empty table places nothing and succeeds.
  CFaceAnaData2DShowqv empty;
  EXPECT_EQ(empty.setFiducial2DPt(CPoint(3, 3), 10, 0, true), 1);
}

TEST(FaceAnaData2DShow, TheCurrentRendererAloneAndItsRefusals) {
  MessageBoxRecorder boxes;
  Table t({6, 24, 24});
  std::optional<CPoint> point;
  for (int py = 0; py < 60 && !point; ++py)
    for (int px = 0; px < 60 && !point; ++px)
      if (!t.voxelUnder(0, {px, py}, 10) && t.voxelUnder(1, {px, py}, 10)) point = CPoint(px, py);
  ASSERT_TRUE(point);
  // No current renderer, or one outside the used entries: nothing placed.
  for (int current : {-1, 3, 50}) {
    t.face.currentIndex = current;
    EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, 0, false), 0) << current;
  }
  t.face.currentIndex = 0;
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, 0, false), 0) << "off the current volume";
  t.face.currentIndex = 1;
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, 0, false), 1);
  EXPECT_EQ(nasion(*t.volumes[1]), t.voxelUnder(1, *point, 10));
  EXPECT_EQ(nasion(*t.volumes[0]), std::nullopt);
  EXPECT_EQ(nasion(*t.volumes[2]), std::nullopt) << "only the current volume";
  // A number that names no fiducial is refused by the volume.
  boxes.clear();
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, 6, false), 0);
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, -1, false), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("There is only 6 fiducial points"),
                                                 CString("There is only 6 fiducial points")}));
  // An empty current entry and a wrong plane code.
  delete t.face.renderers[2];
  t.face.renderers[2] = nullptr;
  t.face.currentIndex = 2;
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, 0, false), 0);
  t.face.currentIndex = 1;
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 13, 1, false), 0);
  // With every renderer, an entry left empty is passed over.
  EXPECT_EQ(t.face.setFiducial2DPt(*point, 10, 1, true), 0) << "the first volume still misses";
}
