// Grey ranges and marking of cubes, rectangles, ellipses and polygons, against the NumPy
// fixtures of scripts/make_segmentation_fixtures.py, and their refusals.
#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace segfixtures {
// Runs the grey range calls for cubes, rectangles, ellipses and polygons and checks the result,
// the minimum and maximum, and the marks written to the volume. A fixture case goes through run,
// which picks the call by kind, on a fresh Bench, so marks from one case never reach the next. The
// remaining tests use small volumes to pin down clamping, plane choice, refusals, mark bits and
// the ellipse border. Voxel words are indexed (x * dimY + y) * dimZ + z throughout.
struct ShapeCase {
  int kind;  // 0 cube, 1 rectangle, 2 ellipse, 3 polygon
  int volume;
  // The layout depends on kind: six bounds for a cube; four coordinates, slice and plane for a
  // rectangle or ellipse; x, y pairs followed by slice and plane for a polygon.
  std::vector<int> args;
  int mark;
  int code;
  int result;
  int minimum, maximum;  // -1: left as they were
  // Flat indices of the words that must gain the code; all other words must stay as they were.
  std::vector<int> changed;
};
}  // namespace segfixtures

#include "anatomy/segmentation/tests/data/SegmentationFixtures.inc"

namespace {

using segfixtures::ShapeCase;

// A point set over a copy of a fixture volume whose display slices sit mid-axis.
struct Bench {
  explicit Bench(int volume) {
    const int n = segfixtures::kSizes.at(static_cast<size_t>(volume));
    const auto& words = segfixtures::kVolumes.at(static_cast<size_t>(volume));
    // Marking writes into the words, so each bench works on its own copy and the shared fixture
    // volume stays unchanged for later cases.
    WORD* block = new WORD[words.size()];
    std::copy(words.begin(), words.end(), block);
    ana.setVoxels(block, n, n, n);
    ana.planeX = ana.planeY = ana.planeZ = n / 2;
    points.m_pAnaData = &ana;
    // This must run before run or a test fetches the renderer with false, since they use the
    // returned pointer without a check.
    points.getAnaDataRnd(true)->anaData = &ana;
  }
  std::vector<unsigned short> words() const {
    return std::vector<unsigned short>(ana.get3DPtData(), ana.get3DPtData() + ana.dimX * ana.dimY * ana.dimZ);
  }
  // Declared before points, so it is destroyed after it and the volume outlives the point set that
  // refers to it.
  CAnaDataqv ana;
  C3DPtBqv points;
};

int run(Bench& b, const ShapeCase& c, int& lo, int& hi) {
  const std::vector<int>& a = c.args;
  const bool mark = c.mark != 0;
  const auto code = static_cast<unsigned short>(c.code);
  switch (c.kind) {
    case 0:
      return b.points.getCubeVoxelRange(a[0], a[1], a[2], a[3], a[4], a[5], lo, hi, mark, code);
    case 1:
      return b.points.getRectVoxelRange(a[0], a[1], a[2], a[3], lo, hi, a[4], a[5], mark, code);
    case 2:
      return b.points.getEllipseVoxelRange(a[0], a[1], a[2], a[3], lo, hi, a[4], a[5], mark, code);
    default: {
      CPolyGonqv& polygon = b.points.getAnaDataRnd(false)->polygon;
      polygon.resetPolygon();
      // The last two arguments are slice and plane, not a point: with {0, 0, 3, 0, 3, 3, 1, 10}
      // the loop stops after i = 4, giving three points. The outline reaches the range call
      // through the renderer's polygon, so it must be filled and closed first.
      for (size_t i = 0; i + 3 < a.size(); i += 2) polygon.addPt2PolygonFill(CPoint(a[i], a[i + 1]));
      polygon.closePolygon();
      return b.points.getPolygonVoxelRange(lo, hi, a[a.size() - 2], a[a.size() - 1], mark, code);
    }
  }
}

TEST(ShapeRange, FixtureTable) {
  testsupport::MessageBoxRecorder boxes;
  for (size_t i = 0; i < segfixtures::kShapes.size(); ++i) {
    const ShapeCase& c = segfixtures::kShapes[i];
    SCOPED_TRACE(::testing::Message() << "case " << i << " kind " << c.kind << " volume " << c.volume);
    Bench b(c.volume);
    const std::vector<unsigned short> before = b.words();
    // A start value of -77 shows whether the call wrote the limits at all; where the fixture has
    // -1 it must still be there afterwards.
    int lo = -77, hi = -77;
    EXPECT_EQ(run(b, c, lo, hi), c.result);
    EXPECT_EQ(lo, c.minimum == -1 ? -77 : c.minimum);
    EXPECT_EQ(hi, c.maximum == -1 ? -77 : c.maximum);
    std::vector<unsigned short> expected = before;
    for (int k : c.changed) expected[static_cast<size_t>(k)] = static_cast<unsigned short>(before[k] | c.code);
    EXPECT_EQ(b.words(), expected);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(ShapeRange, RectangleReachesTheLastRowAndColumn) {
  // A 4^3 volume of grey 9 with grey 3000 in the last column and row of coronal slice 2.
  CAnaDataqv ana;
  WORD* block = new WORD[64];
  std::fill(block, block + 64, WORD(9));
  // Each odd grey sits on one far edge only: losing the last column would miss the maximum 3000,
  // losing the last row would miss the minimum 5.
  block[(3 * 4 + 1) * 4 + 2] = 3000;  // x = 3
  block[(1 * 4 + 3) * 4 + 2] = 5;     // y = 3
  ana.setVoxels(block, 4, 4, 4);
  C3DPtBqv points;
  points.m_pAnaData = &ana;
  int lo = 0, hi = 0;
  ASSERT_EQ(points.getRectVoxelRange(0, 0, 50, 50, lo, hi, 2, 10, true, segword::kMk2), 1);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 3000);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(segword::mark(ana.get3DPtData()[(x * 4 + y) * 4 + 2]), segword::kMk2);
  // A width of one scans one column.
  ASSERT_EQ(points.getRectVoxelRange(3, 0, 4, 4, lo, hi, 2, 10, false, 0), 1);
  // Column x = 3 holds 9, 3000, 9, 9, so the 5 at x = 1 no longer counts. The words carry Mk2 from
  // the first call, yet the limits are plain greys.
  EXPECT_EQ(lo, 9);
  EXPECT_EQ(hi, 3000);
}

TEST(ShapeRange, CurrentPlaneOfTheRendererAndClampedPositions) {
  testsupport::MessageBoxRecorder boxes;
  for (int plane : {10, 11, 12}) {
    Bench a(2), b(2);
    // Bench b passes plane -1, which takes the plane set here, while bench a names it directly.
    // The results agree only if slice 99 is also clamped to slice 4.
    b.points.getAnaDataRnd(false)->setCurrentViewPlane(plane);
    int lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
    EXPECT_EQ(a.points.getRectVoxelRange(0, 0, 4, 3, lo1, hi1, 99, plane, true, segword::kMk1), 1);
    EXPECT_EQ(b.points.getRectVoxelRange(0, 0, 4, 3, lo2, hi2, 4, -1, true, segword::kMk1), 1);
    EXPECT_EQ(lo1, lo2);
    EXPECT_EQ(hi1, hi2);
    EXPECT_EQ(a.words(), b.words());
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(ShapeRange, UnknownPlanesAndMissingDataAreRefused) {
  struct Row {
    int kind;
    const char* message;
  };
  for (const Row& r : {Row{1, "Wrong plan "}, Row{2, "Wrong plan "}, Row{3, "Wrong plane "}}) {
    // -1 is absent because it selects the renderer's current plane and is no unknown plane.
    for (int plane : {9, 13, 0, -2}) {
      testsupport::MessageBoxRecorder boxes;
      Bench b(1);
      const std::vector<unsigned short> before = b.words();
      int lo = -5, hi = -5;
      // Only kind, args, mark and code matter here, as run reads nothing else; the expected values
      // are checked by hand below.
      ShapeCase c{r.kind, 1, {0, 0, 3, 3, 1, plane}, 1, 0x1000, 0, 0, 0, {}};
      if (r.kind == 3) c.args = {0, 0, 3, 0, 3, 3, 1, plane};
      EXPECT_EQ(run(b, c, lo, hi), 0) << r.kind << " " << plane;
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(r.message));
      EXPECT_EQ(b.words(), before);
    }
  }
  testsupport::MessageBoxRecorder boxes;
  C3DPtBqv bare;
  int lo = 0, hi = 0;
  // No volume at all, then a volume without voxels.
  EXPECT_EQ(bare.getCubeVoxelRange(0, 1, 0, 1, 0, 1, lo, hi, true, 0x1000), 0);
  EXPECT_EQ(boxes.last(), CString("Clean empty cube"));
  EXPECT_EQ(bare.getRectVoxelRange(0, 0, 2, 2, lo, hi, 0, 10, true, 0x1000), 0);
  CAnaDataqv empty;
  bare.m_pAnaData = &empty;
  // Clearing the earlier messages lets the next count show that the polygon call refuses silently.
  boxes.clear();
  EXPECT_EQ(bare.getPolygonVoxelRange(lo, hi, 0, 10, true, 0x1000), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // A volume without voxels still gives 1 for the rectangle, whereas the polygon, ellipse and cube
  // calls give 0.
  EXPECT_EQ(bare.getRectVoxelRange(0, 0, 2, 2, lo, hi, 0, 10, true, 0x1000), 1);
  EXPECT_EQ(bare.getEllipseVoxelRange(0, 0, 4, 4, lo, hi, 0, 10, true, 0x1000), 0);
  EXPECT_EQ(bare.getCubeVoxelRange(0, 1, 0, 1, 0, 1, lo, hi, true, 0x1000), 0);
  EXPECT_EQ(boxes.last(), CString("Clean empty cube"));
}

TEST(ShapeRange, MarkingKeepsGreyAndExistingMarks) {
  // Words: unmarked grey 100, Mk3 with grey 200; a code with stray grey bits.
  CAnaDataqv ana;
  WORD* block = new WORD[27];
  std::fill(block, block + 27, WORD(100));
  // Index 13 is the centre voxel (1, 1, 1). It keeps Mk3 but still counts in the range, giving the
  // maximum 200 and a result of 27.
  block[13] = 0x3000 | 200;
  ana.setVoxels(block, 3, 3, 3);
  C3DPtBqv points;
  points.m_pAnaData = &ana;
  int lo = 0, hi = 0;
  // The stray 5 in the code must be dropped: or-ed into grey 100 it would give 101.
  EXPECT_EQ(points.getCubeVoxelRange(0, 2, 0, 2, 0, 2, lo, hi, true, 0x1005), 27);
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 200);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(ana.get3DPtData()[i], i == 13 ? WORD(0x3000 | 200) : WORD(0x1000 | 100));
}

TEST(ShapeRange, EllipseOverFiveByThreeHoldsTheCentreRowOnly) {
  CAnaDataqv ana;
  WORD* block = new WORD[7 * 7 * 7];
  // Greys 1 to 343 stay below 0x1000, so no word starts with a mark bit set.
  for (int i = 0; i < 343; ++i) block[i] = static_cast<WORD>(1 + i);
  ana.setVoxels(block, 7, 7, 7);
  C3DPtBqv points;
  points.m_pAnaData = &ana;
  int lo = 0, hi = 0;
  ASSERT_EQ(points.getEllipseVoxelRange(0, 0, 4, 2, lo, hi, 0, 10, true, segword::kMk1), 1);
  std::vector<int> marked;
  for (int i = 0; i < 343; ++i)
    if (segword::mark(ana.get3DPtData()[i])) marked.push_back(i);
  // Centre (2, 1): members x = 1, 2, 3 at y = 1, z = 0.
  EXPECT_EQ(marked, (std::vector<int>{(1 * 7 + 1) * 7, (2 * 7 + 1) * 7, (3 * 7 + 1) * 7}));
}

}  // namespace
