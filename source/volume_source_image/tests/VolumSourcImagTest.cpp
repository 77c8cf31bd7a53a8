// The volume source image's samples, copies, grid box and the scans' processing steps.
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

TEST(VolumSourcImag, TakesOverSamplesAndCopiesThemDeep) {
  CVolumSourcImagqv image;
  EXPECT_EQ(image.getSizeWHD(), 0);
  EXPECT_EQ(image.getTimeSliceTotal(), 0);
  EXPECT_EQ(image.zeroVolume(), 0);
  // The image takes over this array, so the test does not delete it.
  double* samples = new double[2 * 2 * 3 * 1 * 4];
  for (int i = 0; i < 48; ++i) samples[i] = i - 20.0;
  // Zero values per voxel are refused and the array stays with the caller, which is why it can be
  // passed again in the next line. The sizes run slices, X, Y, Z, values per voxel: 2 x 2 x 3 x 1
  // x 4 = 48.
  EXPECT_EQ(image.setSamTimVxlData(2, 2, 3, 1, 0, samples), 0);
  ASSERT_EQ(image.setSamTimVxlData(2, 2, 3, 1, 4, samples), 1);
  EXPECT_EQ(image.getSizeWHD(), 6);
  EXPECT_EQ(image.getDataPts4Voxel(), 4);
  EXPECT_EQ(image.getTimeSliceTotal(), 2);
  image.setSAMstartPoint(-10, 20, -30);
  image.setSAMendPoint(10, 60, 30);
  image.setSAMstep(5.0);
  image.setSrcMoments(2);
  image.setFreqRange(4.0, 30.0);
  image.setSamName(CString("scan"));
  image.valueKind = 1;
  CVolumSourcImagqv copy(image);
  ASSERT_NE(copy.getTimeVoxelPt(), image.getTimeVoxelPt());
  // Changing the source after the copy shows that the blocks are separate: the copy keeps 47 - 20
  // = 27.
  image.getTimeVoxelPt()[47] = 99.0;
  EXPECT_EQ(copy.getTimeVoxelPt()[47], 27.0);
  double x, y, z;
  copy.getSAMstartPoint(x, y, z);
  EXPECT_EQ(y, 20.0);
  EXPECT_EQ(copy.rangeZ[1], 30.0);
  EXPECT_EQ(copy.getSAMstep(), 5.0);
  EXPECT_EQ(copy.stepZ, 5.0);
  EXPECT_EQ(copy.getSrcMoments(), 2);
  EXPECT_EQ(copy.actFreqHz[1], 30.0);
  EXPECT_EQ(copy.getSamName(), CString("scan"));
  EXPECT_EQ(copy.valueKind, 1);
  int64_t nx, ny, nz;
  copy.getSAMdimension(nx, ny, nz);
  EXPECT_EQ(ny, 3);
}

TEST(VolumSourcImag, ZeroingAndTrialNormalisation) {
  CVolumSourcImagqv image;
  double* samples = new double[3 * 2 * 1];
  const double v[6] = {1, 2, -9, 4, 5, 6};
  std::copy(v, v + 6, samples);
  ASSERT_EQ(image.setSamTimVxlData(3, 2, 1, 1, 1, samples), 1);
  // A trial count of 0 is refused, as it would be the divisor. With 2 the last sample becomes 6 /
  // 2 = 3.
  EXPECT_EQ(image.multiTrlNml(0), 0);
  ASSERT_EQ(image.multiTrlNml(2), 1);
  EXPECT_EQ(image.getTimeVoxelPt()[5], 3.0);
  ASSERT_EQ(image.zeroVolume(), 1);
  EXPECT_EQ(image.getTimeVoxelPt()[2], 0.0);
  // The count is cleared even when the call returns 0, because that result comes from the peak
  // package, which has no records until checkInitPeaks() has run.
  image.peakCount = 4;
  EXPECT_EQ(image.resetSamPeaks(), 0) << "no peak records: the package's answer";
  EXPECT_EQ(image.peakCount, 0);
  ASSERT_EQ(image.peaks.checkInitPeaks(2, 3), 1);
  EXPECT_EQ(image.resetSamPeaks(), 1);
}

#include "testsupport/TestSupport.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Sample (t, x, y, z, p) of a 2 x 3 x 4 x 5 x 2 image: its position in the layout is readable.
double layoutValue(int64_t t, int64_t x, int64_t y, int64_t z, int64_t p) {
  // (1, 2, 3, 4, 1) gives 1234.5. The sizes stay below ten and all terms are exact in a double, so
  // no two samples share a value and comparisons can be exact.
  return 1000.0 * t + 100.0 * x + 10.0 * y + z + 0.5 * p;
}

void fillLayout(CVolumSourcImagqv& image) {
  // checkInit() takes the values per voxel first and the slices last, whereas setSamTimVxlData()
  // starts with the slices. The block is ordered slice, X, Y, Z, value, with the value fastest;
  // the last sample is at (((1 x 3 + 2) x 4 + 3) x 5 + 4) x 2 + 1 = 239.
  double* block = image.checkInit(2, 3, 4, 5, 2, false);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_NE(block, nullptr);
  for (int64_t t = 0; t < 2; ++t)
    for (int64_t x = 0; x < 3; ++x)
      for (int64_t y = 0; y < 4; ++y)
        for (int64_t z = 0; z < 5; ++z)
          for (int64_t p = 0; p < 2; ++p) block[(((t * 3 + x) * 4 + y) * 5 + z) * 2 + p] = layoutValue(t, x, y, z, p);
}

}  // namespace

TEST(VolumSourcImag, CheckInitKeepsOrReplacesTheBlockAndRefusesBadSizes) {
  CVolumSourcImagqv image;
  double* zeroed = image.checkInit(2, 3, 4, 5, 2, true);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(zeroed[239], 0.0);
  EXPECT_EQ(image.sliceData, zeroed);
  zeroed[7] = 3.0;
  // The zero flag counts only for a new block: the 3.0 written above survives.
  EXPECT_EQ(image.checkInit(2, 3, 4, 5, 2, true), zeroed) << "the same sizes keep the block, not zeroed";
  EXPECT_EQ(zeroed[7], 3.0);
  // Moves away from slice 0 so that the return to it with the new block can be seen.
  ASSERT_EQ(image.setTimeSliceData(1), 1);
  double* other = image.checkInit(1, 3, 4, 5, 2, false);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(image.sliceTotal, 2);
  EXPECT_EQ(image.ptsPerVoxel, 1);
  EXPECT_EQ(image.getTimeSliceID(), 0) << "a new block starts at the first slice";
  EXPECT_EQ(image.sliceData, other);
  const int64_t big = int64_t{1} << 40;
  // Each size has to be checked by itself, since -3 x -4 has a positive product. 2^40 x 2^40 and
  // INT64_MAX x 2 do not fit into 64 bits. 2^62 does fit as a count, but at 8 bytes per sample the
  // byte size does not.
  struct Case {
    const char* what;
    int64_t p, x, y, z, t;
  } refused[] = {{"a zero size", 1, 0, 4, 5, 2},      {"a negative size", 1, -3, -4, 5, 2},
                 {"2^40 per axis", 1, big, big, 1, 1}, {"an overflowing product", INT64_MAX, 2, 1, 1, 1},
                 {"2^62 samples", 1, big, int64_t{1} << 22, 1, 1}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // The first refusal meets a filled image and still leaves it without samples, so callers
    // cannot count on the old block after a null result.
    EXPECT_EQ(image.checkInit(c.p, c.x, c.y, c.z, c.t, true), nullptr);
    EXPECT_EQ(image.getTimeVoxelPt(), nullptr);
    EXPECT_EQ(image.sliceData, nullptr);
  }
  // Cleaning an image that already has no block succeeds as well.
  ASSERT_EQ(image._clean(), 1);
  EXPECT_EQ(image.getSizeWHD(), 0);
  EXPECT_EQ(image.getDataPts4Voxel(), 0);
}

TEST(VolumSourcImag, SlicesAreClampedAndFollowTheLayout) {
  CVolumSourcImagqv image;
  // Without samples the slice ID is -1 and the total 0, which callers can tell from slice 0 of a
  // real image.
  EXPECT_EQ(image.getTimeSliceData(-1), nullptr);
  EXPECT_EQ(image.setTimeSliceData(0), 0);
  EXPECT_EQ(image.getTimeSliceID(), -1);
  EXPECT_EQ(image.getTimeSliceTotal(), 0);
  fillLayout(image);
  EXPECT_EQ(image.getSizeWHD(), 60);
  EXPECT_EQ(image.getTimeSliceTotal(), 2);
  EXPECT_EQ(image.getTimeSliceData(0)[0], layoutValue(0, 0, 0, 0, 0));
  EXPECT_EQ(image.getTimeSliceData(7)[0], layoutValue(1, 0, 0, 0, 0)) << "beyond the last slice: the last";
  EXPECT_EQ(image.getTimeSliceData(-5)[0], layoutValue(0, 0, 0, 0, 0));
  ASSERT_EQ(image.setTimeSliceData(9), 1);
  EXPECT_EQ(image.getTimeSliceID(), 1);
  // -1 means the current slice, here the last one; other negative numbers such as -5 are clamped
  // to the first.
  EXPECT_EQ(image.sliceData, image.getTimeSliceData(-1));
  EXPECT_EQ(image.sliceData[1], layoutValue(1, 0, 0, 0, 1));
  ASSERT_EQ(image.setTimeSliceData(-3), 1);
  EXPECT_EQ(image.getTimeSliceID(), 0);
}

// Positions find their voxel with each axis' own step (steps differ after one-axis doublings).
TEST(VolumSourcImag, APositionFindsItsVoxelWithEachAxisStep) {
  CVolumSourcImagqv image;
  fillLayout(image);
  image.stepX = 2.0;
  image.stepY = 3.0;
  image.stepZ = 5.0;
  image.setSamOriginal(-10.0, 20.0, 0.0);
  // In the second case the indices are 4.1 / 2 -> 2, 9.5 / 3 -> 3 and 24.9 / 5 -> 4. A slice of 2
  // or -2 is refused here, while getTimeSliceData() clamps. NaN and 1e300 have no valid 64-bit
  // index, so they must be caught before the conversion.
  struct Case {
    double pos[3];
    int64_t slice;
    bool found;
    int64_t t, x, y, z;
  } cases[] = {
      {{-10.0, 20.0, 0.0}, -1, true, 1, 0, 0, 0},
      {{-5.9, 29.5, 24.9}, 0, true, 0, 2, 3, 4},
      {{-4.0, 20.0, 0.0}, 0, false, 0, 0, 0, 0},         // X index 3 is past the grid
      {{-10.0, 32.0, 0.0}, 0, false, 0, 0, 0, 0},        // Y index 4 is past the grid
      {{-10.0, 20.0, 25.0}, 0, false, 0, 0, 0, 0},       // Z index 5 is past the grid
      {{-10.5, 20.0, 0.0}, 0, true, 0, 0, 0, 0},  // less than one step below: truncated to 0
      {{-12.0, 20.0, 0.0}, 0, false, 0, 0, 0, 0},
      {{-10.0, 20.0, 0.0}, 2, false, 0, 0, 0, 0},
      {{-10.0, 20.0, 0.0}, -2, false, 0, 0, 0, 0},
      {{std::numeric_limits<double>::quiet_NaN(), 20.0, 0.0}, 0, false, 0, 0, 0, 0},
      {{1e300, 20.0, 0.0}, 0, false, 0, 0, 0, 0},
  };
  // With slice 1 current, the case with slice -1 cannot be confused with one that reads slice 0.
  ASSERT_EQ(image.setTimeSliceData(1), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos[0] << " " << c.pos[1] << " " << c.pos[2] << " slice " << c.slice);
    const double* v = image.getPositionDataPoint(c.pos, c.slice);
    // The pointer leads to the first value of the voxel; the second value follows directly.
    ASSERT_EQ(v != nullptr, c.found);
    if (c.found) {
      EXPECT_EQ(v[0], layoutValue(c.t, c.x, c.y, c.z, 0));
      EXPECT_EQ(v[1], layoutValue(c.t, c.x, c.y, c.z, 1));
    }
  }
  // The position is valid in itself, so only the zero divisor can cause the refusal.
  image.stepY = 0.0;
  const double anywhere[3] = {-10.0, 20.0, 0.0};
  EXPECT_EQ(image.getPositionDataPoint(anywhere, 0), nullptr) << "a zero step gives no voxel";
}

TEST(VolumSourcImag, ValuesPerVoxelBringTheShownComponentsInside) {
  // With n values the view mode is kept within 0 .. n - 1, and a shown component must stay below n
  // - viewMode so that the components after it still fit. With n = 0 the view mode is left alone.
  struct Case {
    int viewMode;
    int64_t n;
    int wantView;
    int comp[3];
  } cases[] = {
      {2, 1, 0, {0, 0, 0}},  // one value: view 0, first component 0 (the others untouched, 0)
      {2, 2, 1, {0, 0, 0}},  // the components 0 and 1 must lie below 2 - 1
      {5, 3, 2, {0, 0, 0}},  // each component below 3 - 2
      {0, 3, 0, {0, 1, 2}},
      {-4, 4, 0, {0, 1, 2}},
      {2, 0, 2, {0, 0, 0}},  // no values: the components stay at the first, never below it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.viewMode << " n " << c.n);
    CVolumSourcImagqv image;
    image.viewMode = c.viewMode;
    EXPECT_EQ(image.setDataPts4Voxel(c.n), c.n);
    EXPECT_EQ(image.getDataPts4Voxel(), c.n);
    EXPECT_EQ(image.viewMode, c.wantView);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(image.showComp[i], c.comp[i]) << i;
  }
  CVolumSourcImagqv image;
  // Writing the field directly skips the adjustment that setDataPts4Voxel() makes, so the view
  // mode is out of range until checkViewMode() runs. With no values per voxel that call returns 0.
  image.ptsPerVoxel = 2;
  image.viewMode = 2;
  EXPECT_EQ(image.checkViewMode(), 1);
  EXPECT_EQ(image.viewMode, 1);
  image.ptsPerVoxel = 0;
  EXPECT_EQ(image.checkViewMode(), 0);
}

TEST(VolumSourcImag, GridWindowsAndBandAccessors) {
  // Records message boxes during the test; the last line expects none from these calls, the
  // refused ones included.
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv image;
  // The result is the previous step, not the new one, and all three axes are set together.
  EXPECT_EQ(image.setSAMstep(2.5), 0.0);
  EXPECT_EQ(image.stepY, 2.5);
  EXPECT_EQ(image.stepZ, 2.5);
  EXPECT_EQ(image.setSAMstep(4.0), 2.5);
  image.setSAMendPoint(1, 2, 3);
  double x, y, z;
  image.getSAMendPoint(x, y, z);
  EXPECT_EQ(z, 3.0);
  image.ctlFreqHz[0] = 0.5;
  ASSERT_EQ(image.setFreqRange(8, 12), 1);
  double low, high;
  image.getFreqRange(low, high);
  EXPECT_EQ(low, 8.0);
  EXPECT_EQ(high, 12.0);
  EXPECT_EQ(image.ctlFreqHz[0], 0.5) << "the control range stays";
  // The band's width is derived from its ends: 7.5 - 4 = 3.5.
  ASSERT_EQ(image.addMFB4SI(4, 7.5), 1);
  ASSERT_EQ(image.freqBands.size(), 1u);
  EXPECT_EQ(image.freqBands[0]->width, 3.5);
  ASSERT_EQ(image._cleanMFB4SI(), 1);
  EXPECT_TRUE(image.freqBands.empty());
  image.meanHalfExtent = 30;
  EXPECT_EQ(image.getSamDimensionRange(), 60.0);
  EXPECT_EQ(image.setNewColorScaleRatio(3.0), 0) << "no current slice";
  fillLayout(image);
  ASSERT_EQ(image.setNewColorScaleRatio(3.0), 1);
  EXPECT_EQ(image.colorScaleRatio[0], 3.0);
  // Only the voxel count has to match the block: 5 x 4 x 3 = 60 equals 3 x 4 x 5, so the grid may
  // be reshaped. 5 x 4 x 4 = 80 is refused and the sizes set before remain.
  EXPECT_EQ(image.setSAMdimension(5, 4, 3), 1) << "the same voxel count";
  EXPECT_EQ(image.setSAMdimension(5, 4, 4), 0) << "a voxel count the block does not have";
  EXPECT_EQ(image.dimZ, 3);
  image.nmlAbsMax = {1, 2};
  image.nmlAbsScale = {100, 50};
  image.cleanAbsNormData();
  EXPECT_TRUE(image.nmlAbsMax.empty() && image.nmlAbsScale.empty());
  // The search goes by listID and gives the record's position, 2, which also becomes the current
  // peak.
  image.peaks.checkInitPeaks(1, 3);
  image.peaks.resetPeaks();
  image.peaks.records[0][2].listID = 5;
  EXPECT_EQ(image.setSamPeakCurrent2ListID(5), 2);
  EXPECT_EQ(image.peaks.peakCurrent, 2);
  EXPECT_EQ(boxes.count(), 0u);
}

// A new image's texts: its name and notes as the image manager shows them before a scan or an
// archive writes any; the scans append their lines to the notes.
TEST(VolumSourcImag, ANewImageStartsWithItsNameAndNotes) {
  const CVolumSourcImagqv image;
  EXPECT_EQ(image.samName, CString("Unknown"));
  EXPECT_EQ(image.notes, CString("None"));
  EXPECT_EQ(image.notesExtra, CString());
  EXPECT_EQ(image.mriName, CString());
  EXPECT_EQ(image.clinicalNotes, CString("Clinical Notes"));
  EXPECT_EQ(image.analysisNotes, CString("Data Analysis Notes"));
  EXPECT_EQ(image.acquisitionNotes, CString("Data Acquisition Notes"));
}

TEST(VolumSourcImag, SliceLatencyAndLatencyTest) {
  CVolumSourcImagqv image;
  EXPECT_EQ(image.getSliceLatency(0), 0.0);
  double* block = new double[4]();
  ASSERT_EQ(image.setSamTimVxlData(4, 1, 1, 1, 1, block), 1);
  image.actLatencyMs[0] = 0;
  image.actLatencyMs[1] = 100;
  image.ctlLatencyMs[0] = -200;
  image.ctlLatencyMs[1] = -100;
  // Four slices split 0 .. 100 ms into steps of 25, and each latency is the start of its part, so
  // 100 itself does not occur. Slice 4 is clamped to slice 3, hence 75 twice.
  const double want[] = {0, 25, 50, 75, 75};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(image.getSliceLatency(s), want[s]) << s;
  image.setTimeSliceData(2);
  EXPECT_EQ(image.getSliceLatency(-1), 50.0);
  // Both ends must lie in the same window, active or control. -150 .. 50 touches both windows and
  // 90 .. 110 runs past the active one, so they fail.
  EXPECT_EQ(image.isSamLatency(10, 90), 1);
  EXPECT_EQ(image.isSamLatency(-150, -120), 1);
  EXPECT_EQ(image.isSamLatency(-150, 50), 0);
  EXPECT_EQ(image.isSamLatency(90, 110), 0);
}

TEST(VolumSourcImag, MillimetresAndVoxelsWithEachAxisStep) {
  CVolumSourcImagqv image;
  // The conversions need only sizes, steps and origin, so no samples are set.
  image.dimX = 4;
  image.dimY = 3;
  image.dimZ = 2;
  image.stepX = 2.0;
  image.stepY = 4.0;
  image.stepZ = 8.0;
  image.setSamOriginal(10, 20, 30);
  // In the second case 6.5 / 2 -> 3, 11.9 / 4 -> 2 and 15.9 / 8 -> 1. The result 0 tells that an
  // index was clamped, not that it is unusable: the outputs still lie inside the grid, with NaN
  // going to 0.
  struct Case {
    double x, y, z;
    int result;
    int64_t ix, iy, iz;
  } cases[] = {
      {10, 20, 30, 1, 0, 0, 0},
      {16.5, 31.9, 45.9, 1, 3, 2, 1},
      {9, 20, 30, 1, 0, 0, 0},     // half a step below the origin: 0 without clamping
      {8, 20, 30, 0, 0, 0, 0},     // a full step below: clamped
      {18, 20, 30, 0, 3, 0, 0},    // at the dimension: the last index
      {10, 1e300, 30, 0, 0, 2, 0},
      {10, 20, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    // -9 is no possible index, so outputs left unwritten would be noticed.
    int64_t ix = -9, iy = -9, iz = -9;
    EXPECT_EQ(image.fidCntPtMm2SamVoxel(c.x, c.y, c.z, ix, iy, iz), c.result);
    EXPECT_EQ(ix, c.ix);
    EXPECT_EQ(iy, c.iy);
    EXPECT_EQ(iz, c.iz);
  }
  double x, y, z;
  // The way back gives the voxel's lower corner, not its middle: 10 + 3 x 2 = 16, 20 + 2 x 4 = 28,
  // 30 + 1 x 8 = 38.
  image.samVoxel2fidCntPtMm(3, 2, 1, x, y, z);
  EXPECT_EQ(x, 16.0);
  EXPECT_EQ(y, 28.0);
  EXPECT_EQ(z, 38.0);
  // Each origin becomes minus half the extent: 4 x 2 / 2 = 4, 3 x 4 / 2 = 6, 2 x 8 / 2 = 8.
  image.setSamPos2SizeCenter();
  image.getSamOriginal(x, y, z);
  EXPECT_EQ(x, -4.0);
  EXPECT_EQ(y, -6.0);
  EXPECT_EQ(z, -8.0);
  image.setRotattion(0.1, 0.2, 0.3);
  image.getRotation(x, y, z);
  EXPECT_EQ(z, 0.3);
}

TEST(VolumSourcImag, SensorFiducialsPlaceTheImageAtItsGridStart) {
  CVolumSourcImagqv image;
  image.setSAMstartPoint(-60, -40, -50);
  image.setSAMendPoint(60, 80, 10);
  // A null set also returns 1, so the result does not tell whether fiducials were taken.
  EXPECT_EQ(image.setMegSnsFiducialqv(nullptr), 1);
  CFiducialqv sensor;
  sensor.setNasionf(0, 95, 0);
  // A colour set by hand separates the two copies: the sensor set keeps it, the working set does
  // not.
  sensor.fidPt[CFiducial::kNasion].colorRGBA[0] = 0.25;
  ASSERT_EQ(image.setMegSnsFiducialqv(&sensor), 1);
  double x, y, z;
  image.getSamOriginal(x, y, z);
  EXPECT_EQ(x, -60.0);
  EXPECT_EQ(z, -50.0);
  // The extents 120, 120 and 60 have the halves 60, 60 and 30, with a mean of 50.
  EXPECT_EQ(image.meanHalfExtent, (60.0 + 60.0 + 30.0) / 3);
  EXPECT_EQ(image.fidMegSns.fidPt[CFiducial::kNasion].colorRGBA[0], 0.25);
  CFiducialqv colours = sensor;
  colours.setFiducialColorDefault();
  EXPECT_EQ(image.getFiducialSamWk()->fidPt[CFiducial::kNasion].colorRGBA[0],
            colours.fidPt[CFiducial::kNasion].colorRGBA[0])
      << "the working set takes the default colours";
  EXPECT_EQ(image.getFiducialSamWk()->fidPt[CFiducial::kNasion].posXYZ[1], 95.0);
  // Both the working nasion and the origin are moved away, so the reset has to restore each: the
  // origin from the grid start, the nasion from the stored sensor set.
  image.fidSamWork.setNasionf(0, 1, 0);
  image.setSamOriginal(1, 2, 3);
  ASSERT_EQ(image.resetSamPosFid2MegPosFid(), 1);
  image.getSamOriginal(x, y, z);
  EXPECT_EQ(y, -40.0);
  EXPECT_EQ(image.fidSamWork.fidPt[CFiducial::kNasion].posXYZ[1], 95.0);
}

TEST(VolumSourcImag, TheBackupIsKeptRestoredAndCleaned) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv image;
  EXPECT_EQ(image._00bkStoreData(1), 0) << "no samples";
  EXPECT_EQ(image._00bkLoadData(), 0);
  EXPECT_EQ(boxes.last(), CString("No backup volumetric data!?"));
  fillLayout(image);
  image.setSAMstep(6.0);
  // A Z step unlike the other two shows that the backup holds one step per axis.
  image.stepZ = 3.0;
  ASSERT_EQ(image._00bkStoreData(1), 1);
  EXPECT_EQ(image._00bkHasData(), 1);
  EXPECT_EQ(image._00bkDataSame2Load(), 1);
  EXPECT_EQ(image.bkStepZ, 3.0);
  // Changes the live samples only; the second store still returns 1 although it leaves the backup
  // as it was.
  image.getTimeVoxelPt()[0] = -1.0;
  ASSERT_EQ(image._00bkStoreData(1), 1);
  EXPECT_EQ(image.bkData[0], 0.0) << "a second backup keeps the first";
  // Samples of another size replace the image's; the backup brings the old ones back.
  double* other = new double[3]{9, 9, 9};
  // One slice of 3 x 1 x 1 voxels with one value, so the block, slice count, sizes and steps all
  // have to come back from the backup.
  image.setSamTimVxlData(1, 3, 1, 1, 1, other);
  image.stepZ = 1.0;
  EXPECT_EQ(image._00bkDataSame2Load(), 0);
  ASSERT_EQ(image._00bkLoadData(), 1);
  EXPECT_EQ(image.sliceTotal, 2);
  EXPECT_EQ(image.ptsPerVoxel, 2);
  EXPECT_EQ(image.dimY, 4);
  EXPECT_EQ(image.stepZ, 3.0);
  EXPECT_EQ(image.getTimeSliceID(), 0);
  EXPECT_EQ(image.getTimeVoxelPt()[239], layoutValue(1, 2, 3, 4, 1));
  // Loading copies the samples out, so later edits of the image do not reach the backup and it can
  // be loaded again.
  EXPECT_NE(image.getTimeVoxelPt(), image.bkData.data());
  // Fiducials and origin.
  image.fidSamWork.setNasionf(0, 90, 0);
  image.setSamOriginal(1, 2, 3);
  // Fiducials and origin have their own store and load pair, apart from the one for the samples.
  image._00bkStoreFids();
  image.fidSamWork.setNasionf(0, 1, 0);
  image.setSamOriginal(0, 0, 0);
  image._00bkLoadFids();
  EXPECT_EQ(image.fidSamWork.fidPt[CFiducial::kNasion].posXYZ[1], 90.0);
  EXPECT_EQ(image.originSphere.centreZ, 3.0);
  ASSERT_EQ(image._00bkCleanData(), 1);
  EXPECT_EQ(image._00bkHasData(), 0);
  EXPECT_EQ(image.bkSliceTotal, 0);
  EXPECT_EQ(image.bkStepY, 1.0);
}

// A copy's current slice indexes its own block.
TEST(VolumSourcImag, ACopyKeepsItsCurrentSliceInsideItsSlices) {
  CVolumSourcImagqv image;
  fillLayout(image);
  // Set past the two slices on purpose. Assignment has to clamp it to 1 before deriving sliceData,
  // or the pointer would lie outside the copied block.
  image.sliceCurrent = 50;
  CVolumSourcImagqv copy;
  copy = image;
  EXPECT_EQ(copy.sliceCurrent, 1);
  EXPECT_EQ(copy.sliceData, copy.getTimeSliceData(1));
  EXPECT_EQ(copy.sliceData[0], layoutValue(1, 0, 0, 0, 0));
}
