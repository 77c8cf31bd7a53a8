/*
 * Exercises how an image holds its voxel-by-voxel matrices: allocation, slice selection, takeover
 * of outside data, release, arithmetic, assignment, and conversion between millimetres and voxel
 * indexes. Several tests fill a small grid with values that encode their own position, run an
 * operation and read back single entries. Rows and current slice are separate states: checkInit
 * allocates without choosing a slice, and setTimeSliceData picks one afterwards. Slice indexes
 * outside the range are clamped, while impossible sizes and unsuitable operands are refused.
 */
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

using Image = CVolumSourcCoherencImagqv;

// Fills value [t][n][m] with t * 10000 + n * 100 + m.
void fill(Image& image) {
  // The encoding is unique while n is at most 100: [1][5][4] holds 10504. The loop reads the
  // timeSliceTotal member because getTimeSliceTotal() still answers 0 before a slice is made
  // current.
  const int64_t n = image.getSizeWHD();
  for (int64_t t = 0; t < image.timeSliceTotal; ++t)
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j) image.netTimVxlData[t][i][j] = t * 10000.0 + i * 100.0 + j;
}

}  // namespace

TEST(VolumSourcCoherencImag, DefaultsAfterConstruction) {
  const Image image;
  EXPECT_EQ(image.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(image.getTimeSliceID(), -1);
  EXPECT_EQ(image.getTimeSliceTotal(), 0);
  EXPECT_EQ(image.samName, CString("Unknown"));
  EXPECT_EQ(image.note, CString("None"));
  EXPECT_EQ(image.crntPeakID, -1);
  EXPECT_EQ(image.limitSuppress[1], -1.0);
  EXPECT_EQ(image.limitActive[2], 1.0);
  EXPECT_EQ(image.colorSuppress, 0xFF0000);
  EXPECT_EQ(image.netColor2, 0xFF00FF);
  EXPECT_EQ(image.connectMax, 300);
  EXPECT_EQ(image.netThreshold[2], 0.1);
  EXPECT_EQ(image.bkStep, 1.0);
}

TEST(VolumSourcCoherencImag, AllocatesRowsForEverySliceAndKeepsThemForTheSameSizes) {
  testsupport::MessageBoxRecorder boxes;
  Image image;
  ASSERT_NE(image.checkInit(2, 2, 1, 3, true), nullptr);
  EXPECT_EQ(image.getSizeWHD(), 6);
  EXPECT_EQ(image.netTimVxlData[1][5][5], 0.0);
  fill(image);
  // The same sizes keep the values even when zeroing is asked; other sizes discard them.
  double*** kept = image.checkInit(2, 2, 1, 3, true);
  EXPECT_EQ(kept[1][5][4], 10504.0);
  EXPECT_EQ(image.getTimeSliceTotal(), 0) << "no current slice was set";
  ASSERT_EQ(image.setTimeSliceData(1), 1);
  EXPECT_EQ(image.getTimeSliceTotal(), 2);
  // The voxel count falls from 6 to 2 while the slices grow from two to three, so the old rows no
  // longer fit. The last entry is read to show that zeroing reaches the end.
  double*** other = image.checkInit(3, 1, 1, 2, true);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(image.getSizeWHD(), 2);
  EXPECT_EQ(other[2][1][1], 0.0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcCoherencImag, RefusesEmptyAndImpossibleSizes) {
  struct Case {
    int64_t t, w, h, d;
    size_t messages;
  };
  // Sizes of 0 or less are refused silently, while a message box marks sizes that overflow or
  // cannot be allocated. The pair -1, -1 has a positive product, so each size must be checked by
  // itself. 2^20 x 2^20 gives 2^40 voxels, and squaring that overflows 64 bits.
  const Case cases[] = {{0, 2, 2, 2, 0},       {1, 0, 2, 2, 0},        {1, -1, -1, 1, 0},
                        {1, INT64_MAX, 2, 1, 1}, {1, 1 << 20, 1 << 20, 1, 1}, {1, 1 << 20, 1, 1, 1} /* 8 TB: more than is left */, {INT64_MAX, 2, 2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t << " " << c.w << " " << c.h << " " << c.d);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(Image::newMatrix3D(c.t, c.w, c.h, c.d, false), nullptr);
    EXPECT_EQ(boxes.count(), c.messages);
    if (c.messages) {
      EXPECT_EQ(boxes.last(), CString("Is memory enough?!"));
    }
  }
}

TEST(VolumSourcCoherencImag, SliceIndexesAreBroughtIntoRange) {
  Image image;
  ASSERT_EQ(image.getTimeSliceData(-1), nullptr);
  ASSERT_EQ(image.getTimeSliceData(-5), nullptr);
  EXPECT_EQ(image.setTimeSliceData(0), 0);
  ASSERT_NE(image.checkInit(3, 1, 1, 2, true), nullptr);
  // The argument -1 stands for the stored index, which is itself held in range: 7 becomes 2 with
  // three slices. Other negative values such as -5 go to slice 0.
  image.timeSliceID = 7;
  EXPECT_EQ(image.getTimeSliceData(-1), image.netTimVxlData[2]);
  EXPECT_EQ(image.getTimeSliceData(-5), image.netTimVxlData[0]);
  EXPECT_EQ(image.getTimeSliceData(9), image.netTimVxlData[2]);
  EXPECT_EQ(image.setTimeSliceData(-3), 1);
  EXPECT_EQ(image.getTimeSliceID(), 0);
  EXPECT_EQ(image.crntSliceData, image.netTimVxlData[0]);
}

TEST(VolumSourcCoherencImag, TakesOverGivenDataAndRefusesNone) {
  Image image;
  EXPECT_EQ(image.setNetTimVxlData(1, 1, 1, 2, nullptr), 0);
  double*** data = Image::newMatrix3D(2, 1, 2, 1, true);
  ASSERT_NE(data, nullptr);
  // A refused call leaves the data with the caller, which is why the same pointer can be passed
  // again next. Once accepted it belongs to the image, and the test does not free it.
  EXPECT_EQ(image.setNetTimVxlData(0, 1, 2, 1, data), 0);
  ASSERT_EQ(image.setNetTimVxlData(2, 1, 2, 1, data), 1);
  EXPECT_EQ(image.getTimeVoxelPt(), data);
  EXPECT_EQ(image.getTimeSliceTotal(), 2);
  EXPECT_EQ(image.getTimeSliceID(), 0);
  // Taking its own rows again is refused, since releasing the held data first would destroy what
  // was passed.
  EXPECT_EQ(image.setNetTimVxlData(2, 1, 2, 1, data), 0) << "its own data";
  EXPECT_EQ(image.getTimeVoxelPt(), data);
  // A grid size that would misread the held rows is refused.
  EXPECT_EQ(image.setSAMdimension(3, 1, 1), 0);
  // 2 x 1 x 1 is accepted because it has the same 2 voxels as 1 x 2 x 1, so the row length still
  // fits.
  EXPECT_EQ(image.setSAMdimension(2, 1, 1), 1);
  image._clean();
  EXPECT_EQ(image.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(image.getSizeWHD(), 0);
}

TEST(VolumSourcCoherencImag, StepsRangesAndFrequencyBand) {
  Image image;
  image.samStep[0] = 4;
  image.samStep[1] = 5;
  image.samStep[2] = 6;
  EXPECT_EQ(image.setSAMstep(2.5), 4.0);
  EXPECT_EQ(image.samStep[1], 2.5);
  EXPECT_EQ(image.samStep[2], 2.5);
  image.setFreqRange(8, 12);
  double low = 0, high = 0;
  image.getFreqRange(low, high);
  EXPECT_EQ(low, 8.0);
  EXPECT_EQ(high, 12.0);
  EXPECT_EQ(image.origRanges[5][0], 4.0);
  ASSERT_EQ(image.addMFB4SI(8, 13), 1);
  EXPECT_EQ(image.mfb4SI[0]->width, 5.0);
  image.setSAMstartPoint(-10, -20, -30);
  image.setSAMendPoint(10, 40, 0);
  image.setMegSnsCoordinate();
  double x = 0, y = 0, z = 0;
  image.getSamOriginal(x, y, z);
  EXPECT_EQ(x, -10.0);
  EXPECT_EQ(z, -30.0);
  // The extents are 20, 60 and 30, so twice the mean of their halves is 110 / 3, about 36.67.
  EXPECT_DOUBLE_EQ(image.getSamDimensionRange(), 2 * (30.0 + 10.0 + 15.0) / 3);
  EXPECT_EQ(image.setNewColorScaleRatio(2), 0) << "no current slice";
}

TEST(VolumSourcCoherencImag, MillimetresGoToTheNearestVoxelOnEachAxis) {
  Image image;
  // The conversion needs just sizes, steps and origin, so no rows are allocated.
  image.sizeW = 4;
  image.sizeH = 3;
  image.sizeD = 2;
  image.samStep[0] = 2;
  image.samStep[1] = 5;
  image.samStep[2] = 10;
  image.setSamOriginal(-3, 0, 100);
  struct Case {
    double x, y, z;
    int64_t ix, iy, iz;
    int result;
  };
  const Case cases[] = {
      {-3, 0, 100, 0, 0, 0, 1},
      {-3 - 0.5 * 2, 0, 100, 0, 0, 0, 1},   // half a step below the first centre
      {-3 - 1.5 * 2, 0, 100, 0, 0, 0, 0},   // further below: outside
      {-3 + 0.9 * 2, 0, 100, 1, 0, 0, 1},   // rounded, not truncated
      {-3, 2.4 * 5, 100, 0, 2, 0, 1},       // y uses its own step
      {-3, 0, 100 + 1.2 * 10, 0, 0, 1, 1},  // z uses its own step
      {100, 0, 100, 3, 0, 0, 0},            // beyond the last voxel
      {-3, -1e300, 1e300, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    // Indexes are written even when the result is 0, clamped to the nearest edge: x 100 is (100 +
    // 3) / 2 = 51.5 steps away and gives 3. For 1e300 the clamp has to come before the cast, as
    // converting a double that does not fit an integer is undefined.
    int64_t ix = -9, iy = -9, iz = -9;
    EXPECT_EQ(image.fidCntPtMm2SamVoxel(c.x, c.y, c.z, ix, iy, iz), c.result);
    EXPECT_EQ(ix, c.ix);
    EXPECT_EQ(iy, c.iy);
    EXPECT_EQ(iz, c.iz);
  }
  double x = 0, y = 0, z = 0;
  image.samVoxel2fidCntPtMm(3, 2, 1, x, y, z);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(y, 10.0);
  EXPECT_EQ(z, 110.0);
  int64_t ix = 0, iy = 0, iz = 0;
  EXPECT_EQ(image.fidCntPtMm2SamVoxel(x, y, z, ix, iy, iz), 1);
  EXPECT_EQ(ix * 100 + iy * 10 + iz, 321);
  image.samStep[1] = 0;  // a zero step gives no index
  EXPECT_EQ(image.fidCntPtMm2SamVoxel(-3, 0, 100, ix, iy, iz), 0);
}

TEST(VolumSourcCoherencImag, AssignmentCopiesParametersButNoData) {
  Image source;
  ASSERT_NE(source.checkInit(2, 1, 1, 3, true), nullptr);
  fill(source);
  source.setTimeSliceData(1);
  source.samName = "net";
  source.note = "a note";
  source.samPeaks[3].name = "peak";
  source.samPeaks[3].gridY = 4;
  source.totalPeaks = 5;
  source.samStep[2] = 7;
  source.netThreshold[1] = 0.4;
  source.origRanges[3][1] = 250;
  source.mriName = "not copied";
  source.connectMax = 12;
  source.setSamOriginal(1, 2, 3);

  Image copy;
  ASSERT_NE(copy.checkInit(1, 2, 2, 2, false), nullptr);
  copy = source;
  EXPECT_EQ(copy.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(copy.timeSliceTotal, 0);
  EXPECT_EQ(copy.getSizeWHD(), 0);
  EXPECT_EQ(copy.crntSliceData, nullptr);
  EXPECT_EQ(copy.samName, CString("net"));
  EXPECT_EQ(copy.note, CString("a note"));
  EXPECT_EQ(copy.samPeaks[3].name, CString("peak"));
  EXPECT_EQ(copy.samPeaks[3].gridY, 4);
  EXPECT_EQ(copy.totalPeaks, 5);
  EXPECT_EQ(copy.samStep[2], 7.0);
  EXPECT_EQ(copy.netThreshold[1], 0.4);
  EXPECT_EQ(copy.origRanges[3][1], 250.0);
  // The index is carried over even though crntSliceData is null, so a valid timeSliceID does not
  // prove that a slice is held.
  EXPECT_EQ(copy.timeSliceID, 1);
  EXPECT_EQ(copy.mriName, CString());
  EXPECT_EQ(copy.connectMax, 300);
  double x = 0, y = 0, z = 0;
  copy.getSamOriginal(x, y, z);
  EXPECT_EQ(y, 2.0);
  // The source keeps its data; a copy construction behaves the same.
  EXPECT_EQ(source.netTimVxlData[1][2][1], 10201.0);
  const Image constructed(source);
  EXPECT_EQ(constructed.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(constructed.samName, CString("net"));
  // A filled copy is made by allocating after the assignment.
  ASSERT_NE(copy.checkInit(2, 1, 1, 3, false), nullptr);
  ASSERT_EQ(copy.operatorAddSam3D4File(&source), 1);
  EXPECT_EQ(copy.netTimVxlData[1][2][1], 10201.0);
}

TEST(VolumSourcCoherencImag, AddAndDivideCheckTheirOperands) {
  Image big, small, empty;
  ASSERT_NE(big.checkInit(2, 1, 2, 2, true), nullptr);
  ASSERT_NE(small.checkInit(1, 1, 1, 2, true), nullptr);
  fill(small);
  EXPECT_EQ(small.operatorAddSam3D4File(&big), 0) << "the source is larger";
  EXPECT_EQ(big.operatorAddSam3D4File(nullptr), 0);
  EXPECT_EQ(big.operatorAddSam3D4File(&empty), 0);
  EXPECT_EQ(empty.operatorAddSam3D4File(&small), 0);
  // The sum covers the overlap: small has one slice of 2 x 2 values, so entries of big from index
  // 2 on, and its second slice, stay 0.
  ASSERT_EQ(big.operatorAddSam3D4File(&small), 1);
  EXPECT_EQ(big.netTimVxlData[0][1][1], 101.0);
  EXPECT_EQ(big.netTimVxlData[0][2][2], 0.0);
  EXPECT_EQ(big.netTimVxlData[1][1][1], 0.0);
  for (double bad : {0.0, -2.0}) {
    EXPECT_EQ(big.operatorDivide(bad), 0);
    EXPECT_EQ(big.netTimVxlData[0][1][1], 101.0);
  }
  EXPECT_EQ(empty.operatorDivide(2), 0);
  ASSERT_EQ(big.operatorDivide(4), 1);
  EXPECT_EQ(big.netTimVxlData[0][1][1], 25.25);
  EXPECT_EQ(big.isSameParameters(&small, false), 0);
  Image same;
  same.sizeW = 1;
  same.sizeH = 2;
  same.sizeD = 2;
  // With false, equal sizes suffice even for an image that holds no rows; with true the same image
  // is refused.
  EXPECT_EQ(big.isSameParameters(&same, false), 1);
  EXPECT_EQ(big.isSameParameters(&same, true), 0);
  EXPECT_EQ(big.isSameParameters(nullptr, false), 0);
}

TEST(VolumSourcCoherencImag, PeakListIdentifierMakesTheFirstMatchCurrent) {
  Image image;
  image.samPeaks[1].listID = 4;
  image.samPeaks[2].listID = 4;
  image.samPeaks[5].listID = 9;
  image.totalPeaks = 3;
  EXPECT_EQ(image.setSamPeakCurrent2ListID(4), 1);
  EXPECT_EQ(image.crntPeakID, 1);
  // Entry 5 holds 9, but with totalPeaks at 3 the search ends at entry 2.
  EXPECT_EQ(image.setSamPeakCurrent2ListID(9), -1) << "beyond the peaks in use";
  image.totalPeaks = 99;  // a count above the twelve entries reads none beyond them
  EXPECT_EQ(image.setSamPeakCurrent2ListID(9), 5);
}
