// Skin cuts, deletions and the slice brush of the point set: the NumPy/scipy goldens of
// scripts/make_segmentation_edit_goldens.py, the refusals with their texts, clamped slices and
// brush ends, and the undo records of the brush.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "anatomy/segmentation/tests/PointEditFixture.h"
#include "testsupport/TestSupport.h"

namespace {

// The protected brush forms, reachable for the tests.
class Points : public C3DPtBqv {
 public:
  using C3DPtB3Edit::ptEraseMk1_2D;
  using C3DPtB3Edit::ptEraseMk2_2D;
  using C3DPtB3Edit::ptMk1_2D;
  using C3DPtB3Edit::ptMk2_2D;
};

using Volume = pointedit::Volume<Points>;
using pointedit::applied;

// Turns a side number into the matching skin cut so that tables can loop over the sides. Any
// number outside 0 to 5 runs cutSkinAll, which takes none of the other arguments; the test without
// voxels reaches it with side 6. Keep the numbering in step with the golden rows and the refusal
// table, which store bare side numbers.
int cut(C3DPtBqv& p, int side, int whole, int plane, int a, int b) {
  switch (side) {
    case 0:
      return p.cutSkinBack(whole, plane, a, b);
    case 1:
      return p.cutSkinFront(whole, plane, a, b);
    case 2:
      return p.cutSkinBottom(whole, plane, a, b);
    case 3:
      return p.cutSkinTop(whole, plane, a, b);
    case 4:
      return p.cutSkinLeft(whole, plane, a, b);
    case 5:
      return p.cutSkinRight(whole, plane, a, b);
    default:
      return p.cutSkinAll();
  }
}

// The goldens store only the words that change, so the expected volume is the input with those
// changes applied. Comparing the complete word vectors also catches a cut that touches a voxel it
// should leave alone.
TEST(Edit, SkinCutsMatchGoldens) {
  testsupport::MessageBoxRecorder boxes;
  for (const auto& c : editgoldens::kSkin) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " side " << c.side << " whole " << c.whole
                                      << " plane " << c.plane << " a " << c.posA << " b " << c.posB);
    Volume v(c.volume);
    // Taken before the cut, since the cut edits the words of v in place.
    const std::vector<WORD> expected = applied(v.words(), c.changes);
    EXPECT_EQ(cut(v.points, c.side, c.whole, c.plane, c.posA, c.posB), 1);
    EXPECT_EQ(v.words(), expected);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(Edit, SkinCutsPeelWholeWordsAndLeaveTheCentreOfASolidCube) {
  // A marked word of grey 0 is the first word of its line: it goes, the grey voxel behind stays.
  std::vector<WORD> line(27, 0);
  // Words are stored with z running fastest, so (x, y, z) of a 3^3 volume sits at (x * 3 + y) * 3
  // + z. This is index 12, voxel (1, 1, 0), and the next line fills index 13, the voxel behind it.
  line[(1 * 3 + 1) * 3 + 0] = 0x2000;
  line[(1 * 3 + 1) * 3 + 1] = 50;
  Volume marked(3, 3, 3, line);
  // With whole set to 1 the plane code 0 is accepted, whereas the refusal test below passes whole
  // as 0 and gets a wrong plane rejected.
  ASSERT_EQ(marked.points.cutSkinBack(1, 0, 0, 0), 1);
  EXPECT_EQ(marked.at(1, 1, 0), 0);
  EXPECT_EQ(marked.at(1, 1, 1), 50);

  Volume solid(3, 3, 3, std::vector<WORD>(27, 0x1000 | 70));
  ASSERT_EQ(solid.points.cutSkinAll(), 1);
  std::vector<WORD> centre(27, 0);
  // Index 13 is (1 * 3 + 1) * 3 + 1, voxel (1, 1, 1), the one voxel of a 3^3 cube that lies on no
  // face. It must keep its mark bits as well as its grey.
  centre[13] = 0x1000 | 70;
  EXPECT_EQ(solid.words(), centre);
}

TEST(Edit, SlicePeelsOfThePlaneCuts) {
  // Each plane cut peels the four sides lying in its slice: of a solid 3^3 cube only the
  // slice's centre stays in that slice, the other slices keep everything.
  struct Row {
    int plane;  // 10 fixes Z, 11 X, 12 Y
    int position;
  };
  // Position -1 asks for the display slice, which is expected to be slice 1 in this 3^3 volume;
  // the other positions name their slice directly.
  for (const Row& r : {Row{10, 0}, Row{10, -1}, Row{11, 2}, Row{11, -1}, Row{12, 1}, Row{12, -1}}) {
    SCOPED_TRACE(::testing::Message() << "plane " << r.plane << " position " << r.position);
    Volume v(3, 3, 3, std::vector<WORD>(27, 40));
    const int slice = r.position == -1 ? 1 : r.position;
    const int result = r.plane == 10   ? v.points.cutSkinPlaneCoronal(r.position)
                       : r.plane == 11 ? v.points.cutSkinPlaneSagittal(r.position)
                                       : v.points.cutSkinPlaneAxial(r.position);
    EXPECT_EQ(result, 1);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 3; ++z) {
          // The fixed axis picks the slice, and a and b are the two axes lying in it. For plane 11
          // at position 2, voxel (2, 1, 1) has a = b = 1 and stays, (2, 0, 1) has b = 0 and is
          // cleared, and (1, 0, 1) stays because its x is not 2.
          const int fixed = r.plane == 10 ? z : r.plane == 11 ? x : y;
          const int a = r.plane == 10 ? x : r.plane == 11 ? z : x;
          const int b = r.plane == 10 ? y : r.plane == 11 ? y : z;
          const bool kept = fixed != slice || (a == 1 && b == 1);
          EXPECT_EQ(v.at(x, y, z), kept ? 40 : 0) << x << " " << y << " " << z;
        }
  }
}

TEST(Edit, SkinCutRefusalsNameTheirCause) {
  struct Row {
    int side, plane, posA, posB;
    const char* text;
  };
  // The first six rows pass a plane that the side does not accept, the others an accepted plane
  // with a slice out of range. In a 5^3 volume 5 is the first index past the end, and the low
  // cases use -2 because -1 would select the display slice. Which of posA and posB is the slice
  // depends on side and plane: the left cut checks posB for plane 10 and posA for plane 12. Texts
  // are compared literally, and several sides share one.
  const Row rows[] = {
      {0, 10, 1, 1, "Cut skin back pass wrong plane"}, {1, -1, 1, 1, "Cut skin front pass wrong plane"},
      {2, 12, 1, 1, "Cut skin top pass wrong plane"},  {3, 13, 1, 1, "Cut skin top pass wrong plane"},
      {4, 11, 1, 1, "Cut skin left pass wrong plane"}, {5, 11, 1, 1, "Cut skin right pass wrong plane"},
      {0, 11, 5, 1, "cut skin top X0 error"},          {0, 12, 1, -2, "cut skin top Z0 error"},
      {1, 11, -2, 1, "cut skin top X0 error"},         {1, 12, 1, 5, "cut skin top Z0 error"},
      {2, 10, 1, 5, "cut skin top Z0 error"},          {3, 11, 5, 1, "cut skin top X0 error"},
      {4, 10, 1, 5, "cut skin left Y Slice error"},    {4, 12, 5, 1, "cut skin left Y Slice error"},
      {5, 10, 1, -2, "cut skin right Z slice error"},  {5, 12, 5, 1, "cut skin right Y slice error"},
  };
  Volume v(2);  // 5^3
  const std::vector<WORD> before = v.words();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // A new recorder for each row makes the count of one box belong to this cut alone.
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(cut(v.points, r.side, 0, r.plane, r.posA, r.posB), 0);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(r.text));
    EXPECT_EQ(v.words(), before);
  }
}

TEST(Edit, DisplaySliceOutsideTheVolumeIsClamped) {
  Volume v(3, 3, 3, std::vector<WORD>(27, 40));
  // The calls below pass -1 as their slice and so read these display slices. In a volume of extent
  // 3, 99 is clamped to 2 and -7 to 0, unlike an explicit slice out of range, which a cut refuses.
  v.ana.planeZ = 99;
  v.ana.planeX = -7;
  ASSERT_EQ(v.points.cutSkinLeft(0, 10, 0, -1), 1);  // slice z = 2
  EXPECT_EQ(v.at(0, 1, 2), 0);
  EXPECT_EQ(v.at(0, 1, 1), 40);
  // For plane 11 the slice is posA, so -1 stands there. The voxel that goes has y = 2: the top is
  // the high end of y.
  ASSERT_EQ(v.points.cutSkinTop(0, 11, -1, 0), 1);  // slice x = 0
  EXPECT_EQ(v.at(0, 2, 1), 0);
  EXPECT_EQ(v.at(1, 2, 1), 40);
  ASSERT_EQ(v.points.ptEraseVxl_2D(-1, 0, 0, 3, 10), 1);  // the brush too: slice z = 2
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(v.at(x, y, 2), 0);
}

TEST(Edit, InteriorDeletionMatchesGoldensAndKeepsTheShell) {
  for (const auto& c : editgoldens::kInterior) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " minimum " << c.minimum);
    Volume v(c.volume);
    // The display minimum is an input of the interior deletion, so it has to be set before the
    // call; the goldens carry one for each case.
    v.ana.showMin2D = c.minimum;
    const std::vector<WORD> expected = applied(v.words(), c.changes);
    EXPECT_EQ(v.points.deleteNonSurfacePts(), 1);
    EXPECT_EQ(v.words(), expected);
  }
  Volume solid(5, 5, 5, std::vector<WORD>(125, 50));
  solid.ana.showMin2D = 0;
  ASSERT_EQ(solid.points.deleteNonSurfacePts(), 1);
  int kept = 0;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 5; ++z) {
        const bool shell = x == 0 || y == 0 || z == 0 || x == 4 || y == 4 || z == 4;
        EXPECT_EQ(solid.at(x, y, z), shell ? 50 : 0) << x << " " << y << " " << z;
        kept += solid.at(x, y, z) != 0;
      }
  // The 5^3 cube has 125 voxels and its interior is 3^3 = 27, which leaves a shell of 98.
  EXPECT_EQ(kept, 98);
}

TEST(Edit, DeletionsByTheDisplayWindow) {
  // The greys sit on and next to both ends of the window 20..50 set below, and some words carry
  // mark bits above the 12 grey bits. The window is judged by the grey alone: 0x1000 | 35 counts
  // as visible, 0x3000 | 4000 does not.
  const std::vector<WORD> words = {0, 10, 19, 20, 0x1000 | 35, 50, 51, 0x3000 | 4000, 0x2000};
  struct Row {
    bool visible;
    std::vector<WORD> expected;
  };
  // Both ends of the window are inclusive, so 20 and 50 survive the first deletion and go in the
  // second. A deleted voxel loses its mark too: 0x2000, a mark on grey 0, becomes 0 when the
  // non-visible points are deleted.
  for (const Row& r : {Row{false, {0, 0, 0, 20, 0x1000 | 35, 50, 0, 0, 0}},
                       Row{true, {0, 10, 19, 0, 0, 0, 51, 0x3000 | 4000, 0x2000}}}) {
    Volume v(1, 3, 3, words);
    v.ana.showMin2D = 20;
    v.ana.showMax2D = 50;
    EXPECT_EQ(r.visible ? v.points.deleteVisible3DPts() : v.points.deleteNonVisible3DPts(), 1);
    EXPECT_EQ(v.words(), r.expected) << r.visible;
  }
}

TEST(Edit, RectangleOutsideIsDeleted) {
  struct Row {
    int plane, position, uFrom, uTo, vFrom, vTo;
    // kept box in (u, v) and the fixed slice
    int u0, u1, v0, v1, slice;
  };
  const int n = 4;
  // Range ends are clamped, and -1 as an upper end means the last voxel. In the second row
  // position -1 gives display slice 2, and u 1..-1 and v 2..-1 become 1..3 and 2..3. In the third,
  // u -5..1 becomes 0..1 and v 2..9 becomes 2..3. Positions 9 and -4 are clamped to slices 3 and
  // 0.
  for (const Row& r : {Row{10, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1}, Row{10, -1, 1, -1, 2, -1, 1, 3, 2, 3, 2},
                       Row{11, 3, -5, 1, 2, 9, 0, 1, 2, 3, 3}, Row{12, 9, 2, 2, 1, 2, 2, 2, 1, 2, 3},
                       Row{12, -4, 0, -1, 0, -1, 0, 3, 0, 3, 0}}) {
    SCOPED_TRACE(::testing::Message() << "plane " << r.plane << " position " << r.position);
    Volume v(n, n, n, std::vector<WORD>(n * n * n, 0x1000 | 30));
    EXPECT_EQ(v.points.deleteRectOut(0, r.plane, r.position, r.uFrom, r.uTo, r.vFrom, r.vTo), 1);
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y)
        for (int z = 0; z < n; ++z) {
          // In-plane axes by plane code: u is x except in plane 11, where it is z; v is y except
          // in plane 12, where it is z. Voxels in other slices must stay whatever their u and v.
          const int fixed = r.plane == 10 ? z : r.plane == 11 ? x : y;
          const int u = r.plane == 11 ? z : x;
          const int vv = r.plane == 12 ? z : y;
          const bool kept = fixed != r.slice || (u >= r.u0 && u <= r.u1 && vv >= r.v0 && vv <= r.v1);
          EXPECT_EQ(v.at(x, y, z), kept ? 0x1000 | 30 : 0) << x << " " << y << " " << z;
        }
  }
  Volume v(n, n, n, std::vector<WORD>(n * n * n, 30));
  // An unknown plane code changes nothing here yet still returns 1, whereas the skin cuts return 0
  // for it.
  EXPECT_EQ(v.points.deleteRectOut(0, 13, 1, 1, 2, 1, 2), 1);
  EXPECT_EQ(v.words(), std::vector<WORD>(n * n * n, 30));
}

TEST(Edit, WithoutVoxelsEveryOperationRefuses) {
  testsupport::MessageBoxRecorder boxes;
  CAnaDataqv empty;
  Points p;
  // The point set has a volume object, but that object holds no voxels; this is a different case
  // from a null m_pAnaData.
  p.m_pAnaData = &empty;
  for (int side = 0; side <= 6; ++side) {
    EXPECT_EQ(cut(p, side, 1, 0, 0, 0), 0);
    EXPECT_EQ(cut(p, side, 0, 10, -1, -1), 0);
  }
  EXPECT_EQ(p.deleteNonSurfacePts(), 0);
  EXPECT_EQ(p.deleteNonVisible3DPts(), 0);
  EXPECT_EQ(p.deleteVisible3DPts(), 0);
  EXPECT_EQ(p.deleteRectOut(0, 10, 0, 0, 1, 0, 1), 0);
  // Checked before the eraser runs, because the cuts and deletions above refuse silently while the
  // eraser and the brushes put up a message.
  EXPECT_EQ(boxes.count(), 0u);
  // The plane cut reports 1 even with nothing to cut, so its result does not tell whether voxels
  // were there.
  EXPECT_EQ(p.cutSkinPlaneAxial(-1), 1);
  EXPECT_EQ(p.erasher(0, 10, 0, 0, 0, 2), 0);
  EXPECT_EQ(boxes.last(), CString("No volume data for erashing"));
  const std::vector<std::function<int()>> brushes = {
      [&] { return p.ptEraseVxl_2D(0, 0, 0, 2, 10); },     [&] { return p.ptEraseMkMks_2D(0x1000, 0, 0, 2, 0, 10); },
      [&] { return p.ptMkMk_2D(0x1000, 0, 0, 2, 0, 10); }, [&] { return p.write2D(10, 0, 0, 0, 2, 9); },
      [&] { return p.ptMk1_2D(0, 0, 0, 2, 10); },          [&] { return p.ptEraseMk2_2D(0, 0, 0, 2, 10); }};
  for (const auto& b : brushes) {
    // Without clearing, last() could still return the text of the previous brush and hide one that
    // stayed silent.
    boxes.clear();
    EXPECT_EQ(b(), 0);
    EXPECT_EQ(boxes.last(), CString("No volume data for writing"));
  }
  EXPECT_TRUE(empty.pointBag.entries.empty());
}

// A 4^3 volume with one word of each kind along the coronal slice z = 1.
std::vector<WORD> brushVolume() {
  std::vector<WORD> w(64, 25);
  // Uses the same layout as the volume, z fastest, and returns a reference so that the lines below
  // can assign through it. The bits from 0x1000 up are the mark and the low 12 bits the grey.
  auto at = [&](int x, int y, int z) -> WORD& { return w[static_cast<size_t>((x * 4 + y) * 4 + z)]; };
  at(0, 0, 1) = 0;
  at(1, 0, 1) = 0x1000 | 11;
  at(0, 1, 1) = 0x2000 | 22;
  at(1, 1, 1) = 0x3000 | 33;
  at(3, 3, 1) = 0x2000 | 44;
  return w;
}

TEST(Edit, BrushChangesAndUndoRecords) {
  using Op = std::function<int(Points&)>;
  struct Row {
    const char* name;
    Op op;
    // (x, y, z, new word) of the voxels that change, and the brush voxels recorded for undo.
    std::vector<std::vector<int>> changed;
    // Counts the voxels under the brush after clipping to the slice, whether or not their word
    // changes. "mark 1" hits the empty voxel (0, 0, 1), changes nothing and still records 1.
    int recorded;
  };
  // Brush arguments give a corner and a size, and the footprint is clipped to the slice. Size 3 at
  // (0, 0) covers nine voxels; one is empty and three are marked, so "mark 3" changes five. Size 2
  // at (-1, -1) leaves just (0, 0), and a corner at u = 4 leaves none, which still returns 1 with
  // no records.
  const std::vector<Row> rows = {
      {"erase mark 2 only", [](Points& p) { return p.ptEraseMkMks_2D(0x2000, 0, 0, 2, 1, 10); }, {{0, 1, 1, 22}}, 4},
      {"mark 3 skips empty and marked words",
       [](Points& p) { return p.ptMkMk_2D(0x3000, 0, 0, 3, 1, 10); },
       {{2, 0, 1, 0x3000 | 25},
        {0, 2, 1, 0x3000 | 25},
        {1, 2, 1, 0x3000 | 25},
        {2, 1, 1, 0x3000 | 25},
        {2, 2, 1, 0x3000 | 25}},
       9},
      {"delete voxels",
       [](Points& p) { return p.ptEraseVxl_2D(1, 0, 0, 2, 10); },
       {{1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 0}},
       4},
      {"unmark any mark",
       [](Points& p) { return p.ptEraseMk1_2D(1, 0, 0, 2, 10); },
       {{1, 0, 1, 11}, {0, 1, 1, 22}, {1, 1, 1, 33}},
       4},
      {"unmark any mark, second form",
       [](Points& p) { return p.ptEraseMk2_2D(1, 1, 1, 3, 10); },
       {{1, 1, 1, 33}, {3, 3, 1, 44}},
       9},
      {"mark 1", [](Points& p) { return p.ptMk1_2D(1, 0, 0, 1, 10); }, {}, 1},
      {"mark 2", [](Points& p) { return p.ptMk2_2D(1, 2, 0, 1, 10); }, {{2, 0, 1, 0x2000 | 25}}, 1},
      {"write keeps the mark and clamps the grey",
       [](Points& p) { return p.write2D(10, 1, 1, 1, 1, 5000); },
       {{1, 1, 1, 0x3000 | 4095}},
       1},
      {"write 0 deletes",
       [](Points& p) { return p.write2D(10, 1, 0, 1, 2, 0); },
       {{0, 1, 1, 0}, {1, 1, 1, 0}, {0, 2, 1, 0}, {1, 2, 1, 0}},
       4},
      // The last row and column are reachable; a brush beyond them or before them shrinks.
      {"last column", [](Points& p) { return p.ptEraseVxl_2D(1, 3, 3, 1, 10); }, {{3, 3, 1, 0}}, 1},
      {"overhanging the far corner", [](Points& p) { return p.ptEraseVxl_2D(1, 3, 3, 5, 10); }, {{3, 3, 1, 0}}, 1},
      {"overhanging the near corner", [](Points& p) { return p.ptEraseVxl_2D(1, -1, -1, 2, 10); }, {}, 1},
      {"beyond the slice", [](Points& p) { return p.ptEraseVxl_2D(1, 4, 0, 3, 10); }, {}, 0},
      {"position clamped to the last slice",
       [](Points& p) { return p.write2D(10, 99, 0, 0, 1, 7); },
       {{0, 0, 3, 7}},
       1},
      {"sagittal: u is z", [](Points& p) { return p.ptEraseVxl_2D(0, 2, 1, 1, 11); }, {{0, 1, 2, 0}}, 1},
      {"axial: v is z", [](Points& p) { return p.ptEraseVxl_2D(0, 1, 1, 1, 12); }, {{1, 0, 1, 0}}, 1},
      {"renderer's plane", [](Points& p) { return p.ptMkMk_2D(0x1000, 2, 2, 1, 1, -1); }, {{2, 2, 1, 0x1000 | 25}}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testsupport::MessageBoxRecorder boxes;
    Volume v(4, 4, 4, brushVolume());
    // Needed by the last row, whose plane code -1 takes the plane from the renderer.
    v.points.getAnaDataRnd(false)->currentViewPlane = 10;
    const std::vector<WORD> before = v.words();
    ASSERT_EQ(r.op(v.points), 1);
    std::vector<WORD> expected = before;
    for (const auto& c : r.changed) expected[static_cast<size_t>(v.index(c[0], c[1], c[2]))] = static_cast<WORD>(c[3]);
    EXPECT_EQ(v.words(), expected);
    EXPECT_EQ(boxes.count(), 0u);
    const auto& entries = v.ana.pointBag.entries;
    ASSERT_EQ(static_cast<int>(entries.size()), r.recorded);
    // Every record holds the word before the change; replaying them backwards undoes the stroke.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      // Since each record must hold the word from before the whole stroke, a record made after its
      // voxel was changed fails here, even if the replay happened to end well.
      EXPECT_EQ(it->oldWord, before[static_cast<size_t>(it->voxelIndex)]);
      v.ana.get3DPtData()[it->voxelIndex] = it->oldWord;
    }
    EXPECT_EQ(v.words(), before);
  }
}

TEST(Edit, BrushRefusals) {
  Volume v(4, 4, 4, brushVolume());
  const std::vector<WORD> before = v.words();
  {
    testsupport::MessageBoxRecorder boxes;
    // A negative size is refused without a message, while a wrong plane is refused with one.
    EXPECT_EQ(v.points.ptEraseVxl_2D(1, 0, 0, -1, 10), 0);
    EXPECT_EQ(v.points.ptMkMk_2D(0x1000, 0, 0, -3, 1, 10), 0);
    EXPECT_EQ(boxes.count(), 0u);
    // Plane -1 is refused by this brush, although ptMkMk_2D accepts it as the renderer's plane.
    for (int plane : {9, 13, -1}) {
      EXPECT_EQ(v.points.ptEraseVxl_2D(1, 0, 0, 2, plane), 0);
      EXPECT_EQ(boxes.last(), CString("Wrong plan "));
    }
    boxes.clear();
    // The eraser treats an unknown plane as nothing to do: it returns 1 and shows no message,
    // unlike the brushes above.
    EXPECT_EQ(v.points.erasher(0, 13, 1, 0, 0, 2), 1);
    EXPECT_EQ(boxes.count(), 0u);
  }
  EXPECT_EQ(v.words(), before);
  EXPECT_TRUE(v.ana.pointBag.entries.empty());
  // The eraser deletes without undo records, and reaches the last row.
  EXPECT_EQ(v.points.erasher(0, 10, 1, 2, 2, 7), 1);
  EXPECT_EQ(v.at(3, 3, 1), 0);
  EXPECT_EQ(v.at(2, 2, 1), 0);
  EXPECT_EQ(v.at(1, 1, 1), 0x3000 | 33);
  EXPECT_TRUE(v.ana.pointBag.entries.empty());
}

}  // namespace

namespace {

// Volumes of extent 1 and 2 with slices, corners and sizes far outside: every word index stays
// inside the volume (the sanitizer run checks the reads), and every undo record names a voxel
// of the volume.
TEST(Edit, TinyVolumesAndWildArgumentsStayInside) {
  // Many of the calls below are refused with a message, so the recorder takes the boxes; their
  // number is not checked.
  testsupport::MessageBoxRecorder boxes;
  struct Shape {
    int nx, ny, nz;
  };
  // The integer limits make corner plus size overflow if it is added in int before clipping, and
  // -1 turned into unsigned becomes the largest size.
  const int wild[] = {-1, -2, 0, 1, 2, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (const Shape& s : {Shape{1, 1, 1}, Shape{2, 1, 1}, Shape{1, 2, 2}, Shape{2, 2, 2}, Shape{1, 3, 2}}) {
    SCOPED_TRACE(::testing::Message() << s.nx << "x" << s.ny << "x" << s.nz);
    const int n = s.nx * s.ny * s.nz;
    std::vector<WORD> words(static_cast<size_t>(n));
    // Cycles through no mark, mark 1 and mark 2 with rising greys: word 4 is 0x1000 + 38. With at
    // most 8 voxels the grey stays below 60 and never reaches the mark bits, and no word starts
    // empty.
    for (int i = 0; i < n; ++i) words[static_cast<size_t>(i)] = static_cast<WORD>((i % 3) * 0x1000 + 10 + 7 * i);
    Volume v(s.nx, s.ny, s.nz, words);
    for (int d : {1, 3, std::numeric_limits<int>::max()})
      EXPECT_EQ(v.points.gradntNeighbWaterShed(d, 1, 4000, 1, 0), 1);
    // Fewer than three voxels on an axis: no voxel has six neighbours.
    const std::vector<WORD> beforeInterior = v.words();
    EXPECT_EQ(v.points.deleteNonSurfacePts(), 1);
    EXPECT_EQ(v.words(), beforeInterior);
    for (int plane : {10, 11, 12, -1, 0, 13}) {
      for (int p : wild) {
        // Sets the display slices to the wild value as well, so that the cuts called with -1 below
        // take it by that route.
        v.ana.planeX = v.ana.planeY = v.ana.planeZ = p;
        for (int side = 0; side < 6; ++side) {
          cut(v.points, side, 0, plane, p, p);
          cut(v.points, side, 0, plane, -1, -1);
        }
        v.points.cutSkinPlaneAxial(p);
        v.points.cutSkinPlaneCoronal(p);
        v.points.cutSkinPlaneSagittal(p);
        for (int q : wild) {
          // The one result checked in this loop: deleteRectOut returns 1 for unknown planes and
          // wild ranges too. The other calls may refuse or succeed; what matters is that they stay
          // inside the volume.
          EXPECT_EQ(v.points.deleteRectOut(0, plane, p, q, p, p, q), 1);
          v.points.erasher(0, plane, p, q, p, static_cast<unsigned>(q));
          v.points.ptEraseVxl_2D(p, q, p, q, plane);
          v.points.ptEraseMkMks_2D(0x1000, p, q, q, p, plane);
          v.points.ptMkMk_2D(0x2000, q, q, p, p, plane);
          v.points.write2D(plane, p, q, p, static_cast<unsigned>(q), 77);
          v.points.ptMk1_2D(p, q, q, static_cast<unsigned>(p), plane);
          v.points.ptEraseMk1_2D(p, p, q, q, plane);
        }
      }
    }
    // The records of one shape pile up over all planes and arguments, so this single pass covers
    // the brush calls made above.
    for (const auto& e : v.ana.pointBag.entries) {
      EXPECT_GE(e.voxelIndex, 0);
      EXPECT_LT(e.voxelIndex, n);
    }
    EXPECT_EQ(v.points.cutSkinAll(), 1);
  }
}

}  // namespace
