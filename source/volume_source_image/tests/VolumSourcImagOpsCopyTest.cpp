// Image assignment, addition on the same grid or by position, division and size comparison.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/SourceImageFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> samples(const CVolumSourcImag& image) {
  const int64_t n = image.sliceTotal * image.dimX * image.dimY * image.dimZ * image.ptsPerVoxel;
  return std::vector<double>(image.timeVoxelData, image.timeVoxelData + n);
}

std::unique_ptr<CVolumSourcImagqv> grid(int slices, int64_t nx, int64_t ny, int64_t nz, int64_t p, double step,
                                        double seed) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  const int64_t n = slices * nx * ny * nz * p;
  double* block = new double[n];
  for (int64_t i = 0; i < n; ++i) block[i] = seed + static_cast<double>(i);
  image->setSamTimVxlData(slices, nx, ny, nz, p, block);
  image->stepX = image->stepY = image->stepZ = step;
  return image;
}

TEST(VolumSourcImagOpsCopy, AssignmentCopiesEveryStoredFieldAndKeepsTheTargetsViewState) {
  CVolumSourcImagqv source;
  srcimgtest::fillImage(source);
  source.clinicalNotes = "their clinic";
  CVolumSourcImagqv target;
  C3DSelectqv selection;
  C3DSelectqv* box = &selection;
  target.select3D = box;
  target.mousePtMeasure = "here";
  target.mriName = "mine";
  target = source;

  ASSERT_NE(target.timeVoxelData, source.timeVoxelData);
  srcimgtest::expectSameStoredFields(source, target);
  EXPECT_EQ(target.sliceCurrent, 1);
  EXPECT_EQ(target.sliceData, target.timeVoxelData + 120);
  EXPECT_EQ(target.peaks.records[0][1].value, 42.0);
  EXPECT_EQ(target.clinicalNotes, "their clinic");
  EXPECT_EQ(target.mriName, source.mriName);
  EXPECT_EQ(target.freqBands.size(), 2u);
  EXPECT_NE(target.freqBands[0].get(), source.freqBands[0].get());
  EXPECT_EQ(srcimgtest::imageRecord(target).b, srcimgtest::imageRecord(source).b);
  // The viewer's own state stays.
  EXPECT_EQ(target.select3D, box);
  EXPECT_EQ(target.mousePtMeasure, "here");
}

TEST(VolumSourcImagOpsCopy, AssignmentReusesAMatchingBlockReplacesOthersAndCopiesABareGrid) {
  auto source = grid(2, 2, 2, 2, 1, 5, 1);
  auto same = grid(2, 2, 2, 2, 1, 5, 100);
  double* kept = same->timeVoxelData;
  *same = *source;
  EXPECT_EQ(same->timeVoxelData, kept);
  EXPECT_EQ(samples(*same), samples(*source));
  auto more = grid(3, 2, 2, 2, 1, 5, 1);
  *same = *more;
  EXPECT_EQ(same->sliceTotal, 3);
  EXPECT_EQ(samples(*same), samples(*more));
  // A current slice beyond the source's slices is brought inside them.
  more->sliceCurrent = 9;
  *same = *more;
  EXPECT_EQ(same->sliceCurrent, 2);
  EXPECT_EQ(same->sliceData, same->timeVoxelData + 2 * 8);

  // A settings image: a grid without samples. The copy drops its samples and takes the grid.
  CVolumSourcImagqv empty;
  empty.samName = "empty one";
  empty.fidSamWork.setNasionf(0, 91, 0);
  empty.dimX = 26;
  empty.dimY = 16;
  empty.dimZ = 33;
  *same = empty;
  EXPECT_EQ(same->timeVoxelData, nullptr);
  EXPECT_EQ(same->sliceData, nullptr);
  EXPECT_EQ(same->dimX * same->dimY * same->dimZ, 26 * 16 * 33);
  EXPECT_EQ(same->sliceTotal, 0);
  EXPECT_EQ(same->samName, "empty one");
  EXPECT_TRUE(srcimgtest::sameFiducials(same->fidSamWork, empty.fidSamWork));
}

TEST(VolumSourcImagOpsCopy, AssignmentOfABlockThatCannotBeHeldSaysSoAndLeavesNoSamples) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv huge;
  huge.setSamTimVxlData(1, 1, 1, 1, 1, new double[1]{1.0});
  huge.dimX = int64_t{1} << 40;  // 8 TiB of samples
  huge.samName = "huge";
  huge.peaks.checkInitPeaks(1, 1);
  auto target = grid(1, 2, 2, 2, 1, 5, 0);
  *target = huge;
  EXPECT_EQ(boxes.last(), "Copying volumetricsource data error?!");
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
  EXPECT_EQ(sum->addVlmSrcSizeSame(longer.get()), 0);
  EXPECT_EQ(sum->addVlmSrcSizeSame(nullptr), 0);
  EXPECT_EQ(samples(*sum), before);
  ASSERT_EQ(sum->addVlmSrcSizeSame(other.get()), 1);
  ASSERT_EQ(sum->addVlmSrcSizeSame(other.get()), 1);
  ASSERT_EQ(sum->addVlmSrcSizeSame(other.get()), 1);
  EXPECT_EQ(sum->operatorDivide(0), 0);
  EXPECT_EQ(sum->operatorDivide(-2), 0);
  ASSERT_EQ(sum->operatorDivide(4), 1);
  const std::vector<double> mean = samples(*sum);
  for (size_t i = 0; i < mean.size(); ++i) EXPECT_DOUBLE_EQ(mean[i], (4.0 * i + 3) / 4) << i;
  CVolumSourcImagqv empty;
  EXPECT_EQ(empty.operatorDivide(2), 0);
}

TEST(VolumSourcImagOpsCopy, AdditionByPositionTakesTheContainingVoxelOnEachAxis) {
  // A 5 mm grid of 3 x 2 x 2 voxels and a 2 mm grid of 8 x 5 x 6 voxels (steps differ by axis
  // after a doubling: 2, 2.5 and 3 mm), both starting at the same origin.
  auto coarse = grid(2, 3, 2, 2, 1, 5, 0);
  std::fill(coarse->timeVoxelData, coarse->timeVoxelData + 24, 0.0);
  coarse->originSphere.setSphere(-5, -5, -5, 0);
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
          const double expected = fine->timeVoxelData[(((t * 8 + fi) * 5 + fj) * 6 + fk) * 2];
          EXPECT_EQ(coarse->timeVoxelData[((t * 3 + i) * 2 + j) * 2 + k], expected) << t << i << j << k;
        }
  // A partner with fewer slices: the slices it has are added, then 0.
  auto three = grid(3, 3, 2, 2, 1, 5, 0);
  three->originSphere.setSphere(-5, -5, -5, 0);
  auto one = grid(1, 3, 2, 2, 1, 5, 1);
  one->originSphere.setSphere(-5, -5, -5, 0);
  EXPECT_EQ(three->addVlmSrcSizeDiffer(one.get()), 0);
  EXPECT_EQ(three->timeVoxelData[0], 1.0);
  EXPECT_EQ(three->timeVoxelData[12], 12.0);
  EXPECT_EQ(three->addVlmSrcSizeDiffer(nullptr), 0);
}

TEST(VolumSourcImagOpsCopy, SameParametersComparesSizesOnly) {
  auto a = grid(2, 2, 3, 4, 1, 5, 0);
  auto b = grid(3, 2, 3, 4, 1, 2, 0);
  EXPECT_EQ(a->isSameParameters(b.get(), false), 1) << "steps are not compared";
  EXPECT_EQ(a->isSameParameters(b.get(), true), 0);
  auto c = grid(2, 2, 3, 4, 2, 5, 0);
  EXPECT_EQ(a->isSameParameters(c.get(), false), 0);
  EXPECT_EQ(a->isSameParameters(nullptr, false), 0);
}

}  // namespace
