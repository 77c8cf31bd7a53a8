/*
 * Exercises the calculations on an image in memory: changes to the network values, reduction of
 * time slices to one, peak handling, selection boxes, display limits, latency windows, point
 * lookup and summary texts. Tests that need voxel data call make, which allocates a small grid,
 * selects slice 0 and fills each cell from a function of slice, row and column, so expected
 * results can be computed from the same function. Others set only the members the method reads.
 * Many also run the method on an empty image and expect its refusal value.
 */
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "data/NetworkDisplayGoldens.inc"

namespace {

using Image = CVolumSourcCoherencImagqv;
// NaN compares unequal even to itself, so the tests look for it with std::isnan. In the display
// limit tests it also stands for a bound that is not given.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A w x h x d grid with t slices, steps 1, origin 0, slice 0 current, value [s][n][m] = f(s, n, m).
void make(Image& image, int64_t t, int64_t w, int64_t h, int64_t d,
          const std::function<double(int64_t, int64_t, int64_t)>& f) {
  // A failed assertion returns from make only, and the calling test continues. Selecting the slice
  // has to follow checkInit, which by itself leaves no current slice, as the noSlice image further
  // down shows.
  ASSERT_NE(image.checkInit(t, w, h, d, true), nullptr);
  ASSERT_EQ(image.setTimeSliceData(0), 1);
  image.samStep[0] = image.samStep[1] = image.samStep[2] = 1.0;
  const int64_t n = image.getSizeWHD();
  for (int64_t s = 0; s < t; ++s)
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j) image.netTimVxlData[s][i][j] = f(s, i, j);
}

// The leading 1 keeps cell [0][0][0] away from zero, so clearing it can be seen. Cells have unique
// values while N is at most 10; for example distinct(1, 3, 7) is 1 + 1000 + 30 + 7 = 1038.
double distinct(int64_t s, int64_t i, int64_t j) { return 1 + s * 1000.0 + i * 10.0 + j; }

}  // namespace

TEST(VolumSourcCoherencImagProcess, ZeroDiagonalClearsOnlyEachVoxelsConnectionWithItself) {
  // Covers several slices and a single one; in both, the diagonal of each slice must be cleared
  // and the other 56 of its 8 x 8 cells kept.
  for (int64_t slices : {2, 1}) {
    SCOPED_TRACE(slices);
    Image image;
    make(image, slices, 2, 2, 2, distinct);
    ASSERT_EQ(image.zeroSamePoint_3Ddiagonal(), 1);
    for (int64_t s = 0; s < slices; ++s)
      for (int64_t i = 0; i < 8; ++i)
        for (int64_t j = 0; j < 8; ++j)
          ASSERT_EQ(image.netTimVxlData[s][i][j], i == j ? 0.0 : distinct(s, i, j)) << s << " " << i << " " << j;
  }
  Image empty;
  EXPECT_EQ(empty.zeroSamePoint_3Ddiagonal(), 0);
}

TEST(VolumSourcCoherencImagProcess, ZeroVolumeAndSlicewiseDivision) {
  Image image;
  make(image, 3, 1, 2, 1, [](int64_t, int64_t, int64_t) { return 6.0; });
  // Only the first divisor is positive: slice 0 becomes 6 / 2 = 3, while slices 1 and 2 stay at 6
  // because zero and negative divisors are skipped.
  const double divisors[3] = {2, 0, -1};
  EXPECT_EQ(image.acumNmlX(divisors, 2), 0) << "fewer divisors than slices";
  EXPECT_EQ(image.acumNmlX(nullptr, 3), 0);
  // Both refused calls must leave the data alone, so that the accepted call below divides it just
  // once.
  EXPECT_EQ(image.netTimVxlData[0][1][0], 6.0);
  ASSERT_EQ(image.acumNmlX(divisors, 3), 1);
  EXPECT_EQ(image.netTimVxlData[0][1][0], 3.0);
  EXPECT_EQ(image.netTimVxlData[0][0][1], 3.0);
  EXPECT_EQ(image.netTimVxlData[1][1][1], 6.0);
  EXPECT_EQ(image.netTimVxlData[2][0][0], 6.0);
  ASSERT_EQ(image.zeroVolume(), 1);
  for (int64_t s = 0; s < 3; ++s) EXPECT_EQ(image.netTimVxlData[s][1][1], 0.0);
  Image empty;
  EXPECT_EQ(empty.zeroVolume(), 0);
  EXPECT_EQ(empty.acumNmlX(divisors, 3), 0);
}

TEST(VolumSourcCoherencImagProcess, TimeFramesToOne) {
  struct Case {
    const char* name;
    bool best;
    std::vector<double> values;  // one value per slice, for every pair
    double expected;
  } cases[] = {{"average", false, {1, 2, 3, 6}, 3.0},
               {"best keeps the earlier of equal magnitudes", true, {-3, 3}, -3.0},
               {"best takes the largest magnitude", true, {1, -4, 2}, -4.0},
               {"best of zeros", true, {0, 0, 0}, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    const auto t = static_cast<int64_t>(c.values.size());
    // The factor 1 + i + 3j runs from 1 to 9 and differs for each pair, so a result written to the
    // wrong cell is caught. For the average, (1 + 2 + 3 + 6) / 4 = 3, and pair (2, 1) ends at 3 *
    // 6 = 18.
    make(image, t, 1, 3, 1, [&](int64_t s, int64_t i, int64_t j) { return c.values[s] * (1 + i + 3 * j); });
    // Makes the last slice current, which no longer exists after the reduction; the current slice
    // has to move back to 0 together with its pointer.
    ASSERT_EQ(image.setTimeSliceData(t - 1), 1);
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(c.best ? image.compressTime_best() : image.compressTime_average(), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(image.getTimeSliceTotal(), 1);
    EXPECT_EQ(image.getTimeSliceID(), 0);
    EXPECT_EQ(image.crntSliceData, image.netTimVxlData[0]);
    for (int64_t i = 0; i < 3; ++i)
      for (int64_t j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(image.netTimVxlData[0][i][j], c.expected * (1 + i + 3 * j));
  }
}

TEST(VolumSourcCoherencImagProcess, TimeFramesToOneWithOneSliceOrNoData) {
  Image one;
  make(one, 1, 2, 1, 1, distinct);
  // Keeping the row pointer shows that a single slice is neither copied nor reallocated, which
  // equal values alone would not prove.
  double** rows = one.netTimVxlData[0];
  EXPECT_EQ(one.compressTime_average(), 1);
  EXPECT_EQ(one.compressTime_best(), 1);
  EXPECT_EQ(one.netTimVxlData[0], rows) << "a single slice stays as it is";
  EXPECT_EQ(one.netTimVxlData[0][1][0], distinct(0, 1, 0));
  Image empty;
  EXPECT_EQ(empty.compressTime_average(), 0);
  EXPECT_EQ(empty.compressTime_best(), 0);
}

TEST(VolumSourcCoherencImagProcess, TimeFramesToOneThatCannotAllocateLeavesTheImage) {
  // Allocation 0 is the slice list, 1 the row list, 2 and later the rows.
  for (int skip : {0, 1, 3}) {
    SCOPED_TRACE(skip);
    Image image;
    make(image, 3, 1, 2, 2, distinct);
    // The outer pointer is remembered to show that the reduction builds its result aside and
    // replaces the old data only when every allocation has succeeded.
    double*** data = image.netTimVxlData;
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    {
      // The object lives in its own block so that allocations fail only during the reduction and
      // not in the checks after it. A skip of 3 fails on the second row, when part of the new data
      // already exists.
      allocfail::FailNothrowAllocation fail(skip);
      result = image.compressTime_average();
      // Guards the table of skips: if the method made fewer allocations, nothing would fail and
      // the case would test nothing.
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.texts()[0], CString("Is memory enough?!"));
    EXPECT_EQ(boxes.texts()[1], CString("X dimension is smaller than 1"));
    EXPECT_EQ(image.netTimVxlData, data);
    EXPECT_EQ(image.getTimeSliceTotal(), 3);
    // The last slice is still readable with its old value, distinct(2, 3, 1) = 2032.
    EXPECT_EQ(image.netTimVxlData[2][3][1], distinct(2, 3, 1));
  }
}

TEST(VolumSourcCoherencImagProcess, VoxelTransformsReportWithoutChangingTheNetwork) {
  Image full;
  make(full, 2, 2, 1, 1, distinct);
  Image noSlice;  // data, but no current slice
  ASSERT_NE(noSlice.checkInit(2, 2, 1, 1, true), nullptr);
  Image empty;
  struct Case {
    const char* name;
    std::function<int(Image&)> op;
    int full, noSlice, empty;
  } cases[] = {
      {"reverseX", [](Image& m) { return m.reverseX(); }, 1, 0, 0},
      {"reverseZ", [](Image& m) { return m.reverseZ(); }, 1, 0, 0},
      {"checkCurrentSamRange", [](Image& m) { return m.checkCurrentSamRange(); }, 1, 0, 0},
      {"double01X", [](Image& m) { return m.double01X(); }, 1, 1, 0},
      {"double02Zpositive", [](Image& m) { return m.double02Zpositive(); }, 1, 1, 0},
      {"double01Y", [](Image& m) { return m.double01Y(); }, 1, 0, 0},
      {"thicker01", [](Image& m) { return m.thicker01(); }, 1, 0, 0},
      {"double02Ypositive", [](Image& m) { return m.double02Ypositive(); }, 1, 0, 0},
      {"normalizeSAM_Rng100Abs", [](Image& m) { return m.normalizeSAM_Rng100Abs(); }, 1, 1, 0},
      {"flipX2Y", [](Image& m) { return m.flipX2Y(); }, 1, 1, 1},
      {"multiTrlNml", [](Image& m) { return m.multiTrlNml(3); }, 1, 1, 1},
      {"double02X", [](Image& m) { return m.double02X(); }, 0, 0, 0},
      {"thicker02Positive", [](Image& m) { return m.thicker02Positive(); }, 0, 0, 0},
      {"checkAllSamRange", [](Image& m) { return m.checkAllSamRange(); }, 1, 1, 0},
      {"checkData2show", [](Image& m) { return m.checkData2show(); }, 1, 0, 0},
  };
  // The three columns sort the methods by what they need: 1, 0, 0 needs a current slice; 1, 1, 0
  // needs only data; 1, 1, 1 succeeds even on an empty image; and 0, 0, 0 reports 0 in all three
  // states. The same full image passes through every operation, so the values checked at the end
  // cover their combined effect.
  for (const Case& c : cases) {
    EXPECT_EQ(c.op(full), c.full) << c.name;
    EXPECT_EQ(c.op(noSlice), c.noSlice) << c.name;
    EXPECT_EQ(c.op(empty), c.empty) << c.name;
  }
  for (int64_t i = 0; i < 2; ++i)
    for (int64_t j = 0; j < 2; ++j) EXPECT_EQ(full.netTimVxlData[1][i][j], distinct(1, i, j));
}

TEST(VolumSourcCoherencImagProcess, PeakSearchFindsNoPeaksAndKeepsTheSettings) {
  Image image;
  // A list with a marked entry is set up first so that the reset of the count, the current index
  // and the entries can be seen.
  image.totalPeaks = 2;
  image.crntPeakID = 1;
  image.samPeaks[1].flag = 1;
  image.samPeaks[1].gridX = 4;
  EXPECT_EQ(image.setSamPeaks(0.3, 5), 1);
  EXPECT_EQ(image.totalPeaks, 0);
  EXPECT_EQ(image.crntPeakID, -1);
  EXPECT_EQ(image.netThreshold[0], 0.3);
  EXPECT_EQ(image.minSeparatD, 5.0);
  EXPECT_EQ(image.samPeaks[1].flag, 0);
  EXPECT_EQ(image.samPeaks[1].gridX, 0);
  // Another peak mode searches nothing and keeps the list.
  image.peakMode = 7;
  image.totalPeaks = 1;
  EXPECT_EQ(image.setSamPeaks(0.2, 1), 1);
  EXPECT_EQ(image.totalPeaks, 1);
  EXPECT_EQ(image.netThreshold[0], 0.2);
}

TEST(VolumSourcCoherencImagProcess, PeakPositionsAndStepping) {
  Image image;
  image.samStep[0] = 2;
  image.samStep[1] = 3;
  image.samStep[2] = 4;
  image.setSamOriginal(10, 20, 30);
  double x = 9, y = 9, z = 9;
  {
    testsupport::MessageBoxRecorder boxes;
    // Index -1 asks for the current peak. With an empty list that is a quiet failure which still
    // overwrites the outputs with 0, whereas the invalid index 4 below raises a message.
    EXPECT_EQ(image.getSamPeaks(-1, x, y, z), 0);
    EXPECT_EQ(boxes.count(), 0u) << "no peaks: no message";
    EXPECT_EQ(x, 0.0);
  }
  image.totalPeaks = 2;
  image.samPeaks[1].gridX = 1;
  image.samPeaks[1].gridY = 2;
  image.samPeaks[1].gridZ = 3;
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(image.getSamPeaks(4, x, y, z), 0);
    EXPECT_EQ(boxes.last(), CString("Get Source Imaging peak index error!"));
  }
  // Index 9 is beyond the two peaks and is brought back to 1. That peak lies at origin plus grid
  // index times step: 10 + 1 * 2 = 12, 20 + 2 * 3 = 26 and 30 + 3 * 4 = 42.
  image.crntPeakID = 9;  // -1 takes the current peak, brought into the list
  ASSERT_EQ(image.getSamPeaks(-1, x, y, z), 1);
  EXPECT_EQ(x, 12.0);
  EXPECT_EQ(y, 26.0);
  EXPECT_EQ(z, 42.0);

  // Stepping also moves the current index and wraps at both ends: from 2 the next peak is 0, and
  // the call after it gives 1; from 0 the previous one is 2.
  image.totalPeaks = 3;
  image.crntPeakID = 2;
  EXPECT_EQ(image.getNexSamPeak(), &image.samPeaks[0]);
  EXPECT_EQ(image.getNexSamPeak(), &image.samPeaks[1]);
  image.crntPeakID = 0;
  EXPECT_EQ(image.getPreviousSamPeak(), &image.samPeaks[2]);
  image.crntPeakID = 7;
  EXPECT_EQ(image.getPreviousSamPeak(), &image.samPeaks[0]) << "past the end becomes the first";
  image.totalPeaks = 40;  // more than the list holds: only the 12 entries are stepped
  image.crntPeakID = 11;
  EXPECT_EQ(image.getNexSamPeak(), &image.samPeaks[0]);
  image.totalPeaks = 0;
  EXPECT_EQ(image.getNexSamPeak(), nullptr);
  EXPECT_EQ(image.getPreviousSamPeak(), nullptr);
}

TEST(VolumSourcCoherencImagProcess, SelectionBoxInVoxels) {
  Image image;
  int64_t r[6] = {9, 9, 9, 9, 9, 9};
  // Without a selection box the call fails and clears the output rather than leaving the 9 in it.
  EXPECT_EQ(image.getSelectedRegion(r[0], r[1], r[2], r[3], r[4], r[5]), 0);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(image.cut3DSelct(1), 0);
  // Sizes, steps and origin are enough here; no voxel values are allocated, since the box is
  // converted from geometry alone.
  image.sizeW = 10;
  image.sizeH = 10;
  image.sizeD = 4;
  image.samStep[0] = 2;
  image.samStep[1] = 4;
  image.samStep[2] = 5;
  image.setSamOriginal(-10, 0, 0);
  C3DSelectqv box;  // centre (3, 4, 2), sizes (4, 2, 40), resolution 1 mm: x 1 .. 5, y 3 .. 5, z -18 .. 22
  box.m_nLocX = 3;
  box.m_nLocY = 4;
  box.m_nLocZ = 2;
  box.m_nSizeX = 4;
  box.m_nSizeY = 2;
  box.m_nSizeZ = 40;
  image.select3D = &box;
  ASSERT_EQ(image.getSelectedRegion(r[0], r[1], r[2], r[3], r[4], r[5]), 1);
  // Nearest voxel centres, each axis with its own step: x (1 + 10) / 2 = 5.5 -> 6 and 7.5 -> 8;
  // y 3 / 4 = 0.75 -> 1 and 1.25 -> 1; z below and above the grid -> 0 and 3.
  const int64_t expected[6] = {6, 8, 1, 1, 0, 3};
  // On z the bounds are -18 / 5 = -3.6 and 22 / 5 = 4.4, which are held to the first and last of
  // the four layers, 0 and 3.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(r[k], expected[k]) << k;
  EXPECT_EQ(image.cut3DSelct(1), 1);
}

TEST(VolumSourcCoherencImagAnalysis, ThresholdsCutsAndShowParameters) {
  Image image;
  image.samMax[1] = 6;
  image.samMin[1] = -3;
  const struct {
    int mode;
    double expected;
  } thresholds[] = {{0, 0.5}, {1, 0.25}, {2, 0.75}, {5, 0.75}};
  // Modes 0, 1 and 2 each give their own threshold for the same extremes, and mode 5 gives the
  // same result as mode 2.
  for (const auto& c : thresholds) {
    image.peakMode = c.mode;
    EXPECT_DOUBLE_EQ(image.getAbsoluteThreshold(1), c.expected) << c.mode;
  }
  // The entries in use are 0 to 2, so index 3 yields 0 instead of a read past them.
  EXPECT_EQ(image.getAbsoluteThreshold(3), 0.0);

  image.samMax[0] = 4;
  image.samMin[0] = -2;
  image.cutSuppress[0] = -0.5;
  // The second argument is the suppression cut and the third the activation cut; NaN keeps the
  // stored one. An activation of 5 exceeds the maximum 4 and is pulled in to 4 - 1e-16, which
  // rounds to 4 in a double because neighbouring values there are about 4.4e-16 apart.
  ASSERT_EQ(image.setShowCutLimits(0, kNaN, 5), 1);
  EXPECT_EQ(image.cutActive[0], 4 - 1e-16);
  EXPECT_EQ(image.cutSuppress[0], -0.5);
  // Both cuts are out of range: -9 lies below the minimum -2 and is raised to it, and -1 has the
  // wrong sign for an activation, so it becomes the smallest positive cut used, 1e-16.
  image.setShowCutLimits(0, -9, -1);
  EXPECT_EQ(image.cutActive[0], 1e-16);
  EXPECT_EQ(image.cutSuppress[0], -2 + 1e-16);
  // A positive suppression cut becomes -1e-16 in the same way, and NaN leaves the activation cut
  // from the call before.
  image.setShowCutLimits(0, 0.5, kNaN);
  EXPECT_EQ(image.cutSuppress[0], -1e-16);
  EXPECT_EQ(image.cutActive[0], 1e-16);
  EXPECT_EQ(image.setShowCutLimits(-1, 0, 0), 0);

  image.cutSuppress[0] = kNaN;
  image.limitActive[0] = kNaN;
  // Argument 0 only reports a bad value, while 1 also repairs the first one found and still
  // returns 0. With two bad members a caller needs three calls before it gets 1.
  EXPECT_EQ(image.checkSamShowParm(0), 0);
  EXPECT_TRUE(std::isnan(image.cutSuppress[0])) << "not repaired when not asked";
  EXPECT_EQ(image.checkSamShowParm(1), 0);
  EXPECT_EQ(image.cutSuppress[0], -1e-16);
  EXPECT_TRUE(std::isnan(image.limitActive[0])) << "one repair per call";
  EXPECT_EQ(image.checkSamShowParm(1), 0);
  EXPECT_EQ(image.limitActive[0], 1e-16);
  EXPECT_EQ(image.checkSamShowParm(1), 1);
}

TEST(VolumSourcCoherencImagAnalysis, LatencyWindows) {
  Image image;
  // Sets up two windows, 0 to 100 and 200 to 300, with the starts in row 2 and the ends in row 3.
  // A requested span must fit inside one of them, ends included, so 90 to 210 fails although both
  // of its ends lie in a window.
  image.origRanges[2][0] = 0;
  image.origRanges[2][1] = 100;
  image.origRanges[3][0] = 200;
  image.origRanges[3][1] = 300;
  const struct {
    double from, to;
    int expected;
  } cases[] = {{0, 100, 1}, {10, 90, 1}, {-1, 50, 0}, {250, 300, 1}, {90, 210, 0}, {250, 301, 0}};
  for (const auto& c : cases) EXPECT_EQ(image.isSamLatency(c.from, c.to), c.expected) << c.from << " " << c.to;
}

TEST(VolumSourcCoherencImagMeasurement, ConnectionBetweenTwoPoints) {
  Image image;
  // A 3 x 2 x 2 grid (N = 12) with steps 2, 3 and 4 mm from (10, 20, 30).
  make(image, 2, 3, 2, 2, distinct);
  image.samStep[0] = 2;
  image.samStep[1] = 3;
  image.samStep[2] = 4;
  image.setSamOriginal(10, 20, 30);
  ASSERT_EQ(image.setTimeSliceData(1), 1);
  struct Case {
    const char* name;
    double p[3], q[3];
    int offset;
    int result;
    int64_t n, m;
  } cases[] = {
      // Voxel (2, 1, 1) has index 11, (0, 0, 1) index 1; points need not lie on the centres.
      {"per-axis steps", {14.4, 23.2, 34.9}, {10.9, 21.4, 33}, 0, 1, 11, 1},
      {"nearest centre", {10.9, 21.6, 32.1}, {9.1, 18.6, 28.1}, 0, 1, 3, 0},
      {"outside on z", {10, 20, 37}, {10, 20, 30}, 0, 0, 0, 0},
      {"outside below", {10, 20, 30}, {8.9, 20, 30}, 0, 0, 0, 0},
      {"offset", {10, 20, 30}, {12, 20, 30}, 3, 1, 3, 7},
      {"offset past the last row", {14, 23, 34}, {10, 20, 30}, 1, 0, 0, 0},
      {"negative offset", {10, 20, 30}, {10, 20, 34}, -1, 0, 0, 0},
  };
  // Each coordinate is rounded to a voxel as (point - origin) / step, and the index is (x * 2 + y)
  // * 2 + z. In the first case 4.4 / 2 = 2.2, 3.2 / 3 = 1.07 and 4.9 / 4 = 1.2 round to (2, 1, 1),
  // giving index 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The offset is added to both indices: points 0 and 4 with offset 3 read row 3, column 7. An
    // index that leaves 0 to 11 this way makes the lookup fail, as 11 + 1 = 12 and 0 - 1 = -1 do.
    image.componentOffset[0] = c.offset;
    double value = 99;
    EXPECT_EQ(image.getSamPtVoxel(c.p, c.q, value), c.result);
    // Values come from slice 1, the current one, so the first case reads distinct(1, 11, 1) =
    // 1112. A failed lookup must replace the initial 99 with 0.
    EXPECT_EQ(value, c.result ? distinct(1, c.n, c.m) : 0.0);
  }
  Image empty;
  double value = 5;
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(empty.getSamPtVoxel(p, p, value), 0);
  EXPECT_EQ(value, 0.0);
}

TEST(VolumSourcCoherencImagMeasurement, SummaryTexts) {
  Image image;
  image.samName = "Net A";
  image.cutActive[0] = 0.25;
  image.cutSuppress[0] = -0.125;
  image.samStep[0] = image.samStep[1] = image.samStep[2] = 2;
  double a[4], s[4];
  ASSERT_EQ(image.getSamAnalyze(a, s), 1);
  EXPECT_EQ(a[0], 0.0);
  EXPECT_EQ(s[1], 0.0);
  // With no voxels counted the average is undefined and stays NaN, while the totals are 0.
  EXPECT_TRUE(std::isnan(a[2]));
  EXPECT_EQ(s[3], 0.0);
  CString average;
  // Formatting the NaN with the same CString call avoids fixing in the test how the platform
  // spells it.
  average.Format("Average voxel value:%.4f \n", a[2]);
  const CString four =
      CString("Total points:0.0000 \nTotal voxels:0.0000 \n") + average + "Total  volume (mm):0.0000 \n";
  EXPECT_EQ(image.getItem01AnalyzeInfo(),
            CString("***Source Imaging Analyze Results***\nSource Imaging Name:Net A \n      ACTIVATION\n"
                    "Activation Threshold (0.250000):\n") +
                four + "      SUPPRESSION\nSuppression Threshold (-0.125000):\n" + four);
  EXPECT_EQ(image.getPointItmMMMR(), CString("No data"));
  EXPECT_EQ(image.getPointItmMMMR(1, 2), CString("No data"));
  EXPECT_EQ(image.getRegionItemMMMR(), CString("Error"));
  EXPECT_EQ(image.getAllItemMMMR(), CString("Error"));
  make(image, 1, 1, 1, 1, distinct);
  // With data present the text is empty rather than "No data".
  EXPECT_EQ(image.getPointItmMMMR(), CString());
}

TEST(VolumSourcCoherencImagProcess, TimeFramesToOneAsNumPyGivesThem) {
  using namespace netdisplaygold;
  for (bool best : {false, true}) {
    Image image;
    // The golden values are one flat array in slice, row, column order. The grid has 2 * 1 * 2 = 4
    // voxels, so kN has to be 4 for the indices to fit.
    make(image, kSlices, 2, 1, 2, [](int64_t s, int64_t i, int64_t j) { return kSliceValues[(s * kN + i) * kN + j]; });
    ASSERT_EQ(best ? image.compressTime_best() : image.compressTime_average(), 1);
    const double* expected = best ? kBest : kMean;
    // Results are compared exactly, without a tolerance, so even a different order of additions in
    // the mean could fail here by a rounding step.
    for (int64_t i = 0; i < kN; ++i)
      for (int64_t j = 0; j < kN; ++j)
        EXPECT_EQ(image.netTimVxlData[0][i][j], expected[i * kN + j]) << (best ? "best " : "mean ") << i << " " << j;
  }
}
