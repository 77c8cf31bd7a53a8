// Image assignment, addition on the same grid or by position, division and size comparison.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/SourceImageFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The slice count is multiplied by 64-bit sizes and the block is copied out, so the vector stays
// valid for comparison after the image changes or replaces its own block.
std::vector<double> samples(const CVolumSourcImag& image) {
  const int64_t n = image.sliceTotal * image.dimX * image.dimY * image.dimZ * image.ptsPerVoxel;
  return std::vector<double>(image.timeVoxelData, image.timeVoxelData + n);
}

// Sample i holds seed + i, so every sample of a grid is different and a value tells which index it
// came from: with seed 100, sample 3 is 103. The three axes share one step; a test that needs
// unequal steps sets them afterwards.
std::unique_ptr<CVolumSourcImagqv> grid(int slices, int64_t nx, int64_t ny, int64_t nz, int64_t p, double step,
                                        double seed) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  const int64_t n = slices * nx * ny * nz * p;
  double* block = new double[n];
  for (int64_t i = 0; i < n; ++i) block[i] = seed + static_cast<double>(i);
  // The block is handed over and not deleted here: the image goes on using this same pointer as
  // its timeVoxelData.
  image->setSamTimVxlData(slices, nx, ny, nz, p, block);
  image->stepX = image->stepY = image->stepZ = step;
  return image;
}

// The target's own fields, set apart from any the source holds.
void giveOwnFields(CVolumSourcImagqv& m) {
  m.valueKind = 7;
  m.mriName = "mine";
  m.freqBands.clear();
  m.freqBands.push_back(std::make_unique<CSrcFreqBand>(CSrcFreqBand{30.0, 40.0, 10.0}));
  m.nmlAbsDone = 1;
  m.nmlAbsMax = {9.5, 4.0};
  m.nmlAbsScale = {0.125, 25.0};
  m.showDataID = 1;
  m.dispSpareB = 77;
  m.clinicalNotes = "my clinic";
  m.analysisNotes = "my analysis";
  m.acquisitionNotes = "my acquisition";
  m.peaks.sliceFrom = 5;
  m.peaks.sliceTo = 9;
  // Not carried over by takeOwnFields; the assignment test checks this text directly instead.
  m.mousePtMeasure = "here";
}

// The source's image with the target's own fields: what an assignment leaves in the target.
void takeOwnFields(CVolumSourcImagqv& expected, const CVolumSourcImagqv& own) {
  // Call this before the assignment under test. It reads the target's fields, so run afterwards it
  // would copy whatever the assignment left and the comparison would prove nothing.
  expected.valueKind = own.valueKind;
  expected.mriName = own.mriName;
  // The bands are held by unique_ptr, so each one is cloned into a new object. A null entry stays
  // null, which keeps the number and order of the bands.
  expected.freqBands.clear();
  for (const auto& band : own.freqBands)
    expected.freqBands.push_back(band ? std::make_unique<CSrcFreqBand>(*band) : nullptr);
  expected.nmlAbsDone = own.nmlAbsDone;
  expected.nmlAbsMax = own.nmlAbsMax;
  expected.nmlAbsScale = own.nmlAbsScale;
  expected.showDataID = own.showDataID;
  expected.dispSpareB = own.dispSpareB;
  expected.clinicalNotes = own.clinicalNotes;
  expected.analysisNotes = own.analysisNotes;
  expected.acquisitionNotes = own.acquisitionNotes;
  // Only the slice range of the peaks belongs to the target. The peak records themselves are
  // expected to come from the source.
  expected.peaks.sliceFrom = own.peaks.sliceFrom;
  expected.peaks.sliceTo = own.peaks.sliceTo;
}

TEST(VolumSourcImagOpsCopy, AssignmentTakesTheSourcesFieldsAndLeavesTheTargetsOwn) {
  CVolumSourcImagqv source;
  srcimgtest::fillImage(source);
  // These four fields are given values different from those in giveOwnFields, so an assignment
  // that wrongly copied them would show up.
  source.clinicalNotes = "their clinic";
  source.analysisNotes = "their analysis";
  source.nmlAbsMax = {2.0};
  source.dispSpareB = 3;
  CVolumSourcImagqv target;
  srcimgtest::fillImage(target, 500.0);
  giveOwnFields(target);
  C3DSelectqv selection;
  target.select3D = &selection;
  // Built with the copy constructor rather than with the assignment, so the expected image does
  // not depend on the operator being tested.
  CVolumSourcImagqv expected(source);
  takeOwnFields(expected, target);
  double* block = target.timeVoxelData;
  target = source;

  EXPECT_EQ(target.timeVoxelData, block) << "the same sizes: the target's block takes the samples";
  srcimgtest::expectSameStoredFields(expected, target);
  EXPECT_EQ(target.nmlAbsDone, 1);
  EXPECT_EQ(target.nmlAbsMax, (std::vector<double>{9.5, 4.0}));
  EXPECT_EQ(target.nmlAbsScale, (std::vector<double>{0.125, 25.0}));
  EXPECT_EQ(target.sliceCurrent, 1);
  // One slice of the filled image is 120 samples, so the pointer for current slice 1 lies 120 past
  // the start of the target's own block, not the source's.
  EXPECT_EQ(target.sliceData, target.timeVoxelData + 120);
  // The record comes from the source, although the slice range next to it, 5 to 9, stays the
  // target's.
  EXPECT_EQ(target.peaks.records[0][1].value, 42.0);
  EXPECT_EQ(target.peaks.sliceFrom, 5);
  EXPECT_EQ(target.peaks.sliceTo, 9);
  // The viewer's own state stays.
  EXPECT_EQ(target.select3D, &selection);
  EXPECT_EQ(target.mousePtMeasure, "here");

  // A copy made from an image takes every field.
  CVolumSourcImagqv copy(source);
  srcimgtest::expectSameStoredFields(source, copy);
  EXPECT_EQ(copy.peaks.sliceTo, source.peaks.sliceTo);
}

TEST(VolumSourcImagOpsCopy, AssignmentReusesAMatchingBlockReplacesOthersAndDropsSizesWithoutSamples) {
  // Both images hold 2 x 2 x 2 x 2 x 1 = 16 samples; the seeds 1 and 100 keep their contents
  // apart, so equal samples afterwards can only come from the copy.
  auto source = grid(2, 2, 2, 2, 1, 5, 1);
  auto same = grid(2, 2, 2, 2, 1, 5, 100);
  double* kept = same->timeVoxelData;
  *same = *source;
  EXPECT_EQ(same->timeVoxelData, kept);
  EXPECT_EQ(samples(*same), samples(*source));
  // Three slices need 24 samples where the target has room for 16. Only the sizes and contents are
  // compared, because the block has to be another one.
  auto more = grid(3, 2, 2, 2, 1, 5, 1);
  *same = *more;
  EXPECT_EQ(same->sliceTotal, 3);
  EXPECT_EQ(samples(*same), samples(*more));
  // A current slice beyond the source's slices is brought inside them.
  more->sliceCurrent = 9;
  *same = *more;
  // Index 9 becomes 2, the last of three slices, and the slice pointer follows it: 2 slices of 2 x
  // 2 x 2 x 1 = 8 samples each.
  EXPECT_EQ(same->sliceCurrent, 2);
  EXPECT_EQ(same->sliceData, same->timeVoxelData + 2 * 8);

  // An image without samples, whatever sizes it names: the target keeps no samples and no sizes,
  // but takes the name, the windows and the fiducials.
  CVolumSourcImagqv empty;
  empty.samName = "empty one";
  empty.fidSamWork.setNasionf(0, 91, 0);
  empty.actPoints[0] = 12;
  // Sizes are set without a block, so the test shows that the missing samples decide and not the
  // sizes: 26 x 16 x 33 must not reach the target.
  empty.dimX = 26;
  empty.dimY = 16;
  empty.dimZ = 33;
  empty.sliceTotal = 4;
  empty.ptsPerVoxel = 3;
  *same = empty;
  EXPECT_EQ(same->timeVoxelData, nullptr);
  EXPECT_EQ(same->sliceData, nullptr);
  EXPECT_EQ(same->dimX, 0);
  EXPECT_EQ(same->dimY, 0);
  EXPECT_EQ(same->dimZ, 0);
  EXPECT_EQ(same->sliceTotal, 0);
  EXPECT_EQ(same->ptsPerVoxel, 0);
  EXPECT_EQ(same->samName, "empty one");
  EXPECT_EQ(same->actPoints[0], 12);
  EXPECT_TRUE(srcimgtest::sameFiducials(same->fidSamWork, empty.fidSamWork));
}

TEST(VolumSourcImagOpsCopy, AssignmentOfABlockThatCannotBeHeldSaysSoAndLeavesNoSamples) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv huge;
  // The image really holds one sample. Only the size set next claims more, so the assignment has
  // to fail before it reads the source beyond that sample.
  huge.setSamTimVxlData(1, 1, 1, 1, 1, new double[1]{1.0});
  huge.dimX = int64_t{1} << 40;  // 8 TiB of samples
  huge.samName = "huge";
  // Gives the source a peak record, so that an empty list in the target means the copy stopped
  // before the peaks.
  huge.peaks.checkInitPeaks(1, 1);
  auto target = grid(1, 2, 2, 2, 1, 5, 0);
  *target = huge;
  EXPECT_EQ(boxes.last(), "Copying volumetricsource data error?!");
  // The target had 8 samples of its own. They are gone after the failure and the size is 0 with
  // them, while the name has already been taken from the source.
  EXPECT_EQ(target->timeVoxelData, nullptr);
  EXPECT_EQ(target->dimX, 0);
  EXPECT_EQ(target->samName, "huge");
  EXPECT_TRUE(target->peaks.records.empty()) << "the peaks are not copied";
}

TEST(VolumSourcImagOpsCopy, SameGridAdditionAndDivision) {
  auto sum = grid(10, 2, 1, 1, 2, 5, 0);
  auto other = grid(10, 2, 1, 1, 2, 5, 1);
  const std::vector<double> before = samples(*sum);
  auto longer = grid(11, 2, 1, 1, 2, 5, 1);
  // A partner of 11 slices against 10, and then a null one, are refused with 0. The comparison
  // with the earlier samples shows that nothing was added before the refusal.
  EXPECT_EQ(sum->addVlmSrcSizeSame(longer.get()), 0);
  EXPECT_EQ(sum->addVlmSrcSizeSame(nullptr), 0);
  EXPECT_EQ(samples(*sum), before);
  ASSERT_EQ(sum->addVlmSrcSizeSame(other.get()), 1);
  ASSERT_EQ(sum->addVlmSrcSizeSame(other.get()), 1);
  ASSERT_EQ(sum->addVlmSrcSizeSame(other.get()), 1);
  // A divisor of zero or below is refused. The exact means checked below also show that these two
  // calls left the sums alone.
  EXPECT_EQ(sum->operatorDivide(0), 0);
  EXPECT_EQ(sum->operatorDivide(-2), 0);
  ASSERT_EQ(sum->operatorDivide(4), 1);
  const std::vector<double> mean = samples(*sum);
  // Sample i starts as i and gains i + 1 three times, which makes 4i + 3 before the division by 4.
  // Sample 2 is 2 + 3 + 3 + 3 = 11, and its mean is 2.75.
  for (size_t i = 0; i < mean.size(); ++i) EXPECT_DOUBLE_EQ(mean[i], (4.0 * i + 3) / 4) << i;
  CVolumSourcImagqv empty;
  EXPECT_EQ(empty.operatorDivide(2), 0);
}

TEST(VolumSourcImagOpsCopy, AdditionByPositionTakesTheContainingVoxelOnEachAxis) {
  // A 5 mm grid of 3 x 2 x 2 voxels and a 2 mm grid of 8 x 5 x 6 voxels (steps differ by axis
  // after a doubling: 2, 2.5 and 3 mm), both starting at the same origin.
  auto coarse = grid(2, 3, 2, 2, 1, 5, 0);
  // Cleared to zero, so that each sample after the addition is exactly what was taken from the
  // fine grid.
  std::fill(coarse->timeVoxelData, coarse->timeVoxelData + 24, 0.0);
  coarse->originSphere.setSphere(-5, -5, -5, 0);
  // Two values per voxel against one in the coarse grid; the expected index ends in * 2 because
  // only the first value of each fine voxel is added.
  auto fine = grid(2, 8, 5, 6, 2, 2, 0);
  fine->stepY = 2.5;
  fine->stepZ = 3;
  fine->originSphere.setSphere(-5, -5, -5, 0);
  ASSERT_EQ(coarse->addVlmSrcSizeDiffer(fine.get()), 1);
  for (int64_t t = 0; t < 2; ++t)
    for (int64_t i = 0; i < 3; ++i)
      for (int64_t j = 0; j < 2; ++j)
        for (int64_t k = 0; k < 2; ++k) {
          // Position i * 5 from the origin lies in fine voxel (i*5/2, j*5/2.5, k*5/3).
          const int64_t fi = i * 5 / 2, fj = j * 2, fk = k * 5 / 3;
          // The whole-number divisions above round down to the containing voxel. For t = 1, i = 2,
          // j = 1, k = 1 the fine voxel is (5, 2, 1), its sample index (((8 + 5) * 5 + 2) * 6 + 1)
          // * 2 = 806, and with seed 0 the value is 806 too.
          const double expected = fine->timeVoxelData[(((t * 8 + fi) * 5 + fj) * 6 + fk) * 2];
          EXPECT_EQ(coarse->timeVoxelData[((t * 3 + i) * 2 + j) * 2 + k], expected) << t << i << j << k;
        }
  // A partner with fewer slices: the slices it has are added, then 0.
  auto three = grid(3, 3, 2, 2, 1, 5, 0);
  three->originSphere.setSphere(-5, -5, -5, 0);
  auto one = grid(1, 3, 2, 2, 1, 5, 1);
  one->originSphere.setSphere(-5, -5, -5, 0);
  EXPECT_EQ(three->addVlmSrcSizeDiffer(one.get()), 0);
  // Slice 0 was changed, 0 + 1 = 1, although the call returned 0. Sample 12 is the first of slice
  // 1, which the partner lacks, and keeps its 12. So a result of 0 does not mean an untouched
  // image.
  EXPECT_EQ(three->timeVoxelData[0], 1.0);
  EXPECT_EQ(three->timeVoxelData[12], 12.0);
  EXPECT_EQ(three->addVlmSrcSizeDiffer(nullptr), 0);
}

TEST(VolumSourcImagOpsCopy, SameParametersComparesSizesOnly) {
  auto a = grid(2, 2, 3, 4, 1, 5, 0);
  // Differs from the first image in slice count and step. With false the sizes still match; with
  // true the slice count is compared as well, and 2 against 3 fails.
  auto b = grid(3, 2, 3, 4, 1, 2, 0);
  EXPECT_EQ(a->isSameParameters(b.get(), false), 1) << "steps are not compared";
  EXPECT_EQ(a->isSameParameters(b.get(), true), 0);
  // Same slices and grid but two values per voxel, which is enough to make the sizes differ even
  // with false.
  auto c = grid(2, 2, 3, 4, 2, 5, 0);
  EXPECT_EQ(a->isSameParameters(c.get(), false), 0);
  EXPECT_EQ(a->isSameParameters(nullptr, false), 0);
}

}  // namespace
