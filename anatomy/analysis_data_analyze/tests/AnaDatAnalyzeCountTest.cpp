// Tests of the voxel counts by mark and by display window against NumPy's bincount on random
// marked volumes, and of the result lines they are written as.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount.h"

#include "anatomy/analysis_data/AnaData9File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The words stay owned by the golden table; volumeOf copies them. They hold nx * ny * nz values,
// the plane numbers become the volume's slice positions, and low and high serve both as its 2D
// display range and as the window ends handed to countWindow.
struct CountGoldenVolume {
  const WORD* words;
  int nx, ny, nz, planeX, planeY, planeZ, low, high;
};
// Per mark 0 (any), 1, 2, 3: in count, in sum, out count, out sum.
struct CountGolden {
  // Used unchecked as an index into kCountVolumes, so several entries can count the same volume
  // over different ranges.
  int volume;
  int range;
  // Entry 4 * k + j holds value j of mark k, so the out count of Mark2 is marks[4 * 2 + 2] =
  // marks[10].
  long long marks[16];
  long long window[6];  // below, inside, above: count and sum
};
#include "anatomy/analysis_data_analyze/tests/AnaDatCountGoldens.inc"

std::unique_ptr<CAnaDataqv> volumeOf(const CountGoldenVolume& g) {
  auto v = std::make_unique<CAnaDataqv>();
  // The cast on the first factor makes the whole product size_t arithmetic instead of int.
  const size_t n = static_cast<size_t>(g.nx) * g.ny * g.nz;
  WORD* block = new WORD[n];
  std::copy(g.words, g.words + n, block);
  // The block is handed over here and not freed by this helper, so callers must not expect to
  // release it; line() does the same.
  v->setVoxels(block, g.nx, g.ny, g.nz);
  v->planeX = g.planeX, v->planeY = g.planeY, v->planeZ = g.planeZ;
  v->showMin2D = g.low, v->showMax2D = g.high;
  return v;
}

// A volume of the given words along z, one voxel in x and y.
std::unique_ptr<CAnaDataqv> line(std::initializer_list<WORD> words) {
  auto v = std::make_unique<CAnaDataqv>();
  WORD* block = new WORD[words.size()];
  std::copy(words.begin(), words.end(), block);
  // With all words along z, a slice across z holds exactly one word, which lets a test pick a
  // single voxel through planeZ.
  v->setVoxels(block, 1, 1, static_cast<INT64>(words.size()));
  return v;
}

std::string text(const CString& s) { return s.toUtf8(); }

}  // namespace

TEST(AnaDatCount, MarkAndWindowTalliesMatchBincountOnEveryRange) {
  for (const CountGolden& g : kCountGoldens) {
    SCOPED_TRACE("volume " + std::to_string(g.volume) + " range " + std::to_string(g.range));
    const CountGoldenVolume& gv = kCountVolumes[g.volume];
    const auto v = volumeOf(gv);
    // The order must follow the golden groups: group 0 is the count for any mark, whatever value
    // kAnyMark has.
    const int marks[4] = {anadatcount::kAnyMark, 1, 2, 3};
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("mark " + std::to_string(marks[k]));
      CAnaDatMarkCount t;
      ASSERT_TRUE(anadatcount::countMarks(*v, g.range, marks[k], t));
      EXPECT_EQ(t.in.count, g.marks[4 * k]);
      // The tallies keep their sums as double. Exact comparison holds because a double represents
      // every integer up to 2^53 without rounding.
      EXPECT_EQ(t.in.sum, static_cast<double>(g.marks[4 * k + 1]));
      EXPECT_EQ(t.out.count, g.marks[4 * k + 2]);
      EXPECT_EQ(t.out.sum, static_cast<double>(g.marks[4 * k + 3]));
    }
    CAnaDatWindowCount w;
    ASSERT_TRUE(anadatcount::countWindow(*v, g.range, gv.low, gv.high, w));
    // Same order as the pairs in CountGolden::window; swapping two entries would compare the wrong
    // classes.
    const CAnaDatCountTally* parts[3] = {&w.below, &w.inside, &w.above};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(parts[k]->count, g.window[2 * k]) << "class " << k;
      EXPECT_EQ(parts[k]->sum, static_cast<double>(g.window[2 * k + 1])) << "class " << k;
    }
  }
}

// The grey value sits in the low 12 bits and the mark code above them. Codes 4 and 5 are there to
// catch a test of the low two code bits alone: code 5 would then pass as Mark1, giving 2 voxels
// with sum 60 instead of 1 with sum 20.
TEST(AnaDatCount, MarkCodesAboveThreeCountOnlyAsAnyMark) {
  // Grey 10 unmarked, 20 Mark1, 30 Mark3, 40 code 5, 50 code 4.
  const auto v = line({10, 0x1000 | 20, 0x3000 | 30, 0x5000 | 40, 0x4000 | 50});
  struct Case {
    int mark;
    INT64 in;
    double inSum;
  } cases[] = {{1, 1, 20}, {2, 0, 0}, {3, 1, 30}, {anadatcount::kAnyMark, 4, 140}};
  for (const Case& c : cases) {
    CAnaDatMarkCount t;
    ASSERT_TRUE(anadatcount::countMarks(*v, anadatcount::kWholeVolume, c.mark, t));
    EXPECT_EQ(t.in.count, c.in) << c.mark;
    EXPECT_EQ(t.in.sum, c.inSum) << c.mark;
    // In and out must split the five voxels, whose greys add up to 150. For any mark that leaves
    // one voxel of grey 10 outside, the unmarked one.
    EXPECT_EQ(t.out.count, 5 - c.in) << c.mark;
    EXPECT_EQ(t.out.sum, 150 - c.inSum) << c.mark;
  }
}

TEST(AnaDatCount, WindowEndsBelongBelowAndAboveAndMarksDoNotCount) {
  // With low 100 and high 200: 100 is below, 150 inside, 200 above; the mark bits are ignored.
  const auto v = line({100, 0x2000 | 150, 200, 99, 0x1000 | 201, 101, 199});
  CAnaDatWindowCount w;
  ASSERT_TRUE(anadatcount::countWindow(*v, anadatcount::kWholeVolume, 100, 200, w));
  // Below are 100 and 99, inside 150, 101 and 199, above 200 and 201. If the mark bits were not
  // masked off, 0x2000 | 150 would be 8342 and land above.
  EXPECT_EQ(w.below.count, 2);
  EXPECT_EQ(w.below.sum, 199);
  EXPECT_EQ(w.inside.count, 3);
  EXPECT_EQ(w.inside.sum, 450);
  EXPECT_EQ(w.above.count, 2);
  EXPECT_EQ(w.above.sum, 401);
  // Ends outside the grey range: everything inside.
  ASSERT_TRUE(anadatcount::countWindow(*v, anadatcount::kWholeVolume, -5, 9999, w));
  // The same w is passed again, so the call must replace the earlier tallies; adding to them would
  // give 3 + 7 = 10.
  EXPECT_EQ(w.inside.count, 7);
  EXPECT_EQ(w.below.count + w.above.count, 0);
}

TEST(AnaDatCount, NothingToCountIsRefusedAndLeavesTheTallies) {
  CAnaDataqv empty;
  CAnaDatMarkCount t;
  // A marker value that a refused call must leave alone; zeroing the tallies before the check
  // would show here.
  t.in.count = 7;
  EXPECT_FALSE(anadatcount::countMarks(empty, anadatcount::kWholeVolume, 1, t));
  EXPECT_EQ(t.in.count, 7);
  const auto v = line({1, 2, 3});
  // 13 lies just past the slice ranges 10 to 12 and is refused like the negative range below.
  EXPECT_FALSE(anadatcount::countMarks(*v, 13, 1, t));
  CAnaDatWindowCount w;
  EXPECT_FALSE(anadatcount::countWindow(*v, -1, 0, 10, w));
  EXPECT_EQ(w.inside.count, 0);
}

TEST(AnaDatCount, ASliceIndexOutsideTheVolumeIsTakenAtTheNearestSlice) {
  const auto v = line({0x1000 | 5, 6, 7});
  v->planeZ = 99;  // coronal slice index beyond nz = 3
  CAnaDatMarkCount t;
  ASSERT_TRUE(anadatcount::countMarks(*v, 10, 1, t));
  // The index 99 is clamped to 2, the last slice, whose single word is the unmarked 7; hence
  // nothing in and a sum of 7 out.
  EXPECT_EQ(anadatcount::sliceOf(*v, 10), 2);
  EXPECT_EQ(t.in.count, 0);
  EXPECT_EQ(t.out.sum, 7);
  // The lower end clamps to slice 0, where the only word carries Mark1.
  v->planeZ = -4;
  ASSERT_TRUE(anadatcount::countMarks(*v, 10, 1, t));
  EXPECT_EQ(t.in.count, 1);
}

TEST(AnaDatCount, LongRunsAreCountedExactlyAcrossBlocks) {
  // More words than one block of the kernel, every one of the largest grey value and Mark2.
  const INT64 n = 3 * 65536 + 17;
  auto v = std::make_unique<CAnaDataqv>();
  WORD* block = new WORD[n];
  std::fill(block, block + n, WORD(0x2FFF));
  v->setVoxels(block, 1, 1, n);
  CAnaDatMarkCount t;
  ASSERT_TRUE(anadatcount::countMarks(*v, anadatcount::kWholeVolume, 2, t));
  EXPECT_EQ(t.in.count, n);
  EXPECT_EQ(t.in.sum, 4095.0 * n);
  EXPECT_EQ(t.out.count, 0);
  CAnaDatWindowCount w;
  ASSERT_TRUE(anadatcount::countWindow(*v, anadatcount::kWholeVolume, 0, 4095, w));
  // The upper end belongs to the class above, so grey 4095 with a high end of 4095 is not inside.
  EXPECT_EQ(w.above.count, n);
  EXPECT_EQ(w.above.sum, 4095.0 * n);
}

TEST(AnaDatCount, ResultLinesKeepTheirTextsAndPrintAnEmptyClassAsNotANumber) {
  CAnaDatMarkCount t;
  t.in = {2, 300};
  t.out = {0, 0};
  // An empty class still gets its line. Its average is 0 / 0, and the text for it is fixed to the
  // spelling of the Windows C runtime, whatever the platform prints for NaN.
  EXPECT_EQ(text(anadatcount::markLines("Mark2", t)),
            "Mark2 Points:2 (Total Pixel:300.000 Average Pixel:150.000) \n"
            "Non-Mark2 Points:0 (Total Pixel:0.000 Average Pixel:-nan(ind)) \n");
  EXPECT_TRUE(std::isnan(t.out.mean()));

  CAnaDatWindowCount w;
  w.below = {1, 5};
  w.inside = {3, 1000};
  w.above = {0, 0};
  EXPECT_EQ(text(anadatcount::windowSliceLines(100, 200, w)),
            "Total Points (<100):1 (Total Pixel:5.000 Average Pixel:5.000) \n"
            "Total Points (>200):0 (Total Pixel:0.000 Average Pixel:-nan(ind)) \n"
            "Total Points (100 - 200):3 (Total Pixel:1000.000 Average Pixel:333.333) \n");
  // The volume form puts the visible window first and spaces its fields differently from the slice
  // form, so the two formats cannot be merged without changing text.
  EXPECT_EQ(text(anadatcount::windowVolumeLines(100, 200, w)),
            "Visible(100 - 200):3 (Sum:1000.000   Avg:333.333)\n"
            "(<100):1 (Sum:5.000  Avg:5.000) \n"
            "(>200):0 (Sum:0.000 Avg:-nan(ind)) \n");
  EXPECT_EQ(text(anadatcount::planeLine(10, 4)), "Coronal(4): \n");
  EXPECT_EQ(text(anadatcount::planeLine(11, 0)), "Sagittal(0): \n");
  EXPECT_EQ(text(anadatcount::planeLine(12, 255)), "Axial(255): \n");
  // A range that is no slice plane gives an empty line, not a default name.
  EXPECT_EQ(text(anadatcount::planeLine(13, 1)), "");
}
